/*
 * Keeps a bundle's properties, its language selections in slots 1 to 15 and its entries:
 * PxVQIspecBundleData objects shared between the bundle's entries list and an Ispec soft link,
 * each referring back to both. Adding Ispecs first reads the existing entries keyed by Ispec id,
 * so an Ispec already in the bundle keeps its one entry. The static ...Of and ...Asked methods
 * read the entries, or their Ispecs, of many objects in one read.
 */
#include "proxy/PxVQBundle.h"

#include "proxy/PxException.h"
#include "proxy/PxList.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQIspecSoftLink.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

PX_IMPLEMENT_CLASS(PxVQBundle, PxKindBundle)
PX_IMPLEMENT_CLASS(PxVQIspecBundleData, PxKindIspecBundleData)

PX_IMPLEMENT_TEXT_PROPERTY(PxVQBundle, Name, "name")
PX_IMPLEMENT_TEXT_PROPERTY(PxVQBundle, LongName, "longName")
PX_IMPLEMENT_TEXT_PROPERTY(PxVQBundle, Description, "description")
PX_IMPLEMENT_TEXT_PROPERTY(PxVQBundle, JavaClass, "javaClass")
PX_IMPLEMENT_TEXT_PROPERTY(PxVQBundle, JavaClassCGLG, "javaClassCGLG")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, ContainsAllIspecs, "containsAllIspecs")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, GenerateViews, "generateViews")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, GenerateCGLGinterface, "generateCGLGinterface")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, UserDefinedClass, "userDefinedClass")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, UserDefinedCGLGClass, "userDefinedCGLGClass")
PX_IMPLEMENT_VALUE_PROPERTY(PxVQBundle, int, GettersAndSetters, "gettersAndSetters")

namespace {

// Slot 3 gives "languageSelection3"; 0 or 16 throws before any attribute is touched.
std::string LanguageSelectionAttribute(int slot)
{
    if (slot < 1 || slot > 15)
        PX_THROW("There is no language slot %1; the slots are 1 to 15.", std::to_string(slot).c_str());
    return "languageSelection" + std::to_string(slot);
}

} // namespace

int PxVQBundle::GetLanguageSelection(int slot) const
{
    Enter("PxVQBundle::GetLanguageSelection");
    return static_cast<int>(GetAttributeInt(LanguageSelectionAttribute(slot).c_str()));
}

void PxVQBundle::SetLanguageSelection(int slot, int selected)
{
    Enter("PxVQBundle::SetLanguageSelection");
    // Any nonzero choice is stored as 1: a call with 5 reads back as 1.
    SetAttributeInt(LanguageSelectionAttribute(slot).c_str(), selected != 0 ? 1 : 0);
}

PxVQBSSoftLinkPtr PxVQBundle::GetBSSoftLink() const
{
    Enter("PxVQBundle::GetBSSoftLink");
    return GetOwner();
}

PxVQIspecBundleDataPtr PxVQBundle::AddIspecToBundle(const PxVQIspecSoftLinkPtr& ispec)
{
    Enter("PxVQBundle::AddIspecToBundle");
    // A null Ispec throws; a second call with the same Ispec answers the entry the first call
    // made.
    if (!ispec)
        PX_THROW("Cannot add a null Ispec to a bundle.");
    EntriesByIspec entries = ReadEntriesByIspec();
    return FindOrCreateEntry(entries, ispec);
}

void PxVQBundle::AddIspecsToBundle(const PxList& ispecs)
{
    Enter("PxVQBundle::AddIspecsToBundle");
    std::vector<PxObjectPtr> toAdd;
    POSITION position;
    // Every element is checked before anything is made, so one null or wrong-class element throws
    // and leaves the bundle unchanged.
    for (ispecs.SetIteratorToHead(position); ispecs.IsIteratorActive(position);) {
        PxObjectPtr object = ispecs.GetCurItToNext(position);
        if (!PxVQIspecSoftLinkPtr(object))
            PX_THROW("Only Ispec soft links can be added to a bundle, not an object of class %1.",
                     object ? object->GetClassName().GetString() : "(none)");
        toAdd.push_back(object);
    }
    // One presence check covers all of them; a single missing Ispec throws the deleted-object
    // error.
    const std::vector<bool> present = ArePresent(toAdd);
    if (std::find(present.begin(), present.end(), false) != present.end())
        PX_THROW_DELETED("Cannot add an Ispec to a bundle: it is no longer in the repository.");
    // The entries not there yet are made together, each Ispec once.
    const EntriesByIspec entries = ReadEntriesByIspec();
    // Ids queued here: for [A, B, A] with B already in the bundle, only A's entry is made, and
    // only once.
    std::unordered_set<std::int64_t> adding;
    std::vector<ToMake> made;
    const PxObjectPtr self(this);
    for (const PxObjectPtr& ispec : toAdd) {
        const auto oid = static_cast<std::int64_t>(ispec->GetHandle().MapKey());
        if (entries.count(oid) || !adding.insert(oid).second)
            continue;
        // The same owner, lists, class and references that FindOrCreateEntry sets step by step.
        made.push_back({self, kEntries, "PxVQIspecBundleData", ispec, kEntries, {{"ispec", ispec}, {"bundle", self}}});
    }
    CreateTogether("PxObject::CreateSharedMember", made);
}

