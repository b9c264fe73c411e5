// The module's globals are made in one explicit order when the library loads, instead of in
// whatever order the linker gives their static initialisers, and taken down in the reverse
// order when it unloads.
#pragma once

#include "win/Types.h"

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
