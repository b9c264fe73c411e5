/*
 * Counts rows of a repository's lock store, makes sample repositories and keeps another host
 * holding SALES, for the host process tests. Counting goes to the server's database when the
 * repository is a URI, and otherwise to the file's "-locks" SQLite store, opened read-only. Any
 * failed open or query, or an answer that is not one row, gives -1, which fails the zero checks.
 * SalesHeldElsewhere makes the sample before it starts HOLDER. ExpectTheHolderAloneLeftThenEndIt
 * checks the store before it ends the holder's transaction and session.
 */
#include "HostProcessSupport.h"

#include "support/PgTestServer.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace vqtest {

namespace {

// One number the lock tables of the server's database answer.
long long CountOnServer(const std::string& repository, const std::string& query)
{
    long long count = -1;
    PGconn* connection = PQconnectdb(repository.c_str());
    if (PQstatus(connection) == CONNECTION_OK) {
        // Lets the queries name the px_ tables without a schema; the result of this statement is
        // not checked.
        PQclear(PQexec(connection, "SET search_path TO vq_repository"));
        PGresult* result = PQexec(connection, query.c_str());
        // count(*) answers exactly one row, so only a failed query leaves -1.
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
            count = std::atoll(PQgetvalue(result, 0, 0));
        PQclear(result);
    }
    PQfinish(connection);
    return count;
}

// One number the lock store of the repository answers.
long long CountInLockStore(const std::string& repository, const std::string& query)
{
    if (PgTestServer::IsUri(repository))
        return CountOnServer(repository, query);
    sqlite3* store = nullptr;
    long long count = -1;
    if (sqlite3_open_v2((repository + "-locks").c_str(), &store, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // A host keeping the store busy is waited for up to 60 seconds rather than answered with
        // busy at once.
        sqlite3_busy_timeout(store, 60'000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(store, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // Called on every path, because open can hand back a handle even when it fails.
    sqlite3_close(store);
    return count;
}

} // namespace

std::string SampleIn(const TempDir& folder, bool onServer)
{
    const std::string repository = onServer ? PgTestServer::Instance().NewDatabase() : folder.File("sample.vqr");
    const std::string command = "'" + std::string(std::getenv("VQSREPO")) + "' sample '" + repository + "'";
    // An empty string when the tool fails; callers test for this with empty().
    return std::system(command.c_str()) == 0 ? repository : std::string();
}

void ExpectOnlyTheHoldersRows(const std::string& repository, const std::string& holder)
{
    // The three counts cover sessions, locks and lock waits of any session other than the
    // holder's.
    const std::string others = "(SELECT id FROM px_session WHERE user_code = '" + holder + "')";
    EXPECT_EQ(CountInLockStore(repository, "SELECT count(*) FROM px_session WHERE user_code <> '" + holder + "'"), 0);
    EXPECT_EQ(CountInLockStore(repository, "SELECT count(*) FROM px_lock WHERE session NOT IN " + others), 0);
    EXPECT_EQ(CountInLockStore(repository, "SELECT count(*) FROM px_lock_wait WHERE session NOT IN " + others), 0);
}

bool HoldsSales(RunningHost& holder)
{
    // "say holding" prints only after the commands before it, so the read shows the prepare has
    // been answered.
    holder.Send("set-resource-module vqsysres\nopen-session\nprepare-transaction SALES 1\nsay holding\n");
    return holder.ReadUntil("say: holding");
}

void ExpectTheHolderAloneLeftThenEndIt(RunningHost& holder, const std::string& repository)
{
    ExpectOnlyTheHoldersRows(repository, "HOLDER");
    holder.Send("transaction-closed\nclose-session\n");
    EXPECT_EQ(holder.Finish(), 0) << holder.Printed();
}

SalesHeldElsewhere::SalesHeldElsewhere(bool onServer) : repository(SampleIn(folder, onServer))
{
    // With no repository no host starts: holder stays empty, held stays false, and Printed says
    // so.
    if (repository.empty())
        return;
    holder.emplace(folder.Path(), repository, "HOLDER");
    held = HoldsSales(*holder);
}

std::string UnexpectedAnswers(const std::string& printed, const std::vector<std::string>& expected)
{
    std::string unexpected;
    std::size_t start = 0;
    // Text after the last newline is never read. Example: "a\nx\ndone\nz\n" with expected {"a"}
    // gives "x\n".
    for (std::size_t end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = printed.substr(start, end - start);
        if (line == "done")
            break;
        if (std::find(expected.begin(), expected.end(), line) == expected.end())
            unexpected += line + "\n";
    }
    return unexpected;
}

int CountFromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    // Zero, negative or unparsable values give the fallback: "abc" reads as 0, so the fallback is
    // returned.
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

PatientBriefWaits::PatientBriefWaits()
{
    // Well inside the hosts' silence bound, and far past any moment a scheduler takes a process away.
    setenv("VQ_BRIEF_BUSY_MILLISECONDS", "20000", 1);
}

PatientBriefWaits::~PatientBriefWaits() { unsetenv("VQ_BRIEF_BUSY_MILLISECONDS"); }

} // namespace vqtest
