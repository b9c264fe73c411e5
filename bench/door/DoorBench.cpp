// Host threads calling the module at once: each thread asks its own automation controller for a
// script property it set, the cheapest of the methods, so that what is measured is the door they
// all pass. Thread 0 of each row runs on the program's main thread, the one that started the
// module (the host's user-interface thread); the others are workers.
//
// BM_GetterCallsOfHostThreads: the calls a second of 1, 2, 4, 8 and 12 threads together
// (items_per_second, real time) and `x_one`, the same as a multiple of one thread's; over the
// same calls, `cpu_us_per_call` (the process's processor time a call, all its threads together)
// and `processors` (how many processors the process kept busy meanwhile).
//
// BM_MainThreadWaitBehindWorkers: 1, 4, 8 or 12 workers call without a pause while the main
// thread makes the same cheap call every half millisecond, 1,000 times: the median, the 99th
// percentile and the longest time (µs) from the start of its call to its return, and over the
// main thread's calls the share of the time the turn stood idle and the turn's hand-offs a second.
// BM_TurnIdleBehindWorkers: the same behind eight workers for 10 seconds.
//
// BM_MainThreadRefreshBehindWorkers: the main thread refreshes the system view as a host does
// (the Refresh command through the exported call, then the messages it posted), alone and behind
// eight workers calling without a pause: the median and the longest Refresh (µs), and behind the
// workers `added_median_us`, the median less the one alone; and of each Refresh the time the main
// thread waited at the door in all its passes (`refresh_door_wait_median_us`, `..._max_us`).
//
// BM_WorkerWaitBehindMainThreadLoop: the main thread calls without a pause for two seconds while
// one worker calls every half millisecond: the worker's median and longest wait (µs).
//
// BM_LowestOfTwelveWorkers: twelve workers call without a pause for 10 seconds, the main thread
// idle: the fewest calls of a worker as a share of the workers' mean.
//
// BM_GenerateSystemOfWorker: a worker's Generate System, three times, with the main thread idle
// and beside its loop of cheap calls without a pause: the median and longest call (ms); beside
// the loop, the main thread's longest call (µs) and `x_alone`, the median as a multiple of the
// one with the main thread idle.
#include "support/BenchSession.h"

#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "generate/CAnvilorController.h"
#include "library/VqsExports.h"
#include "shell/VqsModuleDoor.h"
#include "shell/VqsSysApp.h"
#include "vqclient/VqcTesting.h"
#include "win/Messages.h"
#include "win/Window.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr char kGenerateSet[] = "SYS1.NTGEN";
constexpr char kProperty[] = "SYS1.NTGEN.Generate.EnvironmentName";
constexpr int kMainThreadCalls = 1000;
constexpr int kRefreshes = 200;
constexpr int kGenerations = 3;
constexpr int kGenerationFinished = 3;
constexpr UINT kRefreshCommand = 32805;
constexpr auto kPause = std::chrono::microseconds(500);
constexpr auto kLongRun = std::chrono::seconds(10);
constexpr auto kMainThreadLoop = std::chrono::seconds(2);

using Clock = std::chrono::steady_clock;

// The module, started on the main thread, with its session on a fresh copy of the sample: a
// generation writes the set's claim and hold, which a run stopped halfway would leave to the next.
void StartModule()
{
    const std::filesystem::path folder = vqbench::KeptFolder("vq_door_bench");
    setenv("VQ_GENERATION_LOG", (folder / "generations.log").c_str(), 1);
    vqbench::StartModuleIn(folder);
    const std::string copy =
        vqbench::FreshCopy(vqbench::KeptSampleRepository(folder / "sample.vqr", {}), folder / "door.vqr");
    if (!VqsGetApp()->OpenSession(copy.c_str(), "BENCH/USER", nullptr))
        throw std::runtime_error("the benchmark cannot open its session on " + copy);
}

// A controller of the calling thread, with the property set.
class OwnController {
public:
    explicit OwnController(benchmark::State& state)
    {
        CComObject<CAnvilorController>::CreateInstance(&m_controller);
        m_controller->AddRef();
        if (FAILED(SetProperty(kProperty, "TEST")))
            state.SkipWithError("SetProperty failed");
    }
    ~OwnController() { m_controller->Release(); }
    OwnController(const OwnController&) = delete;
    OwnController& operator=(const OwnController&) = delete;

