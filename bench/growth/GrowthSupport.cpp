/*
 * Gives the growth benchmarks their shared machinery. Repositories are built once per process and
 * cached in function-local maps, either as files in one kept folder or as fresh databases on the
 * PostgreSQL test server. Short-lived libpq connections read a single number or run a command, and
 * /proc readings measure the process's memory. One session at a time is kept on the lazily started
 * module and is reopened only when the repository changes. GrowthReporter stores each successful
 * iteration's adjusted times by family and size, and Finalize prints the ratio between
 * neighbouring sizes; main runs everything through it and then ends the module.
 */
#include "GrowthSupport.h"

#include "support/BenchSession.h"
#include "support/PgTestServer.h"

#include "repo/RepoFile.h"
#include "repo/RepoReader.h"
#include "repo/RepoSample.h"
#include "shell/VqsModuleStartup.h"
#include "shell/VqsSysApp.h"

#include <libpq-fe.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace vqgrowth {

namespace fs = std::filesystem;

namespace {

fs::path Folder()
{
    // Computed once per process; every file repository and the work copy live under this folder.
    static const fs::path folder = vqbench::KeptFolder("vq_growth_bench");
    return folder;
}

bool g_started = false;

VqsSysApp& StartedModule()
{
    // The lambda runs on the first call only, so the module starts once; g_started lets EndModule
    // end it only if it was ever started.
    static VqsSysApp& app = []() -> VqsSysApp& {
        g_started = true;
        vqbench::StartModuleIn(Folder());
        return *VqsGetApp();
    }();
    return app;
}

// Repository of the open session, empty when none; OpenSession compares against it to skip
// reopening the same one.
std::string g_open;

} // namespace

std::string FileRepository(const std::string& name, const std::string& json)
{
    return vqbench::KeptRepository(Folder() / (name + ".vqr"), [&] { return vqrepo::ReadDescription(json); });
}

std::string FreshCopy(const std::string& source)
{
    // Every copy targets the same work.vqr path in the kept folder.
    return vqbench::FreshCopy(source, Folder() / "work.vqr");
}

std::string ServerRepository(const std::string& json)
{
    const std::string uri = vqtest::PgTestServer::Instance().NewDatabase();
    vqrepo::CreateRepositoryFile(uri, vqrepo::ReadDescription(json));
    return uri;
}

std::string ServerCopy(const std::string& uri)
{
    static int copies = 0;
    const std::size_t start = uri.find(":///") + 4;
    const std::string source = uri.substr(start, uri.find('?') - start);
    const std::string copy = "copy" + std::to_string(++copies);
    // PostgreSQL refuses to copy a template database that has other connections, hence no session
    // may be open on the source; names run copy1, copy2, … across the run.
    vqtest::PgTestServer::Instance().Run("postgres",
                                         "CREATE DATABASE " + copy + " TEMPLATE " + source + " STRATEGY FILE_COPY");
    return vqtest::PgTestServer::Instance().Uri(copy);
}

std::string KeptServerRepository(const std::string& name, const std::string& json)
{
    // Cached per name for the run; later calls with the same name ignore json and return the first
    // database.
    static std::map<std::string, std::string> made;
    std::string& uri = made[name];
    if (uri.empty())
        uri = ServerRepository(json);
    return uri;
}

namespace {

// A connection of its own to the repository's database; throws when it cannot be made.
std::unique_ptr<PGconn, void (*)(PGconn*)> Connected(const std::string& uri)
{
    // PQconnectdb returns an object even on failure, so it is owned before the status check and
    // PQfinish still frees it when the throw unwinds.
    std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(uri.c_str()), PQfinish);
    if (PQstatus(db.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(db.get()));
    return db;
}

// The number the query answers.
std::int64_t NumberOf(PGconn* db, const char* sql)
{
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(db, sql), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("the server cannot answer ") + sql);
    // Only the first column of the first row is read; atoll turns a NULL (empty string) or
    // non-numeric value into 0.
    return std::atoll(PQgetvalue(result.get(), 0, 0));
}

} // namespace

std::int64_t ServerTransactions(const std::string& uri)
{
    // txid_current gives this query's own transaction an id if it has none, so each call itself
    // consumes one.
    return NumberOf(Connected(uri).get(), "SELECT txid_current()");
}

std::int64_t NumberOf(const std::string& uri, const char* sql) { return NumberOf(Connected(uri).get(), sql); }

