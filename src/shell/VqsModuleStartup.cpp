#include "shell/VqsModuleStartup.h"

#include "com/CComModule.h"
#include "go/VqsGoSpecPackAssoc.h"
#include "logging/LogControl.h"
#include "model/VqsLockManager.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsOptionNodeRegister.h"
#include "options/VqsOptionsGlobalLogic.h"
#include "options/VqsSheetRegister.h"
#include "options_nt_unix/VqsOptionsBSegNTUnixSheets.h"
#include "options_nt_unix/VqsOptionsElementNTUnixSheets.h"
#include "options_qsr/VqsOptionsBSegQSRSheet.h"
#include "options_qsr/VqsOptionsQSRElementSheets.h"
#include "options_tarsk/VqsOptionsBSegTarskSheet.h"
#include "options_tarsk/VqsOptionsElementTarskSheets.h"
#include "proxy/PxSessionEnds.h"
#include "proxy/PxThreadStarts.h"
#include "shell/VqsModuleDoor.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "vqclient/VqClient.h"
#include "win/CWinThread.h"
#include "win/Handlers.h"
#include "win/Messages.h"
#include "win/ProcessMade.h"
#include "win/Sync.h"
#include "win/WaitsEnd.h"

#include <dlfcn.h>
#include <pthread.h>

#include <mutex>
#include <span>
#include <utility>

namespace {

struct VqsStartupStep {
    void (*start)();
    void (*end)();
};

// Plain pointers, destroyed by the module's end alone: the process's end, in a forked child
// too, destroys nothing of them.
VqsSysApp* g_app = nullptr;
CComModule* g_comModule = nullptr;
bool g_started = false;
vqwin::ProcessMade g_startedBy; // the process whose module this is
// The objects that keep the module loaded, and whether the library is kept to the process's end
// already. The mutex guards the enrolled threads of held objects as well.
std::mutex g_holdsMutex;
int g_holds = 0;
bool g_libraryKept = false;
bool g_forkHandlersMade = false;
// How long the module's end waits for a thread of a held object that it told to end: what a
// machine several times slower than the slowest seen needs for it.
constexpr DWORD kHeldThreadEndMilliseconds = 10'000;

// Marks the library of the module's code as one no unload takes away (nothing where the module
// is no library of its own, as in a program that links it): the host's unload of the library it
// loaded still ends the module, and the process's end unmaps the code. The mark is all the
// handle is opened for.
void KeepOwnLibraryToTheEnd()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&VqsHoldModuleLoaded), &info) || !info.dli_fname)
        return;
    if (void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
        dlclose(library);
}

// At the starter's end: the objects still alive, which keep the module loaded to the process's
// end, are named in the log.
void TellHoldsLeft()
{
    std::lock_guard lock(g_holdsMutex);
    if (g_holds == 0)
        return;
    CString text;
    text.Format("%d automation controller(s) made by this process still alive as the module ends: its code stays "
                "loaded until the process ends.",
                g_holds);
    g_VquLogCntrl.Write("WARNING", text);
}

// A message to a window object is a door into the module like an exported call: its handlers
// run within the module's turn (or are refused, and the window's default processing takes the
// message). A call the module's end cancelled unwinds to the door the host came in by.
LRESULT RunHandlerWithinTurn(vqwin::HandlerRun& run)
{
    const VqsHostCallScope call(VqsModuleStartNumber(), VqsDoorKind::Handler);
    if (!call.Admitted() || !VqsAdmitsHandler(run.message))
        return run.Refuse();
    try {
        return run.Handle();
    } catch (const VqsModuleEnded&) {
        if (!call.Outermost())
            throw;
    }
    return run.message.message == WM_CREATE ? -1 : 0;
}

