/*
 * Dispatches commands through chained static message maps, drives CCmdUI update state, and counts
 * wait-cursor requests. CCmdUI::DoUpdate first asks the target with CN_UPDATE_COMMAND_UI, whose
 * handler may call Enable or SetCheck on the CCmdUI. If nothing enabled it, DoUpdate asks OnCmdMsg
 * only whether a CN_COMMAND handler exists and enables the item to match. The wait-cursor calls
 * only change counters under a mutex, and vqwin::GetWaitCursorState and ResetWaitCursorState read
 * and clear them.
 */
#include "win/CCmdTarget.h"

#include "win/CMenu.h"
#include "win/CWnd.h"
#include "win/LeafMutex.h"

#include <mutex>

namespace {

vqwin::LeafMutex g_waitCursorMutex;
vqwin::WaitCursorState g_waitCursor{};

// A map ends at the first entry whose two function pointers are both null.
bool IsEndOfMap(const AFX_MSGMAP_ENTRY& entry) { return !entry.pfnCommand && !entry.pfnMessage; }

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id)
{
    // The id range is inclusive, so an entry for 100..105 matches id 105.
    return entry.nMessage == message && entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
}

void BeginWait()
{
    std::lock_guard lock(g_waitCursorMutex);
    ++g_waitCursor.depth;
    ++g_waitCursor.begins;
}

void EndWait()
{
    std::lock_guard lock(g_waitCursorMutex);
    // Depth stops at zero, but an unmatched end is still counted in `ends`.
    if (g_waitCursor.depth > 0)
        --g_waitCursor.depth;
    ++g_waitCursor.ends;
}

void RestoreWait()
{
    std::lock_guard lock(g_waitCursorMutex);
    ++g_waitCursor.restores;
}

} // namespace

void CCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    // A menu item is changed by its position only when it is not a submenu. Otherwise the other
    // window, such as a control, is enabled or disabled. With neither, only the flag records the
    // call.
    if (m_pMenu && !m_pSubMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther)
        m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check)
{
    // Only menu items take a check mark; for other windows this does nothing.
    if (m_pMenu && !m_pSubMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR text)
{
    if (m_pOther)
        m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // The flag is cleared so that afterwards it shows whether the update handler called Enable.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        // Passing handler info makes OnCmdMsg report whether a handler exists without running it.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map holds only a terminator and no base, so every chain ends here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    // The derived map is searched before its bases and the first match wins, so a derived entry
    // overrides a base entry for the same id.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; !IsEndOfMap(*entry); ++entry) {
            if (Matches(*entry, message, code, id))
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    UINT message = WM_COMMAND;
    UINT entryCode = static_cast<UINT>(code);
    // A code with a nonzero high word carries the message in its high word and the notification in
    // its low word. For example, 0x00020001 looks up message 2 with code 1. CN_UPDATE_COMMAND_UI
    // is exempt whatever its value.
    if (entryCode != CN_UPDATE_COMMAND_UI && HIWORD(entryCode) != 0) {
        message = HIWORD(entryCode);
        entryCode = LOWORD(entryCode);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, entryCode, id);
    // Entries that have only pfnMessage cannot be run through this path.
    if (!entry || !entry->pfnCommand)
        return FALSE;
    if (handlerInfo) {
        handlerInfo->pTarget = this;
        handlerInfo->pfnCommand = entry->pfnCommand;
        return TRUE;
    }
    return entry->pfnCommand(this, id, extra);
}

void CCmdTarget::BeginWaitCursor() { BeginWait(); }

void CCmdTarget::EndWaitCursor() { EndWait(); }

void CCmdTarget::RestoreWaitCursor() { RestoreWait(); }

CWaitCursor::CWaitCursor() { BeginWait(); }

CWaitCursor::~CWaitCursor() { EndWait(); }

void CWaitCursor::Restore() { RestoreWait(); }

namespace vqwin {

WaitCursorState GetWaitCursorState()
{
    std::lock_guard lock(g_waitCursorMutex);
    return g_waitCursor;
}

void ResetWaitCursorState()
{
    std::lock_guard lock(g_waitCursorMutex);
    g_waitCursor = WaitCursorState{};
}

} // namespace vqwin
