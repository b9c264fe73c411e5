// The host view beside H hosts and N packs, every pack with its data on every host (the first
// host's association of every other pack holds a path), on a file and on the test server:
// - BM_HostViewOpen{File,Server}/H/N: the frame's opening, with the memory it took at its
//   highest ("peakMB"), to be within 1.5x of that of 2 hosts beside the same packs;
// - BM_HostViewRefresh{File,Server}/H/N: the frame's Refresh;
// - BM_DeleteAllHosts{File,Server}/H/N: every host selected and deleted at once (the question
//   about changed options answered No), on a fresh copy;
// - BM_DeleteOneHost{File,Server}/H/N: the first host, the one with associations, selected alone
//   and deleted, on a fresh copy.
// The view is opened outside the time.
// Counters: the rows the view shows ("rows": hosts and packs); the processor time of the whole
// process meanwhile, every thread of it ("processMs"); on the server the round trips
// ("trips"), the transactions ("xacts"), the rows the statements answered ("rowsRead") and the
// kilobytes the statements and their parameters sent ("sentKB"); on a file the statements run
// ("statements").
// Goal: round trips flat within a few from 2 to 52 hosts beside 300 packs, and growing with the
// rows shown alone: the steps read the associations of the host-pack data they show a list at a
// time, and the pack list works out what its rows show once a step.
#include "GrowthSupport.h"
#include "GrowthView.h"

#include "support/ScriptedUiDriver.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostView.h"
#include "hosts/VqsKeshPackView.h"
#include "proxy/PxPostgres.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxTypedList.h"
#include "shell/VqsSysApp.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <sys/resource.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr UINT kRefresh = 32805;
constexpr UINT kDelete = 57632;
constexpr UINT kSelectAll = 57642;
constexpr UINT kLockProgressDialog = 105;
constexpr UINT kCheckChangedOptions = 61908;

std::string Description(int hosts, int packs)
{
    std::string json = R"({"hosts": [)";
    for (int index = 0; index < hosts; ++index)
        json += std::string(index ? "," : "") + R"({"name": ")" + vqgrowth::Numbered("H", index) +
                R"(", "hostType": 0, "port": 21})";
    json += R"(], "packs": [)";
    for (int index = 0; index < packs; ++index) {
        json += std::string(index ? "," : "") + R"({"name": ")" + vqgrowth::Numbered("P", index) +
                R"(", "packType": 1)";
        if (index % 2 == 0)
            json += R"(, "associations": [{"host": ")" + vqgrowth::Numbered("H", 0) + R"(", "path": "/data"}])";
        json += "}";
    }
    return json + "]}";
}

std::string Repository(int hosts, int packs, bool server)
{
    return vqgrowth::KeptRepository("hostview_" + std::to_string(hosts) + "x" + std::to_string(packs),
                                    Description(hosts, packs), server);
}

// The host view of the open session over a window of its own, as the host opens it.
class OpenHostView {
public:
    OpenHostView()
    {
        const HWND handle = VqsGetApp()->OpenHostView(m_host.m_hWnd, nullptr, nullptr);
        m_frame = handle ? dynamic_cast<VqsHostListFrame*>(VqsGetApp()->FindFrameByHandle(handle)) : nullptr;
        if (!m_frame)
            throw std::runtime_error("the host view cannot be opened");
        vqwin::PumpPending();
    }
    ~OpenHostView()
    {
        if (::IsWindow(m_frame->m_hWnd))
            VqsGetApp()->CloseView(m_frame->m_hWnd);
        vqwin::PumpPending();
    }
    OpenHostView(const OpenHostView&) = delete;
    OpenHostView& operator=(const OpenHostView&) = delete;

    VqsHostListFrame* Frame() const { return m_frame; }
    VqsKeshPackView* Packs() const { return dynamic_cast<VqsKeshPackView*>(m_frame->GetNextPane(nullptr)); }
    VqsHostView* Hosts() const { return dynamic_cast<VqsHostView*>(m_frame->GetNextPane(Packs())); }
    int Rows() const { return Packs()->GetListCtrl().GetItemCount() + Hosts()->GetListCtrl().GetItemCount(); }

private:
    vqgrowth::GrowthHost m_host;
    VqsHostListFrame* m_frame = nullptr;
};

// The processor time the process has taken so far, every thread of it (milliseconds).
double ProcessMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// Runs the step, counting what it asked of the store.
template <class Step>
void Counted(benchmark::State& state, bool server, Step step)
{
    const double processor = ProcessMilliseconds();
    const std::int64_t statements = PxDatabase::StatementsRun();
    const std::int64_t sent = PxPgConnection::BytesSent();
    vqgrowth::Timed(state, server, step);
    if (!server)
        state.counters["statements"] = static_cast<double>(PxDatabase::StatementsRun() - statements);
    else
        state.counters["sentKB"] = static_cast<double>(PxPgConnection::BytesSent() - sent) / 1024.0;
    state.counters["processMs"] = ProcessMilliseconds() - processor;
}

