// New Generate Set reads the configuration's sets a list at a time: as the wizard opens (for
// its copy-from list) and at Finish under its locks (for the name check), the sets' editions
// and then their presence, each in one read. That read refused by the store, or its connection
// lost on the server, is told once with its text; nothing is made and nothing stays held. A
// Finish told so leaves the wizard open, a wizard that cannot open ends.
#include "SysViewTestSupport.h"

#include "config/VqsNewGenSetPages.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQSystem.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Messages.h"

namespace {

constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr char kRefused[] = "Cannot read the repository: disk I/O error.";
constexpr char kLost[] = "the connection to the server of";

enum class Moment { Opening, Finish };
enum class Fault { Refused, Lost };

struct Case {
    Store store;
    Moment moment;
    // The batched read that fails: the sets' editions, or their presence.
    const char* read;
    Fault fault;
    const char* name;
    // How the box the user reads begins.
    const char* told;
};

std::vector<Case> Cases()
{
    constexpr const char* kEditions = "PxObject::Refresh";
    constexpr const char* kPresence = "PxObject::ObjectPresent";
    constexpr const char* kCannotOpen = "Cannot access Option Sets";
    constexpr const char* kCannotFinish = "Cannot access current system configuration";
    constexpr const char* kCannotCheck = "Cannot access Option Set specification";
    std::vector<Case> cases;
    for (Store store : {Store::File, Store::Server}) {
        for (Fault fault : {Fault::Refused, Fault::Lost}) {
            if (store == Store::File && fault == Fault::Lost)
                continue;
            const bool refused = fault == Fault::Refused;
            cases.push_back({store, Moment::Opening, kPresence, fault,
                             refused ? "RefusedAsTheWizardOpens" : "LostAsTheWizardOpens", kCannotOpen});
            cases.push_back({store, Moment::Finish, kEditions, fault,
                             refused ? "EditionsRefusedAtFinish" : "EditionsLostAtFinish", kCannotFinish});
            cases.push_back({store, Moment::Finish, kPresence, fault,
                             refused ? "PresenceRefusedAtFinish" : "PresenceLostAtFinish", kCannotCheck});
        }
    }
    return cases;
}

void PrintTo(const Case& each, std::ostream* out) { *out << StoreName(each.store) << each.name; }

struct GenSetNamesReadTest : SystemGoneTest<Case> {
    void SetUp() override { StartOn(GetParam().store); }

    // The fault, armed at the next read of the configuration's list of sets: the batched read
    // that follows it fails.
    void ArmAtTheListsRead()
    {
        PxFaultInjection::Run("PxVQCurConfig::GetListOfOptionSets", [this] {
            const Case& each = GetParam();
            if (each.fault == Fault::Refused)
                PxFaultInjection::Throw(each.read, kRefused);
            else
                PxFaultInjection::Run(each.read, [this] { EndDataConnections(repository); });
        });
    }

    bool SetMade() const
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        return checker.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NIGHTLY") != nullptr;
    }
};

} // namespace

TEST_P(GenSetNamesReadTest, AFailedReadOfTheSetsIsToldOnceAndMakesNothing)
{
    const Case& each = GetParam();
    WizardUser user;
    auto& page = user.ExpectWizard().OnPage(VqsGenSetOptPage::IDD);
    page.Type(VqsGenSetOptPage::IDC_NAME, "NIGHTLY").Next().OnPage(VqsGenSetTypePage::IDD);
    if (each.moment == Moment::Finish)
        page.Run([this] { ArmAtTheListsRead(); });
    page.Finish();
    Expand("Sample system 1");
    Select({"SALES business segment"});
    if (each.moment == Moment::Opening)
        ArmAtTheListsRead();

    frame->GetOptionSetView()->SendMessage(WM_COMMAND, ID_ADD_GENERATE_SET, 0);
    vqwin::PumpPending();

    PxFaultInjection::Reset();
    ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
    EXPECT_TRUE(user.boxes.front().starts_with(each.told)) << user.boxes.front();
    EXPECT_NE(user.boxes.front().find(each.fault == Fault::Refused ? kRefused : kLost), std::string::npos)
        << user.boxes.front();
    EXPECT_EQ(user.leftOpen, each.moment == Moment::Finish);
    EXPECT_FALSE(SetMade());
    EXPECT_TRUE(NothingHeld());
}

INSTANTIATE_TEST_SUITE_P(Cases, GenSetNamesReadTest, ::testing::ValuesIn(Cases()), StoreCaseName<Case>);
