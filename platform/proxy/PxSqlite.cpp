/*
 * Wraps a SQLite connection and its prepared statements so that every failing call throws a
 * PxException whose text ends with a readable reason. PxDatabase opens the file and caches one
 * prepared statement per SQL text address. It also installs a busy handler that polls before
 * sleeping, and a trace hook that counts the statements begun. PxQuery borrows a cached statement
 * for one use, and its destructor resets the statement and clears its bindings so the next PxQuery
 * finds it clean. Two process-wide atomic counters record the statements begun and the virtual
 * machine steps taken.
 */
#include "proxy/PxSqlite.h"

#include "proxy/PxException.h"
#include "proxy/PxIdList.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace {

// Extended result codes are turned on for each connection, so only the low byte is compared:
// SQLITE_BUSY_SNAPSHOT, for example, counts as busy like plain SQLITE_BUSY.
bool IsBusy(int resultCode) { return (resultCode & 0xFF) == SQLITE_BUSY || (resultCode & 0xFF) == SQLITE_LOCKED; }

std::atomic<std::int64_t> g_statementsRun{0};
std::atomic<std::int64_t> g_stepsTaken{0};

// Counts the steps the statement took since it was last reset, and resets it.
void ResetCounting(sqlite3_stmt* statement)
{
    // With the reset flag 1, sqlite3_stmt_status returns the statement's step count and zeroes it,
    // so each step is added once even though the statement is reused.
    g_stepsTaken.fetch_add(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1), std::memory_order_relaxed);
    sqlite3_reset(statement);
}

} // namespace

const char* PxStoreErrorReason(int resultCode)
{
    if (IsBusy(resultCode))
        return "the repository is in use by another session; try again later.";
    // Compared by primary code, so any extended variant of a code gets the same reason; codes not
    // listed fall back to SQLite's own English text.
    switch (resultCode & 0xFF) {
    case SQLITE_FULL:
        return "the disk is full.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the file is damaged or is not a repository.";
    case SQLITE_CANTOPEN:
        return "the file cannot be opened.";
    case SQLITE_READONLY:
        return "the file can only be read.";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "access to the file is not allowed.";
    case SQLITE_IOERR:
        return "reading or writing the file failed.";
    case SQLITE_NOMEM:
        return "there is not enough memory.";
    default:
        return sqlite3_errstr(resultCode);
    }
}

std::string PxJsonList(const std::int64_t* oids, std::size_t count)
{
    std::string list = "[";
    // Capacity is guessed at about eight characters per id plus the brackets; longer ids only make
    // the string grow. For example {3, 17} gives "[3,17]", and a count of 0 gives "[]".
    list.reserve(count * 8 + 2);
    // 24 chars hold any int64 in decimal, whose longest form is "-9223372036854775808" at 20
    // characters, so to_chars cannot fail here.
    char digits[24];
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += ',';
        list.append(digits, std::to_chars(digits, digits + sizeof digits, oids[i]).ptr);
    }
    list += ']';
    return list;
}

