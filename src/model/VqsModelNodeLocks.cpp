#include "model/VqsModelNodeLocks.h"

#include "model/VqsListsAhead.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockOrder.h"
#include "model/VqsModel.h"
#include "proxy/VqException.h"
#include "shell/VqsSortBatch.h"
#include "win/MbString.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const UINT IDS_ITEM_DELETED = 61746;

} // namespace

VqsModelNode* VqsLockChildNode(VqsLockBag& bag, VqsModelNode* child)
{
    if (!child)
        return nullptr;
    if (bag.Contains(child))
        return child;
    if (!bag.LockNode(child) || bag.ReportDeleted(IDS_ITEM_DELETED, child))
        return nullptr;
    child->Refresh();
    return child;
}

int VqsLockChildNodes(VqsLockBag& bag, CObList& children, CObList& locked)
{
    if (!bag.LockNodesTogether(children))
        return 0;
    const VqsViewsSortBatch sorts;
    bool told = false;
    for (POSITION pos = children.GetHeadPosition(); pos;) {
        auto* child = static_cast<VqsModelNode*>(children.GetNext(pos));
        if (bag.Contains(child)) {
            child->Refresh();
            locked.AddTail(child);
        } else if (told) {
            child->NotifyViews();
        } else {
            told = bag.ReportDeleted(IDS_ITEM_DELETED, child) != 0;
        }
    }
    return 1;
}

void VqsTellIfGone(const PxVQObjectPtr& object)
{
    if (object && !object->ObjectPresent())
        VqsLockBag::TellDeleted(IDS_ITEM_DELETED, object);
}

bool VqsKnownGone(const PxVQObjectPtr& object)
{
    try {
        return object && !object->ObjectPresent();
    } catch (const VqReportableException&) {
        return false;
    }
}

bool VqsIsOwnObject(const VqsModelNode& node, const PxVQObjectPtr& target)
{
    const PxVQObjectPtr own = node.GetObject();
    return target && own && own->IsSameOid(target);
}

int VqsLockPaths(CObList& nodes, VqsLockBag& bag, const PxVQObjectPtr& target)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        if (!static_cast<VqsModelNode*>(nodes.GetNext(pos))->LockPath(bag, target))
            return 0;
    }
    return 1;
}

bool VqsGoneFromPath(const VqsLockBag& bag, VqsModelNode* node) { return !bag.Contains(node); }

namespace {

// The nodes of the objects the bag holds.
std::vector<VqsModelNode*> HeldNodes(const VqsModel& model, const VqsLockBag& held)
{
    PxTypedList<PxVQObjectPtr> objects;
    held.CollectObjects(objects);
    std::vector<VqsModelNode*> nodes;
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        if (VqsModelNode* node = model.LookupNode(objects.GetNext(pos)))
            nodes.push_back(node);
    }
    return nodes;
}

// Whether the walk, its lists read from the store, now reaches an object still there that the
// bag does not hold. False too when the walk fails.
bool WalkLeadsFurther(VqsModel* model, const VqsLockBag& held, const std::function<bool(VqsLockBag&)>& walk)
{
    VqsListsAhead lists = VqsListsAhead::ReadingAgain(model ? HeldNodes(*model, held) : std::vector<VqsModelNode*>());
    VqsListsAheadScope readingAgain(model, lists);
    VqsLockBag again = VqsLockBag::Gathering();
    if (!walk(again))
        return false;
    PxTypedList<PxVQObjectPtr> reached;
    again.CollectObjects(reached);
    std::vector<PxObjectPtr> unheld;
    for (POSITION pos = reached.GetHeadPosition(); pos;) {
        const PxVQObjectPtr object = reached.GetNext(pos);
        if (!held.ContainsObject(object))
            unheld.push_back(object);
    }
    const std::vector<bool> present = PxObject::ArePresent(unheld);
    return std::find(present.begin(), present.end(), true) != present.end();
}

} // namespace

bool VqsLockWalkedPaths(VqsModel* model, int kind, VqsLockBag& bag, const std::function<bool(VqsLockBag&)>& walk,
                        std::source_location where)
{
    const auto lock = [kind](VqsLockBag& gathered, const std::source_location& where) {
        return gathered.LockObjects(kind, where);
    };
    return VqsLockWalkedPaths(model, kind, bag, walk, lock, where);
}

