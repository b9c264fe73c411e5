#include "model/VqsModelNodeEnterprise.h"

#include "model/VqsListsAhead.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxOptionRecords.h"
#include "proxy/PxReferencesAhead.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSortBatch.h"
#include "win/MbString.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

const UINT IDS_CANNOT_ACCESS_ENTERPRISE = 61608;
const UINT IDS_CANNOT_ACCESS_CURRENT_CONFIG = 61719;
const UINT IDS_CANNOT_CHECK_PACK_USAGE = 61779;

} // namespace

VqsModelNodeEnterprise::VqsModelNodeEnterprise(VqsModel* model) : VqsModelNode(nullptr, nullptr), m_pModel(model) {}

VqsModelNodeEnterprise::~VqsModelNodeEnterprise()
{
    m_systems.DeleteAll();
    m_hosts.DeleteAll();
    m_packs.DeleteAll();
}

void VqsModelNodeEnterprise::LoadSystems(int mode)
{
    const PxVQEnterprisePtr enterprise = GetEnterprise();
    if (!enterprise)
        return;
    // The views told of the nodes take the notices in once, after the last.
    const VqsViewsSortBatch sorts;
    VqsLoadNodeList<VqsModelNodeSystem, PxVQSystemPtr>(
        *this, m_systems, mode, VqsKnownChild::ReadWithList,
        [&](PxTypedList<PxVQSystemPtr>& systems) { enterprise->GetListOfSystems(systems); },
        [this](const PxVQSystemPtr& system) { return new VqsModelNodeSystem(this, system); });
}

void VqsModelNodeEnterprise::LoadCurConfigsOfSystems(int mode)
{
    std::vector<VqsModelNode*> systems;
    for (POSITION pos = m_systems.GetHeadPosition(); pos;)
        systems.push_back(m_systems.GetNext(pos));
    VqsListsAhead ahead;
    VqsModelNodeSystem::ReadCurConfigsAhead(systems, ahead);
    VqsListsAheadScope scope(m_pModel, ahead);
    for (VqsModelNode* system : systems)
        static_cast<VqsModelNodeSystem*>(system)->LoadCurConfig(mode);
}

void VqsModelNodeEnterprise::LoadHosts(int mode)
{
    const PxVQEnterprisePtr enterprise = GetEnterprise();
    if (!enterprise)
        return;
    // The views told of the nodes take the notices in once, after the last.
    const VqsViewsSortBatch sorts;
    VqsLoadNodeList<VqsModelNodeHost, PxVQHostInformationPtr>(
        *this, m_hosts, mode, VqsKnownChild::Refresh,
        [&](PxTypedList<PxVQHostInformationPtr>& hosts) { enterprise->GetListOfHostInformations(hosts); },
        [this](const PxVQHostInformationPtr& host) { return new VqsModelNodeHost(this, host); });
}

void VqsModelNodeEnterprise::LoadPacks(int mode)
{
    const PxVQEnterprisePtr enterprise = GetEnterprise();
    if (!enterprise)
        return;
    // The views told of the nodes take the notices in once, after the last.
    const VqsViewsSortBatch sorts;
    VqsLoadNodeList<VqsModelNodePack, PxVQPackInformationPtr>(
        *this, m_packs, mode, VqsKnownChild::Refresh,
        [&](PxTypedList<PxVQPackInformationPtr>& packs) { enterprise->GetListOfPackInformations(packs); },
        [this](const PxVQPackInformationPtr& pack) { return new VqsModelNodePack(this, pack); });
}

void VqsModelNodeEnterprise::GetSystemNodes(CObList& out) const { m_systems.AppendTo(out); }

void VqsModelNodeEnterprise::GetPresentSystems(PxTypedList<PxVQSystemPtr>& out) const
{
    std::vector<PxObjectPtr> systems;
    for (POSITION pos = m_systems.GetHeadPosition(); pos;) {
        if (const PxVQSystemPtr system = m_systems.GetNext(pos)->GetSystem())
            systems.push_back(system);
    }
    const std::vector<bool> present = PxObject::ArePresent(systems);
    for (std::size_t index = 0; index < systems.size(); ++index) {
        if (present[index])
            out.AddTail(PxVQSystemPtr(systems[index]));
    }
}

void VqsModelNodeEnterprise::GetHostNodes(CObList& out) const { m_hosts.AppendTo(out); }

void VqsModelNodeEnterprise::GetPackNodes(CObList& out) const { m_packs.AppendTo(out); }

