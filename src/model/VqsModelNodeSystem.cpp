/*
 * Keeps the model nodes of a system and of its configurations. A system node holds one list for
 * its current configuration and one for its previous ones. A configuration node holds a list of
 * business-segment links and a list of option sets. Each list is loaded lazily according to
 * `mode`, from lists read ahead for several peer nodes when those are available. The current and
 * previous configuration subclasses differ only in how they read their option sets. Find-or-create
 * and lock helpers add single nodes to a lock bag. `LockPath` locks from the root downward and
 * stops at the level of the target's kind. The usage counters load cached children first and then
 * descend through configurations, option sets and options.
 */
#include "model/VqsModelNodeSystem.h"

#include "model/VqsGenSetsOfHost.h"
#include "model/VqsLockBag.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "proxy/VqException.h"
#include "shell/VqsSortBatch.h"
#include "win/MbString.h"

VqsModelNodeSystem::VqsModelNodeSystem(VqsModelNode* parent, const PxVQSystemPtr& system)
    : VqsModelNode(parent, system)
{
}

VqsModelNodeSystem::~VqsModelNodeSystem()
{
    // The lists own their nodes, so deleting them here frees every configuration node along with
    // its own children.
    m_curConfig.DeleteAll();
    m_oldConfigs.DeleteAll();
}

void VqsModelNodeSystem::LoadCurConfig(int mode)
{
    const PxVQSystemPtr system = GetSystem();
    // Returns early when there is no system object, or when the list's loaded state and `mode` let
    // the list be kept as it is.
    if (!system || VqsKeepsLoadedList(*this, m_curConfig, mode))
        return;
    PxTypedList<PxVQCurConfigPtr> current;
    VqsReadChildList(*this, VqsListsAhead::CurConfig, current, [&](PxTypedList<PxVQCurConfigPtr>& list) {
        // The read-ahead fallback yields at most one entry, and nothing at all when the system has
        // no current configuration.
        if (const PxVQCurConfigPtr config = system->GetCurConfig())
            list.AddTail(config);
    });
    // Without this step, a node for an earlier current configuration stays in the list next to a
    // newly added one.
    if (VqsDropsVanished(mode))
        VqsRemoveVanishedNodes(*this, m_curConfig, current);
    // A node is added only for the list's head, and only when no node already wraps that object,
    // so repeated loads never duplicate it.
    if (!current.IsEmpty() && !VqsFindChildByObject(*this, m_curConfig, current.GetHead())) {
        auto* node = new VqsModelNodeCurConfig(this, current.GetHead());
        m_curConfig.AddTail(node);
        node->NotifyChanged();
    }
    // The list is marked loaded even when no configuration was found.
    m_curConfig.loaded = 1;
}

void VqsModelNodeSystem::LoadOldConfigs(int mode)
{
    const PxVQSystemPtr system = GetSystem();
    if (!system)
        return;
    // `FollowListOrder` keeps the nodes in the order the stored list gives them, rather than
    // appending new ones at the tail.
    VqsLoadNodeList<VqsModelNodeOldConfig, PxVQOldConfigPtr>(
        *this, m_oldConfigs, mode, VqsKnownChild::FollowListOrder,
        [&](PxTypedList<PxVQOldConfigPtr>& configs) {
            VqsReadChildList(*this, VqsListsAhead::OldConfigs, configs,
                             [&](auto& list) { system->GetListOfOldConfigs(list); });
        },
        [this](const PxVQOldConfigPtr& config) { return new VqsModelNodeOldConfig(this, config); });
}

void VqsModelNodeSystem::GetConfigNodes(CObList& out) const
{
    // The current configuration comes first, then the previous ones; `FindConfigNode` searches in
    // the same order.
    m_curConfig.AppendTo(out);
    m_oldConfigs.AppendTo(out);
}

VqsModelNodeConfig* VqsModelNodeSystem::FindConfigNode(const PxObjectPtr& config) const
{
    if (VqsModelNodeConfig* current = VqsFindChildByObject(*this, m_curConfig, config))
        return current;
    return VqsFindChildByObject(*this, m_oldConfigs, config);
}

VqsModelNodeCurConfig* VqsModelNodeSystem::FindOrCreateCurConfigNode(const PxVQCurConfigPtr& config, bool notify)
{
    // The typed null `after` selects the current-configuration node type for the template and
    // places a new node at the tail.
    return VqsFindOrCreateChild(this, m_curConfig, config, notify, static_cast<VqsModelNodeCurConfig*>(nullptr));
}

