/*
 * Keeps a tree of items in step with the rows of a flat list view, where hidden items have no row
 * and their children stand in their place. Items own their children, and each item caches its
 * children's tree order and its last shown child. Those caches are checked against two global
 * counters: one counts tree changes and the other counts order changes. Rows are made by
 * InsertRow, Update and InsertChildRows, and removed by RemoveRows, while SetState and UpdateRow
 * move items between leaf, collapsed and expanded. Searches fill unfilled items only for their own
 * time. Root pinning hides the ancestors of an item above it, and MakeVisible or BecomeRoot brings
 * them back.
 */
#include "shell/VqsTreeItem.h"

#include "proxy/VqException.h"
#include "shell/VqsListFrame.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSortBatch.h"
#include "shell/VqsSysApp.h"
#include "shell/VqsTreeView.h"
#include "shell/VqsValueScope.h"
#include "win/CDC.h"
#include "win/CFrameWnd.h"
#include "win/CGdiObject.h"
#include "win/MbString.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Command and string resource identifiers used for the frame's command updates and for the
// messages below.
constexpr UINT ID_EXPAND = 32795;
constexpr UINT ID_EXPAND_BRANCH = 32797;
constexpr UINT ID_COLLAPSE = 32798;
constexpr UINT IDS_CANNOT_EXPAND = 61487;
constexpr UINT IDS_CANNOT_MAKE_VISIBLE = 61488;
constexpr UINT IDS_NEW_ROOT = 61512;

// A stand-in child of a sibling, so that an item is compared with the sibling as with a
// member of another branch.
class ProbeItem final : public VqsTreeItem {
public:
    using VqsTreeItem::VqsTreeItem;
    const char* GetText() override { return ""; }
    const char* GetDisplayText() override { return ""; }
    BOOL GetBitmap(VqsBitmapRef&) override { return FALSE; }
    // The probe never sorts by itself; it only serves as the argument to an item's Compare.
    int Compare(VqsTreeItem*) override { return 0; }
    void FillChildren(int) override {}
    void UpdateState() override {}
};

// Casts to the VqsListItem base before the integer conversion, so the list's item data holds a
// base-class pointer.
LPARAM ItemData(VqsTreeItem* item) { return reinterpret_cast<LPARAM>(static_cast<VqsListItem*>(item)); }

// Counts the changes that can put a row out of tree order: children added or deleted, states
// changed, rows inserted, orders changed. User-interface thread only.
unsigned long long g_treeChanges = 1;
// Counts the changes that can reorder the children of every item at once: what an item keeps of
// its children's order is good while it was found at the present count.
unsigned long long g_orderChanges = 1;

} // namespace

// The argument to m_children is the list's block size. A new item starts as a leaf without a row
// and with no cached order or last shown child.
VqsTreeItem::VqsTreeItem(VqsTreeItem* parent)
    : m_pParent(parent), m_children(10), m_pPinnedChild(nullptr), m_nState(Leaf), m_pLastShown(nullptr),
      m_lastShownFoundAt(0)
{
}

// Counts a tree change, then deletes each child. Each child's destructor deletes its own children
// in turn, so the whole branch goes, without touching any rows.
VqsTreeItem::~VqsTreeItem()
{
    TreeChanged();
    while (!m_children.IsEmpty())
        delete m_children.RemoveHead();
}

// Bumping the count invalidates every item's m_placedAt at once, so any KeepsShownPlace check made
// afterwards answers FALSE.
void VqsTreeItem::TreeChanged() { ++g_treeChanges; }

// An order change is also a tree change, because rows may then be out of tree order.
void VqsTreeItem::OrderChanged()
{
    ++g_orderChanges;
    TreeChanged();
}

void VqsTreeItem::TextsChanged()
{
    // The parent's sorted children and last shown child may now be wrong, so they are dropped, but
    // this does not count as a tree change.
    if (m_pParent)
        m_pParent->ChildrenChanged();
    if (!KeepsShownPlace())
        TreeChanged();
}

// A sibling that went since counts as a change of the trees, so the siblings named are there.
BOOL VqsTreeItem::KeepsShownPlace()
{
    // The place holds only if nothing has changed since the sort, the sibling shown before still
    // sorts before this item, and this item still sorts before the sibling shown after.
    return m_placedAt == g_treeChanges && (!m_pShownBefore || m_pShownBefore->Compare(this) < 0) &&
           (!m_pShownAfter || Compare(m_pShownAfter) < 0);
}

