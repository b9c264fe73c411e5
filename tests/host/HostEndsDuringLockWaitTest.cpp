// A host that ends while a thread of its own waits inside the module: its automation
// controller's Generate System waits with the lock-progress box for SALES's segment links, which
// another host (a stand-in host) holds in its host transaction. The waiting host
// (waiting_controller/, named by $WAITING_CONTROLLER_HOST) ends by unloading the module, by
// returning from main or by exit() on another thread: the module's end cancels the waiting call,
// which returns without touching what the end takes down, and closes the session. The host ends
// with its own code, and nothing of its session stays in the lock store: after an unload, gone
// from it before the process ends, although the controller it holds keeps the module's code. So does a host that ends
// after its controller started a generation whose first event no message loop took. The same on
// a repository file and on a database of the suite's PostgreSQL server.
// With the host view or the system view open on the host's main thread, and the call made by a
// worker of the host through a controller of its own, the call touches none of the main thread's
// windows, and the end waits for no call: whether the host ends as soon as the call is made or
// once it waits in the box, whether its main thread handles messages meanwhile or not, and
// whether the main thread returns, calls exit() itself or has another thread call it, the call
// answers E_ABORT, the end never reaches its give-up after 10 seconds, and the host ends with its
// own code.
// A host whose threads call the module at once (busy_controllers/, named by
// $BUSY_CONTROLLERS_HOST): six workers generating beside another host's hold, and a worker's
// generations beside the main thread's Refresh, host transactions, dialog and generation. Each
// call answers as it does alone, and the host ends with its own code.
#include "HostProcessSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vqtest::ExpectOnlyTheHoldersRows;
using vqtest::ExpectTheHolderAloneLeftThenEndIt;
using vqtest::HoldsSales;
using vqtest::RunningHost;
using vqtest::SalesHeldElsewhere;
using vqtest::SampleIn;

const char* WaitingHost()
{
    const char* program = std::getenv("WAITING_CONTROLLER_HOST");
    return program && std::getenv("VQSHOST") && std::getenv("VQSREPO") ? program : nullptr;
}

// How the host ends, and whether on the server.
class HostEndsDuringLockWaitTest : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(HostEndsDuringLockWaitTest, TheWaitingCallIsCancelledAndTheSessionGoesWithTheHost)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    const auto [how, onServer] = GetParam();
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder, onServer);
    ASSERT_FALSE(repository.empty());

    RunningHost holder(folder.Path(), repository, "HOLDER");
    ASSERT_TRUE(HoldsSales(holder)) << holder.Printed();

    RunningHost waiter(folder.Path(), "WAITER", WaitingHost(), {how, repository});
    ASSERT_TRUE(waiter.ReadUntil("lock-wait")) << waiter.Printed() << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));
    waiter.Send("end\n");
    if (std::string(how) == "unload") {
        ASSERT_TRUE(waiter.ReadUntil("unloaded")) << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));
        ExpectOnlyTheHoldersRows(repository, "HOLDER");
        waiter.Send("end\n");
    }
    EXPECT_EQ(waiter.Finish(), 0) << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));
    EXPECT_EQ(vqtest::ReadWholeFile(folder.File("WAITER.stderr")).find("still ran in the module"), std::string::npos)
        << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));

    ExpectTheHolderAloneLeftThenEndIt(holder, repository);
}

// Under the leak sanitizer: the text of the generation's first progress event, which no message
// loop took, goes with the module's end.
TEST(HostEndsAfterStartingAGenerationTest, TheHostEndsWithItsOwnCodeAndLeavesNothingBehind)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder);
    ASSERT_FALSE(repository.empty());
    RunningHost host(folder.Path(), "WAITER", WaitingHost(), {"started", repository});
    ASSERT_TRUE(host.ReadUntil("started")) << host.Printed() << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));
    host.Send("end\n");
    EXPECT_EQ(host.Finish(), 0) << vqtest::ReadWholeFile(folder.File("WAITER.stderr"));
    ExpectOnlyTheHoldersRows(repository, "");
}

// A worker's call beside a view of the main thread: how the host ends, the view, when, whether
// the main thread handles its messages meanwhile, and whether on the server.
struct WorkerCallEnd {
    const char* how;
    const char* view;
    const char* moment; // "call": as soon as the worker calls; "lock-wait": once the box shows
    bool pumping;
    bool onServer;
};

