// The module's one turn between the threads of a host: the thread that started the module first,
// the order in which calls that waited long get it, which calls made while answering a send run as
// a part of the call inside, what a thread waiting for it answers meanwhile, and a forked child's
// door. The clock installed is a test's, which never moves: the door counts its waits in real time.
#include "ShellTestSupport.h"

#include "shell/VqsModuleDoor.h"
#include "win/Clock.h"
#include "win/Messages.h"
#include "win/Sync.h"
#include "win/Window.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT WM_RUN_GIVEN = WM_USER + 71;

// A window whose procedure runs the function whose address a WM_RUN_GIVEN carries.
class RunsWhatItIsGiven : public vqwin::ClassProcedure {
public:
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_RUN_GIVEN)
            return DefWindowProc(hwnd, message, wParam, lParam);
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
};

HWND MakeWindowRunningWhatItIsGiven()
{
    vqwin::RegisterWindowClass("DoorTestWindow", [] {
        return std::unique_ptr<vqwin::ClassProcedure>(new RunsWhatItIsGiven);
    });
    return CreateWindowEx(0, "DoorTestWindow", "door test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                          nullptr);
}

LRESULT SendToRun(HWND window, const std::function<void()>& run)
{
    return SendMessage(window, WM_RUN_GIVEN, 0, reinterpret_cast<LPARAM>(&run));
}

// A thread of the host; its id once it runs.
class HostThread {
public:
    explicit HostThread(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
              m_id.set_value(::GetCurrentThreadId());
              work();
          })
    {
    }
    ~HostThread()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    DWORD Id() { return m_ids.get(); }
    void UntilItEnds() { m_thread.join(); }
    // Returns once the thread waits (at the door, in the tests here).
    void UntilItWaits() { ASSERT_TRUE(vqwin::WaitUntilThreadWaits(Id())); }

private:
    std::promise<DWORD> m_id;
    std::shared_future<DWORD> m_ids = m_id.get_future().share();
    std::thread m_thread;
};

// Another thread of the host holds the turn from its making until it is let go.
class TurnHeldByAnotherThread {
public:
    TurnHeldByAnotherThread()
        : m_holder([this] {
              const VqsHostCallScope call(VqsModuleStartNumber());
              m_holds.set_value();
              m_release.get_future().wait();
          })
    {
        m_holds.get_future().wait();
    }
    ~TurnHeldByAnotherThread() { LetGo(); }
    TurnHeldByAnotherThread(const TurnHeldByAnotherThread&) = delete;
    TurnHeldByAnotherThread& operator=(const TurnHeldByAnotherThread&) = delete;

    void LetGo()
    {
        if (!std::exchange(m_letGo, true))
            m_release.set_value();
    }

private:
    std::promise<void> m_holds;
    std::promise<void> m_release;
    bool m_letGo = false;
    HostThread m_holder;
};

// What the calls did, in the order they did it: written by calls inside the turn only.
using Steps = std::vector<std::string>;

void CallNoting(Steps& steps, const std::string& step)
{
    const VqsHostCallScope call(VqsModuleStartNumber());
    if (call.Admitted())
        steps.push_back(step);
}

// A thread of the host that handles what is sent to its window in its message loop, calling nothing
// of the module itself.
class LoopingThread {
public:
    LoopingThread()
        : m_thread([this] {
              m_window.set_value(MakeWindowRunningWhatItIsGiven());
              MSG message;
              while (GetMessage(&message, nullptr, 0, 0))
                  DispatchMessage(&message);
          })
    {
    }
    ~LoopingThread()
    {
        PostMessage(Window(), WM_QUIT, 0, 0);
        m_thread.join();
    }
    LoopingThread(const LoopingThread&) = delete;
    LoopingThread& operator=(const LoopingThread&) = delete;

    HWND Window() { return m_windows.get(); }

private:
    std::promise<HWND> m_window;
    std::shared_future<HWND> m_windows = m_window.get_future().share();
    std::thread m_thread;
};

struct ModuleDoorTest : ::testing::Test {
    vqclock::ManualClock clock;
    vqclock::ScopedClock installed{clock};
    StartedModule module;
};

