/*
 * Runs a modal window's loop under a UI driver instead of a user. Each turn it first handles every
 * pending message; then, while the window is visible and not minimized, it asks the current driver
 * for the next action and carries it out. With no driver it cancels the window. The driver hears
 * when the window stops waiting (Withdrawn), when an action fails, and when the loop ends, and
 * each run adds one transcript entry. AskCommonDialog does the same for common dialogs, which have
 * no window, checking each answer with the caller's refusal function. A WM_QUIT met in the loop
 * ends it with -1 and is posted again for the outer loop.
 */
#include "win/ModalLoop.h"

#include "win/CWinThread.h"
#include "win/CWnd.h"
#include "win/Input.h"
#include "win/Messages.h"
#include "win/UserActions.h"
#include "win/WaitsEnd.h"
#include "win/Window.h"

#include <atomic>
#include <string>

namespace vqui {

// A missing button is accepted only for IDOK and IDCANCEL, which PressAsClick then sends to the
// window itself; otherwise throws for a missing, disabled or hidden button.
void ModalWindow::CheckPressable(HWND button, int buttonId, const char* windowKind)
{
    const std::string what = "cannot press button " + std::to_string(buttonId);
    if (button && !::IsWindowEnabled(button))
        throw UserActionError(what + ": it is disabled");
    if (button && !::IsWindowVisible(button))
        throw UserActionError(what + ": it is hidden");
    if (!button && buttonId != IDOK && buttonId != IDCANCEL)
        throw UserActionError(what + ": the " + windowKind + " has no such button");
}

// Moves the focus to the button first, as a click would. It checks IsWindow afterwards because the
// focus messages may destroy the button; then the parent gets BN_CLICKED with the button's handle.
void ModalWindow::PressAsClick(HWND button, HWND window, int buttonId)
{
    const WPARAM command = MAKEWPARAM(static_cast<WORD>(buttonId), BN_CLICKED);
    if (!button) {
        ::SendMessage(window, WM_COMMAND, command, 0);
        return;
    }
    if (::GetFocus() != button)
        ::SetFocus(button);
    if (::IsWindow(button))
        ::SendMessage(::GetParent(button), WM_COMMAND, command, reinterpret_cast<LPARAM>(button));
}

namespace {

// Atomic so that it can be set and read from any thread without the spooler-style mutex.
std::atomic<ModalIdleHook> g_modalIdle{nullptr};

// Handles one message, waiting for it; false at WM_QUIT, which is posted again.
bool HandleNextMessage()
{
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return true;
}

bool WaitsForTheUser(HWND hwnd) { return ::IsWindowVisible(hwnd) && !::IsIconic(hwnd); }

// Keys go to the focused control when it is the window or inside it, otherwise to the window
// itself.
HWND KeyTarget(HWND window)
{
    HWND focus = ::GetFocus();
    return focus && (focus == window || ::IsChild(window, focus)) ? focus : window;
}

// As the keyboard delivers a key: down and up, with the modifiers held, each handled through
// the loop's translation (the dialog manager's Tab, Enter and Escape) before the next.
void PressKey(HWND window, const UiAction& action)
{
    // KeysHeld keeps the modifiers down for both messages. The key-up lParam sets repeat count 1
    // and the previous-state and transition bits, as a real release does. The window may have
    // closed while the key-down was handled, hence the IsWindow check.
    const vqwin::KeysHeld held(vqwin::ModifierKeys(action.modifiers));
    ::PostMessage(KeyTarget(window), WM_KEYDOWN, action.key, 1);
    vqwin::PumpPending();
    if (::IsWindow(window))
        ::PostMessage(KeyTarget(window), WM_KEYUP, action.key, static_cast<LPARAM>(0xC0000001u));
    vqwin::PumpPending();
}

void ActOnControl(ModalWindow& window, const UiAction& action)
{
    const std::string what = UserActionName(action.userAction.kind);
    HWND control = window.FindControl(action.controlId);
    if (!control)
        throw UserActionError("cannot " + what + ": there is no control " + std::to_string(action.controlId));
    if (!::IsWindowVisible(control))
        throw UserActionError("cannot " + what + ": control " + std::to_string(action.controlId) + " is hidden");
    Perform(control, action.userAction);
}

// Wait blocks for exactly one message. Choose and Answer belong to common dialogs, so here they
// always throw, which the loop reports as a failed action.
void Carry(ModalWindow& window, const UiAction& action)
{
    switch (action.kind) {
    case UiAction::Kind::End:
        window.End(action.result);
        break;
    case UiAction::Kind::Press:
        window.Press(action.controlId);
        break;
    case UiAction::Kind::Act:
        ActOnControl(window, action);
        break;
    case UiAction::Kind::Key:
        PressKey(window.Window().m_hWnd, action);
        break;
    case UiAction::Kind::Wait:
        HandleNextMessage();
        break;
    case UiAction::Kind::Choose:
    case UiAction::Kind::Answer:
        throw UserActionError("a window takes no menu command and no file, folder or printer");
    }
}

// Without a driver the window is cancelled: first as the close box does, then, when it
// refuses, by force.
UiAction CancelWithoutDriver(int turn) { return turn == 0 ? UiAction::Press(IDCANCEL) : UiAction::End(IDCANCEL); }

} // namespace

void SetModalIdleHook(ModalIdleHook hook) { g_modalIdle.store(hook); }

void AnnounceOpened(const UiEvent& event)
{
    if (UiDriver* driver = CurrentUiDriver())
        driver->Opened(event);
}

// Returns the window's result, or -1 when WM_QUIT ended the loop. `asked` is true once a driver
// has been asked since the window last showed, so Withdrawn is reported at most once per question.
int RunDrivenModalLoop(ModalWindow& window)
{
    CWnd& wnd = window.Window();
    int turnsWithoutDriver = 0;
    bool quit = false;
    bool asked = false;  // since the window last showed
    // Looked at after each action and message, so that a window hidden and shown again by
    // messages handled in one go is still seen to have stopped waiting.
    const auto noteWithdrawn = [&] {
        if (!asked || !::IsWindow(wnd.m_hWnd) || WaitsForTheUser(wnd.m_hWnd))
            return;
        asked = false;
        if (UiDriver* driver = CurrentUiDriver())
            driver->Withdrawn(window.Describe());
    };
    while (wnd.ContinueModal() && ::IsWindow(wnd.m_hWnd)) {
        // A wait ended from elsewhere cancels the window rather than leaving it running.
        if (vqwin::WaitsEndedHere()) {
            window.End(IDCANCEL);
            break;
        }
        if (!vqwin::PumpPending(noteWithdrawn)) {
            quit = true;
            break;
        }
        if (!wnd.ContinueModal() || !::IsWindow(wnd.m_hWnd))
            break;
        noteWithdrawn();
        // A hidden or minimized window is not put to the driver; the loop blocks for one message
        // instead, so something else must show or end it.
        if (!WaitsForTheUser(wnd.m_hWnd)) {
            if (!HandleNextMessage()) {
                quit = true;
                break;
            }
            continue;
        }
        if (ModalIdleHook idle = g_modalIdle.load())
            idle();
        const UiEvent event = window.Describe();
        UiDriver* driver = CurrentUiDriver();
        asked = driver != nullptr;
        // Without a driver, turn 0 presses Cancel and any later turn ends the window with
        // IDCANCEL. Any such turn marks the whole run as DefaultNoDriver.
        const UiAction action = driver ? driver->NextAction(event) : CancelWithoutDriver(turnsWithoutDriver++);
        try {
            Carry(window, action);
        } catch (const UserActionError& error) {
            if (driver)
                driver->ActionFailed(event, action, error.what());
            else
                window.End(IDCANCEL);
        }
        noteWithdrawn();
    }
    const int result = quit ? -1 : window.Result();
    TranscriptEntry entry;
    entry.event = window.Describe();
    entry.result = result;
    entry.answeredBy = turnsWithoutDriver > 0 ? AnsweredBy::DefaultNoDriver : AnsweredBy::Driver;
    if (UiDriver* driver = CurrentUiDriver())
        driver->Ended(entry.event, result);
    AddToTranscript(std::move(entry));
    return result;
}

// Loops until the driver cancels or gives an answer the refusal function accepts (empty reason);
// each other action is reported as failed and the driver is asked again. OK with no choice becomes
// an answer with the dialog's offered text. Without a driver, or on Cancel, the
// default-constructed answer is returned.
CommonDialogAnswer AskCommonDialog(const UiEvent& event, const std::function<std::string(UiAction&)>& refusal)
{
    CommonDialogAnswer answer;
    TranscriptEntry entry;
    entry.event = event;
    UiDriver* driver = CurrentUiDriver();
    if (!driver) {
        entry.answeredBy = AnsweredBy::DefaultNoDriver;
    } else {
        for (;;) {
            UiAction action = driver->NextAction(event);
            if (action.kind == UiAction::Kind::End && action.result == IDOK)
                action = UiAction::Answer(event.text);  // OK takes what the dialog offers
            if (action.kind == UiAction::Kind::End && action.result == IDCANCEL)
                break;
            if (action.kind != UiAction::Kind::Answer) {
                driver->ActionFailed(event, action, "a common dialog ends with OK, Cancel or a choice");
                continue;
            }
            const std::string reason = refusal(action);
            if (reason.empty()) {
                answer = CommonDialogAnswer{IDOK, action.text, action.option};
                break;
            }
            driver->ActionFailed(event, action, reason);
        }
    }
    entry.result = answer.result;
    entry.answer = answer.text;
    if (driver)
        driver->Ended(event, answer.result);
    AddToTranscript(std::move(entry));
    return answer;
}

} // namespace vqui
