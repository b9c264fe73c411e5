// Ending a thread's waits for other threads and for its user.
#pragma once

#include "win/Types.h"

namespace vqwin {

// Gets a thread out of whatever it waits in for another thread or for its user, for a program
// that must end the calls a thread makes into it (a module that ends while its host's threads
// call it): from now a message the thread sends to another thread's window, whether it waits
// for it already or sends it later, is given up (withdrawn unhandled, answered 0) unless its
// target has begun to answer it (then the thread waits for the answer, as what the handler does
// may be a part of the thread's call; a target that answers no sends now gives it up too), and a
// modal loop the thread runs ends as cancelled at its next turn, a loop waiting for a message
// being woken. The program's own checks unwind the thread's call from there: a send given up
// throws nothing, as sends are made from destructors too. AllowWaitsOfThread gives the thread its
// waits back.
void EndWaitsOfThread(DWORD threadId);
void AllowWaitsOfThread(DWORD threadId);
bool WaitsEndedHere();

// The calling thread answers no message another thread sends it for the scope's length, for a
// program's end, which must run none of its host's handlers: its peeks and waits take only what
// is posted to it, and a thread whose waits are ended gives up what it sent it, answered or not.
class NoSendsAnswered {
public:
    NoSendsAnswered();
    ~NoSendsAnswered();
    NoSendsAnswered(const NoSendsAnswered&) = delete;
    NoSendsAnswered& operator=(const NoSendsAnswered&) = delete;

private:
    bool m_before = false;
};

} // namespace vqwin
