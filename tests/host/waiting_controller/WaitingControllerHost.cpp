// A host in a process of its own whose thread waits inside the module as the host ends: it loads
// the module (libvqsys.so, named by $VQSYS), opens a session of the user WAITER on the repository
// its second argument names, and on a thread of its own asks an automation controller for
// Generate System of SYS1 (NTGEN), which waits with the lock-progress box for what another
// session holds. Once the box shows it prints "lock-wait" and reads a line; then it ends as its
// first argument says, the controller alive and the thread still waiting:
//   unload   unloads the module, prints "unloaded", reads a line and returns from main;
//   return   returns from main;
//   exit     another thread of its own calls exit().
// With "started" nobody holds anything: Generate System starts at once on the main thread, which
// prints "started" and, after its line, returns from main without reading a message (the
// generation's first progress event still waits for the controller's window).
// A third argument opens a view on the main thread first, "host" or "system", and the thread
// then makes its own controller, as a host's worker does. A fourth says when the host ends:
//   lock-wait  as above, once the box shows;
//   call       as soon as the thread has made its call: the thread prints "calling" as it calls.
// A fifth, "pumping", has the main thread handle its messages while it waits for its line, as
// a host's message loop does; otherwise it handles none. After an unload the host prints what
// the call answered ("answered 0x80004004"), once the thread is back.
// Three more ways have the main thread call while the worker's call is inside the module, or end:
//   host-steps  once the worker's call waits in the box, the line read, the main thread prints
//               "preparing" and, as a host does in its transaction, prepares SALES (kind 0),
//               renames the report DAILY to DAILY2 and fails the transaction, the user cancelling
//               every later wait in the box (the generation the worker started holds SALES); it
//               prints what the prepare and the rename answered ("steps P R") and, once the
//               worker is back, what its call answered; then it reads a line and returns.
//   exit-beside-main  the main thread is inside the module, where the third argument says, and
//               a worker that reads the line then calls exit():
//                 generate  its own Generate System, on its own controller, in the lock-progress
//                           box of the generation's synchronisation ("lock-wait");
//                 refresh   the host view's Refresh, with the system view open beside it, in the
//                           lock-progress box of the Refresh's read locks ("lock-wait");
//                 dialog    the host view's Add Host wizard, which waits for its user ("dialog").
//               With a fourth argument "waiting", another worker first makes a controller of its
//               own and calls Generate System, printing "calling", so that it waits for the main
//               thread's call as the host ends.
//   exit-on-main  as exit with the host view, the worker's call waiting in the box: the main
//               thread itself calls exit().
// Two more have one thread's call wait while another thread's call is inside the module:
//   turn-waits FIRST  FIRST's call waits for its user while the other thread's call waits for the
//               turn (see WaitBesideUsersWait): the main thread's Generate System in the lock
//               box ("main-box"), a worker's ("worker-box"), or the Find dialog of the main
//               thread's system view ("main-dialog"); then the user cancels every wait.
//   unload-beside-waiting  a worker's Generate System waits in the box; after a line another
//               worker calls Generate System ("calling") and waits for the turn; after another
//               line the module is unloaded, and both calls' answers are printed as they come back.
// Each ends with 0; any other code is its own failure: 2 a wrong call, 3 a module that does not
// load, 4 no session or controller (or a mandatory value refused), 6 a generation not started, 7 no view.
#include "host_program/HostProgram.h"

#include "win/Messages.h"
#include "win/Sync.h"
#include "win/UiDriver.h"

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using hostprogram::CallMethod;
using hostprogram::Find;
using hostprogram::Print;

constexpr UINT kFindDialog = 143;
constexpr UINT kFindCommand = 57636;
constexpr UINT kAddHostCommand = 32783;

