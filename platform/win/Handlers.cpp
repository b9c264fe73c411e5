#include "win/Handlers.h"

#include "win/CWnd.h"
#include "win/ThreadEnd.h"
#include "win/WindowRegistry.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

std::atomic<vqwin::HandlerFailureHook> g_failureHook{nullptr};
std::atomic<vqwin::HandlerAdmission> g_admission{nullptr};
thread_local int t_runningHandlers = 0;
struct WaitingDeletionsSlot;
std::vector<CWnd*>& WaitingDeletions()
{
    return vqwin::detail::ThreadObjectOf<std::vector<CWnd*>, WaitingDeletionsSlot>();
}

void DeleteWaitingObjects()
{
    while (!WaitingDeletions().empty()) {
        for (CWnd* object : std::exchange(WaitingDeletions(), {}))
            delete object;
    }
}

class RunningHandler {
public:
    RunningHandler() { ++t_runningHandlers; }
    ~RunningHandler()
    {
        if (--t_runningHandlers == 0)
            DeleteWaitingObjects();
    }
    RunningHandler(const RunningHandler&) = delete;
    RunningHandler& operator=(const RunningHandler&) = delete;
};

bool ReportedByHook(const MSG& message) noexcept
{
    const vqwin::HandlerFailureHook hook = g_failureHook.load();
    if (!hook)
        return false;
    try {
        return hook(message);
    } catch (...) {
        // A report that fails itself still ends the handler rather than the program.
        return true;
    }
}

} // namespace

namespace vqwin {

void SetHandlerFailureHook(HandlerFailureHook hook) { g_failureHook.store(hook); }

void SetHandlerAdmission(HandlerAdmission admission) { g_admission.store(admission); }

void DeleteAfterHandlers(CWnd* object)
{
    if (t_runningHandlers == 0) {
        delete object;
        return;
    }
    WaitingDeletions().push_back(object);
}

namespace detail {

LRESULT RunHandler(CWnd* object, const MSG& message)
{
    if (const HandlerAdmission admission = g_admission.load(); admission && !admission(message))
        return CallClassProcedure(message.hwnd, message.message, message.wParam, message.lParam);
    RunningHandler running;
    try {
        return object->WindowProc(message.message, message.wParam, message.lParam);
    } catch (...) {
        if (!ReportedByHook(message))
            throw;
    }
    return message.message == WM_CREATE ? -1 : 0;
}

} // namespace detail

} // namespace vqwin
