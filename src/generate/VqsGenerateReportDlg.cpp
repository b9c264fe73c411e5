/*
 * Lets the user choose which report links to generate, and under what name each is generated. The
 * reports come either from a business-segment link's report elements or from a report group's
 * aliases. FillLists rebuilds the available list from that source while keeping m_chosenReports
 * chosen, and the add and delete handlers move reports between the two list controls and their
 * backing PxTypedLists together. Selection changes are coalesced through posted messages before
 * the name controls and buttons are updated. OK checks the names and picks, runs one analysis that
 * records element pairs, flags chosen reports without a pair and closes only when none remain.
 * VqsBuildReportSyncList then turns the chosen reports into sync triples.
 */
#include "generate/VqsGenerateReportDlg.h"

#include "generate/VqsGenerateCommands.h"
#include "generate/VqsGenerateHosts.h"
#include "generate/VqsSyncPairsByLink.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "proxy/PxLink.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQTypes.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsOptCtrlStringValidators.h"
#include "shell/VqsRedrawSwitch.h"
#include "shell/VqsSysApp.h"
#include "shell/VqsValueScope.h"
#include "sysview/VqsSysFrame.h"
#include "win/CCmdTarget.h"
#include "win/CDC.h"
#include "win/CDataExchange.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDS_NO_BUSINESS_SEGMENT = 61522;
constexpr UINT IDS_SYNCHRONISING = 61523;
constexpr UINT IDS_STARTING_GENERATE = 61525;
constexpr UINT IDS_UNMATCHED_REPORTS = 61580;
constexpr UINT IDS_MULTIPLE_SELECTION = 61589;
constexpr UINT IDS_NOT_APPLICABLE = 61590;
constexpr UINT IDS_NO_AS_NAME = 61592;
constexpr UINT IDS_AS_NAME_TWICE = 61593;
constexpr UINT IDS_ALL_REPORTS = 61912;
constexpr char kTitleAll[] = "Generate %s";
constexpr char kTitleGroup[] = "Generate Report Group %s";
constexpr UINT WM_CHOSEN_SELECTION = WM_USER + 3;
constexpr UINT WM_AVAILABLE_SELECTION = WM_USER + 4;
// Also the edit's text limit, so a typed generate-as name can never exceed 10 characters.
constexpr int kMaxAsName = 10;

// The generate-as modes of VqsTypedListCtrl_ToReportLink.
enum : int { kModeReport = 0, kModeLast = 1, kModeTyped = 2, kModeGroup = 3 };

// A link is offered only when its object is present and it is not obsolete; a null link counts as
// unusable.
bool Usable(const PxVQSoftLinkPtr& link) { return link && link->ObjectPresent() && !link->IsObsolete(); }

// The group's aliases with the report link each names, those links read together; aliases
// naming no present report are left out.
std::vector<std::pair<PxVQReportSoftLinkAliasPtr, PxVQReportSoftLinkPtr>> AliasedReports(
    const PxVQReportGroupPtr& group)
{
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    group->GetListOfReportSoftLinkAliases(aliases);
    const std::vector<PxObjectPtr> listed = aliases.Objects();
    // SoftLinksOf returns one entry per alias, in the same order, so index pairs each alias with
    // its link; a null entry drops that alias.
    const std::vector<PxObjectPtr> links = PxVQReportSoftLinkAlias::SoftLinksOf(listed);
    std::vector<std::pair<PxVQReportSoftLinkAliasPtr, PxVQReportSoftLinkPtr>> aliased;
    for (std::size_t index = 0; index < listed.size(); ++index)
        if (const PxVQReportSoftLinkPtr report{links[index]})
            aliased.emplace_back(PxVQReportSoftLinkAliasPtr(listed[index]), report);
    return aliased;
}

CString Loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString Formatted(const char* format, const char* insert)
{
    CString text;
    text.Format(format, insert);
    return text;
}

// Handles go into a hash set so the membership tests in OfferReport and RemoveAll are constant
// time; reserving the list's count avoids rehashing.
std::unordered_set<PxHandle> HandlesOf(const PxTypedList<PxVQReportSoftLinkPtr>& list)
{
    std::unordered_set<PxHandle> handles;
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& items = list;
    handles.reserve(static_cast<std::size_t>(items.GetCount()));
    for (POSITION pos = items.GetHeadPosition(); pos;)
        handles.insert(items.GetNext(pos)->GetHandle());
    return handles;
}

// Takes the objects of the handles out of the list, in one pass.
void RemoveAll(PxTypedList<PxVQReportSoftLinkPtr>& list, const std::unordered_set<PxHandle>& gone)
{
    CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& items = list;
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        // The position is saved before GetNext advances it, so RemoveAt deletes the current item
        // and iteration continues from the next.
        const POSITION at = pos;
        if (gone.count(items.GetNext(pos)->GetHandle()))
            items.RemoveAt(at);
    }
}

// Appends copies of the pointers; `from` keeps its items.
void Append(PxTypedList<PxVQReportSoftLinkPtr>& to, const PxTypedList<PxVQReportSoftLinkPtr>& from)
{
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& items = from;
    for (POSITION pos = items.GetHeadPosition(); pos;)
        to.AddTail(items.GetNext(pos));
}

