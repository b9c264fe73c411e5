/*
 * Makes the six type folders under a business-segment link item and fills each one from the link
 * item's caches, with one tree item for each object the folder still lacks. A fill reads the list
 * sizes, or the whole lists, of the new items in one batch. When a walk fills a whole branch, the
 * lists are kept in m_branchLists for the WalkChildren that follows, which also reads what their
 * members refer to. ReadAheadUnder reads the same kind of ReadAhead for several segment links at
 * once. Show and Hide move a folder between having a row of its own and a state in which its
 * children are listed in its place, and m_bExpandedForHiding records whether hiding had to expand
 * it.
 */
#include "sysview/VqsTreeFolder.h"

#include "model/VqsModelNodeLink.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "shell/VqsListView.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsTreeItemSoftLink.h"
#include "win/CListCtrl.h"

#include <algorithm>
#include <cstdint>

// There are three cases. In a branch-filling walk of a kind with lists, the sizes come from an
// ancestor's read-ahead, or else from one read of the whole lists, which are kept for this
// folder's own walk. Otherwise countLists reads the sizes alone. With neither, sizes stays empty.
// The items are then made inside MakeChildrenWithListSizes with those sizes.
template <class Ptr, class Make>
void VqsTreeFolder::MakeItems(const std::vector<Ptr>& objects, CountLists countLists, Make make)
{
    ListSizes sizes;
    // The objects are copied into base pointers because the readers, the sizes and the read-ahead
    // all take PxObjectPtr, whatever Ptr the caller holds.
    const std::vector<PxObjectPtr> owners(objects.begin(), objects.end());
    // The walk that follows reads the lists anyway: unless an ancestor's walk read them (the
    // items take them from there), they are read now, in one read.
    if (FillsBranch() && ItemLists() && !owners.empty()) {
        // The read is skipped only when every owner's list was already read ahead; one owner
        // without a list makes the whole batch read again here.
        if (!ListSizesReadAhead(owners, sizes)) {
            // ItemLists answers one list per owner in the owners' order, so the index pairs each
            // list with its owner; owners A and B with lists of 3 and 0 members give sizes 3 and 0
            // under their map keys.
            const std::vector<std::vector<PxObjectPtr>> lists = ItemLists()(owners);
            // emplace replaces any earlier read-ahead with an empty one; WalkChildren takes it
            // over and clears the member.
            m_branchLists.emplace();
            for (std::size_t index = 0; index < owners.size(); ++index) {
                sizes[owners[index]->GetHandle().MapKey()] = static_cast<int>(lists[index].size());
                m_branchLists->lists.emplace(owners[index]->GetHandle().MapKey(), lists[index]);
            }
        }
    } else if (countLists && !owners.empty()) {
        // countLists answers one count per owner, in the same order as the owners.
        const std::vector<int> counts = countLists(owners);
        for (std::size_t index = 0; index < owners.size(); ++index)
            sizes[owners[index]->GetHandle().MapKey()] = counts[index];
    }
    MakeChildrenWithListSizes(sizes, [&] {
        for (const Ptr& object : objects)
            make(object);
    });
}

// A walk that fills every item (Expand Branch) reads their lists at once; a search reads them
// in chunks as it comes to the items, so that a search that stops at the next item reads
// nothing for the others.
void VqsTreeFolder::WalkChildren(const std::vector<VqsTreeItem*>& children, const ChildVisit& visit)
{
    // The branch lists are taken out before anything else, so they serve exactly one walk and a
    // return or a throw leaves no stale lists behind.
    std::optional<ReadAhead> ahead = std::move(m_branchLists);
    // A moved-from optional is still engaged, so it is reset as well.
    m_branchLists.reset();
    // Kinds whose items have no lists have nothing to read ahead and walk as the base class does.
    if (!ItemLists()) {
        VqsConfigTreeItem::WalkChildren(children, visit);
        return;
    }
    // The lists were read by MakeItems during this fill, so only what their members refer to is
    // still to be read; the walk then runs with the read-ahead in place.
    if (ahead) {
        ReadReferencesOfMembers(*ahead, ahead->lists);
        WalkWithReadAhead(*ahead, [&] { VqsConfigTreeItem::WalkChildren(children, visit); });
        return;
    }
    // Otherwise the lists are read while the walk reaches children that wait to be filled, in
    // batches chosen by WalkReadingAhead; each batch answers how many objects it read.
    ReadAhead read;
    WalkReadingAhead(
        read, children, visit, [this](VqsTreeItem* child) { return ObjectAwaitingFill(child); },
        [this, &read](const std::vector<PxObjectPtr>& owners) { return ReadItemsAhead(read, owners); });
}

