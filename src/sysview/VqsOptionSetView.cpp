/*
 * A list view of the option sets of the configuration that the frame shows, one row per set with
 * name, host type, description and an image for its kind and lock state. Rows are items the view
 * owns, kept in m_items and indexed by oid key in m_itemsByOid. ReadOptionSets fills them with one
 * batched read of persistent locks. Change notices queue changed and added sets, and
 * TakeChangedSets reloads them in one sort batch. The commands delete, lock, unlock, show lock
 * status, edit generate sets and create new ones through a wizard, each locking model nodes under
 * a read-lock bag before any write. Every selection change passes the single selected set to the
 * frame.
 */
#include "sysview/VqsOptionSetView.h"

#include "config/VqsNewGenSetSheet.h"
#include "config/VqsOpenPickers.h"
#include "model/VqsCreationLocks.h"
#include "model/VqsFixedSettings.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNode.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsRunningGeneration.h"
#include "proxy/PxLink.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxPersistentLocks.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxProcess.h"
#include "proxy/PxVQLink.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsLockFailure.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSortBatch.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsConfigTreeItem.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsSysFrame.h"
#include "win/CMenu.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/ListView.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace {

// ID_MONITOR_GENERATE and ID_RESTART_GENERATE must stay consecutive, because ON_COMMAND_RANGE maps
// every id between them to OnGenerateMonitor.
enum : UINT {
    ID_OPTIONS = 32772,
    ID_ADD = 32774,
    ID_OPEN_SELECTED = 32775,
    ID_ADD_GENERATE_SET = 32789,
    ID_STATUS = 32804,
    ID_SHOW_LOCK_STATUS = 32807,
    ID_LOCK = 32809,
    ID_UNLOCK = 32810,
    ID_MONITOR_GENERATE = 32822,
    ID_RESTART_GENERATE = 32823,
    ID_DELETE = 57632,
};

constexpr UINT IDR_OPTION_SET_MENU = 145;
constexpr UINT IDB_OPTION_SETS = 181;
constexpr UINT IDS_COLUMN_NAME = 61628;
constexpr UINT IDS_COLUMN_HOST_TYPE = 61629;
constexpr UINT IDS_COLUMN_DESCRIPTION = 61630;
constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_REMOVING_DATA = 61596;
constexpr UINT IDS_CANNOT_ACCESS_OPTION_SETS = 61642;
constexpr UINT IDS_SECURITY_VIOLATION = 61667;
constexpr UINT IDS_CREATING_GENERATE_SET = 61670;
constexpr UINT IDS_CREATING_HOST = 61671;
constexpr UINT IDS_CANNOT_LOCK = 61711;
constexpr UINT IDS_LOCKING = 61712;
constexpr UINT IDS_CONFIRM_UNLOCK = 61713;
constexpr UINT IDS_CANNOT_UNLOCK = 61715;
constexpr UINT IDS_CANNOT_ACCESS_CURRENT_CONFIG = 61719;
constexpr UINT IDS_NOT_LOCKED = 61999;
constexpr UINT IDS_MANUALLY_LOCKED = 62000;
constexpr UINT IDS_CONFIRM_UNLOCK_GENERATE = 62129;
constexpr UINT IDS_LOCKED_BY_GENERATE = 62132;
// Rights asked of the application through HasRight.
constexpr int kRightAdminister = 2;
constexpr int kRightOverrideLocks = 64;
constexpr int kColumns = 3;
// Offset of the generate-set images past the plain-set ones; GetItemImage adds the lock state to
// it.
constexpr int kGenSetImages = 3;
// View-type bits, both sorted styles, label editing, no header, no sorting header.
constexpr DWORD kStylesCleared = 0xC233;
// The list always shows a single-selection, owner-drawn report whose selection stays visible when
// unfocused.
constexpr DWORD kStylesSet = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
constexpr UINT kMenuHitFlags = 0xF;

// User codes are compared only up to the first slash: "ann/host1" gives "ann", and a code with no
// slash is returned whole.
CString UserCodeBeforeSlash(const CString& userCode)
{
    const int slash = userCode.Find('/');
    return slash < 0 ? userCode : userCode.Left(slash);
}

// Empty when the object has no link or the link has no process.
CString SessionUserCode(const PxObjectPtr& object)
{
    PxLink* link = object->GetLink();
    PxProcess* process = link ? link->GetProcess() : nullptr;
    return process ? process->GetUserCode() : CString();
}

// Another user's lock shows as this user's when the session may override it: with security on,
// through the administer or override right; with security off, when the repository mode is
// non-zero. Without an application it stays another user's.
int LockStateOfOtherUser()
{
    VqsSysApp* app = VqsGetApp();
    if (!app)
        return VqsOptionSetView::LockedByOther;
    if (app->IsSecurityOn())
        return app->HasRight(kRightAdminister) || app->HasRight(kRightOverrideLocks) ? VqsOptionSetView::LockedByMe
                                                                                     : VqsOptionSetView::LockedByOther;
    return app->GetRepositoryMode() != 0 ? VqsOptionSetView::LockedByMe : VqsOptionSetView::LockedByOther;
}

// The state a row shows for the persistent lock of its option set.
int LockStateOf(const PxPersistentLockPtr& lock, const PxVQOptionSetPtr& optionSet)
{
    if (!lock)
        return VqsOptionSetView::NotLocked;
    // Both sides drop the part after the slash, so the same user in another session counts as the
    // same holder.
    const BOOL same = UserCodeBeforeSlash(lock->GetUserCode()) == UserCodeBeforeSlash(SessionUserCode(optionSet));
    return same ? VqsOptionSetView::LockedByMe : LockStateOfOtherUser();
}

CString FormatLockTime(std::int64_t seconds)
{
    // The seconds are taken as a time_t and shown in local time, in the locale's date and time
    // formats joined by " at ".
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char date[64] = {};
    char clock[64] = {};
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(clock, sizeof clock, "%X", &local);
    CString text;
    text.Format("%s at %s", date, clock);
    return text;
}