// Resize rules for the dialog's controls. They are static objects, so the pointers in the table
// below stay valid for the program's whole run.
VqsDialog::ResizeSpecAtBottom s_bottom1747(1747);
VqsDialog::ResizeSpecAtBottom s_bottom1289(1289);
VqsDialog::ResizeSpecAtBottom s_bottom1748(1748);
VqsDialog::ResizeSpecAtBottom s_bottom1290(1290);
VqsDialog::ResizeSpecAtCorner s_cornerOk(IDOK);
VqsDialog::ResizeSpecAtCorner s_cornerCancel(IDCANCEL);
VqsDialog::ResizeSpecAtCorner s_cornerHelp(57670);
VqsDialog::ResizeSpecAtCorner s_corner1749(1749);
VqsDialog::ResizeSpecAtCorner s_corner1294(1294);
VqsDialog::ResizeSpecAtCorner s_corner1295(1295);
VqsDialog::ResizeSpecAtCorner s_corner1296(1296);
VqsDialog::ResizeSpecAtCorner s_corner1297(1297);
VqsDialog::ResizeSpecAtCorner s_corner1492(1492);
VqsDialog::ResizeSpecAtCorner s_corner1406(1406);
VqsDialog::ResizeSpecAtCorner s_corner1392(1392);
VqsDialog::ResizeSpecAtBottomProportionalPos s_proportional1299(1299, 50, 50);
VqsDialog::ResizeSpecAtCtrl s_at1298(1298, 1299);
VqsDialog::ResizeSpecAtCtrl s_at1285(1285, 1299);
VqsDialog::ResizeSpecAtCtrl s_at1287(1287, 1299);
VqsDialog::ResizeSpecAtCtrl s_at1750(1750, 1288);
VqsDialog::ResizeSpecDowntoBottomRightEdge s_down1288(1288, 1298, 0);
VqsDialog::ResizeSpecDowntoCtrlRightEdge s_down1293(1293, 1298);

// GetResizeSpecs hands out this array and its length, so a rule declared above takes effect only
// once it is listed here too.
VqsDialog::ResizeSpec* s_resizeSpecs[] = {
    &s_bottom1747,  &s_bottom1289,  &s_bottom1748,      &s_bottom1290, &s_cornerOk,   &s_cornerCancel,
    &s_cornerHelp,  &s_corner1749,  &s_corner1294,      &s_corner1295, &s_corner1296, &s_corner1297,
    &s_corner1492,  &s_corner1406,  &s_corner1392,      &s_proportional1299, &s_at1298, &s_at1285,
    &s_at1287,      &s_at1750,      &s_down1288,        &s_down1293,
};

} // namespace

// Item-change notifications from both list views go to OnChosenChanged and OnAvailableChanged,
// which post the two WM_USER messages handled at the end of the map.
BEGIN_MESSAGE_MAP(VqsGenerateReportDlg, VqsDialog)
    ON_CBN_SELENDOK(VqsGenerateReportDlg::IDC_GENSET, &VqsGenerateReportDlg::OnGenSetChanged)
    ON_CBN_SELCHANGE(VqsGenerateReportDlg::IDC_GROUP, &VqsGenerateReportDlg::OnGroupChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsGenerateReportDlg::IDC_CHOSEN, &VqsGenerateReportDlg::OnChosenChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsGenerateReportDlg::IDC_AVAILABLE, &VqsGenerateReportDlg::OnAvailableChanged)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_ADD, &VqsGenerateReportDlg::OnAdd)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_ADD_ALL, &VqsGenerateReportDlg::OnAddAll)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_DELETE, &VqsGenerateReportDlg::OnDelete)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_DELETE_ALL, &VqsGenerateReportDlg::OnDeleteAll)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_MODE_LAST, &VqsGenerateReportDlg::OnModeLast)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_MODE_REPORT, &VqsGenerateReportDlg::OnModeReport)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_MODE_GROUP, &VqsGenerateReportDlg::OnModeGroup)
    ON_BN_CLICKED(VqsGenerateReportDlg::IDC_MODE_TYPED, &VqsGenerateReportDlg::OnModeTyped)
    ON_EN_CHANGE(VqsGenerateReportDlg::IDC_AS_NAME, &VqsGenerateReportDlg::OnAsNameChanged)
    ON_MESSAGE(WM_CHOSEN_SELECTION, &VqsGenerateReportDlg::OnChosenSelection)
    ON_MESSAGE(WM_AVAILABLE_SELECTION, &VqsGenerateReportDlg::OnAvailableSelection)
    ON_WM_GETMINMAXINFO()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

VqsGenerateReportDlg::VqsGenerateReportDlg(VqsSysFrame* parent)
    : VqsDialog(IDD_GENERATE_REPORTS, parent), m_pFrame(parent)
{
}

VqsGenerateReportDlg::~VqsGenerateReportDlg() = default;

UINT VqsGenerateReportDlg::GetResizeSpecs(ResizeSpec*** specs)
{
    *specs = s_resizeSpecs;
    return static_cast<UINT>(std::size(s_resizeSpecs));
}

