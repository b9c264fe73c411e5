// New generate sets and new business-segment links of a configuration, each made in one
// repository transaction with the locks on what it depends on, the option records the
// links need, the replacement packs marked in them and the packs they name created.
#include "model/VqsModel.h"

#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <set>

namespace {

// Message ids passed to ShowErrorById and ReportFailure; each names the step that failed, not the
// repository error itself.
constexpr UINT IDS_CANNOT_ADD_OPTION_SET = 61551;
constexpr UINT IDS_CANNOT_ADD_SEGMENT_SPEC = 61559;
constexpr UINT IDS_CANNOT_ACCESS_ELEMENT_ENTRIES = 61742;
// Global-logic numbers are 16 bits wide; 0 stands for none left.
constexpr int kLastGlobalLogicId = 65535;

// Null when there is no application object, so a lock scope can be opened before or after the app
// exists.
PxVQLink* SessionLink() { return VqsGetApp() ? VqsGetApp()->GetLink() : nullptr; }

// Every business-segment link of the configuration and its element links, write-locked,
// after the root when there are links or one is to come.
int LockSegmentsForGenSet(VqsLockBag& writeBag, VqsModelNodeEnterprise& root, const CObList& links, bool linkToCome)
{
    // With no existing links and none about to be added, nothing needs writing, so no lock is
    // taken and the root is not touched.
    if (links.IsEmpty() && !linkToCome)
        return 1;
    // The scope covers the root lock and every link and element lock taken below, so they are all
    // acquired within one lock scope.
    VqsLockScope scope(SessionLink());
    if (!writeBag.LockNode(&root))
        return 0;
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        auto* link = static_cast<VqsModelNodeBSLink*>(links.GetNext(pos));
        if (!writeBag.LockNode(link))
            return 0;
        // The element links are reread only after their business-segment link is write-locked, so
        // the list being locked matches what the store holds under that lock.
        link->LoadElementLinks(VqsLoadReread);
        CObList elements;
        link->GetElementLinkNodes(elements);
        for (POSITION at = elements.GetHeadPosition(); at;) {
            if (!writeBag.LockNode(static_cast<VqsModelNode*>(elements.GetNext(at))))
                return 0;
        }
    }
    // Returns 0 as soon as any lock fails; locks already taken stay in writeBag for the caller.
    return 1;
}

// The replacements of one link for the new set: its initial packs in its own options, the
// packs its elements name in theirs.
void MarkOptionsUpdated(VqsModelNodeBSLink* link, VqsModelNodeOSet* setNode, int hostType,
                        const VqsBSPackReplacementList& replacements)
{
    // Collects the replacements that the set node applies together, so ApplyPackReplacements runs
    // at most once per link.
    VqsBSPackReplacementList elementPacks(10);
    for (POSITION pos = replacements.GetHeadPosition(); pos;) {
        const VqsBSPackReplacement& entry = replacements.GetNext(pos);
        // Entries with no link, or for another link, are skipped; one replacement list serves
        // every link of the configuration.
        if (!entry.bsSoftLink || !entry.bsSoftLink->IsSameOid(link->GetBSSoftLink()))
            continue;
        // A nonzero origin is applied directly to this link's options for the new set; origin 0 is
        // deferred to the set node.
        if (entry.origin != 0)
            link->ReplacePackName(setNode->GetOptionSet(), hostType, entry.packKind, entry.packName,
                                  entry.newPackName);
        else
            elementPacks.AddTail(entry);
    }
    if (!elementPacks.IsEmpty())
        setNode->ApplyPackReplacements(elementPacks);
}

// A script is rejected even if it also matches one of the accepted kinds, because the exclusion is
// tested first.
bool TakesElementLink(const PxLSEElementPtr& element)
{
    return !element->_IsKindOf("PxSQLScript") &&
           (element->_IsKindOf("PxLSEIspec") || element->_IsKindOf("PxLSEReport") ||
            element->_IsKindOf("PxLSEProfile") || element->_IsKindOf("PxLSEGlobalLogic"));
}

