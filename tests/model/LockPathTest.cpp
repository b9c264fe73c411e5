/*
 * Tests the order in which a model node's LockPath takes repository locks for each kind of target.
 * A retry function on the session's link records every object whose lock call reports code 0, and
 * each test compares that sequence with one built from the repository's own lists. LockPathTest
 * installs the recorder and clears the record and the list-read counters in SetUp, so a test can
 * also assert which lists LockPath never read, and restores the earlier function in TearDown.
 * LaterIspecTest runs on a file copy and on a server copy of the sample, with a child process that
 * can hold a link another session then waits for.
 */
#include "ModelTestSupport.h"

#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQOptions.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "proxy/PxVQReportSoftLink.h"
#include "support/ChildProcess.h"
#include "support/SampleRepository.h"

#include <stdexcept>

namespace {

// The objects the session's lock calls granted, in order.
std::vector<std::uint64_t> g_locked;

// Only grants with an object are kept. The answer is 0 for every report, so a lock held elsewhere
// is not waited for, which the later-Ispec test counts on.
int RecordLocked(PxLockErrorInfo& info)
{
    if (info.GetErrorCode() == 0 && info.GetObject())
        g_locked.push_back(info.GetObject()->GetHandle().MapKey());
    return 0;
}

struct LockPathTest : SalesModelTest {
    PxRetryFunction previous = nullptr;

    void SetUp() override
    {
        SalesModelTest::SetUp();
        g_locked.clear();
        // The function it replaces is kept so that TearDown can put it back on the link.
        previous = app.GetLink()->PxSetRetryFunction(&RecordLocked);
        PxTesting::ResetListReads();
    }
    void TearDown() override
    {
        app.GetLink()->PxSetRetryFunction(previous);
        ModelTest::TearDown();
    }
    // Handle map keys give every locked object a comparable id, so whole lock orders compare as
    // vectors.
    static std::uint64_t Key(const PxObjectPtr& object) { return object->GetHandle().MapKey(); }
};

} // namespace

TEST_F(LockPathTest, LockingAReportLocksTheWayDownThenItsAliasesThenItsOptions)
{
    const PxVQElementSoftLinkPtr monthly = Element("SYS1", "SALES", "MONTHLY");
    const PxVQObjectPtr target = monthly;
    VqsModelNodeElementLink* element = model.FindElementLinkNode(monthly);
    ASSERT_NE(element, nullptr);

    // The bag locks the config node itself first, so the config is the first grant the recorder
    // sees.
    VqsLockBag bag(VqsWriteLock);
    ASSERT_EQ(bag.LockNode(config), 1);
    ASSERT_EQ(sales->LockPath(bag, target), 1);
    ASSERT_EQ(element->LockPath(bag, target), 1);

    // Expected order: config, segment link, report, then each alias naming the report after its
    // group, then each options record after its option set.
    std::vector<std::uint64_t> expected{Key(config->GetObject()), Key(sales->GetObject()), Key(monthly)};
    const PxVQReportGroupPtr monthEnd = ReportGroup("SYS1", "SALES", "MONTHEND");
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    monthEnd->GetListOfReportSoftLinkAliases(aliases);
    for (POSITION pos = aliases.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkAliasPtr alias = aliases.GetNext(pos);
        if (alias->GetSoftLink()->IsSameOid(monthly)) {
            expected.push_back(Key(monthEnd));
            expected.push_back(Key(alias));
        }
    }
    // Three path entries plus one group and one alias give 5, which proves exactly one alias
    // matched.
    ASSERT_EQ(expected.size(), 5u) << "one alias names the report, below its group";
    PxTypedList<PxOptionsPtr> records;
    monthly->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxVQOptionsPtr record = records.GetNext(pos);
        expected.push_back(Key(record->GetOptionSet()));
        expected.push_back(Key(record));
    }
    EXPECT_EQ(g_locked, expected);
    // Every recorded grant is also held in the bag, so the bag's count equals the length of the
    // lock order.
    EXPECT_EQ(bag.GetCount(), static_cast<INT_PTR>(expected.size()));
}

TEST_F(LockPathTest, WithoutATargetALinkLocksOnlyItself)
{
    VqsLockBag bag(VqsReadLock);
    EXPECT_EQ(sales->LockPath(bag, nullptr), 1);
    EXPECT_EQ(g_locked, std::vector<std::uint64_t>{Key(sales->GetObject())});
    // Without a target no list is read at all, not only fewer objects locked.
    EXPECT_EQ(PxTesting::ListReads(), 0);
}

