// A read that fails once a step's write lock is granted (a lost connection, a damaged file):
// a Delete, an options dialog's OK and a wizard's Finish each tell it in one box, their own
// text first and the store's words after it, store nothing and hold nothing afterwards.
#include "SysViewTestSupport.h"

#include "config/VqsNewGenSetPages.h"
#include "config/VqsNewSystemPages.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxNTBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "support/ScriptedUiDriver.h"

#include <memory>

namespace {

constexpr UINT IDD_OPTIONS = 144;
constexpr UINT ID_DELETE = 57632;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr int kLogActivities = 1077;
constexpr char kStoresWords[] = "Cannot read the repository: disk I/O error.";

enum class Step { Delete, OptionsOK, NewSystemFinish, NewGenSetFinish };

struct ReadAfterGrantCase {
    Store store;
    Step step;
    const char* name;
    // The step's own text, which the store's words follow.
    const char* told;
};

struct ReadAfterGrantTest : OtherProcessLockTest<ReadAfterGrantCase> {
    void SetUp() override
    {
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam().store, dir);
        StartGatedSession(repository, {});
    }

    void TearDown() override
    {
        PxFaultInjection::Reset();
        OtherProcessLockTest<ReadAfterGrantCase>::TearDown();
    }

    // From the step's next write lock on, the first read fails: the read that follows its grant.
    static void FailTheReadAfterTheNextWriteLock()
    {
        auto armed = std::make_shared<bool>(false);
        const auto arm = [armed] {
            if (!std::exchange(*armed, true))
                PxFaultInjection::Throw("PxObject::ObjectPresent", kStoresWords);
        };
        PxFaultInjection::Run("PxVQObject::WriteLock", arm);
        PxFaultInjection::Run("PxLink::WriteLock", arm);
    }

    // Whether another user could write every object the three steps lock now.
    bool NothingHeld() const
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        const PxVQEnterprisePtr enterprise = checker.GetLVQEnterprise();
        const PxVQSystemPtr system = enterprise->GetSystem("SYS1");
        const PxVQCurConfigPtr config = system->GetCurConfig();
        const PxVQBSSoftLinkPtr segment = config->GetBSSoftLink("SALES");
        for (const PxVQObjectPtr& object : {PxVQObjectPtr(enterprise), PxVQObjectPtr(system), PxVQObjectPtr(config),
                                            PxVQObjectPtr(segment), PxVQObjectPtr(config->GetOptionSet("NTGEN")),
                                            PxVQObjectPtr(segment->GetOptions(config->GetOptionSet("NTGEN")))}) {
            if (!object->WriteLock(0).Succeeded())
                return false;
            object->UnLock();
        }
        return true;
    }

    int StoredLogActivities() const
    {
        const PxVQCurConfigPtr config = System("SYS1")->GetCurConfig();
        return PxNTBSegOptionsPtr(config->GetBSSoftLink("SALES")->GetOptions(config->GetOptionSet("NTGEN")))->GetLogAct();
    }

    // The user's step, the failure told as `told`.
    void Play(Step step, const std::string& told)
    {
        switch (step) {
        case Step::Delete:
            Select({"Sample system 1"});
            ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO).WhileShown(FailTheReadAfterTheNextWriteLock);
            ui.ExpectMessageBox(told, IDOK);
            Command(ID_DELETE);
            break;
        case Step::OptionsOK:
            // The apply that failed keeps the dialog open; the user then cancels it.
            ui.ExpectDialog(IDD_OPTIONS).Click(kLogActivities).Run(FailTheReadAfterTheNextWriteLock).OK().Cancel();
            ui.ExpectMessageBox(told, IDOK);
            Expand("Sample system 1");
            Select({"SALES business segment"});
            frame->SetCurrentOptionSet(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
            Command(ID_OPTIONS);
            break;
        case Step::NewSystemFinish:
            // The wizard stays open on its page; the user then cancels it.
            NewSystemToGenSetPage(ui)
                .SetCheck(VqsSysGSPage::IDC_NO_GENSET)
                .Run(FailTheReadAfterTheNextWriteLock)
                .Finish()
                .Cancel();
            ui.ExpectMessageBox(told, IDOK);
            Select({"Sample enterprise"});
            Command(ID_NEW_SYSTEM);
            break;
        case Step::NewGenSetFinish:
            ui.ExpectWizard()
                .OnPage(VqsGenSetOptPage::IDD)
                .Type(VqsGenSetOptPage::IDC_NAME, "Weekly")
                .Next()
                .OnPage(VqsGenSetTypePage::IDD)
                .Click(VqsGenSetTypePage::IDC_TARSK)
                .Run(FailTheReadAfterTheNextWriteLock)
                .Finish()
                .Cancel();
            ui.ExpectMessageBox(told, IDOK);
            StartWizard(Wizard::NewGenSet, "Sample system 1");
            break;
        }
    }
};

std::vector<ReadAfterGrantCase> Cases()
{
    std::vector<ReadAfterGrantCase> cases;
    for (Store store : {Store::File, Store::Server}) {
        cases.push_back({store, Step::Delete, "Delete", "Cannot access Systems"});
        cases.push_back({store, Step::OptionsOK, "OptionsOK", "Cannot access the configuration entry for the options"});
        cases.push_back({store, Step::NewSystemFinish, "NewSystemFinish", "Cannot access System Enterprise data"});
        cases.push_back({store, Step::NewGenSetFinish, "NewGenSetFinish", "Cannot access current system configuration"});
    }
    return cases;
}

} // namespace

TEST_P(ReadAfterGrantTest, AFailedReadAfterTheGrantIsToldWithTheStepsOwnTextAndLeavesNothing)
{
    const int logActivities = StoredLogActivities();

    Play(GetParam().step, std::string(GetParam().told) + ":\n" + kStoresWords);

    ui.Verify();
    EXPECT_TRUE(System("SYS1")) << "the Delete stored nothing";
    EXPECT_EQ(StoredLogActivities(), logActivities) << "the OK stored nothing";
    EXPECT_FALSE(System("ORDERS")) << "the Finish stored nothing";
    EXPECT_FALSE(System("SYS1")->GetCurConfig()->GetOptionSet("WEEKLY")) << "the Finish stored nothing";
    EXPECT_TRUE(NothingHeld());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAfterGrantTest, ::testing::ValuesIn(Cases()), StoreCaseName<ReadAfterGrantCase>);
