/*
 * Binds CWnd objects to window records in a registry held under the kernel lock. A binding is
 * either permanent (Attach, SubclassWindow, creation) or a temporary wrapper that the record owns.
 * CallWindowObject pushes each handled message onto a stack, so Default can send the message now
 * being handled on to the class procedure. WindowProc goes through OnWndMsg, which routes commands
 * and notifications to OnCmdMsg after first offering them to the child's permanent object. It then
 * tries the message map and the owner-draw handlers, before falling back to DefWindowProc. Most
 * other members forward to the API function of the same name on m_hWnd.
 */
#include "win/CWnd.h"

#include "win/CButton.h"
#include "win/CDC.h"
#include "win/CGdiObject.h"
#include "win/CString.h"
#include "win/CMenu.h"
#include "win/CWinThread.h"
#include "win/Handlers.h"
#include "win/ThreadEnd.h"
#include "win/WindowRegistry.h"

#include <vector>

using vqwin::detail::Kernel;
using vqwin::detail::WindowRecord;
using vqwin::detail::WindowRegistry;

namespace {

struct CurrentMessagesSlot;
// The messages being handled, nested when a handler sends another message; the innermost one is at
// the back.
std::vector<MSG>& CurrentMessages() { return vqwin::detail::ThreadObjectOf<std::vector<MSG>, CurrentMessagesSlot>(); }

// Pushes on entry and pops on exit, also when the handler throws; copying is deleted because a
// copy would pop twice.
class CurrentMessageScope {
public:
    explicit CurrentMessageScope(const MSG& msg) { CurrentMessages().push_back(msg); }
    ~CurrentMessageScope() { CurrentMessages().pop_back(); }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;
};

// A child window's control ID travels in the HMENU argument of window creation.
HMENU IdAsMenu(UINT id) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)); }

} // namespace

namespace vqwin::detail {

LRESULT CallWindowObject(CWnd* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The time and point are zero; Default reads this record through GetCurrentMessage while the
    // handler runs.
    const MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
    CurrentMessageScope scope(msg);
    return RunHandler(object, msg);
}

} // namespace vqwin::detail

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // If destruction fails, the object is detached so the record no longer points at it.
    if (m_hWnd && !::DestroyWindow(m_hWnd))
        Detach();
}

// Returns the permanent object if there is one. Otherwise, a wrapper is created once per record
// and kept by it, so repeated calls give the same pointer. An unknown handle gives null.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    auto lock = Kernel::Acquire();
    WindowRecord* record = WindowRegistry::Find(lock, hwnd);
    if (!record)
        return nullptr;
    if (record->object)
        return record->object;
    if (!record->wrapper) {
        record->wrapper = std::make_unique<CWnd>();
        record->wrapper->m_hWnd = hwnd;
    }
    return record->wrapper.get();
}

// Never returns a wrapper, so reflection and pre-translation reach only permanent objects.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto lock = Kernel::Acquire();
    WindowRecord* record = WindowRegistry::Find(lock, hwnd);
    return record ? record->object : nullptr;
}

BOOL CWnd::Attach(HWND hwnd)
{
    std::unique_ptr<CWnd> wrapper;
    {
        auto lock = Kernel::Acquire();
        WindowRecord* record = WindowRegistry::Find(lock, hwnd);
        // Fails for an unknown handle, a window that already has a permanent object, or an object
        // that already has a window.
        if (!record || record->object || m_hWnd)
            return FALSE;
        record->object = this;
        m_hWnd = hwnd;
        wrapper = std::move(record->wrapper);
    }
    // The wrapper's handle is cleared before the wrapper is destroyed at the end of scope, so its
    // destructor does not destroy the window that is now attached here.
    if (wrapper)
        wrapper->m_hWnd = nullptr;
    return TRUE;
}

