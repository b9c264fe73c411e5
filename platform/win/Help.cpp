/*
 * Records every WinHelp call in a shared list instead of showing help. HelpRequests answers a copy
 * of the list and ClearHelpRequests empties it, all under one mutex.
 */
#include "win/Help.h"

#include "win/LeafMutex.h"

#include <mutex>

namespace {

vqwin::LeafMutex g_mutex;
std::vector<vqwin::HelpRequest> g_requests;

} // namespace

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    std::lock_guard lock(g_mutex);
    g_requests.push_back({owner, CString(helpFile), command, data});
    // Always answers TRUE, since the request is only recorded.
    return TRUE;
}

namespace vqwin {

std::vector<HelpRequest> HelpRequests()
{
    std::lock_guard lock(g_mutex);
    return g_requests;
}

void ClearHelpRequests()
{
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

} // namespace vqwin