bool PxNamesEachOnce(const std::int64_t* oids, std::size_t count)
{
    // Sorting a copy costs a fraction of counting each id in a map.
    std::vector<std::int64_t> sorted(oids, oids + count);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

std::vector<std::vector<std::int64_t>> PxDistinctRounds(const std::int64_t* oids, std::size_t count)
{
    // Empty input passes PxNamesEachOnce and yields no rounds at all, not one empty round.
    std::vector<std::vector<std::int64_t>> rounds;
    // A list that names each id once, as most do, is one round.
    if (PxNamesEachOnce(oids, count)) {
        if (count > 0)
            rounds.emplace_back(oids, oids + count);
        return rounds;
    }
    std::unordered_map<std::int64_t, std::size_t> named;
    for (std::size_t i = 0; i < count; ++i) {
        // The counter is the round this id's next naming goes to. For [5,7,5,5], id 5 goes to
        // rounds 0, 1 and 2 and id 7 to round 0, giving [[5,7],[5],[5]]; a new round is opened
        // only when the index reaches the current count.
        const std::size_t round = named[oids[i]]++;
        if (round == rounds.size())
            rounds.emplace_back();
        rounds[round].push_back(oids[i]);
    }
    return rounds;
}

PxDatabase::PxDatabase(const std::string& path, bool create, PxAccess access) : m_path(path)
{
    // A reader opens for writing where the file allows it and then refuses every write:
    // SQLite removes the log and shared-memory files it made beside the file only when the
    // last connection to close could write. A file the user can only read opens read only.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // SQLITE_OPEN_NOMUTEX leaves the connection without its own mutex, so one PxDatabase must not
    // be used from two threads at once.
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before
        // throwing; the destructor never runs for a constructor that throws.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw PxException(__FILE__, __LINE__, pxwhat::Open, path.c_str(), PxStoreErrorReason(rc));
    }
    // This must come before any call whose result code is examined, because IsBusy and
    // PxStoreErrorReason are written to expect extended codes.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &PxDatabase::OnTrace, nullptr);
    rc = PxRegisterIdLists(m_db);
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw PxException(__FILE__, __LINE__, pxwhat::Open, path.c_str(), PxStoreErrorReason(rc));
    }
    // Read-only access is enforced by query_only on a connection opened for writing, which makes
    // every write statement fail with SQLITE_READONLY.
    if (access == PxAccess::ReadOnly)
        Execute("PRAGMA query_only=1;", pxwhat::Open);
}

PxDatabase::~PxDatabase()
{
    // All cached statements are finalized before the close, because sqlite3_close refuses to close
    // a connection that still has unfinalized statements.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void PxDatabase::Execute(const char* sql, const char* what)
{
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, what);
}

void PxDatabase::ExecuteAsItOpens(const char* sql, const char* what)
{
    // Busy answers SQLite gives without asking the busy handler (the log changing hands as
    // another connection opens the file first or closes it last) are waited out here alike.
    for (int count = 0;; ++count) {
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        // A busy answer inside a transaction is not retried, since repeating the statement there
        // cannot end the conflict. The wait reuses OnBusy's clock and pacing, so with a timeout of
        // 0 the first busy answer already fails.
        if ((rc & 0xFF) != SQLITE_BUSY || InTransaction() || !OnBusy(this, count))
            Fail(rc, what);
    }
}

void PxDatabase::SetBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    // A timeout of 0 or less removes the handler, so a busy file fails at once.
    sqlite3_busy_handler(m_db, milliseconds > 0 ? &PxDatabase::OnBusy : nullptr, this);
}

int PxDatabase::OnBusy(void* database, int count)
{
    auto* self = static_cast<PxDatabase*>(database);
    auto now = std::chrono::steady_clock::now();
    // Count 0 starts a new busy wait, so the clock restarts for each call that meets a busy file.
    if (count == 0)
        self->m_busySince = now;
    if (now - self->m_busySince >= std::chrono::milliseconds(self->m_busyTimeout))
        return 0;
    // Pacing: tries 0 to 7 only yield; tries 8 to 23 sleep 50 µs; tries 24 to 55 sleep 250 µs;
    // later tries sleep 1 ms each. Returning 0 once the timeout has passed since try 0 makes
    // SQLite give up with a busy code.
    if (count < 8) {
        std::this_thread::yield();
        return 1;
    }
    int pause = count < 24 ? 50 : count < 56 ? 250 : 1000;
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    return 1;
}

