/*
 * A single-column, owner-drawn list view that shows the repository tree from the enterprise down,
 * with tree behaviour from VqsTreeView and rows supplied by VqsConfigTreeItem objects. Items enter
 * and leave a handle map here under their objects' handle keys, so a change notice or a selected
 * object can be traced back to its row. Clicks, keys, the context menu and menu commands become
 * expand, collapse and command runs. Each selection change is passed to the frame as its shared
 * configuration, its selected objects and a status text. OnInitialUpdate must run first, since it
 * builds the root item that Reload and the tree depend on.
 */
#include "sysview/VqsDirectoryView.h"

#include "model/VqsModel.h"
#include "model/VqsModelNode.h"
#include "proxy/PxVQLink.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsSysFrame.h"
#include "sysview/VqsTreeItemSoftLink.h"
#include "sysview/VqsTreeItemSystem.h"
#include "win/CMenu.h"
#include "win/CPrintDialog.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Menu.h"

#include <vector>

namespace {

// Command ids of the view's menus and keys; each handler and update entry in the message map below
// uses the same constant.
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_PARENTS = 32773;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_DELETE = 57632;
constexpr UINT ID_NEW_REPORT_GROUP = 32788;
constexpr UINT ID_NEW_BUNDLE = 32829;
constexpr UINT ID_ADD_REPORT = 32781;
constexpr UINT ID_ADD_ISPEC = 32830;
constexpr UINT ID_SORT_BY_NAME = 32784;
constexpr UINT ID_SORT_BY_TYPE = 32786;
constexpr UINT ID_PREVIOUS_CONFIGS = 32794;
constexpr UINT ID_EXPAND = 32795;
constexpr UINT ID_EXPAND_BRANCH = 32797;
constexpr UINT ID_COLLAPSE = 32798;
constexpr UINT ID_SET_ROOT = 32801;
constexpr UINT ID_RESET_ROOT = 32802;
constexpr UINT ID_SET_COLORS = 32803;
constexpr UINT ID_LOAD = 32820;
constexpr UINT ID_EXTRACT = 32821;
constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT ID_REPORT_DIFFERENCES = 32857;
constexpr UINT ID_GENERATE_STATUS = 32859;
constexpr UINT ID_PRINT = 57607;
constexpr UINT ID_PRINT_SETUP = 57606;
constexpr UINT ID_SHOW_ALL_FOLDERS = 32834;
constexpr UINT ID_HIDE_ALL_FOLDERS = 32844;
constexpr UINT ID_ADD = 32774;
// GetTabStops fills this many stops into one shared static array.
constexpr int kTabStopCount = 20;

} // namespace

