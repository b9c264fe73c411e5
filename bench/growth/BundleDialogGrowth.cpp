// Generate Bundle's dialog (302) on WEBALL, the bundle of every Ispec of the sample scaled to
// 2,500 and 25,000 elements a segment (about 1,000 and 10,000 entries, each chosen as the
// dialog opens), on a file and on the test server: its opening, from the picker's OK to the
// dialog shown, and its Generate with every entry chosen, from the press to the box that tells
// the one entry that matches no bundle usage (the sample's inquiry). Each run on a copy of the
// repository of its own, SALES of SYS1 selected and NTGEN generating bundles, outside the time.
// Counters: "entries", the Ispecs the dialog lists; a file's "statements", or on the server its
// round trips ("trips") and processor time ("serverCPU").
#include "GrowthView.h"
#include "ServerWork.h"

#include "support/NtGenBundles.h"
#include "support/ScriptedUiDriver.h"

#include "generate/VqsBundleGenerateDlg.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "repo/RepoSample.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsSysFrame.h"
#include "vqclient/VqcTesting.h"
#include "win/Messages.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr UINT kGenerateBundle = 32828;
constexpr UINT kExpand = 32795;
constexpr UINT kBundlePicker = 301;
constexpr UINT kBundleDialog = 302;
constexpr UINT kLockProgressDialog = 105;

std::string Repository(int elements, bool server)
{
    return vqgrowth::KeptDescribedRepository(
        "bundle-dialog-" + std::to_string(elements),
        [elements] { return vqrepo::SampleDescription({2, 1, elements}); }, server);
}

// What a step asked of the store and of the server, from its start to its end.
class StepCount {
public:
    StepCount(const std::string& repository, bool server)
    {
        if (server)
            m_server.emplace(repository);
    }
    void Starts(benchmark::State& state)
    {
        if (m_server)
            m_server->StepStarts();
        m_statements = PxDatabase::StatementsRun();
        m_trips = PxPgConnection::RoundTrips();
        state.ResumeTiming();
    }
    void Ends(benchmark::State& state)
    {
        state.PauseTiming();
        m_statements = PxDatabase::StatementsRun() - m_statements;
        m_trips = PxPgConnection::RoundTrips() - m_trips;
        if (m_server)
            m_server->StepEnded();
    }
    void Report(benchmark::State& state) const
    {
        if (!m_server) {
            state.counters["statements"] = static_cast<double>(m_statements);
            return;
        }
        state.counters["trips"] = static_cast<double>(m_trips);
        m_server->Report(state);
    }

private:
    std::optional<vqgrowth::ServerWork> m_server;
    std::int64_t m_statements = 0;
    std::int64_t m_trips = 0;
};

int Rows(int id)
{
    const HWND dialog = FindWindowEx(nullptr, nullptr, nullptr, "Standalone Quorbit Generate for Bundle WEBALL");
    return static_cast<int>(SendMessage(GetDlgItem(dialog, id), LVM_GETITEMCOUNT, 0, 0));
}

enum class Step { Open, Generate };

void TimeDialog(benchmark::State& state, bool server, Step step)
{
    const std::string kept = Repository(static_cast<int>(state.range(0)), server);
    int entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vqgrowth::CloseSession();
        const std::string repository = server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
        StepCount count(repository, server);
        {
            vqgrowth::OpenView open(repository);
            const vqgrowth::HeardFrame heard(open.view->GetSysFrame());
            PxVQLink* link = VqsGetApp()->GetLink();
            link->BeginTransaction();
            vqtest::AllowNtGenBundles(*link, "WEBAPP");
            link->CommitTransaction();
            open.SelectRowOf("Sample system 1");
            open.view->SendMessage(WM_COMMAND, kExpand, 0);
            vqwin::PumpPending();
            open.SelectRowOf("SALES business segment");
            vqwin::PumpPending();
            open.view->GetSysFrame()->SetCurrentOptionSet(
                link->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            if (step == Step::Open) {
                ui.ExpectDialog(kBundlePicker).Run([&] { count.Starts(state); }).OK();
                ui.ExpectDialog(kBundleDialog)
                    .Run([&] {
                        count.Ends(state);
                        entries = Rows(VqsBundleGenerateDlg::IDC_CHOSEN);
                    })
                    .Cancel();
            } else {
                ui.ExpectDialog(kBundlePicker).OK();
                ui.ExpectDialog(kBundleDialog)
                    .Run([&] {
                        entries = Rows(VqsBundleGenerateDlg::IDC_CHOSEN);
                        count.Starts(state);
                    })
                    .Click(IDOK)
                    .Cancel();
                ui.ExpectMessageBox(vqtest::UnmatchedIspecsText(1), IDOK).WhileShown([&] { count.Ends(state); });
            }
            open.view->SendMessage(WM_COMMAND, kGenerateBundle, 0);
            vqwin::PumpPending();
            ui.Verify();
        }
        vqgrowth::CloseSession();
        vqclient::Reset();
        count.Report(state);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

void BM_BundleDialogOpenFile(benchmark::State& state) { TimeDialog(state, false, Step::Open); }
BENCHMARK(BM_BundleDialogOpenFile)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BundleDialogGenerateFile(benchmark::State& state) { TimeDialog(state, false, Step::Generate); }
BENCHMARK(BM_BundleDialogGenerateFile)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BundleDialogOpenServer(benchmark::State& state) { TimeDialog(state, true, Step::Open); }
BENCHMARK(BM_BundleDialogOpenServer)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BundleDialogGenerateServer(benchmark::State& state) { TimeDialog(state, true, Step::Generate); }
BENCHMARK(BM_BundleDialogGenerateServer)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
