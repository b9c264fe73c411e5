/*
 * Shared pieces of every lock store: which held kinds refuse a request, which store a repository
 * opens, and giving a run back in batches.
 */
#include "proxy/PxLockStore.h"

#include "proxy/PxFileLockStore.h"
#include "proxy/PxServerLockStore.h"
#include "proxy/PxStore.h"

#include <algorithm>

// Answers the weakest held kind that refuses the request: a write gets PxLockRead, so every held
// kind refuses it, while a read or long read meets only writes.
int PxConflictFrom(int kind)
{
    switch (kind) {
    case PxLockFutureUpdate:
        return PxLockFutureUpdate;
    case PxLockWrite:
        return PxLockRead;
    default:
        return PxLockWrite;
    }
}

std::unique_ptr<PxLockStore> PxLockStore::Open(const std::string& repository)
{
    if (PxIsServerName(repository))
        return std::make_unique<PxServerLockStore>(repository);
    return std::make_unique<PxFileLockStore>(repository == ":memory:" ? repository : repository + "-locks");
}

void PxLockStore::UnlockInBatches(std::int64_t session, const std::int64_t* oids, std::size_t count,
                                  std::size_t batch, std::size_t& done, int granted)
{
    while (done < count) {
        // With count 10 and batch 4 the batches are 4, 4 and 2; `done` grows only after each
        // batch, so a throw leaves it at what the store took.
        const std::size_t taken = std::min(count - done, batch);
        if (granted != 0)
            UnlockGranted(session, oids + done, taken, granted);
        else
            Unlock(session, oids + done, taken);
        done += taken;
    }
}
