#include "WinTestSupport.h"

#include "win/CButton.h"
#include "win/CFrameWnd.h"
#include "win/CView.h"
#include "win/Handlers.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_FAIL = WM_USER + 1;
constexpr UINT ID_FIND = 57636;

struct KnownFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> g_reports;

// Reports the failures it knows, as a program's hook does.
bool ReportKnown(const MSG& message)
{
    try {
        throw;
    } catch (const KnownFailure& failure) {
        g_reports.push_back(std::to_string(message.message) + " " + failure.what());
        return true;
    } catch (...) {
        return false;
    }
}

class FailingWnd : public RecordingWnd {
public:
    int OnCreate(LPCREATESTRUCT) { throw KnownFailure("cannot create"); }
    LRESULT OnFail(WPARAM known, LPARAM)
    {
        if (known)
            throw KnownFailure("repository failure");
        throw std::logic_error("programming error");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingWnd, RecordingWnd)
    ON_MESSAGE(WM_FAIL, &FailingWnd::OnFail)
END_MESSAGE_MAP()

class FailingAtCreate : public FailingWnd {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingAtCreate, FailingWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct HandlersTest : ::testing::Test {
    void SetUp() override
    {
        g_reports.clear();
        vqwin::SetHandlerFailureHook(&ReportKnown);
    }
    void TearDown() override { vqwin::SetHandlerFailureHook(nullptr); }
};

std::string g_log;

// Refuses every handler, noting what it was asked.
std::vector<UINT> g_refused;
LRESULT RefuseAll(vqwin::HandlerRun& run)
{
    g_refused.push_back(run.message.message);
    return run.Refuse();
}

// A view whose Find runs a loop that handles what waits (as a dialog's modal loop does).
class LoopingView : public CView {
public:
    ~LoopingView() override { g_log += "view deleted;"; }
    void OnFind()
    {
        vqwin::PumpPending();
        g_log += m_hWnd ? "loop ended;" : "loop ended without its window;";
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoopingView, CView)
    ON_COMMAND(ID_FIND, &LoopingView::OnFind)
END_MESSAGE_MAP()

} // namespace

TEST_F(HandlersTest, AFailureTheHookReportsEndsTheHandlerThere)
{
    FailingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    EXPECT_EQ(wnd.SendMessage(WM_FAIL, 1), 0);
    wnd.PostMessage(WM_FAIL, 1);
    EXPECT_NO_THROW(vqwin::PumpPending()) << "nothing reaches the loop that delivered it";
    EXPECT_EQ(g_reports, (std::vector<std::string>{"1025 repository failure", "1025 repository failure"}));

    EXPECT_THROW(wnd.SendMessage(WM_FAIL, 0), std::logic_error) << "a failure the hook does not know passes on";
    vqwin::SetHandlerFailureHook(nullptr);
    EXPECT_THROW(wnd.SendMessage(WM_FAIL, 1), KnownFailure) << "without a hook";
}

TEST_F(HandlersTest, AReportedFailureInCreationFailsTheCreation)
{
    FailingAtCreate wnd;
    EXPECT_FALSE(wnd.CreateTop());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(g_reports, std::vector<std::string>{"1 cannot create"});
}

TEST_F(HandlersTest, AViewClosedDuringALoopOfItsHandlerIsDeletedWhenTheHandlerReturns)
{
    g_log.clear();
    RecordingWnd host;
    ASSERT_TRUE(host.CreateTop("host", WS_POPUP | WS_VISIBLE));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(LoopingView);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &host, 0, &context));
    frame->SetActiveView(dynamic_cast<CView*>(frame->GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))));
    const HWND frameWindow = frame->m_hWnd;

    frame->PostMessage(WM_CLOSE);
    frame->SendMessage(WM_COMMAND, ID_FIND);
    EXPECT_EQ(g_log, "loop ended without its window;view deleted;");
    EXPECT_FALSE(IsWindow(frameWindow));
}

// A message the program's admission refuses runs none of the object's handlers: the window's
// default processing takes it, so a button the user clicks acts as a button, and the click it
// tells its parent meets the admission in turn.
TEST_F(HandlersTest, ARefusedMessageGoesToTheWindowsDefaultProcessing)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 7));
    g_refused.clear();
    vqwin::SetHandlerDoor(&RefuseAll);
    EXPECT_NO_THROW(vqui::user::Click(button.m_hWnd)) << "the button takes the click";
    vqwin::SetHandlerDoor(nullptr);
    EXPECT_EQ(parent.Count(WM_COMMAND), 0);
    EXPECT_EQ(std::count(g_refused.begin(), g_refused.end(), WM_COMMAND), 1);

    vqui::user::Click(button.m_hWnd);
    EXPECT_EQ(parent.Count(WM_COMMAND), 1) << "admitted again";
}

namespace {

// Notes, for each message it lets run, who sent it (0 for the thread itself) and whether the
// handler ran inside the door.
std::vector<DWORD> g_senders;
bool g_insideDoor = false;
LRESULT NoteSender(vqwin::HandlerRun& run)
{
    g_senders.push_back(vqwin::SenderOfMessageAnswered());
    g_insideDoor = true;
    const LRESULT answer = run.Handle();
    g_insideDoor = false;
    return answer;
}

class DoorCheckingWnd : public RecordingWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FAIL)
            handledInsideDoor = g_insideDoor;
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    bool handledInsideDoor = false;
};

} // namespace

// The program's door runs around the handlers, and a message another thread sent names that
// thread to the door while it is answered (a program that lets one thread in at a time lets in
// the handler of what the thread inside asked for).
TEST_F(HandlersTest, TheDoorRunsAroundTheHandlerAndKnowsWhoSentTheMessage)
{
    DoorCheckingWnd window;
    ASSERT_TRUE(window.CreateTop());
    g_senders.clear();
    vqwin::SetHandlerDoor(&NoteSender);
    window.SendMessage(WM_FAIL + 1);
    DWORD sender = 0;
    std::thread other([&] {
        sender = GetCurrentThreadId();
        window.SendMessage(WM_FAIL);
        window.PostMessage(WM_FAIL + 2);
    });
    // The loop answers the send on its way to the message posted after it.
    for (MSG msg{}; msg.message != WM_FAIL + 2;)
        GetMessage(&msg, nullptr, 0, 0);
    other.join();
    vqwin::SetHandlerDoor(nullptr);
    EXPECT_TRUE(window.handledInsideDoor);
    ASSERT_EQ(g_senders.size(), 2u);
    EXPECT_EQ(g_senders[0], 0u) << "sent by the thread itself";
    EXPECT_EQ(g_senders[1], sender);
    EXPECT_EQ(vqwin::SenderOfMessageAnswered(), 0u) << "once answered";
}
