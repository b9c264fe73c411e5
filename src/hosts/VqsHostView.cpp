/*
 * Lists the enterprise's hosts in four columns: name, type, address and port. The view owns one
 * heap item per host in m_items, and each row's item data points at its item. The initial fill and
 * later change notices both go through OnObjectChanged, which adds, reloads or removes items.
 * Selection is passed on to the host list frame as its current host. The add, open and delete
 * commands lock the host nodes through a VqsModel and a VqsLockBag before acting.
 */
#include "hosts/VqsHostView.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostViewSupport.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQLink.h"
#include "shell/StatusMessage.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsSysApp.h"
#include "win/ListView.h"

namespace {

constexpr UINT IDR_HOST_MENU = 133;
constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_HOST_NAME = 61674;
constexpr UINT IDS_HOST_TYPE = 61675;
constexpr UINT IDS_HOST_ADDRESS = 61609;
constexpr UINT IDS_HOST_PORT = 61610;
// Must match the sizes of the title and column arrays and the cases of GetColumnText.
constexpr int kColumns = 4;

} // namespace

BEGIN_MESSAGE_MAP(VqsHostView, VqsHostFrameListView)
    ON_COMMAND(VqsHostView::ID_ADD_HOST, &VqsHostView::OnAddHost)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void VqsHostView::VqsListItemHost::Load()
{
    // The values are copied into the item, so drawing a cell needs no call on the host. The port
    // is narrowed to int.
    m_strName = m_pHost->GetName();
    m_nHostType = m_pHost->GetHostType();
    m_strAddress = m_pHost->GetAddress();
    m_nPort = static_cast<int>(m_pHost->GetPortNumber());
}

VqsHostView::VqsHostView() = default;

VqsHostView::~VqsHostView()
{
    // Every item, listed in a row or not, belongs to the view and is deleted here.
    while (!m_items.IsEmpty())
        delete m_items.RemoveHead();
}

// ---------------------------------------------------------------- filling

void VqsHostView::OnInitialUpdate()
{
    vqshosts::SetListStyle(this);
    // The titles must outlive the column specs, which hold only pointers into them. The widths 23,
    // 22, 35 and 20 sum to 100.
    const CString titles[kColumns] = {vqshosts::LoadText(IDS_HOST_NAME), vqshosts::LoadText(IDS_HOST_TYPE),
                                      vqshosts::LoadText(IDS_HOST_ADDRESS), vqshosts::LoadText(IDS_HOST_PORT)};
    const VqsColumnSpec columns[kColumns] = {
        {titles[0].GetString(), 23}, {titles[1].GetString(), 22}, {titles[2].GetString(), 35}, {titles[3].GetString(), 20}};
    InsertColumns(columns, m_nSortColumn, m_nSortDirection > 0);
    VqsSysApp* app = VqsGetApp();
    PxVQLink* link = app ? app->GetLink() : nullptr;
    // Without a link or an enterprise, the view has columns but no rows.
    if (!link)
        return;
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    if (!enterprise)
        return;
    PxTypedList<PxVQHostInformationPtr> hosts;
    enterprise->GetListOfHostInformations(hosts);
    const CList<PxVQHostInformationPtr, const PxVQHostInformationPtr&>& list = hosts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQObjectPtr host = list.GetNext(pos);
        // The initial fill uses the same path as a change notice, then sorts once.
        OnObjectChanged(VqsKindHost, &host, nullptr);
    }
    SortRows();
}

void VqsHostView::OnObjectChanged(int hint, const PxVQObjectPtr* object, const PxVQObjectPtr*)
{
    // Hints other than host gone and host kind are ignored, as is the third argument.
    if (!object)
        return;
    if (hint == VqsHostGone)
        RemoveHostItem(*object);
    else if (hint == VqsKindHost)
        UpdateHostItem(PxVQHostInformationPtr(*object));
}

// The item is kept in m_items even when the row cannot be appended. It is marked as listed only on
// success.
void VqsHostView::AddItem(const PxVQHostInformationPtr& host)
{
    auto* item = new VqsListItemHost(host);
    m_items.AddTail(item);
    if (vqshosts::AppendRow(this, item) >= 0)
        item->SetListed(true);
}

void VqsHostView::UpdateHostItem(const PxVQHostInformationPtr& host)
{
    if (!host)
        return;
    // A host not yet listed is added; a known one is re-read in place.
    VqsListItemHost* item = FindItem(host);
    if (!item) {
        AddItem(host);
        return;
    }
    item->Load();
    const int row = FindItemIndex(item);
    if (row >= 0) {
        RedrawItems(row, row);
        // Sorting again lets a renamed host move to its place in the order.
        SortRows();
    }
}

void VqsHostView::RemoveHostItem(const PxVQObjectPtr& host)
{
    // The row goes first, then the list entry, and only then is the item deleted.
    VqsListItemHost* item = FindItem(PxVQHostInformationPtr(host));
    if (!item)
        return;
    RemoveRowOf(item);
    if (POSITION pos = m_items.Find(item))
        m_items.RemoveAt(pos);
    delete item;
}

// ---------------------------------------------------------------- rows

VqsHostView::VqsListItemHost* VqsHostView::ItemOfRow(int row)
{
    // Gives null for -1, which GetNextItem returns when nothing is selected.
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return nullptr;
    return static_cast<VqsListItemHost*>(ItemFromData(static_cast<LPARAM>(GetListCtrl().GetItemData(row))));
}