// The host combo is attached with DDX_Control only. The host name is copied out by hand, and only
// when saving, so loading data never overwrites the combo's contents.
void VqsGenerateReportDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GENSET, m_genSetCombo);
    DDX_Control(pDX, IDC_AVAILABLE, m_availableList);
    DDX_Control(pDX, IDC_CHOSEN, m_chosenList);
    DDX_Control(pDX, IDC_GROUP, m_groupCombo);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDC_ADD, m_addButton);
    DDX_Control(pDX, IDC_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_ADD_ALL, m_addAllButton);
    DDX_Control(pDX, IDC_DELETE_ALL, m_deleteAllButton);
    DDX_Control(pDX, IDC_AS_NAME, m_asNameEdit);
    DDX_Text(pDX, IDC_SYSTEM, m_strSystem);
    DDX_Control(pDX, IDC_HOST, m_hostCombo);
    if (pDX->m_bSaveAndValidate)
        m_strHostName = VqsChosenGenerateHost(m_hostCombo);
    DDX_Text(pDX, IDC_TOTAL, m_nTotal);
    DDX_Text(pDX, IDC_CHOSEN_COUNT, m_nChosen);
}

// Every failure while filling ends the dialog with IDCANCEL and still returns TRUE, as MFC expects
// from OnInitDialog.
BOOL VqsGenerateReportDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    // The starting size is kept for OnGetMinMaxInfo, which ignores the minimum while these are
    // still 0.
    m_nInitialWidth = window.Width();
    m_nInitialHeight = window.Height();
    m_asNameEdit.SetLimitText(kMaxAsName);
    VqsOptCtrlString::ValidatorID().SetStyle(m_asNameEdit);
    try {
        // The link must be chosen before the group combo is filled, since the groups come from
        // that link.
        m_pLink = FirstValidLink();
        m_groupCombo.Fill(m_pLink);
        if (!m_genSetCombo.Fill(m_genSets, m_genSet) || !m_availableList.Init() || !m_chosenList.InitColumns() ||
            !m_chosenList.SetReportGroup(m_pReportGroup)) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        // The lists are filled before the group is selected in the combo; m_pReportGroup already
        // decides what FillLists reads.
        FillLists();
        m_groupCombo.SelectGroup(m_pReportGroup);
        if (!GiveGenSetToLists()) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        // In a system generation the host is fixed to m_strHostName as the only entry, and neither
        // host nor set can be changed.
        if (m_bSystemGeneration) {
            m_hostCombo.ResetContent();
            m_hostCombo.AddString(m_strHostName);
            m_hostCombo.SetCurSel(0);
            m_hostCombo.EnableWindow(FALSE);
            m_genSetCombo.EnableWindow(FALSE);
        } else {
            VqsFillGenerateHosts(m_hostCombo, m_genSet, m_listedHosts);
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_FILL_TYPED_LIST, error);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Name controls stay off until a chosen report is selected; ShowSelectedNames enables them.
    EnableNameControls(FALSE, FALSE);
    UpdateCounts();
    UpdateButtons();
    return TRUE;
}

// Only the chosen-count control gets its own colour; returning nullptr leaves every other control
// to the default handling.
HBRUSH VqsGenerateReportDlg::OnCtlColor(CDC* dc, CWnd* control, UINT)
{
    if (!control || control->GetDlgCtrlID() != IDC_CHOSEN_COUNT)
        return nullptr;
    const COLORREF background = dc->GetBkColor();
    const COLORREF text = dc->GetTextColor();
    // Each channel is the text colour reflected about the background, clamped to 0..255. A
    // background of 128 with text of 200 gives 56; a background of 240 with text of 0 gives 480,
    // clamped to 255.
    auto channel = [](int back, int fore) { return static_cast<BYTE>(std::clamp(2 * back - fore, 0, 255)); };
    const COLORREF colour = RGB(channel(GetRValue(background), GetRValue(text)),
                                channel(GetGValue(background), GetGValue(text)),
                                channel(GetBValue(background), GetBValue(text)));
    // The brush is created once, from the colour computed on the first call, and reused
    // afterwards.
    if (!m_countBrush.m_hObject)
        m_countBrush.CreateSolidBrush(colour);
    dc->SetBkColor(colour);
    return m_countBrush;
}

void VqsGenerateReportDlg::OnGetMinMaxInfo(MINMAXINFO* info)
{
    Default();
    if (m_nInitialWidth == 0)
        return;
    // The width may shrink to 95% of the starting width: 600 pixels allows 570. The height may not
    // shrink below its start.
    info->ptMinTrackSize.x = m_nInitialWidth * 19 / 20;
    info->ptMinTrackSize.y = m_nInitialHeight;
}

// Returns the first usable business-segment link of the set's configuration. It returns null when
// there is no set, no configuration or no usable link.
PxVQBSSoftLinkPtr VqsGenerateReportDlg::FirstValidLink() const
{
    const PxVQConfigPtr config = m_genSet ? m_genSet->GetConfig() : PxVQConfigPtr();
    if (!config)
        return PxVQBSSoftLinkPtr();
    PxTypedList<PxVQBSSoftLinkPtr> links;
    config->GetListOfBSSoftLinks(links);
    const CList<PxVQBSSoftLinkPtr, const PxVQBSSoftLinkPtr&>& list = links;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQBSSoftLinkPtr& link = list.GetNext(pos);
        if (Usable(PxVQSoftLinkPtr(link)))
            return link;
    }
    return PxVQBSSoftLinkPtr();
}

