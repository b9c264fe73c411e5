/*
 * Keeps an option set's option nodes in step with its records and runs the set's pack, delete and
 * lock steps over them. BuildOptionNodes reads the records, from lists read ahead for peer sets
 * when ReadChildListsAhead ran. It drops nodes of records that are gone, gives Ispec QSR records
 * their subsystem numbers inside a repository transaction, and makes missing nodes in record
 * order. The pack, delete and lock steps then walk m_options. LockPaths locks each set before its
 * option nodes, and narrows those nodes to one segment's records by reading every record's link in
 * one batch.
 */
#include "model/VqsModelNodeOSet.h"

#include "model/VqsListsAhead.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsNodeRef.h"
#include "model/VqsOptionNodeRegister.h"
#include "model/VqsSubsystemNumbering.h"
#include "model/VqsTransaction.h"
#include "proxy/PxException.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptions.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {

// Shown once per build when any record got no node because no option node class takes it.
const UINT IDS_OPTIONS_NOT_SUPPORTED = 61500;
// Used to report a failure while clearing the updated flags of the set's links in DeleteNode.
const UINT IDS_CANNOT_REMOVE_OPTION_SET = 61607;

// Returns the element at `position` and moves `position` on, through the list's CList base;
// `position` becomes null after the tail, which ends the callers' loops.
template <class T>
const T& NextOf(const PxTypedList<T>& list, POSITION& position)
{
    return static_cast<const CList<T, const T&>&>(list).GetNext(position);
}

// False when there is no application or no link, so numbering is then skipped.
bool IsInRepositoryTransaction()
{
    VqsSysApp* app = VqsGetApp();
    PxVQLink* link = app ? app->GetLink() : nullptr;
    return link && link->IsInTransaction();
}

// Whether another record of the link than `record` holds updated options.
bool OtherOptionsUpdated(const PxVQSoftLinkPtr& link, const PxOptionsPtr& record)
{
    // Reads the link's whole record list on each call; a null record is skipped.
    PxTypedList<PxOptionsPtr> records;
    link->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxOptionsPtr& other = NextOf(records, pos);
        if (other && !other->IsSameOid(record) && other->IsUpdated())
            return true;
    }
    return false;
}

// The link of each record, read together; a record another user deleted meanwhile has none.
std::vector<PxVQSoftLinkPtr> SoftLinksOfPresent(const std::vector<PxVQOptionsPtr>& records)
{
    // One batched read for all records; when one of them was deleted the whole read throws, and
    // only that failure falls through to the slower path below, any other is rethrown.
    try {
        return PxVQOptions::SoftLinksOf(records);
    } catch (const PxException& error) {
        if (!error.IsObjectDeleted())
            throw;
    }
    // Asks presence for all records together, reads the links of the present ones, then spreads
    // them back so each slot lines up with its record: for records [a, b, c] with b gone, present
    // is [1, 0, 1], keptLinks is [La, Lc] and the result is [La, null, Lc].
    std::vector<PxObjectPtr> objects(records.begin(), records.end());
    const std::vector<bool> present = PxObject::ArePresent(objects);
    std::vector<PxVQOptionsPtr> kept;
    for (std::size_t index = 0; index < records.size(); ++index)
        if (present[index])
            kept.push_back(records[index]);
    const std::vector<PxVQSoftLinkPtr> keptLinks = PxVQOptions::SoftLinksOf(kept);
    std::vector<PxVQSoftLinkPtr> links;
    for (std::size_t index = 0, at = 0; index < records.size(); ++index)
        links.push_back(present[index] ? keptLinks[at++] : PxVQSoftLinkPtr());
    return links;
}

} // namespace

// The set owns its option nodes, as DropVanishedOptionNodes also shows by deleting the ones it
// removes.
VqsModelNodeOSet::~VqsModelNodeOSet() { m_options.DeleteAll(); }

CString VqsModelNodeOSet::GetName() const
{
    const PxVQOptionSetPtr optionSet = GetOptionSet();
    return optionSet && optionSet->ObjectPresent() ? optionSet->GetName() : CString();
}

bool VqsModelNodeOSet::IsGenSet() const
{
    const PxVQOptionSetPtr optionSet = GetOptionSet();
    // The kind test goes by the proxy's class name, and only while the object is still in the
    // repository.
    return optionSet && optionSet->ObjectPresent() && optionSet->_IsKindOf("PxVQGenSet");
}