HWND CWnd::Detach()
{
    auto lock = Kernel::Acquire();
    // The record's object is cleared only if it is still this one.
    if (WindowRecord* record = WindowRegistry::Find(lock, m_hWnd); record && record->object == this)
        record->object = nullptr;
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    // PreSubclassWindow runs only after a successful attach.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A null parent or a missing item gives FALSE.
    HWND child = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return child && SubclassWindow(child);
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context)
{
    // WS_CHILD is always added. Example: the rect {10, 20, 110, 70} becomes x 10, y 20, width 100,
    // height 50.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, IdAsMenu(id), context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    // CREATESTRUCT lists cy before cx and y before x, so height and width are given in that order.
    CREATESTRUCT cs{param,  nullptr, idOrMenu,   parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    // A rejected creation still runs PostNcDestroy, and no window is made.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    return vqwin::detail::CreateWindowFor(this, cs) != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, IdAsMenu(id), param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(::GetDlgItem(m_hWnd, id), message, wParam, lParam);
}

// Null outside any handler.
const MSG* CWnd::GetCurrentMessage() { return CurrentMessages().empty() ? nullptr : &CurrentMessages().back(); }

LRESULT CWnd::Default()
{
    const MSG* msg = GetCurrentMessage();
    // Forwards the message's original parameters, not the arguments the handler received; it
    // returns 0 when no message is being handled.
    return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// The order is: commands, notifications, the message map, then owner-draw. A map entry for
// WM_DRAWITEM or WM_MEASUREITEM therefore takes precedence over the built-in handling.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT notifyResult = 0;
        // A null notification header is left to DefWindowProc.
        if (!lParam || !OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *result = notifyResult;
        return TRUE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0); entry && entry->pfnMessage) {
        *result = entry->pfnMessage(this, wParam, lParam);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return vqwin::detail::CallClassProcedure(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Example: MAKELONG(1001, BN_CLICKED) from a button whose object does not handle the
    // reflection reaches OnCmdMsg with ID 1001 and code BN_CLICKED.
    const UINT id = LOWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    // A menu or accelerator command (no control): ID 0 is ignored. Otherwise its update handler is
    // probed first; a disabled command counts as handled without running, and an enabled one is
    // sent as CN_COMMAND.
    if (!control) {
        if (id == 0)
            return FALSE;
        CTestCmdUI probe;
        probe.m_nID = id;
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        if (!probe.m_bEnabled)
            return TRUE;
        code = CN_COMMAND;
    } else {
        LRESULT reflected = 0;
        // A control's notification goes first to the control's own object; the parent's routing
        // runs only if that object does not handle it.
        if (ReflectToChild(control, WM_COMMAND, wParam, lParam, &reflected))
            return TRUE;
    }
    return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    // The notification code's low word sits in the low 16 bits and WM_NOTIFY in the high 16 bits.
    const UINT packed = MAKELONG(LOWORD(header->code), WM_NOTIFY);
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(packed), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Handles messages reflected to this child. A command goes to OnCmdMsg with ID 0 and its
// notification code under WM_REFLECT_BASE + WM_COMMAND. A notification goes there under
// WM_REFLECT_BASE + WM_NOTIFY. Anything else goes through OnWndMsg as WM_REFLECT_BASE plus the
// message. result may be null.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const UINT packed = MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND);
        if (!OnCmdMsg(0, static_cast<int>(packed), nullptr, nullptr))
            return FALSE;
        if (result)
            *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, header};
        const UINT packed = MAKELONG(LOWORD(header->code), WM_REFLECT_BASE + WM_NOTIFY);
        return OnCmdMsg(0, static_cast<int>(packed), &notify, nullptr);
    }
    LRESULT handled = 0;
    if (!OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &handled))
        return FALSE;
    if (result)
        *result = handled;
    return TRUE;
}

BOOL CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* object = FromHandlePermanent(child);
    return object && object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::PreTranslateInput(LPMSG msg)
{
    // Only keyboard messages get dialog navigation.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return IsDialogMessage(msg);
}

BOOL CWnd::IsDialogMessage(LPMSG msg) { return ::IsDialogMessage(m_hWnd, msg); }

