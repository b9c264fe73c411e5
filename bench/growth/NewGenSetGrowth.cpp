// New Generate Set on a system whose current configuration holds N generate sets besides the
// sample's own (10 and 400), from the option-set list of the system view, on the test server and
// on a file: the wizard opened, a name typed, Next, Finish on the target host page. The view is
// opened outside the time.
// Counters (server): the round trips of the whole command ("trips"), those until the first page
// shows ("tripsOpen"), of its Next ("tripsNext") and of Finish with the creation ("tripsFinish").
// Goal: as many round trips at 400 sets as at 10, within a few: the wizard reads the
// configuration's sets, their presence and names, a list at a time.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "config/VqsNewGenSetPages.h"
#include "proxy/PxPostgres.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsOptionSetView.h"
#include "sysview/VqsSysFrame.h"
#include "win/Messages.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr UINT kAddGenerateSet = 32789;
constexpr UINT kLockProgressDialog = 105;
constexpr int kHostTypeNT = 0;

// Another user's `sets` generate sets in SYS1's current configuration, with their option records.
void AddGenerateSets(const std::string& repository, int sets)
{
    PxVQLink other;
    other.AttachSession(repository.c_str(), "other/dev", nullptr);
    const PxVQCurConfigPtr config = other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    other.BeginTransaction();
    for (int index = 0; index < sets; ++index)
        config->CreateOptionSet(vqgrowth::Numbered("SET", index).c_str(), kHostTypeNT)->CreateBlankOptions();
    other.CommitTransaction();
}

void NewGenerateSet(benchmark::State& state, bool server)
{
    using Opt = VqsGenSetOptPage;
    using Type = VqsGenSetTypePage;
    const std::string kept = vqgrowth::OneSegmentSystems(10, server);
    vqgrowth::CloseSession();
    const std::string copy = server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
    AddGenerateSets(copy, static_cast<int>(state.range(0)));
    std::int64_t start = 0;
    std::int64_t opened = 0;
    std::int64_t nextDone = 0;
    vqgrowth::TimeOnView(
        state, copy,
        [](vqgrowth::OpenView& open) {
            open.SelectRowOf("Sample system 1");
            vqwin::PumpPending();
            if (!open.view->GetSysFrame()->GetOptionSetView()->GetConfig())
                throw std::runtime_error("the option-set list shows no configuration");
        },
        [&](vqgrowth::OpenView& open) {
            const vqgrowth::HeardFrame heard(open.view->GetSysFrame());
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            ui.ExpectWizard()
                .OnPage(Opt::IDD)
                .Run([&] { opened = PxPgConnection::RoundTrips(); })
                .Type(Opt::IDC_NAME, "WEEKLY")
                .Next()
                .OnPage(Type::IDD)
                .Run([&] { nextDone = PxPgConnection::RoundTrips(); })
                .Finish();
            start = PxPgConnection::RoundTrips();
            vqgrowth::Timed(state, server, [&] {
                open.view->GetSysFrame()->GetOptionSetView()->SendMessage(WM_COMMAND, kAddGenerateSet, 0);
                vqwin::PumpPending();
            });
            ui.Verify();
            if (!VqsGetApp()->GetLink()->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("WEEKLY"))
                state.SkipWithError("no generate set was made");
        });
    vqgrowth::CloseSession();
    if (!server)
        return;
    const std::int64_t end = start + static_cast<std::int64_t>(state.counters["trips"]);
    state.counters["tripsOpen"] = static_cast<double>(opened - start);
    state.counters["tripsNext"] = static_cast<double>(nextDone - opened);
    state.counters["tripsFinish"] = static_cast<double>(end - nextDone);
}

void BM_NewGenerateSetServer(benchmark::State& state) { NewGenerateSet(state, true); }
BENCHMARK(BM_NewGenerateSetServer)->Arg(10)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_NewGenerateSetFile(benchmark::State& state) { NewGenerateSet(state, false); }
BENCHMARK(BM_NewGenerateSetFile)->Arg(10)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
