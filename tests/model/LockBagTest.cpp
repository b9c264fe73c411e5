/*
 * Exercises VqsLockBag, the set of model nodes whose repository objects a step locks, against the
 * session link. A second user's link checks what is held by trying read and write locks on the
 * same systems. A retry function installed on the session link records each granted object, so the
 * tests can count lock calls per object. The tests cover recording without locking, one-call
 * locking of a list, hold counts, taking nodes over from another bag, vanished objects, locks or
 * presence reads that throw, and the giving back of every hold when a bag ends. One test covers
 * VqsBSLock's segment question and notification through registered callbacks.
 */
#include "ModelTestSupport.h"

#include "model/VqsBSLock.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxException.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQEnterprise.h"
#include "shell/VqsDisplayNames.h"

namespace {

// Every object granted by a lock call of the session link, in order.
std::vector<std::int64_t> g_granted;

// Installed as the session link's retry function. It records an object only when the call reports
// error code 0 and carries an object, and it always returns 0.
int RecordGranted(PxLockErrorInfo& info)
{
    if (info.GetErrorCode() == 0 && info.GetObject())
        g_granted.push_back(static_cast<std::int64_t>(info.GetObject()->GetHandle().MapKey()));
    return 0;
}

struct LockBagTest : ModelTest {
    std::unique_ptr<VqsModel> model;
    std::unique_ptr<PxVQLink> other;
    VqsModelNodeSystem* sys1 = nullptr;
    VqsModelNodeSystem* sys2 = nullptr;
    PxRetryFunction previous = nullptr;

    void SetUp() override
    {
        ModelTest::SetUp();
        model = std::make_unique<VqsModel>();
        // The nodes of the current configurations of SYS1 and SYS2, the two systems every test
        // locks.
        sys1 = model->FindSystemNodeOfCurConfig(System("SYS1"));
        sys2 = model->FindSystemNodeOfCurConfig(System("SYS2"));
        other = OtherUser();
        g_granted.clear();
        // The function it replaces is kept and put back in TearDown.
        previous = app.GetLink()->PxSetRetryFunction(&RecordGranted);
        view->notices.clear();
    }
    void TearDown() override
    {
        // The original retry function is restored before the model goes, while the session is
        // still open.
        app.GetLink()->PxSetRetryFunction(previous);
        PxFaultInjection::Reset();
        model.reset();
        ModelTest::TearDown();
    }
    // Whether the other user may write the system now (nothing of ours is in the way).
    bool OtherCanWrite(const char* system) const
    {
        const PxVQSystemPtr object = other->GetLVQEnterprise()->GetSystem(system);
        if (!object->WriteLock(0).Succeeded())
            return false;
        object->UnLock();
        return true;
    }
    // A read lock by the other user fails against our write lock but passes a future-update hold,
    // as the first test shows.
    bool OtherCanRead(const char* system) const
    {
        const PxVQSystemPtr object = other->GetLVQEnterprise()->GetSystem(system);
        if (!object->ReadLock().Succeeded())
            return false;
        object->UnLock();
        return true;
    }
};

// Returns the same list so that a call can build it inline. Duplicates are kept, which one test
// relies on.
CObList& List(CObList& list, std::initializer_list<VqsModelNode*> nodes)
{
    for (VqsModelNode* node : nodes)
        list.AddTail(node);
    return list;
}

} // namespace

TEST_F(LockBagTest, ARecordingBagLocksOnlyWhenAskedAndThenReleasesOnce)
{
    // A VqsNoLock bag only records the node: LockNode answers 1 with no hold and no lock.
    VqsLockBag bag(VqsNoLock);
    EXPECT_EQ(bag.LockNode(sys1), 1);
    EXPECT_TRUE(bag.Contains(sys1));
    EXPECT_EQ(bag.GetHoldCount(), 0u);
    EXPECT_TRUE(OtherCanWrite("SYS1"));
    // Release keeps the recorded node in the bag.
    bag.Release();
    EXPECT_TRUE(bag.Contains(sys1));

    // LockObjects locks what was recorded, now as future update: one hold, and the other user can
    // still read but not write.
    EXPECT_EQ(bag.LockObjects(VqsFutureUpdateLock), 1);
    EXPECT_EQ(bag.GetHoldCount(), 1u);
    EXPECT_FALSE(OtherCanWrite("SYS1"));
    EXPECT_TRUE(OtherCanRead("SYS1"));
    bag.Release();
    EXPECT_TRUE(OtherCanWrite("SYS1"));
    // Only the LockObjects call granted anything; the earlier LockNode made no call.
    EXPECT_TRUE(g_granted.size() == 1u);
}

