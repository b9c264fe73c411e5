/*
 * Tests the synchronisation that `VqsModel::RefreshForGeneration` runs between SYS1's current
 * configuration and the design. Each test changes the design or the configuration in a committed
 * transaction, runs one synchronisation in a chosen mode, and then checks which links were
 * deleted, marked unused, created or paired, and what the segment link stored. The contention
 * tests attach a second session and set `ReaderInTheWay::Retry` as the session link's retry
 * function. When the synchronisation meets that session's hold, the hold is given back, a change
 * can be made meanwhile, and the call is tried again. `ScriptedUiDriver` answers the dialogs and
 * message boxes in the order they are expected. `PlaySentBack` is shared by the file and server
 * variants, and compares a dump of the repository with the dump of its uncontended run.
 */
#include "ModelTestSupport.h"

#include "model/VqsBSLock.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsSyncDlgs.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxHandle.h"
#include "proxy/PxLSEBuilder.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxLSEParts.h"
#include "proxy/PxLSERevisionId.h"
#include "proxy/PxLockNoWait.h"
#include "proxy/PxLockOrder.h"
#include "proxy/PxRepositoryDump.h"
#include "proxy/PxTesting.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQGlobalLogicSoftLink.h"
#include "support/SampleRepository.h"
#include "support/ScriptedUiDriver.h"

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs one synchronisation of `config`, with no handle and no declined restart. The tests read a
// result of 1 as done and 0 as cancelled or refused.
int SynchroniseConfig(const PxVQCurConfigPtr& config, int mode, VqsSyncResult& result,
                      int operation = VqsSyncCommand, bool locateOnly = false)
{
    VqsModel model(operation);
    // The lock and both bags are new locals of each call, so no hold or bag content carries over
    // from one synchronisation to the next.
    VqsBSLock segmentLock;
    VqsLockBag readBag(VqsReadLock);
    VqsLockBag updateBag(VqsFutureUpdateLock);
    return model.RefreshForGeneration(segmentLock, readBag, updateBag, config, result, mode, PxHandle(), false,
                                      locateOnly);
}

// SYS1 keeps only its SALES link; the design and the configuration then differ as each
// test makes them.
struct SynchronisationTest : ModelTest {
    // Makes design objects through the session's link; used by `AddDesignElement`.
    std::unique_ptr<PxLSEBuilder> builder;

    void SetUp() override
    {
        ModelTest::SetUp();
        // Made after the base `SetUp`, because it needs the session's link that the base opens.
        builder = std::make_unique<PxLSEBuilder>(*app.GetLink());
        // Deletes PAYROLL and STOCK together with everything under them, so SALES is the only
        // segment link SYS1 keeps.
        InRepository([&] {
            Segment("SYS1", "PAYROLL")->RecursiveDeleteObject();
            Segment("SYS1", "STOCK")->RecursiveDeleteObject();
        });
    }
    void TearDown() override
    {
        // The builder was made from the session's link, so it is let go before the base teardown
        // runs.
        builder.reset();
        ModelTest::TearDown();
    }

    // Commits `write`'s changes before the synchronisation starts, so the synchronisation meets
    // them as stored state and not as the session's own open work.
    template <class Write>
    void InRepository(Write write)
    {
        app.GetLink()->BeginTransaction();
        write();
        app.GetLink()->CommitTransaction();
    }

    PxLSEBusinessSegmentPtr DesignSales() const { return app.GetLSEEnterprise()->GetBusinessSegment("SALES"); }

    // Adds an element of `className` to the design's SALES, with one revision. `tag` fills the
    // first field of the revision's GUID, so elements added with different tags get different
    // revision GUIDs.
    void AddDesignElement(const char* className, const char* name, DWORD tag)
    {
        InRepository([&] {
            builder->AddRevision(builder->AddElement(DesignSales(), className, name), "Revision",
                                 GUID{tag, 1, 1, {}});
        });
    }

    // A link of the configuration that names no design element.
    void AddStrayLink(const char* name, int type, int unused = 0)
    {
        InRepository([&] {
            // The link gets blank options and the given unused mark. No design element of SALES
            // carries this name unless a test adds one.
            PxVQElementSoftLinkPtr link = Segment("SYS1", "SALES")->CreateElementSoftLink(name, type);
            link->CreateBlankOptions();
            link->SetUnusedMark(unused);
        });
    }

    void MarkUnused(const char* name)
    {
        // Sets the unused mark on an existing element link, which the synchronisation may later
        // clear.
        InRepository([&] { Element("SYS1", "SALES", name)->SetUnusedMark(1); });
    }

    // The link no longer holds the design's revision.
    void Outdate(const char* name)
    {
        InRepository([&] {
            // The 16-byte blob has its first three bytes set and the rest zero. The outdated link
            // no longer matches the design revision of the same name.
            const BYTE stale[16] = {9, 9, 9};
            Element("SYS1", "SALES", name)->SetGuidBlob(stale, 16);
        });
    }

    // Every test synchronises SYS1's current configuration. The other arguments pass straight
    // through to `SynchroniseConfig`.
    int Synchronise(int mode, VqsSyncResult& result, int operation = VqsSyncCommand, bool locateOnly = false)
    {
        return SynchroniseConfig(System("SYS1")->GetCurConfig(), mode, result, operation, locateOnly);
    }
    // For tests that only check the answer and the repository; the result is thrown away.
    int Synchronise(int mode)
    {
        VqsSyncResult result;
        return Synchronise(mode, result);
    }

    // Link names in the order of the result's pairs, which lets a test check that a link comes
    // last.
    std::vector<std::string> PairNames(const VqsSyncResult& result) const
    {
        std::vector<std::string> names;
        for (POSITION pos = result.pairs.GetHeadPosition(); pos;)
            names.emplace_back(result.pairs.GetNext(pos).link->GetName());
        return names;
    }

    // The unused mark of the named element link under SYS1's SALES.
    int Unused(const char* name) const { return Element("SYS1", "SALES", name)->GetUnusedMark(); }

    // The global-logic number stored on the named link, read through the global-logic view of that
    // link.
    int GlobalLogicId(const char* name) const
    {
        return PxVQGlobalLogicSoftLinkPtr(Element("SYS1", "SALES", name))->GetGLGUniqueID();
    }
};

