// The order in which the sending host's calls get the module's turn: seven workers call beside
// another host's hold of SALES while the main thread steps in, each step asked for while a
// worker's call holds the turn in its lock box (see SendingHost.cpp, "order"), and waiting at the
// door before that call goes on: the main thread started the module, and goes first.
#include "SendingHost.h"

#include "win/Sync.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sendinghost {

namespace {

using hostprogram::Print;

constexpr int kSteadyWorkers = 4;
constexpr int kLateWorkers = 3;

// Numbers in the order things happened, whichever thread they happened on.
std::atomic<long long> g_moment{0};
long long Now() { return g_moment.fetch_add(1); }

// A worker's call: when it began and when it ended.
struct CallSpan {
    long long began;
    long long ended;
};

// A step of the main thread: when it was certainly waiting for the turn, and when it got it.
struct StepSpan {
    long long waiting = -1;
    long long admitted = -1;
};

// Workers that call once at each step of the main thread, let go as the main thread waits for
// the turn: their calls come after the step's, and wait behind a call that holds the turn. Their
// calls never wait for a lock, so that none of them holds the turn in the lock box.
class LateCallers {
public:
    explicit LateCallers(int workers) : m_threads(workers), m_let(workers, 0) {}

    // The worker `index`: waits until it is let make its next call; false once `stop` is set.
    bool NextCall(int index, int made, const std::atomic<bool>& stop)
    {
        std::unique_lock hold(m_guard);
        m_threads[index] = GetCurrentThreadId();
        ++m_parked;
        m_changed.wait(hold, [&] { return m_let[index] > made || stop; });
        --m_parked;
        return !stop;
    }
    void Stop()
    {
        const std::lock_guard hold(m_guard);
        m_changed.notify_all();
    }

    // Whether every worker waits to be let call (none is in a call of its own, nor making its
    // controller).
    bool AllWaiting()
    {
        const std::lock_guard hold(m_guard);
        return m_parked == static_cast<int>(m_threads.size());
    }

    // Lets each worker make its next call and returns once each waits for the turn.
    void LetCallAndWaitAtTheDoor()
    {
        std::vector<DWORD> threads;
        {
            const std::lock_guard hold(m_guard);
            for (int& let : m_let)
                ++let;
            m_changed.notify_all();
            threads = m_threads;
        }
        for (const DWORD thread : threads)
            vqwin::WaitUntilThreadWaits(thread);
    }

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    std::vector<DWORD> m_threads;
    std::vector<int> m_let;
    int m_parked = 0;
};

class MainThreadsSteps {
public:
    MainThreadsSteps(int steps, LateCallers& late) : m_left(steps), m_late(late) {}

    // On the thread of the lock box, while a worker's call holds the turn waiting for it: asks
    // the main thread for a step, when none is under way and steps remain, and returns once the
    // main thread waits at the door for it and the late callers wait behind it.
    void AskWhileTheTurnIsHeld()
    {
        {
            std::unique_lock hold(m_guard);
            if (m_underWay || m_left == 0 || !m_late.AllWaiting())
                return;
            m_underWay = true;
            m_wanted = true;
            m_changed.notify_all();
            m_changed.wait(hold, [&] { return m_calling; });
            m_calling = false;
        }
        vqwin::WaitUntilThreadWaits(g_mainThread);
        const long long waiting = Now();
        {
            const std::lock_guard hold(m_guard);
            m_spans.back().waiting = waiting;
        }
        // The step's thread started the module: no call that came after it gets the turn before it.
        m_late.LetCallAndWaitAtTheDoor();
    }

    // The main thread: waits until a step is asked for; false when none is left.
    bool Wanted()
    {
        std::unique_lock hold(m_guard);
        m_changed.wait(hold, [&] { return m_wanted || m_left == 0; });
        if (!m_wanted)
            return false;
        m_wanted = false;
        m_calling = true;
        m_spans.emplace_back();
        m_changed.notify_all();
        return true;
    }

    // Inside the step, on the main thread: the step has the turn.
    void Admitted()
    {
        if (!m_inStep)
            return;
        m_inStep = false;
        const long long admitted = Now();
        const std::lock_guard hold(m_guard);
        m_spans.back().admitted = admitted;
    }

    void Take(const std::function<void()>& step)
    {
        m_inStep = true;
        step();
        m_inStep = false;
        const std::lock_guard hold(m_guard);
        m_underWay = false;
        --m_left;
    }

