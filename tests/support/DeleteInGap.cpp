/*
 * Arms fault injection at each of the eight lock call names so that, in the gap a lock call
 * leaves, another user's link write-locks the target object without waiting and commits a change
 * to it. DeleteInGap passes a recursive delete as that change. A shared flag lets the change
 * happen only once across every armed call.
 */
#include "DeleteInGap.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQLink.h"

#include <memory>
#include <utility>

namespace vqtest {

void ChangeInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> target,
                 std::function<void(const PxVQObjectPtr&)> change)
{
    // Set while the other user acts too, whose own lock calls come here as well.
    auto changed = std::make_shared<bool>(false);
    const auto act = [&other, target, change, changed] {
        // The flag is set before anything else because the other user's own lock calls reach this
        // action too. A failed write lock clears the flag so a later call tries again.
        if (std::exchange(*changed, true))
            return;
        const PxVQObjectPtr object = target(other);
        if (!object->WriteLock(0).Succeeded()) {
            *changed = false;
            return;
        }
        other.BeginTransaction();
        change(object);
        other.CommitTransaction();
        object->UnLock();
    };
    // With skip from 0 to 3, each call name is armed four times.
    for (int skip = 0; skip < 4; ++skip) {
        for (const char* call : {"PxLink::ReadLock", "PxLink::LongReadLock", "PxLink::FutureUpdateLock",
                                 "PxLink::WriteLock", "PxVQObject::ReadLock", "PxVQObject::LongReadLock",
                                 "PxVQObject::FutureUpdateLock", "PxVQObject::WriteLock"})
            PxFaultInjection::Run(call, act, skip);
    }
}

void DeleteInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> gone)
{
    ChangeInGap(other, std::move(gone), [](const PxVQObjectPtr& object) { object->RecursiveDeleteObject(); });
}

} // namespace vqtest
