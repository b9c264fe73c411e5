#include "shell/VqsModuleDoor.h"

#include "logging/LogControl.h"
#include "win/Messages.h"
#include "win/Sync.h"
#include "win/WaitsEnd.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A thread's place in line for the turn, made by its first call that waits and shared by the calls
// it makes while it answers messages within that wait. It is woken as the turn is handed to the
// thread, and as the module's end refuses the waiting calls: by its flag while it looks at it
// for a moment, by its event once it sleeps (and answers what is sent to it).
struct VqsPlaceInLine {
    VqsPlaceInLine(pthread_t thread, DWORD threadId, HANDLE woken) : thread(thread), threadId(threadId), wake(woken) {}

    const pthread_t thread;
    const DWORD threadId;
    const HANDLE wake;
    std::atomic<bool> woken = false;
    bool asleep = false;
    bool slept = false; // its event may be set
    bool inLine = false;
    VqsPlaceInLine* pNext = nullptr;
};

// How long a waiting thread near the front of the line looks at its flag before it sleeps: the
// turns of several calls that do little pass in less, and a thread woken from its sleep at each
// hand-over would make the calls of several threads slower together than one thread's alone. It
// lets another thread run now and then, for a machine with fewer processors than busy threads.
constexpr int kLooksBeforeSleeping = 65536;
constexpr int kLooksBetweenYields = 64;

void PauseALittle()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Whether the place was woken while the thread looked; outside the door's mutex.
bool WokenWhileLooking(const VqsPlaceInLine& place)
{
    for (int look = 1; look <= kLooksBeforeSleeping; ++look) {
        if (place.woken.load(std::memory_order_acquire))
            return true;
        if (look % kLooksBetweenYields == 0)
            std::this_thread::yield();
        else
            PauseALittle();
    }
    return false;
}

// How many places at the front of the line look before they sleep: no more than the machine
// has processors beside the holder's.
int LookingPlaces()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 2 ? static_cast<int>(processors) - 1 : 1;
}

// How long the module's end waits for a call it told to end: it gives up its wait at its next
// try, a fraction of a second on, and unwinds; several times what a slow machine needs.
constexpr auto kCallEndWait = std::chrono::seconds(10);

bool SameThread(pthread_t one, pthread_t other) { return pthread_equal(one, other) != 0; }

} // namespace

// The door's state, under its mutex.
class VqsModuleDoor {
public:
    static void Enter(VqsHostCallScope& call, unsigned madeInStart)
    {
        const DWORD threadId = ::GetCurrentThreadId();
        const DWORD sender = vqwin::SenderOfMessageAnswered();
        const pthread_t self = pthread_self();
        std::unique_lock lock(s_mutex);
        if (s_endRuns && SameThread(s_endingThread, self)) {
            // The end's own steps: every other call has left by now.
            call.m_admitted = true;
            return;
        }
        if (!s_open || madeInStart != s_startNumber)
            return;
        // Once the end has begun, a call inside goes on to its end as it unwinds (the doors it
        // passes again, what serves it), and no other call comes in.
        const bool serves = ServesTheCallInside(threadId, sender);
        if (s_callsEnd && !serves && !HoldsTheTurn(self))
            return;
        call.m_thread = self;
        call.m_threadId = threadId;
        call.m_outermost = !AnyOn(self, [](const VqsHostCallScope& other) { return other.m_admitted; });
        call.m_pNext = std::exchange(s_firstCall, &call);
        call.m_listed = true;
        if (serves) {
            call.m_serves = true;
            call.m_admitted = true;
            return;
        }
        if (!HoldsTheTurn(self) && !TakeFreeTurn(self, threadId) && !WaitInLine(lock, self, threadId)) {
            // Refused by the module's end.
            Unlist(call);
            LeftBy(call);
            return;
        }
        ++s_turnDepth;
        call.m_holdsTurn = true;
        call.m_admitted = true;
    }

    static void Leave(VqsHostCallScope& call)
    {
        std::lock_guard lock(s_mutex);
        if (!call.m_listed)
            return;
        Unlist(call);
        // A call of the thread that still waits (its message handler made this one) takes the
        // turn as it comes back to its wait.
        if (call.m_holdsTurn && HoldsTheTurn(call.m_thread) && --s_turnDepth == 0 &&
            !AnyOn(call.m_thread, [](const VqsHostCallScope& other) { return !other.m_admitted; }))
            PassTheTurn();
        LeftBy(call);
    }

    static void Serve(VqsCallServingThread& thread)
    {
        thread.m_threadId = ::GetCurrentThreadId();
        std::lock_guard lock(s_mutex);
        thread.m_pNext = std::exchange(s_firstServingThread, &thread);
    }

