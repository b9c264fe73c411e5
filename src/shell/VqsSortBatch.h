// A stretch of changes to a view's rows after which the view sorts once, with redraw off. Rows
// inserted into a tree view are appended rather than placed, and a list view's sorts and sorted
// insertions wait. When the outermost batch on the view ends, a tree view's rows are sorted once
// into tree order, unless no tree changed and no sort was asked meanwhile; a list view's rows are
// sorted once as its last sort asked, or into its own order when rows were only inserted; the view
// first reads what it put off for the batch's notices (VqsListView::OnNoticesTaken). Batches
// on one view nest.
#pragma once

#include "shell/VqsRedrawSwitch.h"
#include "shell/VqsTreeView.h"
#include "win/ListView.h"

#include <list>

class VqsSortBatch {
public:
    explicit VqsSortBatch(VqsListView* view);
    ~VqsSortBatch();
    VqsSortBatch(const VqsSortBatch&) = delete;
    VqsSortBatch& operator=(const VqsSortBatch&) = delete;

    // TRUE when a batch is open on the view.
    static BOOL IsOpen(VqsListView* view);
    // TRUE when a row inserted now must go to its place: the view does not keep its rows in
    // tree order, or no batch is open on it.
    static BOOL InsertInPlace(VqsTreeView* view);
    // TRUE when a batch is open on the view: a sorted insertion appends the row, and the batch
    // puts it in its place as it ends.
    static BOOL AppendsSorted(VqsListView* view);
    // TRUE when a batch is open on the view: the sort asked is made as the batch ends.
    static BOOL SortsLater(VqsListView* view, int column, BOOL ascending, PFNLVCOMPARE compare);
    // Sorts the view's rows into tree order, the sort column given as `column`; as the batch
    // open on the view ends, when one is.
    static void SortInTreeOrder(VqsTreeView* view, int column);

private:
    VqsListView* m_pView;
    HWND m_hWnd;
    VqsRedrawSwitch m_redraw;
    int m_uncaught;
};

// A sort batch on every view of the application's open frames, for a step that tells them of
// many changes together (a Refresh's notices, a transaction's): each view sorts once, as it ends.
class VqsViewsSortBatch {
public:
    VqsViewsSortBatch();
    VqsViewsSortBatch(const VqsViewsSortBatch&) = delete;
    VqsViewsSortBatch& operator=(const VqsViewsSortBatch&) = delete;

private:
    std::list<VqsSortBatch> m_batches;
};
