/*
 * Shows one pack's data on one host as rows of a label and a value, two rows for NT and Unix hosts
 * (path, tablespace) and eleven for Tarsk hosts. SetPackAndHost finds the data and fixes the host
 * type and column title. Fill either builds the rows or loads their values again, but only when a
 * refill is pending and the view has an association; the call is made only while OnSize has seen
 * the pane with a height. A change notice for the same association marks a refill. Open locks the
 * pack node for read and passes it, with the host, to the model's EditPack.
 */
#include "hosts/VqsPackAssocView.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostViewSupport.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "win/ListView.h"

#include <vector>

namespace {

constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_CANNOT_ACCESS_PACK = 61530;
constexpr UINT IDS_CANNOT_ACCESS_HOSTS = 61549;
constexpr UINT IDS_VALUE = 61625;
constexpr UINT IDS_ASSOCIATION_OF = 61626;
constexpr UINT IDS_PATH = 61533;
constexpr UINT IDS_TABLESPACE = 61534;
constexpr UINT IDS_FIXED_DISK = 61535;
constexpr UINT IDS_EQUIPMENT = 61536;
constexpr UINT IDS_ACR_NAME = 61537;
constexpr UINT IDS_PACK_1 = 61538;
constexpr UINT IDS_PACK_8 = 61545;
constexpr UINT IDS_YES = 61546;
constexpr UINT IDS_NO = 61547;
constexpr int kColumns = 2;
// Tarsk rows 0 to 2 are fixed fields, and rows 3 to 10 are the eight pack ids.
constexpr int kTarskFirstPackRow = 3;
// Three fixed rows plus eight pack rows.
constexpr int kTarskRows = 11;
constexpr int kPathRows = 2;

// Host types not listed get no rows.
int RowCount(int hostType)
{
    switch (hostType) {
    case VQHostNT:
    case VQHostUnix:
        return kPathRows;
    case VQHostTarsk:
        return kTarskRows;
    default:
        return 0;
    }
}

// Row 0 is the path; every other row is labelled tablespace.
CString PathLabel(int row) { return vqshosts::LoadText(row == 0 ? IDS_PATH : IDS_TABLESPACE); }

CString TarskLabel(int row)
{
    switch (row) {
    case 0:
        return vqshosts::LoadText(IDS_FIXED_DISK);
    case 1:
        return vqshosts::LoadText(IDS_EQUIPMENT);
    case 2:
        return vqshosts::LoadText(IDS_ACR_NAME);
    default:
        // Pack rows count up from IDS_PACK_1: row 3 gives 61538, and row 10 gives 61538 + 7 =
        // 61545, the same as IDS_PACK_8; rows past 10 also use IDS_PACK_8.
        return vqshosts::LoadText(row <= kTarskRows - 1 ? IDS_PACK_1 + static_cast<UINT>(row - kTarskFirstPackRow)
                                                        : IDS_PACK_8);
    }
}

template <class Association>
void LoadPathValue(int row, const Association& association, CString& value)
{
    // Rows other than 0 and 1 leave the value as it was.
    if (row == 0)
        value = association->GetPath();
    else if (row == 1)
        value = association->GetTable();
}

} // namespace

// ---------------------------------------------------------------- rows

VqsPackAssocView::PackAssocItem::PackAssocItem(int row, const PxVQKeshPackAssociationTarskPtr&)
    : m_nRow(row), m_strLabel(TarskLabel(row))
{
}

// The association is not read; only its type chooses the path labels, which are the same as NT's.
VqsPackAssocView::PackAssocItem::PackAssocItem(int row, const PxVQKeshPackAssociationUnixPtr&)
    : m_nRow(row), m_strLabel(PathLabel(row))
{
}

VqsPackAssocView::PackAssocItem::PackAssocItem(int row, const PxVQKeshPackAssociationNTPtr&)
    : m_nRow(row), m_strLabel(PathLabel(row))
{
}