// Every call that waits at the door has waited long at once, so that the calls of other threads
// than the one that started the module get the turn in the order they came.
class EveryWaitLong {
public:
    EveryWaitLong() : m_before(VqsSetDoorLongWait(std::chrono::microseconds(0))) {}
    ~EveryWaitLong() { VqsSetDoorLongWait(m_before); }
    EveryWaitLong(const EveryWaitLong&) = delete;
    EveryWaitLong& operator=(const EveryWaitLong&) = delete;

private:
    std::chrono::microseconds m_before;
};

// The thread that started the module leaves the turn to three calls that waited long and calls
// again once the first of them is in: the three get it in the order they came, but for the thread
// that started the module, which waits for the call inside and no more.
TEST_F(ModuleDoorTest, CallsThatWaitedLongGetTheTurnInTheOrderTheyCameTheStartingThreadGoingFirst)
{
    const EveryWaitLong waitedLong;
    Steps steps;
    const DWORD mainThread = ::GetCurrentThreadId();
    auto holding = std::make_unique<VqsHostCallScope>(VqsModuleStartNumber());
    std::vector<std::unique_ptr<HostThread>> threads;
    threads.push_back(std::make_unique<HostThread>([&steps, mainThread] {
        const VqsHostCallScope call(VqsModuleStartNumber());
        steps.push_back("first");
        ASSERT_TRUE(vqwin::WaitUntilThreadWaits(mainThread));
    }));
    threads.back()->UntilItWaits();
    for (const char* step : {"second", "third"}) {
        threads.push_back(std::make_unique<HostThread>([&steps, step] { CallNoting(steps, step); }));
        threads.back()->UntilItWaits();
    }
    holding.reset();
    CallNoting(steps, "the holder again");
    threads.clear();
    EXPECT_EQ(steps, (Steps{"first", "the holder again", "second", "third"}));
}

// The thread that started the module (the host's user-interface thread) waits at the door behind
// another thread's call, with a call of a third thread before it in line: it gets the turn first
// as the call inside leaves, whatever the clock installed says.
TEST_F(ModuleDoorTest, TheThreadThatStartedTheModuleGetsTheTurnBeforeTheCallsThatCameBeforeIt)
{
    Steps steps;
    const DWORD mainThread = ::GetCurrentThreadId();
    auto holder = std::make_unique<TurnHeldByAnotherThread>();
    HostThread before([&steps] { CallNoting(steps, "a call that came before"); });
    before.UntilItWaits();
    HostThread letGo([&] {
        ASSERT_TRUE(vqwin::WaitUntilThreadWaits(mainThread));
        holder->LetGo();
    });
    CallNoting(steps, "the starting thread");
    letGo.UntilItEnds();
    before.UntilItEnds();
    holder.reset();
    EXPECT_EQ(steps, (Steps{"the starting thread", "a call that came before"}));
}

// A thread calls again and again while another waits at the door: the waiting call gets in within
// the long wait in real time, though the clock installed never moves.
TEST_F(ModuleDoorTest, ACallWaitingBesideAThreadCallingAgainAndAgainGetsInThoughTheTestsClockStands)
{
    std::atomic<bool> waiterIn{false};
    std::atomic<int> callsBeside{0};
    HostThread calling([&] {
        while (!waiterIn.load()) {
            const VqsHostCallScope call(VqsModuleStartNumber());
            ++callsBeside;
        }
    });
    HostThread waiter([&] {
        while (callsBeside.load() < 100)
            std::this_thread::yield();
        const VqsHostCallScope call(VqsModuleStartNumber());
        waiterIn = call.Admitted();
    });
    waiter.UntilItEnds();
    calling.UntilItEnds();
    EXPECT_TRUE(waiterIn.load());
}

// Another thread holds the turn and, once the main thread waits at the door for a call of its own,
// runs `send`, then says it was answered; the steps the calls noted, the main thread's last.
Steps MainCallsWhileTheHolderSends(const std::function<void(Steps&)>& send)
{
    Steps steps;
    const DWORD mainThread = ::GetCurrentThreadId();
    std::promise<void> holds;
    HostThread holder([&] {
        const VqsHostCallScope call(VqsModuleStartNumber());
        steps.push_back("holder inside");
        holds.set_value();
        ASSERT_TRUE(vqwin::WaitUntilThreadWaits(mainThread));
        send(steps);
        steps.push_back("holder answered");
    });
    holds.get_future().wait();
    CallNoting(steps, "main inside");
    return steps;
}

