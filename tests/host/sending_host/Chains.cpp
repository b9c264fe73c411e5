// Chains of sends between the sending host's threads whose last thread calls the module, and calls
// that must wait in line though the thread that sent to theirs is in the module or at its door
// (see SendingHost.cpp, "chain" and the ways after it).
#include "SendingHost.h"
#include "support/ChildEndsByItself.h"

#include "win/Sync.h"

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sendinghost {

namespace {

// What a thread sends along a chain: wParam the thread whose window it is sent to, lParam the round.
constexpr UINT kChainMessage = WM_APP + 4;

std::atomic<bool> g_failed{false};

// The steps of the rounds each reached, by name, whichever thread reached them.
class Steps {
public:
    void Reach(const char* step, int round)
    {
        const std::lock_guard hold(m_guard);
        m_reached[step] = round;
        m_changed.notify_all();
    }
    void WaitFor(const char* step, int round)
    {
        std::unique_lock hold(m_guard);
        m_changed.wait(hold, [&] { return m_reached[step] >= round; });
    }
    bool Reached(const char* step, int round)
    {
        const std::lock_guard hold(m_guard);
        return m_reached[step] >= round;
    }

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    std::map<std::string, int> m_reached;
};

Steps g_steps;

// ---------------------------------------------------------------- windows answering by their thread

struct Window {
    HWND hwnd = nullptr;
    DWORD thread = 0;
};

using Answer = std::function<void(int round)>;

std::mutex g_answersGuard;
std::map<DWORD, Answer> g_answerOfThread;

void AnswerOnThisThread(Answer answer)
{
    const std::lock_guard hold(g_answersGuard);
    g_answerOfThread[GetCurrentThreadId()] = std::move(answer);
}

LRESULT AnswerOnItsThread(UINT message, WPARAM thread, LPARAM round)
{
    NoteCallbackThread(static_cast<DWORD>(thread));
    Answer answer;
    {
        const std::lock_guard hold(g_answersGuard);
        if (const auto found = g_answerOfThread.find(GetCurrentThreadId()); found != g_answerOfThread.end())
            answer = found->second;
    }
    if (message == kChainMessage && answer)
        answer(static_cast<int>(round));
    return 0;
}

void SendTo(const Window& window, int round)
{
    SendToWindow(window.hwnd, kChainMessage, static_cast<WPARAM>(window.thread), static_cast<LPARAM>(round));
}

// The main window; what it answers is set on the main thread.
Window MakeMainWindow(Answer answer)
{
    AnswerOnThisThread(std::move(answer));
    const Window main{MakeHostWindow("main"), g_mainThread};
    g_failed = g_failed || !main.hwnd;
    return main;
}

// A thread of the host with a window of its own: once the window is made, `run` runs on the
// thread; it says what the window answers, tells Ready() and goes on until Stopping().
class HostThread {
public:
    explicit HostThread(std::function<void(HostThread&)> run)
        : m_thread([this, run = std::move(run)] {
              m_window = Window{MakeHostWindow("thread"), GetCurrentThreadId()};
              g_failed = g_failed || !m_window.hwnd;
              run(*this);
          })
    {
        m_ready.wait(false);
    }
    ~HostThread() { Stop(); }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    void Ready()
    {
        m_ready = true;
        m_ready.notify_all();
    }
    bool Stopping() const { return m_stop.load(); }
    void HandleMessagesUntilStopped()
    {
        HandleMessagesUntil([this] { return m_stop.load(); });
    }
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        PostThreadMessage(m_window.thread, WM_NULL, 0, 0);
        m_thread.join();
    }
    const Window& window() const { return m_window; }

private:
    Window m_window;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A thread of the host that answers with `answer` and handles its messages.
std::unique_ptr<HostThread> StartAnswering(Answer answer)
{
    return std::make_unique<HostThread>([answer = std::move(answer)](HostThread& self) {
        AnswerOnThisThread(answer);
        self.Ready();
        self.HandleMessagesUntilStopped();
    });
}

// A thread of the host that calls nothing and sends to `to` at each round, once the step "send"
// of that round is reached.
std::thread StartSendingAtEachRound(int rounds, const Window& to)
{
    return std::thread([rounds, to] {
        for (int round = 1; round <= rounds && !g_failed; ++round) {
            g_steps.WaitFor("send", round);
            SendTo(to, round);
        }
    });
}

// ---------------------------------------------------------------- a chain whose last thread calls

// The threads along a chain: the main thread (which, answering, may fork a child first), a relay
// that calls nothing, a thread that calls from its message loop, and one that waits at the door
// with calls of its own and answers only there.
enum class Hop { Main, Forker, Relay, Caller, Waiting };

// The hops a path names ("relay-main"), each sent to by the one before; empty when a name is
// unknown, a thread comes twice, or the last calls nothing.
std::vector<Hop> HopsOf(const std::string& path)
{
    const std::map<std::string, Hop> names = {{"main", Hop::Main},     {"forker", Hop::Forker},
                                              {"relay", Hop::Relay},   {"caller", Hop::Caller},
                                              {"waiting", Hop::Waiting}};
    std::vector<Hop> hops;
    int onMain = 0;
    for (std::size_t from = 0; from <= path.size();) {
        const std::size_t end = std::min(path.find('-', from), path.size());
        const auto found = names.find(path.substr(from, end - from));
        if (found == names.end())
            return {};
        hops.push_back(found->second);
        onMain += found->second == Hop::Main || found->second == Hop::Forker ? 1 : 0;
        from = end + 1;
    }
    if (onMain > 1 || hops.back() == Hop::Relay)
        return {};
    return hops;
}

// Forks a child as the main thread answers in the middle of a chain: its calls (an export and the
// main thread's controller) must answer as a child's do, and it ends by itself, every second one
// after unloading the module.
void ForkAChildThatCalls(Controller& mains)
{
    static int forked = 0;
    const bool unload = ++forked % 2 == 0;
    const bool ended = vqtest::ChildEndsByItself([&mains, unload] {
        const bool answeredAsAChild = g_calls.prepare("SALES", 0) == 0 &&
                                      FAILED(mains.Call("GetProperty", {kDatabaseName}));
        if (!answeredAsAChild)
            _exit(1);
        if (unload)
            dlclose(g_module);
    });
    Record("child", ended ? "answered as a child and ended by itself" : "answered otherwise or did not end");
}

class ChainOfSends {
public:
    explicit ChainOfSends(std::vector<Hop> hops) : m_hops(std::move(hops)), m_windows(m_hops.size()) {}

    // Makes each hop's window, the main thread's with its controller `mains`.
    void Make(Controller& mains)
    {
        for (std::size_t at = 0; at < m_hops.size(); ++at) {
            if (m_hops[at] == Hop::Main || m_hops[at] == Hop::Forker) {
                m_windows[at] = MakeMainWindow([this, at, &mains](int round) { PassOn(at, round, &mains); });
                if (m_hops[at] == Hop::Forker)
                    m_forkBeside = &mains;
            } else {
                m_threads.push_back(std::make_unique<HostThread>([this, at](HostThread& self) { Run(at, self); }));
                m_windows[at] = m_threads.back()->window();
            }
        }
    }
    // A worker's event, sent along.
    void Send(int code) { SendTo(m_windows.front(), code); }
    void Stop()
    {
        for (const auto& thread : m_threads)
            thread->Stop();
    }

private:
    void Run(std::size_t at, HostThread& self)
    {
        const Hop hop = m_hops[at];
        std::unique_ptr<Controller> own;
        if (hop != Hop::Relay) {
            own = std::make_unique<Controller>();
            g_failed = g_failed || !*own || !own->SetMandatoryValues();
        }
        AnswerOnThisThread([this, at, calling = own.get()](int round) { PassOn(at, round, calling); });
        self.Ready();
        if (hop == Hop::Waiting) {
            while (!self.Stopping())
                ReadDatabaseName(*own);
        } else {
            self.HandleMessagesUntilStopped();
        }
        AnswerOnThisThread({});
    }

    // The hop `at` answers: forks a child first when it is the main thread forking, then sends on
    // to the next hop or, the last, calls the module (an export and its own controller's method).
    void PassOn(std::size_t at, int round, Controller* own)
    {
        if (m_hops[at] == Hop::Forker)
            ForkAChildThatCalls(*m_forkBeside);
        if (at + 1 < m_windows.size()) {
            SendTo(m_windows[at + 1], round);
            return;
        }
        CallAnExport();
        if (own)
            ReadDatabaseName(*own);
    }

    const std::vector<Hop> m_hops;
    std::vector<Window> m_windows;
    std::vector<std::unique_ptr<HostThread>> m_threads;
    Controller* m_forkBeside = nullptr;
};

// ---------------------------------------------------------------- calls that wait in line

// On the thread holding the turn: the main thread calls (VqsOnIdle) and waits for the turn, first
// in line.
void LetTheMainThreadWaitInLine(int round)
{
    g_steps.Reach("main calls", round);
    g_steps.WaitFor("main calling", round);
    vqwin::WaitUntilThreadWaits(g_mainThread);
}

// The main thread's rounds: a call each, made when the thread holding the turn lets it.
void CallWhenLet(int rounds)
{
    for (int round = 1; round <= rounds; ++round) {
        g_steps.WaitFor("main calls", round);
        g_steps.Reach("main calling", round);
        g_calls.onIdle();
        g_steps.Reach("main returned", round);
    }
}

// Before a round of the worker that lets the main thread call: the main thread's call of the round
// before has returned. The door may let the worker's next call in before a call that has not
// waited long, and that call would wait for the main thread's next round.
void AfterTheMainThreadsCall(int round)
{
    if (round > 1)
        g_steps.WaitFor("main returned", round - 1);
}

// The WYR query callback of a worker generating round after round: `inside` at the first query
// of each round, on the worker holding the turn. Set before the worker's rounds.
class FirstQueryOfEachRound {
public:
    explicit FirstQueryOfEachRound(std::function<void(int round)> inside) : m_inside(std::move(inside))
    {
        g_query = [this](const char*) {
            if (m_asked < m_round) {
                m_asked = m_round;
                m_inside(m_round);
            }
            return 1;
        };
    }
    ~FirstQueryOfEachRound() { g_query = nullptr; }
    FirstQueryOfEachRound(const FirstQueryOfEachRound&) = delete;
    FirstQueryOfEachRound& operator=(const FirstQueryOfEachRound&) = delete;
    // The worker, as its round begins.
    void Begins(int round) { m_round = round; }

private:
    std::function<void(int round)> m_inside;
    int m_round = 0;
    int m_asked = 0;
};

// What the thread sent to answers: its call, asked for once the step `let` is reached; whether
// it returned meanwhile is recorded by WhileTheCallInsideRan.
void CallOnceLet(const char* let, int round)
{
    if (let)
        g_steps.WaitFor(let, round);
    g_steps.Reach("second asks", round);
    CallAnExport();
    g_steps.Reach("second returned", round);
}

// Inside a call that holds the turn: waits until the second thread's call waits for it (or has
// been let in and returned) and records which.
void WhileTheCallInsideRan(int round, DWORD secondThread)
{
    g_steps.WaitFor("second asks", round);
    vqwin::WaitUntilThreadWaits(secondThread);
    Record("while another call ran, the call of the thread sent to",
           g_steps.Reached("second returned", round) ? "returned" : "waited");
}

// The main thread's controller with its ends counted on the main thread.
class MainsGenerations {
public:
    MainsGenerations()
        : m_sink([this](LONG code, const char*) {
              NoteCallbackThread(g_mainThread);
              if (code == kLastEvent) {
                  ++m_ended;
                  ++g_generationsEnded;
              }
          })
    {
        g_failed = g_failed || !m_controller || !m_controller.Advise(&m_sink) || !m_controller.SetMandatoryValues();
    }
    void Generate()
    {
        const HRESULT answer = m_controller.Call("GenerateSystem", {"SYS1.NTGEN"});
        Record("GenerateSystem", hostprogram::AnswerText(answer));
        if (answer == S_OK) {
            ++m_started;
            ++g_generationsStarted;
        }
    }
    // Plays the generations started to their ends, handling the main thread's messages.
    void PlayToTheEnd()
    {
        if (m_ended >= m_started)
            return;
        PlayProgress(1, "Generating");
        PlayProgress(kLastEvent, "Generation finished");
        HandleMessagesUntil([this] { return m_ended >= m_started; });
    }

private:
    EventSink m_sink;
    Controller m_controller;
    std::atomic<int> m_ended{0};
    int m_started = 0;
};

// A worker generating round after round, `query` its WYR query callback, `beforeEach` told as each
// round begins.
std::thread StartGenerating(int rounds, FirstQueryOfEachRound& query, const std::function<void(int round)>& beforeEach)
{
    return std::thread([rounds, &query, beforeEach] {
        const auto begins = [&](int round) {
            if (beforeEach)
                beforeEach(round);
            query.Begins(round);
        };
        g_failed = g_failed || !GenerateRoundsTelling(rounds, [](LONG, const char*) {}, begins);
    });
}

// The host view's update callback, inside the main thread's step: `g_inStep` there, once a step.
std::function<void()> g_inStep;
void UpdateInStep(const char*, UINT, BOOL, BOOL)
{
    if (GetCurrentThreadId() == g_mainThread && g_inStep)
        std::exchange(g_inStep, {})();
}

} // namespace

int RunChainOfSends(int rounds, const std::string& path)
{
    std::vector<Hop> hops = HopsOf(path);
    if (hops.empty())
        return 2;
    g_answerSent = &AnswerOnItsThread;
    Controller mains;
    g_failed = !mains || !mains.SetMandatoryValues();
    ChainOfSends chain(std::move(hops));
    chain.Make(mains);
    std::atomic<bool> working{!g_failed};
    std::thread worker([&] {
        const auto sendAlong = [&chain](LONG code, const char*) { chain.Send(code); };
        if (working)
            g_failed = g_failed || !GenerateRoundsTelling(rounds, sendAlong);
        working = false;
    });
    while (working) {
        vqwin::PumpPending();
        g_calls.onIdle();
        poll(nullptr, 0, 1);
    }
    worker.join();
    chain.Stop();
    vqwin::PumpPending();
    return g_failed ? 4 : 0;
}

int RunChainWithNoEvent(int rounds)
{
    g_answerSent = &AnswerOnItsThread;
    const auto second = StartAnswering([](int round) { CallOnceLet(nullptr, round); });
    const Window main = MakeMainWindow([&second](int round) { SendTo(second->window(), round); });
    if (g_failed)
        return 4;
    std::thread sending = StartSendingAtEachRound(rounds, main);
    FirstQueryOfEachRound query([&second](int round) {
        LetTheMainThreadWaitInLine(round);
        g_steps.Reach("send", round);
        g_steps.WaitFor("second asks", round);
        vqwin::WaitUntilThreadWaits(second->window().thread);
    });
    std::thread worker = StartGenerating(rounds, query, &AfterTheMainThreadsCall);
    CallWhenLet(rounds);
    worker.join();
    sending.join();
    return g_failed ? 4 : 0;
}

int RunCallTakenInASend(int rounds)
{
    g_answerSent = &AnswerOnItsThread;
    MainsGenerations mains;
    const auto second = StartAnswering([](int round) {
        g_steps.Reach("send", round);
        CallOnceLet("main inside", round);
    });
    const Window main = MakeMainWindow([&mains](int) { mains.Generate(); });
    if (g_failed)
        return 4;
    std::thread sending = StartSendingAtEachRound(rounds, main);
    FirstQueryOfEachRound query([&second](int round) {
        g_steps.Reach("main inside", round);
        WhileTheCallInsideRan(round, second->window().thread);
    });
    for (int round = 1; round <= rounds; ++round) {
        query.Begins(round);
        SendTo(second->window(), round);
        mains.PlayToTheEnd();
    }
    sending.join();
    return g_failed ? 4 : 0;
}

int RunCallServedInASend(int rounds)
{
    g_answerSent = &AnswerOnItsThread;
    const HWND frame = hostprogram::OpenView(g_module, false, &UpdateInStep, &ViewMessage);
    g_failed = !frame;
    const auto second = StartAnswering([](int round) {
        g_steps.Reach("generate", round);
        CallOnceLet("main inside", round);
    });
    const Window main = MakeMainWindow([frame, &second](int round) {
        g_inStep = [round, &second] {
            g_steps.Reach("main inside", round);
            WhileTheCallInsideRan(round, second->window().thread);
        };
        g_calls.updateCommands(frame);
    });
    if (g_failed)
        return 4;
    FirstQueryOfEachRound query([main](int round) { SendTo(main, round); });
    std::thread worker = StartGenerating(rounds, query, [](int round) { g_steps.WaitFor("generate", round); });
    for (int round = 1; round <= rounds; ++round)
        SendTo(second->window(), round);
    worker.join();
    return g_failed ? 4 : 0;
}

int RunHandlerOfAPlainSend(int rounds)
{
    g_answerSent = &AnswerOnItsThread;
    const Window main = MakeMainWindow([](int round) {
        g_steps.Reach("main answers", round);
        g_steps.WaitFor("second returned", round);
    });
    if (g_failed)
        return 4;
    std::atomic<DWORD> secondThread{0};
    std::thread second([rounds, &secondThread] {
        secondThread = GetCurrentThreadId();
        for (int round = 1; round <= rounds; ++round)
            CallOnceLet("second calls", round);
    });
    std::thread sending = StartSendingAtEachRound(rounds, main);
    FirstQueryOfEachRound query([&secondThread](int round) {
        LetTheMainThreadWaitInLine(round);
        g_steps.Reach("second calls", round);
        g_steps.WaitFor("second asks", round);
        vqwin::WaitUntilThreadWaits(secondThread);
        g_steps.Reach("send", round);
        g_steps.WaitFor("main answers", round);
    });
    std::thread worker = StartGenerating(rounds, query, &AfterTheMainThreadsCall);
    CallWhenLet(rounds);
    worker.join();
    second.join();
    sending.join();
    return g_failed ? 4 : 0;
}

// The main thread's call, made while it answers a send of a thread that calls nothing, waits in
// line while a worker's call, holding the turn, sends to the main window: the worker's send waits
// in the main thread's queue, not answered, so the main thread's call is no part of the worker's.
// Once let in, the call waits in a way that answers what is sent to the main thread (`inner`).
class CallInAnotherSend {
public:
    explicit CallInAnotherSend(const std::string& inner) : m_inner(inner) {}

    bool Known() const { return m_inner == "relay" || m_inner == "modal-loop" || m_inner == "lock-box"; }

    int Run(int rounds)
    {
        // Of a business segment (PAYROLL) that another host's hold of SALES leaves free.
        if (m_inner == "lock-box")
            g_workersSet = "SYS3.NTGEN";
        m_frame = hostprogram::OpenView(g_module, false, &UpdateInStep, &ViewMessage);
        m_relay = StartAnswering([](int) {});
        m_main = MakeMainWindow([this](int round) { CallWhileTheWorkerSends(round); });
        if (g_failed || !m_frame)
            return 4;
        g_answerSent = [this](UINT message, WPARAM thread, LPARAM round) {
            if (message == kRoundMessage) {
                NoteCallbackThread(g_mainThread);
                Record("the worker's send", "answered");
                return LRESULT{1};
            }
            return AnswerOnItsThread(message, thread, round);
        };
        std::thread sending = StartSendingAtEachRound(rounds, m_main);
        FirstQueryOfEachRound query([this](int round) {
            g_steps.Reach("send", round);
            g_steps.WaitFor("main answers", round);
            g_steps.Reach("worker sends", round);
            SendToWindow(m_main.hwnd, kRoundMessage, 0, static_cast<LPARAM>(round));
        });
        std::atomic<bool> working{true};
        std::thread worker([&] {
            m_workerThread = GetCurrentThreadId();
            g_failed = g_failed || !GenerateRoundsTelling(rounds, [](LONG, const char*) {}, [&](int round) {
                           if (round > 1)
                               g_steps.WaitFor("main's call returned", round - 1);
                           query.Begins(round);
                       });
            working = false;
            PostThreadMessage(g_mainThread, WM_NULL, 0, 0);
        });
        HandleMessagesUntil([&] { return !working.load(); });
        worker.join();
        sending.join();
        m_relay->Stop();
        return g_failed ? 4 : 0;
    }

private:
    // What the main thread posts itself within its call, below the messages of the host's windows.
    static constexpr UINT kNestedMessage = WM_USER + 77;

    // The main thread answers the sender that calls nothing: once the worker is blocked in its
    // send to the main window, it calls the module.
    void CallWhileTheWorkerSends(int round)
    {
        g_steps.Reach("main answers", round);
        g_steps.WaitFor("worker sends", round);
        vqwin::WaitUntilThreadWaits(WorkerThread());
        if (m_inner == "lock-box") {
            m_mains.Generate();
        } else {
            g_inStep = [this] { WaitAnsweringSends(); };
            g_calls.updateCommands(m_frame);
        }
        g_steps.Reach("main's call returned", round);
    }

    void WaitAnsweringSends()
    {
        if (m_inner == "relay") {
            SendTo(m_relay->window(), 0);
            return;
        }
        // A loop of the host's own within the call, until it takes what it posted itself.
        PostThreadMessage(g_mainThread, kNestedMessage, 0, 0);
        MSG message;
        while (GetMessage(&message, nullptr, 0, 0) && message.message != kNestedMessage) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }

    DWORD WorkerThread() const { return m_workerThread.load(); }

    const std::string m_inner;
    HWND m_frame = nullptr;
    Window m_main;
    std::unique_ptr<HostThread> m_relay;
    MainsGenerations m_mains;
    std::atomic<DWORD> m_workerThread{0};
};

int RunCallInAnotherSend(int rounds, const std::string& inner)
{
    CallInAnotherSend way(inner);
    return way.Known() ? way.Run(rounds) : 2;
}

int EndInTheMiddleOfAChain(bool unload)
{
    g_answerSent = &AnswerOnItsThread;
    const Window main = MakeMainWindow([unload](int) { EndTheModule(unload); });
    const auto relay = StartAnswering([main](int round) { SendTo(main, round); });
    return GenerateOnceUntilTheModuleEnds([&relay](LONG code, const char*) { SendTo(relay->window(), code); });
}

} // namespace sendinghost
