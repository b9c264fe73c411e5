/*
 * Keeps a segment's link node in the model with three child lists (element links, report groups
 * and bundles), loads them from the repository, deletes links together with their option records,
 * and locks the paths a change needs. Element link nodes form two levels: a profile link with a
 * component is placed under its Ispec's node through m_pIspecNode, and that node lists it in
 * m_profiles. A node locks its own path by putting itself in the bag, its ancestors first when it
 * is the target itself, then children or dependent nodes chosen by the target's kind. Repository
 * failures during a walk are shown through GuardedWalk, and deletions run in a transaction whose
 * outcome is checked before any node is removed.
 */
#include "model/VqsModelNodeLink.h"

#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsNodeRef.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "model/VqsLockScope.h"
#include "model/VqsTransactionObject.h"
#include "proxy/PxLSEAssociation.h"
#include "proxy/PxLSEDataItem.h"
#include "proxy/PxLSEIspec.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Message ids handed to GuardedWalk, so a failed walk reports which kind of data could not be
// read.
const UINT IDS_CANNOT_ACCESS_SOME_DATA = 61698;
const UINT IDS_CANNOT_ACCESS_OPTION_SETS = 61642;
const UINT IDS_CANNOT_ACCESS_REPORT_IN_GROUP = 61733;
const UINT IDS_CANNOT_ACCESS_ELEMENT_ENTRIES = 61742;
const UINT IDS_CANNOT_ACCESS_ISPECS_IN_BUNDLE = 61888;

// A node with no object, or a null target, never counts as the target; otherwise the oids decide.
bool IsTarget(const VqsModelNode* node, const PxVQObjectPtr& target)
{
    const PxVQObjectPtr own = node->GetObject();
    return own && target && own->IsSameOid(target);
}

// Runs a walk of a lock path; a repository failure is shown with the message and fails it.
template <class Walk>
int GuardedWalk(UINT messageId, Walk walk)
{
    // Only VqReportableException is caught here, and any other exception passes on. The walk's own
    // result is returned, or 0 after the message is shown.
    try {
        return walk();
    } catch (const VqReportableException& error) {
        ShowErrorById(messageId, error);
        return 0;
    }
}

// The option records of the links, read together while the links are there.
void AppendOptionRecords(const std::vector<PxVQSoftLinkPtr>& links, PxTypedList<PxOptionsPtr>& records)
{
    // Null links are left out before the batch read, and the records of every listed link are
    // appended one link after another.
    std::vector<PxObjectPtr> listed;
    for (const PxVQSoftLinkPtr& link : links)
        if (link)
            listed.push_back(link);
    for (const std::vector<PxObjectPtr>& own : PxVQSoftLink::AllOptionsOf(listed))
        for (const PxObjectPtr& record : own)
            records.AddTail(PxOptionsPtr(record));
}

// The Ispec bundle data of the entry nodes still present: an entry another user deleted has no
// link to lock, and the step's check of the bundle tells what changed.
std::vector<PxObjectPtr> PresentEntriesOf(const CObList& entries)
{
    // Every entry's data is checked in one ArePresent call, whose flags are indexed in the same
    // order as data.
    std::vector<PxObjectPtr> data;
    for (POSITION pos = entries.GetHeadPosition(); pos;)
        data.push_back(static_cast<VqsModelNodeIspecBundleData*>(entries.GetNext(pos))->GetIspecBundleData());
    const std::vector<bool> present = PxObject::ArePresent(data);
    std::vector<PxObjectPtr> there;
    for (std::size_t at = 0; at < data.size(); ++at)
        if (present[at])
            there.push_back(data[at]);
    return there;
}

} // namespace

// The node owns every child in its three lists and deletes them all with itself.
VqsModelNodeBSLink::~VqsModelNodeBSLink()
{
    m_reportGroups.DeleteAll();
    m_bundles.DeleteAll();
    m_elementLinks.DeleteAll();
}

// The parent is cast without a check: a segment link node is created only under a config node.
VqsModelNodeConfig* VqsModelNodeBSLink::GetConfigNode() const { return static_cast<VqsModelNodeConfig*>(GetParent()); }

VqsModelNodeElementLink* VqsModelNodeBSLink::CreateElementLinkNode(const PxVQElementSoftLinkPtr& link,
                                                                   VqsModelNodeElementLink* ispec)
{
    // The node is registered in m_elementLinks under its link; a non-null ispec places it under
    // that node through the constructor.
    auto* node = new VqsModelNodeElementLink(this, link, ispec);
    m_elementLinks.SetAt(link, node);
    return node;
}

