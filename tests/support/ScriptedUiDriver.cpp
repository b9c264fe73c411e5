/*
 * Installs itself as the UI driver for a test and answers every UI event the code under test
 * raises, using a script the test queued beforehand in m_expected. Message boxes, popup menus and
 * common dialogs each consume the front expectation when NextAction asks about them. Dialogs,
 * property sheets and wizards consume it when Opened reports them, then play its WindowScript one
 * step per NextAction until Ended. WheneverDialog scripts serve any number of openings of one
 * template without being queued. Each mismatch becomes a gtest failure answered with a cancelling
 * or default reply, so the code under test can go on; expectations left over fail in Verify. One
 * mutex guards all state and is released around test callbacks.
 */
#include "support/ScriptedUiDriver.h"

#include "win/CPropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vqtest {

namespace {

// What index and state mean depends on the kind: Replace differs from Type only by setting state
// to 1.
vqui::UserAction MakeAction(vqui::UserActionKind kind, int index = 0, int state = 0, std::string text = {})
{
    vqui::UserAction action;
    action.kind = kind;
    action.index = index;
    action.state = state;
    action.text = std::move(text);
    return action;
}

// Only these kinds are tracked in m_active and played from a WindowScript.
bool IsWindowKind(vqui::EventKind kind)
{
    return kind == vqui::EventKind::Dialog || kind == vqui::EventKind::PropertySheet || kind == vqui::EventKind::Wizard;
}

// An out-of-range value gives "?" instead of falling off the switch.
const char* KindName(vqui::EventKind kind)
{
    switch (kind) {
    case vqui::EventKind::MessageBox: return "message box";
    case vqui::EventKind::PopupMenu: return "popup menu";
    case vqui::EventKind::Dialog: return "dialog";
    case vqui::EventKind::PropertySheet: return "property sheet";
    case vqui::EventKind::Wizard: return "wizard";
    case vqui::EventKind::FileOpen: return "file-open dialog";
    case vqui::EventKind::FileSave: return "file-save dialog";
    case vqui::EventKind::FolderBrowse: return "folder dialog";
    case vqui::EventKind::PrintSetup: return "print setup dialog";
    case vqui::EventKind::Print: return "print dialog";
    }
    return "?";
}

std::string DescribeAction(const vqui::UiAction& action)
{
    switch (action.kind) {
    case vqui::UiAction::Kind::End: return "end with " + vqui::DialogResultName(action.result);
    case vqui::UiAction::Kind::Press: return "press " + std::to_string(action.controlId);
    case vqui::UiAction::Kind::Act:
        return std::string(vqui::UserActionName(action.userAction.kind)) + " on " + std::to_string(action.controlId);
    case vqui::UiAction::Kind::Key: return "key " + std::to_string(action.key);
    case vqui::UiAction::Kind::Wait: return "wait";
    case vqui::UiAction::Kind::Choose: return "choose command " + std::to_string(action.result);
    case vqui::UiAction::Kind::Answer: return "answer " + action.text.str();
    }
    return "?";
}

// The template of the page a sheet shows now (steps before may have changed it).
UINT ActivePageTemplate(HWND sheet)
{
    // The page is asked for by message, and FromHandlePermanent finds only windows MFC keeps
    // mapped; a page that is not such a CDialog gives 0.
    auto page = reinterpret_cast<HWND>(::SendMessage(sheet, PSM_GETCURRENTPAGEHWND));
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(page));
    return dialog ? dialog->m_nIDTemplate : 0;
}

} // namespace

