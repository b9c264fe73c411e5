/*
 * Records which lock kinds each object id is held for and where the id sits in the lock order. It
 * reports two cases: a read hold raised to future update or write, and a wait for an object placed
 * below the highest place held. Everything is gated by On(), which reads VQ_CHECK_LOCK_RAISES
 * once. Placed must record an id's place before Granted can track that place, and Released and
 * Dropped end in Forget, which tells the grant watcher kind 0. Reports go to the installed
 * reporter, or abort the process when there is none.
 */
#include "proxy/PxLockRaiseCheck.h"

#include "proxy/PxLockStore.h"
#include "win/LeafMutex.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

vqwin::LeafMutex g_reporterMutex;
PxLockRaiseCheck::Reporter g_reporter;
// Counts each Report call, including those a reporter handles without aborting.
std::atomic<int> g_raises{0};
std::mutex g_watcherMutex;
// Mirrors whether g_watcher is set, so TellWatcher can skip the mutex when no one is watching.
std::atomic<bool> g_watched{false};
PxLockRaiseCheck::GrantWatcher g_watcher;
std::mutex g_callWatcherMutex;
std::atomic<bool> g_callsWatched{false};
PxLockRaiseCheck::CallWatcher g_callWatcher;

void TellWatcher(std::int64_t oid, const PxLockPlace& place, int kind)
{
    if (!g_watched)
        return;
    std::lock_guard lock(g_watcherMutex);
    if (g_watcher)
        g_watcher(oid, place, kind);
}

const char* KindName(int kind)
{
    switch (kind) {
    case PxLockRead:
        return "read";
    case PxLockLongRead:
        return "long read";
    case PxLockFutureUpdate:
        return "future update";
    default:
        return "write";
    }
}

