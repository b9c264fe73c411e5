// Open Selected and Options of the directory view: which dialog each item kind opens, the
// "Open" pickers of report groups, bundles and systems, and the checks that keep a soft link
// without options for the selected host type from opening an empty dialog.
#include "sysview/VqsDirectoryView.h"

#include "config/VqsOpenPickers.h"
#include "config/VqsOptionsSystemDlg.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeSystem.h"
#include "options/VqsSoftLinkOptionsDlg.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "proxy/PxVQReportGroup.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsConfigTreeItem.h"
#include "sysview/VqsSysFrame.h"
#include "win/Input.h"

namespace {

// Routes the directory view's Open Selected and Options commands to the dialog that the selected
// item's kind needs. Report groups, bundles and systems first go through a picker built on a
// freshly refreshed model. The button that closes the picker decides what opens next, sometimes
// after selecting the sibling the user picked. Each dialog path builds a VqsModel and a read-lock
// bag, locks the item's node under a status message and wait cursor, and only then runs the
// dialog, so the locks last as long as the dialog. Soft links are first checked against the host
// type of the frame's selected option set, and a refusal shows a timed status-bar notice or a beep
// instead of a dialog.
constexpr UINT ID_OPEN_MODEL = 32825;
constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_NOT_IMPLEMENTED = 61636;
constexpr UINT IDS_CANNOT_ACCESS_SYSTEM = 61643;
constexpr UINT IDS_CANNOT_ACCESS_OPTIONS = 61502;
constexpr UINT IDS_NO_OPTIONS_FOR_HOST_TYPE = 61911;
// The plain mode is what Open Selected passes; the options mode equals the picker's Options
// button, so RunPicker can pass a picker result straight on as the mode.
constexpr UINT kOpenPlain = 0;
constexpr UINT kOpenOptions = VqsOpenPickerDlg::IDC_OPTIONS;
// Compared with the host type of the frame's selected option set in CheckSoftLinkOptions.
constexpr int kHostTypeNT = 0;
constexpr int kHostTypeQSR = 1;
constexpr int kHostTypeTarsk = 2;
// Values of GetIspecUsage; CheckSoftLinkOptions uses -1 for a soft link that is not an Ispec link,
// so such a link matches neither value.
constexpr int kIspecUsageNone = 0;
constexpr int kIspecUsageInput = 2;
constexpr UINT kDefaultBeep = 0;

// A profile that a Tarsk host generates with its Ispec has no options of its own.
BOOL IsTarskProfileWithoutOptions(const PxVQSoftLinkPtr& link, int hostType)
{
    // Only Tarsk hosts and profile links qualify. For example, a primary profile that is not over
    // an event gives TRUE, and an auto-maintained profile gives TRUE whatever its other flags are.
    if (hostType != kHostTypeTarsk || !link->_IsKindOf("PxVQProfileSoftLink"))
        return FALSE;
    const PxVQProfileSoftLinkPtr profile(link);
    return (profile->GetPrimary() && !profile->GetOverEvent()) || profile->GetAutoMaint();
}

} // namespace

// ---------------------------------------------------------------- commands

void VqsDirectoryView::OnOpenSelected()
{
    // Nothing happens without a selected configuration item or when its kind cannot be read.
    VqsConfigTreeItem* item = GetSelectedConfigItem();
    int kind = 0;
    if (!item || !item->GetObjectKind(kind))
        return;
    switch (kind) {
    // The enterprise item is handed to the frame's Open Model command; PostMessage queues it, so
    // it runs after this handler returns.
    case PxKindEnterprise:
        if (VqsSysFrame* frame = GetSysFrame())
            frame->PostMessage(WM_COMMAND, ID_OPEN_MODEL, 0);
        break;
    case PxKindIspecBundleData:
    case PxKindReportAlias:
    case PxKindBSSoftLink:
    case PxKindElementSoftLink:
        // These kinds open at once in plain mode, with no picker.
        OpenSelectedItem(kOpenPlain);
        break;
    case PxKindReportGroup:
    case PxKindBundle:
    case PxKindSystem:
        // These kinds let the user pick a group, bundle or system first; RunPicker then opens the
        // one chosen.
        RunPicker(item, kind);
        break;
    default:
        VqsMessageBoxId(IDS_NOT_IMPLEMENTED);
        break;
    }
}

// Options takes the same dispatch as Open but with the options mode, which only OpenBundle tells
// apart: it edits the bundle instead of opening its Ispec dialog.
void VqsDirectoryView::OnOptions() { OpenSelectedItem(kOpenOptions); }

// ---------------------------------------------------------------- pickers

