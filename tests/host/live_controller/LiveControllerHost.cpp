// A host in a process of its own: it loads the module (libvqsys.so, named by $VQSYS), makes
// automation controllers (one, or as many as its second argument says) and ends with them alive,
// as a host that never releases them does. With "unload" it unloads the module first and ends
// with 127; with "exit" it ends with 0. Any other code is its own failure: 2 a wrong call, 3 a
// module that does not load, 4 no controller.
#include "com/ComAutomation.h"
#include "com/ComBase.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMostControllers = 16;

// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controllers[kMostControllers] = {};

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

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath || argc < 2 || argc > 3)
        return 2;
    const bool unload = std::strcmp(argv[1], "unload") == 0;
    const int count = argc == 3 ? std::atoi(argv[2]) : 1;
    if ((!unload && std::strcmp(argv[1], "exit") != 0) || count < 1 || count > kMostControllers)
        return 2;
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    using SetResourceModule = int (*)(const char*);
    auto setResourceModule = reinterpret_cast<SetResourceModule>(dlsym(module, "VqsSetResourceModule"));
    if (!setResourceModule || !setResourceModule("vqsysres") || !MakeControllers(count))
        return 4;
    if (!unload)
        return 0;
    dlclose(module);
    return 127;
}
