#include "shell/VqsModuleDoor.h"

#include "logging/LogControl.h"
#include "win/CallsRunning.h"
#include "win/Clock.h"
#include "win/Messages.h"
#include "win/Sync.h"
#include "win/WaitsEnd.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A thread's place in line for the turn, made by its first call that waits and shared by the calls
// it makes while it answers messages within that wait, so that they keep its age. It is woken as
// the turn is freed or handed to the thread, and as the module's end refuses the waiting calls: by
// its flag while the thread looks at it for a moment, by its event once it sleeps (and answers
// what is sent to it).
struct VqsPlaceInLine {
    VqsPlaceInLine(pthread_t thread, DWORD threadId, HANDLE woken, std::uint64_t since)
        : thread(thread), threadId(threadId), wake(woken), since(since)
    {
    }

    const pthread_t thread;
    const DWORD threadId;
    const HANDLE wake;
    const std::uint64_t since; // the tick its thread's first waiting call came at
    std::atomic<bool> woken = false;
    bool asleep = false;
    bool slept = false; // its event may be set
    bool inLine = false;
    // Whether the thread's innermost wait is this door's, not a message's handler or its call.
    bool atDoor = false;
    // Whether it sleeps looking again now and then at a turn that another thread takes and frees
    // call after call, rather than being woken at each; and which taking of the turn it saw as it
    // looked last.
    bool watching = false;
    unsigned long long takingSeen = 0;
    // Whether it had waited long as its thread looked last (the first call at the door looks now
    // and then).
    bool waitedLong = false;
    int waits = 0;      // the thread's calls that wait, one within the other's handler
    int chainWaits = 0; // of them, those that may pass as a part of the call inside
    VqsPlaceInLine* pNext = nullptr;
};

// A call at the door that has waited this many ticks (between one and two milliseconds) gets the
// turn before any call that came after it.
constexpr std::uint64_t kLongWaitTicks = 2;

// How long the first call at the door sleeps before it looks at the turn again: a thread that
// calls again and again frees the turn and takes it back at each call, and waking the watching
// thread at each would cost the calls more than they take; a call that still holds the turn as it
// looks again wakes it as it leaves.
constexpr auto kWatchingTime = std::chrono::microseconds(50);

// How long a call that waited long and comes soon looks for the turn to be handed to it before it
// sleeps: the short calls of the threads before it, so that the calls that waited long pass one
// after the other without waking a thread at each.
constexpr auto kLookingTime = std::chrono::microseconds(50);
constexpr int kLooksBetweenClockReads = 16;

void PauseALittle()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The processors the process may run on, not those of the machine.
int ProcessorsOfProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

// How long the module's end waits for a call it told to end: it gives up its wait at its next
// try, a fraction of a second on, and unwinds; several times what a slow machine needs.
constexpr auto kCallEndWait = std::chrono::seconds(10);

bool SameThread(pthread_t one, pthread_t other) { return pthread_equal(one, other) != 0; }

std::uint64_t Ticks() { return vqclock::Current().TickMilliseconds(); }

// The door's mutex. Its holders keep it for a few steps only, so a thread that finds it taken tries
// again for a moment before it sleeps: a holder of the turn asking again would otherwise sleep
// behind a waiting thread's look at the turn.
class VqsDoorMutex {
public:
    void lock()
    {
        for (int attempt = 0; attempt < kAttemptsBeforeSleeping; ++attempt) {
            if (m_mutex.try_lock())
                return;
            PauseALittle();
        }
        m_mutex.lock();
    }
    bool try_lock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    static constexpr int kAttemptsBeforeSleeping = 100;
    std::mutex m_mutex;
};

} // namespace

