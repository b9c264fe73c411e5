// A host whose threads hand work to each other's windows while they call the module
// (sending_host/, named by $SENDING_HOST): a thread waiting for the module's turn answers what is
// sent to its windows, a call made while answering a send runs as part of the call inside when
// that call waits for it along a chain of sends, and waits in line otherwise, the turn goes to the
// waiting calls in the order they came and never waits for a handler of a plain send, a child
// forked beside the calls ends by itself, and the module's end in the middle of such a send ends
// the host as any end does. Each on a repository file and on a database of the suite's PostgreSQL
// server.
#include "HostProcessSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vqtest::RunningHost;

const char* SendingHost()
{
    const char* program = std::getenv("SENDING_HOST");
    return program && std::getenv("VQSHOST") && std::getenv("VQSREPO") ? program : nullptr;
}

std::string OnWhat(bool onServer) { return onServer ? "Server" : "File"; }

// Runs the sending host to its "done" on the folder's repository: what it printed before it, but
// the lines that only say it goes on. A host that falls silent, or ends otherwise than with its own
// 0, fails the test.
std::string RunToItsEnd(const vqtest::TempDir& folder, const std::vector<std::string>& arguments)
{
    RunningHost host(folder.Path(), "SENDER", SendingHost(), arguments);
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("SENDER.stderr")); };
    const bool done = host.ReadUntil("done");
    if (done)
        host.Send("end\n");
    const int code = host.Finish();
    EXPECT_TRUE(done && code == 0) << "code " << code << "\n" << host.Printed() << errors();
    EXPECT_EQ(errors().find("still ran in the module"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("ran in the module at once"), std::string::npos) << errors();
    std::string kept;
    std::istringstream lines(host.Printed());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("progress ", 0) != 0)
            kept += line + "\n";
    return kept;
}

// What the host counted, in the lines it prints them.
std::string Counts(int generations, int sends)
{
    const std::string g = std::to_string(generations);
    const std::string s = std::to_string(sends);
    return "calls run at once 0\ngenerations " + g + " ended " + g + "\nsends " + s + " answered " + s + "\ncallbacks on another thread 0\n";
}

const char kGenerated[] = "GenerateSystem 0x00000000\n";
const char kPropertyRead[] = "GetProperty 0x00000000 SALESDB\n";
const char kExportAnswered[] = "IsTestDll 1 VqClient.dll VqSerialize.dll\n";

// One way the host's threads send while they call: the host's argument, its rounds, what each
// round sends to other threads' windows, the answers printed beside the generation's, and the
// threads a chain passes (its path).
struct Sending {
    const char* how;
    int rounds;
    int sendsPerRound;
    std::string answersBeside;
    bool onServer;
    std::string path = "";
};

void PrintTo(const Sending& row, std::ostream* out)
{
    *out << row.how << " " << row.path << " on the " << OnWhat(row.onServer);
}

// A worker's controller generates round after round while the main thread loops its idle calls,
// Refreshes and command updates: each event its sink sends to the host's main window, or the WYR
// query callback's question, or both, answered by the main window's thread, whether that thread is
// in its loop or waiting for the module's turn, and the main window answering both calls an export
// and its own controller's method. Or the other way round: the main thread's Generate System asks
// the query callback, which sends to a worker's window while the worker waits for the turn with a
// call of its own, and the worker's window calls an export.
// Or along chains of sends, each thread blocked in its send while the next answers, whose last
// thread calls the module: from a worker's call (its sink sending each event) through the main
// window to a third thread's, through relays that call nothing, through the main window to a
// worker waiting at the door with a call of its own, the main thread forking a child in the middle
// of a chain; and with no event, from a thread that calls nothing through the main window, waiting
// at the door, to a second thread's while a worker's call holds the turn. A call made while
// answering a send waits in line when the call inside does not wait for that thread: the second
// thread's call does not return while the main thread's own call, taken as it answers in the
// middle of its send to the second thread, runs, nor while its call let in as a part of a worker's
// does. And the turn never waits for a thread answering a plain send at the door: the handler there
// waits for a call that came after its own.
// Every generation starts and ends, every send is answered on the thread of the window it was
// sent to, every event and query comes on the thread of the call that causes it, and every call
// answers as alone.
class HostThreadsSendToEachOtherTest : public ::testing::TestWithParam<Sending> {};