class HostEndsDuringWorkersCallTest : public ::testing::TestWithParam<WorkerCallEnd> {};

TEST_P(HostEndsDuringWorkersCallTest, TheCallAnswersAbortedAndTheEndWaitsForNothing)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    const WorkerCallEnd row = GetParam();
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder, row.onServer);
    ASSERT_FALSE(repository.empty());

    RunningHost holder(folder.Path(), repository, "HOLDER");
    ASSERT_TRUE(HoldsSales(holder)) << holder.Printed();

    const std::string moment = row.moment;
    RunningHost waiter(folder.Path(), "WAITER", WaitingHost(),
                       {row.how, repository, row.view, moment, row.pumping ? "pumping" : "blocked"});
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("WAITER.stderr")); };
    ASSERT_TRUE(waiter.ReadUntil(moment == "call" ? "calling" : "lock-wait")) << waiter.Printed() << errors();
    waiter.Send("end\n");
    if (std::string(row.how) == "unload") {
        ASSERT_TRUE(waiter.ReadUntil("unloaded")) << errors();
        ExpectOnlyTheHoldersRows(repository, "HOLDER");
        EXPECT_TRUE(waiter.ReadUntil("answered 0x80004004")) << waiter.Printed() << errors();
        waiter.Send("end\n");
    }
    EXPECT_EQ(waiter.Finish(), 0) << errors();
    EXPECT_EQ(errors().find("still ran in the module"), std::string::npos) << errors();

    ExpectTheHolderAloneLeftThenEndIt(holder, repository);
}

INSTANTIATE_TEST_SUITE_P(
    HostEnds, HostEndsDuringWorkersCallTest,
    ::testing::Values(WorkerCallEnd{"unload", "host", "call", false, false},
                      WorkerCallEnd{"return", "host", "call", false, false},
                      WorkerCallEnd{"exit", "host", "call", false, false},
                      WorkerCallEnd{"unload", "system", "lock-wait", false, false},
                      WorkerCallEnd{"return", "system", "lock-wait", false, false},
                      WorkerCallEnd{"exit", "system", "lock-wait", false, false},
                      WorkerCallEnd{"unload", "host", "call", true, false},
                      WorkerCallEnd{"unload", "system", "call", false, true},
                      WorkerCallEnd{"exit", "host", "lock-wait", false, true},
                      WorkerCallEnd{"return", "system", "call", true, true},
                      WorkerCallEnd{"exit-on-main", "host", "lock-wait", false, false},
                      WorkerCallEnd{"exit-on-main", "system", "lock-wait", true, true}),
    [](const ::testing::TestParamInfo<WorkerCallEnd>& info) {
        const WorkerCallEnd& row = info.param;
        std::string how = row.how;
        std::replace(how.begin(), how.end(), '-', '_');
        std::string name = how + "_" + row.view + "View_" +
                           (std::string(row.moment) == "call" ? "AtTheCall" : "InTheLockBox") +
                           (row.pumping ? "_Pumping" : "") + (row.onServer ? "_Server" : "_File");
        return name;
    });

INSTANTIATE_TEST_SUITE_P(HostEnds, HostEndsDuringLockWaitTest,
                         ::testing::Combine(::testing::Values("unload", "return", "exit"), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Server" : "_File");
                         });

} // namespace

