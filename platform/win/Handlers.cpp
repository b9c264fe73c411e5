/*
 * Runs each window object's WindowProc through the program's optional door, with an optional
 * failure hook around it, and counts nested handlers for each thread. A deletion asked for while
 * any handler runs on the thread waits in a per-thread list. When the outermost handler returns,
 * the list is emptied and its objects are deleted.
 */
#include "win/Handlers.h"

#include "win/CWnd.h"
#include "win/ThreadEnd.h"
#include "win/WindowRegistry.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

std::atomic<vqwin::HandlerFailureHook> g_failureHook{nullptr};
std::atomic<vqwin::HandlerDoor> g_door{nullptr};
// The depth of handlers running on this thread; zero means none.
thread_local int t_runningHandlers = 0;
struct WaitingDeletionsSlot;
std::vector<CWnd*>& WaitingDeletions()
{
    return vqwin::detail::ThreadObjectOf<std::vector<CWnd*>, WaitingDeletionsSlot>();
}

void DeleteWaitingObjects()
{
    // This loops because deleting an object may queue further deletions. The exchange empties the
    // list first, so those new ones land in a fresh list that the next round picks up.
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
        // Only the outermost handler deletes the waiting objects, so no handler further out still
        // uses an object that was deleted under it.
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
    // An exception thrown by the hook itself counts as reported.
    try {
        return hook(message);
    } catch (...) {
        // A report that fails itself still ends the handler rather than the program.
        return true;
    }
}

LRESULT RunHandlerOf(CWnd* object, const MSG& message)
{
    RunningHandler running;
    try {
        return object->WindowProc(message.message, message.wParam, message.lParam);
    } catch (...) {
        // An unreported exception is rethrown unchanged, and the RunningHandler still unwinds its
        // count.
        if (!ReportedByHook(message))
            throw;
    }
    // Reached only after a reported failure: -1 makes WM_CREATE fail, and every other message
    // answers 0.
    return message.message == WM_CREATE ? -1 : 0;
}

class ObjectHandlerRun final : public vqwin::HandlerRun {
public:
    ObjectHandlerRun(CWnd* object, const MSG& message) : HandlerRun(message), m_pObject(object) {}

    LRESULT Handle() override { return RunHandlerOf(m_pObject, message); }
    LRESULT Refuse() override
    {
        // Refusing skips the object's handlers entirely, so nothing is counted and no hook runs.
        return vqwin::detail::CallClassProcedure(message.hwnd, message.message, message.wParam, message.lParam);
    }

private:
    CWnd* m_pObject;
};

} // namespace

namespace vqwin {

void SetHandlerFailureHook(HandlerFailureHook hook) { g_failureHook.store(hook); }

void SetHandlerDoor(HandlerDoor door) { g_door.store(door); }

void DeleteAfterHandlers(CWnd* object)
{
    // With no handler running on this thread, nothing can still hold the object, so it is deleted
    // at once.
    if (t_runningHandlers == 0) {
        delete object;
        return;
    }
    WaitingDeletions().push_back(object);
}

namespace detail {

LRESULT RunHandler(CWnd* object, const MSG& message)
{
    ObjectHandlerRun run(object, message);
    // The door is read once for each message; without one, the handlers run directly.
    if (const HandlerDoor door = g_door.load())
        return door(run);
    return run.Handle();
}

} // namespace detail

} // namespace vqwin