VqsModelNodeSystem* VqsModelNodeEnterprise::FindSystemNode(const PxObjectPtr& system) const
{
    return VqsFindChildByObject(*this, m_systems, system);
}

VqsModelNodeHost* VqsModelNodeEnterprise::FindHostNode(const PxObjectPtr& host) const
{
    return VqsFindChildByObject(*this, m_hosts, host);
}

VqsModelNodePack* VqsModelNodeEnterprise::FindPackNode(const PxObjectPtr& pack) const
{
    return VqsFindChildByObject(*this, m_packs, pack);
}

VqsModelNodeSystem* VqsModelNodeEnterprise::FindOrCreateSystemNode(const PxVQSystemPtr& system, bool notify,
                                                                  VqsModelNodeSystem* after)
{
    return VqsFindOrCreateChild(this, m_systems, system, notify, after);
}

VqsModelNodeHost* VqsModelNodeEnterprise::FindOrCreateHostNode(const PxVQHostInformationPtr& host, bool notify,
                                                              VqsModelNodeHost* after)
{
    return VqsFindOrCreateChild(this, m_hosts, host, notify, after);
}

VqsModelNodePack* VqsModelNodeEnterprise::FindOrCreatePackNode(const PxVQPackInformationPtr& pack, bool notify,
                                                              VqsModelNodePack* after)
{
    return VqsFindOrCreateChild(this, m_packs, pack, notify, after);
}

VqsModelNodeEnterprise* VqsModelNodeEnterprise::LockRoot(VqsLockBag& bag)
{
    try {
        if (bag.Contains(this))
            return this;
        if (!bag.LockNode(this))
            return nullptr;
        Refresh();
        return this;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ENTERPRISE, error);
        return nullptr;
    }
}

VqsModelNodeHost* VqsModelNodeEnterprise::LockHostChild(VqsLockBag& bag, const PxVQHostInformationPtr& host)
{
    if (!LockRoot(bag))
        return nullptr;
    return VqsLockChild(bag, FindOrCreateHostNode(host, bag.ContainsObject(host)));
}

VqsModelNodePack* VqsModelNodeEnterprise::LockPackChild(VqsLockBag& bag, const PxVQPackInformationPtr& pack)
{
    if (!LockRoot(bag))
        return nullptr;
    return VqsLockChild(bag, FindOrCreatePackNode(pack, bag.ContainsObject(pack)));
}

VqsModelNodeSystem* VqsModelNodeEnterprise::LockSystemChild(VqsLockBag& bag, const PxVQSystemPtr& system)
{
    if (!LockRoot(bag))
        return nullptr;
    return VqsLockChild(bag, FindOrCreateSystemNode(system, bag.ContainsObject(system)));
}

VqsModelNodeCurConfig* VqsModelNodeEnterprise::LockCurConfigOfSystem(VqsLockBag& bag, const PxVQCurConfigPtr& config)
{
    if (!config)
        return nullptr;
    PxVQSystemPtr system;
    try {
        system = config->GetSystem();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CURRENT_CONFIG, error);
        return nullptr;
    }
    if (!VqsFoundOrToldGone(PxVQObjectPtr(config), system))
        return nullptr;
    VqsModelNodeSystem* systemNode = LockSystemChild(bag, system);
    return systemNode ? systemNode->LockCurConfigChild(bag, config) : nullptr;
}

namespace {

// Host types whose options name no packs the pack definition edits.
bool NamesNoEditedPacks(const VqsModelNodeOSet& optionSet)
{
    const int hostType = optionSet.GetOptionSet()->GetHostType();
    return hostType == 1 || hostType == 2;
}

// Locks the nodes of one rank in one call and reads them again in one read; `held` answers
// those still there. Only those another user changed tell the views. 0 when refused.
int LockRank(VqsLockBag& bag, CObList& nodes, std::vector<VqsModelNode*>& held)
{
    held.clear();
    if (nodes.IsEmpty())
        return 1;
    if (!bag.LockNodesTogether(nodes))
        return 0;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNode*>(nodes.GetNext(pos));
        if (bag.Contains(node))
            held.push_back(node);
    }
    VqsModelNode::RefreshTogether(held);
    return 1;
}

std::vector<PxObjectPtr> ObjectsOf(const std::vector<VqsModelNode*>& nodes)
{
    std::vector<PxObjectPtr> objects;
    for (const VqsModelNode* node : nodes) {
        if (const PxVQObjectPtr object = node->GetObject())
            objects.push_back(object);
    }
    return objects;
}

