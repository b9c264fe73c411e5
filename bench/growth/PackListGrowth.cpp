// The host view's pack list beside N packs (1,000 and 5,000) and 4 hosts, on a file and on the
// test server (the sample's hosts and packs beside them), the view open with the sample's NT host
// and a path pack selected:
// - BM_PackDialog{File,Server}/N: the pack dialog opened from the pack list, until it shows;
// - BM_PackDialogOK{File,Server}/N: the same, the pack's path on that host changed, and OK;
// - BM_AddPack{File,Server}/N: Add Pack, until its dialog shows;
// - BM_AddPackOK{File,Server}/N: Add Pack, a name typed, and OK.
// The view is opened, and a dialog shown is cancelled, outside the time; the steps that write run
// on a fresh copy.
// Counters: the rows the pack list shows ("packs"); on the server the round trips ("trips"); on
// a file the statements run ("statements").
// Goal: processor time within 6x for 5x the packs, round trips flat: the pack list takes a step's
// notices of its packs inside the views' sort batch, reads what they changed together and
// sorts once.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostView.h"
#include "hosts/VqsKeshPackView.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "hosts/VqsPackNewDlg.h"
#include "proxy/PxSqlite.h"
#include "repo/RepoSample.h"
#include "shell/VqsSysApp.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr UINT kOpenSelected = 32775;
constexpr UINT kPackDialog = 240;
constexpr UINT kNewPackDialog = 241;
constexpr UINT kLockProgressDialog = 105;
constexpr int kHosts = 4;
// The sample's NT host and a path pack the benchmark adds.
constexpr const char* kHost = "NTHOST";
constexpr const char* kPack = "P000001";

// The sample with hosts up to 4 and path packs up to `packs`, with no association.
vqrepo::RepoDescription Description(int packs)
{
    vqrepo::RepoDescription description = vqrepo::SampleDescription();
    for (int number = 1; static_cast<int>(description.hosts.size()) < kHosts; ++number) {
        vqrepo::HostDesc host;
        host.place = "hosts[" + std::to_string(description.hosts.size()) + "]";
        host.name = vqgrowth::Numbered("H", number);
        host.address = host.name + ".example";
        description.hosts.push_back(host);
    }
    for (int number = 1; static_cast<int>(description.packs.size()) < packs; ++number) {
        vqrepo::PackDesc pack;
        pack.place = "packs[" + std::to_string(description.packs.size()) + "]";
        pack.name = vqgrowth::Numbered("P", number);
        pack.packType = 1;
        description.packs.push_back(pack);
    }
    return description;
}

std::string Repository(int packs, bool server)
{
    return vqgrowth::KeptDescribedRepository("packlist-" + std::to_string(packs), [packs] { return Description(packs); }, server);
}

// The host view of the open session, NTHOST and P000001 selected.
class OpenPackList {
public:
    OpenPackList()
    {
        const HWND handle = VqsGetApp()->OpenHostView(m_host.m_hWnd, nullptr, nullptr);
        m_frame = handle ? dynamic_cast<VqsHostListFrame*>(VqsGetApp()->FindFrameByHandle(handle)) : nullptr;
        if (!m_frame)
            throw std::runtime_error("the host view cannot be opened");
        vqwin::PumpPending();
        Click(Hosts(), kHost);
        Click(Packs(), kPack);
    }
    ~OpenPackList()
    {
        if (::IsWindow(m_frame->m_hWnd))
            VqsGetApp()->CloseView(m_frame->m_hWnd);
        vqwin::PumpPending();
    }
    OpenPackList(const OpenPackList&) = delete;
    OpenPackList& operator=(const OpenPackList&) = delete;

    VqsHostListFrame* Frame() const { return m_frame; }
    VqsKeshPackView* Packs() const { return dynamic_cast<VqsKeshPackView*>(m_frame->GetNextPane(nullptr)); }
    VqsHostView* Hosts() const { return dynamic_cast<VqsHostView*>(m_frame->GetNextPane(Packs())); }

private:
    static void Click(VqsListView* view, const char* name)
    {
        CListCtrl& list = view->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (std::string(list.GetItemText(row, 0)) == name) {
                vqui::user::SelectIndex(view->m_hWnd, row);
                vqwin::PumpPending();
                return;
            }
        throw std::runtime_error(std::string("the host view shows no ") + name);
    }