VqsModelNodeOldConfig* VqsModelNodeSystem::FindOrCreateOldConfigNode(const PxVQOldConfigPtr& config, bool notify,
                                                                    VqsModelNodeOldConfig* after)
{
    return VqsFindOrCreateChild(this, m_oldConfigs, config, notify, after);
}

VqsModelNodeCurConfig* VqsModelNodeSystem::LockCurConfigChild(VqsLockBag& bag, const PxVQCurConfigPtr& config)
{
    // A node made here is announced only when the bag already holds its object.
    return VqsLockChild(bag, FindOrCreateCurConfigNode(config, bag.ContainsObject(config)));
}

VqsModelNodeOldConfig* VqsModelNodeSystem::LockOldConfigChild(VqsLockBag& bag, const PxVQOldConfigPtr& config)
{
    return VqsLockChild(bag, FindOrCreateOldConfigNode(config, bag.ContainsObject(config)));
}

void VqsModelNodeSystem::AppendCurConfig(CObList& out)
{
    LoadCurConfig(VqsLoadCached);
    m_curConfig.AppendTo(out);
}

void VqsModelNodeSystem::CountPackUsage(const char* packName, int& inCurrent, int& inOld)
{
    // Children are loaded from cache so that the count covers configurations not yet shown, then
    // each configuration node adds its own uses.
    LoadChildren(VqsLoadCached);
    CObList configs;
    GetConfigNodes(configs);
    for (POSITION pos = configs.GetHeadPosition(); pos;)
        static_cast<VqsModelNode*>(configs.GetNext(pos))->CountPackUsage(packName, inCurrent, inOld);
}

void VqsModelNodeSystem::LoadChildren(int mode)
{
    LoadCurConfig(mode);
    LoadOldConfigs(mode);
}

void VqsModelNodeSystem::GetChildren(CObList& out) { GetConfigNodes(out); }

void VqsModelNodeSystem::ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const
{
    ReadCurConfigsAhead(peers, ahead);
    ahead.Read(VqsListsAhead::OldConfigs, peers, &PxVQSystem::OldConfigsOf);
}

void VqsModelNodeSystem::ReadCurConfigsAhead(const std::vector<VqsModelNode*>& systems, VqsListsAhead& ahead)
{
    // Each system gets a list of zero or one configuration. For example, systems s1 and s2 whose
    // current configurations come back as c1 and null give the lists [[c1], []].
    ahead.Read(VqsListsAhead::CurConfig, systems, [](const std::vector<PxObjectPtr>& objects) {
        std::vector<std::vector<PxObjectPtr>> lists;
        for (const PxObjectPtr& config : PxVQSystem::CurConfigsOf(objects))
            lists.push_back(config ? std::vector<PxObjectPtr>{config} : std::vector<PxObjectPtr>{});
        return lists;
    });
}

void VqsModelNodeSystem::RemoveChild(VqsModelNode* child)
{
    if (child)
        m_curConfig.RemoveChild(child) || m_oldConfigs.RemoveChild(child);
}

void VqsModelNodeSystem::CountHostUsage(const char* hostName, int& inGenSets, int& inOldConfigs)
{
    LoadChildren(VqsLoadCached);
    for (POSITION pos = m_curConfig.GetHeadPosition(); pos;)
        m_curConfig.GetNext(pos)->CountHostUsage(hostName, inGenSets, inOldConfigs);
    for (POSITION pos = m_oldConfigs.GetHeadPosition(); pos;)
        m_oldConfigs.GetNext(pos)->CountHostUsage(hostName, inGenSets, inOldConfigs);
}

int VqsModelNodeSystem::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // When the target belongs to this node, the root's path to it is locked first, so the higher
    // nodes are held before this one.
    if (VqsIsOwnObject(*this, target) && !GetRoot()->LockPath(bag, target))
        return 0;
    if (!bag.LockNode(this))
        return 0;
    // A configuration target ends the walk here; locking its node is left to the configuration's
    // own `LockPath`.
    if (VqsGoneFromPath(bag, this) || (target && target->_IsKindOf("PxVQConfig")))
        return 1;
    LoadCurConfig(VqsLoadCached);
    LoadOldConfigs(VqsLoadCached);
    CObList configs;
    GetChildren(configs);
    return VqsLockPaths(configs, bag, target);
}

