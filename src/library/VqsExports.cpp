/*
 * Exports the module's C entry points for the host program. Each export hands its call to the
 * started VqsSysApp, or to the GO dispatcher, through Guarded. Guarded admits the call within the
 * module's turn and answers a fixed value beside a parent's session. It also turns anything thrown
 * into a log line, an error box and the export's failure value. App throws when VqsGetApp gives no
 * app, so an export reached too early answers its failure value through that same report.
 */
#include "library/VqsExports.h"

#include "go/VqsGoDispatcher.h"
#include "logging/LogControl.h"
#include "proxy/VqException.h"
#include "serialize/Serialize.h"
#include "shell/VqsModuleDoor.h"
#include "shell/VqsModuleStartup.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "vqclient/VqClient.h"
#include "win/LibraryLoader.h"
#include "win/Mbcs.h"

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Throwing rather than returning null sends a call made with no app into Guarded's catch, so the
// export reports it and answers its failure value.
VqsSysApp& App()
{
    VqsSysApp* app = VqsGetApp();
    if (!app)
        throw std::logic_error("the module is not started");
    return *app;
}

// Tells the host's log and the user what stopped an exported call; nothing may escape here.
// The log line names the call; the box says only what failed (a refusal's own text, shown
// once an action), as every step's box does. A lost connection is no unexpected error.
void ReportEscaped(const char* exportName, const char* what, const VqException* error = nullptr) noexcept
{
    // The catch-all below keeps the noexcept promise: an exception escaping here would call
    // std::terminate. The log line gets the export's name prefixed only when the text does not
    // name a lost connection, while the box always shows the bare message or the exception's own
    // text.
    try {
        CString text(what);
        if (!VqsNamesLostConnection(what))
            text.Format("Unexpected error in %s: %s", exportName, what);
        if (VqsSysApp* app = VqsGetApp())
            app->LogError(0, text);
        if (error)
            VqsErrorBoxOf(*error);
        else
            VqsErrorBox(what);
    } catch (...) {
    }
}

// Runs an export's body within the module's turn (VqsHostCallScope: a call of another thread
// inside the module runs to its end first); anything thrown is reported and the export answers
// `failure`, and so it does beside a parent's session (as with no session open), unless it
// answers `inForkedChild` there. A call the module's end refuses or cancels answers `failure`
// without a word.
template <class Result, class Body>
Result Guarded(const char* exportName, Result failure, Body body, Result inForkedChild) noexcept
{
    // The scope lives until Guarded returns, so both the body and any reporting run inside the
    // module's turn.
    const VqsHostCallScope call(VqsModuleStartNumber());
    if (!call.Admitted())
        return failure;
    // This is checked before the body runs, so a refused call has no side effects and writes no
    // report.
    if (VqsRefusedBesideParentsSession(exportName))
        return inForkedChild;
    try {
        return body();
    } catch (const VqsModuleEnded&) {
        return failure;
    } catch (const VqException& error) {
        ReportEscaped(exportName, error.GetErrorMessage(), &error);
    } catch (const std::exception& error) {
        ReportEscaped(exportName, error.what());
    } catch (...) {
        ReportEscaped(exportName, "unknown exception");
    }
    // Reached only after one of the three reporting catches.
    return failure;
}

template <class Result, class Body>
Result Guarded(const char* exportName, Result failure, Body body) noexcept
{
    // Passes `failure` as the forked-child answer too, so these exports answer their failure value
    // beside a parent's session.
    return Guarded(exportName, failure, body, failure);
}

template <class Body>
void Guarded(const char* exportName, Body body) noexcept
{
    // Void bodies are wrapped in a lambda returning 0 so the int form can be reused; both the 0
    // and the failure value are discarded.
    Guarded(exportName, 0, [&] {
        body();
        return 0;
    });
}

// Appends `text` to `buffer` (length `used`) without passing `capacity` - 1 bytes or
// splitting a double-byte character.
int AppendCut(char* buffer, int used, int capacity, const char* text)
{
    // One byte is kept for the terminator: with capacity 64 and used 10, room is 53. Callers must
    // keep `used` below `capacity`, because the result is taken as unsigned.
    const std::size_t room = static_cast<std::size_t>(capacity - 1 - used);
    const std::size_t length = mbcs::CutLength(text, room);
    std::memcpy(buffer + used, text, length);
    // Terminating right after the copied bytes leaves a C string even when `text` was cut short.
    buffer[used + static_cast<int>(length)] = '\0';
    // Returns the new length, so a second append can continue from the end, as IsTestDll does.
    return used + static_cast<int>(length);
}

} // namespace

