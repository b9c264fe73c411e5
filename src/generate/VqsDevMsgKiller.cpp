/*
 * Runs as a thread that, while resumed, looks once per kPassInterval for a top-level window
 * captioned kBoxCaption, reads its first non-empty static text, clicks Cancel or else OK, and
 * posts three report lines to the controller's window. Pause and Resume gate the loop through
 * m_resumed; EndWithin sets m_ended and both events so the waiting thread wakes, sees the end and
 * leaves InitInstance.
 */
#include "generate/VqsDevMsgKiller.h"

#include "generate/CAnvilorController.h"
#include "vqclient/VqClient.h"
#include "win/CButton.h"
#include "win/Messages.h"
#include "win/Window.h"

#include <string>

namespace {

constexpr char kBoxCaption[] = "Wrenfield Message";

// Walks the box's Static children in order; text ends up holding the first non-empty caption, or
// empty when none has one.
HWND FirstStaticWithText(HWND box, char* text, int size)
{
    for (HWND child = FindWindowEx(box, nullptr, "Static", nullptr); child;
         child = FindWindowEx(box, child, "Static", nullptr)) {
        text[0] = '\0';
        GetWindowText(child, text, size);
        if (text[0])
            return child;
    }
    text[0] = '\0';
    return nullptr;
}

// Clicks Cancel, else OK; the name of the button clicked, empty when neither exists.
std::string PressButton(HWND box)
{
    // Cancel is tried before OK, so a box with both is cancelled.
    for (const char* name : {"Cancel", "OK"}) {
        if (HWND button = FindWindowEx(box, nullptr, nullptr, name)) {
            PostMessage(button, BM_CLICK, 0, 0);
            return name;
        }
    }
    return std::string();
}

} // namespace

VqsDevMsgKiller::VqsDevMsgKiller(CAnvilorController* controller)
    : m_pController(controller), m_resumed(FALSE, TRUE), m_end(FALSE, TRUE)
{
    m_bAutoDelete = FALSE;
    VqsEnrolThreadOfAHeldObject(*this);
}

VqsDevMsgKiller::~VqsDevMsgKiller() { VqsWithdrawThreadOfAHeldObject(*this); }

BOOL VqsDevMsgKiller::InitInstance()
{
    while (WaitUntilResumed()) {
        AnswerOneBox();
        WaitForSingleObject(m_end, kPassInterval);
    }
    return FALSE;
}

void VqsDevMsgKiller::Resume()
{
    m_paused = false;
    m_resumed.SetEvent();
}

void VqsDevMsgKiller::Pause()
{
    m_paused = true;
    m_resumed.ResetEvent();
}

void VqsDevMsgKiller::End() { EndWithin(INFINITE); }

BOOL VqsDevMsgKiller::EndWithin(DWORD milliseconds)
{
    if (!m_startedBy.Here())
        return TRUE;
    m_ended = true;
    m_end.SetEvent();
    m_resumed.SetEvent();
    // A thread that never started counts as ended; otherwise TRUE only when it exits within the
    // wait.
    return !m_hThread || WaitForSingleObject(m_hThread, milliseconds) == WAIT_OBJECT_0;
}

BOOL VqsDevMsgKiller::WaitUntilResumed()
{
    WaitForSingleObject(m_resumed, INFINITE);
    return !m_ended.load();
}

void VqsDevMsgKiller::AnswerOneBox()
{
    HWND box = FindWindowEx(nullptr, nullptr, nullptr, kBoxCaption);
    if (!box)
        return;
    FirstStaticWithText(box, m_text, sizeof m_text);
    const std::string message = m_text;
    const std::string button = PressButton(box);
    // The button is pressed even when no text was read; only the report is skipped.
    if (message.empty())
        return;
    for (const std::string& line : {std::string("***** Wrenfield Message *****"), message, "Auto Responded:" + button}) {
        // Each line waits for resume, so a Pause between lines holds the rest of the report and an
        // End drops it.
        if (!WaitUntilResumed())
            return;
        Report(line.c_str());
    }
}

void VqsDevMsgKiller::Report(const char* text)
{
    HWND window = m_pController ? m_pController->m_hWnd : nullptr;
    const LPARAM owned = VqcMakeEventText(text);
    // With no window or a failed post no receiver will take the event text, so it is taken back
    // here.
    if (!window || !PostMessage(window, CAnvilorController::WM_GENERATE_PROGRESS, 0, owned))
        VqcTakeEventText(owned);
}