    static void StopServing(VqsCallServingThread& thread)
    {
        std::lock_guard lock(s_mutex);
        for (VqsCallServingThread** link = &s_firstServingThread; *link; link = &(*link)->m_pNext) {
            if (*link == &thread) {
                *link = thread.m_pNext;
                break;
            }
        }
    }

    static bool EndsOnThisThread()
    {
        std::lock_guard lock(s_mutex);
        const pthread_t self = pthread_self();
        if (s_endRuns && SameThread(s_endingThread, self))
            return false;
        return s_callsEnd && AnyOn(self, [](const VqsHostCallScope&) { return true; });
    }

    static unsigned StartNumber()
    {
        std::lock_guard lock(s_mutex);
        return s_startNumber;
    }

    static bool RunsStart(unsigned start)
    {
        std::lock_guard lock(s_mutex);
        return s_open && !s_callsEnd && start == s_startNumber;
    }

    static void Open()
    {
        MakeForkHandlers();
        std::lock_guard lock(s_mutex);
        ++s_startNumber;
        s_open = true;
        s_callsEnd = false;
        s_lookingPlaces = LookingPlaces();
        s_callsLeft = new std::condition_variable;
        s_spareEvents = new std::vector<HANDLE>;
        s_turnTaken = false;
        s_turnDepth = 0;
    }

    // Whatever a call of another thread waits in for another thread or for its user (a message
    // sent to a window of the ending thread, which handles none now; a modal loop) ends at once,
    // and so does any such wait it comes to, so that none waits for this end.
    static void EndAll()
    {
        std::unique_lock lock(s_mutex);
        s_callsEnd = true;
        s_endRuns = true;
        s_endingThread = pthread_self();
        // The calls waiting for the turn are refused.
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            Wake(*place);
        for (const VqsHostCallScope* call = s_firstCall; call; call = call->m_pNext)
            if (!SameThread(call->m_thread, pthread_self()))
                vqwin::EndWaitsOfThread(call->m_threadId);
        const auto noneElsewhere = [] {
            for (const VqsHostCallScope* call = s_firstCall; call; call = call->m_pNext)
                if (!SameThread(call->m_thread, pthread_self()))
                    return false;
            return true;
        };
        if (s_callsLeft->wait_for(lock, kCallEndWait, noneElsewhere))
            return;
        g_VquLogCntrl.Write("WARNING", "A call of the host still ran in the module 10 seconds after the module's end "
                                       "told it to end.");
    }

    static void Close()
    {
        std::lock_guard lock(s_mutex);
        s_endRuns = false;
        s_open = false;
        delete std::exchange(s_callsLeft, nullptr);
        for (HANDLE event : *s_spareEvents)
            ::CloseHandle(event);
        delete std::exchange(s_spareEvents, nullptr);
    }

private:
    // Under the mutex: a thread of the module serving the call inside, or a thread answering
    // what the thread holding the turn, or a thread serving its call, sent it.
    static bool ServesTheCallInside(DWORD threadId, DWORD sender)
    {
        if (sender != 0 && s_turnTaken) {
            if (sender == s_turnHolderId)
                return true;
            for (const VqsHostCallScope* call = s_firstCall; call; call = call->m_pNext)
                if (call->m_serves && call->m_threadId == sender)
                    return true;
        }
        for (const VqsCallServingThread* thread = s_firstServingThread; thread; thread = thread->m_pNext)
            if (thread->m_threadId == threadId)
                return true;
        return false;
    }

    // Under the mutex, once the call is off the list. The thread's waits are its own again once
    // its last call has left the module, refused or returned.
    static void LeftBy(const VqsHostCallScope& call)
    {
        if (s_callsEnd && !AnyOn(call.m_thread, [](const VqsHostCallScope&) { return true; }))
            vqwin::AllowWaitsOfThread(call.m_threadId);
        if (s_callsLeft)
            s_callsLeft->notify_all();
    }

    static bool HoldsTheTurn(pthread_t thread) { return s_turnTaken && SameThread(s_turnHolder, thread); }

    static void GiveTurnTo(pthread_t thread, DWORD threadId)
    {
        s_turnTaken = true;
        s_turnHolder = thread;
        s_turnHolderId = threadId;
        s_turnDepth = 0;
    }

    static bool TakeFreeTurn(pthread_t self, DWORD threadId)
    {
        if (s_turnTaken || s_firstInLine)
            return false;
        GiveTurnTo(self, threadId);
        return true;
    }

