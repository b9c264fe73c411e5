// Another user who deletes an object the moment a step of this session leaves it free.
#pragma once

#include "proxy/PxVQObject.h"

#include <functional>

class PxVQLink;

namespace vqtest {

// At each of this session's next lock calls (a few of each kind) the other user tries, without
// waiting, to write-lock the object `gone` names through his link, as the module's Delete
// would; the first call that finds it free sees it deleted and committed, once. PxFaultInjection
// ::Reset disarms the calls not reached.
void DeleteInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> gone);

} // namespace vqtest
