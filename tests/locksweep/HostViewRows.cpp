// The rows of the host list frame's steps: its host view and its pack view, their creating
// dialogs, the host and pack dialogs and their Deletes.
#include "LockPathSweep.h"

#include "hosts/VqsHostNewSheet.h"
#include "hosts/VqsHostSpecDlg.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "hosts/VqsPackNewDlg.h"
#include "hosts/VqsPackSpecDlg.h"
#include "win/Messages.h"
#include "win/UserActions.h"

namespace {

constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT IDS_SAVE_CHANGES = 61621;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_NEW_PACK = 241;
constexpr UINT kNewHostPage = 235;
constexpr UINT kHostFtpPage = 102;

using Script = SweepScript;

void Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

void SalesPathOnNtHost(LockPathSweepTest& test)
{
    test.Click(test.Hosts(), "NTHOST");
    test.Click(test.Packs(), "SALESPATH");
}

// A Delete of the row selected in the list, whose question about changed options is answered No.
void DeleteIn(LockPathSweepTest& test, SweepUser& user, CWnd* list)
{
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO).WhileShown(test.HoldLate());
    vqui::user::PressKey(list->m_hWnd, VK_DELETE);
    vqwin::PumpPending();
}

const SweepRow kRows[] = {
    {"AddHost", [](LockPathSweepTest& test) { test.HostFrame(); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            LeaveIfCancelled(user.ExpectWizard()
                                 .OnPage(kNewHostPage)
                                 .Type(VqsHostNewGeneralPage::IDC_NAME, "WHNEW")
                                 .Type(VqsHostNewGeneralPage::IDC_ADDRESS, "wh.example")
                                 .Click(VqsHostNewGeneralPage::IDC_WINDOWS)
                                 .Next()
                                 .OnPage(kHostFtpPage)
                                 .Run(test.HoldLate())
                                 .Finish(),
                cancelled);
            Send(test.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
        }},
    {"HostOptions", [](LockPathSweepTest& test) { test.Click(test.Hosts(), "NTHOST"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(
                user.ExpectDialog(IDD_HOST_SPEC).Run(test.HoldLate()).Replace(VqsHostSpecDlg::IDC_ADDRESS, "9"),
                cancelled);
            if (!cancelled)
                user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
            Send(test.Hosts(), ID_OPEN_SELECTED);
        }},
    // A rename of the host that the generate sets name: OK locks them with the enterprise and
    // the host in one call, gathered under its write locks.
    {"HostOptionsRename", [](LockPathSweepTest& test) { test.Click(test.Hosts(), "NTHOST"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(
                user.ExpectDialog(IDD_HOST_SPEC).Run(test.HoldLate()).Replace(VqsHostSpecDlg::IDC_NAME, "X"),
                cancelled);
            if (!cancelled)
                user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
            Send(test.Hosts(), ID_OPEN_SELECTED);
        }},
    {"DeleteHost", [](LockPathSweepTest& test) { test.Click(test.Hosts(), "TARSKHOST"); },
        [](LockPathSweepTest& test, SweepUser& user, bool) { DeleteIn(test, user, test.Hosts()); }},
    {"AddPack", [](LockPathSweepTest& test) { test.HostFrame(); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            LeaveIfCancelled(
                user.ExpectDialog(IDD_NEW_PACK).Type(VqsPackNewDlg::IDC_NAME, "ARCHIVE").Run(test.HoldLate()).OK(),
                cancelled);
            Send(test.HostFrame(), VqsHostListFrame::ID_ADD_PACK);
        }},
    {"PackOptions", SalesPathOnNtHost,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_PACK_SPEC)
                                  .Run(test.HoldLate())
                                  .Replace(VqsPackAssociationPagePath::IDC_PATH, "Z"),
                cancelled);
            Send(test.Packs(), ID_OPEN_SELECTED);
        }},
    // Another host chosen in the pack dialog after a change of the association the user does
    // not save: a switch whose wait is cancelled leaves the change for OK to store.
    {"PackOtherHost", SalesPathOnNtHost,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_PACK_SPEC)
                                  .Replace(VqsPackAssociationPagePath::IDC_PATH, "Z")
                                  .Run(test.HoldLate())
                                  .SelectText(VqsPackSpecDlg::IDC_HOST_LIST, "TARSKHOST"),
                cancelled);
            user.ExpectMessageBoxId(IDS_SAVE_CHANGES, IDNO);
            Send(test.Packs(), ID_OPEN_SELECTED);
        }},
    {"DeletePack", [](LockPathSweepTest& test) { test.Click(test.Packs(), "SALESTS"); },
        [](LockPathSweepTest& test, SweepUser& user, bool) { DeleteIn(test, user, test.Packs()); }},
};

} // namespace

std::vector<SweepRow> HostViewRows() { return {std::begin(kRows), std::end(kRows)}; }
