#include "DeleteInGap.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQLink.h"

#include <memory>
#include <utility>

namespace vqtest {

void DeleteInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> gone)
{
    // Set while the other user acts too, whose own lock calls come here as well.
    auto deleted = std::make_shared<bool>(false);
    const auto remove = [&other, gone, deleted] {
        if (std::exchange(*deleted, true))
            return;
        const PxVQObjectPtr object = gone(other);
        if (!object->WriteLock(0).Succeeded()) {
            *deleted = false;
            return;
        }
        other.BeginTransaction();
        object->RecursiveDeleteObject();
        other.CommitTransaction();
        object->UnLock();
    };
    for (int skip = 0; skip < 4; ++skip) {
        for (const char* call : {"PxLink::ReadLock", "PxLink::LongReadLock", "PxLink::FutureUpdateLock",
                                 "PxLink::WriteLock", "PxVQObject::ReadLock", "PxVQObject::LongReadLock",
                                 "PxVQObject::FutureUpdateLock", "PxVQObject::WriteLock"})
            PxFaultInjection::Run(call, remove, skip);
    }
}

} // namespace vqtest