// The window layer asks the module about each handler of its windows: whether and when it runs,
// and what a failure in it shows. Nothing of that is asked once the module's code may be gone.
void HookWindowLayer()
{
    vqwin::SetHandlerDoor(&RunHandlerWithinTurn);
    vqwin::SetHandlerFailureHook(&VqsReportHandlerFailure);
}
void UnhookWindowLayer()
{
    vqwin::SetHandlerFailureHook(nullptr);
    vqwin::SetHandlerDoor(nullptr);
}
void CreateApplication()
{
    g_app = new VqsSysApp;
    HookWindowLayer();
}
// The end may run on another thread than the one the application object belongs to, whose host
// loop goes on: the object leaves that thread before it goes.
void DestroyApplication()
{
    UnhookWindowLayer();
    g_app->DetachFromThread();
    delete std::exchange(g_app, nullptr);
}
void CreateComModule() { g_comModule = new CComModule; }
void DestroyComModule() { delete std::exchange(g_comModule, nullptr); }
void NothingToDo() {}
template <class Node>
void RegisterOptionNode()
{
    VqsOptionNodeRegister::Register(&VqsMakeOptionNode<Node>);
}

template <class Sheet, class RecordPtr>
void RegisterSheet()
{
    VqsSheetRegister::AddFactory(&VqsMakeOptionsSheet<Sheet, RecordPtr>);
}

// One table per registry, run in this order at load and in the reverse order at unload:
// the typed lists' default objects; the global-logic option sheets; the application object
// (exactly one, with the report of failed window handlers); the COM module; the GO spec definitions (appended, so tried in table
// order); the lock manager and its connector; the option nodes and the option sheets
// (each pushed on the head of its registry, so tried in the reverse of table order).
// The registry is emptied after the last registration is undone.
const VqsStartupStep kGlobalLogicSheets[] = {
    {&NothingToDo, &VqsSheetRegister::FreeFactories},
    {&RegisterSheet<VqsOptions_GL_Tarsk_Sheet, PxTarskGLGOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_GL_QSR_Sheet, PxQSRGLGOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_GL_NT_Sheet, PxNTGLGOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_GL_Unix_Sheet, PxUnixGLGOptionsPtr>, &NothingToDo},
};
const VqsStartupStep kApplicationObject[] = {{&CreateApplication, &DestroyApplication}};
const VqsStartupStep kComModule[] = {{&CreateComModule, &DestroyComModule}};
void RegisterTarskBSegSheet() { VqsSheetRegister::AddFactory(&VqsOptions_BSeg_Tarsk_Sheet::CreateSheet); }
void RegisterQSRBSegSheet() { VqsSheetRegister::AddFactory(&VqsOptions_BSeg_QSR_Sheet::CreateSheet); }
void RegisterQSRComponentSheet() { VqsSheetRegister::AddFactory(&VqsOptions_Component_QSR_Sheet::CreateSheet); }
void RegisterQSREventSheet() { VqsSheetRegister::AddFactory(&VqsOptions_Event_QSR_Sheet::CreateSheet); }
void RegisterQSRProfileSheet() { VqsSheetRegister::AddFactory(&VqsOptions_Profile_QSR_Sheet::CreateSheet); }
void RegisterQSRReportSheet() { VqsSheetRegister::AddFactory(&VqsOptions_Report_QSR_Sheet::CreateSheet); }

template <class Spec>
void RegisterGoSpec()
{
    VqsGoDispatcher::RegisterDefinition(VqsGoSpec::DefinitionOf<Spec>());
}

// Longer keyword forms come first where a shorter one would take their second word as an
// argument ("MD DEF" before "MD", "OD EVENT" before "OD").
const VqsStartupStep kGoSpecs[] = {
    {&NothingToDo, &VqsGoDispatcher::FreeDefinitions},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptAU>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptCF>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptMDDEF>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptMD>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptPM>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptRD>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecQSRBSOptOD>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecBSOptGO>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecBSOptEOP>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecBSOptOLP>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecBSOptPK>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecElementOptEO>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecReportOptEX>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecReportOptFL>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecComponentOptOD>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecComponentOptOLT>, &NothingToDo},
    {&RegisterGoSpec<VqsGoSpecPackAssoc>, &NothingToDo},
};
const VqsStartupStep kLockManager[] = {{&VqsCreateLockManager, &VqsDestroyLockManager},
                                       {&VqsCreateLockManagerConnector, &VqsDestroyLockManagerConnector}};

