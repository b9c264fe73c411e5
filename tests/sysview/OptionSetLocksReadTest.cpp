// The option-set list reads the persistent locks of its rows together, as a system's
// configuration is selected, on a repository file and on the suite's server: each row shows
// its own set's lock, another user's, this user's or none. A refusal of that read leaves each
// row to read its own lock, as a row added alone does: one the store refuses is left out, the
// others are shown, and nothing is told. A lost connection fails the fill, told once with its
// text, as it did when the rows read their locks one at a time. A step's notices of the sets
// are taken the same way: the locks of the sets they name read together once the step ends.
#include "SysViewTestSupport.h"

#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "model/VqsModelNode.h"
#include "shell/VqsSortBatch.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsOptionSetView.h"

#include <functional>

namespace {

constexpr char kRefused[] = "Cannot read the repository: disk I/O error.";
constexpr char kLost[] = "the connection to the server of";
constexpr char kCannotAccessOptionSets[] = "Cannot access Option Sets";
constexpr char kLockRead[] = "PxVQObject::GetPersistentLock";
// As many refusals as reads the list makes, and more.
constexpr int kEveryRead = 100;

struct OptionSetLocksReadTest : SystemGoneOnStoreTest {
    // The set of SYS1's current configuration, as the link reads it.
    static PxVQOptionSetPtr SetOf(PxVQLink& link, const char* name)
    {
        return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(name);
    }

    // NTGEN locked by another user, QSRGEN by this one (ABC); the others by nobody.
    void PlaceLocks()
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        ASSERT_TRUE(SetOf(other, "NTGEN")->PersistentLock(1).Succeeded());
        ASSERT_TRUE(SetOf(*app.GetLink(), "QSRGEN")->PersistentLock(1).Succeeded());
    }

    void SetUp() override
    {
        SystemGoneOnStoreTest::SetUp();
        Expand("Sample system 1");
    }

    // The list shows another configuration's sets, then SYS1's.
    void ShowSystemOne()
    {
        Select({"Sample system 2"});
        vqwin::PumpPending();
        Arm();
        Select({"SALES business segment"});
        vqwin::PumpPending();
        PxFaultInjection::Reset();
    }

    std::function<void()> Arm = [] {};

    // A step telling the views of every set of SYS1's list, as a model step tells them of the
    // nodes it read again.
    void NoticesOfEverySet()
    {
        const PxVQCurConfigPtr config = app.GetLink()->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
        const PxVQObjectPtr owner(config);
        Arm();
        {
            const VqsViewsSortBatch sorts;
            for (const char* name : {"NTGEN", "QSRGEN", "TARSKGEN", "UNIXGEN"}) {
                const PxVQObjectPtr set(config->GetOptionSet(name));
                app.BroadcastObjectChange(VqsKindOptionSet, nullptr, &set, &owner);
            }
        }
        vqwin::PumpPending();
        PxFaultInjection::Reset();
    }

    // Each row's name and image: a generate set's 3, and 1 more for a lock of this user's,
    // 2 for another user's.
    Strings ListRows() const
    {
        VqsOptionSetView* list = frame->GetOptionSetView();
        const CListCtrl& control = list->GetListCtrl();
        Strings rows;
        for (int row = 0; row < control.GetItemCount(); ++row) {
            VqsListItem* item = list->ItemFromData(static_cast<LPARAM>(control.GetItemData(row)));
            rows.push_back(std::string(list->GetColumnText(item, 0).GetString()) + " | " +
                           std::to_string(list->GetItemImage(item)));
        }
        return rows;
    }
};

const Strings kRowsShown{"NTGEN | 5", "QSRGEN | 4", "TARSKGEN | 3", "UNIXGEN | 3"};

} // namespace

TEST_P(OptionSetLocksReadTest, EachRowShowsItsOwnSetsLock)
{
    PlaceLocks();
    BoxReader user;
    ShowSystemOne();
    EXPECT_EQ(ListRows(), kRowsShown);
    EXPECT_TRUE(user.boxes.empty()) << ::testing::PrintToString(user.boxes);
}