void VqsTreeItem::SetTreePlace(std::size_t place, VqsTreeItem* shownBefore, VqsTreeItem* shownAfter)
{
    m_treePlace = place;
    m_pShownBefore = shownBefore;
    m_pShownAfter = shownAfter;
    // Stamps the place with the present count, so any later tree change makes KeepsShownPlace
    // answer FALSE.
    m_placedAt = g_treeChanges;
}

void VqsTreeItem::ChildrenChanged()
{
    // Both counters start at 1, so a stamp of 0 never matches and the order is found again the
    // next time it is asked.
    m_treeOrder = {};
    m_treeOrderFoundAt = 0;
    LastShownChanged();
}

// A hidden item's last shown child is a candidate for its parent's, and so up to the nearest
// shown item.
void VqsTreeItem::LastShownChanged()
{
    // The walk stops at the first shown item, after clearing its cache. A hidden item's last shown
    // child is a candidate for its parent's, so every hidden ancestor on the way loses its cache
    // too.
    for (VqsTreeItem* item = this; item; item = item->m_pParent) {
        item->m_lastShownFoundAt = 0;
        if (item->IsShown())
            return;
    }
}

// This is the tree change count only; order changes reach it as well, because OrderChanged also
// calls TreeChanged.
unsigned long long VqsTreeItem::ChangeCount() { return g_treeChanges; }

// ---------------------------------------------------------------- virtual defaults

BOOL VqsTreeItem::IsTreeItem() { return TRUE; }

void VqsTreeItem::SetListed(bool listed)
{
    VqsListItem::SetListed(listed);
    // Once a row has gone, the parent's next InsertChildRows looks through its children again.
    if (!listed && m_pParent)
        m_pParent->m_childRowsToMake = true;
}

BOOL VqsTreeItem::IsOpenable() { return FALSE; }

BOOL VqsTreeItem::GetColumnText(int, CString&) { return FALSE; }

BOOL VqsTreeItem::UsesSpecialColour() { return FALSE; }

bool VqsTreeItem::IsGroupingItem() { return false; }

VqsListView* VqsTreeItem::GetView() { return m_pParent ? m_pParent->GetView() : nullptr; }

VqsTreeView* VqsTreeItem::GetTreeView() { return m_pParent ? m_pParent->GetTreeView() : nullptr; }

BOOL VqsTreeItem::CountsAsChild() { return TRUE; }

// ---------------------------------------------------------------- structure

void VqsTreeItem::AddChild(VqsTreeItem* child, BOOL update)
{
    // The child goes at the end of the list order, and tree order is found again when next asked.
    // With update set, UpdateRow may turn this item, or its nearest shown ancestor, into Expanded.
    m_children.AddTail(child);
    m_childRowsToMake = true;
    ChildrenChanged();
    TreeChanged();
    if (update)
        UpdateRow(FALSE);
}

void VqsTreeItem::DeleteChild(POSITION position, BOOL removeRows)
{
    // The child is taken before the position is removed, because RemoveAt invalidates the
    // position.
    VqsTreeItem* child = m_children.GetAt(position);
    if (removeRows)
        child->RemoveRows(TRUE);
    m_children.RemoveAt(position);
    ChildrenChanged();
    // A deleted pinned child must not be left dangling in m_pPinnedChild.
    if (m_pPinnedChild == child)
        m_pPinnedChild = nullptr;
    delete child;
}

void VqsTreeItem::RemoveChild(VqsTreeItem* child)
{
    POSITION position = m_children.Find(child);
    if (!position)
        return;
    // Rows are removed with reselection. UpdateRow then lets the state fall back to Collapsed or
    // Leaf when no shown child is left, and redraws the row if the state changed.
    DeleteChild(position, TRUE);
    UpdateRow(TRUE);
}