    std::vector<StepSpan> Spans()
    {
        const std::lock_guard hold(m_guard);
        return m_spans;
    }

private:
    std::mutex m_guard;
    std::condition_variable m_changed;
    int m_left;
    LateCallers& m_late;
    bool m_underWay = false;
    bool m_wanted = false;
    bool m_calling = false;
    std::vector<StepSpan> m_spans;
    // The main thread's alone.
    bool m_inStep = false;
};

MainThreadsSteps* g_steps = nullptr;

// The host view's update callback, which runs inside the main thread's step.
void StepAdmittedUpdate(const char*, UINT, BOOL, BOOL)
{
    if (g_steps && GetCurrentThreadId() == g_mainThread)
        g_steps->Admitted();
}

using MethodCall = std::pair<const char*, std::vector<std::string>>;

// A call of the worker's controller, its span and answer recorded.
void CallAndNote(Controller& controller, const MethodCall& call, std::vector<CallSpan>& spans)
{
    CallSpan span{Now(), 0};
    const HRESULT answer = controller.Call(call.first, call.second);
    span.ended = Now();
    spans.push_back(span);
    Record(call.first, hostprogram::AnswerText(answer));
    TellProgress(std::string("call ") + call.first);
}

// A worker's calls: the six generation methods, round after round, until `stop`.
void GenerateInEveryWayUntil(const std::atomic<bool>& stop, std::vector<CallSpan>& spans)
{
    Controller controller;
    if (!controller || !controller.SetMandatoryValues())
        return;
    const MethodCall calls[] = {
        {"GenerateSystem", {"SYS1.NTGEN"}},         {"InstallGenerate", {"SYS1.NTGEN"}},
        {"GenerateAllReports", {"SYS1.NTGEN"}},     {"GenerateReports", {"SYS1.NTGEN", "*"}},
        {"GenerateReportGroups", {"SYS1.NTGEN", "*"}}, {"GenerateBundle", {"SYS1.NTGEN", "WEBALL"}}};
    while (!stop)
        for (const MethodCall& call : calls)
            CallAndNote(controller, call, spans);
}

// A late caller's calls, once at each step: the two generation methods that wait for no lock.
void GenerateWhenLet(int index, LateCallers& late, const std::atomic<bool>& stop, std::vector<CallSpan>& spans)
{
    Controller controller;
    if (!controller || !controller.SetMandatoryValues())
        return;
    const MethodCall calls[] = {{"InstallGenerate", {"SYS1.NTGEN"}}, {"GenerateBundle", {"SYS1.NTGEN", "WEBALL"}}};
    for (int made = 0; late.NextCall(index, made, stop); ++made)
        CallAndNote(controller, calls[made % 2], spans);
}

// How many of the workers' calls began after the main thread waited for a step and ended before
// the step got the turn: calls that overtook the step.
int Overtaken(const std::vector<StepSpan>& steps, const std::vector<std::vector<CallSpan>>& workers)
{
    int overtaken = 0;
    for (const StepSpan& step : steps)
        for (const std::vector<CallSpan>& calls : workers)
            for (const CallSpan& call : calls)
                if (call.began > step.waiting && call.ended < step.admitted)
                    ++overtaken;
    return overtaken;
}

} // namespace

int RunStepsBesideWorkers(int steps)
{
    const HWND frame = hostprogram::OpenView(g_module, false, &StepAdmittedUpdate, &ViewMessage);
    if (!frame)
        return 4;
    LateCallers late(kLateWorkers);
    MainThreadsSteps order(steps, late);
    g_steps = &order;
    g_user->inLockBox = [&order] { order.AskWhileTheTurnIsHeld(); };
    std::atomic<bool> stop{false};
    std::vector<std::vector<CallSpan>> spans(kSteadyWorkers + kLateWorkers);
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kSteadyWorkers; ++worker)
        workers.emplace_back([&stop, &calls = spans[worker]] { GenerateInEveryWayUntil(stop, calls); });
    for (int index = 0; index < kLateWorkers; ++index)
        workers.emplace_back([index, &late, &stop, &calls = spans[kSteadyWorkers + index]] {
            GenerateWhenLet(index, late, stop, calls);
        });
    for (int step = 1; order.Wanted(); ++step) {
        order.Take([frame] { g_calls.updateCommands(frame); });
        TellProgress("step " + std::to_string(step));
    }
    stop = true;
    late.Stop();
    for (std::thread& worker : workers)
        worker.join();
    const std::vector<StepSpan> taken = order.Spans();
    int unseen = 0;
    for (const StepSpan& step : taken)
        if (step.waiting < 0 || step.admitted < 0)
            ++unseen;
    Print("steps " + std::to_string(taken.size()) + " overtaken " + std::to_string(Overtaken(taken, spans)));
    Print("steps not seen " + std::to_string(unseen));
    return 0;
}

} // namespace sendinghost
