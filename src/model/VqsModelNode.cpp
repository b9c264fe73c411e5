/*
 * Implements the shared behaviour of model nodes: attaching one repository object and keeping the
 * model's index in step with it, sending change and going-away notices through the app, and no-op
 * hooks that node kinds override. The static batch helpers group nodes by their dynamic class, so
 * each class reads ahead once. They then refresh, drop absent children or load children for many
 * nodes in a few reads. ReadAgain maps a flat list of shown objects back to nodes through end
 * offsets, and RefreshTogether notifies only the nodes whose objects changed or went.
 */
#include "model/VqsModelNode.h"

#include "model/VqsListsAhead.h"
#include "model/VqsModel.h"
#include "model/VqsTransactionObject.h"
#include "shell/VqsSortBatch.h"
#include "shell/VqsSysApp.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

VqsModelNode::VqsModelNode(VqsModelNode* parent, const PxVQObjectPtr& object) : m_pParent(parent)
{
    // AttachObject ignores a null object, so a node built without one stays out of the index until
    // AttachObject is called again with an object.
    AttachObject(object);
}

VqsModelNode::~VqsModelNode()
{
    // Only a node with an object was entered in the index, and GetModel walks up the parents, so a
    // node whose chain yields no model removes nothing.
    if (m_pObject) {
        if (VqsModel* model = GetModel())
            model->RemoveFromIndex(m_pObject->GetHandle().MapKey(), this);
    }
}

void VqsModelNode::AttachObject(const PxVQObjectPtr& object)
{
    // An object is attached at most once, which keeps the index entry matching m_pObject for the
    // node's whole life.
    if (!object || m_pObject)
        return;
    m_pObject = object;
    if (VqsModel* model = GetModel())
        model->EnterInIndex(object->GetHandle().MapKey(), this);
}

void VqsModelNode::Broadcast(int code, bool withParent)
{
    VqsSysApp* app = VqsGetApp();
    if (!m_pObject || !app)
        return;
    PxVQObjectPtr parentObject;
    if (withParent && m_pParent)
        parentObject = m_pParent->GetObject();
    app->BroadcastObjectChange(code, nullptr, &m_pObject, parentObject ? &parentObject : nullptr);
}

void VqsModelNode::NotifyViews() { Broadcast(VqsNodeGone, true); }

void VqsModelNode::NotifyChanged() { Broadcast(GetKind(), true); }

void VqsModelNode::CountHostUsage(const char*, int&, int&) {}

void VqsModelNode::CountPackUsage(const char*, int&, int&) {}

void VqsModelNode::LoadChildren(int) {}

void VqsModelNode::GetChildren(CObList&) {}

CString VqsModelNode::GetDescription() { return CString(); }

VqsModelNodeEnterprise* VqsModelNode::GetRoot() { return m_pParent ? m_pParent->GetRoot() : nullptr; }

VqsModel* VqsModelNode::GetModel() const { return m_pParent ? m_pParent->GetModel() : nullptr; }

int VqsModelNode::Delete()
{
    {
        // The inner scope ends the transaction before IsOk is checked; when the repository
        // refuses, the node and its parent link stay untouched.
        VqsTransactionObject transaction(m_pObject);
        transaction.DeleteObject();
    }
    if (!VqsTransaction::IsOk())
        return 0;
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // After this the node is gone, so a caller that gets 1 must drop its pointer.
    delete this;
    return 1;
}

void VqsModelNode::RemoveChild(VqsModelNode*) {}

void VqsModelNode::Refresh()
{
    if (!m_pObject)
        return;
    m_pObject->Refresh();
    std::vector<PxObjectPtr> shownWith;
    GetObjectsShownWith(shownWith);
    for (const PxObjectPtr& object : shownWith)
        object->Refresh();
    OnRefreshed();
}

void VqsModelNode::GetObjectsShownWith(std::vector<PxObjectPtr>&) const {}

void VqsModelNode::ReadObjectsShownWithAhead(const std::vector<VqsModelNode*>&) const {}

namespace {

// The nodes by class, in the order each class is first met.
std::vector<std::vector<VqsModelNode*>> NodesByClass(const std::vector<VqsModelNode*>& nodes)
{
    std::vector<std::vector<VqsModelNode*>> classes;
    std::unordered_map<std::type_index, std::size_t> classOf;
    for (VqsModelNode* node : nodes) {
        // The map holds each class's slot in `classes`, so the order of first appearance is kept:
        // classes A, B, A give [[A1, A3], [B2]].
        const auto [found, added] = classOf.try_emplace(std::type_index(typeid(*node)), classes.size());
        if (added)
            classes.emplace_back();
        classes[found->second].push_back(node);
    }
    return classes;
}

} // namespace

std::vector<PxObjectPtr> VqsModelNode::ObjectsShownBy(const std::vector<VqsModelNode*>& nodes,
                                                      std::vector<std::size_t>* ends)
{
    std::vector<VqsModelNode*> withObjects;
    for (VqsModelNode* node : nodes) {
        if (node->m_pObject)
            withObjects.push_back(node);
    }
    // Only nodes with objects reach the read-ahead; the first of each group stands for its class
    // because the hook is virtual.
    for (const std::vector<VqsModelNode*>& peers : NodesByClass(withObjects))
        peers.front()->ReadObjectsShownWithAhead(peers);
    std::vector<PxObjectPtr> shown;
    for (const VqsModelNode* node : nodes) {
        if (node->m_pObject) {
            shown.push_back(node->m_pObject);
            node->GetObjectsShownWith(shown);
        }
        // One end is pushed for every input node, even one without an object, whose range is then
        // empty. A node with its object and two shown, one with none, and one with its object
        // alone give four objects and ends [3, 3, 4].
        if (ends)
            ends->push_back(shown.size());
    }
    return shown;
}

