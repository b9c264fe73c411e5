// A host in a process of its own whose thread waits inside the module as the host ends: it loads
// the module (libvqsys.so, named by $VQSYS), opens a session of the user WAITER on the repository
// its second argument names, and on a thread of its own asks an automation controller for
// Generate System of SYS1 (NTGEN), which waits with the lock-progress box for what another
// session holds. Once the box shows it prints "lock-wait" and reads a line; then it ends as its
// first argument says, the controller alive and the thread still waiting:
//   unload   unloads the module, prints "unloaded", reads a line and returns from main;
//   return   returns from main;
//   exit     another thread of its own calls exit().
// With "started" nobody holds anything: Generate System starts at once on the main thread, which
// prints "started" and, after its line, returns from main without reading a message (the
// generation's first progress event still waits for the controller's window).
// Each ends with 0; any other code is its own failure: 2 a wrong call, 3 a module that does not
// load, 4 no session or controller, 5 a property refused, 6 a generation not started.
#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "win/UiDriver.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT kLockProgressDialog = 105;

// The box's first showing is told once; the box waits, as a user who lets it.
class LockWaitTeller : public vqui::UiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        if (event.kind == vqui::EventKind::Dialog && event.templateId == kLockProgressDialog) {
            if (!m_told.exchange(true)) {
                constexpr char kLine[] = "lock-wait\n";
                (void)!write(STDOUT_FILENO, kLine, sizeof kLine - 1);
            }
            return vqui::UiAction::Wait();
        }
        return vqui::UiAction::End(event.kind == vqui::EventKind::MessageBox ? IDOK : IDCANCEL);
    }

private:
    std::atomic<bool> m_told{false};
};

// Never destroyed: the lock thread asks it until the module's end, after the host's statics go.
LockWaitTeller* g_teller = new LockWaitTeller;
int g_nodeHandle = 1;
// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controller = nullptr;

HRESULT Call(const char* method, const std::vector<std::string>& arguments)
{
    char* name = const_cast<char*>(method);
    DISPID id = 0;
    if (const HRESULT found = g_controller->GetIDsOfNames(name, &id); FAILED(found))
        return found;
    std::vector<VARIANT> reversed;
    for (auto at = arguments.rbegin(); at != arguments.rend(); ++at)
        reversed.push_back(VARIANT::Text(at->c_str()));
    DISPPARAMS params{reversed.data(), static_cast<UINT>(reversed.size())};
    VARIANT result;
    return g_controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result);
}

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

bool SetMandatoryValues()
{
    const std::pair<const char*, const char*> values[] = {
        {"LoginDetails.FTPUsername", "vq"},   {"LoginDetails.FTPPassword", "secret"},
        {"InitSystemPath.SystemPath", "/vq"}, {"Generate.EnvironmentName", "TEST"},
        {"Generate.DatabaseName", "SALESDB"}};
    for (const auto& [name, value] : values)
        if (Call("SetProperty", {std::string("SYS1.NTGEN.") + name, value}) != S_OK)
            return false;
    return true;
}

template <class Call>
Call Find(void* module, const char* name)
{
    return reinterpret_cast<Call>(dlsym(module, name));
}

} // namespace

int main(int argc, char** argv)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath || argc != 3)
        return 2;
    const std::string how = argv[1];
    if (how != "unload" && how != "return" && how != "exit" && how != "started")
        return 2;
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 3;
    vqui::InstallUiDriver(g_teller);
    auto setResourceModule = Find<int (*)(const char*)>(module, "VqsSetResourceModule");
    auto openSession = Find<int (*)(const void*, const void*, const void*, int)>(module, "VqsOpenSession");
    if (!setResourceModule || !openSession || !setResourceModule("vqsysres") ||
        !openSession(argv[2], "WAITER", &g_nodeHandle, 0) || !MakeController())
        return 4;
    if (!SetMandatoryValues())
        return 5;
    std::string line;
    if (how == "started") {
        if (Call("GenerateSystem", {"SYS1.NTGEN"}) != S_OK)
            return 6;
        std::cout << "started" << std::endl;
        std::getline(std::cin, line);
        return 0;
    }
    std::thread([] { Call("GenerateSystem", {"SYS1.NTGEN"}); }).detach();
    std::getline(std::cin, line);
    if (how == "unload") {
        dlclose(module);
        std::cout << "unloaded" << std::endl;
        std::getline(std::cin, line);
    } else if (how == "exit") {
        std::thread([] { std::exit(0); }).join();
    }
    return 0;
}
