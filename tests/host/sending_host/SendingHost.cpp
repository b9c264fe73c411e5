// A host in a process of its own whose threads hand work to each other by sending to their
// windows while they call the module, as a host's threads do: it loads the module (libvqsys.so,
// named by $VQSYS), opens a session of the user SENDER on the repository its second argument
// names, makes its main window (a window of the host's own, on the main thread) and works as its
// first argument says, its third giving the rounds:
//   events   a worker makes its own controller, advises a sink that sends each event to the main
//            window, sets SYS1.NTGEN's mandatory values and calls Generate System round after
//            round, each generation played to its end (progress 1, then 3) and its events handled
//            by the worker's message loop; the main thread meanwhile handles its messages and
//            calls VqsOnIdle, Refresh (of its system view) and VqsUpdateCommands, turn after turn.
//   query    the same, the sink sending nothing: the WYR query callback, which Generate System
//            asks twice (as its start checks the business segment, and as the synchronisation
//            after the client's start takes it), sends the query to the main window, whose
//            answer (yes) is the callback's.
//   calling  both sent; the main thread's loop makes only its module calls (VqsOnIdle,
//            VqsUpdateCommands), so that it answers each send while it waits for its own, and
//            the main window, answering, calls an export (IsTestDll) and GetProperty of a
//            controller of the main thread's own.
//   to-worker  the other way round: the main thread's controller calls Generate System round
//            after round, and the WYR query callback, inside that call, lets a worker call
//            GetProperty of its own controller and sends the round to the worker's window; the
//            worker's window, answering, calls IsTestDll.
// Once every round is done the host prints what it counted and what was answered, a line each,
// then "done"; it reads a line and returns:
//   "generations G ended E" (the generations started and the ends their controllers told),
//   "sends S answered A" (what the host's threads sent to each other's windows, and how much of
//   it the window's own thread answered), "callbacks on another thread N" (events and queries
//   that came on a thread other than that of the call that caused them), then each answer
//   ("GenerateSystem 0x00000000", "IsTestDll 1 ...", "GetProperty 0x00000000 SALESDB").
// Chains of sends whose last thread calls the module, and calls that wait in line though the
// thread that sent to theirs is in the module or at its door (Chains.cpp):
//   chain    a worker's controller generates round after round, its sink sending each event along
//            the chain its fourth argument names, thread after thread ("relay-main": to a relay,
//            which sends it to the main window), each blocked in its send while the next answers:
//            main (the main thread, looping VqsOnIdle and its messages), forker (the main thread
//            forking a child first, whose calls must answer as a child's and which ends by itself,
//            every second one after unloading the module: "child ..."), relay (a thread that calls
//            nothing), caller (a thread handling its messages) and waiting (a thread calling
//            GetProperty of its own controller over and over, so that it answers only at the door).
//            The last calls IsTestDll and GetProperty of its own controller.
//   no-event  a worker's Generate System, in its WYR query callback, holds the turn until the main
//            thread waits at the door (VqsOnIdle), a thread that calls nothing has sent to the main
//            window, whose handler sends to a second thread's window, and that window's call
//            (IsTestDll) waits at the door too; then the worker's call goes on and leaves.
//   taken-in-a-send  the main thread sends to a second thread's window, outside any call; that
//            window lets a thread that calls nothing send to the main window, which, answering,
//            calls Generate System of the main thread's controller; its WYR query callback waits
//            until the second thread's call (IsTestDll) waits at the door or has returned.
//   served-in-a-send  the same, but a worker's Generate System sends from its WYR query callback
//            to the main window while the main thread is in its send, and the main window calls
//            VqsUpdateCommands of the host view, whose update callback waits as above.
//            Both print "while another call ran, the call of the thread sent to waited" (or
//            "returned").
//   plain-send  a worker's Generate System, in its WYR query callback, holds the turn until the
//            main thread waits at the door (VqsOnIdle), a second thread waits there behind it
//            (IsTestDll) and a thread that calls nothing has sent to the main window, whose handler
//            waits until the second thread's call has returned.
//   in-another-send  a thread that calls nothing sends to the main window at each round of a
//            worker's Generate System, whose WYR query callback, holding the turn, sends to the main
//            window too while the main thread answers the first send; the main thread, once the
//            worker is blocked in its send, calls the module: VqsUpdateCommands of its host view,
//            whose update callback sends to a relay thread (fourth argument "relay") or runs a
//            message loop of its own ("modal-loop"), or Generate System of SYS1.NTGEN beside another
//            host's hold of SALES, which waits in its lock box ("lock-box"; the worker generates
//            SYS3.NTGEN then). The call waits in line and answers the worker's send at the door:
//            "the worker's send answered".
// The ways the host ends in the middle of such a send, the first argument "end", the third 1
// and the fourth the way:
//   unload        a worker's controller calls Generate System once, its sink sending each event
//                 to the main window, while the main thread's loop makes only VqsOnIdle calls;
//                 the main window, answering the first event while the main thread waits for
//                 the turn, unloads the module: "unloaded", a line read, then the counts, the
//                 answers and "done", a line read, and the host returns;
//   exit-on-main  the same, but the main window calls exit(0);
//   exit-on-worker (to-worker) the worker's window, answering the first round while the worker
//                 waits for the turn, calls exit(0);
//   unload-in-chain, exit-in-chain  as unload and exit-on-main, the worker's sink sending each
//                 event to a relay that calls nothing, which sends it on to the main window;
//   unload-in-served-call, exit-in-served-call  a worker's WYR query sends to a thread whose
//                 handler's Generate System runs as a part of the worker's call and, in its own
//                 query, sends to a thread that takes nothing; then the main thread unloads the
//                 module, or a thread that calls nothing calls exit(0);
//   exit-beside-sends, return-beside-sends, unload-beside-sends, exit-in-handler-beside-sends
//                 two threads that call nothing send to the main window over and over, its system
//                 view open; once it answered three, the main thread calls exit(0), returns from
//                 main, unloads the module, or the handler of the third calls exit(0). The handler
//                 calls IsTestDll, GetProperty and Generate System if it runs after that, each
//                 answer on a line of its own ("after the end began: IsTestDll 0").
// Two more:
//   order    seven workers, each with a controller of its own, beside another host's hold of
//            SALES (the user cancels every lock box): four loop the six generation methods of
//            SYS1.NTGEN, and three make one call at each step of the main thread (Install
//            Generate or Generate Bundle, which wait for no lock). As a worker's call waits in
//            its lock box, holding the module's turn, the user's box asks the main thread for a
//            step (VqsUpdateCommands of its host view), waits until the main thread waits for
//            the turn, lets the three make their calls, waits until each waits for the turn too,
//            and cancels the box. The host view's update callback, which runs inside the step,
//            tells when the step got the turn. Rounds: the main thread's steps. It prints
//            "steps K overtaken N" (N: the workers' calls that began after the main thread
//            waited for its step and ended before the step got the turn) and "steps not seen U"
//            (steps whose wait or turn the host did not see).
//   fork     eight workers loop their controllers' calls (Send Generate Signal with no
//            generation, whose failure loads its text, and a Generate System of a system no
//            repository has), and another thread of the host reads a text of the resource library
//            over and over, while the main thread forks child after child (rounds: how many).
//            Each child calls VqsPrepareForTransaction and GetProperty of the main thread's
//            controller, tells the parent what they answered (recorded as "child
//            VqsPrepareForTransaction 0 GetProperty 0x... TEXT") and ends with exit(127), every
//            second one after unloading the module. The host waits for each child 30 seconds at
//            the most (killing one still there, and saying so), prints "child K ended by itself"
//            as each does, forks no more after a child that did not end by itself with 127, and
//            prints "children N ended-by-themselves M".
// It ends with 0; any other code is its own failure: 2 a wrong call, 3 a module that does not
// load, 4 no session, controller, view or window.
#include "SendingHost.h"

