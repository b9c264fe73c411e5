// Selecting a system whose current configuration holds N generate sets besides the sample's own
// (10 and 400), on the test server and on a file: the option-set list shows the system's sets,
// each with its persistent lock. The view is opened, with another system selected, outside the
// time.
// Counters (server): the round trips of the selection ("trips"); the rows the list shows
// ("sets").
// Goal: as many round trips at 400 sets as at 10: the list reads its rows' data, their locks
// included, a list at a time.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsOptionSetView.h"
#include "sysview/VqsSysFrame.h"
#include "win/Messages.h"

#include <stdexcept>
#include <string>

namespace {

constexpr int kHostTypeNT = 0;

// Another user's `sets` generate sets in SYS1's current configuration, every other one locked
// by him.
void AddGenerateSets(const std::string& repository, int sets)
{
    PxVQLink other;
    other.AttachSession(repository.c_str(), "other/dev", nullptr);
    const PxVQCurConfigPtr config = other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    std::vector<PxVQOptionSetPtr> made;
    other.BeginTransaction();
    for (int index = 0; index < sets; ++index)
        made.push_back(config->CreateOptionSet(vqgrowth::Numbered("SET", index).c_str(), kHostTypeNT));
    other.CommitTransaction();
    for (std::size_t index = 0; index < made.size(); index += 2) {
        if (!made[index]->PersistentLock(1).Succeeded())
            throw std::runtime_error("the benchmark cannot lock its generate sets");
    }
}

void SelectSystem(benchmark::State& state, bool server)
{
    const std::string kept = vqgrowth::OneSegmentSystems(10, server);
    vqgrowth::CloseSession();
    const std::string copy = server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
    AddGenerateSets(copy, static_cast<int>(state.range(0)));
    int sets = 0;
    vqgrowth::TimeOnView(
        state, copy,
        [](vqgrowth::OpenView& open) {
            open.SelectRowOf("Sample system 2");
            vqwin::PumpPending();
        },
        [&](vqgrowth::OpenView& open) {
            VqsOptionSetView* list = open.view->GetSysFrame()->GetOptionSetView();
            vqgrowth::Timed(state, server, [&] {
                open.SelectRowOf("Sample system 1");
                vqwin::PumpPending();
            });
            sets = list->GetListCtrl().GetItemCount();
        });
    vqgrowth::CloseSession();
    state.counters["sets"] = sets;
    if (sets != static_cast<int>(state.range(0)) + 4)
        state.SkipWithError("the option-set list does not show every set");
}

void BM_OptionSetPaneServer(benchmark::State& state) { SelectSystem(state, true); }
BENCHMARK(BM_OptionSetPaneServer)->Arg(10)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_OptionSetPaneFile(benchmark::State& state) { SelectSystem(state, false); }
BENCHMARK(BM_OptionSetPaneFile)->Arg(10)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