void VqsGenerateReportDlg::FillLists()
{
    m_availableList.DeleteAllItems();
    m_availableReports.RemoveAll();
    // Handles of reports already chosen are taken first, so refilling offers them as chosen rather
    // than available.
    Handles chosen = HandlesOf(m_chosenReports);
    if (m_pReportGroup)
        FillFromGroup(chosen);
    else
        FillFromLink(chosen);
    // Asking for every report applies to this one fill only.
    m_bAllReports = FALSE;
    m_availableList.SetObjects(m_availableReports);
    m_chosenList.SetObjects(m_chosenReports);
    UpdateCounts();
}

void VqsGenerateReportDlg::FillFromLink(Handles& chosen)
{
    // The title is set even when the link is unusable and nothing is listed.
    SetWindowText(Formatted(kTitleAll, Loaded(IDS_ALL_REPORTS)));
    if (!Usable(PxVQSoftLinkPtr(m_pLink)))
        return;
    PxTypedList<PxVQElementSoftLinkPtr> elements;
    m_pLink->GetListOfElementSoftLinks(elements);
    // Presence is read for all elements in one call; `present` is indexed in step with the list,
    // advanced in the loop header alongside GetNext.
    const std::vector<bool> present = PxObject::ArePresent(elements.Objects());
    const CList<PxVQElementSoftLinkPtr, const PxVQElementSoftLinkPtr&>& list = elements;
    std::size_t index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++index) {
        const PxVQElementSoftLinkPtr& element = list.GetNext(pos);
        // Only present elements of the report type are offered; other element kinds are skipped.
        if (present[index] && element->GetElementType() == VQSoftLinkReport)
            OfferReport(PxVQReportSoftLinkPtr(element), "", chosen);
    }
}

void VqsGenerateReportDlg::FillFromGroup(Handles& chosen)
{
    // The group's own link replaces m_pLink. OnGroupChanged restores the set's first usable link
    // when the group is cleared.
    m_pLink = m_pReportGroup->GetBSSoftLink();
    const CString longName = m_pReportGroup->GetLongName();
    // The group's long name is shown, or its name when the long name is empty.
    SetWindowText(Formatted(kTitleGroup, longName.IsEmpty() ? m_pReportGroup->GetName() : longName));
    for (const auto& [alias, report] : AliasedReports(m_pReportGroup))
        OfferReport(report, alias->GetGenerateAs(), chosen);
}

// A chosen report gets its generate-as entry; any other becomes available (or chosen, when
// the caller asked for every report).
void VqsGenerateReportDlg::OfferReport(const PxVQReportSoftLinkPtr& report, const char* groupName, Handles& chosen)
{
    // insert().second is false for a report already chosen, so asking for all reports never adds
    // one twice.
    if (m_bAllReports && chosen.insert(report->GetHandle()).second)
        m_chosenReports.AddTail(report);
    if (chosen.count(report->GetHandle()))
        m_chosenList.AddAsName(report, groupName);
    else
        m_availableReports.AddTail(report);
}

BOOL VqsGenerateReportDlg::GiveGenSetToLists()
{
    // The && stops at the first list that refuses the set, so the chosen list is not given it in
    // that case.
    const PxVQOptionSetPtr optionSet(m_genSet);
    return m_availableList.SetOptionSet(optionSet) && m_chosenList.SetOptionSet(optionSet);
}

void VqsGenerateReportDlg::OnGenSetChanged()
{
    const PxVQGenSetPtr previous = m_genSet;
    m_genSet = m_genSetCombo.GetSelected();
    // Hosts are listed for the newly picked set before the lists are asked to accept it.
    VqsFillGenerateHosts(m_hostCombo, m_genSet, m_listedHosts);
    if (GiveGenSetToLists()) {
        UpdateButtons();
        return;
    }
    // If the lists reject the new set, the previous set is put back in the combo. If they reject
    // that too, the dialog is cancelled.
    m_genSet = previous;
    m_genSetCombo.Fill(m_genSets, m_genSet);
    if (!GiveGenSetToLists())
        EndDialog(IDCANCEL);
}

void VqsGenerateReportDlg::OnGroupChanged()
{
    m_pReportGroup = m_groupCombo.GetSelectedGroup();
    m_chosenList.SetReportGroup(m_pReportGroup);
    // With no group, the lists come from the set's configuration again, so the link must be reset
    // first.
    if (!m_pReportGroup)
        m_pLink = FirstValidLink();
    CWaitCursor wait;
    FillLists();
    UpdateButtons();
}

void VqsGenerateReportDlg::OnChosenChanged(NMHDR*, LRESULT* result)
{
    // Many item-change notifications arrive for one user action; the flag lets only one posted
    // message be pending, and its handler clears the flag.
    if (!m_bChosenPending) {
        m_bChosenPending = TRUE;
        PostMessage(WM_CHOSEN_SELECTION);
    }
    *result = 0;
}

void VqsGenerateReportDlg::OnAvailableChanged(NMHDR*, LRESULT* result)
{
    if (!m_bAvailablePending) {
        m_bAvailablePending = TRUE;
        PostMessage(WM_AVAILABLE_SELECTION);
    }
    *result = 0;
}