PxVQBundle::EntriesByIspec PxVQBundle::ReadEntriesByIspec() const
{
    PxTypedList<PxVQIspecBundleDataPtr> list;
    GetMembers(kEntries, list);
    EntriesByIspec entries;
    for (POSITION position = list.GetHeadPosition(); position;) {
        PxVQIspecBundleDataPtr entry = list.GetNext(position);
        // Keyed by the integer value of the entry's ispec attribute, which AddIspecsToBundle
        // compares with the handle's map key.
        entries.emplace(entry->GetAttributeInt("ispec"), entry);
    }
    return entries;
}

PxVQIspecBundleDataPtr PxVQBundle::FindOrCreateEntry(EntriesByIspec& entries, const PxVQIspecSoftLinkPtr& ispec)
{
    const auto oid = static_cast<std::int64_t>(ispec->GetHandle().MapKey());
    auto found = entries.find(oid);
    if (found != entries.end())
        return found->second;
    PxVQIspecBundleDataPtr entry = CreateSharedMember(kEntries, "PxVQIspecBundleData", ispec, kEntries);
    entry->SetAttributeObject("ispec", ispec);
    entry->SetAttributeObject("bundle", PxObjectPtr(this));
    // Added to the map so a later lookup in it finds this entry instead of making another.
    entries.emplace(oid, entry);
    return entry;
}

void PxVQBundle::GetListOfIspecBundleData(PxTypedList<PxVQIspecBundleDataPtr>& entries) const
{
    // PxTesting::ListReads counts this read under this operation name.
    ReadList("PxVQBundle::GetListOfIspecBundleData", kEntries, entries);
}

std::vector<std::vector<PxObjectPtr>> PxVQBundle::IspecBundleDataOf(const std::vector<PxObjectPtr>& bundles)
{
    // front() is the one request's answer: a list of entries for each bundle.
    return std::move(ReadMembersOfEach({IspecBundleDataAsked(bundles)}).front());
}

PxObject::MembersAsked PxVQBundle::IspecBundleDataAsked(const std::vector<PxObjectPtr>& bundles)
{
    // Kept apart from IspecBundleDataOf so that a caller can join it with other requests in one
    // ReadMembersOfEach call.
    return {"PxVQBundle::IspecBundleDataOf", bundles, kEntries};
}

std::vector<int> PxVQBundle::CountsOfIspecBundleData(const std::vector<PxObjectPtr>& bundles)
{
    // Each bundle's entry count, all read together.
    return ReadListSizes("PxVQBundle::CountsOfIspecBundleData", bundles, kEntries);
}

PxVQIspecSoftLinkPtr PxVQIspecBundleData::GetIspecInformation() const
{
    return ReadObject("PxVQIspecBundleData::GetIspecInformation", "ispec");
}

std::vector<PxObjectPtr> PxVQIspecBundleData::IspecInformationsOf(const std::vector<PxObjectPtr>& entries)
{
    return std::move(ReadObjectsOfEach({IspecInformationsAsked(entries)}).front());
}

PxObject::ReferencesAsked PxVQIspecBundleData::IspecInformationsAsked(const std::vector<PxObjectPtr>& entries)
{
    return {"PxVQIspecBundleData::IspecInformationsOf", entries, "ispec"};
}

PxVQBundlePtr PxVQIspecBundleData::GetBundleInformation() const
{
    return ReadObject("PxVQIspecBundleData::GetBundleInformation", "bundle");
}
