/*
 * Answers what the host, pack and pack-association nodes show and lock, reading the store for many
 * nodes in one go wherever it can. Reads that would otherwise be one per node (hosts of
 * associations, their association objects, the data lists of packs) are gathered into vectors and
 * asked together, and results are matched back by position. Packs are cut into chunks by how many
 * data they hold, and an AskedAhead guard forgets whatever was read ahead for them. Locking walks
 * from the root down: a pack locks its associations, and with a pack target each association goes
 * on to lock its host's node.
 */
#include "model/VqsModelNodeHost.h"

#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLocks.h"
#include "proxy/PxException.h"

#include <algorithm>
#include <unordered_map>

namespace {

const UINT IDS_DESCRIBE_PACK = 61619;

// Copies the list's nodes into a vector in list order, for the batch readers that take vectors.
template <class Node>
std::vector<Node*> NodesOf(const VqsNodeList<Node>& list)
{
    std::vector<Node*> nodes;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        nodes.push_back(list.GetNext(pos));
    return nodes;
}

// An association another user deleted since its data was listed holds nothing: the data went
// with it.
bool AssociationsHoldData(const PxVQHostPackData::Associations& associations)
{
    // The three tests short-circuit in this order; forA is never tested.
    try {
        return PackAssociationNTHasData(associations.forNT) || PackAssociationUnixHasData(associations.forUnix) ||
               PackAssociationTarskHasData(associations.forTarsk);
    } catch (const PxException& error) {
        // Only a deleted object is taken as holding nothing; any other failure reaches the caller.
        if (error.IsObjectDeleted())
            return false;
        throw;
    }
}

// The packs whose data are looked at together: what is held at once stays about this many data
// (each with its four associations), whatever the hosts.
constexpr long kDataAtOnce = 512;

// The packs in chunks, each of one pack at least and, past its first, of kDataAtOnce data at
// most, as `counts` counts them.
std::vector<std::vector<PxObjectPtr>> ChunksOf(const std::vector<PxObjectPtr>& packs, const std::vector<int>& counts)
{
    // Example with counts 300, 300, 100, 600: {300}, then {300, 100} (400 fits), then {600} alone;
    // a pack heavier than kDataAtOnce still gets its own chunk.
    std::vector<std::vector<PxObjectPtr>> chunks;
    long data = 0;
    for (std::size_t index = 0; index < packs.size(); ++index) {
        // The non-empty check keeps a pack from being left out when its count alone passes the
        // limit.
        if (chunks.empty() || (data + counts[index] > kDataAtOnce && !chunks.back().empty())) {
            chunks.emplace_back();
            data = 0;
        }
        chunks.back().push_back(packs[index]);
        data += counts[index];
    }
    return chunks;
}

// What a read asked ahead and left unread is forgotten however the reads end.
class AskedAhead {
public:
    // m_chunks is a reference, so the chunks must outlive the guard; both callers keep them in a
    // local declared just before it.
    explicit AskedAhead(const std::vector<std::vector<PxObjectPtr>>& chunks)
        : m_chunks(chunks), m_asked(PxVQHostPackData::AskAheadBelowPacks(chunks))
    {
    }
    // Runs on normal return and on a throw, and whether or not the ask-ahead was accepted.
    ~AskedAhead()
    {
        if (!m_chunks.empty())
            PxObject::DropBranchesAheadOf(m_chunks.front().front());
    }
    AskedAhead(const AskedAhead&) = delete;
    AskedAhead& operator=(const AskedAhead&) = delete;
    bool Asked() const { return m_asked; }

private:
    const std::vector<std::vector<PxObjectPtr>>& m_chunks;
    bool m_asked;
};

// The associations of the data the nodes show, each node below its pack's node. Where the store
// reads the packs' branches ahead, the reads name the packs, a chunk of them at a time, not each
// data: the data lists of a chunk, then the associations of its data, answered from the branches.
std::vector<PxVQHostPackData::Associations> AssociationsBelowPacks(const std::vector<VqsModelNode*>& nodes,
                                                                   const std::vector<PxObjectPtr>& data)
{
    // packs, counts and nodesOfPack share an index: one slot per distinct parent pack node, in
    // order of first appearance.
    std::vector<PxObjectPtr> packs;
    std::vector<int> counts;
    std::vector<std::vector<std::size_t>> nodesOfPack;
    std::unordered_map<const VqsModelNode*, std::size_t> placeOf;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const auto* parent = dynamic_cast<const VqsModelNodePack*>(nodes[index]->GetParent());
        const PxVQObjectPtr pack = parent ? parent->GetObject() : PxVQObjectPtr();
        // A single node outside a pack node sends the whole set to the per-data read.
        if (!pack)
            return PxVQHostPackData::AssociationsOf(data);
        const auto [at, added] = placeOf.emplace(parent, packs.size());
        if (added) {
            packs.push_back(pack);
            // An empty or unloaded pack still weighs 1, so ChunksOf never sees a zero and chunks
            // stay bounded by pack count.
            counts.push_back(std::max(static_cast<int>(parent->CountPackAssociationNodes()), 1));
            nodesOfPack.emplace_back();
        }
        nodesOfPack[at->second].push_back(index);
    }
    const std::vector<std::vector<PxObjectPtr>> chunks = ChunksOf(packs, counts);
    const AskedAhead ahead(chunks);
    // With no ask-ahead the chunking brings nothing, so all data are read in one plain call.
    if (!ahead.Asked())
        return PxVQHostPackData::AssociationsOf(data);
    std::vector<PxVQHostPackData::Associations> associations(data.size());
    std::size_t firstPack = 0;
    for (const std::vector<PxObjectPtr>& chunk : chunks) {
        // The returned lists are not kept; only the order, lists before associations, matters
        // here.
        PxVQPackInformation::HostPackDataOf(chunk);
        std::vector<std::size_t> places;
        // places gathers the positions in `data` of this chunk's nodes, pack by pack, so read[i]
        // belongs at associations[places[i]].
        for (std::size_t pack = firstPack; pack < firstPack + chunk.size(); ++pack)
            places.insert(places.end(), nodesOfPack[pack].begin(), nodesOfPack[pack].end());
        std::vector<PxObjectPtr> chunkData;
        for (std::size_t place : places)
            chunkData.push_back(data[place]);
        std::vector<PxVQHostPackData::Associations> read = PxVQHostPackData::AssociationsOf(chunkData);
        for (std::size_t index = 0; index < places.size(); ++index)
            associations[places[index]] = std::move(read[index]);
        firstPack += chunk.size();
    }
    return associations;
}

} // namespace