TEST_F(LockBagTest, AnObjectAlreadyInTheBagIsNotLockedAgain)
{
    VqsLockBag bag(VqsReadLock);
    EXPECT_EQ(bag.LockNode(sys1), 1);
    // The second LockNode of the same node makes no new grant.
    EXPECT_EQ(bag.LockNode(sys1), 1);
    EXPECT_EQ(g_granted.size(), 1u);
    EXPECT_EQ(bag.GetCount(), 1);
}

TEST_F(LockBagTest, NodesLockedTogetherAreLockedInOneCallAndAnObjectTwiceListedIsGivenBackWhole)
{
    {
        VqsLockBag bag(VqsWriteLock);
        CObList nodes;
        // sys1 is listed twice but held once: the bag count is 2 and there are two grants.
        EXPECT_EQ(bag.LockNodesTogether(List(nodes, {sys1, sys2, sys1})), 1);
        EXPECT_EQ(bag.GetCount(), 2);
        EXPECT_EQ(g_granted.size(), 2u) << "each object granted once";
        EXPECT_FALSE(OtherCanRead("SYS1"));
        EXPECT_FALSE(OtherCanRead("SYS2"));
    }
    EXPECT_TRUE(OtherCanWrite("SYS1")) << "no hold is left behind";
    EXPECT_TRUE(OtherCanWrite("SYS2"));
}

TEST_F(LockBagTest, LockingAnEmptyBagCountsAHoldWithoutACall)
{
    VqsLockBag bag(VqsWriteLock);
    // A write bag counts one hold from its construction. LockObjects on the empty bag raises the
    // count from 1 to 2 and makes no lock call.
    EXPECT_EQ(bag.LockObjects(VqsWriteLock), 1);
    EXPECT_EQ(bag.GetHoldCount(), 2u);
    EXPECT_TRUE(g_granted.empty());
}

TEST_F(LockBagTest, DestroyingABagHeldTwiceUnlocksEveryObjectTwice)
{
    {
        VqsLockBag bag(VqsWriteLock);
        CObList nodes;
        ASSERT_EQ(bag.LockNodes(List(nodes, {sys1, sys2})), 1);
        ASSERT_EQ(bag.LockObjects(VqsWriteLock), 1);
        EXPECT_EQ(bag.GetHoldCount(), 2u);
        // Release drops only one of the two holds, so both systems stay locked against the other
        // user.
        bag.Release();
        EXPECT_FALSE(OtherCanWrite("SYS1"));
        EXPECT_FALSE(OtherCanWrite("SYS2"));
        // The bag holds twice again when it ends, and its destruction must unlock each object as
        // many times as it is held.
        ASSERT_EQ(bag.LockObjects(VqsWriteLock), 1);
    }
    EXPECT_TRUE(OtherCanWrite("SYS1"));
    EXPECT_TRUE(OtherCanWrite("SYS2"));
}

TEST_F(LockBagTest, ABagHoldingAnObjectOfAnAbortedTransactionGivesEveryOtherLockBack)
{
    struct Row {
        const char* how;
        std::function<void(std::unique_ptr<VqsLockBag>&)> giveBack;
    };
    const Row rows[] = {
        {"the bag ends", [](std::unique_ptr<VqsLockBag>& bag) { bag.reset(); }},
        {"all unlocked", [](std::unique_ptr<VqsLockBag>& bag) { bag->UnlockAll(); }},
    };
    for (const Row& row : rows) {
        auto bag = std::make_unique<VqsLockBag>(VqsWriteLock);
        ASSERT_EQ(bag->LockNode(sys1), 1);
        app.GetLink()->BeginTransaction();
        // The host exists only in the transaction that is aborted next, so `made` refers to an
        // object that is never stored.
        VqsModelNodeHost made(&model->GetRootNode(), app.GetLink()->GetLVQEnterprise()->CreateHostInformation("MADE"));
        ASSERT_EQ(bag->LockNode(&made), 1);
        app.GetLink()->AbortTransaction();
        // Either way of giving back must still free SYS1, despite the aborted object in the bag.
        row.giveBack(bag);
        EXPECT_TRUE(OtherCanWrite("SYS1")) << row.how;
    }
}

