/*
 * Lists the enterprise's packs with their name and type, and an overlay that marks packs with
 * association data. PackItem::Load reads a batch of items in a few calls: the association flags,
 * presence and attributes ahead, then each name and type. Change notices do not read at once. They
 * queue into the reload set, the added list or the reload-all flag, and TakePendingRows reads them
 * together when no sort batch is open, or later from OnNoticesTaken. m_items owns the items, while
 * m_itemsByOid indexes them by handle key; both are updated together in AppendItem and
 * RemovePackItem.
 */
#include "hosts/VqsKeshPackView.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostViewSupport.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "proxy/PxException.h"
#include "proxy/PxObjectKind.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSortBatch.h"
#include "shell/VqsSysApp.h"
#include "win/ListView.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {

constexpr UINT IDR_PACK_MENU = 138;
constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_PACK = 61676;
constexpr UINT IDS_TYPE = 61532;
constexpr UINT IDS_TYPE_DISK = 61535;
constexpr UINT IDS_TYPE_TABLESPACE = 61534;
// Must match the title and column arrays and the columns GetColumnText fills.
constexpr int kColumns = 2;

} // namespace

BEGIN_MESSAGE_MAP(VqsKeshPackView, VqsHostFrameListView)
    ON_WM_CONTEXTMENU()
    ON_UPDATE_COMMAND_UI(VqsKeshPackView::ID_ADD_PACK, &VqsKeshPackView::OnUpdateCommand)
    ON_COMMAND(VqsKeshPackView::ID_ADD_PACK, &VqsKeshPackView::OnAddPack)
END_MESSAGE_MAP()

void VqsKeshPackView::PackItem::LoadTogether(const std::vector<PackItem*>& items) { Load(items, false); }

// LoadTogether ignores the result and lets a deleted pack's exception through. LoadPresent leaves
// such packs out.
std::vector<VqsKeshPackView::PackItem*> VqsKeshPackView::PackItem::LoadPresent(const std::vector<PackItem*>& items)
{
    return Load(items, true);
}

// The results are matched to items by index. For example, with three items whose second was
// deleted, LoadPresent returns the first and the third. An item left out keeps its earlier values.
std::vector<VqsKeshPackView::PackItem*> VqsKeshPackView::PackItem::Load(const std::vector<PackItem*>& items,
                                                                      bool leaveOutGone)
{
    std::vector<PxObjectPtr> objects;
    std::vector<PxVQPackInformationPtr> packs;
    for (PackItem* item : items) {
        objects.push_back(item->m_pPack);
        packs.push_back(item->m_pPack);
    }
    const std::vector<bool> haveData = PacksHaveAssociationData(packs);
    // What another user deleted while the images were worked out is asked after them.
    const std::vector<bool> present =
        leaveOutGone ? PxObject::ArePresent(objects) : std::vector<bool>(objects.size(), true);
    // Attributes are read for the whole batch before the per-item reads below.
    PxObject::ReadAttributesAhead(objects);
    std::vector<PackItem*> loaded;
    for (std::size_t index = 0; index < items.size(); ++index) {
        PackItem* item = items[index];
        if (!present[index])
            continue;
        try {
            item->m_strName = item->m_pPack->GetName();
            item->m_nPackType = item->m_pPack->GetPackType();
        } catch (const PxException& error) {
            // Only with leaveOutGone does a deleted object get skipped; any other error, or any
            // error in LoadTogether, propagates.
            if (!leaveOutGone || !error.IsObjectDeleted())
                throw;
            continue;
        }
        item->m_bHasAssociationData = haveData[index] ? 1 : 0;
        loaded.push_back(item);
    }
    return loaded;
}

BOOL VqsKeshPackView::PackItem::GetOverlayImage(VqsImageRef& image)
{
    // Image 1 when the pack has association data, 0 otherwise. It always reports an overlay.
    image = VqsImageRef{m_bHasAssociationData ? 1 : 0, 0};
    return TRUE;
}

VqsKeshPackView::VqsKeshPackView() = default;