TEST_F(LockPathTest, AReportGroupWithoutAliasesLocksOnlyTheLinkAndReadsNoElements)
{
    PxVQLink& link = *app.GetLink();
    link.BeginTransaction();
    // The new group is committed with no aliases, so LockPath finds nothing more to lock under it.
    const PxVQReportGroupPtr empty = Segment("SYS1", "SALES")->CreateReportGroup("EMPTY");
    link.CommitTransaction();

    VqsLockBag bag(VqsReadLock);
    EXPECT_EQ(sales->LockPath(bag, PxVQObjectPtr(empty)), 1);
    EXPECT_EQ(g_locked, std::vector<std::uint64_t>{Key(sales->GetObject())});
    // The element list is skipped when the group has no aliases to resolve.
    EXPECT_EQ(PxTesting::ListReads("PxVQBSSoftLink::GetListOfElementSoftLinks"), 0);
}

TEST_F(LockPathTest, AReportGroupTargetLocksTheElementsItNames)
{
    VqsLockBag bag(VqsReadLock);
    const PxVQReportGroupPtr group = ReportGroup("SYS1", "SALES", "MONTHEND");
    EXPECT_EQ(sales->LockPath(bag, PxVQObjectPtr(group)), 1);
    // After the link come the elements the group's aliases name, in the order shown.
    const std::vector<std::uint64_t> expected{Key(sales->GetObject()), Key(Element("SYS1", "SALES", "MONTHLY")),
                                              Key(Element("SYS1", "SALES", "DAILY"))};
    EXPECT_EQ(g_locked, expected);
}

TEST_F(LockPathTest, AReportGroupThatCannotBeFoundFailsWithoutAMessage)
{
    const PxVQReportGroupPtr group = ReportGroup("SYS1", "SALES", "MONTHEND");
    auto other = OtherUser();
    other->BeginTransaction();
    // The other user deletes and commits the group, so the proxy this session holds now names
    // nothing it can find.
    other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetReportGroup("MONTHEND")
        ->DeleteObject();
    other->CommitTransaction();

    VqsLockBag bag(VqsReadLock);
    // The failure is reported as 0 with no message box for the user.
    EXPECT_EQ(sales->LockPath(bag, PxVQObjectPtr(group)), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LockPathTest, AnOptionSetTargetLocksTheLinkAndEveryElementLinkOnly)
{
    const PxVQOptionSetPtr optionSet = System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
    VqsLockBag bag(VqsReadLock);
    EXPECT_EQ(sales->LockPath(bag, PxVQObjectPtr(optionSet)), 1);
    std::vector<std::uint64_t> expected{Key(sales->GetObject())};
    PxTypedList<PxVQElementSoftLinkPtr> links;
    Segment("SYS1", "SALES")->GetListOfElementSoftLinks(links);
    std::vector<std::uint64_t> profilesOfIspecs;
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const PxVQElementSoftLinkPtr link = links.GetNext(pos);
        const PxVQProfileSoftLinkPtr profile = link;
        // Profiles with a component sit under an Ispec and are locked after all other element
        // links. SQL script links are left out of the order altogether.
        if (profile && profile->GetComponent())
            profilesOfIspecs.push_back(Key(link));
        else if (!link->_IsKindOf("PxVQSQLScriptSoftLink"))
            expected.push_back(Key(link));
    }
    expected.insert(expected.end(), profilesOfIspecs.begin(), profilesOfIspecs.end());
    EXPECT_EQ(g_locked, expected) << "the profiles placed under their Ispecs are read last";
    // An option set target never needs the report groups.
    EXPECT_EQ(PxTesting::ListReads("PxVQBSSoftLink::GetListOfReportGroups"), 0);
}

TEST_F(LockPathTest, ABundleTargetLocksTheIspecsItListsExplicitly)
{
    PxTypedList<PxVQBundlePtr> bundles;
    Segment("SYS1", "SALES")->GetListOfBundles(bundles);
    VqsLockBag bag(VqsReadLock);
    // The last bundle in the segment's list names ORDER and CUSTOMER explicitly, so those two
    // follow the link in that order.
    EXPECT_EQ(sales->LockPath(bag, PxVQObjectPtr(bundles.GetTail())), 1);
    const std::vector<std::uint64_t> expected{Key(sales->GetObject()), Key(Element("SYS1", "SALES", "ORDER")),
                                              Key(Element("SYS1", "SALES", "CUSTOMER"))};
    EXPECT_EQ(g_locked, expected);
}

