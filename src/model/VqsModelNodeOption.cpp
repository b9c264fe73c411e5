/*
 * Option nodes under an option set: the base class collects and replaces no packs and adds no edit
 * nodes, and each options kind overrides what it needs. Comp, report and profile nodes share one
 * pack path through ElementPack tables. CollectUpdatedPack fills the record that
 * VqsModelNodeOSet::CollectElementPacks prepares, and ReplaceOwnPack writes what
 * ApplyPackReplacements hands over. CollectEditNodes lists the nodes an edit of the option
 * involves: the link node, and per kind the segment above it, the Ispec and related option nodes.
 * LockPath and LockForPackCollection lock the set, and for some kinds the enterprise root, before
 * the node's own work.
 */
#include "model/VqsModelNodeOption.h"

#include "model/VqsLockBag.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsTransactionWrite.h"
#include "proxy/PxIspecOptions.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"

namespace {

// Shown when locking or rereading packs for a pack collection throws.
const UINT IDS_CANNOT_COLLECT_PACKS = 61624;

// One pack option of an element's options, through its own operations.
template <class Options>
struct ElementPack {
    // Pairs a pack kind with the options class's own accessors, so one template serves all three
    // element option kinds.
    int kind;
    BOOL (Options::*isUpdated)() const;
    BOOL (Options::*isDefault)() const;
    CString (Options::*get)() const;
    void (Options::*set)(const char*);
};

const ElementPack<PxCompOptions> kCompPack{VQPackTablespace, &PxCompOptions::IsUpdatedCompPack,
                                           &PxCompOptions::IsDefaultCompPack, &PxCompOptions::GetCompPack,
                                           &PxCompOptions::SetCompPack};
const ElementPack<PxReportOptions> kExtractPack{VQPackPath, &PxReportOptions::IsUpdatedExtractPack,
                                                &PxReportOptions::IsDefaultExtractPack,
                                                &PxReportOptions::GetExtractPack, &PxReportOptions::SetExtractPack};
const ElementPack<PxProfileOptions> kProfilePack{VQPackTablespace, &PxProfileOptions::IsUpdatedPack,
                                                 &PxProfileOptions::IsDefaultPack, &PxProfileOptions::GetPack,
                                                 &PxProfileOptions::SetPack};

template <class Options>
bool HoldsOwnPack(const Options& options, const ElementPack<Options>& pack)
{
    // Counts only a pack that the element has set itself, updated and not left at its default.
    return (options.*pack.isUpdated)() && !(options.*pack.isDefault)();
}

template <class Options>
void CollectUpdatedPack(const PxPtr<Options>& options, const ElementPack<Options>& pack,
                        VqsBSPackReplacementList& replacements, VqsBSPackReplacement& record)
{
    // Fills only kind and name; the caller's record already carries the segment link, so each
    // added replacement ties the pack to its segment.
    if (!options || !HoldsOwnPack(*options, pack))
        return;
    record.packKind = pack.kind;
    record.packName = (*options.*pack.get)();
    VqsAddPackReplacement(replacements, record);
}

template <class Options>
void ReplaceOwnPack(const PxPtr<Options>& options, const ElementPack<Options>& pack,
                    const VqsBSPackReplacement& replacement)
{
    // Writes only when the kind matches, the element holds its own pack, and that pack's current
    // name equals the replacement's old name: a tablespace pack "A" with a replacement naming "A"
    // becomes its new name, and any other name is left alone.
    if (!options || replacement.packKind != pack.kind || !HoldsOwnPack(*options, pack) ||
        (*options.*pack.get)() != replacement.packName)
        return;
    // The write runs in its own transaction step and is skipped when the transaction is unusable;
    // the lambda's 0 carries no result.
    VqsWriteInTransaction([&](VqsTransaction& transaction) {
        if (transaction.IsUsable())
            (*options.*pack.set)(replacement.newPackName);
        return 0;
    });
}

// The element link's business-segment link node, when the element link is right under it.
VqsModelNodeBSLink* SegmentNodeAbove(VqsModelNodeLink* linkNode)
{
    // Null when the link node's parent is not a business-segment link node, and the report and
    // profile collections then add nothing.
    return linkNode ? dynamic_cast<VqsModelNodeBSLink*>(linkNode->GetParent()) : nullptr;
}

} // namespace

