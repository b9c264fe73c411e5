#include "proxy/PxPostgres.h"

#include "proxy/PxException.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxThreadStarts.h"
#include "win/LeafMutex.h"
#include "win/ProcessMade.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

std::atomic<std::int64_t> g_roundTrips{0};
std::atomic<std::int64_t> g_transactions{0};
std::atomic<std::int64_t> g_rowsReceived{0};
std::atomic<std::int64_t> g_statementsSent{0};
std::atomic<std::int64_t> g_bytesSent{0};
// The steady clock's time past which no connection waits for an answer; 0 while none.
std::atomic<std::int64_t> g_answerDeadline{0};

// Readable while a deadline is set, so that a wait begun before it wakes to keep it. The
// process's own: a child forked meanwhile makes one of its own as it first needs it, so that
// neither sets the other's (the waits of a process whose event another keeps set never wait).
class DeadlineEvent {
public:
    int Set() noexcept
    {
        if (!m_made.Here()) {
            std::lock_guard lock(m_childsMutex);
            if (!m_made.Here()) {
                m_event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
                m_made.TakeHere();
            }
        }
        return m_event;
    }

private:
    vqwin::ProcessMade m_made;
    int m_event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    vqwin::LeafMutex m_childsMutex; // never taken in the process that loaded the library
};

DeadlineEvent g_deadlineEvent;

int DeadlineSet() { return g_deadlineEvent.Set(); }

// A round trip about to start on the connection; one that finds no transaction open makes
// the server begin one (its own, or the one it opens).
void CountRoundTrip(pg_conn* connection)
{
    g_roundTrips.fetch_add(1);
    if (PQtransactionStatus(connection) == PQTRANS_IDLE)
        g_transactions.fetch_add(1);
}

// The commands of a text, separated by semicolons.
void CountCommands(const char* sql)
{
    g_bytesSent.fetch_add(static_cast<std::int64_t>(std::strlen(sql)));
    std::int64_t commands = 0;
    bool inCommand = false;
    for (const char* at = sql; *at; ++at) {
        if (*at == ';')
            inCommand = false;
        else if (!inCommand && !std::isspace(static_cast<unsigned char>(*at))) {
            inCommand = true;
            ++commands;
        }
    }
    g_statementsSent.fetch_add(commands);
}

const char* StateOf(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

bool Succeeded(const PGresult* result)
{
    ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The first line of libpq's message, without its trailing newline.
std::string FirstLine(const char* message)
{
    std::string text = message ? message : "";
    std::size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Runs between two checks of the tables' sizes on a connection that prepares its statements
// again as the tables grow, and the size (bytes) under which a table counts as small: a plan
// made while a table was small is remade once it holds twice as much, and never before.
constexpr std::int64_t kRunsBetweenSizes = 100;
constexpr std::int64_t kSmallTable = 8192;

// A trip's own lock timeout, set ahead of its statements until the trip's transaction ends.
constexpr const char* kTripLockTimeout = "SELECT set_config('lock_timeout', $1, true)";

// The value of each hexadecimal digit by its byte.
constexpr std::array<unsigned char, 256> kHexDigits = [] {
    std::array<unsigned char, 256> digits{};
    for (int digit = 0; digit < 10; ++digit)
        digits['0' + digit] = static_cast<unsigned char>(digit);
    for (int digit = 0; digit < 6; ++digit) {
        digits['a' + digit] = static_cast<unsigned char>(10 + digit);
        digits['A' + digit] = static_cast<unsigned char>(10 + digit);
    }
    return digits;
}();

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

void IgnoreNotice(void*, const char*) {}

// Why a connection failed. A server that was reached but has no database of the name says
// so in its message (a server whose messages are in another language is reported as not
// reached, with its own words).
std::string ConnectFailure(pg_conn* connection)
{
    const std::string message = FirstLine(PQerrorMessage(connection));
    const char* database = PQdb(connection);
    if (database && *database &&
        message.find(std::string("database \"") + database + "\" does not exist") != std::string::npos)
        return std::string("the database \"") + database +
               "\" does not exist on the server; make it first, empty, with createdb.";
    return "the server cannot be reached (" + message + ").";
}

} // namespace

std::string PxPgArray(const std::int64_t* oids, std::size_t count)
{
    // A subtree's run holds tens of thousands of ids: written in place, with no string made
    // for each.
    std::string text(count * 21 + 2, '\0');
    char* at = text.data();
    *at++ = '{';
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            *at++ = ',';
        at = std::to_chars(at, text.data() + text.size(), oids[i]).ptr;
    }
    *at++ = '}';
    text.resize(static_cast<std::size_t>(at - text.data()));
    return text;
}

std::string PxPgArrayElement(const std::string& text)
{
    std::string element = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            element += '\\';
        element += c;
    }
    return element + '"';
}

