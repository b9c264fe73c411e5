#include "WinTestSupport.h"

#include "win/CallsRunning.h"
#include "win/Clock.h"
#include "win/Messages.h"
#include "win/Sync.h"
#include "win/WaitsEnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_POST_THREE = WM_USER + 1;
constexpr UINT WM_ANSWER = WM_USER + 7;
constexpr UINT WM_ECHO = WM_USER + 8;
constexpr UINT WM_FAIL = WM_USER + 9;
constexpr UINT WM_RUN = WM_USER + 11;

class PostingWnd : public RecordingWnd {
public:
    LRESULT OnPostThree(WPARAM, LPARAM)
    {
        for (WPARAM i = 1; i <= 3; ++i)
            PostMessage(WM_USER + 10, i);
        seenBeforeReturn = Count(WM_USER + 10);
        return 0;
    }
    LRESULT OnAnswer(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
    // Asks the window named in lParam, which may belong to the thread that sent this.
    LRESULT OnEcho(WPARAM wParam, LPARAM lParam)
    {
        return ::SendMessage(reinterpret_cast<HWND>(lParam), WM_ANSWER, wParam, 0) + 1;
    }
    LRESULT OnFail(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    // Runs the function lParam points at and answers 7.
    LRESULT OnRun(WPARAM, LPARAM lParam)
    {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 7;
    }

    int seenBeforeReturn = -1;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PostingWnd, RecordingWnd)
    ON_MESSAGE(WM_POST_THREE, &PostingWnd::OnPostThree)
    ON_MESSAGE(WM_ANSWER, &PostingWnd::OnAnswer)
    ON_MESSAGE(WM_ECHO, &PostingWnd::OnEcho)
    ON_MESSAGE(WM_FAIL, &PostingWnd::OnFail)
    ON_MESSAGE(WM_RUN, &PostingWnd::OnRun)
END_MESSAGE_MAP()

LRESULT SendToRun(HWND window, const std::function<void()>& run)
{
    return ::SendMessage(window, WM_RUN, 0, reinterpret_cast<LPARAM>(&run));
}

TEST(MessagesTest, MessagesPostedByAHandlerArriveAfterItReturnsInOrder)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.PostMessage(WM_POST_THREE);
    EXPECT_TRUE(vqwin::PumpPending());

    EXPECT_EQ(wnd.seenBeforeReturn, 0);
    std::vector<WPARAM> order;
    for (const ReceivedMessage& m : wnd.received) {
        if (m.message == WM_USER + 10)
            order.push_back(m.wParam);
    }
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3}));
}

TEST(MessagesTest, SendRunsAtOnceOnTheOwningThread)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    EXPECT_EQ(wnd.SendMessage(WM_ANSWER, 21), 42);
    EXPECT_EQ(wnd.received.back().threadId, GetCurrentThreadId());
}

// A thread whose main window lives in its own message loop.
class LoopThread : public CWinThread {
public:
    LoopThread() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override
    {
        auto* wnd = new PostingWnd;
        wnd->CreateTop();
        m_pMainWnd = wnd;
        window = wnd->m_hWnd;
        return TRUE;
    }
    int ExitInstance() override
    {
        delete m_pMainWnd;
        return CWinThread::ExitInstance();
    }
    HWND window = nullptr;
};

TEST(MessagesTest, SendFromAnotherThreadRunsOnTheLoopThreadAndReturnsItsResult)
{
    LoopThread thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(vqwin::WaitUntilThreadWaits(thread.m_nThreadID));

    EXPECT_EQ(::SendMessage(thread.window, WM_ANSWER, 5, 0), 10);
    auto* wnd = static_cast<PostingWnd*>(CWnd::FromHandlePermanent(thread.window));
    EXPECT_EQ(wnd->received.back().threadId, thread.m_nThreadID);

    thread.PostThreadMessage(WM_QUIT, 3, 0);
    EXPECT_EQ(WaitForSingleObject(thread.m_hThread, INFINITE), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.m_hThread, &exitCode));
    EXPECT_EQ(exitCode, 3u);
    EXPECT_FALSE(IsWindow(thread.window));
}

