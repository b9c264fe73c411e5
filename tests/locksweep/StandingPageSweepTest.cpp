// Every dialog, property page and wizard page a menu opens, left standing while its user thinks:
// another session then takes a write lock, without waiting, on every object outside the system
// the page works in (the enterprise, its hosts, packs and their data, the other systems with
// everything in them). None is refused, or the row names why the page holds it. Then another
// user, in a process of its own whose lock calls give up rather than wait, does the steps that
// write such objects: a pack dialog's OK, a host's rename, a report group's OK and a bundle's
// rename in another system, another system's Generate System, a Delete of another system and of a
// generate set of another system, New Host and a Delete of that host. Each goes through, or the
// row names why it waits. The rows act only to bring the page up (each
// key, choice and Next a page's user would make), then cancel it.
#include "LockPathSweep.h"

#include "config/VqsHostFTPPage.h"
#include "config/VqsHostWizardPages.h"
#include "config/VqsNewBSLinkPages.h"
#include "config/VqsNewGenSetPages.h"
#include "config/VqsNewSystemPages.h"
#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostNewSheet.h"
#include "hosts/VqsHostSpecDlg.h"
#include "hosts/VqsPackSpecDlg.h"
#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptRepGroupDlg.h"
#include "go/VqsGoSheet.h"
#include "model/VqsLockRetryCallback.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxRepositoryDump.h"
#include "proxy/PxTesting.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQTypes.h"
#include "support/ChildProcess.h"
#include "support/SampleRepository.h"
#include "proxy/PxVQSystem.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Clock.h"
#include "win/Messages.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_ADD_REPORT = 32781;
constexpr UINT ID_GENERATE_STATUS = 32859;
constexpr UINT IDD_SELECT_SESSION = 294;
constexpr int kSessionList = 32853;
constexpr UINT kNewHostPage = 235;
constexpr UINT kHostFtpPage = 102;
constexpr UINT kLockProgressDialog = 105;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT kHideAllFolders = 32844;
constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_SEGMENT_OPTIONS = 144;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDD_NEW_PACK = 241;
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT IDD_OPEN_REPORT_GROUP = 249;
constexpr UINT IDD_OPEN_GENSET = 263;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_OPEN_BUNDLE = 830;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;
constexpr UINT ID_NEW_REPORT_GROUP = 32788;
constexpr UINT ID_NEW_BUNDLE = 32829;
constexpr UINT ID_GO = 32826;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT kDelete = 57632;
constexpr UINT ID_ADD_ISPEC = 32830;

using Script = vqtest::ScriptedUiDriver::WindowScript;

// An object outside the page's system that the page may hold while it stands, and why.
struct HeldWhileStanding {
    PxVQObjectPtr object;
    const char* reason;
};

class StandingPageSweepTest;

// One of the other user's steps the page's row says waits for the page, and why.
struct WaitsForThePage {
    const char* step;
    const char* reason;
};

struct StandingRow {
    const char* name;
    // Brings the views to where the page opens.
    void (*open)(StandingPageSweepTest& test);
    // Opens the page; the script runs the test's Standing() where the page waits for its user,
    // then cancels it.
    void (*play)(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user);
    // The system the page works in, by its name; none: the page works on the enterprise's own
    // objects (`own`).
    const char* system = nullptr;
    // The enterprise's objects the page works on, which it may hold.
    std::vector<PxVQObjectPtr> (*own)(PxVQLink& link) = nullptr;
    // What the page holds outside its system while it stands, each with its reason.
    std::vector<HeldWhileStanding> (*held)(PxVQLink& link) = nullptr;
    // What the page needs of the sample besides NEWSYS, a system without links, and no Unix or
    // QSR host (so that the creating wizards offer to make one), in one transaction.
    void (*prepare)(PxVQLink& link) = nullptr;
    // The other user's steps that wait for the page while it stands.
    std::vector<WaitsForThePage> othersWait = {};
};

// The other user's lock calls: one that meets another session's lock, or a busy store, gives up
// at once and is counted.
struct GiveUpRatherThanWait {
    static inline int waits = 0;

    static int Ask(PxLockErrorInfo& info)
    {
        const int code = info.GetErrorCode();
        if (code != PxLockHeldByOther && code != PxLockStoreBusy)
            return VqsLockRetryCallback(info);
        ++waits;
        info.SetErrorCode(PxLockGivenUp);
        return 0;
    }
};

// A step of the other user, played through its own frames; it ends by its OK.
struct OthersStep {
    const char* name;
    void (*play)(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user);
};

struct StandingCase {
    StandingRow row;
    Store store;
    const char* name;
};

std::int64_t OidOf(const PxObjectPtr& object)
{
    return object ? static_cast<std::int64_t>(object->GetHandle().MapKey()) : 0;
}

