// Three users on one repository, a file or a database of the suite's server, generate NTGEN,
// restart, interrupt and delete its sessions, script generations, lock and unlock the set and
// close their sessions with a generation running, in an order drawn at random, while the lock
// store refuses a write now and then (a trigger answering "constraint failed"). On a file, the
// set's manual Lock is looked at after every step: only its user's own Unlock (or her own Lock the
// store refused) takes a manual hold away, and nothing turns it into another user's. At each
// round's end the store takes writes again, the users close their sessions, and a fresh host
// deletes every session Show Generate Status lists: its Generate System then starts. No hold is
// left that nothing lists.
//
// A long run, for benchmark-style runs: VQ_HOLD_MIX_ROUNDS=N runs N rounds on a file and a third as
// many on a server (at least one); without it the case is skipped. Each round draws its steps from
// a seed of its own, the first VQ_HOLD_MIX_SEED (180 by default) and one more each round: a round a
// failure names runs again alone with that seed and VQ_HOLD_MIX_ROUNDS=1.
#include "support/PgTestServer.h"
#include "support/RunningHost.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using vqtest::RunningHost;

constexpr char kSelectSystem[] = "select-row 59648 1\nidle\n";
constexpr char kOpen[] = "open-system-view\nidle\nselect-row 59648 1\nidle\n";
constexpr char kSelectNtGen[] = "select-row 59648 0 1\nidle\n";
constexpr char kFindSales[] = "expect-dialog 143\nset-text 1403 \"SALES\"\nclick 1\ncommand-id 57636\nidle\n";
constexpr char kFindSystem[] =
    "expect-dialog 143\nset-text 1403 \"Sample system 1\"\nclick 1\ncommand-id 57636\nidle\n";
// NTGEN's options of SALES allow bundle generation.
constexpr char kAllowBundles[] = "command-id 32795\nidle\nexpect-dialog 143\nset-text 1403 \"SALES\"\nclick 1\n"
                                 "command-id 57636\nidle\nexpect-dialog 144\nselect 12320 5\ncheck 1824 1\n"
                                 "set-text 1826 \"WEBAPP\"\nset-text 1828 \"com.sample\"\nset-text 1230 \"out\"\n"
                                 "click 1\ncommand-id 32772\nidle\n";