TEST(MessagesTest, AWorkerSendingToThisThreadIsAnsweredByItsLoop)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::atomic<LRESULT> answer{0};
    Worker worker([&] {
        answer = ::SendMessage(wnd.m_hWnd, WM_ANSWER, 4, 0);
        ::PostMessage(wnd.m_hWnd, WM_QUIT, 0, 0);
    });
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    worker.Join();
    EXPECT_EQ(answer, 8);
    EXPECT_EQ(wnd.Count(WM_ANSWER), 1);
}

TEST(MessagesTest, AThreadWaitingForItsSendStillAnswersMessagesSentToIt)
{
    PostingWnd mine;
    ASSERT_TRUE(mine.CreateTop());
    LoopThread thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(vqwin::WaitUntilThreadWaits(thread.m_nThreadID));

    EXPECT_EQ(::SendMessage(thread.window, WM_ECHO, 10, reinterpret_cast<LPARAM>(mine.m_hWnd)), 21);
    EXPECT_EQ(mine.received.back().threadId, GetCurrentThreadId());

    thread.PostThreadMessage(WM_QUIT, 0, 0);
    WaitForSingleObject(thread.m_hThread, INFINITE);
}

// A thread waiting for an object or for what other threads send it answers the sends as they
// come, and leaves what is posted to its loop.
TEST(MessagesTest, AWaitForAnObjectOrSentMessagesAnswersSendsAndLeavesPostsQueued)
{
    PostingWnd mine;
    ASSERT_TRUE(mine.CreateTop());
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<LRESULT> answer{0};
    Worker worker([&] {
        ::PostMessage(mine.m_hWnd, WM_USER + 10, 1, 0);
        answer = ::SendMessage(mine.m_hWnd, WM_ANSWER, 4, 0);
        SetEvent(done);
    });
    int sendsAnswered = 0;
    DWORD woken;
    while ((woken = MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_SENDMESSAGE)) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE));
        ++sendsAnswered;
    }
    worker.Join();
    EXPECT_EQ(woken, WAIT_OBJECT_0);
    EXPECT_EQ(answer, 8);
    EXPECT_EQ(sendsAnswered, 1);
    EXPECT_EQ(mine.Count(WM_ANSWER), 1);
    EXPECT_EQ(mine.Count(WM_USER + 10), 0);
    MSG posted;
    EXPECT_TRUE(PeekMessage(&posted, mine.m_hWnd, WM_USER + 10, WM_USER + 10, PM_REMOVE));
    CloseHandle(done);
}

TEST(MessagesTest, ASendToAThreadThatEndsWithoutAnsweringReturnsZero)
{
    CEvent finish;
    std::atomic<HWND> window{nullptr};
    Worker owner([&] {
        PostingWnd wnd;
        wnd.CreateTop();
        window = wnd.m_hWnd;
        WaitForSingleObject(finish, INFINITE);
    });
    ASSERT_TRUE(owner.WaitUntilWaiting());
    std::atomic<LRESULT> answer{-1};
    Worker sender([&] { answer = ::SendMessage(window, WM_ANSWER, 3, 0); });
    ASSERT_TRUE(sender.WaitUntilWaiting());

    finish.SetEvent();
    sender.Join();
    EXPECT_EQ(answer, 0);
}

// A module ending while its host's thread waits for a window of the ending thread, which
// answers nothing more: the send is given up unhandled, and so is the thread's next send, until
// the thread gets its waits back.
TEST(MessagesTest, ASendOfAThreadWhoseWaitsEndedIsGivenUpUnhandled)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::atomic<LRESULT> first{-1};
    std::atomic<LRESULT> second{-1};
    CEvent sendAgain;
    Worker sender([&] {
        first = ::SendMessage(wnd.m_hWnd, WM_ANSWER, 3, 0);
        second = ::SendMessage(wnd.m_hWnd, WM_ANSWER, 4, 0);
        WaitForSingleObject(sendAgain, INFINITE);
        ::SendMessage(wnd.m_hWnd, WM_ANSWER, 5, 0);
    });
    ASSERT_TRUE(sender.WaitUntilWaiting());

    vqwin::EndWaitsOfThread(sender.Id());
    ASSERT_TRUE(sender.WaitUntilWaiting());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(vqwin::PumpPending());
    EXPECT_EQ(wnd.Count(WM_ANSWER), 0);

    vqwin::AllowWaitsOfThread(sender.Id());
    sendAgain.SetEvent();
    ASSERT_TRUE(sender.WaitUntilWaiting());
    EXPECT_TRUE(vqwin::PumpPending());
    sender.Join();
    EXPECT_EQ(wnd.Count(WM_ANSWER), 1);
}