#include "vqclient/VqcControlWindow.h"
#include "win/CallsRunning.h"
#include "win/Sync.h"
#include "win/Window.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace sendinghost {

ModuleCalls g_calls;
void* g_module = nullptr;
DWORD g_mainThread = 0;
std::atomic<int> g_generationsStarted{0};
std::atomic<int> g_generationsEnded{0};
// Never destroyed: the lock thread asks it until the module's end, after the host's statics go.
User* g_user = new User;
std::function<LRESULT(UINT message, WPARAM, LPARAM)> g_answerSent;
std::function<int(const char* segment)> g_query;
std::string g_workersSet = "SYS1.NTGEN";

namespace {

using hostprogram::Find;
using hostprogram::Print;

constexpr char kHostWindowClass[] = "SendingHostWindow";

std::mutex g_answersGuard;
std::map<std::string, std::set<std::string>> g_answers;
std::atomic<int> g_sends{0};
std::atomic<int> g_answered{0};
std::atomic<int> g_callbacksOffThread{0};

void PrintAnswers()
{
    const std::lock_guard hold(g_answersGuard);
    for (const auto& [what, answers] : g_answers)
        for (const std::string& answer : answers)
            Print(what + " " + answer);
}

void PrintCounts()
{
    // Kept by the window system from what the threads did: a thread that began to run a call of
    // the host in the module while another thread ran one.
    Print("calls run at once " + std::to_string(vqwin::TimesCallsRanAtOnce()));
    Print("generations " + std::to_string(g_generationsStarted.load()) + " ended " +
          std::to_string(g_generationsEnded.load()));
    Print("sends " + std::to_string(g_sends.load()) + " answered " + std::to_string(g_answered.load()));
    Print("callbacks on another thread " + std::to_string(g_callbacksOffThread.load()));
}

class HostWindowProcedure : public vqwin::ClassProcedure {
public:
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < WM_APP || !g_answerSent)
            return DefWindowProc(hwnd, message, wParam, lParam);
        ++g_answered;
        return g_answerSent(message, wParam, lParam);
    }
};