void VqsTreeItem::RemoveChildrenNotIn(const CTypedPtrList<CObList, VqsTreeItem*>& keep)
{
    std::unordered_set<const VqsTreeItem*> kept;
    for (POSITION position = keep.GetHeadPosition(); position;)
        kept.insert(keep.GetNext(position));
    // The children to remove are gathered first, because RemoveChild edits m_children and would
    // break a walk over it.
    std::vector<VqsTreeItem*> gone;
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        VqsTreeItem* child = m_children.GetNext(position);
        if (!kept.count(child))
            gone.push_back(child);
    }
    for (VqsTreeItem* child : gone)
        RemoveChild(child);
}

void VqsTreeItem::DeleteChildren()
{
    // With no children there is nothing to delete, and the caches are kept.
    if (m_children.IsEmpty())
        return;
    VqsRedrawSwitch redraw(GetView());
    while (!m_children.IsEmpty()) {
        VqsTreeItem* child = m_children.GetHead();
        // Rows are removed without reselecting, since every row of the branch is going.
        child->RemoveRows(FALSE);
        m_children.RemoveHead();
        delete child;
    }
    ChildrenChanged();
    m_pPinnedChild = nullptr;
}

// Children of a hidden item are shown in its place and so may have rows; they go with their
// rows rather than leave rows behind that point at deleted items.
void VqsTreeItem::ReleaseChildren()
{
    // An expanded item's children are left in place; for any other state, the children held are
    // deleted along with their rows.
    if (m_nState != Expanded)
        DeleteChildren();
}

// ---------------------------------------------------------------- queries

std::vector<VqsTreeItem*> VqsTreeItem::ChildrenInListOrder() const
{
    std::vector<VqsTreeItem*> children;
    children.reserve(static_cast<std::size_t>(m_children.GetCount()));
    for (POSITION position = m_children.GetHeadPosition(); position;)
        children.push_back(m_children.GetNext(position));
    return children;
}

const std::vector<VqsTreeItem*>& VqsTreeItem::ChildrenInTreeOrder()
{
    if (m_treeOrderFoundAt == g_orderChanges)
        return m_treeOrder;
    m_treeOrder = ChildrenInListOrder();
    // stable_sort keeps list order among children that Compare ties, which is the "ties in list
    // order" of the header.
    std::stable_sort(m_treeOrder.begin(), m_treeOrder.end(), [](VqsTreeItem* a, VqsTreeItem* b) { return a->Compare(b) < 0; });
    for (std::size_t place = 0; place < m_treeOrder.size(); ++place)
        m_treeOrder[place]->m_placeAmongSiblings = place;
    m_treeOrderFoundAt = g_orderChanges;
    return m_treeOrder;
}

std::vector<VqsTreeItem*> VqsTreeItem::ChildrenAfter(VqsTreeItem* child)
{
    const std::vector<VqsTreeItem*>& order = ChildrenInTreeOrder();
    // The place read here is the one the call above set. For example, with order [a,b,c,d] and b
    // at place 1, the search starts at c; if b and c compare equal, c is skipped and only {d} is
    // returned.
    std::size_t first = child->m_placeAmongSiblings + 1;
    // Siblings that sort with the child, neither before nor after it, do not come after it.
    while (first < order.size() && child->Compare(order[first]) >= 0)
        ++first;
    return {order.begin() + static_cast<std::ptrdiff_t>(first), order.end()};
}

BOOL VqsTreeItem::IsAncestorOf(const VqsTreeItem* item) const
{
    // The walk starts at the item's parent, so an item is never its own ancestor, and a null item
    // gives FALSE.
    for (const VqsTreeItem* ancestor = item ? item->m_pParent : nullptr; ancestor; ancestor = ancestor->m_pParent) {
        if (ancestor == this)
            return TRUE;
    }
    return FALSE;
}

VqsTreeItem* VqsTreeItem::GetListedParent() const
{
    VqsTreeItem* parent = m_pParent;
    // Only Hidden is skipped here, so an ancestor that is HiddenAboveRoot can be returned;
    // GetShownParent skips both hidden states.
    while (parent && parent->m_nState == Hidden)
        parent = parent->m_pParent;
    return parent;
}

VqsTreeItem* VqsTreeItem::GetShownParent() const
{
    VqsTreeItem* parent = m_pParent;
    while (parent && !parent->IsShown())
        parent = parent->m_pParent;
    return parent;
}