    vqgrowth::GrowthHost m_host;
    VqsHostListFrame* m_frame = nullptr;
};

using Script = void (*)(benchmark::State& state, vqtest::ScriptedUiDriver& ui);

// Until the dialog shows: the rest, its Cancel, goes outside the time.
void UntilShown(benchmark::State& state, vqtest::ScriptedUiDriver& ui, UINT dialog)
{
    ui.ExpectDialog(dialog).Run([&state] { state.PauseTiming(); }).Cancel();
}

// The command sent to the pack list or its frame, with its dialog played by `script`; a fresh
// copy of the repository for each run when `writes`.
void TimeStep(benchmark::State& state, bool server, bool toFrame, Script script, bool writes)
{
    const int packs = static_cast<int>(state.range(0));
    const std::string kept = Repository(packs, server);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vqgrowth::CloseSession();
        const std::string repository =
            !writes ? kept : server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
        vqgrowth::OpenSession(repository);
        {
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            const OpenPackList open;
            script(state, ui);
            const std::int64_t statements = PxDatabase::StatementsRun();
            state.ResumeTiming();
            vqgrowth::Timed(state, server, [&] {
                CWnd* target = toFrame ? static_cast<CWnd*>(open.Frame()) : open.Packs();
                target->SendMessage(WM_COMMAND, toFrame ? VqsHostListFrame::ID_ADD_PACK : kOpenSelected, 0);
                vqwin::PumpPending();
            });
            // A step timed to its dialog's showing paused there.
            if (writes)
                state.PauseTiming();
            if (!server)
                state.counters["statements"] = static_cast<double>(PxDatabase::StatementsRun() - statements);
            ui.Verify();
            rows = open.Packs()->GetListCtrl().GetItemCount();
        }
        vqgrowth::CloseSession();
        state.ResumeTiming();
    }
    state.counters["packs"] = rows;
}

void PackDialogShown(benchmark::State& state, vqtest::ScriptedUiDriver& ui) { UntilShown(state, ui, kPackDialog); }

void PackDialogChanged(benchmark::State&, vqtest::ScriptedUiDriver& ui)
{
    ui.ExpectDialog(kPackDialog).Replace(VqsPackAssociationPagePath::IDC_PATH, "/bench/path").OK();
}

void AddPackShown(benchmark::State& state, vqtest::ScriptedUiDriver& ui) { UntilShown(state, ui, kNewPackDialog); }

void AddPackNamed(benchmark::State&, vqtest::ScriptedUiDriver& ui)
{
    ui.ExpectDialog(kNewPackDialog).Type(VqsPackNewDlg::IDC_NAME, "BENCHPACK").Click(VqsPackNewDlg::IDC_DISK_PATH).OK();
}

void BM_PackDialogFile(benchmark::State& state) { TimeStep(state, false, false, PackDialogShown, false); }
BENCHMARK(BM_PackDialogFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackDialogServer(benchmark::State& state) { TimeStep(state, true, false, PackDialogShown, false); }
BENCHMARK(BM_PackDialogServer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackDialogOKFile(benchmark::State& state) { TimeStep(state, false, false, PackDialogChanged, true); }
BENCHMARK(BM_PackDialogOKFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PackDialogOKServer(benchmark::State& state) { TimeStep(state, true, false, PackDialogChanged, true); }
BENCHMARK(BM_PackDialogOKServer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_AddPackFile(benchmark::State& state) { TimeStep(state, false, true, AddPackShown, false); }
BENCHMARK(BM_AddPackFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_AddPackServer(benchmark::State& state) { TimeStep(state, true, true, AddPackShown, false); }
BENCHMARK(BM_AddPackServer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_AddPackOKFile(benchmark::State& state) { TimeStep(state, false, true, AddPackNamed, true); }
BENCHMARK(BM_AddPackOKFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_AddPackOKServer(benchmark::State& state) { TimeStep(state, true, true, AddPackNamed, true); }
BENCHMARK(BM_AddPackOKServer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
