#include "HostsTestSupport.h"

#include "hosts/VqsHostSpecDlg.h"
#include "model/VqsLockProgressDlg.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "shell/VqsSysApp.h"
#include "support/ChildProcess.h"
#include "support/SampleRepository.h"
#include "win/Clock.h"

#include "../shell/ShownWaitGate.h"

#include <strings.h>

#include <map>
#include <stdexcept>

using hoststest::HostsTest;

namespace {

constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;

// What a generate set stores of its host, and the set's edition.
struct StoredHost {
    std::string host;
    std::int64_t edition;
    bool operator==(const StoredHost&) const = default;
};
// By "SYSTEM SET" for a current configuration's set, "SYSTEM earlier N SET" for the set of an
// earlier generation.
using StoredHosts = std::map<std::string, StoredHost>;

void Add(StoredHosts& hosts, const std::string& place, const PxVQOptionSetPtr& optionSet)
{
    if (const PxVQGenSetPtr genSet{optionSet})
        hosts[place + optionSet->GetName().str()] = {genSet->GetHostName().str(),
                                                      genSet->GetObjectEdition().GetEdition()};
}

// Every generate set of the repository as the store holds it, read through a link of its own.
StoredHosts StoredHostsOf(PxVQLink& link)
{
    StoredHosts hosts;
    PxTypedList<PxVQSystemPtr> systems;
    link.GetLVQEnterprise()->GetListOfSystems(systems);
    const CList<PxVQSystemPtr, const PxVQSystemPtr&>& systemList = systems;
    for (POSITION pos = systemList.GetHeadPosition(); pos;) {
        const PxVQSystemPtr& system = systemList.GetNext(pos);
        const std::string name = system->GetName().str();
        PxTypedList<PxVQOptionSetPtr> sets;
        system->GetCurConfig()->GetListOfOptionSets(sets);
        const CList<PxVQOptionSetPtr, const PxVQOptionSetPtr&>& setList = sets;
        for (POSITION at = setList.GetHeadPosition(); at;)
            Add(hosts, name + " ", setList.GetNext(at));
        PxTypedList<PxVQOldConfigPtr> earlier;
        system->GetListOfOldConfigs(earlier);
        const CList<PxVQOldConfigPtr, const PxVQOldConfigPtr&>& oldList = earlier;
        int index = 0;
        for (POSITION at = oldList.GetHeadPosition(); at; ++index)
            Add(hosts, name + " earlier " + std::to_string(index) + " ", oldList.GetNext(at)->GetOptionSet());
    }
    return hosts;
}

// The host options of this process and another process on a sample of their own, a file or a
// database of the suite's server. The other process first takes SYS2's NTGEN off NTHOST; told
// to, it names the host again in that set, in lower case, as its options' OK would, the set
// written and let go at once; told again, it takes SYS1's NTGEN for write, and then lets go.
struct HostRenameTest : HostsTest, ::testing::WithParamInterface<bool> {
    vqclock::ManualClock clock;
    vqclock::ScopedClock scopedClock{clock};
    std::unique_ptr<vqtest::ChildProcess> other;
    std::string repository;

    HostRenameTest() { sessionAtStart = false; }

    static PxVQGenSetPtr NtGenOf(PxVQLink& link, const char* systemName)
    {
        PxVQSystemPtr system;
        PxTypedList<PxVQSystemPtr> systems;
        link.GetLVQEnterprise()->GetListOfSystems(systems);
        const CList<PxVQSystemPtr, const PxVQSystemPtr&>& list = systems;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQSystemPtr& each = list.GetNext(pos);
            if (each->GetName() == systemName)
                system = each;
        }
        return PxVQGenSetPtr(system->GetCurConfig()->GetOptionSet("NTGEN"));
    }

    static void NameHostInSys2(PxVQLink& link, const char* host)
    {
        const PxVQGenSetPtr genSet = NtGenOf(link, "SYS2");
        if (!genSet->WriteLock(0).Succeeded())
            throw std::runtime_error("the other process could not lock SYS2's NTGEN");
        link.BeginTransaction();
        genSet->SetHostName(host);
        link.CommitTransaction();
        genSet->UnLock();
    }

