// Steps of the system view beside N generate sets of SYS1 (10, 400 and 2,000: the sample's and
// NT generate sets added), on a file and on the test server, with the option-set list showing
// SYS1's sets and hearing the steps' notices:
// - BM_SegmentOptions{File,Server}/N: the options dialog of SYS1's SALES link, until it shows;
// - BM_SegmentOptionsOK{File,Server}/N: the same dialog, OK with nothing changed;
// - BM_GenerateSystemOK{File,Server}/N: Generate System of SYS1 with NTGEN, OK (its time holds
//   the pause it leaves the generation client to start);
// - BM_Synchronize{File,Server}/N: Synchronize of SYS1.
// The view is opened outside the time; the steps that write run on a fresh copy.
// Counters: the rows the option-set list shows ("sets"); on the server the round trips
// ("trips"); on a file the statements run ("statements").
// Goal: round trips flat and processor time linear in the sets: the option-set list takes a
// step's notices inside the views' sort batch, reads the persistent locks of the sets they
// name together and sorts once.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "proxy/PxSqlite.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQSystem.h"
#include "repo/RepoSample.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsOptionSetView.h"
#include "sysview/VqsSysFrame.h"
#include "vqclient/VqcTesting.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"

#include <cstdint>
#include <string>

namespace {

constexpr UINT kOptions = 32772;
constexpr UINT kSynchronize = 32790;
constexpr UINT kGenerateSystem = 32792;
constexpr UINT kOptionsDialog = 144;
constexpr UINT kGenerateDialog = 160;
constexpr UINT kLockProgressDialog = 105;
constexpr UINT kExpand = 32795;

// The sample with SYS1's NT generate sets up to `sets`.
vqrepo::RepoDescription Description(int sets)
{
    vqrepo::RepoDescription description = vqrepo::SampleDescription();
    vqrepo::SystemDesc& system = description.systems.front();
    for (int number = 1; static_cast<int>(system.optionSets.size()) < sets; ++number) {
        const std::string name = vqgrowth::Numbered("GS", number);
        system.optionSets.push_back({system.place + ".optionSets[" + std::to_string(system.optionSets.size()) + "]",
                                     name, name, 0, "NTHOST", "Another NT generate set", {}});
    }
    return description;
}

std::string Repository(int sets, bool server)
{
    return vqgrowth::KeptDescribedRepository("optionsets-" + std::to_string(sets), [sets] { return Description(sets); }, server);
}

enum class Ready { System, Segment };
using Script = void (*)(benchmark::State& state, vqtest::ScriptedUiDriver& ui);

// The command on SYS1 (or its SALES link) with NTGEN the frame's generate set, its dialog played
// by `script`; a fresh copy of the repository for each run when `writes`.
void TimeStep(benchmark::State& state, bool server, Ready ready, UINT command, Script script, bool writes)
{
    const std::string kept = Repository(static_cast<int>(state.range(0)), server);
    int sets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vqgrowth::CloseSession();
        const std::string repository =
            !writes ? kept : server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
        {
            vqgrowth::OpenView open(repository);
            const vqgrowth::HeardFrame heard(open.view->GetSysFrame());
            open.SelectRowOf("Sample system 1");
            vqwin::PumpPending();
            if (ready == Ready::Segment) {
                open.view->SendMessage(WM_COMMAND, kExpand, 0);
                vqwin::PumpPending();
                open.SelectRowOf("SALES business segment");
                vqwin::PumpPending();
            }
            const PxVQCurConfigPtr config = VqsGetApp()->GetLink()->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
            open.view->GetSysFrame()->SetCurrentOptionSet(config->GetOptionSet("NTGEN"));
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            script(state, ui);
            const std::int64_t statements = PxDatabase::StatementsRun();
            state.ResumeTiming();
            vqgrowth::Timed(state, server, [&] {
                open.view->SendMessage(WM_COMMAND, command, 0);
                vqwin::PumpPending();
            });
            if (writes)
                state.PauseTiming();
            if (!server)
                state.counters["statements"] = static_cast<double>(PxDatabase::StatementsRun() - statements);
            ui.Verify();
            sets = open.view->GetSysFrame()->GetOptionSetView()->GetListCtrl().GetItemCount();
        }
        vqgrowth::CloseSession();
        vqclient::Reset();
        state.ResumeTiming();
    }
    state.counters["sets"] = sets;
}

// Until the dialog shows: its Cancel goes outside the time.
void OptionsShown(benchmark::State& state, vqtest::ScriptedUiDriver& ui)
{
    ui.ExpectDialog(kOptionsDialog).Run([&state] { state.PauseTiming(); }).Cancel();
}

void OptionsOK(benchmark::State&, vqtest::ScriptedUiDriver& ui) { ui.ExpectDialog(kOptionsDialog).OK(); }

void GenerateOK(benchmark::State&, vqtest::ScriptedUiDriver& ui) { ui.ExpectDialog(kGenerateDialog).OK(); }

void NoDialog(benchmark::State&, vqtest::ScriptedUiDriver&) {}

void BM_SegmentOptionsFile(benchmark::State& state) { TimeStep(state, false, Ready::Segment, kOptions, OptionsShown, false); }
BENCHMARK(BM_SegmentOptionsFile)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SegmentOptionsServer(benchmark::State& state) { TimeStep(state, true, Ready::Segment, kOptions, OptionsShown, false); }
BENCHMARK(BM_SegmentOptionsServer)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SegmentOptionsOKFile(benchmark::State& state) { TimeStep(state, false, Ready::Segment, kOptions, OptionsOK, true); }
BENCHMARK(BM_SegmentOptionsOKFile)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SegmentOptionsOKServer(benchmark::State& state) { TimeStep(state, true, Ready::Segment, kOptions, OptionsOK, true); }
BENCHMARK(BM_SegmentOptionsOKServer)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_GenerateSystemOKFile(benchmark::State& state) { TimeStep(state, false, Ready::System, kGenerateSystem, GenerateOK, true); }
BENCHMARK(BM_GenerateSystemOKFile)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_GenerateSystemOKServer(benchmark::State& state) { TimeStep(state, true, Ready::System, kGenerateSystem, GenerateOK, true); }
BENCHMARK(BM_GenerateSystemOKServer)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SynchronizeFile(benchmark::State& state) { TimeStep(state, false, Ready::System, kSynchronize, NoDialog, true); }
BENCHMARK(BM_SynchronizeFile)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SynchronizeServer(benchmark::State& state) { TimeStep(state, true, Ready::System, kSynchronize, NoDialog, true); }
BENCHMARK(BM_SynchronizeServer)->Arg(10)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