void VqsModelNodeBSLink::DropVanishedElementLinks(const PxTypedList<PxVQElementSoftLinkPtr>& links)
{
    // The handles of the listed links are gathered so each loaded node can be tested in constant
    // time.
    std::unordered_set<PxHandle> listed;
    listed.reserve(static_cast<std::size_t>(links.GetCount()));
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr& link =
            links.CList<PxVQElementSoftLinkPtr, const PxVQElementSoftLinkPtr&>::GetNext(pos);
        if (link)
            listed.insert(link->GetHandle());
    }
    // Vanished nodes are collected first and removed afterwards, so RemoveChild never changes
    // m_elementLinks while it is being walked.
    std::vector<VqsModelNodeElementLink*> gone;
    for (POSITION pos = m_elementLinks.GetHeadPosition(); pos;) {
        VqsModelNodeElementLink* node = m_elementLinks.GetNext(pos);
        if (!listed.contains(node->GetObject()->GetHandle()))
            gone.push_back(node);
    }
    for (VqsModelNodeElementLink* node : gone) {
        RemoveChild(node);
        delete node;
    }
}

void VqsModelNodeBSLink::LoadElementLinks(int mode)
{
    // Nothing is read without a segment link, or when VqsKeepsLoadedList lets the loaded list
    // stand for this mode.
    const PxVQBSSoftLinkPtr bsLink = GetBSSoftLink();
    if (!bsLink || VqsKeepsLoadedList(*this, m_elementLinks, mode))
        return;
    PxTypedList<PxVQElementSoftLinkPtr> links;
    // Reads under the ElementLinks key, the same one that ReadChildListsAhead fills for this
    // node's peers.
    VqsReadChildList(*this, VqsListsAhead::ElementLinks, links,
                     [&](auto& list) { bsLink->GetListOfElementSoftLinks(list); });
    if (VqsDropsVanished(mode))
        DropVanishedElementLinks(links);
    // The first read of a segment tells the views nothing: they show what they find.
    const bool firstLoad = m_elementLinks.IsEmpty();
    // Profile links are gathered and their components read in one call; read is parallel to
    // profiles, and a null entry means the profile has no component.
    std::vector<PxObjectPtr> profiles;
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr& link =
            links.CList<PxVQElementSoftLinkPtr, const PxVQElementSoftLinkPtr&>::GetNext(pos);
        if (link && PxVQProfileSoftLinkPtr{link})
            profiles.push_back(link);
    }
    // Keyed by the profile link's raw pointer, so the next pass over the same list can find it.
    std::unordered_map<const PxObject*, PxVQIspecSoftLinkPtr> components;
    const std::vector<PxObjectPtr> read = VqsComponentsOfProfiles(*this, profiles);
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (read[i])
            components.emplace(profiles[i].get(), PxVQIspecSoftLinkPtr(read[i]));
    std::vector<std::pair<PxVQElementSoftLinkPtr, PxVQIspecSoftLinkPtr>> profilesOfIspecs;
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr& link =
            links.CList<PxVQElementSoftLinkPtr, const PxVQElementSoftLinkPtr&>::GetNext(pos);
        // SQL script links get no node.
        if (!link || link->_IsA("PxVQSQLScriptSoftLink"))
            continue;
        if (auto component = components.find(link.get()); component != components.end()) {
            profilesOfIspecs.emplace_back(link, component->second);
            continue;
        }
        // On a first load nodes are created silently; later, existing links are skipped and only
        // new nodes notify the views.
        if (firstLoad)
            CreateElementLinkNode(link);
        else
            AddElementLinkNode(link, true);
    }
    for (const auto& [profile, ispec] : profilesOfIspecs) {
        // A profile whose Ispec has no node here gets no node of its own.
        VqsModelNodeElementLink* ispecNode = m_elementLinks.FindByObject(ispec);
        if (!ispecNode)
            continue;
        if (firstLoad)
            CreateElementLinkNode(profile, ispecNode);
        else
            AddElementLinkNodeIfMissing(ispecNode, profile, true);
    }
    // Marks the list loaded, so later cached loads can keep it.
    m_elementLinks.loaded = 1;
}

VqsModelNodeElementLink* VqsModelNodeBSLink::AddElementLinkNode(const PxVQElementSoftLinkPtr& link, bool notify)
{
    // An existing node is looked up before the null check and returned as it is.
    if (VqsModelNodeElementLink* node = m_elementLinks.FindByObject(link))
        return node;
    if (!link)
        return nullptr;
    VqsModelNodeElementLink* node = CreateElementLinkNode(link);
    if (notify)
        node->NotifyChanged();
    return node;
}

// An existing node is returned unchanged and keeps its placement, because placement is set only
// when a node is created.
VqsModelNodeElementLink* VqsModelNodeBSLink::AddElementLinkNodeIfMissing(
    VqsModelNodeElementLink* ispec, const PxVQElementSoftLinkPtr& link, bool notify)
{
    if (VqsModelNodeElementLink* node = m_elementLinks.FindByObject(link))
        return node;
    if (!link)
        return nullptr;
    VqsModelNodeElementLink* node = CreateElementLinkNode(link, ispec);
    if (notify)
        node->NotifyChanged();
    return node;
}

