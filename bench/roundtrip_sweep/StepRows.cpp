// The rows of the steps that write, each played to its end on a copy of the repository: the
// segment options dialog's OK, Generate System's and Generate Reports' OK, Synchronize, New
// Generate Set's Finish, and the host list frame's Add Pack and pack dialog OKs; the creating
// wizards' Finishes and dialogs' OKs, the other options dialogs' OKs, Find's OK, the Deletes and
// a host's Prepare.
#include "RoundTripSweep.h"

#include "config/VqsNewGenSetPages.h"
#include "config/VqsOptRepGroupDlg.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "config/VqsOptionsSystemDlg.h"
#include "hosts/VqsHostNewSheet.h"
#include "hosts/VqsHostSpecDlg.h"
#include "library/VqsExports.h"
#include "win/UserActions.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "hosts/VqsPackNewDlg.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "sysview/VqsOptionSetView.h"
#include "vqclient/VqcTesting.h"
#include "win/Messages.h"

namespace {

// Command ids go through Command or Send, and IDD_ ids name the templates the script waits for.
// Several of these values are repeated in EntryStepRows.cpp, so a change must be made in both
// files.
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_NEW_REPORT_GROUP = 32788;
constexpr UINT ID_NEW_BUNDLE = 32829;
constexpr UINT ID_HIDE_ALL_FOLDERS = 32844;
constexpr UINT ID_DELETE = 57632;
constexpr UINT ID_FIND = 57636;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_FIND = 143;
constexpr UINT IDC_FIND_TEXT = 1403;
constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDC_BUNDLE_NAME = 1808;
constexpr UINT kNewHostPage = 235;
constexpr UINT kHostFtpPage = 102;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_NEW_PACK = 241;

using User = vqtest::ScriptedUiDriver;

// This gives bit 1, marking a row whose step shows SYS1's generate sets.
constexpr unsigned kSets = Shows({Beside::GenerateSets});

void NtGenCurrent(RoundTripSweep& sweep)
{
    sweep.frame->SetCurrentOptionSet(sweep.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
}

void Sys1WithNtGen(RoundTripSweep& sweep)
{
    Sys1Selected(sweep);
    NtGenCurrent(sweep);
}

void SalesWithNtGen(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
    NtGenCurrent(sweep);
}

// NTHOST is selected first, so the pack list shows SALESPATH's association for that host. Each
// Click opens the host frame through HostFrame if it is not open yet.
void SalesPathOnNtHost(RoundTripSweep& sweep)
{
    sweep.Click(sweep.Hosts(), "NTHOST");
    sweep.Click(sweep.Packs(), "SALESPATH");
}

// Hiding folders puts the new entry among SALES's entries directly, as SalesEntry does.
void SalesWithoutFolders(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Command(ID_HIDE_ALL_FOLDERS);
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
}

// A Delete of what is selected in the directory view, its question about changed options
// answered No.
void DeleteSelected(RoundTripSweep& sweep, User& user)
{
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    sweep.Command(ID_DELETE);
}

// The same in a list of the host list frame.
void DeleteIn(User& user, CWnd* list)
{
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    vqui::user::PressKey(list->m_hWnd, VK_DELETE);
    vqwin::PumpPending();
}

// The generation the step started is forgotten once it is counted.
template <UINT command, UINT dialog>
void Generation(RoundTripSweep& sweep, User& user)
{
    user.ExpectDialog(dialog).OK();
    sweep.Command(command);
    vqclient::Reset();
}

// A row's fields are name, shows bits, ready, step and writes. Every row here except FindOK
// writes, so each is played on a copy of its own.
const SweepRow kRows[] = {
    {"SegmentOptionsOK", 0, SalesWithNtGen,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_OPTIONS).OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"GenerateSystemOK", 0, Sys1WithNtGen, Generation<ID_GENERATE_SYSTEM, IDD_GENERATE>, true},
    {"GenerateReportsOK", 0, Sys1WithNtGen, Generation<ID_GENERATE_REPORTS, IDD_GENERATE_REPORTS>, true},
    {"Synchronize", 0, Sys1WithNtGen, [](RoundTripSweep& sweep, User&) { sweep.Command(ID_SYNCHRONIZE); }, true},
    {"NewGenerateSetFinish", kSets, SalesWithNtGen,
        [](RoundTripSweep& sweep, User& user) {
            // The wizard names the set on the first page, then finishes on the type page with its
            // defaults.
            user.ExpectWizard()
                .OnPage(VqsGenSetOptPage::IDD)
                .Type(VqsGenSetOptPage::IDC_NAME, "WEEKLY")
                .Next()
                .OnPage(VqsGenSetTypePage::IDD)
                .Finish();
            // The command goes to the option set view itself rather than through the frame's
            // Command.
            sweep.Send(sweep.frame->GetOptionSetView(), ID_ADD_GENERATE_SET);
        },
        true},
    {"AddPackOK", 0, [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_NEW_PACK)
                .Type(VqsPackNewDlg::IDC_NAME, "SWEEPPACK")
                .Click(VqsPackNewDlg::IDC_DISK_PATH)
                .OK();
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_ADD_PACK);
        },
        true},
    {"PackOptionsOK", Shows({Beside::Hosts}), SalesPathOnNtHost,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_PACK_SPEC).Replace(VqsPackAssociationPagePath::IDC_PATH, "/vq/nt/sweep").OK();
            sweep.Send(sweep.Packs(), ID_OPEN_SELECTED);
        },
        true},
    {"AddHostFinish", 0, [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectWizard()
                .OnPage(kNewHostPage)
                .Type(VqsHostNewGeneralPage::IDC_NAME, "WHNEW")
                .Type(VqsHostNewGeneralPage::IDC_ADDRESS, "wh.example")
                .Click(VqsHostNewGeneralPage::IDC_WINDOWS)
                .Next()
                .OnPage(kHostFtpPage)
                .Finish();
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
        },
        true},
    {"NewSystemFinish", 0, [](RoundTripSweep& sweep) {
            sweep.OpenFrame();
            sweep.Select({"Sample enterprise"});
        },
        [](RoundTripSweep& sweep, User& user) {
            NewSystemToGenSetPage(user).Click(VqsSysGSPage::IDC_NO_GENSET).Finish();
            sweep.Command(ID_NEW_SYSTEM);
        },
        true},
    {"AddSegmentFinish", 0, [](RoundTripSweep& sweep) {
            sweep.OpenFrame();
            sweep.Select({"New system"});
        },
        [](RoundTripSweep& sweep, User& user) {
            AddSegmentToFinish(user, [] {}, [] {});
            sweep.Command(ID_ADD_BUSINESS_SEGMENT);
        },
        true},
    {"NewReportGroupOK", 0, SalesWithoutFolders,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_REPORT_GROUP).Type(VqsOptRepGroupDlg::IDC_NAME, "WEEKEND").OK();
            sweep.Command(ID_NEW_REPORT_GROUP);
        },
        true},
    {"NewBundleOK", 0, SalesWithoutFolders,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_BUNDLE_OPTIONS).Type(IDC_BUNDLE_NAME, "WEEKLY").OK();
            sweep.Command(ID_NEW_BUNDLE);
        },
        true},
    {"SystemOptionsOK", 0, Sys1Selected,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_SYSTEM_OPTIONS).Replace(VqsOptionsSystemDlg::IDC_DESCRIPTION, "C").OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"GenerateSetOptionsOK", 0, FirstGenerateSet,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_GENSET_OPTIONS).Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "C").OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"ReportGroupOptionsOK", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND"); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_REPORT_GROUP).Replace(VqsOptRepGroupDlg::IDC_DESCRIPTION, "C").OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"HostOptionsOK", 0, [](RoundTripSweep& sweep) { sweep.Click(sweep.Hosts(), "NTHOST"); },
        [](RoundTripSweep& sweep, User& user) {
            // The host dialog's OK is followed by the changed-options question, which is answered
            // No.
            user.ExpectDialog(IDD_HOST_SPEC).Replace(VqsHostSpecDlg::IDC_ADDRESS, "9").OK();
            user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
            sweep.Send(sweep.Hosts(), ID_OPEN_SELECTED);
        },
        true},
    {"FindOK", 0, [](RoundTripSweep& sweep) { sweep.OpenFrame(); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_FIND).Replace(IDC_FIND_TEXT, "MONTHEND").OK();
            sweep.Command(ID_FIND);
        }},
    {"DeleteSystem", 0, Sys1Selected, DeleteSelected, true},
    {"DeleteGenerateSet", 0, FirstGenerateSet, DeleteSelected, true},
    {"DeleteReportGroup", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND"); }, DeleteSelected, true},
    {"DeleteBundle", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS"); }, DeleteSelected, true},
    {"DeleteHost", 0, [](RoundTripSweep& sweep) { sweep.Click(sweep.Hosts(), "TARSKHOST"); },
        [](RoundTripSweep& sweep, User& user) { DeleteIn(user, sweep.Hosts()); }, true},
    {"DeletePack", 0, [](RoundTripSweep& sweep) { sweep.Click(sweep.Packs(), "SALESTS"); },
        [](RoundTripSweep& sweep, User& user) { DeleteIn(user, sweep.Packs()); }, true},
    // The host's Prepare of SALES, and its transaction closed.
    {"HostPrepare", 0, [](RoundTripSweep&) {},
        [](RoundTripSweep&, User&) {
            // No view is prepared; the exported calls run directly, and VqsOnIdle lets the idle
            // work after the closed transaction run inside the count.
            VqsPrepareForTransaction("SALES", 0);
            VqsTransactionClosed();
            VqsOnIdle();
        },
        true},
};

} // namespace

// Each call copies the table into a new vector, which ChosenRows appends to its list.
std::vector<SweepRow> StepRows() { return {std::begin(kRows), std::end(kRows)}; }