VqsTreeItem* VqsTreeItem::NearestShown() { return IsShown() ? this : GetShownParent(); }

int VqsTreeItem::GetLevel() const
{
    int level = 0;
    // Only shown ancestors are counted. For example, for a shown item under a hidden group under a
    // shown root, the level is 1.
    for (VqsTreeItem* parent = GetShownParent(); parent; parent = parent->GetShownParent())
        ++level;
    return level;
}

BOOL VqsTreeItem::HasShownDescendant() const
{
    if (IsShown())
        return TRUE;
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        if (m_children.GetNext(position)->HasShownDescendant())
            return TRUE;
    }
    return FALSE;
}

int VqsTreeItem::FindRow()
{
    VqsListView* view = GetView();
    return view ? view->FindItemIndex(this) : -1;
}

BOOL VqsTreeItem::HasShownChild() const
{
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        // A hidden child counts as shown if a shown item lies somewhere below it.
        if (m_children.GetNext(position)->HasShownDescendant())
            return TRUE;
    }
    return FALSE;
}

BOOL VqsTreeItem::HasChildThatCounts() const
{
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        if (m_children.GetNext(position)->CountsAsChild())
            return TRUE;
    }
    return FALSE;
}

// The last shown child in tree order is the only one another child can sort before; it is
// kept until the children, their order or whether they are shown change, so that painting a
// page of rows compares each row once, however the other branches change meanwhile.
BOOL VqsTreeItem::NoShownChildAfter(VqsTreeItem* item)
{
    // The answer is TRUE when there is no shown child, when the item is itself the last one, or
    // when the last one does not sort after the item.
    VqsTreeItem* last = LastShownChild();
    return !last || last == item || last->Compare(item) <= 0;
}

VqsTreeItem* VqsTreeItem::LastShownChild()
{
    // The cache is checked against the order count. LastShownChanged clears it to 0 when the
    // children or their shown states change.
    if (m_lastShownFoundAt == g_orderChanges)
        return m_pLastShown;
    VqsTreeItem* last = nullptr;
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        VqsTreeItem* child = m_children.GetNext(position);
        // For a hidden child, its own last shown child is the candidate, found recursively.
        // Compare > 0 keeps the one that sorts later, and ties keep the first in list order.
        VqsTreeItem* candidate = child->IsShown() ? child : child->LastShownChild();
        if (candidate && (!last || candidate->Compare(last) > 0))
            last = candidate;
    }
    m_pLastShown = last;
    m_lastShownFoundAt = g_orderChanges;
    return last;
}

BOOL VqsTreeItem::IsLastChild()
{
    VqsTreeItem* parent = GetShownParent();
    // An item with no shown parent is never a last child.
    return parent && parent->NoShownChildAfter(this);
}

int VqsTreeItem::FindInsertRow(VqsTreeItem* item)
{
    // An item that sorts after the new one gives -1, so its rows are never a place to insert
    // after.
    if (Compare(item) > 0)
        return -1;
    int result = -1;
    if (IsListed()) {
        const int row = FindRow();
        if (row >= 0)
            result = row + 1;
    }
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        VqsTreeItem* child = m_children.GetNext(position);
        // Otherwise the result is the row just past the greatest row found in this subtree, with
        // the item itself left out. For example, if this item is at row 4 and a child's subtree
        // reaches row 9, the result is 10.
        if (child != item)
            result = std::max(result, child->FindInsertRow(item));
    }
    return result;
}

VqsTreeItem* VqsTreeItem::FindSortedPosition(VqsTreeItem* item)
{
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        VqsTreeItem* child = m_children.GetNext(position);
        if (child == item)
            continue;
        // The probe is a child of the sibling, so the item is compared as if with a member of that
        // sibling's branch. The first child in list order that the item sorts before is returned.
        ProbeItem probe(child);
        if (item->Compare(&probe) < 0)
            return child;
    }
    return nullptr;
}

VqsTreeItem* VqsTreeItem::FindByPrefix(const char* prefix, std::size_t length, BOOL skipSelf)
{
    // The first `length` characters are compared without regard to case. The search goes
    // depth-first, in list order, with unfilled items filled for the search only.
    if (!skipSelf && _strnicmp(prefix, GetText(), length) == 0)
        return this;
    return SearchChildren([this] { return ChildrenInListOrder(); },
                          [&](VqsTreeItem* child) { return child->FindByPrefix(prefix, length, FALSE); });
}

