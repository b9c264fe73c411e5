// Children the sending host forks while its workers call the module: each ends by itself, its
// calls answering as a child's do (see SendingHost.cpp, "fork").
#include "SendingHost.h"
#include "support/ChildEndsByItself.h"

#include "win/CString.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace sendinghost {

namespace {

using hostprogram::Print;

constexpr int kForkWorkers = 8;
constexpr int kChildEndMilliseconds = 30'000;
constexpr int kChildEnded = 127;
bool g_forkedChild = false;

// A child forked beside the parent's session: its calls answer as a child's do, it says what they
// answered into `answers`, and it ends by itself.
[[noreturn]] void RunChild(int child, Controller& parents, int answers)
{
    g_forkedChild = true;
    const BOOL prepared = g_calls.prepare("SALES", 0);
    const HRESULT got = parents.Call("GetProperty", {kDatabaseName});
    const std::string line = "VqsPrepareForTransaction " + std::to_string(prepared) + " GetProperty " +
                             hostprogram::AnswerText(got);
    (void)!write(answers, line.data(), line.size());
    close(answers);
    if (child % 2 != 0)
        dlclose(g_module);
    std::exit(kChildEnded);
}

// What the child wrote before it closed its end.
std::string ReadAll(int from)
{
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(from, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// Forks a child and waits for it: whether it ended by itself with 127. What it answered is
// recorded.
bool ForkChild(int child, Controller& parents)
{
    int answers[2];
    if (pipe(answers) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(answers[0]);
        RunChild(child, parents, answers[1]);
    }
    close(answers[1]);
    const int status = pid > 0 ? vqtest::StatusOfChildEndingWithin(pid, kChildEndMilliseconds) : -1;
    Record("child", ReadAll(answers[0]));
    close(answers[0]);
    if (pid > 0 && status < 0)
        Print("child " + std::to_string(child) + " had not ended after " +
              std::to_string(kChildEndMilliseconds / 1000) + " seconds");
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == kChildEnded;
}

// A worker's calls until `stop`, each at the door while another's is inside: calls that fail
// at once, each loading its text from the resource library (Send Generate Signal with no
// generation of the controller's own), and a Generate System of a system no repository has.
void CallUntil(const std::atomic<bool>& stop)
{
    constexpr int kSignalsARound = 8;
    Controller controller;
    while (controller && !stop) {
        for (int signal = 0; signal < kSignalsARound; ++signal)
            controller.Call("SendGenerateSignal", {});
        controller.Call("GenerateSystem", {"NOSYS.NTGEN"});
    }
}

// A thread of the host that reads a text of the resource library, over and over, until `stop`.
void ReadTextsUntil(const std::atomic<bool>& stop)
{
    constexpr UINT kNoRepositoryLink = 62111;
    while (!stop) {
        CString text;
        text.LoadString(kNoRepositoryLink);
    }
}

// Forks the children one after the other, until one does not end by itself as asked: how many
// did. Each that did is told as it ends, so that the host's silence means a hang, whatever the
// machine's load makes of the whole run's length.
int ForkUntilOneHangs(int children, Controller& parents)
{
    int ended = 0;
    while (ended < children && ForkChild(ended, parents))
        Print("child " + std::to_string(++ended) + " ended by itself");
    return ended;
}

} // namespace

int ForkBesideCallingWorkers(int children)
{
    Controller parents;
    if (!parents)
        return 4;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int worker = 0; worker < kForkWorkers; ++worker)
        threads.emplace_back([&stop] { CallUntil(stop); });
    threads.emplace_back([&stop] { ReadTextsUntil(stop); });
    const int ended = ForkUntilOneHangs(children, parents);
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    Print("children " + std::to_string(children) + " ended-by-themselves " + std::to_string(ended));
    return 0;
}

} // namespace sendinghost

// A forked child ends without the leak sanitizer's check (in a build with the sanitizers): it
// cannot see the stacks of its parent's other threads, so all they hold would read as leaked.
extern "C" __attribute__((used, visibility("default"))) int __lsan_is_turned_off()
{
    return sendinghost::g_forkedChild ? 1 : 0;
}