// Smallest id from `from` up to 65535 that is not in `used`; for example used {1,2} and from 1
// gives 3. A `from` above 65535 skips the loop and gives 0.
int NextFreeGlobalLogicId(const std::set<int>& used, int from)
{
    for (int id = from; id <= kLastGlobalLogicId; ++id) {
        if (!used.count(id))
            return id;
    }
    return 0;
}

} // namespace

PxVQGenSetPtr VqsModel::CreateGenSet(PxVQCurConfigPtr config, LPCTSTR name, LPCTSTR shortName, LPCTSTR description,
                                     int hostType, LPCTSTR hostName, VqsBSPackReplacementList* replacements,
                                     PxVQGenSetPtr sourceSet)
{
    // The read bag holds the path down to the configuration and the write bag holds what the new
    // set changes; both live until this method returns.
    VqsLockBag readBag(VqsReadLock);
    VqsLockBag writeBag(VqsWriteLock);
    VqsModelNodeCurConfig* configNode = LockForGenSet(StepBag(readBag), StepBag(writeBag), config, false);
    if (!configNode)
        return PxVQGenSetPtr();
    // A null replacement list is treated as an empty one, so the transaction always gets a list.
    const VqsBSPackReplacementList none(10);
    return CreateGenSetInTransaction(configNode, name, shortName, description, hostType, hostName,
                                     replacements ? *replacements : none, sourceSet);
}

VqsModelNodeCurConfig* VqsModel::LockForGenSet(VqsLockBag& readBag, VqsLockBag& writeBag,
                                               const PxVQCurConfigPtr& config, bool linkToCome)
{
    VqsModelNodeCurConfig* configNode = nullptr;
    {
        VqsLockScope scope(SessionLink());
        // The root that the links need written is written before the path down to the
        // configuration is read; the new set joins the configuration's list.
        try {
            // The root is write-locked before LockConfigNode reads the path down, so it is taken
            // top down. It is skipped when there are no links now and none is coming.
            if ((linkToCome || (config && config->CountOfBSSoftLinks() > 0)) && !writeBag.LockNode(&m_root))
                return nullptr;
        } catch (const VqReportableException& error) {
            ShowErrorById(IDS_CANNOT_ADD_OPTION_SET, error);
            return nullptr;
        }
        // The dynamic_cast yields null when the locked node is not a current configuration, and
        // that also ends the call.
        configNode = dynamic_cast<VqsModelNodeCurConfig*>(LockConfigNode(readBag, writeBag, PxVQConfigPtr(config)));
    }
    if (!configNode)
        return nullptr;
    try {
        // Packs and links are loaded after the scope closes, dropping vanished ones, so the link
        // list locked next has no entries for deleted objects.
        m_root.LoadPacks(VqsLoadDropVanished);
        configNode->LoadBSLinks(VqsLoadDropVanished);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ADD_OPTION_SET, error);
        return nullptr;
    }
    CObList links;
    configNode->GetBSLinkNodes(links);
    try {
        // Each failure path shows its error here or in the lock calls, so callers only test for
        // null.
        if (!LockSegmentsForGenSet(writeBag, m_root, links, linkToCome))
            return nullptr;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ELEMENT_ENTRIES, error);
        return nullptr;
    }
    return configNode;
}

