/*
 * Runs test code in forked child processes and reports whether each child ends by itself with exit
 * status 0 within sixty seconds. A pidfd polled with a timeout does the waiting. A child that
 * overruns is killed and reaped.
 */
#include "support/ChildEndsByItself.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace vqtest {

int StatusOfChildEndingWithin(pid_t pid, int milliseconds)
{
    // If pidfd_open fails, the child counts as not ended, so it is killed.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd wait{ended, POLLIN, 0};
    const bool gone = ended >= 0 && poll(&wait, 1, milliseconds) == 1;
    if (ended >= 0)
        close(ended);
    if (!gone)
        kill(pid, SIGKILL);
    int status = 0;
    // waitpid runs in every case so that the child never remains a zombie.
    waitpid(pid, &status, 0);
    return gone ? status : -1;
}

bool ChildEndsByItself(const std::function<void()>& child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    const int status = StatusOfChildEndingWithin(pid, 60'000);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Children are forked one after another until the first one fails; step repeats on a thread
// meanwhile and is joined before the count is returned.
int ChildrenEndingByThemselves(int children, const std::function<void()>& step, const std::function<void()>& child)
{
    std::atomic<bool> stop = false;
    std::thread repeating([&] {
        while (!stop)
            step();
    });
    int ended = 0;
    while (ended < children && ChildEndsByItself(child))
        ++ended;
    stop = true;
    repeating.join();
    return ended;
}

} // namespace vqtest
