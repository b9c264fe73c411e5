// The persistent locks of many objects read together.
#pragma once

#include "proxy/PxPersistentLock.h"
#include "proxy/PxVQObject.h"

#include <vector>

// The persistent lock of each object (null for none), in the objects' order, as
// PxVQObject::GetPersistentLock of each answers: one read of the lock store for the objects of
// each session, whatever their number.
std::vector<PxPersistentLockPtr> PxPersistentLocksOf(const std::vector<PxVQObjectPtr>& objects);
