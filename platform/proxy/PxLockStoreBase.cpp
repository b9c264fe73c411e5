/*
 * Carries out what the lock file and the server's tables do alike: each operation runs its store's
 * own queries inside InLockTransaction, and lock attempts and persistent-lock reads pass through a
 * check for dead holders. A generation hold that refuses an attempt or shows in a read may be a
 * dead session's, so the dead sessions a transaction met, or else those a fresh census finds, are
 * purged and the attempt or read made once more. The busy wait picks between the busy timeout and
 * the brief wait and is applied to the store only when it changes.
 */
#include "proxy/PxLockStoreBase.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxTesting.h"

#include <algorithm>
#include <cstdlib>

// Read once per process; a value that is unset, zero, negative or not a number (atoi gives 0)
// leaves kPxBriefBusyMilliseconds, while "50" gives 50.
int PxBriefBusyMilliseconds()
{
    static const int brief = [] {
        const char* value = std::getenv("VQ_BRIEF_BUSY_MILLISECONDS");
        const int set = value ? std::atoi(value) : 0;
        return set > 0 ? set : kPxBriefBusyMilliseconds;
    }();
    return brief;
}

void PxLockStoreBase::SetBusyTimeout(int milliseconds)
{
    // Applied before it is recorded, so a store that throws keeps both fields; the applied value
    // is tracked so that SetBusyWait can skip an unchanged wait.
    ApplyBusyTimeout(milliseconds);
    m_busyTimeout = m_appliedTimeout = milliseconds;
}

void PxLockStoreBase::SetBusyWait(PxBusyWait wait) noexcept
{
    m_busyWait = wait;
    const int timeout = wait == PxBusyWait::Brief ? PxBriefBusyMilliseconds() : m_busyTimeout;
    // With the defaults 2000 and 20, Brief after Once applies 20 and a second Brief applies
    // nothing; a failed apply keeps m_appliedTimeout, so the next change tries again.
    if (timeout == m_appliedTimeout)
        return;
    try {
        ApplyBusyWait(timeout);
        m_appliedTimeout = timeout;
    } catch (...) {
        // The store out of reach fails what comes next by itself.
    }
}

void PxLockStoreBase::BeginOrFailBusy()
{
    if (BeginOrBusy())
        return;
    // Counted before FailBusy, which throws and never returns.
    NoteBusyWait();
    FailBusy();
}

void PxLockStoreBase::NoteBusyWait() const noexcept { PxTesting::NoteBusyWait(m_appliedTimeout); }

void PxLockStoreBase::WakeAll(const std::vector<std::int64_t>& sessions) noexcept
{
    for (std::int64_t session : sessions)
        m_wake.Wake(session);
}

std::int64_t PxLockStoreBase::RegisterSession(const std::string& userCode)
{
    // The census runs outside any lock-table transaction, and a purge the store refuses is owed
    // rather than this registration's failure.
    const std::vector<std::int64_t> dead = TakeCensus().dead;
    PxFaultInjection::Check("PxLockStore::PurgeSessions");
    if (!dead.empty())
        CleanUpDeadSessions(dead);
    std::int64_t id = InLockTransaction([&] { return InsertSession(userCode); });
    m_wake.Listen(id);
    return id;
}

bool PxLockStoreBase::UnregisterSession(std::int64_t session) noexcept
{
    try {
        // Wakes go out only after the commit; any failure, a busy begin included, rolls back and
        // answers false, and the session's locks stay in the store.
        WakeAll(InLockTransaction([&] { return EndSession(session); }));
        return true;
    } catch (...) {
        RollbackQuietly();
        return false;
    }
}

int PxLockStoreBase::LiveSessions()
{
    const SessionCensus census = TakeCensus();
    if (!census.dead.empty())
        CleanUpDeadSessions(census.dead);
    return census.live;
}

void PxLockStoreBase::GiveUpWaiting(std::int64_t session, std::int64_t oid)
{
    InLockTransaction([&] { StopWaiting(session, oid); });
}

bool PxLockStoreBase::LockedByOther(std::int64_t session, std::int64_t oid)
{
    return InLockTransaction([&] { return HeldByOther(session, oid, PxLockRead); });
}

PxLockStore::Holding PxLockStoreBase::HoldingOf(std::int64_t session, std::int64_t oid)
{
    // No session has the id 0: another than it is any session.
    return InLockTransaction([&] {
        if (HeldByOther(session, oid, PxLockRead))
            return Holding::Other;
        // No other live session holds it, so any holder that session 0 finds is this session
        // itself.
        return HeldByOther(0, oid, PxLockRead) ? Holding::Session : Holding::None;
    });
}

std::string PxLockStoreBase::LockHolder(std::int64_t oid)
{
    return InLockTransaction([&] { return LiveHolderOf(oid); });
}

void PxLockStoreBase::DropLocksOf(std::int64_t session, const std::vector<std::int64_t>& oids)
{
    InLockTransaction([&] { DropLocksOfEach(session, oids); });
}

namespace {

// Holds beyond the manual ones are generation holds: 3 holds with 2 manual is true, 2 with 2
// false, no lock false.
bool HeldForGeneration(const std::optional<PxPersistentLockRow>& persistent)
{
    return persistent && persistent->holds > persistent->manualHolds;
}

} // namespace

bool PxLockStoreBase::CleanUpDeadSessions(const std::vector<std::int64_t>& dead) noexcept
{
    try {
        InLockTransaction([&] { PurgeSessions(dead); });
        return true;
    } catch (...) {
        return false;
    }
}