std::int64_t NumberOnceAlone(const std::string& uri, const char* sql)
{
    const auto db = Connected(uri);
    // Polls every 5 ms with no timeout until no other backend is connected to this database, so
    // other connections' statistics have reached the views; a lingering session blocks here
    // indefinitely.
    while (NumberOf(db.get(), "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                              " AND pid <> pg_backend_pid()") > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return NumberOf(db.get(), sql);
}

std::int64_t ServerBuffers(const std::string& uri)
{
    return NumberOnceAlone(uri, "SELECT blks_hit + blks_read FROM pg_stat_database WHERE datname = current_database()");
}

std::int64_t MemberRowsReadThrough(const std::string& uri)
{
    // seq_tup_read counts rows fetched by sequential scans of px_member only.
    return NumberOnceAlone(uri, "SELECT seq_tup_read FROM pg_stat_user_tables"
                                " WHERE schemaname = 'vq_repository' AND relname = 'px_member'");
}

namespace {

void Execute(PGconn* db, const std::string& sql)
{
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(db, sql.c_str()), PQclear);
    // With several statements in one string, PQexec runs them as one transaction and reports the
    // last result, which must be a command returning no rows; an earlier failure stops the rest.
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("the server cannot run " + sql);
}

} // namespace

void Analyze(const std::string& uri) { Execute(Connected(uri).get(), "ANALYZE"); }

void Vacuum(const std::string& uri) { Execute(Connected(uri).get(), "VACUUM"); }

void TakeEarlierBuildsStatistics(const std::string& uri)
{
    // Clears n_distinct overrides, adds four times px_member's current rows under owner 0 (1,000
    // rows gives 4,000 more, member -1 to -4000), analyzes with owner forced to three distinct
    // values, then drops that override while the gathered statistics stay.
    Execute(Connected(uri).get(),
            "SET search_path TO vq_repository;"
            "ALTER TABLE px_member ALTER COLUMN owner RESET (n_distinct), ALTER COLUMN member RESET (n_distinct);"
            "ALTER TABLE px_attribute ALTER COLUMN oid RESET (n_distinct);"
            "ALTER TABLE px_lock ALTER COLUMN oid RESET (n_distinct), ALTER COLUMN session RESET (n_distinct);"
            "ALTER TABLE px_lock_wait ALTER COLUMN oid RESET (n_distinct), ALTER COLUMN session RESET (n_distinct);"
            "INSERT INTO px_member SELECT 0, 'kept', g, -g, false"
            " FROM generate_series(1, 4 * (SELECT count(*) FROM px_member)) g;"
            "ALTER TABLE px_member ALTER COLUMN owner SET (n_distinct = 3);"
            "ANALYZE;"
            "ALTER TABLE px_member ALTER COLUMN owner RESET (n_distinct)");
}

void AnalyzeWhileAnotherSessionHoldsLocks(const std::string& uri, int locks)
{
    // Ids run from 100000000 to 100000000 + locks - 1, so locks = 3 gives three rows per lock
    // table, all for session 999999.
    const std::string objects = " FROM generate_series(100000000, " + std::to_string(100000000 + locks - 1) + ") g";
    Execute(Connected(uri).get(), "SET search_path TO vq_repository;"
                                  "INSERT INTO px_lock SELECT g, 999999, 1, 1" + objects + ";"
                                  "INSERT INTO px_lock_wait(oid, session, kind) SELECT g, 999999, 4" + objects + ";"
                                  "INSERT INTO px_persistent_lock SELECT g, 'carol/dev', 0, 1, 1" + objects + ";"
                                  "ANALYZE");
}

namespace {

// A line of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
std::int64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Prefix test: rfind from position 0 matches only a line starting with field; the kB
        // number after it becomes bytes.
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + field.size()) * 1024;
    }
    throw std::runtime_error("/proc/self/status has no " + field);
}

} // namespace

std::int64_t ResidentMemory()
{
    // Returns freed heap pages to the system first, so memory still reserved by earlier steps does
    // not inflate the reading.
    malloc_trim(0);
    return StatusBytes("VmRSS:");
}

std::int64_t PeakMemoryRise(const std::function<void()>& step)
{
    const std::int64_t before = ResidentMemory();
    // Writing 5 sets the peak resident size back to the present one.
    std::ofstream("/proc/self/clear_refs") << "5";
    step();
    // Peak resident size during the step minus the trimmed size measured before it.
    return StatusBytes("VmHWM:") - before;
}

