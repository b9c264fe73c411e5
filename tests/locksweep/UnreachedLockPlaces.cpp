// The places of the module that ask the lock store for a lock and that no row of the sweep can
// reach with another session holding what they ask for, each with the reason. Reviewed: a new
// lock call brings its row, or its line here with why no row can reach it; the reach check
// (LockReachTest.cpp) fails on a place neither reached nor listed, and on a listed one a row
// reaches. Names as the check prints them: file, function, the call as written.
#include "LockReach.h"

namespace {

// Builds the list of lock-store calls that the sweep's rows cannot reach while another session
// holds what they ask for, pairing each call's printed name with one of the reason strings defined
// before it. The reasons are named constants so that many places cite one argument word for word.
// Each reason argues one of two things: the call asks the store nothing because it only records
// into a bag, or at the moment of the call no other session can hold its objects. kRecordsOnly is
// the most cited, and it also covers TakeOverNode into a bag that only gathers.
const char kRecordsOnly[] =
    "records into a bag of no lock kind (a gathering bag, or one whose lock calls come later): asks "
    "nothing of the store; the bag's own lock call asks for what it gathered";
// Unlike kRecordsOnly, the function here chooses the path it locks itself, but the reason rests on
// its callers. It holds only while every caller passes a gathering bag whose single ordered call
// is the one that asks the store.
const char kPathIntoGivenBag[] =
    "locks a path into the bag its caller gives: every step gives it a gathering bag (VqsLockWalkedPaths,"
    " a creation's plan) whose one ordered call asks the store";
// Used for path locks made with a bag of their own rather than a caller's. The argument is that
// the pending transaction refuses a held object at once instead of waiting, so a held run never
// has a wait to act on. kInsidePendingTransaction covers the transaction's own steps instead.
const char kPathInsideTransaction[] =
    "a path locked with a bag of its own only inside a host's pending transaction, whose calls refuse a "
    "held object at once: no held run takes what they ask";
// Covers calls that ask again for objects the same session already holds, including nodes taken
// over from another of its bags, as in the HandOver entries. The reason holds only while those
// earlier locks are still held at the call.
const char kHeldAlready[] =
    "asks only for objects the step's session holds already at the call (in this bag or another of its "
    "bags): no other session can hold them then";
// Cited by the second and third lock calls of LockSegmentsForGenSet, while the first call in that
// function only records. This is why each suffixed name stays paired with its own reason.
const char kMadeByTheStep[] =
    "its objects are made by the step itself (a new system's segment links): no other session holds them "
    "before the call";
// Cited by the two places that call VqsLockBag::LockOutsideBag for a recovery session. Because
// steps pass over a session in use instead of waiting for it, there is no wait for a held run to
// observe.
const char kRecoverySession[] =
    "a recovery session, outside the order: steps pass over one in use instead of waiting for it";
// Cited only by the generation takeover's ExchangeGenerationHold. The generate set is already
// under the generation's hold when it is taken, so the exchange cannot meet another session's
// lock.
const char kUnderGenerationHold[] =
    "takes the generate set under the generation's own hold (a restart): no other session can hold the "
    "set";
// Shared by the VqsSysApp host-transaction steps, whether they lock through m_pPrepared->writeBag
// or a local writeBag. RemoveElementLinkForCreate alone contributes four entries, told apart by
// their suffixes.
const char kInsidePendingTransaction[] =
    "a step of a host's pending transaction, whose calls refuse a held object at once: no held run takes "
    "what they ask";
// Depends on order: the page step's long read of the enterprise is taken before this read, so the
// read is met by the session's own hold. Cited only by VqsGenSetOptPage::OnSourceChanged.
const char kUnderPageStep[] =
    "asks read of the enterprise, which the wizard's page step holds for long read at the call "
    "(VqsCreatingWizard::LockStep, VqsModel::BeginPageStep, taken before the lock): no raise, and no other "
    "session can hold it for write then";
// Explains a call that asks the store nothing because the model it runs on was made just before
// and holds no node for the object. The locking that does reach the store is left to the
// synchronisation that follows.
const char kModelJustMade[] =
    "the subtree lock of a model made just before: it locks the node the model has of the object "
    "(VqsModelNodeEnterprise::FindNode looks among the nodes made), and that model has none, so the call "
    "asks nothing; the synchronisation after it locks from the enterprise down";
// Rests on lock compatibility as the text states it: a long read waits only for update or write,
// and the session's own future-update hold keeps other sessions from taking either. Cited by both
// synchronisation questions, AskWhichToDelete and AskAndDeleteSegmentLinks.
const char kLongReadUnderOwnUpdate[] =
    "long-reads, for the synchronisation's question, what the step's session holds for future update: no "
    "other session can hold it for update or write, the only locks a long read waits for";
// Write is asked again on objects the synchronisation already holds for write from earlier in the
// same run, so the store has nothing to wait for. Cited by SyncElements and SyncDesignParts.
const char kSyncHeldForWrite[] =
    "asks for write on what the synchronisation holds for write already (the segment's link from the "
    "analysis, a component's profile link with the matched links' refresh): no other session can hold it";
// The TakeOverNode call in SyncElements is written but runs for no link, because the analysis has
// already moved every segment link of the configuration into the update bag.
const char kSyncTookLinksOver[] =
    "the analysis took every segment link of the configuration into the update bag before the element "
    "synchronisation: the call is made for none";

} // namespace

