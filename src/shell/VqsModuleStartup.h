// The module's globals are made in one explicit order when the library loads, instead of in
// whatever order the linker gives their static initialisers, and taken down in the reverse
// order when it unloads.
#pragma once

#include "win/Types.h"

#include <pthread.h>

class CComModule;

// Makes the globals, then runs the application's InitInstance. Once per load; a second
// call does nothing.
void VqsStartModule();
// Ends the threads of held objects first (VqsThreadOfAHeldObject), then runs the application's
// ExitInstance and takes the globals down in the reverse order. The ends the process owes, and
// those of the sessions closed here, get their last brief try made inline (PxSessionEnds): no
// thread starts and no wait lasts beyond a bound. The module is the
// process's that started it, whatever calls a child forked from it makes: in the child this
// call ends only what the child made itself (a session it opened, the ends it owes) and
// nothing of its parent's, which it neither joins, closes nor signals. The globals are plain
// pointers that only the starter's call destroys, so a child's exit() or unload ends none of
// them; and nothing this call uses is a function's static, made after the module started and
// so destroyed before it.
void VqsEndModule();

// The module's COM module object while the module is started; null otherwise.
CComModule* VqsGetComModule();

// An object of the module that its host holds (an automation controller) keeps the module's code
// loaded: the host may release it after its own unload of the library, on any of its threads or
// as its process ends, and the release runs the module's code. The first hold keeps the module's
// code (libvqsysmodule.so) to the process's end, and no release unloads it (the module is never
// unmapped under its own code). The host's unload takes away only the library it loaded
// (libvqsys.so), and ends the module there and then: its sessions close, what they hold goes
// back, its threads end; an object still held then answers as ended (VqsHostCallScope,
// VqsModuleRunsStart) and its release frees only what it holds. The module's end names in the log
// the holds still standing. A hold is released once, by the object that took it.
void VqsHoldModuleLoaded();
void VqsReleaseModuleHold();

// A call of the host into the module, from any of the host's threads: the door every call passes
// (an exported call, a handler of a window object on a thread of the host, an automation
// controller's method). One call runs in the module at a time, as on the platform the module was
// written for, where every client's call runs in the thread that owns the module: the door takes
// the module's one turn, which the calling thread keeps through its own waits and boxes and
// through the doors it passes again within its call (the turn counts them), and a call of another
// thread waits at the door until the turn is free. So the session's link, its objects, its
// transaction, the host transaction's state and the notices are never used by two threads. A
// thread of the module that serves the call inside (VqsCallServingThread), and a handler of a
// message the thread holding the turn sent to another thread's window and waits for, pass the
// door without the turn: the call they serve waits for them.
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
// (the windows it destroys) pass.
class VqsHostCallScope {
public:
    explicit VqsHostCallScope(unsigned madeInStart);
    ~VqsHostCallScope();
    VqsHostCallScope(const VqsHostCallScope&) = delete;
    VqsHostCallScope& operator=(const VqsHostCallScope&) = delete;

    bool Admitted() const { return m_admitted; }
    // Whether no other call of this thread was inside the module as this one came: the call the
    // host made, which answers VqsModuleEnded.
    bool Outermost() const { return m_outermost; }

private:
    friend class VqsHostCallsInModule;

    bool m_admitted = false;
    bool m_listed = false;
    bool m_holdsTurn = false;
    bool m_outermost = true;
    pthread_t m_thread;
    DWORD m_threadId = 0;
    VqsHostCallScope* m_pNext = nullptr;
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
    friend class VqsHostCallsInModule;

    DWORD m_threadId = 0;
    VqsCallServingThread* m_pNext = nullptr;
};

struct VqsModuleEnded {};

// Which start of the module this is; an object of the module records the start it is made in.
unsigned VqsModuleStartNumber();
// Whether the module runs the start `start` still: not once its end began.
bool VqsModuleRunsStart(unsigned start);

// Throws VqsModuleEnded when the module ends and the calling thread runs a call of the host
// (VqsHostCallScope): a wait inside the module asks this at each turn, a synchronisation at
// each of its starts and the call's method as it returns. On any other thread (the one that
// ends the module, above all) it does nothing.
void VqsThrowIfCallEnds();

// A thread that an object the host holds runs (an automation controller's responder), and so one
// that may still run as the module ends: at the process's exit, the holds keeping the module
// loaded to then, where the window layer the thread waits in ends right after the module. The
// module's end, before anything else, ends each such thread that its process started (in a
// forked child, those the child started) and waits for each no longer than a bound, so that none
// runs past what the end and the exit take down. The thread's object enrols it as it is made and
// withdraws it as it goes, after its own end of the thread.
class VqsThreadOfAHeldObject {
public:
    // Ends the thread, if the calling process started it, waiting for it at most `milliseconds`:
    // whether it has ended (or runs in another process).
    virtual BOOL EndWithin(DWORD milliseconds) = 0;

protected:
    ~VqsThreadOfAHeldObject() = default;

private:
    friend class VqsThreadsOfHeldObjects;

    VqsThreadOfAHeldObject* m_pPreviousEnrolled = nullptr;
    VqsThreadOfAHeldObject* m_pNextEnrolled = nullptr;
};
void VqsEnrolThreadOfAHeldObject(VqsThreadOfAHeldObject& thread);
void VqsWithdrawThreadOfAHeldObject(VqsThreadOfAHeldObject& thread);
