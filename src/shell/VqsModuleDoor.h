// The door every call of the host passes into the module (an exported call, a handler of a window
// object on a thread of the host, an automation controller's method). One call runs in the module
// at a time, as on the platform the module was written for, where every client's call runs in the
// thread that owns the module: the door takes the module's one turn, which the calling thread keeps
// through its own waits and boxes and through the doors it passes again within its call (the turn
// counts them). So the session's link, its objects, its transaction, the host transaction's state
// and the notices are never used by two threads.
//
// A call of another thread waits at the door. While it waits the thread answers the messages other
// threads send to its windows (what is posted waits for its loop): a holder of the turn may hand
// work to the waiting thread's windows, as a host's event sink does when it sends a controller's
// event to the host's main window. A call made while answering a message runs as a part of the
// call inside, without the turn, exactly when the thread of the innermost call inside waits for the
// answering thread through a chain of sends being answered (it sent to a thread answering that
// very send, which sent on, and so on, to this one, whose innermost send answered is the last: of
// the chain only this thread runs); otherwise it waits in its thread's place in line, answering
// what is sent to it there, a send of the call inside that waited in its queue above all. So does
// a call of a thread of the module that serves the call inside (VqsCallServingThread).
//
// The turn goes only to a thread that waits for it at the door, never to one that answers a send
// (which keeps its place and takes the turn as it comes back). The thread that started the module
// (the host's user-interface thread) goes first: while it waits at the door the turn goes to it as
// the call inside leaves. Among the other threads a free turn goes to the thread that asks for it
// first, so that the calls of several threads together pass as fast as one thread's, unless a call
// at the door has waited 4 ms in real time: the longest waiting such call gets it then, before any
// call that came after it, woken ahead to look at the turn on a processor as it comes free.
//
// The door registers its call, waiting or inside, so that the module's end, before anything
// else, tells each call to end and waits for it, no longer than a bound: a call waiting at the
// door is refused at once, and the wait inside a call gives up (a send to another thread's window
// and a modal loop at once, see vqwin::EndWaitsOfThread); the call's next check, at the latest its
// method's end, throws VqsModuleEnded, which the door's owner answers as cancelled (E_ABORT, an
// export's failure value, a handler's default processing), so that the call returns without
// touching views or anything the end takes down; what the call's step held goes back as it
// unwinds, the rest with its session at the end. A call that comes while the module ends, after
// its end or from an object made in an earlier start of the module (`madeInStart`,
// VqsModuleStartNumber) is refused at once (Admitted is false); the doors a call inside passes
// again as it unwinds, the threads serving it, and the end's own steps on the thread that runs it
// (the handlers of the windows it destroys) pass; a host's call on that thread is refused too.
//
// The door's own check of its rule counts what the threads do (vqwin::MarkCallRunningHere): a call
// let in runs until it waits, sends or answers another thread's send, and a second thread beginning
// to run a call meanwhile is logged once a start.
//
// A child forked while the host's threads call the module finds the door as the forking thread
// alone had it: the calls, the turn and the places in line of its parent's other threads are none
// of its own.
#pragma once

#include "win/Types.h"

#include <pthread.h>

#include <chrono>

// Which door a call comes by: a call of the host (an exported call, a controller's method), or a
// handler of a window object, which the module's end runs too as it destroys its windows.
enum class VqsDoorKind { HostCall, Handler };

class VqsHostCallScope {
public:
    explicit VqsHostCallScope(unsigned madeInStart, VqsDoorKind kind = VqsDoorKind::HostCall);
    ~VqsHostCallScope();
    VqsHostCallScope(const VqsHostCallScope&) = delete;
    VqsHostCallScope& operator=(const VqsHostCallScope&) = delete;

    bool Admitted() const { return m_admitted; }
    // Whether no other call of this thread was inside the module as this one came: the call the
    // host made, which answers VqsModuleEnded.
    bool Outermost() const { return m_outermost; }

private:
    friend class VqsModuleDoor;

    bool m_admitted = false;
    bool m_listed = false;
    bool m_holdsTurn = false;
    bool m_serves = false;
    bool m_outermost = true;
    bool m_answering = false; // made while its thread answers a message another thread sent
    bool m_inside = false;
    bool m_ranBefore = false; // whether its thread ran a call as it came in (vqwin::MarkCallRunningHere)
    pthread_t m_thread{};
    DWORD m_threadId = 0;
    VqsHostCallScope* m_pNext = nullptr;
    VqsHostCallScope* m_pPrevious = nullptr;
    VqsHostCallScope* m_pOuterInside = nullptr;
};

// A thread of the module that serves the call holding the turn and never takes it (the lock
// thread, whose progress box the call inside waits for): its handlers pass the door without the
// turn. Made on the thread, for as long as it serves.
class VqsCallServingThread {
public:
    VqsCallServingThread();
    ~VqsCallServingThread();
    VqsCallServingThread(const VqsCallServingThread&) = delete;
    VqsCallServingThread& operator=(const VqsCallServingThread&) = delete;

private:
    friend class VqsModuleDoor;

    DWORD m_threadId = 0;
    VqsCallServingThread* m_pNext = nullptr;
};

struct VqsModuleEnded {};

// What the door counted since the module started, for its bench: how often the turn was handed to
// a call waiting at the door, and how long the turn stood idle so, handed to a call not yet in; how
// often a call of the thread that started the module waited at the door, and how long in all.
struct VqsDoorStatistics {
    unsigned long long handOffs = 0;
    std::chrono::steady_clock::duration handOffIdle{};
    unsigned long long startingThreadWaits = 0;
    std::chrono::steady_clock::duration startingThreadWait{};
};
VqsDoorStatistics VqsModuleDoorStatistics();

// How long a call of a thread other than the one that started the module waits at the door, in
// real time, before it gets the turn before the calls that came after it: 4 ms, unless a test of
// the order sets it (none: the calls that wait get it in the order they came). Answers the one before.
std::chrono::microseconds VqsSetDoorLongWait(std::chrono::microseconds wait);

// Which start of the module this is; an object of the module records the start it is made in.
unsigned VqsModuleStartNumber();
// Whether the module runs the start `start` still: not once its end began.
bool VqsModuleRunsStart(unsigned start);

// Throws VqsModuleEnded when the module ends and the calling thread runs a call of the host
// (VqsHostCallScope): a wait inside the module asks this at each turn, a synchronisation at
// each of its starts and the call's method as it returns. On any other thread (the one that
// ends the module, above all) it does nothing.
void VqsThrowIfCallEnds();

// The module's start opens the door, a new start number with it. Its end tells the calls to end
// and waits for those of other threads (a call of the ending thread itself returns after the
// end), no call being admitted any more; then closes the door.
void VqsOpenModuleDoor();
void VqsEndCallsInModule();
void VqsCloseModuleDoor();