std::string PxPgTextArray(const std::vector<std::string>& texts)
{
    std::string array = "{";
    for (std::size_t i = 0; i < texts.size(); ++i)
        array += (i ? "," : "") + PxPgArrayElement(texts[i]);
    return array + "}";
}

std::string PxShownServerName(const std::string& uri)
{
    // postgresql://user:password@host/...: the password goes.
    std::size_t scheme = uri.find("://");
    if (scheme == std::string::npos)
        return uri;
    std::size_t start = scheme + 3;
    std::size_t at = uri.find('@', start);
    std::size_t slash = uri.find('/', start);
    if (at == std::string::npos || (slash != std::string::npos && slash < at))
        return uri;
    std::size_t colon = uri.find(':', start);
    if (colon == std::string::npos || colon > at)
        return uri;
    return uri.substr(0, colon) + uri.substr(at);
}

void PxPgRows::Clear(pg_result* result) { PQclear(result); }

int PxPgRows::Count() const { return PQntuples(m_result.get()); }

bool PxPgRows::IsNull(int row, int column) const { return PQgetisnull(m_result.get(), row, column) != 0; }

std::int64_t PxPgRows::Int(int row, int column) const
{
    const std::string_view text = View(row, column);
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string PxPgRows::Text(int row, int column) const { return std::string(View(row, column)); }

std::string_view PxPgRows::View(int row, int column) const
{
    return {PQgetvalue(m_result.get(), row, column),
            static_cast<std::size_t>(PQgetlength(m_result.get(), row, column))};
}

std::string PxPgRows::Bytes(int row, int column) const
{
    // Text results give bytea as "\x" and two hex digits a byte.
    const char* text = PQgetvalue(m_result.get(), row, column);
    int length = PQgetlength(m_result.get(), row, column);
    std::string bytes;
    if (length < 2)
        return bytes;
    bytes.resize(static_cast<std::size_t>((length - 2) / 2));
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(HexDigit(text[2 + 2 * index]) * 16 + HexDigit(text[3 + 2 * index]));
    return bytes;
}

int PxPgRows::Changed() const { return std::atoi(PQcmdTuples(m_result.get())); }

PxPgConnection::PxPgConnection(const std::string& uri) : m_shown(PxShownServerName(uri))
{
    // A server that cannot be reached, or whose machine goes away, is found out in seconds,
    // not after the system's TCP timeouts; the URI's own settings come last and hold.
    const char* keywords[] = {"connect_timeout", "keepalives_idle", "keepalives_interval", "keepalives_count",
                              "dbname", nullptr};
    const char* values[] = {"10", "10", "5", "3", uri.c_str(), nullptr};
    m_connection = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(m_connection) != CONNECTION_OK) {
        const std::string reason = ConnectFailure(m_connection);
        PQfinish(m_connection);
        m_connection = nullptr;
        throw PxException(__FILE__, __LINE__, pxwhat::Open, m_shown.c_str(), reason.c_str());
    }
    PQsetNoticeProcessor(m_connection, IgnoreNotice, nullptr);
}

PxPgConnection::~PxPgConnection()
{
    AwaitSending();
    PQfinish(m_connection);
}

bool PxPgConnection::Connected() const
{
    AwaitSending();
    return Live();
}

bool PxPgConnection::Live() const { return PQstatus(m_connection) == CONNECTION_OK; }