// The persistent locks of the sets, in one read. A read that fails otherwise than for the
// session (a refusal of the store) gives none: each row then reads its own, as a row added
// alone does, and is left out when it cannot.
std::optional<std::vector<PxPersistentLockPtr>> PersistentLocksOf(const std::vector<PxVQOptionSetPtr>& optionSets)
{
    try {
        // One read serves every set; callers index the result by position, so it must line up with
        // optionSets.
        return PxPersistentLocksOf(std::vector<PxVQObjectPtr>(optionSets.begin(), optionSets.end()));
    } catch (const VqReportableException& error) {
        // A session failure is thrown again so the fill stops; any other refusal only drops the
        // batched locks.
        if (VqsIsSessionFailure(error))
            throw;
        return std::nullopt;
    }
}

PxVQLink* SessionLink()
{
    VqsSysApp* app = VqsGetApp();
    // Null when there is no application; the lock commands use this link.
    return app ? app->GetLink() : nullptr;
}

} // namespace

// Notices and the shown commands go to this view; all five updatable commands share
// OnUpdateCommand, which asks GetCommandState.
BEGIN_MESSAGE_MAP(VqsOptionSetView, VqsListView)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &VqsOptionSetView::OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &VqsOptionSetView::OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &VqsOptionSetView::OnKeyDown)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &VqsOptionSetView::OnDblClk)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_DELETE, &VqsOptionSetView::OnDelete)
    ON_COMMAND(ID_LOCK, &VqsOptionSetView::OnLock)
    ON_COMMAND(ID_UNLOCK, &VqsOptionSetView::OnUnlock)
    ON_COMMAND(ID_SHOW_LOCK_STATUS, &VqsOptionSetView::OnShowLockStatus)
    ON_COMMAND_RANGE(ID_MONITOR_GENERATE, ID_RESTART_GENERATE, &VqsOptionSetView::OnGenerateMonitor)
    ON_COMMAND(ID_OPTIONS, &VqsOptionSetView::OnOptions)
    ON_COMMAND(ID_OPEN_SELECTED, &VqsOptionSetView::OnOpenSelected)
    ON_COMMAND(ID_ADD_GENERATE_SET, &VqsOptionSetView::OnAddGenerateSet)
    ON_UPDATE_COMMAND_UI(ID_DELETE, &VqsOptionSetView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_OPTIONS, &VqsOptionSetView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_LOCK, &VqsOptionSetView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_UNLOCK, &VqsOptionSetView::OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_SHOW_LOCK_STATUS, &VqsOptionSetView::OnUpdateCommand)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- rows

void VqsOptionSetView::VqsListItemOptionSet::Load()
{
    // This overload reads the set's own lock; the other takes one from a batched read.
    LoadTexts();
    SetLockState(m_optionSet->GetPersistentLock());
}

void VqsOptionSetView::VqsListItemOptionSet::Load(const PxPersistentLockPtr& lock)
{
    LoadTexts();
    SetLockState(lock);
}

void VqsOptionSetView::VqsListItemOptionSet::LoadTexts()
{
    // Reading the texts may throw; AddOptionSet and TakeChangedSets catch that.
    m_strName = m_optionSet->GetName();
    m_strLongName = m_optionSet->GetLongName();
    m_strDescription = m_optionSet->GetDescription();
    m_nHostType = m_optionSet->GetHostType();
}

void VqsOptionSetView::VqsListItemOptionSet::SetLockState(const PxPersistentLockPtr& lock)
{
    m_nLockState = LockStateOf(lock, m_optionSet);
}

CString VqsOptionSetView::VqsListItemOptionSet::GetDisplayName() const
{
    return VqsChooseName(m_strName, m_strLongName);
}

BOOL VqsOptionSetView::VqsListItemOptionSet::IsGenSet() const { return m_optionSet->_IsKindOf("PxVQGenSet"); }

VqsOptionSetView::VqsOptionSetView() = default;

// The view owns its items, so the destructor deletes every one left.
VqsOptionSetView::~VqsOptionSetView()
{
    while (!m_items.IsEmpty())
        delete m_items.RemoveHead();
}

VqsSysFrame* VqsOptionSetView::GetSysFrame() const { return dynamic_cast<VqsSysFrame*>(GetListFrame()); }

void VqsOptionSetView::OnInitialUpdate()
{
    // Clears the bits of kStylesCleared, then sets the report styles.
    ModifyStyle(kStylesCleared, kStylesSet);
    CString titles[kColumns];
    titles[0].LoadString(IDS_COLUMN_NAME);
    titles[1].LoadString(IDS_COLUMN_HOST_TYPE);
    titles[2].LoadString(IDS_COLUMN_DESCRIPTION);
    const VqsColumnSpec columns[kColumns] = {
        {titles[0].GetString(), 35}, {titles[1].GetString(), 20}, {titles[2].GetString(), 45}};
    InsertColumns(columns, m_nSortColumn, m_nSortAscending);
    // The image list holds 24-pixel images with white as the mask colour; if it cannot be made,
    // the list shows no images.
    if (m_imageList.Create(IDB_OPTION_SETS, 24, 0, RGB(255, 255, 255)))
        SetSmallImageList(&m_imageList);
}

VqsOptionSetView::VqsListItemOptionSet* VqsOptionSetView::ItemOfRow(int row)
{
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return nullptr;
    // A row's item data is the item pointer that AddOptionSet stored at insertion.
    return static_cast<VqsListItemOptionSet*>(ItemFromData(static_cast<LPARAM>(GetListCtrl().GetItemData(row))));
}

VqsOptionSetView::VqsListItemOptionSet* VqsOptionSetView::FindOptionSetItem(const PxObjectPtr& optionSet)
{
    if (!optionSet)
        return nullptr;
    // Items are found by the handle's map key, so another pointer to the same set finds the same
    // row.
    const auto found = m_itemsByOid.find(optionSet->GetHandle().MapKey());
    return found == m_itemsByOid.end() ? nullptr : found->second;
}

std::vector<VqsOptionSetView::VqsListItemOptionSet*> VqsOptionSetView::GetSelectedOptionSetItems()
{
    std::vector<VqsListItemOptionSet*> items;
    CListCtrl& list = GetListCtrl();
    // Rows whose data gives no item are skipped.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        if (VqsListItemOptionSet* item = ItemOfRow(row))
            items.push_back(item);
    }
    return items;
}

