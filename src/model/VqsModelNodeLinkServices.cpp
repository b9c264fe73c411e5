// The small services of link nodes: matching soft links with the design, the reserved
// elements, creation order, flag and value writes, and the pack names of a business
// segment's own options.
#include "model/VqsModelNodeLink.h"

#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionConfig.h"
#include "model/VqsTransactionSoftLink.h"
#include "model/VqsTransactionWrite.h"
#include "names/VqsNameRules.h"
#include "proxy/PxLSEGlobalLogic.h"
#include "proxy/PxLSEIspec.h"
#include "proxy/PxLSEReport.h"
#include "proxy/PxNTBSegOptions.h"
#include "proxy/PxUnixBSegOptions.h"
#include "proxy/PxVQGlobalLogicSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <vector>

namespace {

const UINT IDS_CANNOT_ACCESS_OPTION_SET_SPEC = 61641;

const char* const kGlobalLogicReserved[] = {"STARTUP", "CLOSEUPDATE", "CLOSEDOWN"};

bool IsReservedName(int elementType, const CString& name)
{
    // Only an Ispec named EVENT, or a global logic named as one of kGlobalLogicReserved, counts as
    // reserved, with case ignored; any other element type never does. For example, a global logic
    // "closeDown" is reserved, but an Ispec "startup" is not.
    if (elementType == VqsElementIspec)
        return name.CompareNoCase("EVENT") == 0;
    if (elementType != VqsElementGlobalLogic)
        return false;
    for (const char* reserved : kGlobalLogicReserved) {
        if (name.CompareNoCase(reserved) == 0)
            return true;
    }
    return false;
}

// One pack option of a business segment's platform options, through its own operations.
template <class Options>
struct PackOption {
    BOOL (Options::*isDefault)() const;
    CString (Options::*get)() const;
    void (Options::*makeDefault)();
    void (Options::*set)(const char*);
};

// Builds a PackOption from IsDefault<Name>, Get<Name>, MakeDefault<Name> and Set<Name>. Base is
// the class that declares them, which is PxBSegOptions for DefPack. Options is the type the member
// pointers are bound to.
#define VQS_PACK_OPTION(Options, Base, Name) \
    PackOption<Options> { &Base::IsDefault##Name, &Base::Get##Name, &Base::MakeDefault##Name, &Base::Set##Name }

// Sets the concerned options to the new name (or back to their default); true when one
// changed.
template <class Options>
bool ReplaceInOptions(Options& options, const std::vector<PackOption<Options>>& concerned, const char* oldPack,
                      const char* newPack)
{
    bool changed = false;
    for (const PackOption<Options>& option : concerned) {
        // With an empty old name, every option still at its default counts as a match. Otherwise
        // the current value must equal oldPack with case-sensitive comparison. For example,
        // oldPack "" with newPack "P2" moves every defaulted concerned option to P2.
        const bool matches = *oldPack ? (options.*option.get)() == oldPack : (options.*option.isDefault)() != 0;
        if (!matches)
            continue;
        // An empty new name puts the option back to its default rather than writing an empty name.
        if (*newPack)
            (options.*option.set)(newPack);
        else
            (options.*option.makeDefault)();
        changed = true;
    }
    return changed;
}

} // namespace

// The type value is used directly as an index into kDesignClasses, so the array order must follow
// the type values from VqsElementIspec to VqsElementGlobalLogic. The first class the element is a
// kind of wins, and 0 means none fits.
int ElementLinkTypeOf(const PxLSEElementPtr& design)
{
    static const char* const kDesignClasses[] = {"", "PxLSEIspec", "PxLSEReport", "PxLSEProfile", "PxLSEGlobalLogic"};
    for (int type = VqsElementIspec; type <= VqsElementGlobalLogic; ++type) {
        if (design->_IsKindOf(kDesignClasses[type]))
            return type;
    }
    return 0;
}

bool ElementSoftLinkMatches(const VqsModelNodeElementLink* node, const PxLSEElementPtr& design)
{
    const PxVQElementSoftLinkPtr link = node ? node->GetElementSoftLink() : PxVQElementSoftLinkPtr();
    if (!link || !design)
        return false;
    const int type = link->GetElementType();
    // A match needs both pointers, a non-zero link type equal to the design's class type, and
    // equal names compared with case. A null node gives false.
    return type != 0 && type == ElementLinkTypeOf(design) && link->GetName() == design->GetName();
}

bool ProfileSoftLinkMatches(const VqsModelNodeElementLink* node, const CString& ordinateName)
{
    // A null node, or a soft link that does not convert to a profile link, gives a null pointer,
    // so the match is false.
    const PxVQProfileSoftLinkPtr profile =
        node ? PxVQProfileSoftLinkPtr(node->GetElementSoftLink()) : PxVQProfileSoftLinkPtr();
    return profile && profile->GetOrdinateName() == ordinateName;
}

bool BSSoftLinkMatches(const VqsModelNodeBSLink* node, const PxLSEBusinessSegmentPtr& segment)
{
    const PxVQBSSoftLinkPtr link = node ? node->GetBSSoftLink() : PxVQBSSoftLinkPtr();
    // Unlike element links, segment names are compared without case.
    return link && segment && link->GetName().CompareNoCase(segment->GetName()) == 0;
}

// Creation stamps come in halves. The high halves compare as signed 32-bit values, and the low
// halves decide only on a tie, as unsigned values. For example, high 0xFFFFFFFF reads as -1, so it
// is earlier than high 0 whatever the low halves are. Equal stamps give false.
bool VqsModelNodeLink::IsEarlier(std::uint32_t high, std::uint32_t low, std::uint32_t otherHigh, std::uint32_t otherLow)
{
    const auto signedHigh = static_cast<std::int32_t>(high);
    const auto otherSignedHigh = static_cast<std::int32_t>(otherHigh);
    return signedHigh != otherSignedHigh ? signedHigh < otherSignedHigh : low < otherLow;
}

bool VqsModelNodeLink::HasUnusedMark() const
{
    const PxVQSoftLinkPtr link = GetSoftLink();
    return link && link->GetUnusedMark() != 0;
}

VqsModelNodeElementLink* VqsModelNodeBSLink::FindElementLinkNamed(const CString& name, int type, bool& inUse)
{
    // The links come from the cache. Only links whose object is present, whose type equals type
    // and whose name equals name with case are gathered. ChooseInUseOrNewest then picks one and
    // sets inUse.
    LoadElementLinks(VqsLoadCached);
    std::vector<VqsModelNodeElementLink*> named;
    for (POSITION pos = m_elementLinks.GetHeadPosition(); pos;) {
        VqsModelNodeElementLink* node = m_elementLinks.GetNext(pos);
        const PxVQElementSoftLinkPtr link = node->GetElementSoftLink();
        if (link && link->ObjectPresent() && link->GetElementType() == type && link->GetName() == name)
            named.push_back(node);
    }
    return ChooseInUseOrNewest(named, inUse);
}

VqsModelNodeElementLink* VqsModelNodeBSLink::FindElementLinkNamed(const CString& name, int type)
{
    // This overload is for callers that do not need the in-use answer.
    bool inUse = false;
    return FindElementLinkNamed(name, type, inUse);
}

bool VqsModelNodeLink::IsSoftLinkUpdated() const
{
    const PxVQSoftLinkPtr link = GetSoftLink();
    return link && link->GetUpdatedFlag() != 0;
}

void VqsModelNodeLink::GetCreatedTimeStamp()
{
    const PxVQSoftLinkPtr link = GetSoftLink();
    if (!link)
        return;
    // The soft link's 64-bit stamp is split into the halves that IsEarlier compares. Without a
    // soft link the previous halves stay, so callers refresh the stamps before comparing.
    const auto time = static_cast<std::uint64_t>(link->GetCreatedTimeStamp());
    m_createdHigh = static_cast<std::uint32_t>(time >> 32);
    m_createdLow = static_cast<std::uint32_t>(time);
}

void VqsModelNodeLink::SetUpdatedFlag(int flag)
{
    VqsWriteInTransaction([&](VqsTransaction& transaction) {
        // The flag is written only through a usable transaction. NotifyChanged runs afterwards
        // even if nothing was written.
        if (transaction.IsUsable())
            GetSoftLink()->SetUpdatedFlag(flag);
        return 0;
    });
    NotifyChanged();
}

int VqsModelNodeLink::SetSoftLinkValue(int value)
{
    int done = 0;
    {
        VqsTransactionSoftLink transaction(GetSoftLink());
        done = transaction.SetSoftLinkValue(value);
    }
    done = done && VqsTransaction::IsOk();
    if (done)
        NotifyChanged();
    return done;
}

bool VqsModelNodeElementLink::IsReservedElement() const
{
    try {
        const PxVQElementSoftLinkPtr link = GetElementSoftLink();
        return link && IsReservedName(link->GetElementType(), link->GetName());
    } catch (const VqReportableException& error) {
        if (VqsIsLostConnection(error))
            throw;
        return false;
    }
}

// Without an element soft link the answer is false, and GetIspecType is not asked.
bool VqsModelNodeElementLink::IsIspecType(int type) const { return GetElementSoftLink() && GetIspecType() == type; }

void VqsModelNodeElementLink::SetProfileLinkData(const PxLSEProfilePtr& profile)
{
    const PxVQProfileSoftLinkPtr link(GetElementSoftLink());
    VqsModelNodeConfig* config = GetConfigNode();
    // A profile soft link and a config node are both needed; without either, nothing is written
    // and no change is notified.
    if (!link || !config)
        return;
    {
        VqsTransactionConfig transaction(config->GetConfig());
        transaction.SetProfileLinkData(profile, link);
    }
    NotifyChanged();
}

void VqsModelNodeElementLink::CollectGLGUniqueID(std::set<int>& ids) const
{
    // Only a soft link that converts to a global-logic link adds its number; any other link leaves
    // ids untouched.
    if (const PxVQGlobalLogicSoftLinkPtr logic{GetElementSoftLink()})
        ids.insert(logic->GetGLGUniqueID());
}

void VqsModelNodeBSLink::GetInitialPackNames(int hostType, CString& first, CString& second) const
{
    const CString name = GetBSSoftLink()->GetName();
    // first receives the initial Tablespace/Filegroup name and second the initial Path name. A
    // host that is neither Windows nor Unix leaves both strings as the caller passed them.
    if (hostType == VQHostNT) {
        first = PxNTBSegOptions::GetInitialPackName(name, VQPackTablespace);
        second = PxNTBSegOptions::GetInitialPackName(name, VQPackPath);
    } else if (hostType == VQHostUnix) {
        first = PxUnixBSegOptions::GetInitialPackName(name, VQPackTablespace);
        second = PxUnixBSegOptions::GetInitialPackName(name, VQPackPath);
    }
}

void VqsModelNodeBSLink::ReplacePackName(const PxVQOptionSetPtr& optionSet, int hostType, int packKind,
                                         const char* oldPack, const char* newPack)
{
    // Null names read as empty. When both are empty no option could match and change, so no
    // transaction is opened.
    oldPack = oldPack ? oldPack : "";
    newPack = newPack ? newPack : "";
    if (!*oldPack && !*newPack)
        return;
    const PxOptionsPtr options = GetBSSoftLink()->GetOptions(optionSet);
    const bool changed = VqsWriteInTransaction([&](VqsTransaction& transaction) {
        if (!transaction.IsUsable())
            return false;
        // Options change only when their record type agrees with hostType; a mismatch returns
        // false and nothing is written. A Unix Path replacement also covers ObjPack, which the
        // Windows list lacks.
        if (const PxUnixBSegOptionsPtr unix{options}; unix && hostType == VQHostUnix) {
            std::vector<PackOption<PxUnixBSegOptions>> concerned;
            if (packKind == VQPackPath)
                concerned = {VQS_PACK_OPTION(PxUnixBSegOptions, PxUnixBSegOptions, ObjPack),
                             VQS_PACK_OPTION(PxUnixBSegOptions, PxUnixBSegOptions, ReorgPack),
                             VQS_PACK_OPTION(PxUnixBSegOptions, PxUnixBSegOptions, BSExtractPack)};
            else if (packKind == VQPackTablespace)
                concerned = {VQS_PACK_OPTION(PxUnixBSegOptions, PxBSegOptions, DefPack)};
            return ReplaceInOptions(*unix, concerned, oldPack, newPack);
        }
        // The Windows segment options name the initial Tablespace/Filegroup pack by default
        // too (DefPack), so its replacement goes there as on Unix.
        if (const PxNTBSegOptionsPtr nt{options}; nt && hostType == VQHostNT) {
            std::vector<PackOption<PxNTBSegOptions>> concerned;
            if (packKind == VQPackPath)
                concerned = {VQS_PACK_OPTION(PxNTBSegOptions, PxNTBSegOptions, ReorgPack),
                             VQS_PACK_OPTION(PxNTBSegOptions, PxNTBSegOptions, BSExtractPack)};
            else if (packKind == VQPackTablespace)
                concerned = {VQS_PACK_OPTION(PxNTBSegOptions, PxBSegOptions, DefPack)};
            return ReplaceInOptions(*nt, concerned, oldPack, newPack);
        }
        return false;
    });
    // The link is flagged updated only when at least one option really changed.
    if (changed)
        SetUpdatedFlag(1);
}

#undef VQS_PACK_OPTION

// Each entry records the link, the pack kind, an origin and a name, and its replacement starts
// empty. Origin 0 marks a pack updated in the option record, while 1 and 2 mark initial names.
void VqsModelNodeBSLink::CollectBSegPackReplacements(int targetHostType, const PxVQOptionSetPtr& optionSet,
                                                     VqsBSPackReplacementList& replacements)
{
    // Only Windows and Unix targets have initial pack names, so any other target collects nothing.
    if (targetHostType != VQHostNT && targetHostType != VQHostUnix)
        return;
    CString initialTablespace;
    CString initialPath;
    GetInitialPackNames(targetHostType, initialTablespace, initialPath);
    const PxVQBSSoftLinkPtr bsLink = GetBSSoftLink();
    auto append = [&](int kind, int origin, const CString& name) {
        replacements.AddTail(VqsBSPackReplacement{bsLink, kind, origin, name, CString()});
    };
    // Without an option set only the initial names are offered: Path with origin 1 first, then
    // Tablespace with origin 2.
    if (!optionSet) {
        if (!initialPath.IsEmpty())
            append(VQPackPath, 1, initialPath);
        if (!initialTablespace.IsEmpty())
            append(VQPackTablespace, 2, initialTablespace);
        return;
    }
    const int sourceHostType = optionSet->GetHostType();
    // On the same host the names carry over as they are, so neither the option packs nor the
    // element packs below are collected.
    if (sourceHostType == targetHostType)
        return;
    const bool toUnix = targetHostType == VQHostUnix;
    const PxOptionsPtr options = bsLink->GetOptions(optionSet);
    // The updated packs of the record, each as the option's own queries answer.
    auto appendUpdated = [&](int kind, BOOL isUpdated, BOOL isDefault, const CString& name) {
        // An entry is added only for an updated, non-default pack, and the lambda returns whether
        // it added one; the DefPack check relies on that answer.
        if (isUpdated && !isDefault)
            append(kind, 0, name);
        return isUpdated && !isDefault;
    };
#define VQS_UPDATED_PACK(record, kind, Name) \
    appendUpdated(kind, (record)->IsUpdated##Name(), (record)->IsDefault##Name(), (record)->Get##Name())
    if (const PxNTBSegOptionsPtr nt{options}) {
        VQS_UPDATED_PACK(nt, VQPackPath, ReorgPack);
        VQS_UPDATED_PACK(nt, VQPackPath, BSExtractPack);
        // With a Unix target ReorgPack is checked a second time, so the list can hold it twice.
        if (toUnix)
            VQS_UPDATED_PACK(nt, VQPackPath, ReorgPack);
        // The OLTP pack is taken whenever OLTP is enabled and the pack was updated; whether it is
        // at its default is not asked.
        if (nt->GetEnableOLTP() && nt->IsUpdatedOLTPOnPack())
            append(VQPackPath, 0, nt->GetOLTPOnPack());
        VQS_UPDATED_PACK(nt, VQPackPath, LogPack);
        VQS_UPDATED_PACK(nt, VQPackPath, ROCoutput);
    } else if (const PxUnixBSegOptionsPtr unix{options}) {
        VQS_UPDATED_PACK(unix, VQPackPath, ReorgPack);
        VQS_UPDATED_PACK(unix, VQPackPath, BSExtractPack);
        if (unix->GetEnableOLTP() && unix->IsUpdatedOLTPOnPack())
            append(VQPackPath, 0, unix->GetOLTPOnPack());
        VQS_UPDATED_PACK(unix, VQPackPath, LogPack);
        VQS_UPDATED_PACK(unix, VQPackPath, ROCoutput);
    } else if (const PxQSRBSegOptionsPtr qsr{options}) {
        if (toUnix)
            VQS_UPDATED_PACK(qsr, VQPackPath, ObjPack);
        VQS_UPDATED_PACK(qsr, VQPackPath, ReorgPack);
        VQS_UPDATED_PACK(qsr, VQPackPath, BSExtractPack);
        if (toUnix)
            VQS_UPDATED_PACK(qsr, VQPackPath, ReorgPack);
        VQS_UPDATED_PACK(qsr, VQPackPath, LogPack);
        VQS_UPDATED_PACK(qsr, VQPackPath, ROCoutput);
    } else if (const PxTarskBSegOptionsPtr tarsk{options}; tarsk && toUnix) {
        VQS_UPDATED_PACK(tarsk, VQPackPath, ObjPack);
    }
    // A default pack of its own goes over; without one, the target's default pack is its
    // initial Tablespace/Filegroup pack (Windows and Unix alike).
    bool defaultPackLeftOut = false;
    if (const PxBSegOptionsPtr segment{options})
        defaultPackLeftOut = !VQS_UPDATED_PACK(segment, VQPackTablespace, DefPack);
    if (const PxNTBSegOptionsPtr nt{options})
        VQS_UPDATED_PACK(nt, VQPackTablespace, EventSet);
    else if (const PxUnixBSegOptionsPtr unix{options})
        VQS_UPDATED_PACK(unix, VQPackTablespace, EventSet);
    else if (const PxQSRBSegOptionsPtr qsr{options})
        VQS_UPDATED_PACK(qsr, VQPackTablespace, EventSet);
#undef VQS_UPDATED_PACK
    if (defaultPackLeftOut && !initialTablespace.IsEmpty())
        append(VQPackTablespace, 1, initialTablespace);

    VqsModelNodeConfig* config = GetConfigNode();
    config->LoadOptionSets(VqsLoadCached);
    VqsModelNodeOSet* optionSetNode = config->FindOptionSetNode(optionSet);
    // Element packs are gathered only when the option set has a node in the config. Its option
    // nodes are built first so that CollectElementPacks can see them.
    if (!optionSetNode)
        return;
    optionSetNode->BuildOptionNodes(VqsLoadCached);
    optionSetNode->CollectElementPacks(0, replacements, bsLink);
}

// Links are inserted into out, which is not cleared first, each before the first placed link that
// is earlier. For stamps 5, 9, 7 this gives 9, 7, 5. Equal stamps keep load order, because
// IsEarlier returns false for them.
void VqsModelNodeConfig::GetBSLinkNodesByCreation(CObList& out)
{
    LoadBSLinks(VqsLoadCached);
    CObList links;
    GetBSLinkNodes(links);
    // The stamps must be read before any comparison, since GetCreatedHigh and GetCreatedLow only
    // return the halves that GetCreatedTimeStamp stored.
    for (POSITION pos = links.GetHeadPosition(); pos;)
        static_cast<VqsModelNodeBSLink*>(links.GetNext(pos))->GetCreatedTimeStamp();
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        auto* link = static_cast<VqsModelNodeBSLink*>(links.GetNext(pos));
        POSITION before = out.GetHeadPosition();
        while (before) {
            auto* placed = static_cast<VqsModelNodeBSLink*>(out.GetAt(before));
            if (VqsModelNodeLink::IsEarlier(placed->GetCreatedHigh(), placed->GetCreatedLow(), link->GetCreatedHigh(),
                                            link->GetCreatedLow()))
                break;
            out.GetNext(before);
        }
        if (before)
            out.InsertBefore(before, link);
        else
            out.AddTail(link);
    }
}

// The flags carry the answer. FALSE comes back only when reading the option sets failed and the
// error was shown. skip lets a node compare against every other option set while ignoring itself.
BOOL VqsModelNodeConfig::IsOptionSetNameUsed(const char* name, bool& nameUsed, const char* shortName,
                                             bool& shortNameUsed, const VqsModelNodeOSet* skip)
{
    nameUsed = false;
    shortNameUsed = false;
    VqsSysApp* app = VqsGetApp();
    const bool longNames = app && app->GetAllowLongNames();
    try {
        for (VqsModelNodeOSet* node : PresentOptionSetNodes(VqsLoadCached)) {
            if (node == skip)
                continue;
            const PxVQOptionSetPtr optionSet = node->GetOptionSet();
            // With long names allowed, shortName is checked against GetName and name against
            // GetLongName, and a short-name hit suppresses the long-name check. Otherwise only
            // name against GetName counts. The loop stops at the first hit, so the flags never
            // show false after a true.
            if (longNames) {
                shortNameUsed = VqsSameName(optionSet->GetName(), shortName);
                nameUsed = !shortNameUsed && VqsSameName(optionSet->GetLongName(), name);
            } else {
                nameUsed = VqsSameName(optionSet->GetName(), name);
            }
            if (nameUsed || shortNameUsed)
                break;
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SET_SPEC, error);
        return FALSE;
    }
    return TRUE;
}
