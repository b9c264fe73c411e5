/*
 * Runs the Generate System dialog. The caller fills m_genSets, m_genSet, m_config and the system
 * and version fields before DoModal. Picking a set refills the host list and turns the Generate
 * Reports check on or off through UpdateHostAndReports. On OK the picked set and host are checked
 * against VqsPicksStillNamed, with FillAgain as its refill. While a pick fails that check, OnOK
 * returns and the dialog stays open.
 */
#include "generate/VqsGenerateDlg.h"

#include "generate/VqsGenerateCommands.h"
#include "generate/VqsGenerateHosts.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQTypes.h"
#include "win/CDataExchange.h"

#include <vector>

namespace {

constexpr UINT kGenerateTemplate = 160;
constexpr int kGenSetCombo = 1021;
constexpr int kGenerateReportsCheck = 1789;
constexpr int kSystemEdit = 1047;
constexpr int kVersionEdit = 1048;
constexpr int kHostCombo = 1790;
// This element-link type value marks a report element for ConfigHasReportLink.
constexpr int kReportElementType = 2;

// A link the walk passes over: none, gone, or no longer valid.
bool Skipped(const PxVQSoftLinkPtr& link) { return !link || !link->ObjectPresent() || link->IsObsolete(); }

} // namespace

BEGIN_MESSAGE_MAP(VqsGenerateDlg, VqsDialog)
    ON_CBN_SELENDOK(kGenSetCombo, &VqsGenerateDlg::OnSelEndOkGenSet)
END_MESSAGE_MAP()

VqsGenerateDlg::VqsGenerateDlg(CWnd* parent) : VqsDialog(kGenerateTemplate, parent) {}

VqsGenerateDlg::~VqsGenerateDlg() = default;

void VqsGenerateDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGenSetCombo, m_genSetCombo);
    DDX_Control(pDX, kGenerateReportsCheck, m_generateReportsButton);
    DDX_Text(pDX, kSystemEdit, m_strSystem);
    DDX_Text(pDX, kVersionEdit, m_nVersionNumber);
    DDX_Control(pDX, kHostCombo, m_hostCombo);
    // The host name is read from the combo only when saving, so loading never overwrites what the
    // combo shows.
    if (pDX->m_bSaveAndValidate)
        m_strHostName = VqsChosenGenerateHost(m_hostCombo);
    DDX_Check(pDX, kGenerateReportsCheck, m_bGenerateReports);
}

BOOL VqsGenerateDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // When the fill fails the dialog ends as cancelled, but UpdateHostAndReports still runs on the
    // way out.
    if (!m_genSetCombo.Fill(m_genSets, m_genSet))
        EndDialog(IDCANCEL);
    UpdateHostAndReports();
    return TRUE;
}

void VqsGenerateDlg::OnSelEndOkGenSet() { UpdateHostAndReports(); }

void VqsGenerateDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict(&m_connector);
    m_genSet = m_genSetCombo.GetSelected();
    // With no set selected, or a pick no longer named, OnOK returns before VqsDialog::OnOK, so the
    // dialog stays open and nothing is stored.
    if (!m_genSet || !ArePicksThere())
        return;
    m_host = m_listedHosts.Find(VqsChosenGenerateHost(m_hostCombo));
    VqsDialog::OnOK();
}

BOOL VqsGenerateDlg::ArePicksThere()
{
    return VqsPicksStillNamed({VqsSelectedPick(m_genSetCombo), VqsChosenHostPick(m_hostCombo, m_listedHosts)},
                              [this] { FillAgain(); });
}

void VqsGenerateDlg::FillAgain()
{
    // The user's set is remembered so the refill can select it again. If it is gone, the first
    // entry is selected instead, and an empty list leaves nothing selected.
    const PxVQGenSetPtr picked = m_genSetCombo.GetSelected();
    VqsCollectGenerateSetsAgain(m_config, m_genSets);
    m_genSetCombo.Fill(m_genSets, picked);
    if (m_genSetCombo.GetCurSel() < 0 && m_genSetCombo.GetCount() > 0)
        m_genSetCombo.SetCurSel(0);
    UpdateHostAndReports();
}

void VqsGenerateDlg::UpdateHostAndReports()
{
    m_genSet = m_genSetCombo.GetSelected();
    VqsFillGenerateHosts(m_hostCombo, m_genSet, m_listedHosts);
    // With no set selected, the report check keeps whatever enabled state it last had.
    if (!m_genSet)
        return;
    m_generateReportsButton.EnableWindow(ConfigHasReportLink());
}

BOOL VqsGenerateDlg::ConfigHasReportLink() const
{
    PxVQConfigPtr config = m_genSet->GetConfig();
    if (!config)
        return FALSE;
    PxTypedList<PxVQBSSoftLinkPtr> segments;
    config->GetListOfBSSoftLinks(segments);
    const CList<PxVQBSSoftLinkPtr, const PxVQBSSoftLinkPtr&>& segmentList = segments;
    for (POSITION pos = segmentList.GetHeadPosition(); pos;) {
        const PxVQBSSoftLinkPtr& segment = segmentList.GetNext(pos);
        if (Skipped(PxVQSoftLinkPtr(segment)))
            continue;
        PxTypedList<PxVQElementSoftLinkPtr> elements;
        segment->GetListOfElementSoftLinks(elements);
        // Presence is asked for all element links in one call. present[index] follows list order,
        // so index advances with every element, whether it is skipped or not.
        const std::vector<bool> present = PxObject::ArePresent(elements.Objects());
        const CList<PxVQElementSoftLinkPtr, const PxVQElementSoftLinkPtr&>& elementList = elements;
        std::size_t index = 0;
        for (POSITION at = elementList.GetHeadPosition(); at; ++index) {
            const PxVQElementSoftLinkPtr& element = elementList.GetNext(at);
            // The first present, non-obsolete report element of any usable segment is enough.
            // Segments that are missing or obsolete were already passed over by Skipped.
            if (present[index] && !element->IsObsolete() && element->GetElementType() == kReportElementType)
                return TRUE;
        }
    }
    return FALSE;
}