// Empty for a node without host or for a host another user deleted.
CString VqsModelNodeHost::GetName() const
{
    const PxVQHostInformationPtr host = GetHostInformation();
    return host && host->ObjectPresent() ? host->GetName() : CString();
}

VQHostType VqsModelNodeHost::GetHostType()
{
    // The type is read once and cached; if the read throws, the flag stays clear and the next call
    // reads again.
    if (!m_bHostTypeRead) {
        m_hostType = static_cast<VQHostType>(GetHostInformation()->GetHostType());
        m_bHostTypeRead = 1;
    }
    return m_hostType;
}

void VqsModelNodeHost::NotifyViews() { Broadcast(VqsHostGone, false); }

int VqsModelNodeHost::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // Only when the target is this node's own object is the root locked first, keeping root before
    // child; a refused root leaves this node unlocked.
    if (VqsIsOwnObject(*this, target) && !GetRoot()->LockPath(bag, target))
        return 0;
    return bag.LockNode(this);
}

VqsModelNodePack::VqsModelNodePack(VqsModelNode* parent, const PxVQPackInformationPtr& pack)
    : VqsModelNode(parent, pack)
{
    // Without a pack the name and type keep their defaults.
    if (pack) {
        m_strName = pack->GetName();
        m_packType = static_cast<VQPackType>(pack->GetPackType());
    }
}

// The node owns its association nodes and deletes them with itself.
VqsModelNodePack::~VqsModelNodePack() { m_associations.DeleteAll(); }

void VqsModelNodePack::SetPackType(VQPackType type)
{
    // The store is written before the cache, so a failed write leaves m_packType unchanged and
    // nothing is announced.
    GetPackInformation()->SetPackType(type);
    m_packType = type;
    NotifyChanged();
}

