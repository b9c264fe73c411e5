/*
 * Runs one throwaway PostgreSQL server per test program. The constructor picks the newest
 * installed binaries, stops and removes servers whose owning program has died, makes a folder
 * named with this process's pid, chooses the user, and then runs initdb and starts the server.
 * Databases are named by a counter, and each kind is copied from a template that is built once.
 * The destructor stops the server and removes the folder only in the process that owns it. The
 * libpq helpers keep connections and results in unique_ptr and throw when either fails.
 */
#include "support/PgTestServer.h"

#include <libpq-fe.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vqtest {

namespace {

namespace fs = std::filesystem;

// The newest installed server's programs; empty when none is installed.
std::string ServerBinaries()
{
    std::string best;
    std::error_code error;
    // The error_code form yields no entries when the folder is missing, and then the server cannot
    // start.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        std::string bin = entry.path().string() + "/bin";
        // Versions are compared as numbers, so 16 wins over 9; the version is the parent folder of
        // best.
        if (fs::exists(bin + "/initdb") && fs::exists(bin + "/pg_ctl") &&
            (best.empty() || std::stoi(entry.path().filename()) > std::stoi(fs::path(best).parent_path().filename())))
            best = bin;
    }
    return best;
}

// A server folder is /tmp/pgtest-<pid of the test program>-XXXXXX; answers the pid, or 0.
pid_t OwnerOf(const std::string& folderName)
{
    const std::string prefix = "pgtest-";
    // rfind at position 0 tests that the name starts with the prefix.
    if (folderName.rfind(prefix, 0) != 0)
        return 0;
    std::size_t dash = folderName.find('-', prefix.size());
    if (dash == std::string::npos)
        return 0;
    try {
        // For example, "pgtest-1234-ab12cd" gives 1234, and a part that is not a number gives 0.
        return static_cast<pid_t>(std::stol(folderName.substr(prefix.size(), dash - prefix.size())));
    } catch (const std::exception&) {
        return 0;
    }
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

PgTestServer& PgTestServer::Instance()
{
    // Built at the first Instance call and destroyed at program exit. If the constructor throws,
    // the next call tries again.
    static PgTestServer server;
    return server;
}

PgTestServer::PgTestServer()
{
    m_binaries = ServerBinaries();
    if (m_binaries.empty())
        throw std::runtime_error("cannot start the test's PostgreSQL server: no server is installed under "
                                 "/usr/lib/postgresql (scripts/setup installs it)");
    RemoveAbandonedServers();
    std::string pattern = "/tmp/pgtest-" + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp replaces XXXXXX in place, so pattern becomes the folder's name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot start the test's PostgreSQL server: cannot make a temporary folder");
    m_folder = pattern;
    m_asPostgres = geteuid() == 0;
    if (m_asPostgres) {
        // A server refuses to run as root: the folder is handed to the postgres user.
        passwd* postgres = getpwnam("postgres");
        if (!postgres || chown(m_folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
            throw std::runtime_error("cannot start the test's PostgreSQL server as root: there is no postgres user");
        m_user = "postgres";
    } else {
        passwd* self = getpwuid(geteuid());
        // Without a passwd entry the user is empty.
        m_user = self ? self->pw_name : "";
    }
    Start();
}

PgTestServer::~PgTestServer()
{
    // A child that forked from the test program and ends as a process ends leaves the server to it.
    if (OwnerOf(fs::path(m_folder).filename().string()) != getpid())
        return;
    if (m_started) {
        try {
            RunProgram("pg_ctl", "-D " + m_folder + "/data -m immediate -w stop");
        } catch (const std::exception&) {
            // The folder goes anyway; a server left running has lost its files.
        }
    }
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void PgTestServer::RemoveAbandonedServers() const
{
    // A test program that was killed left its server running: it is stopped with its folder.
    std::error_code error;
    std::vector<fs::path> abandoned;
    for (const auto& entry : fs::directory_iterator("/tmp", error)) {
        pid_t owner = OwnerOf(entry.path().filename().string());
        // ESRCH means no such process. A pid that is alive under another user answers EPERM, and
        // its server is kept; this program's own pid is alive, so its folder is kept too.
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH)
            abandoned.push_back(entry.path());
    }
    for (const fs::path& folder : abandoned) {
        std::string stop = m_binaries + "/pg_ctl -D " + folder.string() + "/data -m immediate -w stop";
        if (geteuid() == 0)
            stop = "runuser -u postgres -- " + stop;
        stop += " > /dev/null 2>&1";
        // When the shell could not run, the folder is kept; once the command ran, the folder is
        // removed whatever pg_ctl answered.
        if (std::system(stop.c_str()) == -1)
            continue;
        fs::remove_all(folder, error);
    }
}

void PgTestServer::RunProgram(const std::string& program, const std::string& arguments) const
{
    // Each program's output goes to its own log, which is overwritten on each run and read back
    // into the error.
    std::string log = m_folder + "/" + program + ".log";
    std::string command = m_binaries + "/" + program + " " + arguments;
    if (m_asPostgres)
        command = "runuser -u postgres -- " + command;
    command += " > " + log + " 2>&1";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot start the test's PostgreSQL server: " + program + " failed:\n" +
                                 FileText(log));
}

void PgTestServer::Start()
{
    // Trust login under m_user lets Uri connect with no password; the C locale and no syncing keep
    // the cluster cheap.
    RunProgram("initdb", "-D " + m_folder + "/data -A trust -U " + m_user + " --no-sync -E UTF8 --locale=C");
    // The socket goes in the folder (-k), no TCP address is opened, durability is off, and -w
    // waits up to 60 seconds for the server to be ready.
    RunProgram("pg_ctl", "-D " + m_folder + "/data -l " + m_folder + "/server.log -w -t 60 -o \"-k " + m_folder +
                             " -c listen_addresses='' -c fsync=off -c synchronous_commit=off"
                             " -c full_page_writes=off\" start");
    // Set only after both programs have succeeded, so the destructor stops only a server that
    // started.
    m_started = true;
}

void PgTestServer::Restart()
{
    RunProgram("pg_ctl", "-D " + m_folder + "/data -l " + m_folder + "/server.log -m fast -w -t 60 restart");
}

std::string PgTestServer::Uri(const std::string& database) const
{
    return "postgresql:///" + database + "?host=" + m_folder + "&user=" + m_user;
}

std::string PgTestServer::DatabaseOf(const std::string& uri)
{
    // The 4 skips ":///", so the URI above gives "test3".
    const std::size_t start = uri.find(":///") + 4;
    return uri.substr(start, uri.find('?') - start);
}

namespace {

using Connection = std::unique_ptr<PGconn, void (*)(PGconn*)>;
using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

Connection Connected(const std::string& uri)
{
    // PQconnectdb answers an object even when the connection fails, so PQfinish frees it on the
    // throw too.
    Connection connection(PQconnectdb(uri.c_str()), PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot reach the test's PostgreSQL server: " +
                                 std::string(PQerrorMessage(connection.get())));
    return connection;
}

Result Ran(PGconn* connection, const std::string& sql)
{
    Result result(PQexec(connection, sql.c_str()), PQclear);
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("the test's PostgreSQL server refused " + sql + ": " + PQerrorMessage(connection));
    return result;
}

std::int64_t NumberOf(PGconn* connection, const std::string& sql)
{
    const Result result = Ran(connection, sql);
    // A query that answers no row gives 0.
    return PQntuples(result.get()) ? std::atoll(PQgetvalue(result.get(), 0, 0)) : 0;
}

} // namespace

void PgTestServer::Run(const std::string& database, const std::string& sql) const
{
    // Each call opens its own connection and closes it on return.
    Ran(Connected(Uri(database)).get(), sql);
}

std::int64_t PgTestServer::NumberOnceAlone(const std::string& database, const std::string& sql) const
{
    const Connection connection = Connected(Uri(database));
    // Polls until no other client backend is connected to this database.
    while (NumberOf(connection.get(), "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                      " AND backend_type = 'client backend' AND pid <> pg_backend_pid()") > 0) {
    }
    return NumberOf(connection.get(), sql);
}

std::string PgTestServer::NewDatabase()
{
    std::string name = "test" + std::to_string(++m_databases);
    Run("postgres", "CREATE DATABASE " + name + " STRATEGY FILE_COPY");
    return Uri(name);
}

std::string PgTestServer::NewDatabaseOf(const std::string& kind,
                                        const std::function<void(const std::string& uri)>& build)
{
    auto found = m_templates.find(kind);
    if (found == m_templates.end()) {
        // Named by the process too: a forked child that builds a kind of its own must not
        // take a name its parent's server already has.
        const std::string name =
            "template_" + std::to_string(getpid()) + "_" + std::to_string(m_templates.size() + 1);
        Run("postgres", "CREATE DATABASE " + name + " STRATEGY FILE_COPY");
        build(Uri(name));
        // A copy needs its template to itself; what the build left connected goes.
        Run("postgres", "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '" + name + "'");
        found = m_templates.emplace(kind, name).first;
    }
    const std::string name = "test" + std::to_string(++m_databases);
    // Every database of the kind is a file copy of its template.
    Run("postgres", "CREATE DATABASE " + name + " TEMPLATE " + found->second + " STRATEGY FILE_COPY");
    return Uri(name);
}

void PgTestServer::EndDataConnections(const std::string& uri) const
{
    // Keeps this connection and the backends that hold a granted advisory lock with objsubid 1,
    // which is a lock taken with one bigint key, and ends every other backend of the database.
    Run(DatabaseOf(uri), "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity"
                         " WHERE datname = current_database() AND pid <> pg_backend_pid()"
                         " AND pid NOT IN (SELECT pid FROM pg_locks WHERE locktype = 'advisory'"
                         " AND objsubid = 1 AND granted)");
}

} // namespace vqtest