void VqsModelNodeBSLink::LoadReportGroups(int mode)
{
    const PxVQBSSoftLinkPtr bsLink = GetBSSoftLink();
    if (!bsLink)
        return;
    // Report group nodes follow the repository list's order; new groups get a node from the
    // factory.
    VqsLoadNodeList<VqsModelNodeRepGroup, PxVQReportGroupPtr>(
        *this, m_reportGroups, mode, VqsKnownChild::FollowListOrder,
        [&](PxTypedList<PxVQReportGroupPtr>& groups) {
            VqsReadChildList(*this, VqsListsAhead::ReportGroups, groups,
                             [&](auto& list) { bsLink->GetListOfReportGroups(list); });
        },
        [this](const PxVQReportGroupPtr& group) { return new VqsModelNodeRepGroup(this, group); });
}

void VqsModelNodeBSLink::LoadBundles(int mode)
{
    const PxVQBSSoftLinkPtr bsLink = GetBSSoftLink();
    if (!bsLink)
        return;
    VqsLoadNodeList<VqsModelNodeBundle, PxVQBundlePtr>(
        *this, m_bundles, mode, VqsKnownChild::FollowListOrder,
        [&](PxTypedList<PxVQBundlePtr>& bundles) {
            VqsReadChildList(*this, VqsListsAhead::Bundles, bundles,
                             [&](auto& list) { bsLink->GetListOfBundles(list); });
        },
        [this](const PxVQBundlePtr& bundle) { return new VqsModelNodeBundle(this, bundle); });
}

VqsModelNodeRepGroup* VqsModelNodeBSLink::FindOrCreateReportGroupNode(const PxVQReportGroupPtr& group, bool notify,
                                                                     VqsModelNodeRepGroup* after)
{
    // Finds the group's node or makes one, placed after the given node and notifying the views
    // when asked.
    return VqsFindOrCreateChild(this, m_reportGroups, group, notify, after);
}

VqsModelNodeBundle* VqsModelNodeBSLink::FindOrCreateBundleNode(const PxVQBundlePtr& bundle, bool notify,
                                                              VqsModelNodeBundle* after)
{
    return VqsFindOrCreateChild(this, m_bundles, bundle, notify, after);
}

void VqsModelNodeBSLink::GetElementLinkNodes(CObList& out) const { m_elementLinks.AppendTo(out); }

void VqsModelNodeBSLink::GetReportGroupNodes(CObList& out) const { m_reportGroups.AppendTo(out); }

void VqsModelNodeBSLink::GetBundleNodes(CObList& out) const { m_bundles.AppendTo(out); }

VqsModelNodeElementLink* VqsModelNodeBSLink::FindElementLinkNode(const PxObjectPtr& link) const
{
    return m_elementLinks.FindByObject(link);
}

// Only segment soft links are looked up, among the config node's segment link nodes.
VqsModelNodeLink* VqsModelNodeBSLink::FindLinkNode(const PxVQSoftLinkPtr& link)
{
    VqsModelNodeConfig* config = GetConfigNode();
    if (!link || !config || !link->_IsKindOf("PxVQBSSoftLink"))
        return nullptr;
    return config->FindBSLinkNode(link);
}

// The siblings are every segment link node of the config, this one included, with the cached list
// loaded first.
void VqsModelNodeBSLink::GetSiblings(CObList& out)
{
    VqsModelNodeConfig* config = GetConfigNode();
    if (!config)
        return;
    config->LoadBSLinks(VqsLoadCached);
    config->GetBSLinkNodes(out);
}

// Sets updated to 1 when the segment link or any element link is flagged updated, but never clears
// it, so the caller starts it at 0. Returns 0 only when a node outside the bag cannot be taken
// over from other. Taken-over nodes are refreshed before their flag is read, and the walk stops at
// the first updated node.
int VqsModelNodeBSLink::LoadUpdatedElementLinks(int& updated, VqsLockBag& other, VqsLockBag& bag)
{
    const PxVQBSSoftLinkPtr bsLink = GetBSSoftLink();
    if (bsLink && bsLink->GetUpdatedFlag()) {
        updated = 1;
        return 1;
    }
    // Holds the lock scope on the application's link for the whole walk.
    VqsLockScope scope(VqsGetApp() ? VqsGetApp()->GetLink() : nullptr);
    LoadElementLinks(VqsLoadCached);
    for (POSITION pos = m_elementLinks.GetHeadPosition(); pos;) {
        VqsModelNodeElementLink* node = m_elementLinks.GetNext(pos);
        if (!bag.Contains(node)) {
            if (!bag.TakeOverNode(node, other))
                return 0;
            node->Refresh();
        }
        if (node->IsSoftLinkUpdated()) {
            updated = 1;
            break;
        }
    }
    return 1;
}

