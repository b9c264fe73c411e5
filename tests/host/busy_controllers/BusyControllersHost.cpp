// A host in a process of its own whose threads call the module at once: it loads the module
// (libvqsys.so, named by $VQSYS), opens a session of the user WORKERS on the repository its
// second argument names and, its main thread handling its messages all along, works as its first
// argument says, its third giving the rounds (the main thread's loop calls VqsOnIdle after the
// messages it handled, as a host's loop does):
//   generations  six worker threads, each with a controller of its own made and used on its
//                thread, call GenerateSystem, InstallGenerate, GenerateAllReports,
//                GenerateReports (*), GenerateReportGroups (*) and GenerateBundle (WEBALL) of
//                SYS1.NTGEN, once each a round; the host view is open on the main thread.
//   loop         one worker with a controller of its own sets the five mandatory values of
//                SYS1.NTGEN and calls GenerateSystem, once each a round, while the main thread,
//                the system view open, runs its own rounds: Refresh, a host transaction
//                closed (Prepare SALES), one failed (Prepare SALES, Rename of the report DAILY
//                to DAILY2), the Find dialog (its user cancels it) and GenerateSystem on a
//                controller of its own.
// The user cancels every lock wait, and the main thread's dialogs and boxes; the clock moves
// only by the module's own sleeps and pauses. Once every thread is done, the host prints what
// was answered and shown, a line each, each once, in order ("GenerateSystem 0x80004005 E1014:
// ..." with a failure's text, "VqsRename 0", "dialog 143", "box TEXT"), then "done"; it releases
// the controllers on their threads, closes the session, reads a line and returns.
// It ends with 0; any other code is its own failure: 2 a wrong call, 3 a module that does not
// load, 4 no session, controller or view.
#include "host_program/HostProgram.h"

#include "win/Messages.h"
#include "win/UiDriver.h"

#include <dlfcn.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using hostprogram::Find;
using hostprogram::Print;

constexpr UINT kFindCommand = 57636;
constexpr int kWorkers = 6;

// What the calls answered and the user was shown, whichever thread made them.
std::mutex g_answersGuard;
std::map<std::string, std::set<std::string>> g_answers;

void Record(const std::string& what, const std::string& answer)
{
    const std::lock_guard<std::mutex> hold(g_answersGuard);
    g_answers[what].insert(answer);
}

void Record(const std::string& what, long long answer) { Record(what, std::to_string(answer)); }

// The user cancels every wait for a lock and every dialog, and answers a box with its OK.
class CancellingUser : public vqui::UiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        if (event.kind == vqui::EventKind::Dialog && event.templateId == hostprogram::kLockProgressDialog)
            return vqui::UiAction::Press(IDCANCEL);
        if (event.kind == vqui::EventKind::Dialog)
            Record("dialog", event.templateId);
        else if (event.kind == vqui::EventKind::MessageBox)
            Record("box", event.text.GetString());
        return vqui::UiAction::End(event.kind == vqui::EventKind::MessageBox ? IDOK : IDCANCEL);
    }
};

// Never destroyed: the lock thread asks it until the module's end, after the host's statics go.
CancellingUser* g_user = new CancellingUser;

// A controller of the calling thread whose answers are recorded under the methods' names.
class Controller : public hostprogram::Controller {
public:
    HRESULT Call(const char* method, const std::vector<std::string>& arguments)
    {
        const HRESULT answer = hostprogram::Controller::Call(method, arguments);
        Record(method, hostprogram::AnswerText(answer));
        return answer;
    }

    void SetMandatoryValues()
    {
        hostprogram::SetMandatoryValues(
            Dispatch(), [](HRESULT answer) { Record("SetProperty", hostprogram::AnswerText(answer)); });
    }
};

void ViewUpdated(const char*, UINT, BOOL, BOOL) {}
int ViewMessage(const char*, const char*) { return 1; }

// The view the host opens on its main thread, in a window of its own: its frame, null when none.
HWND OpenView(void* module, bool systemView)
{
    return hostprogram::OpenView(module, systemView, &ViewUpdated, &ViewMessage);
}

void (*g_onIdle)() = nullptr;

// A turn of the host's message loop: the waiting messages, then the module's idle call.
void HandleMessages()
{
    vqwin::PumpPending();
    g_onIdle();
}

// The main thread handles its messages until every worker is back.
void PumpUntilDone(const std::atomic<int>& working)
{
    while (working.load() > 0) {
        HandleMessages();
        poll(nullptr, 0, 5);
    }
    HandleMessages();
}

void ReadLine()
{
    std::string line;
    std::getline(std::cin, line);
}