    HRESULT GetProperty() { return Call("GetProperty", {VARIANT::Text(kProperty)}); }

    // The values Generate System asks for.
    bool SetMandatoryValues()
    {
        const std::pair<const char*, const char*> values[] = {
            {"LoginDetails.FTPUsername", "vq"},   {"LoginDetails.FTPPassword", "secret"},
            {"InitSystemPath.SystemPath", "/vq"}, {"Generate.EnvironmentName", "TEST"},
            {"Generate.DatabaseName", "SALESDB"}};
        bool taken = true;
        for (const auto& [name, value] : values)
            taken = SUCCEEDED(SetProperty(std::string(kGenerateSet) + "." + name, value)) && taken;
        return taken;
    }

    HRESULT GenerateSystem() { return Call("GenerateSystem", {VARIANT::Text(kGenerateSet)}); }

private:
    // The arguments come last first.
    HRESULT SetProperty(const std::string& name, const char* value)
    {
        return Call("SetProperty", {VARIANT::Text(value), VARIANT::Text(name.c_str())});
    }

    HRESULT Call(const char* method, std::vector<VARIANT> arguments)
    {
        DISPID id = 0;
        m_controller->GetIDsOfNames(method, &id);
        DISPPARAMS params{arguments.data(), static_cast<UINT>(arguments.size())};
        VARIANT result;
        return m_controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result);
    }

    CComObject<CAnvilorController>* m_controller = nullptr;
};

double ProcessProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall and processor time from the first call of all threads (they start together) to the
// end of the last (the loops end together).
class SpanOfAllThreads {
public:
    void Start()
    {
        m_wall = Clock::now();
        m_processor = ProcessProcessorSeconds();
    }
    double WallSeconds() const { return std::chrono::duration<double>(Clock::now() - m_wall).count(); }
    double ProcessorSeconds() const { return ProcessProcessorSeconds() - m_processor; }

private:
    Clock::time_point m_wall;
    double m_processor = 0;
};

double Microseconds(Clock::duration span) { return std::chrono::duration<double, std::micro>(span).count(); }

// The value below which `fraction` of the values lie.
double PercentileOf(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
    return values[std::min(at, values.size() - 1)];
}

double MedianOf(const std::vector<double>& values) { return PercentileOf(values, 0.5); }

