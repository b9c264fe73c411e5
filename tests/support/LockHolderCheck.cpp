/*
 * Repeats a lock call that waits for nobody, with PxLockNoWait held for the whole loop, until the
 * store answers something other than busy.
 */
#include "support/LockHolderCheck.h"

#include "proxy/PxLockNoWait.h"

namespace vqtest {

PxLockErrorInfo AnswerOnceTheStoreAnswers(const std::function<PxLockErrorInfo()>& lockCall)
{
    const PxLockNoWait noWait;
    PxLockErrorInfo answer = lockCall();
    while (answer.GetErrorCode() == PxLockStoreBusy)
        answer = lockCall();
    return answer;
}

} // namespace vqtest