// A worker of the host: its rounds on a controller of its own, made and released on its thread.
void WorkOnOwnController(const std::function<void(Controller&)>& work, std::atomic<int>& working,
                         std::atomic<bool>& failed)
{
    {
        Controller controller;
        if (controller)
            work(controller);
        else
            failed = true;
    }
    --working;
}

// The six generation methods, once each a round.
void GenerateInEveryWay(int rounds, Controller& controller)
{
    controller.SetMandatoryValues();
    for (int round = 0; round < rounds; ++round) {
        controller.Call("GenerateSystem", {"SYS1.NTGEN"});
        controller.Call("InstallGenerate", {"SYS1.NTGEN"});
        controller.Call("GenerateAllReports", {"SYS1.NTGEN"});
        controller.Call("GenerateReports", {"SYS1.NTGEN", "*"});
        controller.Call("GenerateReportGroups", {"SYS1.NTGEN", "*"});
        controller.Call("GenerateBundle", {"SYS1.NTGEN", "WEBALL"});
    }
}

// The mandatory values and Generate System, round after round.
void SetValuesAndGenerate(int rounds, Controller& controller)
{
    for (int round = 0; round < rounds; ++round) {
        controller.SetMandatoryValues();
        controller.Call("GenerateSystem", {"SYS1.NTGEN"});
    }
}

bool RunGenerations(void* module, int rounds)
{
    if (!OpenView(module, false))
        return false;
    std::atomic<int> working{kWorkers};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker)
        workers.emplace_back([&] {
            WorkOnOwnController([&](Controller& own) { GenerateInEveryWay(rounds, own); }, working, failed);
        });
    PumpUntilDone(working);
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

// One round of the main thread: what a host's user and the host itself do meanwhile.
void MainThreadsRound(void* module, HWND frame, Controller& controller)
{
    auto implement = Find<void (*)(HWND, UINT)>(module, "VqsImplementCommandID");
    auto prepare = Find<int (*)(const char*, int)>(module, "VqsPrepareForTransaction");
    auto rename = Find<int (*)(const char*, const char*, const char*, const char*)>(module, "VqsRename");
    auto closed = Find<void (*)()>(module, "VqsTransactionClosed");
    auto transactionFailed = Find<void (*)()>(module, "VqsTransactionFailed");

    implement(frame, hostprogram::kRefreshCommand);
    HandleMessages();
    Record("VqsPrepareForTransaction", prepare("SALES", 0));
    closed();
    HandleMessages();
    Record("VqsPrepareForTransaction", prepare("SALES", 0));
    Record("VqsRename", rename("LSEREPORT", "DAILY2", "DAILY", "SALES"));
    transactionFailed();
    HandleMessages();
    implement(frame, kFindCommand);
    HandleMessages();
    controller.Call("GenerateSystem", {"SYS1.NTGEN"});
    HandleMessages();
}

bool RunLoop(void* module, int rounds)
{
    HWND frame = OpenView(module, true);
    if (!frame)
        return false;
    Controller controller;
    if (!controller)
        return false;
    controller.SetMandatoryValues();
    std::atomic<int> working{1};
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        WorkOnOwnController([&](Controller& own) { SetValuesAndGenerate(rounds, own); }, working, failed);
    });
    for (int round = 0; round < rounds; ++round)
        MainThreadsRound(module, frame, controller);
    PumpUntilDone(working);
    worker.join();
    return !failed;
}

void PrintAnswers()
{
    const std::lock_guard<std::mutex> hold(g_answersGuard);
    for (const auto& [method, answers] : g_answers) {
        for (const std::string& answer : answers)
            Print(method + " " + answer);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath || argc != 4 || std::atoi(argv[3]) <= 0)
        return 2;
    const std::string how = argv[1];
    if (how != "generations" && how != "loop")
        return 2;
    if (how == "loop") {
        // The host's prepared read locks stay until its idle call, and the worker's generation
        // may come between the transaction's end and that call: the lock-raise check of the
        // tests, when asked for, leaves this host alone.
        setenv("VQ_CHECK_LOCK_RAISES", "0", 1);
    }
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    vqui::InstallUiDriver(g_user);
    // A lock wait's box shows after its retries, not after seconds of the day.
    hostprogram::InstallClockMovedBySleeps();
    auto closeSession = Find<void (*)()>(module, "VqsCloseSession");
    g_onIdle = Find<void (*)()>(module, "VqsOnIdle");
    if (!closeSession || !g_onIdle || !hostprogram::OpenSession(module, argv[2], "WORKERS"))
        return 4;
    const int rounds = std::atoi(argv[3]);
    if (!(how == "generations" ? RunGenerations(module, rounds) : RunLoop(module, rounds)))
        return 4;
    PrintAnswers();
    Print("done");
    closeSession();
    ReadLine();
    return 0;
}
