// The calls of a program's host that run at once: a program that lets one call of its host run
// at a time (a module's door) marks where such a call runs on a thread, and the window system
// counts the threads whose innermost marked frame runs a call that waits for nothing. A thread
// runs no call while it waits (any wait of the window system), while it sends to another thread's
// window and waits for the answer, and while it answers a message another thread sent it, unless
// a call is marked within that handler. Each time a thread begins to run a call while another
// thread runs one, a count grows: the program's own check of its rule, kept from what the
// threads do, not from what the program decided.
#pragma once

namespace vqwin {

// Marks whether the calling thread runs a call from here (the door letting a call in: true; the
// call leaving: what it was before), and returns what it was.
bool MarkCallRunningHere(bool runs);

// How many times a thread began to run a call while another thread ran one, since the process
// began (a forked child: since its parent's threads were left behind).
unsigned long long TimesCallsRanAtOnce();

namespace detail {

// The calling thread runs no call for the scope's length: it waits, or runs its host's handler.
class NoCallRunsHere {
public:
    NoCallRunsHere() : m_before(MarkCallRunningHere(false)) {}
    ~NoCallRunsHere() { MarkCallRunningHere(m_before); }
    NoCallRunsHere(const NoCallRunsHere&) = delete;
    NoCallRunsHere& operator=(const NoCallRunsHere&) = delete;

private:
    bool m_before;
};

// In a forked child, whose only thread is the forking one.
void CountCallsRunningInChild() noexcept;

} // namespace detail

} // namespace vqwin