namespace {

// The picker of the kind, built on the object's node; null when the model has no node.
std::unique_ptr<VqsOpenPickerDlg> MakePicker(VqsModel& model, const PxVQObjectPtr& object, int kind, CWnd* parent)
{
    // Each kind looks up its node in the model that RunPicker has just refreshed. The default
    // branch serves PxKindSystem, the only other kind RunPicker passes.
    switch (kind) {
    case PxKindReportGroup:
        if (VqsModelNode* node = model.FindReportGroupNode(PxVQReportGroupPtr(object)))
            return std::make_unique<VqsOpenRepGroupDlg>(node, parent);
        break;
    case PxKindBundle:
        if (VqsModelNode* node = model.FindBundleNode(PxVQBundlePtr(object)))
            return std::make_unique<VqsOpenBundleDlg>(node, parent);
        break;
    default:
        if (VqsModelNode* node = model.FindSystemNodeOfCurConfig(PxVQSystemPtr(object)))
            return std::make_unique<VqsOpenSystemDlg>(node, parent);
        break;
    }
    return nullptr;
}

// The cast must match the dialog class MakePicker built, so both functions must be given the same
// kind for one picker.
PxVQObjectPtr PickedObject(VqsOpenPickerDlg& picker, int kind)
{
    switch (kind) {
    case PxKindReportGroup:
        return static_cast<VqsOpenRepGroupDlg&>(picker).GetSelected();
    case PxKindBundle:
        return static_cast<VqsOpenBundleDlg&>(picker).GetSelected();
    default:
        return static_cast<VqsOpenSystemDlg&>(picker).GetSelected();
    }
}

} // namespace

void VqsDirectoryView::RunPicker(VqsConfigTreeItem* item, int kind)
{
    // Stops before any model work when the item has no object or TellSelectionGone reports that
    // the selection has gone.
    const PxVQObjectPtr object = item->GetObject();
    if (!object || TellSelectionGone())
        return;
    INT_PTR result = IDCANCEL;
    PxVQObjectPtr picked;
    {
        // The model lives only in this block, so its nodes and the picker built on one of them are
        // destroyed before the view acts on the result; only the picked object pointer survives.
        VqsModel model;
        std::unique_ptr<VqsOpenPickerDlg> picker;
        {
            // The wait cursor covers only the refresh and the node lookup, not the modal picker.
            CWaitCursor wait;
            if (VqsSysApp* app = VqsGetApp())
                app->RefreshAllViews(&model);
            picker = MakePicker(model, object, kind, this);
        }
        // The refresh finds no node of an object another user deleted meanwhile.
        if (!picker) {
            TellSelectionGone();
            return;
        }
        // An empty status message stands while the picker's modal loop runs.
        StatusMessage status(GetSysFrame(), "");
        result = picker->DoModal();
        picked = PickedObject(*picker, kind);
    }
    // The picker's loop may have closed the view.
    if ((result != VqsOpenPickerDlg::IDC_OPTIONS && result != VqsOpenPickerDlg::IDC_ISPECS_IN_BUNDLE) || !picked ||
        !m_hWnd)
        return;
    // When the user kept the same object, the already selected item opens in the mode given by the
    // button. IDC_OPTIONS equals the options mode; any other result opens plainly, which for a
    // bundle means its Ispec dialog.
    if (picked->IsSameOid(object)) {
        OpenSelectedItem(static_cast<UINT>(result));
        return;
    }
    // A different pick opens only when its row could be found and selected; otherwise nothing
    // opens.
    if (SelectPickedItem(item, picked))
        OpenSelectedItem(static_cast<UINT>(result));
}

// The picked object is a sibling of the item's object: its row is shown under the item's
// parent, which is expanded first when it is not shown.
BOOL VqsDirectoryView::SelectPickedItem(VqsConfigTreeItem* item, const PxVQObjectPtr& picked)
{
    // When the item's parent row is not shown, the listed parent is made visible, with drawing
    // switched off by the redraw switch; nothing is selected if this fails.
    if (!item->GetShownParent()) {
        VqsTreeItem* listed = item->GetListedParent();
        if (!listed)
            return FALSE;
        CWaitCursor wait;
        VqsRedrawSwitch redraw(this);
        if (!listed->MakeVisible())
            return FALSE;
    }
    // The picked object's row is looked up only after the parent is visible, so the sibling's row
    // can be found.
    VqsConfigTreeItem* pickedItem = FindItemOf(picked);
    if (!pickedItem)
        return FALSE;
    pickedItem->SelectExclusive();
    return TRUE;
}

// ---------------------------------------------------------------- the dialog of an item