// Each folder toggle is mapped as a one-id range so that OnToggleFolder receives the id and can
// tell which folder was chosen.
BEGIN_MESSAGE_MAP(VqsDirectoryView, VqsTreeView)
    ON_NOTIFY_REFLECT(NM_CLICK, &VqsDirectoryView::OnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &VqsDirectoryView::OnItemChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &VqsDirectoryView::OnDoubleClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &VqsDirectoryView::OnKeyDown)
    ON_WM_CONTEXTMENU()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_COMMAND(ID_SORT_BY_NAME, &VqsDirectoryView::OnSortByName)
    ON_COMMAND(ID_SORT_BY_TYPE, &VqsDirectoryView::OnSortByType)
    ON_COMMAND(ID_PREVIOUS_CONFIGS, &VqsDirectoryView::OnTogglePreviousConfigs)
    ON_COMMAND_RANGE(32832, 32832, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND_RANGE(32836, 32836, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND_RANGE(32838, 32838, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND_RANGE(32840, 32840, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND_RANGE(32842, 32842, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND_RANGE(32846, 32846, &VqsDirectoryView::OnToggleFolder)
    ON_COMMAND(ID_SHOW_ALL_FOLDERS, &VqsDirectoryView::OnShowAllFolders)
    ON_COMMAND(ID_HIDE_ALL_FOLDERS, &VqsDirectoryView::OnHideAllFolders)
    ON_COMMAND(ID_EXPAND, &VqsDirectoryView::OnExpand)
    ON_COMMAND(ID_EXPAND_BRANCH, &VqsDirectoryView::OnExpandBranch)
    ON_COMMAND(ID_COLLAPSE, &VqsDirectoryView::OnCollapse)
    ON_COMMAND(ID_SET_ROOT, &VqsDirectoryView::OnSetRoot)
    ON_COMMAND(ID_RESET_ROOT, &VqsDirectoryView::OnResetRoot)
    ON_COMMAND(ID_SET_COLORS, &VqsDirectoryView::OnSetColors)
    ON_COMMAND(ID_LOAD, &VqsDirectoryView::OnLoad)
    ON_COMMAND(ID_PRINT_SETUP, &VqsDirectoryView::OnPrinterSetup)
    ON_COMMAND(ID_ADD_BUSINESS_SEGMENT, &VqsDirectoryView::OnAddBusinessSegment)
    ON_COMMAND(ID_OPTIONS, &VqsDirectoryView::OnOptions)
    ON_COMMAND(ID_OPEN_SELECTED, &VqsDirectoryView::OnOpenSelected)
    ON_WM_TIMER()
    ON_COMMAND(ID_PARENTS, &VqsDirectoryView::OnParents)
    ON_COMMAND(ID_DELETE, &VqsDirectoryView::OnDelete)
    ON_COMMAND(ID_NEW_REPORT_GROUP, &VqsDirectoryView::OnNewReportGroup)
    ON_COMMAND(ID_ADD_REPORT, &VqsDirectoryView::OnAddReport)
    ON_COMMAND(ID_NEW_BUNDLE, &VqsDirectoryView::OnNewBundle)
    ON_COMMAND(ID_NEW_SYSTEM, &VqsDirectoryView::OnNewSystem)
    ON_COMMAND(ID_SYNCHRONIZE, &VqsDirectoryView::OnSynchronize)
    ON_COMMAND(ID_GENERATE_SYSTEM, &VqsDirectoryView::OnGenerateSystem)
    ON_COMMAND(ID_GENERATE_REPORTS, &VqsDirectoryView::OnGenerateReports)
    ON_COMMAND(ID_EXTRACT, &VqsDirectoryView::OnExtract)
    ON_COMMAND(ID_GENERATE_BUNDLE, &VqsDirectoryView::OnGenerateBundle)
    ON_COMMAND(ID_ADD_ISPEC, &VqsDirectoryView::OnAddIspec)
    ON_COMMAND(ID_REPORT_DIFFERENCES, &VqsDirectoryView::OnReportDifferences)
    ON_COMMAND(ID_GENERATE_STATUS, &VqsDirectoryView::OnShowGenerateStatus)
    ON_COMMAND(ID_PRINT, &VqsDirectoryView::OnPrint)
    ON_UPDATE_COMMAND_UI(ID_DELETE, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_PARENTS, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_OPTIONS, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_ADD_ISPEC, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_REPORT_DIFFERENCES, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_SYNCHRONIZE, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_GENERATE_SYSTEM, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_GENERATE_REPORTS, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_ADD_REPORT, &VqsDirectoryView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_GENERATE_STATUS, &VqsDirectoryView::OnUpdateCommand)
END_MESSAGE_MAP()

VqsDirectoryView::VqsDirectoryView()
{
    // With no application object, both settings start off (0).
    VqsSysApp* app = VqsGetApp();
    m_nSortMode = app && app->GetSortByType() ? 1 : 0;
    m_nPreviousConfigs = app && app->GetPreviousConfig() ? 1 : 0;
}

VqsDirectoryView::~VqsDirectoryView()
{
    // The view owns the root item made in OnInitialUpdate; m_pRoot stays null when none was made.
    delete m_pRoot;
    m_pRoot = nullptr;
}

// ---------------------------------------------------------------- set-up

void VqsDirectoryView::OnInitialUpdate()
{
    // Report style with fixed owner-drawn rows, no header and no label editing; the control's own
    // sorting is turned off, so row order comes only from the items.
    ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS,
                LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER);
    static const VqsColumnSpec columns[] = {{"column", 10}};
    InsertColumns(columns, 0, TRUE);
    VqsSysApp* app = VqsGetApp();
    m_pLink = app ? app->GetLink() : nullptr;
    // Without a session there is no enterprise to show.
    const PxVQEnterprisePtr enterprise = m_pLink ? m_pLink->GetLVQEnterprise() : PxVQEnterprisePtr();
    // Without an enterprise the view stays empty and m_pRoot stays null; Reload checks for that.
    if (!enterprise)
        return;
    m_pRoot = new VqsTreeItemEnterprise(this, enterprise);
    m_pRoot->UpdateState();
    // On failure the root is deleted and m_pRoot reset, so the destructor does not delete it a
    // second time.
    if (!m_pRoot->InsertRow()) {
        delete m_pRoot;
        m_pRoot = nullptr;
        VqsErrorBox("Cannot initialize the view (low memory)");
        return;
    }
    // The root is selected first, so the frame's selection is set, and then expanded to show its
    // children.
    m_pRoot->SelectExclusive();
    m_pRoot->Expand();
}

void VqsDirectoryView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    VqsTreeView::OnActivateView(activate, activateView, deactiveView);
    // Activation pushes this view's selection to the frame again, since another view may have
    // changed the frame's current config and selected objects meanwhile.
    if (activate)
        OnSelectionChanged();
}

int VqsDirectoryView::GetColumnCount() { return 1; }

// A null model leaves the tree as it is.
void VqsDirectoryView::Refresh(VqsModel* model)
{
    if (model)
        Reload(*model);
}

// The root binds itself and, through ReloadChildren, its branch to the new model's nodes.
void VqsDirectoryView::Reload(VqsModel& model)
{
    if (m_pRoot)
        m_pRoot->Reload(model);
}

// The first stop leaves room for the name: with short names, a maximum width of 10 and an average
// of 6 it is (18*10 + 3*11*6)/4 = 94, and each later stop is 4 average widths (24) further: 118,
// 142 and so on. The static array outlives the call, so the pointer handed out stays valid.
void VqsDirectoryView::GetTabStops(const TEXTMETRIC* metrics, int* count, int** positions)
{
    static int stops[kTabStopCount];
    const BOOL longNames = VqsUsesLongNames();
    const int average = metrics->tmAveCharWidth;
    stops[0] = ((longNames ? 33 : 18) * metrics->tmMaxCharWidth + 3 * (longNames ? 19 : 11) * average) / 4;
    for (int i = 1; i < kTabStopCount; ++i)
        stops[i] = stops[i - 1] + 4 * average;
    *count = kTabStopCount;
    *positions = stops;
}

// ---------------------------------------------------------------- handle map

void VqsDirectoryView::RegisterItem(std::uint64_t key, VqsConfigTreeItem* item) { m_items.SetAt(key, item); }

// An older item leaving after SetAt gave its key to a newer item finds a different pointer here
// and removes nothing.
void VqsDirectoryView::UnregisterItem(std::uint64_t key, VqsConfigTreeItem* item)
{
    VqsConfigTreeItem* registered = nullptr;
    if (m_items.Lookup(key, registered) && registered == item)
        m_items.RemoveKey(key);
}

// Null for a key no item has registered.
VqsConfigTreeItem* VqsDirectoryView::FindItem(std::uint64_t key) const
{
    VqsConfigTreeItem* item = nullptr;
    return m_items.Lookup(key, item) ? item : nullptr;
}

// ---------------------------------------------------------------- frame

VqsSysFrame* VqsDirectoryView::GetSysFrame() const { return dynamic_cast<VqsSysFrame*>(GetParentFrame()); }

// Both posts do nothing when the view is not inside a VqsSysFrame.
void VqsDirectoryView::PostUpdateAllCommands()
{
    if (VqsSysFrame* frame = GetSysFrame())
        frame->PostUpdateAllCommands();
}

void VqsDirectoryView::PostUpdateCommand(UINT id)
{
    if (VqsSysFrame* frame = GetSysFrame())
        frame->PostUpdateCommand(id);
}

// ---------------------------------------------------------------- selection

namespace {

// Clears the shared object unless the other is the same object; once cleared it stays null.
// Selected items in systems S, S and T leave null, as does an item with no system.
template <class Ptr>
void KeepIfSame(Ptr& shared, const Ptr& other)
{
    if (shared && !(other && shared->IsSameOid(other)))
        shared = Ptr();
}

} // namespace

// Selected rows in row order; an entry is null where the row's item is not a config item, so
// callers check each one.
std::vector<VqsConfigTreeItem*> VqsDirectoryView::GetSelectedItems()
{
    std::vector<VqsConfigTreeItem*> items;
    CListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        items.push_back(dynamic_cast<VqsConfigTreeItem*>(GetItem(row)));
    return items;
}

VqsConfigTreeItem* VqsDirectoryView::GetSelectedConfigItem() { return dynamic_cast<VqsConfigTreeItem*>(GetSelectedItem()); }

// The outputs are left as the caller passed them when nothing is selected or the first selected
// item is not a config item. Otherwise each ends as the object every selected config item shares,
// else null; a null item after the first is skipped and does not clear them.
void VqsDirectoryView::GetSelectionContext(PxVQSystemPtr& system, PxVQBSSoftLinkPtr& bsLink,
                                           PxVQElementSoftLinkPtr& elementLink)
{
    const std::vector<VqsConfigTreeItem*> items = GetSelectedItems();
    if (items.empty() || !items.front())
        return;
    system = items.front()->GetSystem();
    bsLink = items.front()->GetBSSoftLink();
    elementLink = items.front()->GetElementSoftLink();
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!items[i])
            continue;
        KeepIfSame(system, items[i]->GetSystem());
        KeepIfSame(bsLink, items[i]->GetBSSoftLink());
        KeepIfSame(elementLink, items[i]->GetElementSoftLink());
    }
}

void VqsDirectoryView::GetSelectionContext(PxVQSystemPtr& system, PxVQBSSoftLinkPtr& bsLink,
                                           PxVQElementSoftLinkPtr& elementLink, PxVQGenSetPtr&)
{
    GetSelectionContext(system, bsLink, elementLink);
}

// Unlike GetSelectionContext, the config is reset first, and a non-config item after the first
// clears it; the loop stops as soon as the config is null.
void VqsDirectoryView::GetSelectedConfig(PxVQConfigPtr& config)
{
    config = PxVQConfigPtr();
    const std::vector<VqsConfigTreeItem*> items = GetSelectedItems();
    if (items.empty() || !items.front())
        return;
    config = items.front()->GetConfig();
    for (std::size_t i = 1; i < items.size() && config; ++i) {
        const PxVQConfigPtr other = items[i] ? items[i]->GetConfig() : PxVQConfigPtr();
        if (!other || !config->IsSameOid(other))
            config = PxVQConfigPtr();
    }
}

// Items with no business-segment link item are ignored; two different link items give null, so one
// link item must be common to the whole selection.
VqsTreeItemBSSoftLink* VqsDirectoryView::GetSelectedBSItem()
{
    VqsTreeItemBSSoftLink* found = nullptr;
    for (VqsConfigTreeItem* item : GetSelectedItems()) {
        VqsTreeItemBSSoftLink* link = item ? item->FindBSSoftLinkItem() : nullptr;
        if (!link)
            continue;
        if (found && found != link)
            return nullptr;
        found = link;
    }
    return found;
}

BOOL VqsDirectoryView::HasDefaultPrinter()
{
    // GetDefaults fetches the default printer without showing a dialog; when it fails the stored
    // setup is cleared.
    CPrintDialog dialog(TRUE, kPrintSetupFlags);
    if (!dialog.GetDefaults()) {
        ClearPrinterSetup();
        return FALSE;
    }
    // The device context returned with the defaults is not needed, only its device handles.
    if (dialog.m_pd.hDC) {
        ::DeleteDC(dialog.m_pd.hDC);
        dialog.m_pd.hDC = nullptr;
    }
    // The first default found becomes the stored setup; clearing PD_RETURNDEFAULT lets a later
    // print dialog built on it open instead of returning at once.
    if (!m_printerSetup.hDevMode && !m_printerSetup.hDevNames) {
        m_printerSetup = dialog.m_pd;
        m_printerSetup.Flags &= ~PD_RETURNDEFAULT;
        return TRUE;
    }
    // The command states ask this often; a setup not kept is not left behind.
    ::GlobalFree(dialog.m_pd.hDevMode);
    ::GlobalFree(dialog.m_pd.hDevNames);
    return TRUE;
}

void VqsDirectoryView::ClearPrinterSetup() { m_printerSetup = PRINTDLG{}; }

// Does nothing outside a VqsSysFrame.
void VqsDirectoryView::OnSelectionChanged()
{
    VqsSysFrame* frame = GetSysFrame();
    if (!frame)
        return;
    PxVQConfigPtr config;
    GetSelectedConfig(config);
    frame->SetCurrentConfig(config);
    VqsObjectList objects;
    CString status;
    for (VqsConfigTreeItem* item : GetSelectedItems()) {
        if (!item)
            continue;
        if (PxVQObjectPtr object = item->GetObject())
            objects.AddTail(object);
        // The status is the text of the last selected config item, even one without an object; two
        // or more objects clear it, so one object among several selected items still shows the
        // last item's text.
        status = item->GetText();
    }
    frame->SetSelectedObjects(objects);
    if (objects.GetCount() > 1)
        status.Empty();
    // An empty status is passed as null.
    frame->SetStatusText(status.IsEmpty() ? nullptr : status.GetString());
}

// ---------------------------------------------------------------- notifications and keys

void VqsDirectoryView::OnItemChanged(NMHDR* header, LRESULT* result)
{
    // Only a change of the selected bit counts; focus and other state changes are ignored.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        OnSelectionChanged();
    *result = 0;
}

void VqsDirectoryView::OnKeyDown(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    // Delete runs the delete command directly; Insert posts ID_ADD to the frame, so it is handled
    // after this notification returns, through the frame's routing.
    if (key->wVKey == VK_DELETE) {
        int enabled = 0;
        int checked = 0;
        GetCommandState(ID_DELETE, &enabled, &checked);
        // The command is run as it was found enabled: routed, its state would be asked again,
        // and a row another user deleted in between would refuse it without a word.
        if (!TellSelectionGone() && enabled)
            OnDelete();
    } else if (key->wVKey == VK_INSERT) {
        if (VqsSysFrame* frame = GetSysFrame())
            frame->PostMessage(WM_COMMAND, ID_ADD, 0);
    }
    *result = 0;
}

// Opens the selection only when ID_OPEN_SELECTED is enabled and no selected object has gone;
// otherwise the gone one is reported.
void VqsDirectoryView::OnDoubleClick(NMHDR*, LRESULT* result)
{
    int enabled = 0;
    int checked = 0;
    GetCommandState(ID_OPEN_SELECTED, &enabled, &checked);
    if (!TellSelectionGone() && enabled)
        RunCommand(ID_OPEN_SELECTED);
    *result = 0;
}

// SendMessage dispatches through the message map and returns only after the handler has run.
void VqsDirectoryView::RunCommand(UINT id) { SendMessage(WM_COMMAND, id, 0); }

// TRUE when a selected object was found gone; its row is then reported with its parent item's
// object, or null when the parent is no config item, and callers skip the command.
BOOL VqsDirectoryView::TellSelectionGone()
{
    std::vector<PxVQObjectPtr> objects;
    for (VqsConfigTreeItem* item : GetSelectedItems()) {
        if (const PxVQObjectPtr object = item ? item->GetObject() : PxVQObjectPtr())
            objects.push_back(object);
    }
    const PxVQObjectPtr gone = FirstGone(objects);
    if (!gone)
        return FALSE;
    auto* parentItem = dynamic_cast<VqsConfigTreeItem*>(FindItemOf(gone)->GetParent());
    TellRowGone(gone, VqsNodeGone, parentItem ? parentItem->GetObject() : PxVQObjectPtr());
    return TRUE;
}

// The parent object is passed by pointer, null when the parent item is not a config item or has no
// object.
void VqsDirectoryView::DropRowOfGone(VqsConfigTreeItem* item)
{
    auto* parentItem = dynamic_cast<VqsConfigTreeItem*>(item->GetParent());
    const PxVQObjectPtr parent = parentItem ? parentItem->GetObject() : PxVQObjectPtr();
    OnObjectRemoved(item->GetObject(), parent ? &parent : nullptr);
}

// Only the right half of the expand button toggles the item.
void VqsDirectoryView::OnClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The cursor position is read when the notification is handled and mapped to client
    // coordinates for the hit test.
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CListCtrl& list = GetListCtrl();
    const int row = list.HitTest(point);
    VqsTreeItem* item = GetItem(row);
    CRect rowRect;
    CRect button;
    if (!item || !list.GetItemRect(row, &rowRect, LVIR_BOUNDS) || !GetButtonRect(item, &button))
        return;
    button.OffsetRect(rowRect.left, rowRect.top);
    const int half = button.Width() / 2;
    // A button 16 wide at x=4 gives half 8 and a zone from 12 to 20; with an odd width of 15 the
    // zone runs from 11 to 18, one pixel short of the button's right edge.
    const CRect zone(button.left + half, button.top, button.left + 2 * half, button.bottom);
    if (!zone.PtInRect(point) || item->GetState() == VqsTreeItem::Leaf)
        return;
    // Expanding may fill children from the repository, hence the wait cursor.
    CWaitCursor wait;
    if (item->GetState() == VqsTreeItem::Expanded)
        item->Collapse();
    else
        item->Expand();
}