VqsKeshPackView::~VqsKeshPackView()
{
    // The view owns every item in m_items.
    while (!m_items.IsEmpty())
        delete m_items.RemoveHead();
}

// ---------------------------------------------------------------- filling

void VqsKeshPackView::OnInitialUpdate()
{
    vqshosts::SetListStyle(this);
    const CString titles[kColumns] = {vqshosts::LoadText(IDS_PACK), vqshosts::LoadText(IDS_TYPE)};
    // The name column is given weight 3 and the type column weight 1.
    const VqsColumnSpec columns[kColumns] = {{titles[0].GetString(), 3}, {titles[1].GetString(), 1}};
    InsertColumns(columns, m_nSortColumn, m_nSortDirection > 0);
    VqsSysApp* app = VqsGetApp();
    PxVQEnterprisePtr enterprise = app ? app->GetEnterprise() : PxVQEnterprisePtr();
    if (!enterprise)
        return;
    PxTypedList<PxVQPackInformationPtr> packs;
    enterprise->GetListOfPackInformations(packs);
    const CList<PxVQPackInformationPtr, const PxVQPackInformationPtr&>& list = packs;
    // The unique pointers own the items until they are appended. Items left out, or all of them if
    // the load throws, are freed when the function ends.
    std::vector<std::unique_ptr<PackItem>> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(std::make_unique<PackItem>(list.GetNext(pos)));
    std::vector<PackItem*> loading;
    for (const std::unique_ptr<PackItem>& item : items)
        loading.push_back(item.get());
    // A pack another user deleted while the view opens is not shown.
    const std::vector<PackItem*> loaded = PackItem::LoadPresent(loading);
    std::unordered_set<const PackItem*> shown(loaded.begin(), loaded.end());
    for (std::unique_ptr<PackItem>& item : items) {
        // Rows are appended in the enterprise's list order, then sorted once.
        if (shown.contains(item.get()))
            AppendItem(item.release());
    }
    SortRows();
}

void VqsKeshPackView::AppendItem(PackItem* item)
{
    m_items.AddTail(item);
    // The index is keyed by the handle's map key, so FindItem is a hash lookup.
    m_itemsByOid[item->m_pPack->GetHandle().MapKey()] = item;
    if (vqshosts::AppendRow(this, item) >= 0)
        item->SetListed(true);
}

void VqsKeshPackView::OnObjectChanged(int hint, const PxVQObjectPtr* object, const PxVQObjectPtr*)
{
    // A host gone reloads every row, since no single pack is named.
    if (hint == VqsHostGone)
        ReloadAllItems();
    else if (hint == VqsPackGone && object)
        RemovePackItem(*object);
    else if (hint == VqsKindPack && object)
        UpdatePackItem(PxVQPackInformationPtr(*object));
}

void VqsKeshPackView::OnNoticesTaken()
{
    // An error while reading the queued rows is shown to the user instead of leaving the notice
    // handler.
    try {
        TakePendingRows();
    } catch (const VqReportableException& error) {
        VqsErrorBoxOf(error);
    }
}

// Removing a host may have taken the only association data of a pack with it.
void VqsKeshPackView::ReloadAllItems()
{
    m_bReloadAllPending = true;
    // Inside an open sort batch the reload waits for OnNoticesTaken.
    if (!VqsSortBatch::IsOpen(this))
        TakePendingRows();
}

void VqsKeshPackView::TakePendingRows()
{
    // Nothing queued means no wait cursor and no redraw.
    if (!m_bReloadAllPending && m_reloadPending.empty() && m_addedPending.empty())
        return;
    std::vector<PackItem*> items;
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        PackItem* item = m_items.GetNext(pos);
        if (m_bReloadAllPending || m_reloadPending.contains(item))
            items.push_back(item);
    }
    std::vector<std::unique_ptr<PackItem>> added;
    for (const PxVQPackInformationPtr& pack : m_addedPending)
        added.push_back(std::make_unique<PackItem>(pack));
    // The queue is emptied before the rows are read; ReloadItems works only from the local copies.
    m_bReloadAllPending = false;
    m_reloadPending.clear();
    m_addedPending.clear();
    m_addedPendingOids.clear();
    ReloadItems(items, added);
}