void VqsOptionSetView::DeleteAllOptionSetItems()
{
    // The rows leave the control first and the pending queues are emptied before the items they
    // point to are deleted.
    DeleteAllItems();
    m_itemsByOid.clear();
    m_changedPending.clear();
    m_changedPendingSet.clear();
    m_addedPending.clear();
    m_addedPendingOids.clear();
    while (!m_items.IsEmpty())
        delete m_items.RemoveHead();
}

// Removes the item from every index without deleting it; the caller deletes it. The pending vector
// is searched only when the pending set held the item.
void VqsOptionSetView::ForgetItem(VqsListItemOptionSet* item)
{
    if (m_changedPendingSet.erase(item))
        std::erase(m_changedPending, item);
    m_itemsByOid.erase(item->m_optionSet->GetHandle().MapKey());
    if (POSITION position = m_items.Find(item))
        m_items.RemoveAt(position);
}

// A row whose option set cannot be read is left out; a lost connection or a busy lock store
// ends the fill.
BOOL VqsOptionSetView::AddOptionSet(const PxVQOptionSetPtr& optionSet, const std::optional<PxPersistentLockPtr>& lock)
{
    // A null set, or one that already has a row, adds nothing.
    if (!optionSet || FindOptionSetItem(optionSet))
        return FALSE;
    auto* item = new VqsListItemOptionSet(optionSet);
    try {
        // A batched lock is used when there is one; otherwise the row reads its own.
        if (lock)
            item->Load(*lock);
        else
            item->Load();
    } catch (const VqReportableException& error) {
        // The item is freed before a session failure is thrown on; any other failure just leaves
        // the set out.
        delete item;
        if (VqsIsSessionFailure(error))
            throw;
        return FALSE;
    }
    const int row = InsertListItem(TRUE, -1, item, reinterpret_cast<LPARAM>(item), TRUE);
    // A row the control would not insert frees its item and adds nothing.
    if (row < 0) {
        delete item;
        return FALSE;
    }
    // Columns 1 and 2 take their text from GetColumnText when drawn.
    for (int column = 1; column < kColumns; ++column)
        GetListCtrl().SetItemText(row, column, LPSTR_TEXTCALLBACK);
    // Only after a successful insertion is the item owned and indexed.
    item->SetListed(true);
    m_items.AddTail(item);
    m_itemsByOid[optionSet->GetHandle().MapKey()] = item;
    return TRUE;
}

void VqsOptionSetView::Fill()
{
    try {
        ReadOptionSets();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SETS, error);
    }
}

void VqsOptionSetView::ReadOptionSets()
{
    // The rows are appended and sorted once, as the batch ends.
    const VqsSortBatch batch(this);
    // The flag stays set when anything throws, so GetSelectedOptionSet reads the sets again later.
    m_bFillFailed = TRUE;
    if (m_config->_IsA("PxVQCurConfig")) {
        PxTypedList<PxVQOptionSetPtr> listed;
        PxVQCurConfigPtr(m_config)->GetListOfOptionSets(listed);
        std::vector<PxVQOptionSetPtr> optionSets;
        for (POSITION position = listed.GetHeadPosition(); position;) {
            const PxVQOptionSetPtr optionSet = listed.GetNext(position);
            // Sets already shown are skipped, so the lock vector's positions match optionSets.
            if (optionSet && !FindOptionSetItem(optionSet))
                optionSets.push_back(optionSet);
        }
        const std::optional<std::vector<PxPersistentLockPtr>> locks = PersistentLocksOf(optionSets);
        for (std::size_t index = 0; index < optionSets.size(); ++index)
            AddOptionSet(optionSets[index], locks ? std::optional((*locks)[index]) : std::nullopt);
    } else if (m_config->_IsKindOf("PxVQOldConfig")) {
        // An old configuration has a single option set.
        AddOptionSet(PxVQOldConfigPtr(m_config)->GetOptionSet());
    }
    m_bFillFailed = FALSE;
}

void VqsOptionSetView::SetConfig(const PxVQConfigPtr& config)
{
    // Nothing happens for the same configuration by oid or when both are null; otherwise the rows
    // are cleared and refilled, and the new selection, possibly none, goes to the frame.
    if ((!config && !m_config) || (config && m_config && config->IsSameOid(m_config)))
        return;
    DeleteAllOptionSetItems();
    m_config = config;
    if (m_config)
        Fill();
    OnSelectionChanged();
}

void VqsOptionSetView::RefreshOptionSets()
{
    std::vector<PxVQOptionSetPtr> optionSets;
    // The sets are copied out of m_items before any node is locked.
    for (POSITION position = m_items.GetHeadPosition(); position;)
        optionSets.push_back(m_items.GetNext(position)->m_optionSet);
    StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
    CWaitCursor wait;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    // Each shown set's node is locked in a model and bag that are destroyed on return.
    for (const PxVQOptionSetPtr& optionSet : optionSets)
        model.LockOptionSetNode(bag, optionSet);
}

// ---------------------------------------------------------------- selection

void VqsOptionSetView::SelectOptionSet(const PxVQOptionSetPtr& optionSet)
{
    CListCtrl& list = GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        VqsListItemOptionSet* item = ItemOfRow(row);
        // Every row is selected or cleared, so only the matching row stays selected; a null set
        // clears them all.
        SelectItem(row, item && optionSet && item->m_optionSet->IsSameOid(optionSet));
    }
    OnSelectionChanged();
}

PxVQOptionSetPtr VqsOptionSetView::GetSingleSelectedOptionSet()
{
    CListCtrl& list = GetListCtrl();
    // Null unless exactly one row is selected.
    if (list.GetSelectedCount() != 1)
        return PxVQOptionSetPtr();
    VqsListItemOptionSet* item = ItemOfRow(list.GetNextItem(-1, LVNI_SELECTED));
    return item ? item->m_optionSet : PxVQOptionSetPtr();
}