TEST_F(LockBagTest, UnlockingAllEmptiesTheBagAndKeepsItsHoldCount)
{
    VqsLockBag bag(VqsWriteLock);
    bag.LockNode(sys1);
    bag.LockObjects(VqsWriteLock);
    // UnlockAll empties the bag but keeps its hold count of 2.
    bag.UnlockAll();
    EXPECT_EQ(bag.GetCount(), 0);
    EXPECT_EQ(bag.GetHoldCount(), 2u);
    EXPECT_TRUE(OtherCanWrite("SYS1"));
    // Because holds remain, a new LockNode locks sys2 at once.
    EXPECT_EQ(bag.LockNode(sys2), 1);
    EXPECT_FALSE(OtherCanWrite("SYS2"));
}

TEST_F(LockBagTest, TakingANodeOverOfTheSameKindMovesTheLastLock)
{
    VqsLockBag from(VqsWriteLock);
    from.LockNode(sys1);
    from.LockObjects(VqsWriteLock);
    VqsLockBag to(VqsWriteLock);
    // Both bags write-lock, so the lock moves from `from` to `to` without a new lock call.
    EXPECT_EQ(to.TakeOverNode(sys1, from), 1);
    EXPECT_TRUE(to.Contains(sys1));
    EXPECT_FALSE(from.Contains(sys1));
    // `from` no longer has sys1, so emptying it leaves SYS1 locked by `to`.
    from.UnlockAll();
    EXPECT_FALSE(OtherCanRead("SYS1"));
    to.Release();
    EXPECT_TRUE(OtherCanWrite("SYS1"));
}

TEST_F(LockBagTest, TakingANodeOverOfAnotherKindLocksItAnew)
{
    VqsLockBag from(VqsWriteLock);
    from.LockNode(sys1);
    VqsLockBag to(VqsReadLock);
    // The kinds differ: the write hold of `from` is given up and `to` takes a read lock, so the
    // other user can read SYS1 but not write it.
    EXPECT_EQ(to.TakeOverNode(sys1, from), 1);
    EXPECT_TRUE(to.Contains(sys1));
    EXPECT_TRUE(OtherCanRead("SYS1"));
    EXPECT_FALSE(OtherCanWrite("SYS1"));
}

TEST_F(LockBagTest, LockingNodesFromAnotherBagTakesThemOverAndEndsTheOthersLocksOnTheirParents)
{
    VqsModelNodeConfig* config = model->FindConfigNode(System("SYS1")->GetCurConfig());
    VqsModelNodeBSLink* sales = model->FindConfigNodeOfBSLink(Segment("SYS1", "SALES"));
    VqsModelNodeBSLink* payroll = model->FindConfigNodeOfBSLink(Segment("SYS1", "PAYROLL"));
    ASSERT_TRUE(config && sales && payroll);
    VqsLockBag from(VqsWriteLock);
    CObList held;
    from.LockNodes(List(held, {config, sales}));

    VqsLockBag to(VqsWriteLock);
    CObList nodes;
    // sales is taken over from `from`, and payroll is locked anew.
    EXPECT_EQ(to.LockNodesFrom(List(nodes, {sales, payroll}), from), 1);

    EXPECT_TRUE(to.Contains(sales));
    EXPECT_TRUE(to.Contains(payroll));
    EXPECT_FALSE(to.Contains(config));
    // All the holds of `from` end, including the one on the configuration, which lies outside the
    // list.
    EXPECT_EQ(from.GetHoldCount(), 0u);
    const PxVQCurConfigPtr otherConfig = other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    EXPECT_TRUE(otherConfig->WriteLock(0).Succeeded()) << "the held parent outside the list is given back";
    otherConfig->UnLock();
    const PxVQBSSoftLinkPtr otherSales = otherConfig->GetBSSoftLink("SALES");
    // sales is now write-locked by `to`, so even a read by the other user fails.
    EXPECT_FALSE(otherSales->ReadLock().Succeeded());
}

TEST_F(LockBagTest, LockingNodesFromAnotherBagReadLocksUnheldParentsOnlyWhileItRuns)
{
    VqsModelNodeBSLink* sales = model->FindConfigNodeOfBSLink(Segment("SYS1", "SALES"));
    VqsLockBag from(VqsWriteLock);
    // `from` holds only SYS2, which has nothing to do with the listed node.
    from.LockNode(sys2);
    VqsLockBag to(VqsWriteLock);
    CObList nodes;
    EXPECT_EQ(to.LockNodesFrom(List(nodes, {sales}), from), 1);
    const PxVQCurConfigPtr otherConfig = other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    // The configuration, the unheld parent of sales, was read-locked only during the call and is
    // free again.
    EXPECT_TRUE(otherConfig->WriteLock(0).Succeeded());
    otherConfig->UnLock();
    // The unrelated hold of `from` on SYS2 was given back as well.
    EXPECT_TRUE(OtherCanWrite("SYS2"));
    EXPECT_TRUE(to.Contains(sales));
}

