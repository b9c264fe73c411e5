// A generation's life swept with the lock store refusing each of its writes in turn, on a file
// and on a server: each start (Generate System, with reports, Generate Reports, Generate Bundle, a
// script's system, report and bundle generations, a Restart, a fresh generation taking an
// interrupted one's hold over, a start the client refuses), each end (finished, interrupted in
// each state, cancelled by its session's close, its session deleted, its host ended), and each
// start after a generation of each kind left interrupted, with the store refusing the k-th write
// the step makes (one lock-table transaction a write), for every k the step has. After each, once
// the store has taken what was owed, another process finds the set's hold carried by a generation
// that runs or by exactly one session Show Generate Status lists, or gone, and the set claimed
// exactly while a generation runs; another user's Generate System starts unless such a hold or
// generation stands; and a Delete of every listed session leaves the set free.
//
// The short form runs in the suite (bench/README.md says what it leaves to the long one);
// VQ_HOLD_SWEEP=long runs every interruption state of every start, every start after each, and
// each write refused twice in a row as well.
#include "../sysview/SysViewTestSupport.h"
#include "ScriptCalls.h"

#include "generate/VqsBundleGenerateDlg.h"
#include "generate/VqsGenerateCommands.h"
#include "generate/VqsGenerateStart.h"
#include "generate/VqsGenerateStatus.h"
#include "generate/VqsSelectSession.h"
#include "model/VqsLockScope.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLocking.h"
#include "proxy/PxTesting.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "support/ChildProcess.h"
#include "support/CountedLockWrites.h"
#include "support/NtGenBundles.h"
#include "support/RunningHost.h"
#include "vqclient/VqClient.h"
#include "vqclient/VqcGenerations.h"
#include "vqclient/VqcTesting.h"
#include "win/Clock.h"
#include "win/Sync.h"
#include "win/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_SELECT_SESSION = 294;
constexpr UINT IDD_LOCK_PROGRESS = 105;
constexpr int kGenerateReports = 1789;
constexpr int kSessionList = 32853;
constexpr int kRestart = 33025;
constexpr int kDelete = 32854;
constexpr UINT IDS_RESTART_OFFER = 61919;

bool LongForm()
{
    const char* form = std::getenv("VQ_HOLD_SWEEP");
    return form && std::string(form) == "long";
}

vqui::UiAction Clicked(int id)
{
    vqui::UserAction click;
    click.kind = vqui::UserActionKind::Click;
    return vqui::UiAction::Act(id, click);
}

vqui::UiAction Selected(int id, int index)
{
    vqui::UserAction select;
    select.kind = vqui::UserActionKind::SelectIndex;
    select.index = index;
    return vqui::UiAction::Act(id, select);
}

// The user as the sweep plays her: each dialog as the step says, whatever else opens cancelled,
// each box answered with its default button (the restart offer as the step says), and every
// box kept, so that a row that fails says what she was told.
class SweepUser : public vqui::UiDriver {
public:
    SweepUser() : m_installed(*this) {}

    void Whenever(UINT templateId, std::vector<vqui::UiAction> steps) { m_scripts[templateId] = std::move(steps); }
    void AnswerRestartOffer(int answer) { m_restartOffer = answer; }
    void Forget()
    {
        m_scripts.clear();
        m_restartOffer = IDNO;
    }
    std::string Told() const { return m_told.str(); }
    void ForgetTold() { m_told.str({}); }

    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        if (event.kind == vqui::EventKind::MessageBox) {
            m_told << "  box: " << event.text.str() << "\n";
            if (event.text.str() == ResourceText(IDS_RESTART_OFFER).str())
                return vqui::UiAction::End(m_restartOffer);
            return vqui::UiAction::End(vqui::DefaultMessageBoxButton(event.style));
        }
        if (event.kind == vqui::EventKind::PopupMenu)
            return vqui::UiAction::Choose(0);
        if (event.kind != vqui::EventKind::Dialog && event.kind != vqui::EventKind::PropertySheet &&
            event.kind != vqui::EventKind::Wizard)
            return vqui::UiAction::End(IDCANCEL);
        if (event.templateId == IDD_LOCK_PROGRESS)
            return vqui::UiAction::Wait();
        std::size_t& played = m_played[event.window];
        const auto script = m_scripts.find(event.templateId);
        if (script != m_scripts.end() && played < script->second.size())
            return script->second[played++];
        return vqui::UiAction::Press(IDCANCEL);
    }
    void ActionFailed(const vqui::UiEvent&, const vqui::UiAction&, const std::string& reason) override
    {
        m_told << "  action failed: " << reason << "\n";
    }
    void Ended(const vqui::UiEvent& event, int) override { m_played.erase(event.window); }

private:
    vqui::ScopedUiDriver m_installed;
    std::map<UINT, std::vector<vqui::UiAction>> m_scripts;
    std::map<HWND, std::size_t> m_played;
    int m_restartOffer = IDNO;
    std::ostringstream m_told;
};

