/*
 * Keeps object locks in one SQLite file shared by every process that opens it. The file holds
 * sessions, granted locks with hold counts, a ticketed line of waiting sessions, persistent locks
 * that outlive sessions, and the counter that object ids are drawn from. TryEach grants under its
 * own BEGIN IMMEDIATE transaction and answers a busy file with a busy code. Other changes run
 * inside InLockTransaction. A holder or waiter whose process has ended is handed to MetDeadSession
 * as its rows are met, and PurgeSession removes a session's rows. Releases gather the first
 * waiting session of each freed object for waking.
 */
#include "proxy/PxFileLockStore.h"

#include "proxy/PxProcessIdentity.h"
#include "win/Clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

// The manual holds' key is what only this build writes, so that no earlier build's Lock or removal
// changes it: the build after the identity gives the manual holds its own identity over the one
// standing as it locks and none as it removes one of them, which may be a take-back as well as an
// Unlock. A take-back owed by this build names the key, and so takes its hold whichever build
// placed or changed the lock since. Once a lock has no manual hold left, by whatever removal,
// neither the key nor the identity stays: a Lock placed again (by a build that gives no key, the
// row kept by a generation hold) is never taken for the holds of before. The key replaces the
// marks of changes that told the builds apart by the columns their statements named.
constexpr const char* kManualHoldsGone =
    "DROP TRIGGER IF EXISTS px_manual_mark; DROP TRIGGER IF EXISTS px_manual_unmarked;"
    "CREATE TRIGGER IF NOT EXISTS px_manual_holds_gone AFTER UPDATE OF manual_holds ON px_persistent_lock"
    " WHEN NEW.manual_holds = 0 AND OLD.manual_holds <> 0 BEGIN UPDATE px_persistent_lock"
    " SET manual_id = 0, manual_key = 0 WHERE oid = NEW.oid; END;";

} // namespace

// The busy timeout is set before any statement, so creating the schema also waits out another
// connection's write.
PxFileLockStore::PxFileLockStore(const std::string& path) : PxLockStoreBase(path), m_db(path, true)
{
    SetBusyTimeout(kPxBusyTimeoutMilliseconds);
    // WAL is asked for only when there is a file to keep the log beside.
    if (path != ":memory:")
        m_db.ExecuteAsItOpens("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", pxwhat::Lock);
    m_db.ExecuteAsItOpens("CREATE TABLE IF NOT EXISTS px_session(id INTEGER PRIMARY KEY, pid INTEGER NOT NULL,"
                 " start INTEGER NOT NULL, machine TEXT NOT NULL, user_code TEXT NOT NULL, attached INTEGER NOT NULL);"
                 "CREATE TABLE IF NOT EXISTS px_lock(oid INTEGER NOT NULL, session INTEGER NOT NULL,"
                 " kind INTEGER NOT NULL, holds INTEGER NOT NULL, PRIMARY KEY(oid, session, kind)) WITHOUT ROWID;"
                 "CREATE INDEX IF NOT EXISTS px_lock_of ON px_lock(session);"
                 "CREATE TABLE IF NOT EXISTS px_persistent_lock(oid INTEGER PRIMARY KEY, user_code TEXT NOT NULL,"
                 " locked INTEGER NOT NULL, holds INTEGER NOT NULL, manual_holds INTEGER NOT NULL,"
                 " hold_id INTEGER NOT NULL DEFAULT 0, manual_id INTEGER NOT NULL DEFAULT 0,"
                 " manual_key INTEGER NOT NULL DEFAULT 0);"
                 "CREATE TABLE IF NOT EXISTS px_oid(next INTEGER NOT NULL);"
                 "CREATE TABLE IF NOT EXISTS px_lock_wait(ticket INTEGER PRIMARY KEY, oid INTEGER NOT NULL,"
                 " session INTEGER NOT NULL, kind INTEGER NOT NULL, UNIQUE(oid, session));"
                 "CREATE INDEX IF NOT EXISTS px_lock_wait_of ON px_lock_wait(session);",
                 pxwhat::Lock);
    // Runs before the trigger is made, because the trigger's body sets manual_id and manual_key,
    // which a file's table may lack until this call.
    AddLaterColumns();
    // Whenever manual_holds falls to zero from any other value, whatever statement lowered it, the
    // trigger clears manual_id and manual_key.
    m_db.ExecuteAsItOpens(kManualHoldsGone, pxwhat::Lock);
}

