#include "shell/VqsRedrawSwitch.h"

#include "win/CWnd.h"
#include "win/Collections.h"
#include "win/LeafMutex.h"
#include "win/Sync.h"
#include "win/Window.h"

#include <mutex>

namespace {

// Live switches per window. Each thread switches only its own windows; the map is shared.
// Made as the library loads, not at first use: the module's end, which may use it, finds it.
vqwin::LeafMutex g_switchesMutex;
CMap<HWND, HWND, int, int> g_liveSwitches(10);

HWND OwnWindow(CWnd* window)
{
    const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    return hwnd && ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId() ? hwnd : nullptr;
}

} // namespace

// Only a window of the calling thread is switched: another thread's is drawn by that thread,
// which a step here neither waits for nor holds back.
VqsRedrawSwitch::VqsRedrawSwitch(CWnd* window) : m_hWnd(OwnWindow(window))
{
    if (!m_hWnd)
        return;
    bool first = false;
    {
        std::lock_guard lock(g_switchesMutex);
        first = g_liveSwitches[m_hWnd]++ == 0;
    }
    if (first)
        ::SendMessage(m_hWnd, WM_SETREDRAW, FALSE, 0);
}

VqsRedrawSwitch::VqsRedrawSwitch(const VqsRedrawSwitch& other) : m_hWnd(other.m_hWnd)
{
    if (!m_hWnd)
        return;
    std::lock_guard lock(g_switchesMutex);
    ++g_liveSwitches[m_hWnd];
}

VqsRedrawSwitch::~VqsRedrawSwitch()
{
    if (!m_hWnd)
        return;
    {
        std::lock_guard lock(g_switchesMutex);
        int count = 0;
        if (!g_liveSwitches.Lookup(m_hWnd, count))
            return;
        if (count > 1) {
            g_liveSwitches[m_hWnd] = count - 1;
            return;
        }
        g_liveSwitches.RemoveKey(m_hWnd);
    }
    if (::IsWindow(m_hWnd))
        ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
}