// The element links are listed straight from the repository rather than from loaded nodes, so a
// segment whose list was never loaded still loses every link's option records.
int VqsModelNodeBSLink::DeleteSoftLink(VqsModelNodeConfig* config, VqsModelNodeBSLink* link)
{
    if (!config || !link)
        return 0;
    // The element links, and the option records of all, go with the segment's link.
    std::vector<PxVQSoftLinkPtr> going{link->GetSoftLink()};
    PxTypedList<PxVQElementSoftLinkPtr> elementLinks;
    link->GetBSSoftLink()->GetListOfElementSoftLinks(elementLinks);
    for (POSITION pos = elementLinks.GetHeadPosition(); pos;)
        going.emplace_back(elementLinks.GetNext(pos));
    PxTypedList<PxOptionsPtr> records;
    // Read before the deletion, while the links and their option records are still there.
    AppendOptionRecords(going, records);
    {
        VqsTransactionObject transaction(link->GetObject());
        transaction.DeleteObject();
    }
    // The transaction object's scope has ended before its outcome is checked, and on failure every
    // node stays.
    if (!VqsTransaction::IsOk())
        return 0;
    // The model is taken before the link node is deleted, since it is reached through the node
    // tree.
    VqsModel* model = config->GetModel();
    config->RemoveChild(link);
    delete link;
    if (model)
        model->DropOptionNodes(records);
    return 1;
}

void VqsModelNodeBSLink::LoadChildren(int mode)
{
    if (!GetBSSoftLink())
        return;
    // Loads report groups, element links, then bundles; GetChildren lists the element links first.
    LoadReportGroups(mode);
    LoadElementLinks(mode);
    LoadBundles(mode);
}

void VqsModelNodeBSLink::GetChildren(CObList& out)
{
    m_elementLinks.AppendTo(out);
    m_reportGroups.AppendTo(out);
    m_bundles.AppendTo(out);
}

void VqsModelNodeBSLink::RemoveChild(VqsModelNode* child)
{
    // Stops at the first list that held the child.
    if (child)
        m_elementLinks.RemoveChild(child) || m_reportGroups.RemoveChild(child) || m_bundles.RemoveChild(child);
}

// One ContentsOf read per set of peers gives their element links, report groups and bundles
// together. The first Read moves out the element links, and the two later Reads ignore the links
// they are given and move the other lists out of contents, so these calls must keep this order.
void VqsModelNodeBSLink::ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const
{
    std::vector<PxVQBSSoftLink::Contents> contents;
    ahead.Read(VqsListsAhead::ElementLinks, peers, [&](const std::vector<PxObjectPtr>& links) {
        contents = PxVQBSSoftLink::ContentsOf(links);
        std::vector<std::vector<PxObjectPtr>> lists;
        for (PxVQBSSoftLink::Contents& content : contents)
            lists.push_back(std::move(content.elementLinks));
        return lists;
    });
    // take builds, for one member list of Contents, a reader that returns that list for every
    // peer.
    const auto take = [&](std::vector<PxObjectPtr> PxVQBSSoftLink::Contents::*list) {
        return [&contents, list](const std::vector<PxObjectPtr>&) {
            std::vector<std::vector<PxObjectPtr>> lists;
            for (PxVQBSSoftLink::Contents& content : contents)
                lists.push_back(std::move(content.*list));
            return lists;
        };
    };
    ahead.Read(VqsListsAhead::ReportGroups, peers, take(&PxVQBSSoftLink::Contents::reportGroups));
    ahead.Read(VqsListsAhead::Bundles, peers, take(&PxVQBSSoftLink::Contents::bundles));
    ahead.ReadComponentsOfProfiles();
}

void VqsModelNodeBSLink::OnRefreshed()
{
    // After the base refresh, the config's parent is refreshed as well, when there is one.
    VqsModelNode::OnRefreshed();
    VqsModelNodeConfig* config = GetConfigNode();
    if (config && config->GetParent())
        config->GetParent()->Refresh();
}

// When this link is the target, the config's path is locked first, so the root side comes before
// this node. A null target, or a node gone from the path, ends the walk after this node.
int VqsModelNodeBSLink::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    const bool ownLink = IsTarget(this, target);
    if (ownLink && GetConfigNode() && !GetConfigNode()->LockPath(bag, target))
        return 0;
    if (!bag.LockNode(this))
        return 0;
    if (!target || VqsGoneFromPath(bag, this))
        return 1;
    // A report group locks the element links its aliases name, and a bundle locks those of its
    // Ispec entries; both end the walk here.
    if (target->_IsKindOf("PxVQReportGroup"))
        return LockElementLinksOfReportGroup(bag, target);
    if (target->_IsKindOf("PxVQBundle"))
        return LockElementLinksOfBundle(bag, target);
    // An option set locks every element link and then returns 1, since it is neither this link, a
    // config nor a system.
    if (target->_IsKindOf("PxVQOptionSet") && !LockAllElementLinks(bag))
        return 0;
    if ((ownLink || target->_IsKindOf("PxVQConfig") || target->_IsKindOf("PxVQSystem")) &&
        !LockChildPaths(bag, target))
        return 0;
    // Only this link's own deletion or change also locks the config's option sets.
    if (ownLink && !LockOptionSetPaths(bag, target))
        return 0;
    return 1;
}