namespace {

// The host's main thread steps in while a worker's call waits in the lock box: its Prepare, Rename
// and Transaction Failed wait for the worker's Generate System, which runs whole first (its
// synchronisation stored as without the host, the generation started), and the host's failed
// transaction stores nothing of its rename (its Prepare waits for the running generation, and the
// user cancels that wait).
TEST(HostStepsBesideWorkersCallTest, TheHostsTransactionWaitsForTheWorkersCallAndStaysTheHosts)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder);
    ASSERT_FALSE(repository.empty());
    ASSERT_EQ(vqtest::CountOf(vqtest::DumpOf(repository), "DAILY2"), 0u);

    RunningHost holder(folder.Path(), repository, "HOLDER");
    ASSERT_TRUE(HoldsSales(holder)) << holder.Printed();

    RunningHost waiter(folder.Path(), "WAITER", WaitingHost(), {"host-steps", repository, "host", "lock-wait"});
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("WAITER.stderr")); };
    ASSERT_TRUE(waiter.ReadUntil("lock-wait")) << waiter.Printed() << errors();
    waiter.Send("steps\n");
    ASSERT_TRUE(waiter.ReadUntil("preparing")) << waiter.Printed() << errors();
    holder.Send("transaction-closed\nsay released\n");
    ASSERT_TRUE(holder.ReadUntil("say: released")) << holder.Printed();

    ASSERT_TRUE(waiter.ReadUntil("answered")) << waiter.Printed() << errors();
    EXPECT_NE(waiter.Printed().find("steps 0 0"), std::string::npos) << waiter.Printed();
    EXPECT_NE(waiter.Printed().find("answered 0x00000000"), std::string::npos) << waiter.Printed();
    waiter.Send("end\n");
    EXPECT_EQ(waiter.Finish(), 0) << errors();
    EXPECT_EQ(vqtest::CountOf(vqtest::DumpOf(repository), "DAILY2"), 0u) << "the failed rename is stored";

    holder.Send("close-session\n");
    EXPECT_EQ(holder.Finish(), 0) << holder.Printed();
}

// exit() on a worker of the host while its main thread's own call is inside the module: its
// Generate System in the lock box of the generation's synchronisation, the host view's Refresh
// in the lock box of its read locks (the system view open beside it, so that the Refresh reads
// SALES's links), or the Add Host wizard waiting for its user; and, `workerWaiting`, another
// worker's call waits for the main thread's meanwhile. The end tells both and waits for them
// before it takes anything down, the host ends with its own code and nothing of its session
// stays in the store.
struct MainThreadInside {
    const char* where;
    bool workerWaiting;
    bool onServer;
};

class HostExitsBesideMainThreadsCallTest : public ::testing::TestWithParam<MainThreadInside> {};

TEST_P(HostExitsBesideMainThreadsCallTest, TheEndWaitsForTheMainThreadsCallAndClosesTheSession)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    const MainThreadInside row = GetParam();
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder, row.onServer);
    ASSERT_FALSE(repository.empty());

    RunningHost holder(folder.Path(), repository, "HOLDER");
    ASSERT_TRUE(HoldsSales(holder)) << holder.Printed();

    RunningHost waiter(folder.Path(), "WAITER", WaitingHost(),
                       {"exit-beside-main", repository, row.where, row.workerWaiting ? "waiting" : "alone"});
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("WAITER.stderr")); };
    ASSERT_TRUE(waiter.ReadUntil(std::string(row.where) == "dialog" ? "dialog" : "lock-wait"))
        << waiter.Printed() << errors();
    waiter.Send("go\n");
    if (row.workerWaiting) {
        ASSERT_TRUE(waiter.ReadUntil("calling")) << waiter.Printed() << errors();
        waiter.Send("end\n");
    }
    EXPECT_EQ(waiter.Finish(), 0) << errors();
    EXPECT_EQ(errors().find("still ran in the module"), std::string::npos) << errors();

    ExpectTheHolderAloneLeftThenEndIt(holder, repository);
}

INSTANTIATE_TEST_SUITE_P(HostEnds, HostExitsBesideMainThreadsCallTest,
                         ::testing::Values(MainThreadInside{"generate", false, false},
                                           MainThreadInside{"generate", false, true},
                                           MainThreadInside{"generate", true, false},
                                           MainThreadInside{"generate", true, true},
                                           MainThreadInside{"refresh", false, false},
                                           MainThreadInside{"refresh", false, true},
                                           MainThreadInside{"refresh", true, false},
                                           MainThreadInside{"dialog", false, false},
                                           MainThreadInside{"dialog", false, true},
                                           MainThreadInside{"dialog", true, true}),
                         [](const ::testing::TestParamInfo<MainThreadInside>& info) {
                             const MainThreadInside& row = info.param;
                             std::string where = row.where;
                             where[0] = static_cast<char>(std::toupper(where[0]));
                             return where + (row.workerWaiting ? "_WorkerWaiting" : "_MainAlone") +
                                    (row.onServer ? "_Server" : "_File");
                         });

} // namespace