VqsModelNodeConfig::VqsModelNodeConfig(VqsModelNode* parent, const PxVQConfigPtr& config)
    : VqsModelNode(parent, config)
{
}

VqsModelNodeConfig::~VqsModelNodeConfig()
{
    m_bsLinks.DeleteAll();
    m_optionSets.DeleteAll();
}

void VqsModelNodeConfig::LoadBSLinks(int mode)
{
    const PxVQConfigPtr config = GetConfig();
    if (!config)
        return;
    VqsLoadNodeList<VqsModelNodeBSLink, PxVQBSSoftLinkPtr>(
        *this, m_bsLinks, mode, VqsKnownChild::FollowListOrder,
        [&](PxTypedList<PxVQBSSoftLinkPtr>& links) {
            VqsReadChildList(*this, VqsListsAhead::BSLinks, links,
                             [&](auto& list) { config->GetListOfBSSoftLinks(list); });
        },
        [this](const PxVQBSSoftLinkPtr& link) { return new VqsModelNodeBSLink(this, link); });
}

namespace {

VqsModelNodeOSet* CreateOptionSetNode(VqsModelNode* parent, const PxVQOptionSetPtr& optionSet)
{
    // The conversion gives a non-null pointer only for a generate set, so generate sets get the
    // specialised node and every other option set gets the plain one.
    if (const PxVQGenSetPtr genSet{optionSet})
        return new VqsModelNodeGenSet(parent, genSet);
    return new VqsModelNodeOSet(parent, optionSet);
}

} // namespace

void VqsModelNodeConfig::LoadOptionSets(int mode)
{
    if (!GetConfig())
        return;
    // The views told of the sets take the notices in once, after the last.
    const VqsViewsSortBatch sorts;
    VqsLoadNodeList<VqsModelNodeOSet, PxVQOptionSetPtr>(
        *this, m_optionSets, mode, VqsKnownChild::Refresh,
        [&](PxTypedList<PxVQOptionSetPtr>& optionSets) {
            VqsReadChildList(*this, VqsListsAhead::OptionSets, optionSets, [&](auto& list) { ReadOptionSets(list); });
        },
        [this](const PxVQOptionSetPtr& optionSet) { return CreateOptionSetNode(this, optionSet); });
    // A previous configuration without its option set is read again at the next load.
    if (m_optionSets.IsEmpty() && dynamic_cast<VqsModelNodeOldConfig*>(this))
        m_optionSets.loaded = 0;
}

VqsModelNodeOSet* VqsModelNodeConfig::AddOptionSetNode(const PxVQOptionSetPtr& optionSet, bool notify, bool refresh)
{
    // A null option set makes no node and returns null, whatever `notify` and `refresh` say.
    if (!optionSet)
        return nullptr;
    if (VqsModelNodeOSet* node = VqsFindChildByObject(*this, m_optionSets, optionSet)) {
        if (refresh)
            node->Refresh();
        return node;
    }
    VqsModelNodeOSet* node = CreateOptionSetNode(this, optionSet);
    m_optionSets.AddTail(node);
    if (notify)
        node->NotifyChanged();
    return node;
}

VqsModelNodeBSLink* VqsModelNodeConfig::AddBSLinkNode(const PxVQBSSoftLinkPtr& link, bool notify, VqsModelNodeBSLink* after)
{
    return VqsFindOrCreateChild(this, m_bsLinks, link, notify, after);
}

VqsModelNodeBSLink* VqsModelNodeConfig::LockBSLinkChild(VqsLockBag& bag, const PxVQBSSoftLinkPtr& link)
{
    return VqsLockChild(bag, AddBSLinkNode(link, bag.ContainsObject(link)));
}

VqsModelNodeOSet* VqsModelNodeConfig::LockOptionSetChild(VqsLockBag& bag, const PxVQOptionSetPtr& optionSet)
{
    return VqsLockChild(bag, AddOptionSetNode(optionSet, bag.ContainsObject(optionSet), false));
}

VqsModelNodeGenSet* VqsModelNodeConfig::LockGenSetChild(VqsLockBag& bag, const PxVQOptionSetPtr& optionSet)
{
    return dynamic_cast<VqsModelNodeGenSet*>(LockOptionSetChild(bag, optionSet));
}