// An object's name as its dump shows it; empty when it has none.
std::string NameOf(const DumpedObject& object)
{
    for (const std::string& attribute : object.attributes)
        if (attribute.rfind("name = ", 0) == 0 || attribute.rfind("Name = ", 0) == 0)
            return attribute.substr(7);
    return {};
}

class StandingPageSweepTest : public SysViewTest, public ::testing::WithParamInterface<StandingCase> {
public:
    void SetUp() override
    {
        SysViewTest::SetUp();
        app.CloseSession();
        m_repository = CopyOf(Original());
        if (OtherUserPlays())
            StartOtherUser();
        StartGatedSession(m_repository, {});
    }

    // The other user's process, its session open on the copy and its frames up, each of its steps
    // to come on the test's word. It is started before this process opens its own session.
    void StartOtherUser()
    {
        std::vector<std::function<void()>> steps{[this] {
            if (!app.OpenSession(m_repository.c_str(), "OTH", nullptr))
                throw std::runtime_error("no session for the other user");
            app.GetLink()->PxSetRetryFunction(&GiveUpRatherThanWait::Ask);
            OpenFrame();
            HostFrame();
        }};
        for (const OthersStep& step : OthersSteps())
            steps.push_back([this, &step] {
                const int failures = FailuresSoFar();
                GiveUpRatherThanWait::waits = 0;
                {
                    vqtest::ScriptedUiDriver user;
                    step.play(*this, user);
                    user.Verify();
                }
                if (FailuresSoFar() != failures || GiveUpRatherThanWait::waits != 0)
                    throw std::runtime_error(std::string(step.name) + " waited or failed");
            });
        m_other = std::make_unique<vqtest::ChildProcess>(steps);
        ASSERT_TRUE(m_other->WaitReady()) << "the other user's session";
    }

    static const std::vector<OthersStep>& OthersSteps();

    // The other user's steps play on a file, and on the server too in the long form.
    bool OtherUserPlays() const
    {
        const char* form = std::getenv("VQ_LOCKSWEEP");
        return GetParam().store == Store::File || (form && std::string(form) == "long");
    }

    // The test's failures so far: each of the other user's steps is judged by its own.
    static int FailuresSoFar()
    {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failures = 0;
        for (int part = 0; part < result->total_part_count(); ++part)
            failures += result->GetTestPartResult(part).failed() ? 1 : 0;
        return failures;
    }

    // Run where the page waits for its user: another session tries each object outside the
    // page's system for write.
    std::function<void()> Standing()
    {
        return [this] {
            ++m_standings;
            m_refused = RefusedOutside();
            if (!m_other)
                return;
            for (const OthersStep& step : OthersSteps())
                if (!m_other->RunNextStep())
                    m_othersWaited.insert(step.name);
        };
    }

    // Run on a page before the row's Next: another user makes the change and commits it.
    std::function<void()> Meanwhile(void (*change)(PxVQLink& link))
    {
        return [this, change] {
            PxVQLink link;
            link.AttachSession(m_repository.c_str(), "meanwhile/dev", nullptr);
            link.BeginTransaction();
            change(link);
            link.CommitTransaction();
        };
    }

    void Play()
    {
        vqtest::ScriptedUiDriver user;
        user.WheneverDialog(kLockProgressDialog);
        GetParam().row.open(*this);
        GetParam().row.play(*this, user);
        user.Verify();
    }

    // The objects outside the page's system another session could not take, each as "#oid class
    // name" and a line.
    std::map<std::int64_t, std::string> RefusedOutside()
    {
        PxVQLink other;
        other.AttachSession(m_repository.c_str(), "other/dev", nullptr);
        std::ostringstream dump;
        PxRepositoryDump::Write(other, dump);
        const std::map<std::int64_t, DumpedObject> objects = DumpedObjects(dump.str());
        std::set<std::int64_t> inside;
        if (const char* system = GetParam().row.system)
            inside.insert(OidOf(other.GetLVQEnterprise()->GetSystem(system)));
        if (GetParam().row.own)
            for (const PxVQObjectPtr& object : GetParam().row.own(other))
                inside.insert(OidOf(object));
        const auto isInside = [&](std::int64_t oid) {
            for (; oid; oid = objects.at(oid).owner)
                if (inside.count(oid))
                    return true;
            return false;
        };
        // The design side is read-only to the module, and the steps pass over a recovery session
        // in use rather than wait for it.
        PxTypedList<PxVQObjectPtr> outside;
        for (const auto& [oid, object] : objects)
            if (IsGenerationSide(object.className) && !isInside(oid))
                outside.AddTail(PxVQObjectPtr(PxTesting::ObjectOf(other, oid)));
        EXPECT_GT(outside.GetCount(), 10) << "the objects outside the page's system";
        std::map<std::int64_t, std::string> refused;
        for (const PxVQObjectPtr& object : Untaken(other, outside)) {
            const std::int64_t oid = OidOf(object);
            refused[oid] = "#" + std::to_string(oid) + " " + objects.at(oid).className + " " + NameOf(objects.at(oid));
        }
        return refused;
    }

