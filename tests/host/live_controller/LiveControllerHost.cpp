// A host in a process of its own: it loads the module (libvqsys.so, named by $VQSYS), makes an
// automation controller and ends with it alive, as a host that never releases it does. With
// "unload" it unloads the module first and ends with 127; with "exit" it ends with 0. Any other
// code is its own failure: 2 a wrong call, 3 a module that does not load, 4 no controller.
#include "com/ComAutomation.h"
#include "com/ComBase.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controller = nullptr;

bool MakeController()
{
    CoInitialize(nullptr);
    CLSID clsid{};
    void* object = nullptr;
    if (FAILED(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
        return false;
    g_controller = static_cast<IDispatch*>(object);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    const bool unload = argc == 2 && std::strcmp(argv[1], "unload") == 0;
    if (!modulePath || argc != 2 || (!unload && std::strcmp(argv[1], "exit") != 0))
        return 2;
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    using SetResourceModule = int (*)(const char*);
    auto setResourceModule = reinterpret_cast<SetResourceModule>(dlsym(module, "VqsSetResourceModule"));
    if (!setResourceModule || !setResourceModule("vqsysres") || !MakeController())
        return 4;
    if (!unload)
        return 0;
    dlclose(module);
    return 127;
}