    void SetUp() override
    {
        HostsTest::SetUp();
        repository = vqtest::NewSample(GetParam(), dir.File("shared.vqr"));
        auto link = std::make_shared<PxVQLink>();
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [=, this] {
                link->AttachSession(repository.c_str(), "other/dev", nullptr);
                NameHostInSys2(*link, "");
            },
            [=] { NameHostInSys2(*link, "nthost"); },
            [=] {
                if (!NtGenOf(*link, "SYS1")->WriteLock(0).Succeeded())
                    throw std::runtime_error("the other process could not lock SYS1's NTGEN");
            },
            [=] { NtGenOf(*link, "SYS1")->UnLock(); }});
        ASSERT_TRUE(other->WaitReady());
        StartSessionWithHostView(repository);
    }

    void TearDown() override
    {
        HostsTest::TearDown();
        other.reset();
    }

    StoredHosts Stored() const
    {
        PxVQLink link;
        link.AttachSession(repository.c_str(), "reader/dev", nullptr);
        return StoredHostsOf(link);
    }

    std::string Describe(const char* hostName)
    {
        VqsModel model;
        model.GetRootNode().LoadHosts(VqsLoadCached);
        VqsModelNodeHost* host = model.GetRootNode().FindHostNode(Host(hostName));
        return host ? host->GetDescription().str() : "<no host>";
    }
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

// The user renames NTHOST; while the dialog holds nothing of the sets, the other process names
// the host in SYS2's NTGEN. OK rewrites every set that names the host as stored then, in any
// letter case, the current configurations' and the earlier generation's, and no other set;
// the Delete's use count finds them under the new name.
TEST_P(HostRenameTest, OKRewritesEveryGenerateSetThatNamesTheHostAsStoredThen)
{
    const StoredHosts before = Stored();
    ASSERT_EQ(before.at("SYS1 NTGEN").host, "NTHOST");
    ASSERT_EQ(before.at("SYS1 earlier 0 NTGEN").host, "NTHOST");
    ASSERT_EQ(before.at("SYS2 NTGEN").host, "");
    bool named = false;
    ui.ExpectDialog(IDD_HOST_SPEC)
        .Replace(VqsHostSpecDlg::IDC_NAME, "NTHOST2")
        .Run([&] { named = other->RunNextStep(); })
        .OK();
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    Click(Hosts(), "NTHOST");
    Hosts()->SendMessage(WM_COMMAND, ID_OPEN_SELECTED, 0);
    Idle();
    ui.Verify();
    ASSERT_TRUE(named);

    const StoredHosts after = Stored();
    ASSERT_EQ(after.size(), before.size());
    int current = 0;
    for (const auto& [place, was] : before) {
        const StoredHost& now = after.at(place);
        if (strcasecmp(was.host.c_str(), "NTHOST") == 0 || place == "SYS2 NTGEN") {
            EXPECT_EQ(now.host, "NTHOST2") << place;
            current += place.find(" earlier ") == std::string::npos ? 1 : 0;
        } else {
            EXPECT_EQ(now, was) << place << " names " << now.host << ", named " << was.host;
        }
    }
    EXPECT_GE(current, 2);
    EXPECT_EQ(Describe("NTHOST2"), "Host NTHOST2\r\nis used in " + std::to_string(current) +
                                       " generate sets\r\nand is found to be referenced in 1 previous configurations.");
    other->Finish();
}

// The other process holds SYS1's NTGEN, which names the host. OK waits for it with the
// lock-progress box, and the user cancels the wait: nothing is written and the dialog stays
// open. Once the other process lets go, OK again writes the host and every set.
TEST_P(HostRenameTest, ACancelledWaitForASetWritesNothingAndTheNextOKWritesAll)
{
    ASSERT_TRUE(other->RunNextStep());
    const StoredHosts before = Stored();
    ASSERT_TRUE(other->RunNextStep());
    vqtest::ShownWaitGate gate(*app.GetLink(), [] {
        const HWND progress =
            VqsLockManager::GetInstance()->FindThreadOfLink(VqsGetApp()->GetLink())->GetProgressDlg().m_hWnd;
        ::PostMessage(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    StoredHosts afterCancel;
    bool letGo = false;
    ui.ExpectDialog(IDD_HOST_SPEC)
        .Replace(VqsHostSpecDlg::IDC_NAME, "NTHOST2")
        .OK()
        .Run([&] {
            afterCancel = Stored();
            letGo = other->RunNextStep();
        })
        .OK();
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    Click(Hosts(), "NTHOST");
    Hosts()->SendMessage(WM_COMMAND, ID_OPEN_SELECTED, 0);
    Idle();
    ui.Verify();
    EXPECT_TRUE(vqtest::ShownWaitGate::Ran());
    EXPECT_TRUE(letGo);
    EXPECT_EQ(afterCancel, before) << "the cancelled OK wrote nothing";
    EXPECT_TRUE(Host("NTHOST2"));
    const StoredHosts after = Stored();
    for (const auto& [place, was] : before) {
        if (strcasecmp(was.host.c_str(), "NTHOST") == 0)
            EXPECT_EQ(after.at(place).host, "NTHOST2") << place;
    }
    other->Finish();
}

INSTANTIATE_TEST_SUITE_P(Stores, HostRenameTest, ::testing::Bool(), StoreName);