// The registry is emptied after the last registration is undone.
const VqsStartupStep kOptionNodes[] = {
    {&NothingToDo, &VqsOptionNodeRegister::FreeAll},
    {&RegisterOptionNode<VqsModelNodeOptionNTBSeg>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionQSRBSeg>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionTarskBSeg>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionUnixBSeg>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionNTEvent>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionQSREvent>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionTarskEvent>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionUnixEvent>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionNTComp>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionQSRComp>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionTarskComp>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionUnixComp>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionNTReport>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionQSRReport>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionTarskReport>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionUnixReport>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionGLG>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionNTProfile>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionQSRProfile>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionTarskProfile>, &NothingToDo},
    {&RegisterOptionNode<VqsModelNodeOptionUnixProfile>, &NothingToDo},
};

// The twenty platform sheets. A record none of them takes (the options of an Ispec that is
// neither a component nor an event) is not supported (61500).
const VqsStartupStep kOptionSheets[] = {
    {&RegisterTarskBSegSheet, &NothingToDo},
    {&RegisterQSRBSegSheet, &NothingToDo},
    {&RegisterSheet<VqsOptions_BSeg_NT_Sheet, PxNTBSegOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_BSeg_Unix_Sheet, PxUnixBSegOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Component_Tarsk_Sheet, PxTarskCompOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Event_Tarsk_Sheet, PxTarskEventOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Profile_Tarsk_Sheet, PxTarskProfileOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Report_Tarsk_Sheet, PxTarskReportOptionsPtr>, &NothingToDo},
    {&RegisterQSRComponentSheet, &NothingToDo},
    {&RegisterSheet<VqsOptions_Component_NT_Sheet, PxNTCompOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Component_Unix_Sheet, PxUnixCompOptionsPtr>, &NothingToDo},
    {&RegisterQSREventSheet, &NothingToDo},
    {&RegisterSheet<VqsOptions_Event_NT_Sheet, PxNTEventOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Event_Unix_Sheet, PxUnixEventOptionsPtr>, &NothingToDo},
    {&RegisterQSRProfileSheet, &NothingToDo},
    {&RegisterSheet<VqsOptions_Profile_NT_Sheet, PxNTProfileOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Profile_Unix_Sheet, PxUnixProfileOptionsPtr>, &NothingToDo},
    {&RegisterQSRReportSheet, &NothingToDo},
    {&RegisterSheet<VqsOptions_Report_NT_Sheet, PxNTReportOptionsPtr>, &NothingToDo},
    {&RegisterSheet<VqsOptions_Report_Unix_Sheet, PxUnixReportOptionsPtr>, &NothingToDo},
};

const std::span<const VqsStartupStep> kStartupOrder[] = {kGlobalLogicSheets, kApplicationObject, kComModule,
                                                         kGoSpecs, kLockManager, kOptionNodes, kOptionSheets};

// The module's end in a process forked from the one that started it, which owns the module and
// all it made there (the lock threads above all, which do not run here): the threads of held
// objects that the child started have ended by now; only a session the child opened ends, with
// the ends it owes; a child that opened none touches nothing, and the process's end makes what it
// owes otherwise (PxSessionEnds). The window layer of the process asks the module nothing more.
void EndWhatThisProcessMade()
{
    if (g_app->HasSessionOpenedHere()) {
        PxSessionEnds::MakeLastTries();
        g_app->CloseSessionLeftOpen();
        PxSessionEnds::LastTriesMade();
    }
    UnhookWindowLayer();
}

} // namespace

// A list through the enrolled threads' objects: nothing to make or to destroy.
class VqsThreadsOfHeldObjects {
public:
    static void Enrol(VqsThreadOfAHeldObject& thread)
    {
        std::lock_guard lock(g_holdsMutex);
        thread.m_pPreviousEnrolled = nullptr;
        thread.m_pNextEnrolled = std::exchange(s_pFirst, &thread);
        if (thread.m_pNextEnrolled)
            thread.m_pNextEnrolled->m_pPreviousEnrolled = &thread;
    }

    static void Withdraw(VqsThreadOfAHeldObject& thread)
    {
        std::lock_guard lock(g_holdsMutex);
        if (!thread.m_pPreviousEnrolled && s_pFirst != &thread)
            return;
        (thread.m_pPreviousEnrolled ? thread.m_pPreviousEnrolled->m_pNextEnrolled : s_pFirst) = thread.m_pNextEnrolled;
        if (thread.m_pNextEnrolled)
            thread.m_pNextEnrolled->m_pPreviousEnrolled = thread.m_pPreviousEnrolled;
        thread.m_pPreviousEnrolled = thread.m_pNextEnrolled = nullptr;
    }