PxObjectPtr VqsTreeFolder::ObjectAwaitingFill(VqsTreeItem* child) const
{
    VqsConfigTreeItem* item = child->AsConfigItem();
    // Only config items that still await a fill count here; an item whose list an ancestor already
    // read ahead gives null, so that list is not read twice.
    const PxVQObjectPtr object = item && AwaitsFill(child) ? item->GetObject() : PxVQObjectPtr();
    return object && !ListReadAhead(object) ? PxObjectPtr(object) : PxObjectPtr();
}

std::size_t VqsTreeFolder::ReadItemsAhead(ReadAhead& ahead, const std::vector<PxObjectPtr>& owners) const
{
    // One read for all owners; lists[index] belongs to owners[index].
    const std::vector<std::vector<PxObjectPtr>> lists = ItemLists()(owners);
    std::unordered_map<std::uint64_t, std::vector<PxObjectPtr>> read;
    for (std::size_t index = 0; index < owners.size(); ++index)
        read.emplace(owners[index]->GetHandle().MapKey(), lists[index]);
    // References are read for this batch only and before the merge, so members from earlier
    // batches are not asked again.
    const std::size_t objects = ReadReferencesOfMembers(ahead, read);
    // merge leaves in read any key already in ahead.lists, so an owner that was read before keeps
    // its first list.
    ahead.lists.merge(read);
    return objects;
}

std::size_t VqsTreeFolder::ReadReferencesOfMembers(ReadAhead& ahead,
                                                   const std::unordered_map<std::uint64_t, std::vector<PxObjectPtr>>& lists) const
{
    // The members of all lists are pooled so that ItemReferences reads once; lists of 2 and 3
    // members give one read of 5.
    std::vector<PxObjectPtr> members;
    for (const auto& [owner, list] : lists)
        members.insert(members.end(), list.begin(), list.end());
    // Without a reference reader, or with no members, only the member count is answered: 5 members
    // give 5, and an empty pool gives 0.
    if (!ItemReferences() || members.empty())
        return members.size();
    // referred[index] is what members[index] refers to; emplace keeps the first entry for a member
    // that is already present.
    const std::vector<PxObjectPtr> referred = ItemReferences()(members);
    for (std::size_t index = 0; index < members.size(); ++index)
        ahead.references.emplace(members[index]->GetHandle().MapKey(), referred[index]);
    // Each member counts twice, itself and the object it refers to, so 5 members give 10.
    return 2 * members.size();
}

bool VqsTreeFolder::ListSizesReadAhead(const std::vector<PxObjectPtr>& owners, ListSizes& sizes) const
{
    // The sizes go into a local map first, so a miss part way through leaves the caller's sizes
    // untouched.
    ListSizes known;
    for (const PxObjectPtr& owner : owners) {
        const std::vector<PxObjectPtr>* list = ListReadAhead(owner);
        // One owner without a list read ahead fails the whole batch.
        if (!list)
            return false;
        known[owner->GetHandle().MapKey()] = static_cast<int>(list->size());
    }
    // An item of an empty list is a leaf, which no walk fills to take its list.
    for (const PxObjectPtr& owner : owners)
        if (!known[owner->GetHandle().MapKey()])
            TakeListReadAhead(owner);
    sizes = std::move(known);
    return true;
}