LRESULT VqsGenerateReportDlg::OnChosenSelection(WPARAM, LPARAM)
{
    m_bChosenPending = FALSE;
    ShowSelectedNames();
    // Runs once per burst of changes: refreshes the name controls and the Delete button.
    m_deleteButton.EnableWindow(m_chosenList.GetSelectedCount() > 0);
    return 0;
}

LRESULT VqsGenerateReportDlg::OnAvailableSelection(WPARAM, LPARAM)
{
    m_bAvailablePending = FALSE;
    m_addButton.EnableWindow(m_availableList.GetSelectedCount() > 0);
    return 0;
}

void VqsGenerateReportDlg::EnableNameControls(BOOL radios, BOOL edits)
{
    // Turns all four mode radios on or off together, then the two name displays and the
    // generate-as edit.
    for (int id : {IDC_MODE_LAST, IDC_MODE_REPORT, IDC_MODE_GROUP, IDC_MODE_TYPED})
        GetDlgItem(id)->EnableWindow(radios);
    for (int id : {IDC_NAME_LAST, IDC_NAME_GROUP, IDC_AS_NAME})
        GetDlgItem(id)->EnableWindow(edits);
}

// The name mode and candidate names of the selected reports: edit 1492 shows the name of
// the last generate, edit 1406 the report group's name.
void VqsGenerateReportDlg::ShowSelectedNames()
{
    PxTypedList<PxVQReportSoftLinkPtr> selected;
    m_chosenList.GetSelectedObjects(selected);
    // While the texts are being set, m_bShowingNames is TRUE so OnAsNameChanged ignores the
    // edit-change messages this produces; the scope restores the old value.
    VqsValueScope<BOOL> showing(m_bShowingNames, TRUE);
    if (selected.IsEmpty()) {
        for (int id : {IDC_AS_NAME, IDC_NAME_LAST, IDC_NAME_GROUP})
            SetDlgItemText(id, "");
        EnableNameControls(FALSE, FALSE);
        return;
    }
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = selected;
    int mode = kModeReport;
    bool everyLast = true;
    bool everyGroup = true;
    CString typed;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
        CString name;
        // After the loop, mode and typed hold the values of the last selected report.
        mode = m_chosenList.GetAsName(report, name);
        typed = m_chosenList.GetAsNameText(report, kModeTyped);
        // Last-name mode is offered only if every selected report has a last name; group mode
        // likewise needs every report to have a group name.
        everyLast = everyLast && !m_chosenList.GetAsNameText(report, kModeLast).IsEmpty();
        everyGroup = everyGroup && !m_chosenList.GetAsNameText(report, kModeGroup).IsEmpty();
    }
    const bool single = list.GetCount() == 1;
    CheckRadioButton(IDC_MODE_LAST, IDC_MODE_TYPED,
                     mode == kModeLast ? IDC_MODE_LAST
                     : mode == kModeTyped ? IDC_MODE_TYPED
                     : mode == kModeGroup ? IDC_MODE_GROUP
                                          : IDC_MODE_REPORT);
    GetDlgItem(IDC_MODE_LAST)->EnableWindow(everyLast);
    GetDlgItem(IDC_MODE_REPORT)->EnableWindow(TRUE);
    // Group mode is allowed for several reports only while a group is selected.
    GetDlgItem(IDC_MODE_GROUP)->EnableWindow(everyGroup && (single || m_pReportGroup));
    // A typed name can be given to one report at a time.
    GetDlgItem(IDC_MODE_TYPED)->EnableWindow(single);
    if (single) {
        const PxVQReportSoftLinkPtr& report = list.GetHead();
        SetDlgItemText(IDC_AS_NAME, mode == kModeTyped ? typed : CString());
        SetDlgItemText(IDC_NAME_LAST, m_chosenList.GetAsNameText(report, kModeLast));
        SetDlgItemText(IDC_NAME_GROUP, m_chosenList.GetAsNameText(report, kModeGroup));
        GetDlgItem(IDC_AS_NAME)->EnableWindow(mode == kModeTyped);
        GetDlgItem(IDC_NAME_LAST)->EnableWindow(TRUE);
        GetDlgItem(IDC_NAME_GROUP)->EnableWindow(TRUE);
    } else {
        for (int id : {IDC_AS_NAME, IDC_NAME_LAST, IDC_NAME_GROUP}) {
            SetDlgItemText(id, Loaded(id == IDC_AS_NAME ? IDS_MULTIPLE_SELECTION : IDS_NOT_APPLICABLE));
            GetDlgItem(id)->EnableWindow(FALSE);
        }
    }
}

void VqsGenerateReportDlg::SetSelectedMode(int mode)
{
    PxTypedList<PxVQReportSoftLinkPtr> selected;
    m_chosenList.GetSelectedObjects(selected);
    CString typed;
    m_asNameEdit.GetWindowText(typed);
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = selected;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
        // In typed mode the edit's text is applied. Otherwise each report keeps its own typed
        // text, so switching back to typed restores it.
        m_chosenList.SetAsNameMode(report, mode == kModeTyped ? typed : m_chosenList.GetAsNameText(report, kModeTyped),
                                   mode);
        m_chosenList.RefreshObject(report);
    }
    ShowSelectedNames();
    if (mode == kModeTyped)
        m_asNameEdit.SetFocus();
}