// Every builder returns the script itself, so steps chain in the order they will be played.
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Add(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Act(int id, vqui::UserAction action)
{
    Step step;
    step.action = vqui::UiAction::Act(id, std::move(action));
    return Add(std::move(step));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Type(int id, std::string text)
{
    return Act(id, MakeAction(vqui::UserActionKind::Type, 0, 0, std::move(text)));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Replace(int id, std::string text)
{
    return Act(id, MakeAction(vqui::UserActionKind::Type, 0, 1, std::move(text)));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Click(int id)
{
    return Act(id, MakeAction(vqui::UserActionKind::Click));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::SetCheck(int id, int state)
{
    return Act(id, MakeAction(vqui::UserActionKind::SetCheck, 0, state));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Select(int id, int index)
{
    return Act(id, MakeAction(vqui::UserActionKind::SelectIndex, index));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::SelectText(int id, std::string text)
{
    return Act(id, MakeAction(vqui::UserActionKind::SelectText, 0, 0, std::move(text)));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::CheckItem(int id, int index, bool checked)
{
    // The bool travels as state 1 or 0.
    return Act(id, MakeAction(vqui::UserActionKind::CheckItem, index, checked ? 1 : 0));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::DoubleClick(int id, int index)
{
    return Act(id, MakeAction(vqui::UserActionKind::DoubleClick, index));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Key(UINT virtualKey, BYTE modifiers)
{
    Step step;
    step.action = vqui::UiAction::Key(virtualKey, modifiers);
    return Add(std::move(step));
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Press(int buttonId)
{
    Step step;
    step.action = vqui::UiAction::Press(buttonId);
    return Add(std::move(step));
}

// These shortcuts press the standard button ids of dialogs, property sheets and wizards.
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::OK() { return Press(IDOK); }
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Cancel() { return Press(IDCANCEL); }
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Back() { return Press(ID_WIZBACK); }
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Next() { return Press(ID_WIZNEXT); }
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Finish() { return Press(ID_WIZFINISH); }
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::ApplyNow() { return Press(ID_APPLY_NOW); }

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::End(int result)
{
    Step step;
    step.action = vqui::UiAction::End(result);
    return Add(std::move(step));
}

// Only Action steps can be repeated, so Page and Run steps are skipped when looking back:
// Click(5), OnPage(x), Again() adds a second Click(5).
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Again()
{
    const auto last = std::find_if(m_steps.rbegin(), m_steps.rend(),
                                   [](const Step& step) { return step.kind == Step::Kind::Action; });
    if (last == m_steps.rend()) {
        ADD_FAILURE() << "Again follows the action it repeats";
        return *this;
    }
    return Add(*last);
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Wait()
{
    Step step;
    step.action = vqui::UiAction::Wait();
    return Add(std::move(step));
}

// A Page step yields no action; when reached, it checks which page is active and play goes on.
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::OnPage(UINT templateId)
{
    Step step;
    step.kind = Step::Kind::Page;
    step.page = templateId;
    return Add(std::move(step));
}

// A Run step runs the callback at that point in the script, with the driver's lock released.
ScriptedUiDriver::WindowScript& ScriptedUiDriver::WindowScript::Run(std::function<void()> run)
{
    Step step;
    step.kind = Step::Kind::Run;
    step.run = std::move(run);
    return Add(std::move(step));
}

// InstallUiDriver hands back the driver it replaces, which is kept so the destructor can restore
// it.
ScriptedUiDriver::ScriptedUiDriver() : m_previous(vqui::InstallUiDriver(this)) {}

ScriptedUiDriver::~ScriptedUiDriver()
{
    // The previous driver is restored first, so events raised from here on no longer reach this
    // object.
    vqui::InstallUiDriver(m_previous);
    Verify();
}

ScriptedUiDriver& ScriptedUiDriver::ExpectMessageBox(std::string text, int answer, std::string caption)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.text = std::move(text);
    expectation.caption = std::move(caption);
    expectation.answer = answer;
    m_expected.push_back(std::move(expectation));
    return *this;
}

ScriptedUiDriver& ScriptedUiDriver::ExpectMessageBoxId(UINT stringId, int answer, std::string caption)
{
    CString text;
    // A missing string is reported, but the expectation is still queued, with empty text.
    if (!text.LoadString(stringId))
        ADD_FAILURE() << "the script expects string " << stringId << ", which has no text";
    return ExpectMessageBox(text.str(), answer, std::move(caption));
}

ScriptedUiDriver& ScriptedUiDriver::WhileShown(std::function<void()> step)
{
    std::lock_guard lock(m_mutex);
    // The callback attaches to the most recently queued expectation, so it must directly follow a
    // message box.
    if (m_expected.empty() || m_expected.back().kind != vqui::EventKind::MessageBox)
        ADD_FAILURE() << "WhileShown follows the message box it runs in";
    else
        m_expected.back().whileShown = std::move(step);
    return *this;
}

ScriptedUiDriver& ScriptedUiDriver::ExpectPopupMenu(UINT command)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = vqui::EventKind::PopupMenu;
    // The answer holds the command to choose; 0 is described as "dismissed".
    expectation.answer = static_cast<int>(command);
    m_expected.push_back(std::move(expectation));
    return *this;
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::ExpectDialog(UINT templateId)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = vqui::EventKind::Dialog;
    expectation.window.m_kind = vqui::EventKind::Dialog;
    expectation.window.m_templateId = templateId;
    m_expected.push_back(std::move(expectation));
    // Steps chained onto the returned script belong to this queued expectation and are copied to
    // m_active when the dialog opens.
    return m_expected.back().window;
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::ExpectPropertySheet(std::string caption)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = vqui::EventKind::PropertySheet;
    expectation.window.m_kind = vqui::EventKind::PropertySheet;
    expectation.window.m_caption = std::move(caption);
    m_expected.push_back(std::move(expectation));
    return m_expected.back().window;
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::ExpectWizard(std::string caption)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = vqui::EventKind::Wizard;
    expectation.window.m_kind = vqui::EventKind::Wizard;
    expectation.window.m_caption = std::move(caption);
    m_expected.push_back(std::move(expectation));
    return m_expected.back().window;
}

ScriptedUiDriver::WindowScript& ScriptedUiDriver::WheneverDialog(UINT templateId)
{
    std::lock_guard lock(m_mutex);
    // operator[] creates the entry on first use; asking again for the same template returns the
    // same script, so steps accumulate.
    WindowScript& script = m_standing[templateId];
    script.m_kind = vqui::EventKind::Dialog;
    script.m_templateId = templateId;
    return script;
}

ScriptedUiDriver& ScriptedUiDriver::ExpectCommonDialog(vqui::EventKind kind, std::string answer, int option)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = kind;
    // For common dialogs, the text is the answer to give, and empty means keeping the text the
    // event carries (see AnswerCommonDialog).
    expectation.text = std::move(answer);
    expectation.answer = option;
    m_expected.push_back(std::move(expectation));
    return *this;
}

ScriptedUiDriver& ScriptedUiDriver::ExpectCommonDialogCancelled(vqui::EventKind kind)
{
    std::lock_guard lock(m_mutex);
    Expectation expectation;
    expectation.kind = kind;
    expectation.cancel = true;
    m_expected.push_back(std::move(expectation));
    return *this;
}

void ScriptedUiDriver::Verify()
{
    std::lock_guard lock(m_mutex);
    // Boxes and menus that never came are "never shown", while windows are "never opened".
    for (const Expectation& left : m_expected) {
        if (left.kind == vqui::EventKind::MessageBox || left.kind == vqui::EventKind::PopupMenu)
            ADD_FAILURE() << "expected, never shown: " << Describe(left);
        else
            ADD_FAILURE() << "expected " << Describe(left) << " never opened";
    }
    // Clearing means a later Verify, such as the destructor's, does not report the same
    // expectations twice.
    m_expected.clear();
}

void ScriptedUiDriver::Forget()
{
    std::lock_guard lock(m_mutex);
    // Unlike Verify, this drops what is left without any failure.
    m_expected.clear();
}

std::vector<vqui::UiEvent> ScriptedUiDriver::Seen() const
{
    std::lock_guard lock(m_mutex);
    return m_seen;
}

bool ScriptedUiDriver::HasActionsLeft(HWND window) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_active.find(window);
    if (found == m_active.end())
        return false;
    const std::vector<WindowScript::Step>& steps = found->second.script.m_steps;
    // Only Action steps after the window's cursor count; Page and Run steps do not.
    return std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(found->second.next), steps.end(),
                       [](const WindowScript::Step& step) { return step.kind == WindowScript::Step::Kind::Action; });
}

vqui::UiAction ScriptedUiDriver::NextAction(const vqui::UiEvent& event)
{
    std::unique_lock lock(m_mutex);
    // Every event is recorded, whether or not it matches the script.
    m_seen.push_back(event);
    if (event.kind == vqui::EventKind::MessageBox)
        return AnswerMessageBox(lock, event);
    if (event.kind == vqui::EventKind::PopupMenu)
        return AnswerPopupMenu(event);
    if (IsWindowKind(event.kind))
        return PlayWindow(lock, event);
    return AnswerCommonDialog(event);
}

vqui::UiAction ScriptedUiDriver::AnswerMessageBox(std::unique_lock<std::mutex>& lock, const vqui::UiEvent& event)
{
    // On any mismatch, the box ends with the button its style makes the default, much as pressing
    // Enter would.
    int fallback = vqui::DefaultMessageBoxButton(event.style);
    std::string shown = "\"" + event.caption.str() + "\": " + event.text.str();
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected message box " << shown;
        return vqui::UiAction::End(fallback);
    }
    Expectation expected = m_expected.front();
    // The front expectation is consumed even on a mismatch, so one wrong event costs exactly one
    // expectation.
    m_expected.pop_front();
    if (expected.kind != vqui::EventKind::MessageBox) {
        ADD_FAILURE() << "expected " << Describe(expected) << "\n  but a message box was shown: " << shown;
        return vqui::UiAction::End(fallback);
    }
    // The text must match exactly; an empty expected caption matches any caption.
    if (event.text.str() != expected.text || (!expected.caption.empty() && event.caption.str() != expected.caption)) {
        ADD_FAILURE() << "expected " << Describe(expected) << "\n  but was " << shown;
        return vqui::UiAction::End(fallback);
    }
    if (expected.whileShown) {
        // The lock is released so the callback can raise UI events or queue expectations, since
        // the mutex is not recursive.
        lock.unlock();
        expected.whileShown();
        lock.lock();
    }
    std::vector<int> buttons = vqui::MessageBoxButtons(event.style);
    // An answer that is not among the box's buttons is reported but still sent.
    if (std::find(buttons.begin(), buttons.end(), expected.answer) == buttons.end())
        ADD_FAILURE() << "the script answers " << vqui::ResultName(expected.answer) << " to a box without that button: "
                      << shown;
    return vqui::UiAction::End(expected.answer);
}

vqui::UiAction ScriptedUiDriver::AnswerPopupMenu(const vqui::UiEvent& event)
{
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected popup menu";
        // Choose(0) picks no command.
        return vqui::UiAction::Choose(0);
    }
    const Expectation expected = m_expected.front();
    m_expected.pop_front();
    if (expected.kind != event.kind) {
        ADD_FAILURE() << "expected " << Describe(expected) << "\n  but was popup menu";
        return vqui::UiAction::Choose(0);
    }
    return vqui::UiAction::Choose(static_cast<UINT>(expected.answer));
}

vqui::UiAction ScriptedUiDriver::AnswerCommonDialog(const vqui::UiEvent& event)
{
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(event.kind) << " \"" << event.caption.str() << "\"";
        // A mismatched or unexpected common dialog is cancelled.
        return vqui::UiAction::End(IDCANCEL);
    }
    Expectation expected = m_expected.front();
    m_expected.pop_front();
    if (expected.kind != event.kind) {
        ADD_FAILURE() << "unexpected " << KindName(event.kind) << " \"" << event.caption.str() << "\"; expected "
                      << Describe(expected);
        return vqui::UiAction::End(IDCANCEL);
    }
    if (expected.cancel)
        return vqui::UiAction::End(IDCANCEL);
    // An empty expected text keeps the text the event carries, and the option is passed along as
    // given.
    return vqui::UiAction::Answer(expected.text.empty() ? event.text.GetString() : expected.text.c_str(), expected.answer);
}

vqui::UiAction ScriptedUiDriver::PlayWindow(std::unique_lock<std::mutex>& lock, const vqui::UiEvent& event)
{
    auto found = m_active.find(event.window);
    if (found == m_active.end()) {
        ADD_FAILURE() << "the driver was asked about " << DescribeWindow(event) << ", which it did not see open";
        return vqui::UiAction::End(IDCANCEL);
    }
    // Steps are played from the window's cursor: Page steps check and continue, Run steps run with
    // the lock released, and the first Action step is answered, leaving the cursor just after it.
    while (found->second.next < found->second.script.m_steps.size()) {
        const WindowScript::Step step = found->second.script.m_steps[found->second.next++];
        switch (step.kind) {
        case WindowScript::Step::Kind::Action:
            return step.action;
        case WindowScript::Step::Kind::Page:
            if (const UINT page = ActivePageTemplate(event.window); page != step.page)
                ADD_FAILURE() << "expected page " << step.page << " in " << DescribeWindow(event) << ", but page " << page
                              << " is active";
            break;
        case WindowScript::Step::Kind::Run:
            lock.unlock();
            step.run();
            lock.lock();
            // The window may have ended during the callback, with Ended erasing its entry, so it
            // is looked up again; if it is gone, Wait is answered.
            found = m_active.find(event.window);
            if (found == m_active.end())
                return vqui::UiAction::Wait();
            break;
        }
    }
    ActiveWindow& active = found->second;
    // On the first turn past the script's end, the gap is reported (unless the window was already
    // reported as unexpected) and Cancel is pressed; on any later turn the window is ended with
    // IDCANCEL outright.
    if (active.turnsAfterScript++ == 0) {
        if (!active.unexpected)
            ADD_FAILURE() << DescribeWindow(event) << " waits for the user, but the script has no more steps for it";
        return vqui::UiAction::Press(IDCANCEL);
    }
    return vqui::UiAction::End(IDCANCEL);
}

void ScriptedUiDriver::Opened(const vqui::UiEvent& event)
{
    std::lock_guard lock(m_mutex);
    ActiveWindow active;
    // A window takes the front expectation only when it matches. Failing that, a dialog uses the
    // standing script for its template. Otherwise it is reported, and the front expectation is
    // dropped anyway.
    if (!m_expected.empty() && Matches(m_expected.front(), event)) {
        active.script = m_expected.front().window;
        m_expected.pop_front();
    } else if (auto standing = m_standing.find(event.templateId);
               event.kind == vqui::EventKind::Dialog && standing != m_standing.end()) {
        active.script = standing->second;
        active.standing = true;
    } else {
        ADD_FAILURE() << "unexpected " << DescribeWindow(event)
                      << (m_expected.empty() ? std::string() : "; expected " + Describe(m_expected.front()));
        if (!m_expected.empty())
            m_expected.pop_front();
        active.unexpected = true;
    }
    // Entries are keyed by window handle; a handle opened again replaces the older entry.
    m_active[event.window] = std::move(active);
}

void ScriptedUiDriver::ActionFailed(const vqui::UiEvent& event, const vqui::UiAction& action, const std::string& reason)
{
    ADD_FAILURE() << "in " << DescribeWindow(event) << ", " << DescribeAction(action) << " failed: " << reason;
}

void ScriptedUiDriver::Ended(const vqui::UiEvent& event, int result)
{
    std::lock_guard lock(m_mutex);
    auto found = m_active.find(event.window);
    if (found == m_active.end())
        return;
    const ActiveWindow& active = found->second;
    // Standing and unexpected windows may end at any step; a scripted window that ends early
    // reports how many steps are left, so 5 steps with the cursor at 3 reports 2.
    if (!active.standing && !active.unexpected && active.next < active.script.m_steps.size())
        ADD_FAILURE() << DescribeWindow(event) << " ended with " << vqui::DialogResultName(result) << " before "
                      << active.script.m_steps.size() - active.next << " more step(s) of the script";
    m_active.erase(found);
}

bool ScriptedUiDriver::Matches(const Expectation& expectation, const vqui::UiEvent& event)
{
    if (expectation.kind != event.kind)
        return false;
    // Dialogs match by template id alone, while sheets and wizards match by caption, where an
    // empty caption matches any.
    if (event.kind == vqui::EventKind::Dialog)
        return expectation.window.m_templateId == event.templateId;
    return expectation.window.m_caption.empty() || expectation.window.m_caption == event.caption.str();
}

std::string ScriptedUiDriver::Describe(const Expectation& expectation)
{
    switch (expectation.kind) {
    case vqui::EventKind::MessageBox: {
        std::string caption = expectation.caption.empty() ? "any caption" : "\"" + expectation.caption + "\"";
        return "message box " + caption + ": " + expectation.text + " -> " + vqui::ResultName(expectation.answer);
    }
    case vqui::EventKind::PopupMenu:
        return "popup menu -> " + (expectation.answer ? std::to_string(expectation.answer) : std::string("dismissed"));
    case vqui::EventKind::Dialog:
        return "dialog " + std::to_string(expectation.window.m_templateId);
    case vqui::EventKind::PropertySheet:
    case vqui::EventKind::Wizard:
        return std::string(KindName(expectation.kind)) +
               (expectation.window.m_caption.empty() ? "" : " \"" + expectation.window.m_caption + "\"");
    default:
        return KindName(expectation.kind);
    }
}

std::string ScriptedUiDriver::DescribeWindow(const vqui::UiEvent& event)
{
    // A dialog reads as `dialog 102 "Options"`; a sheet reporting page template 205 reads as
    // `property sheet "Setup" (page 205)`.
    std::string text = KindName(event.kind);
    if (event.kind == vqui::EventKind::Dialog)
        text += " " + std::to_string(event.templateId);
    text += " \"" + event.caption.str() + "\"";
    if (event.kind != vqui::EventKind::Dialog && event.templateId != 0)
        text += " (page " + std::to_string(event.templateId) + ")";
    return text;
}

} // namespace vqtest
