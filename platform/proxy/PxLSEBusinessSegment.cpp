/*
 * Answers a business segment's attributes, member lists, revisions and languages by handing
 * attribute and member names to the PxLSEElement helpers it inherits. Each value getter maps to
 * one stored attribute name. The list and lookup calls name their member list (kElements,
 * kSubsystems, kLanguages) and pass their own name as the operation. GetElements and PartsOf batch
 * the work: the first searches for many names at once, and the second reads both lists of many
 * segments in one call.
 */
#include "proxy/PxLSEBusinessSegment.h"

#include "proxy/PxLSEParts.h"
#include "proxy/PxLSERevisionId.h"
#include "proxy/PxLSEStructure.h"
#include "proxy/PxTypedList.h"

PX_IMPLEMENT_CLASS(PxLSEBusinessSegment, 0)

PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, ForegroundColor, "foregroundColor")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, BackgroundColor, "backgroundColor")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, RocRequired, "rocRequired")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, TwoPhaseCommit, "twoPhaseCommit")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, ExtendedReportRecovery, "extendedReportRecovery")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, ProductionSystem, "productionSystem")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, JapaneseSupport, "japaneseSupport")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, TargetHostNt, "targetHostNt")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, TargetHostQsr, "targetHostQsr")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, TargetHostOsTarsk, "targetHostOsTarsk")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, TargetHostUnix, "targetHostUnix")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, AllowBigBuffers, "allowBigBuffers")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, BraskSupplied, "braskSupplied")
PX_IMPLEMENT_VALUE_GETTER(PxLSEBusinessSegment, int, CcsVersionSupport, "ccsVersionSupport")

using namespace PxLSEStructure;

void PxLSEBusinessSegment::GetElementList(PxTypedList<PxLSEElementPtr>& elements) const
{
    ReadList("PxLSEBusinessSegment::GetElementList", kElements, elements);
}

PxLSEElementPtr PxLSEBusinessSegment::GetElement(const char* name) const
{
    Enter("PxLSEBusinessSegment::GetElement");
    // Searches the kElements members by their "name" attribute.
    return FindMember(kElements, "name", name);
}

std::vector<PxLSEElementPtr> PxLSEBusinessSegment::GetElements(const std::vector<CString>& names) const
{
    Enter("PxLSEBusinessSegment::GetElement");
    // The names are turned into std::string because FindMembers takes them that way; a single
    // FindMembers call then searches for all of them.
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const CString& name : names)
        texts.push_back(name.str());
    std::vector<PxLSEElementPtr> elements;
    // Each found PxObjectPtr is wrapped as a PxLSEElementPtr, and the result keeps the order in
    // which FindMembers answers.
    for (const PxObjectPtr& element : FindMembers(kElements, "name", texts))
        elements.emplace_back(element);
    return elements;
}

PxLSERevisionIdPtr PxLSEBusinessSegment::GetGSDRevision() const
{
    return RevisionIn("PxLSEBusinessSegment::GetGSDRevision", kGSDRevision);
}

PxLSERevisionIdPtr PxLSEBusinessSegment::GetAllElementsRevision() const
{
    return RevisionIn("PxLSEBusinessSegment::GetAllElementsRevision", kAllElementsRevision);
}

PxLSERevisionIdPtr PxLSEBusinessSegment::GetSyncGenRevision() const
{
    return RevisionIn("PxLSEBusinessSegment::GetSyncGenRevision", kSyncGenRevision);
}

void PxLSEBusinessSegment::GetMultiLangList(PxTypedList<PxLSELanguagePtr>& languages) const
{
    ReadList("PxLSEBusinessSegment::GetMultiLangList", kLanguages, languages);
}

PxLSELanguagePtr PxLSEBusinessSegment::GetPrimaryLanguage() const
{
    return ReadObject("PxLSEBusinessSegment::GetPrimaryLanguage", "primaryLanguage");
}

void PxLSEBusinessSegment::GetSubsystemList(PxTypedList<PxLSESubsystemPtr>& subsystems) const
{
    ReadList("PxLSEBusinessSegment::GetSubsystemList", kSubsystems, subsystems);
}

std::vector<PxLSEBusinessSegment::Parts> PxLSEBusinessSegment::PartsOf(const std::vector<PxObjectPtr>& segments)
{
    // One call carries two requests. The result is indexed by request, then by segment, then by
    // member: lists[0] holds elements and lists[1] holds subsystems. Each request is named after
    // the single-segment getter it stands in for.
    std::vector<std::vector<std::vector<PxObjectPtr>>> lists =
        ReadMembersOfEach({{"PxLSEBusinessSegment::GetElementList", segments, kElements, true},
                           {"PxLSEBusinessSegment::GetSubsystemList", segments, kSubsystems, true}});
    std::vector<Parts> parts(segments.size());
    for (std::size_t index = 0; index < segments.size(); ++index)
        parts[index] = {std::move(lists[0][index]), std::move(lists[1][index])};
    return parts;
}
