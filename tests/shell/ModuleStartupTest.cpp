#include "ShellTestSupport.h"

#include "com/CComModule.h"
#include "generate/CAnvilorController.h"
#include "generate/VqsDevMsgKiller.h"
#include "shell/VqsVersion.h"
#include "support/ThreadsTogether.h"
#include "version/Version.h"
#include "win/Gdi.h"

#include <atomic>
#include <cstring>

TEST(ModuleStartupTest, StartingMakesTheApplicationAndTheComModuleAndRunsInitInstance)
{
    ASSERT_EQ(AfxGetApp(), nullptr);
    VqsStartModule();
    VqsSysApp* app = VqsGetApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(AfxGetThread(), app);
    EXPECT_NE(VqsGetComModule(), nullptr);
    EXPECT_NE(app->GetScriptPropertyMgr(), nullptr);
    LOGFONT systemFont{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof systemFont, &systemFont), static_cast<int>(sizeof systemFont));
    EXPECT_EQ(std::memcmp(&app->GetViewFont(), &systemFont, sizeof systemFont), 0);
    EXPECT_EQ(app->GetSystemColor(), GetSysColor(COLOR_WINDOWTEXT));

    VqsStartModule();
    EXPECT_EQ(VqsGetApp(), app) << "a second start makes nothing";
    VqsEndModule();
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(VqsGetComModule(), nullptr);
    VqsEndModule();
}

// Controllers the host still holds as the module ends: the responder of each, paused or at work,
// has ended when the end returns, so that none runs past what the end and the process's exit
// take down; one released before is no longer the end's to touch. They go afterwards as ever.
TEST(ModuleStartupTest, TheEndEndsTheRespondersOfTheControllersLeftAlive)
{
    VqsStartModule();
    CComObject<CAnvilorController>* controllers[3] = {};
    for (CComObject<CAnvilorController>*& controller : controllers) {
        ASSERT_EQ(CComObject<CAnvilorController>::CreateInstance(&controller), S_OK);
        controller->AddRef();
    }
    controllers[0]->Release();
    controllers[2]->GetResponder()->Resume();

    VqsEndModule();
    for (CComObject<CAnvilorController>* controller : {controllers[1], controllers[2]}) {
        DWORD code = STILL_ACTIVE;
        EXPECT_TRUE(GetExitCodeThread(controller->GetResponder()->m_hThread, &code));
        EXPECT_NE(code, STILL_ACTIVE);
        controller->Release();
    }
}

// A controller the host holds past the module's end (its unload) answers as ended, also once the
// module starts again (a load after it): what it was made with went with the end.
TEST(ModuleStartupTest, AControllerHeldPastTheEndAnswersAsEndedAfterAStartAgain)
{
    VqsStartModule();
    CComObject<CAnvilorController>* controller = nullptr;
    ASSERT_EQ(CComObject<CAnvilorController>::CreateInstance(&controller), S_OK);
    controller->AddRef();
    VqsEndModule();
    VqsStartModule();
    DISPID id = 0;
    ASSERT_EQ(controller->GetIDsOfNames("GetProperty", &id), S_OK);
    VARIANT name = VARIANT::Text("SYS1.NTGEN.Generate.DatabaseName");
    DISPPARAMS params{&name, 1};
    VARIANT result;
    EXPECT_EQ(controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result), E_ABORT);
    controller->Release();
    VqsEndModule();
}

TEST_F(ShellTest, TheResourceModuleCallRegistersTheAutomationObjectUntilTheModuleExits)
{
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_AnvilorController);
    ASSERT_EQ(CLSIDFromProgID("Wrenfield.AnvilorController.1", &clsid), S_OK);
    IUnknown* controller = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&controller)),
              S_OK);
    controller->Release();

    app.ExitInstance();
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&controller)),
              CO_E_SERVER_EXEC_FAILURE);
}

// Host threads make controllers at the same moments and release them: each counts the class
// object the table offers, and none of those counts is lost, so the class object stays offered
// for every round and goes once the module exits. Run under the thread sanitizer, a race on a
// count is reported.
TEST_F(ShellTest, ControllersMadeAndReleasedOnEightThreadsAtOnceLeaveTheAutomationObjectOffered)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 100;
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid), S_OK);
    std::atomic<int> made = 0;
    vqtest::RunRoundsOnThreadsTogether(kThreads, kRounds, [&] {
        IUnknown* controller = nullptr;
        if (CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&controller)) != S_OK)
            return;
        ++made;
        controller->Release();
    });

    EXPECT_EQ(made.load(), kThreads * kRounds);
    IUnknown* controller = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&controller)),
              S_OK)
        << "the automation object is still offered";
    controller->Release();
    app.ExitInstance();
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&controller)),
              CO_E_SERVER_EXEC_FAILURE);
}

TEST(VersionTest, TheProductTextsAreTheVersionLibrarys)
{
    EXPECT_EQ(VqsGetProductName(), VerProductName());
    EXPECT_EQ(VqsGetProductVersion(), VerProductVersion());
}