void VqsGenerateReportDlg::OnAsNameChanged()
{
    // Changes caused by ShowSelectedNames filling the edit are ignored.
    if (m_bShowingNames)
        return;
    CString typed;
    m_asNameEdit.GetWindowText(typed);
    PxTypedList<PxVQReportSoftLinkPtr> selected;
    m_chosenList.GetSelectedObjects(selected);
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = selected;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
        // The edit is enabled only for a single selection in typed mode, so normally one report is
        // updated; each one typed into is put into typed mode.
        m_chosenList.SetAsNameMode(report, typed, kModeTyped);
        m_chosenList.RefreshObject(report);
    }
}

void VqsGenerateReportDlg::UpdateCounts()
{
    m_nChosen = m_chosenList.GetItemCount();
    // The total is chosen plus available: 3 chosen and 5 available show 8.
    m_nTotal = m_nChosen + m_availableList.GetItemCount();
    CString text;
    text.Format("%d", m_nChosen);
    SetDlgItemText(IDC_CHOSEN_COUNT, text);
    text.Format("%d", m_nTotal);
    SetDlgItemText(IDC_TOTAL, text);
}

void VqsGenerateReportDlg::UpdateButtons()
{
    // OK needs a set, at least one chosen report and no report still flagged unmatched by the
    // analysis.
    m_okButton.EnableWindow(m_genSet && m_chosenList.GetItemCount() > 0 && m_nUnmatched == 0);
    m_addButton.EnableWindow(m_availableList.GetSelectedCount() > 0);
    m_deleteButton.EnableWindow(m_chosenList.GetSelectedCount() > 0);
    m_addAllButton.EnableWindow(m_availableList.GetItemCount() > 0);
    m_deleteAllButton.EnableWindow(m_chosenList.GetItemCount() > 0);
}

void VqsGenerateReportDlg::MoveToChosen(BOOL all)
{
    CWaitCursor wait;
    PxTypedList<PxVQReportSoftLinkPtr> moved;
    {
        // Redraw is suspended only inside this block, so the lists repaint once before counts and
        // buttons update.
        VqsRedrawSwitch availableRedraw(&m_availableList);
        VqsRedrawSwitch chosenRedraw(&m_chosenList);
        if (all) {
            m_availableList.GetAllObjects(moved);
            m_availableList.DeleteAllItems();
        } else {
            m_availableList.RemoveSelected(moved);
        }
        // The backing list of available reports loses the same reports the control lost.
        RemoveAll(m_availableReports, HandlesOf(moved));
        // Reports moved while a group is selected get their alias's generate-as name; others get
        // an empty group name.
        const std::unordered_map<PxHandle, CString> groupNames = GroupNames();
        const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = moved;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
            m_chosenReports.AddTail(report);
            const auto named = groupNames.find(report->GetHandle());
            m_chosenList.AddAsName(report, named == groupNames.end() ? "" : named->second.GetString());
        }
        // Names are registered for every report before the rows are added in one call.
        m_chosenList.AddObjects(moved);
    }
    UpdateCounts();
    ShowSelectedNames();
    UpdateButtons();
}

std::unordered_map<PxHandle, CString> VqsGenerateReportDlg::GroupNames() const
{
    std::unordered_map<PxHandle, CString> names;
    if (!m_pReportGroup)
        return names;
    for (const auto& [alias, report] : AliasedReports(m_pReportGroup))
        names.emplace(report->GetHandle(), alias->GetGenerateAs());
    return names;
}

VqsGenerateReportDlg::Handles VqsGenerateReportDlg::GroupMembers() const
{
    Handles members;
    std::vector<PxObjectPtr> links;
    for (const auto& aliased : AliasedReports(m_pReportGroup))
        links.push_back(aliased.second);
    const std::vector<bool> present = PxObject::ArePresent(links);
    for (std::size_t index = 0; index < links.size(); ++index) {
        const PxVQReportSoftLinkPtr link(links[index]);
        if (present[index] && link->GetElementType() == VQSoftLinkReport)
            members.insert(link->GetHandle());
    }
    return members;
}

void VqsGenerateReportDlg::MoveToAvailable(BOOL all)
{
    CWaitCursor wait;
    PxTypedList<PxVQReportSoftLinkPtr> plain;
    PxTypedList<PxVQReportSoftLinkPtr> flagged;
    {
        VqsRedrawSwitch availableRedraw(&m_availableList);
        VqsRedrawSwitch chosenRedraw(&m_chosenList);
        if (all) {
            // Removing everything clears every unmatched flag at once.
            m_chosenList.RemoveAll(plain);
            m_nUnmatched = 0;
        } else {
            m_chosenList.RemoveSelected(plain, flagged);
            // Only flagged reports that were removed lower the count, which is kept at or above 0.
            // The flagged reports join the plain ones so they too leave m_chosenReports.
            m_nUnmatched -= static_cast<int>(flagged.GetCount());
            if (m_nUnmatched < 0)
                m_nUnmatched = 0;
            Append(plain, flagged);
        }
        RemoveAll(m_chosenReports, HandlesOf(plain));
        const Handles members = m_pReportGroup ? GroupMembers() : Handles();
        PxTypedList<PxVQReportSoftLinkPtr> back;
        const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = plain;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
            // While a group is selected, a removed report returns to the available list only if it
            // belongs to the group; others leave both lists.
            if (!m_pReportGroup || members.count(report->GetHandle())) {
                m_availableReports.AddTail(report);
                back.AddTail(report);
            }
        }
        m_availableList.AddObjects(back);
    }
    // With the chosen list empty nothing can be selected, so the name controls are switched off.
    if (all)
        EnableNameControls(FALSE, FALSE);
    UpdateCounts();
    ShowSelectedNames();
    UpdateButtons();
}