void VqsPackAssocView::PackAssocItem::LoadValue(const PxVQKeshPackAssociationTarskPtr& association)
{
    if (m_nRow == 0)
        m_strValue = vqshosts::LoadText(association->GetFixedDisk() ? IDS_YES : IDS_NO);
    else if (m_nRow == 1)
        m_strValue = association->GetEquipmentType();
    else if (m_nRow == 2)
        m_strValue = association->GetAcrName();
    else if (m_nRow < kTarskRows)
        m_strValue = association->GetPackId(m_nRow - 2);
}

void VqsPackAssocView::PackAssocItem::LoadValue(const PxVQKeshPackAssociationUnixPtr& association)
{
    LoadPathValue(m_nRow, association, m_strValue);
}

void VqsPackAssocView::PackAssocItem::LoadValue(const PxVQKeshPackAssociationNTPtr& association)
{
    LoadPathValue(m_nRow, association, m_strValue);
}

// ---------------------------------------------------------------- the view

BEGIN_MESSAGE_MAP(VqsPackAssocView, VqsListView)
    ON_WM_SIZE()
    ON_NOTIFY_REFLECT(NM_DBLCLK, &VqsPackAssocView::OnDblClk)
    ON_COMMAND(VqsPackAssocView::ID_OPEN_SELECTED, &VqsPackAssocView::OnOpen)
    ON_COMMAND(VqsPackAssocView::ID_OPTIONS, &VqsPackAssocView::OnOpen)
END_MESSAGE_MAP()

VqsPackAssocView::VqsPackAssocView() = default;

VqsPackAssocView::~VqsPackAssocView()
{
    // The row objects are owned by m_rows and are deleted here.
    while (!m_rows.IsEmpty())
        delete m_rows.RemoveHead();
    m_pAssociation = PxVQHostPackDataPtr();
}

void VqsPackAssocView::OnInitialUpdate()
{
    // The list becomes an owner-drawn report with headers and no header sorting; label editing,
    // sort order and single selection are removed.
    ModifyStyle(LVS_NOCOLUMNHEADER | LVS_EDITLABELS | LVS_SORTDESCENDING | LVS_SORTASCENDING | LVS_SINGLESEL |
                    LVS_TYPEMASK,
                LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER);
    const CString value = vqshosts::LoadText(IDS_VALUE);
    // The first column's title is left empty here; SetColumnTitle sets it.
    const VqsColumnSpec columns[kColumns] = {{"", 3}, {value.GetString(), 1}};
    InsertColumns(columns, -1, TRUE);
    SetColumnTitle();
}

void VqsPackAssocView::SetColumnTitle()
{
    CString title;
    title.Format(vqshosts::LoadText(IDS_ASSOCIATION_OF), VqsGetHostTypeName(m_nHostType).GetString());
    SetColumnText(0, title);
}

PxVQHostPackDataPtr VqsPackAssocView::FindHostPackData(const PxVQPackInformationPtr& pack,
                                                       const PxVQHostInformationPtr& host, int* hostType)
{
    try {
        // A missing or absent pack or host gives null and leaves *hostType untouched.
        if (!pack || !pack->ObjectPresent() || !host || !host->ObjectPresent())
            return PxVQHostPackDataPtr();
        PxTypedList<PxVQHostPackDataPtr> entries;
        pack->GetListOfHostPackData(entries);
        const CList<PxVQHostPackDataPtr, const PxVQHostPackDataPtr&>& list = entries;
        std::vector<PxObjectPtr> data;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            data.push_back(list.GetNext(pos));
        // The hosts of the pack's data read together; a data another user deleted meanwhile has none.
        const std::vector<PxObjectPtr> hosts = PxVQHostPackData::HostsOf(data);
        for (std::size_t index = 0; index < data.size(); ++index) {
            // The first data whose host has the same object id wins; *hostType is set only then.
            if (hosts[index] && hosts[index]->IsSameOid(host)) {
                *hostType = host->GetHostType();
                return PxVQHostPackDataPtr(data[index]);
            }
        }
    } catch (const VqReportableException& error) {
        // A repository failure is shown and the caller gets null.
        ShowErrorById(IDS_CANNOT_ACCESS_PACK, error);
    }
    return PxVQHostPackDataPtr();
}