// Gathers the children of a list of each held node (`collect` loads the list and appends its
// children to `out`), the lists of the nodes read together and from the store, under the locks
// the nodes were just given.
template <class Node, class Collect>
void CollectChildrenOfRank(VqsModel* model, const std::vector<VqsModelNode*>& held, CObList& out, Collect collect)
{
    VqsListsAhead ahead = VqsListsAhead::ReadingAgain(held);
    const VqsListsAheadScope scope(model, ahead);
    for (VqsModelNode* node : held)
        collect(*static_cast<Node*>(node), out);
}

constexpr const char* kSegmentClass = "PxVQBSSoftLink";

// The records a use check reads ahead first: what it holds of them follows a chunk, not every
// system's options, and a pack the first chunks name is found without reading the rest. Each
// chunk after is twice the one before, so that its round trips grow with the log of the records.
constexpr std::size_t kFirstRecordsChunk = 2000;

// Whether one of the records of a chunk names one of the packs; it stops at the first that
// does. The options whose defaults come from the record's segment or option set ask after
// them, and the segment's records, again and again: they are read once for the chunk. An
// element link is asked only for its owner, its segment; its own data and records are not read.
bool ChunkNamesPack(const std::vector<VqsModelNode*>& records, const VqsPackSpecList& packSpecs)
{
    const std::vector<PxObjectPtr> objects = ObjectsOf(records);
    PxObject::ReadAttributesAhead(objects);
    const PxReferencesAhead owners(objects, {"softLink", "optionSet"},
                                   {"softLink", PxOptionRecords::kRole, kSegmentClass});
    std::vector<PxObjectPtr> segments = PxObject::AttributeObjectsOf(objects, "softLink");
    std::erase_if(segments, [](const PxObjectPtr& link) { return !link || !link->_IsKindOf(kSegmentClass); });
    PxObject::ReadAttributesAhead(segments);
    for (VqsModelNode* record : records) {
        VqsPackSpecList named;
        static_cast<VqsModelNodeOption*>(record)->CollectPacks(named);
        for (POSITION pos = named.GetHeadPosition(); pos;) {
            if (VqsPackSpecsName(packSpecs, named.GetNext(pos).name.GetString()))
                return true;
        }
    }
    return false;
}

// Whether one of the records names one of the packs, read a chunk at a time up to the chunk
// that names one.
bool RecordsNamePack(const std::vector<VqsModelNode*>& records, const VqsPackSpecList& packSpecs)
{
    std::size_t chunkSize = kFirstRecordsChunk;
    for (std::size_t first = 0; first < records.size(); first += chunkSize, chunkSize *= 2) {
        const std::size_t last = std::min(records.size(), first + chunkSize);
        const std::vector<VqsModelNode*> chunk(records.begin() + static_cast<std::ptrdiff_t>(first),
                                               records.begin() + static_cast<std::ptrdiff_t>(last));
        if (ChunkNamesPack(chunk, packSpecs))
            return true;
    }
    return false;
}

} // namespace

// A rank of the lock order at a time, each rank's lists read together under the locks of the
// rank above it: a walk down one system's options would hold an option record while it waits
// for the next option set, and a read a list would cost a round trip an object.
int VqsModelNodeEnterprise::LockSystemsForPack(int& found, VqsLockBag& bag, const VqsPackSpecList& packSpecs)
{
    found = 0;
    try {
        // The views told of what another user changed sort once, after the last notice.
        const VqsViewsSortBatch sorts;
        if (!bag.LockNode(this))
            return 0;
        Refresh();
        LoadSystems(VqsLoadReread);
        CObList systems;
        GetSystemNodes(systems);
        std::vector<VqsModelNode*> held;
        if (!LockRank(bag, systems, held))
            return 0;
        CObList configs;
        CollectChildrenOfRank<VqsModelNodeSystem>(m_pModel, held, configs, [](VqsModelNodeSystem& system, CObList& out) {
            system.AppendCurConfig(out);
        });
        if (!LockRank(bag, configs, held))
            return 0;
        CObList optionSets;
        CollectChildrenOfRank<VqsModelNodeConfig>(m_pModel, held, optionSets, [](VqsModelNodeConfig& config, CObList& out) {
            config.LoadOptionSets(VqsLoadCached);
            config.GetOptionSetNodes(out);
        });
        if (!LockRank(bag, optionSets, held))
            return 0;
        PxObject::ReadAttributesAhead(ObjectsOf(held));
        std::erase_if(held, [](VqsModelNode* node) { return NamesNoEditedPacks(*static_cast<VqsModelNodeOSet*>(node)); });
        CObList records;
        CollectChildrenOfRank<VqsModelNodeOSet>(m_pModel, held, records, [](VqsModelNodeOSet& optionSet, CObList& out) {
            optionSet.BuildOptionNodes(VqsLoadCached);
            optionSet.GetOptionNodes(out);
        });
        if (!LockRank(bag, records, held))
            return 0;
        found = RecordsNamePack(held, packSpecs) ? 1 : 0;
        return 1;
    } catch (const VqReportableException& error) {
        bag.Release();
        ShowErrorById(IDS_CANNOT_CHECK_PACK_USAGE, error);
        return 0;
    }
}