// The same end while the window's thread answers the send: the sender waits for the answer (what
// the handler does may be a part of the sender's call), unless the answering thread answers no
// sends from then on, as the thread that ends the module does.
TEST(MessagesTest, ASenderWhoseWaitsEndWaitsForTheSendItsTargetAnswersUnlessTheTargetAnswersNone)
{
    for (const bool targetAnswersNone : {false, true}) {
        PostingWnd wnd;
        ASSERT_TRUE(wnd.CreateTop());
        std::atomic<LRESULT> answer{-1};
        const std::function<void()> run;
        Worker* sending = nullptr;
        const std::function<void()> handler = [&] {
            std::optional<vqwin::NoSendsAnswered> answersNone;
            if (targetAnswersNone)
                answersNone.emplace();
            vqwin::EndWaitsOfThread(sending->Id());
            if (targetAnswersNone)
                sending->Join();
            else
                EXPECT_TRUE(sending->WaitUntilWaiting());
            EXPECT_EQ(answer, targetAnswersNone ? 0 : -1) << targetAnswersNone;
        };
        Worker sender([&] { answer = SendToRun(wnd.m_hWnd, handler); });
        sending = &sender;
        ASSERT_TRUE(sender.WaitUntilWaiting());
        EXPECT_TRUE(vqwin::PumpPending());
        sender.Join();
        EXPECT_EQ(answer, targetAnswersNone ? 0 : 7) << targetAnswersNone;
    }
}

// A thread that answers no sends for a while (a module's end) leaves them waiting in its queue:
// neither its pump nor its peeks run them, and its first pump after answers them.
TEST(MessagesTest, AThreadAnsweringNoSendsLeavesThemForItsPumpAfterwards)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::atomic<LRESULT> answer{-1};
    Worker sender([&] { answer = ::SendMessage(wnd.m_hWnd, WM_ANSWER, 4, 0); });
    ASSERT_TRUE(sender.WaitUntilWaiting());
    {
        const vqwin::NoSendsAnswered answersNone;
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE));
        EXPECT_TRUE(vqwin::PumpPending());
        EXPECT_EQ(wnd.Count(WM_ANSWER), 0);
    }
    EXPECT_TRUE(vqwin::PumpPending());
    sender.Join();
    EXPECT_EQ(answer, 8);
}

// A chain of sends links a thread blocked in its send to the thread that answers that very send:
// not while the send waits in the target's queue, nor while the target answers another send
// within its handler.
TEST(MessagesTest, AChainOfSendsLinksASenderOnlyToTheThreadAnsweringThatVerySend)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const DWORD self = GetCurrentThreadId();
    std::vector<DWORD> ends;
    std::unique_ptr<Worker> second;
    Worker first([&] {
        SendToRun(wnd.m_hWnd, [&] {
            ends.push_back(vqwin::EndOfSendChain(first.Id()));
            second = std::make_unique<Worker>([&] {
                SendToRun(wnd.m_hWnd, [&] {
                    ends.push_back(vqwin::EndOfSendChain(first.Id()));
                    ends.push_back(vqwin::EndOfSendChain(second->Id()));
                });
            });
            ASSERT_TRUE(second->WaitUntilWaiting());
            ends.push_back(vqwin::EndOfSendChain(second->Id()));
            EXPECT_TRUE(vqwin::PumpPending());
            ends.push_back(vqwin::EndOfSendChain(first.Id()));
        });
    });
    ASSERT_TRUE(first.WaitUntilWaiting());
    ends.push_back(vqwin::EndOfSendChain(first.Id()));
    EXPECT_TRUE(vqwin::PumpPending());
    first.Join();
    second.reset();
    // Queued; answered; the second's queued; the first's target answers the second's send, which
    // it links; the first's again.
    EXPECT_EQ(ends, (std::vector<DWORD>{0, self, 0, 0, self, self}));
}