void VqsModelNode::OnRefreshed() { NotifyChanged(); }

namespace {

// The objects of the nodes' parents, once each, when every node lies below its parent; none
// otherwise.
std::vector<PxObjectPtr> ParentObjectsOf(const std::vector<VqsModelNode*>& nodes)
{
    std::vector<PxObjectPtr> owners;
    std::unordered_set<const VqsModelNode*> parents;
    for (const VqsModelNode* node : nodes) {
        if (!node->GetObject())
            continue;
        const VqsModelNode* parent = node->GetParent();
        const PxVQObjectPtr owner = parent ? parent->GetObject() : PxVQObjectPtr();
        // One node that does not lie below its parent, or whose parent has no object, makes the
        // whole batch fall back to reading each object itself.
        if (!node->LiesBelowParent() || !owner)
            return {};
        if (parents.insert(parent).second)
            owners.push_back(owner);
    }
    return owners;
}

} // namespace

std::vector<PxFound> VqsModelNode::ReadAgain(const std::vector<VqsModelNode*>& nodes)
{
    std::vector<std::size_t> ends;
    const std::vector<PxObjectPtr> shown = ObjectsShownBy(nodes, &ends);
    const std::vector<PxObjectPtr> owners = ParentObjectsOf(nodes);
    const std::vector<PxFound> read =
        owners.empty() ? PxObject::RefreshChanged(shown) : PxObject::RefreshChangedBelow(shown, owners);
    std::vector<PxFound> found;
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        const auto first = read.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = read.begin() + static_cast<std::ptrdiff_t>(end);
        // A node's own object opens its range, so only the first entry decides Gone. An empty
        // range passes all_of, so the node in the [3, 3) range above counts as Unchanged.
        if (first != last && *first == PxFound::Gone)
            found.push_back(PxFound::Gone);
        else if (std::all_of(first, last, [](PxFound each) { return each == PxFound::Unchanged; }))
            found.push_back(PxFound::Unchanged);
        else
            found.push_back(PxFound::Changed);
        begin = end;
    }
    return found;
}

void VqsModelNode::RefreshTogether(const std::vector<VqsModelNode*>& nodes)
{
    if (nodes.empty())
        return;
    const std::vector<PxFound> found = ReadAgain(nodes);
    std::vector<VqsModelNode*> changed;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (found[index] != PxFound::Unchanged)
            changed.push_back(nodes[index]);
    }
    // The batch lives until return, so the views sort once after every OnRefreshed notice rather
    // than after each.
    const VqsViewsSortBatch sorts;
    for (VqsModelNode* node : changed)
        node->OnRefreshed();
}

void VqsModelNode::DropAbsentChildren() { DropAbsentChildrenOf({this}); }

void VqsModelNode::DropAbsentChildrenOf(const std::vector<VqsModelNode*>& nodes)
{
    std::vector<std::pair<VqsModelNode*, VqsModelNode*>> asked;
    std::vector<PxObjectPtr> objects;
    for (VqsModelNode* node : nodes) {
        CObList children;
        node->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos;) {
            auto* child = static_cast<VqsModelNode*>(children.GetNext(pos));
            if (const PxVQObjectPtr object = child->GetObject()) {
                asked.emplace_back(node, child);
                objects.push_back(object);
            }
        }
    }
    // `asked` and `objects` were filled in step, so each answer pairs with its parent and child.
    // Children without an object are never asked and never dropped.
    const std::vector<bool> present = PxObject::ArePresent(objects);
    for (std::size_t index = 0; index < asked.size(); ++index) {
        if (!present[index]) {
            asked[index].first->RemoveChild(asked[index].second);
            // RemoveChild only unlinks the child; the node is freed here.
            delete asked[index].second;
        }
    }
}

void VqsModelNode::ReadChildListsAhead(const std::vector<VqsModelNode*>&, VqsListsAhead&) const {}

void VqsModelNode::LoadChildrenOf(const std::vector<VqsModelNode*>& nodes, int mode)
{
    if (nodes.empty())
        return;
    // The nodes of one class read their lists alike: one read a list for all of them.
    VqsListsAhead ahead;
    for (const std::vector<VqsModelNode*>& peers : NodesByClass(nodes))
        peers.front()->ReadChildListsAhead(peers, ahead);
    // The scope makes the lists read ahead available to the model while each LoadChildren runs;
    // the first node's model stands for all of them.
    VqsListsAheadScope scope(nodes.front()->GetModel(), ahead);
    for (VqsModelNode* node : nodes)
        node->LoadChildren(mode);
}

std::weak_ptr<const void> VqsModelNode::GetLifeToken() const
{
    // The token is made on first request and lives with the node, so every weak pointer handed out
    // expires when the node is destroyed.
    if (!m_pLife)
        m_pLife = std::make_shared<char>();
    return m_pLife;
}

VqsModelNode* VqsModelNode::FindNodeOf(const PxObjectPtr& object)
{
    if (!object)
        return nullptr;
    // A node's own object is matched by oid first; only then is the model's index asked.
    if (m_pObject && m_pObject->IsSameOid(object))
        return this;
    VqsModel* model = GetModel();
    return model ? model->LookupNode(object) : nullptr;
}