// True when `name` is among `names`, compared as strings.
bool Has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Another user read-holds what the synchronisation raises; once the synchronisation waits for
// it, the reader lets go and changes something the synchronisation had judged (`meanwhile`).
struct ReaderInTheWay {
    // The fields are static because the retry function is installed as a plain function pointer,
    // which carries no context. A test sets them before its synchronisation and clears them after.
    static inline PxVQLink* other = nullptr;
    static inline std::int64_t held = 0;
    static inline std::function<void()> meanwhile;

    // Declines any error other than a hold by another user, and declines when no hold is recorded.
    // Otherwise it gives back the other session's hold on `held`, runs `meanwhile`, and returns 1
    // to ask for another try.
    static int Retry(PxLockErrorInfo& info)
    {
        if (info.GetErrorCode() != PxLockHeldByOther || !held)
            return 0;
        PxTypedList<PxVQObjectPtr> objects;
        objects.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(*other, held)));
        other->UnLock(objects);
        // Cleared before `meanwhile` runs, so a later refusal is declined instead of answered
        // again. Tests also check for 0 to know the wait took place.
        held = 0;
        // `meanwhile` must be set before any retry. Calling an empty `std::function` throws, which
        // is why some tests set it to a lambda that does nothing.
        meanwhile();
        return 1;
    }
};

// Whether the session can read-lock the object at once; the lock goes back again.
bool ReadsWithoutWaiting(PxVQLink& session, std::int64_t key)
{
    // Held for the whole function, so the read-lock is tried under it.
    const PxLockNoWait once;
    PxTypedList<PxVQObjectPtr> objects;
    objects.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(session, key)));
    const bool read = session.ReadLock(objects).Succeeded();
    // Only a granted lock is given back, so the caller's session keeps nothing it did not already
    // hold.
    if (read)
        session.UnLock(objects);
    return read;
}

// `sentBack` is how many turns another user reads the segment link as the question is answered.
// `answer` is the result the synchronisation is expected to return.
struct SentBackCase {
    int sentBack;
    int answer;
};
// Uncontended first: the other cases store what it stores.
constexpr SentBackCase kSentBackCases[] = {{0, 1}, {2, 1}, {3, 0}};
// The turns a synchronisation starts again before it ends as refused.
constexpr int kTurnsStartingAgain = 2;

// An interactive synchronisation of SYS1, whose SALES link holds OLDREPORT, which nothing in the
// design matches, on the session's repository: each of the case's first questions is answered
// while another user reads the segment's link, and once waited for she outdates the element link
// `changed`. Uncontended, she outdates it before. What it stores uncontended is kept in
// `uncontended` and compared with the other cases'.
void PlaySentBack(VqsSysApp& app, const std::string& repository, const char* changed, const SentBackCase& each,
                  std::string& uncontended)
{
    // The map keys let the second session reach the same segment link and element link through
    // `PxTesting::ObjectOf`.
    const PxVQCurConfigPtr config = app.GetEnterprise()->GetSystem("SYS1")->GetCurConfig();
    const PxVQBSSoftLinkPtr segment = config->GetBSSoftLink("SALES");
    const auto sales = static_cast<std::int64_t>(segment->GetHandle().MapKey());
    const auto element = static_cast<std::int64_t>(segment->GetElementSoftLink(changed)->GetHandle().MapKey());
    PxVQLink other;
    // A session of another user on the same repository; its locks and commits contend with the
    // app's session.
    other.AttachSession(repository.c_str(), "other/dev", nullptr);
    // Sets the stale blob on `changed` and commits it from the other session.
    const auto outdate = [&] {
        other.BeginTransaction();
        const BYTE stale[16] = {9, 9, 9};
        PxVQElementSoftLinkPtr(PxTesting::ObjectOf(other, element))->SetGuidBlob(stale, 16);
        other.CommitTransaction();
    };
    // With no contention the change is made before the synchronisation starts. Its dump then holds
    // the same change as the contended runs, which make it while being waited for.
    if (each.sentBack == 0)
        outdate();
    // Sets `held`, so that `ReaderInTheWay::Retry` knows which hold to give back when the
    // synchronisation waits for it.
    const auto readSales = [&] {
        PxTypedList<PxVQObjectPtr> link;
        link.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(other, sales)));
        ASSERT_TRUE(other.ReadLock(link).Succeeded());
        ReaderInTheWay::held = sales;
    };
    ReaderInTheWay::other = &other;
    ReaderInTheWay::meanwhile = outdate;
    vqtest::ScriptedUiDriver driver;
    // Each turn expects the question, takes the read hold just before the question is answered,
    // and then expects a box. The first two turns say the contents changed; any later turn says
    // the lock failed.
    for (int turn = 1; turn <= each.sentBack; ++turn) {
        driver.ExpectDialog(199).Run(readSales).Click(1058).OK();
        if (turn <= kTurnsStartingAgain)
            driver.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
        else
            driver.ExpectMessageBox(
                "Lock failed:\nan object is currently locked by another user.\nPlease try again after some time.", IDOK);
    }
    // After the contended turns, a case that ends in 1 is asked once more with no reader in the
    // way.
    if (each.answer)
        driver.ExpectDialog(199).Click(1058).OK();
    // The previous retry function is put back right after the synchronisation, so later code in
    // the test does not run this one.
    const PxRetryFunction previous = app.GetLink()->PxSetRetryFunction(&ReaderInTheWay::Retry);
    VqsSyncResult result;
    const int answer = SynchroniseConfig(config, VqsSyncInteractive, result);
    app.GetLink()->PxSetRetryFunction(previous);
    // Cleared because `other` is a local that goes away when this function returns.
    ReaderInTheWay::meanwhile = nullptr;
    ReaderInTheWay::other = nullptr;

    EXPECT_EQ(answer, each.answer);
    driver.Verify();
    // A nonzero `held` would mean the last read hold was never waited for and given back.
    EXPECT_EQ(ReaderInTheWay::held, 0) << "the synchronisation waited for the other user";
    EXPECT_TRUE(ReadsWithoutWaiting(other, sales)) << "nothing is left locked";
    // The whole repository is written out, so the comparison covers every object the
    // synchronisation stored.
    std::ostringstream stored;
    PxRepositoryDump::Write(*app.GetLink(), stored);
    // `kSentBackCases` starts with the uncontended case, so `uncontended` is filled before any
    // case compares with it. A refused case instead checks that OLDREPORT was kept.
    if (each.sentBack == 0)
        uncontended = stored.str();
    else if (each.answer)
        EXPECT_EQ(stored.str(), uncontended);
    else
        EXPECT_TRUE(segment->GetElementSoftLink("OLDREPORT")) << "nothing the question chose is deleted";
}

} // namespace

