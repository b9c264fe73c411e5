/*
 * Implements the fixture shared by the system view tests. SetUp sends the module's log callback
 * into logLines through a file-scope pointer, sets the settings file and resource library, and
 * opens a session on the sample. OpenFrame puts a system frame over a popup host window; the row,
 * selection, command and state helpers then read and drive its directory view, pumping waiting
 * messages after each step. StartGatedSession installs RetryGate as the link's retry function so a
 * test's step runs at each lock question. OtherUsersSystemDelete, BoxReader and WizardUser play
 * both users in races with a Delete.
 */
#include "SysViewTestSupport.h"

#include "hosts/VqsHostListFrame.h"
#include "model/VqsLockManager.h"
#include "model/VqsLockRetryCallback.h"
#include "model/VqsLockThread.h"
#include "model/VqsModel.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQLink.h"
#include "shell/VqsTreeItem.h"
#include "support/PgTestServer.h"
#include "support/SampleRepository.h"
#include "sysview/VqsOptionSetView.h"
#include "win/CListCtrl.h"
#include "win/CPropertySheet.h"
#include "win/Messages.h"
#include "win/PrivateProfile.h"
#include "win/Sync.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Set only between SetUp and TearDown; while it is null, RecordLog drops the line.
Strings* g_logLines = nullptr;

// Appends the level, a blank and the text; the int argument is ignored. Level "ERR" with text "x"
// gives "ERR x".
void RecordLog(int, const char* level, const char* text)
{
    if (g_logLines)
        g_logLines->push_back(std::string(level) + " " + text);
}

std::string RowText(VqsTreeItem* item) { return item->GetText(); }

} // namespace

void SysViewTest::SetUp()
{
    ShellTest::SetUp();
    frametest::HostLines().clear();
    // The pointer is set before the callback is registered so lines logged during session opening
    // are kept.
    g_logLines = &logLines;
    app.RegisterWYRCallBack(nullptr, nullptr, &RecordLog);
    app.SetIniPath(ini.c_str());
    // ASSERT_TRUE returns from SetUp on failure, so the session is not opened when the resource
    // module fails.
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    ASSERT_TRUE(app.OpenSession(sample.Path().c_str(), "ABC", nullptr));
}

void SysViewTest::TearDown()
{
    // Order matters: the frame leaves the frame list and is destroyed while the session is still
    // open, and the callback is unregistered before the pointer is cleared.
    CloseFrame();
    app.CloseSession();
    app.RegisterWYRCallBack(nullptr, nullptr, nullptr);
    g_logLines = nullptr;
}