void VqsPackAssocView::SetPackAndHost(const PxVQPackInformationPtr& pack, const PxVQHostInformationPtr& host)
{
    int hostType = 0;
    const PxVQHostPackDataPtr association = FindHostPackData(pack, host, &hostType);
    // When no data is found, the rows are cleared only if something was shown.
    if (!association) {
        if (m_pAssociation)
            Clear();
        return;
    }
    if (!m_pAssociation) {
        m_pAssociation = association;
        m_nHostType = hostType;
        SetColumnTitle();
    } else if (m_bRebuildOnTypeChange && hostType != m_nHostType) {
        Clear();
        m_pAssociation = association;
        m_nHostType = hostType;
        SetColumnTitle();
    } else {
        m_pAssociation = association;
    }
    // The refill waits while the pane is hidden; OnSize runs it once the pane has a height.
    m_bRefillPending = TRUE;
    if (m_bPaneShown)
        Fill();
}

VqsPackAssocView::PackAssocItem* VqsPackAssocView::MakeRow(int row)
{
    // Rows of an unknown host type are never made or added; the caller skips the null.
    PackAssocItem* item = nullptr;
    switch (m_nHostType) {
    case VQHostNT:
        item = new PackAssocItem(row, m_pAssociation->GetPackAssociationNT());
        break;
    case VQHostTarsk:
        item = new PackAssocItem(row, m_pAssociation->GetPackAssociationTarsk());
        break;
    case VQHostUnix:
        item = new PackAssocItem(row, m_pAssociation->GetPackAssociationUnix());
        break;
    default:
        return nullptr;
    }
    m_rows.AddTail(item);
    // m_rows owns the new row; its value is loaded right away from the same association.
    LoadRow(item);
    return item;
}

void VqsPackAssocView::LoadRow(PackAssocItem* item)
{
    switch (m_nHostType) {
    case VQHostNT:
        item->LoadValue(m_pAssociation->GetPackAssociationNT());
        break;
    case VQHostTarsk:
        item->LoadValue(m_pAssociation->GetPackAssociationTarsk());
        break;
    case VQHostUnix:
        item->LoadValue(m_pAssociation->GetPackAssociationUnix());
        break;
    default:
        break;
    }
}

void VqsPackAssocView::BuildRows()
{
    for (int row = 0, rows = RowCount(m_nHostType); row < rows; ++row) {
        if (PackAssocItem* item = MakeRow(row))
            vqshosts::AppendRow(this, item);
    }
}

void VqsPackAssocView::UpdateRows()
{
    CListCtrl& list = GetListCtrl();
    // Existing rows are updated in list order, as many as both the row count and the list allow;
    // no row is added or removed.
    for (int row = 0, rows = RowCount(m_nHostType); row < rows && row < list.GetItemCount(); ++row) {
        auto* item = static_cast<PackAssocItem*>(ItemFromData(static_cast<LPARAM>(list.GetItemData(row))));
        if (item)
            LoadRow(item);
        RedrawAllItems();
        UpdateWindow();
    }
}

void VqsPackAssocView::Fill()
{
    // Without an association or a pending refill there is nothing to do.
    if (!m_pAssociation || !m_bRefillPending)
        return;
    CWaitCursor wait;
    // Redraw stays suspended until this function returns.
    VqsRedrawSwitch redraw = SuspendRedraw();
    try {
        if (m_rows.IsEmpty())
            BuildRows();
        else
            UpdateRows();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_PACK, error);
        // A failure clears the rows and the association, so later Fill calls do nothing until
        // SetPackAndHost finds data again.
        Clear();
    }
    // The pending mark is cleared even after a failure.
    m_bRefillPending = FALSE;
}

void VqsPackAssocView::Clear()
{
    VqsRedrawSwitch redraw = SuspendRedraw();
    // The list's items are removed before the row objects they point at are deleted.
    DeleteAllItems();
    while (!m_rows.IsEmpty())
        delete m_rows.RemoveHead();
    m_pAssociation = PxVQHostPackDataPtr();
}

// ---------------------------------------------------------------- the list view's questions

void VqsPackAssocView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    VqsListView::OnActivateView(activate, activateView, deactiveView);
    if (activate) {
        // The frame's commands are updated so that they follow the view that now has the focus.
        if (VqsListFrame* frame = GetListFrame())
            frame->PostUpdateAllCommands();
    }
}

