// The host view's Refresh after another user's changes to the associations of packs on hosts,
// a file and a database of the suite's server: what the pack list and the association list
// show follows the repository; and a failure of the reads that work it out is told once. A step's
// notices of the packs are taken together once the step ends.
#include "HostsTestSupport.h"

#include "model/VqsModelNode.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxVQHostPackData.h"
#include "shell/VqsSortBatch.h"
#include "support/ChildProcess.h"
#include "win/Messages.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using hoststest::HostsTest;

namespace {

constexpr UINT ID_REFRESH = 32805;
constexpr UINT ID_EDIT_DELETE = 57632;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr const char* kLost = "The connection to the server was lost.";
constexpr const char* kRefused = "Cannot read the repository: disk I/O error.";

// Another user's step: the Tarsk association of every data of STOCKTS on fixed disk and the
// table of its only association emptied, which leaves the pack without association data.
void EmptyStockTs(PxVQLink& link)
{
    PxTypedList<PxVQHostPackDataPtr> entries;
    link.GetLVQEnterprise()->GetPackInformation("STOCKTS")->GetListOfHostPackData(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQHostPackDataPtr entry = entries.GetNext(pos);
        entry->GetPackAssociationTarsk()->SetFixedDisk(1);
        if (entry->GetHostInformation()->GetName() == "UNIXHOST")
            entry->GetPackAssociationUnix()->SetTable("");
    }
}

// The data of the pack on the host, as the link reads it.
PxVQHostPackDataPtr DataOf(PxVQLink& link, const char* pack, const char* host)
{
    PxTypedList<PxVQHostPackDataPtr> entries;
    link.GetLVQEnterprise()->GetPackInformation(pack)->GetListOfHostPackData(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQHostPackDataPtr entry = entries.GetNext(pos);
        if (entry->GetHostInformation()->GetName() == host)
            return entry;
    }
    throw std::runtime_error("the pack has no data on the host");
}

// The other user, in a process of its own on a sample of the test's own: told to, it leaves
// STOCKTS without association data (EmptyStockTs); told again, it gives STOCKTS a path on
// NTHOST.
struct HostViewRefreshTest : HostsTest, ::testing::WithParamInterface<bool> {
    std::unique_ptr<vqtest::ChildProcess> other;
    std::string repository;

    HostViewRefreshTest() { sessionAtStart = false; }

    void SetUp() override
    {
        HostsTest::SetUp();
        repository = SharedSample(GetParam());
        auto link = std::make_shared<PxVQLink>();
        const auto write = [link](const std::function<void()>& change) {
            link->BeginTransaction();
            change();
            link->CommitTransaction();
        };
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [link, repository = repository] { link->AttachSession(repository.c_str(), "other/dev", nullptr); },
            [=] { write([&] { EmptyStockTs(*link); }); },
            [=] { write([&] { DataOf(*link, "STOCKTS", "NTHOST")->GetPackAssociationNT()->SetPath("/vq/nt/added"); }); },
        });
        ASSERT_TRUE(other->WaitReady());
        ASSERT_TRUE(app.SetResourceModule("vqsysres"));
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        ASSERT_NE(OpenHostView(), nullptr);
    }

    void TearDown() override
    {
        PxFaultInjection::Reset();
        HostsTest::TearDown();
        other.reset();
    }

    // Whether another user could take the enterprise for write now: this user holds nothing.
    bool NothingHeld() const
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        const PxVQEnterprisePtr enterprise = checker.GetLVQEnterprise();
        const bool free = enterprise->WriteLock(0).Succeeded();
        if (free)
            enterprise->UnLock();
        return free;
    }

    void Refresh()
    {
        frame->SendMessage(WM_COMMAND, ID_REFRESH, 0);
        Idle();
    }

    // A step telling the views of every pack, as a model step tells them of the nodes it read.
    void NoticesOfEveryPack()
    {
        PxTypedList<PxVQPackInformationPtr> packs;
        app.GetEnterprise()->GetListOfPackInformations(packs);
        {
            const VqsViewsSortBatch sorts;
            for (POSITION pos = packs.GetHeadPosition(); pos;) {
                const PxVQObjectPtr pack(packs.GetNext(pos));
                app.BroadcastObjectChange(VqsKindPack, nullptr, &pack, nullptr);
            }
        }
        Idle();
    }

    // The base of the pack row's image: 1 when an association of the pack holds data.
    int ImageOf(const char* pack)
    {
        VqsImageRef shown{-1, -1};
        Packs()->ItemFromData(static_cast<LPARAM>(Packs()->GetListCtrl().GetItemData(RowOf(Packs(), pack))))
            ->GetOverlayImage(shown);
        return shown.nBase;
    }
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

