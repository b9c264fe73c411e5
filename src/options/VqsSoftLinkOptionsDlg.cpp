#include "options/VqsSoftLinkOptionsDlg.h"

#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "options/VqsOptionsSheet.h"
#include "options/VqsSheetRegister.h"
#include "proxy/PxList.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"
#include "win/Help.h"

#include <vector>

namespace {

constexpr UINT IDD_SOFTLINK_OPTIONS = 144;

constexpr int IDC_ELEMENT = 1020;
constexpr int IDC_OPTION_SET = 1023;
constexpr int IDC_KIND_TEXT = 1064;
constexpr int IDC_SHEET_PLACE = 1062;
constexpr int IDC_SCROLL_BAR = 1491;

constexpr UINT IDS_OPTIONS_TITLE = 61496;
constexpr UINT IDS_OPTIONS_CHANGED_SAVE = 61503;
constexpr UINT IDS_CANNOT_CONTINUE_EDITING = 61505;
constexpr UINT IDS_MAKE_DEFAULT_OBSOLETE = 61560;
constexpr UINT IDS_AUTOMATIC_PROFILE = 61701;
constexpr UINT IDS_CANNOT_ACCESS_CONFIG_ENTRY = 61581;
constexpr UINT IDS_SECURITY_VIOLATION = 61667;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;
constexpr UINT IDS_ISPEC_TYPE_CHANGED = 61751;
constexpr UINT IDS_ISPEC_NOT_SELECTABLE = 61752;
constexpr UINT IDS_EVENT = 61948;

constexpr int kEditOptionsRight = 4;
constexpr int kViewOptionsRight = 32;
constexpr int kBusinessSegmentKind = 0;
constexpr int kInputUsage = 2;

BOOL IsGenSetNode(VqsModelNode* node) { return dynamic_cast<VqsModelNodeGenSet*>(node) != nullptr; }

BOOL IsPresent(const PxObjectPtr& object) { return object && object->ObjectPresent(); }

BOOL HasUpdatedMark(VqsModelNodeLink* node)
{
    const PxVQSoftLinkPtr link = node->GetSoftLink();
    return link && link->GetUpdatedFlag();
}

// The nodes of the element links of a segment, each read-locked into `bag` and refreshed;
// FALSE when a lock is refused.
BOOL ReadElementLinks(VqsModelNodeBSLink* segment, VqsLockBag& bag, CObList& elements)
{
    segment->LoadElementLinks(VqsLoadCached);
    segment->GetElementLinkNodes(elements);
    return bag.LockAndRefreshNodes(elements);
}

BOOL AnyUpdatedExcept(CObList& elements, VqsModelNode* skipped)
{
    for (POSITION pos = elements.GetHeadPosition(); pos;) {
        auto* element = static_cast<VqsModelNodeLink*>(elements.GetNext(pos));
        if (element != skipped && HasUpdatedMark(element))
            return TRUE;
    }
    return FALSE;
}

// Write-locks what is above the removed link, from the enterprise down, so that no other
// user's Delete or addition reaches the link or anything below it while they are held: 1 when
// all is held, 0 when one of them is gone, -1 when a lock failed.
int LockAboveLink(VqsModelNodeLink* chosen, VqsLockBag& above)
{
    std::vector<VqsModelNode*> path;
    for (VqsModelNode* node = chosen->GetParent(); node; node = node->GetParent())
        path.push_back(node);
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        if (!above.LockNode(*node))
            return -1;
        if ((*node)->GetObject() && !above.Contains(*node))
            return 0;
    }
    return 1;
}

// Write-locks the removed link and everything below it in one call in the one lock order:
// walked top down, its path reaches an Ispec entry before the next bundle and an option record
// before the next generate set. Nothing below the link can go while `above` is held, so the
// walk that gathers it meets only what is there.
BOOL LockLinkAndBelow(VqsModelNodeLink* chosen, const VqsLockBag& above, VqsLockBag& bag)
{
    VqsModel* model = chosen->GetModel();
    return VqsLockWalkedPaths(model, VqsWriteLock, bag, [&](VqsLockBag& gathered) {
        VqsLockBag path = VqsLockBag::Gathering();
        if (!chosen->LockPath(path, chosen->GetObject()))
            return false;
        PxTypedList<PxVQObjectPtr> objects;
        path.CollectObjects(objects);
        for (POSITION pos = objects.GetHeadPosition(); pos;) {
            const PxVQObjectPtr object = objects.GetNext(pos);
            if (!above.ContainsObject(object))
                gathered.LockNode(model->LookupNode(object));
        }
        return true;
    });
}