extern "C" {

BOOL VqsAddMenuItems(HWND frame, VqsMenuItemCallBack callback)
{
    return Guarded("VqsAddMenuItems", FALSE, [&] { return App().AddMenuItems(frame, callback); });
}

BOOL VqsCanChangeLongNamesFlag()
{
    return Guarded("VqsCanChangeLongNamesFlag", FALSE, [&] { return App().CanChangeLongNamesFlag(); });
}

void VqsChangeLongNamesFlag(BOOL allow)
{
    Guarded("VqsChangeLongNamesFlag", [&] { App().ChangeLongNamesFlag(allow); });
}

void VqsCloseSession()
{
    Guarded("VqsCloseSession", [&] { App().CloseSession(); });
}

int VqsCloseView(HWND frame)
{
    // Answers 1 once the view is closed and 0 when Guarded catches a failure.
    return Guarded("VqsCloseView", 0, [&] {
        App().CloseView(frame);
        return 1;
    });
}

BOOL VqsCreate(const char* kindKeyword, const char* elementName, const char* businessSegment)
{
    return Guarded("VqsCreate", FALSE, [&] { return App().Create(kindKeyword, elementName, businessSegment); });
}

void VqsImplementCommandID(HWND frame, UINT id)
{
    Guarded("VqsImplementCommandID", [&] { App().ImplementCommandID(frame, id); });
}

BOOL VqsImplementCommandName(HWND frame, const char* name)
{
    return Guarded("VqsImplementCommandName", FALSE, [&] { return App().ImplementCommandName(frame, name); });
}

int VqsImplementGO(char* text, const char* businessSegment)
{
    // Reaches the GO dispatcher instance directly rather than through App, so App's no-app check
    // is not applied here.
    return Guarded("VqsImplementGO", 0,
                   [&] { return VqsGoDispatcher::Instance()->ImplementGoCommand(text, businessSegment); });
}

void VqsOnIdle()
{
    Guarded("VqsOnIdle", [&] { App().OnHostIdle(); });
}

HWND VqsOpenHostView(HWND host, VqsViewUpdateCallBack update, VqsViewMessageCallBack message)
{
    // A null HWND is the failure answer.
    return Guarded("VqsOpenHostView", HWND{}, [&] { return App().OpenHostView(host, update, message); });
}

BOOL VqsOpenSession(const void* a, const void* b, const void* nodeHandle, int repositoryMode)
{
    return Guarded("VqsOpenSession", FALSE, [&] { return App().OpenSessionForHost(a, b, nodeHandle, repositoryMode); });
}

HWND VqsOpenSystemView(HWND host, VqsViewUpdateCallBack update, VqsViewMessageCallBack message)
{
    return Guarded("VqsOpenSystemView", HWND{}, [&] { return App().OpenSystemView(host, update, message); });
}

BOOL VqsPrepareForTransaction(const char* businessSegment, int kind)
{
    return Guarded("VqsPrepareForTransaction", FALSE,
                   [&] { return App().PrepareForTransaction(businessSegment, kind); });
}

void VqsRegisterWYRCallBack(VqsWYRQueryCallBack query, VqsWYRNotifyCallBack notify, VqsWYRLogCallBack log)
{
    Guarded("VqsRegisterWYRCallBack", [&] { App().RegisterWYRCallBack(query, notify, log); });
}

void VqsRemoveBusinessSegmentList()
{
    Guarded("VqsRemoveBusinessSegmentList", [&] { App().RemoveBusinessSegmentList(); });
}

BOOL VqsRename(const char* kindKeyword, const char* newName, const char* oldName, const char* businessSegment)
{
    return Guarded("VqsRename", FALSE, [&] { return App().Rename(kindKeyword, newName, oldName, businessSegment); });
}

int VqsSetBusinessSegment(const char* name)
{
    return Guarded("VqsSetBusinessSegment", 0, [&] { return App().SetBusinessSegment(name); });
}

void VqsSetColor(COLORREF color, const char* name)
{
    Guarded("VqsSetColor", [&] { App().SetColor(color, name); });
}

void VqsSetFont(HWND frame, const LOGFONT* font)
{
    Guarded("VqsSetFont", [&] { App().SetFont(frame, font); });
}

int VqsSetHelpFilePath(const char* path)
{
    return Guarded("VqsSetHelpFilePath", 0, [&] { return App().SetHelpFilePath(path); });
}

void VqsSetIniPath(const char* path)
{
    Guarded("VqsSetIniPath", [&] {
        App().SetIniPath(path);
        // The app gets `path` as given, while the logger and the client get null unless
        // AfxIsValidString accepts the string.
        const char* readable = AfxIsValidString(path) ? path : nullptr;
        g_VquLogCntrl.SetIniPath(readable);
        VqcSetIniPath(readable);
    });
}

BOOL VqsSetResourceModule(const char* libraryName)
{
    return Guarded("VqsSetResourceModule", FALSE, [&] { return App().SetResourceModule(libraryName); });
}

void VqsSetSecurityMask(int mask)
{
    Guarded("VqsSetSecurityMask", [&] { App().SetSecurityMask(mask); });
}

void VqsTransactionClosed()
{
    Guarded("VqsTransactionClosed", [&] { App().TransactionClosed(); });
}

void VqsTransactionFailed()
{
    Guarded("VqsTransactionFailed", [&] { App().TransactionFailed(); });
}

void VqsUpdateCommands(HWND frame)
{
    Guarded("VqsUpdateCommands", [&] { App().UpdateCommands(frame); });
}

int IsTestDll(char* buffer)
{
    return Guarded("IsTestDll", 0, [&] {
        // A null buffer answers 0 without writing anything.
        if (!buffer)
            return 0;
        buffer[0] = '\0';
        // The first append's length lets the second text follow it, and both together stay within
        // kVqsTestDllTextCapacity - 1 bytes plus the terminator.
        const int used = AppendCut(buffer, 0, kVqsTestDllTextCapacity, IsVqclientTestDll());
        if (IsVqSerializeTestDll())
            AppendCut(buffer, used, kVqsTestDllTextCapacity, " VqSerialize.dll");
        return 1;
    });
}

BOOL IspecTypeChange(const char* businessSegment, const char* ispecName, const char* usage)
{
    return Guarded("IspecTypeChange", FALSE, [&] { return App().IspecTypeChange(businessSegment, ispecName, usage); });
}

// Takes an unnamed int and does nothing.
void Test(int) {}

// Any failure answers FALSE, which keeps the host from closing, while beside a parent's session
// the answer is TRUE.
BOOL willingToClose()
{
    // A forked child runs no generation of its own that would keep the host open.
    return Guarded("willingToClose", FALSE, [&] { return App().WillingToClose(); }, TRUE);
}

} // extern "C"
