// What soft-link nodes do for a generation: locking the design business segment (also
// for a restart), the design-side input of bundle and report generations, and keeping an
// Ispec's bundle membership in step with its usage.
#include "model/VqsModelNodeLink.h"

#include "model/VqsBSLock.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionBundle.h"
#include "model/VqsTransactionConfig.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxLSEIspec.h"
#include "proxy/PxLSEParts.h"
#include "proxy/PxLSEReport.h"
#include "proxy/PxProcess.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "proxy/PxVQReportSoftLink.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <unordered_set>
#include <vector>

namespace {

// Message ids: 61520 when a repository error stops a generation, 61895 when another user holds the
// segment exclusively, 61876 when a restart finds neither a reason to lock again nor the locked
// flag, 61682 when the recovery record is gone.
const UINT IDS_CANNOT_PROCEED_WITH_GENERATION = 61520;
const UINT IDS_RESTART_LOCKED_BY_OTHER = 61895;
const UINT IDS_RESTART_NOT_LOCKED = 61876;
const UINT IDS_NO_RECOVERY_INFO = 61682;

// Recovery states from this one on, and bundle generations, lock the segment again.
const int kStateLockedAgain = 8;
// A restart whose recovery record carries this generation flag goes on without taking the segment
// lock again.
const int kGenerationFlagLocked = 2;

// The text before the first '/', or the whole code when there is none: "ops/node2" gives "ops".
CString UserPart(const CString& userCode)
{
    const int slash = userCode.Find('/');
    return slash < 0 ? userCode : userCode.Left(slash);
}

// Walks app, link and process; an empty string when any of them is missing.
CString SessionUserCode()
{
    VqsSysApp* app = VqsGetApp();
    PxVQLink* link = app ? app->GetLink() : nullptr;
    PxProcess* process = link ? link->GetProcess() : nullptr;
    return process ? process->GetUserCode() : CString();
}

// Only usages 'B' and 'I' keep a pair in a bundle generation; FillBundleIspecs drops any other
// usage.
bool IsBundleIspecUsage(const PxLSEIspecPtr& ispec)
{
    const PxLSEIspecUsage usage = ispec->GetUsage();
    return usage == 'B' || usage == 'I';
}

// The design Ispecs of the pairs that are present, read together: a bundle's generation reads
// thousands of them.
std::unordered_set<PxHandle> PresentIspecs(const VqsDesignLinkPairList& pairs)
{
    // Pairs whose element is not an Ispec are left out and never reach the presence check.
    std::vector<PxObjectPtr> ispecs;
    for (POSITION pos = pairs.GetHeadPosition(); pos;)
        if (const PxLSEIspecPtr ispec = pairs.GetNext(pos).element)
            ispecs.push_back(ispec);
    // ArePresent answers one flag per object in the same order, so index `at` pairs each flag with
    // its Ispec.
    const std::vector<bool> present = PxObject::ArePresent(ispecs);
    std::unordered_set<PxHandle> found;
    for (std::size_t at = 0; at < ispecs.size(); ++at)
        if (present[at])
            found.insert(ispecs[at]->GetHandle());
    return found;
}

} // namespace

int VqsModelNodeBSLink::LockForGeneration(int restart, VqsBSLock& bsLock, const PxLSEBusinessSegmentPtr& segment,
                                          const PxHandle& recoveryKey)
{
    // Any value other than 1 is a fresh generation: a plain lock by segment name, with no recovery
    // checks.
    if (restart != 1)
        return bsLock.Lock(segment->GetName()) ? 1 : 0;
    try {
        const PxLSEEnterprisePtr design = VqsGetApp()->GetLSEEnterprise();
        const PxLSELockedObjectPtr locked = design->GetLockedObject(segment);
        // An exclusive lock on the design segment is checked before the recovery record: the same
        // user, compared on the part before '/' and ignoring case, goes on without locking;
        // another user gets the message and 0.
        if (locked && locked->GetExclusiveLock()) {
            // User codes name one user whatever their letter case.
            if (UserPart(locked->GetUsercode()).CompareNoCase(UserPart(SessionUserCode())) == 0)
                return 1;
            VqsErrorBoxId(IDS_RESTART_LOCKED_BY_OTHER);
            return 0;
        }
        // No exclusive lock is held, so the recovery record decides whether the restart locks
        // again.
        const PxVQRecoveryInfoPtr recovery =
            GetConfigNode()->GetSystemNode()->GetSystem()->GetRecoveryInfo(recoveryKey);
        // Deleted meanwhile (another user's Delete): the restart has nothing to go on with.
        if (!recovery || !recovery->ObjectPresent()) {
            VqsMessageBoxId(IDS_NO_RECOVERY_INFO);
            return 0;
        }
        // Example: state 8 or later, or any bundle generation, locks again and answers that lock's
        // result; state 5 with generation flag 2 answers 1 without locking; state 5 with another
        // flag shows the message and answers 0.
        if ((recovery->GetCurrentState() >= kStateLockedAgain ||
                         recovery->getGenerateType() == PxVQRecoveryInfo::kBundleGenerate))
            return bsLock.LockForGeneration(segment->GetName());
        if (recovery->GetGenerationFlag() == kGenerationFlagLocked)
            return 1;
        VqsErrorBoxId(IDS_RESTART_NOT_LOCKED);
        return 0;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_PROCEED_WITH_GENERATION, error);
        return 0;
    }
}