namespace {

// Takes out the reads of nothing; answers where each read asked went, none for those taken out.
template <class Asked>
std::vector<std::optional<std::size_t>> TakeOutEmpty(std::vector<Asked>& asked)
{
    // places has one entry per original entry, kept or not, so results can be mapped back: entries
    // with 2, 0 and 1 objects give places 0, none and 1, and two entries are kept.
    std::vector<std::optional<std::size_t>> places;
    std::vector<Asked> kept;
    for (Asked& entry : asked) {
        places.push_back(entry.objects.empty() ? std::nullopt : std::optional<std::size_t>(kept.size()));
        if (!entry.objects.empty())
            kept.push_back(std::move(entry));
    }
    asked = std::move(kept);
    return places;
}

} // namespace

std::vector<std::vector<PxObjectPtr>> VqsTreeFolder::ReadListsAhead(ReadAhead& ahead,
                                                                    std::vector<PxObject::MembersAsked> asked)
{
    // Entries without owners are dropped before the read; when all of them are empty, no read is
    // made and lists stays empty.
    const std::vector<std::optional<std::size_t>> places = TakeOutEmpty(asked);
    std::vector<std::vector<std::vector<PxObjectPtr>>> lists;
    if (!asked.empty())
        lists = PxObject::ReadMembersOfEach(asked);
    // members has one slot for each entry as asked, so an empty entry answers an empty list and
    // callers can index the answer in the order they asked.
    std::vector<std::vector<PxObjectPtr>> members(places.size());
    for (std::size_t entry = 0; entry < places.size(); ++entry) {
        if (!places[entry])
            continue;
        const std::vector<PxObjectPtr>& owners = asked[*places[entry]].objects;
        // lists is indexed by the kept entry, then by owner within that entry.
        std::vector<std::vector<PxObjectPtr>>& read = lists[*places[entry]];
        for (std::size_t index = 0; index < owners.size(); ++index) {
            // The members are copied into the entry's pooled list before the owner's list is moved
            // into the read-ahead; in the other order, the copy would read a moved-from vector.
            members[entry].insert(members[entry].end(), read[index].begin(), read[index].end());
            ahead.lists.emplace(owners[index]->GetHandle().MapKey(), std::move(read[index]));
        }
    }
    return members;
}

void VqsTreeFolder::ReadReferencesAhead(ReadAhead& ahead, std::vector<PxObject::ReferencesAsked> asked)
{
    // The places are not needed here because nothing is answered per entry.
    TakeOutEmpty(asked);
    if (asked.empty())
        return;
    // One read for every kept entry; referred[entry][index] is what asked[entry].objects[index]
    // refers to.
    const std::vector<std::vector<PxObjectPtr>> referred = PxObject::ReadObjectsOfEach(asked);
    for (std::size_t entry = 0; entry < asked.size(); ++entry)
        for (std::size_t index = 0; index < asked[entry].objects.size(); ++index)
            ahead.references.emplace(asked[entry].objects[index]->GetHandle().MapKey(), referred[entry][index]);
}