// The count of calls run at once, kept from what the threads do: a thread marked as running a call
// runs none while it sends to another thread and waits, so the call its target marks meanwhile
// runs alone; a second thread that runs a call beside it is counted.
TEST(MessagesTest, CallsMarkedOnTwoThreadsAreCountedAsRunAtOnceOnlyWhenNeitherWaits)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const unsigned long long before = vqwin::TimesCallsRanAtOnce();
    std::atomic<bool> sent{false};
    std::atomic<bool> letGo{false};
    Worker worker([&] {
        const bool was = vqwin::MarkCallRunningHere(true);
        SendToRun(wnd.m_hWnd, [] {
            const bool answering = vqwin::MarkCallRunningHere(true);
            vqwin::MarkCallRunningHere(answering);
        });
        sent = true;
        sent.notify_all();
        // Runs its call, waiting for nothing of the window system's.
        while (!letGo.load())
            std::this_thread::yield();
        vqwin::MarkCallRunningHere(was);
    });
    ASSERT_TRUE(worker.WaitUntilWaiting());
    EXPECT_TRUE(vqwin::PumpPending());
    sent.wait(false);
    EXPECT_EQ(vqwin::TimesCallsRanAtOnce(), before);

    const bool was = vqwin::MarkCallRunningHere(true);
    EXPECT_EQ(vqwin::TimesCallsRanAtOnce(), before + 1);
    vqwin::MarkCallRunningHere(was);
    letGo = true;
    worker.Join();
}

TEST(MessagesTest, AHandlerThatThrowsReleasesTheThreadThatSentToIt)
{
    PostingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::atomic<LRESULT> answer{-1};
    Worker sender([&] { answer = ::SendMessage(wnd.m_hWnd, WM_FAIL, 0, 0); });
    ASSERT_TRUE(sender.WaitUntilWaiting());
    EXPECT_THROW(vqwin::PumpPending(), std::runtime_error);
    sender.Join();
    EXPECT_EQ(answer, 0);
}

TEST(MessagesTest, QuitStaysQueuedForTheLoopThatOwnsIt)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.PostMessage(WM_USER + 1);
    PostQuitMessage(9);
    wnd.PostMessage(WM_USER + 2);
    EXPECT_FALSE(vqwin::PumpPending());
    EXPECT_EQ(wnd.Count(WM_USER + 1), 1);
    EXPECT_EQ(wnd.Count(WM_USER + 2), 0);

    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(vqwin::PumpPending());
    EXPECT_EQ(wnd.Count(WM_USER + 2), 1);
}

TEST(MessagesTest, MessagesForAWindowThatIsGoneAreDropped)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    HWND hwnd = wnd.m_hWnd;
    wnd.PostMessage(WM_USER + 1);
    wnd.DestroyWindow();
    EXPECT_TRUE(vqwin::PumpPending());
    EXPECT_EQ(wnd.Count(WM_USER + 1), 0);
    EXPECT_FALSE(::PostMessage(hwnd, WM_USER + 1, 0, 0));
    EXPECT_EQ(::SendMessage(hwnd, WM_USER + 1, 0, 0), 0);
}

class TimerWnd : public RecordingWnd {
public:
    void OnTimer(UINT_PTR id) { ticks.push_back(id); }
    std::vector<UINT_PTR> ticks;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWnd, RecordingWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(MessagesTest, TimerFiresWhenTheInjectedClockPassesItsInterval)
{
    vqclock::ManualClock clock;
    vqclock::ScopedClock scope(clock);
    TimerWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    EXPECT_EQ(wnd.SetTimer(2, 200), 2u);

    clock.Advance(199);
    vqwin::PumpPending();
    EXPECT_TRUE(wnd.ticks.empty());

    clock.Advance(1);
    vqwin::PumpPending();
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR>{2}));

    clock.Advance(1000); // a late timer fires once, not once per missed interval
    vqwin::PumpPending();
    EXPECT_EQ(wnd.ticks.size(), 2u);

    EXPECT_TRUE(wnd.KillTimer(2));
    clock.Advance(1000);
    vqwin::PumpPending();
    EXPECT_EQ(wnd.ticks.size(), 2u);
}

