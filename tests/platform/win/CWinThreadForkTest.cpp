#include "support/ChildEndsByItself.h"
#include "win/CWinThread.h"
#include "win/LeafMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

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

    EXPECT_TRUE(vqtest::ChildEndsByItself([object] { delete object; }));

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
        ended += vqtest::ChildEndsByItself([] { AfxGetThread(); }) ? 1 : 0;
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
    constexpr int kChildren = 50;
    EXPECT_EQ(vqtest::ChildrenEndingByThemselves(
                  kChildren,
                  [&] {
                      const std::lock_guard lock(mutex);
                      ++guarded;
                  },
                  [&] { const std::lock_guard lock(mutex); }),
              kChildren);
}
