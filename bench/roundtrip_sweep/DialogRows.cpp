// The rows of the dialogs, sheets and wizards, each counted from its command to its showing:
// the directory view's edit dialogs, pickers, creating wizards and generation dialogs, F9's
// sheet, Find, and the host list frame's host, pack and association dialogs.
#include "RoundTripSweep.h"

#include "hosts/VqsPackAssocView.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "sysview/VqsOptionSetView.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"

namespace {

// Command ids that the rows send to the frame through Dialog and Wizard below, or to a view
// through Send; the IDD_ values further down are the dialog templates that CountedDialog waits
// for.
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_NEW_REPORT_GROUP = 32788;
constexpr UINT ID_NEW_BUNDLE = 32829;
constexpr UINT ID_ADD_ISPEC = 32830;
constexpr UINT ID_GO = 32826;
constexpr UINT ID_FIND = 57636;
constexpr UINT ID_HIDE_ALL_FOLDERS = 32844;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_FIND = 143;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_NEW_PACK = 241;
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT IDD_OPEN_REPORT_GROUP = 249;
constexpr UINT IDD_OPEN_GENSET = 263;
constexpr UINT IDD_OPEN_BUNDLE = 830;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;

using User = vqtest::ScriptedUiDriver;

// The generate sets of the system in a dialog's list of them, the hosts in a dialog's list of
// hosts, the systems in the picker's list.
constexpr unsigned kSets = Shows({Beside::GenerateSets});
// Like kSets, these masks go in a row's second field, which is 0 when the row's dialog lists none
// of these things.
constexpr unsigned kHosts = Shows({Beside::Hosts});
constexpr unsigned kSystems = Shows({Beside::Systems});

// Setup for Find: the frame is opened and nothing is selected.
void Frame(RoundTripSweep& sweep) { sweep.OpenFrame(); }

// Looked up again on each call, through SYS1's current configuration, so it returns the NTGEN of
// whatever configuration is current at that moment.
PxVQOptionSetPtr NtGen(RoundTripSweep& sweep)
{
    return sweep.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
}

// SYS1's SALES link selected, NTGEN the frame's generate set.
void Sales(RoundTripSweep& sweep)
{
    // The system row is expanded before the segment is selected, and the generate set is set last,
    // after the selection is in place.
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
    sweep.frame->SetCurrentOptionSet(NtGen(sweep));
}

// Clicks the NTHOST row of the host frame's hosts list.
void NtHostSelected(RoundTripSweep& sweep) { sweep.Click(sweep.Hosts(), "NTHOST"); }

void SalesPathOnNtHost(RoundTripSweep& sweep)
{
    // The host is clicked first, and then the SALESPATH row of the packs list.
    NtHostSelected(sweep);
    sweep.Click(sweep.Packs(), "SALESPATH");
}

// The command's dialog of that template, counted to its showing and cancelled.
template <UINT command, UINT dialog>
void Dialog(RoundTripSweep& sweep, User& user)
{
    // The user's wait for the template is set up before the command is sent, so that the showing
    // the command causes is caught and counted from the command onward.
    sweep.CountedDialog(user, dialog);
    sweep.Command(command);
}

// Works like Dialog, but the user waits for a wizard, so no template id is given.
template <UINT command>
void Wizard(RoundTripSweep& sweep, User& user)
{
    sweep.CountedWizard(user);
    sweep.Command(command);
}

// Each row holds a name, a mask from Shows (or 0), a setup step that takes only the sweep, and a
// counted step that also takes the user.
const SweepRow kRows[] = {
    {"SystemOptions", 0, Sys1Selected, Dialog<ID_OPTIONS, IDD_SYSTEM_OPTIONS>},
    {"SystemPicker", kSystems, Sys1Selected, Dialog<ID_OPEN_SELECTED, IDD_OPEN_SYSTEM>},
    {"SegmentOptions", kSets, Sales, Dialog<ID_OPTIONS, IDD_OPTIONS>},
    {"ElementOptions", kSets, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDER of SALES"); },
        Dialog<ID_OPTIONS, IDD_OPTIONS>},
    {"BundleOptions", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS"); },
        Dialog<ID_OPTIONS, IDD_BUNDLE_OPTIONS>},
    {"IspecBundle", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS"); },
        Dialog<ID_ADD_ISPEC, IDD_ISPEC_BUNDLE>},
    {"ReportGroupOptions", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND"); },
        Dialog<ID_OPTIONS, IDD_REPORT_GROUP>},
    // MONTHEND's entry of MONTHLY, the second row under it.
    {"ReportAliasOptions", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND", 2); },
        Dialog<ID_OPTIONS, IDD_REPORT_ALIAS>},
    {"NewReportGroup", 0, Sales, Dialog<ID_NEW_REPORT_GROUP, IDD_REPORT_GROUP>},
    {"NewBundle", 0, Sales, Dialog<ID_NEW_BUNDLE, IDD_BUNDLE_OPTIONS>},
    {"GenerateSetOptions", kHosts, FirstGenerateSet, Dialog<ID_OPTIONS, IDD_GENSET_OPTIONS>},
    // The pickers Open Selected shows, each listing the selected object's siblings.
    {"ReportGroupPicker", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND"); },
        Dialog<ID_OPEN_SELECTED, IDD_OPEN_REPORT_GROUP>},
    {"BundlePicker", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS"); },
        Dialog<ID_OPEN_SELECTED, IDD_OPEN_BUNDLE>},
    {"GenerateSetPicker", kSets, FirstGenerateSet, Dialog<ID_OPEN_SELECTED, IDD_OPEN_GENSET>},
    {"NewSystemWizard", 0, [](RoundTripSweep& sweep) {
            // The wizard's command is sent with the enterprise row selected.
            sweep.OpenFrame();
            sweep.Select({"Sample enterprise"});
        },
        Wizard<ID_NEW_SYSTEM>},
    {"AddSegmentWizard", 0, [](RoundTripSweep& sweep) {
            // The segment wizard starts from the tree row named "New system".
            sweep.OpenFrame();
            sweep.Select({"New system"});
        },
        Wizard<ID_ADD_BUSINESS_SEGMENT>},
    {"NewGenerateSetWizard", kSets, Sales,
        [](RoundTripSweep& sweep, User& user) {
            // This command goes to the frame's option set view through Send instead of through
            // Command.
            sweep.CountedWizard(user);
            sweep.Send(sweep.frame->GetOptionSetView(), ID_ADD_GENERATE_SET);
        }},
    {"GoSheet", 0, Sales, Wizard<ID_GO>},
    {"Find", 0, Frame, Dialog<ID_FIND, IDD_FIND>},
    {"GenerateSystem", 0,
        [](RoundTripSweep& sweep) {
            // Like Sales, NTGEN is made the frame's generate set, but here SYS1 itself stays
            // selected rather than a segment.
            Sys1Selected(sweep);
            sweep.frame->SetCurrentOptionSet(NtGen(sweep));
        },
        Dialog<ID_GENERATE_SYSTEM, IDD_GENERATE>},
    {"GenerateReports", 0,
        [](RoundTripSweep& sweep) {
            Sys1Selected(sweep);
            sweep.frame->SetCurrentOptionSet(NtGen(sweep));
        },
        Dialog<ID_GENERATE_REPORTS, IDD_GENERATE_REPORTS>},
    {"GenerateBundle", 0, Sales, Dialog<ID_GENERATE_BUNDLE, IDD_BUNDLE_PICKER>},
    {"HostOptions", 0, NtHostSelected,
        [](RoundTripSweep& sweep, User& user) {
            // Open Selected goes to the hosts list itself, and the user waits for the host
            // template.
            sweep.CountedDialog(user, IDD_HOST_SPEC);
            sweep.Send(sweep.Hosts(), ID_OPEN_SELECTED);
        }},
    {"PackOptions", kHosts, SalesPathOnNtHost,
        [](RoundTripSweep& sweep, User& user) {
            sweep.CountedDialog(user, IDD_PACK_SPEC);
            sweep.Send(sweep.Packs(), ID_OPEN_SELECTED);
        }},
    // SALESPATH's association with NTHOST shown below the lists, and opened there.
    {"AssociationOptions", kHosts,
        [](RoundTripSweep& sweep) {
            SalesPathOnNtHost(sweep);
            // The association list is brought up in the setup, so showing it falls outside the
            // counted step.
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        },
        [](RoundTripSweep& sweep, User& user) {
            sweep.CountedDialog(user, IDD_PACK_SPEC);
            // The pane after the hosts list in the host frame receives its own Open Selected id.
            sweep.Send(sweep.HostFrame()->GetNextPane(sweep.Hosts()), VqsPackAssocView::ID_OPEN_SELECTED);
        }},
    {"AddPack", 0, [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, User& user) {
            sweep.CountedDialog(user, IDD_NEW_PACK);
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_ADD_PACK);
        }},
    {"AddHostWizard", 0, [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, User& user) {
            // The host wizard is started by a message sent to the host frame, not to a list.
            sweep.CountedWizard(user);
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
        }},
};

} // namespace

// Copies the rows into a vector and keeps the order of kRows.
std::vector<SweepRow> DialogRows() { return {std::begin(kRows), std::end(kRows)}; }
