// The rows of the views: the directory view and the option-set view of the system frame, the
// host list frame's host view, pack list and pack association view, each opened, filled and
// refreshed.
#include "RoundTripSweep.h"

#include "sysview/VqsOptionSetView.h"

namespace {

constexpr UINT ID_EXPAND = 32795;
constexpr UINT ID_REFRESH = 32805;

void Frame(RoundTripSweep& sweep) { sweep.OpenFrame(); }

void Sys1Expanded(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
}

// SYS1's SALES link selected: the option-set view lists SYS1's generate sets.
void SalesSelected(RoundTripSweep& sweep)
{
    Sys1Expanded(sweep);
    sweep.Select({"SALES business segment"});
}

void SalesExpanded(RoundTripSweep& sweep)
{
    Sys1Expanded(sweep);
    sweep.Expand("SALES business segment");
}

void NtHostSelected(RoundTripSweep& sweep) { sweep.Click(sweep.Hosts(), "NTHOST"); }

void SalesPathOnNtHost(RoundTripSweep& sweep)
{
    NtHostSelected(sweep);
    sweep.Click(sweep.Packs(), "SALESPATH");
}

const SweepRow kRows[] = {
    {"DirectoryOpen", [](RoundTripSweep&) {}, [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { Frame(sweep); }},
    {"DirectoryFillSystem", Frame,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Expand("Sample system 1"); }},
    {"OptionSetFill", Sys1Expanded,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Select({"SALES business segment"}); }},
    {"DirectoryFillSegment", SalesSelected,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Command(ID_EXPAND); }},
    {"DirectoryRefresh", Frame, [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Command(ID_REFRESH); }},
    {"DirectoryRefreshSegment", SalesExpanded,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Command(ID_REFRESH); }},
    {"OptionSetSelect", SalesSelected,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) {
            sweep.frame->GetOptionSetView()->SelectOnly(0);
            vqwin::PumpPending();
        }},
    {"HostFrameOpen", [](RoundTripSweep&) {},
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.HostFrame(); }},
    {"HostSelect", [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { NtHostSelected(sweep); }},
    {"PackSelect", NtHostSelected,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Click(sweep.Packs(), "SALESPATH"); }},
    {"PackAssociationsOpen", SalesPathOnNtHost,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) {
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        }},
    {"HostFrameRefresh", NtHostSelected,
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Send(sweep.HostFrame(), ID_REFRESH); }},
    {"HostFrameRefreshAssociations",
        [](RoundTripSweep& sweep) {
            SalesPathOnNtHost(sweep);
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        },
        [](RoundTripSweep& sweep, vqtest::ScriptedUiDriver&) { sweep.Send(sweep.HostFrame(), ID_REFRESH); }},
};

} // namespace

std::vector<SweepRow> ViewRows() { return {std::begin(kRows), std::end(kRows)}; }
