#include "shell/VqsSortBatch.h"

#include "shell/VqsListFrame.h"
#include "shell/VqsSysApp.h"
#include "shell/VqsTreeItem.h"
#include "shell/VqsTreeView.h"
#include "shell/VqsViewsThread.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct SortAsked {
    int column = 0;
    BOOL ascending = TRUE;
    PFNLVCOMPARE compare = nullptr;
};

// The open batches of a view: how deeply they nest, the trees' change count when the outermost
// one opened, the last sort asked meanwhile and whether a sorted insertion appended a row.
struct OpenBatch {
    int count = 0;
    unsigned long long changesAtOpen = 0;
    std::optional<SortAsked> sort;
    bool appended = false;
};

// Open batches per view; user-interface thread only.
// Made as the library loads, not at first use: the module's end, which may use it, finds it.
std::unordered_map<VqsListView*, OpenBatch> g_openBatches;

OpenBatch* OpenBatchOf(VqsListView* view)
{
    const auto found = g_openBatches.find(view);
    return found == g_openBatches.end() ? nullptr : &found->second;
}

// Puts the rows in tree order by walking the displayed tree once a sort: the rows' items and
// their shown ancestors, each item's shown children in the order the items compare in (a
// sibling group already in order, as rows filled from an ordered list come, is only checked),
// a parent before its children. Each row's item is given its place, which the sort compares.
class TreePlaces {
public:
    explicit TreePlaces(const std::vector<VqsTreeItem*>& rows)
    {
        std::unordered_set<VqsTreeItem*> reached;
        std::vector<VqsTreeItem*> tops;
        for (VqsTreeItem* row : rows) {
            for (VqsTreeItem* item = row; item && reached.insert(item).second;) {
                VqsTreeItem* parent = item->GetShownParent();
                (parent ? m_children[parent] : tops).push_back(item);
                item = parent;
            }
        }
        Place(tops);
    }

private:
    void Place(std::vector<VqsTreeItem*>& siblings)
    {
        const auto before = [](VqsTreeItem* a, VqsTreeItem* b) { return a->Compare(b) < 0; };
        if (!std::is_sorted(siblings.begin(), siblings.end(), before))
            std::stable_sort(siblings.begin(), siblings.end(), before);
        for (std::size_t at = 0; at < siblings.size(); ++at) {
            VqsTreeItem* item = siblings[at];
            item->SetTreePlace(m_next++, at ? siblings[at - 1] : nullptr,
                               at + 1 < siblings.size() ? siblings[at + 1] : nullptr);
            const auto children = m_children.find(item);
            if (children != m_children.end())
                Place(children->second);
        }
    }

    std::unordered_map<VqsTreeItem*, std::vector<VqsTreeItem*>> m_children;
    std::size_t m_next = 0;
};

VqsTreeItem* ItemOf(LPARAM data) { return static_cast<VqsTreeItem*>(reinterpret_cast<VqsListItem*>(data)); }

// Tree order whatever column and direction the sort is given: the rows' data are the items.
int CompareTreeOrder(LPARAM first, LPARAM second, LPARAM)
{
    const std::size_t a = ItemOf(first)->GetTreePlace();
    const std::size_t b = ItemOf(second)->GetTreePlace();
    return a < b ? -1 : a > b ? 1 : 0;
}

// A tree view's rows can have left tree order only through a change of the trees while the
// batch was open (a row appended, a state that hides or shows rows, a row's place among its
// siblings); without one, or a sort asked, they are not sorted.
void SortAtEnd(VqsListView* view, const OpenBatch& ended)
{
    auto* tree = dynamic_cast<VqsTreeView*>(view);
    if (tree && tree->IsSorted()) {
        if (ended.sort || VqsTreeItem::ChangeCount() != ended.changesAtOpen)
            VqsSortBatch::SortInTreeOrder(tree, ended.sort ? ended.sort->column : 0);
    } else if (ended.sort) {
        view->SortItems(ended.sort->column, ended.sort->ascending, ended.sort->compare);
    } else if (ended.appended) {
        view->SortInListOrder();
    }
}

} // namespace

VqsSortBatch::VqsSortBatch(VqsListView* view)
    : m_pView(view), m_hWnd(view ? view->GetSafeHwnd() : nullptr), m_redraw(view),
      m_uncaught(std::uncaught_exceptions())
{
    if (!m_pView)
        return;
    OpenBatch& batch = g_openBatches[m_pView];
    if (batch.count++ == 0)
        batch.changesAtOpen = VqsTreeItem::ChangeCount();
}

VqsSortBatch::~VqsSortBatch()
{
    OpenBatch* batch = OpenBatchOf(m_pView);
    if (!batch)
        return;
    if (--batch->count > 0)
        return;
    const OpenBatch ended = *batch;
    g_openBatches.erase(m_pView);
    // A view that went while the batch was open is not sorted.
    if (!::IsWindow(m_hWnd))
        return;
    // A step failing leaves what the view put off for the next batch, or the next notice.
    if (std::uncaught_exceptions() == m_uncaught)
        m_pView->OnNoticesTaken();
    SortAtEnd(m_pView, ended);
}

BOOL VqsSortBatch::IsOpen(VqsListView* view) { return OpenBatchOf(view) != nullptr; }

BOOL VqsSortBatch::InsertInPlace(VqsTreeView* view) { return !view->IsSorted() || !OpenBatchOf(view); }

BOOL VqsSortBatch::AppendsSorted(VqsListView* view)
{
    OpenBatch* batch = OpenBatchOf(view);
    if (batch)
        batch->appended = true;
    return batch != nullptr;
}

BOOL VqsSortBatch::SortsLater(VqsListView* view, int column, BOOL ascending, PFNLVCOMPARE compare)
{
    OpenBatch* batch = OpenBatchOf(view);
    if (batch)
        batch->sort = SortAsked{column, ascending, compare};
    return batch != nullptr;
}

void VqsSortBatch::SortInTreeOrder(VqsTreeView* view, int column)
{
    if (SortsLater(view, column, TRUE, nullptr))
        return;
    CListCtrl& list = view->GetListCtrl();
    std::vector<VqsTreeItem*> rows;
    rows.reserve(static_cast<std::size_t>(list.GetItemCount()));
    for (int row = 0, count = list.GetItemCount(); row < count; ++row)
        rows.push_back(ItemOf(static_cast<LPARAM>(list.GetItemData(row))));
    const TreePlaces placed(rows);
    view->SortItems(column, TRUE, CompareTreeOrder);
}

VqsViewsSortBatch::VqsViewsSortBatch()
{
    VqsSysApp* app = VqsGetApp();
    if (!app || !VqsOnViewsThread())
        return;
    for (POSITION pos = app->GetFrameList().GetHeadPosition(); pos;) {
        VqsListFrame* frame = app->GetFrameList().GetNext(pos);
        if (!frame->GetSafeHwnd())
            continue;
        for (VqsListView* view = frame->GetNextPane(nullptr); view; view = frame->GetNextPane(view))
            m_batches.emplace_back(view);
    }
}