void VqsKeshPackView::ReloadItems(const std::vector<PackItem*>& items, std::vector<std::unique_ptr<PackItem>>& added)
{
    if (items.empty() && added.empty())
        return;
    CWaitCursor wait;
    std::vector<PackItem*> loading = items;
    for (const std::unique_ptr<PackItem>& item : added)
        loading.push_back(item.get());
    // Existing and new items are read in one batch. The new ones are appended only after a
    // successful read.
    PackItem::LoadTogether(loading);
    for (std::unique_ptr<PackItem>& item : added)
        AppendItem(item.release());
    // A single existing item redraws its own row. Anything else, including a single added pack,
    // redraws every row.
    if (loading.size() == 1 && !items.empty()) {
        if (const int row = FindItemIndex(items.front()); row >= 0)
            RedrawItems(row, row);
    } else {
        RedrawAllItems();
        UpdateWindow();
    }
    // A pack added is shown at the end of the list, where the user finds it.
    if (!items.empty())
        SortRows();
    if (VqsListFrame* frame = GetListFrame())
        frame->PostUpdateAllCommands();
}

void VqsKeshPackView::RemovePackItem(const PxVQObjectPtr& pack)
{
    // A pack queued as added but removed before it was read is dropped from the queue.
    if (m_addedPendingOids.erase(pack->GetHandle().MapKey()))
        std::erase_if(m_addedPending, [&pack](const PxVQPackInformationPtr& added) { return added->IsSameOid(pack); });
    PackItem* item = FindItem(PxVQPackInformationPtr(pack));
    if (!item)
        return;
    // The item leaves the reload set and the index before it is deleted, so neither keeps a
    // pointer to freed memory.
    m_reloadPending.erase(item);
    m_itemsByOid.erase(item->m_pPack->GetHandle().MapKey());
    RemoveRowOf(item);
    if (POSITION pos = m_items.Find(item))
        m_items.RemoveAt(pos);
    delete item;
}

// The rows are read once the notices of the step are taken: at once for a notice alone.
void VqsKeshPackView::UpdatePackItem(const PxVQPackInformationPtr& pack)
{
    if (!pack)
        return;
    if (PackItem* item = FindItem(pack))
        m_reloadPending.insert(item);
    else if (m_addedPendingOids.insert(pack->GetHandle().MapKey()).second)
        m_addedPending.push_back(pack);
    if (!VqsSortBatch::IsOpen(this))
        TakePendingRows();
}

// ---------------------------------------------------------------- rows

VqsKeshPackView::PackItem* VqsKeshPackView::ItemOfRow(int row)
{
    // Gives null for any row outside the list, including -1.
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return nullptr;
    return static_cast<PackItem*>(ItemFromData(static_cast<LPARAM>(GetListCtrl().GetItemData(row))));
}

VqsKeshPackView::PackItem* VqsKeshPackView::GetFirstSelectedItem()
{
    // With several rows selected, only the first counts.
    return ItemOfRow(GetListCtrl().GetNextItem(-1, LVNI_SELECTED));
}

VqsKeshPackView::PackItem* VqsKeshPackView::FindItem(const PxVQPackInformationPtr& pack)
{
    if (!pack)
        return nullptr;
    const auto found = m_itemsByOid.find(pack->GetHandle().MapKey());
    return found == m_itemsByOid.end() ? nullptr : found->second;
}

void VqsKeshPackView::SelectItem(PackItem* item)
{
    // Also updates the frame's current pack and status.
    SelectOnly(FindItemIndex(item));
    OnSelectionChanged();
}

void VqsKeshPackView::OnSelectionChanged()
{
    VqsHostListFrame* frame = GetHostFrame();
    if (!frame)
        return;
    PackItem* item = GetFirstSelectedItem();
    // The frame's pack is cleared when nothing is selected.
    frame->SetCurrentPack(item ? item->m_pPack : PxVQPackInformationPtr());
    if (frame->GetCurrentView() == this)
        frame->SetStatusText(item ? item->m_strName.GetString() : "");
}