PxVQOptionSetPtr VqsOptionSetView::GetSelectedOptionSet()
{
    // A fill that failed is retried before the selection is read.
    if (m_bFillFailed && m_config)
        ReadOptionSets();
    return GetSelectedOrFirstOptionSet();
}

PxVQOptionSetPtr VqsOptionSetView::GetSelectedOrFirstOptionSet()
{
    CListCtrl& list = GetListCtrl();
    if (list.GetItemCount() == 0)
        return PxVQOptionSetPtr();
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected, the first row's set is used.
    VqsListItemOptionSet* item = ItemOfRow(selected >= 0 ? selected : 0);
    return item ? item->m_optionSet : PxVQOptionSetPtr();
}

void VqsOptionSetView::GetSelectionContext(PxVQSystemPtr&, PxVQBSSoftLinkPtr&, PxVQElementSoftLinkPtr&,
                                           PxVQGenSetPtr& genSet)
{
    // Only the generate-set output is ever written, and only for a single selection; the other
    // outputs are left as the caller passed them.
    if (GetListCtrl().GetSelectedCount() != 1)
        return;
    const PxVQOptionSetPtr optionSet = GetSingleSelectedOptionSet();
    genSet = optionSet && optionSet->_IsKindOf("PxVQGenSet") ? PxVQGenSetPtr(optionSet) : PxVQGenSetPtr();
}

void VqsOptionSetView::OnSelectionChanged()
{
    VqsSysFrame* frame = GetSysFrame();
    if (!frame)
        return;
    // The frame gets the single selected set before the early return, so it stays current even
    // when this view is not the current one.
    frame->SetCurrentOptionSet(GetSingleSelectedOptionSet());
    // An empty list has no row to name in the status bar.
    if (frame->GetCurrentView() != this || !m_config)
        return;
    CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    VqsListItemOptionSet* item = ItemOfRow(row);
    frame->SetStatusText(item ? GetColumnText(item, 0).GetString() : "");
}

void VqsOptionSetView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    VqsListView::OnActivateView(activate, activateView, deactiveView);
    if (activate)
        OnSelectionChanged();
}

// ---------------------------------------------------------------- the list view's questions

int VqsOptionSetView::CompareListItems(VqsListItem* a, VqsListItem* b)
{
    // Sorting always uses the view's current column and direction.
    return CompareItems(m_nSortColumn, m_nSortAscending, a, b);
}

VqsListItem* VqsOptionSetView::ItemFromData(LPARAM itemData)
{
    // The counterpart of the pointer that AddOptionSet stores as row data.
    return reinterpret_cast<VqsListItemOptionSet*>(itemData);
}

CString VqsOptionSetView::GetColumnText(VqsListItem* listItem, int column)
{
    auto* item = dynamic_cast<VqsListItemOptionSet*>(listItem);
    if (!item)
        return CString();
    switch (column) {
    case 0:
        return item->GetDisplayName();
    case 1:
        // The host type column shows the name for the stored host type number.
        return VqsGetHostTypeName(item->m_nHostType);
    case 2:
        return item->m_strDescription;
    default:
        return CString();
    }
}

int VqsOptionSetView::GetItemImage(VqsListItem* listItem)
{
    auto* item = dynamic_cast<VqsListItemOptionSet*>(listItem);
    if (!item)
        return 0;
    // For example, a generate set locked by this user shows image kGenSetImages plus LockedByMe.
    return (item->IsGenSet() ? kGenSetImages : 0) + item->m_nLockState;
}

int VqsOptionSetView::GetColumnCount() { return kColumns; }

CString VqsOptionSetView::GetFindTitle() { return VqsGetObjectKindName(PxKindOptionSet); }

void VqsOptionSetView::Refresh(VqsModel* model)
{
    // Only makes the model know each shown set's node.
    if (!model)
        return;
    for (POSITION position = m_items.GetHeadPosition(); position;)
        model->GetOptionSetNode(m_items.GetNext(position)->m_optionSet, m_config);
}

int VqsOptionSetView::GetCommandState(UINT id, int* enabled, int* checked)
{
    const std::vector<VqsListItemOptionSet*> selected = GetSelectedOptionSetItems();
    const BOOL current = m_config && m_config->_IsA("PxVQCurConfig");
    switch (id) {
    case ID_OPTIONS:
    case ID_OPEN_SELECTED:
        *enabled = selected.size() == 1 && selected.front()->m_optionSet->ObjectPresent();
        return TRUE;
    case ID_ADD_GENERATE_SET:
        *enabled = current;
        return TRUE;
    case ID_DELETE:
        *enabled = current && !selected.empty();
        return TRUE;
    case ID_SHOW_LOCK_STATUS:
        *enabled = !selected.empty();
        return TRUE;
    case ID_LOCK:
        *enabled = !selected.empty();
        for (VqsListItemOptionSet* item : selected)
            *enabled = *enabled && item->m_nLockState != LockedByOther;
        return TRUE;
    case ID_UNLOCK:
        *enabled = !selected.empty();
        for (VqsListItemOptionSet* item : selected)
            *enabled = *enabled && item->m_nLockState == LockedByMe;
        return TRUE;
    case ID_STATUS: {
        BOOL gone = !selected.empty();
        for (VqsListItemOptionSet* item : selected)
            gone = gone && !item->m_optionSet->ObjectPresent();
        *checked = gone;
        return TRUE;
    }
    case ID_MONITOR_GENERATE:
    case ID_RESTART_GENERATE: {
        VqsSysFrame* frame = GetSysFrame();
        VqsDirectoryView* view = frame ? frame->GetDirectoryView() : nullptr;
        // The generate commands take the directory view's state; without that view they are not
        // handled here.
        return view ? view->GetCommandState(id, enabled, checked) : FALSE;
    }
    default:
        return VqsListView::GetCommandState(id, enabled, checked);
    }
}

// ---------------------------------------------------------------- change notices

void VqsOptionSetView::OnObjectChanged(int hint, const PxVQObjectPtr* object, const PxVQObjectPtr* parent)
{
    // Notices are ignored while no configuration is shown.
    if (!m_config || !object || !*object)
        return;
    if (hint == VqsKindOptionSet)
        OnOptionSetChanged(PxVQOptionSetPtr(*object), parent ? *parent : PxVQObjectPtr());
    else if (hint == VqsOptionSetGone)
        OnOptionSetRemoved(*object);
}