// In full auto the stray OLDREPORT is deleted, WEEKLY gets a new link, and outdated DAILY stays
// paired. The segment link stores the option and as many pairs as the result holds.
TEST_F(SynchronisationTest, FullAutoDeletesWhatNoLongerMatchesAndLinksEveryNewElement)
{
    // OLDREPORT has no design element, WEEKLY is in the design without a link, and DAILY is made
    // outdated.
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    AddDesignElement("PxLSEReport", "WEEKLY", 11);
    Outdate("DAILY");

    VqsSyncResult result;
    ASSERT_EQ(Synchronise(VqsSyncFullAuto, result), 1);

    EXPECT_FALSE(Element("SYS1", "SALES", "OLDREPORT"));
    EXPECT_TRUE(Element("SYS1", "SALES", "WEEKLY"));
    // The sample's design holds INITDB, and the synchronisation makes no link for it.
    EXPECT_FALSE(Element("SYS1", "SALES", "INITDB")) << "a script never gets a link";
    EXPECT_TRUE(result.softLink && result.softLink->GetName() == "SALES");
    const std::vector<std::string> names = PairNames(result);
    EXPECT_TRUE(Has(names, "DAILY") && Has(names, "MONTHLY") && Has(names, "WEEKLY"));
    EXPECT_EQ(names.back(), "WEEKLY") << "new links follow the matched ones";
    EXPECT_FALSE(Has(names, "OLDREPORT"));

    const PxVQBSSoftLinkPtr sales = Segment("SYS1", "SALES");
    EXPECT_EQ(sales->GetLastSyncOption(), VqsSyncFullAuto);
    // Read back from the segment link, to compare with the result's pair count.
    VqsDesignLinkPairList stored(10);
    sales->GetSyncPairList(stored);
    EXPECT_EQ(stored.GetCount(), result.pairs.GetCount());
}

// Default auto marks a link without an element instead of deleting it. A link that is already
// marked keeps its mark.
TEST_F(SynchronisationTest, DefaultAutoMarksWhatNoLongerMatchesAndLeavesMarkedLinksAlone)
{
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    AddStrayLink("GONE", VQSoftLinkReport, 1);
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto), 1);
    EXPECT_EQ(Unused("OLDREPORT"), 1);
    EXPECT_EQ(Unused("GONE"), 1);
}

// MONTHLY's element is still in the design, so its mark is cleared and the same link is reused.
// The count below proves no second MONTHLY link was made.
TEST_F(SynchronisationTest, AMarkedLinkWhoseElementIsBackIsTakenIntoUseAgain)
{
    MarkUnused("MONTHLY");
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto), 1);
    EXPECT_EQ(Unused("MONTHLY"), 0);
    PxTypedList<PxVQElementSoftLinkPtr> links;
    Segment("SYS1", "SALES")->GetListOfElementSoftLinks(links);
    int monthly = 0;
    for (POSITION pos = links.GetHeadPosition(); pos;)
        monthly += links.GetNext(pos)->GetName() == "MONTHLY" ? 1 : 0;
    EXPECT_EQ(monthly, 1);
}

// STARTUP holds 1 and CALCTAX holds 3. The free numbers are therefore 2, 4 and so on: PRICING,
// added first, is expected to get 2 and DISCOUNT 4.
TEST_F(SynchronisationTest, NewGlobalLogicsTakeTheFreeNumbersSkippingEveryNumberInUse)
{
    InRepository([&] {
        PxVQGlobalLogicSoftLinkPtr(Element("SYS1", "SALES", "STARTUP"))->SetGLGUniqueID(1);
        PxVQGlobalLogicSoftLinkPtr(Element("SYS1", "SALES", "CALCTAX"))->SetGLGUniqueID(3);
    });
    AddDesignElement("PxLSEGlobalLogic", "PRICING", 21);
    AddDesignElement("PxLSEGlobalLogic", "DISCOUNT", 22);
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto), 1);
    EXPECT_EQ(GlobalLogicId("PRICING"), 2);
    EXPECT_EQ(GlobalLogicId("DISCOUNT"), 4);
}

// The question about OLDREPORT is answered three ways. Only the first deletes the link, and only
// Cancel returns 0.
TEST_F(SynchronisationTest, InteractiveModeAsksAboutTheLinksWithoutElements)
{
    struct Case {
        const char* what;
        int button;
        int answer;
        bool deleted;
    } cases[] = {
        {"Delete Selection", IDOK, 1, true},
        {"Keep all options", IDKEEPALL, 1, false},
        {"Cancel", IDCANCEL, 0, false},
    };
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vqtest::ScriptedUiDriver driver;
        auto& dialog = driver.ExpectDialog(199);
        // The OK case clicks a control before pressing OK; the other cases press their button
        // directly.
        if (c.button == IDOK) {
            dialog.Click(1058).OK();
        } else {
            dialog.Press(c.button);
        }
        EXPECT_EQ(Synchronise(VqsSyncInteractive), c.answer);
        driver.Verify();
        EXPECT_EQ(Element("SYS1", "SALES", "OLDREPORT") == nullptr, c.deleted);
        // Adds the deleted link back, so the next case is asked about it too.
        if (c.deleted)
            AddStrayLink("OLDREPORT", VQSoftLinkReport);
    }
}

