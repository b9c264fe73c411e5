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
    VqsPlaceInLine(pthread_t thread, DWORD threadId, HANDLE woken, std::chrono::steady_clock::time_point since,
                   bool startedModule)
        : thread(thread), threadId(threadId), wake(woken), since(since), startedModule(startedModule)
    {
    }

    const pthread_t thread;
    const DWORD threadId;
    const HANDLE wake;
    // When its thread's first waiting call came, in real time, whatever clock a test installs.
    const std::chrono::steady_clock::time_point since;
    // Whether its thread started the module: the host's user-interface thread, which goes first.
    const bool startedModule;
    std::atomic<bool> woken = false;
    bool asleep = false;
    bool slept = false; // its event may be set
    bool inLine = false;
    // Whether the thread's innermost wait is this door's, not a message's handler or its call.
    bool atDoor = false;
    // Whether it looks at the turn on a processor now, for the turn to be handed to it.
    bool looking = false;
    // Whether its long wait ends soon, and whether it has ended, as its thread found as it looked
    // at the clock last (while it looks at the turn, too): the calls that pass one after the other
    // read no clock for it.
    bool longWaitNear = false;
    std::atomic<bool> waitedLong = false;
    // Whether it sleeps looking again now and then at a turn that another thread takes and frees
    // call after call, rather than being woken at each; and which taking of the turn it saw as it
    // looked last.
    bool watching = false;
    unsigned long long takingSeen = 0;
    int waits = 0;      // the thread's calls that wait, one within the other's handler
    int chainWaits = 0; // of them, those that may pass as a part of the call inside
    VqsPlaceInLine* pNext = nullptr;
};

using RealClock = std::chrono::steady_clock;

// A call at the door that has waited this long, in real time, gets the turn before any call that
// came after it.
constexpr auto kLongWait = std::chrono::microseconds(4000);

// How long before its long wait is over a call at the door wakes to look at the turn on a
// processor, so that the turn handed to it is taken at once rather than after a wake-up.
constexpr auto kWakeAhead = std::chrono::microseconds(200);

// How long the first call at the door sleeps before it looks at the turn again: a thread that
// calls again and again frees the turn and takes it back at each call, and waking the watching
// thread at each would cost the calls more than they take; a call that still holds the turn as it
// looks again wakes it as it leaves.
constexpr auto kWatchingTime = std::chrono::microseconds(50);

