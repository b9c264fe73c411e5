/*
 * Runs the module's application object. It loads the resource library and registers the automation
 * server, then opens and closes one repository session through a PxVQLink and signs the generation
 * client on with it. SetResourceModule must succeed before OpenSession, which refuses a second
 * session. CloseSession cancels the client's threads, closes the frames, stops the lock threads
 * and drops the link, in that order. The object also keeps the security mask and the allowed
 * business segments, and forwards logging, queries and notices to callbacks the host registers.
 */
#include "shell/VqsSysApp.h"

#include "com/CComModule.h"
#include "generate/CAnvilorController.h"
#include "generate/VqsScriptPropertyMgr.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxProcess.h"
#include "proxy/PxVQLink.h"
#include "shell/VqsExceptionData.h"
#include "shell/VqsListFrame.h"
#include "shell/VqsModuleResources.h"
#include "shell/VqsModuleStartup.h"
#include "shell/VqsPreparedTransaction.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsViewsThread.h"
#include "vqclient/VqClient.h"
#include "win/LibraryLoader.h"
#include "win/ModalLoop.h"
#include "win/Sync.h"

#include <atomic>

namespace {

// Registers CAnvilorController under its class id for RegisterAutomationServer.
BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_AnvilorController, CAnvilorController)
END_OBJECT_MAP()

// In single-user mode the host and one test session may share the repository node.
constexpr int kSingleUserProcessLimit = 3;
constexpr int kAdministratorRight = 64;
// SetSecurityMask keeps only these low seven bits; for example, a mask of 448 keeps 64, which is
// kAdministratorRight.
constexpr int kSecurityMaskBits = 127;
// Between two idle turns while the generation client's threads end.
constexpr DWORD kIdleTurnMilliseconds = 20;
constexpr char kSessionLeftOpen[] = "The repository session was still open when the module was unloaded.";

// Null until SetLockThreadHooks is called. While it is null, OpenSession and CloseSession skip
// starting and stopping the lock threads.
std::atomic<const VqsLockThreadHooks*> g_lockThreads{nullptr};

// These are plain functions because IdleUntil takes a function pointer, which cannot carry
// captured state.
bool NoActiveMainThreads() { return !AnyActiveMainThreads(); }
bool NoActiveWorkThreads() { return !AnyActiveWorkThreads(); }
bool NoMainThreads() { return GetMainThreadCount() == 0; }

// The generation client signs on with the user code up to its first '/'.
CString SignOnName(const CString& userCode)
{
    // Example: "ops/test" gives "ops"; a code without '/' is used whole.
    const int slash = userCode.Find('/');
    return slash < 0 ? userCode : userCode.Left(slash);
}

void RegisterAutomationServer()
{
    // Runs on every SetResourceModule call, before that call's checks, so even a failed call
    // registers the class objects. ExitInstance revokes them.
    CoInitialize(nullptr);
    CComModule* module = VqsGetComModule();
    if (!module)
        return;
    module->Init(ObjectMap, nullptr);
    module->RegisterServer();
    module->RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
}

} // namespace

// A modal window waiting for the user ends an action of the host's command.
VqsSysApp::VqsSysApp() : CWinApp("vqsys")
{
    vqres::SetModuleResources(&VqsGetModuleResources());
    vqui::SetModalIdleHook(&VqsEndOfDialogAction);
}

VqsSysApp::~VqsSysApp()
{
    // The idle hook set in the constructor is cleared before the frames and the link are
    // destroyed.
    vqui::SetModalIdleHook(nullptr);
    DestroyFrames();
    // A link still present here means CloseSession never ran, so the open session is logged and
    // dropped.
    if (m_pLink) {
        LogWarning(0, kSessionLeftOpen);
        DropLink();
    }
    FreeCachedBitmaps();
    delete m_pScriptPropertyMgr;
    if (m_hResourceLibrary)
        AfxFreeLibrary(m_hResourceLibrary);
}

BOOL VqsSysApp::InitInstance()
{
    if (HGDIOBJ font = GetStockObject(SYSTEM_FONT))
        ::GetObject(font, sizeof(LOGFONT), &m_viewFont);
    m_systemColor = GetSysColor(COLOR_WINDOWTEXT);
    // The manager is created only once, even if InitInstance runs again.
    if (!m_pScriptPropertyMgr)
        m_pScriptPropertyMgr = new VqsScriptPropertyMgr;
    return CWinApp::InitInstance();
}

