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

// A batched read that fails: the sets' editions or their presence, as the wizard opens or at
// Finish, and how the box the user reads then begins.
struct Read {
    Moment moment;
    const char* operation;
    const char* told;
    const char* name;
};

constexpr Read kReads[] = {
    {Moment::Opening, "PxObject::ObjectPresent", "Cannot access Option Sets", "PresenceAsTheWizardOpens"},
    {Moment::Finish, "PxObject::Refresh", "Cannot access current system configuration", "EditionsAtFinish"},
    {Moment::Finish, "PxObject::ObjectPresent", "Cannot access Option Set specification", "PresenceAtFinish"},
};

// A refusal leaves the session as it was, so one case meets each read in turn; a lost
// connection ends it, so each read has a case of its own.
struct Case {
    Store store;
    Fault fault;
    std::vector<Read> reads;
    std::string name;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (Store store : {Store::File, Store::Server})
        cases.push_back({store, Fault::Refused, {std::begin(kReads), std::end(kReads)}, "Refused"});
    for (const Read& read : kReads)
        cases.push_back({Store::Server, Fault::Lost, {read}, std::string("Lost") + read.name});
    return cases;
}

void PrintTo(const Case& each, std::ostream* out) { *out << StoreName(each.store) << each.name; }

struct GenSetNamesReadTest : SystemGoneTest<Case> {
    void SetUp() override { StartOn(GetParam().store); }

    // The fault, armed at the next read of the configuration's list of sets: the batched read
    // that follows it fails.
    void ArmAtTheListsRead(const Read& read)
    {
        PxFaultInjection::Run("PxVQCurConfig::GetListOfOptionSets", [this, read] {
            if (GetParam().fault == Fault::Refused)
                PxFaultInjection::Throw(read.operation, kRefused);
            else
                PxFaultInjection::Run(read.operation, [this] { EndDataConnections(repository); });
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
    Expand("Sample system 1");
    for (const Read& read : GetParam().reads) {
        SCOPED_TRACE(read.name);
        WizardUser user;
        auto& page = user.ExpectWizard().OnPage(VqsGenSetOptPage::IDD);
        page.Type(VqsGenSetOptPage::IDC_NAME, "NIGHTLY").Next().OnPage(VqsGenSetTypePage::IDD);
        if (read.moment == Moment::Finish)
            page.Run([this, read] { ArmAtTheListsRead(read); });
        page.Finish();
        Select({"SALES business segment"});
        if (read.moment == Moment::Opening)
            ArmAtTheListsRead(read);

        frame->GetOptionSetView()->SendMessage(WM_COMMAND, ID_ADD_GENERATE_SET, 0);
        vqwin::PumpPending();

        PxFaultInjection::Reset();
        ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
        EXPECT_TRUE(user.boxes.front().starts_with(read.told)) << user.boxes.front();
        EXPECT_NE(user.boxes.front().find(GetParam().fault == Fault::Refused ? kRefused : kLost), std::string::npos)
            << user.boxes.front();
        EXPECT_EQ(user.leftOpen, read.moment == Moment::Finish);
        EXPECT_FALSE(SetMade());
        EXPECT_TRUE(NothingHeld());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GenSetNamesReadTest, ::testing::ValuesIn(Cases()), StoreCaseName<Case>);