void VqsModelNodeConfig::GetBSLinkNodes(CObList& out) const { m_bsLinks.AppendTo(out); }

void VqsModelNodeConfig::GetOptionSetNodes(CObList& out) const { m_optionSets.AppendTo(out); }

void VqsModelNodeConfig::GetGenSetNodes(CObList& out) const
{
    for (POSITION pos = m_optionSets.GetHeadPosition(); pos;) {
        // Option sets that are not generate sets fail the cast and are skipped.
        if (auto* genSet = dynamic_cast<VqsModelNodeGenSet*>(m_optionSets.GetNext(pos)))
            out.AddTail(genSet);
    }
}

std::vector<VqsModelNodeOSet*> VqsModelNodeConfig::PresentOptionSetNodes(int mode)
{
    LoadOptionSets(mode);
    std::vector<VqsModelNodeOSet*> nodes;
    std::vector<PxObjectPtr> objects;
    // Nodes whose option-set object is null are left out before the presence check, so `present`
    // lines up index for index with `nodes` and `objects`.
    for (POSITION pos = m_optionSets.GetHeadPosition(); pos;) {
        VqsModelNodeOSet* node = m_optionSets.GetNext(pos);
        if (const PxVQOptionSetPtr optionSet = node->GetOptionSet()) {
            nodes.push_back(node);
            objects.push_back(optionSet);
        }
    }
    // Example: nodes A, B and C, where B has no object, give objects [a, c]; if presence comes
    // back [true, false], only A is returned and only a's attributes are read.
    const std::vector<bool> present = PxObject::ArePresent(objects);
    std::vector<VqsModelNodeOSet*> presentNodes;
    std::vector<PxObjectPtr> presentObjects;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (present[index]) {
            presentNodes.push_back(nodes[index]);
            presentObjects.push_back(objects[index]);
        }
    }
    PxObject::ReadAttributesAhead(presentObjects);
    return presentNodes;
}

VqsModelNodeBSLink* VqsModelNodeConfig::FindBSLinkNode(const PxObjectPtr& link) const
{
    return VqsFindChildByObject(*this, m_bsLinks, link);
}

VqsModelNodeOSet* VqsModelNodeConfig::FindOptionSetNode(const PxObjectPtr& optionSet) const
{
    return VqsFindChildByObject(*this, m_optionSets, optionSet);
}

VqsModelNodeGenSet* VqsModelNodeConfig::FindGenSetNode(const PxObjectPtr& genSet) const
{
    return dynamic_cast<VqsModelNodeGenSet*>(VqsFindChildByObject(*this, m_optionSets, genSet));
}

void VqsModelNodeConfig::LoadChildren(int mode)
{
    LoadBSLinks(mode);
    LoadOptionSets(mode);
}

void VqsModelNodeConfig::GetChildren(CObList& out)
{
    m_bsLinks.AppendTo(out);
    m_optionSets.AppendTo(out);
}

void VqsModelNodeConfig::ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const
{
    ahead.Read(VqsListsAhead::BSLinks, peers, &PxVQConfig::BSSoftLinksOf);
    // This node's own `ReadOptionSetsOf` override reads the option sets for every peer, so the
    // peers are read as configurations of this node's kind.
    ahead.Read(VqsListsAhead::OptionSets, peers,
               [this](const std::vector<PxObjectPtr>& configs) { return ReadOptionSetsOf(configs); });
}

void VqsModelNodeConfig::RemoveChild(VqsModelNode* child)
{
    if (!child)
        return;
    // A child that is not a business-segment link is handed to the option-set list to remove.
    const POSITION link = m_bsLinks.PositionOf(child);
    if (!link) {
        m_optionSets.RemoveChild(child);
        return;
    }
    // Views are told before the link leaves the list, while the child is still reachable through
    // this node.
    child->NotifyViews();
    std::vector<VqsModelNode*> optionSets;
    for (POSITION pos = m_optionSets.GetHeadPosition(); pos;)
        optionSets.push_back(m_optionSets.GetNext(pos));
    // Option-set children that are no longer present are dropped once the link goes.
    VqsModelNode::DropAbsentChildrenOf(optionSets);
    m_bsLinks.RemoveAt(link);
    // The parent system is told about the change because the configuration's children changed.
    if (VqsModelNode* system = GetParent())
        system->NotifyChanged();
}