int VqsModelNodeBSLink::LockElementLinksOfReportGroup(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // No node for the group fails the lock.
    VqsModelNodeRepGroup* group = GetModel()->FindReportGroupNode(PxVQReportGroupPtr(target));
    if (!group)
        return 0;
    CObList aliases;
    // Aliases and element links are read under separate messages, so a failure names what could
    // not be read.
    if (!GuardedWalk(IDS_CANNOT_ACCESS_REPORT_IN_GROUP, [&] {
            group->LoadRepAliases(VqsLoadCached);
            group->GetRepAliasNodes(aliases);
            return 1;
        }))
        return 0;
    // A group with no aliases needs no element links loaded.
    if (aliases.IsEmpty())
        return 1;
    return GuardedWalk(IDS_CANNOT_ACCESS_ELEMENT_ENTRIES, [&] {
        LoadElementLinks(VqsLoadCached);
        for (POSITION pos = aliases.GetHeadPosition(); pos;) {
            auto* alias = static_cast<VqsModelNodeRepAlias*>(aliases.GetNext(pos));
            const PxVQReportSoftLinkPtr report = alias->GetReportAlias()->GetSoftLink();
            // Only aliases naming an element soft link matter, and links without a node are passed
            // over.
            if (!report || !report->_IsKindOf("PxVQElementSoftLink"))
                continue;
            VqsModelNodeElementLink* element = FindElementLinkNode(report);
            if (element && !bag.LockNode(element))
                return 0;
        }
        return 1;
    });
}

int VqsModelNodeBSLink::LockElementLinksOfBundle(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // No node for the bundle fails the lock.
    VqsModelNodeBundle* bundle = GetModel()->FindBundleNode(PxVQBundlePtr(target));
    if (!bundle)
        return 0;
    CObList entries;
    if (!GuardedWalk(IDS_CANNOT_ACCESS_ISPECS_IN_BUNDLE, [&] {
            bundle->LoadIspecBundleData(VqsLoadCached);
            bundle->GetIspecBundleDataNodes(entries);
            return 1;
        }))
        return 0;
    if (entries.IsEmpty())
        return 1;
    return GuardedWalk(IDS_CANNOT_ACCESS_ELEMENT_ENTRIES, [&] {
        LoadElementLinks(VqsLoadCached);
        // The entries' links are read together: a bundle may hold thousands.
        for (const PxObjectPtr& link : PxVQIspecBundleData::IspecInformationsOf(PresentEntriesOf(entries))) {
            const PxVQIspecSoftLinkPtr ispec(link);
            VqsModelNodeElementLink* element = ispec ? FindElementLinkNode(ispec) : nullptr;
            if (element && !bag.LockNode(element))
                return 0;
        }
        return 1;
    });
}

int VqsModelNodeBSLink::LockAllElementLinks(VqsLockBag& bag)
{
    // Profile nodes are in m_elementLinks too, so they are locked with the Ispecs.
    return GuardedWalk(IDS_CANNOT_ACCESS_ELEMENT_ENTRIES, [&] {
        LoadElementLinks(VqsLoadCached);
        for (POSITION pos = m_elementLinks.GetHeadPosition(); pos;) {
            if (!bag.LockNode(m_elementLinks.GetNext(pos)))
                return 0;
        }
        return 1;
    });
}

int VqsModelNodeBSLink::LockChildPaths(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // Each child locks its own path with the same target, and the first failure stops the walk.
    return GuardedWalk(IDS_CANNOT_ACCESS_SOME_DATA, [&] {
        LoadChildren(VqsLoadCached);
        CObList children;
        GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos;) {
            if (!static_cast<VqsModelNode*>(children.GetNext(pos))->LockPath(bag, target))
                return 0;
        }
        return 1;
    });
}

int VqsModelNodeBSLink::LockOptionSetPaths(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // Without a config there are no option sets, and the lock succeeds.
    VqsModelNodeConfig* config = GetConfigNode();
    if (!config)
        return 1;
    return GuardedWalk(IDS_CANNOT_ACCESS_OPTION_SETS, [&] {
        config->LoadOptionSets(VqsLoadCached);
        CObList optionSets;
        config->GetOptionSetNodes(optionSets);
        std::vector<VqsModelNodeOSet*> sets;
        for (POSITION pos = optionSets.GetHeadPosition(); pos;)
            sets.push_back(static_cast<VqsModelNodeOSet*>(optionSets.GetNext(pos)));
        // The option sets' paths are locked together through VqsModelNodeOSet::LockPaths.
        return VqsModelNodeOSet::LockPaths(bag, sets, target);
    });
}