bool VqsLockWalkedPaths(VqsModel* model, int kind, VqsLockBag& bag, const std::function<bool(VqsLockBag&)>& walk,
                        const VqsGatheredLock& lock, std::source_location where)
{
    for (;;) {
        VqsLockBag attempt(kind);
        {
            VqsLockBag gathered = VqsLockBag::Gathering();
            if (!walk(gathered))
                return false;
            attempt = gathered;
        }
        if (!lock(attempt, where))
            return false;
        if (!WalkLeadsFurther(model, attempt, walk)) {
            bag = attempt;
            return true;
        }
    }
}

bool VqsHoldsAll(const VqsLockBag& bag, CObList& nodes)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        if (!bag.Contains(static_cast<VqsModelNode*>(nodes.GetNext(pos))))
            return false;
    }
    return true;
}

bool VqsLockGathered(VqsLockBag& bag, const std::function<void(CObList&)>& gather)
{
    // A node the last call asked for that the bag does not hold was found gone: it is the
    // caller's to tell, not a reason to lock again.
    std::unordered_set<VqsModelNode*> asked;
    for (;;) {
        CObList nodes;
        gather(nodes);
        bool further = false;
        for (POSITION pos = nodes.GetHeadPosition(); pos && !further;) {
            auto* node = static_cast<VqsModelNode*>(nodes.GetNext(pos));
            further = !bag.Contains(node) && !asked.count(node);
        }
        if (!further)
            return true;
        asked.clear();
        for (POSITION pos = nodes.GetHeadPosition(); pos;)
            asked.insert(static_cast<VqsModelNode*>(nodes.GetNext(pos)));
        bag.UnlockAll();
        if (!bag.LockNodesTogether(nodes))
            return false;
    }
}

bool VqsPackSpecsName(const VqsPackSpecList& specs, const char* name)
{
    for (POSITION pos = specs.GetHeadPosition(); pos;) {
        if (_mbsicmp(specs.GetNext(pos).name.GetString(), name) == 0)
            return true;
    }
    return false;
}

int VqsModelNode::LockSubtree(VqsLockBag& bag, std::source_location where)
{
    return LockSubtrees(bag, {this}, {}, false, where);
}

namespace {

// A node to lock, and whether it goes when its object is found gone: a child its parent had
// loaded already, as opposed to one just read.
struct ToLock {
    VqsModelNode* node;
    bool droppable;
};

// The nodes to lock, by their rank in the one lock order.
using NodesByRank = std::map<int, std::vector<ToLock>>;

void AddByRank(NodesByRank& pending, VqsModelNode* node, bool droppable)
{
    if (const PxVQObjectPtr object = node->GetObject())
        pending[VqsLockRank(object)].push_back({node, droppable});
}

bool HasChildren(VqsModelNode* node)
{
    CObList children;
    node->GetChildren(children);
    return !children.IsEmpty();
}

// The children of the nodes, each of them locked and read again, join those to lock: those of
// a node with loaded children, all of them (they go once found gone), its lists that hold them
// (and those a view shows open) read again first with `listsAgain`; those of a node without,
// read now, when the bag does not hold them yet.
void AddChildren(const VqsLockBag& bag, const std::vector<VqsModelNode*>& nodes, NodesByRank& pending,
                 bool listsAgain)
{
    std::vector<VqsModelNode*> loaded;
    std::vector<VqsModelNode*> unloaded;
    for (VqsModelNode* node : nodes)
        (HasChildren(node) || (listsAgain && node->ChildListsShown()) ? loaded : unloaded).push_back(node);
    if (listsAgain)
        VqsModelNode::LoadChildrenOf(loaded, VqsLoadShownAgain);
    for (VqsModelNode* node : loaded) {
        CObList children;
        node->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos;)
            AddByRank(pending, static_cast<VqsModelNode*>(children.GetNext(pos)), true);
    }
    VqsModelNode::LoadChildrenOf(unloaded, VqsLoadReread);
    for (VqsModelNode* node : unloaded) {
        CObList children;
        node->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos;) {
            auto* child = static_cast<VqsModelNode*>(children.GetNext(pos));
            if (!bag.Contains(child))
                AddByRank(pending, child, false);
        }
    }
}