std::size_t VqsTreeFolder::ReadAheadUnder(ReadAhead& ahead, const std::vector<PxObjectPtr>& segmentLinks)
{
    // No links means no read, and the answer is zero.
    if (segmentLinks.empty())
        return 0;
    // One read for the contents of all the links; contents[index] belongs to segmentLinks[index].
    std::vector<PxVQBSSoftLink::Contents> contents = PxVQBSSoftLink::ContentsOf(segmentLinks);
    std::vector<PxObjectPtr> ispecLinks;
    std::vector<PxObjectPtr> profileLinks;
    std::vector<PxObjectPtr> groups;
    std::vector<PxObjectPtr> bundles;
    std::size_t objects = 0;
    for (std::size_t index = 0; index < segmentLinks.size(); ++index) {
        // Element links are sorted by class: Ispec links have profile lists to read, and profile
        // links have components. Links of other classes are counted but read no further.
        for (const PxObjectPtr& link : contents[index].elementLinks) {
            if (link->_IsKindOf("PxVQIspecSoftLink"))
                ispecLinks.push_back(link);
            else if (link->_IsKindOf("PxVQProfileSoftLink"))
                profileLinks.push_back(link);
        }
        // Groups and bundles are pooled across all links so that their lists are read together
        // below.
        groups.insert(groups.end(), contents[index].reportGroups.begin(), contents[index].reportGroups.end());
        bundles.insert(bundles.end(), contents[index].bundles.begin(), contents[index].bundles.end());
        objects += contents[index].elementLinks.size();
        // The contents are moved into the read-ahead only after their element links, groups and
        // bundles have been copied out above.
        ahead.contents.emplace(segmentLinks[index]->GetHandle().MapKey(), std::move(contents[index]));
    }
    // One read a level: the lists of the folders' items, then what their members refer to.
    PxObject::MembersAsked aliasesAsked = PxVQReportGroup::ReportSoftLinkAliasesAsked(groups);
    PxObject::MembersAsked entriesAsked = PxVQBundle::IspecBundleDataAsked(bundles);
    // The alias and bundle-entry lists are both asked with their attributes.
    aliasesAsked.withAttributes = entriesAsked.withAttributes = true;
    // The three lists are read together, and members answers them in the order asked, which the
    // next three lines rely on.
    const std::vector<std::vector<PxObjectPtr>> members =
        ReadListsAhead(ahead, {PxVQIspecSoftLink::ProfileSoftLinksAsked(ispecLinks), aliasesAsked, entriesAsked});
    const std::vector<PxObjectPtr>& profiles = members[0];
    const std::vector<PxObjectPtr>& aliases = members[1];
    const std::vector<PxObjectPtr>& entries = members[2];
    // The second level is what the profile links, the aliases and the bundle entries refer to,
    // read together.
    ReadReferencesAhead(ahead, {PxVQProfileSoftLink::ComponentsAsked(profileLinks),
                                PxVQReportSoftLinkAlias::SoftLinksAsked(aliases),
                                PxVQIspecBundleData::IspecInformationsAsked(entries)});
    // 4 element links, 1 group, 2 bundles, 3 profiles, 5 aliases and 6 entries give 21; the
    // objects read in the second level are not counted.
    return objects + groups.size() + bundles.size() + profiles.size() + aliases.size() + entries.size();
}

namespace {

constexpr UINT IDB_FOLDER = 114;

// A folder of element links of one class.
class ElementFolder : public VqsTreeFolder {
public:
    // className selects the cached element links that belong to the folder, and countLists, null
    // by default, gives MakeItems the sizes of the new items' lists.
    ElementFolder(VqsTreeItem* parent, BOOL shown, UINT titleId, UINT kind, int objectKind, const char* className,
                  CountLists countLists = nullptr)
        : VqsTreeFolder(parent, shown, titleId, kind, objectKind), m_className(className), m_countLists(countLists)
    {
    }

protected:
    BOOL HasContent() override
    {
        // Without a business-segment link item as parent, the folder has no content.
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        if (!link)
            return FALSE;
        const auto& links = link->GetElementLinks();
        // The answer is TRUE as soon as one cached link is of the folder's class.
        for (POSITION position = links.GetStartPosition(); position;) {
            std::uint64_t key = 0;
            PxVQElementSoftLinkPtr element;
            links.GetNextAssoc(position, key, element);
            if (element && element->_IsKindOf(m_className))
                return TRUE;
        }
        return FALSE;
    }

    // Only links of the folder's class that no child already stands for are made, so a second fill
    // adds just the new ones.
    void FillFromCache(BOOL insertRows) override
    {
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        if (!link)
            return;
        const Handles existing = ChildHandles();
        std::vector<PxVQElementSoftLinkPtr> missing;
        const auto& links = link->GetElementLinks();
        // The cache is a map, so the missing links come in the order the map is walked, not in any
        // list order.
        for (POSITION position = links.GetStartPosition(); position;) {
            std::uint64_t key = 0;
            PxVQElementSoftLinkPtr element;
            links.GetNextAssoc(position, key, element);
            if (element && element->_IsKindOf(m_className) && !existing.count(element->GetHandle()))
                missing.push_back(element);
        }
        // Links are filtered before MakeItems, so sizes are read only for links that will get an
        // item in this folder.
        KeepShownHere(missing);
        MakeItems(missing, m_countLists, [&](const PxVQElementSoftLinkPtr& element) {
            VqsTreeItemElementSoftLink::CreateElementLinkItem(this, element, insertRows);
        });
    }