    // Under the mutex, so that no object withdraws (and goes) while its thread is ended here.
    static void EndAll()
    {
        std::lock_guard lock(g_holdsMutex);
        int running = 0;
        for (VqsThreadOfAHeldObject* thread = s_pFirst; thread; thread = thread->m_pNextEnrolled)
            if (!thread->EndWithin(kHeldThreadEndMilliseconds))
                ++running;
        if (running == 0)
            return;
        CString text;
        text.Format("%d thread(s) of objects still held had not ended %d seconds after the module's end told them to.",
                    running, static_cast<int>(kHeldThreadEndMilliseconds / 1000));
        g_VquLogCntrl.Write("WARNING", text);
    }

private:
    static inline VqsThreadOfAHeldObject* s_pFirst = nullptr;
};

namespace {

// The process forks holding the holds, so that a child finds them between two steps of its
// parent's threads and their mutex free.
void BeforeFork() noexcept { g_holdsMutex.lock(); }
void AfterFork() noexcept { g_holdsMutex.unlock(); }

// Once a load: the handlers go with the library at its unload.
void MakeForkHandlers()
{
    if (std::exchange(g_forkHandlersMade, true))
        return;
    pthread_atfork(&BeforeFork, &AfterFork, &AfterFork);
}

} // namespace

void VqsEnrolThreadOfAHeldObject(VqsThreadOfAHeldObject& thread) { VqsThreadsOfHeldObjects::Enrol(thread); }

void VqsWithdrawThreadOfAHeldObject(VqsThreadOfAHeldObject& thread) { VqsThreadsOfHeldObjects::Withdraw(thread); }

void VqsStartModule()
{
    if (g_started)
        return;
    g_started = true;
    g_startedBy = vqwin::ProcessMade();
    PxThreadStarts::Allow();
    MakeForkHandlers();
    VqsOpenModuleDoor();
    PxSessionEnds::OweLaterAgain();
    for (std::span<const VqsStartupStep> table : kStartupOrder)
        for (const VqsStartupStep& step : table)
            step.start();
    g_app->InitInstance();
}

void VqsEndModule()
{
    if (!g_started)
        return;
    // The end is the module's own: the host's handlers of what its other threads send to this
    // thread wait for the host's loop, or for the process's end.
    const vqwin::NoSendsAnswered noHostCode;
    // Under an unload's loader lock, and to be gone before what it takes down: no thread
    // starts from here, neither for a call that unwinds nor for the end's own steps.
    PxThreadStarts::Refuse();
    if (g_startedBy.Here())
        VqsEndCallsInModule();
    VqsThreadsOfHeldObjects::EndAll();
    if (!g_startedBy.Here()) {
        EndWhatThisProcessMade();
        return;
    }
    TellHoldsLeft();
    PxSessionEnds::MakeLastTries();
    g_app->ExitInstance();
    for (auto table = std::rbegin(kStartupOrder); table != std::rend(kStartupOrder); ++table)
        for (auto step = table->rbegin(); step != table->rend(); ++step)
            step->end();
    // None of the module's threads may still be ending when its code is unloaded.
    vqwin::JoinEndedThreads();
    VqcFreeEventTextsNotTaken();
    PxSessionEnds::LastTriesMade();
    VqsCloseModuleDoor();
    g_started = false;
}

CComModule* VqsGetComModule() { return g_comModule; }

// A release can come after the host's unload, and a release that unloaded the library would
// return into code no longer there: the first hold keeps the module's code to the process's end
// instead, and no release unloads it.
void VqsHoldModuleLoaded()
{
    std::lock_guard lock(g_holdsMutex);
    ++g_holds;
    if (!std::exchange(g_libraryKept, true))
        KeepOwnLibraryToTheEnd();
}

void VqsReleaseModuleHold()
{
    std::lock_guard lock(g_holdsMutex);
    if (g_holds > 0)
        --g_holds;
}
