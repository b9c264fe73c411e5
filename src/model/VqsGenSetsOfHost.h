// The generate sets that name a host. A generate set names the host it generates for by the
// host's name, so a host's rename rewrites every set that names it, and its use count finds
// them by the same rule.
#pragma once

#include "proxy/PxForward.h"
#include "proxy/PxTypedList.h"
#include "win/Collections.h"

class VqsModel;

// Whether the host name a generate set stores names the host: host names are unique whatever
// their letter case.
bool VqsGenSetNamesHost(const char* stored, const char* hostName);

// Read from the store now, not as the model loaded them: the generate sets of every system,
// its current configuration's and those of its earlier generations, that name the host. Their
// nodes, made in the model where it has none (nothing read for them), are added to `nodes`.
// The reads are a few whatever the number of systems.
void VqsCollectGenSetsOfHost(VqsModel& model, const char* hostName, PxTypedList<PxVQGenSetPtr>& genSets,
                             CObList& nodes);