// A model node's notice names the set's configuration; of another, the set is asked. The rows
// are read once the notices of the step are taken: at once for a notice alone.
void VqsOptionSetView::OnOptionSetChanged(const PxVQOptionSetPtr& optionSet, const PxVQObjectPtr& config)
{
    // Any set's notice tells the frame the selection's commands again, as the notices are taken.
    m_bSelectionToTell = true;
    // An existing row is queued once through the pending set. A new set is queued once by oid, and
    // only when it belongs to the shown configuration.
    if (VqsListItemOptionSet* item = FindOptionSetItem(optionSet)) {
        if (m_changedPendingSet.insert(item).second)
            m_changedPending.push_back(item);
    } else if (!m_addedPendingOids.contains(optionSet->GetHandle().MapKey())) {
        // The notice's parent names the owner when it is given; otherwise the set is asked.
        const PxObjectPtr owner = config ? PxObjectPtr(config) : PxObjectPtr(optionSet->GetConfig());
        if (!owner || !owner->IsSameOid(m_config)) {
            // Inside an open sort batch, taking the queues is left to OnNoticesTaken.
            if (!VqsSortBatch::IsOpen(this))
                TakeChangedSets();
            return;
        }
        m_addedPendingOids.insert(optionSet->GetHandle().MapKey());
        m_addedPending.push_back(optionSet);
    }
    if (!VqsSortBatch::IsOpen(this))
        TakeChangedSets();
}

void VqsOptionSetView::OnNoticesTaken()
{
    try {
        // A failure while taking notices shows its error box here instead of passing on.
        TakeChangedSets();
    } catch (const VqReportableException& error) {
        VqsErrorBoxOf(error);
    }
}

// A row whose set cannot be read keeps what it showed; a set added that cannot be read is left
// out. Notices of other configurations' sets only tell the frame the selection again.
void VqsOptionSetView::TakeChangedSets()
{
    if (m_changedPending.empty() && m_addedPending.empty()) {
        // With nothing queued, the selection goes to the frame only when a notice asked for that.
        if (std::exchange(m_bSelectionToTell, false))
            OnSelectionChanged();
        return;
    }
    m_bSelectionToTell = false;
    // The queues are taken out before any read, so notices that arrive during the loads queue
    // afresh.
    const std::vector<VqsListItemOptionSet*> changed = std::exchange(m_changedPending, {});
    const std::vector<PxVQOptionSetPtr> added = std::exchange(m_addedPending, {});
    m_changedPendingSet.clear();
    m_addedPendingOids.clear();
    std::vector<PxVQOptionSetPtr> optionSets;
    for (VqsListItemOptionSet* item : changed)
        optionSets.push_back(item->m_optionSet);
    optionSets.insert(optionSets.end(), added.begin(), added.end());
    // One lock read covers the changed sets first, then the added ones; with two changed and one
    // added, the added set's lock is at index 2.
    const std::optional<std::vector<PxPersistentLockPtr>> locks = PersistentLocksOf(optionSets);
    const auto lockOf = [&locks](std::size_t index) {
        return locks ? std::optional((*locks)[index]) : std::nullopt;
    };
    {
        // The rows changed and added are placed by one sort, as the batch ends.
        const VqsSortBatch batch(this);
        for (std::size_t index = 0; index < changed.size(); ++index) {
            try {
                if (const std::optional<PxPersistentLockPtr> lock = lockOf(index))
                    changed[index]->Load(*lock);
                else
                    changed[index]->Load();
            } catch (const VqReportableException& error) {
                // Any failure other than a lost session leaves the row with its old texts.
                if (VqsIsSessionFailure(error))
                    throw;
            }
        }
        // Reloaded rows keep their place in the control, so they are sorted again; added rows are
        // placed by AddOptionSet within the batch.
        if (!changed.empty())
            SortItems(m_nSortColumn, m_nSortAscending, nullptr);
        for (std::size_t index = 0; index < added.size(); ++index)
            AddOptionSet(added[index], lockOf(changed.size() + index));
    }
    // Every row is redrawn, since reloaded rows changed only their data.
    RedrawAllItems();
    UpdateWindow();
    OnSelectionChanged();
}

void VqsOptionSetView::OnOptionSetRemoved(const PxObjectPtr& optionSet)
{
    VqsListItemOptionSet* item = FindOptionSetItem(optionSet);
    if (!item)
        return;
    // The row leaves the control first, then the indexes, and only then is the item deleted.
    RemoveItem(item);
    ForgetItem(item);
    delete item;
    UpdateWindow();
    OnSelectionChanged();
}

// ---------------------------------------------------------------- notifications

void VqsOptionSetView::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Only a change of the selected bit counts; the XOR of the old and new states finds it.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        OnSelectionChanged();
    *result = 0;
}

void VqsOptionSetView::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    // Clicking the sorted column again flips the direction; a new column starts ascending.
    m_nSortAscending = column == m_nSortColumn ? !m_nSortAscending : 1;
    m_nSortColumn = column;
    SortItems(m_nSortColumn, m_nSortAscending, nullptr);
    *result = 0;
}

void VqsOptionSetView::OnKeyDown(NMHDR* header, LRESULT* result)
{
    const UINT key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
    if (key == VK_INSERT) {
        if (VqsSysFrame* frame = GetSysFrame())
            frame->PostMessage(WM_COMMAND, ID_ADD, 0);
    } else if (key == VK_DELETE) {
        int enabled = 0;
        int checked = 0;
        GetCommandState(ID_DELETE, &enabled, &checked);
        // Gone rows are reported and nothing is deleted; otherwise Delete needs the same state as
        // the menu command.
        if (!TellSelectionGone() && enabled)
            OnDelete();
    }
    *result = 0;
}