namespace {

using vqtest::CountFromEnvironment;
using vqtest::UnexpectedAnswers;

const char* BusyHost()
{
    const char* program = std::getenv("BUSY_CONTROLLERS_HOST");
    return program && std::getenv("VQSHOST") && std::getenv("VQSREPO") ? program : nullptr;
}

// Runs the busy host (`how`, `rounds`) to its end on the repository: what it printed, its errors
// added when it failed.
std::string RunBusyHost(const vqtest::TempDir& folder, const std::string& repository, const char* how, int rounds)
{
    RunningHost busy(folder.Path(), "WORKERS", BusyHost(), {how, repository, std::to_string(rounds)});
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("WORKERS.stderr")); };
    const bool done = busy.ReadUntil("done");
    if (done)
        busy.Send("end\n");
    const int code = busy.Finish();
    EXPECT_TRUE(done && code == 0) << "code " << code << "\n" << busy.Printed() << errors();
    return busy.Printed();
}

// Six workers of one host, each with a controller of its own made and used on its thread, call
// the six generation methods of SYS1.NTGEN round after round while another host holds SALES (each
// lock wait cancelled by the user) and the host's main thread handles its messages, the host view
// open: every call answers as one alone does, and the host ends with its own code. More runs of
// the host: VQ_WORKER_RUNS.
class HostWorkersGenerateTogetherTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostWorkersGenerateTogetherTest, EveryCallAnswersAsAloneAndTheHostEndsWithItsOwnCode)
{
    if (!BusyHost())
        GTEST_SKIP() << "BUSY_CONTROLLERS_HOST, VQSHOST or VQSREPO names no program";
    const std::vector<std::string> alone = {
        "GenerateAllReports 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "GenerateBundle 0x80004005 Option Set does not allow generation of Quorbit Bundles.",
        "GenerateReportGroups 0x80004005 E1018: Invalid Element Names:*,",
        "GenerateReports 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "GenerateSystem 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "InstallGenerate 0x80004005 E1016: Cannot Install System / Reports. Construct info not found.",
        "SetProperty 0x00000000"};
    SalesHeldElsewhere sales(GetParam());
    ASSERT_TRUE(sales.held) << sales.Printed();

    const int runs = CountFromEnvironment("VQ_WORKER_RUNS", 1);
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + " of " + std::to_string(runs));
        const std::string printed = RunBusyHost(sales.folder, sales.repository, "generations", 1);
        ASSERT_EQ(UnexpectedAnswers(printed, alone), "");
        ASSERT_NE(printed.find("GenerateSystem 0x80004005 E1014"), std::string::npos) << printed;
    }
    ExpectTheHolderAloneLeftThenEndIt(*sales.holder, sales.repository);
}

INSTANTIATE_TEST_SUITE_P(HostThreads, HostWorkersGenerateTogetherTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Server" : "File"); });

// A worker of the host sets the mandatory values and calls Generate System, round after round,
// while the host's main thread runs Refresh, a host transaction closed and one failed (its
// rename of DAILY to DAILY2), the Find dialog and a Generate System of its own, with the system
// view open: every call answers as it would alone (the first Generate System starts the
// generation, the other controller's are refused while it runs), nothing of the failed
// transactions is stored and the host ends with its own code. More rounds: VQ_LOOP_ROUNDS.
class HostWorkerBesideMainThreadsStepsTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostWorkerBesideMainThreadsStepsTest, EveryStepAnswersAsAloneAndTheFailedTransactionsStoreNothing)
{
    if (!BusyHost())
        GTEST_SKIP() << "BUSY_CONTROLLERS_HOST, VQSHOST or VQSREPO names no program";
    const std::vector<std::string> alone = {
        "GenerateSystem 0x00000000",
        "GenerateSystem 0x80004005 E1012: Invalid method context",
        "GenerateSystem 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "SetProperty 0x00000000",
        "VqsPrepareForTransaction 1",
        "VqsRename 1",
        "dialog 143"};
    vqtest::TempDir folder;
    const std::string repository = SampleIn(folder, GetParam());
    ASSERT_FALSE(repository.empty());