double LongestOf(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

void ReportSpan(benchmark::State& state, const SpanOfAllThreads& span)
{
    const double calls = static_cast<double>(state.iterations()) * state.threads();
    const double processor = span.ProcessorSeconds();
    state.counters["cpu_us_per_call"] = processor * 1e6 / calls;
    state.counters["processors"] = processor / span.WallSeconds();
}

// The door's own count over a span of the main thread: how long the turn stood idle, handed to a
// call not yet in (`turn_idle_pct`), and how often it was handed so (`hand_offs_per_s`).
class DoorSpan {
public:
    DoorSpan() : m_start(Clock::now()), m_door(VqsModuleDoorStatistics()) {}

    void Report(benchmark::State& state) const
    {
        const VqsDoorStatistics door = VqsModuleDoorStatistics();
        const double wall = Microseconds(Clock::now() - m_start);
        state.counters["turn_idle_pct"] = 100 * Microseconds(door.handOffIdle - m_door.handOffIdle) / wall;
        state.counters["hand_offs_per_s"] = static_cast<double>(door.handOffs - m_door.handOffs) * 1e6 / wall;
    }

private:
    Clock::time_point m_start;
    VqsDoorStatistics m_door;
};

void ReportWaits(benchmark::State& state, const std::string& whose, const std::vector<double>& waits)
{
    state.counters[whose + "_median_us"] = MedianOf(waits);
    state.counters[whose + "_max_us"] = LongestOf(waits);
}

// Calls `call` every half millisecond while `more(calls made)` holds: how long each took, from
// its start to its return (µs).
template <class Call, class More>
std::vector<double> PacedWaits(Call call, More more)
{
    std::vector<double> waits;
    waits.reserve(kMainThreadCalls);
    while (more(static_cast<int>(waits.size()))) {
        std::this_thread::sleep_for(kPause);
        const auto start = Clock::now();
        call();
        waits.push_back(Microseconds(Clock::now() - start));
    }
    return waits;
}

void BM_GetterCallsOfHostThreads(benchmark::State& state)
{
    CoInitialize(nullptr);
    {
        OwnController controller(state);
        SpanOfAllThreads span;
        const bool measures = state.thread_index() == 0;
        bool first = true;
        for (auto _ : state) {
            if (measures && first)
                span.Start();
            first = false;
            benchmark::DoNotOptimize(controller.GetProperty());
        }
        state.SetItemsProcessed(state.iterations());
        if (measures)
            ReportSpan(state, span);
    }
    CoUninitialize();
}
BENCHMARK(BM_GetterCallsOfHostThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->Threads(12)->UseRealTime();

// Set as the thread that paces the row is done (the main thread, but for the generations' row); the
// others call until then.
std::atomic<bool> g_rowDone{false};

bool RowGoesOn() { return !g_rowDone.load(std::memory_order_relaxed); }

void CallUntilRowDone(OwnController& controller)
{
    while (RowGoesOn())
        benchmark::DoNotOptimize(controller.GetProperty());
}

// A row of one iteration: the main thread runs `main`, each worker `worker`, each with a
// controller of its own. Every thread has left its iteration when this returns (the loop's end is
// a barrier of all threads).
template <class Main, class Worker>
void RowOfOneIteration(benchmark::State& state, Main main, Worker worker)
{
    CoInitialize(nullptr);
    {
        OwnController controller(state);
        const bool isMain = state.thread_index() == 0;
        // A thread without its controller runs no iteration: the others must not wait for it.
        if (state.error_occurred())
            g_rowDone = true;
        for (auto _ : state) {
            if (isMain)
                main(controller);
            else
                worker(controller);
        }
        if (isMain)
            g_rowDone = false;
    }
    CoUninitialize();
}

// The workers call without a pause until `mainThread` is done.
template <class MainThread>
void BehindWorkers(benchmark::State& state, MainThread mainThread)
{
    RowOfOneIteration(
        state,
        [&](OwnController& controller) {
            mainThread(controller);
            g_rowDone = true;
        },
        CallUntilRowDone);
}

// The main thread's cheap calls every half millisecond while `more(calls made, time since the
// first)` holds.
template <class More>
void MainThreadWaitsBehindWorkers(benchmark::State& state, More more)
{
    BehindWorkers(state, [&](OwnController& controller) {
        const DoorSpan door;
        const auto start = Clock::now();
        const std::vector<double> waits =
            PacedWaits([&] { benchmark::DoNotOptimize(controller.GetProperty()); },
                       [&](int calls) { return more(calls, Clock::now() - start); });
        door.Report(state);
        ReportWaits(state, "main", waits);
        state.counters["main_p99_us"] = PercentileOf(waits, 0.99);
    });
}

// Thread 0 runs on the program's main thread, which started the module.
void BM_MainThreadWaitBehindWorkers(benchmark::State& state)
{
    MainThreadWaitsBehindWorkers(state, [](int calls, Clock::duration) { return calls < kMainThreadCalls; });
}
BENCHMARK(BM_MainThreadWaitBehindWorkers)
    ->Threads(2)
    ->Threads(5)
    ->Threads(9)
    ->Threads(13)
    ->Iterations(1)
    ->UseRealTime();

void BM_TurnIdleBehindWorkers(benchmark::State& state)
{
    MainThreadWaitsBehindWorkers(state, [](int, Clock::duration span) { return span < kLongRun; });
}
BENCHMARK(BM_TurnIdleBehindWorkers)->Threads(9)->Iterations(1)->UseRealTime();

void ViewUpdated(const char*, UINT, BOOL, BOOL) {}
int ViewMessage(const char*, const char*) { return 1; }

// The system view, opened once on the main thread as a host opens it: in an MDI child of a main
// window of its own.
HWND SystemViewFrame()
{
    static const HWND frame = [] {
        const HWND main = CreateWindowEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                         nullptr, nullptr, nullptr);
        const HWND child = CreateWindowEx(WS_EX_MDICHILD, nullptr, "system", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600,
                                          main, nullptr, nullptr, nullptr);
        const HWND opened = VqsOpenSystemView(child, &ViewUpdated, &ViewMessage);
        vqwin::PumpPending();
        return opened;
    }();
    return frame;
}

// The exported call only posts the command to the frame: the Refresh runs as the host's loop
// hands the frame its messages, each handler through the door.
void Refresh(HWND frame)
{
    VqsImplementCommandID(frame, kRefreshCommand);
    vqwin::PumpPending();
}

void BM_MainThreadRefreshBehindWorkers(benchmark::State& state)
{
    BehindWorkers(state, [&](OwnController&) {
        const HWND frame = SystemViewFrame();
        if (!frame) {
            state.SkipWithError("the system view did not open");
            return;
        }
        std::vector<double> doorWaits;
        ReportWaits(state, "refresh", PacedWaits(
                                          [&] {
                                              const VqsDoorStatistics before = VqsModuleDoorStatistics();
                                              Refresh(frame);
                                              doorWaits.push_back(Microseconds(
                                                  VqsModuleDoorStatistics().startingThreadWait -
                                                  before.startingThreadWait));
                                          },
                                          [](int refreshes) { return refreshes < kRefreshes; }));
        ReportWaits(state, "refresh_door_wait", doorWaits);
    });
}
BENCHMARK(BM_MainThreadRefreshBehindWorkers)->Threads(1)->Threads(9)->Iterations(1)->UseRealTime();

// The main thread calls without a pause; the worker, every half millisecond until then.
void BM_WorkerWaitBehindMainThreadLoop(benchmark::State& state)
{
    RowOfOneIteration(
        state,
        [](OwnController& controller) {
            const auto end = Clock::now() + kMainThreadLoop;
            while (Clock::now() < end)
                benchmark::DoNotOptimize(controller.GetProperty());
            g_rowDone = true;
        },
        [&](OwnController& controller) {
            ReportWaits(state, "worker",
                        PacedWaits([&] { benchmark::DoNotOptimize(controller.GetProperty()); },
                                   [](int) { return RowGoesOn(); }));
        });
}
BENCHMARK(BM_WorkerWaitBehindMainThreadLoop)->Threads(2)->Iterations(1)->UseRealTime();

// Each worker's calls of the fairness row, by thread index (the main thread's stays 0).
std::vector<long long> g_callsOfThread;

double LowestShareOfWorkers()
{
    const auto workers = g_callsOfThread.begin() + 1;
    const double mean = static_cast<double>(std::accumulate(workers, g_callsOfThread.end(), 0LL)) /
                        static_cast<double>(g_callsOfThread.end() - workers);
    return static_cast<double>(*std::min_element(workers, g_callsOfThread.end())) / mean;
}

// The main thread only times the row: it goes first at the door by design, so it is no peer of
// the workers.
void BM_LowestOfTwelveWorkers(benchmark::State& state)
{
    if (state.thread_index() == 0)
        g_callsOfThread.assign(state.threads(), 0);
    RowOfOneIteration(
        state,
        [](OwnController&) {
            std::this_thread::sleep_for(kLongRun);
            g_rowDone = true;
        },
        [&](OwnController& controller) {
            long long calls = 0;
            for (; RowGoesOn(); ++calls)
                benchmark::DoNotOptimize(controller.GetProperty());
            g_callsOfThread[state.thread_index()] = calls;
        });
    if (state.thread_index() == 0)
        state.counters["lowest_share"] = LowestShareOfWorkers();
}
BENCHMARK(BM_LowestOfTwelveWorkers)->Threads(13)->Iterations(1)->UseRealTime();

// The client's last event for the generation the worker started, played as the client's own
// window plays it (within the module's turn); then the worker's controller takes the event.
void FinishLastGeneration()
{
    {
        const VqsHostCallScope call(VqsModuleStartNumber());
        if (call.Admitted())
            vqclient::PlayProgress(vqclient::LastGenerateNumber(), kGenerationFinished, "done");
    }
    vqwin::PumpPending();
}

// How long each of the worker's Generate System calls took (µs), each generation finished before
// the next starts; empty when one failed.
std::vector<double> GenerationTimes(OwnController& controller)
{
    std::vector<double> times;
    if (!controller.SetMandatoryValues())
        return times;
    for (int generation = 0; generation < kGenerations; ++generation) {
        const auto start = Clock::now();
        const HRESULT answer = controller.GenerateSystem();
        const auto end = Clock::now();
        vqwin::PumpPending();
        if (FAILED(answer))
            return {};
        times.push_back(Microseconds(end - start));
        FinishLastGeneration();
    }
    return times;
}

// The main thread's cheap calls without a pause until the worker is done: the longest (µs).
double LongestCallUntilRowDone(OwnController& controller)
{
    Clock::duration longest{};
    while (RowGoesOn()) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(controller.GetProperty());
        longest = std::max(longest, Clock::now() - start);
    }
    return Microseconds(longest);
}

