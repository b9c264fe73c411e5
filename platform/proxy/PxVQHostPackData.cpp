/*
 * Makes and reads the data of one pack on one host: a PxVQHostPackData shared between the pack's
 * and the host's hostPackData lists, referring to both, and owning four associations, one in each
 * association list. Create makes one such data step by step, while CreateEach makes many in two
 * batched calls. The getters read one data's parts, HostsOf and AssociationsOf read those of many
 * at once, and AskAheadBelowPacks asks the branch below chunks of packs in advance. The
 * association setters refuse texts longer than fixed limits.
 */
#include "proxy/PxVQHostPackData.h"

#include "proxy/PxException.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxStore.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQPackInformation.h"

#include <cstring>
#include <string>

PX_IMPLEMENT_CLASS(PxVQHostPackData, PxKindPackAssociationData)
PX_IMPLEMENT_CLASS(PxVQKeshPackAssociationNT, PxKindPackAssociation)
PX_IMPLEMENT_CLASS(PxVQKeshPackAssociationUnix, PxKindPackAssociation)
PX_IMPLEMENT_CLASS(PxVQKeshPackAssociationTarsk, PxKindPackAssociation)
PX_IMPLEMENT_CLASS(PxVQKeshPackAssociationA, PxKindPackAssociation)

PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationNT, Path, "path")
PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationNT, Table, "table")
PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationUnix, Path, "path")
PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationUnix, Table, "table")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQKeshPackAssociationTarsk, int, FixedDisk, "fixedDisk")
PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationTarsk, EquipmentType, "equipmentType")
PX_IMPLEMENT_TEXT_GETTER(PxVQKeshPackAssociationTarsk, AcrName, "acrName")

namespace {

// The lists of a data that hold its associations, one each.
constexpr const char* kNT = "associationNT";
constexpr const char* kUnix = "associationUnix";
constexpr const char* kTarsk = "associationTarsk";
constexpr const char* kA = "associationA";

// Limits in bytes as strlen counts them: a 128-character path is written, a 129-character one
// throws.
constexpr std::size_t kPathLength = 128;
constexpr std::size_t kTableLength = 30;
constexpr std::size_t kTarskLength = 6;

void WriteLimited(PxObject& object, const char* attribute, const char* value, std::size_t maxLength)
{
    // A null value is written as empty text.
    const char* text = value ? value : "";
    // Checked before writing, so a value that is too long leaves the stored one as it was.
    if (std::strlen(text) > maxLength)
        PX_THROW("The %1 of a pack association is longer than %2 characters.", attribute,
                 std::to_string(maxLength).c_str());
    object.SetAttributeText(attribute, text);
}

std::string PackIdAttribute(int number)
{
    // 1 gives "packId1"; 0 or 9 throws.
    if (number < 1 || number > 8)
        PX_THROW("There is no pack id %1; the pack ids are 1 to 8.", std::to_string(number).c_str());
    return "packId" + std::to_string(number);
}

} // namespace

PxVQHostPackDataPtr PxVQHostPackData::Create(const PxVQPackInformationPtr& pack, const PxVQHostInformationPtr& host)
{
    // The data lives in the pack's list and is shared with the host's list of the same name.
    PxVQHostPackDataPtr data = pack->CreateSharedMember(kRole, "PxVQHostPackData", host, kRole);
    data->SetAttributeObject("pack", pack);
    data->SetAttributeObject("host", host);
    // Each association is a plain member of its data, one per list, which the GetPackAssociation
    // getters read back.
    data->CreateMember(kNT, "PxVQKeshPackAssociationNT");
    data->CreateMember(kUnix, "PxVQKeshPackAssociationUnix");
    data->CreateMember(kTarsk, "PxVQKeshPackAssociationTarsk");
    data->CreateMember(kA, "PxVQKeshPackAssociationA");
    return data;
}

// The data first, then their associations: two makings, whatever the number of pairs.
void PxVQHostPackData::CreateEach(const std::vector<PackOnHost>& pairs)
{
    std::vector<ToMake> data;
    for (const auto& [pack, host] : pairs)
        data.push_back({pack, kRole, "PxVQHostPackData", host, kRole, {{"pack", pack}, {"host", host}}});
    // Each made data owns the four associations of the next batch.
    const std::vector<PxObjectPtr> made = CreateTogether("PxVQHostPackData::Create", data);
    std::vector<ToMake> associations;
    for (const PxObjectPtr& each : made) {
        // No shared list and no attributes: an association belongs to its data alone, as in
        // Create.
        associations.push_back({each, kNT, "PxVQKeshPackAssociationNT", {}, nullptr, {}});
        associations.push_back({each, kUnix, "PxVQKeshPackAssociationUnix", {}, nullptr, {}});
        associations.push_back({each, kTarsk, "PxVQKeshPackAssociationTarsk", {}, nullptr, {}});
        associations.push_back({each, kA, "PxVQKeshPackAssociationA", {}, nullptr, {}});
    }
    // Second and last making: 100 pairs give 100 data in one call and 400 associations in another.
    CreateTogether("PxVQHostPackData::Create", associations);
}

