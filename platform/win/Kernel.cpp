#include "win/Kernel.h"

#include "win/CallsRunning.h"
#include "win/Clock.h"
#include "win/LeafMutex.h"
#include "win/ThreadEnd.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <unordered_map>

namespace vqwin::detail {

namespace {

// Never destroyed: threads may end (and report it here) after static destruction began.
struct KernelData {
    std::mutex mutex;
    std::condition_variable watch;   // tests waiting for a thread to block sleep on this
    int sleepers = 0;
    DWORD nextThreadId = 1;
    std::unordered_map<DWORD, std::shared_ptr<ThreadState>> threads;
};

void WakeOnClockMove();

KernelData& Data()
{
    static KernelData* data = [] {
        auto* made = new KernelData;
        vqclock::SetMovedListener(&WakeOnClockMove);
        return made;
    }();
    return *data;
}

void WakeOnClockMove()
{
    auto lock = Kernel::Acquire();
    Kernel::WakeAll(lock);
}

// The process forks holding the kernel's lock, so that the child finds the kernel between two
// steps of its parent's threads and the lock free. The child has one thread, the forking one:
// none of its parent's other threads waits there to be woken, and what the queues hold (posted
// and sent messages, timers, paints) is its parent's, for the parent's windows, so it goes.
void BeforeFork() noexcept
{
    Data().mutex.lock();
    LockAttachmentsForFork();
    LockLeafMutexesForFork();
}

void AfterForkInParent() noexcept
{
    UnlockLeafMutexesAfterFork();
    UnlockAttachmentsInParent();
    Data().mutex.unlock();
}

void AfterForkInChild() noexcept
{
    KernelData& data = Data();
    // The parent's waiters are counted in the conditions; the child's get new ones.
    new (&data.watch) std::condition_variable;
    data.sleepers = 0;
    for (auto& [id, state] : data.threads) {
        new (&state->wake) std::condition_variable;
        state->sleeping = false;
        state->queue.Close();
    }
    UnlockLeafMutexesAfterFork();
    UnlockAttachmentsInChild();
    CountCallsRunningInChild();
    data.mutex.unlock();
}

// Made as the window system's library loads, before any library that uses it: their own fork
// handlers, made later, run before this one as the process forks, while the kernel is free.
struct ForkHandlers {
    ForkHandlers() { pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild); }
} g_forkHandlers;

// The calling thread's state; ending the thread ends the state.
struct CurrentThread {
    std::shared_ptr<ThreadState> state;
    DWORD id = 0;
    ~CurrentThread()
    {
        if (state)
            Kernel::EndCurrentThread();
    }
};

struct CurrentThreadSlot;
CurrentThread& CurrentOfThread() { return ThreadObjectOf<CurrentThread, CurrentThreadSlot>(); }

void SetWaiting(ThreadState& state, bool waiting)
{
    if (state.waiting == waiting)
        return;
    state.waiting = waiting;
    if (waiting)
        Data().watch.notify_all();
}

bool IsParked(const ThreadState& state) { return state.suspendCount > 0 && state.heldLocks == 0; }

void Sleep(Kernel::Lock& lock, ThreadState& state, const std::function<void()>& waitOnWake)
{
    KernelData& data = Data();
    SetWaiting(state, true);
    ++data.sleepers;
    state.sleeping = true;
    waitOnWake();
    state.sleeping = false;
    --data.sleepers;
}

void Wake(ThreadState& state)
{
    state.waiting = false;
    if (state.sleeping)
        state.wake.notify_one();
}

} // namespace

Kernel::Lock Kernel::Acquire() { return Lock(Data().mutex); }

void Kernel::WakeAll(Lock&)
{
    KernelData& data = Data();
    if (data.sleepers == 0)
        return;
    for (auto& [id, state] : data.threads)
        Wake(*state);
}

void Kernel::WakeThread(Lock& lock, DWORD threadId)
{
    if (ThreadState* state = Find(lock, threadId))
        Wake(*state);
}