bool PxPgConnection::InTransaction() const
{
    AwaitSending();
    // Each query of a flight is a transaction of its own, ended by its trip.
    if (FlightLeft())
        return false;
    PGTransactionStatusType status = PQtransactionStatus(m_connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void PxPgConnection::BoundAnswerWaits(std::optional<std::chrono::steady_clock::time_point> deadline) noexcept
{
    g_answerDeadline = deadline ? std::max<std::int64_t>(deadline->time_since_epoch().count(), 1) : 0;
    std::uint64_t count = 1;
    if (deadline)
        (void)!write(DeadlineSet(), &count, sizeof count);
    else
        (void)!read(DeadlineSet(), &count, sizeof count);
}

std::int64_t PxPgConnection::RoundTrips() noexcept { return g_roundTrips.load(); }

std::int64_t PxPgConnection::Transactions() noexcept { return g_transactions.load(); }

std::int64_t PxPgConnection::RowsReceived() noexcept { return g_rowsReceived.load(); }

std::int64_t PxPgConnection::StatementsSent() noexcept { return g_statementsSent.load(); }

std::int64_t PxPgConnection::BytesSent() noexcept { return g_bytesSent.load(); }

void PxPgConnection::Execute(const char* sql, const char* what)
{
    AwaitSending();
    DropFlight();
    if (std::optional<Query> ahead = Ahead())
        ahead->Run();
    const std::string timed =
        m_tripLockTimeout ? "SET LOCAL lock_timeout = " + std::to_string(*m_tripLockTimeout) + "; " + sql : sql;
    CountRoundTrip(m_connection);
    CountCommands(timed.c_str());
    PxPgRows rows(Exec(PQsendQuery(m_connection, timed.c_str())));
    if (!Succeeded(rows.Result())) {
        NoteFailure(StateOf(rows.Result()), LockTimeoutInForce());
        Fail(what, StateOf(rows.Result()));
    }
}

void PxPgConnection::SetLockTimeout(int milliseconds, const char* what)
{
    Execute(("SET lock_timeout = " + std::to_string(milliseconds)).c_str(), what);
    m_lockTimeout = milliseconds;
}

void PxPgConnection::NoteFailure(const std::string& state, int lockTimeout) const
{
    // lock_not_available: the statement waited its whole lock timeout for another session.
    if (const auto listener = m_busyWaitListener.load(); listener && state == "55P03")
        listener(lockTimeout);
}

bool PxPgConnection::ExecuteQuietly(const char* sql) noexcept
{
    AwaitSending();
    DropFlight();
    CountRoundTrip(m_connection);
    CountCommands(sql);
    PGresult* result = Exec(PQsendQuery(m_connection, sql));
    bool ok = Succeeded(result);
    PQclear(result);
    return ok;
}

void PxPgConnection::Fail(const char* what, const char* sqlState)
{
    // The reason is read before anything else runs on the connection: the rollback below
    // would replace the server's message with its own.
    Fail(what, sqlState, PQerrorMessage(m_connection));
}

void PxPgConnection::Fail(const char* what, const char* sqlState, const std::string& serverMessage)
{
    const std::string reason = FailureReason(sqlState, serverMessage);
    // A failed command spoils the open transaction: it is rolled back at once, so that the
    // connection is never left in a failed transaction.
    if (PQtransactionStatus(m_connection) == PQTRANS_INERROR)
        ExecuteQuietly("ROLLBACK");
    if (std::strstr(what, "%2"))
        throw PxException(__FILE__, __LINE__, what, m_shown.c_str(), reason.c_str()).MarkingStoreBusy(m_lastBusy);
    throw PxException(__FILE__, __LINE__, what, reason.c_str()).MarkingStoreBusy(m_lastBusy);
}

std::string PxPgConnection::FailureReason(const char* sqlState, const std::string& serverMessage)
{
    m_lastBusy = false;
    m_lastState = Connected() ? sqlState : "";
    if (!Connected())
        return "the connection to the server of " + m_shown + " was lost.";
    if (!std::strcmp(sqlState, "55P03") || !std::strcmp(sqlState, "40001") || !std::strcmp(sqlState, "40P01")) {
        m_lastBusy = true;
        return "the repository is in use by another session; try again later.";
    }
    // A statement timeout or a cancel is not another session in the way: trying again
    // meets the same limit.
    if (!std::strcmp(sqlState, "57014"))
        return "the server cancelled the statement (a statement timeout, or a cancel on the server).";
    if (!std::strcmp(sqlState, "53100"))
        return "the disk is full.";
    return "the server refused: " + PxAsSentence(FirstLine(serverMessage.c_str()));
}

std::optional<PxPgConnection::Query> PxPgConnection::Ahead() const
{
    return m_ahead ? m_ahead() : std::nullopt;
}

bool PxPgConnection::SizesDue() const
{
    return m_sizes && (m_guardedTables > 0 || m_runsSinceSizes >= kRunsBetweenSizes);
}

std::int64_t PxPgConnection::GrownPast(std::size_t table) const
{
    return 2 * std::max(m_sizesPrepared[table], kSmallTable);
}

std::optional<PxPgConnection::Query> PxPgConnection::TripTimeout(const char* what)
{
    if (!m_tripLockTimeout)
        return std::nullopt;
    Query timeout(*this, kTripLockTimeout, what);
    timeout.Bind(std::to_string(*m_tripLockTimeout));
    return timeout;
}

std::optional<PxPgConnection::Query> PxPgConnection::SizesCheck(const char* what)
{
    if (!SizesDue())
        return std::nullopt;
    m_runsSinceSizes = 0;
    Query check(*this, m_sizes, what);
    // A trip that prepares the statements again plans them as the tables are.
    for (int table = 0; table < m_guardedTables; ++table) {
        if (m_prepareAgain || m_sizesPrepared.empty())
            check.BindNull();
        else
            check.Bind(GrownPast(static_cast<std::size_t>(table)));
    }
    return check;
}

void PxPgConnection::NoteSizes(const PxPgRows& sizes, bool preparedAgain)
{
    const int count = !sizes.Count() ? 0 : m_guardedTables > 0 ? m_guardedTables : PQnfields(sizes.Result());
    // A guarded connection's statements were prepared with the tables as its first check found
    // them; the others' maybe while they were empty.
    if (preparedAgain || (m_guardedTables > 0 && m_sizesPrepared.empty())) {
        m_sizesPrepared.clear();
        for (int column = 0; column < count; ++column)
            m_sizesPrepared.push_back(sizes.Int(0, column));
        return;
    }
    m_sizesPrepared.resize(static_cast<std::size_t>(count), 0);
    for (int column = 0; column < count; ++column)
        if (sizes.Int(0, column) > GrownPast(static_cast<std::size_t>(column)))
            m_prepareAgain = true;
    for (int column = 0; column < count; ++column) {
        const std::int64_t size = sizes.Int(0, column);
        std::int64_t& prepared = m_sizesPrepared[static_cast<std::size_t>(column)];
        prepared = m_prepareAgain ? size : std::min(prepared, size);
    }
}

const std::string* PxPgConnection::PreparedName(const char* sql) const
{
    auto found = m_statements.find(sql);
    return found == m_statements.end() ? nullptr : &found->second;
}

std::string PxPgConnection::NewStatementName() { return "px" + std::to_string(m_namesGiven++); }

std::vector<std::string> PxPgConnection::PreparedNames() const
{
    AwaitSending();
    std::vector<std::string> names;
    for (const auto& [sql, name] : m_statements)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

PxPgConnection::Query::Query(PxPgConnection& connection, const char* sql, const char* what)
    : m_connection(connection), m_sql(sql), m_what(what)
{
}

PxPgConnection::Query& PxPgConnection::Query::Bind(std::int64_t value)
{
    m_values.push_back(std::to_string(value));
    m_null.push_back(false);
    m_formats.push_back(0);
    return *this;
}

PxPgConnection::Query& PxPgConnection::Query::Bind(const std::string& text)
{
    m_values.push_back(text);
    m_null.push_back(false);
    m_formats.push_back(0);
    return *this;
}

PxPgConnection::Query& PxPgConnection::Query::BindBytes(const std::string& bytes)
{
    m_values.push_back(bytes);
    m_null.push_back(false);
    m_formats.push_back(1);
    return *this;
}

PxPgConnection::Query& PxPgConnection::Query::BindNull()
{
    m_values.emplace_back();
    m_null.push_back(true);
    m_formats.push_back(0);
    return *this;
}

PxPgRows PxPgConnection::Query::Run()
{
    m_connection.AwaitSending();
    m_connection.DropFlight();
    // A statement not prepared yet is prepared in the same round trip as its run.
    const std::string* prepared = m_connection.PreparedName(m_sql);
    if (!prepared || m_connection.m_prepareAgain || m_connection.SizesDue() || m_connection.m_tripLockTimeout)
        return std::move(m_connection.Pipeline({this}).back());
    if (std::optional<Query> ahead = m_connection.Ahead())
        return std::move(m_connection.Pipeline({&*ahead, this}).back());
    const std::string& name = *prepared;
    std::vector<const char*> values(m_values.size());
    std::vector<int> lengths(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        values[i] = m_null[i] ? nullptr : m_values[i].data();
        lengths[i] = static_cast<int>(m_values[i].size());
        g_bytesSent.fetch_add(lengths[i]);
    }
    ++m_connection.m_runsSinceSizes;
    CountRoundTrip(m_connection.m_connection);
    g_statementsSent.fetch_add(1);
    PxPgRows rows(m_connection.Exec(PQsendQueryPrepared(m_connection.m_connection, name.c_str(),
                                                        static_cast<int>(values.size()), values.data(),
                                                        lengths.data(), m_formats.data(), 0)));
    if (!Succeeded(rows.Result())) {
        m_connection.NoteFailure(StateOf(rows.Result()), m_connection.LockTimeoutInForce());
        m_connection.Fail(m_what, StateOf(rows.Result()));
    }
    g_rowsReceived.fetch_add(rows.Count());
    return rows;
}

bool PxPgConnection::Query::Send(const std::string& name)
{
    std::vector<const char*> values(m_values.size());
    std::vector<int> lengths(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        values[i] = m_null[i] ? nullptr : m_values[i].data();
        lengths[i] = static_cast<int>(m_values[i].size());
        g_bytesSent.fetch_add(lengths[i]);
    }
    return PQsendQueryPrepared(m_connection.m_connection, name.c_str(), static_cast<int>(values.size()),
                               values.data(), lengths.data(), m_formats.data(), 0) == 1;
}

std::vector<PxPgRows> PxPgConnection::Pipeline(std::initializer_list<Query*> queries)
{
    return Pipeline(std::vector<Query*>(queries));
}

std::vector<PxPgRows> PxPgConnection::Pipeline(const std::vector<Query*>& queries)
{
    AwaitSending();
    DropFlight();
    // Ahead of the trip's own queries, in this order: its lock timeout, the check of the tables'
    // sizes when due (which waits for the tables as any statement does), the writes put off.
    std::optional<Query> ahead = Ahead();
    const char* what = ahead ? ahead->m_what : queries.empty() ? nullptr : queries.front()->m_what;
    std::optional<Query> timeout = what ? TripTimeout(what) : std::nullopt;
    std::optional<Query> sizes = what && !queries.empty() ? SizesCheck(what) : std::nullopt;
    std::vector<Query*> all;
    if (timeout)
        all.push_back(&*timeout);
    if (sizes)
        all.push_back(&*sizes);
    if (ahead)
        all.push_back(&*ahead);
    const std::size_t firstOwn = all.size();
    all.insert(all.end(), queries.begin(), queries.end());
    const bool preparingAgain = m_prepareAgain && !all.empty();
    std::vector<PxPgRows> answers;
    try {
        answers = Trip(all);
    } catch (...) {
        // A trip that fails answers no sizes: the next one carries the check again.
        if (sizes)
            m_runsSinceSizes = kRunsBetweenSizes;
        throw;
    }
    if (sizes)
        NoteSizes(answers[timeout ? 1 : 0], preparingAgain);
    answers.erase(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(firstOwn));
    return answers;
}

std::vector<PxPgRows> PxPgConnection::Trip(const std::vector<Query*>& queries)
{
    m_runsSinceSizes += static_cast<std::int64_t>(queries.size());
    const char* what = queries.empty() ? pxwhat::Lock : queries.front()->m_what;
    CountRoundTrip(m_connection);
    if (PQenterPipelineMode(m_connection) != 1)
        Fail(what, "");
    std::unordered_map<const char*, std::string> preparing;
    SentTrip trip = SendTrip(queries, m_prepareAgain && !queries.empty(), preparing, LockTimeoutInForce());
    std::vector<PxPgRows> answers;
    TripFailure failure;
    const bool ended = trip.sent && ReadTrip(trip, answers, failure);
    PQexitPipelineMode(m_connection);
    if (!ended || !Connected())
        Fail(what, "");
    if (failure.what) {
        NoteFailure(failure.state, failure.lockTimeout);
        Fail(failure.what, failure.state.c_str(), failure.message);
    }
    return answers;
}

PxPgConnection::SentTrip PxPgConnection::SendTrip(const std::vector<Query*>& queries, bool dropping,
                                                  std::unordered_map<const char*, std::string>& preparing,
                                                  int lockTimeout)
{
    // A statement counts as prepared once the server answered its preparation. Statements to
    // be prepared again are dropped first.
    SentTrip trip;
    trip.what = queries.empty() ? pxwhat::Lock : queries.front()->m_what;
    if (dropping)
        trip.expected.push_back({Step::Drop, nullptr, trip.what, {}});
    // A preparation reads the tables it names, and waits for them as a run does: the trip's lock
    // timeout is set first, so that it bounds the preparations' waits as well.
    const std::size_t timeouts = !queries.empty() && queries.front()->m_sql == kTripLockTimeout ? 1 : 0;
    const auto timed = queries.begin() + static_cast<std::ptrdiff_t>(timeouts);
    ExpectSteps(trip, queries.begin(), timed, dropping, preparing);
    ExpectSteps(trip, timed, queries.end(), dropping, preparing);
    NoteLockTimeouts(trip, lockTimeout);
    bool sent = true;
    std::size_t run = 0;
    for (std::size_t k = 0; k < trip.expected.size() && sent; ++k) {
        const Answer& answer = trip.expected[k];
        switch (answer.step) {
        case Step::Drop:
            sent = PQsendQueryParams(m_connection, "DEALLOCATE ALL", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            break;
        case Step::Preparation:
            g_bytesSent.fetch_add(static_cast<std::int64_t>(std::strlen(answer.sql)));
            sent = PQsendPrepare(m_connection, answer.name.c_str(), answer.sql, 0, nullptr) == 1;
            break;
        case Step::Run:
            sent = queries[run++]->Send(answer.name);
            break;
        }
    }
    trip.sent = sent && PQpipelineSync(m_connection) == 1;
    return trip;
}

void PxPgConnection::ExpectSteps(SentTrip& trip, std::vector<Query*>::const_iterator first,
                                 std::vector<Query*>::const_iterator last, bool dropping,
                                 std::unordered_map<const char*, std::string>& preparing)
{
    std::vector<std::string> names;
    for (auto query = first; query != last; ++query) {
        if (const std::string* prepared = dropping ? nullptr : PreparedName((*query)->m_sql)) {
            names.push_back(*prepared);
        } else {
            const auto [entry, isNew] = preparing.try_emplace((*query)->m_sql);
            if (isNew) {
                entry->second = NewStatementName();
                trip.expected.push_back({Step::Preparation, (*query)->m_sql, (*query)->m_what, entry->second});
            }
            names.push_back(entry->second);
        }
    }
    g_statementsSent.fetch_add(last - first);
    for (auto query = first; query != last; ++query)
        trip.expected.push_back({Step::Run, (*query)->m_sql, (*query)->m_what, names[static_cast<std::size_t>(query - first)]});
}

void PxPgConnection::NoteLockTimeouts(SentTrip& trip, int lockTimeout) const
{
    int inForce = m_lockTimeout;
    for (Answer& step : trip.expected) {
        step.lockTimeout = inForce;
        if (step.step == Step::Run && step.sql == kTripLockTimeout)
            inForce = lockTimeout;
    }
    trip.lockTimeout = lockTimeout;
}

PGresult* PxPgConnection::Exec(int sent)
{
    if (!sent)
        return nullptr;
    // As PQexec: the last result stands, an error the server ends the commands with.
    PGresult* last = nullptr;
    while (PGresult* result = NextResult()) {
        PQclear(last);
        last = result;
    }
    return last;
}

PGresult* PxPgConnection::NextResult()
{
    while (PQisBusy(m_connection) && AwaitAnswer() && PQconsumeInput(m_connection)) {
    }
    return PQgetResult(m_connection);
}

bool PxPgConnection::AwaitAnswer()
{
    using namespace std::chrono;
    pollfd waits[] = {{PQsocket(m_connection), POLLIN, 0}, {DeadlineSet(), POLLIN, 0}};
    for (;;) {
        const std::int64_t deadline = g_answerDeadline.load();
        const nanoseconds left(deadline - steady_clock::now().time_since_epoch().count());
        const int timeout = !deadline ? -1 : static_cast<int>(std::max<std::int64_t>(ceil<milliseconds>(left).count(), 0));
        const int waited = poll(waits, deadline ? 1 : 2, timeout);
        if (waited < 0 ? errno != EINTR : waits[0].revents != 0)
            return true;
        if (deadline && waited == 0 && left <= nanoseconds::zero())
            break;
    }
    // The server stays silent: libpq finds the connection closed and answers as on a lost one.
    // (A cancel request would wait for an answer of the server's, without a bound.)
    shutdown(PQsocket(m_connection), SHUT_RDWR);
    return false;
}

PxPgConnection::Reply PxPgConnection::ReadReply(SentTrip& trip)
{
    // Each answer is a result and a null; the sync ends the trip. After a failure the rest
    // answer "aborted".
    while (!trip.ended && Live()) {
        PGresult* result = NextResult();
        if (!result)
            continue;
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            trip.ended = true;
            return {Reply::Kind::End, PxPgRows()};
        }
        PxPgRows rows(result);
        // A connection lost after every step answered arrives as one more failing result.
        if (trip.answered == trip.expected.size())
            return {Reply::Kind::Answer, std::move(rows)};
        const Answer& step = trip.expected[trip.answered++];
        if (step.step == Step::Drop && Succeeded(result)) {
            m_statements.clear();
            m_prepareAgain = false;
        } else if (step.step == Step::Preparation && Succeeded(result)) {
            m_statements.emplace(step.sql, step.name);
        }
        return {Reply::Kind::Answer, std::move(rows), &step};
    }
    return {trip.ended ? Reply::Kind::End : Reply::Kind::Lost, PxPgRows()};
}

bool PxPgConnection::ReadTrip(SentTrip& trip, std::vector<PxPgRows>& answers, TripFailure& failure)
{
    for (Reply reply = ReadReply(trip); reply.kind == Reply::Kind::Answer; reply = ReadReply(trip)) {
        const PGresult* result = reply.rows.Result();
        if (!Succeeded(result) && !failure.what) {
            failure.what = PQresultStatus(result) != PGRES_PIPELINE_ABORTED && reply.step ? reply.step->what : trip.what;
            failure.state = StateOf(result);
            failure.message = PQresultErrorMessage(result);
            failure.lockTimeout = reply.step ? reply.step->lockTimeout : trip.lockTimeout;
        }
        if (reply.step && reply.step->step == Step::Run) {
            g_rowsReceived.fetch_add(reply.rows.Count());
            answers.push_back(std::move(reply.rows));
        }
    }
    return trip.ended;
}

void PxPgConnection::Send(std::vector<std::vector<Query>> trips)
{
    AwaitSending();
    DropFlight();
    if (trips.empty())
        return;
    CountRoundTrip(m_connection);
    g_transactions.fetch_add(static_cast<std::int64_t>(trips.size()) - 1);
    std::vector<SentTrip> leads;
    for (std::vector<Query>& queries : trips) {
        const char* what = queries.empty() ? nullptr : queries.front().m_what;
        std::optional<Query> timeout = what ? TripTimeout(what) : std::nullopt;
        std::optional<Query> check = what ? SizesCheck(what) : std::nullopt;
        SentTrip& lead = leads.emplace_back();
        lead.timed = timeout.has_value();
        lead.sizes = check.has_value();
        lead.lockTimeout = LockTimeoutInForce();
        std::vector<Query> led;
        led.reserve(queries.size() + 2);
        for (std::optional<Query>* ahead : {&timeout, &check})
            if (*ahead)
                led.push_back(std::move(**ahead));
        for (Query& query : queries)
            led.push_back(std::move(query));
        queries = std::move(led);
        m_runsSinceSizes += static_cast<std::int64_t>(queries.size());
    }
    m_answered = false;
    auto send = [this, trips = std::move(trips), leads = std::move(leads)]() mutable {
        SendEach(trips, leads);
        ReadSent();
        LeavePipeline();
        m_answered = true;
    };
    if (PxThreadStarts::Refused())
        send();
    else
        m_sending = std::thread(std::move(send));
}

void PxPgConnection::SendEach(std::vector<std::vector<Query>>& trips, const std::vector<SentTrip>& leads)
{
    bool sending = PQenterPipelineMode(m_connection) == 1;
    for (std::size_t i = 0; i < trips.size(); ++i) {
        std::vector<Query*> queries;
        for (Query& query : trips[i])
            queries.push_back(&query);
        std::unordered_map<const char*, std::string> preparing;
        SentTrip trip = sending ? SendTrip(queries, false, preparing, leads[i].lockTimeout) : SentTrip{};
        trip.timed = leads[i].timed;
        trip.sizes = leads[i].sizes;
        sending = trip.sent;
        m_sent.push_back(std::move(trip));
        // A trip names only what the server answered prepared: one that prepares is answered
        // before the next is sent, which prepares again what the server refused.
        if (sending && !preparing.empty() && i + 1 < trips.size())
            sending = ReadSent();
    }
}

void PxPgConnection::AwaitSending() const
{
    if (m_sending.joinable())
        m_sending.join();
}

bool PxPgConnection::AllAnswered() const { return !m_sending.joinable() || m_answered; }

bool PxPgConnection::ReadSent()
{
    std::vector<SentTrip> sent = std::exchange(m_sent, {});
    // Past a trip that was not sent whole nothing can be read.
    bool reading = true;
    for (SentTrip& trip : sent) {
        std::vector<PxPgRows> answers;
        TripFailure failure;
        reading = reading && trip.sent && ReadTrip(trip, answers, failure);
        if (failure.what)
            NoteFailure(failure.state, failure.lockTimeout);
        if (!reading || failure.what) {
            // A trip that fails answers no sizes: the next one carries the check again.
            if (trip.sizes)
                m_runsSinceSizes = kRunsBetweenSizes;
            m_received.emplace_back();
            continue;
        }
        if (trip.timed)
            answers.erase(answers.begin());
        if (trip.sizes) {
            NoteSizes(answers.front(), false);
            answers.erase(answers.begin());
        }
        m_received.emplace_back(std::move(answers));
    }
    return reading;
}

void PxPgConnection::LeavePipeline()
{
    PQexitPipelineMode(m_connection);
    // A failed trip leaves its transaction failed, and each trip after it fails in it.
    if (PQtransactionStatus(m_connection) == PQTRANS_INERROR)
        PQclear(Exec(PQsendQuery(m_connection, "ROLLBACK")));
}

bool PxPgConnection::SendFlight(std::vector<Query> queries)
{
    AwaitSending();
    DropFlight();
    // Writes are put off only in a transaction, which a flight never runs in.
    if (queries.empty() || m_prepareAgain || InTransaction())
        return false;
    CountRoundTrip(m_connection);
    m_runsSinceSizes += static_cast<std::int64_t>(queries.size());
    std::vector<Query*> sent;
    for (Query& query : queries)
        sent.push_back(&query);
    std::unordered_map<const char*, std::string> preparing;
    Flight flight;
    flight.runs = queries.size();
    flight.trip = PQenterPipelineMode(m_connection) == 1 ? SendTrip(sent, false, preparing, m_lockTimeout) : SentTrip{};
    m_flight = std::move(flight);
    return true;
}

PxPgRows PxPgConnection::TakeFlightAnswer()
{
    AwaitSending();
    Flight& flight = *m_flight;
    const char* what = flight.trip.what ? flight.trip.what : pxwhat::Read;
    TripFailure failure;
    std::optional<PxPgRows> answer;
    // The first failure ends the flight (the server skips the rest), as does its end.
    while (flight.trip.sent && !answer && !failure.what) {
        Reply reply = ReadReply(flight.trip);
        if (reply.kind != Reply::Kind::Answer || !reply.step)
            break;
        if (!Succeeded(reply.rows.Result())) {
            failure = {reply.step->what, StateOf(reply.rows.Result()), PQresultErrorMessage(reply.rows.Result()),
                       reply.step->lockTimeout};
        } else if (reply.step->step == Step::Run) {
            g_rowsReceived.fetch_add(reply.rows.Count());
            answer = std::move(reply.rows);
        }
    }
    // Past a failure nothing of the flight runs that would need stopping.
    flight.taken = answer ? flight.taken + 1 : flight.runs;
    if (flight.taken == flight.runs)
        DropFlight();
    if (!answer && (failure.what == nullptr || !Connected()))
        Fail(what, "");
    if (!answer) {
        NoteFailure(failure.state, failure.lockTimeout);
        Fail(failure.what, failure.state.c_str(), failure.message);
    }
    return std::move(*answer);
}

void PxPgConnection::DropFlight() noexcept
{
    if (!m_flight)
        return;
    SentTrip& trip = m_flight->trip;
    // The server stops the query it runs, and skips the rest up to the flight's end; what it
    // answered before it stopped (a preparation it made, say) is noted as any trip's answers are.
    if (m_flight->taken < m_flight->runs && trip.sent && !trip.ended && Live()) {
        if (PGcancel* cancel = PQgetCancel(m_connection)) {
            char error[256];
            PQcancel(cancel, error, sizeof(error));
            PQfreeCancel(cancel);
        }
    }
    while (trip.sent && ReadReply(trip).kind == Reply::Kind::Answer) {
    }
    m_flight.reset();
    PQexitPipelineMode(m_connection);
}

std::vector<std::optional<std::vector<PxPgRows>>> PxPgConnection::Receive()
{
    AwaitSending();
    return std::exchange(m_received, {});
}
