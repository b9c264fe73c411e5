// Host threads calling the module at once: each thread asks its own automation controller for a
// script property it set, the cheapest of the methods, so that what is measured is the door they
// all pass.
//
// BM_GetterCallsOfHostThreads: the calls a second of 1, 2, 4, 8 and 12 threads together
// (items_per_second, real time) and `x_one`, the same as a multiple of one thread's; over the
// same calls, `cpu_us_per_call` (the process's processor time a call, all its threads together)
// and `processors` (how many processors the process kept busy meanwhile).
//
// BM_MainThreadWaitBehindWorkers: eight workers call without a pause while the main thread, the
// one that started the module, makes the same cheap call every half millisecond: the median and
// the longest time (µs) from the start of its call to its return.
#include "support/BenchSession.h"

#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "generate/CAnvilorController.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kProperty[] = "SYS1.NTGEN.Generate.EnvironmentName";
constexpr int kMainThreadCalls = 1000;
constexpr auto kMainThreadPause = std::chrono::microseconds(500);

using Clock = std::chrono::steady_clock;

vqbench::SessionModule& Module()
{
    // Never destroyed: the module ends with the process.
    static auto* module = [] {
        auto* made = new vqbench::SessionModule("vq_door_bench");
        made->OpenSample({});
        return made;
    }();
    return *module;
}

// A controller of the calling thread, with the property set.
class OwnController {
public:
    explicit OwnController(benchmark::State& state)
    {
        CComObject<CAnvilorController>::CreateInstance(&m_controller);
        m_controller->AddRef();
        // The arguments come last first.
        if (FAILED(Call("SetProperty", {VARIANT::Text("TEST"), VARIANT::Text(kProperty)})))
            state.SkipWithError("SetProperty failed");
    }
    ~OwnController() { m_controller->Release(); }
    OwnController(const OwnController&) = delete;
    OwnController& operator=(const OwnController&) = delete;

    HRESULT GetProperty() { return Call("GetProperty", {VARIANT::Text(kProperty)}); }

private:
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

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void ReportSpan(benchmark::State& state, const SpanOfAllThreads& span)
{
    const double calls = static_cast<double>(state.iterations()) * state.threads();
    const double processor = span.ProcessorSeconds();
    state.counters["cpu_us_per_call"] = processor * 1e6 / calls;
    state.counters["processors"] = processor / span.WallSeconds();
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

std::atomic<bool> g_mainThreadDone{false};

// The main thread's paced calls: how long each took, in µs.
std::vector<double> MainThreadWaits(OwnController& controller)
{
    std::vector<double> waits;
    waits.reserve(kMainThreadCalls);
    for (int call = 0; call < kMainThreadCalls; ++call) {
        std::this_thread::sleep_for(kMainThreadPause);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(controller.GetProperty());
        waits.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return waits;
}

// Thread 0 runs on the program's main thread, which started the module.
void BM_MainThreadWaitBehindWorkers(benchmark::State& state)
{
    CoInitialize(nullptr);
    {
        OwnController controller(state);
        const bool isMain = state.thread_index() == 0;
        if (isMain)
            g_mainThreadDone = false;
        for (auto _ : state) {
            if (!isMain) {
                while (!g_mainThreadDone.load(std::memory_order_relaxed))
                    benchmark::DoNotOptimize(controller.GetProperty());
                continue;
            }
            const std::vector<double> waits = MainThreadWaits(controller);
            g_mainThreadDone = true;
            state.counters["main_median_us"] = MedianOf(waits);
            state.counters["main_max_us"] = *std::max_element(waits.begin(), waits.end());
        }
    }
    CoUninitialize();
}
BENCHMARK(BM_MainThreadWaitBehindWorkers)->Threads(9)->Iterations(1)->UseRealTime();

} // namespace

// The console's table, where a run's calls a second are also given as a multiple of one
// thread's (the run of one thread reported before it, or the same aggregate of its runs).
class RatioToOneThreadReporter : public benchmark::ConsoleReporter {
public:
    RatioToOneThreadReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        std::vector<Run> withRatio = reports;
        for (Run& run : withRatio) {
            const auto rate = run.counters.find("items_per_second");
            if (rate == run.counters.end() || run.aggregate_name == "stddev" || run.aggregate_name == "cv")
                continue;
            if (run.threads == 1)
                m_oneThread[run.aggregate_name] = rate->second.value;
            const auto one = m_oneThread.find(run.aggregate_name);
            if (one != m_oneThread.end())
                run.counters["x_one"] = rate->second.value / one->second;
        }
        ConsoleReporter::ReportRuns(withRatio);
    }

private:
    std::map<std::string, double> m_oneThread;
};

// The module starts on the main thread, the application's own, before any benchmark runs.
int main(int argc, char** argv)
{
    Module();
    benchmark::Initialize(&argc, argv);
    RatioToOneThreadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
