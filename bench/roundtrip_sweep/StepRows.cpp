// The rows of the steps that write, each played to its end on a copy of the repository: the
// segment options dialog's OK, Generate System's and Generate Reports' OK, Synchronize, New
// Generate Set's Finish, and the host list frame's Add Pack and pack dialog OKs.
#include "RoundTripSweep.h"

#include "config/VqsNewGenSetPages.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "hosts/VqsPackNewDlg.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "sysview/VqsOptionSetView.h"
#include "vqclient/VqcTesting.h"
#include "win/Messages.h"

namespace {

constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_NEW_PACK = 241;

using User = vqtest::ScriptedUiDriver;

constexpr unsigned kSets = Shows({Beside::GenerateSets});

void NtGenCurrent(RoundTripSweep& sweep)
{
    sweep.frame->SetCurrentOptionSet(sweep.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
}

void Sys1WithNtGen(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Select({"Sample system 1"});
    NtGenCurrent(sweep);
}

void SalesWithNtGen(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
    NtGenCurrent(sweep);
}

void SalesPathOnNtHost(RoundTripSweep& sweep)
{
    sweep.Click(sweep.Hosts(), "NTHOST");
    sweep.Click(sweep.Packs(), "SALESPATH");
}

// The generation the step started is forgotten once it is counted.
template <UINT command, UINT dialog>
void Generation(RoundTripSweep& sweep, User& user)
{
    user.ExpectDialog(dialog).OK();
    sweep.Command(command);
    vqclient::Reset();
}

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
            user.ExpectWizard()
                .OnPage(VqsGenSetOptPage::IDD)
                .Type(VqsGenSetOptPage::IDC_NAME, "WEEKLY")
                .Next()
                .OnPage(VqsGenSetTypePage::IDD)
                .Finish();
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
};

} // namespace

std::vector<SweepRow> StepRows() { return {std::begin(kRows), std::end(kRows)}; }
