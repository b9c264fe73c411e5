/*
 * Tracks, for each thread, whether it is running a call, and counts how many threads are running
 * one at a time. MarkCallRunningHere flips the thread's flag and keeps the running count, bumping
 * a tally when another thread already ran a call. CountCallsRunningInChild rebuilds both counts
 * after a fork.
 */
#include "win/CallsRunning.h"

#include <atomic>

namespace vqwin {

namespace {

// Trivially destroyed, as a thread may end while the program unloads.
thread_local bool t_runsCall = false;
std::atomic<int> g_callsRunning{0};
std::atomic<unsigned long long> g_timesAtOnce{0};

} // namespace

bool MarkCallRunningHere(bool runs)
{
    const bool before = t_runsCall;
    // Marking the same state again changes no count, so nested marks that repeat the value never
    // count twice.
    if (before == runs)
        return before;
    t_runsCall = runs;
    // fetch_add answers the count before this thread joined, so any value above zero (1 becoming
    // 2, say) means another thread was already running a call.
    if (!runs)
        g_callsRunning.fetch_sub(1, std::memory_order_acq_rel);
    else if (g_callsRunning.fetch_add(1, std::memory_order_acq_rel) > 0)
        g_timesAtOnce.fetch_add(1, std::memory_order_relaxed);
    return before;
}

unsigned long long TimesCallsRanAtOnce() { return g_timesAtOnce.load(std::memory_order_relaxed); }

namespace detail {

void CountCallsRunningInChild() noexcept
{
    // The forking thread is the only one left, so the running count is just its own flag and the
    // tally starts over.
    g_callsRunning.store(t_runsCall ? 1 : 0, std::memory_order_relaxed);
    g_timesAtOnce.store(0, std::memory_order_relaxed);
}

} // namespace detail

} // namespace vqwin