// '+' expands the selection, '*' expands whole branches and '-' collapses; every other character
// is left to the base view.
void VqsDirectoryView::OnChar(UINT ch, UINT repeat, UINT flags)
{
    switch (ch) {
    case '+':
        ExpandSelected();
        break;
    case '*':
        OnExpandBranch();
        break;
    case '-':
        CollapseSelected();
        break;
    default:
        VqsTreeView::OnChar(ch, repeat, flags);
        break;
    }
}

// Climbs to the top-level window and enables or greys the eighth item of its third menu by
// position; nothing happens when that menu is missing.
void VqsDirectoryView::EnableHostMenuItem(BOOL enable)
{
    CWnd* top = this;
    while (CWnd* parent = top->GetParent())
        top = parent;
    CMenu* menu = top->GetMenu();
    CMenu* popup = menu ? menu->GetSubMenu(2) : nullptr;
    if (popup)
        popup->EnableMenuItem(7, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

// Focus in enables the host menu item and focus out greys it; Default() keeps the control's usual
// focus handling.
void VqsDirectoryView::OnSetFocus(CWnd*)
{
    EnableHostMenuItem(TRUE);
    Default();
}

void VqsDirectoryView::OnKillFocus(CWnd*)
{
    EnableHostMenuItem(FALSE);
    Default();
}

// The menu resource comes from the selected config item; with none selected, the common item menu
// is used.
void VqsDirectoryView::OnContextMenu(CWnd*, CPoint point)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    VqsFindMdiChildAncestor(this);
    UINT menuId = VqsConfigTreeItem::IDR_ITEM_MENU;
    if (VqsConfigTreeItem* item = GetSelectedConfigItem())
        menuId = item->GetContextMenuId();
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    // The frame owns the popup, so its commands go through the frame's command routing.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(0, point.x, point.y, frame);
}

// Only the enabled state is applied; the checked state is read but not shown.
void VqsDirectoryView::OnUpdateCommand(CCmdUI* cmdUI)
{
    int enabled = 0;
    int checked = 0;
    GetCommandState(cmdUI->m_nID, &enabled, &checked);
    cmdUI->Enable(enabled);
}