void VqsDirectoryView::OpenSelectedItem(UINT mode)
{
    // An empty or multiple selection opens nothing.
    VqsConfigTreeItem* item = GetSelectedItems().size() == 1 ? GetSelectedConfigItem() : nullptr;
    int kind = 0;
    if (!item || !item->GetObjectKind(kind))
        return;
    switch (kind) {
    case PxKindSystem:
        OpenSystemOptions(item);
        break;
    case PxKindBSSoftLink:
    case PxKindElementSoftLink:
        OpenSoftLinkOptions(item, kind);
        break;
    case PxKindReportAlias:
        OpenReportAlias(item);
        break;
    case PxKindReportGroup:
        OpenReportGroup(item);
        break;
    case PxKindBundle:
        OpenBundle(item, mode);
        break;
    default:
        // Other kinds, among them PxKindIspecBundleData, have no dialog here.
        break;
    }
}

void VqsDirectoryView::OpenSystemOptions(VqsConfigTreeItem* item)
{
    const PxVQSystemPtr system = item->GetSystem();
    if (!system)
        return;
    try {
        VqsModel model;
        // The bag's read locks stay held until the function returns, so the system dialog runs
        // with its node locked.
        VqsLockBag bag(VqsReadLock);
        VqsModelNodeSystem* node = nullptr;
        {
            StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
            CWaitCursor wait;
            node = model.LockSystemNode(bag, system);
        }
        // A system whose node cannot be locked opens nothing and shows no error here.
        if (!node)
            return;
        VqsOptionsSystemDlg dialog(&bag, node, system->GetObjectEdition(), this);
        dialog.DoModal();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_SYSTEM, error);
    }
}

// Shows "no options" in the status bar for a while instead of a dialog; the text goes again
// when the frame's timer says so, so the user interface is never held up.
void VqsDirectoryView::ShowNoOptionsNotice()
{
    VqsSysFrame* frame = GetSysFrame();
    if (!frame)
        return;
    // The status text is saved only by the first notice. A second notice while one is shown keeps
    // the original text instead of saving the notice's own text, and SetTimer with the same id
    // restarts the wait.
    if (!m_bNoticeShown)
        m_strStatusBeforeNotice = frame->GetStatusText();
    CString text;
    text.LoadString(IDS_NO_OPTIONS_FOR_HOST_TYPE);
    frame->SetStatusText(text);
    MessageBeep(kDefaultBeep);
    m_bNoticeShown = TRUE;
    SetTimer(kNoticeTimer, kNoticeMilliseconds);
}

void VqsDirectoryView::OnTimer(UINT_PTR id)
{
    if (id != kNoticeTimer)
        return;
    // The timer fires once: it is killed on its first tick, before the flag is checked.
    KillTimer(kNoticeTimer);
    if (!m_bNoticeShown)
        return;
    m_bNoticeShown = FALSE;
    if (VqsSysFrame* frame = GetSysFrame())
        frame->SetStatusText(m_strStatusBeforeNotice);
}

// Which soft links have no options for the selected option set's host type; TRUE when the
// caller may open the options dialog. `parentOptions` tells the dialog to show only the
// business segment's database pages.
BOOL VqsDirectoryView::CheckSoftLinkOptions(VqsConfigTreeItem*& item, int kind, BOOL& parentOptions,
                                            PxVQSoftLinkPtr& link, PxVQOptionSetPtr& optionSet)
{
    parentOptions = FALSE;
    // An element link marked as allowing options stands for its parent business segment, or its
    // grandparent when the parent has the special colour. The item is passed by reference, so the
    // caller then works on that parent item.
    if (kind == PxKindElementSoftLink && item->AllowsOptionsWhenMarked()) {
        auto* parent = dynamic_cast<VqsConfigTreeItem*>(item->GetParent());
        if (parent && parent->UsesSpecialColour())
            parent = dynamic_cast<VqsConfigTreeItem*>(parent->GetParent());
        if (!parent)
            return FALSE;
        item = parent;
        parentOptions = TRUE;
    }
    // A special-coloured item never opens options.
    if (item->UsesSpecialColour())
        return FALSE;
    const PxVQObjectPtr object = item->GetObject();
    VqsSysFrame* frame = GetSysFrame();
    optionSet = frame ? frame->GetSelectedOptionSet() : PxVQOptionSetPtr();
    if (!object || !object->_IsKindOf("PxVQSoftLink") || !optionSet)
        return FALSE;
    link = PxVQSoftLinkPtr(object);
    const int hostType = optionSet->GetHostType();
    const BOOL ispec = link->_IsKindOf("PxVQIspecSoftLink");
    const int usage = ispec ? PxVQIspecSoftLinkPtr(link)->GetIspecUsage() : -1;
    // An input Ispec on a QSR or Tarsk host also shows only the segment's database pages.
    if (usage == kIspecUsageInput && (hostType == kHostTypeQSR || hostType == kHostTypeTarsk))
        parentOptions = TRUE;
    // The Tarsk profile test comes first, so such a profile shows the notice even when it is
    // automatic.
    if (IsTarskProfileWithoutOptions(link, hostType)) {
        ShowNoOptionsNotice();
        return FALSE;
    }
    // Automatic items only beep, except on QSR hosts, where they go on to the last test.
    if (hostType != kHostTypeQSR && item->IsAutomatic()) {
        MessageBeep(kDefaultBeep);
        return FALSE;
    }
    // On an NT host only the marked element link path sets parentOptions, so that path shows the
    // notice there. A link with no Ispec usage shows it on any host; a non-Ispec link, with usage
    // -1, passes.
    if ((hostType == kHostTypeNT && parentOptions) || usage == kIspecUsageNone) {
        ShowNoOptionsNotice();
        return FALSE;
    }
    return TRUE;
}