    // Leaves out the links shown elsewhere than in the folder.
    virtual void KeepShownHere(std::vector<PxVQElementSoftLinkPtr>&) const {}

private:
    // Points at the string each subclass passes, which must live as long as the folder.
    const char* m_className;
    CountLists m_countLists;
};

class VqsComponentFolder final : public ElementFolder {
public:
    // Ispec links are counted and read with the PxVQIspecSoftLink functions for profile lists.
    VqsComponentFolder(VqsTreeItem* parent, BOOL shown)
        : ElementFolder(parent, shown, 61902, 1, PxKindFolderIspecs, "PxVQIspecSoftLink",
                        &PxVQIspecSoftLink::CountsOfProfileSoftLinks)
    {
    }
    ReadLists ItemLists() const override { return &PxVQIspecSoftLink::ProfileSoftLinksOf; }
};

class VqsReportFolder final : public ElementFolder {
public:
    VqsReportFolder(VqsTreeItem* parent, BOOL shown)
        : ElementFolder(parent, shown, 61905, 2, PxKindFolderReports, "PxVQReportSoftLink")
    {
    }
    BOOL CanAddReport() override { return FALSE; }
};

class VqsProfilesFolder final : public ElementFolder {
public:
    VqsProfilesFolder(VqsTreeItem* parent, BOOL shown)
        : ElementFolder(parent, shown, 61904, 4, PxKindFolderProfiles, "PxVQProfileSoftLink")
    {
    }

protected:
    // A profile over an Ispec is shown under that Ispec; their components are read together.
    void KeepShownHere(std::vector<PxVQElementSoftLinkPtr>& links) const override
    {
        // With nothing to filter, no components are read.
        if (links.empty())
            return;
        const std::vector<PxObjectPtr> objects(links.begin(), links.end());
        // The components may already be in an ancestor's read-ahead; only when they are not are
        // they read, in one read for all the links.
        std::optional<std::vector<PxObjectPtr>> components = TakeReferencesReadAhead(objects);
        if (!components)
            components = PxVQProfileSoftLink::ComponentsOf(objects);
        std::vector<PxVQElementSoftLinkPtr> kept;
        for (std::size_t index = 0; index < links.size(); ++index)
            if (!(*components)[index])
                kept.push_back(links[index]);
        links = std::move(kept);
    }
};

class VqsGLGFolder final : public ElementFolder {
public:
    VqsGLGFolder(VqsTreeItem* parent, BOOL shown)
        : ElementFolder(parent, shown, 61903, 8, PxKindFolderGlobalLogics, "PxVQGlobalLogicSoftLink")
    {
    }
};

// The objects of the list that have no child yet, in the list's order.
template <class Ptr>
std::vector<Ptr> Missing(const PxTypedList<Ptr>& list, const std::unordered_set<PxHandle>& existing)
{
    // Null entries are skipped, and the list's own order is kept.
    std::vector<Ptr> missing;
    for (POSITION position = list.GetHeadPosition(); position;) {
        const Ptr& object = list.CList<Ptr, const Ptr&>::GetNext(position);
        if (object && !existing.count(object->GetHandle()))
            missing.push_back(object);
    }
    return missing;
}

class VqsReportsGroupFolder final : public VqsTreeFolder {
public:
    // The items are report groups, whose lists of report-link aliases refer to report links.
    VqsReportsGroupFolder(VqsTreeItem* parent, BOOL shown)
        : VqsTreeFolder(parent, shown, 61906, 16, PxKindFolderReportGroups)
    {
    }
    BOOL CanAddReportGroup() override { return TRUE; }
    ReadLists ItemLists() const override { return &PxVQReportGroup::ReportSoftLinkAliasesOf; }
    ReadReferences ItemReferences() const override { return &PxVQReportSoftLinkAlias::SoftLinksOf; }

protected:
    BOOL HasContent() override
    {
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        // Any cached report group gives content; without a link item, there is none.
        return link && !link->GetReportGroups().IsEmpty();
    }

