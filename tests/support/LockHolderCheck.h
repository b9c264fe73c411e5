// A check, from a session of the test's own, of whether another session holds a lock. Its lock
// call waits for nobody (PxLockNoWait); a lock store busy with other sessions' lock-table
// transactions tells nothing of who holds what, so its busy answer is waited out: the call is
// made again until the store answers. The wait ends with the store's answer; a round or a test
// program's own bound ends a store that never answers.
#pragma once

#include "proxy/PxLockErrorInfo.h"

#include <functional>

namespace vqtest {

// The answer of the lock call (of a link without a retry callback) once the store answers it:
// granted (the caller gives the lock back), or the lock that refused it.
PxLockErrorInfo AnswerOnceTheStoreAnswers(const std::function<PxLockErrorInfo()>& lockCall);

} // namespace vqtest