// Her Delete in her own process: a box answered with its default button, a wait for a lock given
// up (the step it is placed in holds what it waits for until it ends).
class GivingUpUser : public vqui::UiDriver {
public:
    GivingUpUser() : m_installed(*this) {}

    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        if (event.kind == vqui::EventKind::MessageBox)
            return vqui::UiAction::End(vqui::DefaultMessageBoxButton(event.style));
        if (event.kind == vqui::EventKind::Dialog || event.kind == vqui::EventKind::PropertySheet ||
            event.kind == vqui::EventKind::Wizard)
            return vqui::UiAction::Press(IDCANCEL);
        return vqui::UiAction::End(IDCANCEL);
    }

private:
    vqui::ScopedUiDriver m_installed;
};

// How a generation of the sweep starts and ends.
enum class Start { System, SystemWithReports, Reports, Bundle, Script, ScriptReports, ScriptBundle, Restart, TakeOver };
enum class End { Finished, Interrupted, Cancelled, Deleted, HostEnded };

struct Life {
    Start start;
    bool startRefusedByClient; // the client refuses the start: it fails
    End end;
    int state;                 // Interrupted: the state the client reports
    // The generation before it, left interrupted in its state (none: state 0); a Restart and a
    // fresh generation taking a hold over follow Generate System's, interrupted in state 3.
    Start before = Start::System;
    int beforeState = 0;
};

std::string NameOf(const Life& life)
{
    static const char* const starts[] = {"Generate System",
                                         "Generate System with reports",
                                         "Generate Reports",
                                         "Generate Bundle",
                                         "a script's",
                                         "a script's reports",
                                         "a script's bundle",
                                         "a Restart",
                                         "a fresh generation taking the hold over"};
    std::string name = starts[static_cast<int>(life.start)];
    if (life.beforeState)
        name = std::string(starts[static_cast<int>(life.before)]) + " interrupted in state " +
               std::to_string(life.beforeState) + ", then " + name;
    if (life.startRefusedByClient)
        return name + ", refused by the client";
    switch (life.end) {
    case End::Finished:
        return name + ", finished";
    case End::Interrupted:
        return name + ", interrupted in state " + std::to_string(life.state);
    case End::Cancelled:
        return name + ", cancelled as its session closes";
    case End::Deleted:
        return name + ", interrupted in state 3, its session deleted";
    default:
        return name + " on a host that ends while it runs";
    }
}

struct GenerationHoldSweepTest : SysViewTest, ::testing::WithParamInterface<Store> {
    SweepUser user;
    vqclock::ManualClock clock;
    vqclock::ScopedClock scopedClock{clock};
    std::string repository;
    std::string verdict = dir.File("verdict");
    std::string running = dir.File("running"); // whether a generation of this process runs
    std::string locker = dir.File("locker");   // whose manual Lock stands on the set, if any
    std::unique_ptr<vqtest::ChildProcess> checker;
    // Her session in a process of its own, which deletes her recovery sessions at each word.
    std::unique_ptr<vqtest::ChildProcess> herDeletes;
    std::unique_ptr<vqtest::CountedLockWrites> writes;
    std::optional<ScriptController> script;
    int refusedFrom = 0; // the first write the store refuses in the step swept, 0 for none