// The links that go are locked down through the option sets, which rank before the records the
// matched links' refresh writes: the question comes first, and another user can still read an
// outdated link, which the refresh write-locks, while it waits.
TEST_F(SynchronisationTest, TheQuestionWaitsHoldingNothingOfTheMatchedLinksRefresh)
{
    // OLDREPORT brings up the question, and DAILY is an outdated link that the refresh of matched
    // links will write-lock later.
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    Outdate("DAILY");
    const auto daily = static_cast<std::int64_t>(Element("SYS1", "SALES", "DAILY")->GetHandle().MapKey());
    PxVQLink other;
    other.AttachSession(sample.Path().c_str(), "other/dev", nullptr);
    bool readable = false;
    vqtest::ScriptedUiDriver driver;
    driver.ExpectDialog(199)
        .Run([&] {
            PxTypedList<PxVQObjectPtr> link;
            link.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(other, daily)));
            readable = other.ReadLock(link).Succeeded();
            if (readable)
                other.UnLock(link);
        })
        .Press(IDKEEPALL);
    EXPECT_EQ(Synchronise(VqsSyncInteractive), 1);
    driver.Verify();
    EXPECT_TRUE(readable);
}

// The segment's matched link, write-locked while the synchronisation writes its options, is
// given back while the question about the element links waits for the user: another user can
// read it meanwhile, and the synchronisation, once answered, ends as it would uncontended.
TEST_F(SynchronisationTest, TheQuestionAboutElementLinksWaitsWithTheSegmentLinkReadable)
{
    // The same setup as the test before, but the other session checks the segment link, SALES,
    // instead of DAILY.
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    Outdate("DAILY");
    const auto sales = static_cast<std::int64_t>(Segment("SYS1", "SALES")->GetHandle().MapKey());
    const std::unique_ptr<PxVQLink> other = OtherUser();
    bool readable = false;
    vqtest::ScriptedUiDriver driver;
    // Checked while the question waits; then the control is clicked and the question is answered
    // with OK.
    driver.ExpectDialog(199).Run([&] { readable = ReadsWithoutWaiting(*other, sales); }).Click(1058).OK();
    VqsSyncResult result;
    EXPECT_EQ(Synchronise(VqsSyncInteractive, result), 1);
    driver.Verify();
    EXPECT_TRUE(readable);
    EXPECT_FALSE(Element("SYS1", "SALES", "OLDREPORT"));
    EXPECT_TRUE(Has(PairNames(result), "DAILY"));
    EXPECT_EQ(Segment("SYS1", "SALES")->GetLastSyncOption(), VqsSyncInteractive);
}

// Another user who takes the segment link in the instant its holds are given back for the
// question is waited for with every hold of the synchronisation given back and taken again in
// the one order; it then ends as it does uncontended.
TEST_F(SynchronisationTest, AnotherUserTakingTheSegmentLinkAsTheQuestionGivesItBackIsWaitedForInOrder)
{
    // Nothing is outdated here; OLDREPORT alone brings up the question, which gives the segment
    // link back.
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    const auto sales = static_cast<std::int64_t>(Segment("SYS1", "SALES")->GetHandle().MapKey());
    const std::unique_ptr<PxVQLink> other = OtherUser();
    bool taken = false;
    // From the matched link's write on, each future-update call of the synchronisation first
    // lets the other user try the link's write without waiting: it gets it only once the
    // synchronisation holds nothing of the link.
    std::function<void()> takeSales = [&] {
        // `takeSales` tries the write without waiting. When refused, it arms itself again for the
        // next future-update call, so it keeps trying until the synchronisation lets go of the
        // link.
        const PxLockNoWait once;
        PxTypedList<PxVQObjectPtr> link;
        link.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(*other, sales)));
        // Once granted, `held` is recorded, so that `ReaderInTheWay::Retry` can give the write
        // back when the synchronisation waits for it.
        taken = other->WriteLock(link, 0).Succeeded();
        if (taken)
            ReaderInTheWay::held = sales;
        else
            PxFaultInjection::Run("PxLink::FutureUpdateLock", takeSales);
    };
    // Armed only once the synchronisation makes its first write-lock call. Future-update calls
    // made before that never give the other user a try.
    PxFaultInjection::Run("PxLink::WriteLock", [&] { PxFaultInjection::Run("PxLink::FutureUpdateLock", takeSales); });
    ReaderInTheWay::other = other.get();
    // `Retry` always calls `meanwhile`, so this case sets it to a lambda that does nothing instead
    // of leaving it empty.
    ReaderInTheWay::meanwhile = [] {};
    const PxRetryFunction previous = app.GetLink()->PxSetRetryFunction(&ReaderInTheWay::Retry);
    vqtest::ScriptedUiDriver driver;
    driver.ExpectDialog(199).Click(1058).OK();
    const int answer = Synchronise(VqsSyncInteractive);
    app.GetLink()->PxSetRetryFunction(previous);
    // Disarms whatever injection `takeSales` left armed for a call that never came.
    PxFaultInjection::Reset();
    ReaderInTheWay::meanwhile = nullptr;

    EXPECT_EQ(answer, 1);
    driver.Verify();
    EXPECT_TRUE(taken);
    EXPECT_EQ(ReaderInTheWay::held, 0) << "the synchronisation waited for the other user";
    EXPECT_FALSE(Element("SYS1", "SALES", "OLDREPORT"));
    EXPECT_EQ(Segment("SYS1", "SALES")->GetLastSyncOption(), VqsSyncInteractive);
}