VqsHostView::VqsListItemHost* VqsHostView::FindItem(const PxVQHostInformationPtr& host)
{
    if (!host)
        return nullptr;
    // A linear search by object identity, not by name, so a renamed host still matches its item.
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        VqsListItemHost* item = m_items.GetNext(pos);
        if (item->m_pHost->IsSameOid(host))
            return item;
    }
    return nullptr;
}

PxVQHostInformationPtr VqsHostView::GetCurrentHost()
{
    CListCtrl& list = GetListCtrl();
    if (list.GetItemCount() == 0)
        return PxVQHostInformationPtr();
    // With no selection, falls back to the first row. For example, three rows with none selected
    // give row 0's host.
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    VqsListItemHost* item = ItemOfRow(selected >= 0 ? selected : 0);
    return item ? item->m_pHost : PxVQHostInformationPtr();
}

PxVQHostInformationPtr VqsHostView::GetSelectedHost()
{
    CListCtrl& list = GetListCtrl();
    // Two or more selected rows give a null host, just as none does.
    if (list.GetSelectedCount() != 1)
        return PxVQHostInformationPtr();
    VqsListItemHost* item = ItemOfRow(list.GetNextItem(-1, LVNI_SELECTED));
    return item ? item->m_pHost : PxVQHostInformationPtr();
}

void VqsHostView::SelectHost(const PxVQHostInformationPtr& host)
{
    if (VqsListItemHost* item = FindItem(host)) {
        const int row = FindItemIndex(item);
        if (row >= 0)
            SelectOnly(row);
    }
    // Runs even when the host is not listed, so the frame and status still follow the current
    // selection.
    OnSelectionChanged();
}

void VqsHostView::OnSelectionChanged()
{
    VqsHostListFrame* frame = GetHostFrame();
    if (!frame)
        return;
    const PxVQHostInformationPtr host = GetSelectedHost();
    // The frame's current host is updated every time; the status text is set only while this view
    // is the frame's current view.
    frame->SetCurrentHost(host);
    if (frame->GetCurrentView() != this)
        return;
    VqsListItemHost* item = FindItem(host);
    frame->SetStatusText(item ? item->m_strName.GetString() : "");
}

// ---------------------------------------------------------------- the list view's questions

VqsListItem* VqsHostView::ItemFromData(LPARAM itemData) { return reinterpret_cast<VqsListItemHost*>(itemData); }

CString VqsHostView::GetColumnText(VqsListItem* listItem, int column)
{
    auto* item = dynamic_cast<VqsListItemHost*>(listItem);
    if (!item)
        return CString();
    switch (column) {
    case 0:
        return item->m_strName;
    case 1:
        return VqsGetHostTypeName(item->m_nHostType);
    case 2:
        return item->m_strAddress;
    case 3: {
        CString port;
        // A port of 0 shows as an empty cell.
        if (item->m_nPort != 0)
            port.Format("%d", item->m_nPort);
        return port;
    }
    default:
        return CString();
    }
}

int VqsHostView::GetColumnCount() { return kColumns; }

CString VqsHostView::GetFindTitle() { return VqsGetObjectKindName(PxKindHost); }

int VqsHostView::GetCommandState(UINT id, int* enabled, int* checked)
{
    // Adding a host is always enabled here; every other command is decided by the base class.
    if (id == ID_ADD_HOST)
        *enabled = 1;
    return VqsHostFrameListView::GetCommandState(id, enabled, checked);
}

void VqsHostView::Refresh(VqsModel* model)
{
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        VqsListItemHost* item = m_items.GetNext(pos);
        // Makes sure every listed host has a node under the model's root.
        model->GetRootNode().FindOrCreateHostNode(item->m_pHost, false);
    }
}

void VqsHostView::OnContextMenu(CWnd*, CPoint point)
{
    VqsFindMdiChildAncestor(this);
    int row = -1;
    if (!vqshosts::HitTestForMenu(this, point, row))
        return;
    // Right-clicking an unselected row selects only that row. A row already selected keeps a
    // multiple selection for the menu.
    if (row >= 0 && !(GetListCtrl().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        SelectOnly(row);
    vqshosts::TrackContextMenu(this, IDR_HOST_MENU, point);
}

// ---------------------------------------------------------------- commands

void VqsHostView::OnAddHost()
{
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    if (!LockEnterprise(model, bag))
        return;
    // A null host means nothing was added, and nothing is selected.
    PxVQHostInformationPtr host = model.RunNewHostSheet(bag);
    // The sheet's loop may have closed the view.
    if (host && m_hWnd)
        SelectHost(host);
}

void VqsHostView::OnOpenSelected()
{
    const PxVQHostInformationPtr host = GetSelectedHost();
    VqsModel model;
    // The status message and wait cursor last only while the host node is locked. A null node
    // stops without opening an editor.
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeHost* node = nullptr;
    {
        StatusMessage status(GetListFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        node = model.LockHostNode(bag, host);
    }
    if (node)
        model.EditHost(bag, node);
}

void VqsHostView::OnDelete()
{
    std::vector<PxVQHostInformationPtr> hosts;
    for (int row : vqshosts::SelectedRows(this)) {
        VqsListItemHost* item = ItemOfRow(row);
        // A row with no item stops the whole command before anything is locked.
        if (!item)
            return;
        hosts.push_back(item->m_pHost);
    }
    DeleteLockedNodes([&hosts](VqsModel& model, VqsLockBag& bag, CObList& nodes) {
        model.LockHostNodes(bag, hosts, nodes);
    });
    if (VqsListFrame* frame = GetListFrame()) {
        // The status is shown again after the delete, from whatever selection remains.
        VqsListItemHost* item = FindItem(GetSelectedHost());
        frame->SetStatusText(item ? item->m_strName.GetString() : "");
    }
}
