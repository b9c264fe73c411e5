#include "win/LeafMutex.h"

#include <utility>

namespace vqwin {

// The list of the process's leaf mutexes; its own mutex is one too, taken first as the process
// forks. Constant-initialised, and never destroyed in use: a mutex made as a library loads
// enrols before any code of the process runs.
class LeafMutexes {
public:
    static void Enrol(LeafMutex& mutex)
    {
        const std::lock_guard lock(s_listMutex);
        mutex.m_pNext = std::exchange(s_pFirst, &mutex);
        if (mutex.m_pNext)
            mutex.m_pNext->m_pPrevious = &mutex;
    }

    static void Withdraw(LeafMutex& mutex)
    {
        const std::lock_guard lock(s_listMutex);
        (mutex.m_pPrevious ? mutex.m_pPrevious->m_pNext : s_pFirst) = mutex.m_pNext;
        if (mutex.m_pNext)
            mutex.m_pNext->m_pPrevious = mutex.m_pPrevious;
    }

    static void LockAll() noexcept
    {
        s_listMutex.lock();
        for (LeafMutex* mutex = s_pFirst; mutex; mutex = mutex->m_pNext)
            mutex->m_mutex.lock();
    }

    static void UnlockAll() noexcept
    {
        for (LeafMutex* mutex = s_pFirst; mutex; mutex = mutex->m_pNext)
            mutex->m_mutex.unlock();
        s_listMutex.unlock();
    }

private:
    static constinit inline std::mutex s_listMutex;
    static constinit inline LeafMutex* s_pFirst = nullptr;
};

LeafMutex::LeafMutex() { LeafMutexes::Enrol(*this); }

LeafMutex::~LeafMutex() { LeafMutexes::Withdraw(*this); }

namespace detail {

void LockLeafMutexesForFork() noexcept { LeafMutexes::LockAll(); }

void UnlockLeafMutexesAfterFork() noexcept { LeafMutexes::UnlockAll(); }

} // namespace detail

} // namespace vqwin