void VqsOptionSetView::OnDblClk(NMHDR*, LRESULT* result)
{
    int enabled = 0;
    int checked = 0;
    GetCommandState(ID_OPEN_SELECTED, &enabled, &checked);
    // Double-click opens only under the rules of the Open Selected command.
    if (!TellSelectionGone() && enabled)
        SendMessage(WM_COMMAND, ID_OPEN_SELECTED, 0);
    *result = 0;
}

BOOL VqsOptionSetView::TellSelectionGone()
{
    std::vector<PxVQObjectPtr> objects;
    for (VqsListItemOptionSet* item : GetSelectedOptionSetItems())
        objects.emplace_back(item->m_optionSet);
    // Only the first gone set is reported, as a removal notice.
    const PxVQObjectPtr gone = FirstGone(objects);
    if (!gone)
        return FALSE;
    TellRowGone(gone, VqsOptionSetGone, PxVQObjectPtr());
    return TRUE;
}

void VqsOptionSetView::OnContextMenu(CWnd*, CPoint point)
{
    VqsSysFrame* frame = GetSysFrame();
    if (!frame)
        return;
    VqsFindMdiChildAncestor(this);
    CPoint client = point;
    ScreenToClient(&client);
    UINT flags = 0;
    const int row = GetListCtrl().HitTest(client, &flags);
    // A click whose hit flags fall outside the mask shows no menu.
    if ((flags & kMenuHitFlags) == 0)
        return;
    // A right-click on an unselected row selects only that row; one on a selected row keeps the
    // selection.
    if (row >= 0 && !(GetListCtrl().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        SelectOnly(row);
    CMenu menu;
    if (!menu.LoadMenu(IDR_OPTION_SET_MENU))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, frame);
}

void VqsOptionSetView::OnUpdateCommand(CCmdUI* cmdUI)
{
    int enabled = 0;
    int checked = 0;
    GetCommandState(cmdUI->m_nID, &enabled, &checked);
    cmdUI->Enable(enabled);
}

// ---------------------------------------------------------------- commands

void VqsOptionSetView::OnDelete()
{
    VqsSysApp* app = VqsGetApp();
    // Non-administrators may delete only when VqsNonAdminCanDeleteGenSets allows it.
    if (!VqsNonAdminCanDeleteGenSets() && !(app && app->HasRight(kRightAdminister))) {
        VqsMessageBoxId(IDS_SECURITY_VIOLATION);
        return;
    }
    std::vector<PxVQOptionSetPtr> optionSets;
    for (VqsListItemOptionSet* item : GetSelectedOptionSetItems())
        optionSets.push_back(item->m_optionSet);
    {
        VqsModel model;
        CObList nodes;
        VqsLockBag bag(VqsReadLock);
        {
            StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
            CWaitCursor wait;
            for (const PxVQOptionSetPtr& optionSet : optionSets) {
                // Sets whose node cannot be locked are left out of the deletion.
                if (VqsModelNodeOSet* node = model.LockOptionSetNode(bag, optionSet))
                    nodes.AddTail(node);
            }
        }
        StatusMessage status(GetSysFrame(), IDS_REMOVING_DATA);
        // Every lock is taken before any deletion begins.
        model.DeleteNodes(bag, nodes, true);
    }
    OnSelectionChanged();
}

void VqsOptionSetView::OnLock()
{
    PxTypedList<PxVQOptionSetPtr> optionSets;
    {
        CWaitCursor wait;
        for (VqsListItemOptionSet* item : GetSelectedOptionSetItems()) {
            // Sets shown as another user's are skipped; when none remain, nothing happens.
            if (item->m_nLockState != LockedByOther)
                optionSets.AddTail(item->m_optionSet);
        }
    }
    if (optionSets.IsEmpty())
        return;
    try {
        if (RefusedByRunningGeneration(optionSets)) {
            OnSelectionChanged();
            return;
        }
        StatusMessage status(GetSysFrame(), IDS_LOCKING);
        PxVQLink* link = SessionLink();
        PxLockErrorInfo result;
        {
            // The lock scope spans only the call.
            VqsLockScope scope(link);
            result = link->PersistentLock(1, optionSets);
        }
        // On success, the locks of sets that vanished meanwhile are given back; when any set has
        // vanished, no change is broadcast for the others.
        if (!result.Succeeded())
            VqsDescribeLockTarget(result);
        else if (!GiveBackLocksOfGone(optionSets))
            TellLocked(optionSets);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_LOCK, error);
    }
    OnSelectionChanged();
}

void VqsOptionSetView::TellLocked(PxTypedList<PxVQOptionSetPtr>& optionSets)
{
    VqsSysApp* app = VqsGetApp();
    for (POSITION position = optionSets.GetHeadPosition(); app && position;) {
        const PxVQObjectPtr object(optionSets.GetNext(position));
        // Each set gets its own VqsKindOptionSet notice, the hint OnObjectChanged handles.
        app->BroadcastObjectChange(VqsKindOptionSet, nullptr, &object, nullptr);
    }
}

BOOL VqsOptionSetView::GiveBackLocksOfGone(const PxTypedList<PxVQOptionSetPtr>& optionSets)
{
    std::vector<PxObjectPtr> objects;
    const CList<PxVQOptionSetPtr, const PxVQOptionSetPtr&>& list = optionSets;
    for (POSITION position = list.GetHeadPosition(); position;)
        objects.emplace_back(list.GetNext(position));
    // Presence is asked for all sets in one call and read by position.
    const std::vector<bool> present = PxObject::ArePresent(objects);
    PxVQObjectPtr told;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (present[index])
            continue;
        const PxVQOptionSetPtr gone(objects[index]);
        // Each gone set's manual lock is taken back, but only the first one is reported.
        gone->TakeBackManualLock();
        if (!told)
            told = PxVQObjectPtr(gone);
    }
    if (told)
        TellRowGone(told, VqsOptionSetGone, PxVQObjectPtr());
    return told ? TRUE : FALSE;
}

