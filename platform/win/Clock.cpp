/*
 * Gives the program its wall-clock seconds and millisecond ticks through a replaceable Clock,
 * either the real one over std::chrono or a ManualClock that is moved by hand. Install and
 * ScopedClock swap the current clock atomically. Every manual move, Set or install calls the one
 * registered listener. The Windows-style _time64, GetTickCount and _localtime64 read whatever
 * clock is current when they are called.
 */
#include "win/Clock.h"

#include "win/LeafMutex.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace vqclock {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t Now() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    std::uint64_t TickMilliseconds() const override
    {
        // The steady clock keeps ticks from going backwards when wall time is changed.
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    void Pause(std::uint64_t milliseconds) const override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Never destroyed: a thread may still wait on it while the process's static objects go (the
// thread of an object another library leaves to the process's end), as the kernel's data.
union LastingSystemClock {
    // The constexpr constructor lets constinit build the clock before any dynamic initialisation,
    // so g_clock can point at it from the very start.
    constexpr LastingSystemClock() : clock() {}
    ~LastingSystemClock() {}
    SystemClock clock;
};

constinit LastingSystemClock g_systemClock;
std::atomic<const Clock*> g_clock{&g_systemClock.clock};
// Every ManualClock shares this one mutex for its fields.
vqwin::LeafMutex g_manualMutex;
std::atomic<void (*)()> g_movedListener{nullptr};

void NotifyMoved()
{
    // The listener is loaded once, so clearing it concurrently cannot null it between the test and
    // the call.
    if (auto listener = g_movedListener.load())
        listener();
}

} // namespace

std::int64_t ManualClock::Now() const
{
    std::lock_guard lock(g_manualMutex);
    return m_now;
}

std::uint64_t ManualClock::TickMilliseconds() const
{
    std::lock_guard lock(g_manualMutex);
    return m_ticks;
}

void ManualClock::Advance(std::uint64_t milliseconds) { Move(milliseconds); }

bool ManualClock::PassSleep(std::uint64_t milliseconds) const
{
    // Answers false when sleeps leave the clock alone, and true once the sleep has been turned
    // into a move.
    if (!m_sleepMovesClock)
        return false;
    Move(milliseconds);
    return true;
}

void ManualClock::SetSleepMovesClock(bool moves) { m_sleepMovesClock = moves; }

void ManualClock::Move(std::uint64_t milliseconds) const
{
    {
        std::lock_guard lock(g_manualMutex);
        m_ticks += milliseconds;
        // Leftover milliseconds carry over so seconds advance only on whole thousands: 600 and
        // then 600 gives 1200, which adds one second and keeps 200.
        m_subSecond += milliseconds;
        m_now += static_cast<std::int64_t>(m_subSecond / 1000);
        m_subSecond %= 1000;
    }
    // The listener runs after the lock is released, so it can read the clock without meeting
    // g_manualMutex held.
    NotifyMoved();
}

void ManualClock::Set(std::int64_t now)
{
    {
        std::lock_guard lock(g_manualMutex);
        // Only the seconds change here; the ticks and the sub-second carry are kept.
        m_now = now;
    }
    NotifyMoved();
}

const Clock& Current() { return *g_clock.load(); }

void SetMovedListener(void (*listener)()) { g_movedListener.store(listener); }

void Install(const Clock* clock)
{
    // A null clock brings back the system clock.
    g_clock.store(clock ? clock : &g_systemClock.clock);
    NotifyMoved();
}

// The previous clock is captured before installing the new one, so nested scopes restore in
// reverse order.
ScopedClock::ScopedClock(const Clock& clock) : m_previous(g_clock.load()) { Install(&clock); }

ScopedClock::~ScopedClock() { Install(m_previous); }

} // namespace vqclock

std::int64_t _time64(std::int64_t* out)
{
    std::int64_t now = vqclock::Current().Now();
    if (out)
        *out = now;
    return now;
}

// Truncating to 32 bits wraps the count every 2^32 milliseconds, as GetTickCount does.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(vqclock::Current().TickMilliseconds()); }

std::uint64_t GetTickCount64() { return vqclock::Current().TickMilliseconds(); }

struct tm* _localtime64(const __time64_t* time)
{
    // 3000-12-31 23:59:59 UTC, the last moment the conversion accepts.
    constexpr __time64_t latest = 32535215999;
    // Each thread gets its own result buffer, so threads never overwrite each other's answer.
    thread_local struct tm result;
    // A null pointer, a negative time or a time past the latest moment answers null without
    // converting.
    if (!time || *time < 0 || *time > latest)
        return nullptr;
    std::time_t value = static_cast<std::time_t>(*time);
    return localtime_r(&value, &result);
}
