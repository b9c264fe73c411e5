// The module's end while the sending host's threads send: in the middle of a call served as a part
// of a worker's, and beside a thread that sends to the main window whose handler calls the module
// (see SendingHost.cpp, the ways of "end").
#include "SendingHost.h"

#include "win/Sync.h"

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace sendinghost {

namespace {

using hostprogram::Print;

// A thread of the host with a window of its own: `prepare` runs on it once its window is made, then
// `beforeItsLoop` (which may keep it from its messages for a while), then it handles its messages
// until it is stopped.
class WindowThread {
public:
    explicit WindowThread(std::function<void()> prepare = {}, std::function<void()> beforeItsLoop = {})
        : m_thread([this, prepare = std::move(prepare), beforeItsLoop = std::move(beforeItsLoop)] {
              m_id = GetCurrentThreadId();
              m_window = MakeHostWindow("thread");
              if (prepare)
                  prepare();
              m_ready = true;
              m_ready.notify_all();
              if (beforeItsLoop)
                  beforeItsLoop();
              HandleMessagesUntil([this] { return m_stop.load(); });
          })
    {
        m_ready.wait(false);
    }
    ~WindowThread()
    {
        m_stop = true;
        PostThreadMessage(m_id, WM_NULL, 0, 0);
        m_thread.join();
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND Window() const { return m_window; }
    DWORD Id() const { return m_id; }

private:
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    HWND m_window = nullptr;
    DWORD m_id = 0;
    std::thread m_thread;
};

// What the host's threads send each other here.
constexpr UINT kServeMessage = WM_APP + 6;  // to the served thread: call the module
constexpr UINT kBusyMessage = WM_APP + 7;   // to the busy thread: never taken
constexpr UINT kHandlerMessage = WM_APP + 8; // to the main window: call the module

// ---------------------------------------------------------------- the end in a served call

std::atomic<bool> g_servedInside{false};
std::atomic<bool> g_busyGoesOn{false};

// A worker's Generate System sends from its WYR query callback to the served thread's window,
// whose handler calls Generate System of its own controller, a part of the worker's call. That
// call's own query callback sends to a thread busy with the host's own work, which takes nothing:
// the served call waits there, inside the module, as the module ends (exit(0) from a thread that
// calls nothing, or the main thread's unload), which gives up the served call's send; the worker's
// send, which the served thread answers, is waited for.
int EndInServedCall(bool unload)
{
    WindowThread busy({}, [] { g_busyGoesOn.wait(false); });
    // Made on the served thread before it answers; never released, as the host ends.
    Controller* servedOwn = nullptr;
    WindowThread served([&servedOwn] {
        servedOwn = new Controller;
        if (!*servedOwn || !servedOwn->SetMandatoryValues())
            servedOwn = nullptr;
    });
    if (!busy.Window() || !served.Window() || !servedOwn)
        return 4;
    const DWORD servedThread = served.Id();
    g_answerSent = [servedOwn](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message != kServeMessage)
            return 0;
        Record("served GenerateSystem", hostprogram::AnswerText(servedOwn->Call("GenerateSystem", {"SYS1.NTGEN"})));
        return 1;
    };
    g_query = [&busy, &served, servedThread](const char*) {
        if (GetCurrentThreadId() != servedThread)
            return static_cast<int>(SendToWindow(served.Window(), kServeMessage, 0, 0));
        g_servedInside = true;
        g_servedInside.notify_all();
        SendToWindow(busy.Window(), kBusyMessage, 0, 0);
        return 1;
    };
    const auto untilTheServedCallWaits = [servedThread] {
        g_servedInside.wait(false);
        vqwin::WaitUntilThreadWaits(servedThread);
    };
    std::thread generating([] {
        Controller controller;
        if (controller && controller.SetMandatoryValues())
            Record("GenerateSystem", hostprogram::AnswerText(controller.Call("GenerateSystem", {"SYS1.NTGEN"})));
    });
    if (!unload) {
        // Neither is joined: the process ends on the second.
        generating.detach();
        std::thread([untilTheServedCallWaits] {
            untilTheServedCallWaits();
            std::exit(0);
        }).detach();
        for (;;)
            pause();
    }
    untilTheServedCallWaits();
    EndTheModule(true);
    generating.join();
    g_busyGoesOn = true;
    g_busyGoesOn.notify_all();
    return 0;
}

// ---------------------------------------------------------------- the end beside a sending thread

std::atomic<bool> g_endBegan{false};
constexpr int kAnsweredBeforeTheEnd = 3;
std::atomic<int> g_answeredBeforeTheEnd{0};
Controller* g_mainsOwn = nullptr;

// What the main window's handler answers once the end began: each call's answer, on a line at once
// (the process may end before the host prints its answers).
void CallTheModuleAfterTheEndBegan()
{
    char text[256] = {};
    Print("after the end began: IsTestDll " + std::to_string(g_calls.isTestDll(text)));
    VARIANT value;
    Print("after the end began: GetProperty " +
          hostprogram::AnswerText(g_mainsOwn->Call("GetProperty", {kDatabaseName}, &value)));
    Print("after the end began: GenerateSystem " +
          hostprogram::AnswerText(g_mainsOwn->Call("GenerateSystem", {"SYS1.NTGEN"})));
}

// Two threads that call nothing send to the main window over and over, until the process ends or
// the module is unloaded; the main window's handler calls the module once the end began. The main
// thread, its system view open, answers a few sends, then ends the module as `how` says: exit(),
// a return from main (the caller returns), the unload, or exit() from within the handler.
int EndBesideASendingThread(const std::string& how)
{
    const HWND frame = hostprogram::OpenView(g_module, true, &NoViewUpdate, &ViewMessage);
    const HWND main = MakeHostWindow("main");
    // Never released: the host ends with it alive.
    g_mainsOwn = new Controller;
    if (!frame || !main || !*g_mainsOwn || !g_mainsOwn->SetMandatoryValues())
        return 4;
    const bool exitInHandler = how == "exit-in-handler-beside-sends";
    g_answerSent = [exitInHandler](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message != kHandlerMessage)
            return 0;
        if (g_endBegan) {
            CallTheModuleAfterTheEndBegan();
            if (exitInHandler)
                std::exit(0);
        } else if (++g_answeredBeforeTheEnd == kAnsweredBeforeTheEnd) {
            if (exitInHandler) {
                g_endBegan = true;
                std::exit(0);
            }
            // The main thread's loop takes a message posted to it, not the sends it answers.
            PostThreadMessage(g_mainThread, WM_NULL, 0, 0);
        }
        return 1;
    };
    // Never joined: they send until the process ends. Two, so that one's send waits in the main
    // thread's queue while the handler answers the other's.
    for (int sender = 0; sender < 2; ++sender)
        std::thread([main] {
            for (;;) {
                SendToWindow(main, kHandlerMessage, 0, 0);
                poll(nullptr, 0, 1);
            }
        }).detach();
    HandleMessagesUntil([] { return g_answeredBeforeTheEnd >= kAnsweredBeforeTheEnd; });
    g_endBegan = true;
    if (how == "exit-beside-sends")
        std::exit(0);
    if (how == "unload-beside-sends")
        EndTheModule(true);
    return 0;
}

} // namespace

int EndInTheMiddleOfAServedCall(bool unload) { return EndInServedCall(unload); }

int EndBesideSends(const std::string& how) { return EndBesideASendingThread(how); }

} // namespace sendinghost