// Another user's Lock of a set a generation runs on is refused as the generation's hold
// refuses it, whatever became of the hold; the generation's own user may lock it.
BOOL VqsOptionSetView::RefusedByRunningGeneration(const PxTypedList<PxVQOptionSetPtr>& optionSets)
{
    const CList<PxVQOptionSetPtr, const PxVQOptionSetPtr&>& list = optionSets;
    for (POSITION position = list.GetHeadPosition(); position;) {
        const PxVQOptionSetPtr& optionSet = list.GetNext(position);
        // An empty result means no generation runs on the set.
        const CString generating = VqsGenerationRunningOn(optionSet);
        if (!generating.IsEmpty() &&
            UserCodeBeforeSlash(generating) != UserCodeBeforeSlash(SessionUserCode(optionSet))) {
            VqsShowRunningGeneration(generating, optionSet);
            return TRUE;
        }
    }
    return FALSE;
}

// A removal that leaves the manual count where it was ends the loop, so that a repository
// that ignores the removal cannot keep the user interface going round for ever. The lock is
// judged as it is read each turn, not as the row showed it: one that another user placed since
// (her own lock gone meanwhile, in another host of hers or by its Unlock) is refused as a lock of
// that user, never removed, and the row shows it.
BOOL VqsOptionSetView::RemoveLocks(VqsListItemOptionSet* item)
{
    const PxVQOptionSetPtr& optionSet = item->m_optionSet;
    // Starts at -1, so the first turn never matches.
    int previousManualCount = -1;
    for (;;) {
        VqsLockScope scope(SessionLink());
        const PxPersistentLockPtr lock = optionSet->GetPersistentLock();
        if (!lock)
            return TRUE;
        // A lock that is not this user's, by the rule of LockStateOf, is described as a refusal
        // and ends the loop without an error.
        if (LockStateOf(lock, optionSet) != LockedByMe) {
            PxLockErrorInfo refused(PxLockPersistentlyLocked, PxVQObjectPtr(optionSet));
            refused.SetPersistentLock(lock);
            VqsDescribeLockTarget(refused);
            return TRUE;
        }
        const int manualCount = lock->GetManualLockCount();
        // For example, a manual count of 2 that is still 2 after one removal ends the loop; 2,
        // then 1, then 0 keeps it going.
        if (manualCount > 0 && manualCount == previousManualCount)
            return TRUE;
        previousManualCount = manualCount;
        PxLockErrorInfo result;
        // Manual locks are removed one per turn; a lock with no manual count left is removed only
        // after the user confirms.
        if (manualCount > 0) {
            result = optionSet->RemovePersistentLock(1, 1, lock->GetUserCode());
        } else {
            CString question;
            question.FormatMessage(IDS_CONFIRM_UNLOCK_GENERATE, item->GetDisplayName().GetString());
            if (!VqsConfirmBox(question))
                return TRUE;
            result = optionSet->RemovePersistentLock(0, 1, lock->GetUserCode());
        }
        if (!result.Succeeded()) {
            // A failed removal is described and returns FALSE, so OnUnlock broadcasts nothing for
            // that set.
            VqsDescribeLockTarget(result);
            return FALSE;
        }
    }
}

void VqsOptionSetView::OnUnlock()
{
    try {
        for (VqsListItemOptionSet* item : GetSelectedOptionSetItems()) {
            // Only rows shown as this user's are unlocked, each after its own confirmation.
            if (item->m_nLockState != LockedByMe)
                continue;
            CString question;
            question.FormatMessage(IDS_CONFIRM_UNLOCK, item->GetDisplayName().GetString());
            if (!VqsConfirmBox(question))
                continue;
            const PxVQObjectPtr object(item->m_optionSet);
            // The change is broadcast whenever RemoveLocks returns TRUE, which includes a refused
            // lock or a cancelled confirmation.
            if (RemoveLocks(item))
                if (VqsSysApp* app = VqsGetApp())
                    app->BroadcastObjectChange(VqsKindOptionSet, nullptr, &object, nullptr);
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_UNLOCK, error);
    }
    OnSelectionChanged();
}

void VqsOptionSetView::OnShowLockStatus()
{
    const std::vector<VqsListItemOptionSet*> selected = GetSelectedOptionSetItems();
    if (selected.empty())
        return;
    VqsListItemOptionSet* item = selected.front();
    CString text;
    {
        CWaitCursor wait;
        const CString name = item->GetDisplayName();
        const PxPersistentLockPtr lock = item->m_optionSet->GetPersistentLock();
        // The lock counts as a generation hold when the set's persistentLockCount differs from the
        // lock's manual count; for example, 2 against 1.
        const bool generationHold =
            lock && item->m_optionSet->GetIntProperty("persistentLockCount") != lock->GetManualLockCount();
        // A running generation is asked about only when no hold was seen.
        const CString generating = generationHold ? CString() : VqsGenerationRunningOn(item->m_optionSet);
        if (generationHold) {
            text.Format(IDS_LOCKED_BY_GENERATE, name.GetString(), lock->GetUserCode().GetString(),
                        FormatLockTime(lock->GetLockTime()).GetString());
        } else if (!generating.IsEmpty()) {
            // The generation's hold was lifted while it runs (the owner's Unlock): it holds the
            // set still, as of now.
            text.Format(IDS_LOCKED_BY_GENERATE, name.GetString(), generating.GetString(),
                        FormatLockTime(_time64(nullptr)).GetString());
        } else if (lock) {
            text.Format(IDS_MANUALLY_LOCKED, name.GetString(), lock->GetUserCode().GetString(),
                        FormatLockTime(lock->GetLockTime()).GetString());
        } else {
            text.FormatMessage(IDS_NOT_LOCKED, name.GetString());
        }
    }
    // Only the first selected set is described.
    VqsMessageBox(text);
}

void VqsOptionSetView::OnGenerateMonitor(UINT id)
{
    VqsSysFrame* frame = GetSysFrame();
    VqsDirectoryView* view = frame ? frame->GetDirectoryView() : nullptr;
    // The generate monitor commands run in the directory view.
    if (view)
        view->SendMessage(WM_COMMAND, id, 0);
}

void VqsOptionSetView::OnOptions()
{
    const PxVQOptionSetPtr optionSet = GetSingleSelectedOptionSet();
    // Only generate sets have options.
    if (!optionSet || !optionSet->_IsKindOf("PxVQGenSet"))
        return;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeGenSet* node = nullptr;
    {
        CWaitCursor wait;
        StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
        node = model.LockGenSetNode(bag, PxVQGenSetPtr(optionSet));
    }
    if (node)
        model.EditGenSet(bag, node);
}

