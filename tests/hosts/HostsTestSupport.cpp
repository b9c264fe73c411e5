/*
 * Sets up and drives the host-frame tests. SetUp starts the shell test, lets the hidden
 * lock-progress dialog come, points the module at an ini file in the test folder, and opens the
 * session unless sessionAtStart was cleared. OpenHostView builds a host window and finds the frame
 * over it. The pane getters walk the frame's panes in order (packs, hosts, associations), so each
 * one depends on the one before. The row helpers read the list controls by their text, and Idle
 * pumps posted messages so the views catch up after each action.
 */
#include "HostsTestSupport.h"

#include "support/SampleRepository.h"
#include "win/ListView.h"
#include "win/MessageQueue.h"

namespace hoststest {

void HostsTest::SetUp()
{
    ShellTest::SetUp();
    // The lock thread's progress dialog opens with the session and stays hidden.
    ui.WheneverDialog(kLockProgressDialog);
    app.SetIniPath(dir.File("vqsys.ini").c_str());
    if (sessionAtStart)
        StartSession();
}

void HostsTest::StartSession()
{
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    ASSERT_TRUE(app.OpenSession(sample.Path().c_str(), "ABC", nullptr));
}

void HostsTest::StartSessionWithHostView(const std::string& repository)
{
    // The lock-progress box opens with the session; the user leaves it alone while a wait goes on.
    ui.WheneverDialog(kLockProgressDialog).Wait().Wait().Wait().Wait();
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
    ASSERT_NE(OpenHostView(), nullptr);
}

void HostsTest::TearDown()
{
    // The host window is destroyed, if it was made and still has a handle, before the session
    // closes.
    if (window && window->m_hWnd)
        window->DestroyWindow();
    app.CloseSession();
    ui.Verify();
}

VqsHostListFrame* HostsTest::OpenHostView(int width, int height)
{
    window = std::make_unique<frametest::HostWindow>(width, height);
    const HWND handle = app.OpenHostView(window->m_hWnd, &frametest::OnUpdate, &frametest::OnMessage);
    // A null handle gives a null frame, so callers can assert on the result; dynamic_cast also
    // gives null when the found frame is of another kind.
    frame = handle ? dynamic_cast<VqsHostListFrame*>(app.FindFrameByHandle(handle)) : nullptr;
    Idle();
    return frame;
}

VqsKeshPackView* HostsTest::Packs() const { return dynamic_cast<VqsKeshPackView*>(frame->GetNextPane(nullptr)); }

VqsHostView* HostsTest::Hosts() const { return dynamic_cast<VqsHostView*>(frame->GetNextPane(Packs())); }

VqsPackAssocView* HostsTest::Associations() const
{
    return dynamic_cast<VqsPackAssocView*>(frame->GetNextPane(Hosts()));
}

std::vector<std::string> HostsTest::Rows(VqsListView* view)
{
    std::vector<std::string> rows;
    CListCtrl& list = view->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string line;
        for (int column = 0; column < view->GetColumnCount(); ++column)
            line += (column ? " | " : "") + list.GetItemText(row, column).str();
        rows.push_back(line);
    }
    return rows;
}

int HostsTest::RowOf(VqsListView* view, const std::string& name)
{
    CListCtrl& list = view->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.GetItemText(row, 0).str() == name)
            return row;
    }
    // Click passes this -1 straight on to SelectIndex when no row matches.
    return -1;
}

void HostsTest::Click(VqsListView* view, const std::string& name)
{
    vqui::user::SelectIndex(view->m_hWnd, RowOf(view, name));
    Idle();
}

void HostsTest::Idle()
{
    MSG msg;
    // Drains only what is queued now; PM_REMOVE takes each message off, so the loop ends once the
    // queue is empty.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

PxVQPackInformationPtr HostsTest::Pack(const char* name) const { return Enterprise()->GetPackInformation(name); }

std::string HostsTest::SharedSample(bool server) const
{
    // Every call names the same file, shared.vqr, in the test folder.
    return vqtest::NewSample(server, dir.File("shared.vqr"));
}

std::unique_ptr<PxVQLink> HostsTest::OtherUser() const
{
    auto link = std::make_unique<PxVQLink>();
    // Attaches to sample.Path(), not to a shared sample, under the user name "other/dev".
    link->AttachSession(sample.Path().c_str(), "other/dev", nullptr);
    return link;
}

} // namespace hoststest