std::unique_ptr<vqwin::ClassProcedure> MakeHostWindowProcedure() { return std::make_unique<HostWindowProcedure>(); }

int OnWyrQuery(const char* segment) { return g_query ? g_query(segment) : 1; }
void OnWyrNotify(const char*) {}
void OnWyrLog(int, const char* level, const char* text) { std::fprintf(stderr, "log: %s %s\n", level, text); }

void ReadLine()
{
    std::string line;
    std::getline(std::cin, line);
}

// Finds the exports the host calls: whether it found each.
bool FindCalls()
{
    g_calls.onIdle = Find<void (*)()>(g_module, "VqsOnIdle");
    g_calls.updateCommands = Find<void (*)(HWND)>(g_module, "VqsUpdateCommands");
    g_calls.implementCommand = Find<void (*)(HWND, UINT)>(g_module, "VqsImplementCommandID");
    g_calls.prepare = Find<BOOL (*)(const char*, int)>(g_module, "VqsPrepareForTransaction");
    g_calls.isTestDll = Find<int (*)(char*)>(g_module, "IsTestDll");
    return g_calls.onIdle && g_calls.updateCommands && g_calls.implementCommand && g_calls.prepare &&
           g_calls.isTestDll;
}

// Loads the module, installs the user and the clock, opens the session of SENDER and registers
// the WYR callbacks: 0, else the host's code of failure.
int LoadAndOpen(const char* repository)
{
    const char* modulePath = std::getenv("VQSYS");
    g_module = modulePath ? dlopen(modulePath, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!g_module)
        return 3;
    vqui::InstallUiDriver(g_user);
    // A generation's start pause and a lock wait's retries take no seconds of the day.
    hostprogram::InstallClockMovedBySleeps();
    vqwin::RegisterWindowClass(kHostWindowClass, &MakeHostWindowProcedure);
    g_mainThread = GetCurrentThreadId();
    using RegisterWyr = void (*)(int (*)(const char*), void (*)(const char*), void (*)(int, const char*, const char*));
    auto registerWyr = Find<RegisterWyr>(g_module, "VqsRegisterWYRCallBack");
    if (!FindCalls() || !registerWyr || !hostprogram::OpenSession(g_module, repository, "SENDER"))
        return 4;
    registerWyr(&OnWyrQuery, &OnWyrNotify, &OnWyrLog);
    return 0;
}

// The ways that take only their rounds, by their first argument.
const std::map<std::string, int (*)(int rounds)>& WaysOfRounds()
{
    static const std::map<std::string, int (*)(int)> ways = {
        {"events", [](int rounds) { return RunGenerationsSendingToMain(rounds, Sent::Events); }},
        {"query", [](int rounds) { return RunGenerationsSendingToMain(rounds, Sent::Query); }},
        {"calling", [](int rounds) { return RunGenerationsSendingToMain(rounds, Sent::Both); }},
        {"to-worker", &RunMainSendingToWorker},
        {"order", &RunStepsBesideWorkers},
        {"fork", &ForkBesideCallingWorkers},
        {"no-event", &RunChainWithNoEvent},
        {"taken-in-a-send", &RunCallTakenInASend},
        {"served-in-a-send", &RunCallServedInASend},
        {"plain-send", &RunHandlerOfAPlainSend}};
    return ways;
}

bool IsEndInAChain(const std::string& end) { return end == "unload-in-chain" || end == "exit-in-chain"; }
bool IsEndInAServedCall(const std::string& end)
{
    return end == "unload-in-served-call" || end == "exit-in-served-call";
}
bool IsEndBesideSends(const std::string& end)
{
    return end == "exit-beside-sends" || end == "return-beside-sends" || end == "unload-beside-sends" ||
           end == "exit-in-handler-beside-sends";
}