VqsModelNodeElementLink::VqsModelNodeElementLink(VqsModelNode* parent, const PxVQElementSoftLinkPtr& link,
                                                 VqsModelNodeElementLink* ispec)
    : VqsModelNodeLink(parent, link)
{
    // Placement happens once, at creation.
    PlaceUnder(ispec);
}

VqsModelNodeElementLink::~VqsModelNodeElementLink()
{
    // Leaves its Ispec's profile list and clears its profiles' back pointers, so no node keeps a
    // pointer to this one once it is deleted.
    if (m_pIspecNode)
        m_pIspecNode->m_profiles.Unlink(this);
    for (POSITION pos = m_profiles.GetHeadPosition(); pos;)
        m_profiles.GetNext(pos)->m_pIspecNode = nullptr;
}

void VqsModelNodeElementLink::GetProfileNodes(CObList& out) const { m_profiles.AppendTo(out); }

void VqsModelNodeElementLink::PlaceUnder(VqsModelNodeElementLink* ispec)
{
    // A null Ispec, the node itself or an already placed node changes nothing.
    if (!ispec || ispec == this || m_pIspecNode)
        return;
    m_pIspecNode = ispec;
    ispec->m_profiles.AddTail(this);
}

void VqsModelNodeElementLink::AppendSubNode(VqsModelNodeElementLink* node)
{
    // Adds the node to m_profiles without setting the node's m_pIspecNode; a node already listed
    // is not added twice.
    if (node && !m_profiles.PositionOf(node))
        m_profiles.AddTail(node);
}

int VqsModelNodeElementLink::GetIspecType() const
{
    // 0 for no link or element type 0; for an Ispec, 1 when its Ispec type is non-zero and 2
    // otherwise; 3 for a report, 4 for a profile and 5 for any other type.
    const PxVQElementSoftLinkPtr link = GetElementSoftLink();
    if (!link)
        return 0;
    switch (link->GetElementType()) {
    case 0:
        return 0;
    case VqsElementIspec:
        return PxVQIspecSoftLinkPtr(link)->GetIspecType() != 0 ? 1 : 2;
    case VqsElementReport:
        return 3;
    case VqsElementProfile:
        return 4;
    default:
        return 5;
    }
}

PxLSEElementPtr VqsModelNodeElementLink::CollectDesignParts(const PxLSEElementPtr& design, PxLSEElementPtr& element,
                                                            CString& name)
{
    // A design that is not a component is returned as it is, with element and name left untouched.
    const PxLSEComponentPtr component(design);
    if (!component)
        return design;
    const PxLSEProfilePtr profile = component->GetOrdinateProfile();
    // Only an ordinate profile whose name starts with "$" and has ordinates sets element, to the
    // first ordinate's target, and name when that target is an element. The profile is returned in
    // any case, null included.
    if (profile && profile->GetName().Left(1) == "$") {
        PxTypedList<PxLSEDataOrdinatePtr> ordinates;
        profile->GetOrdinateDictionary(ordinates);
        if (!ordinates.IsEmpty()) {
            element = PxLSEElementPtr(ordinates.GetHead()->GetTarget());
            if (element)
                name = element->GetName();
        }
    }
    return profile;
}

// A single deletion takes the batch path.
int VqsModelNodeElementLink::DeleteSoftLink() { return DeleteSoftLinks({this}); }

int VqsModelNodeElementLink::DeleteSoftLinks(const std::vector<VqsModelNodeElementLink*>& nodes)
{
    // Nothing to delete counts as success.
    if (nodes.empty())
        return 1;
    const std::vector<std::vector<PxVQSoftLinkPtr>> goingOf = LinksGoingWith(nodes);
    std::vector<PxVQSoftLinkPtr> going;
    std::unordered_set<PxHandle> taken;
    // Links are deduplicated by handle, so a profile listed with its Ispec and also passed as a
    // node is deleted once.
    for (const std::vector<PxVQSoftLinkPtr>& links : goingOf)
        for (const PxVQSoftLinkPtr& link : links)
            if (!link || taken.insert(link->GetHandle()).second)
                going.push_back(link);
    PxTypedList<PxOptionsPtr> records;
    AppendOptionRecords(going, records);
    {
        // All links go in one transaction, and a failed DeleteObject marks it failed.
        VqsTransaction transaction;
        VqsTransactionObject deleting{std::vector<PxObjectPtr>(going.begin(), going.end())};
        if (!deleting.DeleteObject())
            transaction.SetFailed();
    }
    if (!VqsTransaction::IsOk())
        return 0;
    // Taken while the first node still exists.
    VqsModel* model = nodes.front()->GetModel();
    // The nodes are held by reference because RemoveWithParts of an Ispec deletes its profiles'
    // nodes too, and a profile passed in the same call is then skipped. goingOf is indexed like
    // nodes.
    const std::vector<VqsNodeRef<VqsModelNodeElementLink>> held(nodes.begin(), nodes.end());
    for (std::size_t index = 0; index < held.size(); ++index)
        if (VqsModelNodeElementLink* node = held[index].Get())
            node->RemoveWithParts(goingOf[index]);
    if (model)
        model->DropOptionNodes(records);
    return 1;
}