// The door's state, under its mutex.
class VqsModuleDoor {
public:
    static void Enter(VqsHostCallScope& call, unsigned madeInStart, VqsDoorKind kind)
    {
        const DWORD threadId = ::GetCurrentThreadId();
        const DWORD sender = vqwin::SenderOfMessageAnswered();
        const pthread_t self = pthread_self();
        std::unique_lock lock(s_mutex);
        if (s_endRuns && SameThread(s_endingThread, self)) {
            // The end's own steps (the handlers of the windows it destroys), every other call
            // having left by now; a call of the host there is refused as any after the end began.
            call.m_admitted = kind == VqsDoorKind::Handler;
            return;
        }
        if (!s_open || madeInStart != s_startNumber)
            return;
        call.m_thread = self;
        call.m_threadId = threadId;
        call.m_answering = sender != 0;
        const bool servingThread = IsServingThread(threadId);
        call.m_outermost = servingThread ? !AnyOn(self, [](const VqsHostCallScope& other) { return other.m_admitted; })
                                         : !AnyInsideOn(self);
        List(call);
        if (servingThread) {
            call.m_serves = true;
            call.m_admitted = true;
            return;
        }
        // Once the end has begun, a call inside goes on to its end as it unwinds (the doors it
        // passes again, what serves it), and no other call comes in.
        if (TryAdmit(call, PlaceOfCall(call)) || (!s_callsEnd && WaitInLine(lock, call)))
            return;
        Unlist(call);
        LeftBy(call);
    }

