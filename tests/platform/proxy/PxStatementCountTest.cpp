// What the round-trip sweep counts: each run of a statement once, on a file however many rows it
// steps through and whatever triggers it fires, on a server however its trip carries it (the
// preparation that goes with a first run not counted).
#include "proxy/PxPostgres.h"
#include "proxy/PxSqlite.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

namespace {

constexpr char kInsert[] = "INSERT INTO item(n) VALUES(?1)";
constexpr char kItems[] = "SELECT n FROM item ORDER BY n";
constexpr char kNumber[] = "SELECT $1::bigint";

} // namespace

TEST(PxStatementCountTest, AFileCountsEachRunOfAStatementOnce)
{
    PxDatabase db(":memory:", true);
    const std::int64_t before = PxDatabase::StatementsRun();
    db.Execute("CREATE TABLE item(n INTEGER); CREATE TABLE copied(n INTEGER);"
               "CREATE TRIGGER copy AFTER INSERT ON item BEGIN INSERT INTO copied VALUES(new.n); END;",
               pxwhat::Write);
    EXPECT_EQ(PxDatabase::StatementsRun() - before, 3) << "each command of a text";

    const std::int64_t inserts = PxDatabase::StatementsRun();
    for (std::int64_t n = 1; n <= 3; ++n)
        PxQuery(db, kInsert, pxwhat::Write).Bind(1, n).Run();
    EXPECT_EQ(PxDatabase::StatementsRun() - inserts, 3) << "each run of one prepared statement; the trigger's not apart";

    const std::int64_t read = PxDatabase::StatementsRun();
    PxQuery items(db, kItems, pxwhat::Read);
    int rows = 0;
    while (items.Step())
        ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(PxDatabase::StatementsRun() - read, 1) << "one run, however many rows it steps through";
}

TEST(PxStatementCountTest, AServerCountsTheStatementsEachRoundTripCarries)
{
    PxPgConnection connection(vqtest::PgTestServer::Instance().NewDatabase());
    auto counted = [trips = PxPgConnection::RoundTrips(), statements = PxPgConnection::StatementsSent()]() mutable {
        const std::pair<std::int64_t, std::int64_t> since{PxPgConnection::RoundTrips() - trips,
                                                          PxPgConnection::StatementsSent() - statements};
        trips = PxPgConnection::RoundTrips();
        statements = PxPgConnection::StatementsSent();
        return since;
    };

    PxPgConnection::Query first(connection, kNumber, pxwhat::Read);
    PxPgConnection::Query second(connection, kNumber, pxwhat::Read);
    PxPgConnection::Query third(connection, kItems, pxwhat::Read);
    connection.Execute("CREATE TABLE item(n bigint)", pxwhat::Write);
    EXPECT_EQ(counted(), std::make_pair(std::int64_t{1}, std::int64_t{1}));
    first.Bind(std::int64_t{1});
    second.Bind(std::int64_t{2});
    connection.Pipeline({&first, &second, &third});
    EXPECT_EQ(counted(), std::make_pair(std::int64_t{1}, std::int64_t{3}))
        << "three runs in one trip, their preparations not counted";

    EXPECT_EQ(PxPgConnection::Query(connection, kNumber, pxwhat::Read).Bind(std::int64_t{4}).Run().Int(0, 0), 4);
    EXPECT_EQ(counted(), std::make_pair(std::int64_t{1}, std::int64_t{1})) << "a prepared statement's run alone";

    connection.Execute("SELECT 1; SELECT 2;", pxwhat::Read);
    EXPECT_EQ(counted(), std::make_pair(std::int64_t{1}, std::int64_t{2})) << "each command of a text";
}