// The holder sends to a window of a thread that waits at the door, as a host's event sink hands a
// controller's event to the host's main window: the waiting thread answers, and a call it makes
// meanwhile is a part of the holder's call.
TEST_F(ModuleDoorTest, AThreadWaitingForTheTurnAnswersWhatTheHolderSendsWithinTheHoldersCall)
{
    const HWND mainWindow = MakeWindowRunningWhatItIsGiven();
    const Steps steps = MainCallsWhileTheHolderSends([&](Steps& noted) {
        EXPECT_EQ(SendToRun(mainWindow, [&] { CallNoting(noted, "main answers within the holder's call"); }), 1);
    });
    EXPECT_EQ(steps, (Steps{"holder inside", "main answers within the holder's call", "holder answered",
                            "main inside"}));
    DestroyWindow(mainWindow);
}

// The holder sends through a relay thread that calls nothing to the main thread waiting at the
// door, whose handler hands the work on to a third thread, and that thread's handler calls the
// module: the chain of sends leads from the holder to the third thread, which runs as a part of the
// holder's call.
TEST_F(ModuleDoorTest, ACallAtTheEndOfAChainOfSendsFromTheHolderRunsWithinTheHoldersCall)
{
    const HWND mainWindow = MakeWindowRunningWhatItIsGiven();
    LoopingThread third;
    LoopingThread relay;
    const Steps steps = MainCallsWhileTheHolderSends([&](Steps& noted) {
        SendToRun(relay.Window(), [&] {
            SendToRun(mainWindow, [&] {
                SendToRun(third.Window(), [&] { CallNoting(noted, "third thread within the holder's call"); });
            });
        });
    });
    EXPECT_EQ(steps, (Steps{"holder inside", "third thread within the holder's call", "holder answered",
                            "main inside"}));
    DestroyWindow(mainWindow);
}

// Another thread holds the turn; once the main thread waits at the door for a call of its own, a
// thread that calls nothing sends it `handle` to run (after `beforeSending`): the steps the calls
// noted, the main thread's call last.
Steps MainCallsWhileANonCallerSends(const std::function<void(TurnHeldByAnotherThread&, Steps&)>& handle,
                                    const std::function<void()>& beforeSending = [] {})
{
    Steps steps;
    const HWND mainWindow = MakeWindowRunningWhatItIsGiven();
    const DWORD mainThread = ::GetCurrentThreadId();
    TurnHeldByAnotherThread holder;
    HostThread sender([&] {
        ASSERT_TRUE(vqwin::WaitUntilThreadWaits(mainThread));
        beforeSending();
        SendToRun(mainWindow, [&] { handle(holder, steps); });
    });
    CallNoting(steps, "main's call");
    DestroyWindow(mainWindow);
    return steps;
}

// The main thread's handler lets the holder go and calls the module: that call waits in its
// thread's place in line, and the thread's first call runs after it.
TEST_F(ModuleDoorTest, ACallMadeAnsweringAnotherThreadsSendWaitsInItsThreadsPlace)
{
    const Steps steps = MainCallsWhileANonCallerSends([](TurnHeldByAnotherThread& holder, Steps& noted) {
        holder.LetGo();
        CallNoting(noted, "main's handler");
    });
    EXPECT_EQ(steps, (Steps{"main's handler", "main's call"}));
}

// The main thread, first at the door and waiting long, answers the send, and its handler waits for
// a worker's call: the turn goes to the worker, which waits at the door, not to the main thread in
// its handler.
TEST_F(ModuleDoorTest, TheTurnGoesToACallAtTheDoorNotToAThreadAnsweringASend)
{
    std::unique_ptr<HostThread> worker;
    const Steps steps = MainCallsWhileANonCallerSends(
        [&](TurnHeldByAnotherThread& holder, Steps& noted) {
            std::promise<void> workerCalled;
            worker = std::make_unique<HostThread>([&] {
                CallNoting(noted, "worker");
                workerCalled.set_value();
            });
            worker->UntilItWaits();
            holder.LetGo();
            workerCalled.get_future().wait();
        });
    worker.reset();
    EXPECT_EQ(steps, (Steps{"worker", "main's call"}));
}