    static bool IsGenerationSide(const std::string& className)
    {
        return className != "PxVQRecoveryInfo" &&
            (className.rfind("PxVQ", 0) == 0 ||
             (className.size() > 7 && className.compare(className.size() - 7, 7, "Options") == 0));
    }

    // Those of the objects the link's session cannot take for write without waiting: all together
    // first, then halves of those refused, and so on; each take is given back at once.
    static std::vector<PxVQObjectPtr> Untaken(PxVQLink& link, PxTypedList<PxVQObjectPtr>& objects)
    {
        const bool taken = link.WriteLock(objects, 0).Succeeded();
        link.UnLock(objects);
        if (taken)
            return {};
        if (objects.GetCount() == 1)
            return {objects.GetHead()};
        PxTypedList<PxVQObjectPtr> halves[2];
        INT_PTR index = 0;
        const INT_PTR half = objects.GetCount() / 2;
        for (POSITION pos = objects.GetHeadPosition(); pos; ++index)
            halves[index < half ? 0 : 1].AddTail(objects.GetNext(pos));
        std::vector<PxVQObjectPtr> untaken = Untaken(link, halves[0]);
        for (const PxVQObjectPtr& object : Untaken(link, halves[1]))
            untaken.push_back(object);
        return untaken;
    }

    // The sample as the row needs it, made once for the program for each preparation.
    std::string Original()
    {
        static vqtest::TempDir folder;
        static std::map<std::pair<Store, void (*)(PxVQLink&)>, std::string> originals;
        std::string& original = originals[{GetParam().store, GetParam().row.prepare}];
        if (!original.empty())
            return original;
        original = vqtest::NewSample(GetParam().store == Store::Server, folder.File("original" + std::to_string(originals.size()) + ".vqr"));
        EXPECT_TRUE(app.OpenSession(original.c_str(), "ABC", nullptr));
        VqsModel model;
        PxVQSystemPtr created;
        EXPECT_TRUE(model.CreateSystem(created, "New system", "NEWSYS", "No links yet", "RT9", 0, 0));
        PxVQLink* link = app.GetLink();
        link->BeginTransaction();
        link->GetLVQEnterprise()->GetHostInformation("UNIXHOST")->RecursiveDeleteObject();
        link->GetLVQEnterprise()->GetHostInformation("QSRHOST")->RecursiveDeleteObject();
        if (GetParam().row.prepare)
            GetParam().row.prepare(*link);
        link->CommitTransaction();
        app.CloseSession();
        return original;
    }

    std::string CopyOf(const std::string& original)
    {
        static int copies = 0;
        return CopyOfRepository(original, GetParam().store, dir, "standing" + std::to_string(++copies));
    }

    // The host list frame, opened as the host opens it, and its two lists.
    VqsHostListFrame* HostFrame()
    {
        if (!m_hostFrame) {
            m_hostFrame = OpenHostFrame();
            vqwin::PumpPending();
        }
        return m_hostFrame;
    }
    VqsKeshPackView* Packs() { return dynamic_cast<VqsKeshPackView*>(HostFrame()->GetNextPane(nullptr)); }
    VqsHostView* Hosts() { return dynamic_cast<VqsHostView*>(HostFrame()->GetNextPane(Packs())); }

    void TearDown() override
    {
        m_other.reset();
        if (hostWindow && hostWindow->m_hWnd)
            hostWindow->DestroyWindow();
        hostWindow.reset();
        SysViewTest::TearDown();
        RetryGate::step = nullptr;
    }

    const std::string& Repository() const { return m_repository; }
    int Standings() const { return m_standings; }
    const std::map<std::int64_t, std::string>& Refused() const { return m_refused; }
    const std::set<std::string>& OthersWaited() const { return m_othersWaited; }

private:
    std::string m_repository;
    VqsHostListFrame* m_hostFrame = nullptr;
    int m_standings = 0;
    std::map<std::int64_t, std::string> m_refused;
    std::unique_ptr<vqtest::ChildProcess> m_other;
    std::set<std::string> m_othersWaited;
};

void Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

// PAYROLLPATH's path on NTHOST: a pack the generate sets' options name, which the pages that
// look for clashing packs read.
void PackOK(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    ClickRow(test.Hosts(), "NTHOST");
    ClickRow(test.Packs(), "PAYROLLPATH");
    user.ExpectDialog(IDD_PACK_SPEC).Replace(VqsPackAssociationPagePath::IDC_PATH, "Z").OK();
    Send(test.Packs(), ID_OPEN_SELECTED);
}