TEST_P(HostThreadsSendToEachOtherTest, EveryGenerationEndsAndEverySendIsAnsweredOnItsWindowsThread)
{
    if (!SendingHost())
        GTEST_SKIP() << "SENDING_HOST, VQSHOST or VQSREPO names no program";
    const Sending row = GetParam();
    vqtest::TempDir folder;
    const std::string repository = vqtest::SampleIn(folder, row.onServer);
    ASSERT_FALSE(repository.empty());

    std::vector<std::string> arguments = {row.how, repository, std::to_string(row.rounds)};
    if (!row.path.empty())
        arguments.push_back(row.path);
    const std::string printed = RunToItsEnd(folder, arguments);
    EXPECT_EQ(printed, Counts(row.rounds, row.rounds * row.sendsPerRound) + row.answersBeside + "done\n");
    vqtest::ExpectOnlyTheHoldersRows(repository, "");
}

std::vector<Sending> SendingRows()
{
    const std::string answeredBeside = std::string(kGenerated) + kPropertyRead + kExportAnswered;
    const std::string exportAnswered = std::string(kGenerated) + kExportAnswered;
    const std::string waited = exportAnswered + "while another call ran, the call of the thread sent to waited\n";
    const std::string childEnded = answeredBeside + "child answered as a child and ended by itself\n";
    const std::string workersSendAnswered = std::string(kGenerated) + "the worker's send answered\n";
    std::vector<Sending> rows;
    for (const bool onServer : {false, true}) {
        // Three events a generation (its start, its progress, its end) and two queries (the start's
        // check of the business segment, and the synchronisation's after the client's start).
        rows.push_back({"events", 30, 3, kGenerated, onServer});
        rows.push_back({"query", 30, 2, kGenerated, onServer});
        rows.push_back({"calling", 30, 5, answeredBeside, onServer});
        rows.push_back({"to-worker", 30, 2, answeredBeside, onServer});
        // Each event sent along the chain, a send a thread.
        rows.push_back({"chain", 10, 3 * 2, answeredBeside, onServer, "main-caller"});
        rows.push_back({"chain", 10, 3 * 2, answeredBeside, onServer, "relay-main"});
        rows.push_back({"chain", 10, 3 * 2, answeredBeside, onServer, "main-waiting"});
        rows.push_back({"chain", 10, 3 * 3, answeredBeside, onServer, "relay-relay-main"});
        rows.push_back({"chain", 10, 3 * 4, answeredBeside, onServer, "main-relay-relay-caller"});
        rows.push_back({"chain", 10, 3 * 2, childEnded, onServer, "forker-caller"});
        rows.push_back({"no-event", 10, 2, exportAnswered, onServer});
        rows.push_back({"taken-in-a-send", 10, 2, waited, onServer});
        rows.push_back({"served-in-a-send", 10, 2, waited, onServer});
        rows.push_back({"plain-send", 10, 1, exportAnswered, onServer});
        // The sender that calls nothing, the worker and, of the relay, the main thread's call.
        rows.push_back({"in-another-send", 10, 3, workersSendAnswered, onServer, "relay"});
        rows.push_back({"in-another-send", 10, 2, workersSendAnswered, onServer, "modal-loop"});
    }
    return rows;
}

std::string CaseName(const std::string& how)
{
    std::string name;
    bool wordStarts = true;
    for (const char c : how) {
        if (c != '-')
            name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = c == '-';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sending, HostThreadsSendToEachOtherTest, ::testing::ValuesIn(SendingRows()),
                         [](const ::testing::TestParamInfo<Sending>& info) {
                             return CaseName(info.param.how) + CaseName(info.param.path) + "_" +
                                    OnWhat(info.param.onServer);
                         });

// Seven workers loop the generation methods beside another host's hold of SALES (their lock waits
// cancelled by the user) while the main thread steps in: each step is asked for while a worker's
// call holds the turn, and the main thread waits at the door for it before the worker's call goes
// on. No call that began after the main thread waited gets the turn before its step, and every
// call answers as it does alone. More steps: VQ_ORDER_STEPS.
class HostMainThreadBesideBusyWorkersTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostMainThreadBesideBusyWorkersTest, NoStepGetsTheTurnAfterACallThatCameAfterIt)
{
    if (!SendingHost())
        GTEST_SKIP() << "SENDING_HOST, VQSHOST or VQSREPO names no program";
    vqtest::SalesHeldElsewhere sales(GetParam());
    ASSERT_TRUE(sales.held) << sales.Printed();
    const int steps = vqtest::CountFromEnvironment("VQ_ORDER_STEPS", 12);
    const std::string done = std::to_string(steps);