void VqsModelNodePack::LoadPackAssociations(int mode)
{
    const PxVQPackInformationPtr pack = GetPackInformation();
    // A node without pack loads nothing and keeps its current children.
    if (!pack)
        return;
    VqsLoadNodeList<VqsModelNodePackAssociation, PxVQHostPackDataPtr>(
        *this, m_associations, mode, VqsKnownChild::FollowListOrder,
        [&](PxTypedList<PxVQHostPackDataPtr>& entries) {
            // Going through VqsReadChildList lets a data list already read ahead for peer packs
            // answer this one.
            VqsReadChildList(*this, VqsListsAhead::HostPackData, entries,
                             [&](auto& list) { pack->GetListOfHostPackData(list); });
        },
        [this](const PxVQHostPackDataPtr& entry) { return new VqsModelNodePackAssociation(this, entry); });
}

void VqsModelNodePack::GetPackAssociationNodes(CObList& out) const { m_associations.AppendTo(out); }

VqsModelNodePackAssociation* VqsModelNodePack::FindPackAssociationNode(const PxObjectPtr& data) const
{
    return VqsFindChildByObject(*this, m_associations, data);
}

VqsModelNodePackAssociation* VqsModelNodePack::FindOrCreatePackAssociationNode(const PxVQHostPackDataPtr& data,
                                                                              bool notify,
                                                                              VqsModelNodePackAssociation* after)
{
    return VqsFindOrCreateChild(this, m_associations, data, notify, after);
}

void VqsModelNodePack::RemoveChild(VqsModelNode* child)
{
    // A null child is ignored.
    if (child)
        m_associations.RemoveChild(child);
}

void VqsModelNodePack::NotifyViews() { Broadcast(VqsPackGone, false); }

CString VqsModelNodePack::GetDescription()
{
    int hosts = 0;
    const PxVQPackInformationPtr pack = GetPackInformation();
    if (pack && pack->ObjectPresent()) {
        PxTypedList<PxVQHostPackDataPtr> entries;
        pack->GetListOfHostPackData(entries);
        std::vector<PxObjectPtr> data;
        for (POSITION pos = entries.GetHeadPosition(); pos;)
            data.push_back(entries.GetNext(pos));
        // Hosts counts only data whose associations hold something, not every data of the pack.
        for (bool holds : DataHoldAssociations(data))
            hosts += holds ? 1 : 0;
    }
    int inCurrent = 0;
    int inOld = 0;
    // Without a root the usage counts stay 0.
    if (VqsModelNodeEnterprise* root = GetRoot())
        root->CountPackUsage(m_strName, inCurrent, inOld);
    CString text;
    text.Format(IDS_DESCRIBE_PACK, m_strName.GetString(), hosts, inCurrent, inOld);
    return text;
}

int VqsModelNodePack::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    if (VqsIsOwnObject(*this, target) && !GetRoot()->LockPath(bag, target))
        return 0;
    if (!bag.LockNode(this))
        return 0;
    // A pack gone from the store counts as locked; its associations are not walked.
    if (VqsGoneFromPath(bag, this))
        return 1;
    LoadPackAssociations(VqsLoadCached);
    CObList associations;
    GetPackAssociationNodes(associations);
    // Only a pack target makes each association go on to its host; reading all hosts here turns
    // one read per association into one.
    if (target && target->_IsKindOf("PxVQPackInformation"))
        VqsModelNodePackAssociation::ReadHostsAhead(NodesOf(m_associations));
    return VqsLockPaths(associations, bag, target);
}

VqsModelNodePackAssociation* VqsModelNodePack::FindAssociationWithHost(const PxVQHostInformationPtr& host) const
{
    // Returns the first association whose host has the same oid; null when none matches or the
    // host is null.
    if (!host)
        return nullptr;
    const std::vector<VqsModelNodePackAssociation*> associations = NodesOf(m_associations);
    VqsModelNodePackAssociation::ReadHostsAhead(associations);
    for (VqsModelNodePackAssociation* association : associations) {
        const PxVQHostInformationPtr associated = association->GetHostInformation();
        if (associated && associated->IsSameOid(host))
            return association;
    }
    return nullptr;
}

