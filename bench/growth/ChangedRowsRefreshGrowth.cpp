// The frames' Refresh after another user changed many rows the system view shows: the sample's
// systems all on one segment (of ten elements), every system expanded down to its elements (Expand
// Branch of the enterprise), and another user's new descriptions ("Described") or new long names
// that turn the systems' order round ("Renamed") of every system but the first, at 100 and 1,000
// systems, on a file and on the test server. The view is opened and expanded, and the other
// user's step made, outside the time; "Unchanged" is the same Refresh after no change.
// Counters: the rows changed ("changed"), the processor time of the Refresh (the process's) a
// changed row ("cpuMs/row"), and on the server the round trips ("trips").
// Goal: a changed row costs alike at both sizes (within 2x): the Refresh sorts each view once,
// after its notices, and a row whose place did not change asks for no sort.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxTypedList.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsSysFrame.h"
#include "win/Messages.h"

#include <ctime>
#include <string>

namespace {

constexpr UINT kRefresh = 32805;
constexpr UINT kLockProgressDialog = 105;

enum class Change { None, Descriptions, Names };

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Another user's change of every system but the first, in one transaction; answers how many.
int ChangeSystems(const std::string& repository, Change change)
{
    if (change == Change::None)
        return 0;
    PxVQLink other;
    other.AttachSession(repository.c_str(), "other/dev", nullptr);
    PxTypedList<PxVQSystemPtr> systems;
    other.GetLVQEnterprise()->GetListOfSystems(systems);
    const int count = static_cast<int>(systems.GetCount());
    other.BeginTransaction();
    int changed = 0;
    for (POSITION pos = systems.GetHeadPosition(); pos;) {
        const PxVQSystemPtr system = systems.GetNext(pos);
        if (system->GetName() == "SYS1")
            continue;
        if (change == Change::Descriptions)
            system->SetDescription(vqgrowth::Numbered("Described again ", changed).c_str());
        else
            system->SetLongName(vqgrowth::Numbered("Renamed system ", count - changed).c_str());
        ++changed;
    }
    other.CommitTransaction();
    return changed;
}

void RefreshAfterChanges(benchmark::State& state, bool server, Change change)
{
    const std::string kept = vqgrowth::OneSegmentSystems(static_cast<int>(state.range(0)), server);
    vqgrowth::CloseSession();
    const std::string copy = server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
    int changed = 0;
    double cpuMs = 0;
    vqgrowth::TimeOnView(
        state, copy,
        [&](vqgrowth::OpenView& open) {
            open.Select(0);
            open.ExpandBranch();
            changed = ChangeSystems(copy, change);
        },
        [&](vqgrowth::OpenView& open) {
            const vqgrowth::HeardFrame heard(open.view->GetSysFrame());
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            const double before = ProcessCpuMs();
            vqgrowth::Timed(state, server, [&] { open.view->GetSysFrame()->SendMessage(WM_COMMAND, kRefresh, 0); });
            cpuMs = ProcessCpuMs() - before;
            ui.Verify();
        });
    vqgrowth::CloseSession();
    state.counters["changed"] = changed;
    state.counters["cpuMs/row"] = changed ? cpuMs / changed : 0;
}

void BM_UnchangedRefreshFile(benchmark::State& state) { RefreshAfterChanges(state, false, Change::None); }
BENCHMARK(BM_UnchangedRefreshFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_DescribedRefreshFile(benchmark::State& state) { RefreshAfterChanges(state, false, Change::Descriptions); }
BENCHMARK(BM_DescribedRefreshFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_DescribedRefreshServer(benchmark::State& state) { RefreshAfterChanges(state, true, Change::Descriptions); }
BENCHMARK(BM_DescribedRefreshServer)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_RenamedRefreshFile(benchmark::State& state) { RefreshAfterChanges(state, false, Change::Names); }
BENCHMARK(BM_RenamedRefreshFile)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_RenamedRefreshServer(benchmark::State& state) { RefreshAfterChanges(state, true, Change::Names); }
BENCHMARK(BM_RenamedRefreshServer)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