void VqsOptionSetView::OnOpenSelected()
{
    const PxVQOptionSetPtr optionSet = GetSingleSelectedOptionSet();
    if (!optionSet || TellSelectionGone())
        return;
    INT_PTR result = IDCANCEL;
    PxVQOptionSetPtr chosen;
    {
        VqsModel model;
        VqsModelNodeOSet* node = nullptr;
        {
            CWaitCursor wait;
            if (VqsSysApp* app = VqsGetApp())
                app->RefreshAllViews(&model);
            // The picker is built on the node of the refreshed model.
            node = model.FindOptionSetNode(optionSet);
        }
        // The refresh finds no node of a set another user deleted meanwhile.
        if (!node) {
            TellSelectionGone();
            return;
        }
        VqsOpenGenSetDlg picker(node, this);
        StatusMessage status(GetSysFrame(), "");
        result = picker.DoModal();
        chosen = picker.GetSelected();
    }
    // The picker's loop may have closed the view.
    if (result == IDCANCEL || !chosen || !m_hWnd)
        return;
    // A different chosen set is selected first, so OnOptions, which reads the single selection,
    // edits the chosen set.
    if (!chosen->IsSameOid(optionSet))
        SelectOptionSet(chosen);
    // Any other result that is not a cancel only selects.
    if (result == VqsOpenPickerDlg::IDC_OPTIONS)
        OnOptions();
}

// The wizard's Finish makes the new host when the wizard asked for one, then the generate
// set, both stored or neither; the set's row comes with the change notice.
void VqsOptionSetView::OnAddGenerateSet()
{
    VqsSysApp* app = VqsGetApp();
    if (!app || !app->HasRight(kRightAdminister)) {
        VqsMessageBoxId(IDS_SECURITY_VIOLATION);
        return;
    }
    // Only a current configuration can take a new generate set.
    if (!m_config || !m_config->_IsA("PxVQCurConfig"))
        return;
    const PxVQCurConfigPtr config(m_config);
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeCurConfig* node = nullptr;
    {
        CWaitCursor wait;
        StatusMessage status(GetSysFrame(), IDS_REFRESHING_VIEWS);
        node = model.LockCurConfigNode(bag, config);
    }
    if (!node)
        return;
    // The sets the list shows are known to the model: the wizard's reads of the list find
    // them there and tell the list only of those another user changed.
    Refresh(&model);
    PxVQGenSetPtr genSet;
    const std::unique_ptr<VqsNewGenSetSheet> sheet =
        VqsRunNewGenSetWizard(&bag, node, this, [&](VqsNewGenSetSheet& wizard) {
            // The wizard's Finish runs CreateGenerateSet, which sets genSet only when it was
            // stored.
            return CreateGenerateSet(model, wizard, node, genSet);
        });
    if (sheet && genSet)
        SelectOptionSet(genSet);
}

BOOL VqsOptionSetView::CreateGenerateSet(VqsModel& model, VqsNewGenSetSheet& sheet, VqsModelNodeCurConfig* config,
                                         PxVQGenSetPtr& genSet)
{
    CWaitCursor wait;
    const int hostType = sheet.m_typePage.m_nHostType;
    // Whether a host is made depends on the type page and the host page.
    const BOOL createsHost = sheet.m_typePage.CreatesHost(sheet.m_hostPage);
    VqsCreation creation;
    creation.pageLocks = sheet.GetPageLocks();
    // Every lock of both steps is taken before the first writes.
    creation.lock = [&](VqsCreationLocks& locks) -> int {
        // Returning 0 stops the creation; the host's write lock is needed only when a host is
        // made.
        if (createsHost && !model.LockForHost(locks.write))
            return 0;
        if (!sheet.m_typePage.LockPickedHost(model, locks.read))
            return 0;
        return model.LockForGenSet(locks.read, locks.write, config->GetCurConfig(), false) != nullptr;
    };
    // The first conflict found wins, in this order: option set name, new host name, option changes
    // meanwhile, then the changed pick.
    creation.findNameTaken = [&]() -> VqsNameTaken {
        VqsNameTaken taken = sheet.m_optPage.FindNameTaken();
        if (!taken && createsHost)
            taken = sheet.m_hostPage.FindNameTaken();
        if (!taken)
            taken = sheet.m_optPage.FindChangedMeanwhile();
        return taken ? taken : sheet.m_typePage.FindPickChanged();
    };
    creation.steps = [&]() -> int {
        // The picked host's name is used unless a new host is made; then the new host's stored
        // name is used.
        CString hostName = sheet.m_typePage.PickedHostName();
        if (createsHost) {
            StatusMessage status(GetSysFrame(), IDS_CREATING_HOST);
            PxVQHostInformationPtr host;
            model.CreateHost(host, sheet.m_hostPage.m_name.GetValue(), hostType,
                             sheet.m_hostPage.m_address.GetValue(), sheet.m_hostPage.m_port.GetValue(),
                             sheet.m_ftpPage.m_userId.GetValue(), sheet.m_ftpPage.m_password.GetValue());
            if (!host)
                return 0;
            hostName = host->GetName();
        }
        StatusMessage status(GetSysFrame(), IDS_CREATING_GENERATE_SET);
        genSet = model.CreateGenSet(config->GetCurConfig(), sheet.m_optPage.m_name.GetValue(),
                                    sheet.m_optPage.m_shortName.GetValue(), sheet.m_optPage.m_description.GetValue(),
                                    hostType, hostName, sheet.GetReplacementList(hostType), sheet.m_optPage.m_source);
        // A null generate set makes this step fail.
        return genSet ? 1 : 0;
    };
    const int stored = model.CreateAllOrNothingTold(config, creation, IDS_CANNOT_ACCESS_CURRENT_CONFIG);
    // A creation that was not stored clears genSet, so OnAddGenerateSet selects nothing.
    if (!stored)
        genSet = PxVQGenSetPtr();
    return stored;
}