void PxFileLockStore::AddLaterColumns()
{
    for (const char* added : {"hold_id", "manual_id", "manual_key"}) {
        PxQuery column(m_db, "SELECT count(*) FROM pragma_table_info('px_persistent_lock') WHERE name = ?1",
                       pxwhat::Lock);
        // A column already present (count not zero) is left alone, as is the case of no answer
        // row.
        if (!column.Bind(1, added).Step() || column.Int(0) != 0)
            continue;
        // Reset so that this connection has no statement still reading the table while ALTER
        // changes it.
        column.Reset();
        const std::string add =
            std::string("ALTER TABLE px_persistent_lock ADD COLUMN ") + added + " INTEGER NOT NULL DEFAULT 0";
        m_db.Execute(add.c_str(), pxwhat::Lock);
        // The take-backs owed meanwhile name the identity their holds had until now.
        if (std::string(added) == "manual_key")
            m_db.Execute("UPDATE px_persistent_lock SET manual_key = manual_id WHERE manual_holds > 0", pxwhat::Lock);
    }
}

bool PxFileLockStore::BeginOrBusy()
{
    // IMMEDIATE takes the write lock at once, so two connections cannot both read the rows and
    // then both grant.
    int rc = sqlite3_exec(m_db.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The mask keeps only the primary code, so extended busy codes count as busy too.
    if ((rc & 0xFF) == SQLITE_BUSY)
        return false;
    if (rc != SQLITE_OK)
        m_db.Fail(rc, pxwhat::Lock);
    return true;
}

void PxFileLockStore::Commit()
{
    int rc = sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A failed COMMIT can leave the transaction open, so it is rolled back before the failure
        // is reported.
        RollbackQuietly();
        m_db.Fail(rc, pxwhat::Lock);
    }
}

