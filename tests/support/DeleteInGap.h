// Another user who changes or deletes an object the moment a step of this session leaves it free.
#pragma once

#include "proxy/PxVQObject.h"

#include <functional>

class PxVQLink;

namespace vqtest {

// At each of this session's next lock calls (a few of each kind) the other user tries, without
// waiting, to write-lock the object `target` names through his link; the first call that finds it
// free sees `change` made to it and committed, once. PxFaultInjection::Reset disarms the calls not
// reached.
void ChangeInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> target,
                 std::function<void(const PxVQObjectPtr&)> change);

// The same, the object `gone` names deleted, as the module's Delete would.
void DeleteInGap(PxVQLink& other, std::function<PxVQObjectPtr(PxVQLink&)> gone);

} // namespace vqtest
