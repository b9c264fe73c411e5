// A host that unloads the module (libvqsys.so, named by $VQSYS) while an automation controller
// it made lives: the controller's thread runs the module's code, so the code stays loaded to the
// process's end, and the module's end names the controller left alive. Each case runs in a
// child process of its own, which loads the module as a host does.
#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controller = nullptr;

// What the child ends with: 127 once it unloaded the module with the controller alive and
// found the module's code still loaded.
int UnloadBesideALiveController(const char* modulePath)
{
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return 2;
    using SetResourceModule = int (*)(const char*);
    auto setResourceModule = reinterpret_cast<SetResourceModule>(dlsym(module, "VqsSetResourceModule"));
    if (!setResourceModule)
        return 3;
    setResourceModule("vqsysres");
    CoInitialize(nullptr);
    CLSID clsid{};
    void* object = nullptr;
    if (FAILED(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
        return 4;
    g_controller = static_cast<IDispatch*>(object);
    dlclose(module);
    void* stillLoaded = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!stillLoaded)
        return 5;
    dlclose(stillLoaded);
    return 127;
}

TEST(ModuleUnloadTest, AHostThatUnloadsTheModuleBesideALiveControllerLeavesItsCodeLoadedToTheEnd)
{
    const char* modulePath = std::getenv("VQSYS");
    if (!modulePath)
        GTEST_SKIP() << "VQSYS names no module";
    vqtest::TempDir folder;
    const std::string errors = folder.File("stderr");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errorFile, STDERR_FILENO);
        std::exit(UnloadBesideALiveController(modulePath));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 127) << folder.Read("stderr");
    EXPECT_NE(folder.Read("stderr").find(" WARNING 1 automation controller(s) made by this process still alive as "
                                         "the module ends"),
              std::string::npos)
        << folder.Read("stderr");
}

} // namespace