// How long a call looks at the turn on a processor before it sleeps: the thread that started the
// module as it comes (the call inside is most often short: one that holds the turn longer, or
// whose thread waits for a processor, is better waited for asleep, leaving the processor to it),
// another as its long wait ends (from before it ends to a moment after).
constexpr auto kStartingThreadLookingTime = std::chrono::microseconds(50);
constexpr auto kLookingTime = std::chrono::microseconds(300);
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
        if (TryAdmit(call, PlaceOfCall(call)) || (!s_callsEnd && WaitInLineCounted(lock, call)))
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

    static std::chrono::microseconds SetLongWait(std::chrono::microseconds wait)
    {
        std::lock_guard lock(s_mutex);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::exchange(s_longWait, wait));
    }

    static VqsDoorStatistics Statistics()
    {
        std::lock_guard lock(s_mutex);
        return s_statistics;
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
        s_startingThread = pthread_self();
        s_handedAt.reset();
        s_statistics = {};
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
            if (s_callsEnd || !MayTakeFreeTurn(call, place))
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
        if (s_handedAt) {
            s_statistics.handOffIdle += RealClock::now() - *s_handedAt;
            s_handedAt.reset();
        }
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

    // The turn goes to a call that waits at the door, woken if it sleeps.
    static void HandTurnTo(VqsPlaceInLine& place, RealClock::time_point now)
    {
        GiveTurnTo(place.thread);
        s_handedAt = now;
        ++s_statistics.handOffs;
        Wake(place);
    }

    static bool WaitedLong(const VqsPlaceInLine& place, RealClock::time_point now)
    {
        return now - place.since >= s_longWait;
    }

    // Whether the place has waited long, as its thread found; on a single processor, where no call
    // looks at the turn, as the clock says now.
    static bool HasWaitedLong(const VqsPlaceInLine& place)
    {
        if (place.waitedLong.load(std::memory_order_relaxed))
            return true;
        return !MayLookAtAll() && WaitedLong(place, RealClock::now());
    }

    // Its thread looks at the clock for the place.
    static void NoteTheWait(VqsPlaceInLine& place, RealClock::time_point now)
    {
        if (place.startedModule)
            return;
        place.longWaitNear = place.longWaitNear || LongWaitEndsSoon(place, now);
        if (WaitedLong(place, now))
            place.waitedLong.store(true, std::memory_order_relaxed);
    }

    // Whether the place's long wait ends so soon that it looks at the turn on a processor.
    static bool LongWaitEndsSoon(const VqsPlaceInLine& place, RealClock::time_point now)
    {
        return now >= place.since + s_longWait - kWakeAhead;
    }

    // Whether the call may take the free turn: the thread that started the module goes first, and no
    // other call takes it while that thread waits at the door, nor while a call at the door that
    // came before it has waited long (which is woken to take it, should it sleep).
    static bool MayTakeFreeTurn(const VqsHostCallScope& call, const VqsPlaceInLine* place)
    {
        if (SameThread(call.m_thread, s_startingThread))
            return true;
        if (StartingThreadAtDoor())
            return false;
        VqsPlaceInLine* first = FirstOtherAtDoor();
        if (!first || first == place)
            return true;
        for (const VqsPlaceInLine* before = s_firstInLine; before && before != place; before = before->pNext) {
            if (before != first)
                continue;
            if (!HasWaitedLong(*first))
                return true;
            WakeOnce(*first);
            return false;
        }
        return true;
    }

    // The place of the thread that started the module, when it waits at the door.
    static VqsPlaceInLine* StartingThreadAtDoor()
    {
        return s_startingPlace && s_startingPlace->atDoor ? s_startingPlace : nullptr;
    }

    // The first call at the door of another thread: the one that waited longest.
    static VqsPlaceInLine* FirstOtherAtDoor(const VqsPlaceInLine* after = nullptr)
    {
        for (VqsPlaceInLine* place = after ? after->pNext : s_firstInLine; place; place = place->pNext)
            if (place->atDoor && !place->startedModule)
                return place;
        return nullptr;
    }

    // The turn's last call has left: it is handed to a call at the door, or free for whoever asks
    // first.
    static void FreeTheTurn()
    {
        s_turnTaken = false;
        if (!s_callsEnd)
            HandTheFreedTurn();
    }

    // The freed turn goes to the thread that started the module when it waits at the door; else to
    // the first call at the door when that call has waited long (it looks for the turn on a
    // processor by then, woken ahead), the next call whose long wait ends soon being woken to look as
    // well. Else it stays free for whoever asks first, and the first call at the door is woken to
    // ask, unless it looks again by itself soon (it watches a turn taken and freed call after call).
    // Whether it was handed.
    static bool HandTheFreedTurn()
    {
        if (VqsPlaceInLine* starting = StartingThreadAtDoor()) {
            HandTurnTo(*starting, RealClock::now());
            return true;
        }
        VqsPlaceInLine* first = FirstOtherAtDoor();
        if (!first)
            return false;
        if (HasWaitedLong(*first)) {
            HandTurnTo(*first, RealClock::now());
            WakeTheNext(*first);
            return true;
        }
        if (!first->watching)
            WakeOnce(*first);
        return false;
    }

    // The call at the door after the one the turn was handed to is the first now: it is woken to
    // look at the turn when its long wait ends soon, else to sleep until then.
    static void WakeTheNext(const VqsPlaceInLine& handed)
    {
        VqsPlaceInLine* next = FirstOtherAtDoor(&handed);
        if (next && next->asleep)
            WakeOnce(*next);
    }

    // Whether a call may look at the turn on a processor at all: not on two processors or fewer,
    // where the looking thread would take the processor from the call inside whenever anything else
    // runs beside them.
    static bool MayLookAtAll() { return s_processors > 2; }

    // Whether the place is the first call at the door of another thread that the turn was not
    // handed to, the one call beside the starting thread's that looks at the turn on a processor:
    // more would take the processors from the call inside.
    static bool MayLook(const VqsPlaceInLine& place) { return FirstOtherAtDoorWithoutTurn() == &place; }

    // The first call at the door of another thread than the one that started the module that the
    // turn was not handed to.
    static VqsPlaceInLine* FirstOtherAtDoorWithoutTurn()
    {
        for (VqsPlaceInLine* place = s_firstInLine; place; place = place->pNext)
            if (place->atDoor && !place->startedModule && !HoldsTheTurn(place->thread))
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
    // Its long wait ending meanwhile is noted for the thread that frees the turn.
    static void LookForAMoment(VqsPlaceInLine& place, RealClock::time_point longWaitEnds)
    {
        const auto until = RealClock::now() + (place.startedModule ? kStartingThreadLookingTime : kLookingTime);
        for (auto now = RealClock::now(); now < until; now = RealClock::now()) {
            if (!place.startedModule && now >= longWaitEnds)
                place.waitedLong.store(true, std::memory_order_relaxed);
            for (int look = 0; look < kLooksBetweenClockReads; ++look) {
                if (place.woken.load(std::memory_order_acquire))
                    return;
                PauseALittle();
            }
        }
    }

    // Whether the place looks at the turn on a processor now, once a wait: the thread that started
    // the module as it comes (the call inside is most often short), another thread as its long wait
    // ends soon, among the first calls at the door.
    static bool LooksNow(const VqsPlaceInLine& place)
    {
        if (!MayLookAtAll())
            return false;
        return place.startedModule || (place.longWaitNear && MayLook(place));
    }

    // How long the place sleeps at most before it looks at the turn again, in real microseconds (0:
    // until woken): the first call at the door until its long wait ends soon (the calls after it
    // are woken as they come first), and no longer than a moment while it watches.
    static unsigned SleepingTime(const VqsPlaceInLine& place)
    {
        using std::chrono::microseconds;
        unsigned longest = 0;
        if (!place.startedModule && MayLookAtAll() && MayLook(place)) {
            const auto untilSoon = place.since + s_longWait - kWakeAhead - RealClock::now();
            if (untilSoon > RealClock::duration::zero())
                longest = static_cast<unsigned>(std::chrono::ceil<microseconds>(untilSoon).count());
        }
        if (place.watching && (longest == 0 || longest > kWatchingTime.count()))
            longest = static_cast<unsigned>(kWatchingTime.count());
        return longest;
    }

    // WaitInLine, the waits of the thread that started the module counted for the door's bench.
    static bool WaitInLineCounted(std::unique_lock<VqsDoorMutex>& lock, VqsHostCallScope& call)
    {
        if (!SameThread(call.m_thread, s_startingThread))
            return WaitInLine(lock, call);
        const RealClock::time_point came = RealClock::now();
        const bool admitted = WaitInLine(lock, call);
        ++s_statistics.startingThreadWaits;
        s_statistics.startingThreadWait += RealClock::now() - came;
        return admitted;
    }

    // Waits until the call may run, answering what is sent to the thread meanwhile; false when
    // the module's end refused the call instead. A call that may pass as a part of the call inside
    // looks again whenever a chain of sends grows or the innermost call inside changes.
    static bool WaitInLine(std::unique_lock<VqsDoorMutex>& lock, VqsHostCallScope& call)
    {
        std::optional<VqsPlaceInLine> own;
        VqsPlaceInLine* place = PlaceOfCall(call);
        if (!place) {
            place = &own.emplace(call.m_thread, call.m_threadId, TakeSpareEvent(), RealClock::now(),
                                 SameThread(call.m_thread, s_startingThread));
            AppendToLine(*place);
        }
        const bool mayPassInside = call.m_answering || AnyInsideOn(call.m_thread);
        ++place->waits;
        place->chainWaits += mayPassInside;
        bool admitted = false;
        // A call looks once as it comes or its long wait ends soon, and again only once woken by
        // the door: not after each moment it watches the turn.
        bool mayLook = true;
        for (;;) {
            place->atDoor = true;
            const unsigned long long chains = mayPassInside ? vqwin::SendChainsGrown() : 0;
            if (TryAdmit(call, place)) {
                admitted = true;
                break;
            }
            if (s_callsEnd)
                break;
            place->woken.store(false, std::memory_order_relaxed);
            NoteTheWait(*place, RealClock::now());
            if (mayLook && LooksNow(*place)) {
                mayLook = false;
                place->looking = true;
                const RealClock::time_point longWaitEnds = place->since + s_longWait;
                lock.unlock();
                LookForAMoment(*place, longWaitEnds);
                lock.lock();
                place->looking = false;
                continue;
            }
            place->asleep = place->slept = true;
            // The first call at the door watches a turn taken and freed call after call; one held
            // since its last look wakes it as it is freed.
            const bool firstOther = s_turnTaken && FirstOtherAtDoorWithoutTurn() == place;
            place->watching = firstOther && place->takingSeen != s_takings;
            place->takingSeen = s_takings;
            const unsigned sleeping = SleepingTime(*place);
            lock.unlock();
            const bool sent = WaitForTurnOrSend(*place, mayPassInside ? &chains : nullptr, sleeping);
            lock.lock();
            place->asleep = place->watching = false;
            mayLook = mayLook || place->woken.load(std::memory_order_relaxed);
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
    static bool WaitForTurnOrSend(const VqsPlaceInLine& place, const unsigned long long* chainsSeen,
                                  unsigned realMicroseconds)
    {
        return vqwin::WaitForObjectSendOrChain(place.wake, chainsSeen, realMicroseconds) == WAIT_OBJECT_0 + 1;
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
        if (place.startedModule)
            s_startingPlace = &place;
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
        if (s_startingPlace == &place)
            s_startingPlace = nullptr;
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
        if (s_startingPlace && !SameThread(s_startingPlace->thread, self))
            s_startingPlace = nullptr;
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
    // The thread that started the module, the host's user-interface thread: it goes first.
    static inline pthread_t s_startingThread{};
    // Its place in line while a call of it waits.
    static inline VqsPlaceInLine* s_startingPlace = nullptr;
    static inline RealClock::duration s_longWait = kLongWait;
    // What the door counts of the turn's hand-offs (VqsModuleDoorStatistics): since when the turn
    // was handed to a call not yet in.
    static inline std::optional<RealClock::time_point> s_handedAt;
    static inline VqsDoorStatistics s_statistics;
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

VqsDoorStatistics VqsModuleDoorStatistics() { return VqsModuleDoor::Statistics(); }

std::chrono::microseconds VqsSetDoorLongWait(std::chrono::microseconds wait)
{
    return VqsModuleDoor::SetLongWait(wait);
}

bool VqsModuleRunsStart(unsigned start) { return VqsModuleDoor::RunsStart(start); }

void VqsOpenModuleDoor() { VqsModuleDoor::Open(); }

void VqsEndCallsInModule()
{
    VqsModuleDoor::EndAll();
    VqsModuleDoor::TellIfCallsRanAtOnce();
}

void VqsCloseModuleDoor() { VqsModuleDoor::Close(); }
