// The rows of the steps on a segment's entries, each played to its end on a copy of the
// repository: the element, bundle and report alias options dialogs' OKs, the Deletes of a segment
// link, a report's entry and an Ispec's entry, Generate Bundle's OK and the Go sheet's OK.
#include "RoundTripSweep.h"

#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptRepAliasDlg.h"
#include "generate/VqsBundleGenerateDlg.h"
#include "go/VqsGoSheet.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "support/NtGenBundles.h"
#include "vqclient/VqcTesting.h"

namespace {

constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_GO = 32826;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT ID_DELETE = 57632;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
// "Use colors defined in Painter" on an NT component's environment page, "Log activities" on an
// NT segment's.
constexpr int kPainterColours = 1434;
constexpr int kLogActivities = 1077;

using User = vqtest::ScriptedUiDriver;

PxVQOptionSetPtr NtGen(RoundTripSweep& sweep) { return sweep.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"); }

// SYS1's SALES link selected, NTGEN the frame's generate set.
void Sales(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
    sweep.frame->SetCurrentOptionSet(NtGen(sweep));
}

// The same, NTGEN generating bundles (written before the count).
void SalesGeneratingBundles(RoundTripSweep& sweep)
{
    PxVQLink* link = sweep.app.GetLink();
    link->BeginTransaction();
    vqtest::AllowNtGenBundles(*link, "SALESAPP");
    link->CommitTransaction();
    Sales(sweep);
}

void DeleteSelected(RoundTripSweep& sweep, User& user)
{
    user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    sweep.Command(ID_DELETE);
}

const SweepRow kRows[] = {
    {"ElementOptionsOK", 0,
        [](RoundTripSweep& sweep) {
            SalesEntry(sweep, "ORDER of SALES");
            sweep.frame->SetCurrentOptionSet(NtGen(sweep));
        },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_OPTIONS).Click(kPainterColours).OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"BundleOptionsOK", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS"); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_BUNDLE_OPTIONS).Replace(VqsBundleDlgBase::IDC_DESCRIPTION, "C").OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    // MONTHEND's entry of MONTHLY, the second row under it.
    {"ReportAliasOptionsOK", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND", 2); },
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_REPORT_ALIAS).Replace(VqsOptRepAliasEditDlg::IDC_GENERATE_AS, "M").OK();
            sweep.Command(ID_OPTIONS);
        },
        true},
    {"DeleteSegmentLink", 0, Sales, DeleteSelected, true},
    {"DeleteReportEntry", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "MONTHEND", 2); }, DeleteSelected, true},
    {"DeleteIspecEntry", 0, [](RoundTripSweep& sweep) { SalesEntry(sweep, "ORDERS", 1); }, DeleteSelected, true},
    // WEBALL without its second Ispec; the generation started is forgotten once it is counted.
    {"GenerateBundleOK", 0, SalesGeneratingBundles,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectDialog(IDD_BUNDLE_PICKER).OK();
            user.ExpectDialog(IDD_BUNDLE_GENERATE)
                .Select(VqsBundleGenerateDlg::IDC_CHOSEN, 1)
                .Click(VqsBundleGenerateDlg::IDC_REMOVE)
                .OK();
            sweep.Command(ID_GENERATE_BUNDLE);
            vqclient::Reset();
        },
        true},
    // The segment's options in NTGEN, named in F9's sheet over SALES.
    {"GoSheetOK", 0, Sales,
        [](RoundTripSweep& sweep, User& user) {
            user.ExpectWizard("Go").Replace(VqsGoCommandPage::IDC_GO_TEXT, "EOP NTGEN").Next();
            user.ExpectDialog(IDD_OPTIONS).Click(kLogActivities).OK();
            sweep.Command(ID_GO);
        },
        true},
};

} // namespace

std::vector<SweepRow> EntryStepRows() { return {std::begin(kRows), std::end(kRows)}; }