// The box's first showing is told once; the box waits, as a user who lets it. So does another
// dialog, sheet or wizard while `waitInDialogs`, its first showing told as "dialog".
class LockWaitTeller : public vqui::UiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        const bool held = event.kind == vqui::EventKind::Dialog &&
                          (event.templateId == hostprogram::kLockProgressDialog ||
                           (holdFind && event.templateId == kFindDialog));
        if (held && answerEveryWait)
            return vqui::UiAction::Press(IDCANCEL);
        if (held) {
            if (!m_told.exchange(true)) {
                constexpr char kLine[] = "lock-wait\n";
                (void)!write(STDOUT_FILENO, kLine, sizeof kLine - 1);
            } else if (cancelLaterWaits) {
                return vqui::UiAction::Press(IDCANCEL);
            }
            return vqui::UiAction::Wait();
        }
        const bool modal = event.kind == vqui::EventKind::Dialog || event.kind == vqui::EventKind::PropertySheet ||
                           event.kind == vqui::EventKind::Wizard;
        if (modal && waitInDialogs) {
            if (!m_toldDialog.exchange(true)) {
                constexpr char kLine[] = "dialog\n";
                (void)!write(STDOUT_FILENO, kLine, sizeof kLine - 1);
            }
            return vqui::UiAction::Wait();
        }
        return vqui::UiAction::End(event.kind == vqui::EventKind::MessageBox ? IDOK : IDCANCEL);
    }

    // The user cancels every wait after the first (the host's own steps wait for the generation
    // the worker started).
    std::atomic<bool> cancelLaterWaits{false};
    // The Find dialog waits for its user as the lock box does, told as "lock-wait" when first.
    std::atomic<bool> holdFind{false};
    // The user answers every wait now, the first included, by its Cancel.
    std::atomic<bool> answerEveryWait{false};
    std::atomic<bool> waitInDialogs{false};

private:
    std::atomic<bool> m_told{false};
    std::atomic<bool> m_toldDialog{false};
};

// Never destroyed: the lock thread asks it until the module's end, after the host's statics go.
LockWaitTeller* g_teller = new LockWaitTeller;
// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controller = nullptr;
// The frame of the view the host opened.
HWND g_viewFrame = nullptr;
// What the thread's Generate System answered, once it is back.
std::atomic<HRESULT> g_answer{S_FALSE};

HRESULT Call(const char* method, const std::vector<std::string>& arguments)
{
    return CallMethod(g_controller, method, arguments);
}