// NTHOST, which the sample's generate sets name: OK rewrites them.
void HostRename(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    ClickRow(test.Hosts(), "NTHOST");
    user.ExpectDialog(IDD_HOST_SPEC).Replace(VqsHostSpecDlg::IDC_NAME, "RENAMED").OK();
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    Send(test.Hosts(), ID_OPEN_SELECTED);
}

// An entry of SYS2's SALES, a system no row's page works in.
void Sys2SalesEntry(StandingPageSweepTest& test, const std::string& name)
{
    test.Command(kHideAllFolders);
    test.Expand("Sample system 2");
    test.Expand("SALES business segment");
    test.Select({name});
}

void ReportGroupOK(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    Sys2SalesEntry(test, "MONTHEND");
    user.ExpectDialog(IDD_REPORT_GROUP).Replace(VqsRepGroupDlgBase::IDC_DESCRIPTION, "C").OK();
    test.Command(ID_OPTIONS);
}

// ORDERS of SYS2's SALES, renamed: OK rewrites the bundles to generate that name it.
void BundleRename(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    Sys2SalesEntry(test, "ORDERS");
    user.ExpectDialog(IDD_BUNDLE_OPTIONS).Replace(VqsBundleDlgBase::IDC_NAME, "ORDERS2").OK();
    test.Command(ID_OPTIONS);
}

// The generate set of that name of SYS2, alone selected in the option-set list, which is the
// current pane then.
void SelectSys2GenerateSet(StandingPageSweepTest& test, const std::string& name)
{
    test.Expand("Sample system 2");
    test.Select({"SALES business segment"});
    VqsOptionSetView* sets = test.frame->GetOptionSetView();
    CListCtrl& list = sets->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (std::string(list.GetItemText(row, 0)) == name)
            sets->SelectOnly(row);
    test.frame->ActivateNextPane(test.view);
    vqwin::PumpPending();
}

// SYS2's TARSKGEN generated on its host. The start's pause for the generation client passes at
// once on a clock of the step's own.
void OtherSystemGenerateSystem(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    vqclock::ManualClock clock(std::time(nullptr));
    clock.SetSleepMovesClock(true);
    const vqclock::ScopedClock installed(clock);
    test.Select({"Sample system 2"});
    test.frame->SetCurrentOptionSet(test.app.GetLink()->GetLVQEnterprise()->GetSystem("SYS2")->GetCurConfig()->GetOptionSet("TARSKGEN"));
    user.ExpectDialog(IDD_GENERATE).OK();
    test.Command(ID_GENERATE_SYSTEM);
}

void SetDelete(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    SelectSys2GenerateSet(test, "UNIXGEN");
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    test.Command(kDelete);
}

void SystemDelete(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    test.Select({"Sample system 4"});
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    test.Command(kDelete);
}