VqsTreeItem* VqsTreeItem::SearchChildren(const ChildOrder& order, const ChildSearch& search)
{
    // The fill comes before the order() call, so the order sees the children read for the search.
    SearchFill fill(this);
    VqsTreeItem* found = nullptr;
    WalkChildren(order(), [&](VqsTreeItem* child) {
        found = search(child);
        return !found;
    });
    // A found answer keeps the filled children that lead to it; otherwise the fill's destructor
    // gives them back.
    if (found)
        fill.Keep();
    return found;
}

void VqsTreeItem::WalkChildren(const std::vector<VqsTreeItem*>& children, const ChildVisit& visit)
{
    for (VqsTreeItem* child : children) {
        if (!visit(child))
            return;
    }
}

int VqsTreeItem::s_branchFills = 0;
int VqsTreeItem::s_branchExpansions = 0;

void VqsTreeItem::FillForBranch(int insertRows)
{
    // The count is raised for the fill's time, so that FillsBranch answers true inside
    // FillChildren.
    VqsValueScope<int> filling(s_branchFills, s_branchFills + 1);
    FillChildren(insertRows);
}

VqsTreeItem::SearchFill::SearchFill(VqsTreeItem* item)
{
    // A leaf, or an item that already holds children, is left as it is, and nothing is given back
    // later.
    if (item->m_nState == Leaf || !item->m_children.IsEmpty())
        return;
    m_pItem = item;
    m_nStateBefore = item->m_nState;
    try {
        item->FillForBranch(0);
    } catch (...) {
        // A throwing constructor runs no destructor, so the partial children and the state are
        // given back here before the exception is rethrown.
        GiveBack();
        throw;
    }
}

VqsTreeItem::SearchFill::~SearchFill() { GiveBack(); }

// The children read for the search have no rows, so giving them back touches no row.
void VqsTreeItem::SearchFill::GiveBack()
{
    if (!m_pItem)
        return;
    m_pItem->DeleteChildren();
    m_pItem->SetState(m_nStateBefore);
    m_pItem = nullptr;
}

void VqsTreeItem::GetLineLevels(CList<int, int>& levels)
{
    VqsTreeItem* parent = GetShownParent();
    if (!parent)
        return;
    parent->GetLineLevels(levels);
    // If the parent is the last child of its own shown parent, the line at the level above it
    // stops at the parent and is dropped. The parent's own level is then added.
    if (parent->IsLastChild() && !levels.IsEmpty())
        levels.RemoveTail();
    levels.AddTail(parent->GetLevel());
}

int VqsTreeItem::MeasureWidth(int column, CDC* dc, CFont* font)
{
    CString text;
    int width = 0;
    if (column == 0) {
        text = GetDisplayText();
        VqsBitmapRef bitmap;
        const BOOL hasBitmap = GetBitmap(bitmap);
        // For example, at level 2 with a bitmap 16 wide, the width is 3*16+6 = 54. Without a
        // bitmap but with an overlay image 16 wide, it is 2*16+16+2 = 50.
        if (hasBitmap)
            width = (GetLevel() + 1) * VqsGetTreeBitmapSize(bitmap).cx + 6;
        VqsImageRef image;
        VqsSysApp* app = VqsGetApp();
        if (app && GetOverlayImage(image)) {
            const int imageWidth = app->GetImageSize().cx;
            if (!hasBitmap)
                width += GetLevel() * imageWidth;
            width += imageWidth + 2;
        }
    } else if (!GetColumnText(column, text)) {
        // -1 tells the caller that this column has no text for the item.
        return -1;
    }
    width += 2;
    // The previous font is put back only when a font was selected here.
    CFont* previous = font ? dc->SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    int tabCount = 0;
    int* tabStops = nullptr;
    if (VqsTreeView* view = GetTreeView())
        view->GetTabStops(&metrics, &tabCount, &tabStops);
    width += dc->GetTabbedTextExtent(text, tabCount, tabStops).cx;
    if (previous)
        dc->SelectObject(previous);
    return width;
}

// ---------------------------------------------------------------- rows