VqsModelNode* VqsModelNodeEnterprise::FindNode(const PxObjectPtr& object)
{
    if (!object)
        return nullptr;
    if (GetObject() && GetObject()->IsSameOid(object))
        return this;
    return m_pModel->LookupNode(object);
}

bool VqsModelNodeEnterprise::FindHostByName(const char* name, const VqsModelNode* skip)
{
    // Hosts never loaded into this model would let a duplicate name through. When they
    // cannot be read, the hosts already loaded are all there is to compare with.
    try {
        LoadHosts(VqsLoadCached);
    } catch (const VqReportableException& error) {
        if (VqsIsLostConnection(error))
            throw;
    }
    // The hosts' presence is read together: one read however many hosts the enterprise has.
    std::vector<PxObjectPtr> hosts;
    for (POSITION pos = m_hosts.GetHeadPosition(); pos;) {
        const VqsModelNodeHost* host = m_hosts.GetNext(pos);
        if (host == skip)
            continue;
        if (const PxVQHostInformationPtr information = host->GetHostInformation())
            hosts.push_back(information);
    }
    const std::vector<bool> present = PxObject::ArePresent(hosts);
    for (std::size_t index = 0; index < hosts.size(); ++index) {
        if (!present[index])
            continue;
        const CString hostName = PxVQHostInformationPtr(hosts[index])->GetName();
        if (!hostName.IsEmpty() && _mbsicmp(hostName.GetString(), name ? name : "") == 0)
            return true;
    }
    return false;
}

void VqsModelNodeEnterprise::LoadChildren(int mode)
{
    if (!GetEnterprise())
        return;
    LoadHosts(mode);
    LoadPacks(mode);
    LoadSystems(mode);
}

void VqsModelNodeEnterprise::GetChildren(CObList& out)
{
    m_systems.AppendTo(out);
    m_hosts.AppendTo(out);
    m_packs.AppendTo(out);
}

void VqsModelNodeEnterprise::RemoveChild(VqsModelNode* child)
{
    if (child)
        m_systems.RemoveChild(child) || m_hosts.RemoveChild(child) || m_packs.RemoveChild(child);
}

void VqsModelNodeEnterprise::CountHostUsage(const char* hostName, int& inGenSets, int& inOldConfigs)
{
    LoadSystems(VqsLoadCached);
    for (POSITION pos = m_systems.GetHeadPosition(); pos;)
        m_systems.GetNext(pos)->CountHostUsage(hostName, inGenSets, inOldConfigs);
}

void VqsModelNodeEnterprise::CountPackUsage(const char* packName, int& inCurrent, int& inOld)
{
    LoadSystems(VqsLoadCached);
    for (POSITION pos = m_systems.GetHeadPosition(); pos;)
        m_systems.GetNext(pos)->CountPackUsage(packName, inCurrent, inOld);
}

int VqsModelNodeEnterprise::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    if (!bag.LockNode(this))
        return 0;
    if (target && !target->_IsKindOf("PxVQHostInformation"))
        return 1;
    // The views told of the packs and their data loaded here take them in once, and the data
    // lists not loaded yet are read together.
    const VqsViewsSortBatch sorts;
    LoadPacks(VqsLoadCached);
    CObList packs;
    GetPackNodes(packs);
    std::vector<VqsModelNode*> unloaded;
    for (POSITION pos = packs.GetHeadPosition(); pos;) {
        auto* pack = static_cast<VqsModelNodePack*>(packs.GetNext(pos));
        if (!pack->AssociationsLoaded())
            unloaded.push_back(pack);
    }
    VqsModelNode::LoadChildrenOf(unloaded, VqsLoadCached);
    for (POSITION pos = packs.GetHeadPosition(); pos;) {
        if (!static_cast<VqsModelNode*>(packs.GetNext(pos))->LockPath(bag, target))
            return 0;
    }
    return 1;
}