    static void Leave(VqsHostCallScope& call)
    {
        {
            std::lock_guard lock(s_mutex);
            if (!call.m_listed)
                return;
            Unlist(call);
            const bool wasInside = call.m_inside;
            TakeFromInside(call);
            if (call.m_holdsTurn && HoldsTheTurn(call.m_thread) && --s_turnDepth == 0)
                FreeTheTurn();
            if (wasInside && s_innermost)
                WakeChainWaits();
            LeftBy(call);
        }
        TellIfCallsRanAtOnce();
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
        s_processors = ProcessorsOfProcess();
        s_callsLeft = new std::condition_variable_any;
        s_spareEvents = new std::vector<HANDLE>;
        s_turnTaken = false;
        s_turnDepth = 0;
        s_innermost = nullptr;
        s_timesAtOnceBefore = vqwin::TimesCallsRanAtOnce();
        s_toldRunningAtOnce = false;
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
    // Under the mutex: whether the call may run now, and if so lets it in. A call runs as a part of
    // the call inside when the innermost call inside waits for its thread through the chain of
    // sends; else it takes the turn when the turn is free and no call at the door that came before
    // it has waited long. While the module ends no call takes the turn.
    static bool TryAdmit(VqsHostCallScope& call, const VqsPlaceInLine* place)
    {
        if (!s_turnTaken) {
            if (s_callsEnd || !MayTakeFreeTurn(place))
                return false;
            GiveTurnTo(call.m_thread);
            AdmitHolding(call);
            return true;
        }
        if (!s_innermost) {
            // The turn was handed to a thread that waits for it at the door.
            if (!HoldsTheTurn(call.m_thread))
                return false;
            AdmitHolding(call);
            return true;
        }
        if (vqwin::EndOfSendChain(s_innermost->m_threadId) != call.m_threadId)
            return false;
        if (HoldsTheTurn(call.m_thread))
            AdmitHolding(call);
        else if (call.m_answering || AnyInsideOn(call.m_thread))
            AdmitServing(call);
        else
            return false;
        return true;
    }

    static void AdmitHolding(VqsHostCallScope& call)
    {
        ++s_turnDepth;
        call.m_holdsTurn = true;
        PutInside(call);
    }

    static void AdmitServing(VqsHostCallScope& call)
    {
        call.m_serves = true;
        PutInside(call);
    }

    // The calls inside, the innermost first: each came in while the one before it waited for its
    // thread, or is its thread's own call within its own.
    static void PutInside(VqsHostCallScope& call)
    {
        call.m_admitted = true;
        call.m_inside = true;
        call.m_pOuterInside = std::exchange(s_innermost, &call);
        call.m_ranBefore = vqwin::MarkCallRunningHere(true);
    }

    static void TakeFromInside(VqsHostCallScope& call)
    {
        if (!std::exchange(call.m_inside, false))
            return;
        vqwin::MarkCallRunningHere(call.m_ranBefore);
        for (VqsHostCallScope** link = &s_innermost; *link; link = &(*link)->m_pOuterInside) {
            if (*link == &call) {
                *link = call.m_pOuterInside;
                break;
            }
        }
        call.m_pOuterInside = nullptr;
    }

public:
    // The door's own check of its rule, from what the threads did rather than from its books: a
    // thread began to run a call while another thread ran one (vqwin::TimesCallsRanAtOnce). Said
    // once a start, outside the door's mutex.
    static void TellIfCallsRanAtOnce()
    {
        const unsigned long long times = vqwin::TimesCallsRanAtOnce();
        {
            std::lock_guard lock(s_mutex);
            if (s_toldRunningAtOnce || times == s_timesAtOnceBefore || !s_open)
                return;
            s_toldRunningAtOnce = true;
        }
        g_VquLogCntrl.Write("WARNING", "Two calls of the host ran in the module at once.");
    }

private:
    static bool AnyInsideOn(pthread_t thread)
    {
        for (const VqsHostCallScope* inside = s_innermost; inside; inside = inside->m_pOuterInside)
            if (SameThread(inside->m_thread, thread))
                return true;
        return false;
    }

    static bool IsServingThread(DWORD threadId)
    {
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
        if (s_callsEnd && s_callsLeft)
            s_callsLeft->notify_all();
    }

    static bool HoldsTheTurn(pthread_t thread) { return s_turnTaken && SameThread(s_turnHolder, thread); }

    static void GiveTurnTo(pthread_t thread)
    {
        s_turnTaken = true;
        ++s_takings;
        s_turnHolder = thread;
        s_turnDepth = 0;
    }

    static bool WaitedLong(const VqsPlaceInLine& place, std::uint64_t now) { return now - place.since >= kLongWaitTicks; }

    // Whether the place has waited long, as its thread's last look found (the first call at the
    // door looks now and then); on a clock that moves only when told to, as the clock says now.
    static bool HasWaitedLong(VqsPlaceInLine& place)
    {
        if (!place.waitedLong && !vqclock::Current().MovesByItself())
            place.waitedLong = WaitedLong(place, Ticks());
        return place.waitedLong;
    }

    // No call at the door that came before the place (any, for a call with none) has waited long:
    // the first at the door waited longest.
    static bool MayTakeFreeTurn(const VqsPlaceInLine* place)
    {
        VqsPlaceInLine* first = FirstAtDoor();
        if (!first || first == place)
            return true;
        for (const VqsPlaceInLine* before = s_firstInLine; before != place; before = before->pNext)
            if (before == first)
                return !HasWaitedLong(*first);
        return true;
    }

    static VqsPlaceInLine* FirstAtDoor()
    {
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            if (place->atDoor)
                return place;
        return nullptr;
    }

    // The turn's last call has left: the first call at the door gets the turn when it has waited
    // long; else the turn is free for whoever asks first, and that call is woken to ask.
    static void FreeTheTurn()
    {
        s_turnTaken = false;
        VqsPlaceInLine* first = FirstAtDoor();
        if (!first)
            return;
        if (!s_callsEnd && HasWaitedLong(*first)) {
            GiveTurnTo(first->thread);
            Wake(*first);
            WakeTheNextThatWaitedLong();
        } else if (!first->watching) {
            WakeOnce(*first);
        }
    }

    // The calls that waited long and come next wake as well, as many as the processors beside the
    // holder's, to look at the turn as the calls before them leave.
    static void WakeTheNextThatWaitedLong()
    {
        const std::uint64_t now = Ticks();
        int woken = 0;
        for (VqsPlaceInLine* place = s_firstInLine; place && woken < LookingPlaces(); place = place->pNext) {
            if (!place->atDoor || HoldsTheTurn(place->thread))
                continue;
            if (!WaitedLong(*place, now))
                return;
            place->waitedLong = true;
            WakeOnce(*place);
            ++woken;
        }
    }

    static int LookingPlaces() { return s_processors > 1 ? s_processors - 1 : 0; }

    // Whether the place is among the first calls at the door that may look at the turn for a moment.
    static bool MayLook(const VqsPlaceInLine& place)
    {
        int index = 0;
        for (const VqsPlaceInLine* at = s_firstInLine; at && index < LookingPlaces(); at = at->pNext) {
            if (!at->atDoor || HoldsTheTurn(at->thread))
                continue;
            if (at == &place)
                return true;
            ++index;
        }
        return false;
    }

    // The first call at the door that the turn was not handed to.
    static VqsPlaceInLine* FirstAtDoorWithoutTurn()
    {
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            if (place->atDoor && !HoldsTheTurn(place->thread))
                return place;
        return nullptr;
    }

    // The innermost call inside changed: a call waiting at the door that may pass as a part of it
    // looks again.
    static void WakeChainWaits()
    {
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            if (place->chainWaits > 0)
                Wake(*place);
    }

    // A place woken already looks again anyway.
    static void WakeOnce(VqsPlaceInLine& place)
    {
        if (!place.woken.load(std::memory_order_relaxed))
            Wake(place);
    }

    static void Wake(VqsPlaceInLine& place)
    {
        place.woken.store(true, std::memory_order_release);
        if (place.asleep)
            ::SetEvent(place.wake);
    }

    // Until the place is woken (the turn handed to it, above all), for a moment; outside the mutex.
    static void LookForAMoment(const VqsPlaceInLine& place)
    {
        const auto until = std::chrono::steady_clock::now() + kLookingTime;
        do {
            for (int look = 0; look < kLooksBetweenClockReads; ++look) {
                if (place.woken.load(std::memory_order_acquire))
                    return;
                PauseALittle();
            }
        } while (std::chrono::steady_clock::now() < until);
    }

    // Waits until the call may run, answering what is sent to the thread meanwhile; false when
    // the module's end refused the call instead. A call that may pass as a part of the call inside
    // looks again whenever a chain of sends grows or the innermost call inside changes.
    static bool WaitInLine(std::unique_lock<VqsDoorMutex>& lock, VqsHostCallScope& call)
    {
        std::optional<VqsPlaceInLine> own;
        VqsPlaceInLine* place = PlaceOfCall(call);
        if (!place) {
            place = &own.emplace(call.m_thread, call.m_threadId, TakeSpareEvent(), Ticks());
            AppendToLine(*place);
        }
        const bool mayPassInside = call.m_answering || AnyInsideOn(call.m_thread);
        ++place->waits;
        place->chainWaits += mayPassInside;
        bool admitted = false;
        bool looked = false;
        for (;;) {
            place->atDoor = true;
            place->waitedLong = WaitedLong(*place, Ticks());
            const unsigned long long chains = mayPassInside ? vqwin::SendChainsGrown() : 0;
            if (TryAdmit(call, place)) {
                admitted = true;
                break;
            }
            if (s_callsEnd)
                break;
            place->woken.store(false, std::memory_order_relaxed);
            if (!looked && place->waitedLong && MayLook(*place)) {
                looked = true;
                lock.unlock();
                LookForAMoment(*place);
                lock.lock();
                continue;
            }
            place->asleep = place->slept = true;
            // The first call at the door watches a turn taken and freed call after call; one held
            // since its last look wakes it as it is freed.
            const bool first = s_turnTaken && FirstAtDoorWithoutTurn() == place;
            place->watching = first && place->takingSeen != s_takings;
            place->takingSeen = s_takings;
            lock.unlock();
            const bool sent = WaitForTurnOrSend(*place, mayPassInside ? &chains : nullptr);
            lock.lock();
            place->asleep = place->watching = false;
            looked = false;
            if (!sent)
                continue;
            if (HoldsTheTurn(call.m_thread) && TryAdmit(call, place)) {
                admitted = true;
                break;
            }
            place->atDoor = false;
            lock.unlock();
            AnswerSends();
            lock.lock();
        }
        place->atDoor = false;
        --place->waits;
        place->chainWaits -= mayPassInside;
        if (own) {
            TakeOutOfLine(*own);
            GiveBackSpareEvent(own->wake, own->slept);
        }
        return admitted;
    }

    // Outside the mutex: true when a message was sent to the thread, to be answered.
    static bool WaitForTurnOrSend(const VqsPlaceInLine& place, const unsigned long long* chainsSeen)
    {
        const unsigned watching = place.watching ? static_cast<unsigned>(kWatchingTime.count()) : 0;
        return vqwin::WaitForObjectSendOrChain(place.wake, chainsSeen, watching) == WAIT_OBJECT_0 + 1;
    }

    // Outside the mutex. A message sent to the thread is answered here, as on the platform the
    // module was written for; what its handler throws is the host's and stops no wait.
    static void AnswerSends()
    {
        try {
            MSG message;
            ::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } catch (...) {
            g_VquLogCntrl.Write("WARNING", "A message sent to a thread waiting for the module's turn failed in its "
                                           "handler.");
        }
    }

    // A thread has a place in line while a call of its waits at the door, and answers messages
    // sent to it meanwhile: only a call made while answering one may find its thread's place.
    static VqsPlaceInLine* PlaceOfCall(const VqsHostCallScope& call)
    {
        return call.m_answering ? PlaceOf(call.m_thread) : nullptr;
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

    static void List(VqsHostCallScope& call)
    {
        call.m_pPrevious = nullptr;
        call.m_pNext = std::exchange(s_firstCall, &call);
        if (call.m_pNext)
            call.m_pNext->m_pPrevious = &call;
        call.m_listed = true;
    }

    static void Unlist(VqsHostCallScope& call)
    {
        (call.m_pPrevious ? call.m_pPrevious->m_pNext : s_firstCall) = call.m_pNext;
        if (call.m_pNext)
            call.m_pNext->m_pPrevious = call.m_pPrevious;
        call.m_pNext = call.m_pPrevious = nullptr;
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
    // own, nor the turn one of them held (a wait of the forking thread takes it as it comes back to
    // the door), and the end's wait is made anew without their waits.
    static void BeforeFork() noexcept { s_mutex.lock(); }
    static void AfterForkInParent() noexcept { s_mutex.unlock(); }
    static void AfterForkInChild() noexcept
    {
        const pthread_t self = pthread_self();
        if (s_callsLeft)
            new (s_callsLeft) std::condition_variable_any;
        VqsHostCallScope* previous = nullptr;
        for (VqsHostCallScope** link = &s_firstCall; *link;) {
            if (SameThread((*link)->m_thread, self)) {
                (*link)->m_pPrevious = previous;
                previous = *link;
                link = &(*link)->m_pNext;
            } else {
                *link = (*link)->m_pNext;
            }
        }
        for (VqsHostCallScope** link = &s_innermost; *link;) {
            if (SameThread((*link)->m_thread, self))
                link = &(*link)->m_pOuterInside;
            else
                *link = (*link)->m_pOuterInside;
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
        if (s_turnTaken && !SameThread(s_turnHolder, self))
            s_turnTaken = false;
        s_mutex.unlock();
    }

    // Once a load, as the module starts: the handlers go with the library at its unload.
    static void MakeForkHandlers()
    {
        if (!std::exchange(s_forkHandlersMade, true))
            pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
    }

    static inline bool s_forkHandlersMade = false;
    static inline VqsDoorMutex s_mutex;
    static inline unsigned s_startNumber = 0;
    static inline bool s_open = false;
    static inline bool s_callsEnd = false;
    static inline bool s_endRuns = false;
    static inline pthread_t s_endingThread{};
    // The calls of the host in the module, waiting or inside: a list through their scopes.
    static inline VqsHostCallScope* s_firstCall = nullptr;
    // The calls inside, the innermost first.
    static inline VqsHostCallScope* s_innermost = nullptr;
    // The module's one turn: whether a thread holds it, which, and how many of its doors it counts.
    static inline bool s_turnTaken = false;
    static inline pthread_t s_turnHolder{};
    // How often it was taken.
    static inline unsigned long long s_takings = 0;
    static inline int s_turnDepth = 0;
    static inline VqsPlaceInLine* s_firstInLine = nullptr;
    static inline VqsPlaceInLine* s_lastInLine = nullptr;
    static inline int s_processors = 1;
    static inline bool s_toldRunningAtOnce = false;
    static inline unsigned long long s_timesAtOnceBefore = 0;
    // The threads of the module that serve the call holding the turn.
    static inline VqsCallServingThread* s_firstServingThread = nullptr;
    // What the end waits on for the calls of other threads to leave. Made with the door's opening
    // and destroyed by its closing, as the process's end destroys nothing a late call uses.
    static inline std::condition_variable_any* s_callsLeft = nullptr;
    static inline std::vector<HANDLE>* s_spareEvents = nullptr;
};

VqsHostCallScope::VqsHostCallScope(unsigned madeInStart, VqsDoorKind kind)
{
    VqsModuleDoor::Enter(*this, madeInStart, kind);
}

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

void VqsEndCallsInModule()
{
    VqsModuleDoor::EndAll();
    VqsModuleDoor::TellIfCallsRanAtOnce();
}

void VqsCloseModuleDoor() { VqsModuleDoor::Close(); }