    void SetUp() override
    {
        vqtest::CountedLockWrites::CountInThisProcess();
        clock.SetSleepMovesClock(true);
        vqclient::Reset();
        vqclient::SetGenerationLog(dir.File("generate.log"));
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam(), dir);
        // Forked while this process holds no connection: each of its steps checks the set once.
        std::vector<std::function<void()>> checks(20000, [this] { CheckFromAnotherProcess(); });
        checks.front() = [] {};
        checker = std::make_unique<vqtest::ChildProcess>(checks);
        ASSERT_TRUE(checker->WaitReady());
        std::vector<std::function<void()>> deletes(2000, [this] { DeleteHerSessions(); });
        deletes.front() = [] {};
        herDeletes = std::make_unique<vqtest::ChildProcess>(deletes);
        ASSERT_TRUE(herDeletes->WaitReady());
        OpenSession();
        AllowBundles();
        writes = std::make_unique<vqtest::CountedLockWrites>(repository);
    }

    void TearDown() override
    {
        PxFaultInjection::Reset();
        writes.reset();
        script.reset();
        checker.reset();
        herDeletes.reset();
        SysViewTest::TearDown();
        vqclient::SetGenerationLog("");
    }

    void OpenSession(const char* userCode = "ABC")
    {
        ASSERT_TRUE(app.OpenSession(repository.c_str(), userCode, nullptr));
        VqcSetSignOnUserName(userCode);
        PxTesting::SetBusyTimeout(*app.GetLink(), 50);
        OpenFrame();
        SelectTheSystem();
    }

    void SelectTheSystem()
    {
        Select({"Sample system 1"});
        frame->SetCurrentOptionSet(NtGen());
    }

    PxVQOptionSetPtr NtGen() const { return System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"); }

    void AllowBundles()
    {
        app.GetLink()->BeginTransaction();
        vqtest::AllowNtGenBundles(*app.GetLink(), "WEBAPP", "com.sample");
        app.GetLink()->CommitTransaction();
    }

    // The generation the step started, 0 when none did.
    unsigned long Started(std::size_t requestsBefore) const
    {
        return vqclient::Requests().size() > requestsBefore ? vqclient::LastGenerateNumber() : 0;
    }

    unsigned long GenerateSystem(bool withReports)
    {
        const std::size_t before = vqclient::Requests().size();
        if (withReports) {
            user.Whenever(IDD_GENERATE, {Clicked(kGenerateReports), vqui::UiAction::Press(IDOK)});
            user.Whenever(IDD_GENERATE_REPORTS, {vqui::UiAction::Press(IDOK)});
        } else {
            user.Whenever(IDD_GENERATE, {vqui::UiAction::Press(IDOK)});
        }
        VqsGenerateSystem(*view);
        return Started(before);
    }

    unsigned long GenerateReports()
    {
        const std::size_t before = vqclient::Requests().size();
        user.Whenever(IDD_GENERATE_REPORTS, {vqui::UiAction::Press(IDOK)});
        VqsGenerateReports(*view);
        return Started(before);
    }

    // WEBALL's Generate, without the Ispec that does not match.
    unsigned long GenerateBundle()
    {
        const std::size_t before = vqclient::Requests().size();
        Expand("Sample system 1");
        Select({"SALES business segment"});
        user.Whenever(IDD_PICKER, {vqui::UiAction::Press(IDOK)});
        user.Whenever(IDD_BUNDLE_GENERATE, {Clicked(IDOK), Selected(VqsBundleGenerateDlg::IDC_CHOSEN, 1),
                                            Clicked(VqsBundleGenerateDlg::IDC_REMOVE), Clicked(IDOK)});
        VqsGenerateBundle(*view);
        SelectTheSystem();
        return Started(before);
    }

    // The script's call of the method of the automation object, with its arguments.
    unsigned long ScriptGenerates(const char* method, std::vector<const char*> arguments)
    {
        const std::size_t before = vqclient::Requests().size();
        script.emplace();
        SetMandatoryValues(**script, "SYS1.NTGEN");
        CallAsScript(**script, method, arguments);
        return Started(before);
    }

    // Show Generate Status, the button pressed on its first row.
    unsigned long ShowGenerateStatus(int button)
    {
        const std::size_t before = vqclient::Requests().size();
        user.Whenever(IDD_SELECT_SESSION, {Selected(kSessionList, 0), Clicked(button)});
        VqsShowGenerateStatus(*view);
        return Started(before);
    }

    // The sessions Show Generate Status lists to her.
    int Listed() const
    {
        PxTypedList<PxVQRecoveryInfoPtr> sessions;
        System("SYS1")->GetListOfRecoveryInfos(sessions);
        const CList<PxVQRecoveryInfoPtr, const PxVQRecoveryInfoPtr&>& list = sessions;
        int listed = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            listed += VqsSessionOffered(list.GetNext(pos)) ? 1 : 0;
        return listed;
    }

    // She deletes every session Show Generate Status lists, one Delete after another.
    void DeleteEveryListedSession()
    {
        for (int deletes = 0; deletes < 4 && Listed() > 0; ++deletes)
            ShowGenerateStatus(kDelete);
    }

    void ReopenSession()
    {
        CloseFrame();
        app.CloseSession();
        OpenSession();
    }

    // What the session, and the sessions closed before it, owe the store is made, now that it
    // takes writes.
    void OwedReleasesMade()
    {
        for (int turn = 0; turn < 8; ++turn) {
            const DWORD threads[] = {app.GetLink() ? PxTesting::GiveBackThread(*app.GetLink()) : 0,
                                     PxTesting::SessionEndThread()};
            if (threads[0] == 0 && threads[1] == 0)
                return;
            clock.Advance(kPxLongestRetryDelayMilliseconds);
            for (const DWORD thread : threads)
                if (thread != 0)
                    vqwin::WaitUntilThreadWaits(thread);
        }
    }

    // The generation started, of its kind; 0 when none did.
    unsigned long StartOf(Start start)
    {
        switch (start) {
        case Start::System:
        case Start::TakeOver:
            return GenerateSystem(false);
        case Start::SystemWithReports:
            return GenerateSystem(true);
        case Start::Reports:
            return GenerateReports();
        case Start::Bundle:
            return GenerateBundle();
        case Start::Script:
            return ScriptGenerates("GenerateSystem", {"SYS1.NTGEN"});
        case Start::ScriptReports:
            return ScriptGenerates("GenerateReports", {"SYS1.NTGEN", "*"});
        case Start::ScriptBundle:
            return ScriptGenerates("GenerateBundle", {"SYS1.NTGEN", "WEBALL"});
        case Start::Restart:
            return ShowGenerateStatus(kRestart);
        }
        return 0;
    }

    // The generation starts on her host, a process of its own, which then ends at once, as a
    // machine switched off does; this process's session is closed meanwhile. Whether it started.
    bool StartsOnAHostThatEnds(Start start)
    {
        CloseFrame();
        app.CloseSession();
        vqtest::ChildProcess host([this, start] {
            OpenSession();
            if (StartOf(start) == 0)
                throw std::runtime_error("the generation did not start");
        });
        const bool started = host.WaitReady();
        host.Kill();
        return started;
    }

    // The steps of the life, in order, each answering whether the life goes on after it.
    std::vector<std::function<bool()>> StepsOf(const Life& life, unsigned long& number)
    {
        std::vector<std::function<bool()>> steps;
        if (life.end == End::HostEnded) {
            steps.push_back([this, life] { return StartsOnAHostThatEnds(life.start); });
            // She opens her session again and Show Generate Status: the store meets the host's
            // session ended, and cleans it up first. A clean-up it refuses is owed: the open goes
            // on. One that refuses her own session's row says so in one box, and she opens it
            // again.
            steps.push_back([this] {
                if (!app.OpenSession(repository.c_str(), "ABC", nullptr)) {
                    EXPECT_NE(refusedFrom, 1) << "the refused clean-up of the ended host's session failed her open\n"
                                              << user.Told();
                    EXPECT_EQ(vqtest::CountOf(user.Told(), "box: "), 1u) << user.Told();
                }
                app.CloseSession();
                OpenSession();
                Listed();
                return true;
            });
            return steps;
        }
        steps.push_back([this, life, &number] {
            if (life.startRefusedByClient)
                vqclient::FailNextStart();
            number = StartOf(life.start);
            return number != 0;
        });
        switch (life.end) {
        case End::Finished:
            steps.push_back([&number] {
                vqclient::PlayProgress(number, 3, "Generation finished");
                return true;
            });
            break;
        case End::Interrupted:
            steps.push_back([&number, life] {
                vqclient::Interrupt(number, life.state);
                return true;
            });
            break;
        case End::Cancelled:
            steps.push_back([this] {
                ReopenSession();
                return true;
            });
            break;
        case End::Deleted:
            steps.push_back([&number] {
                vqclient::Interrupt(number, 3);
                return true;
            });
            steps.push_back([this] {
                DeleteEveryListedSession();
                return true;
            });
            break;
        case End::HostEnded:
            break;
        }
        return steps;
    }

    // The life lived once, the store refusing `times` writes from the `first` of the step `swept`
    // (none: counting them). The writes the step made.
    int Live(const Life& life, std::size_t swept, int first, int times)
    {
        user.ForgetTold();
        const bool takesOver = life.start == Start::Restart || life.start == Start::TakeOver;
        if (takesOver || life.beforeState) {
            const unsigned long interrupted = StartOf(life.before);
            EXPECT_NE(interrupted, 0u) << "the interrupted generation did not start\n" << user.Told();
            vqclient::Interrupt(interrupted, life.beforeState ? life.beforeState : 3);
            script.reset();
            user.Forget();
        }
        unsigned long number = 0;
        const std::vector<std::function<bool()>> steps = StepsOf(life, number);
        int counted = 0;
        for (std::size_t step = 0; step < steps.size(); ++step) {
            if (step == swept) {
                writes->Arm(first, times);
                refusedFrom = times > 0 ? first : 0;
            }
            const bool goesOn = steps[step]();
            if (step == swept) {
                counted = writes->Counted();
                writes->Disarm();
                refusedFrom = 0;
            }
            if (!goesOn)
                break;
        }
        OwedReleasesMade();
        return counted;
    }


    // The user whose manual Lock stands on the set beside her interrupted generation, in the rows
    // of another user's start.
    static constexpr const char* kHer = "XYZ";

    // In her process: she deletes each of her recovery sessions of the set (the Delete of Show
    // Generate Status), her session opened at the first.
    bool herSessionOpen = false;

    void DeleteHerSessions()
    {
        GivingUpUser givingUp;
        if (!herSessionOpen) {
            if (!app.OpenSession(repository.c_str(), kHer, nullptr))
                throw std::runtime_error("her process cannot open the repository");
            herSessionOpen = true;
        }
        PxTypedList<PxVQRecoveryInfoPtr> sessions;
        System("SYS1")->GetListOfRecoveryInfos(sessions);
        const CList<PxVQRecoveryInfoPtr, const PxVQRecoveryInfoPtr&>& list = sessions;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQRecoveryInfoPtr session = list.GetNext(pos);
            if (session->GetUserId() == kHer)
                VqsDeleteRecoverySession(session);
        }
    }

    // Her Delete runs in her process once, at the first step of the repository this process takes
    // after its `write`-th write of the lock store (0: never).
    std::function<void()> m_deleteAtWrite;

    void DeleteHersAfterWrite(int write)
    {
        writes->Arm(1, 0);
        if (write == 0)
            return;
        m_deleteAtWrite = [this, write] {
            if (writes->Counted() < write) {
                PxFaultInjection::Run("*", m_deleteAtWrite);
                return;
            }
            if (!herDeletes->RunNextStep())
                ADD_FAILURE() << "her Delete in her process failed";
        };
        PxFaultInjection::Run("*", m_deleteAtWrite);
    }

    // She (kHer) locks the set beside a generation of hers interrupted in state 3 (its hold beside
    // her Lock), or beside her script's bundle generation interrupted in state 3 (which holds
    // nothing); then this process is another user's again.
    void HerLockBesideAnInterruptedGeneration(bool scripted)
    {
        CloseFrame();
        app.CloseSession();
        OpenSession(kHer);
        auto lock = [this] {
            VqsLockScope scope(app.GetLink());
            ASSERT_TRUE(NtGen()->PersistentLock(1).Succeeded()) << "her Lock";
        };
        if (scripted)
            lock();
        const unsigned long interrupted =
            scripted ? ScriptGenerates("GenerateBundle", {"SYS1.NTGEN", "WEBALL"}) : StartOf(Start::System);
        EXPECT_NE(interrupted, 0u) << "her generation did not start\n" << user.Told();
        vqclient::Interrupt(interrupted, 3);
        script.reset();
        if (!scripted)
            lock();
        user.Forget();
        CloseFrame();
        app.CloseSession();
        OpenSession();
        std::ofstream(locker, std::ios::trunc) << kHer;
    }

    // Her Lock and the sessions left are taken away for the next row.
    void EndHerLock()
    {
        std::ofstream(locker, std::ios::trunc);
        if (const PxPersistentLockPtr lock = NtGen()->GetPersistentLock())
            NtGen()->RemovePersistentLock(1, lock->GetManualLockCount());
        EndWhatIsLeft();
    }

    // In another process, as she and another user see the set: see the file's head.
    // Her session and another user's in the checking process, opened at its first check.
    std::unique_ptr<PxVQLink> anotherUser;

    void CheckFromAnotherProcess()
    {
        std::string fault;
        try {
            if (!anotherUser) {
                if (!app.OpenSession(repository.c_str(), "ABC", nullptr))
                    throw std::runtime_error("cannot open the repository");
                anotherUser = std::make_unique<PxVQLink>();
                anotherUser->AttachSession(repository.c_str(), "XYZ", nullptr);
            }
            fault = HoldFault();
        } catch (const std::exception& failure) {
            fault = std::string("another process cannot read the set: ") + failure.what();
        }
        std::ofstream(verdict, std::ios::trunc) << fault;
        if (!fault.empty())
            throw std::runtime_error(fault);
    }

    std::string HoldFault() const
    {
        const PxVQOptionSetPtr genSet = NtGen();
        const PxPersistentLockPtr lock = genSet->GetPersistentLock();
        const bool held = lock && lock->GetLockCount() > lock->GetManualLockCount();
        const bool manual = lock && lock->GetManualLockCount() > 0;
        const std::string lockedBy = vqtest::ReadWholeFile(locker);
        if (!lockedBy.empty() && (!manual || lock->GetUserCode().str() != lockedBy))
            return "the manual Lock of " + lockedBy + " is gone" +
                   (lock ? ": the set's lock is " + std::string(lock->GetUserCode().str()) + "'s, " +
                               std::to_string(lock->GetLockCount()) + " holds, " +
                               std::to_string(lock->GetManualLockCount()) + " manual"
                         : std::string());
        const bool runs = VqsGenerationRuns(genSet);
        if (runs != (vqtest::ReadWholeFile(running) == "1"))
            return runs ? "the set is claimed with no generation running" : "a generation runs without its claim";
        PxTypedList<PxVQRecoveryInfoPtr> sessions;
        System("SYS1")->GetListOfRecoveryInfos(sessions);
        const CList<PxVQRecoveryInfoPtr, const PxVQRecoveryInfoPtr&>& list = sessions;
        int carriers = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQRecoveryInfoPtr session = list.GetNext(pos);
            carriers += VqsSessionOffered(session) && VqsGenerationLockOfSession(session) ? 1 : 0;
        }
        if (held && !runs && carriers != 1)
            return "the set's hold stands, no generation runs, and " + std::to_string(carriers) +
                   " listed sessions carry it";
        const PxVQOptionSetPtr seen = anotherUser->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
        const bool locked = seen->WriteLock(0).Succeeded();
        const bool claimed = locked && seen->ClaimForGeneration();
        if (claimed)
            seen->ReleaseGenerationClaim();
        if (locked)
            seen->UnLock();
        if (!claimed && !held && !runs && !manual)
            return "another user's Generate System is refused with no hold standing and no generation running";
        if (claimed && (held || runs))
            return "another user's Generate System starts beside a hold or a generation of the set";
        return {};
    }

    // What is left ends: a generation that runs is cancelled, every listed session deleted; then
    // nothing holds the set. Whatever stays is taken away for the next row.
    void EndWhatIsLeft()
    {
        user.Forget();
        vqclient::CancelRunningGenerations("The row ended");
        script.reset();
        OwedReleasesMade();
        DeleteEveryListedSession();
        OwedReleasesMade();
        const PxPersistentLockPtr lock = NtGen()->GetPersistentLock();
        EXPECT_FALSE(lock) << "a hold stays after a Delete of every listed session\n" << user.Told();
        if (lock)
            NtGen()->RemovePersistentLock(0, lock->GetLockCount());
        app.GetLink()->BeginTransaction();
        while (System("SYS1")->CountOfRecoveryInfos() > 0) {
            PxTypedList<PxVQRecoveryInfoPtr> sessions;
            System("SYS1")->GetListOfRecoveryInfos(sessions);
            const CList<PxVQRecoveryInfoPtr, const PxVQRecoveryInfoPtr&>& list = sessions;
            list.GetHead()->DeleteObject();
        }
        app.GetLink()->CommitTransaction();
        vqclient::ResetGenerations();
        user.Forget();
    }

    // Another process checks the set as it stands.
    void CheckNow(const std::string& row)
    {
        std::ofstream(running, std::ios::trunc) << (vqclient::RunningGenerations() > 0 ? "1" : "0");
        if (!checker->RunNextStep())
            ADD_FAILURE() << row << ": " << vqtest::ReadWholeFile(verdict) << "\n" << user.Told();
    }

    void Check(const std::string& row)
    {
        CheckNow(row);
        EndWhatIsLeft();
    }

    // The steps lived in turn, the store refusing the `refused`-th write of those it counts (all
    // its writes, or only its deletions), 0 for none; after each step, once the store has taken
    // what was owed, another process checks the set. The writes counted.
    int Replay(const std::string& row, const std::vector<std::function<bool()>>& steps, int refused, bool deletionsOnly)
    {
        user.ForgetTold();
        int counted = 0;
        for (std::size_t step = 0; step < steps.size(); ++step) {
            const bool refuses = refused > counted;
            writes->Arm(refuses ? refused - counted : 1, refuses ? 1 : 0, deletionsOnly);
            const bool goesOn = steps[step]();
            counted += writes->Counted();
            writes->Disarm();
            OwedReleasesMade();
            CheckNow(row + ", after its step " + std::to_string(step + 1));
            if (!goesOn)
                break;
        }
        EndWhatIsLeft();
        return counted;
    }

    // A step: a generation of the kind starts and, when it does, is interrupted in `state`, or
    // finishes (state 0); what follows follows in either case.
    std::function<bool()> Generation(Start start, int state)
    {
        return [this, start, state] {
            const unsigned long number = StartOf(start);
            if (number != 0 && state != 0)
                vqclient::Interrupt(number, state);
            else if (number != 0)
                vqclient::PlayProgress(number, 3, "Generation finished");
            script.reset();
            user.Forget();
            return true;
        };
    }

    // Each write (or deletion) the steps make refused in turn, each a row.
    void ReplayEachRefused(const std::string& sequence, const std::function<std::vector<std::function<bool()>>()>& steps,
                           bool deletionsOnly)
    {
        const int count = Replay(sequence + ", nothing refused", steps(), 0, deletionsOnly);
        if (std::getenv("VQ_HOLD_SWEEP"))
            std::printf("[ sweep ] %s: %d %s\n", sequence.c_str(), count, deletionsOnly ? "deletions" : "writes");
        for (int refused = 1; refused <= count; ++refused)
            Replay(sequence + ", its " + (deletionsOnly ? "deletion " : "write ") + std::to_string(refused) + " of " +
                       std::to_string(count) + " refused",
                   steps(), refused, deletionsOnly);
    }

    // Each step of the lives that `sweeps` says, each write of it refused `times` times in turn.
    void Sweep(const std::vector<Life>& lives, const std::function<bool(const Life&, std::size_t)>& sweeps)
    {
        for (const Life& life : lives) {
            unsigned long ignored = 0;
            const std::size_t steps = StepsOf(life, ignored).size();
            for (std::size_t step = 0; step < steps; ++step) {
                if (!sweeps(life, step))
                    continue;
                const std::string name = NameOf(life) + ", step " + std::to_string(step + 1);
                const int count = Live(life, step, 1, 0);
                if (std::getenv("VQ_HOLD_SWEEP"))
                    std::printf("[ sweep ] %s: %d writes\n", name.c_str(), count);
                Check(name + ", nothing refused");
                for (const int times : LongForm() ? std::vector<int>{1, 2} : std::vector<int>{1})
                    for (int first = 1; first <= count; ++first) {
                        Live(life, step, first, times);
                        Check(name + ", its write " + std::to_string(first) + " of " + std::to_string(count) +
                              " refused" + (times > 1 ? " twice" : ""));
                    }
            }
        }
    }
};

