// What the sending host's ways (SendingHost.cpp names them) share: the module's exports it calls,
// what it records and counts, its user, the windows of its own its threads send to, a sink of a
// controller's events and the WYR callbacks.
#pragma once

#include "host_program/HostProgram.h"

#include "win/Messages.h"
#include "win/UiDriver.h"

#include <atomic>
#include <functional>
#include <string>

namespace sendinghost {

using hostprogram::Controller;

constexpr int kLastEvent = 3;
constexpr char kDatabaseName[] = "SYS1.NTGEN.Generate.DatabaseName";

// The exports the host calls, found as the module is loaded.
struct ModuleCalls {
    void (*onIdle)() = nullptr;
    void (*updateCommands)(HWND) = nullptr;
    void (*implementCommand)(HWND, UINT) = nullptr;
    BOOL (*prepare)(const char*, int) = nullptr;
    int (*isTestDll)(char*) = nullptr;
};
extern ModuleCalls g_calls;
extern void* g_module;
extern DWORD g_mainThread;

// What the calls answered, whichever thread made them, each answer once; printed as the host ends.
void Record(const std::string& what, const std::string& answer);
// GetProperty of the mandatory database name on the controller, its answer recorded.
void ReadDatabaseName(Controller& controller);
// IsTestDll, its answer recorded.
void CallAnExport();
// A line saying that the host goes on ("progress ..."), which the tests pass over: a run that a
// busy machine makes long is never silent for long, and only a hang falls silent.
void TellProgress(const std::string& what);

extern std::atomic<int> g_generationsStarted;
extern std::atomic<int> g_generationsEnded;

// The user cancels every lock wait, answers a box with its OK and cancels a dialog (both
// recorded). `inLockBox`, set before any thread calls the module, runs first in each lock box.
class User : public vqui::UiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override;

    std::function<void()> inLockBox;
};
extern User* g_user;

// A window of the host's own, on the calling thread. What another thread sends it (a message
// from WM_APP on) is answered by `g_answerSent`, set before the threads start.
HWND MakeHostWindow(const char* name);
extern std::function<LRESULT(UINT message, WPARAM, LPARAM)> g_answerSent;
// What the host's threads send to each other's windows.
constexpr UINT kEventMessage = WM_APP + 1; // wParam the event's code, lParam its text
constexpr UINT kQueryMessage = WM_APP + 2; // lParam the business segment
constexpr UINT kRoundMessage = WM_APP + 3; // wParam the main thread's round
// Sends, counted (and, by the window that answers, counted again).
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The generate set a worker's rounds generate (SYS1.NTGEN); set before the workers start.
extern std::string g_workersSet;

// A worker's rounds: a controller of its own, its events told to `tell` on the worker, the
// mandatory values, then at each round `beforeEach` (when given) and a Generate System played to
// its end, the worker handling its messages until the generation's last event came. False when the
// controller was not made.
bool GenerateRoundsTelling(int rounds, const std::function<void(LONG code, const char* text)>& tell,
                           const std::function<void(int round)>& beforeEach = {});

// A worker's Generate System, its events told to `tell` on the worker, while the main thread makes
// only its idle calls until the module is unloaded (or the process ends): 0, else the host's code.
int GenerateOnceUntilTheModuleEnds(const std::function<void(LONG code, const char* text)>& tell);
// What ends the module in the middle of a send: its unload (said on a line), else exit(0).
void EndTheModule(bool unload);

// Handles the calling thread's messages, waiting for them, until `done`.
void HandleMessagesUntil(const std::function<bool()>& done);
// The progress of the last generation started, as a host plays it to the generation client.
void PlayProgress(int code, const char* text);

// A controller's events, each handled as `handle` says on the thread it comes on.
class EventSink final : public IDispatch {
public:
    explicit EventSink(std::function<void(LONG code, const char* text)> handle) : m_handle(std::move(handle)) {}
    virtual ~EventSink() = default;
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetIDsOfNames(const char*, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, LCID, WORD, DISPPARAMS* params, VARIANT*) override;

private:
    std::function<void(LONG, const char*)> m_handle;
};

// What the WYR query callback answers, on the thread of the call that asks it (yes, when unset);
// set before any call asks it.
extern std::function<int(const char* segment)> g_query;
// A callback (an event, a query, a send answered) that came on another thread than `expected`,
// the thread of the call that caused it or of the window it was sent to, is counted.
void NoteCallbackThread(DWORD expected);

int ViewMessage(const char* keyword, const char* value);
void NoViewUpdate(const char* name, UINT id, BOOL enabled, BOOL checked);

// The ways of the host: 0, else the host's code of failure.
enum class Sent { Events, Query, Both };
int RunGenerationsSendingToMain(int rounds, Sent sent);
int RunMainSendingToWorker(int rounds);
int EndInTheMiddleOfASend(const std::string& how);
int RunStepsBesideWorkers(int steps);
int ForkBesideCallingWorkers(int children);
int RunChainOfSends(int rounds, const std::string& path);
int RunChainWithNoEvent(int rounds);
int RunCallTakenInASend(int rounds);
int RunCallServedInASend(int rounds);
int RunHandlerOfAPlainSend(int rounds);
int EndInTheMiddleOfAChain(bool unload);
int RunCallInAnotherSend(int rounds, const std::string& inner);
int EndInTheMiddleOfAServedCall(bool unload);
int EndBesideSends(const std::string& how);

} // namespace sendinghost