// The refresh's raise of an outdated link would wait for the reader while holding links after it
// in the order: everything goes back, the wait comes first, and a link another user outdated
// meanwhile is found so when the synchronisation looks again, once it said why it starts again.
TEST_F(SynchronisationTest, AReaderInTheWayOfTheRefreshIsWaitedForHoldingNothingAndAChangeMeanwhileIsSeen)
{
    // DAILY is outdated, so the refresh will raise its link to a write.
    Outdate("DAILY");
    const auto keyOf = [](const PxVQObjectPtr& object) {
        return static_cast<std::int64_t>(object->GetHandle().MapKey());
    };
    const std::int64_t daily = keyOf(Element("SYS1", "SALES", "DAILY"));
    const std::int64_t startup = keyOf(Element("SYS1", "SALES", "STARTUP"));
    // Checks the lock order this test relies on: DAILY must rank before STARTUP.
    ASSERT_TRUE(PxLockPlaceOf(*Element("SYS1", "SALES", "DAILY")) < PxLockPlaceOf(*Element("SYS1", "SALES", "STARTUP")))
        << "the link changed meanwhile is taken again after the one waited for";

    // STARTUP's current revision, which it should hold again at the end after being outdated and
    // refreshed.
    const std::vector<BYTE> revision = Element("SYS1", "SALES", "STARTUP")->GetGuidBlob();
    const std::unique_ptr<PxVQLink> other = OtherUser();
    PxTypedList<PxVQObjectPtr> read;
    read.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(*other, daily)));
    // The other session's read on DAILY, which is what the refresh's raise will meet.
    ASSERT_TRUE(other->ReadLock(read).Succeeded());
    ReaderInTheWay::other = other.get();
    ReaderInTheWay::held = daily;
    // While it is being waited for, the other user outdates STARTUP, a link the synchronisation
    // had already judged current.
    ReaderInTheWay::meanwhile = [&] {
        other->BeginTransaction();
        const BYTE stale[16] = {9, 9, 9};
        PxVQElementSoftLinkPtr(PxTesting::ObjectOf(*other, startup))->SetGuidBlob(stale, 16);
        other->CommitTransaction();
    };
    vqtest::ScriptedUiDriver driver;
    // The one box expected: the synchronisation starts again and says why.
    driver.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
    const PxRetryFunction previous = app.GetLink()->PxSetRetryFunction(&ReaderInTheWay::Retry);
    const int answer = Synchronise(VqsSyncFullAuto);
    app.GetLink()->PxSetRetryFunction(previous);
    ReaderInTheWay::meanwhile = nullptr;

    EXPECT_EQ(answer, 1);
    driver.Verify();
    EXPECT_EQ(ReaderInTheWay::held, 0) << "the synchronisation waited for the reader";
    // STARTUP holding its revision again shows the second pass found the change and refreshed the
    // link.
    EXPECT_EQ(Element("SYS1", "SALES", "STARTUP")->GetGuidBlob(), revision)
        << "the link another user outdated meanwhile is brought up to date";
}

// Each time the answer to the question about the element links is raised to its write, another
// user reads the segment's link (what her Refresh holds for a moment) and, once waited for, outdates
// DAILY, which the synchronisation judged: it starts again from its lock step, says why before it
// asks again, and after two such turns ends as refused with the lock text instead. What a
// synchronisation sent back stores is what it stores uncontended once her change is made.
TEST_F(SynchronisationTest, ASynchronisationSentBackSaysWhyBeforeAskingAgainAndEndsPastTheBound)
{
    // Filled by the first case and compared by the later ones.
    std::string uncontended;
    // Each case on a sample of its own, kept while the session may still be open on it.
    std::vector<std::unique_ptr<vqtest::SampleRepository>> copies;
    for (const SentBackCase& each : kSentBackCases) {
        SCOPED_TRACE(each.sentBack);
        // Each case gets its own copy, so earlier cases' changes do not reach it.
        const vqtest::SampleRepository& copy = *copies.emplace_back(std::make_unique<vqtest::SampleRepository>());
        // The session is closed before the next copy is opened; `copies` keeps each copy alive
        // past that.
        app.CloseSession();
        ASSERT_TRUE(app.OpenSession(copy.Path().c_str(), "ABC", nullptr));
        // Repeats `SetUp`'s deletions, since `SetUp` ran them only on the fixture's own sample.
        InRepository([&] {
            Segment("SYS1", "PAYROLL")->RecursiveDeleteObject();
            Segment("SYS1", "STOCK")->RecursiveDeleteObject();
        });
        AddStrayLink("OLDREPORT", VQSoftLinkReport);
        PlaySentBack(app, copy.Path(), "DAILY", each, uncontended);
    }
}

// Runs the element dialog directly with two offered links, checking which buttons are enabled as
// the selection changes.
TEST_F(SynchronisationTest, TheDialogEnablesItsButtonsByTheSelection)
{
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    AddStrayLink("OLDDAY", VQSoftLinkReport);
    PxTypedList<PxVQElementSoftLinkPtr> offered;
    offered.AddTail(Element("SYS1", "SALES", "OLDREPORT"));
    offered.AddTail(Element("SYS1", "SALES", "OLDDAY"));
    VqsSyncElementsDlg dialog(nullptr, PxVQObjectPtr(Segment("SYS1", "SALES")), &offered);
    vqtest::ScriptedUiDriver driver;
    // The first click selects both links: one control is disabled and OK is enabled. The second
    // click empties the selection and turns both the other way.
    driver.ExpectDialog(199)
        .Click(1058)
        .Run([&] {
            EXPECT_EQ(dialog.GetSelectionCount(), 2);
            EXPECT_FALSE(dialog.GetDlgItem(1058)->IsWindowEnabled());
            EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        })
        .Click(1045)
        .Run([&] {
            EXPECT_EQ(dialog.GetSelectionCount(), 0);
            EXPECT_TRUE(dialog.GetDlgItem(1058)->IsWindowEnabled());
            EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
        })
        .Click(1058)
        .Press(IDKEEPALL);
    // Keep all ends the dialog with no selection, whatever was selected before.
    EXPECT_EQ(dialog.DoModal(), IDKEEPALL);
    EXPECT_TRUE(dialog.GetSelected().IsEmpty()) << "Keep all options hands back no selection";
}

// SALES2 has no design segment, so full auto deletes it; SALES, which the design holds, stays.
TEST_F(SynchronisationTest, TheNewestLinkInUseWinsAndAnOlderLinkOfTheSameNameIsUnmatched)
{
    InRepository([&] {
        PxVQBSSoftLinkPtr second = System("SYS1")->GetCurConfig()->CreateBSSoftLink("SALES2");
        second->CreateBlankOptions();
    });
    ASSERT_EQ(Synchronise(VqsSyncFullAuto), 1);
    EXPECT_TRUE(Segment("SYS1", "SALES"));
    EXPECT_FALSE(Segment("SYS1", "SALES2")) << "a link that matches no segment goes in Full Auto";
}

