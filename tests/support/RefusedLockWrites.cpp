/*
 * Makes a repository's lock-table writes fail for as long as the object lives, in one of two ways.
 * When `held`, a second connection holds the lock store's write lock, so other writers wait and
 * then fail. Otherwise triggers abort the refused kinds of statement with a disk-full error. The
 * destructor undoes whichever of these the constructor did. Run sends each script either to the
 * test server's database, when the repository is a server URI, or to the "-locks" SQLite file
 * beside a repository file. The refused statement kinds are fixed at construction, and both
 * constructor and destructor build the same trigger names from them.
 */
#include "support/RefusedLockWrites.h"

#include "support/BusyFile.h"
#include "support/PgTestServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

namespace vqtest {

namespace {

// The SQLite lock tables live in a file beside the repository, named by appending "-locks":
// "/tmp/a.vqr" gives "/tmp/a.vqr-locks".
std::string LockFileOf(const std::string& repository) { return repository + "-locks"; }

// Every write that gives a lock back, ends a session or lifts a hold deletes or updates a row of
// these.
constexpr const char* kTables[] = {"px_lock", "px_persistent_lock"};

// Any value other than Deletes or EveryWrite refuses DELETE and UPDATE but lets INSERT through.
std::vector<std::string> ChangesRefused(RefusedLockWrites::Refusing refusing)
{
    switch (refusing) {
    case RefusedLockWrites::Refusing::Deletes:
        return {"DELETE"};
    case RefusedLockWrites::Refusing::EveryWrite:
        return {"DELETE", "UPDATE", "INSERT"};
    default:
        return {"DELETE", "UPDATE"};
    }
}

} // namespace

// The connection holding the store's write lock.
struct RefusedLockWrites::Holder {
    // At most one of these is set, and only when the lock is held; both null means triggers were
    // installed, which is how the destructor tells the cases apart.
    sqlite3* file = nullptr;
    PGconn* server = nullptr;
};

RefusedLockWrites::RefusedLockWrites(const std::string& repository, bool held, Refusing refusing)
    : m_repository(repository), m_changes(ChangesRefused(refusing)), m_holder(std::make_unique<Holder>())
{
    // The advisory lock is transaction-scoped, so it lasts until the COMMIT in the destructor.
    if (held && PgTestServer::IsUri(repository)) {
        m_holder->server = PQconnectdb(repository.c_str());
        PQclear(PQexec(m_holder->server, "BEGIN; SELECT pg_advisory_xact_lock(29871, 2)"));
        // A failed BEGIN or lock leaves the connection outside a transaction, so checking the
        // status covers both statements.
        if (PQtransactionStatus(m_holder->server) != PQTRANS_INTRANS)
            throw std::runtime_error("cannot hold the lock tables");
        return;
    }
    if (held) {
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so writers on other connections wait
        // out their busy timeout and then fail, while readers go on.
        if (sqlite3_open(LockFileOf(repository).c_str(), &m_holder->file) != SQLITE_OK ||
            sqlite3_busy_timeout(m_holder->file, kBusyFileWaitMilliseconds) != SQLITE_OK ||
            sqlite3_exec(m_holder->file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot hold the lock file");
        return;
    }
    std::string onFile;
    // Both tables' triggers call this one function.
    std::string onServer = "CREATE FUNCTION vq_repository.disk_full() RETURNS trigger LANGUAGE plpgsql AS"
                           " $$BEGIN RAISE EXCEPTION 'could not extend file' USING ERRCODE = '53100'; END$$;";
    // SQLite takes one trigger per kind of change, named full_<KIND>_<table>, while PostgreSQL
    // takes one trigger per table with the kinds joined by OR; for DELETE and UPDATE on px_lock
    // this gives full_DELETE_px_lock, full_UPDATE_px_lock and "BEFORE DELETE OR UPDATE ON
    // vq_repository.px_lock".
    for (const std::string table : kTables) {
        std::string changes;
        for (const std::string& change : m_changes) {
            onFile += "CREATE TRIGGER full_" + change + "_" + table + " BEFORE " + change + " ON " + table +
                      " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
            changes += (changes.empty() ? "" : " OR ") + change;
        }
        onServer += "CREATE TRIGGER disk_full BEFORE " + changes + " ON vq_repository." + table +
                    " FOR EACH ROW EXECUTE FUNCTION vq_repository.disk_full();";
    }
    // Both scripts are built, but Run executes only the one matching the repository's kind.
    Run(onFile, onServer);
}

RefusedLockWrites::~RefusedLockWrites()
{
    if (m_holder->file) {
        // Committing ends the held transaction, which releases the write lock.
        sqlite3_exec(m_holder->file, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_holder->file);
        return;
    }
    if (m_holder->server) {
        PQclear(PQexec(m_holder->server, "COMMIT"));
        PQfinish(m_holder->server);
        return;
    }
    std::string onFile;
    std::string onServer;
    for (const std::string table : kTables) {
        for (const std::string& change : m_changes)
            onFile += "DROP TRIGGER full_" + change + "_" + table + ";";
        onServer += "DROP TRIGGER disk_full ON vq_repository." + table + ";";
    }
    try {
        // The function is dropped after the triggers, because PostgreSQL refuses to drop a
        // function that triggers still use; failures are swallowed so the destructor never throws.
        Run(onFile, onServer + "DROP FUNCTION vq_repository.disk_full()");
    } catch (const std::exception&) {
        // The repository goes with the test.
    }
}

// Each call opens its own connection to the lock file and closes it again.
void RefusedLockWrites::Run(const std::string& onFile, const std::string& onServer) const
{
    if (PgTestServer::IsUri(m_repository)) {
        PgTestServer::Instance().Run(PgTestServer::DatabaseOf(m_repository), onServer);
        return;
    }
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(LockFileOf(m_repository).c_str(), &db) == SQLITE_OK &&
                      sqlite3_busy_timeout(db, kBusyFileWaitMilliseconds) == SQLITE_OK &&
                      sqlite3_exec(db, onFile.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message is read before closing; when sqlite3_open cannot allocate a handle, db stays
    // null and there is no message to read.
    const std::string error = db ? sqlite3_errmsg(db) : "no memory";
    sqlite3_close(db);
    if (!done)
        throw std::runtime_error("cannot arm the lock file: " + error);
}

} // namespace vqtest
