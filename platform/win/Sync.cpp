/*
 * Emulates the Windows events, semaphores, waits, handles and critical sections on one kernel
 * lock, taken by every call through Kernel::Acquire. Objects live in the HandleTable behind shared
 * pointers, so several handles can share one object. Signalling never hands an object to a waiter
 * directly: SetEvent, ReleaseSemaphore and CCriticalSection::Unlock wake threads, and each woken
 * waiter re-checks its own predicate inside Kernel::Wait. The MFC-style classes wrap these calls,
 * with CSingleLock tracking whether its lock is held.
 */
#include "win/Sync.h"

#include "win/Clock.h"
#include "win/KernelObjects.h"

#include <atomic>

using vqwin::detail::EventObject;
using vqwin::detail::HandleTable;
using vqwin::detail::Kernel;
using vqwin::detail::KernelObject;
using vqwin::detail::SemaphoreObject;
using vqwin::detail::ThreadObject;

// A name that already belongs to an event yields a new handle to that event, and its manualReset
// and initialState are ignored. A name held by an object of another kind yields null.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    auto lock = Kernel::Acquire();
    if (name) {
        std::shared_ptr<KernelObject> existing = HandleTable::FindNamed(lock, name);
        if (existing)
            return dynamic_cast<EventObject*>(existing.get()) ? HandleTable::Add(lock, existing) : nullptr;
    }
    auto event = std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE);
    if (name)
        HandleTable::Name(lock, name, event);
    return HandleTable::Add(lock, event);
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name)
{
    auto lock = Kernel::Acquire();
    // A null name finds nothing, so the call returns null.
    std::shared_ptr<KernelObject> existing = name ? HandleTable::FindNamed(lock, name) : nullptr;
    return dynamic_cast<EventObject*>(existing.get()) ? HandleTable::Add(lock, existing) : nullptr;
}

namespace {

BOOL SetEventState(HANDLE handle, bool signalled)
{
    auto lock = Kernel::Acquire();
    auto* event = HandleTable::Find<EventObject>(lock, handle);
    if (!event)
        return FALSE;
    // Resetting only stores the state and wakes no one, since a waiter whose predicate is now
    // false would just wait again.
    event->signalled = signalled;
    // Only a wait on the event looks at its state.
    if (signalled) {
        for (DWORD waiter : event->waiters)
            Kernel::WakeThread(lock, waiter);
    }
    return TRUE;
}

} // namespace

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