// The pack row loses the image of association data, and the association list its table, once
// another user empties the pack's associations; the row gets the image back, and the list the
// path, once another user gives the pack one on the host shown: each after a Refresh.
TEST_P(HostViewRefreshTest, ARefreshShowsTheAssociationsAnotherUserChanged)
{
    frame->SendMessage(WM_COMMAND, VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS, 0);
    Click(Hosts(), "UNIXHOST");
    Click(Packs(), "STOCKTS");
    ASSERT_EQ(ImageOf("STOCKTS"), 1);
    ASSERT_EQ(Rows(Associations()), (std::vector<std::string>{"path | ", "Tablespace/Filegroup | stock_ts"}));

    ASSERT_TRUE(other->RunNextStep());
    Refresh();
    EXPECT_EQ(ImageOf("STOCKTS"), 0);
    EXPECT_EQ(ImageOf("SALESTS"), 1);
    EXPECT_EQ(Rows(Associations()), (std::vector<std::string>{"path | ", "Tablespace/Filegroup | "}));

    Click(Hosts(), "NTHOST");
    ASSERT_TRUE(other->RunNextStep());
    Refresh();
    EXPECT_EQ(ImageOf("STOCKTS"), 1);
    EXPECT_EQ(Rows(Associations()).front(), "path | /vq/nt/added");
}

// The reads that work out the associations the Refresh shows, a lost connection at each: those
// of the subtree lock, told as its step's failure, and those of the pack rows, told as the
// view's, each once, nothing left held; the next Refresh shows what is stored. So is the read
// again of the shown data below their packs refused or cut.
TEST_P(HostViewRefreshTest, ALostConnectionWhileTheAssociationsAreReadIsToldOnce)
{
    ASSERT_TRUE(other->RunNextStep());
    const std::string step = "Cannot access System Enterprise data:\n";
    const std::string stepLost = step + kLost;
    // The associations' read makes a list read of each of its four lists. On a server the
    // subtree lock reads the shown data by their packs' lists as well, before the pack rows.
    struct Case {
        const char* operation;
        int skip;
        std::string told;
        const char* fault = kLost;
    };
    const int packRowsData = GetParam() ? 2 : 1;
    std::vector<Case> cases = {{"PxVQHostPackData::AssociationsOf", 0, stepLost},
                               {"PxVQHostPackData::AssociationsOf", 4, kLost},
                               {"PxVQPackInformation::HostPackDataOf", 0, stepLost},
                               {"PxVQPackInformation::HostPackDataOf", packRowsData, kLost},
                               {"PxVQPackInformation::HostPackDataCountsOf", 0, kLost},
                               {"PxObject::PresentEditionsBelow", 0, stepLost},
                               {"PxObject::PresentEditionsBelow", 0, step + kRefused, kRefused}};
    if (GetParam()) {
        cases.push_back({"PxVQPackInformation::HostPackDataOf", 1, stepLost});
        cases.push_back({"PxVQPackInformation::HostPackDataOf", 1, step + kRefused, kRefused});
    }
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.operation) + " after " + std::to_string(each.skip));
        ui.ExpectMessageBox(each.told, IDOK);
        PxFaultInjection::Throw(each.operation, each.fault, each.skip);
        Refresh();
        PxFaultInjection::Reset();
        ui.Verify();
        EXPECT_TRUE(NothingHeld());
    }
    Refresh();
    EXPECT_EQ(ImageOf("STOCKTS"), 0);
}

// The rows a step's notices name are read together as it ends: one read of the packs' data, a
// second one refused; a lost connection there is told once, the rows as they were.
TEST_P(HostViewRefreshTest, AStepsNoticesOfThePacksAreReadTogether)
{
    ASSERT_TRUE(other->RunNextStep());
    PxFaultInjection::Throw("PxVQPackInformation::HostPackDataOf", kLost, 0);
    ui.ExpectMessageBox(kLost, IDOK);
    NoticesOfEveryPack();
    PxFaultInjection::Reset();
    ui.Verify();
    EXPECT_EQ(ImageOf("STOCKTS"), 1);

    PxFaultInjection::Throw("PxVQPackInformation::HostPackDataOf", kLost, 1);
    NoticesOfEveryPack();
    PxFaultInjection::Reset();
    EXPECT_EQ(ImageOf("STOCKTS"), 0);
    EXPECT_EQ(ImageOf("SALESTS"), 1);
}

// A Delete of packs reads the hosts of their data together for their lock paths: a lost
// connection there is told once, and the packs stay.
TEST_P(HostViewRefreshTest, ALostConnectionWhileTheDeletedPacksHostsAreReadKeepsThePacks)
{
    Click(Packs(), "STOCKTS");
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    ui.ExpectMessageBox(std::string("Cannot access Hosts:\n") + kLost, IDOK);
    PxFaultInjection::Throw("PxVQHostPackData::HostsOf", kLost);
    Packs()->SendMessage(WM_COMMAND, ID_EDIT_DELETE, 0);
    Idle();
    PxFaultInjection::Reset();
    ui.Verify();
    EXPECT_TRUE(Pack("STOCKTS"));
    EXPECT_NE(RowOf(Packs(), "STOCKTS"), -1);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostViewRefreshTest, ::testing::Bool(), StoreName);