    void FillFromCache(BOOL insertRows) override
    {
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        if (!link)
            return;
        // Groups that have no child yet are made in the cache list's order, with the counts of
        // their aliases read together.
        MakeItems(Missing(link->GetReportGroups(), ChildHandles()), &PxVQReportGroup::CountsOfReportSoftLinkAliases,
                  [&](const PxVQReportGroupPtr& group) { AddNewChild(new VqsTreeItemGroup(this, group), insertRows); });
    }
};

class VqsBundlesFolder final : public VqsTreeFolder {
public:
    // The items are bundles, whose lists of Ispec bundle data refer to Ispec information.
    VqsBundlesFolder(VqsTreeItem* parent, BOOL shown) : VqsTreeFolder(parent, shown, 61907, 32, PxKindFolderBundles)
    {
    }
    BOOL IsEditableBSLink() override { return TRUE; }
    ReadLists ItemLists() const override { return &PxVQBundle::IspecBundleDataOf; }
    ReadReferences ItemReferences() const override { return &PxVQIspecBundleData::IspecInformationsOf; }

protected:
    BOOL HasContent() override
    {
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        return link && !link->GetBundles().IsEmpty();
    }

    void FillFromCache(BOOL insertRows) override
    {
        VqsTreeItemBSSoftLink* link = GetLinkItem();
        if (!link)
            return;
        MakeItems(Missing(link->GetBundles(), ChildHandles()), &PxVQBundle::CountsOfIspecBundleData,
                  [&](const PxVQBundlePtr& bundle) {
                      // Each bundle item takes the link's read-only flag as it stands when the
                      // item is made.
                      AddNewChild(new VqsTreeItemBundle(this, bundle, link->IsReadOnly()), insertRows);
                  });
    }
};

VqsTreeFolder* MakeFolder(VqsTreeItem* parent, UINT kind, BOOL shown)
{
    // kind must be exactly one of the six bits; any other value, including a combination of bits,
    // gives null.
    switch (kind) {
    case 1:
        return new VqsComponentFolder(parent, shown);
    case 2:
        return new VqsReportFolder(parent, shown);
    case 4:
        return new VqsProfilesFolder(parent, shown);
    case 8:
        return new VqsGLGFolder(parent, shown);
    case 16:
        return new VqsReportsGroupFolder(parent, shown);
    case 32:
        return new VqsBundlesFolder(parent, shown);
    default:
        return nullptr;
    }
}

} // namespace

VqsTreeFolder::VqsTreeFolder(VqsTreeItem* parent, BOOL shown, UINT titleId, UINT kind, int objectKind)
    : VqsConfigTreeItem(parent), m_nKind(kind), m_nObjectKind(objectKind)
{
    // m_link stays empty when the parent is not a config item.
    if (auto* link = dynamic_cast<VqsConfigTreeItem*>(parent))
        m_link = link->GetBSSoftLink();
    // A folder made hidden starts as Hidden, which UpdateState leaves alone.
    if (!shown)
        SetState(Hidden);
    m_strTitle.LoadString(titleId);
}

VqsTreeFolder* VqsTreeFolder::CreateFolder(VqsTreeItemBSSoftLink* parent, UINT kind, BOOL shown, BOOL insertRow)
{
    VqsTreeFolder* folder = MakeFolder(parent, kind, shown);
    if (!folder)
        return nullptr;
    // The state is set before the folder joins its parent; a folder that is not yet filled always
    // reports children here, because m_bFilled is still false.
    folder->UpdateState();
    parent->AddChild(folder, TRUE);
    // When a shown folder's row is refused, the folder is taken back out of the parent and the
    // answer is null.
    if (insertRow && shown && !folder->InsertRow()) {
        parent->RemoveChild(folder);
        return nullptr;
    }
    // A hidden folder's children are listed in its place, so they are read at once.
    if (insertRow && !shown)
        folder->Expand();
    return folder;
}

// The answer is null when the parent is not a business-segment link item.
VqsTreeItemBSSoftLink* VqsTreeFolder::GetLinkItem() const { return dynamic_cast<VqsTreeItemBSSoftLink*>(GetParent()); }

