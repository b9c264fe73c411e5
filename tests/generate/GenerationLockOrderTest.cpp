// Two users on a repository file and on a server, the lock-raise check on: a generation that
// meets what another user holds waits for it with the lock-progress box, holding nothing that
// ranks after it in the one lock order, and starts once the other user lets go.
#include "../sysview/SysViewTestSupport.h"

#include "generate/VqsGenerateCommands.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "support/ChildProcess.h"
#include "vqclient/VqcTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT kLockProgressDialog = 105;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr int kChosenIspecs = 1849;
constexpr int kRemove = 1835;

PxVQCurConfigPtr Sys1Of(PxVQLink& link) { return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig(); }

PxVQOptionSetPtr NtGenOf(PxVQLink& link) { return Sys1Of(link)->GetOptionSet("NTGEN"); }

// The other user holds, for write, the objects `held` names until this process's word.
struct GenerationLockOrderTest : OtherProcessLockTest<Store> {
    void SetUp() override
    {
        clock.SetSleepMovesClock(true);
        vqclient::Reset();
        vqclient::SetGenerationLog(dir.File("generate.log"));
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam(), dir);
    }

    void TearDown() override
    {
        OtherProcessLockTest<Store>::TearDown();
        vqclient::SetGenerationLog("");
    }

    void OtherUserHolds(std::function<std::vector<PxVQObjectPtr>(PxVQLink&)> held)
    {
        static std::vector<PxVQObjectPtr> objects;
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [this, held] {
                objects = held(ChildLink());
                for (const PxVQObjectPtr& object : objects)
                    if (!object->WriteLock(0).Succeeded())
                        throw std::runtime_error("not locked");
            },
            [] {
                for (const PxVQObjectPtr& object : objects)
                    object->UnLock();
            }});
        ASSERT_TRUE(other->WaitReady());
    }

    // This user's session, whose waits the other user ends by letting go once the
    // lock-progress box shows; whether it did.
    void StartSessionWaitingForTheOtherUser(bool& letGo)
    {
        ui.WheneverDialog(kLockProgressDialog).Wait().Wait().Wait().Wait();
        StartGatedSession(repository, [this, &letGo] {
            if (!letGo && ProgressShown())
                letGo = other->RunNextStep();
        });
    }

    std::string GenerationLog() const
    {
        std::ifstream in(vqclient::GenerationLogPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // NTGEN's generation hold is this user's, as a third user sees it.
    bool NtGenHeldByThisUser() const
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        const PxPersistentLockPtr hold = NtGenOf(checker)->GetPersistentLock();
        return hold && hold->GetUserCode() == "ABC";
    }
};

std::string CaseName(const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); }

} // namespace

// Another user stores a change in the options of the Ispec ORDER: he holds its link and its
// option records. The synchronisation after the start of Generate System waits for them
// holding neither the generate set nor its options.
TEST_P(GenerationLockOrderTest, GenerateSystemWaitsInOrderForAnotherUsersChangeOfAnIspecsOptions)
{
    OtherUserHolds([](PxVQLink& link) {
        const PxVQSoftLinkPtr order = Sys1Of(link)->GetBSSoftLink("SALES")->GetElementSoftLink("ORDER");
        std::vector<PxVQObjectPtr> held{PxVQObjectPtr(order)};
        PxTypedList<PxOptionsPtr> records;
        order->GetAllOptions(records);
        for (POSITION pos = records.GetHeadPosition(); pos;)
            held.push_back(PxVQObjectPtr(records.CList<PxOptionsPtr, const PxOptionsPtr&>::GetNext(pos)));
        return held;
    });
    bool letGo = false;
    StartSessionWaitingForTheOtherUser(letGo);
    Select({"Sample system 1"});
    frame->SetCurrentOptionSet(NtGenOf(*app.GetLink()));
    ui.ExpectDialog(IDD_GENERATE).OK();

    VqsGenerateSystem(*view);

    ui.Verify();
    EXPECT_TRUE(letGo) << "the synchronisation waited with the lock-progress box";
    const std::vector<std::string> requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, 35), "generation 1: kind 2 genset \"NTGEN\"");
    EXPECT_EQ(GenerationLog().find("cancel"), std::string::npos) << "the generation was synchronised";
    EXPECT_TRUE(NtGenHeldByThisUser());
}

// Another user writes the enterprise (a host renamed, say) while this user picks the bundle:
// Generate Bundle waits for it holding nothing, then takes the bundle's path, its Ispecs and the
// generate set in the one order.
TEST_P(GenerationLockOrderTest, GenerateBundleWaitsInOrderForAnotherUsersWriteOfTheEnterprise)
{
    {
        PxVQLink owner;
        owner.AttachSession(repository.c_str(), "owner/dev", nullptr);
        owner.BeginTransaction();
        const PxBSegOptionsPtr options(NtGenOf(owner)->GetOptions(PxVQSoftLinkPtr(Sys1Of(owner)->GetBSSoftLink("SALES"))));
        options->SetActiveKESHCapable(1);
        options->SetApplicationName("SALESAPP");
        owner.CommitTransaction();
    }
    OtherUserHolds([](PxVQLink& link) { return std::vector<PxVQObjectPtr>{PxVQObjectPtr(link.GetLVQEnterprise())}; });
    bool letGo = false;
    StartSessionWaitingForTheOtherUser(letGo);
    Expand("Sample system 1");
    Select({"SALES business segment"});
    frame->SetCurrentOptionSet(NtGenOf(*app.GetLink()));
    ui.ExpectDialog(IDD_BUNDLE_PICKER).OK();
    // WEBALL without ENQUIRY, which matches no design Ispec.
    ui.ExpectDialog(IDD_BUNDLE_GENERATE).Select(kChosenIspecs, 1).Click(kRemove).OK();

    VqsGenerateBundle(*view);

    ui.Verify();
    EXPECT_TRUE(letGo) << "the command waited with the lock-progress box";
    const std::vector<std::string> requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, 35), "generation 1: kind 9 genset \"NTGEN\"");
    EXPECT_TRUE(NtGenHeldByThisUser());
}

INSTANTIATE_TEST_SUITE_P(Stores, GenerationLockOrderTest, ::testing::Values(Store::File, Store::Server), CaseName);