    const std::string printed = RunToItsEnd(sales.folder, {"order", sales.repository, done});
    const std::vector<std::string> expected = {
        "steps " + done + " overtaken 0",
        "steps not seen 0",
        "calls run at once 0",
        "generations 0 ended 0",
        "sends 0 answered 0",
        "callbacks on another thread 0",
        "GenerateAllReports 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "GenerateBundle 0x80004005 Option Set does not allow generation of Quorbit Bundles.",
        "GenerateReportGroups 0x80004005 E1018: Invalid Element Names:*,",
        "GenerateReports 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "GenerateSystem 0x80004005 E1014: Unable to start generate. Elements Locked.",
        "InstallGenerate 0x80004005 E1016: Cannot Install System / Reports. Construct info not found."};
    EXPECT_EQ(vqtest::UnexpectedAnswers(printed, expected), "");
    for (const std::string& line : {expected[0], expected[1]})
        EXPECT_NE(printed.find(line + "\n"), std::string::npos) << line << "\n" << printed;
    vqtest::ExpectTheHolderAloneLeftThenEndIt(*sales.holder, sales.repository);
}

INSTANTIATE_TEST_SUITE_P(Sending, HostMainThreadBesideBusyWorkersTest, ::testing::Bool(),
                         [](const auto& info) { return OnWhat(info.param); });

// The main thread, answering a send of a thread that calls nothing, calls Generate System of SYS1
// while a worker's Generate System of SYS3, holding the turn, sends to the main window: the main
// thread's call waits in line, answering the worker's send there, and then waits in its lock box
// (another host holds SALES), which answers what is sent to the main thread, while the worker's
// call has left.
class HostCallInAnotherSendTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostCallInAnotherSendTest, TheCallWaitsInLineAndRunsAloneThoughItsLockBoxAnswersSends)
{
    if (!SendingHost())
        GTEST_SKIP() << "SENDING_HOST, VQSHOST or VQSREPO names no program";
    vqtest::SalesHeldElsewhere sales(GetParam());
    ASSERT_TRUE(sales.held) << sales.Printed();

    const std::string printed = RunToItsEnd(sales.folder, {"in-another-send", sales.repository, "5", "lock-box"});
    EXPECT_EQ(printed, Counts(5, 5 * 2) + kGenerated +
                           "GenerateSystem 0x80004005 E1014: Unable to start generate. Elements Locked.\n"
                           "the worker's send answered\ndone\n");
    vqtest::ExpectTheHolderAloneLeftThenEndIt(*sales.holder, sales.repository);
}

INSTANTIATE_TEST_SUITE_P(Sending, HostCallInAnotherSendTest, ::testing::Bool(),
                         [](const auto& info) { return OnWhat(info.param); });

// The main thread forks 400 children one after the other while eight workers call the module,
// each call waiting at the door while another's is inside and failing with its text, and another
// thread of the host reads a text of the resource library over and over. Each child calls an
// export and a method of its parent's controller, which answer as a child's do (the export's
// failure, the method's "no repository link"), and ends by itself with exit(), every second one
// after unloading the module. The host tells each child's end as it comes, so that only a hang
// falls silent, however long a busy machine makes the whole run. More children: VQ_FORKED_CHILDREN.
class HostForksBesideWaitingCallsTest : public ::testing::TestWithParam<bool> {};

// The line the host prints as each of its children ends by itself, in the order they end.
std::string EachChildEnded(const std::string& children)
{
    std::string lines;
    for (int child = 1; child <= std::stoi(children); ++child)
        lines += "child " + std::to_string(child) + " ended by itself\n";
    return lines;
}

TEST_P(HostForksBesideWaitingCallsTest, EveryChildEndsByItselfAndAnswersAsAChild)
{
    if (!SendingHost())
        GTEST_SKIP() << "SENDING_HOST, VQSHOST or VQSREPO names no program";
    vqtest::TempDir folder;
    const std::string repository = vqtest::SampleIn(folder, GetParam());
    ASSERT_FALSE(repository.empty());
    const std::string children = std::to_string(vqtest::CountFromEnvironment("VQ_FORKED_CHILDREN", 400));

    const std::string printed = RunToItsEnd(folder, {"fork", repository, children});
    EXPECT_EQ(printed, EachChildEnded(children) + "children " + children + " ended-by-themselves " + children + "\n" +
                           Counts(0, 0) +
                           "child VqsPrepareForTransaction 0 GetProperty 0x80004005 E1002: Failed to open the Link "
                           "to the Repository\ndone\n");
    vqtest::ExpectOnlyTheHoldersRows(repository, "");
}