VqsSysApp& OpenSession(const std::string& repository)
{
    VqsSysApp& app = StartedModule();
    // Same repository: the open session is reused without reopening.
    if (g_open == repository)
        return app;
    CloseSession();
    if (!app.OpenSession(repository.c_str(), "BENCH/USER", nullptr))
        throw std::runtime_error("the benchmark cannot open its session on " + repository);
    // Recorded only after a successful open, so a failure leaves no session marked open.
    g_open = repository;
    return app;
}

void CloseSession()
{
    if (g_open.empty())
        return;
    // g_open is set only after OpenSession has started the module, so this call does not start it
    // anew.
    StartedModule().CloseSession();
    g_open.clear();
}

void EndModule()
{
    CloseSession();
    // Skips ending a module that never started.
    if (g_started)
        VqsEndModule();
}

std::string KeptRepository(const std::string& name, const std::string& json, bool server)
{
    return server ? KeptServerRepository(name, json) : FileRepository(name, json);
}

std::string KeptDescribedRepository(const std::string& name, const std::function<vqrepo::RepoDescription()>& describe,
                                    bool server)
{
    // Keyed by name and target, so a file and a server repository of the same name coexist;
    // describe runs only on the first build.
    static std::map<std::pair<std::string, bool>, std::string> made;
    std::string& repository = made[{name, server}];
    if (!repository.empty())
        return repository;
    if (server) {
        repository = vqtest::PgTestServer::Instance().NewDatabase();
        vqrepo::CreateRepositoryFile(repository, describe());
    } else {
        repository = vqbench::KeptRepository(Folder() / (name + ".vqr"), describe);
    }
    return repository;
}

namespace {

std::string ScaledSample(const vqrepo::SampleScale& scale, bool server, const std::string& fileName)
{
    static std::map<std::pair<std::string, bool>, std::string> made;
    // Server databases are cached under the file name too, though they get their own database
    // names.
    std::string& repository = made[{fileName, server}];
    if (!repository.empty())
        return repository;
    if (server) {
        repository = vqtest::PgTestServer::Instance().NewDatabase();
        vqrepo::CreateRepositoryFile(repository, vqrepo::SampleDescription(scale));
    } else {
        repository = vqbench::KeptSampleRepository(Folder() / fileName, scale);
    }
    return repository;
}

} // namespace

std::string SampleSystems(int systems, bool server)
{
    constexpr int kSegments = 10;
    // Integer division: 25 systems gives 2 per segment over 10 segments, while the file name keeps
    // 25.
    return ScaledSample({systems / kSegments, kSegments, 0}, server,
                        "sample-systems-" + std::to_string(systems) + ".vqr");
}

std::string SampleSystemsOver(int segments, int systems, bool server)
{
    return ScaledSample({systems / segments, segments, 0}, server,
                        "sample-systems-" + std::to_string(systems) + "-over-" + std::to_string(segments) + ".vqr");
}

std::string OneSegmentSystems(int systems, bool server)
{
    return ScaledSample({systems, 1, 10}, server, "one-segment-" + std::to_string(systems) + ".vqr");
}

std::string SampleSystemAt(int systems, int place)
{
    std::vector<std::string> names;
    for (int index = 1; index <= systems; ++index)
        names.push_back("Sample system " + std::to_string(index));
    // String order, not numeric: with 12 systems the order is 1, 10, 11, 12, 2, … so place 2 is
    // "Sample system 10"; at() throws for a place outside 1..systems.
    std::sort(names.begin(), names.end());
    return names.at(static_cast<std::size_t>(place - 1));
}

std::string ReportElements(int reports)
{
    std::string elements;
    for (int index = 0; index < reports; ++index)
        elements += std::string(index ? "," : "") + R"({"class": "PxLSEReport", "name": ")" + Numbered("R", index) +
                    "\"}";
    return elements;
}

std::string ReportAliases(int reports)
{
    std::string aliases;
    for (int index = 0; index < reports; ++index)
        aliases += std::string(index ? "," : "") + R"({"report": ")" + Numbered("R", index) + "\"}";
    return aliases;
}

std::string IspecElements(int ispecs)
{
    std::string elements;
    for (int index = 0; index < ispecs; ++index)
        elements += std::string(index ? "," : "") + R"({"class": "PxLSEIspec", "name": ")" + Numbered("I", index) +
                    R"(", "usage": "B"})";
    return elements;
}