void VqsDirectoryView::OpenSoftLinkOptions(VqsConfigTreeItem* item, int kind)
{
    BOOL parentOptions = FALSE;
    PxVQSoftLinkPtr link;
    PxVQOptionSetPtr optionSet;
    // The check may replace item with its parent, and the rest of the function uses the replaced
    // item.
    if (!CheckSoftLinkOptions(item, kind, parentOptions, link, optionSet))
        return;
    try {
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        VqsModelNodeOption* option = nullptr;
        VqsModelNodeLink* linkNode = nullptr;
        {
            StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
            // When the options cannot be found, the function returns and the status message goes
            // as its scope ends.
            if (!model.FindOptionsOfElementLink(bag, option, linkNode, item->GetConfig(), link, optionSet))
                return;
        }
        VqsSoftLinkOptionsDlg dialog(&bag, linkNode, option, 0, this);
        dialog.SetEventView(parentOptions);
        dialog.DoModal();
        // The dialog may end while showing another soft link; that link's row is selected when the
        // link still exists and the view still has a window.
        const PxVQSoftLinkPtr shown = dialog.GetSoftLink();
        if (shown && shown->ObjectPresent() && m_hWnd) {
            if (VqsConfigTreeItem* shownItem = FindItemOf(shown))
                shownItem->SelectExclusive();
        }
    } catch (const VqReportableException& error) {
        // Any reportable failure while finding, locking or showing the options ends here as one
        // error box.
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
    }
}

void VqsDirectoryView::OpenReportAlias(VqsConfigTreeItem* item)
{
    const PxVQReportSoftLinkAliasPtr alias(item->GetObject());
    if (!alias)
        return;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeRepAlias* aliasNode = nullptr;
    VqsModelNodeElementLink* reportNode = nullptr;
    {
        StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        // The report's link ranks before the group: locked first, so that its wait holds no group.
        reportNode = dynamic_cast<VqsModelNodeElementLink*>(model.LockElementLinkNode(bag, alias->GetSoftLink()));
        // The alias opens only when both the report's link and its group are locked; the alias
        // node is locked last.
        if (!reportNode || !model.LockReportGroupNode(bag, alias->GetReportGroup()))
            return;
        aliasNode = model.LockRepAliasNode(bag, alias);
    }
    // A null alias node, like a failed lock above, opens nothing.
    if (aliasNode)
        model.EditReportAlias(bag, aliasNode, reportNode);
}

void VqsDirectoryView::OpenReportGroup(VqsConfigTreeItem* item)
{
    const PxVQReportGroupPtr group = item->GetReportGroup();
    if (!group)
        return;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeRepGroup* node = nullptr;
    {
        StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        // Editing starts only when the group's node was locked; the bag holds that lock until the
        // edit returns.
        node = model.LockReportGroupNode(bag, group);
    }
    if (node)
        model.EditReportGroup(bag, node);
}

void VqsDirectoryView::OpenBundle(VqsConfigTreeItem* item, UINT mode)
{
    const PxVQBundlePtr bundle = item->GetBundle();
    if (!bundle)
        return;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeBundle* node = nullptr;
    {
        StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        node = model.LockBundleNode(bag, bundle);
    }
    if (!node)
        return;
    // The options mode edits the bundle itself; every other mode opens its Ispec bundle dialog.
    if (mode == kOpenOptions)
        model.EditBundle(bag, node);
    else
        model.OpenIspecBundleDlg(bag, node);
}