int VqsSysApp::ExitInstance()
{
    if (CComModule* module = VqsGetComModule()) {
        module->RevokeClassObjects();
        module->Term();
    }
    return CWinApp::ExitInstance();
}

BOOL VqsSysApp::SetResourceModule(LPCTSTR libraryName)
{
    RegisterAutomationServer();
    if (!AfxIsValidString(libraryName)) {
        LogError(61481, "The resource library name is not a readable text.");
        VqsErrorBoxId(61481);
        return FALSE;
    }
    // The old library is freed before the new one is loaded. If the load fails, no library remains
    // and OpenSession then refuses.
    if (m_hResourceLibrary) {
        AfxFreeLibrary(m_hResourceLibrary);
        m_hResourceLibrary = nullptr;
    }
    HINSTANCE library = AfxLoadLibrary(libraryName);
    if (!library) {
        // The box keeps its one text; which file is at fault and why goes to the log.
        LogError(61481, vqwin::LastLibraryLoadError());
        VqsErrorBoxId(61481);
        return FALSE;
    }
    m_hResourceLibrary = library;
    // From here on, resources are looked up in the loaded library.
    AfxSetResourceHandle(library);
    return TRUE;
}

BOOL VqsSysApp::OpenSession(const void* a, const void* b, const void* nodeHandle)
{
    if (!m_hResourceLibrary) {
        VqsErrorBoxId(61482);
        return FALSE;
    }
    if (m_pLink) {
        VqsErrorBoxId(61483);
        return FALSE;
    }
    // AttachLink may throw after m_pLink is set, so every failure path drops the link. Reportable
    // errors show a box; any other exception is rethrown after cleanup.
    try {
        AttachLink(a, b, nodeHandle);
        // The single-user check runs only when a repository mode was set, as OpenSessionForHost
        // does.
        if (m_nRepositoryMode != 0 && IsSingleUserModeBusy()) {
            VqsErrorBoxId(62140);
            DropLink();
            return FALSE;
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(61484, error);
        DropLink();
        return FALSE;
    } catch (...) {
        DropLink();
        throw;
    }
    const CString notice = m_pLink->GetRepositoryNotice();
    if (!notice.IsEmpty())
        LogWarning(0, notice);
    // Lock threads start only after the session is fully open.
    if (const VqsLockThreadHooks* hooks = g_lockThreads.load())
        hooks->startThread(m_pLink);
    return TRUE;
}

void VqsSysApp::AttachLink(const void* a, const void* b, const void* nodeHandle)
{
    // Both names are checked before the link is allocated, and b may be null. m_pLink is set
    // before AttachSession, so a throw still leaves it for OpenSession's DropLink.
    if (!AfxIsValidString(static_cast<LPCSTR>(a)))
        throw VqsExceptionData("The repository name cannot be read.", __FILE__, __LINE__);
    if (b && !AfxIsValidString(static_cast<LPCSTR>(b)))
        throw VqsExceptionData("The user code cannot be read.", __FILE__, __LINE__);
    m_pLink = new PxVQLink;
    m_sessionOpenedBy.TakeHere();
    m_pLink->AttachSession(a, b, nodeHandle);
    m_pEnterprise = m_pLink->GetLVQEnterprise();
    m_pLSEEnterprise = m_pLink->GetLSEEnterprise();
    m_bAllowLongNames = m_pLSEEnterprise->GetAllowLongNames() != 0;
}

BOOL VqsSysApp::IsSingleUserModeBusy() const
{
    // With a limit of 3, two processes on the node pass, and a third makes the session busy.
    return m_pLink->GetProcess()->GetNode()->NumberOfProcesses() >= kSingleUserProcessLimit;
}

// The session's enterprises belong to the link and go with it.
void VqsSysApp::DropLink()
{
    // The host transaction and prepared state are released while the link still exists. m_pLink is
    // then reset, so a later OpenSession and the destructor see no session.
    EndHostTransaction(false);
    ReleasePreparedState();
    ForgetHostTransaction();
    m_pEnterprise = nullptr;
    m_pLSEEnterprise = nullptr;
    delete m_pLink;
    m_pLink = nullptr;
}

BOOL VqsSysApp::OpenSessionForHost(const void* a, const void* b, const void* nodeHandle, int repositoryMode)
{
    // Set before OpenSession because IsSingleUserModeBusy and SignOnGenerationClient read it.
    m_nRepositoryMode = repositoryMode;
    const BOOL opened = OpenSession(a, b, nodeHandle);
    try {
        if (opened)
            SignOnGenerationClient(nodeHandle);
    } catch (...) {
        // The work path is set whether the open failed, the sign-on threw, or both succeeded.
        VqcSetWorkPath();
        throw;
    }
    VqcSetWorkPath();
    return opened;
}

void VqsSysApp::SignOnGenerationClient(const void* nodeHandle) const
{
    VqcSetSignOnUserName(SignOnName(m_pLink->GetProcess()->GetUserCode()));
    VqcSetNodeHandle(nodeHandle);
    VqcSetRepositoryMode(m_nRepositoryMode);
}

void VqsSysApp::CloseSession()
{
    // Active threads are cancelled and waited for first. For any threads that remain, the work
    // threads are allowed to finish, a second cancel is sent, and the wait lasts until the thread
    // count reaches zero.
    if (AnyActiveMainThreads()) {
        CancelAllMainThreads();
        IdleUntil(&NoActiveMainThreads);
    }
    if (GetMainThreadCount() != 0) {
        IdleUntil(&NoActiveWorkThreads);
        CancelAllMainThreads();
        IdleUntil(&NoMainThreads);
    }
    // The host callbacks are cleared even when no session is open.
    m_pfnWYRQuery = nullptr;
    m_pfnWYRNotify = nullptr;
    m_pfnWYRLog = nullptr;
    if (!m_pLink)
        return;
    // The frames show this session's objects: they close with it, so that no view reads
    // through the closed link (a box for every row it repaints).
    DestroyFrames();
    // A lock-thread error is only logged, so the link is still dropped.
    try {
        if (const VqsLockThreadHooks* hooks = g_lockThreads.load())
            hooks->stopAllThreads();
    } catch (const VqException& error) {
        LogWarning(0, error.GetErrorMessage());
    }
    DropLink();
}

void VqsSysApp::TellBesideParentsSession(LPCTSTR entry)
{
    // Once the warning has been given, later calls stay silent while the stored mark's Here()
    // holds.
    if (m_toldBesideParentsSession && m_toldBesideParentsSession->Here())
        return;
    m_toldBesideParentsSession.emplace();
    CString text;
    text.Format("%s was called in a process forked from the one whose session is open; it acts on nothing of "
                "that session.",
                entry);
    LogWarning(0, text);
}

void VqsSysApp::CloseSessionLeftOpen()
{
    LogWarning(0, kSessionLeftOpen);
    CloseSession();
}

// Idle processing in turns until `done`; the client's threads may need the user-interface
// thread's idle work to end, so it never blocks on them.
void VqsSysApp::IdleUntil(bool (*done)())
{
    while (!done()) {
        OnIdle(0);
        // Checking again after the idle turn avoids a sleep when that turn finished the work.
        if (!done())
            Sleep(kIdleTurnMilliseconds);
    }
}

BOOL VqsSysApp::WillingToClose()
{
    if (!AnyActiveMainThreads())
        return TRUE;
    BOOL yes = FALSE;
    // Returns TRUE only when the box returns nonzero and the user answered yes.
    return VqsQuestionCancelBoxId(yes, 62142) && yes;
}

BOOL VqsSysApp::SetHelpFilePath(LPCTSTR path)
{
    if (!AfxIsValidString(path) || !*path)
        return FALSE;
    m_strHelpPath = path;
    CWinApp::SetHelpFilePath(m_strHelpPath);
    return TRUE;
}

void VqsSysApp::SetSecurityMask(int mask)
{
    m_nSecurityMask = mask & kSecurityMaskBits;
    VqcSetAdminUser(HasRight(kAdministratorRight));
}

// With security off, every right is granted.
BOOL VqsSysApp::HasRight(int right) const { return !IsSecurityOn() || (m_nSecurityMask & right) != 0; }

BOOL VqsSysApp::SetBusinessSegment(LPCTSTR name)
{
    if (!AfxIsValidString(name) || !*name)
        return FALSE;
    // Duplicate names are not added.
    if (!m_businessSegments.Find(name))
        m_businessSegments.AddTail(name);
    return TRUE;
}

BOOL VqsSysApp::IsBusinessSegmentAllowed(LPCTSTR name) const
{
    if (!IsSecurityOn())
        return TRUE;
    return AfxIsValidString(name) && m_businessSegments.Find(name) != nullptr;
}

void VqsSysApp::RegisterWYRCallBack(VqsWYRQueryCallBack query, VqsWYRNotifyCallBack notify, VqsWYRLogCallBack log)
{
    m_pfnWYRQuery = query;
    m_pfnWYRNotify = notify;
    m_pfnWYRLog = log;
}

// With no query callback, every query is answered TRUE.
BOOL VqsSysApp::WyrQuery(const char* value) const { return !m_pfnWYRQuery || m_pfnWYRQuery(value) != 0; }

void VqsSysApp::WyrNotify(const char* value) const
{
    if (m_pfnWYRNotify)
        m_pfnWYRNotify(value);
}

void VqsSysApp::Log(int code, LPCTSTR level, LPCTSTR text) const
{
    // A null text reaches the callback as an empty string; with no callback, nothing is logged.
    if (m_pfnWYRLog)
        m_pfnWYRLog(code, level, text ? text : "");
}

void VqsSysApp::LogError(int code, LPCTSTR text) const { Log(code, "ERROR", text); }

void VqsSysApp::LogInfo(int code, LPCTSTR text) const { Log(code, "INFO", text); }

void VqsSysApp::LogWarning(int code, LPCTSTR text) const { Log(code, "WARNING", text); }

CWnd* VqsSysApp::GetFirstActiveFrame()
{
    CWnd* active = nullptr;
    // Stops at the first frame that reports an active frame.
    for (POSITION pos = m_frames.GetHeadPosition(); pos && !active;)
        active = m_frames.GetNext(pos)->GetActiveFrame();
    return active;
}

VqsListFrame* VqsSysApp::FindFrame(const CWnd* frame)
{
    // Matches by address among this app's frames only. A null frame finds nothing, so
    // RouteToActiveFrame then does nothing.
    for (POSITION pos = m_frames.GetHeadPosition(); frame && pos;) {
        VqsListFrame* candidate = m_frames.GetNext(pos);
        if (candidate == frame)
            return candidate;
    }
    return nullptr;
}

void VqsSysApp::RouteToActiveFrame(PxPtr<PxVQSystem>& system, PxPtr<PxVQBSSoftLink>& bsLink,
                                   PxPtr<PxVQElementSoftLink>& elementLink, PxPtr<PxVQGenSet>& genSet)
{
    if (VqsListFrame* active = FindFrame(GetFirstActiveFrame()))
        active->GetSelectionContext(system, bsLink, elementLink, genSet);
}

void VqsSysApp::RefreshAllViews(VqsModel* model)
{
    if (!VqsOnViewsThread())
        return;
    for (POSITION pos = m_frames.GetHeadPosition(); pos;) {
        VqsListFrame* frame = m_frames.GetNext(pos);
        // Frames without a window are skipped.
        if (frame->GetSafeHwnd())
            frame->RefreshViews(model);
    }
}

void VqsSysApp::ClearRefreshPending()
{
    if (!VqsOnViewsThread())
        return;
    // Unlike RefreshAllViews, this loop does not skip frames without a window.
    for (POSITION pos = m_frames.GetHeadPosition(); pos;)
        m_frames.GetNext(pos)->ClearRefreshPending();
}

void VqsSysApp::SetLockThreadHooks(const VqsLockThreadHooks* hooks) { g_lockThreads.store(hooks); }

// Null when no application object exists or when it is not a VqsSysApp.
VqsSysApp* VqsGetApp() { return dynamic_cast<VqsSysApp*>(AfxGetApp()); }

bool VqsOnViewsThread()
{
    const VqsSysApp* app = VqsGetApp();
    return app && app->m_nThreadID == ::GetCurrentThreadId();
}

bool VqsRefusedBesideParentsSession(LPCTSTR entry) noexcept
{
    VqsSysApp* app = VqsGetApp();
    if (!app || !app->HasSessionOpenedElsewhere())
        return false;
    // A failure to give the warning is swallowed, and the call is still refused.
    try {
        app->TellBesideParentsSession(entry);
    } catch (...) {
    }
    return true;
}

bool VqsAdmitsHandler(const MSG& message) noexcept
{
    const VqsSysApp* app = VqsGetApp();
    if (!app || !app->HasSessionOpenedElsewhere())
        return true;
    try {
        CString entry;
        // Example: message 0x0111 is named "The handler of window message 0x0111". Any exception
        // here refuses the handler.
        entry.Format("The handler of window message 0x%04X", message.message);
        return !VqsRefusedBesideParentsSession(entry);
    } catch (...) {
        return false;
    }
}
