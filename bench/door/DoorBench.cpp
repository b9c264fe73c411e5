// Host threads calling the module at once: each thread asks its own automation controller for a
// script property it set, the cheapest of the methods, so that what is measured is the door they
// all pass. The calls a second (items_per_second, real time) of eight threads together should be
// no fewer than one thread's alone: the turn goes to the next in line alone, and a thread waiting
// for it wakes no other.
#include "support/BenchSession.h"

#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "generate/CAnvilorController.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr char kProperty[] = "SYS1.NTGEN.Generate.EnvironmentName";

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

// A controller of the calling thread.
class OwnController {
public:
    OwnController()
    {
        CComObject<CAnvilorController>::CreateInstance(&m_controller);
        m_controller->AddRef();
    }
    ~OwnController() { m_controller->Release(); }
    OwnController(const OwnController&) = delete;
    OwnController& operator=(const OwnController&) = delete;

    HRESULT Call(const char* method, std::vector<VARIANT> arguments)
    {
        DISPID id = 0;
        m_controller->GetIDsOfNames(method, &id);
        DISPPARAMS params{arguments.data(), static_cast<UINT>(arguments.size())};
        VARIANT result;
        return m_controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result);
    }

private:
    CComObject<CAnvilorController>* m_controller = nullptr;
};

void BM_GetterCallsOfHostThreads(benchmark::State& state)
{
    CoInitialize(nullptr);
    {
        OwnController controller;
        // The arguments come last first.
        if (FAILED(controller.Call("SetProperty", {VARIANT::Text("TEST"), VARIANT::Text(kProperty)})))
            state.SkipWithError("SetProperty failed");
        for (auto _ : state)
            benchmark::DoNotOptimize(controller.Call("GetProperty", {VARIANT::Text(kProperty)}));
        state.SetItemsProcessed(state.iterations());
    }
    CoUninitialize();
}
BENCHMARK(BM_GetterCallsOfHostThreads)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

} // namespace

// The module starts on the main thread, the application's own, before any benchmark runs.
int main(int argc, char** argv)
{
    Module();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