void VqsTreeItem::SetState(int state)
{
    // Setting the same state again counts no change and posts no command updates.
    if (m_nState == state)
        return;
    const BOOL wasShown = IsShown();
    m_nState = state;
    // Only a change between shown and hidden touches the parent: its last shown child is found
    // again, and its child rows are looked through.
    if (m_pParent && wasShown != IsShown()) {
        m_pParent->LastShownChanged();
        m_pParent->m_childRowsToMake = true;
    }
    TreeChanged();
    VqsListView* view = GetView();
    if (VqsListFrame* frame = view ? view->GetListFrame() : nullptr) {
        // Posts updates for the expand, expand-branch and collapse commands, so their enabled
        // state follows the new state.
        frame->PostUpdateCommand(ID_EXPAND);
        frame->PostUpdateCommand(ID_EXPAND_BRANCH);
        frame->PostUpdateCommand(ID_COLLAPSE);
    }
}

void VqsTreeItem::RedrawOwnRow()
{
    VqsListView* view = GetView();
    if (!view)
        return;
    const int row = FindRow();
    if (row >= 0)
        view->RedrawItems(row, row);
    // The window is updated even when the item has no row.
    view->UpdateWindow();
}

BOOL VqsTreeItem::InsertRow()
{
    if (IsListed())
        return TRUE;
    VqsTreeView* view = GetTreeView();
    if (!view)
        return FALSE;
    TreeChanged();
    // When rows are inserted in place, the new row goes just past the rows of the parent's subtree
    // that sort before it, or at row 0. Otherwise index stays -1.
    const BOOL inPlace = VqsSortBatch::InsertInPlace(view);
    VqsTreeItem* parent = GetShownParent();
    int index = -1;
    if (inPlace) {
        index = 0;
        if (parent) {
            const int after = parent->FindInsertRow(this);
            if (after != -1)
                index = after;
        }
    }
    const int row = view->InsertListItem(FALSE, index, this, ItemData(this), FALSE);
    if (row < 0)
        return FALSE;
    if (inPlace && parent) {
        // The tree lines of the rows between the parent and the new row change.
        const int parentRow = parent->FindRow();
        if (parentRow >= 0 && parentRow <= row - 1)
            view->RedrawItems(parentRow, row - 1);
        view->UpdateWindow();
    }
    // The row is marked listed only after InsertListItem succeeds, so a failure leaves the item
    // ready to try again.
    SetListed(true);
    return TRUE;
}

