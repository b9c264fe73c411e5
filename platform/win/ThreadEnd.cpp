#include "win/ThreadEnd.h"

#include <pthread.h>

#include <cstdlib>

namespace vqwin::detail {
namespace {

constexpr int kMostEnds = 16;

// Trivially destroyed, so that nothing of them is registered with the loader.
thread_local void (*t_ends[kMostEnds])() = {};
thread_local int t_endCount = 0;

pthread_key_t g_key;
pthread_once_t g_keyMade = PTHREAD_ONCE_INIT;

// The latest registered ends first; an end may register another, which runs in this turn too.
void RunEnds(void*)
{
    while (t_endCount > 0)
        t_ends[--t_endCount]();
}

// The thread that ends the process (exit(), a return from main) runs no key's destructors: its
// ends run at the exit, as its thread_local objects' destructors would.
void RunEndsOfExitingThread() { RunEnds(nullptr); }

void MakeKey()
{
    pthread_key_create(&g_key, &RunEnds);
    std::atexit(&RunEndsOfExitingThread);
}

} // namespace

void AtThreadEnd(void (*end)())
{
    pthread_once(&g_keyMade, &MakeKey);
    if (t_endCount == kMostEnds)
        std::abort();
    t_ends[t_endCount++] = end;
    // Any value but null makes the key's destructor run.
    pthread_setspecific(g_key, &t_endCount);
}

} // namespace vqwin::detail