void IdleUntilRowDone()
{
    while (RowGoesOn())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The worker paces this row: the main thread calls, or idles, until its generations are done.
void BM_GenerateSystemOfWorker(benchmark::State& state)
{
    const bool besideMainLoop = state.range(0) != 0;
    RowOfOneIteration(
        state,
        [&](OwnController& controller) {
            if (besideMainLoop)
                state.counters["main_max_us"] = LongestCallUntilRowDone(controller);
            else
                IdleUntilRowDone();
        },
        [&](OwnController& controller) {
            const std::vector<double> times = GenerationTimes(controller);
            g_rowDone = true;
            if (times.empty()) {
                state.SkipWithError("Generate System failed");
                return;
            }
            state.counters["generate_median_ms"] = MedianOf(times) / 1000;
            state.counters["generate_max_ms"] = LongestOf(times) / 1000;
        });
}
BENCHMARK(BM_GenerateSystemOfWorker)
    ->ArgName("main_loop")
    ->Arg(0)
    ->Arg(1)
    ->Threads(2)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

// The console's table, where a run's calls a second are also given as a multiple of one
// thread's (the run of one thread reported before it, or the same aggregate of its runs), the
// main thread's Refresh behind the workers less the one alone, and a worker's Generate System
// beside the main thread's loop as a multiple of the one without it.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
    ComparingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        const auto ratio = [](double value, double base) { return value / base; };
        const auto excess = [](double value, double base) { return value - base; };
        std::vector<Run> compared = reports;
        for (Run& run : compared) {
            if (run.aggregate_name == "stddev" || run.aggregate_name == "cv")
                continue;
            const std::string& row = run.run_name.function_name;
            Compare(run, "items_per_second", run.threads == 1, m_oneThread, "x_one", ratio);
            if (row == "BM_MainThreadRefreshBehindWorkers")
                Compare(run, "refresh_median_us", run.threads == 1, m_refreshAlone, "added_median_us", excess);
            if (row == "BM_GenerateSystemOfWorker")
                Compare(run, "generate_median_ms", run.run_name.args == "main_loop:0", m_generateAlone, "x_alone",
                        ratio);
        }
        ConsoleReporter::ReportRuns(compared);
    }