PxVQGenSetPtr VqsModel::CreateGenSetInTransaction(VqsModelNodeCurConfig* configNode, LPCTSTR name, LPCTSTR shortName,
                                                  LPCTSTR description, int hostType, LPCTSTR hostName,
                                                  const VqsBSPackReplacementList& replacements,
                                                  const PxVQGenSetPtr& sourceSet)
{
    // The link list is taken before the transaction, from what LockForGenSet loaded and locked.
    CObList links;
    configNode->GetBSLinkNodes(links);
    PxVQGenSetPtr genSet;
    VqsModelNodeOSet* setNode = nullptr;
    {
        VqsTransactionCurConfig transaction(configNode->GetCurConfig());
        genSet = transaction.CopyOptions(name, shortName, description, hostType, hostName, sourceSet);
        if (genSet) {
            try {
                // The set node is added and its children reread inside the transaction, so
                // replacements apply to the options the copy just created.
                setNode = configNode->AddOptionSetNode(PxVQOptionSetPtr(genSet), true, false);
                setNode->LoadChildren(VqsLoadReread);
                for (POSITION pos = links.GetHeadPosition(); pos;)
                    MarkOptionsUpdated(static_cast<VqsModelNodeBSLink*>(links.GetNext(pos)), setNode, hostType,
                                       replacements);
                VqsPackSpecList packs;
                setNode->CollectPacks(packs, PxVQBSSoftLinkPtr());
                // The packs the new set names, gathered across all links because the link argument
                // is null, are handed to ThrowModelError inside the try, so whatever it throws is
                // reported against the transaction.
                ThrowModelError(packs);
            } catch (const VqReportableException& error) {
                transaction.ReportFailure(IDS_CANNOT_ADD_OPTION_SET, error);
            }
        }
    }
    // IsOk is read only after the transaction object has been destroyed at the closing brace.
    if (VqsTransaction::IsOk() && genSet)
        return genSet;
    // On any failure the node added to the model is unlinked and freed, so the tree does not show
    // a set the store lacks.
    if (setNode) {
        configNode->RemoveChild(setNode);
        delete setNode;
    }
    return PxVQGenSetPtr();
}

PxVQBSSoftLinkPtr VqsModel::ApplyGenSetPackReplacements(PxVQConfigPtr config, PxLSEBusinessSegmentPtr segment,
                                                        VqsGSetPackReplacementList& replacements)
{
    VqsLockBag readBag(VqsReadLock);
    VqsLockBag writeBag(VqsWriteLock);
    // LockForSegmentLink write-locks every pack when the configuration has option sets, because
    // the pack replacements below and CreateBSLinkPacks can touch them.
    VqsModelNodeConfig* configNode = LockForSegmentLink(StepBag(readBag), StepBag(writeBag), config);
    if (!configNode)
        return PxVQBSSoftLinkPtr();

    PxVQBSSoftLinkPtr link;
    VqsModelNodeBSLink* linkNode = nullptr;
    {
        VqsTransactionConfig transaction(config);
        link = transaction.CreateBSLink(segment);
        try {
            if (link) {
                linkNode = configNode->AddBSLinkNode(link, true);
                CObList genSets;
                configNode->GetGenSetNodes(genSets);
                for (POSITION pos = genSets.GetHeadPosition(); pos;) {
                    auto* setNode = static_cast<VqsModelNodeGenSet*>(genSets.GetNext(pos));
                    const PxVQGenSetPtr genSet = setNode->GetGenSet();
                    // Gen sets whose objects are gone are skipped; the others take the entries
                    // whose genSet matches theirs by oid.
                    if (!genSet || !genSet->ObjectPresent())
                        continue;
                    const int hostType = genSet->GetHostType();
                    for (POSITION at = replacements.GetHeadPosition(); at;) {
                        const VqsGSetPackReplacement& entry = replacements.GetNext(at);
                        if (!entry.genSet || !entry.genSet->IsSameOid(genSet))
                            continue;
                        // An empty replacement means the default pack is kept for that kind;
                        // tablespace and path are decided independently.
                        if (!entry.replacementTablespacePack.IsEmpty())
                            linkNode->ReplacePackName(genSet, hostType, VQPackTablespace, entry.defaultTablespacePack,
                                                      entry.replacementTablespacePack);
                        if (!entry.replacementPathPack.IsEmpty())
                            linkNode->ReplacePackName(genSet, hostType, VQPackPath, entry.defaultPathPack,
                                                      entry.replacementPathPack);
                    }
                }
                // Runs after every replacement has been applied, inside the same transaction.
                CreateBSLinkPacks(configNode->GetSystemNode(), link);
            }
        } catch (const VqReportableException& error) {
            transaction.ReportFailure(IDS_CANNOT_ADD_SEGMENT_SPEC, error);
        }
    }
    if (!VqsTransaction::IsOk() || !link) {
        // As in CreateGenSetInTransaction, a node added before the failure is removed so the model
        // matches the store.
        if (linkNode) {
            configNode->RemoveChild(linkNode);
            delete linkNode;
        }
        return PxVQBSSoftLinkPtr();
    }
    // The link stays as committed when an element link cannot be made; the store said why.
    return StoreSegmentElements(linkNode, segment) ? link : PxVQBSSoftLinkPtr();
}

