/*
 * Writes and removes hand-placed persistent locks straight in the lock store's SQL, in the way an
 * earlier build did, with or without a manual identity. RunOnLockStore sends the SQL to the server
 * or to the lock file. LockByHand gives each identity from a counter that starts above
 * kIdentitiesBefore and records it in m_placed, so TakeBackByHand removes only that hold of this
 * user.
 */
#include "support/EarlierBuildUser.h"

#include "support/BusyFile.h"
#include "support/PgTestServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <ctime>
#include <utility>

namespace vqtest {

namespace {

// Identities no object or hold of a test's repository has: that build drew them from the object ids.
constexpr std::int64_t kIdentitiesBefore = 4000000000;

bool RunOnServer(const std::string& uri, const std::string& sql)
{
    PGconn* server = PQconnectdb(uri.c_str());
    // The search path lets the shared SQL name the tables without their schema; PQexec answers
    // with the result of the last statement.
    PGresult* result = PQexec(server, ("SET search_path TO vq_repository; " + sql).c_str());
    const bool taken = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    PQfinish(server);
    return taken;
}

bool RunOnFile(const std::string& repository, const std::string& sql)
{
    // BEGIN IMMEDIATE takes the file's write lock at the start. When a statement fails, exec stops
    // before COMMIT.
    sqlite3* file = nullptr;
    // Closed with its transaction open, the file rolls it back.
    const bool taken = sqlite3_open((repository + "-locks").c_str(), &file) == SQLITE_OK &&
                       sqlite3_busy_timeout(file, kBusyFileWaitMilliseconds) == SQLITE_OK &&
                       sqlite3_exec(file, ("BEGIN IMMEDIATE;" + sql + ";COMMIT").c_str(), nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
    sqlite3_close(file);
    return taken;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

} // namespace

bool RunOnLockStore(const std::string& repository, const std::string& sql)
{
    return PgTestServer::IsUri(repository) ? RunOnServer(repository, sql) : RunOnFile(repository, sql);
}

EarlierBuildUser::EarlierBuildUser(std::string repository, std::string userCode, Build build)
    : m_repository(std::move(repository)), m_userCode(std::move(userCode)), m_build(build),
      m_lastIdentity(kIdentitiesBefore)
{
}

bool EarlierBuildUser::LockByHand(std::int64_t oid)
{
    // On an oid that is already locked, the upsert adds 1 to holds and to manual_holds. Because
    // the new row's manual_holds is 1, the existing hold_id is kept.
    const std::string placed = "INSERT INTO px_persistent_lock(oid, user_code, locked, holds, manual_holds, hold_id";
    const std::string values = " VALUES(" + std::to_string(oid) + ", " + Quoted(m_userCode) + ", " +
                               std::to_string(std::time(nullptr)) + ", 1, 1, 0";
    const std::string onConflict =
        " ON CONFLICT(oid) DO UPDATE SET holds = px_persistent_lock.holds + excluded.holds,"
        " manual_holds = px_persistent_lock.manual_holds + excluded.manual_holds, hold_id = CASE WHEN"
        " excluded.manual_holds = 0 THEN excluded.hold_id ELSE px_persistent_lock.hold_id END";
    if (m_build == Build::WithoutManualIdentity)
        return RunOnLockStore(m_repository, placed + ")" + values + ")" + onConflict);
    // The first identity is 4000000001.
    const std::int64_t identity = ++m_lastIdentity;
    // The same CASE sets manual_id to the new identity, because excluded.manual_holds is 1.
    if (!RunOnLockStore(m_repository, placed + ", manual_id)" + values + ", " + std::to_string(identity) + ")" +
                                          onConflict +
                                          ", manual_id = CASE WHEN excluded.manual_holds = 0 THEN"
                                          " px_persistent_lock.manual_id ELSE excluded.manual_id END"))
        return false;
    // An identity is recorded only once the store has taken it.
    m_placed[oid] = identity;
    return true;
}

// With no condition, a hand hold of any user comes off.
bool EarlierBuildUser::UnlockByHand(std::int64_t oid) const { return RunOnLockStore(m_repository, Removal(oid, "")); }

bool EarlierBuildUser::TakeBackByHand(std::int64_t oid) const
{
    std::string condition = " AND user_code = " + Quoted(m_userCode);
    const auto placed = m_placed.find(oid);
    // Without a recorded identity, matching the user is enough.
    if (placed != m_placed.end())
        condition += " AND manual_id = " + std::to_string(placed->second);
    return RunOnLockStore(m_repository, Removal(oid, condition));
}

std::string EarlierBuildUser::Removal(std::int64_t oid, const std::string& condition) const
{
    const std::string object = std::to_string(oid);
    // NamingManualIdentity also names manual_id, through a CASE whose condition always holds, and
    // sets it to 0.
    const char* const identity =
        m_build == Build::NamingManualIdentity ? ", manual_id = CASE WHEN 1 > 0 THEN 0 ELSE manual_id END" : "";
    // Only rows with a hand hold are decremented, and rows left with no holds are deleted. For
    // example, holds 2 and manual_holds 1 become 1 and 0, and the row stays.
    return std::string("UPDATE px_persistent_lock SET holds = holds - 1, manual_holds = manual_holds - 1") +
           identity + " WHERE oid = " + object + " AND manual_holds > 0" + condition +
           ";DELETE FROM px_persistent_lock WHERE oid = " + object + " AND holds <= 0";
}

} // namespace vqtest