    const std::string printed =
        RunBusyHost(folder, repository, "loop", CountFromEnvironment("VQ_LOOP_ROUNDS", 2));
    EXPECT_EQ(UnexpectedAnswers(printed, alone), "");
    for (const char* line : {"GenerateSystem 0x00000000", "VqsRename 1", "dialog 143"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
    EXPECT_EQ(vqtest::CountOf(vqtest::DumpOf(repository), "DAILY2"), 0u) << "a failed rename is stored";
    ExpectOnlyTheHoldersRows(repository, "");
}

INSTANTIATE_TEST_SUITE_P(HostThreads, HostWorkerBesideMainThreadsStepsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Server" : "File"); });

} // namespace

namespace {

// One thread's call waits for its user (the lock box, or a dialog of the main thread) while the
// other thread's call waits for the turn behind it: neither waits for the other for ever; the
// first ends when its user answers, and the other then runs (its own lock wait cancelled too).
// The main thread's call in the lock box or in its Find dialog with a worker's call waiting, and
// a worker's call in the lock box with the main thread's waiting.
class HostCallWaitsBesideUsersWaitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HostCallWaitsBesideUsersWaitTest, EachEndsWhenItsUserAnswers)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    SalesHeldElsewhere sales;
    ASSERT_TRUE(sales.held) << sales.Printed();

    const std::string first = GetParam();
    RunningHost waiter(sales.folder.Path(), "WAITER", WaitingHost(), {"turn-waits", sales.repository, first});
    const auto errors = [&] { return vqtest::ReadWholeFile(sales.folder.File("WAITER.stderr")); };
    ASSERT_TRUE(waiter.ReadUntil("lock-wait")) << waiter.Printed() << errors();
    waiter.Send("call\n");
    ASSERT_TRUE(waiter.ReadUntil("calling")) << waiter.Printed() << errors();
    waiter.Send("answer\n");
    ASSERT_TRUE(waiter.ReadUntil("worker answered")) << waiter.Printed() << errors();
    // Both lock waits cancelled ("Elements Locked"); the dialog's call has nothing to answer.
    const std::string mains = first == std::string("main-dialog") ? "0x00000000" : "0x80004005";
    EXPECT_NE(waiter.Printed().find("main answered " + mains), std::string::npos) << waiter.Printed();
    EXPECT_NE(waiter.Printed().find("worker answered 0x80004005"), std::string::npos) << waiter.Printed();
    waiter.Send("end\n");
    EXPECT_EQ(waiter.Finish(), 0) << errors();
    ExpectTheHolderAloneLeftThenEndIt(*sales.holder, sales.repository);
}

INSTANTIATE_TEST_SUITE_P(HostThreads, HostCallWaitsBesideUsersWaitTest,
                         ::testing::Values("main-box", "worker-box", "main-dialog"),
                         [](const auto& info) {
                             const std::string first = info.param;
                             return first == "main-box" ? std::string("MainThreadsLockBox")
                                    : first == "worker-box" ? std::string("WorkersLockBox")
                                                            : std::string("MainThreadsDialog");
                         });

// The module is unloaded while a worker's call waits in the lock box and another worker's call
// waits for the turn behind it: both answer E_ABORT, and nothing of the session stays.
TEST(HostUnloadsBesideACallWaitingForTheTurnTest, BothCallsAnswerAborted)
{
    if (!WaitingHost())
        GTEST_SKIP() << "WAITING_CONTROLLER_HOST, VQSHOST or VQSREPO names no program";
    SalesHeldElsewhere sales;
    ASSERT_TRUE(sales.held) << sales.Printed();

    RunningHost waiter(sales.folder.Path(), "WAITER", WaitingHost(), {"unload-beside-waiting", sales.repository});
    const auto errors = [&] { return vqtest::ReadWholeFile(sales.folder.File("WAITER.stderr")); };
    ASSERT_TRUE(waiter.ReadUntil("lock-wait")) << waiter.Printed() << errors();
    waiter.Send("call\n");
    ASSERT_TRUE(waiter.ReadUntil("calling")) << waiter.Printed() << errors();
    waiter.Send("unload\n");
    EXPECT_EQ(waiter.Finish(), 0) << errors();
    EXPECT_EQ(vqtest::CountOf(waiter.Printed(), "answered 0x80004004"), 2u) << waiter.Printed();
    EXPECT_EQ(errors().find("still ran in the module"), std::string::npos) << errors();
    ExpectTheHolderAloneLeftThenEndIt(*sales.holder, sales.repository);
}

} // namespace
