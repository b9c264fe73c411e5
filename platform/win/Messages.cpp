#include "win/Messages.h"

#include "win/CWinThread.h"
#include "win/CallsRunning.h"
#include "win/Clock.h"
#include "win/KernelObjects.h"
#include "win/Sync.h"
#include "win/WaitsEnd.h"
#include "win/WindowRegistry.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using vqwin::detail::HandleTable;
using vqwin::detail::Kernel;
using vqwin::detail::KernelObject;
using vqwin::detail::MessageFilter;
using vqwin::detail::SendRecord;
using vqwin::detail::ThreadState;
using vqwin::detail::WindowRecord;
using vqwin::detail::WindowRegistry;

namespace {

// Grows each time a thread begins to wait for the answer to a send, or ends answering one; under
// the kernel's lock.
unsigned long long g_sendChainsGrown = 0;

void Complete(SendRecord& record, LRESULT result)
{
    auto lock = Kernel::Acquire();
    record.result = result;
    record.done = true;
    // The answering thread answers the send it answered before this one again.
    Kernel::Current(lock).answering = record.outerAnswered;
    ++g_sendChainsGrown;
    // The sender waits for nobody from now, though it runs only once it wakes.
    if (ThreadState* sender = Kernel::Find(lock, record.sender); sender && sender->sendAwaited == &record) {
        sender->sendingTo = 0;
        sender->sendAwaited = nullptr;
    }
    Kernel::WakeAll(lock);
}

// The thread whose sent message the calling thread answers now (0: none). Trivially destroyed.
thread_local DWORD t_answeredSender = 0;

class AnsweringFor {
public:
    explicit AnsweringFor(DWORD sender) : m_previous(std::exchange(t_answeredSender, sender)) {}
    ~AnsweringFor() { t_answeredSender = m_previous; }
    AnsweringFor(const AnsweringFor&) = delete;
    AnsweringFor& operator=(const AnsweringFor&) = delete;

private:
    DWORD m_previous;
};

// Runs a message another thread sent; the sender is released even when the handler throws. The
// handler is the host's: the thread runs no call of the program there unless the handler makes one.
void Answer(SendRecord& record)
{
    LRESULT result = 0;
    try {
        const vqwin::detail::NoCallRunsHere answering;
        const AnsweringFor answeringFor(record.sender);
        result = vqwin::detail::Deliver(record.hwnd, record.message, record.wParam, record.lParam);
    } catch (...) {
        Complete(record, 0);
        throw;
    }
    Complete(record, result);
}

// Whether other threads sent the thread messages it is to answer now.
bool SendsToAnswer(const ThreadState& me) { return !me.answersNoSends && me.queue.HasSends(); }

// Handles the messages other threads sent to this one, unless it answers none now. Called and
// left with the lock held.
void AnswerSends(Kernel::Lock& lock, ThreadState& me)
{
    while (SendsToAnswer(me)) {
        const std::shared_ptr<SendRecord> record = me.queue.TakeSend();
        record->outerAnswered = std::exchange(me.answering, record.get());
        lock.unlock();
        Answer(*record);
        lock.lock();
    }
}

// A chain longer than any host's threads would make is one that came round.
constexpr int kLongestChain = 4096;

// Whether the thread, or a thread it waits for through its sends, answers no sends now: what it
// answers waits for the end of a program that will not answer it.
bool WaitsOnThreadAnsweringNone(Kernel::Lock& lock, DWORD threadId)
{
    DWORD at = threadId;
    for (int link = 0; link < kLongestChain && at != 0; ++link) {
        const ThreadState* state = Kernel::Find(lock, at);
        if (!state)
            return false;
        if (state->answersNoSends)
            return true;
        at = state->sendingTo;
    }
    return false;
}

// A sender whose waits are ended gives up a send its target has not begun to answer, and one its
// target will not answer now (it, or a thread it waits for, ends, answering nothing more); one
// being answered otherwise it waits for.
bool GivesUpSend(Kernel::Lock& lock, const ThreadState& me, const SendRecord& record, DWORD targetId)
{
    if (!me.waitsEnded)
        return false;
    return !record.taken || WaitsOnThreadAnsweringNone(lock, targetId);
}

// The next message in delivery order: sent ones are handled on the way, then posted
// messages, then paints, then the timers due by the tick `timersDueBy`.
bool TakeNext(Kernel::Lock& lock, ThreadState& me, MSG& msg, const MessageFilter& filter, bool remove,
              std::uint64_t timersDueBy)
{
    AnswerSends(lock, me);
    if (me.queue.TakePosted(msg, filter, remove))
        return true;
    if (HWND hwnd = vqwin::detail::TakePaint(lock, me, filter, remove)) {
        msg = MSG{hwnd, WM_PAINT, 0, 0, 0, {0, 0}};
        return true;
    }
    return me.queue.TakeDueTimer(msg, filter, timersDueBy, remove);
}

bool HasNext(Kernel::Lock& lock, ThreadState& me, const MessageFilter& filter)
{
    return SendsToAnswer(me) || me.queue.HasPosted(filter) ||
           vqwin::detail::TakePaint(lock, me, filter, false) || me.queue.HasDueTimer(filter, GetTickCount64());
}

bool Take(MSG& msg, const MessageFilter& filter, bool remove, bool wait)
{
    auto lock = Kernel::Acquire();
    ThreadState& me = Kernel::Current(lock);
    Kernel::ParkIfSuspended(lock);
    while (!TakeNext(lock, me, msg, filter, remove, GetTickCount64())) {
        if (!wait)
            return false;
        const DWORD untilTimer = me.queue.TimeToNextTimer(GetTickCount64());
        Kernel::Wait(lock, [&] { return HasNext(lock, me, filter); }, untilTimer);
    }
    return true;
}

BOOL PostTo(Kernel::Lock& lock, DWORD threadId, const MSG& msg)
{
    ThreadState* owner = Kernel::Find(lock, threadId);
    if (!owner)
        return FALSE;
    owner->queue.Post(msg);
    Kernel::WakeAll(lock);
    return TRUE;
}

} // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lock = Kernel::Acquire();
    WindowRecord* target = WindowRegistry::Find(lock, hwnd);
    if (!target)
        return 0;
    ThreadState& me = Kernel::Current(lock);
    if (target->threadId == me.id) {
        lock.unlock();
        return vqwin::detail::Deliver(hwnd, message, wParam, lParam);
    }
    const DWORD ownerId = target->threadId;
    ThreadState* owner = Kernel::Find(lock, ownerId);
    if (!owner)
        return 0;
    // A thread whose waits are ended sends nothing to another thread.
    if (me.waitsEnded)
        return 0;
    const vqwin::detail::NoCallRunsHere sending;
    auto record = std::make_shared<SendRecord>(SendRecord{hwnd, message, wParam, lParam, me.id});
    owner->queue.AddSend(record);
    for (;;) {
        if (!record->done) {
            me.sendingTo = ownerId;
            me.sendAwaited = record.get();
            ++g_sendChainsGrown;
            Kernel::WakeAll(lock);
        }
        Kernel::Wait(
            lock,
            [&] { return record->done || SendsToAnswer(me) || GivesUpSend(lock, me, *record, ownerId); },
            INFINITE);
        me.sendingTo = 0;
        me.sendAwaited = nullptr;
        if (record->done)
            return record->result;
        if (GivesUpSend(lock, me, *record, ownerId)) {
            if (ThreadState* stillThere = Kernel::Find(lock, ownerId))
                stillThere->queue.WithdrawSend(record);
            return 0;
        }
        AnswerSends(lock, me);
    }
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lock = Kernel::Acquire();
    const MSG msg{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}};
    if (!hwnd)
        return PostTo(lock, Kernel::Current(lock).id, msg);
    WindowRecord* target = WindowRegistry::Find(lock, hwnd);
    return target ? PostTo(lock, target->threadId, msg) : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto lock = Kernel::Acquire();
    return PostTo(lock, threadId, MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}});
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