std::vector<int> States()
{
    if (LongForm())
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return {3, 8};
}

constexpr Start kStarts[] = {Start::System,        Start::SystemWithReports, Start::Reports,
                             Start::Bundle,        Start::Script,            Start::ScriptReports,
                             Start::ScriptBundle,  Start::Restart,           Start::TakeOver};
// The starts of a generation that goes on from none.
constexpr Start kFreshStarts[] = {Start::System, Start::SystemWithReports, Start::Reports, Start::Bundle,
                                  Start::Script, Start::ScriptReports,     Start::ScriptBundle};

bool Scripted(Start start) { return start == Start::Script || start == Start::ScriptReports || start == Start::ScriptBundle; }

// The starts, each with the client refusing it too, ended as they finish: the start's writes.
TEST_P(GenerationHoldSweepTest, EachWriteOfEachStartRefusedLeavesNoHoldThatNothingLists)
{
    std::vector<Life> lives;
    for (const Start start : kStarts)
        for (const bool refused : {false, true})
            if (!refused || !Scripted(start))
                lives.push_back({start, refused, End::Finished, 0});
    Sweep(lives, [](const Life&, std::size_t step) { return step == 0; });
}

// Every start ended every way: the end's writes (a Delete's, of the session interrupted). The
// short form interrupts Generate System in two states and the others in one.
TEST_P(GenerationHoldSweepTest, EachWriteOfEachEndRefusedLeavesNoHoldThatNothingLists)
{
    const bool full = LongForm();
    std::vector<Life> lives;
    for (const Start start : kStarts) {
        lives.push_back({start, false, End::Finished, 0});
        std::vector<int> states = full ? States() : std::vector<int>{3};
        if (start == Start::System)
            states = full ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} : std::vector<int>{3, 8};
        for (const int state : states)
            lives.push_back({start, false, End::Interrupted, state});
        lives.push_back({start, false, End::Cancelled, 0});
        lives.push_back({start, false, End::Deleted, 0});
    }
    Sweep(lives, [](const Life& life, std::size_t step) { return step > 0 && !(life.end == End::Deleted && step == 1); });
}