bool PxLockStoreBase::CleanUpDeadMet() noexcept
{
    if (m_deadMet.empty())
        return false;
    std::vector<std::int64_t> dead;
    // Emptied before the clean-up, whose own transaction calls back here after its commit, so the
    // nested call finds only sessions met meanwhile.
    dead.swap(m_deadMet);
    return CleanUpDeadSessions(dead);
}

bool PxLockStoreBase::PurgedDeadSessions()
{
    const std::vector<std::int64_t> dead = TakeCensus().dead;
    // The census comes first; with no dead session no transaction is begun.
    return !dead.empty() && CleanUpDeadSessions(dead);
}

template <class Try>
PxLockStore::Attempt PxLockStoreBase::PastDeadHolders(Try attempt)
{
    Attempt made = attempt();
    const bool cleanedUp = CleanUpDeadMet();
    // Only a refusal by a generation hold (code 7) is tried again, once, and only when a dead
    // session went: those the attempt met, or else, past the short-circuit, a fresh census's.
    if (made.code == kPxCodePersistent && HeldForGeneration(made.persistent) && (cleanedUp || PurgedDeadSessions())) {
        made = attempt();
        CleanUpDeadMet();
    }
    return made;
}

PxLockStore::Attempt PxLockStoreBase::Lock(std::int64_t session, const std::int64_t* oids, std::size_t count, int kind,
                                           bool queue)
{
    return PastDeadHolders([&] { return TryLock(session, oids, count, kind, queue); });
}

PxLockStore::Attempt PxLockStoreBase::LockAnswered(std::int64_t session, const std::int64_t* oids, std::size_t count,
                                                   int kind)
{
    const Attempt made = Lock(session, oids, count, kind, false);
    // Never queues; a busy answer (code 6) becomes the thrown failure, so a caller never reads it
    // as a refusal.
    if (made.code == kPxCodeBusy)
        FailBusy();
    return made;
}

PxLockStore::Attempt PxLockStoreBase::PlacePersistent(std::int64_t session, const std::string& userCode,
                                                      const std::int64_t* oids, std::size_t count, bool manual,
                                                      std::int64_t manualId, bool carried, bool queue)
{
    return PastDeadHolders(
        [&] { return TryPlacePersistent(session, userCode, oids, count, manual, manualId, carried, queue); });
}

PxLockStore::Attempt PxLockStoreBase::ExchangeHold(std::int64_t session, const std::string& holder, std::int64_t oid,
                                                   int kind, bool queue)
{
    return PastDeadHolders([&] { return TryExchangeHold(session, holder, oid, kind, queue); });
}

std::optional<PxPersistentLockRow> PxLockStoreBase::Persistent(std::int64_t oid)
{
    std::optional<PxPersistentLockRow> row = ReadPersistent(oid);
    // A second read only when a generation hold showed and a purge went.
    if (HeldForGeneration(row) && PurgedDeadSessions())
        row = ReadPersistent(oid);
    return row;
}

std::vector<std::optional<PxPersistentLockRow>> PxLockStoreBase::PersistentOfEach(const std::vector<std::int64_t>& oids)
{
    if (oids.empty())
        return {};
    std::vector<std::optional<PxPersistentLockRow>> rows = ReadPersistentOfEach(oids);
    if (std::any_of(rows.begin(), rows.end(), HeldForGeneration) && PurgedDeadSessions())
        rows = ReadPersistentOfEach(oids);
    return rows;
}

void PxLockStoreBase::RemovePersistent(std::int64_t oid, bool manual, int count, const std::string& ofUser)
{
    InLockTransaction([&] {
        std::optional<PxPersistentLockRow> lock = ReadPersistent(oid);
        // A missing lock, a count of 0 or less, or another user's lock changes nothing, and the
        // empty transaction still commits.
        if (!lock || count <= 0 || (!ofUser.empty() && lock->userCode != ofUser))
            return;
        // For 5 holds with 2 manual and a count of 4 generation holds, 3 are available and
        // removed, with removedManual 0; removing manual holds clears their identity.
        int available = manual ? lock->manualHolds : lock->holds - lock->manualHolds;
        int removed = std::min(count, available);
        LowerPersistent(oid, removed, manual ? removed : 0, false);
    });
}

bool PxLockStoreBase::TakeBackManual(std::int64_t oid, const std::string& userCode, std::int64_t manualId)
{
    return InLockTransaction([&] {
        const std::optional<PxPersistentLockRow> lock = ReadPersistent(oid);
        // A manualId of 0 passes any identity; otherwise a lock unlocked and placed again since
        // carries another identity and stays.
        if (!lock || lock->userCode != userCode || lock->manualHolds == 0 ||
            (manualId != 0 && lock->manualId != manualId))
            return false;
        LowerPersistent(oid, 1, 1, true);
        return true;
    });
}

bool PxLockStoreBase::LiftHold(std::int64_t oid, std::int64_t holdId)
{
    return InLockTransaction([&] {
        const std::optional<PxPersistentLockRow> lock = ReadPersistent(oid);
        // A lock with only manual holds, or whose generation hold has another identity, is left.
        if (!HeldForGeneration(lock) || lock->holdId != holdId)
            return false;
        LowerPersistent(oid, 1, 0, false);
        return true;
    });
}

void PxLockStoreBase::EndCarrying(std::int64_t session, std::int64_t oid, bool lift)
{
    InLockTransaction([&] {
        // The lift takes one generation hold without checking its identity; the mark slot is
        // released either way.
        if (lift && HeldForGeneration(ReadPersistent(oid)))
            LowerPersistent(oid, 1, 0, false);
        ReleaseOneHold(session, PxHoldMarkSlot(oid));
    });
}