// Relies on every option node being made under an option set node.
VqsModelNodeOSet* VqsModelNodeOption::GetOptionSetNode() const { return static_cast<VqsModelNodeOSet*>(GetParent()); }

int VqsModelNodeOption::QueryOptionsType() const { return GetOptions()->GetOptionsType(); }

int VqsModelNodeOption::QueryOptionsKind() const { return GetOptions()->GetOptionsKind(); }

// The owner is read once: a lock path asks this before it holds the record, and another user's
// Delete may take the element link away between two reads, the second answering null.
bool VqsModelNodeOption::BelongsToBSSoftLink(const PxVQBSSoftLinkPtr& bsSoftLink) const
{
    const PxVQBSSoftLinkPtr owner = GetBSSoftLink();
    return owner && bsSoftLink && owner->IsSameOid(bsSoftLink);
}

PxVQBSSoftLinkPtr VqsModelNodeOption::GetBSSoftLink() const
{
    const PxVQOptionsPtr options(GetOptions());
    const PxVQSoftLinkPtr link = options ? options->GetSoftLink() : PxVQSoftLinkPtr();
    // An element link answers its segment's link; any other link is taken as the segment link
    // itself.
    if (const PxVQElementSoftLinkPtr element{link})
        return element->GetBSSoftLink();
    return PxVQBSSoftLinkPtr(link);
}

int VqsModelNodeOption::LockPath(VqsLockBag& bag, const PxVQObjectPtr& target)
{
    // For an element link target, LockPaths does not walk option nodes, so the set is locked here
    // first, ahead of its record.
    if (target && target->_IsKindOf("PxVQElementSoftLink") && !bag.LockNode(GetOptionSetNode()))
        return 0;
    return bag.LockNode(this) ? 1 : 0;
}

// Defaults for kinds without packs or extra edit nodes; 1 means success with nothing added.
void VqsModelNodeOption::CollectUpdatedPacks(int, VqsBSPackReplacementList&, VqsBSPackReplacement&) {}

void VqsModelNodeOption::CollectPacks(VqsPackSpecList&) {}

void VqsModelNodeOption::ReplacePack(const VqsBSPackReplacement&) {}

int VqsModelNodeOption::CollectEditNodes(CObList&, VqsModelNodeLink*) { return 1; }

void VqsModelNodeOption::AppendOptionNodesOf(CObList& nodes, const PxVQSoftLinkPtr& link)
{
    VqsModelNodeOSet* optionSet = GetOptionSetNode();
    // Loads the set's cached nodes so the records of the link that are not loaded yet are found.
    optionSet->BuildOptionNodes(VqsLoadCached);
    CObList options;
    optionSet->GetOptionNodes(options);
    for (POSITION pos = options.GetHeadPosition(); pos;) {
        auto* option = static_cast<VqsModelNodeOption*>(options.GetNext(pos));
        const PxVQOptionsPtr record(option->GetOptions());
        const PxVQSoftLinkPtr owner = record ? record->GetSoftLink() : PxVQSoftLinkPtr();
        // Records with no link, and a null `link`, add nothing.
        if (owner && link && owner->IsSameOid(link))
            nodes.AddTail(option);
    }
}

int VqsModelNodeOptionBSeg::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    nodes.AddTail(linkNode);
    return 1;
}

int VqsModelNodeOptionIspec::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    nodes.AddTail(linkNode);
    VqsModelNodeOSet* optionSet = GetOptionSetNode();
    const PxVQBSSoftLinkPtr bsSoftLink = linkNode->GetBSLinkNode()->GetBSSoftLink();
    // The segment's options record in this same set; its node is made silently when absent and
    // left out when no node class takes it.
    if (VqsModelNodeOption* segmentOptions =
            optionSet->CreateOptionNode(bsSoftLink->GetOptions(optionSet->GetOptionSet()), false))
        nodes.AddTail(segmentOptions);
    return 1;
}

int VqsModelNodeOptionIspec::CollectEditNodesWithSegment(CObList& nodes, VqsModelNodeLink* linkNode)
{
    // The segment node goes first, then what the Ispec collection adds.
    if (VqsModelNode* segment = linkNode->GetParent())
        nodes.AddTail(segment);
    return VqsModelNodeOptionIspec::CollectEditNodes(nodes, linkNode);
}

int VqsModelNodeOptionQSREvent::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    return CollectEditNodesWithSegment(nodes, linkNode);
}