VqsModelNodeConfig* VqsModel::LockForSegmentLink(VqsLockBag& readBag, VqsLockBag& writeBag, const PxVQConfigPtr& config)
{
    VqsLockScope scope(SessionLink());
    VqsModelNodeConfig* configNode = LockConfigNode(readBag, writeBag, config);
    if (!configNode)
        return nullptr;
    // With no option sets there are no options for the new link to fill, so no pack needs locking.
    configNode->LoadOptionSets(VqsLoadCached);
    CObList optionSets;
    configNode->GetOptionSetNodes(optionSets);
    if (optionSets.IsEmpty())
        return configNode;
    m_root.LoadPacks(VqsLoadDropVanished);
    CObList packs;
    m_root.GetPackNodes(packs);
    // All packs are locked together in one call, not one by one.
    if (!writeBag.LockNodes(packs))
        return nullptr;
    std::vector<VqsModelNode*> nodes;
    for (POSITION pos = optionSets.GetHeadPosition(); pos;)
        nodes.push_back(static_cast<VqsModelNode*>(optionSets.GetNext(pos)));
    // The option sets are refreshed in one call after the packs are locked.
    VqsModelNode::RefreshTogether(nodes);
    return configNode;
}

int VqsModel::StoreSegmentElements(VqsModelNodeBSLink* segmentNode, const PxLSEBusinessSegmentPtr& segment)
{
    CStringList primaryProfiles(10);
    PxTypedList<PxLSEElementPtr> elements;
    try {
        // Both reads share one handler: a failure shows the error under the segment message and
        // stores nothing.
        CollectBusinessSegmentIspecs(segment, primaryProfiles);
        segment->GetElementList(elements);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ADD_SEGMENT_SPEC, error);
        return 0;
    }
    // Ids are tracked only within this call; the set starts empty, so the first candidate is 1.
    std::set<int> usedIds;
    int candidate = NextFreeGlobalLogicId(usedIds, 1);
    for (POSITION pos = elements.GetHeadPosition(); pos;) {
        const PxLSEElementPtr element = elements.GetNext(pos);
        // Elements of other kinds, and those already linked under the same name and link type, are
        // skipped, so repeating the call adds no duplicate links.
        if (!TakesElementLink(element) ||
            segmentNode->FindElementLinkNamed(element->GetName(), ElementLinkTypeOf(element)))
            continue;
        WORD globalLogicId = static_cast<WORD>(candidate);
        VqsStoredElement stored;
        // Returns 0 at the first element that cannot be stored; links stored before it stay.
        if (!StoreElementLinkData(segmentNode, element, primaryProfiles, globalLogicId, stored))
            return 0;
        // The candidate moves on only when the call leaves globalLogicId at 0 and ids remain. For
        // example, candidate 1 then gives used {1} and candidate 2; at 65535 the next search gives
        // 0 and stays there.
        if (globalLogicId == 0 && candidate != 0) {
            usedIds.insert(candidate);
            candidate = NextFreeGlobalLogicId(usedIds, candidate + 1);
        }
    }
    return 1;
}