PxVQHostInformationPtr PxVQHostPackData::GetHostInformation() const
{
    return ReadObject("PxVQHostPackData::GetHostInformation", "host");
}

PxVQPackInformationPtr PxVQHostPackData::GetPackInformation() const
{
    return ReadObject("PxVQHostPackData::GetPackInformation", "pack");
}

PxVQKeshPackAssociationNTPtr PxVQHostPackData::GetPackAssociationNT() const
{
    Enter("PxVQHostPackData::GetPackAssociationNT");
    // The first member of the NT list, the only one Create or CreateEach puts there.
    return FirstMember(kNT);
}

PxVQKeshPackAssociationUnixPtr PxVQHostPackData::GetPackAssociationUnix() const
{
    Enter("PxVQHostPackData::GetPackAssociationUnix");
    return FirstMember(kUnix);
}

PxVQKeshPackAssociationTarskPtr PxVQHostPackData::GetPackAssociationTarsk() const
{
    Enter("PxVQHostPackData::GetPackAssociationTarsk");
    return FirstMember(kTarsk);
}

PxVQKeshPackAssociationAPtr PxVQHostPackData::GetPackAssociationA() const
{
    Enter("PxVQHostPackData::GetPackAssociationA");
    return FirstMember(kA);
}

std::vector<PxObjectPtr> PxVQHostPackData::HostsOf(const std::vector<PxObjectPtr>& data)
{
    // The host reference of each data, for all of them in one read.
    return ReadObjects("PxVQHostPackData::HostsOf", data, "host");
}

std::vector<PxVQHostPackData::Associations> PxVQHostPackData::AssociationsOf(const std::vector<PxObjectPtr>& data)
{
    const char* operation = "PxVQHostPackData::AssociationsOf";
    // Four requests in one read: lists[k][i] holds list k's members of data i, with k counting NT,
    // Unix, Tarsk, A.
    const std::vector<std::vector<std::vector<PxObjectPtr>>> lists = ReadMembersOfEach(
        {{operation, data, kNT}, {operation, data, kUnix}, {operation, data, kTarsk}, {operation, data, kA}});
    const auto first = [&lists](std::size_t list, std::size_t index) {
        // An empty list gives a null association, not a throw.
        return lists[list][index].empty() ? PxObjectPtr() : lists[list][index].front();
    };
    std::vector<Associations> associations(data.size());
    for (std::size_t index = 0; index < data.size(); ++index)
        associations[index] = {first(0, index), first(1, index), first(2, index), first(3, index)};
    return associations;
}

bool PxVQHostPackData::AskAheadBelowPacks(const std::vector<std::vector<PxObjectPtr>>& packChunks)
{
    // An association owns no list: the lists below it that a branch names are empty.
    constexpr const char* kNone = "";
    // Names the hostPackData list below each pack and the four association lists below each data;
    // the answer is AskBranchesAheadOf's.
    return AskBranchesAheadOf({kRole, {{kNT, kNone}, {kUnix, kNone}, {kTarsk, kNone}, {kA, kNone}}}, packChunks);
}

void PxVQKeshPackAssociationNT::SetPath(const char* path)
{
    Enter("PxVQKeshPackAssociationNT::SetPath");
    // The NT and Unix setters share the limits: path 128, table 30.
    WriteLimited(*this, "path", path, kPathLength);
}

void PxVQKeshPackAssociationNT::SetTable(const char* table)
{
    Enter("PxVQKeshPackAssociationNT::SetTable");
    WriteLimited(*this, "table", table, kTableLength);
}

void PxVQKeshPackAssociationUnix::SetPath(const char* path)
{
    Enter("PxVQKeshPackAssociationUnix::SetPath");
    WriteLimited(*this, "path", path, kPathLength);
}

void PxVQKeshPackAssociationUnix::SetTable(const char* table)
{
    Enter("PxVQKeshPackAssociationUnix::SetTable");
    WriteLimited(*this, "table", table, kTableLength);
}

void PxVQKeshPackAssociationTarsk::SetEquipmentType(const char* type)
{
    Enter("PxVQKeshPackAssociationTarsk::SetEquipmentType");
    // Tarsk texts are limited to 6 characters.
    WriteLimited(*this, "equipmentType", type, kTarskLength);
}

void PxVQKeshPackAssociationTarsk::SetAcrName(const char* name)
{
    Enter("PxVQKeshPackAssociationTarsk::SetAcrName");
    WriteLimited(*this, "acrName", name, kTarskLength);
}

CString PxVQKeshPackAssociationTarsk::GetPackId(int number) const
{
    Enter("PxVQKeshPackAssociationTarsk::GetPackId");
    // The number is checked before the attribute is read.
    return GetAttributeText(PackIdAttribute(number).c_str());
}

void PxVQKeshPackAssociationTarsk::SetPackId(int number, const char* id)
{
    Enter("PxVQKeshPackAssociationTarsk::SetPackId");
    // The number is checked first, as the name is built before the write: (9, "x") throws for the
    // number, (2, "ABCDEFG") for its length of 7.
    WriteLimited(*this, PackIdAttribute(number).c_str(), id, kTarskLength);
}
