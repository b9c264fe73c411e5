#include "win/CWinApp.h"
#include "win/CWnd.h"
#include "win/Help.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

TEST(CWinAppTest, TheApplicationIsTheThreadObjectOfItsThread)
{
    CWinApp app("vqsys");
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(app.m_nThreadID, GetCurrentThreadId());
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A module's end run by another thread of the host (its exit()) takes the application down while
// the thread it belongs to goes on with its own message loop: that thread has no thread object
// any more and pre-translates its messages without one.
TEST(CWinAppTest, AnApplicationDestroyedOnAnotherThreadLeavesItsThreadNothingToUse)
{
    std::promise<CWinApp*> made;
    std::promise<void> destroyed;
    std::future<void> destroyedFuture = destroyed.get_future();
    std::thread owner([&] {
        auto* app = new CWinApp("vqsys");
        made.set_value(app);
        destroyedFuture.wait();
        EXPECT_EQ(AfxGetThread(), nullptr);
        MSG msg{};
        msg.message = WM_KEYDOWN;
        EXPECT_FALSE(AfxPreTranslateMessage(&msg));
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
    });
    CWinApp* app = made.get_future().get();
    delete app;
    destroyed.set_value();
    owner.join();
}

TEST(CWinAppTest, HelpGoesToTheHelpFileOwnedByTheMainWindow)
{
    vqwin::ClearHelpRequests();
    CWinApp app("vqsys");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    std::string path = "/tmp/help.hlp";
    app.SetHelpFilePath(path.c_str());
    path = "changed";
    app.WinHelp(42, HELP_CONTEXT);
    app.SetHelpFilePath(nullptr);
    EXPECT_EQ(app.m_pszHelpFilePath, nullptr);

    auto requests = vqwin::HelpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, main.m_hWnd);
    EXPECT_EQ(requests[0].helpFile, "/tmp/help.hlp") << "the application keeps its own copy";
    EXPECT_EQ(requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(requests[0].data, 42u);
    app.m_pMainWnd = nullptr;
}