private:
    using Bases = std::map<std::string, double>;

    // Records the counter of a base run, and gives any run's against its base's.
    template <class Against>
    static void Compare(Run& run, const char* counter, bool isBase, Bases& bases, const char* name, Against against)
    {
        const auto value = run.counters.find(counter);
        if (value == run.counters.end())
            return;
        if (isBase)
            bases[run.aggregate_name] = value->second.value;
        const auto base = bases.find(run.aggregate_name);
        if (base != bases.end())
            run.counters[name] = against(value->second.value, base->second);
    }

    Bases m_oneThread;
    Bases m_refreshAlone;
    Bases m_generateAlone;
};

// The module starts on the main thread, the application's own, before any benchmark runs. It
// ends with the process.
// Whether the arguments ask for the rows to run on a thread that did not start the module
// (--on-a-worker, taken out of them): the calls of workers alone, the main thread idle.
bool RunsOnAWorker(int& argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        if (std::string(argv[index]) != "--on-a-worker")
            continue;
        for (int after = index; after + 1 < argc; ++after)
            argv[after] = argv[after + 1];
        --argc;
        return true;
    }
    return false;
}

int main(int argc, char** argv)
{
    StartModule();
    const bool onAWorker = RunsOnAWorker(argc, argv);
    benchmark::Initialize(&argc, argv);
    ComparingReporter reporter;
    if (onAWorker)
        std::thread([&reporter] { benchmark::RunSpecifiedBenchmarks(&reporter); }).join();
    else
        benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