void PxFileLockStore::RollbackQuietly() noexcept
{
    // Never throws and does nothing outside a transaction, so catch blocks can call it.
    if (m_db.InTransaction())
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void PxFileLockStore::FailBusy() { m_db.Fail(SQLITE_BUSY, pxwhat::Lock); }

std::int64_t PxFileLockStore::InsertSession(const std::string& userCode)
{
    const PxProcessIdentity& self = PxThisProcess();
    PxQuery insert(m_db, "INSERT INTO px_session(pid, start, machine, user_code, attached) VALUES(?1, ?2, ?3, ?4, ?5)",
                   pxwhat::Lock);
    // pid, start and machine let PxProcessAlive later tell whether this process still runs. The
    // last value is the attach time in seconds.
    insert.Bind(1, self.pid).Bind(2, self.start).Bind(3, self.machine).Bind(4, userCode).Bind(5, _time64(nullptr));
    insert.Run();
    return m_db.LastInsertId();
}

std::vector<std::int64_t> PxFileLockStore::EndSession(std::int64_t session)
{
    std::vector<std::int64_t> waiting;
    {
        // Finds, for each object this session locks, the session first in line by ticket; DISTINCT
        // lists each such session once. The query runs before PurgeSession because the purge
        // deletes both the locks and the waits.
        PxQuery held(m_db,
                     "SELECT DISTINCT (SELECT w.session FROM px_lock_wait w WHERE w.oid = l.oid ORDER BY w.ticket"
                     " LIMIT 1) FROM px_lock l WHERE l.session = ?1",
                     pxwhat::Lock);
        held.Bind(1, session);
        while (held.Step())
            if (!held.IsNull(0))
                waiting.push_back(held.Int(0));
    }
    PurgeSession(session);
    return waiting;
}

void PxFileLockStore::PurgeSession(std::int64_t session)
{
    // The generation holds the session carries (its claims', and those it placed for a start)
    // go with it (PxHoldMarkSlot).
    PxQuery holds(m_db,
                  "UPDATE px_persistent_lock SET holds = holds - 1 WHERE holds > manual_holds AND oid IN"
                  " (SELECT -oid - ?2 FROM px_lock WHERE session = ?1 AND oid < -?2)",
                  pxwhat::Lock);
    // A mark row's oid encodes an object: with base B, a row at -(B + 7) lowers object 7 by one
    // hold. holds > manual_holds keeps this purge from taking manual holds.
    holds.Bind(1, session).Bind(2, kPxHoldMarkBase).Run();
    // Deletes every persistent lock left with no holds, not only this session's.
    PxQuery lifted(m_db, "DELETE FROM px_persistent_lock WHERE holds <= 0", pxwhat::Lock);
    lifted.Run();
    PxQuery locks(m_db, "DELETE FROM px_lock WHERE session = ?1", pxwhat::Lock);
    locks.Bind(1, session).Run();
    PxQuery waits(m_db, "DELETE FROM px_lock_wait WHERE session = ?1", pxwhat::Lock);
    waits.Bind(1, session).Run();
    PxQuery row(m_db, "DELETE FROM px_session WHERE id = ?1", pxwhat::Lock);
    row.Bind(1, session).Run();
}

// Counts live sessions and lists the dead ones; nothing is deleted here.
PxLockStoreBase::SessionCensus PxFileLockStore::TakeCensus()
{
    SessionCensus census;
    PxQuery sessions(m_db, "SELECT id, pid, start, machine FROM px_session", pxwhat::Lock);
    while (sessions.Step()) {
        if (PxProcessAlive({sessions.Int(1), sessions.Int(2), sessions.Text(3)}))
            ++census.live;
        else
            census.dead.push_back(sessions.Int(0));
    }
    return census;
}

void PxFileLockStore::PurgeSessions(const std::vector<std::int64_t>& dead)
{
    // The file gives a purged session's id to the next session: each is looked at again (the
    // rows of one with no session row left go too).
    for (std::int64_t session : dead) {
        PxQuery row(m_db, "SELECT pid, start, machine FROM px_session WHERE id = ?1", pxwhat::Lock);
        if (row.Bind(1, session).Step() && PxProcessAlive({row.Int(0), row.Int(1), row.Text(2)}))
            continue;
        // Reset so the statement is not still on the row that PurgeSession deletes.
        row.Reset();
        PurgeSession(session);
    }
}

// The query's first five columns must be the session id, whether a session row exists, pid, start
// and machine. A row whose session row is gone, or whose process has ended, goes to MetDeadSession
// instead of live. The query is reset at the end so a caller can step it again.
void PxFileLockStore::ForEachLive(PxQuery& sessions, const std::function<void(PxQuery& row)>& live)
{
    while (sessions.Step()) {
        if (sessions.Int(1) != 0 && PxProcessAlive({sessions.Int(2), sessions.Int(3), sessions.Text(4)}))
            live(sessions);
        else
            MetDeadSession(sessions.Int(0));
    }
    sessions.Reset();
}

bool PxFileLockStore::AnyLive(PxQuery& sessions)
{
    bool any = false;
    // Does not stop at the first live row, so every dead session met still reaches MetDeadSession.
    ForEachLive(sessions, [&](PxQuery&) { any = true; });
    return any;
}

bool PxFileLockStore::HeldByOther(std::int64_t session, std::int64_t oid, int conflictFrom)
{
    PxQuery holders(m_db,
                    "SELECT l.session, s.id IS NOT NULL, s.pid, s.start, s.machine FROM px_lock l"
                    " LEFT JOIN px_session s ON s.id = l.session"
                    " WHERE l.oid = ?1 AND l.session <> ?2 AND l.kind >= ?3",
                    pxwhat::Lock);
    holders.Bind(1, oid).Bind(2, session).Bind(3, conflictFrom);
    return AnyLive(holders);
}

std::string PxFileLockStore::LiveHolderOf(std::int64_t oid)
{
    PxQuery holders(m_db,
                    "SELECT l.session, s.id IS NOT NULL, s.pid, s.start, s.machine, s.user_code FROM px_lock l"
                    " LEFT JOIN px_session s ON s.id = l.session WHERE l.oid = ?1",
                    pxwhat::Lock);
    holders.Bind(1, oid);
    std::string holder;
    ForEachLive(holders, [&](PxQuery& row) {
        if (holder.empty())
            holder = row.Text(5);
    });
    return holder;
}

std::vector<std::string> PxFileLockStore::LockHolders(const std::vector<std::int64_t>& oids)
{
    // An empty list gives an empty answer without opening a transaction.
    if (oids.empty())
        return {};
    return InLockTransaction([&] {
        PxQuery holders(m_db,
                        "SELECT l.session, s.id IS NOT NULL, s.pid, s.start, s.machine, s.user_code, j.key"
                        " FROM json_each(?1) j JOIN px_lock l ON l.oid = j.value"
                        " LEFT JOIN px_session s ON s.id = l.session",
                        pxwhat::Lock);
        holders.Bind(1, PxJsonList(oids));
        // One answer per position of oids, matched through json_each's key. A repeated object gets
        // an answer at each position, and an object with no live holder keeps empty text.
        std::vector<std::string> answers(oids.size());
        ForEachLive(holders, [&](PxQuery& row) {
            std::string& holder = answers.at(static_cast<std::size_t>(row.Int(6)));
            if (holder.empty())
                holder = row.Text(5);
        });
        return answers;
    });
}

bool PxFileLockStore::WaitedForBefore(std::int64_t session, std::int64_t oid, int conflictFrom)
{
    // Finds waiters of a conflicting kind whose ticket is earlier than this session's. A session
    // not in line compares against the largest 64-bit value, so every such waiter counts as
    // earlier.
    PxQuery waiters(m_db,
                    "SELECT w.session, s.id IS NOT NULL, s.pid, s.start, s.machine FROM px_lock_wait w"
                    " LEFT JOIN px_session s ON s.id = w.session"
                    " WHERE w.oid = ?1 AND w.session <> ?2 AND w.kind >= ?3 AND w.ticket <"
                    " coalesce((SELECT ticket FROM px_lock_wait WHERE oid = ?1 AND session = ?2), 9223372036854775807)",
                    pxwhat::Lock);
    waiters.Bind(1, oid).Bind(2, session).Bind(3, conflictFrom);
    // No such waiter at all means no liveness test is needed.
    if (!waiters.Step())
        return false;
    // Reset so AnyLive steps the same statement from the start.
    waiters.Reset();
    {
        PxQuery holding(m_db, "SELECT 1 FROM px_lock WHERE oid = ?1 AND session = ?2", pxwhat::Lock);
        if (holding.Bind(1, oid).Bind(2, session).Step())
            return false; // holding it already, the session only adds holds; waiters wait for it anyway
    }
    return AnyLive(waiters);
}

bool PxFileLockStore::MustWait(std::int64_t session, std::int64_t oid, int kind, bool queue, bool lineKept)
{
    // Only locks and waits of kind conflictFrom or stronger stand in the way.
    int conflictFrom = PxConflictFrom(kind);
    // Earlier waiters are asked about only when the line holds anyone.
    if (!HeldByOther(session, oid, conflictFrom) && !(lineKept && WaitedForBefore(session, oid, conflictFrom)))
        return false;
    if (queue) {
        // A session already in line keeps its ticket, and so its place; only its kind is raised to
        // the stronger of the two.
        PxQuery wait(m_db,
                     "INSERT INTO px_lock_wait(oid, session, kind) VALUES(?1, ?2, ?3)"
                     " ON CONFLICT(oid, session) DO UPDATE SET kind = max(kind, excluded.kind)",
                     pxwhat::Lock);
        wait.Bind(1, oid).Bind(2, session).Bind(3, kind).Run();
    }
    // The caller is told to wait whether or not the session was queued.
    return true;
}

bool PxFileLockStore::AnyInLine()
{
    PxQuery any(m_db, "SELECT 1 FROM px_lock_wait LIMIT 1", pxwhat::Lock);
    return any.Step();
}

bool PxFileLockStore::HoldsForUpdate(std::int64_t session, std::int64_t oid)
{
    PxQuery held(m_db, "SELECT 1 FROM px_lock WHERE oid = ?1 AND session = ?2 AND kind >= ?3", pxwhat::Lock);
    // A lock of any kind from PxLockFutureUpdate up counts.
    return held.Bind(1, oid).Bind(2, session).Bind(3, PxLockFutureUpdate).Step();
}

void PxFileLockStore::StopWaiting(std::int64_t session, std::int64_t oid)
{
    PxQuery done(m_db, "DELETE FROM px_lock_wait WHERE oid = ?1 AND session = ?2", pxwhat::Lock);
    done.Bind(1, oid).Bind(2, session).Run();
}

void PxFileLockStore::GrantLock(std::int64_t session, std::int64_t oid, int kind)
{
    // A repeat grant of the same kind adds a hold to the existing row rather than adding a row.
    PxQuery grant(m_db,
                  "INSERT INTO px_lock(oid, session, kind, holds) VALUES(?1, ?2, ?3, 1)"
                  " ON CONFLICT(oid, session, kind) DO UPDATE SET holds = holds + 1",
                  pxwhat::Lock);
    grant.Bind(1, oid).Bind(2, session).Bind(3, kind).Run();
}

PxFileLockStore::Surroundings PxFileLockStore::LookAround(std::int64_t session, const std::int64_t* oids,
                                                          std::size_t count, const Request& request)
{
    // Whether anything but the session's own locks could stop the request is asked first, each
    // test finding its first row by an index (another session's rows on either side of this
    // one's in px_lock_of), however many locks the session holds. Only then are the batch's
    // objects looked at: the tests of TryEach, MustWait and RefusedByPersistent on every object
    // at once, a holder or a waiter counting whether its session lives or not. The first object
    // stopped is found on the rows as they are, before the grant: an insert that read the rows
    // it inserts into would gather them all aside first.
    PxQuery around(m_db,
                   "SELECT EXISTS (SELECT 1 FROM px_lock_wait), CASE WHEN EXISTS (SELECT 1 FROM px_lock_wait)"
                   " OR EXISTS (SELECT 1 FROM px_lock WHERE session < ?2)"
                   " OR EXISTS (SELECT 1 FROM px_lock WHERE session > ?2)"
                   " OR (?4 AND EXISTS (SELECT 1 FROM px_persistent_lock))"
                   " THEN (SELECT min(j.key) FROM px_ids(?1) j WHERE EXISTS (SELECT 1 FROM px_lock l"
                   " WHERE l.oid = j.value AND l.session <> ?2 AND l.kind >= ?3)"
                   " OR (?4 AND EXISTS (SELECT 1 FROM px_persistent_lock p WHERE p.oid = j.value AND"
                   " (p.manual_holds <> 0 OR NOT EXISTS (SELECT 1 FROM px_lock u WHERE u.oid = j.value"
                   " AND u.session = ?2 AND u.kind >= ?5))))"
                   " OR (EXISTS (SELECT 1 FROM px_lock_wait)"
                   " AND NOT EXISTS (SELECT 1 FROM px_lock h WHERE h.oid = j.value AND h.session = ?2)"
                   " AND EXISTS (SELECT 1 FROM px_lock_wait w WHERE w.oid = j.value AND w.session <> ?2"
                   " AND w.kind >= ?3 AND w.ticket < coalesce((SELECT m.ticket FROM px_lock_wait m"
                   " WHERE m.oid = j.value AND m.session = ?2), 9223372036854775807)))) END",
                   pxwhat::Lock);
    // Column 0 tells whether anyone is in line. Column 1 is the lowest batch position something
    // may stop. ?4 is 1 only when persistent locks apply. In that case a persistent lock stops an
    // object if it has manual holds, or if this session holds no lock of kind ?5 or above on the
    // object.
    around.BindIds(1, oids, count).Bind(2, session).Bind(3, PxConflictFrom(request.kind));
    around.Bind(4, MeetsPersistent(request) ? 1 : 0).Bind(5, PxLockFutureUpdate).Step();
    // A CASE with no match, or a min over no rows, is NULL, and NULL becomes the largest value:
    // nothing may stop any object of the batch.
    return {around.Int(0) != 0,
            around.IsNull(1) ? std::numeric_limits<std::int64_t>::max() : around.Int(1)};
}

std::size_t PxFileLockStore::GrantUpTo(std::int64_t session, const std::int64_t* oids, std::size_t count, int kind,
                                       std::int64_t firstStopped)
{
    // Position 0 may already be stopped, so every object is left to the loop that tries them one
    // by one.
    if (firstStopped == 0)
        return 0;
    PxQuery grant(m_db,
                  "INSERT INTO px_lock(oid, session, kind, holds) SELECT value, ?2, ?3, 1 FROM px_ids(?1)"
                  " WHERE key < ?4 ON CONFLICT(oid, session, kind) DO UPDATE SET holds = holds + 1",
                  pxwhat::Lock);
    // Grants the positions below firstStopped. With five objects and firstStopped 2, positions 0
    // and 1 are granted and the loop resumes at 2; with the largest value, all five are granted.
    grant.BindIds(1, oids, count).Bind(2, session).Bind(3, kind).Bind(4, firstStopped).Run();
    // Each object granted is one row inserted or given one more hold.
    return static_cast<std::size_t>(m_db.Changes());
}

void PxFileLockStore::StopWaitingUpTo(std::int64_t session, const std::int64_t* oids, std::size_t upTo)
{
    PxQuery done(m_db, "DELETE FROM px_lock_wait WHERE session = ?2 AND oid IN (SELECT value FROM px_ids(?1))",
                 pxwhat::Lock);
    done.BindIds(1, oids, upTo).Bind(2, session).Run();
}

PxLockStore::Attempt PxFileLockStore::TryLock(std::int64_t session, const std::int64_t* oids, std::size_t count, int kind,
                                           bool queue)
{
    return TryEach(session, oids, count, {kind}, queue, [&](std::int64_t oid) { GrantLock(session, oid, kind); });
}

PxLockStore::Attempt PxFileLockStore::TryExchangeHold(std::int64_t session, const std::string& holder, std::int64_t oid,
                                                      int kind, bool queue)
{
    // The exchanged holder in the request keeps this call off the batch path.
    return TryEach(session, &oid, 1, {kind, nullptr, &holder}, queue,
                   [&](std::int64_t held) { GrantLock(session, held, kind); });
}

PxLockStore::Attempt PxFileLockStore::TryEach(std::int64_t session, const std::int64_t* oids, std::size_t count,
                                              const Request& request, bool queue,
                                              const std::function<void(std::int64_t oid)>& grant)
{
    Attempt attempt;
    // A busy file grants nothing, notes the busy wait, and returns kPxCodeBusy with no transaction
    // open.
    if (!BeginOrBusy()) {
        NoteBusyWait();
        attempt.code = kPxCodeBusy;
        return attempt;
    }
    try {
        // Distinct objects up to the first that something may stop are granted in one
        // statement, and that one and those after it are tried as ever. An object named twice
        // is tried one by one: its first grant changes what meets the second.
        const bool batch = !request.persistentFor && !request.exchangedHoldOf && PxNamesEachOnce(oids, count);
        // Without a batch, only whether the line holds anyone is asked, and the loop starts from
        // the first object.
        const Surroundings around = batch ? LookAround(session, oids, count, request) : Surroundings{AnyInLine()};
        const bool lineKept = around.lineKept;
        if (batch) {
            attempt.granted = GrantUpTo(session, oids, count, request.kind, around.firstStopped);
            // Objects granted in the batch leave the line, just as each object granted in the loop
            // below does.
            if (lineKept && attempt.granted > 0)
                StopWaitingUpTo(session, oids, attempt.granted);
        }
        // attempt.granted is also the index of the next object, so after a stop it tells how many
        // objects were granted.
        for (; attempt.granted < count; ++attempt.granted) {
            std::int64_t oid = oids[attempt.granted];
            if (MeetsPersistent(request)) {
                std::optional<PxPersistentLockRow> persistent = ReadPersistent(oid);
                if (RefusedByPersistent(request, persistent, persistent && HoldsForUpdate(session, oid))) {
                    RefuseForPersistent(attempt, persistent);
                    break;
                }
            }
            if (MustWait(session, oid, request.kind, queue, lineKept)) {
                attempt.code = kPxCodeHeld;
                break;
            }
            grant(oid);
            if (lineKept)
                StopWaiting(session, oid);
        }
        // Grants made before a stop are committed too, with the code telling why the attempt
        // stopped.
        Commit();
        return attempt;
    } catch (...) {
        // On any exception nothing of this attempt stays.
        RollbackQuietly();
        throw;
    }
}

void PxFileLockStore::Unlock(std::int64_t session, const std::int64_t* oids, std::size_t count)
{
    // With kind 0 asked, an object's kind-0 row goes first if it has one; otherwise its row of the
    // lowest kind goes.
    UnlockGranted(session, oids, count, 0);
}

void PxFileLockStore::UnlockGranted(std::int64_t session, const std::int64_t* oids, std::size_t count, int kind)
{
    // WakeAll receives the sessions that the work inside InLockTransaction gathered, once that
    // work has returned.
    WakeAll(InLockTransaction([&] {
        std::vector<std::int64_t> waiting;
        const bool lineKept = AnyInLine();
        // An object named n times gives back n holds: the n-th naming in the n-th round.
        for (const std::vector<std::int64_t>& round : PxDistinctRounds(oids, count))
            ReleaseHoldOfEach(session, round, kind, lineKept, waiting);
        // For {4, 4, 9} the rounds are {4, 9} and then {4}.
        return waiting;
    }));
}

void PxFileLockStore::ReleaseHoldOfEach(std::int64_t session, const std::vector<std::int64_t>& round, int kind,
                                        bool lineKept, std::vector<std::int64_t>& waiting)
{
    // The session's rows of the round are read once, found by their key (the object first, `+`
    // keeping the session's index out: through it each row would be found twice); what goes and
    // what is lowered is then changed by key, a statement a kind. A lock's last hold goes with
    // its row, as ReleaseOneHold does.
    std::map<int, std::vector<std::int64_t>> gone;
    std::map<int, std::vector<std::int64_t>> lowered;
    {
        PxQuery held(m_db,
                     "SELECT l.oid, l.kind, l.holds FROM px_ids(?1) j CROSS JOIN px_lock l"
                     " ON l.oid = j.value AND +l.session = ?2",
                     pxwhat::Lock);
        held.BindIds(1, round).Bind(2, session);
        // An object's rows come together (each object of the round once, the list leading).
        struct Hold {
            std::int64_t oid;
            int kind;
            std::int64_t holds;
        };
        // Among an object's rows, the row of the asked kind is taken; failing that, the row of the
        // lowest kind. Rows of kinds 1 and 3 give 3 when kind 3 is asked, and 1 when kind 0 is
        // asked.
        std::optional<Hold> chosen;
        auto settle = [&] {
            // A row with one hold left is deleted; any other row loses one hold.
            if (chosen)
                (chosen->holds <= 1 ? gone : lowered)[chosen->kind].push_back(chosen->oid);
        };
        while (held.Step()) {
            const Hold row{held.Int(0), static_cast<int>(held.Int(1)), held.Int(2)};
            if (!chosen || chosen->oid != row.oid) {
                settle();
                chosen = row;
            } else if (chosen->kind != kind && (row.kind == kind || row.kind < chosen->kind)) {
                chosen = row;
            }
        }
        settle();
    }
    std::vector<std::int64_t> goneOfAnyKind;
    // One statement per kind, since a row is named by object, session and kind.
    for (const auto& [goneKind, oids] : gone) {
        PxQuery drop(m_db,
                     "DELETE FROM px_lock WHERE session = ?2 AND kind = ?3 AND oid IN (SELECT value FROM px_ids(?1))",
                     pxwhat::Lock);
        drop.BindIds(1, oids).Bind(2, session).Bind(3, goneKind).Run();
        goneOfAnyKind.insert(goneOfAnyKind.end(), oids.begin(), oids.end());
    }
    for (const auto& [lowerKind, oids] : lowered) {
        PxQuery lower(m_db,
                      "UPDATE px_lock SET holds = holds - 1 WHERE session = ?2 AND kind = ?3"
                      " AND oid IN (SELECT value FROM px_ids(?1))",
                      pxwhat::Lock);
        lower.BindIds(1, oids).Bind(2, session).Bind(3, lowerKind).Run();
    }
    // Each object whose chosen row was deleted yields the session first in line for it, if anyone
    // waits.
    if (lineKept && !goneOfAnyKind.empty()) {
        PxQuery first(m_db,
                      "SELECT (SELECT w.session FROM px_lock_wait w WHERE w.oid = j.value ORDER BY w.ticket LIMIT 1)"
                      " FROM px_ids(?1) j",
                      pxwhat::Lock);
        first.BindIds(1, goneOfAnyKind);
        while (first.Step())
            if (!first.IsNull(0))
                waiting.push_back(first.Int(0));
    }
}

// A lock's last hold goes with its row in one statement; only a lock held more than once is
// updated.
bool PxFileLockStore::ReleaseOneHold(std::int64_t session, std::int64_t oid)
{
    // Works on the lowest kind the session holds on the object. True comes back only when a row
    // was deleted; with no row at all neither statement changes anything, and the result is false.
    PxQuery drop(m_db,
                 "DELETE FROM px_lock WHERE oid = ?1 AND session = ?2 AND holds <= 1 AND kind ="
                 " (SELECT min(kind) FROM px_lock WHERE oid = ?1 AND session = ?2)",
                 pxwhat::Lock);
    drop.Bind(1, oid).Bind(2, session).Run();
    if (m_db.Changes() != 0)
        return true;
    PxQuery release(m_db,
                    "UPDATE px_lock SET holds = holds - 1 WHERE oid = ?1 AND session = ?2 AND kind ="
                    " (SELECT min(kind) FROM px_lock WHERE oid = ?1 AND session = ?2)",
                    pxwhat::Lock);
    release.Bind(1, oid).Bind(2, session).Run();
    return false;
}

// Removes the session's locks of every kind on these objects, together with the objects'
// persistent locks, whoever placed them.
void PxFileLockStore::DropLocksOfEach(std::int64_t session, const std::vector<std::int64_t>& oids)
{
    const std::string list = PxJsonList(oids);
    PxQuery locks(m_db, "DELETE FROM px_lock WHERE session = ?1 AND oid IN (SELECT value FROM json_each(?2))",
                  pxwhat::Lock);
    locks.Bind(1, session).Bind(2, list).Run();
    PxQuery persistent(m_db, "DELETE FROM px_persistent_lock WHERE oid IN (SELECT value FROM json_each(?1))",
                       pxwhat::Lock);
    persistent.Bind(1, list).Run();
}

std::int64_t PxFileLockStore::ReserveOids(std::int64_t count, std::int64_t lastStored)
{
    // TakeOids reads and rewrites the counter, so it needs a transaction around it.
    return InLockTransaction([&] { return TakeOids(count, lastStored); });
}

std::int64_t PxFileLockStore::TakeOids(std::int64_t count, std::int64_t lastStored)
{
    // The first id is the later of lastStored + 1 and the stored counter. With lastStored 100 and
    // a counter of 90, the first id is 101 and the counter then holds 101 + count.
    std::int64_t first = lastStored + 1;
    {
        PxQuery next(m_db, "SELECT next FROM px_oid", pxwhat::Lock);
        if (next.Step())
            first = std::max(first, next.Int(0));
    }
    // The table keeps a single row: the old one is deleted before the new counter is stored.
    m_db.Execute("DELETE FROM px_oid", pxwhat::Lock);
    PxQuery store(m_db, "INSERT INTO px_oid(next) VALUES(?1)", pxwhat::Lock);
    store.Bind(1, first + count).Run();
    return first;
}

PxLockStore::Attempt PxFileLockStore::TryPlacePersistent(std::int64_t session, const std::string& userCode,
                                                      const std::int64_t* oids, std::size_t count, bool manual,
                                                      std::int64_t manualId, bool carried, bool queue)
{
    // userCode given as persistentFor sends every object through the persistent-lock test and
    // keeps the call off the batch path.
    const Request request{PxLockFutureUpdate, &userCode, nullptr, !manual};
    Attempt attempt = TryEach(session, oids, count, request, queue, [&](std::int64_t oid) {
        // A new row starts with one hold, manual or generation. On an existing row, a generation
        // hold brings a fresh hold_id. A manual hold sets manual_id and manual_key only when the
        // row has no manual hold with an identity yet, so the first manual identity stands while
        // manual holds remain.
        PxQuery place(m_db,
                      "INSERT INTO px_persistent_lock(oid, user_code, locked, holds, manual_holds, hold_id, manual_id,"
                      " manual_key) VALUES(?1, ?2, ?3, 1, ?4, ?5, ?6, ?6) ON CONFLICT(oid) DO UPDATE SET"
                      " holds = holds + 1, manual_holds = manual_holds + excluded.manual_holds,"
                      " hold_id = CASE WHEN excluded.manual_holds = 0 THEN excluded.hold_id ELSE hold_id END,"
                      " manual_id = CASE WHEN excluded.manual_holds = 0 OR (manual_holds > 0 AND manual_id <> 0)"
                      " THEN manual_id ELSE excluded.manual_id END,"
                      " manual_key = CASE WHEN excluded.manual_holds = 0 OR (manual_holds > 0 AND manual_key <> 0)"
                      " THEN manual_key ELSE excluded.manual_key END",
                      pxwhat::Lock);
        place.Bind(1, oid).Bind(2, userCode).Bind(3, _time64(nullptr)).Bind(4, manual ? 1 : 0);
        // Drawn from the object ids: no hold of the store had it, or ever will.
        place.Bind(5, manual ? 0 : TakeOids(1, 0)).Bind(6, manual ? manualId : 0).Run();
        // The mark row ties this generation hold to the session, so PurgeSession takes the hold
        // back when the session ends.
        if (carried)
            GrantLock(session, PxHoldMarkSlot(oid), PxLockWrite);
    });
    // Set even when the attempt stopped before granting anything.
    attempt.manualId = manual ? manualId : 0;
    return attempt;
}

void PxFileLockStore::LowerPersistent(std::int64_t oid, int removed, int removedManual, bool identityStays)
{
    // Removing manual holds clears the identity unless identityStays is set. If manual_holds
    // reaches zero, the trigger clears the identity in any case.
    PxQuery update(m_db,
                   "UPDATE px_persistent_lock SET holds = holds - ?2, manual_holds = manual_holds - ?3,"
                   " manual_id = CASE WHEN ?3 > 0 AND ?4 = 0 THEN 0 ELSE manual_id END,"
                   " manual_key = CASE WHEN ?3 > 0 AND ?4 = 0 THEN 0 ELSE manual_key END WHERE oid = ?1",
                   pxwhat::Lock);
    update.Bind(1, oid).Bind(2, removed).Bind(3, removedManual).Bind(4, identityStays ? 1 : 0).Run();
    // A row with no holds left is deleted.
    PxQuery drop(m_db, "DELETE FROM px_persistent_lock WHERE oid = ?1 AND holds <= 0", pxwhat::Lock);
    drop.Bind(1, oid).Run();
}

std::vector<std::optional<PxPersistentLockRow>> PxFileLockStore::ReadPersistentOfEach(const std::vector<std::int64_t>& oids)
{
    // Returns a vector parallel to oids, empty wherever an object has no persistent lock. As in
    // ReadPersistent, the row is filled from manual_key, not manual_id.
    PxQuery query(m_db,
                  "SELECT j.key, p.user_code, p.locked, p.holds, p.manual_holds, p.hold_id, p.manual_key"
                  " FROM json_each(?1) j JOIN px_persistent_lock p ON p.oid = j.value",
                  pxwhat::Lock);
    query.Bind(1, PxJsonList(oids));
    std::vector<std::optional<PxPersistentLockRow>> rows(oids.size());
    while (query.Step()) {
        rows.at(static_cast<std::size_t>(query.Int(0))) =
            PxPersistentLockRow{query.Text(1), query.Int(2), static_cast<int>(query.Int(3)),
                                static_cast<int>(query.Int(4)), query.Int(5), query.Int(6)};
    }
    return rows;
}

std::optional<PxPersistentLockRow> PxFileLockStore::ReadPersistent(std::int64_t oid)
{
    PxQuery query(m_db,
                  "SELECT user_code, locked, holds, manual_holds, hold_id, manual_key FROM px_persistent_lock"
                  " WHERE oid = ?1",
                  pxwhat::Lock);
    // No row means the object has no persistent lock.
    if (!query.Bind(1, oid).Step())
        return std::nullopt;
    return PxPersistentLockRow{query.Text(0),  query.Int(1), static_cast<int>(query.Int(2)),
                               static_cast<int>(query.Int(3)), query.Int(4), query.Int(5)};
}
