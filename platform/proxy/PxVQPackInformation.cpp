/*
 * Implements the pack's stored name and pack type and its reads of host-pack data, all reached
 * through the PxVQHostPackData role: one pack's list, or, for many packs at once, each pack's
 * records or only each pack's count.
 */
#include "proxy/PxVQPackInformation.h"

#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQHostPackData.h"

PX_IMPLEMENT_CLASS(PxVQPackInformation, PxKindPack)

PX_IMPLEMENT_TEXT_PROPERTY(PxVQPackInformation, Name, "name")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQPackInformation, int, PackType, "packType")

void PxVQPackInformation::GetListOfHostPackData(PxTypedList<PxVQHostPackDataPtr>& entries) const
{
    ReadList("PxVQPackInformation::GetListOfHostPackData", PxVQHostPackData::kRole, entries);
}

std::vector<std::vector<PxObjectPtr>> PxVQPackInformation::HostPackDataOf(const std::vector<PxObjectPtr>& packs)
{
    return ReadMembersOf("PxVQPackInformation::HostPackDataOf", packs, PxVQHostPackData::kRole);
}

std::vector<int> PxVQPackInformation::HostPackDataCountsOf(const std::vector<PxObjectPtr>& packs)
{
    // Uses the same role as the two reads above, so the counts are of the records those reads
    // return.
    return ReadListSizes("PxVQPackInformation::HostPackDataCountsOf", packs, PxVQHostPackData::kRole);
}