// The first object on the way up whose PreTranslateMessage returns TRUE ends the walk. stop is
// offered the message before the walk ends, and a null stop, or one that is not an ancestor, walks
// to the top-level window.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* object = FromHandlePermanent(hwnd);
        if (object && object->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

void CWnd::PostNcDestroy() {}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::IsFrameWnd() const { return FALSE; }

int CWnd::RunModalLoop(DWORD)
{
    while (ContinueModal()) {
        MSG msg;
        // When GetMessage returns 0 for WM_QUIT, the quit is posted again so the outer loop ends
        // too, and the modal loop returns -1.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return -1;
        }
        // Pre-translation goes through the thread's object, as in the thread's own loop.
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bContinueModal; }

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    // Only the first call posts WM_NULL, which wakes GetMessage so ContinueModal is checked again;
    // the result is stored on every call.
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        PostMessage(WM_NULL);
    }
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }

CWnd* CWnd::GetTopWindow() const { return GetWindow(GW_CHILD); }

CWnd* CWnd::GetNextWindow(UINT relation) const { return GetWindow(relation); }

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    // Climbs until GetParent returns null; a top-level window returns its own object or wrapper.
    for (HWND up = ::GetParent(top); up; up = ::GetParent(top))
        top = up;
    return FromHandle(top);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }

BOOL CWnd::IsChild(const CWnd* window) const { return window && ::IsChild(m_hWnd, window->m_hWnd); }

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }

int CWnd::GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }

void CWnd::GetWindowText(CString& text) const
{
    // The extra character is room for the terminator in a buffer sized to the text length.
    const int length = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, text.GetBufferSetLength(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (CWnd* item = GetDlgItem(id))
        item->GetWindowText(text);
    // Returns 0 when the item does not exist.
    return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }

UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }

// Returns the first button in first..last, inclusive, that is not unchecked, or 0 when none is.
int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id) != BST_UNCHECKED)
            return id;
    }
    return 0;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    const auto old = static_cast<DWORD>(::GetWindowLongPtr(hwnd, index));
    const DWORD style = (old & ~remove) | add;
    // When the style does not change, nothing is written and FALSE is returned; for example,
    // adding a bit that is already set changes nothing.
    if (style == old)
        return FALSE;
    ::SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(style));
    // Nonzero flags apply the change with position, size, Z order and activation left as they are.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

// A RECT's left/top and right/bottom are laid out as two POINTs, so each corner is converted in
// place.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw)); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

// A null DC returns 0.
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        ::SendMessage(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::SetWindowContextHelpId(DWORD contextId) { return ::SetWindowContextHelpId(m_hWnd, contextId); }

DWORD CWnd::GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }

// These handlers send the message now being handled, as it arrived, to the class procedure.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

void CWnd::OnDestroy() { Default(); }

void CWnd::OnClose() { Default(); }

void CWnd::OnSize(UINT, int, int) { Default(); }

void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }

void CWnd::OnSetFocus(CWnd*) { Default(); }

void CWnd::OnKillFocus(CWnd*) { Default(); }

void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }

int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }

BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }

void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

void CWnd::OnPaint() { Default(); }

void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }

void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

void CWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    LRESULT result = 0;
    // Owner-drawn controls, not menus, are offered to the control's own object by hwndItem;
    // otherwise the message goes to Default.
    if (dis && dis->CtlType != ODT_MENU &&
        ReflectToChild(dis->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(dis), &result))
        return;
    Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    LRESULT result = 0;
    // A measure request names its control only by ID, so the control is looked up among this
    // window's items; menus and a null struct pass a null window.
    HWND item = mis && mis->CtlType != ODT_MENU ? ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID)) : nullptr;
    if (ReflectToChild(item, WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(mis), &result))
        return;
    Default();
}

// Message-map adapters that turn raw handles into menu and DC objects.
CMenu* vqmsg::MenuFromHandle(HMENU menu) { return CMenu::FromHandle(menu); }
CDC* vqmsg::DCFromHandle(HDC dc) { return CDC::FromHandle(dc); }