TEST_P(OptionSetLocksReadTest, ARefusedReadLeavesEachRowToReadItsOwnLock)
{
    PlaceLocks();
    BoxReader user;
    Arm = [] { PxFaultInjection::Throw(kLockRead, kRefused); };
    ShowSystemOne();
    EXPECT_EQ(ListRows(), kRowsShown);

    // The read together and the first row's read alone refused: that row alone is left out.
    Arm = [] { PxFaultInjection::Throw(kLockRead, kRefused, 0, 2); };
    ShowSystemOne();
    EXPECT_EQ(ListRows(), (Strings{"QSRGEN | 4", "TARSKGEN | 3", "UNIXGEN | 3"}));

    Arm = [] { PxFaultInjection::Throw(kLockRead, kRefused, 0, kEveryRead); };
    ShowSystemOne();
    EXPECT_TRUE(ListRows().empty());
    EXPECT_TRUE(user.boxes.empty()) << ::testing::PrintToString(user.boxes);
}

// The sets' locks placed after the list showed them are shown once the step's notices are
// taken, together.
TEST_P(OptionSetLocksReadTest, AStepsNoticesReadTheLocksOfTheSetsTogether)
{
    BoxReader user;
    ShowSystemOne();
    PlaceLocks();
    NoticesOfEverySet();
    EXPECT_EQ(ListRows(), kRowsShown);

    // The read together refused, each row reads its own: another user's lock of TARSKGEN shown.
    PxVQLink other;
    other.AttachSession(repository.c_str(), "other/dev", nullptr);
    ASSERT_TRUE(SetOf(other, "TARSKGEN")->PersistentLock(1).Succeeded());
    Arm = [] { PxFaultInjection::Throw(kLockRead, kRefused); };
    NoticesOfEverySet();
    EXPECT_EQ(ListRows(), (Strings{"NTGEN | 5", "QSRGEN | 4", "TARSKGEN | 5", "UNIXGEN | 3"}));
    EXPECT_TRUE(user.boxes.empty()) << ::testing::PrintToString(user.boxes);
}

INSTANTIATE_TEST_SUITE_P(Stores, OptionSetLocksReadTest, ::testing::Values(Store::File, Store::Server),
                         StoreParamName);

namespace {

struct OptionSetLocksLostTest : OptionSetLocksReadTest {};

} // namespace

TEST_P(OptionSetLocksLostTest, ALostConnectionFailsTheFillAndIsToldOnce)
{
    BoxReader user;
    Arm = [this] { PxFaultInjection::Run(kLockRead, [this] { EndLockConnections(repository); }); };
    ShowSystemOne();
    EXPECT_TRUE(ListRows().empty());
    ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
    EXPECT_TRUE(user.boxes.front().starts_with(kCannotAccessOptionSets)) << user.boxes.front();
    EXPECT_NE(user.boxes.front().find(kLost), std::string::npos) << user.boxes.front();
}

// The connection lost as a step's notices are taken: told once, the rows as they were.
TEST_P(OptionSetLocksLostTest, ALostConnectionAsAStepsNoticesAreTakenIsToldOnce)
{
    BoxReader user;
    ShowSystemOne();
    Arm = [this] { PxFaultInjection::Run(kLockRead, [this] { EndLockConnections(repository); }); };
    NoticesOfEverySet();
    EXPECT_EQ(ListRows(), (Strings{"NTGEN | 3", "QSRGEN | 3", "TARSKGEN | 3", "UNIXGEN | 3"}));
    ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
    EXPECT_NE(user.boxes.front().find(kLost), std::string::npos) << user.boxes.front();
}

INSTANTIATE_TEST_SUITE_P(Stores, OptionSetLocksLostTest, ::testing::Values(Store::Server), StoreParamName);
