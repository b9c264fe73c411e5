// A mutex of the process that a forked child finds free, whatever thread of its parent held it
// as the process forked: the process forks holding every one of them (after the window system's
// lock), so that the child finds what each guards between two steps of its parent's threads.
// That is safe because nothing is waited for while one is held: neither another lock (another of
// them, the window system's), nor a thread, nor a window's answer. A mutex a forked child's call
// may take is one of these, or is taken and freed by a fork handler of its own owner.
#pragma once

#include <mutex>

namespace vqwin {

class LeafMutex {
public:
    LeafMutex();
    ~LeafMutex();
    LeafMutex(const LeafMutex&) = delete;
    LeafMutex& operator=(const LeafMutex&) = delete;

    void lock() { m_mutex.lock(); }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    friend class LeafMutexes;

    std::mutex m_mutex;
    LeafMutex* m_pPrevious = nullptr;
    LeafMutex* m_pNext = nullptr;
};

namespace detail {

// The window system's fork handlers: every leaf mutex taken last as the process forks, and
// freed again on both sides.
void LockLeafMutexesForFork() noexcept;
void UnlockLeafMutexesAfterFork() noexcept;

} // namespace detail

} // namespace vqwin