// Every start on a host that ends while its generation runs: the writes of her next session as
// it meets the ended one.
TEST_P(GenerationHoldSweepTest, EachWriteAfterAHostEndedRefusedLeavesNoHoldThatNothingLists)
{
    std::vector<Life> lives;
    for (const Start start : kStarts)
        lives.push_back({start, false, End::HostEnded, 0});
    Sweep(lives, [](const Life&, std::size_t step) { return step > 0; });
}

// Each fresh start after a generation of each kind left interrupted (one that holds the set, or a
// script's report or bundle generation, which holds none), its writes and those of its end: the
// hand-over from one generation of the set to the next. The short form sweeps the starts on a
// file, each kind left interrupted followed by two kinds of start (its own and the next), so
// that every kind is left interrupted and every kind starts after another.
TEST_P(GenerationHoldSweepTest, EachWriteOfAStartAfterAnInterruptedGenerationRefusedLeavesNoHoldThatNothingLists)
{
    if (!LongForm() && GetParam() == Store::Server)
        GTEST_SKIP() << "the long form (VQ_HOLD_SWEEP=long) sweeps it on a server";
    constexpr std::size_t kinds = std::size(kFreshStarts);
    std::vector<Life> lives;
    for (std::size_t before = 0; before < kinds; ++before)
        for (const int beforeState : LongForm() ? std::vector<int>{3, 8} : std::vector<int>{3})
            for (std::size_t start = 0; start < kinds; ++start) {
                if (!LongForm() && start != before && start != (before + 1) % kinds)
                    continue;
                Life life{kFreshStarts[start], false, End::Interrupted, 3};
                life.before = kFreshStarts[before];
                life.beforeState = beforeState;
                lives.push_back(life);
            }
    Sweep(lives, [](const Life&, std::size_t step) { return step == 0 || LongForm(); });
}