// As another thread's sleeps move a test's clock while the timer's handler runs: the timer is
// due again as soon as it is handled, and a pump must still end.
class ClockMovingTimerWnd : public TimerWnd {
public:
    explicit ClockMovingTimerWnd(vqclock::ManualClock& clock) : m_clock(clock) {}
    void OnTimer(UINT_PTR id)
    {
        TimerWnd::OnTimer(id);
        m_clock.Advance(500);
    }
    DECLARE_MESSAGE_MAP()

private:
    vqclock::ManualClock& m_clock;
};

BEGIN_MESSAGE_MAP(ClockMovingTimerWnd, TimerWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(MessagesTest, APumpTakesEachTimerOnceThoughItComesDueAgainWhileHandled)
{
    vqclock::ManualClock clock;
    vqclock::ScopedClock scope(clock);
    ClockMovingTimerWnd wnd(clock);
    ASSERT_TRUE(wnd.CreateTop());
    wnd.SetTimer(2, 200);
    wnd.SetTimer(3, 200);
    clock.Advance(200);
    wnd.PostMessage(WM_USER + 1);

    EXPECT_TRUE(vqwin::PumpPending());
    EXPECT_EQ(wnd.ticks, (std::vector<UINT_PTR>{2, 3}));
    EXPECT_EQ(wnd.Count(WM_USER + 1), 1);

    EXPECT_TRUE(vqwin::PumpPending());
    EXPECT_EQ(wnd.ticks.size(), 4u);
}

class TimerThread : public CWinThread {
public:
    TimerThread() { m_bAutoDelete = FALSE; }
    BOOL InitInstance() override
    {
        m_pMainWnd = &wnd;
        wnd.CreateTop();
        wnd.SetTimer(2, 200);
        return TRUE;
    }
    TimerWnd wnd;
};

TEST(MessagesTest, ALoopWaitingForMessagesWakesWhenTheClockPassesItsTimer)
{
    vqclock::ManualClock clock;
    vqclock::ScopedClock scope(clock);
    TimerThread thread;
    ASSERT_TRUE(thread.CreateThread());
    ASSERT_TRUE(vqwin::WaitUntilThreadWaits(thread.m_nThreadID));
    EXPECT_TRUE(thread.wnd.ticks.empty());

    clock.Advance(200);
    ASSERT_TRUE(vqwin::WaitUntilThreadWaits(thread.m_nThreadID));
    EXPECT_EQ(thread.wnd.ticks.size(), 1u);

    thread.PostThreadMessage(WM_QUIT, 0, 0);
    WaitForSingleObject(thread.m_hThread, INFINITE);
}

class PaintWnd : public RecordingWnd {
public:
    void OnPaint() { ++paints; CWnd::OnPaint(); }
    int paints = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintWnd, RecordingWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(MessagesTest, AnInvalidWindowIsPaintedOnceWhenNothingElseWaits)
{
    PaintWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.PostMessage(WM_USER + 1);
    vqwin::PumpPending();
    EXPECT_EQ(wnd.paints, 1);
    EXPECT_EQ(wnd.Messages(WM_PAINT, WM_USER + 1), (std::vector<UINT>{WM_USER + 1, WM_PAINT}));

    wnd.SetRedraw(FALSE);
    wnd.Invalidate();
    vqwin::PumpPending();
    EXPECT_EQ(wnd.paints, 1);
    wnd.SetRedraw(TRUE);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, 2);
    vqwin::PumpPending();
    EXPECT_EQ(wnd.paints, 2);
}

TEST(MessagesTest, KeyDownIsTranslatedIntoTheCharacterThatFollowsIt)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.PostMessage(WM_KEYDOWN, 'A');
    wnd.PostMessage(WM_USER + 1);
    vqwin::PumpPending();
    EXPECT_EQ(wnd.Messages(WM_KEYDOWN, WM_USER + 1), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_USER + 1}));
    for (const ReceivedMessage& m : wnd.received) {
        if (m.message == WM_CHAR) {
            EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
        }
    }
}

} // namespace