void Refresh(benchmark::State& state, bool server)
{
    const int hosts = static_cast<int>(state.range(0));
    const int packs = static_cast<int>(state.range(1));
    const std::string repository = Repository(hosts, packs, server);
    vqgrowth::OpenSession(repository);
    vqtest::ScriptedUiDriver ui;
    ui.WheneverDialog(kLockProgressDialog);
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const OpenHostView open;
            state.ResumeTiming();
            Counted(state, server, [&] {
                open.Frame()->SendMessage(WM_COMMAND, kRefresh, 0);
                vqwin::PumpPending();
            });
            state.PauseTiming();
            rows = open.Rows();
        }
        state.ResumeTiming();
    }
    ui.Verify();
    vqgrowth::CloseSession();
    state.counters["rows"] = rows;
}

void Open(benchmark::State& state, bool server)
{
    const int hosts = static_cast<int>(state.range(0));
    const int packs = static_cast<int>(state.range(1));
    vqgrowth::OpenSession(Repository(hosts, packs, server));
    int rows = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        Counted(state, server, [&] {
            peak = vqgrowth::PeakMemoryRise([&] {
                const OpenHostView open;
                state.PauseTiming();
                rows = open.Rows();
                state.ResumeTiming();
            });
        });
    }
    vqgrowth::CloseSession();
    state.counters["rows"] = rows;
    state.counters["peakMB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

// Selects the first host alone in the host list.
void SelectFirstHost(const OpenHostView& open)
{
    const std::string name = vqgrowth::Numbered("H", 0);
    CListCtrl& list = open.Hosts()->GetListCtrl();
    int row = 0;
    while (row < list.GetItemCount() && std::string(list.GetItemText(row, 0)) != name)
        ++row;
    if (row == list.GetItemCount())
        throw std::runtime_error("the host view shows no " + name);
    vqui::user::SelectIndex(open.Hosts()->m_hWnd, row);
}

// Every host, or the first alone, selected and deleted on a fresh copy.
void DeleteHosts(benchmark::State& state, bool server, bool every)
{
    const int hosts = static_cast<int>(state.range(0));
    const int packs = static_cast<int>(state.range(1));
    const std::string kept = Repository(hosts, packs, server);
    for (auto _ : state) {
        state.PauseTiming();
        vqgrowth::CloseSession();
        const std::string copy = server ? vqgrowth::ServerCopy(kept) : vqgrowth::FreshCopy(kept);
        vqgrowth::OpenSession(copy);
        {
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(kLockProgressDialog);
            const OpenHostView open;
            if (every)
                open.Hosts()->SendMessage(WM_COMMAND, kSelectAll, 0);
            else
                SelectFirstHost(open);
            vqwin::PumpPending();
            ui.ExpectMessageBoxId(kCheckChangedOptions, IDNO);
            state.ResumeTiming();
            Counted(state, server, [&] {
                open.Hosts()->SendMessage(WM_COMMAND, kDelete, 0);
                vqwin::PumpPending();
            });
            state.PauseTiming();
            ui.Verify();
            state.counters["rows"] = open.Rows();
            PxTypedList<PxVQHostInformationPtr> left;
            VqsGetApp()->GetEnterprise()->GetListOfHostInformations(left);
            if (left.GetCount() != (every ? 0 : hosts - 1))
                state.SkipWithError("the hosts selected are not all deleted");
        }
        vqgrowth::CloseSession();
        state.ResumeTiming();
    }
}

// The sizes of the opening and the Refresh: hosts x packs, and 2 hosts beside the same packs
// to compare with.
void HostViewSizes(benchmark::internal::Benchmark* run)
{
    const std::pair<int, int> sizes[] = {{2, 301}, {2, 1001}, {7, 101}, {7, 301}, {52, 301}, {52, 1001}};
    for (const auto& [hosts, packs] : sizes)
        run->Args({hosts, packs});
    run->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_HostViewOpenFile(benchmark::State& state) { Open(state, false); }
BENCHMARK(BM_HostViewOpenFile)->Apply(HostViewSizes);
void BM_HostViewOpenServer(benchmark::State& state) { Open(state, true); }
BENCHMARK(BM_HostViewOpenServer)->Apply(HostViewSizes);
void BM_HostViewRefreshFile(benchmark::State& state) { Refresh(state, false); }
BENCHMARK(BM_HostViewRefreshFile)->Apply(HostViewSizes);
void BM_HostViewRefreshServer(benchmark::State& state) { Refresh(state, true); }
BENCHMARK(BM_HostViewRefreshServer)->Apply(HostViewSizes);
void BM_DeleteAllHostsFile(benchmark::State& state) { DeleteHosts(state, false, true); }
BENCHMARK(BM_DeleteAllHostsFile)->Args({7, 301})->Args({52, 1001})->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_DeleteAllHostsServer(benchmark::State& state) { DeleteHosts(state, true, true); }
BENCHMARK(BM_DeleteAllHostsServer)->Args({7, 301})->Args({52, 1001})->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_DeleteOneHostFile(benchmark::State& state) { DeleteHosts(state, false, false); }
BENCHMARK(BM_DeleteOneHostFile)->Args({4, 1001})->Args({4, 5001})->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_DeleteOneHostServer(benchmark::State& state) { DeleteHosts(state, true, false); }
BENCHMARK(BM_DeleteOneHostServer)->Args({4, 1001})->Args({4, 5001})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