// The data of the objects the nodes show, read together.
void ReadShownAhead(const std::vector<VqsModelNode*>& nodes)
{
    const std::vector<PxObjectPtr> shown = VqsModelNode::ObjectsShownBy(nodes);
    if (!shown.empty())
        PxObject::ReadAttributesAhead(shown);
}

// Reading the nodes again takes the editions the store holds now; until the views are told
// what changed, a failure puts back those they were shown at, so that the next read again
// finds the change still to be shown.
class EditionsUntilTold {
public:
    explicit EditionsUntilTold(const std::vector<VqsModelNode*>& nodes)
        : m_objects(VqsModelNode::ObjectsShownBy(nodes)), m_editions(PxObject::EditionsRead(m_objects))
    {
    }
    ~EditionsUntilTold()
    {
        if (!m_told)
            PxObject::PutBackEditions(m_objects, m_editions);
    }
    EditionsUntilTold(const EditionsUntilTold&) = delete;
    EditionsUntilTold& operator=(const EditionsUntilTold&) = delete;
    void Told() { m_told = true; }

private:
    std::vector<PxObjectPtr> m_objects;
    std::vector<std::int64_t> m_editions;
    bool m_told = false;
};

// Locks the nodes not held yet in one call and reads every node again in one read, which also
// tells the lock which of the objects it was granted are still there.
int LockAndReadAgain(VqsLockBag& bag, const std::vector<VqsModelNode*>& nodes,
                     const VqsModelNode::HeldAlready& heldAlready, std::vector<PxFound>& found,
                     const std::source_location& where)
{
    bool read = false;
    CObList list;
    for (VqsModelNode* node : nodes) {
        if (!heldAlready || !heldAlready(node))
            list.AddTail(node);
    }
    const int locked = bag.LockNodesJustRead(list, [&](const std::vector<PxObjectPtr>& granted) {
        found = VqsModelNode::ReadAgain(nodes);
        read = true;
        std::unordered_set<const PxObject*> gone;
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            if (found[index] == PxFound::Gone)
                gone.insert(nodes[index]->GetObject().get());
        }
        std::vector<bool> present;
        for (const PxObjectPtr& object : granted)
            present.push_back(!gone.contains(object.get()));
        return present;
    }, where);
    if (locked && !read)
        found = VqsModelNode::ReadAgain(nodes);
    return locked;
}

} // namespace

// A child's rank is above its parent's: when the nodes of a rank are taken, every node of that
// rank below the roots is known. A child its parent had loaded and whose object is gone goes
// (the parent tells the views); every other node found changed or gone tells the views.
int VqsModelNode::LockSubtrees(VqsLockBag& bag, const std::vector<VqsModelNode*>& roots,
                               const HeldAlready& heldAlready, bool listsAgain, std::source_location where)
{
    // The views told of many nodes sort once each, after the last notice.
    const VqsViewsSortBatch sorts;
    NodesByRank pending;
    for (VqsModelNode* root : roots)
        AddByRank(pending, root, false);
    while (!pending.empty()) {
        const std::vector<ToLock> taken = std::move(pending.begin()->second);
        pending.erase(pending.begin());
        std::vector<VqsModelNode*> nodes;
        for (const ToLock& each : taken)
            nodes.push_back(each.node);
        EditionsUntilTold editions(nodes);
        std::vector<PxFound> found;
        if (!LockAndReadAgain(bag, nodes, heldAlready, found, where))
            return 0;
        std::vector<VqsModelNode*> kept;
        std::vector<VqsModelNode*> refreshed;
        for (std::size_t index = 0; index < taken.size(); ++index) {
            VqsModelNode* node = taken[index].node;
            if (found[index] == PxFound::Gone && taken[index].droppable) {
                node->GetParent()->RemoveChild(node);
                delete node;
                continue;
            }
            if (found[index] != PxFound::Unchanged)
                refreshed.push_back(node);
            kept.push_back(node);
        }
        // The views of a Refresh show the rows of the nodes they made: those read again are
        // shown again from what one read brings, not from a read each.
        if (listsAgain)
            ReadShownAhead(refreshed);
        editions.Told();
        for (VqsModelNode* node : refreshed)
            node->OnRefreshed();
        AddChildren(bag, kept, pending, listsAgain);
    }
    return 1;
}