void VqsModelNodePack::ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const
{
    // One read answers the host-pack-data lists of all peer packs.
    ahead.Read(VqsListsAhead::HostPackData, peers, &PxVQPackInformation::HostPackDataOf);
}

void VqsModelNodePack::OnRefreshed()
{
    const PxVQPackInformationPtr pack = GetPackInformation();
    // Name and type are read again so the cache follows the refreshed object.
    m_strName = pack->GetName();
    m_packType = static_cast<VQPackType>(pack->GetPackType());
    NotifyChanged();
}

PxVQHostInformationPtr VqsModelNodePackAssociation::GetHostInformation() const
{
    // m_host is optional: empty means unread, while a read that found no host holds a null pointer
    // and is not repeated.
    if (!m_host)
        ReadHostsAhead({const_cast<VqsModelNodePackAssociation*>(this)});
    return m_host.value_or(PxVQHostInformationPtr());
}

void VqsModelNodePackAssociation::ReadHostsAhead(const std::vector<VqsModelNodePackAssociation*>& nodes)
{
    std::vector<VqsModelNodePackAssociation*> unread;
    std::vector<PxObjectPtr> data;
    for (VqsModelNodePackAssociation* node : nodes) {
        // Nodes without object are skipped, so their m_host stays empty and GetHostInformation
        // returns null for them.
        if (node->Object() && !node->m_host) {
            unread.push_back(node);
            data.push_back(node->Object());
        }
    }
    if (data.empty())
        return;
    // hosts is aligned with data, and so with unread.
    const std::vector<PxObjectPtr> hosts = PxVQHostPackData::HostsOf(data);
    for (std::size_t index = 0; index < unread.size(); ++index)
        unread[index]->m_host = PxVQHostInformationPtr(hosts[index]);
}

int VqsModelNodePackAssociation::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    if (!bag.LockNode(this))
        return 0;
    // Stops with success when the node is gone, there is no target or the target is not a pack;
    // only a pack lock reaches the hosts.
    if (VqsGoneFromPath(bag, this) || !target || !target->_IsKindOf("PxVQPackInformation"))
        return 1;
    const PxVQHostInformationPtr hostObject = GetHostInformation();
    if (!hostObject)
        return 1;
    VqsModelNodeEnterprise* root = GetRoot();
    VqsModelNode* host = root->FindNode(hostObject);
    // A host added since the hosts were loaded is found after one reread; still missing, the lock
    // fails with 0.
    if (!host) {
        root->LoadHosts(VqsLoadReread);
        host = root->FindNode(hostObject);
    }
    return host ? host->LockPath(bag, target) : 0;
}

void VqsModelNodePackAssociation::GetObjectsShownWith(std::vector<PxObjectPtr>& out) const
{
    if (!Object())
        return;
    // Read for this node alone when no batch has filled it; unlike AssociationsHoldData, forA is
    // shown too.
    if (!m_associations)
        ReadObjectsShownWithAhead({const_cast<VqsModelNodePackAssociation*>(this)});
    const PxObjectPtr associations[] = {m_associations->forNT, m_associations->forUnix, m_associations->forA,
                                        m_associations->forTarsk};
    for (const PxObjectPtr& association : associations) {
        if (association)
            out.push_back(association);
    }
}

void VqsModelNodePackAssociation::ReadObjectsShownWithAhead(const std::vector<VqsModelNode*>& peers) const
{
    std::vector<VqsModelNodePackAssociation*> unread;
    std::vector<VqsModelNode*> unreadNodes;
    std::vector<PxObjectPtr> data;
    for (VqsModelNode* peer : peers) {
        // The cast requires every peer to be a pack-association node.
        auto* node = static_cast<VqsModelNodePackAssociation*>(peer);
        if (node->Object() && !node->m_associations) {
            unread.push_back(node);
            unreadNodes.push_back(node);
            data.push_back(node->Object());
        }
    }
    if (data.empty())
        return;
    // read is aligned with unreadNodes, which are gathered in the same loop as unread.
    std::vector<PxVQHostPackData::Associations> read = AssociationsBelowPacks(unreadNodes, data);
    for (std::size_t index = 0; index < unread.size(); ++index)
        unread[index]->m_associations = std::move(read[index]);
}