// Two sequences after which a mix of three users once found alice's hold standing with nothing
// running and nothing listed. Alice's Restart is refused by the store, then her script's report
// generation is interrupted in state 3 and her bundle generation in state 8: each write of the
// Restart refused in turn, and the store's words shown at least once.
TEST_P(GenerationHoldSweepTest, ARefusedRestartThenAScriptsReportsAndABundleInterruptedLeaveNoHoldThatNothingLists)
{
    int refusedRestarts = 0;
    auto steps = [&] {
        return std::vector<std::function<bool()>>{
            [this] {
                const unsigned long number = StartOf(Start::System);
                vqclient::Interrupt(number, 3);
                user.Forget();
                return number != 0;
            },
            [this, &refusedRestarts] {
                const unsigned long number = StartOf(Start::Restart);
                if (number != 0)
                    vqclient::PlayProgress(number, 3, "Generation finished");
                if (user.Told().find("box: Cannot proceed with generation:\nCannot reach the repository's locks: ") !=
                    std::string::npos)
                    ++refusedRestarts;
                user.Forget();
                return true;
            },
            Generation(Start::ScriptReports, 3), Generation(Start::Bundle, 8)};
    };
    // Only the Restart's writes are refused: those of the steps up to it are counted first.
    const std::vector<std::function<bool()>> counting = steps();
    const int before = Replay("Generate System's writes counted", {counting[0]}, 0, false);
    const int writes = Replay("the Restart's writes counted", {counting[0], counting[1]}, 0, false);
    Replay("nothing refused", steps(), 0, false);
    if (std::getenv("VQ_HOLD_SWEEP"))
        std::printf("[ sweep ] a Restart after Generate System interrupted in state 3: %d writes\n", writes - before);
    for (int refused = before + 1; refused <= writes; ++refused) {
        const std::vector<std::function<bool()>> lived = steps();
        Replay("Generate System interrupted in state 3, its Restart's write " + std::to_string(refused - before) +
                   " refused, a script's reports interrupted in state 3, Generate Bundle interrupted in state 8",
               lived, refused, false);
    }
    EXPECT_GT(refusedRestarts, 0) << "no refused write refused the Restart";
}