// Builds a new vector on each call. Each entry pairs a place's printed name with one of the
// constants above, which have static storage, so whatever an entry keeps of them stays valid for
// as long as the caller holds the vector.
std::vector<UnreachedLockPlace> UnreachedLockPlaces()
{
    // A function that makes the same call text more than once gets "#2", "#3" and so on after the
    // call. Calls within one function may cite different reasons, as in LockSegmentsForGenSet,
    // LockEntryPath and VqsModelNodeOption::LockPath, so each suffixed name must stay paired with
    // its own reason.
    return {
        {"src/config/VqsEditSession.cpp VqsEditSession::Record: entry.bag->LockNode", kRecordsOnly},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSGenPage::LockAndRefresh: m_pSheet->m_packBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSGenPage::OnInitDialog: m_pSheet->m_configBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSGenPage::OnInitDialog: m_pSheet->m_enterpriseBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSGenPage::TakeNextLocks: m_pSheet->m_obsoleteEntryBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewGenSetPages.cpp VqsGenSetOptPage::LockAndAnalyse: sheet.m_sourceBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewGenSetSheet.cpp VqsNewGenSetSheet::VqsNewGenSetSheet: m_configBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewGenSetSheet.cpp VqsNewGenSetSheet::VqsNewGenSetSheet: m_enterpriseBag.LockNode", kRecordsOnly},
        {"src/config/VqsNewSystemSheet.cpp VqsNewSystemSheet::VqsNewSystemSheet: m_enterpriseBag.LockNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::GatherWrites: bag.LockNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::GatherWrites: bag.LockNode #2", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::GatherWrites: bag.LockNode #3", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::GiveBackLinkLock: released.TakeOverNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::LockAddedIspecs: m_addedIspecs.LockNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::LockForRename: m_edit.LockNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::LockForRename: m_edit.LockNode #2", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::OnInitDialog: m_edit.LockNode", kRecordsOnly},
        {"src/config/VqsOptBundleDlg.cpp VqsOptBundleEditDlg::RestartEdit: m_edit.LockNode", kRecordsOnly},
        {"src/config/VqsOptIspecBundleDlg.cpp VqsOptIspecBundleDlg::BeginEdit: m_linkBag.LockNode", kRecordsOnly},
        {"src/config/VqsOptIspecBundleDlg.cpp VqsOptIspecBundleDlg::LockShown: shown.LockNodes", kRecordsOnly},
        {"src/config/VqsOptionsGenSetDlg.cpp VqsOptionsGenSetDlg::AreNamesFree: bag.LockNode", kHeldAlready},
        {"src/config/VqsOptionsSystemDlg.cpp VqsOptionsSystemDlg::AreNamesFree: bag.LockNode", kHeldAlready},
        {"src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::OnInitDialog: m_bag.LockNodes", kHeldAlready},
        {"src/generate/VqsGenerateBundle.cpp LockBundleAndSet: gathered.LockNode", kRecordsOnly},
        {"src/generate/VqsGenerateStart.cpp VqsGenerationLockTakeover::Take: m_genSet->ExchangeGenerationHold", kUnderGenerationHold},
        {"src/generate/VqsRecoveryProperties.cpp SessionWriteLock::SessionWriteLock: VqsLockBag::LockOutsideBag", kRecoverySession},
        {"src/generate/VqsSelectSession.cpp VqsSelectSession::SessionLocks::Lock: VqsLockBag::LockOutsideBag", kRecoverySession},
        {"src/go/VqsGoSpecPackAssoc.cpp VqsGoSpecPackAssoc::Filter: bag.LockNode", kRecordsOnly},
        {"src/hosts/VqsHostNewSheet.cpp VqsHostNewGeneralPage::OnWizardNext: bag.LockObjects", kHeldAlready},
        {"src/hosts/VqsPackSpecDlg.cpp VqsPackSpecDlg::TakeEditLocks: m_ownBag.LockNode", kRecordsOnly},
        {"src/model/VqsModelCreate.cpp LockRootAnd: bag.LockNodes", kRecordsOnly},
        {"src/model/VqsModelCreate.cpp VqsModel::BeginPageStep: anchor.LockNode", kRecordsOnly},
        {"src/model/VqsModelCreate.cpp VqsModel::LockForCreation: plan.write.LockNode", kRecordsOnly},
        {"src/model/VqsModelGenSet.cpp LockSegmentsForGenSet: writeBag.LockNode", kRecordsOnly},
        {"src/model/VqsModelGenSet.cpp LockSegmentsForGenSet: writeBag.LockNode #2", kMadeByTheStep},
        {"src/model/VqsModelGenSet.cpp LockSegmentsForGenSet: writeBag.LockNode #3", kMadeByTheStep},
        {"src/model/VqsModelGenSet.cpp VqsModel::LockForGenSet: writeBag.LockNode", kRecordsOnly},
        {"src/model/VqsModelGenSet.cpp VqsModel::LockForSegmentLink: writeBag.LockNodes", kRecordsOnly},
        {"src/model/VqsModelNodeEnterprise.cpp VqsModelNodeEnterprise::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeGroups.cpp LockEntryPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeGroups.cpp LockEntryPath: bag.LockNode #2", kPathInsideTransaction},
        {"src/model/VqsModelNodeGroups.cpp VqsModelNodeBundle::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeGroups.cpp VqsModelNodeRepGroup::LockPath: bag.LockNode", kPathInsideTransaction},
        {"src/model/VqsModelNodeHost.cpp VqsModelNodeHost::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeHost.cpp VqsModelNodePack::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeHost.cpp VqsModelNodePackAssociation::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeBSLink::LockAllElementLinks: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeBSLink::LockElementLinksOfBundle: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeBSLink::LockElementLinksOfReportGroup: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeBSLink::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeElementLink::LockPathWith: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLink.cpp VqsModelNodeElementLink::LockPathWith: bag.LockNode #2", kPathIntoGivenBag},
        {"src/model/VqsModelNodeLinkSync.cpp AskWhichToDelete: updateBag.LockObjects", kLongReadUnderOwnUpdate},
        {"src/model/VqsModelNodeLinkSync.cpp VqsModelNodeBSLink::SyncElements: updateBag.TakeOverNode", kSyncTookLinksOver},
        {"src/model/VqsModelNodeLinkSync.cpp VqsModelNodeBSLink::SyncElements: writeBag.LockNode", kSyncHeldForWrite},
        {"src/model/VqsModelNodeLinkSync.cpp VqsModelNodeElementLink::SyncDesignParts: writeBag.LockNode", kSyncHeldForWrite},
        {"src/model/VqsModelNodeOSet.cpp VqsModelNodeOSet::LockPaths: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOSet.cpp VqsModelNodeOSet::LockPaths: bag.LockNode #2", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockForPackCollection: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockForPackCollection: bag.LockNode #2", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockForPackCollection: bag.LockNode #3", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockForPackCollection: bag.LockNodes", kPathIntoGivenBag},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockPath: bag.LockNode", kPathInsideTransaction},
        {"src/model/VqsModelNodeOption.cpp VqsModelNodeOption::LockPath: bag.LockNode #2", kHeldAlready},
        {"src/model/VqsModelNodeSystem.cpp VqsModelNodeConfig::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelNodeSystem.cpp VqsModelNodeSystem::LockPath: bag.LockNode", kPathIntoGivenBag},
        {"src/model/VqsModelSync.cpp AskAndDeleteSegmentLinks: updateBag.LockObjects", kLongReadUnderOwnUpdate},
        {"src/options/VqsOptionsDlgEnvironment.cpp VqsOptionsDlgEnvironment::Initialize: m_futureUpdateBag.LockNode", kRecordsOnly},
        {"src/options/VqsOptionsDlgEnvironment.cpp VqsOptionsDlgEnvironment::Initialize: m_futureUpdateBag.LockNodes", kRecordsOnly},
        {"src/options/VqsOptionsDlgEnvironment.cpp VqsOptionsDlgEnvironment::Initialize: m_longReadBag.LockNodes", kRecordsOnly},
        {"src/options/VqsOptionsDlgEnvironment.cpp VqsOptionsDlgEnvironment::Initialize: readBag.LockNode", kHeldAlready},
        {"src/options/VqsSoftLinkOptionsDlg.cpp LockLinkAndBelow: gathered.LockNode", kRecordsOnly},
        {"src/options/VqsSoftLinkOptionsDlg.cpp VqsSoftLinkOptionsDlg::HoldElementLinksInOrder: held.LockNodes", kRecordsOnly},
        {"src/options/VqsSoftLinkOptionsDlg.cpp VqsSoftLinkOptionsDlg::JudgeLinkUse: bag.LockNode", kHeldAlready},
        {"src/options/VqsSoftLinkOptionsDlg.cpp VqsSoftLinkOptionsDlg::JudgeLinkUse: bag.LockNode #2", kHeldAlready},
        {"src/options/VqsSoftLinkOptionsDlg.cpp VqsSoftLinkOptionsDlg::JudgeLinkUse: bag.LockNode #3", kHeldAlready},
        {"src/options/VqsSoftLinkOptionsDlg.cpp VqsSoftLinkOptionsDlg::TryOtherElementLinks: held.LockNode", kRecordsOnly},
        {"src/shell/VqsSegmentLinkChoice.cpp VqsChooseSegmentLinks: bag.LockNodesTogether", kHeldAlready},
        {"src/shell/VqsSegmentLinkChoice.cpp VqsSegmentLinkLocks::HandOver: readBag.TakeOverNodes", kHeldAlready},
        {"src/shell/VqsSegmentLinkChoice.cpp VqsSegmentLinkLocks::HandOver: writeBag.TakeOverNodes", kHeldAlready},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::KeepIspecLinkInLine: m_pPrepared->writeBag.LockNode", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::LockLinksInTheWay: m_pPrepared->writeBag.LockNode", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::RemoveElementLinkForCreate: writeBag.LockNode", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::RemoveElementLinkForCreate: writeBag.LockNode #2", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::RemoveElementLinkForCreate: writeBag.LockNode #3", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::RemoveElementLinkForCreate: writeBag.LockNode #4", kInsidePendingTransaction},
        {"src/shell/VqsSysAppHostTransactions.cpp VqsSysApp::RemoveIspecFromBundles: m_pPrepared->writeBag.LockNode", kInsidePendingTransaction},
        {"src/config/VqsNewGenSetPages.cpp VqsGenSetOptPage::OnSourceChanged: check.LockNode", kUnderPageStep},
        {"src/sysview/VqsDirectoryViewCreate.cpp VqsDirectoryView::SynchroniseKeptSegment: model.LockSubtree", kModelJustMade},
        {"src/options_nt_unix/VqsOptionPageUnixPartitionMembers.cpp VqsOptionPageUnixComponentPartition::LockLocalProfiles: profiles.LockNode", kRecordsOnly},
        {"src/options_nt_unix/VqsOptionPageUnixPartitionMembers.cpp VqsOptionPageUnixComponentPartition::LockLocalProfiles: profiles.LockNode #2", kRecordsOnly},
        {"src/options_nt_unix/VqsOptionPageUnixPartitionMembers.cpp VqsOptionPageUnixComponentPartition::RelockWithComponent: profiles.LockNode", kRecordsOnly},
    };
}
