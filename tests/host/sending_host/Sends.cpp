// The sending host's threads hand work to each other's windows while they call the module: a
// worker's events and queries sent to the main window, the main thread's call sending to a
// worker's window, and the module's end in the middle of such a send.
#include "SendingHost.h"

#include "win/Sync.h"

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace sendinghost {

namespace {

HWND g_mainWindow = nullptr;

// ---------------------------------------------------------------- a worker sending to the main window

// The main thread's own controller, which the main window calls while it answers a send; null
// when it calls nothing.
Controller* g_mainsController = nullptr;

LRESULT AnswerOnMainWindow(UINT message, WPARAM, LPARAM)
{
    NoteCallbackThread(g_mainThread);
    if (g_mainsController) {
        CallAnExport();
        ReadDatabaseName(*g_mainsController);
    }
    return message == kQueryMessage ? 1 : 0;
}

// The WYR query callback, on the worker's thread: asks the main window (unless only the events
// are sent), whose answer is the callback's.
void AskTheMainWindow(Sent sent, DWORD worker)
{
    g_query = [sent, worker](const char* segment) {
        NoteCallbackThread(worker);
        if (sent == Sent::Events)
            return 1;
        return static_cast<int>(SendToWindow(g_mainWindow, kQueryMessage, 0, reinterpret_cast<LPARAM>(segment)));
    };
}

// A worker's rounds, its sink sending each event to the main window unless only the queries are.
void GenerateRounds(int rounds, Sent sent, std::atomic<bool>& failed)
{
    AskTheMainWindow(sent, GetCurrentThreadId());
    const auto toMainWindow = [sent](LONG code, const char* text) {
        if (sent != Sent::Query)
            SendToWindow(g_mainWindow, kEventMessage, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(text));
    };
    failed = !GenerateRoundsTelling(rounds, toMainWindow);
}

// One turn of the main thread's loop: its messages (unless it makes only its module calls), its
// idle call, a Refresh posted to its view now and then, and its command states.
void MainThreadsTurn(HWND frame, int turn, bool onlyModuleCalls)
{
    constexpr int kRefreshEvery = 8;
    if (!onlyModuleCalls)
        vqwin::PumpPending();
    g_calls.onIdle();
    if (!onlyModuleCalls && turn % kRefreshEvery == 0)
        g_calls.implementCommand(frame, hostprogram::kRefreshCommand);
    g_calls.updateCommands(frame);
    poll(nullptr, 0, 1);
}

// ---------------------------------------------------------------- the main thread sending to a worker

// The worker's rounds, each let go by the main thread's query callback: its call waits for the
// turn the main thread's call holds.
class WorkersRounds {
public:
    void Let(int round)
    {
        const std::lock_guard hold(m_guard);
        m_let = round;
        m_changed.notify_all();
    }
    // The worker: the next round let go, or 0 at the end.
    int Next(int done)
    {
        std::unique_lock hold(m_guard);
        m_changed.wait(hold, [&] { return m_let > done || m_over; });
        return m_let > done ? m_let : 0;
    }
    bool WasLet(int round)
    {
        const std::lock_guard hold(m_guard);
        return m_let >= round;
    }
    void Done(int round)
    {
        const std::lock_guard hold(m_guard);
        m_done = round;
        m_changed.notify_all();
    }
    void WaitDone(int round)
    {
        std::unique_lock hold(m_guard);
        m_changed.wait(hold, [&] { return m_done >= round; });
    }
    void End()
    {
        const std::lock_guard hold(m_guard);
        m_over = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    int m_let = 0;
    int m_done = 0;
    bool m_over = false;
};

WorkersRounds g_workersRounds;
HWND g_workersWindow = nullptr;
DWORD g_worker = 0;
std::atomic<int> g_mainsRound{0};
bool g_exitOnWorker = false;

LRESULT AnswerOnWorkersWindow(UINT, WPARAM, LPARAM)
{
    NoteCallbackThread(g_worker);
    if (g_exitOnWorker)
        std::exit(0);
    CallAnExport();
    return 1;
}

// The worker: its window and controller, then GetProperty at each round the main thread lets go.
void CallAtEachRound(std::atomic<bool>& ready, std::atomic<bool>& failed)
{
    g_worker = GetCurrentThreadId();
    g_workersWindow = MakeHostWindow("worker");
    Controller controller;
    failed = !g_workersWindow || !controller;
    ready = true;
    ready.notify_all();
    for (int round = 0; !failed && (round = g_workersRounds.Next(round)) != 0;) {
        ReadDatabaseName(controller);
        g_workersRounds.Done(round);
    }
}

// Inside the main thread's Generate System: the worker calls, and waits for the turn this call
// holds, while its window is sent the round.
int LetTheWorkerCallAndSendIt(const char*)
{
    NoteCallbackThread(g_mainThread);
    const int round = g_mainsRound.load();
    g_workersRounds.Let(round);
    return static_cast<int>(SendToWindow(g_workersWindow, kRoundMessage, static_cast<WPARAM>(round), 0));
}

// The main thread's controller tells the end of its generation on the main thread, which
// handles the generation's last event.
void CountEndsOnMainThread(LONG code, const char*)
{
    NoteCallbackThread(g_mainThread);
    if (code == kLastEvent)
        ++g_generationsEnded;
}

// ---------------------------------------------------------------- the module ends in a send

std::atomic<bool> g_unloaded{false};

// The worker: its controller's Generate System, each event its sink told to `tell`; then its
// messages until the module is unloaded.
void GenerateOnceTelling(const std::function<void(LONG code, const char* text)>& tell, std::atomic<DWORD>& worker,
                         std::atomic<bool>& failed)
{
    worker = GetCurrentThreadId();
    EventSink sink([self = GetCurrentThreadId(), &tell](LONG code, const char* text) {
        NoteCallbackThread(self);
        tell(code, text);
    });
    Controller controller;
    if (!controller || !controller.Advise(&sink) || !controller.SetMandatoryValues()) {
        failed = true;
        return;
    }
    Record("GenerateSystem", hostprogram::AnswerText(controller.Call("GenerateSystem", {"SYS1.NTGEN"})));
    HandleMessagesUntil([] { return g_unloaded.load(); });
}

} // namespace

bool GenerateRoundsTelling(int rounds, const std::function<void(LONG code, const char* text)>& tell,
                           const std::function<void(int round)>& beforeEach)
{
    const DWORD worker = GetCurrentThreadId();
    std::atomic<int> ended{0};
    EventSink sink([&](LONG code, const char* text) {
        NoteCallbackThread(worker);
        tell(code, text);
        if (code == kLastEvent) {
            ++ended;
            ++g_generationsEnded;
        }
    });
    Controller controller;
    if (!controller || !controller.Advise(&sink) || !controller.SetMandatoryValues(g_workersSet))
        return false;
    for (int round = 1, started = 0; round <= rounds; ++round) {
        if (beforeEach)
            beforeEach(round);
        const HRESULT answer = controller.Call("GenerateSystem", {g_workersSet});
        Record("GenerateSystem", hostprogram::AnswerText(answer));
        TellProgress("generation " + std::to_string(round));
        if (answer != S_OK)
            continue;
        ++started;
        ++g_generationsStarted;
        PlayProgress(1, "Generating");
        PlayProgress(kLastEvent, "Generation finished");
        HandleMessagesUntil([&] { return ended >= started; });
    }
    return true;
}

int RunGenerationsSendingToMain(int rounds, Sent sent)
{
    const HWND frame = hostprogram::OpenView(g_module, true, &NoViewUpdate, &ViewMessage);
    g_mainWindow = MakeHostWindow("main");
    Controller mains;
    if (!frame || !g_mainWindow || !mains || !mains.SetMandatoryValues())
        return 4;
    const bool onlyModuleCalls = sent == Sent::Both;
    if (onlyModuleCalls)
        g_mainsController = &mains;
    g_answerSent = &AnswerOnMainWindow;
    std::atomic<bool> working{true};
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        GenerateRounds(rounds, sent, failed);
        working = false;
    });
    for (int turn = 0; working; ++turn)
        MainThreadsTurn(frame, turn, onlyModuleCalls);
    worker.join();
    vqwin::PumpPending();
    return failed ? 4 : 0;
}

