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

// A call of the host into an object of the module (an automation controller's method), from
// any of the host's threads, that may wait inside the module: a lock wait with its progress box,
// for a set another session holds, has no bound the host knows of. The module's end, before
// anything else, tells each such call to end and waits for it, no longer than a bound: the wait
// inside it gives up (a send to another thread's window and a modal loop at once, see
// vqwin::EndWaitsOfThread) and the call's next check, at the latest its method's end, throws
// VqsModuleEnded, which the method answers as cancelled, so that the call returns without touching views or anything the end takes
// down; what the call's step held goes back as it unwinds, the rest with its session at the
// end. A call that comes while the module ends, after its end or from an object made in an
// earlier start of the module (`madeInStart`, VqsModuleStartNumber) is cancelled at once
// (Admitted is false).
class VqsHostCallScope {
public:
    explicit VqsHostCallScope(unsigned madeInStart);
    ~VqsHostCallScope();
    VqsHostCallScope(const VqsHostCallScope&) = delete;
    VqsHostCallScope& operator=(const VqsHostCallScope&) = delete;

    bool Admitted() const { return m_admitted; }

private:
    friend class VqsHostCallsInModule;

    bool m_admitted = false;
    pthread_t m_thread;
    DWORD m_threadId = 0;
    VqsHostCallScope* m_pNext = nullptr;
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