int Run(const std::string& how, int rounds, const std::string& end)
{
    if (const auto way = WaysOfRounds().find(how); way != WaysOfRounds().end())
        return way->second(rounds);
    if (how == "chain")
        return RunChainOfSends(rounds, end);
    if (how == "in-another-send")
        return RunCallInAnotherSend(rounds, end);
    if (IsEndInAChain(end))
        return EndInTheMiddleOfAChain(end == "unload-in-chain");
    if (IsEndInAServedCall(end))
        return EndInTheMiddleOfAServedCall(end == "unload-in-served-call");
    if (IsEndBesideSends(end))
        return EndBesideSends(end);
    return EndInTheMiddleOfASend(end);
}

bool Known(const std::string& how, const std::string& end)
{
    if (how == "end")
        return end == "unload" || end == "exit-on-main" || end == "exit-on-worker" || IsEndInAChain(end) ||
               IsEndInAServedCall(end) || IsEndBesideSends(end);
    if (how == "chain" || how == "in-another-send")
        return !end.empty();
    return WaysOfRounds().count(how) != 0;
}

} // namespace

void Record(const std::string& what, const std::string& answer)
{
    const std::lock_guard hold(g_answersGuard);
    g_answers[what].insert(answer);
}

void ReadDatabaseName(Controller& controller)
{
    VARIANT value;
    const HRESULT got = controller.Call("GetProperty", {kDatabaseName}, &value);
    Record("GetProperty", hostprogram::AnswerText(got) + (SUCCEEDED(got) ? " " + std::string(value.bstrVal) : ""));
}

void CallAnExport()
{
    char text[256] = {};
    const int answer = g_calls.isTestDll(text);
    Record("IsTestDll", std::to_string(answer) + " " + text);
}

void TellProgress(const std::string& what) { hostprogram::Print("progress " + what); }

vqui::UiAction User::NextAction(const vqui::UiEvent& event)
{
    if (event.kind == vqui::EventKind::Dialog && event.templateId == hostprogram::kLockProgressDialog) {
        if (inLockBox)
            inLockBox();
        return vqui::UiAction::Press(IDCANCEL);
    }
    if (event.kind == vqui::EventKind::Dialog)
        Record("dialog", std::to_string(event.templateId));
    else if (event.kind == vqui::EventKind::MessageBox)
        Record("box", event.text.GetString());
    return vqui::UiAction::End(event.kind == vqui::EventKind::MessageBox ? IDOK : IDCANCEL);
}

HWND MakeHostWindow(const char* name)
{
    return CreateWindowEx(0, kHostWindowClass, name, WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                          nullptr);
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_sends;
    return SendMessage(window, message, wParam, lParam);
}

void HandleMessagesUntil(const std::function<bool()>& done)
{
    MSG message;
    while (!done() && GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

void PlayProgress(int code, const char* text)
{
    if (HWND client = FindWindowEx(nullptr, nullptr, nullptr, kVqcControlWindowName))
        SendMessage(client, WM_VQC_PLAY_PROGRESS, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(text));
}

HRESULT EventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch))
        return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    return S_OK;
}

HRESULT EventSink::Invoke(DISPID, LCID, WORD, DISPPARAMS* params, VARIANT*)
{
    if (!params || params->cArgs != 2)
        return DISP_E_BADPARAMCOUNT;
    m_handle(params->rgvarg[1].lVal, params->rgvarg[0].bstrVal.GetString());
    return S_OK;
}

void NoteCallbackThread(DWORD expected)
{
    if (GetCurrentThreadId() != expected)
        ++g_callbacksOffThread;
}

int ViewMessage(const char*, const char*) { return 1; }
void NoViewUpdate(const char*, UINT, BOOL, BOOL) {}

} // namespace sendinghost

int main(int argc, char** argv)
{
    using namespace sendinghost;
    if (argc < 4 || argc > 5 || std::atoi(argv[3]) <= 0)
        return 2;
    const std::string how = argv[1];
    const std::string end = argc > 4 ? argv[4] : "";
    if (!Known(how, end))
        return 2;
    if (const int failure = LoadAndOpen(argv[2]))
        return failure;
    if (const int failure = Run(how, std::atoi(argv[3]), end))
        return failure;
    if (how == "end") {
        // After the unload: the test looks at the store while the process lives.
        ReadLine();
    }
    PrintCounts();
    PrintAnswers();
    hostprogram::Print("done");
    ReadLine();
    return 0;
}
