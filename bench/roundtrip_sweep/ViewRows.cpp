// The rows of the views: the directory view and the option-set view of the system frame, the
// host list frame's host view, pack list and pack association view, each opened, filled and
// refreshed.
#include "RoundTripSweep.h"

#include "sysview/VqsOptionSetView.h"

namespace {

constexpr UINT ID_EXPAND = 32795;
constexpr UINT ID_REFRESH = 32805;

void Frame(RoundTripSweep& sweep) { sweep.OpenFrame(); }

void Sys1Selected(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Select({"Sample system 1"});
}

// SYS1 expanded and its SALES link selected: the option-set view lists SYS1's generate sets.
void SalesSelected(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Expand("Sample system 1");
    sweep.Select({"SALES business segment"});
}

void SalesExpanded(RoundTripSweep& sweep)
{
    SalesSelected(sweep);
    sweep.Command(ID_EXPAND);
}

void NtHostSelected(RoundTripSweep& sweep) { sweep.Click(sweep.Hosts(), "NTHOST"); }

void SalesPathOnNtHost(RoundTripSweep& sweep)
{
    NtHostSelected(sweep);
    sweep.Click(sweep.Packs(), "SALESPATH");
}

constexpr unsigned kSets = Shows({Beside::GenerateSets});
constexpr unsigned kSystems = Shows({Beside::Systems});
// The host list frame lists every host and every pack.
constexpr unsigned kHostsAndPacks = Shows({Beside::Hosts, Beside::Packs});

using User = vqtest::ScriptedUiDriver;

const SweepRow kRows[] = {
    {"DirectoryOpen", kSystems, [](RoundTripSweep&) {}, [](RoundTripSweep& sweep, User&) { Frame(sweep); }},
    // SYS1 selected: the option-set view lists its generate sets.
    {"OptionSetFill", kSets, Frame, [](RoundTripSweep& sweep, User&) { sweep.Select({"Sample system 1"}); }},
    {"OptionSetSelect", kSets, SalesSelected,
        [](RoundTripSweep& sweep, User&) {
            sweep.frame->GetOptionSetView()->SelectOnly(0);
            vqwin::PumpPending();
        }},
    {"DirectoryFillSystem", 0, Sys1Selected, [](RoundTripSweep& sweep, User&) { sweep.Command(ID_EXPAND); }},
    {"DirectoryFillSegment", 0, SalesSelected, [](RoundTripSweep& sweep, User&) { sweep.Command(ID_EXPAND); }},
    {"DirectoryRefresh", kSystems, Frame, [](RoundTripSweep& sweep, User&) { sweep.Command(ID_REFRESH); }},
    {"DirectoryRefreshSegment", kSystems | kSets, SalesExpanded,
        [](RoundTripSweep& sweep, User&) { sweep.Command(ID_REFRESH); }},
    {"HostFrameOpen", kHostsAndPacks, [](RoundTripSweep&) {}, [](RoundTripSweep& sweep, User&) { sweep.HostFrame(); }},
    {"HostSelect", kHostsAndPacks, [](RoundTripSweep& sweep) { sweep.HostFrame(); },
        [](RoundTripSweep& sweep, User&) { NtHostSelected(sweep); }},
    {"PackSelect", kHostsAndPacks, NtHostSelected,
        [](RoundTripSweep& sweep, User&) { sweep.Click(sweep.Packs(), "SALESPATH"); }},
    {"PackAssociationsOpen", kHostsAndPacks, SalesPathOnNtHost,
        [](RoundTripSweep& sweep, User&) {
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        }},
    {"HostFrameRefresh", kHostsAndPacks, NtHostSelected,
        [](RoundTripSweep& sweep, User&) { sweep.Send(sweep.HostFrame(), ID_REFRESH); }},
    {"HostFrameRefreshAssociations", kHostsAndPacks,
        [](RoundTripSweep& sweep) {
            SalesPathOnNtHost(sweep);
            sweep.Send(sweep.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        },
        [](RoundTripSweep& sweep, User&) { sweep.Send(sweep.HostFrame(), ID_REFRESH); }},
};

} // namespace

std::vector<SweepRow> ViewRows() { return {std::begin(kRows), std::end(kRows)}; }