bool PackAssociationNTHasData(const PxVQKeshPackAssociationNTPtr& association)
{
    // Data means a non-empty path or table; a null association holds none.
    return association && (!association->GetPath().IsEmpty() || !association->GetTable().IsEmpty());
}

bool PackAssociationUnixHasData(const PxVQKeshPackAssociationUnixPtr& association)
{
    return association && (!association->GetPath().IsEmpty() || !association->GetTable().IsEmpty());
}

bool PackAssociationTarskHasData(const PxVQKeshPackAssociationTarskPtr& association)
{
    if (!association)
        return false;
    // A disk that is not fixed counts as data by itself, as does any equipment type or name.
    if (!association->GetFixedDisk() || !association->GetEquipmentType().IsEmpty() ||
        !association->GetAcrName().IsEmpty())
        return true;
    // Pack ids are numbered 1 to 8.
    for (int number = 1; number <= 8; ++number) {
        if (!association->GetPackId(number).IsEmpty())
            return true;
    }
    return false;
}

std::vector<bool> DataHoldAssociations(const std::vector<PxObjectPtr>& data)
{
    // Empty input returns at once without touching the store.
    std::vector<bool> hold(data.size(), false);
    if (data.empty())
        return hold;
    const std::vector<PxVQHostPackData::Associations> associations = PxVQHostPackData::AssociationsOf(data);
    std::vector<PxObjectPtr> withData;
    for (const PxVQHostPackData::Associations& each : associations) {
        for (const PxObjectPtr& association : {PxObjectPtr(each.forNT), PxObjectPtr(each.forUnix),
                                               PxObjectPtr(each.forTarsk)}) {
            if (association)
                withData.push_back(association);
        }
    }
    // The attributes of every present NT, Unix and Tarsk association are read in one go, so the
    // per-data tests below are answered from that read.
    PxObject::ReadAttributesAhead(withData);
    for (std::size_t index = 0; index < data.size(); ++index)
        hold[index] = AssociationsHoldData(associations[index]);
    return hold;
}

bool PackHasAssociationData(const PxVQPackInformationPtr& pack)
{
    // A null pack gives false without reading.
    return pack && PacksHaveAssociationData({pack}).front();
}

std::vector<bool> PacksHaveAssociationData(const std::vector<PxVQPackInformationPtr>& packs)
{
    // places maps each index in `present` back to its place in `packs`; null packs stay false.
    std::vector<PxObjectPtr> present;
    std::vector<std::size_t> places;
    for (std::size_t index = 0; index < packs.size(); ++index) {
        if (packs[index]) {
            present.push_back(packs[index]);
            places.push_back(index);
        }
    }
    std::vector<bool> have(packs.size(), false);
    if (present.empty())
        return have;
    const std::vector<std::vector<PxObjectPtr>> chunks =
        ChunksOf(present, PxVQPackInformation::HostPackDataCountsOf(present));
    const AskedAhead ahead(chunks);
    std::size_t first = 0;
    for (const std::vector<PxObjectPtr>& chunk : chunks) {
        const std::vector<std::vector<PxObjectPtr>> lists = PxVQPackInformation::HostPackDataOf(chunk);
        std::vector<PxObjectPtr> data;
        std::vector<std::size_t> packOf;
        for (std::size_t index = 0; index < lists.size(); ++index) {
            data.insert(data.end(), lists[index].begin(), lists[index].end());
            // packOf maps each data to its pack's place, e.g. for packs A, null, B with B holding
            // two data, both map to 2.
            packOf.insert(packOf.end(), lists[index].size(), places[first + index]);
        }
        const std::vector<bool> hold = DataHoldAssociations(data);
        for (std::size_t index = 0; index < data.size(); ++index) {
            // A pack is true as soon as any one of its data holds data.
            if (hold[index])
                have[packOf[index]] = true;
        }
        first += chunk.size();
    }
    return have;
}