BOOL VqsTreeFolder::GetBitmap(VqsBitmapRef& bitmap)
{
    bitmap.nID = IDB_FOLDER;
    bitmap.lpszName = nullptr;
    return TRUE;
}

BOOL VqsTreeFolder::GetObjectKind(int& kind)
{
    kind = m_nObjectKind;
    return TRUE;
}

void VqsTreeFolder::UpdateState()
{
    const int state = GetState();
    // Hidden folders keep their state and are not asked about children.
    if (state == Hidden || state == HiddenAboveRoot)
        return;
    // Until the first fill, the folder reports children without reading anything; after it,
    // HasContent decides.
    const BOOL hasChildren = !m_bFilled || HasContent();
    ApplyHasChildren(hasChildren);
}

void VqsTreeFolder::FillChildren(int insertRows)
{
    // m_bFilled is set first so that the UpdateState at the end asks HasContent; the branch lists
    // are cleared so that MakeItems starts from none.
    m_bFilled = TRUE;
    m_branchLists.reset();
    try {
        // Stale caches are read again before the fill, so the folder sees the link's current
        // contents.
        if (VqsTreeItemBSSoftLink* link = GetLinkItem())
            link->ReadCachesIfStale();
        FillFromCache(insertRows);
        UpdateState();
    } catch (...) {
        m_branchLists.reset();
        throw;
    }
}

BOOL VqsTreeFolder::Update()
{
    // A hidden folder has no row to update and reports success.
    if (!IsShown())
        return TRUE;
    return VqsConfigTreeItem::Update();
}

// The folder itself has no node, so only its children reload.
void VqsTreeFolder::Reload(VqsModel& model) { ReloadChildren(model); }

namespace {

// The child of the type that stands for the object; null for a null object.
template <class Item>
Item* FindChildOf(const VqsConfigTreeItem* parent, const PxObjectPtr& object)
{
    // A null object matches no child.
    if (!object)
        return nullptr;
    return parent->FindChild<Item>([&object](Item& child) {
        const PxVQObjectPtr childObject = child.GetObject();
        // Children are matched with IsSameOid rather than by pointer, so another proxy of the same
        // object still finds its item.
        return childObject && childObject->IsSameOid(object);
    });
}

} // namespace

VqsTreeFolder::Handles VqsTreeFolder::ChildHandles() const
{
    Handles handles;
    // Children that are not config items, or that have no object, add no handle.
    handles.reserve(static_cast<std::size_t>(GetChildren().GetCount()));
    for (POSITION position = GetChildren().GetHeadPosition(); position;) {
        VqsConfigTreeItem* child = GetChildren().GetNext(position)->AsConfigItem();
        if (const PxVQObjectPtr object = child ? child->GetObject() : PxVQObjectPtr())
            handles.insert(object->GetHandle());
    }
    return handles;
}

VqsTreeItemElementSoftLink* VqsTreeFolder::FindElementLinkItem(const PxObjectPtr& link)
{
    // Kinds above 8 are the group and bundle folders, which hold no element links.
    if (m_nKind > 8)
        return nullptr;
    if (VqsTreeItemElementSoftLink* item = FindChildOf<VqsTreeItemElementSoftLink>(this, link))
        return item;
    // A link that is not directly under the folder may be an automatic profile under one of the
    // Ispec items; then the Ispec item that holds it is answered, not the profile item.
    return FindChild<VqsTreeItemIspecSoftLink>([&link](VqsTreeItemIspecSoftLink& ispec) {
        return FindChildOf<VqsTreeItemAutoProfile>(&ispec, link) != nullptr;
    });
}

VqsTreeItemGroup* VqsTreeFolder::FindReportGroupItem(const PxObjectPtr& group)
{
    return m_nKind == 16 ? FindChildOf<VqsTreeItemGroup>(this, group) : nullptr;
}

VqsTreeItemBundle* VqsTreeFolder::FindBundleItem(const PxObjectPtr& bundle)
{
    return m_nKind == 32 ? FindChildOf<VqsTreeItemBundle>(this, bundle) : nullptr;
}

