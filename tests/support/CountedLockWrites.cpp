/*
 * Counts the lock-table writes of a repository's lock store and refuses the ones Arm names, either
 * in a lock file or on the suite's server. For a file, OnOpen is made an auto extension so that
 * every connection opened after CountInThisProcess gets the vq_counted_write function and commit
 * and rollback hooks. The file's triggers call that function, which counts the first write of each
 * transaction in the process-wide FileCount under its mutex and answers 1 to make the trigger
 * abort. On a server, a plpgsql trigger does the same with a sequence and a refused_writes table.
 * Run picks the store from the repository name.
 */
#include "support/CountedLockWrites.h"

#include "support/BusyFile.h"
#include "support/PgTestServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

namespace vqtest {

namespace {

// Both stores get triggers on each of these tables.
constexpr const char* kTables[] = {"px_lock", "px_persistent_lock"};

// What a file's connections count, in this process.
struct FileCount {
    std::mutex mutex;
    // operator[] adds a connection at its first write, and the hooks set its flag back to false
    // when its transaction ends, so the next transaction counts again.
    std::map<sqlite3*, bool> counted; // whether the connection's open transaction was counted
    // While false, CountedWrite answers 0 and counts nothing.
    bool armed = false;
    bool deletionsOnly = false;
    int writes = 0;
    // The refused range of write numbers, counted from 1; first 0 with last -1 refuses none.
    int first = 0;
    int last = -1;
};

// The one count shared by every connection's function and hooks, and by Arm, Counted and Disarm.
FileCount& Count()
{
    static FileCount* count = new FileCount; // used by connections up to the process's end
    return *count;
}

// vq_counted_write(deletion): counts the first write of the connection's transaction (of those
// counted); 1 when it is refused.
void CountedWrite(sqlite3_context* context, int, sqlite3_value** arguments)
{
    FileCount& count = Count();
    std::lock_guard<std::mutex> lock(count.mutex);
    bool& counted = count.counted[sqlite3_context_db_handle(context)];
    // A write passes uncounted when counting is off, when this transaction already counted, or
    // when only deletions count and the trigger passed 0 (INSERT or UPDATE).
    if (!count.armed || counted || (count.deletionsOnly && sqlite3_value_int(arguments[0]) == 0)) {
        sqlite3_result_int(context, 0);
        return;
    }
    counted = true;
    ++count.writes;
    // With first 2 and last 3, write 1 answers 0, writes 2 and 3 answer 1, and write 4 answers 0.
    // A refused transaction rolls back, the rollback hook clears its flag, and its retry counts as
    // the next write.
    sqlite3_result_int(context, count.writes >= count.first && count.writes <= count.last ? 1 : 0);
}

void TransactionEnded(void* db)
{
    FileCount& count = Count();
    std::lock_guard<std::mutex> lock(count.mutex);
    count.counted[static_cast<sqlite3*>(db)] = false;
}

int Committed(void* db)
{
    TransactionEnded(db);
    // A commit hook that answers nonzero turns the commit into a rollback, so 0 lets it through.
    return 0;
}

int OnOpen(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // The file's triggers call this function, so a connection opened before CountInThisProcess has
    // no such function for them.
    sqlite3_create_function(db, "vq_counted_write", 1, SQLITE_UTF8, nullptr, CountedWrite, nullptr, nullptr);
    sqlite3_commit_hook(db, Committed, db);
    sqlite3_rollback_hook(db, TransactionEnded, db);
    return SQLITE_OK;
}

std::string FileTriggers()
{
    std::string sql;
    // Makes six BEFORE triggers. The DELETE ones pass 1 so deletionsOnly can tell them apart, and
    // a true WHEN makes RAISE(ABORT) fail the statement.
    for (const std::string table : kTables)
        for (const std::string change : {"INSERT", "UPDATE", "DELETE"})
            sql += "CREATE TRIGGER counted_" + change + "_" + table + " BEFORE " + change + " ON " + table +
                   " WHEN vq_counted_write(" + (change == "DELETE" ? "1" : "0") +
                   ") BEGIN SELECT RAISE(ABORT, 'constraint failed'); END;";
    return sql;
}

std::string ServerTriggers()
{
    // The transaction-local setting vq.counted_in holds the transaction id, so only the first row
    // change of a transaction takes a number. A refused_writes row with deletions set skips every
    // other change. nextval is not undone by a rollback, so refused writes stay counted, and error
    // code 23514 fails the transaction.
    std::string sql = "CREATE SEQUENCE vq_repository.counted_writes;"
                      "CREATE TABLE vq_repository.refused_writes(first bigint, last bigint, deletions boolean);"
                      "CREATE FUNCTION vq_repository.counted_write() RETURNS trigger LANGUAGE plpgsql"
                      " SECURITY DEFINER AS $$DECLARE n bigint; BEGIN"
                      " IF current_setting('vq.counted_in', true) = txid_current()::text THEN RETURN NULL; END IF;"
                      " IF TG_OP <> 'DELETE' AND EXISTS (SELECT 1 FROM vq_repository.refused_writes WHERE deletions)"
                      " THEN RETURN NULL; END IF;"
                      " PERFORM set_config('vq.counted_in', txid_current()::text, true);"
                      " n := nextval('vq_repository.counted_writes');"
                      " IF EXISTS (SELECT 1 FROM vq_repository.refused_writes WHERE n BETWEEN first AND last) THEN"
                      " RAISE EXCEPTION 'constraint failed' USING ERRCODE = '23514'; END IF;"
                      " RETURN NULL; END$$;";
    // The triggers run AFTER each row, so their RETURN NULL changes no row.
    for (const std::string table : kTables)
        sql += "CREATE TRIGGER counted_write AFTER INSERT OR UPDATE OR DELETE ON vq_repository." + table +
               " FOR EACH ROW EXECUTE FUNCTION vq_repository.counted_write();";
    return sql;
}

} // namespace

void CountedLockWrites::CountInThisProcess()
{
    // Connections of this process that are opened later load the extension, and so do those of
    // children forked after this call.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(OnOpen));
}

CountedLockWrites::CountedLockWrites(const std::string& repository) : m_repository(repository)
{
    // The triggers are made once, when the object is built.
    Run(PgTestServer::IsUri(repository) ? ServerTriggers() : FileTriggers());
}

CountedLockWrites::~CountedLockWrites()
{
    Disarm();
}

void CountedLockWrites::Arm(int first, int times, bool deletionsOnly)
{
    // For example, first 3 with times 2 gives last 4, and times 0 gives last -1, which no write
    // count reaches.
    const int last = times > 0 ? first + times - 1 : -1;
    if (PgTestServer::IsUri(m_repository)) {
        // After the restart the next nextval answers 1. The single refused_writes row holds the
        // range, and an empty table refuses nothing.
        Run("ALTER SEQUENCE vq_repository.counted_writes RESTART WITH 1; DELETE FROM vq_repository.refused_writes;"
            "INSERT INTO vq_repository.refused_writes VALUES(" + std::to_string(first) + ", " + std::to_string(last) +
            ", " + (deletionsOnly ? "true" : "false") + ")");
        return;
    }
    FileCount& count = Count();
    std::lock_guard<std::mutex> lock(count.mutex);
    count.armed = true;
    count.deletionsOnly = deletionsOnly;
    count.writes = 0;
    count.first = first;
    count.last = last;
}

int CountedLockWrites::Counted() const
{
    if (!PgTestServer::IsUri(m_repository)) {
        FileCount& count = Count();
        std::lock_guard<std::mutex> lock(count.mutex);
        return count.writes;
    }
    PGconn* server = PQconnectdb(m_repository.c_str());
    // Right after a restart is_called is false and last_value already shows 1, so 0 is read
    // instead.
    PGresult* result =
        PQexec(server, "SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM vq_repository.counted_writes");
    // A failed query gives -1, and the method throws.
    const int counted = PQresultStatus(result) == PGRES_TUPLES_OK ? std::stoi(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(server);
    if (counted < 0)
        throw std::runtime_error("cannot read the lock store's count");
    return counted;
}

void CountedLockWrites::Disarm()
{
    if (PgTestServer::IsUri(m_repository)) {
        try {
            // Emptying the table refuses nothing, but the sequence goes on counting.
            Run("DELETE FROM vq_repository.refused_writes");
        } catch (const std::exception&) {
            // The repository goes with the test.
        }
        return;
    }
    FileCount& count = Count();
    std::lock_guard<std::mutex> lock(count.mutex);
    count.armed = false;
    count.last = -1;
}

void CountedLockWrites::Run(const std::string& sql) const
{
    if (PgTestServer::IsUri(m_repository)) {
        PgTestServer::Instance().Run(PgTestServer::DatabaseOf(m_repository), sql);
        return;
    }
    sqlite3* db = nullptr;
    // The file store is the repository's name with "-locks" appended. The busy timeout waits out
    // other connections' write locks, and a failed open can leave db null.
    const bool done = sqlite3_open((m_repository + "-locks").c_str(), &db) == SQLITE_OK &&
                      sqlite3_busy_timeout(db, kBusyFileWaitMilliseconds) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message is taken before the connection closes, because it lives with the connection.
    const std::string error = db ? sqlite3_errmsg(db) : "no memory";
    sqlite3_close(db);
    if (!done)
        throw std::runtime_error("cannot arm the lock file: " + error);
}

} // namespace vqtest