TEST_F(LockBagTest, ANodeWhoseObjectVanishedIsReportedWithItsKind)
{
    const CString system = VqsGetObjectKindName(PxKindSystem);
    struct Case {
        UINT id;
        std::string text;
    };
    // Each id is expected to produce the box text beside it, built from the system kind's display
    // name.
    const Case cases[] = {
        {61746, std::string(system) + " item has been deleted."},
        {61750, std::string(system) + " item has been deleted.\nRefresh the view and open the dialog again."},
        {61755, "Cannot proceed with Add operation: " + std::string(system) + " has been deleted."},
    };
    other->BeginTransaction();
    // The other user deletes SYS2 before any bag tries it.
    other->GetLVQEnterprise()->GetSystem("SYS2")->DeleteObject();
    other->CommitTransaction();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        vqui::ClearTranscript();
        VqsLockBag bag(VqsWriteLock);
        // The vanished object counts as done: the answer is 1, but the node is not kept in the
        // bag.
        EXPECT_EQ(bag.LockNode(sys2), 1) << "a vanished object is nothing to lock";
        EXPECT_FALSE(bag.Contains(sys2));
        // ReportDeleted answers 1, shows one box and posts the VqsNodeGone hint for the node.
        EXPECT_EQ(bag.ReportDeleted(c.id, sys2), 1);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.text});
        EXPECT_EQ(TakeHints(), std::vector<int>{VqsNodeGone});
    }
    VqsLockBag bag(VqsWriteLock);
    bag.LockNode(sys1);
    vqui::ClearTranscript();
    // For an object still present, ReportDeleted answers 0 and shows nothing.
    EXPECT_EQ(bag.ReportDeleted(61746, sys1), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LockBagTest, ALockThatThrowsFailsWithAMessageUnlessTheObjectIsGone)
{
    PxFaultInjection::Throw("PxVQObject::WriteLock", "The lock file is out of reach.", 0, 1, true);
    VqsLockBag bag(VqsWriteLock);
    // The object is still there, so the thrown error becomes a lock failure with one box quoting
    // its message.
    EXPECT_EQ(bag.LockNode(sys1), 0) << "the object is still there: the lock did not happen";
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot lock one of the objects:\nThe lock file is out of reach.");

    other->BeginTransaction();
    other->GetLVQEnterprise()->GetSystem("SYS2")->DeleteObject();
    other->CommitTransaction();
    vqui::ClearTranscript();
    // This time the thrown lock targets a deleted object, so the error is dropped without a box.
    PxFaultInjection::Throw("PxVQObject::WriteLock", "The object is gone.", 0, 1, true);
    EXPECT_EQ(bag.LockNode(sys2), 1) << "a vanished object counts as done";
    EXPECT_FALSE(bag.Contains(sys2));
    EXPECT_TRUE(Boxes().empty());
}

