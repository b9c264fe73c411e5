#include "win/CWinThread.h"
#include "win/LeafMutex.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace {

// Runs `child` in a forked child that ends with 0 after it; answers whether the child ended so.
// A child that waits for what its parent's other threads held never ends: it is killed after a
// bound far beyond any machine's pace, and the answer is false.
bool ChildEndsByItself(const std::function<void()>& child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd wait{ended, POLLIN, 0};
    const bool gone = ended >= 0 && poll(&wait, 1, 60'000) == 1;
    if (ended >= 0)
        close(ended);
    if (!gone)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return gone && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class AttachedThread : public CWinThread {
public:
    using CWinThread::AttachToCurrentThread;
};

// A thread object whose pre-translation stays until the test lets it go.
class HeldThread : public AttachedThread {
public:
    std::promise<void> entered;
    std::shared_future<void> letGo;

    BOOL PreTranslateMessage(MSG*) override
    {
        entered.set_value();
        letGo.wait();
        return FALSE;
    }
};

} // namespace

// A host's child finds the thread objects as its parent's threads left them: another thread's
// pre-translation in progress never ends in the child, which has the forking thread alone, so the
// object's destruction there does not wait for it.
TEST(CWinThreadForkTest, AChildDestroysAThreadObjectItsParentsOtherThreadWasPreTranslatingWith)
{
    std::promise<void> letGo;
    auto* object = new HeldThread;
    object->letGo = letGo.get_future().share();
    std::thread other([object] {
        object->AttachToCurrentThread();
        MSG msg{};
        msg.message = WM_KEYDOWN;
        AfxPreTranslateMessage(&msg);
    });
    object->entered.get_future().wait();

    EXPECT_TRUE(ChildEndsByItself([object] { delete object; }));

    letGo.set_value();
    other.join();
    delete object;
}

// The attachments' lock, taken by every thread that asks for its thread object, is never held
// in a child by a thread the child does not have.
TEST(CWinThreadForkTest, ChildrenForkedWhileAnotherThreadAsksForItsObjectEachFindTheirOwn)
{
    std::atomic<bool> stop = false;
    std::thread asking([&] {
        AttachedThread object;
        object.AttachToCurrentThread();
        while (!stop)
            AfxGetThread();
    });
    int ended = 0;
    constexpr int kChildren = 50;
    for (int child = 0; child < kChildren; ++child)
        ended += ChildEndsByItself([] { AfxGetThread(); }) ? 1 : 0;
    stop = true;
    asking.join();
    EXPECT_EQ(ended, kChildren);
}

// A leaf mutex, held now and then by another thread, is free in every child: the fork waits for
// its holder to let it go.
TEST(LeafMutexForkTest, ChildrenForkedWhileAnotherThreadTakesALeafMutexEachFindItFree)
{
    vqwin::LeafMutex mutex;
    int guarded = 0;
    std::atomic<bool> stop = false;
    std::thread taking([&] {
        while (!stop) {
            const std::lock_guard lock(mutex);
            ++guarded;
        }
    });
    int ended = 0;
    constexpr int kChildren = 50;
    for (int child = 0; child < kChildren; ++child)
        ended += ChildEndsByItself([&] { const std::lock_guard lock(mutex); }) ? 1 : 0;
    stop = true;
    taking.join();
    EXPECT_EQ(ended, kChildren);
}
