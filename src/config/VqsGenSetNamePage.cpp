/*
 * Runs the generate-set naming step of the host wizards. The no-generate-set check box disables
 * the three name fields and turns Next into Finish. CheckNames trims the names, derives the second
 * name when it is empty, and validates them. The pack routines compare the enterprise's packs with
 * the segment's initial pack names on both platforms: FindPackClashes writes those names into the
 * wizard and yields one clash flag per platform. FindClashesChanged repeats that comparison and
 * answers with a deferred message only when the result for the chosen host type differs from the
 * caller's flags.
 */
#include "config/VqsGenSetNamePage.h"

#include "config/VqsConfigNames.h"
#include "config/VqsHostWizard.h"
#include "config/VqsPackOverridePage.h"
#include "model/VqsLockBag.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsPropertySheet.h"
#include "win/CPropertySheet.h"

#include <vector>

namespace {

constexpr int kValidatorEmpty = 0;
constexpr int kValidatorASCIIUppercase = 3;
constexpr int kDescriptionLength = 30;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;

} // namespace

// The name field's length and rule follow m_bLongNames: with long names it takes the long length
// and the empty validator, otherwise the generate-set length and the uppercase rule, which the
// second name always keeps.
VqsGenSetNamePage::VqsGenSetNamePage(UINT templateId, int nameId, int secondNameId, int descriptionId,
                                     int noGenSetId)
    : VqsWizardPage(templateId, 0),
      m_name(&m_connector, nameId, m_bLongNames ? kVqsLongNameLength : kVqsGenSetNameLength,
             m_bLongNames ? kValidatorEmpty : kValidatorASCIIUppercase),
      m_secondName(&m_connector, secondNameId, kVqsGenSetNameLength, kValidatorASCIIUppercase),
      m_description(&m_connector, descriptionId, kDescriptionLength, kValidatorEmpty),
      m_noGenSet(&m_connector, noGenSetId), m_nNameId(nameId), m_nNoGenSetId(noGenSetId)
{
}

VqsGenSetNamePage::~VqsGenSetNamePage() = default;

BOOL VqsGenSetNamePage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The base handler runs first, and its answer is returned unless the check box was clicked.
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    // Only a real command (no handler query, no extra data) from the check box is taken here; it
    // answers TRUE even where the base did not handle it.
    if (!handlerInfo && !extra && static_cast<int>(id) == m_nNoGenSetId && code == BN_CLICKED) {
        OnNoGenSetClicked();
        return TRUE;
    }
    return handled;
}

DWORD VqsGenSetNamePage::GetWizardButtons() const
{
    return m_noGenSet.m_bValue ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT;
}

void VqsGenSetNamePage::ShowGenSetChoice()
{
    const BOOL enable = !m_noGenSet.m_bValue;
    m_name.Enable(enable);
    m_secondName.Enable(enable);
    m_description.Enable(enable);
    PostWizardButtons(GetWizardButtons());
}

BOOL VqsGenSetNamePage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    // Without long names only one name field shows; CheckNames still fills the hidden second one.
    if (!m_bLongNames)
        m_secondName.Show(FALSE);
    ShowGenSetChoice();
    return TRUE;
}

void VqsGenSetNamePage::OnNoGenSetClicked()
{
    // Reads the check box into m_noGenSet before ShowGenSetChoice looks at it.
    UpdateData(TRUE);
    ShowGenSetChoice();
}

VqsNameTaken VqsGenSetNamePage::FindClashesChanged(VqsHostWizard& wizard, const CString& segment, int& ntConflict,
                                                   int& unixConflict, CPropertyPage* reviewPage,
                                                   CPropertyPage* packPage)
{
    VqsModelNodeEnterprise* enterprise = wizard.GetEnterpriseNode();
    // Without an earlier Next analysis to compare with, or without an enterprise, nothing counts
    // as changed.
    if (!m_bPacksAnalysed || !enterprise)
        return {};
    // Packs that vanished are dropped and the rest are refreshed in one pass, so the clash test
    // sees the current set.
    enterprise->LoadPacks(VqsLoadDropVanished);
    CObList packs;
    enterprise->GetPackNodes(packs);
    std::vector<VqsModelNode*> nodes;
    for (POSITION pos = packs.GetHeadPosition(); pos;)
        nodes.push_back(static_cast<VqsModelNode*>(packs.GetNext(pos)));
    VqsModelNode::RefreshTogether(nodes);
    int nt = 0;
    int unix = 0;
    FindPackClashes(wizard, packs, segment, nt, unix);
    const int hostType = wizard.GetWizardHostType();
    // Only the chosen host type's flag is compared, so on a Windows host a new Unix clash is
    // ignored. Example: on an NT host where Next found ntConflict 0 and nt is now 1, the
    // review-page message is returned, and calling it sets ntConflict to 1.
    if ((hostType != VQHostNT || nt == ntConflict) && (hostType != VQHostUnix || unix == unixConflict)) {
        // When the clashes are unchanged, the only thing reported is a needed override whose
        // chosen packs can no longer serve.
        if (!wizard.IsPackOverrideNeeded(hostType) || ReplacementsServe(wizard, hostType))
            return {};
        // Both callables hold the wizard by reference, and the second also holds the flag
        // variables by reference, so they must be called while the caller's objects live; nt and
        // unix are copied.
        return [&wizard, packPage] {
            if (CPropertySheet* sheet = wizard.GetWizardSheet())
                sheet->SetActivePage(packPage);
            VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        };
    }
    return [&wizard, &ntConflict, &unixConflict, nt, unix, reviewPage] {
        ntConflict = nt;
        unixConflict = unix;
        if (CPropertySheet* sheet = wizard.GetWizardSheet())
            sheet->SetActivePage(reviewPage);
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    };
}