namespace {

// What MsgWaitForMultipleObjects waits for, and WaitForObjectSendOrChain beside it: WAIT_OBJECT_0 +
// `count` for a send, + `count` + 1 for a grown chain (with `chainsSeen`).
DWORD WaitForObjects(DWORD count, const HANDLE* handles, DWORD milliseconds, bool sends,
                     const unsigned long long* chainsSeen, unsigned realMicroseconds = 0)
{
    if (count > 0 && !handles)
        return WAIT_FAILED;
    // Released after the lock, so that a thread object can join.
    std::vector<std::shared_ptr<KernelObject>> held;
    DWORD signalled = count;
    {
        auto lock = Kernel::Acquire();
        std::vector<KernelObject*> objects;
        for (DWORD index = 0; index < count; ++index) {
            held.push_back(HandleTable::FindShared(lock, handles[index]));
            if (!held.back())
                return WAIT_FAILED;
            objects.push_back(held.back().get());
        }
        ThreadState& me = Kernel::Current(lock);
        const auto firstSignalled = [&] {
            DWORD index = 0;
            while (index < count && !objects[index]->IsSignalled(me.id))
                ++index;
            return index;
        };
        const auto chainGrown = [&] { return chainsSeen && *chainsSeen != g_sendChainsGrown; };
        const vqwin::detail::WaitingOn waiting(me.id, objects);
        const auto ready = [&] {
            return firstSignalled() < count || (sends && SendsToAnswer(me)) || chainGrown();
        };
        const bool inTime = realMicroseconds != 0
                                ? Kernel::WaitRealTime(lock, ready, std::chrono::microseconds(realMicroseconds))
                                : Kernel::Wait(lock, ready, milliseconds);
        if (!inTime)
            return WAIT_TIMEOUT;
        signalled = firstSignalled();
        if (signalled == count)
            return WAIT_OBJECT_0 + count + (sends && SendsToAnswer(me) ? 0 : 1);
        objects[signalled]->Acquire(lock, me.id);
    }
    held[signalled]->Waited();
    return WAIT_OBJECT_0 + signalled;
}

} // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    if (waitAll)
        return WAIT_FAILED;
    return WaitForObjects(count, handles, milliseconds, (wakeMask & QS_SENDMESSAGE) != 0, nullptr);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    Take(*msg, MessageFilter{hwnd, filterMin, filterMax}, true, true);
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (removeFlags & PM_QS_SENDMESSAGE) {
        auto lock = Kernel::Acquire();
        AnswerSends(lock, Kernel::Current(lock));
        return FALSE;
    }
    return Take(*msg, MessageFilter{hwnd, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0, false);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const WPARAM ch = vqwin::CharOfKey(msg->wParam);
    if (!ch)
        return FALSE;
    auto lock = Kernel::Acquire();
    Kernel::Current(lock).queue.PutBack(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return vqwin::detail::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    auto lock = Kernel::Acquire();
    WindowRecord* record = WindowRegistry::Find(lock, hwnd);
    ThreadState* owner = record ? Kernel::Find(lock, record->threadId) : nullptr;
    if (!owner)
        return 0;
    owner->queue.SetTimer(hwnd, id, elapse, proc, GetTickCount64());
    Kernel::WakeAll(lock);
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto lock = Kernel::Acquire();
    WindowRecord* record = WindowRegistry::Find(lock, hwnd);
    ThreadState* owner = record ? Kernel::Find(lock, record->threadId) : nullptr;
    return owner && owner->queue.KillTimer(hwnd, id);
}

namespace vqwin {

DWORD SenderOfMessageAnswered() { return t_answeredSender; }

DWORD EndOfSendChain(DWORD threadId)
{
    auto lock = Kernel::Acquire();
    DWORD at = threadId;
    for (int link = 0; link < kLongestChain; ++link) {
        const ThreadState* state = Kernel::Find(lock, at);
        if (!state || state->sendingTo == 0)
            return at;
        const ThreadState* target = Kernel::Find(lock, state->sendingTo);
        if (!target || target->answering != state->sendAwaited)
            return 0;
        at = state->sendingTo;
        if (at == threadId)
            return 0;
    }
    return 0;
}

unsigned long long SendChainsGrown()
{
    auto lock = Kernel::Acquire();
    return g_sendChainsGrown;
}

DWORD WaitForObjectSendOrChain(HANDLE object, const unsigned long long* chainsSeen, unsigned realMicroseconds)
{
    return WaitForObjects(1, &object, INFINITE, true, chainsSeen, realMicroseconds);
}

WPARAM CharOfKey(WPARAM key)
{
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return key;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    default:
        if (key >= '0' && key <= '9')
            return key;
        if (key >= 'A' && key <= 'Z')
            return key - 'A' + 'a';
        return 0;
    }
}

void EndWaitsOfThread(DWORD threadId)
{
    auto lock = Kernel::Acquire();
    ThreadState* state = Kernel::Find(lock, threadId);
    if (!state)
        return;
    state->waitsEnded = true;
    // A loop waiting for its next message looks at its modal state again.
    state->queue.Post(MSG{nullptr, WM_NULL, 0, 0, GetTickCount(), {0, 0}});
    Kernel::WakeAll(lock);
}

void AllowWaitsOfThread(DWORD threadId)
{
    auto lock = Kernel::Acquire();
    if (ThreadState* state = Kernel::Find(lock, threadId))
        state->waitsEnded = false;
}

bool WaitsEndedHere()
{
    auto lock = Kernel::Acquire();
    return Kernel::Current(lock).waitsEnded;
}

NoSendsAnswered::NoSendsAnswered()
{
    auto lock = Kernel::Acquire();
    m_before = std::exchange(Kernel::Current(lock).answersNoSends, true);
    // A sender whose waits are ended gives up what it sent here.
    Kernel::WakeAll(lock);
}

NoSendsAnswered::~NoSendsAnswered()
{
    auto lock = Kernel::Acquire();
    Kernel::Current(lock).answersNoSends = m_before;
    Kernel::WakeAll(lock);
}

// A timer is taken once a pump at most: one that comes due again while the pump runs (its
// handler slow, or a clock moved by other threads' sleeps) waits for the next, so that the pump
// ends.
BOOL PumpPending(const std::function<void()>& afterEach)
{
    const std::uint64_t begun = GetTickCount64();
    for (;;) {
        MSG msg;
        {
            auto lock = Kernel::Acquire();
            ThreadState& me = Kernel::Current(lock);
            Kernel::ParkIfSuspended(lock);
            if (!TakeNext(lock, me, msg, MessageFilter{}, true, begun))
                return TRUE;
            if (msg.message == WM_QUIT) {
                me.queue.PutBack(msg);
                return FALSE;
            }
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (afterEach)
            afterEach();
    }
}

} // namespace vqwin