    // The next in line gets the turn, alone; with none, or once the end has begun, it is free.
    static void PassTheTurn()
    {
        VqsPlaceInLine* next = s_callsEnd ? nullptr : s_firstInLine;
        if (!next) {
            s_turnTaken = false;
            return;
        }
        TakeOutOfLine(*next);
        GiveTurnTo(next->thread, next->threadId);
        Wake(*next);
        // The place that comes near the front now looks before the turn reaches it.
        if (VqsPlaceInLine* nowNear = PlaceAt(s_lookingPlaces - 1); nowNear && nowNear->asleep)
            ::SetEvent(nowNear->wake);
    }

    static bool NearTheFront(const VqsPlaceInLine& place)
    {
        int index = 0;
        for (const VqsPlaceInLine* at = s_firstInLine; at && index < s_lookingPlaces; at = at->pNext, ++index)
            if (at == &place)
                return true;
        return false;
    }

    static VqsPlaceInLine* PlaceAt(int index)
    {
        VqsPlaceInLine* place = s_firstInLine;
        for (; place && index > 0; --index)
            place = place->pNext;
        return place;
    }

    static void Wake(VqsPlaceInLine& place)
    {
        place.woken.store(true, std::memory_order_release);
        if (place.asleep)
            ::SetEvent(place.wake);
    }

    // Waits until the turn is handed to the thread, answering what is sent to it meanwhile;
    // false when the module's end refused the call instead.
    static bool WaitInLine(std::unique_lock<std::mutex>& lock, pthread_t self, DWORD threadId)
    {
        std::optional<VqsPlaceInLine> own;
        VqsPlaceInLine* place = PlaceOf(self);
        if (!place) {
            place = &own.emplace(self, threadId, TakeSpareEvent());
            AppendToLine(*place);
        }
        while (!HoldsTheTurn(self) && !s_callsEnd) {
            place->woken.store(false, std::memory_order_relaxed);
            place->asleep = false;
            if (NearTheFront(*place)) {
                lock.unlock();
                const bool woken = WokenWhileLooking(*place);
                lock.lock();
                if (woken || HoldsTheTurn(self) || s_callsEnd)
                    continue;
            }
            place->asleep = place->slept = true;
            lock.unlock();
            WaitForTurnAnsweringSends(place->wake);
            lock.lock();
        }
        if (own) {
            TakeOutOfLine(*own);
            GiveBackSpareEvent(own->wake, own->slept);
        }
        return HoldsTheTurn(self);
    }