void VqsTreeFolder::ShowListOpen(VqsModelNodeBSLink& node) const
{
    // An unfilled folder tells the node nothing.
    if (!m_bFilled)
        return;
    // Every kind other than 16 and 32 shares the element-link list.
    if (m_nKind == 16)
        node.ShowReportGroups();
    else if (m_nKind == 32)
        node.ShowBundles();
    else
        node.ShowElementLinks();
}

void VqsTreeFolder::UpdateCache(const PxObjectPtr& object, BOOL present)
{
    VqsTreeItemBSSoftLink* link = GetLinkItem();
    if (!link)
        return;
    // The object is cast to the pointer type of the folder's kind; the link item ignores a null
    // result.
    if (m_nKind == 16)
        link->UpdateReportGroupCache(PxVQReportGroupPtr(object), present);
    else if (m_nKind == 32)
        link->UpdateBundleCache(PxVQBundlePtr(object), present);
    else
        link->UpdateElementLinkCache(PxVQElementSoftLinkPtr(object), present);
}

// ---------------------------------------------------------------- show and hide

void VqsTreeFolder::ShowFolders(UINT mask, BOOL show, int arg)
{
    // Only the folder whose kind equals the mask reacts, and only to a change, so a mask of
    // several bits matches no folder.
    if (mask != m_nKind || show == IsShown())
        return;
    if (show)
        Show();
    else
        Hide();
    // When hiding leaves no shown ancestor, the nearest listed ancestor is made visible and told
    // of the change, and m_bMoved is set.
    if (!show && !GetShownParent()) {
        if (auto* listed = dynamic_cast<VqsConfigTreeItem*>(GetListedParent())) {
            listed->MakeVisible();
            listed->OnViewSettingsChanged(static_cast<UINT>(arg));
        }
        m_bMoved = TRUE;
    }
    if (VqsListView* view = GetView())
        view->RedrawAllItems();
}

void VqsTreeFolder::Hide()
{
    // Both flags start again with each hide.
    m_bExpandedForHiding = FALSE;
    m_bMoved = FALSE;
    // A hidden folder's children are listed in its place, so they must exist: an unexpanded folder
    // is expanded, and the flag tells Show to collapse it again.
    if (GetState() != Expanded) {
        Expand();
        m_bExpandedForHiding = GetState() == Expanded;
    }
    // With a pinned child, the folder only changes state and keeps its row.
    if (GetPinnedChild()) {
        SetState(Hidden);
        return;
    }
    VqsListView* view = GetView();
    // FindRow is asked only when the folder is listed in a view; otherwise the row is -1.
    const int row = IsListed() && view ? FindRow() : -1;
    if (row >= 0) {
        CListCtrl& list = view->GetListCtrl();
        const BOOL selected = (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        // A selected row passes the selection to the row below it, when there is one, before the
        // row is removed.
        if (selected && row + 1 < list.GetItemCount())
            view->SelectItem(row + 1, TRUE);
        view->RemoveItem(this);
    }
    SetState(Hidden);
    // A search fills branches without rows; listed in the folder's place, they need them.
    for (POSITION position = GetChildren().GetHeadPosition(); position;) {
        VqsTreeItem* child = GetChildren().GetNext(position);
        if (child->IsShown() && !child->IsListed())
            child->InsertRow();
    }
}

void VqsTreeFolder::Show()
{
    // With a pinned child, the folder takes HiddenAboveRoot instead of a row.
    if (GetPinnedChild()) {
        SetState(HiddenAboveRoot);
        return;
    }
    // The state comes from the children the folder has now, and UpdateState may then correct it
    // from the content.
    SetState(GetChildCount() ? Expanded : Leaf);
    UpdateState();
    // A folder that was expanded only for hiding goes back to collapsed; one that was already
    // expanded stays open.
    if (m_bExpandedForHiding && GetChildCount())
        Collapse();
    m_bExpandedForHiding = FALSE;
    // A row is inserted only if the folder has none yet.
    if (!IsListed())
        InsertRow();
}