std::string IspecNames(int ispecs)
{
    std::string names;
    for (int index = 0; index < ispecs; ++index)
        names += std::string(index ? "," : "") + "\"" + Numbered("I", index) + "\"";
    return names;
}

std::string OneSystemDescription(const std::string& elements, const std::string& systemEntries)
{
    // systemEntries is appended after optionSets inside SYS1's object, with a leading comma only
    // when non-empty.
    return R"({"businessSegments": [{"name": "BIG", "elements": [)" + elements + R"(]}],
               "hosts": [{"name": "NTHOST", "hostType": 0, "port": 21}],
               "systems": [{"name": "SYS1", "businessSegments": ["BIG"],
                            "optionSets": [{"name": "NTGEN", "hostType": 0, "host": "NTHOST"}])" +
           (systemEntries.empty() ? "" : ", " + systemEntries) + "}]}";
}

std::string GroupsAndBundlesDescription(int members)
{
    constexpr int kGroups = 10;
    const std::string elements = ReportElements(members) + "," + IspecElements(members);
    const std::string aliases = ReportAliases(members);
    const std::string ispecs = IspecNames(members);
    std::string groups;
    std::string bundles;
    // Each of the ten groups lists every alias and each bundle every Ispec, so 100 members give
    // 1,000 alias entries.
    for (int index = 0; index < kGroups; ++index) {
        groups += std::string(index ? "," : "") + R"({"businessSegment": "BIG", "name": ")" + Numbered("G", index) +
                  R"(", "aliases": [)" + aliases + "]}";
        bundles += std::string(index ? "," : "") + R"({"businessSegment": "BIG", "name": ")" + Numbered("B", index) +
                   R"(", "ispecs": [)" + ispecs + "]}";
    }
    return OneSystemDescription(elements, R"("reportGroups": [)" + groups + R"(], "bundles": [)" + bundles + "]");
}

std::string ReportsDescription(int reports) { return OneSystemDescription(ReportElements(reports), ""); }

std::string ReportsRepository(int reports, bool server)
{
    return KeptRepository("reports-" + std::to_string(reports), ReportsDescription(reports), server);
}

std::string Numbered(const char* prefix, int index)
{
    char name[16];
    // "%06d" pads to at least six digits: Numbered("R", 42) is "R000042"; anything beyond 15
    // characters is cut off.
    std::snprintf(name, sizeof(name), "%s%06d", prefix, index);
    return name;
}

void GrowthReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Only successful iteration runs count; aggregates such as means are skipped.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        const std::string name = run.benchmark_name();
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos)
            continue;
        // "BM_HostViewOpenFile/7/301" gives family "BM_HostViewOpenFile" and size 7, since atoll
        // stops at the next slash; runs sharing that first argument share one entry, and the later
        // one replaces the earlier.
        const std::int64_t size = std::atoll(name.c_str() + slash + 1);
        const auto server = run.counters.find("serverCPU");
        // A missing serverCPU counter is stored as 0, which Finalize prints as "-".
        m_times[name.substr(0, slash)][size] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                                                server == run.counters.end() ? 0.0 : server->second.value};
    }
}

void GrowthReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nGrowth: time at the next size over the time at the size (linear: the sizes' ratio);"
                " the server's processor time where measured\n");
    std::printf("  %-48s %7s    %-7s %8s %8s %8s\n", "", "size", "", "real", "cpu", "server");
    for (const auto& [family, times] : m_times) {
        // The map orders sizes ascending, so each size is paired with the next larger one of its
        // family.
        for (auto time = times.begin(), next = std::next(time); next != times.end(); ++time, ++next) {
            // Skips pairs whose earlier time is zero, keeping the divisions below defined.
            if (time->second.real <= 0 || time->second.cpu <= 0)
                continue;
            char server[16] = "-";
            // The server ratio is printed only when the earlier server time was measured.
            if (time->second.server > 0)
                std::snprintf(server, sizeof(server), "%.1f", next->second.server / time->second.server);
            std::printf("  %-48s %7lld -> %-7lld %8.1f %8.1f %8s\n", family.c_str(),
                        static_cast<long long>(time->first), static_cast<long long>(next->first),
                        next->second.real / time->second.real, next->second.cpu / time->second.cpu, server);
        }
    }
}

} // namespace vqgrowth

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Exits with 1 when the command line holds arguments the benchmark library does not know.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    vqgrowth::GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Runs after every benchmark, closing any open session and ending the module before the
    // library shuts down.
    vqgrowth::EndModule();
    benchmark::Shutdown();
    return 0;
}