    // Outside the mutex. A message sent to the thread is answered here, as on the platform the
    // module was written for; what its handler throws is the host's and stops no wait.
    static void WaitForTurnAnsweringSends(HANDLE turnGiven)
    {
        if (::MsgWaitForMultipleObjects(1, &turnGiven, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0 + 1)
            return;
        try {
            MSG message;
            ::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } catch (...) {
            g_VquLogCntrl.Write("WARNING", "A message sent to a thread waiting for the module's turn failed in its "
                                           "handler.");
        }
    }

    static VqsPlaceInLine* PlaceOf(pthread_t thread)
    {
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            if (SameThread(place->thread, thread))
                return place;
        return nullptr;
    }

    static void AppendToLine(VqsPlaceInLine& place)
    {
        (s_lastInLine ? s_lastInLine->pNext : s_firstInLine) = &place;
        s_lastInLine = &place;
        place.inLine = true;
    }

    static void TakeOutOfLine(VqsPlaceInLine& place)
    {
        if (!place.inLine)
            return;
        VqsPlaceInLine* previous = nullptr;
        for (VqsPlaceInLine** link = &s_firstInLine; *link; previous = *link, link = &(*link)->pNext) {
            if (*link == &place) {
                *link = place.pNext;
                if (s_lastInLine == &place)
                    s_lastInLine = previous;
                break;
            }
        }
        place.pNext = nullptr;
        place.inLine = false;
    }

    // The events of the places in line are kept for the next waits while the module runs.
    static HANDLE TakeSpareEvent()
    {
        if (s_spareEvents->empty())
            return ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
        HANDLE event = s_spareEvents->back();
        s_spareEvents->pop_back();
        return event;
    }

    // A place that slept may have been woken by its event after it looked at the turn already.
    static void GiveBackSpareEvent(HANDLE event, bool maySet)
    {
        if (!s_spareEvents) {
            // The end gave up waiting for this call and closed the door meanwhile.
            ::CloseHandle(event);
            return;
        }
        if (maySet)
            ::ResetEvent(event);
        s_spareEvents->push_back(event);
    }

    static void Unlist(VqsHostCallScope& call)
    {
        for (VqsHostCallScope** link = &s_firstCall; *link; link = &(*link)->m_pNext) {
            if (*link == &call) {
                *link = call.m_pNext;
                break;
            }
        }
        call.m_listed = false;
    }

    template <class Which>
    static bool AnyOn(pthread_t thread, Which which)
    {
        for (const VqsHostCallScope* call = s_firstCall; call; call = call->m_pNext)
            if (SameThread(call->m_thread, thread) && which(*call))
                return true;
        return false;
    }

    // The process forks holding the door, so that a child finds it between two steps of its
    // parent's threads and its mutex free. In the child only the forking thread runs: the calls,
    // the places in line and the serving threads of its parent's other threads are none of its
    // own, nor the turn one of them held, and the end's wait is made anew without their waits.
    static void BeforeFork() noexcept { s_mutex.lock(); }
    static void AfterForkInParent() noexcept { s_mutex.unlock(); }
    static void AfterForkInChild() noexcept
    {
        const pthread_t self = pthread_self();
        if (s_callsLeft)
            new (s_callsLeft) std::condition_variable;
        for (VqsHostCallScope** link = &s_firstCall; *link;) {
            if (SameThread((*link)->m_thread, self))
                link = &(*link)->m_pNext;
            else
                *link = (*link)->m_pNext;
        }
        s_lastInLine = nullptr;
        for (VqsPlaceInLine** link = &s_firstInLine; *link;) {
            if (SameThread((*link)->thread, self)) {
                s_lastInLine = *link;
                link = &(*link)->pNext;
            } else {
                *link = (*link)->pNext;
            }
        }
        s_firstServingThread = nullptr;
        if (s_turnTaken && !SameThread(s_turnHolder, self)) {
            s_turnTaken = false;
            // The forking thread waited in line (it forked answering a message): its wait is
            // over, no other thread of the child being there to hand the turn on.
            if (s_firstInLine) {
                VqsPlaceInLine& own = *s_firstInLine;
                TakeOutOfLine(own);
                GiveTurnTo(own.thread, own.threadId);
                own.woken = true;
            }
        }
        s_mutex.unlock();
    }

    // Once a load, as the module starts: the handlers go with the library at its unload.
    static void MakeForkHandlers()
    {
        if (!std::exchange(s_forkHandlersMade, true))
            pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
    }

    static inline bool s_forkHandlersMade = false;
    static inline std::mutex s_mutex;
    static inline unsigned s_startNumber = 0;
    static inline bool s_open = false;
    static inline bool s_callsEnd = false;
    static inline bool s_endRuns = false;
    static inline pthread_t s_endingThread{};
    // The calls of the host in the module, waiting or inside: a list through their scopes.
    static inline VqsHostCallScope* s_firstCall = nullptr;
    // The module's one turn: whether a thread holds it, which, and how many of its doors it counts.
    static inline bool s_turnTaken = false;
    static inline pthread_t s_turnHolder{};
    static inline DWORD s_turnHolderId = 0;
    static inline int s_turnDepth = 0;
    static inline VqsPlaceInLine* s_firstInLine = nullptr;
    static inline VqsPlaceInLine* s_lastInLine = nullptr;
    static inline int s_lookingPlaces = 1;
    // The threads of the module that serve the call holding the turn.
    static inline VqsCallServingThread* s_firstServingThread = nullptr;
    // What the end waits on for the calls of other threads to leave. Made with the door's opening
    // and destroyed by its closing, as the process's end destroys nothing a late call uses.
    static inline std::condition_variable* s_callsLeft = nullptr;
    static inline std::vector<HANDLE>* s_spareEvents = nullptr;
};

VqsHostCallScope::VqsHostCallScope(unsigned madeInStart) { VqsModuleDoor::Enter(*this, madeInStart); }

VqsHostCallScope::~VqsHostCallScope() { VqsModuleDoor::Leave(*this); }

VqsCallServingThread::VqsCallServingThread() { VqsModuleDoor::Serve(*this); }

VqsCallServingThread::~VqsCallServingThread() { VqsModuleDoor::StopServing(*this); }

void VqsThrowIfCallEnds()
{
    if (VqsModuleDoor::EndsOnThisThread())
        throw VqsModuleEnded();
}

unsigned VqsModuleStartNumber() { return VqsModuleDoor::StartNumber(); }

bool VqsModuleRunsStart(unsigned start) { return VqsModuleDoor::RunsStart(start); }

void VqsOpenModuleDoor() { VqsModuleDoor::Open(); }

void VqsEndCallsInModule() { VqsModuleDoor::EndAll(); }

void VqsCloseModuleDoor() { VqsModuleDoor::Close(); }
