/*
 * Makes named operations fail on demand. Throw, RefuseLock and Run arm faults in a shared list,
 * and operations call Check or TakeLockRefusal to learn whether a fault is due now. A fault
 * matches its operation name, or any name when armed as "*". It lets its first skip matching calls
 * pass, fires on up to times calls, and then leaves the list. Check either runs the fault's action
 * or throws a PxException, while TakeLockRefusal returns the fault's code.
 */
#include "proxy/PxFaultInjection.h"

#include "proxy/PxException.h"
#include "win/LeafMutex.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// lockRefusal separates the faults that TakeLockRefusal takes from those that Check takes. A set
// action runs in place of the throw.
struct Fault {
    std::string operation;
    int skip;
    int times;
    bool lockRefusal;
    int code;
    std::string message;
    bool objectDeleted;
    std::function<void()> action;
};

vqwin::LeafMutex g_mutex;
std::vector<Fault> g_faults;
// Read without the lock as a fast path, so Check costs one load when nothing is armed. Arm, Reset
// and TakeDue keep it in step with the list under the lock.
std::atomic<bool> g_armed{false};

// The fault due at this call, if any; counts the call for every matching fault.
bool TakeDue(const char* operation, bool lockRefusal, Fault& due)
{
    std::lock_guard lock(g_mutex);
    bool found = false;
    for (Fault& fault : g_faults) {
        if (fault.lockRefusal != lockRefusal || fault.times <= 0)
            continue;
        if (fault.operation != "*" && fault.operation != operation)
            continue;
        // Every matching fault that is still skipping counts this call down, even when an earlier
        // fault fires on it.
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        // Only the first due fault in arm order fires; other due faults keep their times for later
        // calls. For example, Throw("Save", m, 1, 2) lets the first Save pass, throws on the next
        // two, and is then erased.
        if (!found) {
            --fault.times;
            due = fault;
            found = true;
        }
    }
    // A fault armed with times of zero or less is dropped here without ever firing.
    std::erase_if(g_faults, [](const Fault& fault) { return fault.times <= 0; });
    g_armed = !g_faults.empty();
    return found;
}

void Arm(Fault fault)
{
    std::lock_guard lock(g_mutex);
    g_faults.push_back(std::move(fault));
    g_armed = true;
}

} // namespace

void PxFaultInjection::Throw(const char* operation, const char* message, int skip, int times, bool objectDeleted)
{
    Arm({operation, skip, times, false, 0, message ? message : "", objectDeleted, {}});
}

void PxFaultInjection::RefuseLock(const char* operation, int code, int skip, int times)
{
    Arm({operation, skip, times, true, code, {}, false, {}});
}

void PxFaultInjection::Run(const char* operation, std::function<void()> action, int skip)
{
    // Fires once.
    Arm({operation, skip, 1, false, 0, {}, false, std::move(action)});
}

void PxFaultInjection::Reset()
{
    std::lock_guard lock(g_mutex);
    g_faults.clear();
    g_armed = false;
}

void PxFaultInjection::Check(const char* operation)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return;
    Fault due;
    if (!TakeDue(operation, false, due))
        return;
    // The action runs after TakeDue has released the lock, so it may arm or reset faults itself.
    if (due.action)
        due.action();
    else
        throw PxException("PxFaultInjection", 0, "%1", due.message.c_str(), nullptr, due.objectDeleted);
}

int PxFaultInjection::TakeLockRefusal(const char* operation)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return -1;
    Fault due;
    // -1 means no refusal is due.
    return TakeDue(operation, true, due) ? due.code : -1;
}