void VqsTreeItem::RemoveRows(BOOL reselect)
{
    // Child rows go before the item's own row.
    DeleteChildren();
    if (!IsListed())
        return;
    VqsListView* view = GetView();
    const int row = view ? FindRow() : -1;
    // An item marked listed but not found in the view is only unmarked.
    if (row < 0) {
        SetListed(false);
        return;
    }
    VqsRedrawSwitch redraw(view);
    CListCtrl& list = view->GetListCtrl();
    int selectAfter = -1;
    int parentRow = -1;
    if (reselect) {
        if (list.GetSelectedCount() == 1 && (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            selectAfter = row == list.GetItemCount() - 1 ? row - 1 : row;
        if (VqsTreeItem* parent = GetShownParent())
            parentRow = parent->FindRow();
    }
    view->RemoveItem(this);
    if (!reselect)
        return;
    if (selectAfter >= 0)
        view->SelectItem(selectAfter, TRUE);
    // The tree lines between the parent and the removed row change.
    if (parentRow >= 0 && parentRow < row - 1)
        view->RedrawItems(parentRow, row - 1);
}

BOOL VqsTreeItem::Update()
{
    // If the row cannot be made, the parent deletes the item, so FALSE tells the caller to stop
    // touching it. A root without a parent returns TRUE and skips its child rows.
    if (IsShown() && !IsListed() && !InsertRow()) {
        if (m_pParent) {
            m_pParent->RemoveChild(this);
            return FALSE;
        }
        return TRUE;
    }
    InsertChildRows();
    UpdateRow(FALSE);
    return TRUE;
}

void VqsTreeItem::InsertChildRows()
{
    if (!m_childRowsToMake)
        return;
    m_childRowsToMake = false;
    for (POSITION position = m_children.GetHeadPosition(); position;) {
        VqsTreeItem* child = m_children.GetNext(position);
        // A failed insert sets the flag again, so a later call tries the rows once more.
        if (child->IsShown() && !child->IsListed() && !child->InsertRow())
            m_childRowsToMake = true;
    }
}

BOOL VqsTreeItem::UpdateFromRoot()
{
    std::vector<VqsTreeItem*> chain;
    for (VqsTreeItem* item = this; item; item = item->m_pParent)
        chain.push_back(item);
    // The chain runs from the top item down to this one. A FALSE means that item was deleted,
    // together with the rest of the chain below it.
    for (auto item = chain.rbegin(); item != chain.rend(); ++item) {
        if (!(*item)->Update())
            return FALSE;
    }
    return TRUE;
}

void VqsTreeItem::UpdateRow(BOOL redraw)
{
    VqsTreeItem* item = NearestShown();
    if (!item)
        return;
    const BOOL shown = item->HasShownChild();
    const int old = item->m_nState;
    // A leaf or a collapsed item first rereads its state from its object; a shown child then makes
    // it Expanded. An expanded item left with no shown child becomes Collapsed if a child counts,
    // and Leaf otherwise.
    if (old == Leaf || old == Collapsed) {
        item->UpdateState();
        if (shown)
            item->SetState(Expanded);
    } else if (old == Expanded && !shown) {
        item->SetState(item->HasChildThatCounts() ? Collapsed : Leaf);
    }
    if (redraw && item->m_nState != old)
        item->RedrawOwnRow();
}

void VqsTreeItem::Expand()
{
    if (m_nState != Collapsed && m_nState != Hidden && m_nState != HiddenAboveRoot)
        return;
    // The state here is never Expanded, so any children held are deleted with their rows before
    // the fill.
    ReleaseChildren();
    try {
        VqsSortBatch batch(GetTreeView());
        FillChildren(1);
        // A Hidden item stays hidden. Any other state becomes Leaf or Expanded, depending on
        // whether the fill made children, and HiddenAboveRoot is left behind as well.
        if (m_nState != Hidden)
            SetState(m_children.IsEmpty() ? Leaf : Expanded);
    } catch (VqReportableException& error) {
        // The error is shown and the row is not redrawn. The batch was destroyed during unwinding.
        ShowErrorById(IDS_CANNOT_EXPAND, error);
        return;
    }
    RedrawOwnRow();
}

void VqsTreeItem::Collapse()
{
    if (m_nState != Expanded)
        return;
    VqsRedrawSwitch redraw(GetView());
    DeleteChildren();
    SetState(Collapsed);
    RedrawOwnRow();
}

// Each level opens its own batch, so the rows are sorted once, when the outermost one ends.
// A failure stops the branch below the item that could not be filled.
void VqsTreeItem::ExpandBranch()
{
    if (m_nState == Leaf)
        return;
    VqsValueScope<int> expanding(s_branchExpansions, s_branchExpansions + 1);
    try {
        VqsSortBatch batch(GetTreeView());
        // Only a collapsed item is filled. Expanded and hidden items keep their children, which
        // are walked all the same.
        if (m_nState == Collapsed) {
            FillForBranch(1);
            if (!m_children.IsEmpty())
                SetState(Expanded);
        }
        WalkChildren(ChildrenInListOrder(), [](VqsTreeItem* child) {
            child->ExpandBranch();
            return true;
        });
    } catch (VqReportableException& error) {
        CString context;
        context.LoadString(IDS_CANNOT_EXPAND);
        VqsReportError(context + " " + GetText(), error);
    }
}

void VqsTreeItem::SelectExclusive()
{
    VqsTreeItem* item = NearestShown();
    VqsListView* view = item ? item->GetView() : nullptr;
    if (!view)
        return;
    // Only the rows whose selection changes are touched, in the order of the rows: the
    // selected rows but the item's, and the item's row unless it is selected.
    CListCtrl& list = view->GetListCtrl();
    const int wanted = item->FindRow();
    std::vector<int> changing;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        if (row != wanted)
            changing.push_back(row);
    }
    if (wanted >= 0 && !(list.GetItemState(wanted, LVIS_SELECTED) & LVIS_SELECTED))
        changing.insert(std::lower_bound(changing.begin(), changing.end(), wanted), wanted);
    for (const int row : changing)
        list.SetItemState(row, row == wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void VqsTreeItem::FocusRow()
{
    VqsTreeItem* item = NearestShown();
    const int row = item ? item->FindRow() : -1;
    // FindRow gave -1 when there was no view, so GetView is not null here.
    if (row >= 0)
        item->GetView()->FocusItem(row, TRUE);
}

void VqsTreeItem::EnsureVisible()
{
    const int row = FindRow();
    if (row >= 0)
        GetView()->EnsureVisible(row);
}

// ---------------------------------------------------------------- root pinning

void VqsTreeItem::SetAsRoot()
{
    // Nothing is pinned for an item with no parent or with no shown ancestor.
    if (m_pParent && GetShownParent())
        m_pParent->PinChild(this);
}

void VqsTreeItem::PinChild(VqsTreeItem* child)
{
    // The walk goes up from this item, and each step makes the item just left the child to keep.
    // It stops at the top, or at an item that already pins a child.
    for (VqsTreeItem* item = this; item && !item->m_pPinnedChild; child = item, item = item->m_pParent) {
        for (POSITION position = item->m_children.GetHeadPosition(); position;) {
            // The position is saved before GetNext moves past it, so deleting it does not break
            // the walk.
            POSITION current = position;
            if (item->m_children.GetNext(position) != child)
                item->DeleteChild(current, TRUE);
        }
        item->m_pPinnedChild = child;
        if (item->m_nState != Hidden)
            item->SetState(HiddenAboveRoot);
        if (VqsListView* view = item->GetView())
            view->RemoveItem(item);
    }
}

BOOL VqsTreeItem::MakeVisible()
{
    VqsTreeItem* pinned = m_pPinnedChild;
    if (!pinned)
        return TRUE;
    // The pinned chain is restored from its lowest hidden ancestor upwards. A failure below leaves
    // this item hidden and pinned.
    if (!pinned->MakeVisible())
        return FALSE;
    m_pPinnedChild = nullptr;
    if (m_nState == HiddenAboveRoot) {
        SetState(Leaf);
        // On failure, the state and the pin are restored as they were.
        if (!InsertRow()) {
            SetState(HiddenAboveRoot);
            m_pPinnedChild = pinned;
            return FALSE;
        }
    }
    return FillForMakeVisible(pinned);
}

BOOL VqsTreeItem::FillForMakeVisible(VqsTreeItem* pinned)
{
    try {
        VqsSortBatch batch(GetTreeView());
        // The fill brings back the siblings that PinChild deleted.
        FillChildren(1);
    } catch (VqReportableException& error) {
        // On failure, the item goes back to being hidden above the root, with its pin restored, so
        // a later call can try again.
        if (VqsListView* view = GetView())
            view->RemoveItem(this);
        if (m_nState != Hidden)
            SetState(HiddenAboveRoot);
        m_pPinnedChild = pinned;
        CString context;
        context.FormatMessage(IDS_CANNOT_MAKE_VISIBLE, GetDisplayText());
        VqsReportError(context, error);
        return FALSE;
    }
    if (m_nState != Hidden)
        SetState(Expanded);
    return TRUE;
}

void VqsTreeItem::BecomeRoot()
{
    VqsTreeView* view = GetTreeView();
    VqsRedrawSwitch redraw(view);
    VqsTreeItem* old = m_pPinnedChild;
    // The item leaves the hidden state and gets a row. On failure, the old pin and state are
    // restored.
    SetState(Leaf);
    m_pPinnedChild = nullptr;
    if (!InsertRow()) {
        SetState(HiddenAboveRoot);
        m_pPinnedChild = old;
        return;
    }
    if (!old)
        return;
    // The text is taken now because RemoveChild deletes the old child.
    const CString oldText = old->GetDisplayText();
    RemoveChild(old);
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    CFrameWnd* active = frame ? frame->GetActiveFrame() : nullptr;
    // The message is shown only when the view's frame is the active frame or a child window of it.
    if (!active || (active != frame && !active->IsChild(frame)))
        return;
    CString text;
    text.FormatMessage(IDS_NEW_ROOT, oldText, GetDisplayText());
    VqsMessageBox(text);
}