// Every name the entries give is used once, whatever its letter case; a typed name must
// be an identifier.
BOOL VqsGenerateReportDlg::CheckAsNames()
{
    // Keys are upper-cased before insertion, so "Abc" and "ABC" count as the same name.
    std::set<std::string> used;
    PxTypedList<PxVQReportSoftLinkPtr> chosen;
    m_chosenList.GetAllObjects(chosen);
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = chosen;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
        CString name;
        const int mode = m_chosenList.GetAsName(report, name);
        if (mode == kModeTyped) {
            name.Trim();
            // A typed name is trimmed first. Empty gives the missing-name message; otherwise the
            // identifier validator's message id is used, 0 meaning valid.
            const UINT fault = name.IsEmpty() ? IDS_NO_AS_NAME : VqsOptCtrlString::ValidatorID().Validate(name, TRUE);
            if (fault) {
                VqsErrorBoxId(fault);
                // The offending report is selected and the edit focused so the user can correct it
                // at once.
                m_chosenList.SelectObject(report);
                ShowSelectedNames();
                m_asNameEdit.SetFocus();
                return FALSE;
            }
        }
        // Entries without a name are not checked for duplicates.
        if (name.IsEmpty())
            continue;
        CString key = name;
        key.MakeUpper();
        if (!used.insert(key.str()).second) {
            CString text;
            text.Format(Loaded(IDS_AS_NAME_TWICE), name.GetString());
            VqsErrorBox(text);
            return FALSE;
        }
    }
    return TRUE;
}

// In a system generation the segment is already held by the host for the command, so the
// analysis is not told of a declined restart: it would give up on the segment.
BOOL VqsGenerateReportDlg::Analyse()
{
    VqsSysApp* app = VqsGetApp();
    VqsModel model(VqsSyncForReports);
    // The configuration is taken from the current set, and m_pCurConfig keeps it for later use.
    m_pCurConfig = PxVQCurConfigPtr(m_genSet->GetConfig());
    VqsLockBag readBag(VqsReadLock);
    VqsLockBag updateBag(VqsFutureUpdateLock);
    // The app link's buffers are cleared before the refresh runs.
    app->GetLink()->ClearAllBuffers();
    CWaitCursor wait;
    // The status message and wait cursor last for the refresh, ending when the method returns.
    StatusMessage status(m_pFrame, IDS_SYNCHRONISING);
    // The result decides OnOK's path; m_elementRecord receives the segment link and the element
    // pairs.
    return model.RefreshForGeneration(m_bsLock, readBag, updateBag, m_pCurConfig, m_elementRecord,
                                      app->GetSynchronizeMode(), PxHandle(), false, false);
}

// Chosen reports that are not the element link of any pair of the record: marked (2 while
// the report still exists, 3 when it is gone) and counted.
int VqsGenerateReportDlg::MarkUnmatched()
{
    // Used once after the analysis; the returned count becomes m_nUnmatched, which keeps OK
    // disabled until the flagged reports are removed.
    int unmatched = 0;
    {
        VqsRedrawSwitch availableRedraw(&m_availableList);
        VqsRedrawSwitch chosenRedraw(&m_chosenList);
        PxTypedList<PxVQReportSoftLinkPtr> chosen;
        m_chosenList.GetAllObjects(chosen);
        const VqsSyncPairsByLink pairs(m_elementRecord.pairs);
        const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& list = chosen;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQReportSoftLinkPtr& report = list.GetNext(pos);
            if (pairs.Find(report))
                continue;
            ++unmatched;
            VqsImageRef image;
            m_chosenList.LoadItemDetails(report, &image);
            // Variant 2 or 3 of the row's image marks the report; the row is redrawn with it.
            image.nVariant = report->ObjectPresent() ? 2 : 3;
            m_chosenList.RedrawObject(report, image);
        }
    }
    // Sorting happens after redraw resumes.
    m_chosenList.Sort();
    return unmatched;
}

