// What the lock calls and the read-aheads need to know of an object beyond its public face.
#pragma once

#include "proxy/PxException.h"
#include "proxy/PxObject.h"

#include <memory>

class PxObjectAccess {
public:
    static void RequireStored(const PxObject& object)
    {
        if (object.m_neverStored)
            PX_THROW_DELETED("Cannot lock the object: the transaction that made it was aborted.");
    }
    // The object's session, once the operation is entered as the object's own calls enter it.
    static std::shared_ptr<PxSession> EnteredSession(const PxObject& object, const char* operation)
    {
        object.Enter(operation);
        return object.Session();
    }
};