TEST_F(LockPathTest, AProfileUnderAnIspecLocksTheIspecBeforeItself)
{
    const PxVQElementSoftLinkPtr profile = Element("SYS1", "SALES", "CUSTBYNAME");
    VqsModelNodeElementLink* node = model.FindElementLinkNode(profile);
    ASSERT_NE(node, nullptr);
    // The test needs the node to have an Ispec parent, else the expected Ispec grant could not
    // occur.
    ASSERT_NE(node->GetIspecNode(), nullptr);
    // Clears any grants recorded before the bag's calls, so only LockPath's own calls are
    // compared.
    g_locked.clear();
    VqsLockBag bag(VqsReadLock);
    EXPECT_EQ(node->LockPath(bag, PxVQObjectPtr(profile)), 1);
    // Link, then the Ispec CUSTOMER, then the profile itself, then its options records each after
    // its option set.
    std::vector<std::uint64_t> expected{Key(sales->GetObject()), Key(Element("SYS1", "SALES", "CUSTOMER")),
                                        Key(profile)};
    PxTypedList<PxOptionsPtr> records;
    profile->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxVQOptionsPtr record = records.GetNext(pos);
        expected.push_back(Key(record->GetOptionSet()));
        expected.push_back(Key(record));
    }
    EXPECT_EQ(g_locked, expected);
}

namespace {

// A profile link placed under an Ispec link made after it, on a copy of the sample (a file or a
// database of the suite's server), and another process that holds the profile link for write
// once told to.
struct LaterIspecTest : ModelTest, ::testing::WithParamInterface<bool> {
    std::unique_ptr<vqtest::ChildProcess> other;

    void SetUp() override
    {
        ModelTest::SetUp();
        // The shared session is closed so the test can reopen on a fresh copy that the child
        // process also attaches to.
        app.CloseSession();
        // A true parameter picks the server store and false the file store, as StoreName shows.
        const std::string repository = vqtest::NewSample(GetParam(), sample.Directory().File("later.vqr"));
        auto link = std::make_shared<PxVQLink>();
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [=] { link->AttachSession(repository.c_str(), "other/dev", nullptr); },
            [=] {
                const PxVQObjectPtr profile(link->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()
                                                ->GetBSSoftLink("SALES")
                                                ->GetElementSoftLink("CUSTBYNAME"));
                // The child's second step takes a write lock with no wait and fails loudly if it
                // cannot.
                if (!profile->WriteLock(0).Succeeded())
                    throw std::runtime_error("the other process could not lock the profile link");
            }});
        // The child must be attached before this session opens, so its lock can be taken later on
        // demand.
        ASSERT_TRUE(other->WaitReady());
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        app.GetLink()->BeginTransaction();
        const PxVQElementSoftLinkPtr ispec = Segment("SYS1", "SALES")->CreateElementSoftLink("LATER", VQSoftLinkIspec);
        ispec->CreateBlankOptions();
        // The existing profile is put under the new Ispec, so its Ispec link gets the higher key.
        PxVQProfileSoftLinkPtr(Element("SYS1", "SALES", "CUSTBYNAME"))->SetComponent(PxVQIspecSoftLinkPtr(ispec));
        app.GetLink()->CommitTransaction();
    }

    void TearDown() override
    {
        ModelTest::TearDown();
        // The session is torn down before the child ends.
        other.reset();
    }
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

// The profile link's path takes its Ispec link first, whose id is the higher: the wait for the
// profile link another process holds comes after it in the lock order all the same.
TEST_P(LaterIspecTest, TheWaitForAProfileLinkFollowsItsLaterIspecLinkInTheLockOrder)
{
    const PxVQElementSoftLinkPtr profile = Element("SYS1", "SALES", "CUSTBYNAME");
    const PxVQElementSoftLinkPtr ispec = Element("SYS1", "SALES", "LATER");
    // Guards the premise: ordering by key alone would put the profile first.
    ASSERT_GT(ispec->GetHandle().MapKey(), profile->GetHandle().MapKey());
    // A fresh model is built, so it sees the Ispec created in SetUp.
    VqsModel model;
    model.SetEnterprise(app.GetEnterprise());
    VqsModelNodeElementLink* node = model.FindElementLinkNode(profile);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetIspecNode(), nullptr);
    EXPECT_TRUE(node->GetIspecNode()->GetObject()->IsSameOid(ispec));
    // Only now does the child take the profile's write lock.
    ASSERT_TRUE(other->RunNextStep());
    g_locked.clear();
    const PxRetryFunction previous = app.GetLink()->PxSetRetryFunction(&RecordLocked);
    VqsLockBag bag(VqsReadLock);
    // RecordLocked answers 0, so LockPath stops at the held profile and returns 0.
    EXPECT_EQ(node->LockPath(bag, PxVQObjectPtr(profile)), 0) << "the wait is given up at once";
    app.GetLink()->PxSetRetryFunction(previous);
    // The last grant before the wait is the Ispec, so the higher-keyed Ispec was locked before the
    // profile.
    EXPECT_EQ(g_locked.back(), ispec->GetHandle().MapKey());
}

// Runs the later-Ispec case once per store, false as File and true as Server.
INSTANTIATE_TEST_SUITE_P(Stores, LaterIspecTest, ::testing::Bool(), StoreName);
