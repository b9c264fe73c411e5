// New System, Add Business Segment and New Generate Set with their generate set on an existing
// host picked in the list, while another user deletes that host, on a repository file and on
// the suite's server. The other user's Delete lands while the user is on the host page: all of
// it there, or begun there (the other user holding the enterprise for write) and ended while
// the Finish waits for it. Each way the Finish tells once that the host has been deleted (or,
// where the page reads its host list again at Finish, that the list has changed) and stores
// nothing: no generate set names a host that is gone. The wizard stays open, so that the user
// can pick another host or cancel.
#include "SysViewTestSupport.h"

#include "proxy/PxObjectKind.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "shell/VqsDisplayNames.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;
constexpr char kHostName[] = "TARSKHOST";
constexpr char kSystemText[] = "Host test system";
constexpr char kSystemName[] = "T1H";
constexpr char kNewSystemName[] = "ORDERS";

using Wizard = SysViewTest::Wizard;

enum class Moment { OnHostPage, AtFinish };

struct Case {
    Store store;
    Wizard wizard;
    Moment moment;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (Store store : {Store::File, Store::Server})
        for (Wizard wizard : {Wizard::NewSystem, Wizard::AddSegment, Wizard::NewGenSet})
            for (Moment moment : {Moment::OnHostPage, Moment::AtFinish})
                cases.push_back({store, wizard, moment});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    const char* const wizards[] = {"NewSystem", "AddSegment", "NewGenSet"};
    return std::string(StoreName(info.param.store)) + wizards[static_cast<int>(info.param.wizard)] +
           (info.param.moment == Moment::OnHostPage ? "OnHostPage" : "AtFinish");
}

// Another user's Delete of a host, in a session of its own: the enterprise for write first,
// then the host deleted.
class OtherUsersHostDelete {
public:
    OtherUsersHostDelete(const std::string& repository, std::string hostName)
        : m_user(std::make_unique<PxVQLink>()), m_hostName(std::move(hostName))
    {
        m_user->AttachSession(repository.c_str(), "other/dev", nullptr);
        m_enterprise = m_user->GetLVQEnterprise();
    }

    void Begin()
    {
        if (!m_enterprise->WriteLock(0).Succeeded())
            throw std::runtime_error("the other user's Delete had to wait for the enterprise");
        m_begun = true;
    }

    void End()
    {
        if (!m_begun || m_ended)
            return;
        m_ended = true;
        const PxVQHostInformationPtr host = m_enterprise->GetHostInformation(m_hostName.c_str());
        if (!host->WriteLock(0).Succeeded())
            throw std::runtime_error("the other user's Delete had to wait for the host");
        m_user->BeginTransaction();
        host->RecursiveDeleteObject();
        m_user->CommitTransaction();
        host->UnLock();
        m_enterprise->UnLock();
    }

    bool Ended() const { return m_ended; }

private:
    std::unique_ptr<PxVQLink> m_user;
    PxVQEnterprisePtr m_enterprise;
    std::string m_hostName;
    bool m_begun = false;
    bool m_ended = false;
};

struct CreationHostGoneTest : OtherProcessLockTest<Case> {
    WizardUser user;
    std::unique_ptr<OtherUsersHostDelete> otherUsersDelete;

    void SetUp() override
    {
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam().store, dir);
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        if (GetParam().wizard != Wizard::NewSystem)
            MakeSystem(kSystemText, kSystemName, GetParam().wizard == Wizard::NewGenSet);
        app.CloseSession();
        otherUsersDelete = std::make_unique<OtherUsersHostDelete>(repository, kHostName);
        StartGatedSession(repository, {});
        RetryGate::atWait = [this] { otherUsersDelete->End(); };
    }

    void TearDown() override
    {
        OtherProcessLockTest::TearDown();
        otherUsersDelete.reset();
    }

    // On the host page, the host picked: the other user's Delete begins, and ends there too
    // unless the Finish is to wait for it.
    void DeleteBegins()
    {
        otherUsersDelete->Begin();
        if (GetParam().moment == Moment::OnHostPage)
            otherUsersDelete->End();
    }

    void ScriptWizard()
    {
        const std::function<void()> deleteBegins = [this] { DeleteBegins(); };
        switch (GetParam().wizard) {
        case Wizard::NewSystem:
            NewSystemToGenSetPage(user, kNewSystemName)
                .Type(VqsSysGSPage::IDC_NAME, "Nightly")
                .Next()
                .OnPage(VqsSysGSHostPage::IDD)
                .SelectText(VqsSysGSHostPage::IDC_HOST, kHostName)
                .Run(deleteBegins)
                .Finish();
            break;
        case Wizard::AddSegment:
            user.ExpectWizard()
                .OnPage(VqsBSGenPage::IDD)
                .Next()
                .OnPage(VqsBSGSPage::IDD)
                .Type(VqsBSGSPage::IDC_NAME, "Nightly")
                .Next()
                .OnPage(VqsBSGSHostPage::IDD)
                .SelectText(VqsBSGSHostPage::IDC_HOST, kHostName)
                .Run(deleteBegins)
                .Finish();
            break;
        case Wizard::NewGenSet:
            user.ExpectWizard()
                .OnPage(VqsGenSetOptPage::IDD)
                .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                .Next()
                .OnPage(VqsGenSetTypePage::IDD)
                .SelectText(VqsGenSetTypePage::IDC_HOST, kHostName)
                .Run(deleteBegins)
                .Finish();
            break;
        }
    }

    // The one box: New Generate Set's host page reads its list again at Finish and finds the
    // host gone before the creation does.
    CString ExpectedBox() const
    {
        CString text;
        if (GetParam().wizard == Wizard::NewGenSet && GetParam().moment == Moment::OnHostPage)
            return ResourceText(IDS_CONTENTS_CHANGED);
        text.FormatMessage(IDS_ITEM_DELETED, VqsGetObjectKindName(PxKindHost).GetString());
        return text;
    }

    // What the wizard would have stored, as another session reads it afterwards.
    void ExpectNothingStored()
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        const PxVQEnterprisePtr enterprise = checker.GetLVQEnterprise();
        EXPECT_FALSE(enterprise->GetHostInformation(kHostName)) << "the other user's Delete stands";
        if (GetParam().wizard == Wizard::NewSystem) {
            EXPECT_FALSE(enterprise->GetSystem(kNewSystemName)) << "no system made";
            return;
        }
        const PxVQSystemPtr system = enterprise->GetSystem(kSystemName);
        ASSERT_TRUE(system);
        const PxVQCurConfigPtr config = system->GetCurConfig();
        EXPECT_FALSE(config->GetOptionSet("NIGHTLY")) << "no generate set naming the deleted host";
        if (GetParam().wizard == Wizard::AddSegment)
            EXPECT_EQ(config->CountOfBSSoftLinks(), 0) << "no segment entry made";
    }
};

} // namespace

TEST_P(CreationHostGoneTest, FinishTellsOnceThatTheHostHasBeenDeletedAndStoresNothing)
{
    ScriptWizard();

    StartWizard(GetParam().wizard, kSystemText);

    EXPECT_TRUE(otherUsersDelete->Ended()) << "the other user's Delete ended";
    ASSERT_EQ(user.boxes.size(), 1u) << (user.boxes.empty() ? "no box" : user.boxes.back());
    EXPECT_EQ(user.boxes.front(), ExpectedBox().GetString());
    EXPECT_TRUE(user.leftOpen) << "the wizard stays open for another host";
    ExpectNothingStored();
}

INSTANTIATE_TEST_SUITE_P(Cases, CreationHostGoneTest, ::testing::ValuesIn(Cases()), CaseName);
