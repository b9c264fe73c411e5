#include "win/ProcessMade.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace vqwin {

namespace {

// The calling process's id, asked of the system once and forgotten in a forked child as it
// starts (0: not known), so that the check on every window message makes no system call. It
// lives in the window library, shared with the host, whose fork handler forgets it: the module's
// unload leaves no handler of its own behind, and an unload of this library takes its handler
// with it.
std::atomic<pid_t> g_process{0};

pid_t CallingProcess() noexcept
{
    pid_t process = g_process.load(std::memory_order_relaxed);
    if (process == 0) {
        process = getpid();
        g_process.store(process, std::memory_order_relaxed);
    }
    return process;
}

void ForgetProcessInChild() noexcept { g_process.store(0, std::memory_order_relaxed); }

struct ForkHandler {
    ForkHandler() { pthread_atfork(nullptr, nullptr, &ForgetProcessInChild); }
} g_forkHandler;

} // namespace

ProcessMade::ProcessMade() noexcept : m_maker(CallingProcess()) {}

bool ProcessMade::Here() const noexcept { return m_maker == CallingProcess(); }

void ProcessMade::TakeHere() noexcept { m_maker = CallingProcess(); }

} // namespace vqwin