// The profile links over an Ispec stand for its parts: they go with it in the repository as
// in the model, or they would stay behind under no component. Each node's links, the Ispecs'
// profile lists read together.
std::vector<std::vector<PxVQSoftLinkPtr>> VqsModelNodeElementLink::LinksGoingWith(
    const std::vector<VqsModelNodeElementLink*>& nodes)
{
    std::vector<PxObjectPtr> ispecs;
    for (VqsModelNodeElementLink* node : nodes)
        if (const PxVQIspecSoftLinkPtr ispec{node->GetElementSoftLink()})
            ispecs.push_back(ispec);
    const std::vector<std::vector<PxObjectPtr>> profiles = PxVQIspecSoftLink::ProfileSoftLinksOf(ispecs);
    auto nextProfiles = profiles.begin();
    std::vector<std::vector<PxVQSoftLinkPtr>> goingOf;
    for (VqsModelNodeElementLink* node : nodes) {
        std::vector<PxVQSoftLinkPtr>& going = goingOf.emplace_back();
        if (PxVQIspecSoftLinkPtr{node->GetElementSoftLink()}) {
            for (const PxObjectPtr& profile : *nextProfiles)
                going.emplace_back(profile);
            ++nextProfiles;
        }
        going.push_back(node->GetSoftLink());
    }
    return goingOf;
}

void VqsModelNodeElementLink::RemoveWithParts(const std::vector<PxVQSoftLinkPtr>& going)
{
    // Each link other than its own is looked up among the owner's nodes and its node deleted. The
    // node itself is removed and deleted last, so nothing may use it after this call.
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    for (const PxVQSoftLinkPtr& link : going) {
        VqsModelNodeElementLink* node = link->IsSameOid(GetSoftLink()) ? nullptr : owner->FindElementLinkNode(link);
        if (node) {
            owner->RemoveChild(node);
            delete node;
        }
    }
    owner->RemoveChild(this);
    delete this;
}

int VqsModelNodeElementLink::Delete()
{
    // A link that is not an Ispec link is deleted the plain way.
    if (!GetElementSoftLink() || !GetElementSoftLink()->_IsKindOf("PxVQIspecSoftLink"))
        return VqsModelNode::Delete();
    // Taken first, because on success this node no longer exists.
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    bool deleted = false;
    {
        VqsTransaction transaction;
        bool profilesGone = true;
        // Takes the head each time, relying on each deleted profile's destructor taking it out of
        // m_profiles; the first failure stops the loop.
        while (profilesGone && !m_profiles.IsEmpty())
            profilesGone = m_profiles.GetHead()->Delete() != 0;
        // An Ispec whose profile stays would leave that profile without its Ispec.
        if (!profilesGone)
            transaction.SetFailed();
        else
            deleted = VqsModelNode::Delete() != 0;
    }
    deleted = deleted && VqsTransaction::IsOk();
    // On failure the owner's element links are reread, so the model matches what the repository
    // kept.
    if (!deleted)
        VqsTransaction::RereadAfterFailure([owner] { owner->LoadElementLinks(VqsLoadReread); });
    return deleted ? 1 : 0;
}

VqsModelNodeLink* VqsModelNodeElementLink::FindLinkNode(const PxVQSoftLinkPtr& link)
{
    // Only element soft links are looked up, among the owner's element link nodes.
    if (!link || !link->_IsKindOf("PxVQElementSoftLink"))
        return nullptr;
    return GetBSLinkNode()->FindElementLinkNode(link);
}

VqsModelNodeConfig* VqsModelNodeElementLink::GetConfigNode() const { return GetBSLinkNode()->GetConfigNode(); }

void VqsModelNodeElementLink::GetSiblings(CObList& out)
{
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    owner->LoadElementLinks(VqsLoadCached);
    CObList links;
    owner->GetElementLinkNodes(links);
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        auto* link = static_cast<VqsModelNodeElementLink*>(links.GetNext(pos));
        // A node placed under an Ispec has as siblings the profiles under every Ispec of the
        // segment; any other node has the nodes placed under none.
        if (IsPlacedBelow())
            link->GetProfileNodes(out);
        else if (!link->IsPlacedBelow())
            out.AddTail(link);
    }
}

int VqsModelNodeElementLink::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    return LockPathWith(bag, target, nullptr);
}

