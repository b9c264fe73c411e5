/*
 * Reads the locks one session holds in a repository, as rows "oid:kindxholds" ordered by oid then
 * kind and joined by single spaces. For a postgres URI the rows come from the server's
 * vq_repository.px_lock table; for anything else they come from a SQLite file beside the
 * repository. SessionWriteLocks parses that string, so both depend on its format.
 */
#include "support/SessionLockRows.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <sstream>

namespace vqtest {

std::string SessionLockRows(const std::string& repository, std::int64_t session)
{
    const std::string id = std::to_string(session);
    std::string rows;
    // Either URI prefix selects the server. Any other string is taken as a path, and the lock
    // store is that path with "-locks" appended.
    if (repository.starts_with("postgresql://") || repository.starts_with("postgres://")) {
        PGconn* server = PQconnectdb(repository.c_str());
        // string_agg folds all rows into one value, so the query yields at most one row; rows
        // stays empty when it yields none.
        PGresult* result = PQexec(server, ("SELECT string_agg(oid || ':' || kind || 'x' || holds, ' '"
                                           " ORDER BY oid, kind) FROM vq_repository.px_lock WHERE session = " +
                                           id).c_str());
        if (PQntuples(result) == 1)
            rows = PQgetvalue(result, 0, 0);
        PQclear(result);
        PQfinish(server);
        return rows;
    }
    sqlite3* file = nullptr;
    if (sqlite3_open_v2((repository + "-locks").c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const std::string query =
            "SELECT oid || ':' || kind || 'x' || holds FROM px_lock WHERE session = " + id + " ORDER BY oid, kind";
        sqlite3_exec(
            file, query.c_str(),
            [](void* all, int, char** values, char**) {
                std::string& text = *static_cast<std::string*>(all);
                text += (text.empty() ? "" : " ") + std::string(values[0]);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(file);
    return rows;
}

int SessionWriteLocks(const std::string& repository, std::int64_t session)
{
    std::istringstream rows(SessionLockRows(repository, session));
    int writes = 0;
    // The ":4x" match pins the kind to exactly 4, since the colon comes before the kind and the x
    // after it. So "12:4x1" counts, while "-3:4x1" (leading minus) and "12:2x1" do not.
    for (std::string row; rows >> row;)
        if (row[0] != '-' && row.find(":4x") != std::string::npos)
            ++writes;
    return writes;
}

} // namespace vqtest