// A statement begins to run; a trigger's program begins with a text that is a comment.
int PxDatabase::OnTrace(unsigned, void*, void*, void* text)
{
    if (std::strncmp(static_cast<const char*>(text), "--", 2) != 0)
        g_statementsRun.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

std::int64_t PxDatabase::StatementsRun() noexcept { return g_statementsRun.load(); }

std::int64_t PxDatabase::StepsTaken() noexcept { return g_stepsTaken.load(); }

bool PxDatabase::InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

std::int64_t PxDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

int PxDatabase::Changes() const { return sqlite3_changes(m_db); }

void PxDatabase::Fail(int resultCode, const char* what) const
{
    // A "what" text that contains %2 takes the file path as its first insert and the reason as its
    // second; every other text takes the reason alone.
    if (std::strstr(what, "%2"))
        throw PxException(__FILE__, __LINE__, what, m_path.c_str(), PxStoreErrorReason(resultCode))
            .MarkingStoreBusy(IsBusy(resultCode));
    throw PxException(__FILE__, __LINE__, what, PxStoreErrorReason(resultCode)).MarkingStoreBusy(IsBusy(resultCode));
}

sqlite3_stmt* PxDatabase::Prepared(const char* sql, const char* what)
{
    // The map is keyed by the pointer, not the text, so equal SQL at two addresses is prepared
    // twice. An address must keep naming the same SQL for as long as the database lives.
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement is kept and reused, which suits a cache
    // that finalizes only in the destructor. If preparing fails, Fail throws before anything is
    // cached.
    int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
        Fail(rc, what);
    m_statements.emplace(sql, statement);
    return statement;
}

PxQuery::PxQuery(PxDatabase& db, const char* sql, const char* what)
    : m_db(db), m_statement(db.Prepared(sql, what)), m_what(what)
{
}

PxQuery::~PxQuery()
{
    // Clearing the bindings also runs the PxIdSpan deleter of any BindIds binding, so the span is
    // freed when the query ends.
    ResetCounting(m_statement);
    sqlite3_clear_bindings(m_statement);
}

PxQuery& PxQuery::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

PxQuery& PxQuery::Bind(int index, const char* text)
{
    // A null pointer is bound as empty text, not as SQL NULL.
    sqlite3_bind_text(m_statement, index, text ? text : "", -1, SQLITE_TRANSIENT);
    return *this;
}

PxQuery& PxQuery::Bind(int index, const std::string& text)
{
    // The explicit length keeps any embedded null bytes; SQLITE_TRANSIENT makes SQLite copy the
    // text, so the string may go before the step.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

PxQuery& PxQuery::BindIds(int index, const std::int64_t* ids, std::size_t count)
{
    // The statement keeps the span until it is bound again or finalized; the ids are read only
    // while the query steps.
    sqlite3_bind_pointer(m_statement, index, new PxIdSpan{ids, count}, kPxIdSpanType,
                         [](void* span) { delete static_cast<PxIdSpan*>(span); });
    return *this;
}

PxQuery& PxQuery::Bind(int index, const PxValue& value)
{
    switch (value.type) {
    case PxValue::Null:
        sqlite3_bind_null(m_statement, index);
        break;
    case PxValue::Int:
        sqlite3_bind_int64(m_statement, index, value.number);
        break;
    case PxValue::Text:
        Bind(index, value.bytes);
        break;
    case PxValue::Blob:
        sqlite3_bind_blob(m_statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    return *this;
}

bool PxQuery::Step()
{
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before the throw so that the cached statement can be used again; Fail
    // never returns.
    sqlite3_reset(m_statement);
    m_db.Fail(rc, m_what);
}

void PxQuery::Run()
{
    while (Step()) {
    }
}

void PxQuery::Reset() { ResetCounting(m_statement); }

std::int64_t PxQuery::Int(int column) const { return sqlite3_column_int64(m_statement, column); }

std::string PxQuery::Text(int column) const
{
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    // A NULL column gives a null pointer from sqlite3_column_text and so an empty string. The size
    // is read after the text, so it counts the bytes of the text form.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

PxValue PxQuery::Value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return PxValue::OfInt(Int(column));
    case SQLITE_TEXT:
        return PxValue::OfText(Text(column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_statement, column);
        int size = sqlite3_column_bytes(m_statement, column);
        return PxValue::OfBlob(data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                                    : std::string());
    }
    // Any other column type, NULL included, gives a default-constructed PxValue.
    default:
        return PxValue();
    }
}

bool PxQuery::IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