PxLSEBusinessSegmentPtr VqsModelNodeBSLink::LockDesignSegment(int restart, VqsBSLock& bsLock,
                                                              const PxHandle& recoveryKey)
{
    // The design segment is found by the soft link's name; null when no segment has that name or
    // the lock is refused.
    const PxLSEBusinessSegmentPtr segment =
        VqsGetApp()->GetLSEEnterprise()->GetBusinessSegment(GetBSSoftLink()->GetName());
    if (!segment || !LockForGeneration(restart, bsLock, segment, recoveryKey))
        return PxLSEBusinessSegmentPtr();
    return segment;
}

int VqsModelNodeBSLink::FillBundleIspecs(int restart, VqsBSLock& bsLock, const PxHandle& recoveryKey,
                                         PxLSEBusinessSegmentPtr& segmentOut, VqsDesignLinkPairList& pairs)
{
    CWaitCursor wait;
    try {
        // When the lock fails the pairs are left untouched and 0 is answered.
        segmentOut = LockDesignSegment(restart, bsLock, recoveryKey);
        if (!segmentOut)
            return 0;
        const std::unordered_set<PxHandle> present = PresentIspecs(pairs);
        for (POSITION pos = pairs.GetHeadPosition(); pos;) {
            // The position is saved before GetNext moves past the entry, since RemoveAt needs the
            // entry's own position; `pos` already points at the next one, so the walk goes on.
            const POSITION at = pos;
            const VqcSyncPair& pair = pairs.GetNext(pos);
            const PxLSEIspecPtr ispec(pair.element);
            // A pair stays only when its element is an Ispec found present, its usage is a bundle
            // usage, it has a link and both names match exactly (case counts).
            const bool stays = ispec && present.contains(ispec->GetHandle()) && IsBundleIspecUsage(ispec) &&
                               pair.link && ispec->GetName() == pair.link->GetName();
            if (!stays)
                pairs.RemoveAt(at);
        }
        return 1;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_PROCEED_WITH_GENERATION, error);
        return 0;
    }
}

int VqsModelNodeBSLink::FillReports(int restart, VqsBSLock& bsLock, const PxHandle& recoveryKey,
                                    PxLSEBusinessSegmentPtr& segmentOut, VqsDesignLinkPairList& pairs)
{
    CWaitCursor wait;
    try {
        segmentOut = LockDesignSegment(restart, bsLock, recoveryKey);
        if (!segmentOut)
            return 0;
        // Pairs are only appended, so pairs the caller passed in are kept.
        PxTypedList<PxVQElementSoftLinkPtr> links;
        GetBSSoftLink()->GetListOfElementSoftLinks(links);
        for (POSITION pos = links.GetHeadPosition(); pos;) {
            // Links that are not report links cast to null and are skipped, as are reports no
            // longer present.
            const PxVQReportSoftLinkPtr report(links.GetNext(pos));
            if (!report || !report->ObjectPresent())
                continue;
            // A design element of the same name that is not a report casts to null and gives no
            // pair.
            const PxLSEReportPtr design(segmentOut->GetElement(report->GetName()));
            if (design)
                pairs.AddTail(VqcSyncPair{design, report});
        }
        return 1;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_PROCEED_WITH_GENERATION, error);
        return 0;
    }
}

