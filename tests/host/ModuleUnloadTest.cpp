// A host that unloads the module (libvqsys.so, named by $VQSYS) while an automation controller
// it made lives: the controller's thread runs the module's code, so the code stays loaded to the
// process's end, and the module's end names the controller left alive. Each case runs in a
// child process of its own, which loads the module as a host does. A host that is a program of
// its own (live_controller/, named by $LIVE_CONTROLLER_HOST) ends with the controller alive,
// after an unload or without: the process's exit, which ends the module and then the window
// layer, ends with the host's own code every time; so does one that unloads the module and then
// releases its controllers, on its main thread, on another or as its process ends: a release
// never unloads the module under its own code.
#include "com/ComAutomation.h"
#include "com/ComBase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Reachable to the end, as a host keeps what it did not release.
IDispatch* g_controller = nullptr;

// What the child ends with: 127 once it unloaded the module with the controller alive and
// found the library it loaded gone and the controller's code still loaded.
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
    Dl_info code{};
    if (!dladdr(*reinterpret_cast<void**>(g_controller), &code) || !code.dli_fname)
        return 5;
    dlclose(module);
    if (void* front = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(front);
        return 6;
    }
    void* stillLoaded = dlopen(code.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!stillLoaded)
        return 7;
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

struct HostEnd {
    const char* how;
    int code;
};

class LiveControllerHostTest : public ::testing::TestWithParam<HostEnd> {};

// How a run of the host program, with eight controllers alive, ended: "code N" or "signal N"; its
// standard error goes to `errors`.
std::string RunHost(const char* program, const char* how, const std::string& errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char controllers[] = "8";
    char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(how), controllers, nullptr};
    pid_t host = 0;
    const int failed = posix_spawn(&host, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return std::string("not started: ") + std::strerror(failed);
    int status = 0;
    if (waitpid(host, &status, 0) != host)
        return "not waited for";
    return WIFEXITED(status) ? "code " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WTERMSIG(status));
}

// The lines of a standard error that are not the module's log lines.
std::string NotLogged(const std::string& errors)
{
    const std::regex logLine(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [A-Z]+ .*)");
    std::istringstream lines(errors);
    std::string notLogged;
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, logLine))
            notLogged += line + "\n";
    return notLogged;
}

// Every run: a responder thread may be anywhere between its start and its wait as the exit comes,
// so a thread that runs on past what the exit takes down shows only now and then: as a signal, or
// as a message of the run-time when the exit ends the process first. Several controllers make it
// show more often.
TEST_P(LiveControllerHostTest, EveryRunEndsWithTheHostsOwnCodeAndOnlyTheLogOnItsErrorOutput)
{
    // More runs for a campaign: VQ_END_ROUNDS.
    const char* rounds = std::getenv("VQ_END_ROUNDS");
    const int kRuns = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 20;
    const char* program = std::getenv("LIVE_CONTROLLER_HOST");
    if (!program || !std::getenv("VQSYS"))
        GTEST_SKIP() << "LIVE_CONTROLLER_HOST or VQSYS names no program";
    vqtest::TempDir folder;
    const std::string expected = "code " + std::to_string(GetParam().code);
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " of " + std::to_string(kRuns));
        ASSERT_EQ(RunHost(program, GetParam().how, folder.File("stderr")), expected) << folder.Read("stderr");
        ASSERT_EQ(NotLogged(folder.Read("stderr")), "");
        ASSERT_EQ(folder.Read("stderr").find("still ran in the module"), std::string::npos) << folder.Read("stderr");
    }
}

INSTANTIATE_TEST_SUITE_P(ModuleUnloadTest, LiveControllerHostTest,
                         ::testing::Values(HostEnd{"unload", 127}, HostEnd{"exit", 0}, HostEnd{"release-main", 126},
                                           HostEnd{"release-thread", 126}, HostEnd{"release-at-exit", 126},
                                           HostEnd{"reload", 125}, HostEnd{"unload-unused", 124},
                                           HostEnd{"unload-failing", 123}),
                         [](const ::testing::TestParamInfo<HostEnd>& info) {
                             std::string name = info.param.how;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