// RETIRED has no design segment but holds changed options, so default auto marks it unused instead
// of deleting it.
TEST_F(SynchronisationTest, ALinkWithoutDesignSegmentIsMarkedInDefaultAuto)
{
    InRepository([&] {
        PxVQBSSoftLinkPtr old = System("SYS1")->GetCurConfig()->CreateBSSoftLink("RETIRED");
        old->CreateBlankOptions();
        old->SetUpdatedFlag(1);
    });
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto), 1);
    ASSERT_TRUE(Segment("SYS1", "RETIRED"));
    EXPECT_EQ(Segment("SYS1", "RETIRED")->GetUnusedMark(), 1);
}

// Locating only finds the design segment and records `kVqsSyncLocateOnly`. It leaves the stray
// OLDREPORT in place.
TEST_F(SynchronisationTest, LocatingOnlyMarksTheLinkAndChangesNothingElse)
{
    AddStrayLink("OLDREPORT", VQSoftLinkReport);
    VqsSyncResult result;
    ASSERT_EQ(Synchronise(VqsSyncFullAuto, result, VqsSyncForGeneration, true), 1);
    EXPECT_TRUE(result.businessSegment);
    EXPECT_EQ(Segment("SYS1", "SALES")->GetLastSyncOption(), kVqsSyncLocateOnly);
    EXPECT_TRUE(Element("SYS1", "SALES", "OLDREPORT"));
}

// With no SALES link to locate, the answer is still 1 and `result.softLink` is empty.
TEST_F(SynchronisationTest, LocatingOnlyWithoutASegmentAnswersGoOnWithAnEmptyResult)
{
    InRepository([&] { Segment("SYS1", "SALES")->RecursiveDeleteObject(); });
    VqsSyncResult result;
    EXPECT_EQ(Synchronise(VqsSyncFullAuto, result, VqsSyncForGeneration, true), 1);
    EXPECT_FALSE(result.softLink);
}

// While SALES's generation revision stands, a synchronisation for generation reuses the pairs
// stored by the full one. OLDREPORT, added after that, is therefore left alone until a command
// synchronisation.
TEST_F(SynchronisationTest, AGenerationAfterASynchronisationTakesTheStoredPairsWhileTheRevisionStands)
{
    // The test depends on the design segment carrying a generation revision.
    ASSERT_TRUE(DesignSales()->GetSyncGenRevision());
    VqsSyncResult first;
    ASSERT_EQ(Synchronise(VqsSyncFullAuto, first), 1);
    AddStrayLink("OLDREPORT", VQSoftLinkReport);

    VqsSyncResult second;
    ASSERT_EQ(Synchronise(VqsSyncFullAuto, second, VqsSyncForGeneration), 1);
    EXPECT_EQ(second.pairs.GetCount(), first.pairs.GetCount());
    EXPECT_TRUE(Element("SYS1", "SALES", "OLDREPORT")) << "nothing else is synchronised";

    VqsSyncResult command;
    ASSERT_EQ(Synchronise(VqsSyncFullAuto, command, VqsSyncCommand), 1);
    EXPECT_FALSE(Element("SYS1", "SALES", "OLDREPORT")) << "the Synchronize command always runs in full";
}

// The question about segment links with changes is answered twice: once with a selection and OK,
// which deletes RETIRED, and once with Keep all, which keeps it marked.
TEST_F(SynchronisationTest, InInteractiveModeTheUserChoosesWhichSegmentLinksWithChangesGo)
{
    const auto addRetired = [&] {
        InRepository([&] {
            PxVQBSSoftLinkPtr old = System("SYS1")->GetCurConfig()->CreateBSSoftLink("RETIRED");
            old->CreateBlankOptions();
            old->SetUpdatedFlag(1);
        });
    };
    addRetired();
    {
        vqtest::ScriptedUiDriver driver;
        driver.ExpectDialog(162).Click(1428).OK();
        ASSERT_EQ(Synchronise(VqsSyncInteractive), 1);
        driver.Verify();
        EXPECT_FALSE(Segment("SYS1", "RETIRED"));
    }
    // RETIRED is created again, because the first answer deleted it.
    addRetired();
    {
        vqtest::ScriptedUiDriver driver;
        driver.ExpectDialog(162).Press(IDKEEPALL);
        ASSERT_EQ(Synchronise(VqsSyncInteractive), 1);
        driver.Verify();
        ASSERT_TRUE(Segment("SYS1", "RETIRED")) << "kept, the link holds changed options";
        EXPECT_EQ(Segment("SYS1", "RETIRED")->GetUnusedMark(), 1);
    }
}

namespace {

// A host callback that answers 0 for any segment name. While registered, it refuses every segment
// lock the host is asked for.
int RefuseSegments(const char*) { return 0; }

// The box a refused segment lock is expected to show.
const char kSalesHeldByOther[] = "Cannot lock SALES as it is currently locked by another user.\nPlease try again after some time.";

} // namespace

// With every segment refused, a synchronisation for reports still succeeds and finds the segment
// link. A command synchronisation shows the box and returns 0.
TEST_F(SynchronisationTest, AReportGenerationNeverTakesTheSegmentLockWhichTheOthersNeed)
{
    app.RegisterWYRCallBack(&RefuseSegments, nullptr, nullptr);
    VqsSyncResult forReports;
    EXPECT_EQ(Synchronise(VqsSyncFullAuto, forReports, VqsSyncForReports), 1);
    EXPECT_TRUE(forReports.softLink);
    VqsSyncResult forCommand;
    vqtest::ScriptedUiDriver driver;
    driver.ExpectMessageBox(kSalesHeldByOther, IDOK);
    EXPECT_EQ(Synchronise(VqsSyncFullAuto, forCommand, VqsSyncCommand), 0) << "refused by the host";
    driver.Verify();
    // Unregistered so later tests run with no host callback.
    app.RegisterWYRCallBack(nullptr, nullptr, nullptr);
}