// ---------------------------------------------------------------- the list view's questions

VqsListItem* VqsKeshPackView::ItemFromData(LPARAM itemData) { return reinterpret_cast<PackItem*>(itemData); }

CString VqsKeshPackView::GetColumnText(VqsListItem* listItem, int column)
{
    auto* item = dynamic_cast<PackItem*>(listItem);
    if (!item)
        return CString();
    switch (column) {
    case 0:
        return item->m_strName;
    case 1:
        // Pack types other than these two leave the cell empty.
        if (item->m_nPackType == VQPackPath)
            return vqshosts::LoadText(IDS_TYPE_DISK);
        if (item->m_nPackType == VQPackTablespace)
            return vqshosts::LoadText(IDS_TYPE_TABLESPACE);
        return CString();
    default:
        // Any column past the second shows a fixed marker.
        return CString("***");
    }
}

int VqsKeshPackView::GetColumnCount() { return kColumns; }

CString VqsKeshPackView::GetFindTitle() { return VqsGetObjectKindName(PxKindPack); }

int VqsKeshPackView::GetCommandState(UINT id, int* enabled, int* checked)
{
    // Both add commands are always enabled here.
    if (id == ID_ADD_PACK || id == ID_ADD)
        *enabled = 1;
    return VqsHostFrameListView::GetCommandState(id, enabled, checked);
}

// What the rows show hangs on association objects no node keeps between steps: the rows are
// worked out again, together, once the Refresh's notices are taken.
void VqsKeshPackView::Refresh(VqsModel* model)
{
    for (POSITION pos = m_items.GetHeadPosition(); pos;)
        model->GetPackNode(m_items.GetNext(pos)->m_pPack);
    ReloadAllItems();
}

void VqsKeshPackView::OnContextMenu(CWnd*, CPoint point)
{
    VqsFindMdiChildAncestor(this);
    int row = -1;
    if (!vqshosts::HitTestForMenu(this, point, row))
        return;
    PackItem* item = ItemOfRow(row);
    // Right-clicking a row that is not the first selected one selects only that row.
    if (item && item != GetFirstSelectedItem())
        SelectItem(item);
    vqshosts::TrackContextMenu(this, IDR_PACK_MENU, point);
}

// ---------------------------------------------------------------- commands

void VqsKeshPackView::OnAddPack()
{
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    if (!LockEnterprise(model, bag))
        return;
    // A pack queued but not yet appended, or a null pack, is not found below, so nothing is
    // selected.
    const PxVQPackInformationPtr pack = model.CreatePack(bag);
    // The dialog's loop may have closed the view.
    if (!m_hWnd)
        return;
    if (PackItem* item = FindItem(pack))
        SelectItem(item);
}

void VqsKeshPackView::OnOpenSelected()
{
    // Opens the first selected pack, even when several are selected.
    PackItem* item = GetFirstSelectedItem();
    if (!item)
        return;
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodePack* node = nullptr;
    {
        StatusMessage status(GetListFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        node = model.LockPackNode(bag, item->m_pPack);
    }
    if (!node)
        return;
    VqsHostListFrame* frame = GetHostFrame();
    // The editor is given the frame's current host, or a null one when there is no frame.
    model.EditPack(bag, node, frame ? frame->GetCurrentHost() : PxVQHostInformationPtr());
}

void VqsKeshPackView::OnDelete()
{
    std::vector<PxVQPackInformationPtr> packs;
    for (int row : vqshosts::SelectedRows(this)) {
        PackItem* item = ItemOfRow(row);
        // A row with no item stops the whole command before anything is locked.
        if (!item)
            return;
        packs.push_back(item->m_pPack);
    }
    DeleteLockedNodes([&packs](VqsModel& model, VqsLockBag& bag, CObList& nodes) {
        model.LockPackNodes(bag, packs, nodes);
    });
    if (VqsListFrame* frame = GetListFrame()) {
        // The status is shown again after the delete, from the first pack still selected.
        PackItem* item = GetFirstSelectedItem();
        frame->SetStatusText(item ? item->m_strName.GetString() : "");
    }
}