INSTANTIATE_TEST_SUITE_P(Sending, HostForksBesideWaitingCallsTest, ::testing::Bool(),
                         [](const auto& info) { return OnWhat(info.param); });

// The module ends in the middle of a send between the host's threads: the main window, answering
// an event a worker's sink sent while the main thread waits for the turn (straight or through a
// relay thread that calls nothing), unloads the module or calls exit(); or a worker's window,
// answering what the main thread's call sent while the worker waits for the turn, calls exit();
// or the end comes while a call runs as a part of a worker's (its holder waits for it to leave,
// never running beside it); or beside threads that send to the main window over and over, whose
// handler calls the module (the end answers none of their sends: no call answers as if the module
// ran). The host ends with its own code, the end gives up on no call, and nothing of the host's
// session stays in the store (after the unload, while the host lives).
struct EndInSend {
    const char* how;
    bool onServer;
};

void PrintTo(const EndInSend& row, std::ostream* out) { *out << row.how << " on the " << OnWhat(row.onServer); }

class HostEndsInTheMiddleOfASendTest : public ::testing::TestWithParam<EndInSend> {};

TEST_P(HostEndsInTheMiddleOfASendTest, TheHostEndsWithItsOwnCodeAndLeavesNothingOfItsSession)
{
    if (!SendingHost())
        GTEST_SKIP() << "SENDING_HOST, VQSHOST or VQSREPO names no program";
    const EndInSend row = GetParam();
    vqtest::TempDir folder;
    const std::string repository = vqtest::SampleIn(folder, row.onServer);
    ASSERT_FALSE(repository.empty());

    RunningHost host(folder.Path(), "SENDER", SendingHost(), {"end", repository, "1", row.how});
    const auto errors = [&] { return vqtest::ReadWholeFile(folder.File("SENDER.stderr")); };
    if (std::string(row.how).rfind("unload", 0) == 0) {
        ASSERT_TRUE(host.ReadUntil("unloaded")) << host.Printed() << errors();
        vqtest::ExpectOnlyTheHoldersRows(repository, "");
        host.Send("end\n");
        ASSERT_TRUE(host.ReadUntil("done")) << host.Printed() << errors();
        host.Send("end\n");
    }
    EXPECT_EQ(host.Finish(), 0) << host.Printed() << errors();
    EXPECT_EQ(errors().find("still ran in the module"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("ran in the module at once"), std::string::npos) << errors();
    // A call the host made once the end began answered as refused, never as if the module ran.
    for (const char* ran : {"after the end began: IsTestDll 1", "after the end began: GetProperty 0x00000000",
                            "after the end began: GenerateSystem 0x00000000"})
        EXPECT_EQ(host.Printed().find(ran), std::string::npos) << host.Printed();
    vqtest::ExpectOnlyTheHoldersRows(repository, "");
}

INSTANTIATE_TEST_SUITE_P(Sending, HostEndsInTheMiddleOfASendTest,
                         ::testing::Values(EndInSend{"unload", false}, EndInSend{"unload", true},
                                           EndInSend{"exit-on-main", false}, EndInSend{"exit-on-main", true},
                                           EndInSend{"exit-on-worker", false}, EndInSend{"exit-on-worker", true},
                                           EndInSend{"unload-in-chain", false}, EndInSend{"unload-in-chain", true},
                                           EndInSend{"exit-in-chain", false}, EndInSend{"exit-in-chain", true},
                                           EndInSend{"unload-in-served-call", false},
                                           EndInSend{"unload-in-served-call", true},
                                           EndInSend{"exit-in-served-call", false},
                                           EndInSend{"exit-in-served-call", true},
                                           EndInSend{"exit-beside-sends", false}, EndInSend{"exit-beside-sends", true},
                                           EndInSend{"return-beside-sends", false},
                                           EndInSend{"return-beside-sends", true},
                                           EndInSend{"unload-beside-sends", false},
                                           EndInSend{"unload-beside-sends", true},
                                           EndInSend{"exit-in-handler-beside-sends", false},
                                           EndInSend{"exit-in-handler-beside-sends", true}),
                         [](const ::testing::TestParamInfo<EndInSend>& info) {
                             return CaseName(info.param.how) + "_" + OnWhat(info.param.onServer);
                         });

} // namespace