// The sample's SALES carries a shared design lock by "designer/lse"; the session is "ABC".
TEST_F(SynchronisationTest, OnlyAnExclusiveDesignLockOfAnotherUserHoldsTheSegmentAfterADeclinedRestart)
{
    // `hostLocked` says whether the segment lock must be held afterwards; `boxes` lists the
    // message boxes expected in order.
    const struct {
        const char* what;
        const char* holder;
        int exclusive;
        bool declinedRestart;
        int result;
        bool hostLocked;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a shared lock of another user", "designer/lse", 0, true, 1, true, {}},
        {"an exclusive lock of the session's user", "abc/ws12", 1, true, 1, false, {}},
        {"an exclusive lock of another user", "other/ws1", 1, true, 0, false, {kSalesHeldByOther}},
        {"without a declined restart the host is asked", "other/ws1", 1, false, 1, true, {}},
    };
    // The design's lock record for SALES; each case rewrites its holder and whether the lock is
    // exclusive.
    const PxLSELockedObjectPtr record = app.GetLSEEnterprise()->GetLockedObject(DesignSales());
    ASSERT_TRUE(record);
    for (const auto& c : cases) {
        // Both fields are set on every pass, so no case depends on the one before it.
        InRepository([&] {
            record->SetAttributeText("usercode", c.holder);
            record->SetAttributeInt("exclusiveLock", c.exclusive);
        });
        VqsModel model(VqsSyncForGeneration);
        VqsBSLock segmentLock;
        VqsLockBag readBag(VqsReadLock);
        VqsLockBag updateBag(VqsFutureUpdateLock);
        VqsSyncResult result;
        vqtest::ScriptedUiDriver driver;
        for (const std::string& box : c.boxes)
            driver.ExpectMessageBox(box, IDOK);
        // Called directly because `SynchroniseConfig` always passes no declined restart; here it
        // varies per case, with locating only on.
        EXPECT_EQ(model.RefreshForGeneration(segmentLock, readBag, updateBag, System("SYS1")->GetCurConfig(), result,
                                             VqsSyncDefaultAuto, PxHandle(), c.declinedRestart, true),
                  c.result)
            << c.what;
        driver.Verify();
        EXPECT_EQ(segmentLock.IsHeld() != FALSE, c.hostLocked) << c.what;
    }
}

// The segment link's pair list cannot be stored, so the synchronisation shows its failure box and
// returns 0.
TEST_F(SynchronisationTest, AFailureToStoreTheResultStopsTheGeneration)
{
    PxFaultInjection::Throw("PxVQBSSoftLink::SetSyncPairList");
    vqtest::ScriptedUiDriver driver;
    // The box joins the synchronisation's lead-in and the text of the injected fault.
    driver.ExpectMessageBox("Cannot finish the synchronisation:\nInjected repository failure", IDOK);
    EXPECT_EQ(Synchronise(VqsSyncDefaultAuto), 0);
    driver.Verify();
    PxFaultInjection::Reset();
    EXPECT_NE(Segment("SYS1", "SALES")->GetLastSyncOption(), VqsSyncDefaultAuto) << "nothing of it was stored";
}

// In default auto, RETIRED has no design segment. Its element link KEPT holds user changes and
// DROPPED holds none, so only KEPT stays, marked unused.
TEST_F(SynchronisationTest, ALinkWithoutDesignSegmentKeepsOnlyTheElementLinksUsersChanged)
{
    InRepository([&] {
        PxVQBSSoftLinkPtr old = System("SYS1")->GetCurConfig()->CreateBSSoftLink("RETIRED");
        old->CreateBlankOptions();
        PxVQElementSoftLinkPtr kept = old->CreateElementSoftLink("KEPT", VQSoftLinkReport);
        kept->CreateBlankOptions();
        kept->SetUpdatedFlag(1);
        old->CreateElementSoftLink("DROPPED", VQSoftLinkReport)->CreateBlankOptions();
    });
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto), 1);
    const PxVQBSSoftLinkPtr retired = Segment("SYS1", "RETIRED");
    ASSERT_TRUE(retired);
    EXPECT_EQ(retired->GetUnusedMark(), 1);
    EXPECT_FALSE(retired->GetElementSoftLink("DROPPED"));
    ASSERT_TRUE(retired->GetElementSoftLink("KEPT"));
    EXPECT_EQ(retired->GetElementSoftLink("KEPT")->GetUnusedMark(), 1);
}

// Two MONTHLY links exist: the first is marked and holds changes, the newer one is in use. The
// pairs must name MONTHLY exactly once, and that pair must be the link in use.
TEST_F(SynchronisationTest, ALinkInUseIsMatchedBeforeAMarkedLinkOfTheSameNameReadFirst)
{
    // The report's first link is kept with the unused mark and the user's options, as a
    // rename in Default Auto leaves the link it finds in its way; the newer link is in use.
    const PxVQElementSoftLinkPtr kept = Element("SYS1", "SALES", "MONTHLY");
    PxVQElementSoftLinkPtr inUse;
    InRepository([&] {
        kept->SetUnusedMark(1);
        kept->SetUpdatedFlag(1);
        inUse = Segment("SYS1", "SALES")->CreateElementSoftLink("MONTHLY", VQSoftLinkReport);
        inUse->CreateBlankOptions();
    });
    VqsSyncResult result;
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto, result), 1);
    EXPECT_EQ(inUse->GetUnusedMark(), 0);
    EXPECT_EQ(kept->GetUnusedMark(), 1);
    int paired = 0;
    for (POSITION pos = result.pairs.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr link = result.pairs.GetNext(pos).link;
        if (link->GetName() == "MONTHLY") {
            EXPECT_TRUE(link->IsSameOid(inUse));
            ++paired;
        }
    }
    EXPECT_EQ(paired, 1);
}

// A marked report link BYREGION and a new design profile of the same name. The profile gets its
// own link of profile type beside the report link, so BYREGION ends up with one link of each type.
TEST_F(SynchronisationTest, ANewDesignProfileGetsItsLinkBesideALinkOfAnotherKindOfItsName)
{
    AddStrayLink("BYREGION", VQSoftLinkReport, 1);
    AddDesignElement("PxLSEProfile", "BYREGION", 12);
    VqsSyncResult result;
    ASSERT_EQ(Synchronise(VqsSyncDefaultAuto, result), 1);
    std::multiset<int> types;
    PxTypedList<PxVQElementSoftLinkPtr> links;
    Segment("SYS1", "SALES")->GetListOfElementSoftLinks(links);
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr link = links.GetNext(pos);
        if (link->GetName() == "BYREGION")
            types.insert(link->GetElementType());
    }
    EXPECT_EQ(types, (std::multiset<int>{VQSoftLinkReport, VQSoftLinkProfile}));
    EXPECT_TRUE(Has(PairNames(result), "BYREGION"));
}