void NewHost(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    user.ExpectWizard()
        .OnPage(kNewHostPage)
        .Type(VqsHostNewGeneralPage::IDC_NAME, "LATEHOST")
        .Type(VqsHostNewGeneralPage::IDC_ADDRESS, "late.example")
        .Click(VqsHostNewGeneralPage::IDC_WINDOWS)
        .Next()
        .OnPage(kHostFtpPage)
        .Finish();
    Send(test.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
}

// The host New Host made, which no generate set names.
void HostDelete(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    ClickRow(test.Hosts(), "LATEHOST");
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    Send(test.Hosts(), kDelete);
}

const std::vector<OthersStep>& StandingPageSweepTest::OthersSteps()
{
    static const std::vector<OthersStep> steps{{"pack OK", PackOK},
                                               {"host rename", HostRename},
                                               {"report group OK", ReportGroupOK},
                                               {"bundle rename", BundleRename},
                                               {"another system's Generate System", OtherSystemGenerateSystem},
                                               {"system Delete", SystemDelete},
                                               {"set Delete", SetDelete},
                                               {"New Host", NewHost},
                                               {"host Delete", HostDelete}};
    return steps;
}

TEST_P(StandingPageSweepTest, AnotherSessionTakesEveryObjectOutsideThePageSystemUnlessTheRowSaysWhyNot)
{
    Play();
    ASSERT_FALSE(HasFailure()) << "the page shown";
    ASSERT_EQ(Standings(), 1) << "the page stood once";
    std::map<std::int64_t, std::string> unexplained = Refused();
    std::string stale;
    if (GetParam().row.held) {
        PxVQLink link;
        link.AttachSession(Repository().c_str(), "reader/dev", nullptr);
        for (const HeldWhileStanding& held : GetParam().row.held(link))
            if (!unexplained.erase(OidOf(held.object)))
                stale += std::string(held.reason) + "\n";
    }
    std::string text;
    for (const auto& [oid, line] : unexplained)
        text += line + "\n";
    EXPECT_EQ(text, "") << "objects outside the page's system that it holds while it waits for its user";
    EXPECT_EQ(stale, "") << "reasons the row gives for holds the page no longer takes";
    if (!OtherUserPlays())
        return;
    std::set<std::string> waited = OthersWaited();
    std::string staleWaits;
    for (const WaitsForThePage& waits : GetParam().row.othersWait)
        if (!waited.erase(waits.step))
            staleWaits += std::string(waits.step) + ": " + waits.reason + "\n";
    std::string unexplainedWaits;
    for (const std::string& step : waited)
        unexplainedWaits += step + "\n";
    EXPECT_EQ(unexplainedWaits, "") << "the other user's steps that waited for the page";
    EXPECT_EQ(staleWaits, "") << "reasons the row gives for waits the other user's steps no longer make";
}

// ---------------------------------------------------------------- the rows

void Sales(StandingPageSweepTest& test)
{
    test.Expand("Sample system 1");
    test.Select({"SALES business segment"});
}

void AddGenerateSet(StandingPageSweepTest& test)
{
    test.frame->GetOptionSetView()->SendMessage(WM_COMMAND, ID_ADD_GENERATE_SET, 0);
    vqwin::PumpPending();
}

// The New Generate Set wizard's first page, named and NTGEN chosen to copy from.
Script& NewGenSetNamed(vqtest::ScriptedUiDriver& user)
{
    return user.ExpectWizard()
        .OnPage(VqsGenSetOptPage::IDD)
        .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
        .SelectText(VqsGenSetOptPage::IDC_SOURCE, "NTGEN");
}

void NewSystem(StandingPageSweepTest& test) { test.Select({"New system"}); }

void Enterprise(StandingPageSweepTest& test) { test.Select({"Sample enterprise"}); }

// The New System wizard's generate set, named, on its target-host page.
Script& NewSystemTargetHost(vqtest::ScriptedUiDriver& user)
{
    return NewSystemToGenSetPage(user).Type(VqsSysGSPage::IDC_NAME, "Nightly").Next().OnPage(VqsSysGSHostPage::IDD);
}

// SALES's packs of the other kinds than their names give them: the segment's first generate set
// needs other packs.
void SalesPacksOfOtherKinds(PxVQLink& link)
{
    const PxVQEnterprisePtr enterprise = link.GetLVQEnterprise();
    enterprise->GetPackInformation("SALESPATH")->SetPackType(VQPackTablespace);
    enterprise->GetPackInformation("SALESFG")->SetPackType(VQPackPath);
}

// SYS1's SALES with its entries listed under it, without folders, the one of that name selected.
void SalesEntry(StandingPageSweepTest& test, const std::string& name)
{
    test.Command(kHideAllFolders);
    test.Expand("Sample system 1");
    test.Expand("SALES business segment");
    test.Select({name});
}

PxVQOptionSetPtr NtGenOf(PxVQLink& link)
{
    return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
}

// SYS1 selected, its NTGEN the frame's generate set.
void Sys1WithNtGen(StandingPageSweepTest& test)
{
    test.Select({"Sample system 1"});
    test.frame->SetCurrentOptionSet(NtGenOf(*test.app.GetLink()));
}

// A dialog the command opens, left standing, then cancelled.
template <UINT dialog, UINT command>
void StandingDialog(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    user.ExpectDialog(dialog).Run(test.Standing()).Cancel();
    test.Command(command);
}

// An Open picker left standing, then cancelled.
template <UINT picker>
void StandingPicker(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user)
{
    user.ExpectDialog(picker).Run(test.Standing()).Cancel();
    test.Command(ID_OPEN_SELECTED);
}

// A dialog of the host list frame, opened on the row selected in the list, left standing.
template <UINT dialog>
void StandingOnSelected(StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user, CWnd* list)
{
    user.ExpectDialog(dialog).Run(test.Standing()).Cancel();
    Send(list, ID_OPEN_SELECTED);
}

std::vector<PxVQObjectPtr> TarskHost(PxVQLink& link) { return {link.GetLVQEnterprise()->GetHostInformation("TARSKHOST")}; }

std::vector<PxVQObjectPtr> SalesTablespace(PxVQLink& link)
{
    return {link.GetLVQEnterprise()->GetPackInformation("SALESTS")};
}

void InterruptTarskGeneration(PxVQLink& link) { InterruptGenerationOf(link, "TARSKGEN"); }

const StandingRow kRows[] = {
    {.name = "NewGenerateSetFirstPage",
        .open = Sales,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewGenSetNamed(user).Run(test.Standing()).Cancel();
                AddGenerateSet(test);
            },
        .system = "SYS1"},
    {.name = "NewGenerateSetTypePage",
        .open = Sales,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewGenSetNamed(user).Next().OnPage(VqsGenSetTypePage::IDD).Run(test.Standing()).Cancel();
                AddGenerateSet(test);
            },
        .system = "SYS1"},
    // The page of the new QSR host: page 1's Next read the packs that NTGEN's options name.
    {.name = "NewGenerateSetHostPage",
        .open = Sales,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewGenSetNamed(user)
                    .Next()
                    .OnPage(VqsGenSetTypePage::IDD)
                    .Click(VqsGenSetTypePage::IDC_QSR)
                    .Next()
                    .OnPage(VqsGenSetHostPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                AddGenerateSet(test);
            },
        .system = "SYS1"},
    // Its FTP page: the host page's Next checked the new host's name under the enterprise.
    {.name = "NewGenerateSetFtpPage",
        .open = Sales,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewGenSetFirstPageToFtpPage(NewGenSetNamed(user)).Run(test.Standing()).Cancel();
                AddGenerateSet(test);
            },
        .system = "SYS1"},
    // Its pack page, SALES's packs being of the other kinds than a set made without a source takes.
    {.name = "NewGenerateSetPackPage",
        .open = Sales,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard()
                    .OnPage(VqsGenSetOptPage::IDD)
                    .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                    .Next()
                    .OnPage(VqsGenSetTypePage::IDD)
                    .Click(VqsGenSetTypePage::IDC_WINDOWS)
                    .Next()
                    .OnPage(VqsGenSetPackPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                AddGenerateSet(test);
            },
        .system = "SYS1",
        .prepare = SalesPacksOfOtherKinds},
    {.name = "AddSegmentFirstPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard().OnPage(VqsBSGenPage::IDD).Run(test.Standing()).Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    {.name = "AddSegmentGenerateSetPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard()
                    .OnPage(VqsBSGenPage::IDD)
                    .Next()
                    .OnPage(VqsBSGSPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    {.name = "AddSegmentTargetHostPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                AddSegmentToTargetHostPage(user).Run(test.Standing()).Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    {.name = "AddSegmentHostPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                AddSegmentToTargetHostPage(user)
                    .Click(VqsBSGSHostPage::IDC_UNIX)
                    .Next()
                    .OnPage(VqsBSHostPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    {.name = "AddSegmentFtpPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                ThroughNewUnixHost<VqsBSGSHostPage, VqsBSHostPage, VqsBSHostFTPPage>(AddSegmentToTargetHostPage(user))
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    // Another user leaves an obsolete entry of SALES on NEWSYS while the first page stands (a
    // system with any entry offers no Add Business Segment): Next offers the entry's options.
    {.name = "AddSegmentSynchronisePage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard()
                    .OnPage(VqsBSGenPage::IDD)
                    .Run(test.Meanwhile(MakeObsoleteSalesOnNewSystem))
                    .Next()
                    .OnPage(VqsBSSynchPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS"},
    // NEWSYS with a generate set whose packs the segment's initial packs clash with: the first
    // page read the packs, the pack page offers replacements for them.
    {.name = "AddSegmentReplacingFirstPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard().OnPage(VqsBSGenPage::IDD).Run(test.Standing()).Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS",
        .prepare = GiveNewSystemClashingPacks},
    {.name = "AddSegmentPackPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard()
                    .OnPage(VqsBSGenPage::IDD)
                    .Next()
                    .OnPage(VqsBSPackPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS",
        .prepare = GiveNewSystemClashingPacks},
    // The first generate set's pack-override page, SALES's packs being of the other kinds.
    {.name = "AddSegmentGenerateSetPackPage",
        .open = NewSystem,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                AddSegmentToTargetHostPage(user)
                    .Click(VqsBSGSHostPage::IDC_WINDOWS)
                    .Next()
                    .OnPage(VqsBSGSPackPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .system = "NEWSYS",
        .prepare = SalesPacksOfOtherKinds},
    {.name = "NewSystemPackPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewSystemTargetHost(user)
                    .Click(VqsSysGSHostPage::IDC_WINDOWS)
                    .Next()
                    .OnPage(VqsSysPackPage::IDD)
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_NEW_SYSTEM);
            },
        .prepare = SalesPacksOfOtherKinds},
    // The New System wizard's pages: the system is not there yet, so everything is outside it.
    {.name = "NewSystemFirstPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard("New System Wizard").OnPage(VqsSysOptPage::IDD).Run(test.Standing()).Cancel();
                test.Command(ID_NEW_SYSTEM);
            }},
    {.name = "NewSystemSegmentPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewSystemToGenSetPage(user).Back().OnPage(VqsSysBSPage::IDD).Run(test.Standing()).Cancel();
                test.Command(ID_NEW_SYSTEM);
            }},
    {.name = "NewSystemGenerateSetPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewSystemToGenSetPage(user).Run(test.Standing()).Cancel();
                test.Command(ID_NEW_SYSTEM);
            }},
    {.name = "NewSystemTargetHostPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                NewSystemTargetHost(user).Run(test.Standing()).Cancel();
                test.Command(ID_NEW_SYSTEM);
            }},
    {.name = "NewSystemFtpPage",
        .open = Enterprise,
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                ThroughNewUnixHost<VqsSysGSHostPage, VqsSysHostPage, VqsSysHostFTPPage>(
                    NewSystemToGenSetPage(user).Type(VqsSysGSPage::IDC_NAME, "Nightly").Next())
                    .Run(test.Standing())
                    .Cancel();
                test.Command(ID_NEW_SYSTEM);
            }},
    // The dialogs and property sheets the directory view's commands open on SYS1 and what is in it.
    {.name = "SystemOptionsDialog",
        .open = [](StandingPageSweepTest& test) { test.Select({"Sample system 1"}); },
        .play = StandingDialog<IDD_SYSTEM_OPTIONS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "GenerateSetOptionsDialog",
        .open = [](StandingPageSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        .play = StandingDialog<IDD_GENSET_OPTIONS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "SegmentOptionsSheet",
        .open = Sales,
        .play = StandingDialog<IDD_SEGMENT_OPTIONS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "ReportGroupDialog",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "MONTHEND"); },
        .play = StandingDialog<IDD_REPORT_GROUP, ID_OPTIONS>,
        .system = "SYS1"},
    // MONTHEND's entry of MONTHLY, the second row under it.
    {.name = "ReportEntryDialog",
        .open =
            [](StandingPageSweepTest& test) {
                SalesEntry(test, "MONTHEND");
                test.Expand("MONTHEND");
                CListCtrl& list = test.view->GetListCtrl();
                list.SetItemState(-1, 0, LVIS_SELECTED);
                list.SetItemState(test.RowOf("MONTHEND") + 2, LVIS_SELECTED, LVIS_SELECTED);
                vqwin::PumpPending();
            },
        .play = StandingDialog<IDD_REPORT_ALIAS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "AddReportDialog",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "MONTHEND"); },
        .play = StandingDialog<IDD_REPORT_ALIAS, ID_ADD_REPORT>,
        .system = "SYS1",
        .prepare = FreeDaily},
    // The sessions of SYS1, one of them an interrupted generation that holds TARSKGEN: NTGEN held
    // so would refuse the other user's host rename, which rewrites it, with no dialog open.
    {.name = "GenerateStatusDialog",
        .open = [](StandingPageSweepTest& test) { test.Select({"Sample system 1"}); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectDialog(IDD_SELECT_SESSION).Select(kSessionList, 0).Run(test.Standing()).Cancel();
                test.Command(ID_GENERATE_STATUS);
            },
        .system = "SYS1",
        .prepare = InterruptTarskGeneration},
    {.name = "ReportOptionsSheet",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "DAILY of SALES"); },
        .play = StandingDialog<IDD_SEGMENT_OPTIONS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "NewReportGroupDialog",
        .open =
            [](StandingPageSweepTest& test) {
                test.Command(kHideAllFolders);
                Sales(test);
            },
        .play = StandingDialog<IDD_REPORT_GROUP, ID_NEW_REPORT_GROUP>,
        .system = "SYS1"},
    {.name = "NewBundleDialog",
        .open =
            [](StandingPageSweepTest& test) {
                test.Command(kHideAllFolders);
                Sales(test);
            },
        .play = StandingDialog<IDD_BUNDLE_OPTIONS, ID_NEW_BUNDLE>,
        .system = "SYS1"},
    {.name = "IspecBundleDialog",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "ORDERS"); },
        .play = StandingDialog<IDD_ISPEC_BUNDLE, ID_ADD_ISPEC>,
        .system = "SYS1"},
    {.name = "BundleDialog",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "ORDERS"); },
        .play = StandingDialog<IDD_BUNDLE_OPTIONS, ID_OPTIONS>,
        .system = "SYS1"},
    {.name = "GenerateSystemDialog",
        .open = Sys1WithNtGen,
        .play = StandingDialog<IDD_GENERATE, ID_GENERATE_SYSTEM>,
        .system = "SYS1"},
    {.name = "GenerateReportsDialog",
        .open = Sys1WithNtGen,
        .play = StandingDialog<IDD_GENERATE_REPORTS, ID_GENERATE_REPORTS>,
        .system = "SYS1"},
    {.name = "GenerateBundlePicker",
        .open =
            [](StandingPageSweepTest& test) {
                Sales(test);
                test.frame->SetCurrentOptionSet(NtGenOf(*test.app.GetLink()));
            },
        .play = StandingDialog<IDD_BUNDLE_PICKER, ID_GENERATE_BUNDLE>,
        .system = "SYS1",
        .prepare = AllowBundles},
    // The bundle's dialog after the picker, WEBALL of SALES in NTGEN.
    {.name = "BundleGenerationDialog",
        .open =
            [](StandingPageSweepTest& test) {
                Sales(test);
                test.frame->SetCurrentOptionSet(NtGenOf(*test.app.GetLink()));
            },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectDialog(IDD_BUNDLE_PICKER).OK();
                user.ExpectDialog(IDD_BUNDLE_GENERATE).Run(test.Standing()).Cancel();
                test.Command(ID_GENERATE_BUNDLE);
            },
        .system = "SYS1",
        .prepare = AllowBundles},
    // F9's sheet over SYS1, a GO text typed.
    {.name = "GoSheet",
        .open = [](StandingPageSweepTest& test) { test.Select({"Sample system 1"}); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard("Go").Replace(VqsGoCommandPage::IDC_GO_TEXT, "EOP").Run(test.Standing()).Cancel();
                test.Command(ID_GO);
            },
        .system = "SYS1"},
    {.name = "OpenSystemPicker",
        .open = [](StandingPageSweepTest& test) { test.Select({"Sample system 1"}); },
        .play = StandingPicker<IDD_OPEN_SYSTEM>,
        .system = "SYS1"},
    {.name = "OpenReportGroupPicker",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "MONTHEND"); },
        .play = StandingPicker<IDD_OPEN_REPORT_GROUP>,
        .system = "SYS1"},
    {.name = "OpenGenerateSetPicker",
        .open = [](StandingPageSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        .play = StandingPicker<IDD_OPEN_GENSET>,
        .system = "SYS1"},
    {.name = "OpenBundlePicker",
        .open = [](StandingPageSweepTest& test) { SalesEntry(test, "ORDERS"); },
        .play = StandingPicker<IDD_OPEN_BUNDLE>,
        .system = "SYS1"},
    // The host list frame's dialogs: a host's and a pack's work on that object alone.
    {.name = "HostDialog",
        .open = [](StandingPageSweepTest& test) { ClickRow(test.Hosts(), "TARSKHOST"); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                StandingOnSelected<IDD_HOST_SPEC>(test, user, test.Hosts());
            },
        .own = TarskHost},
    {.name = "PackDialog",
        .open =
            [](StandingPageSweepTest& test) {
                ClickRow(test.Hosts(), "NTHOST");
                ClickRow(test.Packs(), "SALESTS");
            },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                StandingOnSelected<IDD_PACK_SPEC>(test, user, test.Packs());
            },
        .own = SalesTablespace},
    {.name = "NewPackDialog",
        .open = [](StandingPageSweepTest& test) { test.HostFrame(); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectDialog(IDD_NEW_PACK).Run(test.Standing()).Cancel();
                Send(test.HostFrame(), VqsHostListFrame::ID_ADD_PACK);
            }},
    // The host list frame's Add Host: a host not there yet.
    {.name = "AddHostFirstPage",
        .open = [](StandingPageSweepTest& test) { test.HostFrame(); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard().OnPage(kNewHostPage).Run(test.Standing()).Cancel();
                Send(test.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
            }},
    {.name = "AddHostFtpPage",
        .open = [](StandingPageSweepTest& test) { test.HostFrame(); },
        .play =
            [](StandingPageSweepTest& test, vqtest::ScriptedUiDriver& user) {
                user.ExpectWizard()
                    .OnPage(kNewHostPage)
                    .Type(VqsHostNewGeneralPage::IDC_NAME, "WHNEW")
                    .Type(VqsHostNewGeneralPage::IDC_ADDRESS, "wh.example")
                    .Click(VqsHostNewGeneralPage::IDC_WINDOWS)
                    .Next()
                    .OnPage(kHostFtpPage)
                    .Run(test.Standing())
                    .Cancel();
                Send(test.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
            }},
};

std::vector<StandingCase> StandingCases()
{
    std::vector<StandingCase> cases;
    for (Store store : {Store::File, Store::Server})
        for (const StandingRow& row : kRows)
            cases.push_back({row, store, row.name});
    return cases;
}

void PrintTo(const StandingCase& each, std::ostream* out) { *out << StoreName(each.store) << each.name; }

INSTANTIATE_TEST_SUITE_P(Pages, StandingPageSweepTest, ::testing::ValuesIn(StandingCases()),
                         StoreCaseName<StandingCase>);

} // namespace
