/*
 * Gives an enterprise three member lists, systems, hosts and packs, each listed, searched by name,
 * counted by kind and added to. Adding a host makes a host-pack data for it with every pack
 * already there, and adding a pack does so with every host, each batch in one
 * PxVQHostPackData::CreateEach call.
 */
#include "proxy/PxVQEnterprise.h"

#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQHostPackData.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQSystem.h"

PX_IMPLEMENT_CLASS(PxVQEnterprise, PxKindEnterprise)

namespace {

// The three list names used by every reader and maker below.
constexpr const char* kSystems = "systems";
constexpr const char* kHosts = "hosts";
constexpr const char* kPacks = "packs";

} // namespace

void PxVQEnterprise::GetListOfSystems(PxTypedList<PxVQSystemPtr>& systems) const
{
    // Counted by PxTesting::ListReads under this name; the host and pack lists below likewise.
    ReadList("PxVQEnterprise::GetListOfSystems", kSystems, systems);
}

void PxVQEnterprise::GetListOfHostInformations(PxTypedList<PxVQHostInformationPtr>& hosts) const
{
    ReadList("PxVQEnterprise::GetListOfHostInformations", kHosts, hosts);
}

void PxVQEnterprise::GetListOfPackInformations(PxTypedList<PxVQPackInformationPtr>& packs) const
{
    ReadList("PxVQEnterprise::GetListOfPackInformations", kPacks, packs);
}

PxVQSystemPtr PxVQEnterprise::GetSystem(const char* name) const
{
    Enter("PxVQEnterprise::GetSystem");
    // Searches the systems list for a member whose name attribute matches.
    return FindMember(kSystems, "name", name);
}

PxVQHostInformationPtr PxVQEnterprise::GetHostInformation(const char* name) const
{
    Enter("PxVQEnterprise::GetHostInformation");
    return FindMember(kHosts, "name", name);
}

PxVQPackInformationPtr PxVQEnterprise::GetPackInformation(const char* name) const
{
    Enter("PxVQEnterprise::GetPackInformation");
    return FindMember(kPacks, "name", name);
}

int PxVQEnterprise::CountOfItems(int objectKind) const
{
    Enter("PxVQEnterprise::CountOfItems");
    // Any other kind, PxKindEnterprise say, counts 0 rather than throwing.
    switch (objectKind) {
    case PxKindSystem:
        return CountOfMembers(kSystems);
    case PxKindHost:
        return CountOfMembers(kHosts);
    case PxKindPack:
        return CountOfMembers(kPacks);
    default:
        return 0;
    }
}

PxVQSystemPtr PxVQEnterprise::CreateSystem(const char* name)
{
    Enter("PxVQEnterprise::CreateSystem");
    PxVQSystemPtr system = CreateMember(kSystems, "PxVQSystem");
    system->SetAttributeText("name", name);
    // Each new system gets its curConfig member at once.
    system->CreateMember("curConfig", "PxVQCurConfig");
    return system;
}

PxVQHostInformationPtr PxVQEnterprise::CreateHostInformation(const char* name)
{
    Enter("PxVQEnterprise::CreateHostInformation");
    PxVQHostInformationPtr host = CreateMember(kHosts, "PxVQHostInformation");
    host->SetAttributeText("name", name);
    PxTypedList<PxVQPackInformationPtr> packs;
    // Every pack present now is paired with the new host; with no packs the list of pairs is
    // empty.
    GetMembers(kPacks, packs);
    std::vector<PxVQHostPackData::PackOnHost> pairs;
    for (POSITION position = packs.GetHeadPosition(); position;)
        pairs.emplace_back(packs.GetNext(position), host);
    PxVQHostPackData::CreateEach(pairs);
    return host;
}

PxVQPackInformationPtr PxVQEnterprise::CreatePackInformation(const char* name)
{
    Enter("PxVQEnterprise::CreatePackInformation");
    PxVQPackInformationPtr pack = CreateMember(kPacks, "PxVQPackInformation");
    pack->SetAttributeText("name", name);
    PxTypedList<PxVQHostInformationPtr> hosts;
    // The same from the pack's side: the new pack meets every host present now.
    GetMembers(kHosts, hosts);
    std::vector<PxVQHostPackData::PackOnHost> pairs;
    for (POSITION position = hosts.GetHeadPosition(); position;)
        pairs.emplace_back(pack, hosts.GetNext(position));
    PxVQHostPackData::CreateEach(pairs);
    return pack;
}