// The users' steps, as their hosts take them.
const std::vector<std::string>& Steps()
{
    static const std::vector<std::string> steps = {
        // Generate System, a restart offered taken (and left) or declined.
        std::string(kSelectSystem) + "expect-dialog 160\nclick 1\ncommand-id 32792\nidle\n",
        std::string(kSelectSystem) + "expect-message 61919\nanswer IDNO\nexpect-dialog 160\nclick 1\ncommand-id 32792\nidle\n",
        // With reports.
        std::string(kSelectSystem) + "expect-dialog 160\ncheck 1789 1\nclick 1\nexpect-dialog 222\nclick 1\n"
                                     "command-id 32792\nidle\n",
        // Generate Bundle of WEBALL.
        std::string(kFindSales) + "expect-dialog 301\nclick 1\nexpect-dialog 302\nselect 1849 1\nclick 1835\ncheck 1840 1\n"
                                  "set-text 1843 \"after.bat\"\nclick 1\n"
                                  "command-id 32828\nidle\n" + kFindSystem,
        // Generate Reports.
        std::string(kSelectSystem) + "expect-dialog 222\nclick 1\ncommand-id 32808\nidle\n",
        // A script's system, report and bundle generations.
        "automation-create\nautomation SetProperty SYS1.NTGEN.LoginDetails.FTPUsername vq\n"
        "automation SetProperty SYS1.NTGEN.LoginDetails.FTPPassword secret\n"
        "automation SetProperty SYS1.NTGEN.InitSystemPath.SystemPath /vq/sys1\n"
        "automation SetProperty SYS1.NTGEN.Generate.EnvironmentName TEST\n"
        "automation SetProperty SYS1.NTGEN.Generate.DatabaseName SALESDB\n"
        "automation GenerateSystem SYS1.NTGEN\nidle\n",
        "automation-create\nautomation GenerateReports SYS1.NTGEN *\nidle\n",
        "automation-create\nautomation GenerateBundle SYS1.NTGEN WEBALL\nidle\n",
        // Restart and Delete of the first session listed.
        std::string(kSelectSystem) + "expect-dialog 294\nselect 32853 0\nclick 33025\ncommand-id 32859\nidle\n",
        std::string(kSelectSystem) + "expect-dialog 294\nselect 32853 0\nclick 32854\nclick 2\ncommand-id 32859\nidle\n",
        // The generation ends.
        "client-progress 3 \"Generation finished\"\nidle\n",
        "client-interrupt 3\nidle\n",
        "client-interrupt 8\nidle\n",
        "client-interrupt 1\nidle\n",
        // Her session closes with the generation running, and opens again.
        std::string("automation-release\nclose-view\nclose-session\nopen-session\n") + kOpen,
        // She locks NTGEN, and unlocks it (a generation's hold included, or not).
        std::string(kSelectSystem) + kSelectNtGen + "command-id 32809\nidle\n",
        std::string(kSelectSystem) + kSelectNtGen +
            "command-id 32810\nexpect-message 61713 NTGEN\nanswer IDYES\nexpect-message 62129 NTGEN\nanswer IDNO\n"
            "idle\n",
        std::string(kSelectSystem) + kSelectNtGen +
            "command-id 32810\nexpect-message 61713 NTGEN\nanswer IDYES\nexpect-message 62129 NTGEN\nanswer IDYES\n"
            "idle\n",
    };
    return steps;
}

// The Lock step; the two Unlock steps follow it.
constexpr std::size_t kLockStep = 15;

// The set's persistent lock as the lock file keeps it: its user and its manual holds.
struct ManualLock {
    std::string user;
    int manualHolds = 0;
};

class HostGenerationMixTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const char* rounds = std::getenv("VQ_HOLD_MIX_ROUNDS");
        if (!rounds)
            GTEST_SKIP() << "VQ_HOLD_MIX_ROUNDS names no count of rounds";
        if (!std::getenv("VQSHOST") || !std::getenv("VQSREPO"))
            GTEST_SKIP() << "VQSHOST and VQSREPO name no host and tool";
        m_rounds = std::atoi(rounds);
        if (GetParam())
            m_rounds = std::max(1, m_rounds / 3);
        m_repository = GetParam() ? vqtest::PgTestServer::Instance().NewDatabase() : m_folder.File("sample.vqr");
        const std::string command = "'" + std::string(std::getenv("VQSREPO")) + "' sample '" + m_repository + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        RunningHost owner(m_folder.Path(), m_repository, "ALICE");
        owner.Run(std::string("set-resource-module vqsysres\nregister-wyr\nopen-session\n") + kOpen + kFindSystem +
                  kAllowBundles + "close-view\nclose-session\n");
        owner.Finish();
    }

    // The lock store refuses about one write of lock rows and persistent locks in `oneIn`, or of
    // their deletions alone.
    void RefuseNowAndThen(int oneIn, bool deletesAlone)
    {
        std::string onFile;
        std::string onServer = "CREATE FUNCTION vq_repository.now_and_then() RETURNS trigger LANGUAGE plpgsql AS"
                               " $$BEGIN IF random() * " + std::to_string(oneIn) +
                               " < 1 THEN RAISE EXCEPTION 'constraint failed' USING ERRCODE = '23514'; END IF;"
                               " RETURN NULL; END$$;";
        for (const std::string table : {"px_lock", "px_persistent_lock"}) {
            for (const std::string change : {"INSERT", "UPDATE", "DELETE"})
                onFile += "CREATE TRIGGER now_and_then_" + change + "_" + table + " BEFORE " + change + " ON " +
                          table + " WHEN abs(random()) % " + std::to_string(oneIn) + " = 0" +
                          (deletesAlone && change != "DELETE" ? " AND 0" : "") +
                          " BEGIN SELECT RAISE(ABORT, 'constraint failed'); END;";
            onServer += std::string("CREATE TRIGGER now_and_then AFTER ") +
                        (deletesAlone ? "DELETE" : "INSERT OR UPDATE OR DELETE") + " ON vq_repository." + table +
                        " FOR EACH ROW EXECUTE FUNCTION vq_repository.now_and_then();";
        }
        Run(onFile, onServer);
    }

    void RefuseNoMore()
    {
        std::string onFile;
        std::string onServer;
        for (const std::string table : {"px_lock", "px_persistent_lock"}) {
            for (const std::string change : {"INSERT", "UPDATE", "DELETE"})
                onFile += "DROP TRIGGER now_and_then_" + change + "_" + table + ";";
            onServer += "DROP TRIGGER now_and_then ON vq_repository." + table + ";";
        }
        Run(onFile, onServer + "DROP FUNCTION vq_repository.now_and_then()");
    }

    void Run(const std::string& onFile, const std::string& onServer) const
    {
        if (GetParam()) {
            vqtest::PgTestServer::Instance().Run(vqtest::PgTestServer::DatabaseOf(m_repository), onServer);
            return;
        }
        sqlite3* db = nullptr;
        const bool done = sqlite3_open((m_repository + "-locks").c_str(), &db) == SQLITE_OK &&
                          sqlite3_busy_timeout(db, 10000) == SQLITE_OK &&
                          sqlite3_exec(db, onFile.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string error = db ? sqlite3_errmsg(db) : "no memory";
        sqlite3_close(db);
        if (!done)
            throw std::runtime_error("cannot arm the lock file: " + error);
    }

    // The manual Lock that stands on the set (the one set the users lock); none on a server, whose
    // locks the mix does not read.
    std::optional<ManualLock> StandingManualLock() const
    {
        if (GetParam())
            return std::nullopt;
        sqlite3* db = nullptr;
        std::optional<ManualLock> lock;
        if (sqlite3_open_v2((m_repository + "-locks").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_busy_timeout(db, 10000) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT user_code, manual_holds FROM px_persistent_lock WHERE manual_holds > 0",
                                   -1, &query, nullptr) == SQLITE_OK &&
                sqlite3_step(query) == SQLITE_ROW)
                lock = ManualLock{reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                                  sqlite3_column_int(query, 1)};
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return lock;
    }

    // A fresh host deletes every session Show Generate Status lists, then generates the system:
    // what it was told when that did not start, empty when it did.
    std::string FreshGenerateSystemRefused()
    {
        RunningHost fresh(m_folder.Path(), m_repository, "DAVE");
        std::string script = std::string("set-resource-module vqsysres\nopen-session\n") + kOpen;
        for (int deletes = 0; deletes < 8; ++deletes)
            script += "expect-dialog 294\nselect 32853 0\nclick 32854\nclick 2\ncommand-id 32859\nidle\n";
        const std::string deleted = fresh.Run(script);
        const std::string generated =
            fresh.Run("expect-dialog 160\nclick 1\ncommand-id 32792\nidle\nclient-progress 3 \"Generation finished\"\n");
        fresh.Send("close-view\nclose-session\n");
        fresh.Finish();
        if (generated.find("result: client-progress 1") != std::string::npos ||
            generated.find("result: client-progress 2") != std::string::npos)
            return {};
        return deleted + generated;
    }

    vqtest::TempDir m_folder;
    std::string m_repository;
    int m_rounds = 0;
};