int VqsModelNodeElementLink::LockOwnPaths(VqsLockBag& bag, const std::vector<VqsModelNode*>& nodes)
{
    // The option records of every element node with a link are read in one call; records is
    // indexed in the order of those nodes, so next advances only for them.
    std::vector<PxObjectPtr> links;
    for (VqsModelNode* node : nodes)
        if (auto* element = dynamic_cast<VqsModelNodeElementLink*>(node); element && element->GetElementSoftLink())
            links.push_back(element->GetElementSoftLink());
    const std::vector<std::vector<PxObjectPtr>> records = PxVQSoftLink::AllOptionsOf(links);
    std::size_t next = 0;
    for (VqsModelNode* node : nodes) {
        auto* element = dynamic_cast<VqsModelNodeElementLink*>(node);
        const int locked = element && element->GetElementSoftLink()
                               ? element->LockPathWith(bag, node->GetObject(), &records[next++])
                               : node->LockPath(bag, node->GetObject());
        if (!locked)
            return 0;
    }
    return 1;
}

int VqsModelNodeElementLink::LockPathWith(VqsLockBag& bag, const PxVQObjectPtr& target,
                                          const std::vector<PxObjectPtr>* records)
{
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    // The owner's links are loaded first, so the Ispec placement and profile lists are current.
    owner->LoadElementLinks(VqsLoadCached);
    const bool ownLink = IsTarget(this, target);
    if (ownLink) {
        // As the target, the owner and then the Ispec node are locked before this node.
        if (!bag.LockNode(owner) || (m_pIspecNode && !bag.LockNode(m_pIspecNode)))
            return 0;
    }
    if (!bag.LockNode(this))
        return 0;
    // When this link is not the target, or its node has gone from the path, only the node itself
    // is locked.
    if (!ownLink || VqsGoneFromPath(bag, this))
        return 1;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos;) {
        if (!m_profiles.GetNext(pos)->LockPath(bag, target))
            return 0;
    }
    if (target->_IsKindOf("PxVQReportSoftLink") && !LockReportAliasesNamingThis(bag, target))
        return 0;
    return LockOptionNodes(bag, target, records);
}

// Scans every report group's aliases for those naming this link, then locks them outside the
// guarded walk, so a lock failure is not reported with the read message.
int VqsModelNodeElementLink::LockReportAliasesNamingThis(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    std::vector<VqsModelNode*> naming;
    if (!GuardedWalk(IDS_CANNOT_ACCESS_REPORT_IN_GROUP, [&] {
            owner->LoadReportGroups(VqsLoadCached);
            CObList groups;
            owner->GetReportGroupNodes(groups);
            for (POSITION pos = groups.GetHeadPosition(); pos;) {
                auto* group = static_cast<VqsModelNodeRepGroup*>(groups.GetNext(pos));
                group->LoadRepAliases(VqsLoadCached);
                CObList aliases;
                group->GetRepAliasNodes(aliases);
                for (POSITION at = aliases.GetHeadPosition(); at;) {
                    auto* alias = static_cast<VqsModelNodeRepAlias*>(aliases.GetNext(at));
                    const PxVQReportSoftLinkPtr report = alias->GetReportAlias()->GetSoftLink();
                    if (report && report->IsSameOid(GetObject()))
                        naming.push_back(alias);
                }
            }
            return 1;
        }))
        return 0;
    for (VqsModelNode* alias : naming) {
        if (!alias->LockPath(bag, target))
            return 0;
    }
    return 1;
}

int VqsModelNodeElementLink::LockOptionNodes(VqsLockBag& bag, const PxVQObjectPtr& target,
                                             const std::vector<PxObjectPtr>* records)
{
    // Without records read ahead, this link's option records are read and the function runs once
    // more with them.
    if (!records) {
        PxTypedList<PxOptionsPtr> read;
        GetElementSoftLink()->GetAllOptions(read);
        const std::vector<PxObjectPtr> own = read.Objects();
        return LockOptionNodes(bag, target, &own);
    }
    for (const PxObjectPtr& record : *records) {
        // Records with no option node are passed over.
        VqsModelNodeOption* option = GetModel()->FindOptionNode(PxOptionsPtr(record));
        if (option && !option->LockPath(bag, target))
            return 0;
    }
    return 1;
}

bool VqsModelNodeElementLink::HasExplicitBundleMembership() const
{
    const PxVQElementSoftLinkPtr link = GetElementSoftLink();
    // No link, or an updated link, counts as explicit membership, and so does any updated profile
    // below it.
    if (!link || link->GetUpdatedFlag())
        return true;
    for (POSITION pos = m_profiles.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr profile = m_profiles.GetNext(pos)->GetElementSoftLink();
        if (profile && profile->GetUpdatedFlag())
            return true;
    }
    const PxVQIspecSoftLinkPtr ispec(link);
    // Only an Ispec link can belong to bundles.
    if (!ispec)
        return false;
    PxTypedList<PxVQIspecBundleDataPtr> entries;
    ispec->GetListOfIspecBundleData(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQBundlePtr bundle = entries.GetNext(pos)->GetBundleInformation();
        // An entry in a bundle that does not hold all Ispecs makes the membership explicit; the
        // entries and their bundles are read one at a time.
        if (bundle && !bundle->GetContainsAllIspecs())
            return true;
    }
    return false;
}