// The link read-locked and read again, then the option set and the link's record in it, which
// rank after the link, in one call: no wait holds anything after what it waits for. The set was
// chosen before any lock, and the record found before the set's: both are read again under
// their own locks. Null when a lock is refused or its wait given up, or an object is gone (told).
VqsModelNodeOption* LockSwitchTarget(VqsLockBag& bag, VqsModelNodeLink* linkNode, const PxVQOptionSetPtr& optionSet)
{
    if (!bag.LockNode(linkNode) || bag.ReportDeleted(IDS_ITEM_DELETED, linkNode))
        return nullptr;
    linkNode->Refresh();
    const PxOptionsPtr options = linkNode->GetSoftLink()->GetOptions(optionSet);
    VqsModelNodeOption* optionNode = options ? linkNode->GetModel()->FindOptionNode(options) : nullptr;
    if (!optionNode) {
        // Another user deleted the link's record in that set since the lists were filled.
        VqsTellItemDeleted(IDS_ITEM_DELETED, options ? options->GetObjectKind() : PxKindEnvironmentalOptions);
        return nullptr;
    }
    VqsModelNode* optionSetNode = optionNode->GetParent();
    CObList setAndRecord;
    setAndRecord.AddTail(optionSetNode);
    setAndRecord.AddTail(optionNode);
    if (!bag.LockNodesTogether(setAndRecord) || bag.ReportDeleted(IDS_ITEM_DELETED, optionSetNode) ||
        bag.ReportDeleted(IDS_ITEM_DELETED, optionNode))
        return nullptr;
    optionSetNode->Refresh();
    optionNode->Refresh();
    return optionNode;
}

} // namespace

BEGIN_MESSAGE_MAP(VqsSoftLinkOptionsDlg, VqsDialog)
    ON_CBN_SELENDOK(IDC_ELEMENT, &VqsSoftLinkOptionsDlg::OnElementChanged)
    ON_CBN_SELENDOK(IDC_OPTION_SET, &VqsSoftLinkOptionsDlg::OnOptionSetChanged)
    ON_COMMAND(ID_HELP, &VqsSoftLinkOptionsDlg::OnHelpCommand)
    ON_WM_VSCROLL()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

VqsSoftLinkOptionsDlg::VqsSoftLinkOptionsDlg(VqsLockBag* creatorBag, VqsModelNodeLink* linkNode,
                                             VqsModelNodeOption* optionNode, UINT selectPage, CWnd* parent)
    : VqsDialog(IDD_SOFTLINK_OPTIONS, parent),
      m_pEnvironment(std::make_unique<VqsOptionsDlgEnvironment>(linkNode, optionNode)), m_nSelectPage(selectPage),
      m_pCreatorBag(creatorBag)
{
}

VqsSoftLinkOptionsDlg::~VqsSoftLinkOptionsDlg() = default;

PxVQSoftLinkPtr VqsSoftLinkOptionsDlg::GetSoftLink() const { return m_pEnvironment->GetSoftLink(); }

VqsModelNodeLink* VqsSoftLinkOptionsDlg::GetOptionNode() const { return m_pEnvironment->GetLinkNode(); }

void VqsSoftLinkOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ELEMENT, m_elementCombo);
    DDX_Control(pDX, IDC_OPTION_SET, m_optionSetCombo);
    DDX_Control(pDX, IDC_SCROLL_BAR, m_scrollBar);
    DDX_Text(pDX, IDC_KIND_TEXT, m_strKindText);
}

UINT VqsSoftLinkOptionsDlg::GetResizeSpecs(ResizeSpec*** specs)
{
    *specs = m_resizeSpecs;
    return static_cast<UINT>(std::size(m_resizeSpecs));
}

INT_PTR VqsSoftLinkOptionsDlg::DoModal()
{
    const INT_PTR result = VqsDialog::DoModal();
    ReleaseEditLock();
    return result;
}

BOOL VqsSoftLinkOptionsDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    if (!OpenSheet()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL VqsSoftLinkOptionsDlg::OpenSheet()
{
    const BOOL initialized = m_pEnvironment->Initialize();
    // The opener's reads give way once the dialog has read the objects itself: filling the
    // sheet may already start the first change, which locks them for update.
    ReleaseCreatorLocks();
    if (!initialized || !CheckRights())
        return FALSE;
    ShowTitle();
    return FillCombos(*m_pEnvironment) && CreateSheet();
}

void VqsSoftLinkOptionsDlg::ReleaseCreatorLocks()
{
    if (m_pCreatorBag)
        m_pCreatorBag->Release();
    m_pCreatorBag = nullptr;
}

BOOL VqsSoftLinkOptionsDlg::CheckRights()
{
    const VqsSysApp* app = VqsGetApp();
    if (app->HasRight(kEditOptionsRight)) {
        m_bReadOnly = FALSE;
    } else if (app->HasRight(kViewOptionsRight)) {
        m_bReadOnly = TRUE;
    } else {
        VqsErrorBoxId(IDS_SECURITY_VIOLATION);
        return FALSE;
    }
    if (!m_bReadOnly) {
        VqsModelNodeConfig* config = m_pEnvironment->GetConfigNode();
        m_bReadOnly = config && config->GetConfig() && config->GetConfig()->_IsA("PxVQOldConfig");
    }
    return TRUE;
}

void VqsSoftLinkOptionsDlg::ShowTitle()
{
    const int kind = m_pEnvironment->GetElementKind();
    const PxVQSoftLinkPtr link = m_pEnvironment->GetSoftLink();
    if (link && link->_IsKindOf("PxVQProfileSoftLink"))
        m_strKindText.LoadString(IDS_AUTOMATIC_PROFILE);
    else
        m_strKindText = VqsGetElementKindName(kind);
    CString shownKind = m_strKindText;
    if (kind == kBusinessSegmentKind && m_bEventView)
        shownKind.LoadString(IDS_EVENT);
    CString title;
    AfxFormatString2(title, IDS_OPTIONS_TITLE, shownKind, VqsGetHostTypeName(m_pEnvironment->GetHostType()));
    SetWindowText(title);
    m_strKindText += ":";
}

PxVQOptionSetPtr VqsSoftLinkOptionsDlg::CurrentOptionSet() const
{
    VqsModelNodeOSet* optionSet = m_pEnvironment->GetOptionSetNode();
    return optionSet ? optionSet->GetOptionSet() : PxVQOptionSetPtr();
}

BOOL VqsSoftLinkOptionsDlg::FillCombos(VqsOptionsDlgEnvironment& environment)
{
    try {
        return FillOptionSets(environment) && FillElements(environment);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return FALSE;
    }
}

BOOL VqsSoftLinkOptionsDlg::FillOptionSets(VqsOptionsDlgEnvironment& environment)
{
    VqsModelNodeConfig* config = environment.GetConfigNode();
    VqsModelNodeOSet* current = environment.GetOptionSetNode();
    if (!config || !current)
        return FALSE;
    const std::vector<VqsModelNodeOSet*> nodes = config->PresentOptionSetNodes(VqsLoadCached);
    m_optionSetCombo.ResetContent();
    m_optionSets.clear();
    m_optionSetsOfferedAt = std::source_location::current();
    // The sheet shows the records of one host type: a set of another is not offered.
    for (VqsModelNodeOSet* node : nodes) {
        const PxVQOptionSetPtr optionSet = node->GetOptionSet();
        if (node != current &&
            (IsGenSetNode(node) != IsGenSetNode(current) || optionSet->GetHostType() != environment.GetHostType()))
            continue;
        const int index = m_optionSetCombo.AddString(optionSet->GetName());
        m_optionSets.push_back(optionSet);
        if (node == current)
            m_optionSetCombo.SetCurSel(index);
    }
    m_nOptionSetSelection = m_optionSetCombo.GetCurSel();
    return TRUE;
}

// The element links of the same kind beside the shown one, that have options in its set.
BOOL VqsSoftLinkOptionsDlg::FillElements(VqsOptionsDlgEnvironment& environment)
{
    VqsModelNodeLink* current = environment.GetLinkNode();
    CObList siblings;
    if (auto* element = dynamic_cast<VqsModelNodeElementLink*>(current)) {
        element->GetBSLinkNode()->LoadElementLinks(VqsLoadCached);
        element->GetBSLinkNode()->GetElementLinkNodes(siblings);
    } else if (VqsModelNodeConfig* config = environment.GetConfigNode()) {
        config->LoadBSLinks(VqsLoadCached);
        config->GetBSLinkNodes(siblings);
    }
    VqsModelNodeOSet* optionSetNode = environment.GetOptionSetNode();
    const PxVQOptionSetPtr optionSet = optionSetNode ? optionSetNode->GetOptionSet() : PxVQOptionSetPtr();
    m_elementCombo.ResetContent();
    m_elementLinks.clear();
    m_elementLinksOfferedAt = std::source_location::current();
    for (POSITION pos = siblings.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNodeLink*>(siblings.GetNext(pos));
        const PxVQSoftLinkPtr link = node->GetSoftLink();
        const PxOptionsPtr options = link ? link->GetOptions(optionSet) : PxOptionsPtr();
        if (node != current && (!options || options->GetOptionsKind() != environment.GetElementKind()))
            continue;
        const int index = m_elementCombo.AddString(link->GetName());
        m_elementLinks.push_back(node);
        if (node == current)
            m_elementCombo.SetCurSel(index);
    }
    m_nElementSelection = m_elementCombo.GetCurSel();
    return TRUE;
}

BOOL VqsSoftLinkOptionsDlg::CreateSheet()
{
    m_pSheet.reset(VqsSheetRegister::CreateSheet(this, m_pEnvironment->GetOptions(), m_nSelectPage));
    if (!m_pSheet)
        return FALSE;
    if (!m_pSheet->Create(GetDlgItem(IDC_SHEET_PLACE), WS_CHILD | WS_GROUP | WS_VISIBLE, 0)) {
        m_pSheet.reset();
        return FALSE;
    }
    m_pSheet->UpdateWindow();
    LayOut();
    return TRUE;
}

// The sheet takes the placeholder's place and the dialog grows to hold it, but never
// beyond the screen's height; what does not fit is scrolled into view, one pixel a unit.
void VqsSoftLinkOptionsDlg::LayOut()
{
    CWnd* place = GetDlgItem(IDC_SHEET_PLACE);
    CRect placeRect;
    place->GetWindowRect(&placeRect);
    CRect sheet;
    m_pSheet->GetWindowRect(&sheet);
    m_nSheetTop = 0;
    m_pSheet->SetWindowPos(nullptr, 0, m_nSheetTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    place->SetWindowPos(nullptr, 0, 0, sheet.Width(), sheet.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect dialog;
    GetWindowRect(&dialog);
    const int width = dialog.Width() + std::max(0, sheet.Width() - placeRect.Width());
    const int wanted = dialog.Height() + sheet.Height() - placeRect.Height();
    const int height = std::min(wanted, GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nScrollMax = wanted - height;
    m_nScrollPos = 0;
    m_scrollBar.SetScrollRange(0, m_nScrollMax);
    m_scrollBar.SetScrollPos(0);
    m_scrollBar.ShowScrollBar(m_nScrollMax > 0);
    MoveSheet();
}

void VqsSoftLinkOptionsDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (!bar || bar->GetDlgCtrlID() != IDC_SCROLL_BAR)
        return;
    switch (code) {
    case SB_LINEUP:
        ScrollTo(m_nScrollPos - 1);
        MoveSheet();
        break;
    case SB_LINEDOWN:
        ScrollTo(m_nScrollPos + 1);
        MoveSheet();
        break;
    case SB_PAGEUP:
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_PAGEDOWN:
    case SB_BOTTOM:
        ScrollTo(m_nScrollMax);
        break;
    case SB_THUMBTRACK:
        ScrollTo(static_cast<int>(position));
        MoveSheet();
        break;
    case SB_ENDSCROLL:
        MoveSheet();
        break;
    default:
        break;
    }
}

void VqsSoftLinkOptionsDlg::ScrollTo(int position)
{
    m_nScrollPos = std::clamp(position, 0, m_nScrollMax);
    m_scrollBar.SetScrollPos(m_nScrollPos);
}

void VqsSoftLinkOptionsDlg::MoveSheet()
{
    m_pSheet->SetWindowPos(nullptr, 0, m_nSheetTop - m_nScrollPos, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    UINT disabled = ESB_ENABLE_BOTH;
    if (m_nScrollPos == 0)
        disabled |= ESB_DISABLE_LTUP;
    if (m_nScrollPos == m_nScrollMax)
        disabled |= ESB_DISABLE_RTDN;
    m_scrollBar.EnableScrollBar(disabled);
}

BOOL VqsSoftLinkOptionsDlg::BeginEdit(BOOL& reloaded)
{
    reloaded = FALSE;
    if (m_bEditLocked)
        return TRUE;
    BOOL cancel = FALSE;
    if (!m_pEnvironment->LockForEdit(cancel)) {
        if (cancel)
            EndDialog(IDCANCEL);
        return FALSE;
    }
    m_bEditLocked = TRUE;
    BOOL changed = FALSE;
    try {
        changed = m_pEnvironment->RefreshChangedNodes();
    } catch (const VqReportableException& error) {
        ReleaseEditLock();
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return FALSE;
    }
    if (!changed)
        return TRUE;
    reloaded = TRUE;
    ShowContentsChanged();
    return FALSE;
}

void VqsSoftLinkOptionsDlg::ShowContentsChanged()
{
    VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    if (!ReloadDialog(*m_pEnvironment))
        EndDialog(IDCANCEL);
}

BOOL VqsSoftLinkOptionsDlg::ReloadDialog(VqsOptionsDlgEnvironment& environment)
{
    return FillCombos(environment) && m_pSheet->SetOptions(environment.GetOptions());
}

void VqsSoftLinkOptionsDlg::ReleaseEditLock()
{
    if (m_bEditLocked)
        m_pEnvironment->ReleaseEditLock();
    m_bEditLocked = FALSE;
}

void VqsSoftLinkOptionsDlg::CommitToModel()
{
    VqsModelNodeOption* optionNode = m_pEnvironment->GetOptionNode();
    optionNode->GetModel()->EnsureOptionPacks(optionNode);
}

void VqsSoftLinkOptionsDlg::NoteCommitted() { m_pEnvironment->NoteCommitted(); }

BOOL VqsSoftLinkOptionsDlg::Apply(BOOL onlyActivePage)
{
    if (!m_pSheet)
        return TRUE;
    // An apply after a removal that was given up locks and checks as a first change does.
    BOOL reloaded = FALSE;
    if (!m_bEditLocked && !BeginEdit(reloaded))
        return FALSE;
    if (!LockForApply())
        return FALSE;
    const BOOL result = m_pSheet->ApplyAllPages(onlyActivePage);
    if (!m_pEnvironment->IsRemoved())
        m_pEnvironment->EndApply();
    return result;
}

BOOL VqsSoftLinkOptionsDlg::LockForApply() { return AfterApplyLock(m_pEnvironment->LockForApply()); }

BOOL VqsSoftLinkOptionsDlg::LockForApplyAgain(const std::function<BOOL()>& lockAfterLink,
                                              const std::function<BOOL()>& lockWithRecord)
{
    return AfterApplyLock(m_pEnvironment->LockForApplyAgain(lockAfterLink, lockWithRecord));
}

BOOL VqsSoftLinkOptionsDlg::AfterApplyLock(VqsApplyLock result)
{
    switch (result) {
    case VqsApplyLock::Taken:
        return TRUE;
    case VqsApplyLock::Changed:
        ShowContentsChanged();
        return FALSE;
    case VqsApplyLock::Cancelled:
        m_bEditLocked = FALSE;
        EndDialog(IDCANCEL);
        return FALSE;
    case VqsApplyLock::Refused:
        break;
    }
    m_bEditLocked = FALSE;
    return FALSE;
}

void VqsSoftLinkOptionsDlg::ReportError(const VqException& error)
{
    ShowErrorById(IDS_CANNOT_CONTINUE_EDITING, error);
    EndDialog(IDCANCEL);
}

void VqsSoftLinkOptionsDlg::RefreshViews()
{
    if (m_pEnvironment->IsRemoved())
        return;
    m_pEnvironment->GetLinkNode()->NotifyChanged();
    m_pEnvironment->GetOptionNode()->NotifyChanged();
    m_elementCombo.Invalidate();
    m_elementCombo.UpdateWindow();
}

void VqsSoftLinkOptionsDlg::OnOK()
{
    if (m_pSheet && m_pSheet->AnyPageModified() && !Apply(FALSE))
        return;
    EndDialog(IDOK);
}

void VqsSoftLinkOptionsDlg::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    if (!m_focusWindow.RememberFocusIn(m_pSheet.get()))
        VqsDialog::OnActivate(state, other, minimized);
}

void VqsSoftLinkOptionsDlg::OnSetFocus(CWnd* oldWnd)
{
    if (!m_focusWindow.GiveBack())
        VqsDialog::OnSetFocus(oldWnd);
}

void VqsSoftLinkOptionsDlg::OnHelpCommand()
{
    const UINT sheetHelp = m_pSheet ? m_pSheet->GetHelpContextId() : 0;
    VqsGetApp()->WinHelp(HID_BASE_RESOURCE + (sheetHelp != 0 ? sheetHelp : IDD_SOFTLINK_OPTIONS), HELP_CONTEXT);
}

BOOL VqsSoftLinkOptionsDlg::ComputeEventView(const PxVQSoftLinkPtr& link, const PxVQOptionSetPtr& optionSet) const
{
    const PxVQIspecSoftLinkPtr ispec(link);
    if (!ispec || ispec->GetIspecUsage() != kInputUsage)
        return FALSE;
    const int hostType = optionSet->GetHostType();
    return hostType == 1 || hostType == 2;
}

BOOL VqsSoftLinkOptionsDlg::SaveChangesBeforeSwitch()
{
    if (!m_pSheet || !m_pSheet->AnyPageModified())
        return TRUE;
    BOOL yes = FALSE;
    if (!VqsConfirmCancelBoxId(yes, IDS_OPTIONS_CHANGED_SAVE))
        return FALSE;
    // Unsaved, the changes go once the switch has loaded the other record: a switch whose wait
    // is cancelled leaves them, and their apply locks and checks again as a first change does.
    return !yes || Apply(FALSE);
}

void VqsSoftLinkOptionsDlg::OnElementChanged()
{
    const int selection = m_elementCombo.GetCurSel();
    if (selection < 0 || selection == m_nElementSelection)
        return;
    VqsModelNodeLink* node = m_elementLinks[static_cast<std::size_t>(selection)];
    CString picked;
    m_elementCombo.GetLBText(selection, picked);
    if (!SwitchToPick(node, CurrentOptionSet(), VqsPickByName(picked, node->GetSoftLink(), m_elementLinksOfferedAt)))
        m_elementCombo.SetCurSel(m_nElementSelection);
}

void VqsSoftLinkOptionsDlg::OnOptionSetChanged()
{
    const int selection = m_optionSetCombo.GetCurSel();
    if (selection < 0 || selection == m_nOptionSetSelection)
        return;
    const PxVQOptionSetPtr optionSet = m_optionSets[static_cast<std::size_t>(selection)];
    CString picked;
    m_optionSetCombo.GetLBText(selection, picked);
    if (!SwitchToPick(m_pEnvironment->GetLinkNode(), optionSet,
                      VqsPickByName(picked, optionSet, m_optionSetsOfferedAt)))
        m_optionSetCombo.SetCurSel(m_nOptionSetSelection);
}

BOOL VqsSoftLinkOptionsDlg::SwitchToPick(VqsModelNodeLink* linkNode, const PxVQOptionSetPtr& optionSet,
                                         const VqsPick& picked)
{
    try {
        if (IsPresent(picked.object))
            return SwitchTo(linkNode, optionSet, picked);
        VqsPickedNames gone;
        TellPickChanged(VqsCheckPickedNames(gone, {picked}), gone);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
    }
    return FALSE;
}

void VqsSoftLinkOptionsDlg::TellPickChanged(VqsPickCheck check, const VqsPickedNames& picked)
{
    picked.Tell(check);
    FillCombos(*m_pEnvironment);
}

BOOL VqsSoftLinkOptionsDlg::SwitchTo(VqsModelNodeLink* linkNode, const PxVQOptionSetPtr& optionSet,
                                     const VqsPick& picked)
{
    if (!SaveChangesBeforeSwitch())
        return FALSE;
    ReleaseEditLock();
    const BOOL sameLink = linkNode == m_pEnvironment->GetLinkNode();
    VqsLockScope scope(VqsGetApp()->GetLink());
    VqsLockBag readBag(VqsReadLock);
    VqsModelNodeOption* optionNode = LockSwitchTarget(readBag, linkNode, optionSet);
    if (!optionNode)
        return FALSE;
    // The link and the set are held now: switched to only while the pick has the name the list
    // showed.
    VqsPickedNames changed;
    if (const VqsPickCheck check = VqsCheckPickedNames(changed, {picked}); check != VqsPickCheck::There) {
        readBag.UnlockAll();
        TellPickChanged(check, changed);
        return FALSE;
    }
    if (optionNode->GetOptions()->GetOptionsKind() != m_pEnvironment->GetElementKind()) {
        VqsErrorBoxId(sameLink ? IDS_ISPEC_TYPE_CHANGED : IDS_ISPEC_NOT_SELECTABLE);
        if (sameLink)
            EndDialog(IDCANCEL);
        return FALSE;
    }
    auto environment = std::make_unique<VqsOptionsDlgEnvironment>(linkNode, optionNode);
    if (!environment->Initialize(readBag))
        return FALSE;
    const BOOL eventView = m_bEventView;
    const BOOL newEventView = ComputeEventView(linkNode->GetSoftLink(), optionSet);
    if (newEventView != eventView) {
        m_bEventView = newEventView;
        m_pSheet->SetEventView(newEventView);
        m_pSheet->UpdateWindow();
    }
    if (!ReloadDialog(*environment)) {
        if (newEventView != eventView) {
            m_bEventView = eventView;
            m_pSheet->SetEventView(eventView);
        }
        FillCombos(*m_pEnvironment);
        return FALSE;
    }
    m_pEnvironment = std::move(environment);
    UpdateData(FALSE);
    return TRUE;
}

BOOL VqsSoftLinkOptionsDlg::IsObsoleteSegment() const
{
    return m_pEnvironment->GetElementKind() == kBusinessSegmentKind &&
           m_pEnvironment->GetLinkNode()->GetSoftLink()->IsObsolete();
}

// The element links of an obsolete segment rank between its link and the option set.
VqsSoftLinkOptionsDlg::LinkUse VqsSoftLinkOptionsDlg::JudgeLinkUse(VqsLockBag& bag, BOOL& clearMark)
{
    VqsModelNodeLink* linkNode = m_pEnvironment->GetLinkNode();
    VqsModelNodeOption* optionNode = m_pEnvironment->GetOptionNode();
    if (!bag.LockNode(linkNode))
        return LinkUse::Refused;
    linkNode->Refresh();
    CObList elements;
    if (IsObsoleteSegment() && !ReadElementLinks(static_cast<VqsModelNodeBSLink*>(linkNode), bag, elements))
        return LinkUse::Refused;
    if (!bag.LockNode(m_pEnvironment->GetOptionSetNode()) || !bag.LockNode(optionNode))
        return LinkUse::Refused;
    PxObjectArray records;
    linkNode->GetSoftLink()->GetAllOptions(records);
    for (const PxObjectPtr& record : records) {
        if (record->IsSameOid(optionNode->GetObject()))
            continue;
        VqsModelNodeOption* other = linkNode->GetModel()->FindOptionNode(PxOptionsPtr(record));
        if (!other || !bag.LockNode(other))
            return LinkUse::Refused;
        other->Refresh();
        if (other->GetOptions()->IsUpdated()) {
            clearMark = FALSE;
            return LinkUse::InUse;
        }
    }
    clearMark = TRUE;
    if (!linkNode->GetSoftLink()->IsObsolete() || AnyUpdatedExcept(elements, nullptr))
        return LinkUse::InUse;
    return LinkUse::Obsolete;
}

// Under the apply's locks, an obsolete segment's element links are read-locked into `held`
// when none of them waits; otherwise every lock goes back and the apply's are taken again from
// the link down, the element links right after it. The edit lock has kept the link as the
// dialog read it.
VqsApplyLock VqsSoftLinkOptionsDlg::HoldElementLinksInOrder(VqsLockBag& held)
{
    if (!IsObsoleteSegment())
        return VqsApplyLock::Taken;
    auto* segment = static_cast<VqsModelNodeBSLink*>(m_pEnvironment->GetLinkNode());
    segment->LoadElementLinks(VqsLoadCached);
    CObList elements;
    segment->GetElementLinkNodes(elements);
    held.LockNodes(elements);
    const int locked = held.TryLockObjects(VqsReadLock);
    if (locked > 0)
        return VqsApplyLock::Taken;
    if (locked < 0)
        return m_pEnvironment->LockForApplyAgain([&] { return held.LockObjects(VqsReadLock); });
    m_pEnvironment->GiveBackLocks();
    return VqsApplyLock::Refused;
}

// After HoldElementLinksInOrder did not take its locks: every lock is given back, and the
// dialog shows what another user stored meanwhile, or ends when it cannot go on.
void VqsSoftLinkOptionsDlg::AfterElementLinksNotHeld(VqsApplyLock result)
{
    m_pEnvironment->GiveBackLocks();
    m_bEditLocked = FALSE;
    if (result == VqsApplyLock::Changed)
        ShowContentsChanged();
    else if (result == VqsApplyLock::Cancelled)
        EndDialog(IDCANCEL);
}

BOOL VqsSoftLinkOptionsDlg::ConfirmAllDefaults(BOOL& clearMark)
{
    VqsApplyLock held = VqsApplyLock::Taken;
    LinkUse use = LinkUse::Refused;
    try {
        VqsLockScope scope(VqsGetApp()->GetLink());
        VqsLockBag elementLinks = VqsLockBag::Gathering();
        held = HoldElementLinksInOrder(elementLinks);
        if (held == VqsApplyLock::Taken) {
            VqsLockBag readBag(VqsReadLock);
            use = JudgeLinkUse(readBag, clearMark);
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return TRUE;
    }
    if (held != VqsApplyLock::Taken) {
        AfterElementLinksNotHeld(held);
        return TRUE;
    }
    if (use != LinkUse::Obsolete)
        return use == LinkUse::Refused;
    // The reads are given back before the question; the removal locks what it deletes and
    // judges the link again under those locks.
    if (VqsConfirmBoxId(IDS_MAKE_DEFAULT_OBSOLETE))
        RemoveObsoleteLink();
    return TRUE;
}

// The element's link, or its segment's link when the segment is obsolete too and nothing
// else of it has own options; null when a lock is refused.
VqsModelNodeLink* VqsSoftLinkOptionsDlg::ChooseRemovedLink(VqsLockBag& bag)
{
    VqsModelNodeLink* linkNode = m_pEnvironment->GetLinkNode();
    auto* element = dynamic_cast<VqsModelNodeElementLink*>(linkNode);
    if (!element)
        return linkNode;
    VqsModelNodeBSLink* segment = element->GetBSLinkNode();
    CObList elements;
    if (!bag.LockNode(segment) || !ReadElementLinks(segment, bag, elements))
        return nullptr;
    segment->Refresh();
    const PxVQSoftLinkPtr segmentLink = segment->GetSoftLink();
    if (segmentLink->IsObsolete() && !segmentLink->GetUpdatedFlag() && !AnyUpdatedExcept(elements, element))
        return segment;
    return linkNode;
}

// Under the removal's write locks: whether another user changed what the question was
// asked on, since this dialog gave back its locks.
BOOL VqsSoftLinkOptionsDlg::ChangedMeanwhile(VqsModelNodeLink* chosen)
{
    if (m_pEnvironment->AnyChangedSinceRead())
        return TRUE;
    VqsLockBag readBag(VqsReadLock);
    BOOL clearMark = FALSE;
    // The segment and its element links rank before the option set and the records.
    return ChooseRemovedLink(readBag) != chosen || JudgeLinkUse(readBag, clearMark) != LinkUse::Obsolete;
}

// Removes the chosen link from the configuration; the dialog closes. What the dialog holds
// of the link is given back first and the link's path locked in the one lock order, as a
// Delete locks it, so that a Delete of the segment or system meanwhile waits for this or this
// for it, never both; a change of another user found under those locks is shown instead.
BOOL VqsSoftLinkOptionsDlg::RemoveObsoleteLink()
{
    Removal removal = Removal::Again;
    try {
        m_pEnvironment->RefreshChangedNodes();
        m_pEnvironment->GiveBackLocks();
        m_bEditLocked = FALSE;
        VqsLockScope scope(VqsGetApp()->GetLink());
        while (removal == Removal::Again)
            removal = RemoveChosenLink();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return FALSE;
    }
    if (removal != Removal::Done)
        return FALSE;
    EndDialog(IDCANCEL);
    return TRUE;
}

// One turn of the removal, which chooses the link under read locks and then locks what it
// deletes; Again when an element link of the segment that the check needs is held elsewhere,
// with every lock given back, so that the next turn waits for it holding nothing.
VqsSoftLinkOptionsDlg::Removal VqsSoftLinkOptionsDlg::RemoveChosenLink()
{
    VqsModelNodeLink* chosen = nullptr;
    {
        VqsLockBag readBag(VqsReadLock);
        chosen = ChooseRemovedLink(readBag);
    }
    if (!chosen)
        return Removal::Failed;
    VqsLockBag above(VqsWriteLock);
    const int aboveHeld = LockAboveLink(chosen, above);
    VqsLockBag writeBag(VqsWriteLock);
    if (aboveHeld < 0 || (aboveHeld > 0 && !LockLinkAndBelow(chosen, above, writeBag)))
        return Removal::Failed;
    if (writeBag.ReportDeleted(IDS_ITEM_DELETED, chosen)) {
        EndDialog(IDCANCEL);
        return Removal::Failed;
    }
    VqsLockBag otherElementLinks = VqsLockBag::Gathering();
    const int held = TryOtherElementLinks(chosen, writeBag, otherElementLinks);
    if (held <= 0)
        return held < 0 ? Removal::Again : Removal::Failed;
    if (ChangedMeanwhile(chosen)) {
        m_pEnvironment->RefreshChangedNodes();
        ShowContentsChanged();
        return Removal::Failed;
    }
    if (!chosen->Delete())
        return Removal::Failed;
    m_pEnvironment->MarkRemoved();
    return Removal::Done;
}

// An element's path holds its records, ranked after the segment's other element links that the
// check of a change reads: they are read-locked into `held` only when none of them waits (-1).
int VqsSoftLinkOptionsDlg::TryOtherElementLinks(VqsModelNodeLink* chosen, VqsLockBag& path, VqsLockBag& held)
{
    auto* element = dynamic_cast<VqsModelNodeElementLink*>(chosen);
    if (!element)
        return 1;
    CObList elements;
    element->GetBSLinkNode()->GetElementLinkNodes(elements);
    for (POSITION pos = elements.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNode*>(elements.GetNext(pos));
        if (!path.Contains(node))
            held.LockNode(node);
    }
    return held.TryLockObjects(VqsReadLock);
}
