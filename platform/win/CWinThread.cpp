/*
 * Runs a thread object with its own message loop on a std::thread. CreateThread starts a thread
 * that adopts its kernel state, attaches the object to itself, waits at the start gate while
 * suspended, and runs the procedure or InitInstance and Run. When the body returns, the thread
 * destroys its leftover windows, detaches, calls Delete and publishes its exit code. A
 * thread-local pointer and one mutex map each thread to its object. AfxPreTranslateMessage pins
 * that object with Use and Release, so a detachment from another thread waits for it to finish.
 * The fork hooks hold the mutex across a fork and, in the child, drop the uses of threads that do
 * not exist there.
 */
#include "win/CWinThread.h"

#include "win/CWnd.h"
#include "win/KernelObjects.h"
#include "win/WindowRegistry.h"

#include "win/ThreadEnd.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using vqwin::detail::HandleTable;
using vqwin::detail::Kernel;
using vqwin::detail::ThreadObject;
using vqwin::detail::ThreadState;
using vqwin::detail::WindowRegistry;

namespace {

// The thread's object; cleared by the object's detachment on whatever thread, and as the thread
// ends, under the attachments' mutex (a plain mutex, which the exit does not destroy).
thread_local CWinThread* t_thread = nullptr;
// Guards every thread's t_thread, each object's m_pAttachedSlot and m_nPreTranslating, and
// g_preTranslations.
std::mutex g_attachmentsMutex;
// Makes sure the end-of-thread hook is registered once per thread, however many times objects
// attach to it.
thread_local bool t_attachmentEnds = false;
// The pre-translations in progress and their threads: a forked child has the forking thread
// alone, so that those of its parent's other threads never end there. Never destroyed, as the
// mutex: a thread may pre-translate while another ends the process.
using PreTranslations = std::vector<std::pair<std::thread::id, CWinThread*>>;
// Each entry is one Use not yet Released; nested pre-translations on one thread add duplicate
// entries, and Release removes one of them.
PreTranslations& g_preTranslations = *new PreTranslations;

// The windows a thread leaves behind go with it, as on the platform.
void DestroyWindowsOfThisThread()
{
    std::vector<HWND> roots;
    {
        auto lock = Kernel::Acquire();
        const DWORD me = Kernel::Current(lock).id;
        for (HWND hwnd : WindowRegistry::WindowsOfThread(lock, me)) {
            auto* record = WindowRegistry::Find(lock, hwnd);
            auto* parent = WindowRegistry::Find(lock, record->parent);
            // Only windows with no parent, or with a parent on another thread, are destroyed
            // directly; their children on this thread go with them.
            if (!parent || parent->threadId != me)
                roots.push_back(hwnd);
        }
    }
    // The windows are destroyed only after the kernel lock's scope has closed.
    for (HWND hwnd : roots)
        DestroyWindow(hwnd);
}

// Message loops fall idle again after anything but a paint.
bool IsIdleMessage(const MSG& msg) { return msg.message != WM_PAINT; }

// Creates the thread suspended so the priority is set before it runs, then resumes it unless the
// caller asked for suspension. On failure, Delete runs (deleting the object when m_bAutoDelete is
// set) and null is returned.
CWinThread* Start(CWinThread* thread, int priority, UINT stackSize, DWORD createFlags,
                  LPSECURITY_ATTRIBUTES attributes)
{
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, attributes)) {
        thread->Delete();
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(createFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

} // namespace

// Which object each thread has: set and cleared on the thread itself, cleared too by the
// object's detachment on another thread, which waits for the thread's use of it to end.
class CWinThreadAttachments {
public:
    // If another object was attached to this thread, its slot is cleared so that its later Detach
    // cannot null out this object.
    static void Attach(CWinThread& object)
    {
        std::lock_guard lock(g_attachmentsMutex);
        if (t_thread && t_thread != &object)
            t_thread->m_pAttachedSlot = nullptr;
        t_thread = &object;
        object.m_pAttachedSlot = &t_thread;
        if (!std::exchange(t_attachmentEnds, true))
            vqwin::detail::AtThreadEnd(&AtThreadEnd);
    }

    static void Detach(CWinThread& object)
    {
        std::unique_lock lock(g_attachmentsMutex);
        // The thread's own pre-translation, if any, goes on after its object went.
        const bool own = object.m_pAttachedSlot == &t_thread;
        // The slot is cleared only if it still names this object; a newer Attach on that thread
        // keeps its own object.
        if (object.m_pAttachedSlot && *object.m_pAttachedSlot == &object)
            *object.m_pAttachedSlot = nullptr;
        object.m_pAttachedSlot = nullptr;
        // Another thread's pre-translation takes a message's moment: waited for without holding
        // the mutex.
        while (!own && object.m_nPreTranslating > 0) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
    }

    // The calling thread's object, kept from its detachment until Release.
    static CWinThread* Use()
    {
        // Records the calling thread's id next to the object so that Release, or the fork cleanup,
        // undoes exactly this use. With no object, nothing is recorded.
        std::lock_guard lock(g_attachmentsMutex);
        if (t_thread) {
            ++t_thread->m_nPreTranslating;
            g_preTranslations.emplace_back(std::this_thread::get_id(), t_thread);
        }
        return t_thread;
    }

    static void Release(CWinThread& object)
    {
        std::lock_guard lock(g_attachmentsMutex);
        const auto use = std::find(g_preTranslations.begin(), g_preTranslations.end(),
                                   std::pair{std::this_thread::get_id(), &object});
        // An entry dropped by the fork cleanup is not found here, so the count is not decremented
        // a second time.
        if (use == g_preTranslations.end())
            return;
        g_preTranslations.erase(use);
        --object.m_nPreTranslating;
    }

    // Runs in the forked child with the mutex still held from LockAttachmentsForFork. Example: an
    // object used once by the forking thread and once by another thread has a count of 2; it keeps
    // 1, so a later Detach does not wait for a thread that does not exist.
    static void ForgetOtherThreadsPreTranslations()
    {
        const std::thread::id forking = std::this_thread::get_id();
        std::erase_if(g_preTranslations, [&](const std::pair<std::thread::id, CWinThread*>& use) {
            if (use.first == forking)
                return false;
            --use.second->m_nPreTranslating;
            return true;
        });
    }

    static CWinThread* Current()
    {
        std::lock_guard lock(g_attachmentsMutex);
        return t_thread;
    }

private:
    // Clears the object's slot pointer so that a later Detach does not write into this ended
    // thread's thread_local.
    static void AtThreadEnd()
    {
        std::lock_guard lock(g_attachmentsMutex);
        if (t_thread)
            t_thread->m_pAttachedSlot = nullptr;
        t_thread = nullptr;
    }
};

namespace vqwin::detail {

// Held across the fork so the child never inherits the mutex while another thread is midway
// through changing the attachments.
void LockAttachmentsForFork() noexcept { g_attachmentsMutex.lock(); }

void UnlockAttachmentsInParent() noexcept { g_attachmentsMutex.unlock(); }

void UnlockAttachmentsInChild() noexcept
{
    CWinThreadAttachments::ForgetOtherThreadsPreTranslations();
    g_attachmentsMutex.unlock();
}

} // namespace vqwin::detail

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

// The handle is closed first, then the object detaches from its thread.
CWinThread::~CWinThread()
{
    if (m_hThread)
        CloseHandle(m_hThread);
    DetachFromThread();
}

void CWinThread::DetachFromThread() { CWinThreadAttachments::Detach(*this); }

// The stack size and security attributes are ignored. A second call on an object that already has
// a handle returns FALSE.
BOOL CWinThread::CreateThread(DWORD createFlags, UINT, LPSECURITY_ATTRIBUTES)
{
    if (m_hThread)
        return FALSE;
    vqwin::JoinEndedThreads();
    auto object = std::make_shared<ThreadObject>();
    std::shared_ptr<ThreadState> state;
    {
        auto lock = Kernel::Acquire();
        // One hold more than asked for, released below once the members are set.
        state = Kernel::Prepare(lock, (createFlags & CREATE_SUSPENDED) ? 2 : 1);
        m_nThreadID = state->id;
        m_hThread = HandleTable::Add(lock, object);
    }
    // After Delete, this may already be freed, so the following steps touch only the captured
    // shared state and ThreadObject. The windows are destroyed while the object is still attached.
    object->thread = std::thread([this, state, object]() mutable {
        Kernel::Adopt(std::move(state));
        const DWORD exitCode = RunBody();
        DestroyWindowsOfThisThread();
        DetachFromThread();
        Delete();
        Kernel::EndCurrentThread();
        auto lock = Kernel::Acquire();
        // The exit code and ended flag are set together under the lock before the waiters are
        // woken.
        object->exitCode = exitCode;
        object->ended = true;
        Kernel::WakeAll(lock);
    });
    ResumeThread();
    return TRUE;
}

DWORD CWinThread::RunBody()
{
    // Attaches before waiting at the gate, so AfxGetThread already finds the object while the
    // thread is suspended.
    CWinThreadAttachments::Attach(*this);
    {
        auto lock = Kernel::Acquire();
        Kernel::ParkIfSuspended(lock);
    }
    if (m_pfnThreadProc)
        return m_pfnThreadProc(m_pThreadParams);
    if (!InitInstance())
        return static_cast<DWORD>(ExitInstance());
    return static_cast<DWORD>(Run());
}

DWORD CWinThread::SuspendThread()
{
    auto lock = Kernel::Acquire();
    ThreadState* state = Kernel::Find(lock, m_nThreadID);
    if (!state)
        return static_cast<DWORD>(-1);
    // Returns the count before the increment, or -1 when the kernel has no state for the ID.
    return static_cast<DWORD>(state->suspendCount++);
}

DWORD CWinThread::ResumeThread()
{
    auto lock = Kernel::Acquire();
    ThreadState* state = Kernel::Find(lock, m_nThreadID);
    if (!state)
        return static_cast<DWORD>(-1);
    const int previous = state->suspendCount;
    // The count never drops below 0; resuming a running thread returns 0 and wakes no one.
    if (previous > 0) {
        --state->suspendCount;
        Kernel::WakeAll(lock);
    }
    return static_cast<DWORD>(previous);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    // The priority is only stored, for GetThreadPriority to return.
    m_priority = priority;
    return TRUE;
}

BOOL CWinThread::InitInstance() { return FALSE; }

// When the queue is empty, OnIdle runs with counts 0, 1, 2 and so on until it returns FALSE. Then
// each waiting message is pumped. Any message other than WM_PAINT turns idling back on from count
// 0. After only a WM_PAINT, idling stays off, and the next PumpMessage waits in GetMessage.
int CWinThread::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            // GetMessage returning 0 (WM_QUIT) ends the loop, and its wParam reaches ExitInstance
            // through m_msgCur.
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    CWnd* main = GetMainWnd();
    // Walks from the message's window up through its parents, stopping after the main window; with
    // no main window the walk goes to the top.
    return CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg);
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG) { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

void CWinThread::AttachToCurrentThread()
{
    CWinThreadAttachments::Attach(*this);
    // The object gets the calling thread's ID but no handle.
    m_nThreadID = GetCurrentThreadId();
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES attributes)
{
    // A null class, or a class whose object is not a CWinThread, yields null, and that object is
    // deleted.
    CObject* object = threadClass ? threadClass->CreateObject() : nullptr;
    auto* thread = dynamic_cast<CWinThread*>(object);
    if (!thread) {
        delete object;
        return nullptr;
    }
    return Start(thread, priority, stackSize, createFlags, attributes);
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES attributes)
{
    return Start(new CWinThread(proc, param), priority, stackSize, createFlags, attributes);
}

CWinThread* AfxGetThread() { return CWinThreadAttachments::Current(); }

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    // While the object is pinned, a Detach on another thread waits; Released undoes the pin even
    // if PreTranslateMessage throws.
    CWinThread* thread = CWinThreadAttachments::Use();
    if (!thread)
        return CWnd::WalkPreTranslateTree(nullptr, msg);
    struct Released {
        CWinThread& object;
        ~Released() { CWinThreadAttachments::Release(object); }
    } released{*thread};
    return thread->PreTranslateMessage(msg);
}