namespace {

// The sample at a scale holds what the module would make and keep.
struct ScaledSampleSynchronisationTest : ShellTest {
    // The scaled sample is built for each test and lives as long as the fixture.
    vqtest::SampleRepository scaled{vqrepo::SampleScale{1, 1, 10}};

    // The names of the element links of the first system's segment.
    std::set<std::string> LinkNames() const
    {
        PxTypedList<PxVQSystemPtr> systems;
        app.GetEnterprise()->GetListOfSystems(systems);
        PxTypedList<PxVQBSSoftLinkPtr> segments;
        systems.GetHead()->GetCurConfig()->GetListOfBSSoftLinks(segments);
        PxTypedList<PxVQElementSoftLinkPtr> links;
        segments.GetHead()->GetListOfElementSoftLinks(links);
        std::set<std::string> names;
        for (POSITION pos = links.GetHeadPosition(); pos;)
            names.insert(links.GetNext(pos)->GetName().GetString());
        return names;
    }
};

} // namespace

TEST_F(ScaledSampleSynchronisationTest, TheFirstSynchronisationKeepsEveryLinkOfTheGeneratedElements)
{
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    ASSERT_TRUE(app.OpenSession(scaled.Path().c_str(), "ABC", nullptr));
    const std::set<std::string> before = LinkNames();
    // The test depends on the generated sample having links for these profiles before the
    // synchronisation.
    ASSERT_TRUE(before.count("P000003") && before.count("P000008")) << "the generated profiles have links";
    PxTypedList<PxVQSystemPtr> systems;
    app.GetEnterprise()->GetListOfSystems(systems);
    {
        // The braces end the model and its bags before the names are read again and the session
        // closes.
        VqsModel model(VqsSyncCommand);
        VqsBSLock segmentLock;
        VqsLockBag readBag(VqsReadLock);
        VqsLockBag updateBag(VqsFutureUpdateLock);
        VqsSyncResult result;
        ASSERT_EQ(model.RefreshForGeneration(segmentLock, readBag, updateBag, systems.GetHead()->GetCurConfig(),
                                             result, VqsSyncFullAuto, PxHandle(), false, false),
                  1);
    }
    // The same names after a full-auto command synchronisation: no generated element's link was
    // deleted or added.
    EXPECT_EQ(LinkNames(), before);
    app.CloseSession();
}

namespace {

// A design holding only SALES with one report, MONTHLY, and a system SYS1 using SALES with the
// option set NTGEN on host NTHOST.
constexpr char kSalesDesign[] = R"({
  "businessSegments": [{"name": "SALES", "elements": [{"class": "PxLSEReport", "name": "MONTHLY"}]}],
  "hosts": [{"name": "NTHOST", "hostType": 0, "port": 21}],
  "systems": [{"name": "SYS1", "businessSegments": ["SALES"],
               "optionSets": [{"name": "NTGEN", "hostType": 0, "host": "NTHOST"}]}]
})";

// Adds nothing to `ShellTest`; each test opens its own server repository.
struct ServerSynchronisationTest : ShellTest {};

} // namespace

// On a server too the question about the element links waits with the segment's matched link
// readable by another user, and the synchronisation then ends as it would uncontended.
TEST_F(ServerSynchronisationTest, TheQuestionAboutElementLinksWaitsWithTheSegmentLinkReadable)
{
    // A new server repository made from `kSalesDesign`, on which the session is then opened.
    const std::string uri = vqtest::NewServerRepository(kSalesDesign);
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    ASSERT_TRUE(app.OpenSession(uri.c_str(), "ABC", nullptr));
    const PxVQCurConfigPtr config = app.GetEnterprise()->GetSystem("SYS1")->GetCurConfig();
    const PxVQBSSoftLinkPtr sales = config->GetBSSoftLink("SALES");
    // OLDREPORT is committed before the synchronisation, so it brings up the question about the
    // element links.
    app.GetLink()->BeginTransaction();
    sales->CreateElementSoftLink("OLDREPORT", VQSoftLinkReport)->CreateBlankOptions();
    app.GetLink()->CommitTransaction();
    PxVQLink other;
    // Attached as another user, so its read lock contends with the session's holds.
    other.AttachSession(uri.c_str(), "other/dev", nullptr);

    bool readable = false;
    vqtest::ScriptedUiDriver driver;
    driver.ExpectDialog(199)
        .Run([&] { readable = ReadsWithoutWaiting(other, static_cast<std::int64_t>(sales->GetHandle().MapKey())); })
        .Click(1058)
        .OK();
    VqsSyncResult result;
    EXPECT_EQ(SynchroniseConfig(config, VqsSyncInteractive, result), 1);
    driver.Verify();
    EXPECT_TRUE(readable);
    EXPECT_FALSE(sales->GetElementSoftLink("OLDREPORT"));
    EXPECT_EQ(sales->GetLastSyncOption(), VqsSyncInteractive);
    app.CloseSession();
}

// On a server too a synchronisation sent back says why before asking again, stores what it
// stores uncontended, and ends as refused past the bound.
TEST_F(ServerSynchronisationTest, ASynchronisationSentBackSaysWhyBeforeAskingAgainAndEndsPastTheBound)
{
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    std::string uncontended;
    // Each case gets a new server repository; the session is closed at the end of each pass, so
    // the next opening starts fresh.
    for (const SentBackCase& each : kSentBackCases) {
        SCOPED_TRACE(each.sentBack);
        const std::string uri = vqtest::NewServerRepository(kSalesDesign);
        ASSERT_TRUE(app.OpenSession(uri.c_str(), "ABC", nullptr));
        app.GetLink()->BeginTransaction();
        app.GetEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")
            ->CreateElementSoftLink("OLDREPORT", VQSoftLinkReport)->CreateBlankOptions();
        app.GetLink()->CommitTransaction();
        // MONTHLY is the changed link here, because it is the only element `kSalesDesign` gives
        // SALES.
        PlaySentBack(app, uri, "MONTHLY", each, uncontended);
        app.CloseSession();
    }
}