// The name is not used, so every semaphore is a new, unnamed object. For example, initial 0 and
// maximum 0 fail, and so do initial 4 and maximum 3.
HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount)
        return nullptr;
    auto lock = Kernel::Acquire();
    return HandleTable::Add(lock, std::make_shared<SemaphoreObject>(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    auto lock = Kernel::Acquire();
    auto* object = HandleTable::Find<SemaphoreObject>(lock, semaphore);
    // The release is refused as a whole when it would pass the maximum. For example, count 2,
    // maximum 3 and release 2 returns FALSE and leaves the count at 2.
    if (!object || releaseCount <= 0 || object->count + releaseCount > object->maximum)
        return FALSE;
    if (previousCount)
        *previousCount = object->count;
    object->Release(lock, Kernel::Current(lock).id, releaseCount);
    // Only a wait on the semaphore looks at its count (a holder it let go is woken by Release).
    for (DWORD waiter : object->waiters)
        Kernel::WakeThread(lock, waiter);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // The shared pointer is declared outside the locked block, so the last reference can drop only
    // after the kernel lock is gone.
    std::shared_ptr<KernelObject> object; // released after the lock, so a thread object can join
    {
        auto lock = Kernel::Acquire();
        object = HandleTable::FindShared(lock, handle);
        if (!object)
            return WAIT_FAILED;
        const DWORD me = Kernel::Current(lock).id;
        const std::vector<KernelObject*> objects{object.get()};
        // Registers this thread as waiting on the object for as long as the block runs.
        const vqwin::detail::WaitingOn waiting(me, objects);
        // Kernel::Wait returns false when the time runs out before the predicate holds. The object
        // is then not acquired.
        if (!Kernel::Wait(lock, [&] { return object->IsSignalled(me); }, milliseconds))
            return WAIT_TIMEOUT;
        // Acquire runs under the same lock that saw the signal, so no other thread can take the
        // object in between.
        object->Acquire(lock, me);
    }
    object->Waited();
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle)
{
    // Declared before the lock, so an object whose last handle this was is destroyed after the
    // lock is released.
    std::shared_ptr<KernelObject> closed;
    auto lock = Kernel::Acquire();
    closed = HandleTable::Remove(lock, handle);
    return closed != nullptr;
}

// Returns the usual pseudo-handle -1 for the current process. DuplicateHandle ignores its process
// arguments.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

BOOL DuplicateHandle(HANDLE, HANDLE source, HANDLE, HANDLE* target, DWORD, BOOL, DWORD options)
{
    std::shared_ptr<KernelObject> object;
    auto lock = Kernel::Acquire();
    object = HandleTable::FindShared(lock, source);
    if (!object || !target)
        return FALSE;
    *target = HandleTable::Add(lock, object);
    // The source handle is removed only after the new handle exists, and the object itself is held
    // by `object`.
    if (options & DUPLICATE_CLOSE_SOURCE)
        HandleTable::Remove(lock, source);
    return TRUE;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto lock = Kernel::Acquire();
    auto* object = HandleTable::Find<ThreadObject>(lock, thread);
    if (!object || !exitCode)
        return FALSE;
    *exitCode = object->ended ? object->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD GetCurrentThreadId() { return Kernel::CurrentId(); }

void Sleep(DWORD milliseconds)
{
    // A zero wait, or a wait the clock's PassSleep accepts, does not block. It only stops here if
    // the thread is suspended.
    if (milliseconds == 0 || vqclock::Current().PassSleep(milliseconds)) {
        auto lock = Kernel::Acquire();
        Kernel::ParkIfSuspended(lock);
        return;
    }
    auto lock = Kernel::Acquire();
    // The predicate is never true, so this returns only when the time runs out.
    Kernel::Wait(lock, [] { return false; }, milliseconds);
}

LONG InterlockedIncrement(LONG volatile* value)
{
    // fetch_add returns the old value, so adding 1 gives the new one, as the Windows call returns.
    // For example, 4 becomes 5 and 5 is returned.
    return std::atomic_ref<LONG>(*const_cast<LONG*>(value)).fetch_add(1) + 1;
}

LONG InterlockedDecrement(LONG volatile* value)
{
    return std::atomic_ref<LONG>(*const_cast<LONG*>(value)).fetch_sub(1) - 1;
}

CSyncObject::~CSyncObject()
{
    if (m_hObject)
        CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) { return WaitForSingleObject(m_hObject, timeout) == WAIT_OBJECT_0; }

BOOL CSyncObject::Unlock(LONG, LONG*) { return TRUE; }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
{
    // initiallyOwn is passed as the event's initial signalled state.
    m_hObject = CreateEvent(attributes, manualReset, initiallyOwn, name);
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }

BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

BOOL CEvent::Unlock() { return TRUE; }

CSemaphore::CSemaphore(LONG initialCount, LONG maximumCount, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
{
    m_hObject = CreateSemaphore(attributes, initialCount, maximumCount, name);
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG count, LONG* previousCount)
{
    return ReleaseSemaphore(m_hObject, count, previousCount);
}

CCriticalSection::CCriticalSection() = default;

CCriticalSection::~CCriticalSection() = default;

BOOL CCriticalSection::Lock() { return Lock(INFINITE); }

BOOL CCriticalSection::Lock(DWORD timeout)
{
    auto lock = Kernel::Acquire();
    const DWORD me = Kernel::Current(lock).id;
    // The wait ends when the section is free or already held by this thread, so one thread may
    // lock it again without blocking.
    if (!Kernel::Wait(lock, [&] { return m_owner == 0 || m_owner == me; }, timeout))
        return FALSE;
    m_owner = me;
    ++m_recursion;
    Kernel::NoteLockTaken(lock, me);
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    auto lock = Kernel::Acquire();
    const DWORD me = Kernel::Current(lock).id;
    if (m_owner != me)
        return FALSE;
    // Only the outermost Unlock frees the section, and WakeAll lets every waiter re-check whether
    // it can own it now.
    if (--m_recursion == 0) {
        m_owner = 0;
        Kernel::WakeAll(lock);
    }
    Kernel::NoteLockReleased(lock, me);
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object)
{
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    if (m_locked)
        Unlock();
}

BOOL CSingleLock::Lock(DWORD timeout)
{
    // A null object never locks, and the lock counts as held only when the wait succeeded.
    m_locked = m_object && m_object->Lock(timeout);
    return m_locked;
}

BOOL CSingleLock::Unlock()
{
    // The lock stays held if the object's Unlock fails. The return is TRUE whenever nothing is
    // held afterwards, including when nothing was held before.
    if (m_locked)
        m_locked = !m_object->Unlock();
    return !m_locked;
}

namespace vqwin {

BOOL WaitUntilThreadWaits(DWORD threadId) { return Kernel::WaitUntilWaiting(threadId); }

} // namespace vqwin