void VqsModelNodeConfig::CountHostUsage(const char* hostName, int& inGenSets, int& inOldConfigs)
{
    LoadOptionSets(VqsLoadCached);
    // One counter is chosen by the node's own kind: previous configurations add to `inOldConfigs`,
    // the current one to `inGenSets`.
    int& count = dynamic_cast<VqsModelNodeOldConfig*>(this) ? inOldConfigs : inGenSets;
    for (POSITION pos = m_optionSets.GetHeadPosition(); pos;) {
        auto* genSet = dynamic_cast<VqsModelNodeGenSet*>(m_optionSets.GetNext(pos));
        // Only generate sets can name a host, and the test between the set's host name and
        // `hostName` is left to `VqsGenSetNamesHost`.
        if (genSet && VqsGenSetNamesHost(genSet->GetGenSet()->GetHostName().GetString(), hostName))
            ++count;
    }
}

void VqsModelNodeConfig::CountPackUsage(const char* packName, int& inCurrent, int& inOld)
{
    LoadOptionSets(VqsLoadCached);
    int& count = dynamic_cast<VqsModelNodeOldConfig*>(this) ? inOld : inCurrent;
    for (POSITION pos = m_optionSets.GetHeadPosition(); pos;) {
        VqsModelNodeOSet* optionSet = m_optionSets.GetNext(pos);
        // Option nodes are built from cache before being listed, so that options not yet shown are
        // counted too.
        optionSet->BuildOptionNodes(VqsLoadCached);
        CObList options;
        optionSet->GetOptionNodes(options);
        for (POSITION it = options.GetHeadPosition(); it;) {
            VqsPackSpecList named;
            static_cast<VqsModelNodeOption*>(options.GetNext(it))->CollectPacks(named);
            for (POSITION spec = named.GetHeadPosition(); spec;) {
                // Names are compared case-insensitively and multibyte-aware. Each matching spec
                // counts, so an option naming the pack twice adds two.
                if (_mbsicmp(named.GetNext(spec).name.GetString(), packName) == 0)
                    ++count;
            }
        }
    }
}

int VqsModelNodeConfig::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // When the target belongs to this configuration, the system node's path is locked first, which
    // keeps the top-down order.
    if (VqsIsOwnObject(*this, target) && !GetSystemNode()->LockPath(bag, target))
        return 0;
    if (!bag.LockNode(this))
        return 0;
    // A link target stops the walk before the links; that link's own node locks itself.
    if (VqsGoneFromPath(bag, this) || (target && target->_IsKindOf("PxVQBSSoftLink")))
        return 1;
    LoadBSLinks(VqsLoadCached);
    CObList links;
    GetBSLinkNodes(links);
    // Links are locked before option sets. A failure among the links returns 0 without touching
    // the option sets.
    if (!VqsLockPaths(links, bag, target))
        return 0;
    // An option-set target needs nothing beyond the links, so the option sets are locked only for
    // deeper targets or a null target.
    if (target && target->_IsKindOf("PxVQOptionSet"))
        return 1;
    LoadOptionSets(VqsLoadCached);
    CObList optionSets;
    GetOptionSetNodes(optionSets);
    return VqsLockPaths(optionSets, bag, target);
}

void VqsModelNodeCurConfig::ReadOptionSets(PxTypedList<PxVQOptionSetPtr>& optionSets) const
{
    // A current configuration yields its whole list of option sets.
    GetCurConfig()->GetListOfOptionSets(optionSets);
}

std::vector<std::vector<PxObjectPtr>> VqsModelNodeCurConfig::ReadOptionSetsOf(
    const std::vector<PxObjectPtr>& configs) const
{
    return PxVQCurConfig::OptionSetsOf(configs);
}

std::vector<std::vector<PxObjectPtr>> VqsModelNodeOldConfig::ReadOptionSetsOf(
    const std::vector<PxObjectPtr>& configs) const
{
    return PxVQOldConfig::OptionSetsOf(configs);
}

void VqsModelNodeOldConfig::ReadOptionSets(PxTypedList<PxVQOptionSetPtr>& optionSets) const
{
    // A previous configuration holds at most one option set, so the list gets zero or one entry.
    if (const PxVQOptionSetPtr optionSet = GetOldConfig()->GetOptionSet())
        optionSets.AddTail(optionSet);
}