int VqsModelNodeOptionQSRComp::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    return CollectEditNodesWithSegment(nodes, linkNode);
}

int VqsModelNodeOptionReport::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    VqsModelNodeBSLink* segment = SegmentNodeAbove(linkNode);
    // Still returns 1: a report not right under a segment adds no nodes and is not a failure.
    if (!segment)
        return 1;
    nodes.AddTail(segment);
    nodes.AddTail(linkNode);
    AppendOptionNodesOf(nodes, segment->GetBSSoftLink());
    return 1;
}

int VqsModelNodeOptionProfile::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    VqsModelNodeBSLink* segment = SegmentNodeAbove(linkNode);
    if (!segment)
        return 1;
    nodes.AddTail(segment);
    nodes.AddTail(linkNode);
    // A profile placed under its Ispec is edited with the Ispec's entry.
    if (linkNode->IsPlacedBelow())
        nodes.AddTail(static_cast<VqsModelNodeElementLink*>(linkNode)->GetIspecNode());
    AppendOptionNodesOf(nodes, segment->GetBSSoftLink());
    // Both the segment's option nodes and the profile link's own option nodes are added.
    AppendOptionNodesOf(nodes, linkNode->GetSoftLink());
    return 1;
}

int VqsModelNodeOptionGLG::CollectEditNodes(CObList& nodes, VqsModelNodeLink* linkNode)
{
    const PxGLGOptionsPtr options = GetGLGOptions();
    // QSR host options add nothing; any other type adds the link node alone.
    if (options && options->GetOptionsType() != VQHostQSR)
        nodes.AddTail(linkNode);
    return 1;
}

void VqsModelNodeOptionComp::CollectUpdatedPacks(int, VqsBSPackReplacementList& replacements,
                                                 VqsBSPackReplacement& record)
{
    CollectUpdatedPack(GetCompOptions(), kCompPack, replacements, record);
}

void VqsModelNodeOptionReport::CollectUpdatedPacks(int, VqsBSPackReplacementList& replacements,
                                                   VqsBSPackReplacement& record)
{
    CollectUpdatedPack(GetReportOptions(), kExtractPack, replacements, record);
}

void VqsModelNodeOptionProfile::CollectUpdatedPacks(int, VqsBSPackReplacementList& replacements,
                                                    VqsBSPackReplacement& record)
{
    CollectUpdatedPack(GetProfileOptions(), kProfilePack, replacements, record);
}

void VqsModelNodeOptionComp::ReplacePack(const VqsBSPackReplacement& replacement)
{
    ReplaceOwnPack(GetCompOptions(), kCompPack, replacement);
}

void VqsModelNodeOptionReport::ReplacePack(const VqsBSPackReplacement& replacement)
{
    ReplaceOwnPack(GetReportOptions(), kExtractPack, replacement);
}

void VqsModelNodeOptionProfile::ReplacePack(const VqsBSPackReplacement& replacement)
{
    ReplaceOwnPack(GetProfileOptions(), kProfilePack, replacement);
}

bool VqsModelNodeOption::LockForPackCollection(VqsLockBag& bag)
{
    const PxOptionsPtr options = GetOptions();
    VqsModelNodeEnterprise* root = GetRoot();
    try {
        // Comp options: the root is locked and its packs are reread under that lock before the set
        // is locked.
        if (PxCompOptionsPtr(options)) {
            if (!bag.LockNode(root))
                return false;
            root->LoadPacks(VqsLoadReread);
            return bag.LockNode(GetOptionSetNode()) != 0;
        }
        // Ispec and GLG options need only the set locked; packs are not reread.
        if (PxIspecOptionsPtr(options) || PxGLGOptionsPtr(options))
            return bag.LockNode(GetOptionSetNode()) != 0;
        CObList nodes;
        nodes.AddTail(root);
        nodes.AddTail(GetOptionSetNode());
        // Other kinds lock the root and the set in one call, then reread the packs.
        if (!bag.LockNodes(nodes))
            return false;
        root->LoadPacks(VqsLoadReread);
        return true;
    } catch (const VqReportableException& error) {
        // Everything the bag holds is given back before the error is shown, so a false result
        // leaves no locks behind.
        bag.Release();
        ShowErrorById(IDS_CANNOT_COLLECT_PACKS, error);
        return false;
    }
}