void VqsGenerateReportDlg::OnOK()
{
    // The connector is in strict mode for the whole of OnOK.
    VqsDialogCtrlConnector::StrictControl strict(&m_connector);
    m_genSet = m_genSetCombo.GetSelected();
    // The combo's current set is used, not an earlier value of m_genSet; without a set or a chosen
    // report, OK does nothing.
    if (!m_genSet || m_chosenList.GetItemCount() == 0)
        return;
    // Saving data copies the host combo's text into m_strHostName.
    UpdateData(TRUE);
    if (!CheckAsNames() || !ArePicksThere())
        return;
    // The analysis runs only once per dialog. After unmatched reports are removed, a second OK
    // skips straight to the check below.
    if (!m_bAnalysed) {
        // A wait the user gave up leaves the dialog as it was.
        const VqsWaitGiveUpWatch watch;
        if (!Analyse()) {
            if (!watch.GivenUp())
                EndDialog(IDCANCEL);
            return;
        }
        // An analysis that found no segment link cannot generate anything, so the dialog closes
        // after the message.
        if (!m_elementRecord.softLink) {
            VqsMessageBoxId(IDS_NO_BUSINESS_SEGMENT);
            EndDialog(IDCANCEL);
            return;
        }
        m_bAnalysed = TRUE;
        // OK is disabled while any report is unmatched. The dialog stays open so the user can
        // remove the flagged reports.
        m_nUnmatched = MarkUnmatched();
        if (m_nUnmatched > 0) {
            CString text;
            text.Format(Loaded(IDS_UNMATCHED_REPORTS), static_cast<unsigned>(m_nUnmatched));
            VqsMessageBox(text);
            m_okButton.EnableWindow(FALSE);
        }
    }
    // m_chosenReports is rebuilt from the list control, so it follows the order and contents the
    // user ends with.
    if (m_nUnmatched == 0) {
        m_chosenReports.RemoveAll();
        m_chosenList.GetAllObjects(m_chosenReports);
        EndDialog(IDOK);
    }
}

BOOL VqsGenerateReportDlg::ArePicksThere()
{
    // The picked set and host are always checked; the group joins them only while one is selected,
    // under its shown text.
    std::vector<VqsPick> picks = {VqsSelectedPick(m_genSetCombo), VqsChosenHostPick(m_hostCombo, m_listedHosts)};
    if (const PxVQReportGroupPtr group = m_groupCombo.GetSelectedGroup()) {
        CString shown;
        m_groupCombo.GetLBText(m_groupCombo.GetCurSel(), shown);
        picks.push_back(VqsPickByName(shown, group, m_groupCombo.OfferedAt()));
    }
    // The analysis and the generation take their own locks in the one order afterwards.
    return VqsPicksStillNamed(picks, [this] { FillAgain(); });
}

// The lists as they are now; a host picked in a system generation that went or was renamed is
// picked again among the hosts there are.
void VqsGenerateReportDlg::FillAgain()
{
    // The set picked before is kept if it still exists. Outside a system generation, the first set
    // is taken when it has gone.
    const PxVQGenSetPtr picked = m_genSetCombo.GetSelected();
    VqsCollectGenerateSetsAgain(m_config, m_genSets);
    m_genSetCombo.Fill(m_genSets, picked);
    if (m_genSetCombo.GetCurSel() < 0 && m_genSetCombo.GetCount() > 0 && !m_bSystemGeneration)
        m_genSetCombo.SetCurSel(0);
    m_genSet = m_genSetCombo.GetSelected();
    VqsFillGenerateHosts(m_hostCombo, m_genSet, m_listedHosts);
    // The host combo is enabled even in a system generation, so a host that went or was renamed
    // can be picked again.
    m_hostCombo.EnableWindow(TRUE);
    const PxVQReportGroupPtr group = m_groupCombo.GetSelectedGroup();
    // The link is refreshed before the groups are listed again, so the combo shows its current
    // groups.
    if (m_pLink)
        m_pLink->Refresh();
    m_groupCombo.Fill(m_pLink);
    m_groupCombo.SelectGroup(group);
    const PxVQReportGroupPtr listed = m_groupCombo.GetSelectedGroup();
    // If the selected group is no longer listed, compared by object id, the dialog falls back to
    // no group and refills the lists from the link.
    if (group && !(listed && listed->IsSameOid(group))) {
        m_groupCombo.SelectGroup(PxVQReportGroupPtr());
        OnGroupChanged();
    }
    // The lists are given whatever set is now selected; the result is not checked here.
    GiveGenSetToLists();
    UpdateButtons();
}

// Copies the analysis' segment, link and pairs into the report record, then adds one triple per
// chosen report, in chosen order. It returns FALSE at the first chosen report with no matching
// pair.
BOOL VqsBuildReportSyncList(VqsSysFrame* frame, VqsGenerateReportDlg& dialog, VqsBSSyncRecord& reports,
                            const VqsElementSyncRecord& elements)
{
    StatusMessage status(frame, IDS_STARTING_GENERATE);
    reports.businessSegment = elements.businessSegment;
    reports.softLink = elements.softLink;
    for (POSITION pos = elements.pairs.GetHeadPosition(); pos;)
        reports.pairs.AddTail(elements.pairs.GetNext(pos));
    const VqsSyncPairsByLink pairs(elements.pairs);
    const CList<PxVQReportSoftLinkPtr, const PxVQReportSoftLinkPtr&>& chosen = dialog.m_chosenReports;
    for (POSITION pos = chosen.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkPtr& report = chosen.GetNext(pos);
        const VqcSyncPair* found = pairs.Find(report);
        if (!found) {
            VqsErrorBox("Internal error: the report is not found in the model.");
            return FALSE;
        }
        CString name;
        // The mode decides the generate-as name: "#" for last-name mode, the trimmed name for
        // typed or group mode, and empty for report mode.
        const int mode = dialog.GetAsName(report, name);
        CString asName;
        if (mode == kModeLast)
            asName = "#";
        else if (mode == kModeTyped || mode == kModeGroup)
            asName = name.Trim();
        // Each triple joins the pair's element, the report link and its generate-as name.
        reports.triples.AddTail(VqcReportSyncTriple{PxLSEReportPtr(found->element), report, asName});
    }
    return TRUE;
}