// A controller of the calling thread with the mandatory values set: null when refused.
IDispatch* NewController()
{
    CoInitialize(nullptr);
    CLSID clsid{};
    void* object = nullptr;
    if (FAILED(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
        return nullptr;
    auto* controller = static_cast<IDispatch*>(object);
    return hostprogram::SetMandatoryValues(controller) ? controller : nullptr;
}

bool MakeController()
{
    g_controller = NewController();
    return g_controller != nullptr;
}

void ViewUpdated(const char*, UINT, BOOL, BOOL) {}
int ViewMessage(const char*, const char*) { return 1; }

// The view the host opens on its main thread, in a window of its own: its frame, or null.
HWND OpenView(void* module, const std::string& view)
{
    g_viewFrame = hostprogram::OpenView(module, view == "system", &ViewUpdated, &ViewMessage);
    return g_viewFrame;
}

// A worker of the host: its own controller, the mandatory values, then Generate System.
void GenerateOnOwnController(bool tellCall)
{
    if (!MakeController()) {
        Print("no controller");
        return;
    }
    if (tellCall)
        Print("calling");
    g_answer.store(Call("GenerateSystem", {"SYS1.NTGEN"}));
}

// The host's next line; the main thread handles its messages meanwhile when `pumping`.
void ReadLine(bool pumping)
{
    std::string line;
    if (!pumping) {
        std::getline(std::cin, line);
        return;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    for (;;) {
        vqwin::PumpPending();
        if (poll(&input, 1, 10) != 0)
            break;
    }
    for (char c = 0; read(STDIN_FILENO, &c, 1) == 1 && c != '\n';) {
    }
}

void PrintAnswer()
{
    char answer[32];
    std::snprintf(answer, sizeof answer, "answered 0x%08x", static_cast<unsigned>(g_answer.load()));
    Print(answer);
}

// The host's own transaction, its steps made while the worker's call is inside the module.
void TakeHostsStepsBesideTheWorker(void* module)
{
    auto prepare = Find<int (*)(const char*, int)>(module, "VqsPrepareForTransaction");
    auto rename = Find<int (*)(const char*, const char*, const char*, const char*)>(module, "VqsRename");
    auto failed = Find<void (*)()>(module, "VqsTransactionFailed");
    Print("preparing");
    const int prepared = prepare("SALES", 0);
    const int renamed = rename("LSEREPORT", "DAILY2", "DAILY", "SALES");
    failed();
    Print(("steps " + std::to_string(prepared) + " " + std::to_string(renamed)).c_str());
}

// The process ends by exit() on a worker while the main thread's call is inside the module
// (`where`); another worker's call may wait for the main thread's meanwhile.
int ExitBesideMainThreadsCall(void* module, const std::string& where, bool workerWaiting)
{
    const HWND hostView = OpenView(module, "host");
    if (!hostView || (where == "refresh" && !OpenView(module, "system")))
        return 7;
    if (where == "generate" && !MakeController())
        return 4;
    g_teller->waitInDialogs = where == "dialog";
    std::thread([workerWaiting] {
        ReadLine(false);
        if (workerWaiting) {
            // Its controller's making waits for the main thread's call already.
            Print("calling");
            std::thread(&GenerateOnOwnController, false).detach();
            ReadLine(false);
        }
        std::exit(0);
    }).detach();
    if (where == "generate") {
        g_answer.store(Call("GenerateSystem", {"SYS1.NTGEN"}));
    } else {
        // The views come up, as after the host's first idle turn.
        vqwin::PumpPending();
        Find<void (*)()>(module, "VqsOnIdle")();
        auto command = Find<void (*)(HWND, UINT)>(module, "VqsImplementCommandID");
        // The command is posted to the view: the main thread's loop runs it.
        command(hostView, where == "refresh" ? hostprogram::kRefreshCommand : kAddHostCommand);
        vqwin::PumpPending();
    }
    // The process ends on the worker: the main thread stays out of its way.
    for (;;)
        pause();
}

// One thread's call waits for its user (the lock box, or the Find dialog of the main thread's
// system view) while another thread's call waits for the turn; the user then answers every wait
// by its Cancel. `first` is the call that waits for its user: "main-box", "worker-box" or
// "main-dialog". The host prints "lock-wait" as that wait shows, and, after a line, "calling" as
// the other thread calls; after another line the user answers. Once both are back it prints
// their answers ("main answered 0x...", "worker answered 0x...") and returns after a line.
int WaitBesideUsersWait(void* module, const std::string& first)
{
    if (!OpenView(module, first == "main-dialog" ? "system" : "host"))
        return 4;
    IDispatch* mainsController = NewController();
    IDispatch* workersController = nullptr;
    std::thread([&workersController] { workersController = NewController(); }).join();
    if (!mainsController || !workersController)
        return 4;
    g_teller->holdFind = first == "main-dialog";
    std::atomic<HRESULT> workersAnswer{S_FALSE};
    HRESULT mainsAnswer = S_FALSE;
    if (first == "worker-box") {
        std::thread worker([&] { workersAnswer = CallMethod(workersController, "GenerateSystem", {"SYS1.NTGEN"}); });
        ReadLine(false);
        std::thread([] {
            ReadLine(false);
            g_teller->answerEveryWait = true;
        }).detach();
        Print("calling");
        mainsAnswer = CallMethod(mainsController, "GenerateSystem", {"SYS1.NTGEN"});
        worker.join();
    } else {
        const DWORD mainThread = GetCurrentThreadId();
        std::thread worker([&, mainThread] {
            ReadLine(false);
            Print("calling");
            std::thread([mainThread] {
                ReadLine(false);
                g_teller->answerEveryWait = true;
                // The dialog asks its user again at its thread's next message.
                PostThreadMessage(mainThread, WM_NULL, 0, 0);
            }).detach();
            workersAnswer = CallMethod(workersController, "GenerateSystem", {"SYS1.NTGEN"});
        });
        if (first == "main-dialog") {
            auto implement = Find<void (*)(HWND, UINT)>(module, "VqsImplementCommandID");
            implement(g_viewFrame, kFindCommand);
            vqwin::PumpPending();
            mainsAnswer = S_OK;
        } else {
            mainsAnswer = CallMethod(mainsController, "GenerateSystem", {"SYS1.NTGEN"});
        }
        worker.join();
    }
    char answers[80];
    std::snprintf(answers, sizeof answers, "main answered 0x%08x\nworker answered 0x%08x",
                  static_cast<unsigned>(mainsAnswer), static_cast<unsigned>(workersAnswer.load()));
    Print(answers);
    ReadLine(false);
    return 0;
}

// Unloads the module while one worker's call waits in the lock box and another's waits for the
// turn: "answered 0x..." for each, the one inside first.
int UnloadBesideWaitingCall(void* module)
{
    IDispatch* inside = NewController();
    IDispatch* waiting = NewController();
    if (!inside || !waiting)
        return 4;
    std::atomic<HRESULT> waitingAnswer{S_FALSE};
    std::thread first([inside] {
        g_answer.store(CallMethod(inside, "GenerateSystem", {"SYS1.NTGEN"}));
    });
    ReadLine(false);
    std::thread second([waiting, &waitingAnswer] {
        Print("calling");
        waitingAnswer = CallMethod(waiting, "GenerateSystem", {"SYS1.NTGEN"});
    });
    ReadLine(false);
    dlclose(module);
    first.join();
    second.join();
    PrintAnswer();
    g_answer.store(waitingAnswer.load());
    PrintAnswer();
    return 0;
}

// Loads the module and opens the session of WAITER: 0, else the host's code of failure.
int LoadAndOpen(const char* modulePath, const char* repository, void*& module)
{
    module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    vqui::InstallUiDriver(g_teller);
    return hostprogram::OpenSession(module, repository, "WAITER") ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath || argc < 3 || argc > 6)
        return 2;
    const std::string how = argv[1];
    const std::string view = argc > 3 ? argv[3] : "none";
    const std::string moment = argc > 4 ? argv[4] : "lock-wait";
    const bool pumping = argc > 5 && std::string(argv[5]) == "pumping";
    void* module = nullptr;
    if (how == "turn-waits" || how == "unload-beside-waiting") {
        const std::string first = argc > 3 ? argv[3] : "";
        if (how == "turn-waits" && first != "main-box" && first != "worker-box" && first != "main-dialog")
            return 2;
        if (const int failure = LoadAndOpen(modulePath, argv[2], module))
            return failure;
        return how == "turn-waits" ? WaitBesideUsersWait(module, first) : UnloadBesideWaitingCall(module);
    }
    if (how == "exit-beside-main") {
        if ((view != "generate" && view != "refresh" && view != "dialog") || (moment != "waiting" && moment != "alone"))
            return 2;
        if (const int failure = LoadAndOpen(modulePath, argv[2], module))
            return failure;
        return ExitBesideMainThreadsCall(module, view, moment == "waiting");
    }
    if ((how != "unload" && how != "return" && how != "exit" && how != "exit-on-main" && how != "started" &&
         how != "host-steps") ||
        (view != "none" && view != "host" && view != "system") || (moment != "lock-wait" && moment != "call"))
        return 2;
    if (const int failure = LoadAndOpen(modulePath, argv[2], module))
        return failure;
    std::thread worker;
    if (view == "none") {
        if (!MakeController())
            return 4;
        if (how == "started") {
            if (Call("GenerateSystem", {"SYS1.NTGEN"}) != S_OK)
                return 6;
            std::cout << "started" << std::endl;
            ReadLine(false);
            return 0;
        }
        std::thread([] { Call("GenerateSystem", {"SYS1.NTGEN"}); }).detach();
    } else {
        if (!OpenView(module, view))
            return 7;
        // The view's first paint and layout are handled before the worker calls: a message of
        // the module's windows waits for the worker's call, which stands in its lock box until its
        // user answers, and the main thread would not read its next line meanwhile.
        if (pumping)
            vqwin::PumpPending();
        worker = std::thread(&GenerateOnOwnController, moment == "call");
    }
    ReadLine(pumping);
    if (how == "host-steps") {
        g_teller->cancelLaterWaits = true;
        TakeHostsStepsBesideTheWorker(module);
        worker.join();
        PrintAnswer();
        ReadLine(false);
        return 0;
    }
    // Only the unload waits for the thread's answer; otherwise the process ends under it.
    if (worker.joinable() && how != "unload")
        worker.detach();
    if (how == "unload") {
        dlclose(module);
        std::cout << "unloaded" << std::endl;
        if (worker.joinable()) {
            worker.join();
            PrintAnswer();
        }
        ReadLine(false);
    } else if (how == "exit") {
        std::thread([] { std::exit(0); }).join();
    } else if (how == "exit-on-main") {
        std::exit(0);
    }
    return 0;
}