void VqsModelNodeOSet::DropVanishedOptionNodes(const PxTypedList<PxOptionsPtr>& records)
{
    // Handles of the records just read; a node whose object's handle is not among them has lost
    // its record.
    std::unordered_set<PxHandle> listed;
    listed.reserve(static_cast<std::size_t>(records.GetCount()));
    for (POSITION pos = records.GetHeadPosition(); pos;)
        listed.insert(NextOf(records, pos)->GetHandle());
    // Gone nodes are gathered first and removed afterwards, so m_options is not changed while it
    // is being walked.
    std::vector<VqsModelNodeOption*> gone;
    for (POSITION pos = m_options.GetHeadPosition(); pos;) {
        VqsModelNodeOption* option = m_options.GetNext(pos);
        if (!listed.contains(option->GetObject()->GetHandle()))
            gone.push_back(option);
    }
    for (VqsModelNodeOption* option : gone) {
        RemoveChild(option);
        delete option;
    }
}

void VqsModelNodeOSet::BuildOptionNodes(int mode, const PxVQGenSetPtr& templateSet)
{
    const PxVQOptionSetPtr optionSet = GetOptionSet();
    // Returns without reading when there is no set object, or when the load mode keeps a list that
    // is already loaded.
    if (!optionSet || VqsKeepsLoadedList(*this, m_options, mode))
        return;
    PxTypedList<PxOptionsPtr> records;
    VqsReadChildList(*this, VqsListsAhead::OptionRecords, records, [&](auto& list) { optionSet->GetAllOptions(list); });
    if (VqsDropsVanished(mode))
        DropVanishedOptionNodes(records);
    std::unique_ptr<VqsSubsystemNumbering> own;
    const VqsSubsystemNumbering* numbers = nullptr;
    // Outside a repository transaction `numbers` stays null and no record is numbered; inside one,
    // a null `own` means the numbers worked out ahead already cover every record.
    if (IsInRepositoryTransaction()) {
        own = WorkOutSubsystemNumbers(records, templateSet);
        numbers = own ? own.get() : VqsSubsystemNumbersAhead(*this);
    }
    // Many unsupported records in one set are told once, not in a burst of boxes.
    bool anyUnsupported = false;
    // The last node made or found, so that a new node is placed right after it and the nodes keep
    // the records' order.
    VqsModelNodeOption* previous = nullptr;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxOptionsPtr& record = NextOf(records, pos);
        if (numbers && VqsIsQSRIspecRecord(record)) {
            try {
                numbers->Give(record);
            } catch (const VqReportableException&) {
                // The record keeps the number it has; its node is made all the same.
            }
        }
        VqsModelNodeOption* option = m_options.FindByObject(record);
        if (!option) {
            bool unsupported = false;
            option = static_cast<VqsModelNodeOption*>(VqsOptionNodeRegister::TryCreateNode(this, record, unsupported));
            // A record with no node class leaves `previous` unchanged, so the next node is placed
            // after the last real one.
            m_options.SetAt(record, option, previous);
            anyUnsupported = anyUnsupported || unsupported;
        }
        previous = option ? option : previous;
    }
    // Set even when some records got no node, so later cached loads do not read the list again.
    m_options.loaded = 1;
    if (anyUnsupported)
        VqsMessageBoxId(IDS_OPTIONS_NOT_SUPPORTED);
}

// The numbers of the records, unless the numbers worked out ahead for the model's load know
// them all (none from a template are worked out ahead); null then.
std::unique_ptr<VqsSubsystemNumbering> VqsModelNodeOSet::WorkOutSubsystemNumbers(
    const PxTypedList<PxOptionsPtr>& records, const PxVQGenSetPtr& templateSet) const
{
    std::vector<PxObjectPtr> listed;
    for (POSITION pos = records.GetHeadPosition(); pos;)
        listed.push_back(NextOf(records, pos));
    // Numbers worked out ahead are never used when a template set is given, because none from a
    // template are worked out ahead.
    const VqsSubsystemNumbering* ahead = templateSet ? nullptr : VqsSubsystemNumbersAhead(*this);
    if (ahead && ahead->Knows(listed))
        return nullptr;
    // A failing WorkOut still returns this numbering, so the caller numbers with it rather than
    // falling back to the numbers worked out ahead.
    auto numbers = std::make_unique<VqsSubsystemNumbering>(templateSet);
    const VqsModelNode* config = GetParent();
    try {
        if (config && config->GetObject())
            numbers->WorkOut({config->GetObject()}, {listed});
    } catch (const VqReportableException&) {
        // Every record keeps the number it has.
    }
    return numbers;
}

// Appends in the order of m_options, the order the records were first read.
void VqsModelNodeOSet::GetOptionNodes(CObList& out) const { m_options.AppendTo(out); }

VqsModelNodeOption* VqsModelNodeOSet::FindOptionNode(const PxObjectPtr& options) const
{
    return m_options.FindByObject(options);
}