// The read of the presence that follows a grant fails (a failed transaction, a lost data
// connection): no lock was refused, so the call tells nothing and the failure reaches the step,
// which tells it as its own; once the bags end, every hold, the one just granted and one a bag
// took over from another, is given back.
TEST_F(LockBagTest, ALockWhosePresenceReadFailsLeavesNothingHeld)
{
    struct Case {
        const char* call;
        int readsBefore; // reads of presence that pass before the failing one
        std::function<int(LockBagTest&, VqsLockBag& bag, VqsLockBag& other)> lock;
    };
    // "One node" fails on the first presence read. "Together" fails after two reads pass. "Taken
    // over" fails after one read passes, once sys1 is in the other bag.
    const Case cases[] = {
        {"one node", 0, [](LockBagTest& test, VqsLockBag& bag, VqsLockBag&) { return bag.LockNode(test.sys1); }},
        {"nodes together, after their list lock", 2,
         [](LockBagTest& test, VqsLockBag& bag, VqsLockBag&) {
             CObList nodes;
             return bag.LockNodesTogether(List(nodes, {test.sys1, test.sys2}));
         }},
        {"nodes taken over from another bag", 1,
         [](LockBagTest& test, VqsLockBag& bag, VqsLockBag& other) {
             EXPECT_EQ(other.LockNode(test.sys1), 1);
             CObList nodes;
             return bag.TakeOverNodes(List(nodes, {test.sys1, test.sys2}), other);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.call);
        vqui::ClearTranscript();
        {
            VqsLockBag other(VqsReadLock);
            VqsLockBag bag(VqsFutureUpdateLock);
            PxFaultInjection::Throw("PxObject::ObjectPresent", "The connection to the server was lost.",
                                    each.readsBefore);
            // The failure leaves the lock call as a PxException; no box is shown for it.
            EXPECT_THROW(each.lock(*this, bag, other), PxException);
            // Reset comes before the bags' destruction, so their unlocking runs without the
            // injected failure.
            PxFaultInjection::Reset();
        }
        EXPECT_TRUE(Boxes().empty());
        EXPECT_TRUE(OtherCanWrite("SYS1"));
        EXPECT_TRUE(OtherCanWrite("SYS2"));
    }
}

// A node's lock, or that of a list of nodes (whose others are then not held either).
TEST_F(LockBagTest, ALockRefusedBecauseAnotherUserHoldsTheObjectFails)
{
    const PxVQSystemPtr object = other->GetLVQEnterprise()->GetSystem("SYS2");
    // The other user holds SYS2 for writing before either kind of lock is tried.
    ASSERT_TRUE(object->WriteLock(0).Succeeded());
    app.GetLink()->PxSetRetryFunction(nullptr);
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "nodes" : "node");
        vqui::ClearTranscript();
        VqsLockBag bag(VqsReadLock);
        CObList nodes;
        // In the list, the refused sys2 comes first and sys1 after it. A refusal leaves neither
        // held.
        EXPECT_EQ(list ? bag.LockNodes(List(nodes, {sys2, sys1})) : bag.LockNode(sys2), 0);
        EXPECT_FALSE(bag.Contains(sys2));
        EXPECT_EQ(bag.GetCount(), 0) << "nothing of the list is held";
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Please try again after some time."), std::string::npos) << boxes[0];
    }
}

namespace {

// Log of the callback calls, in order, checked against the expected sequence.
std::vector<std::string> g_wyr;
// What OnQuery answers; the test sets it to 0 to refuse a segment.
int g_answer = 1;

int OnQuery(const char* name)
{
    g_wyr.push_back(std::string("query ") + name);
    return g_answer;
}

void OnNotify(const char* name) { g_wyr.push_back(std::string("notify ") + name); }

// Log calls are ignored; only queries and notifications are checked.
void OnLog(int, const char*, const char*) {}

} // namespace

TEST_F(ModelTest, TheHostsBusinessSegmentLockAsksOnceAndGivesTheSegmentBack)
{
    g_wyr.clear();
    g_answer = 1;
    app.RegisterWYRCallBack(&OnQuery, &OnNotify, &OnLog);
    {
        VqsBSLock lock;
        EXPECT_EQ(lock.Lock("SALES"), 1);
        // A lower-case name counts as SALES, already held, so no second question is asked.
        EXPECT_EQ(lock.Lock("sales"), 1);
        g_answer = 0;
        // The refused question leaves the lock on SALES, as GetName shows next.
        EXPECT_EQ(lock.Lock("STOCK"), 0);
        EXPECT_EQ(lock.GetName(), "SALES");
        g_answer = 1;
        EXPECT_EQ(lock.Lock("STOCK"), 1);
    }
    // STOCK is asked about twice, once refused and once granted. The two notifications come after
    // the last question, SALES first.
    EXPECT_EQ(g_wyr, (std::vector<std::string>{"query SALES", "query STOCK", "query STOCK", "notify SALES",
                                               "notify STOCK"}));
}

TEST_F(LockBagTest, ABagWhoseRepositoryCannotBeReadStillEndsAndGivesItsLocksBack)
{
    {
        VqsLockBag bag(VqsWriteLock);
        ASSERT_EQ(bag.LockNode(sys1), 1);
        // The object is now held twice, so the bag's destruction must unlock it twice.
        ASSERT_EQ(bag.LockObjects(VqsWriteLock), 1);
        ASSERT_FALSE(OtherCanWrite("SYS1"));
        // The data can no longer be read (its connection is gone); the locks still can be given back.
        PxFaultInjection::Throw("PxObject::ObjectPresent", "The connection to the server was lost.", 0, 1000);
    }
    // The bag was destroyed while presence reads still threw; the other user's write lock then
    // proves every lock was given back.
    PxFaultInjection::Reset();
    EXPECT_TRUE(OtherCanWrite("SYS1"));
}