// The packs the pack-override page chose for the host type (each the initial pack where none
// replaces it) may still serve with their usage.
BOOL VqsGenSetNamePage::ReplacementsServe(VqsHostWizard& wizard, int hostType)
{
    const VqsPlatformPacks& packs = wizard.GetPlatformPacks(hostType);
    // Tablespace and path each fall back separately to their initial name when no replacement is
    // set, and both must be usable.
    const CString tablespace = packs.replacementTablespace.IsEmpty() ? packs.initialTablespace
                                                                     : packs.replacementTablespace;
    const CString path = packs.replacementPath.IsEmpty() ? packs.initialPath : packs.replacementPath;
    VqsModelNodeEnterprise* enterprise = wizard.GetEnterpriseNode();
    return VqsIsPackUsableAs(enterprise, VQPackTablespace, tablespace) && VqsIsPackUsableAs(enterprise, VQPackPath, path);
}

// A derived second name is checked like a typed one while a generate set is to be added.
int VqsGenSetNamePage::CheckNames()
{
    // The second name is derived from the trimmed name, capped at the generate-set name length,
    // only when it is empty after trimming; both fields are shown before any check, so the user
    // sees what is checked.
    m_name.SetValue(VqsTakenName(m_name.GetValue()));
    const CString second = VqsTakenName(m_secondName.GetValue());
    const BOOL derived = second.IsEmpty();
    m_secondName.SetValue(derived ? VqsDeriveShortName(m_name.GetValue(), kVqsGenSetNameLength) : second);
    UpdateData(FALSE);
    // With no generate set the names are shown but never refused.
    if (m_noGenSet.m_bValue)
        return 1;
    if (const UINT refusal = VqsCheckTakenName(m_name.GetValue())) {
        RefuseAt(refusal, m_nNameId);
        return 0;
    }
    // A derived second name exists only as a field value, so UpdateData(TRUE) runs the field's
    // uppercase rule on it; a typed second name, or a derived one while long names are off, passes
    // at once.
    return !derived || !m_bLongNames || UpdateData(TRUE) ? 1 : 0;
}

void VqsGenSetNamePage::FindPackClashes(VqsHostWizard& wizard, const CObList& packNodes, const CString& segment,
                                        int& ntConflict, int& unixConflict)
{
    VqsPlatformPacks& ntPacks = wizard.GetPlatformPacks(VQHostNT);
    VqsPlatformPacks& unixPacks = wizard.GetPlatformPacks(VQHostUnix);
    // Initial names are written for both platforms whatever host type is chosen, so
    // ReplacementsServe falls back on names built from this segment.
    ntPacks.initialTablespace = VqsInitialPackName(VQHostNT, segment, VQPackTablespace);
    ntPacks.initialPath = VqsInitialPackName(VQHostNT, segment, VQPackPath);
    unixPacks.initialTablespace = VqsInitialPackName(VQHostUnix, segment, VQPackTablespace);
    unixPacks.initialPath = VqsInitialPackName(VQHostUnix, segment, VQPackPath);
    // Each flag restarts at 0 and stays 1 once a pack clashes on that platform; the OR then skips
    // further tests for that platform.
    ntConflict = 0;
    unixConflict = 0;
    for (POSITION pos = packNodes.GetHeadPosition(); pos;) {
        const auto& pack = *static_cast<const VqsModelNodePack*>(packNodes.GetNext(pos));
        ntConflict = ntConflict || VqsPackClashes(pack, ntPacks);
        unixConflict = unixConflict || VqsPackClashes(pack, unixPacks);
    }
}