VqsModelNodeOption* VqsModelNodeOSet::CreateOptionNode(const PxOptionsPtr& options, bool notify)
{
    if (VqsModelNodeOption* option = m_options.FindByObject(options))
        return option;
    // Unlike BuildOptionNodes, this gives no unsupported flag and places the node without a
    // predecessor.
    auto* option = static_cast<VqsModelNodeOption*>(VqsOptionNodeRegister::CreateNode(this, options));
    if (!option)
        return nullptr;
    m_options.SetAt(options, option);
    if (notify)
        option->NotifyChanged();
    return option;
}

void VqsModelNodeOSet::CollectPacks(VqsPackSpecList& packs, const PxVQBSSoftLinkPtr& bsSoftLink)
{
    for (POSITION pos = m_options.GetHeadPosition(); pos;) {
        VqsModelNodeOption* option = m_options.GetNext(pos);
        // A null segment link collects the packs of every record.
        if (!bsSoftLink || option->BelongsToBSSoftLink(bsSoftLink))
            option->CollectPacks(packs);
    }
}

void VqsModelNodeOSet::ApplyPackReplacements(const VqsBSPackReplacementList& replacements)
{
    for (POSITION pos = m_options.GetHeadPosition(); pos;) {
        VqsModelNodeOption* option = m_options.GetNext(pos);
        const PxVQBSSoftLinkPtr segment = option->GetBSSoftLink();
        const PxVQOptionsPtr record(option->GetOptions());
        // The segment's own options are rewritten by the segment link node.
        if (!segment || !record || record->GetSoftLink()->IsSameOid(segment))
            continue;
        for (POSITION at = replacements.GetHeadPosition(); at;) {
            const VqsBSPackReplacement& replacement = replacements.GetNext(at);
            // An option may receive several replacements of its segment; each one is applied in
            // list order.
            if (replacement.bsSoftLink && replacement.bsSoftLink->IsSameOid(segment))
                option->ReplacePack(replacement);
        }
    }
}

void VqsModelNodeOSet::CollectElementPacks(int unused, VqsBSPackReplacementList& replacements,
                                           const PxVQBSSoftLinkPtr& bsSoftLink)
{
    for (POSITION pos = m_options.GetHeadPosition(); pos;) {
        VqsModelNodeOption* option = m_options.GetNext(pos);
        const PxVQOptionsPtr record(option->GetOptions());
        if (!record || !option->BelongsToBSSoftLink(bsSoftLink) || record->GetSoftLink()->IsSameOid(bsSoftLink))
            continue;
        // A fresh replacement for each option, carrying the segment link with a zero kind and
        // empty names, which the option fills in when it holds a pack of its own.
        VqsBSPackReplacement prepared{bsSoftLink, 0, 0, CString(), CString()};
        option->CollectUpdatedPacks(unused, replacements, prepared);
    }
}

bool VqsModelNodeOSet::DeleteNode()
{
    // Loads the cached nodes first, so every record of the set is looked at.
    BuildOptionNodes(VqsLoadCached);
    VqsModel* model = GetModel();
    std::vector<VqsModelNodeLink*> toClear;
    std::vector<VqsModelNodeLink*> toDelete;
    for (POSITION pos = m_options.GetHeadPosition(); pos;) {
        const PxVQOptionsPtr record(m_options.GetNext(pos)->GetOptions());
        if (!record || !record->IsUpdated())
            continue;
        const PxVQSoftLinkPtr link = record->GetSoftLink();
        // A link that still has an updated record in another set keeps its flag and stays.
        if (!link || OtherOptionsUpdated(link, record))
            continue;
        VqsModelNodeLink* linkNode = model ? model->FindOptionNodeOfOSet(link) : nullptr;
        // Returns before any write when a link has no node in the model, so nothing is changed.
        if (!linkNode)
            return false;
        (link->IsObsolete() ? toDelete : toClear).push_back(linkNode);
    }
    {
        VqsTransaction transaction;
        try {
            for (VqsModelNodeLink* linkNode : toClear)
                linkNode->SetUpdatedFlag(0);
        } catch (const VqReportableException& error) {
            transaction.ReportFailure(IDS_CANNOT_REMOVE_OPTION_SET, error);
        }
        // An Ispec link's profiles go with it.
        const std::vector<VqsNodeRef<VqsModelNodeLink>> deleting(toDelete.begin(), toDelete.end());
        for (auto it = deleting.begin(); it != deleting.end() && transaction.IsUsable(); ++it) {
            VqsModelNodeLink* node = it->Get();
            if (node && !node->Delete())
                transaction.SetFailed();
        }
        // The set itself is deleted last, and only while the transaction is still usable.
        if (transaction.IsUsable() && !VqsModelNode::Delete())
            transaction.SetFailed();
    }
    // Read after the transaction's scope has closed, so the result reflects the finished
    // transaction.
    return VqsTransaction::IsOk() != 0;
}