// The usage and the bundle moves it asks for are stored together: a usage stored alone
// looks up to date to the next synchronisation, which would never move the Ispec.
int VqsModelNodeElementLink::AddIspecsToBundles(const PxLSEElementPtr& design, const CStringList& primaryProfiles)
{
    const PxVQIspecSoftLinkPtr ispec(GetElementSoftLink());
    // The usage is read before the new data is stored so FollowUsageInBundles can see whether it
    // crossed into or out of output; a link that is not an Ispec counts as no usage and moves
    // nothing.
    const int usageBefore = ispec ? ispec->GetIspecUsage() : WYR_ISPEC_USAGE_NONE;
    {
        // The transaction ends when this block closes, so the views are told and IsOk is read only
        // after it.
        VqsTransactionConfig transaction(GetConfigNode()->GetConfig());
        transaction.SetElementLinkData(design, GetElementSoftLink(), primaryProfiles);
        // A failed bundle move marks the whole transaction failed, so the new usage is not stored
        // without the moves.
        if (transaction.IsUsable() && ispec && !FollowUsageInBundles(ispec, usageBefore))
            transaction.SetFailed();
    }
    NotifyChanged();
    if (VqsTransaction::IsOk())
        return 1;
    VqsModelNodeBSLink* owner = GetBSLinkNode();
    // After a failure every bundle node of the segment is reread, a null bundle standing for all
    // of them.
    VqsTransaction::RereadAfterFailure([owner] { owner->ReloadBundleEntries(PxVQBundlePtr()); });
    return 0;
}

int VqsModelNodeElementLink::FollowUsageInBundles(const PxVQIspecSoftLinkPtr& ispec, int usageBefore)
{
    const int usage = ispec->GetIspecUsage();
    // Only a change across output moves anything: becoming output takes the Ispec out of every
    // bundle listing it, leaving output puts it into bundles holding all Ispecs; output before and
    // after answers 1 at once.
    if (usage == WYR_ISPEC_USAGE_OUTPUT && usageBefore != WYR_ISPEC_USAGE_OUTPUT)
        return TakeIspecOutOfBundles();
    if (usage != WYR_ISPEC_USAGE_OUTPUT && usageBefore == WYR_ISPEC_USAGE_OUTPUT)
        return PutIspecIntoBundles();
    return 1;
}

int VqsModelNodeElementLink::AddIspecToBundles()
{
    const PxVQIspecSoftLinkPtr ispec(GetElementSoftLink());
    // A link that is not an Ispec, or an output Ispec, needs no bundle and answers 1.
    if (!ispec || ispec->GetIspecUsage() == WYR_ISPEC_USAGE_OUTPUT)
        return 1;
    return PutIspecIntoBundles();
}

int VqsModelNodeElementLink::TakeIspecOutOfBundles()
{
    const PxVQIspecSoftLinkPtr ispec(GetElementSoftLink());
    PxTypedList<PxVQIspecBundleDataPtr> entries;
    // The Ispec's own bundle entries name the bundles to leave; each bundle gets its own
    // transaction, so a failure answers 0 with the earlier bundles already left.
    ispec->GetListOfIspecBundleData(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQBundlePtr bundle = entries.GetNext(pos)->GetBundleInformation();
        {
            VqsTransactionBundle transaction(bundle, GetBSLinkNode()->GetBSSoftLink());
            transaction.RemoveIspecFromBundle(ispec);
        }
        if (!VqsTransaction::IsOk())
            return 0;
        // Only the changed bundle's node is reread.
        GetBSLinkNode()->ReloadBundleEntries(bundle);
    }
    return 1;
}

int VqsModelNodeElementLink::PutIspecIntoBundles()
{
    const PxVQIspecSoftLinkPtr ispec(GetElementSoftLink());
    const PxVQBSSoftLinkPtr bsLink = GetBSLinkNode()->GetBSSoftLink();
    PxTypedList<PxVQBundlePtr> bundles;
    bsLink->GetListOfBundles(bundles);
    for (POSITION pos = bundles.GetHeadPosition(); pos;) {
        const PxVQBundlePtr bundle = bundles.GetNext(pos);
        // Bundles that pick their Ispecs one by one are left alone.
        if (!bundle->GetContainsAllIspecs())
            continue;
        PxVQIspecBundleDataPtr entry;
        {
            VqsTransactionBundle transaction(bundle, bsLink);
            entry = transaction.AddIspecToBundle(ispec);
        }
        if (!VqsTransaction::IsOk())
            return 0;
        // A null entry means nothing was added, so the bundle's node is not reread.
        if (entry)
            GetBSLinkNode()->ReloadBundleEntries(bundle);
    }
    return 1;
}

void VqsModelNodeBSLink::ReloadBundleEntries(const PxVQBundlePtr& bundle)
{
    CObList bundles;
    GetBundleNodes(bundles);
    for (POSITION pos = bundles.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNodeBundle*>(bundles.GetNext(pos));
        // A null bundle matches every node; otherwise nodes are matched by object identity.
        if (!bundle || node->GetObject()->IsSameOid(bundle)) {
            // Entries that vanished from the repository are dropped from the node while it rereads
            // them.
            node->LoadIspecBundleData(VqsLoadDropVanished);
            node->NotifyChanged();
        }
    }
}
