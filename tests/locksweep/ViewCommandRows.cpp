// The rows of the directory view's and the option-set view's commands the other parts leave out:
// Add Report, the Deletes of an Ispec's entry, a report's group entry, a bundle's Ispec entry,
// two rows at once and the previous configurations, the options of an Ispec and of a profile
// placed under it, the renames, the Open pickers and a generate set's manual Lock.
#include "LockPathSweep.h"

#include "config/VqsOpenPickers.h"
#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptIspecBundleDlg.h"
#include "config/VqsOptRepAliasDlg.h"
#include "config/VqsOptRepGroupDlg.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "config/VqsOptionsSystemDlg.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQReportGroup.h"
#include "proxy/PxVQReportSoftLink.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Messages.h"

// Deletes every alias in the MONTHEND report group of SALES, under SYS1's current configuration,
// whose soft link is named DAILY. The AddReport row passes it after its true flag.
void FreeDaily(PxVQLink& link)
{
    const PxVQBSSoftLinkPtr sales = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    sales->GetReportGroup("MONTHEND")->GetListOfReportSoftLinkAliases(aliases);
    // Binding the typed list as its CList base lets the loop use the MFC POSITION walk. GetNext
    // has already moved pos to the following entry before any alias is deleted.
    const CList<PxVQReportSoftLinkAliasPtr, const PxVQReportSoftLinkAliasPtr&>& list = aliases;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkAliasPtr& alias = list.GetNext(pos);
        if (alias->GetSoftLink()->GetName() == CString("DAILY"))
            alias->DeleteObject();
    }
}

