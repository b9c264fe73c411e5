// The use check of the pack dialog's OK after a pack type change, on the sample with 100,
// 1,000 and 5,000 systems (ten segments, four generate sets a system), on a file and on the
// test server: every system read-locked a rank at a time, the options of each rank read as
// they are locked.
// - BM_PackUse{File,Server}Named/S: ORDERSFG, which the second system's options name;
// - BM_PackUse{File,Server}Unnamed/S: a pack no options name, so every record is looked at.
// Counters: "found" (1 when the options name the pack), "peakMB" (the memory the check took at
// its highest); on the server the round trips ("trips") and the rows read ("rowsRead"); on a
// file the statements run ("statements").
// Goal: round trips within 2x from 100 to 1,000 systems, processor time linear in the systems.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "proxy/PxSqlite.h"
#include "shell/VqsSysApp.h"

#include <cstdint>
#include <string>

namespace {

constexpr UINT kLockProgressDialog = 105;

void PackUse(benchmark::State& state, bool server, const char* packName)
{
    const int systems = static_cast<int>(state.range(0));
    vqgrowth::OpenSession(vqgrowth::SampleSystems(systems, server));
    vqtest::ScriptedUiDriver ui;
    ui.WheneverDialog(kLockProgressDialog);
    int found = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t statements = PxDatabase::StatementsRun();
        vqgrowth::Timed(state, server, [&] {
            peak = vqgrowth::PeakMemoryRise([&] {
                VqsModel model;
                VqsLockBag bag(VqsReadLock);
                VqsLockScope scope(VqsGetApp()->GetLink());
                VqsPackSpecList packs;
                VqsModelNode::PackSpec spec;
                spec.name = packName;
                packs.AddTail(spec);
                if (!model.GetRootNode().LockSystemsForPack(found, bag, packs))
                    state.SkipWithError("the use check failed");
            });
        });
        if (!server)
            state.counters["statements"] = static_cast<double>(PxDatabase::StatementsRun() - statements);
    }
    ui.Verify();
    vqgrowth::CloseSession();
    state.counters["found"] = found;
    state.counters["peakMB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_PackUseFileNamed(benchmark::State& state) { PackUse(state, false, "ORDERSFG"); }
BENCHMARK(BM_PackUseFileNamed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackUseFileUnnamed(benchmark::State& state) { PackUse(state, false, "UNNAMED"); }
BENCHMARK(BM_PackUseFileUnnamed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackUseServerNamed(benchmark::State& state) { PackUse(state, true, "ORDERSFG"); }
BENCHMARK(BM_PackUseServerNamed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackUseServerUnnamed(benchmark::State& state) { PackUse(state, true, "UNNAMED"); }
BENCHMARK(BM_PackUseServerUnnamed)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