bool Kernel::Wait(Lock& lock, const std::function<bool()>& ready, DWORD timeout)
{
    const NoCallRunsHere waits;
    ThreadState& state = Current(lock);
    const std::uint64_t start = vqclock::Current().TickMilliseconds();
    for (;;) {
        const vqclock::Clock& clock = vqclock::Current();
        const bool parked = IsParked(state);
        if (!parked && ready()) {
            SetWaiting(state, false);
            return true;
        }
        const std::uint64_t elapsed = clock.TickMilliseconds() - start;
        if (!parked && timeout != INFINITE && elapsed >= timeout) {
            SetWaiting(state, false);
            return false;
        }
        // A clock that moves only when told to wakes its waiters itself when it moves.
        const bool realTimeout = timeout != INFINITE && !parked && clock.MovesByItself();
        if (realTimeout)
            Sleep(lock, state, [&] { state.wake.wait_for(lock, std::chrono::milliseconds(timeout - elapsed)); });
        else
            Sleep(lock, state, [&] { state.wake.wait(lock); });
    }
}

bool Kernel::WaitRealTime(Lock& lock, const std::function<bool()>& ready, std::chrono::microseconds timeout)
{
    const NoCallRunsHere waits;
    ThreadState& state = Current(lock);
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const bool parked = IsParked(state);
        if (!parked && ready()) {
            SetWaiting(state, false);
            return true;
        }
        if (!parked && std::chrono::steady_clock::now() >= until) {
            SetWaiting(state, false);
            return false;
        }
        if (parked)
            Sleep(lock, state, [&] { state.wake.wait(lock); });
        else
            Sleep(lock, state, [&] { state.wake.wait_until(lock, until); });
    }
}

void Kernel::ParkIfSuspended(Lock& lock)
{
    Wait(lock, [] { return true; }, INFINITE);
}

void Kernel::NoteLockTaken(Lock& lock, DWORD threadId)
{
    if (ThreadState* state = Find(lock, threadId))
        ++state->heldLocks;
}

void Kernel::NoteLockReleased(Lock& lock, DWORD threadId)
{
    ThreadState* state = Find(lock, threadId);
    if (state && state->heldLocks > 0)
        --state->heldLocks;
}

ThreadState& Kernel::Current(Lock&)
{
    if (!CurrentOfThread().state) {
        KernelData& data = Data();
        auto state = std::make_shared<ThreadState>();
        state->id = data.nextThreadId++;
        data.threads.emplace(state->id, state);
        CurrentOfThread().id = state->id;
        CurrentOfThread().state = std::move(state);
    }
    return *CurrentOfThread().state;
}

DWORD Kernel::CurrentId()
{
    if (CurrentOfThread().id == 0) {
        auto lock = Acquire();
        Current(lock);
    }
    return CurrentOfThread().id;
}

ThreadState* Kernel::Find(Lock&, DWORD threadId)
{
    KernelData& data = Data();
    auto it = data.threads.find(threadId);
    return it == data.threads.end() ? nullptr : it->second.get();
}

std::shared_ptr<ThreadState> Kernel::Prepare(Lock&, int suspendCount)
{
    KernelData& data = Data();
    auto state = std::make_shared<ThreadState>();
    state->id = data.nextThreadId++;
    state->suspendCount = suspendCount;
    data.threads.emplace(state->id, state);
    return state;
}

void Kernel::Adopt(std::shared_ptr<ThreadState> state)
{
    CurrentOfThread().id = state->id;
    CurrentOfThread().state = std::move(state);
}

void Kernel::EndCurrentThread()
{
    auto lock = Acquire();
    std::shared_ptr<ThreadState> state = std::move(CurrentOfThread().state);
    if (!state)
        return;
    state->ended = true;
    state->queue.Close();
    Data().threads.erase(state->id);
    WakeAll(lock);
    Data().watch.notify_all();
}

bool Kernel::WaitUntilWaiting(DWORD threadId)
{
    auto lock = Acquire();
    KernelData& data = Data();
    data.watch.wait(lock, [&] {
        ThreadState* state = Find(lock, threadId);
        return !state || state->waiting;
    });
    return Find(lock, threadId) != nullptr;
}

} // namespace vqwin::detail
