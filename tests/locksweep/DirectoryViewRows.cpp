// The rows of the directory view's and the option-set view's steps.
#include "LockPathSweep.h"

#include "config/VqsHostFTPPage.h"
#include "config/VqsOpenPickers.h"
#include "config/VqsOptRepGroupDlg.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "config/VqsOptionsSystemDlg.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Messages.h"

namespace {

// Command IDs go to the directory view through test.Command, or to the option-set view through
// ToOptionSetView. Dialog IDs name the dialog a user's script expects to open. ID_OPTIONS and
// IDD_SOFTLINK_OPTIONS have the same values as ID_OPTIONS and IDD_OPTIONS in the dialog rows.
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_NEW_REPORT_GROUP = 32788;
constexpr UINT ID_NEW_BUNDLE = 32829;
constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT ID_REFRESH = 32805;
constexpr UINT ID_HIDE_ALL_FOLDERS = 32844;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_SOFTLINK_OPTIONS = 144;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;

using Script = SweepScript;

// Sends the command straight to the option-set view's window, not through test.Command. It then
// pumps pending messages so whatever the command posted is handled before the row's play returns.
void ToOptionSetView(LockPathSweepTest& test, UINT id)
{
    test.frame->GetOptionSetView()->SendMessage(WM_COMMAND, id, 0);
    vqwin::PumpPending();
}

// The system is expanded first because the segment's row only appears in the tree under it once
// open.
void Sales(LockPathSweepTest& test)
{
    test.Expand("Sample system 1");
    test.Select({"SALES business segment"});
}

// Each row opens by selecting a tree item and then plays. The play queues the user's script before
// it issues the command, so the script is waiting when the command's dialog or wizard comes up.
// HoldLate runs at a chosen step, so another user's hold arrives after the edits before it.
const SweepRow kRows[] = {
    {"NewSystem", [](LockPathSweepTest& test) { test.Select({"Sample enterprise"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The gen-set page is named Nightly, then a new Unix host's three pages follow. The
            // hold comes just before Finish, so Finish's locks meet it.
            LeaveIfCancelled(ThroughNewUnixHost<VqsSysGSHostPage, VqsSysHostPage, VqsSysHostFTPPage>(
                                 NewSystemToGenSetPage(user).Type(VqsSysGSPage::IDC_NAME, "Nightly").Next())
                                 .Run(test.HoldLate())
                                 .Finish(),
                cancelled);
            // The command is issued only after the whole wizard script is queued.
            test.Command(ID_NEW_SYSTEM);
        }},
    {"AddSegment", [](LockPathSweepTest& test) { test.Select({"New system"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The step run between pages is empty here; the late hold is passed for
            // AddSegmentToFinish to place.
            LeaveIfCancelled(AddSegmentToFinish(
                                 user, [] {}, test.HoldLate()),
                cancelled);
            test.Command(ID_ADD_BUSINESS_SEGMENT);
        }},
    {"AddSegmentNewHost", [](LockPathSweepTest& test) { test.Select({"New system"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The general page is passed unchanged and the gen-set page is named Nightly before a
            // new Unix host is added, as in NewSystem but with the segment wizard's page types.
            Script& script = user.ExpectWizard()
                                 .OnPage(VqsBSGenPage::IDD)
                                 .Next()
                                 .OnPage(VqsBSGSPage::IDD)
                                 .Type(VqsBSGSPage::IDC_NAME, "Nightly")
                                 .Next();
            LeaveIfCancelled(ThroughNewUnixHost<VqsBSGSHostPage, VqsBSHostPage, VqsBSHostFTPPage>(script)
                                 .Run(test.HoldLate())
                                 .Finish(),
                cancelled);
            test.Command(ID_ADD_BUSINESS_SEGMENT);
        }},
    {"AddGenerateSet", Sales,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The new generate set's wizard belongs to the option-set view, so its command goes
            // there rather than through test.Command.
            LeaveIfCancelled(NewGenSetToFtpPage(user, "Nightly").Run(test.HoldLate()).Finish(), cancelled);
            ToOptionSetView(test, ID_ADD_GENERATE_SET);
        }},
    {"AddGenerateSetCopied", Sales,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The second entry of the source list is picked instead of the first, so the new set
            // starts from that entry; the same FTP-page path follows.
            LeaveIfCancelled(NewGenSetFirstPageToFtpPage(user.ExpectWizard()
                                                             .OnPage(VqsGenSetOptPage::IDD)
                                                             .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                                             .Select(VqsGenSetOptPage::IDC_SOURCE, 1))
                                 .Run(test.HoldLate())
                                 .Finish(),
                cancelled);
            ToOptionSetView(test, ID_ADD_GENERATE_SET);
        }},
    {"AddGenerateSetPickedHost", Sales,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // An existing host, TARSKHOST, is chosen on the type page instead of adding a new one,
            // and the hold lands just before Finish.
            LeaveIfCancelled(user.ExpectWizard()
                                 .OnPage(VqsGenSetOptPage::IDD)
                                 .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                 .Next()
                                 .OnPage(VqsGenSetTypePage::IDD)
                                 .SelectText(VqsGenSetTypePage::IDC_HOST, "TARSKHOST")
                                 .Run(test.HoldLate())
                                 .Finish(),
                cancelled);
            ToOptionSetView(test, ID_ADD_GENERATE_SET);
        }},
    {"NewReportGroup",
        [](LockPathSweepTest& test) {
            // All folders are hidden before SALES is selected, the same opening that NewBundle
            // uses.
            test.Command(ID_HIDE_ALL_FOLDERS);
            Sales(test);
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            LeaveIfCancelled(user.ExpectDialog(IDD_REPORT_GROUP)
                                 .Type(VqsOptRepGroupDlg::IDC_NAME, "WEEKEND")
                                 .Run(test.HoldLate())
                                 .OK(),
                cancelled);
            test.Command(ID_NEW_REPORT_GROUP);
        }},
    {"NewBundle",
        [](LockPathSweepTest& test) {
            test.Command(ID_HIDE_ALL_FOLDERS);
            Sales(test);
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            LeaveIfCancelled(
                user.ExpectDialog(IDD_BUNDLE_OPTIONS).Type(1808, "WEEKLY").Run(test.HoldLate()).OK(), cancelled);
            test.Command(ID_NEW_BUNDLE);
        }},
    {"DeleteSystem", [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); }, DeleteSelected},
    {"DeleteSegmentLink", Sales, DeleteSelected},
    {"DeleteReportGroup", [](LockPathSweepTest& test) { SelectSalesEntry(test, "MONTHEND"); }, DeleteSelected},
    {"DeleteReport", [](LockPathSweepTest& test) { SelectSalesEntry(test, "DAILY of SALES"); }, DeleteSelected},
    {"DeleteBundle", [](LockPathSweepTest& test) { SelectSalesEntry(test, "ORDERS"); }, DeleteSelected},
    {"SystemOptions", [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The hold is taken as soon as the dialog is up, before the description edit, so that
            // edit meets it.
            OKUnlessCancelled(user.ExpectDialog(IDD_SYSTEM_OPTIONS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsOptionsSystemDlg::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPTIONS);
        }},
    {"ReportOptions", [](LockPathSweepTest& test) { SelectSalesEntry(test, "DAILY of SALES"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // The dialog is only opened and closed with OK, with no edit in between.
            LeaveIfCancelled(user.ExpectDialog(IDD_SOFTLINK_OPTIONS).Run(test.HoldLate()).OK(), cancelled);
            test.Command(ID_OPTIONS);
        },
        // Its OK, nothing changed, locks nothing.
        false},
    {"GenerateSetOptions", [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // Like SystemOptions: the hold comes first, then the description is replaced.
            OKUnlessCancelled(user.ExpectDialog(IDD_GENSET_OPTIONS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPTIONS);
        }},
    // Another host picked: OK reads it under a read lock after the set's write, hosts ranking
    // after the sets.
    {.name = "GenerateSetOptionsHostPicked",
        .open = [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                // NTHOST2 exists only because the prepare step creates it as an NT host, so the
                // pick has a second host to choose.
                Script& script = user.ExpectDialog(IDD_GENSET_OPTIONS)
                                     .SelectText(VqsOptionsGenSetDlg::IDC_HOST, "NTHOST2")
                                     .Run(test.HoldLate())
                                     .OK();
                LeaveIfCancelled(script, cancelled);
                test.Command(ID_OPTIONS);
            },
        .prepare =
            [](PxVQLink& link) { link.GetLVQEnterprise()->CreateHostInformation("NTHOST2")->SetHostType(VQHostNT); }},
    {"DeleteGenerateSet", [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        DeleteSelected},
    {"Synchronize", [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        [](LockPathSweepTest& test, SweepUser&, bool) {
            // No dialog opens here: HoldLate returns a callable, which is called at once so the
            // hold is in place before the command runs.
            test.HoldLate()();
            test.Command(ID_SYNCHRONIZE);
        }},
    {"Refresh", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser&, bool) {
            // Refresh needs no selection, so this row's open step does nothing and the hold is
            // taken at once as in Synchronize.
            test.HoldLate()();
            test.Command(ID_REFRESH);
        }},
    // The system picked in the Open picker is read again under its read lock before its options
    // open: that wait is the one cancelled, and the picker stays open for Options again.
    {.name = "OpenSystemPicked",
        .open = [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                // The hold comes once the picker is open, so the Options click meets it.
                LeaveIfCancelled(
                    user.ExpectDialog(IDD_OPEN_SYSTEM).Run(test.HoldLate()).Click(VqsOpenPickerDlg::IDC_OPTIONS),
                    cancelled);
                // Once Options gets through, the system's options dialog opens and is cancelled,
                // so no edit follows the picker's read.
                user.ExpectDialog(IDD_SYSTEM_OPTIONS).Cancel();
                test.Command(ID_OPEN_SELECTED);
            }},
};

} // namespace

// The static table is copied into a new vector on each call.
std::vector<SweepRow> DirectoryViewRows() { return {std::begin(kRows), std::end(kRows)}; }