void VqsModelNodeOSet::ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const
{
    // One read gives the records of every peer set; BuildOptionNodes then takes its list from it.
    ahead.Read(VqsListsAhead::OptionRecords, peers, &PxVQOptionSet::AllOptionsOf);
    // The same transaction test as BuildOptionNodes, so numbers are worked out ahead only when
    // they will be used.
    if (IsInRepositoryTransaction())
        ahead.WorkOutSubsystemNumbers(peers);
}

void VqsModelNodeOSet::RemoveChild(VqsModelNode* child)
{
    if (child)
        m_options.RemoveChild(child);
}

void VqsModelNodeOSet::NotifyViews() { Broadcast(VqsOptionSetGone, false); }

int VqsModelNodeOSet::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target) { return LockPaths(bag, {this}, target); }

int VqsModelNodeOSet::LockPaths(VqsLockBag& bag, const std::vector<VqsModelNodeOSet*>& sets, const PxVQObjectPtr& target)
{
    std::vector<VqsModelNodeOSet*> walked;
    for (VqsModelNodeOSet* set : sets) {
        const PxVQObjectPtr own = set->GetObject();
        // When the set itself is the target, its configuration's path is locked first, before the
        // set.
        if (own && target && own->IsSameOid(target)) {
            VqsModelNode* config = set->GetParent();
            if (config && !config->LockPath(bag, target))
                return 0;
        }
        if (!bag.LockNode(set))
            return 0;
        // A set deleted meanwhile has nothing left to lock below it; an element link target needs
        // the sets alone, since its option nodes lock themselves after the set.
        if (VqsGoneFromPath(bag, set) || (target && target->_IsKindOf("PxVQElementSoftLink")))
            continue;
        set->BuildOptionNodes(VqsLoadCached);
        walked.push_back(set);
    }
    const PxVQBSSoftLinkPtr segment = target && target->_IsKindOf("PxVQBSSoftLink") ? PxVQBSSoftLinkPtr(target)
                                                                                     : PxVQBSSoftLinkPtr();
    // For a segment target only the segment's records are locked, otherwise every option node of
    // the walked sets; the first refusal returns 0 and leaves the rest unlocked.
    for (VqsModelNodeOption* option : segment ? SegmentOptionNodes(walked, segment) : AllOptionNodes(walked))
        if (!bag.LockNode(option))
            return 0;
    return 1;
}

std::vector<VqsModelNodeOption*> VqsModelNodeOSet::AllOptionNodes(const std::vector<VqsModelNodeOSet*>& sets)
{
    std::vector<VqsModelNodeOption*> options;
    // Sets in the given order, each set's nodes in m_options order.
    for (const VqsModelNodeOSet* set : sets)
        for (POSITION pos = set->m_options.GetHeadPosition(); pos;)
            options.push_back(set->m_options.GetNext(pos));
    return options;
}

// A record is the segment's when its link is the segment's or one of the segment's element
// links: the segment's list of them is read once, and the records' links together.
std::vector<VqsModelNodeOption*> VqsModelNodeOSet::SegmentOptionNodes(const std::vector<VqsModelNodeOSet*>& sets,
                                                                      const PxVQBSSoftLinkPtr& segment)
{
    std::vector<VqsModelNodeOption*> candidates;
    std::vector<PxVQOptionsPtr> records;
    for (VqsModelNodeOption* option : AllOptionNodes(sets))
        if (const PxVQOptionsPtr record{option->GetOptions()}) {
            candidates.push_back(option);
            records.push_back(record);
        }
    // The segment's own handle plus its element links' handles; for example, a record whose link
    // is one of the segment's element links is kept.
    std::unordered_set<PxHandle> segmentLinks{segment->GetHandle()};
    PxTypedList<PxVQElementSoftLinkPtr> elementLinks;
    segment->GetListOfElementSoftLinks(elementLinks);
    for (POSITION pos = elementLinks.GetHeadPosition(); pos;)
        segmentLinks.insert(NextOf(elementLinks, pos)->GetHandle());
    const std::vector<PxVQSoftLinkPtr> links = SoftLinksOfPresent(records);
    std::vector<VqsModelNodeOption*> options;
    for (std::size_t index = 0; index < candidates.size(); ++index)
        if (links[index] && segmentLinks.contains(links[index]->GetHandle()))
            options.push_back(candidates[index]);
    return options;
}
