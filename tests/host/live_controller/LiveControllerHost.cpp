// A host in a process of its own: it loads the module (libvqsys.so, named by $VQSYS), makes
// automation controllers (one, or as many as its second argument says) and ends as its first
// argument says:
//   exit             with them alive, as a host that never releases them does: 0;
//   unload           the same after unloading the module: 127;
//   release-main     unloads the module, then releases them on its main thread: 126;
//   release-thread   the same on another thread of its own: 126;
//   release-at-exit  unloads the module and ends, a static object's destructor releasing them: 126;
//   reload           releases them, unloads the module, loads it again, makes and releases them
//                    again and unloads it once more: 125;
//   unload-unused    makes none, unloads the module and finds it and its code gone from the
//                    process: 124;
//   unload-failing   gives each controller to a thread of its own, which calls Generate System
//                    of a system no repository has until a call answers E_ABORT, and unloads the
//                    module as the threads start: their first failure, reported on their own
//                    threads, comes as the module ends. 123 once the threads are back.
// Any other code is its own failure: 2 a wrong call, 3 a module that does not load, 4 no
// controller, 5 no thread, 6 a module that stays loaded although no controller was made.
#include "com/ComAutomation.h"
#include "com/ComBase.h"

#include <dlfcn.h>

#include <atomic>

#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kMostControllers = 16;
constexpr int kReleased = 126;
constexpr int kReloaded = 125;
constexpr int kUnloadedUnused = 124;
constexpr int kUnloadedFailing = 123;

// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controllers[kMostControllers] = {};

void ReleaseControllers()
{
    for (IDispatch*& controller : g_controllers)
        if (controller)
            std::exchange(controller, nullptr)->Release();
}

// Released as the process ends, when asked to.
struct ReleasedAtExit {
    bool asked = false;
    ~ReleasedAtExit()
    {
        if (asked)
            ReleaseControllers();
    }
} g_releasedAtExit;

bool MakeControllers(int count)
{
    CoInitialize(nullptr);
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid)))
        return false;
    for (int made = 0; made < count; ++made) {
        void* object = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
            return false;
        g_controllers[made] = static_cast<IDispatch*>(object);
    }
    return true;
}

using SetResourceModule = int (*)(const char*);

bool LoadedAndMade(void* module, int count)
{
    auto setResourceModule = reinterpret_cast<SetResourceModule>(dlsym(module, "VqsSetResourceModule"));
    return setResourceModule && setResourceModule("vqsysres") && MakeControllers(count);
}

// Fails until the module has ended: the first failure of the thread is reported on it
// (its error information).
void FailUntilEnded(IDispatch* controller, const std::atomic<bool>& go)
{
    go.wait(false);
    char name[] = "GenerateSystem";
    DISPID id = 0;
    if (FAILED(controller->GetIDsOfNames(name, &id)))
        return;
    VARIANT system = VARIANT::Text("NOSUCHSYSTEM.NTGEN");
    DISPPARAMS params{&system, 1};
    for (VARIANT result; controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result) != E_ABORT;) {
    }
}

int UnloadAsCallsFail(void* module, int count)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index)
        threads.emplace_back(&FailUntilEnded, g_controllers[index], std::cref(go));
    go = true;
    go.notify_all();
    dlclose(module);
    for (std::thread& thread : threads)
        thread.join();
    ReleaseControllers();
    return kUnloadedFailing;
}

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath || argc < 2 || argc > 3)
        return 2;
    const std::string how = argv[1];
    const int count = argc == 3 ? std::atoi(argv[2]) : 1;
    if ((how != "exit" && how != "unload" && how != "reload" && how != "unload-unused" && how != "unload-failing" &&
         how.rfind("release-", 0) != 0) ||
        count < 1 || count > kMostControllers)
        return 2;
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    if (how == "unload-unused") {
        Dl_info code{};
        if (!dladdr(dlsym(module, "VqsSetResourceModule"), &code) || !code.dli_fname)
            return 4;
        const std::string codePath = code.dli_fname;
        dlclose(module);
        return dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD) || dlopen(codePath.c_str(), RTLD_NOW | RTLD_NOLOAD)
                   ? 6
                   : kUnloadedUnused;
    }
    if (!LoadedAndMade(module, count))
        return 4;
    if (how == "exit")
        return 0;
    if (how == "unload-failing")
        return UnloadAsCallsFail(module, count);
    if (how == "reload") {
        for (int load = 1; load <= 2; ++load) {
            ReleaseControllers();
            dlclose(module);
            if (load == 2)
                break;
            module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
            if (!module)
                return 3;
            if (!LoadedAndMade(module, count))
                return 4;
        }
        return kReloaded;
    }
    dlclose(module);
    if (how == "unload")
        return 127;
    if (how == "release-main") {
        ReleaseControllers();
    } else if (how == "release-thread") {
        try {
            std::thread(&ReleaseControllers).join();
        } catch (const std::system_error&) {
            return 5;
        }
    } else if (how == "release-at-exit") {
        g_releasedAtExit.asked = true;
    } else {
        return 2;
    }
    return kReleased;
}