void SysViewTest::OpenFrame(int width, int height, DWORD hostExStyle)
{
    // A visible popup at the origin whose size is the requested client size; the frame is created
    // over its handle.
    host.CreateEx(hostExStyle, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    frame = VqsSysFrame::CreateSystemFrame(host.m_hWnd, &frametest::OnUpdate, &frametest::OnMessage, nullptr);
    ASSERT_NE(frame, nullptr);
    // As the host opens it: the broadcasts and the refresh of every view reach it.
    app.GetFrameList().AddTail(frame);
    view = frame->GetDirectoryView();
    ASSERT_NE(view, nullptr);
    // Handles the frame's initial messages before a test reads rows.
    vqwin::PumpPending();
}

void SysViewTest::CloseFrame()
{
    // Removing the frame from the list first stops broadcasts from reaching a window that is about
    // to go. The IsWindow check skips a frame whose window is already destroyed.
    if (frame)
        app.RemoveFrame(frame);
    if (frame && ::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    // Cleared so a second CloseFrame, such as TearDown after a test's own close, touches nothing.
    frame = nullptr;
    view = nullptr;
    if (host.m_hWnd)
        host.DestroyWindow();
}

Strings SysViewTest::Rows()
{
    Strings rows;
    for (int row = 0, count = view->GetListCtrl().GetItemCount(); row < count; ++row) {
        VqsTreeItem* item = view->GetItem(row);
        // Two blanks per level: an item at level 2 named "SALES business segment" becomes "
        // SALES business segment".
        rows.push_back(std::string(static_cast<std::size_t>(2 * item->GetLevel()), ' ') + RowText(item));
    }
    return rows;
}

int SysViewTest::RowOf(const std::string& text)
{
    // A linear scan, so with duplicate names the first row wins.
    for (int row = 0, count = view->GetListCtrl().GetItemCount(); row < count; ++row) {
        if (RowText(view->GetItem(row)) == text)
            return row;
    }
    return -1;
}

void SysViewTest::Select(std::initializer_list<std::string> texts)
{
    CListCtrl& list = view->GetListCtrl();
    // Index -1 applies the state to every item, clearing the old selection so only the named rows
    // end up selected.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (const std::string& text : texts) {
        const int row = RowOf(text);
        // An unknown name fails and returns, leaving the names before it selected and messages
        // unpumped.
        ASSERT_GE(row, 0) << text;
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    vqwin::PumpPending();
}

VqsTreeItem* SysViewTest::Item(const std::string& text)
{
    const int row = RowOf(text);
    return row < 0 ? nullptr : view->GetItem(row);
}

void SysViewTest::Expand(const std::string& text)
{
    Select({text});
    Command(32795);
}

void SysViewTest::Command(UINT id)
{
    // SendMessage runs the handler synchronously; the pump then handles whatever it posted.
    frame->SendMessage(WM_COMMAND, id, 0);
    vqwin::PumpPending();
}

std::string SysViewTest::State(UINT id)
{
    int enabled = 0;
    int checked = 0;
    view->GetCommandState(id, &enabled, &checked);
    // The four answers are "enabled checked", "enabled", "checked" and "-".
    if (enabled && checked)
        return "enabled checked";
    return enabled ? "enabled" : checked ? "checked" : "-";
}

std::string SysViewTest::Setting(const char* key)
{
    // Values longer than the buffer are truncated; a missing key gives the empty default.
    char value[64] = {};
    GetPrivateProfileStringA("systems", key, "", value, sizeof(value), ini.c_str());
    return value;
}

PxVQSystemPtr SysViewTest::System(const char* name) const { return app.GetEnterprise()->GetSystem(name); }

const char* StoreName(Store store) { return store == Store::Server ? "Server" : "File"; }

std::string StoreParamName(const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); }

CString ResourceText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void SysViewTest::StartGatedSession(const std::string& repository, std::function<void()> step)
{
    ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
    // The lock thread of the just-opened link is recorded so Ask can wait for it.
    RetryGate::lockThread = VqsLockManager::GetInstance()->FindThreadOfLink(app.GetLink())->m_nThreadID;
    RetryGate::step = std::move(step);
    // Installed before OpenFrame so the frame's own lock questions also pass through the gate.
    app.GetLink()->PxSetRetryFunction(&RetryGate::Ask);
    OpenFrame();
}

bool SysViewTest::ProgressShown() const
{
    // With no lock thread or no dialog window the answer is false.
    VqsLockThread* thread = VqsLockManager::GetInstance()->FindThreadOfLink(app.GetLink());
    const HWND dialog = thread ? thread->GetProgressDlg().m_hWnd : nullptr;
    return dialog && ::IsWindowVisible(dialog) && !::IsIconic(dialog);
}

int RetryGate::Ask(PxLockErrorInfo& info)
{
    // The step runs only once the lock thread is waiting, so it sees the thread parked on the
    // question.
    vqwin::WaitUntilThreadWaits(lockThread);
    if (step)
        step();
    // atWait runs only when another session holds the lock.
    if (atWait && info.GetErrorCode() == PxLockHeldByOther)
        atWait();
    // The module's callback still decides the answer; the gate only adds the steps.
    return VqsLockRetryCallback(info);
}

std::string NewSharedSample(Store store, const vqtest::TempDir& dir)
{
    return vqtest::NewSample(store == Store::Server, dir.File("shared.vqr"));
}

void EndLockConnections(const std::string& repository)
{
    const std::size_t name = repository.find(":///") + 4;
    // Terminates each backend holding a granted advisory lock with objsubid 1, waiting up to 10000
    // ms for each.
    vqtest::PgTestServer::Instance().Run(repository.substr(name, repository.find('?') - name),
                                         "SELECT pg_terminate_backend(pid, 10000) FROM pg_locks"
                                         " WHERE locktype = 'advisory' AND objsubid = 1 AND granted");
}

void EndDataConnections(const std::string& repository)
{
    vqtest::PgTestServer::Instance().EndDataConnections(repository);
}

void SysViewTest::MakeSystem(const std::string& text, const std::string& name, bool linkSales)
{
    VqsModel model;
    PxVQSystemPtr system;
    ASSERT_TRUE(model.CreateSystem(system, text.c_str(), name.c_str(), "", "RT9", 0, 0));
    if (linkSales) {
        VqsGSetPackReplacementList none(10);
        ASSERT_TRUE(model.ApplyGenSetPackReplacements(system->GetCurConfig(),
                                                      app.GetLSEEnterprise()->GetBusinessSegment("SALES"), none));
    }
}

void SysViewTest::DeleteHostsOfType(int hostType)
{
    PxVQLink* link = app.GetLink();
    PxTypedList<PxVQHostInformationPtr> hosts;
    link->GetLVQEnterprise()->GetListOfHostInformations(hosts);
    // Every matching host is deleted in one transaction with a single commit.
    link->BeginTransaction();
    // GetNext advances pos before the current host is deleted.
    for (POSITION pos = hosts.GetHeadPosition(); pos;) {
        const PxVQHostInformationPtr host = hosts.GetNext(pos);
        if (host->GetHostType() == hostType)
            host->RecursiveDeleteObject();
    }
    link->CommitTransaction();
}

VqsHostListFrame* SysViewTest::OpenHostFrame()
{
    hostWindow = std::make_unique<frametest::HostWindow>(1006, 600);
    const HWND handle = app.OpenHostView(hostWindow->m_hWnd, &frametest::OnUpdate, &frametest::OnMessage);
    // The frame is cast to the host list frame; a null handle or a frame of another type throws.
    auto* hosts = handle ? dynamic_cast<VqsHostListFrame*>(app.FindFrameByHandle(handle)) : nullptr;
    if (!hosts)
        throw std::runtime_error("no host frame");
    return hosts;
}

void SysViewTest::StartWizard(Wizard wizard, const std::string& systemText)
{
    constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
    constexpr UINT ID_NEW_SYSTEM = 32785;
    constexpr UINT ID_ADD_GENERATE_SET = 32789;
    switch (wizard) {
    case Wizard::NewSystem:
        Select({"Sample enterprise"});
        Command(ID_NEW_SYSTEM);
        break;
    case Wizard::AddSegment:
        Select({systemText});
        Command(ID_ADD_BUSINESS_SEGMENT);
        break;
    case Wizard::NewGenSet:
        Expand(systemText);
        Select({"SALES business segment"});
        // This command goes to the option-set view rather than the frame.
        frame->GetOptionSetView()->SendMessage(WM_COMMAND, ID_ADD_GENERATE_SET, 0);
        vqwin::PumpPending();
        break;
    }
}

void SysViewTest::SelectFirstGenerateSet(const std::string& systemText)
{
    Expand(systemText);
    Select({"SALES business segment"});
    frame->GetOptionSetView()->SelectOnly(0);
    // Makes the option-set pane, now holding the selected set, the current pane.
    frame->ActivateNextPane(view);
    vqwin::PumpPending();
}

OtherUsersSystemDelete::OtherUsersSystemDelete(const std::string& repository, std::string systemName)
    : m_user(std::make_unique<PxVQLink>()), m_systemName(std::move(systemName))
{
    // A second session under a different user, so its locks conflict with this process's session.
    m_user->AttachSession(repository.c_str(), "other/dev", nullptr);
    m_enterprise = m_user->GetLVQEnterprise();
}

void OtherUsersSystemDelete::Begin()
{
    // A lock that does not succeed at once ends the test with an exception.
    if (!m_enterprise->WriteLock(0).Succeeded())
        throw std::runtime_error("the other user's Delete had to wait for the enterprise");
    m_begun = true;
}

void OtherUsersSystemDelete::End()
{
    // Does nothing before Begin, or after End or Land.
    if (!m_begun || m_ended)
        return;
    m_ended = true;
    const PxVQSystemPtr system = m_enterprise->GetSystem(m_systemName.c_str());
    const PxVQCurConfigPtr config = system->GetCurConfig();
    // The configuration is locked only when it exists; locks are given back in the reverse order
    // they were taken.
    if (!system->WriteLock(0).Succeeded() || (config && !config->WriteLock(0).Succeeded()))
        throw std::runtime_error("the other user's Delete had to wait for the system");
    m_user->BeginTransaction();
    system->RecursiveDeleteObject();
    m_user->CommitTransaction();
    if (config)
        config->UnLock();
    system->UnLock();
    m_enterprise->UnLock();
}

void OtherUsersSystemDelete::Land()
{
    // Marked ended first so a later End does nothing.
    m_ended = true;
    m_user->BeginTransaction();
    m_enterprise->GetSystem(m_systemName.c_str())->RecursiveDeleteObject();
    m_user->CommitTransaction();
}

vqui::UiAction BoxReader::NextAction(const vqui::UiEvent& event)
{
    // The same template id the lock-progress dialog is watched for in WizardUser and
    // OtherProcessLockTest.
    constexpr UINT kLockProgressDialog = 105;
    if (event.kind == vqui::EventKind::MessageBox) {
        boxes.push_back(event.text.GetString());
        const std::vector<int> buttons = vqui::MessageBoxButtons(event.style);
        // A box offering Cancel is cancelled; any other box gets its first button, so an OK-only
        // box ends with IDOK.
        const bool question = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
        return vqui::UiAction::End(question ? IDCANCEL : buttons.front());
    }
    // The lock-progress dialog is left to wait rather than closed.
    if (event.kind == vqui::EventKind::Dialog && event.templateId == kLockProgressDialog)
        return vqui::UiAction::Wait();
    // Any other window is recorded by caption and ended with Cancel.
    shownWindows.push_back(event.caption.GetString());
    return vqui::UiAction::End(IDCANCEL);
}

WizardUser::WizardUser()
{
    constexpr UINT kLockProgressDialog = 105;
    WheneverDialog(kLockProgressDialog);
}

vqui::UiAction WizardUser::NextAction(const vqui::UiEvent& event)
{
    if (event.kind == vqui::EventKind::MessageBox) {
        boxes.push_back(event.text.GetString());
        return vqui::UiAction::End(IDOK);
    }
    // After Finish, or once any box has been read, a wizard that still asks is cancelled and
    // marked left open.
    if (event.kind == vqui::EventKind::Wizard && (finished || !boxes.empty())) {
        leftOpen = true;
        return vqui::UiAction::Press(IDCANCEL);
    }
    const vqui::UiAction action = ScriptedUiDriver::NextAction(event);
    // finished latches once the script presses Finish.
    finished = finished || (action.kind == vqui::UiAction::Kind::Press && action.controlId == ID_WIZFINISH);
    return action;
}

void WizardUser::Ended(const vqui::UiEvent& event, int result)
{
    // The script's own end handling is skipped when the user left the wizard or read a box.
    if (!leftOpen && boxes.empty())
        ScriptedUiDriver::Ended(event, result);
}