void Report(const std::string& raise)
{
    ++g_raises;
    PxLockRaiseCheck::Reporter reporter;
    {
        std::lock_guard lock(g_reporterMutex);
        reporter = g_reporter;
    }
    if (reporter) {
        reporter(raise);
        return;
    }
    // With no reporter installed, a report is fatal.
    std::fprintf(stderr, "%s\n", raise.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace

bool PxLockRaiseCheck::On()
{
    // Read once and cached: the check is on when the variable is set, non-empty and not "0".
    static const bool on = [] {
        const char* value = std::getenv("VQ_CHECK_LOCK_RAISES");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return on;
}

void PxLockRaiseCheck::SetReporter(Reporter reporter)
{
    std::lock_guard lock(g_reporterMutex);
    g_reporter = std::move(reporter);
}

int PxLockRaiseCheck::Raises() { return g_raises; }

void PxLockRaiseCheck::WatchGrants(GrantWatcher watcher)
{
    std::lock_guard lock(g_watcherMutex);
    g_watched = static_cast<bool>(watcher);
    g_watcher = std::move(watcher);
}

void PxLockRaiseCheck::WatchCalls(CallWatcher watcher)
{
    std::lock_guard lock(g_callWatcherMutex);
    g_callsWatched = static_cast<bool>(watcher);
    g_callWatcher = std::move(watcher);
}

void PxLockRaiseCheck::Calling(const std::vector<std::int64_t>& oids, int kind, bool declinesWaits,
                               const std::source_location& where)
{
    if (!On() || !g_callsWatched)
        return;
    std::lock_guard lock(g_callWatcherMutex);
    if (g_callWatcher)
        g_callWatcher(oids, kind, declinesWaits, where);
}

void PxLockRaiseCheck::Placed(const std::vector<std::int64_t>& oids, const std::vector<PxLockPlace>& places)
{
    if (!On())
        return;
    // places must hold at least oids.size() entries, and a later place for the same id replaces
    // the earlier one.
    for (std::size_t i = 0; i < oids.size(); ++i)
        m_places[oids[i]] = places[i];
}

void PxLockRaiseCheck::Granted(const std::int64_t* oids, std::size_t count, int kind)
{
    if (!On())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        // Holds are counted per kind, so the same kind granted twice needs two releases.
        ++m_holds[oids[i]][kind];
        // Only ids with a recorded place enter the held places that WaitsInLine compares against.
        if (const auto place = m_places.find(oids[i]); place != m_places.end()) {
            m_heldPlaces.insert(place->second);
            TellWatcher(oids[i], place->second, kind);
        }
    }
}

void PxLockRaiseCheck::PlacedPersistent(const std::int64_t* oids, std::size_t count) const
{
    if (!On())
        return;
    // Persistent locks are shown to the watcher as future update, but they add no hold.
    for (std::size_t i = 0; i < count; ++i)
        if (const auto place = m_places.find(oids[i]); place != m_places.end())
            TellWatcher(oids[i], place->second, PxLockFutureUpdate);
}

void PxLockRaiseCheck::Released(const std::int64_t* oids, std::size_t count, int kind)
{
    if (!On())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        auto found = m_holds.find(oids[i]);
        if (found == m_holds.end())
            continue;
        Holds& holds = found->second;
        // With kind 0, or a named kind that is not held, one hold is dropped from the
        // lowest-numbered kind held, counting from PxLockRead up to PxLockWrite.
        if (kind != 0 && holds[kind] > 0)
            --holds[kind];
        else
            for (int weakest = PxLockRead; weakest <= PxLockWrite; ++weakest)
                if (holds[weakest] > 0) {
                    --holds[weakest];
                    break;
                }
        // Once no kind is held, the id is forgotten along with its place.
        if (Strongest(oids[i]) == 0)
            Forget(oids[i]);
    }
}

void PxLockRaiseCheck::Dropped(const std::vector<std::int64_t>& oids)
{
    for (std::int64_t oid : oids)
        Forget(oid);
}

void PxLockRaiseCheck::Forget(std::int64_t oid)
{
    m_holds.erase(oid);
    if (const auto place = m_places.find(oid); place != m_places.end()) {
        TellWatcher(oid, place->second, 0);
        m_heldPlaces.erase(place->second);
        m_places.erase(place);
    }
}

int PxLockRaiseCheck::Strongest(std::int64_t oid) const
{
    auto found = m_holds.find(oid);
    if (found == m_holds.end())
        return 0;
    for (int kind = PxLockWrite; kind >= PxLockRead; --kind)
        if (found->second[kind] > 0)
            return kind;
    return 0;
}

void PxLockRaiseCheck::Check(const std::vector<std::int64_t>& oids, int kind, const char* operation,
                             const std::function<std::string(std::size_t index)>& describe) const
{
    // Only asks for future update or a stronger kind can raise a read hold.
    if (!On() || kind < PxLockFutureUpdate)
        return;
    for (std::size_t i = 0; i < oids.size(); ++i) {
        const int held = Strongest(oids[i]);
        // Example: an id held for read and asked for write is reported, while one held for write,
        // or not held at all, is not. describe is called only for the ids that are reported.
        if (held == PxLockRead || held == PxLockLongRead)
            Report(std::string("Lock raise: ") + describe(i) + " is held for " + KindName(held) +
                   " by this session, which asks it for " + KindName(kind) + " (" + operation +
                   "); another session doing the same would wait for it for ever.");
    }
}

void PxLockRaiseCheck::WaitsInLine(std::int64_t oid, const char* operation, const std::string& object) const
{
    if (!On() || m_heldPlaces.empty())
        return;
    const auto place = m_places.find(oid);
    const PxLockPlace& highest = *m_heldPlaces.rbegin();
    // The last of m_heldPlaces is taken as the highest place held. Example: holding (rank 3, key
    // 10) and waiting for (rank 1, key 5) is reported, since (1,5) < (3,10). Waiting for (3, 12),
    // or for an id with no recorded place, is not.
    if (place == m_places.end() || !(place->second < highest))
        return;
    Report(std::string("Lock order: this session waits in line for ") + object + " (rank " +
           std::to_string(place->second.rank) + ", " + operation + ") while it holds object " +
           std::to_string(highest.key) + " (rank " + std::to_string(highest.rank) +
           "), after it in the lock order; another session holding the one and waiting for the other would "
           "wait for it for ever.");
}