TEST_P(HostGenerationMixTest, ThreeUsersWhileTheStoreRefusesNowAndThenLeaveNoHoldThatNothingListsAndLoseNoLock)
{
    const char* firstSeed = std::getenv("VQ_HOLD_MIX_SEED");
    const unsigned seed = firstSeed && *firstSeed ? static_cast<unsigned>(std::strtoul(firstSeed, nullptr, 10)) : 180u;
    const std::vector<std::string> users = {"ALICE", "BOB", "CAROL"};
    int unlisted = 0;
    int lost = 0;
    for (int round = 1; round <= m_rounds; ++round) {
        const unsigned roundSeed = seed + static_cast<unsigned>(round) - 1;
        std::mt19937 draw(roundSeed);
        std::vector<std::unique_ptr<RunningHost>> hosts;
        for (const std::string& user : users) {
            hosts.push_back(std::make_unique<RunningHost>(m_folder.Path(), m_repository, user));
            hosts.back()->Run(std::string("set-resource-module vqsysres\nregister-wyr\nopen-session\n") + kOpen);
        }
        RefuseNowAndThen(roundSeed % 2 ? 80 : 20, roundSeed % 2 == 0);
        std::string story;
        std::optional<ManualLock> locked = StandingManualLock();
        bool lockLost = false;
        // The users told that their Lock failed: the take-back of its hold may be owed, and made later.
        std::set<std::string> lockRefused;
        for (int turn = 0; turn < 30; ++turn) {
            const std::size_t who = draw() % hosts.size();
            const std::size_t step = draw() % Steps().size();
            story += users[who] + ": step " + std::to_string(step) + "\n";
            const std::string printed = hosts[who]->Run(Steps()[step]);
            story += printed;
            if (step == kLockStep && !RunningHost::ErrorBoxes(printed).empty())
                lockRefused.insert(users[who]);
            // Her manual holds go by her own Unlock alone, or by her Lock that the store refused.
            const std::optional<ManualLock> now = StandingManualLock();
            const bool hers = locked && ((users[who] == locked->user && step >= kLockStep) ||
                                         lockRefused.count(locked->user) > 0);
            if (locked && !hers && (!now || now->user != locked->user || now->manualHolds < locked->manualHolds)) {
                story += "  (the manual Lock of " + locked->user + " is gone)\n";
                lockLost = true;
            }
            locked = now;
        }
        RefuseNoMore();
        // The generations that run end, and what the store refused is made while the users idle.
        for (const std::unique_ptr<RunningHost>& host : hosts)
            host->Run("client-progress 3 \"Generation finished\"\nidle 20\n");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        for (const std::unique_ptr<RunningHost>& host : hosts)
            host->Run("idle 20\n");
        // Each takes her manual Lock away, her view read afresh; a generation's hold stays.
        for (const std::unique_ptr<RunningHost>& host : hosts)
            host->Run(std::string("close-view\n") + kOpen + kSelectNtGen +
                      "command-id 32810\nexpect-message 61713 NTGEN\nanswer IDYES\nexpect-message 62129 NTGEN\n"
                      "answer IDNO\nidle\n");
        if (std::getenv("VQ_HOLD_MIX_TELL"))
            std::printf("[ mix ] round %d:\n%s", round, story.c_str());
        const std::string refused = FreshGenerateSystemRefused();
        for (const std::unique_ptr<RunningHost>& host : hosts) {
            host->Run("automation-release\nclose-view\nclose-session\n");
            host->Finish();
        }
        if (!refused.empty()) {
            ++unlisted;
            ADD_FAILURE() << "round " << round << " (seed " << roundSeed << "): a fresh host's Generate System does "
                          << "not start after a Delete of every listed session\n" << refused << "\nthe round:\n"
                          << story;
        }
        if (lockLost) {
            ++lost;
            ADD_FAILURE() << "round " << round << " (seed " << roundSeed << "): a user's manual Lock went by another's "
                          << "step\nthe round:\n" << story;
        }
    }
    std::printf("[ mix ] %d rounds on a %s from seed %u, %d left a hold that nothing lists, %d lost a Lock\n",
                m_rounds, GetParam() ? "server" : "file", seed, unlisted, lost);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostGenerationMixTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; });

} // namespace
