/*
 * Checks the Windows-style synchronisation calls: named and unnamed events, waits with time-outs
 * driven by a manual clock, semaphores, critical sections, Sleep and interlocked counts. A thread
 * that must wait runs in a Worker, and each test holds its signal back until WaitUntilWaiting
 * succeeds, so the signal meets a wait that has already begun.
 */
#include "WinTestSupport.h"

#include "win/Clock.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(SyncTest, ANamedEventSetInOneThreadReleasesAWaitInAnother)
{
    // Auto-reset and unsignalled. The worker opens it again by name, so both handles reach one
    // event.
    CEvent event(FALSE, FALSE, "VqsSynchEvent");
    std::atomic<DWORD> result{WAIT_FAILED};
    Worker worker([&] {
        HANDLE same = OpenEvent(SYNCHRONIZE, FALSE, "VqsSynchEvent");
        result = WaitForSingleObject(same, INFINITE);
        CloseHandle(same);
    });
    ASSERT_TRUE(worker.WaitUntilWaiting());
    EXPECT_FALSE(worker.Ended());

    EXPECT_TRUE(event.SetEvent());
    worker.Join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // the waiter took the automatic reset
}

TEST(SyncTest, AWaitWithATimeOutEndsWhenTheClockPassesIt)
{
    // The scope makes the wait's time-out read this clock, which moves only when the test advances
    // it.
    vqclock::ManualClock clock;
    vqclock::ScopedClock scope(clock);
    CEvent event;
    std::atomic<DWORD> result{WAIT_FAILED};
    Worker worker([&] { result = WaitForSingleObject(event, 500); });
    ASSERT_TRUE(worker.WaitUntilWaiting());

    // 499 of the 500 ms have passed, so the wait must still be on.
    clock.Advance(499);
    ASSERT_TRUE(worker.WaitUntilWaiting());
    EXPECT_FALSE(worker.Ended());

    // The last millisecond reaches 500, and the wait ends with WAIT_TIMEOUT rather than a signal.
    clock.Advance(1);
    worker.Join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
}

TEST(SyncTest, ManualResetEventsStaySignalledAndNamesLiveWithTheirHandles)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, "ManualGate");
    // The name already exists, so the manual-reset event comes back and this call's auto-reset and
    // signalled arguments are ignored.
    HANDLE again = CreateEvent(nullptr, FALSE, TRUE, "ManualGate");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT); // the existing event, as it was
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // A reset through one handle shows on the other, since they are one event.
    ResetEvent(again);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    CloseHandle(event);
    CloseHandle(again);
    // The name goes with the last handle closed; after that, a closed handle fails both a wait and
    // a second close.
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "ManualGate"), nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(event));
}

TEST(SyncTest, SemaphoresCountAndRefuseToGoPastTheirMaximum)
{
    CSemaphore semaphore(1, 1);
    {
        CSingleLock lock(&semaphore, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // The lock holds the only count, so even the same thread cannot take another.
        EXPECT_FALSE(semaphore.Lock(0));
    }
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Unlock());
    // Back at its maximum of 1, a further release is refused; a semaphore created with a count
    // above its maximum is refused as well.
    EXPECT_FALSE(semaphore.Unlock());
    EXPECT_EQ(CreateSemaphore(nullptr, 2, 1, nullptr), nullptr);
}

// A release wakes the threads waiting for the semaphore, in either kind of wait; a thread
// waiting for something else goes on waiting.
TEST(SyncTest, ASemaphoreReleasedLetsInAThreadWaitingForItInEitherWait)
{
    CSemaphore semaphore(0, 2);
    const HANDLE handle = semaphore;
    CEvent other;
    std::atomic<DWORD> single{WAIT_FAILED};
    std::atomic<DWORD> withMessages{WAIT_FAILED};
    // The bystander waits on another event, to show that releases go only to the semaphore's
    // waiters.
    Worker bystander([&] { WaitForSingleObject(other, INFINITE); });
    Worker first([&] { single = WaitForSingleObject(handle, INFINITE); });
    ASSERT_TRUE(first.WaitUntilWaiting());
    EXPECT_TRUE(semaphore.Unlock());
    first.Join();
    EXPECT_EQ(single, WAIT_OBJECT_0);

    Worker second([&] { withMessages = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE); });
    ASSERT_TRUE(second.WaitUntilWaiting());
    EXPECT_TRUE(semaphore.Unlock());
    second.Join();
    EXPECT_EQ(withMessages, WAIT_OBJECT_0);

    ASSERT_TRUE(bystander.WaitUntilWaiting());
    EXPECT_FALSE(bystander.Ended());
    EXPECT_FALSE(semaphore.Lock(0)) << "each release was taken by its waiter";
    other.SetEvent();
    bystander.Join();
}

TEST(SyncTest, ACriticalSectionIsOwnedByOneThreadAndReentrantForIt)
{
    CCriticalSection section;
    // The owning thread locks twice, so it needs two unlocks before another thread can take the
    // section.
    ASSERT_TRUE(section.Lock());
    ASSERT_TRUE(section.Lock());
    std::atomic<BOOL> other{TRUE};
    Worker([&] { other = section.Lock(0); }).Join();
    EXPECT_FALSE(other);
    section.Unlock();
    Worker([&] { other = section.Lock(0); }).Join();
    EXPECT_FALSE(other);
    section.Unlock();
    Worker([&] {
        other = section.Lock(0);
        section.Unlock();
    }).Join();
    EXPECT_TRUE(other);
    // The worker took and left the section, so it has no owner and this unlock fails.
    EXPECT_FALSE(section.Unlock());
}

TEST(SyncTest, SleepCanMoveAManualClockItself)
{
    vqclock::ManualClock clock(1000, 0);
    vqclock::ScopedClock scope(clock);
    clock.SetSleepMovesClock(true);
    // Sleep moves the clock by 1500 ms at once: the ticks go from 0 to 1500 and the seconds from
    // 1000 to 1001, with the half second dropped.
    Sleep(1500);
    EXPECT_EQ(GetTickCount(), 1500u);
    EXPECT_EQ(_time64(nullptr), 1001);
}

TEST(SyncTest, InterlockedCountsReturnTheNewValue)
{
    LONG volatile count = 0;
    // Each call returns the count after its own change: 0 to 1, then back to 0.
    EXPECT_EQ(InterlockedIncrement(&count), 1);
    EXPECT_EQ(InterlockedDecrement(&count), 0);
}

} // namespace