int RunMainSendingToWorker(int rounds)
{
    EventSink ends(&CountEndsOnMainThread);
    Controller mains;
    if (!mains || !mains.Advise(&ends) || !mains.SetMandatoryValues())
        return 4;
    g_answerSent = &AnswerOnWorkersWindow;
    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
    std::thread worker(&CallAtEachRound, std::ref(ready), std::ref(failed));
    ready.wait(false);
    g_query = &LetTheWorkerCallAndSendIt;
    for (int round = 1; !failed && round <= rounds; ++round) {
        g_mainsRound = round;
        const HRESULT answer = mains.Call("GenerateSystem", {"SYS1.NTGEN"});
        if (g_exitOnWorker) {
            // The process ends on the worker: the main thread stays out of its way.
            for (;;)
                pause();
        }
        Record("GenerateSystem", hostprogram::AnswerText(answer));
        TellProgress("main thread's generation " + std::to_string(round));
        if (answer == S_OK) {
            ++g_generationsStarted;
            PlayProgress(kLastEvent, "Generation finished");
            vqwin::PumpPending();
        }
        if (g_workersRounds.WasLet(round))
            g_workersRounds.WaitDone(round);
    }
    g_workersRounds.End();
    worker.join();
    return failed ? 4 : 0;
}

int EndInTheMiddleOfASend(const std::string& how)
{
    if (how == "exit-on-worker") {
        g_exitOnWorker = true;
        return RunMainSendingToWorker(1);
    }
    const bool unload = how == "unload";
    g_mainWindow = MakeHostWindow("main");
    if (!g_mainWindow)
        return 4;
    g_answerSent = [unload](UINT, WPARAM, LPARAM) {
        EndTheModule(unload);
        return LRESULT{0};
    };
    return GenerateOnceUntilTheModuleEnds([](LONG code, const char* text) {
        SendToWindow(g_mainWindow, kEventMessage, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(text));
    });
}

void EndTheModule(bool unload)
{
    if (!unload)
        std::exit(0);
    if (!g_unloaded.exchange(true)) {
        dlclose(g_module);
        hostprogram::Print("unloaded");
    }
}

int GenerateOnceUntilTheModuleEnds(const std::function<void(LONG code, const char* text)>& tell)
{
    std::atomic<bool> failed{false};
    std::atomic<DWORD> worker{0};
    std::thread generating([&] { GenerateOnceTelling(tell, worker, failed); });
    // Only module calls: the main thread answers what is sent to it while it waits for the turn.
    while (!g_unloaded && !failed) {
        g_calls.onIdle();
        poll(nullptr, 0, 1);
    }
    if (worker)
        PostThreadMessage(worker, WM_NULL, 0, 0);
    generating.join();
    return failed ? 4 : 0;
}

} // namespace sendinghost