// The main thread sends to thread B outside any call and, while it waits for B, answers another
// thread's send with a call that takes the free turn; B's handler calls the module meanwhile. The
// main thread runs its own call, waiting for nobody: B waits until it has left.
TEST_F(ModuleDoorTest, ACallOfAThreadTheHolderSentToButDoesNotWaitForWaitsForTheHoldersCall)
{
    Steps steps;
    const HWND mainWindow = MakeWindowRunningWhatItIsGiven();
    LoopingThread b;
    const DWORD bThread = GetWindowThreadProcessId(b.Window(), nullptr);
    std::promise<void> mainInside;
    std::thread other;
    SendToRun(b.Window(), [&] {
        // Another thread sends to the main thread, which waits for this handler.
        other = std::thread([&] {
            SendToRun(mainWindow, [&] {
                const VqsHostCallScope call(VqsModuleStartNumber());
                steps.push_back("main inside");
                mainInside.set_value();
                ASSERT_TRUE(vqwin::WaitUntilThreadWaits(bThread));
                steps.push_back("main leaves");
            });
        });
        mainInside.get_future().wait();
        CallNoting(steps, "B");
    });
    other.join();
    EXPECT_EQ(steps, (Steps{"main inside", "main leaves", "B"}));
    DestroyWindow(mainWindow);
}
// A thread that calls nothing sends to thread T, whose handler calls the module once the holder of
// the turn has sent to T's window too: that send waits in T's queue, not answered, so T's call is
// no part of the holder's. It waits in line, answering the holder's send there, and runs once the
// holder has left.
TEST_F(ModuleDoorTest, ACallAnsweringAnotherSendIsNoPartOfTheHoldersCallWhoseSendWaitsInItsQueue)
{
    Steps steps;
    LoopingThread t;
    std::promise<void> holds;
    std::promise<void> tAnswers;
    HostThread holder([&] {
        const VqsHostCallScope call(VqsModuleStartNumber());
        steps.push_back("holder inside");
        holds.set_value();
        tAnswers.get_future().wait();
        SendToRun(t.Window(), [&] { steps.push_back("T answers the holder"); });
        steps.push_back("holder leaves");
    });
    holds.get_future().wait();
    HostThread other([&] {
        SendToRun(t.Window(), [&] {
            tAnswers.set_value();
            ASSERT_TRUE(vqwin::WaitUntilThreadWaits(holder.Id()));
            CallNoting(steps, "T's call");
        });
    });
    other.UntilItEnds();
    EXPECT_EQ(steps, (Steps{"holder inside", "T answers the holder", "holder leaves", "T's call"}));
}

// The module's end runs no call of the host on the thread that ends it: the handlers of the windows
// it destroys pass, a host's call is refused as any after the end began.
TEST_F(ModuleDoorTest, OnTheThreadEndingTheModuleAHostsCallIsRefusedAndTheEndsHandlersPass)
{
    VqsEndCallsInModule();
    EXPECT_FALSE(VqsHostCallScope(VqsModuleStartNumber()).Admitted());
    EXPECT_TRUE(VqsHostCallScope(VqsModuleStartNumber(), VqsDoorKind::Handler).Admitted());
}

// The module's end refuses a call waiting at the door; the thread's waits are its own again, so
// that what its host does next (a send to another thread's window) is answered.
TEST_F(ModuleDoorTest, AThreadWhoseWaitingCallTheEndRefusedSendsToOtherThreadsAfterwards)
{
    LoopingThread other;
    auto holding = std::make_unique<VqsHostCallScope>(VqsModuleStartNumber());
    bool admitted = true;
    LRESULT answered = 0;
    {
        HostThread refused([&] {
            admitted = VqsHostCallScope(VqsModuleStartNumber()).Admitted();
            answered = SendToRun(other.Window(), [] {});
        });
        refused.UntilItWaits();
        VqsEndModule();
        holding.reset();
    }
    EXPECT_FALSE(admitted);
    EXPECT_EQ(answered, 1);
}

TEST_F(ModuleDoorTest, AChildForkedWhileThreadsHoldAndWaitForTheTurnFindsItFree)
{
    Steps steps;
    TurnHeldByAnotherThread holder;
    HostThread waiter([&] { CallNoting(steps, "waiter"); });
    waiter.UntilItWaits();

    const pid_t child = fork();
    if (child == 0) {
        const VqsHostCallScope call(VqsModuleStartNumber());
        _exit(call.Admitted() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    holder.LetGo();
}

} // namespace