namespace {

// Command ids go to test.Command and dialog ids go to ExpectDialog. Each must equal the
// application's own resource id, or the row reaches another command or expects a dialog other than
// the one that opens.
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_ADD_REPORT = 32781;
constexpr UINT ID_LOCK = 32809;
constexpr UINT ID_PREVIOUS_CONFIGS = 32794;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT IDD_OPEN_REPORT_GROUP = 249;
constexpr UINT IDD_OPEN_GENSET = 263;
constexpr UINT IDD_OPEN_BUNDLE = 830;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;
// "Use colors defined in Painter" on an NT component's environment page, "All resident" on a QSR
// profile's second page.
constexpr int kPainterColours = 1434;
// kTolvePage is the index that Select uses on the sheet's tab control. With the value 1 it picks
// the second page, the one the comment above places "All resident" on.
constexpr int kSheetTabs = 12320;
constexpr int kTolvePage = 1;
constexpr int kResidentAll = 1338;

using Script = SweepScript;

// The entry selected, and SYS1's generate set of that name in the option-set list, whose
// options of the entry Options shows.
void EntryInSet(LockPathSweepTest& test, const std::string& name, const char* optionSet)
{
    // The entry is selected first and the option set second. PumpPending then lets the view handle
    // both selections before the Options command of the row is sent.
    test.Select({name});
    test.frame->GetOptionSetView()->SelectOptionSet(test.System("SYS1")->GetCurConfig()->GetOptionSet(optionSet));
    vqwin::PumpPending();
}

// An edit dialog, opened by the command, whose one change (one key: each locks again) is made
// and OKed.
void Edit(LockPathSweepTest& test, SweepUser& user, bool cancelled, UINT command, UINT dialog,
          const std::function<void(Script&)>& change)
{
    // The whole script (expectation, one change, then OK unless cancelled) is built before
    // test.Command, because the dialog opens during that call. Run gets the callable that HoldLate
    // returns, as the Lock row shows by calling it directly.
    Script& script = user.ExpectDialog(dialog).Run(test.HoldLate());
    change(script);
    OKUnlessCancelled(script, cancelled);
    test.Command(command);
}

// A picker opened by Open Selected, left by the button that opens the object's dialog.
Script& Pick(SweepUser& user, UINT picker, int button, UINT dialog)
{
    // The picker is scripted only to press the given button. The returned expectation is the
    // dialog that button opens, which the caller goes on to script.
    user.ExpectDialog(picker).Press(button);
    return user.ExpectDialog(dialog);
}

// Each row pairs a name with a lambda that selects the target, and then an action taking the test,
// the user and the cancelled flag, or the shared DeleteSelected. AddReport alone also carries true
// and FreeDaily.
const SweepRow kRows[] = {
    {"AddReport", [](LockPathSweepTest& test) { SelectSalesEntry(test, "MONTHEND"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // Unlike the Edit rows, OK is written into this script itself, and the cancelled flag
            // is handed to LeaveIfCancelled together with the whole script.
            LeaveIfCancelled(user.ExpectDialog(IDD_REPORT_ALIAS)
                                 .Type(VqsOptRepAliasDlg::IDC_GENERATE_AS, "days")
                                 .Run(test.HoldLate())
                                 .OK(),
                cancelled);
            test.Command(ID_ADD_REPORT);
        },
        true, FreeDaily},
    {"DeleteIspecLink", [](LockPathSweepTest& test) { SelectSalesEntry(test, "ORDER of SALES"); }, DeleteSelected},
    // MONTHEND's entry of MONTHLY, the second row under it.
    {"DeleteReportEntry", [](LockPathSweepTest& test) { SelectBelowSalesEntry(test, "MONTHEND", 2); }, DeleteSelected},
    {"DeleteIspecEntry", [](LockPathSweepTest& test) { SelectBelowSalesEntry(test, "ORDERS", 1); }, DeleteSelected},
    {"DeleteTwoLinks",
        [](LockPathSweepTest& test) {
            // The SALES entries are shown first so that both link rows exist, and then the two
            // rows are selected together, so a single Delete covers two objects.
            ShowSalesEntries(test);
            test.Select({"AUDIT of SALES", "NOTES of SALES"});
        },
        DeleteSelected},
    {"DeletePreviousConfigs",
        [](LockPathSweepTest& test) {
            // The setting outlives the run.
            if (test.State(ID_PREVIOUS_CONFIGS).find("checked") == std::string::npos)
                test.Command(ID_PREVIOUS_CONFIGS);
            // Expanding the system puts the Previous Configurations node in the tree, where Select
            // can reach it. The View setting toggled above must already be on for it to be listed.
            test.Expand("Sample system 1");
            test.Select({"Previous Configurations"});
        },
        DeleteSelected},
    {"IspecOptions",
        [](LockPathSweepTest& test) {
            ShowSalesEntries(test);
            // The Ispec's entry is paired with the NTGEN option set, so Options opens that set's
            // options for the entry.
            EntryInSet(test, "ORDER of SALES", "NTGEN");
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Edit(test, user, cancelled, ID_OPTIONS, IDD_OPTIONS,
                [](Script& script) { script.Click(kPainterColours); });
        }},
    // The profile placed under its Ispec: its path goes through the Ispec's entry.
    {"ProfileOptions",
        [](LockPathSweepTest& test) {
            ShowSalesEntries(test);
            test.Expand("CUSTOMER of SALES");
            // The Ispec's entry is expanded first so its profile row exists, and that row is then
            // paired with the QSRGEN set.
            EntryInSet(test, "CUSTOMER of SALES (Sample PxLSEProfile CUSTBYNAME) ordinate", "QSRGEN");
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Edit(test, user, cancelled, ID_OPTIONS, IDD_OPTIONS,
                [](Script& script) { script.Select(kSheetTabs, kTolvePage).Click(kResidentAll); });
        }},
    {"SystemRename", [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // Each rename row replaces the name field with a single letter, which is the one
            // change the edit makes before it is OKed.
            Edit(test, user, cancelled, ID_OPTIONS, IDD_SYSTEM_OPTIONS,
                [](Script& script) { script.Replace(VqsOptionsSystemDlg::IDC_NAME, "R"); });
        }},
    {"GenerateSetRename", [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Edit(test, user, cancelled, ID_OPTIONS, IDD_GENSET_OPTIONS,
                [](Script& script) { script.Replace(VqsOptionsGenSetDlg::IDC_NAME, "R"); });
        }},
    {"ReportGroupRename", [](LockPathSweepTest& test) { SelectSalesEntry(test, "MONTHEND"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Edit(test, user, cancelled, ID_OPTIONS, IDD_REPORT_GROUP,
                [](Script& script) { script.Replace(VqsRepGroupDlgBase::IDC_NAME, "Q"); });
        }},
    {"BundleRename", [](LockPathSweepTest& test) { SelectSalesEntry(test, "ORDERS"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Edit(test, user, cancelled, ID_OPTIONS, IDD_BUNDLE_OPTIONS,
                [](Script& script) { script.Replace(VqsBundleDlgBase::IDC_NAME, "E"); });
        }},
    {"OpenSystem", [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // ID_OPEN_SELECTED opens the system picker, and its Options button leads to the system
            // dialog. There a new description is the one change, and it is OKed unless the run is
            // cancelled.
            OKUnlessCancelled(Pick(user, IDD_OPEN_SYSTEM, VqsOpenPickerDlg::IDC_OPTIONS, IDD_SYSTEM_OPTIONS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsOptionsSystemDlg::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPEN_SELECTED);
        }},
    {"OpenReportGroup", [](LockPathSweepTest& test) { SelectSalesEntry(test, "MONTHEND"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(Pick(user, IDD_OPEN_REPORT_GROUP, VqsOpenPickerDlg::IDC_OPTIONS, IDD_REPORT_GROUP)
                                  .Run(test.HoldLate())
                                  .Replace(VqsRepGroupDlgBase::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPEN_SELECTED);
        }},
    {"OpenBundleIspecs", [](LockPathSweepTest& test) { SelectSalesEntry(test, "ORDERS"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            // Here the picker's Ispecs-in-bundle button is pressed instead of Options, and Remove
            // All on the bundle's Ispec dialog is the change.
            OKUnlessCancelled(Pick(user, IDD_OPEN_BUNDLE, VqsOpenPickerDlg::IDC_ISPECS_IN_BUNDLE, IDD_ISPEC_BUNDLE)
                                  .Run(test.HoldLate())
                                  .Click(VqsOptIspecBundleDlg::IDC_REMOVE_ALL),
                cancelled);
            test.Command(ID_OPEN_SELECTED);
        }},
    {"OpenGenerateSet", [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(Pick(user, IDD_OPEN_GENSET, VqsOpenPickerDlg::IDC_OPTIONS, IDD_GENSET_OPTIONS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPEN_SELECTED);
        }},
    {"LockGenerateSet", [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        [](LockPathSweepTest& test, SweepUser&, bool) {
            // No dialog opens for Lock, so the hold is invoked directly before the command. The
            // user and the cancelled flag go unused, since there is nothing to cancel.
            test.HoldLate()();
            test.Command(ID_LOCK);
        }},
};

} // namespace

// The fixed array is copied into a new vector on each call.
std::vector<SweepRow> ViewCommandRows() { return {std::begin(kRows), std::end(kRows)}; }