// Alice's script starts a generation and she closes her session with it running (Yes), then her
// script's Generate Bundle is interrupted in state 3, then her Generate Bundle and Generate
// System follow and finish, while the store refuses each deletion of a lock row in turn.
TEST_P(GenerationHoldSweepTest, AScriptsGenerationClosedWithItsSessionThenBundlesAndASystemLeaveNoHoldThatNothingLists)
{
    ReplayEachRefused(
        "a script's generation cancelled as her session closes, a script's bundle interrupted in state 3, Generate "
        "Bundle and Generate System finished",
        [this] {
            return std::vector<std::function<bool()>>{
                [this] { return ScriptGenerates("GenerateSystem", {"SYS1.NTGEN"}) != 0; },
                [this] {
                    ReopenSession();
                    script.reset();
                    return true;
                },
                Generation(Start::ScriptBundle, 3), Generation(Start::Bundle, 0), Generation(Start::System, 0)};
        },
        true);
}

// Her manual Lock on the set beside a generation of hers interrupted in state 3 (its hold beside
// the Lock) or beside her script's bundle generation interrupted in state 3 (which holds nothing):
// another user's Generate System and Generate Bundle, declining the offered restart and accepting
// it (Show Generate Status, Restart of its first row), and his Restart of her session, each with
// her Delete of her session made in her own process after each lock-store write of his step in
// turn. His start is refused every time, with the box that names her Lock, and her Lock stays
// hers: nothing of his start, of her session's Delete or of the offer takes it away or makes it
// his. The short form on a server lives Generate System and the Restart beside her own generation.
TEST_P(GenerationHoldSweepTest, AnotherUsersStartBesideHerLockIsRefusedWhereverHerSessionsDeleteComesAndHerLockStays)
{
    constexpr char kLockedByAnother[] = "Option Set is locked by another user.";
    constexpr char kHerLockNamed[] = "Lock failed:\nXYZ manually locked NTGEN.";
    const struct {
        const char* name;
        bool restartAccepted;
        bool bundle;
        bool restart;
    } starts[] = {
        {"his Generate System, the restart declined", false, false, false},
        {"his Generate System, the restart accepted", true, false, false},
        {"his Generate Bundle, the restart declined", false, true, false},
        {"his Generate Bundle, the restart accepted", true, true, false},
        {"his Restart of her session", false, false, true},
    };
    const bool shortOnServer = GetParam() == Store::Server && !LongForm();
    for (const bool scripted : {false, true}) {
        if (scripted && shortOnServer)
            continue;
        for (const auto& start : starts) {
            if (start.bundle && shortOnServer)
                continue;
            const std::string row = std::string("her Lock beside ") +
                                    (scripted ? "her script's bundle" : "her Generate System") +
                                    " interrupted in state 3, " + start.name;
            auto live = [&](int deleteAfter) {
                HerLockBesideAnInterruptedGeneration(scripted);
                user.ForgetTold();
                user.AnswerRestartOffer(start.restartAccepted ? IDYES : IDNO);
                user.Whenever(IDD_SELECT_SESSION, {Selected(kSessionList, 0), Clicked(kRestart)});
                DeleteHersAfterWrite(deleteAfter);
                const std::size_t before = vqclient::Requests().size();
                if (start.restart)
                    ShowGenerateStatus(kRestart);
                else if (start.bundle)
                    GenerateBundle();
                else
                    GenerateSystem(false);
                const int counted = writes->Counted();
                writes->Disarm();
                PxFaultInjection::Reset();
                const std::string name = row + (deleteAfter == 0 ? std::string(", her Delete not placed")
                                                                 : ", her Delete after his write " +
                                                                       std::to_string(deleteAfter));
                EXPECT_EQ(Started(before), 0u) << name << ": his generation started past her Lock\n" << user.Told();
                const std::string told = user.Told();
                const bool named = told.find(kLockedByAnother) != std::string::npos ||
                                   told.find(kHerLockNamed) != std::string::npos;
                // A start that meets her Lock says so; a restart may find her session gone first.
                if (!start.restart && !start.restartAccepted) {
                    EXPECT_NE(told.find(kLockedByAnother), std::string::npos) << name << "\n" << told;
                } else if (deleteAfter == 0) {
                    EXPECT_TRUE(named) << name << "\n" << told;
                }
                OwedReleasesMade();
                CheckNow(name);
                EndHerLock();
                return counted;
            };
            const int count = live(0);
            if (std::getenv("VQ_HOLD_SWEEP"))
                std::printf("[ sweep ] %s: %d writes\n", row.c_str(), count);
            for (int write = 1; write <= count; ++write)
                live(write);
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); }

INSTANTIATE_TEST_SUITE_P(Stores, GenerationHoldSweepTest, ::testing::Values(Store::File, Store::Server), CaseName);

} // namespace