// Every pair compares equal, so the rows keep the order they were added in.
int VqsPackAssocView::CompareListItems(VqsListItem*, VqsListItem*) { return 0; }

// The item data is taken as the row's pointer.
VqsListItem* VqsPackAssocView::ItemFromData(LPARAM itemData) { return reinterpret_cast<PackAssocItem*>(itemData); }

CString VqsPackAssocView::GetColumnText(VqsListItem* listItem, int column)
{
    auto* item = dynamic_cast<PackAssocItem*>(listItem);
    if (!item)
        return CString();
    if (column == 0)
        return item->m_strLabel;
    if (column == 1)
        return item->m_strValue;
    // Columns past the second show "***".
    return CString("***");
}

int VqsPackAssocView::GetItemImage(VqsListItem*) { return 0; }

int VqsPackAssocView::GetCommandState(UINT id, int* enabled, int* checked)
{
    // Open and Options are enabled only while the view shows an association.
    if (id == ID_OPTIONS || id == ID_OPEN_SELECTED)
        *enabled = m_pAssociation ? 1 : 0;
    return VqsListView::GetCommandState(id, enabled, checked);
}

// Updates come through change notices instead of Refresh.
void VqsPackAssocView::Refresh(VqsModel*) {}

int VqsPackAssocView::GetColumnCount() { return kColumns; }

CString VqsPackAssocView::GetFindTitle() { return VqsGetObjectKindName(PxKindPackAssociation); }

void VqsPackAssocView::OnObjectChanged(int hint, const PxVQObjectPtr* object, const PxVQObjectPtr*)
{
    // Only a notice of the pack-association kind about the association shown, by object id, marks
    // a refill.
    if (hint != VqsKindPackAssociation || !m_pAssociation || !object || !*object ||
        !(*object)->IsSameOid(m_pAssociation))
        return;
    m_bRefillPending = TRUE;
    if (m_bPaneShown)
        Fill();
}

// ---------------------------------------------------------------- handlers

void VqsPackAssocView::OnSize(UINT type, int cx, int cy)
{
    VqsListView::OnSize(type, cx, cy);
    // Only restored and maximized sizes of an existing window change the pane's state.
    if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || !m_hWnd)
        return;
    VqsListFrame* frame = GetListFrame();
    // A positive height counts as shown: on the change from hidden, the frame's pack-associations
    // command is updated and a pending refill runs.
    if (cy > 0) {
        if (!m_bPaneShown) {
            if (frame)
                frame->PostUpdateCommand(VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
            m_bPaneShown = TRUE;
            Fill();
        }
        m_bPaneShown = TRUE;
    } else if (m_bPaneShown) {
        if (frame)
            frame->PostUpdateCommand(VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        m_bPaneShown = FALSE;
    }
}

void VqsPackAssocView::OnDblClk(NMHDR*, LRESULT* result)
{
    int enabled = 0;
    int checked = 0;
    // A double-click opens only when the Open command is enabled.
    GetCommandState(ID_OPEN_SELECTED, &enabled, &checked);
    if (enabled)
        OnOpen();
    *result = 0;
}

void VqsPackAssocView::OnOpen()
{
    if (!m_pAssociation)
        return;
    PxVQHostInformationPtr host;
    PxVQPackInformationPtr pack;
    try {
        // The host and the pack are read separately, so that the message names the one that
        // failed.
        host = m_pAssociation->GetHostInformation();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_HOSTS, error);
        return;
    }
    try {
        pack = m_pAssociation->GetPackInformation();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_PACK, error);
        return;
    }
    VqsModel model;
    // A new model and read-lock bag go to EditPack, which can unlock and relock them in host-first
    // order.
    VqsLockBag bag(VqsReadLock);
    VqsModelNodePack* node = nullptr;
    {
        // The status message and wait cursor last only while the pack is locked.
        StatusMessage status(GetListFrame(), IDS_REFRESHING_VIEWS);
        CWaitCursor wait;
        node = model.LockPackNode(bag, pack);
    }
    // When the pack node cannot be locked, nothing opens.
    if (node)
        model.EditPack(bag, node, host);
}
