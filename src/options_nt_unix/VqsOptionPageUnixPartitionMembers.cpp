/*
 * Implements what differs between the business segment, component and profile partition pages,
 * plus the template constructor that builds each page's radio controls from its traits' dialog
 * ids. Each kind gathers the data items its columns may use and enables type buttons by its own
 * rules; the profile also offers columns in ordinate sequence order and, for Local, reads the
 * partitions of the element it is over. The component's ApplyPage write-locks the records of its
 * Local ordinate profiles and points m_pHeldProfiles at them while the inherited apply runs.
 * AfterStore then copies the component's table partitioning only into those held records and notes
 * their nodes, which are notified after a successful apply.
 */
#include "options_nt_unix/VqsOptionPageUnixPartition.h"

#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOption.h"
#include "options/VqsOptionsSheet.h"
#include "options_nt_unix/VqsNTUnixDesign.h"
#include "options_nt_unix/VqsUnixStorageOptions.h"
#include "proxy/PxLSEAssociation.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxUnixOracleDBPartitionOptions.h"
#include "proxy/PxVQElementSoftLink.h"
#include "proxy/PxVQProfileSoftLink.h"
#include "shell/VqsSysApp.h"

#include <optional>

namespace {

// Message resource shown when locking the profiles throws a reportable exception.
constexpr UINT IDS_CANNOT_ACCESS_OPTIONS = 61502;
// Structure indexes: m_nStructure and the index into each traits' kColumns; kOrdinateIndex exists
// only for profiles, whose traits have three structures.
constexpr int kTable = 0;
constexpr int kAutoIndex = 1;
constexpr int kOrdinateIndex = 2;

// Takes a reference to a traits' static id array, so each array yields its own function that fits
// RadioFactory; the index sequence spreads the ids into the constructor, e.g. the business
// segment's types give VqsOptCtrlRadio(connector, 1935, 1936, 1937).
template <const auto& Ids>
std::unique_ptr<VqsOptCtrlRadio> MakeRadio(VqsDialogCtrlConnector* connector)
{
    return [connector]<std::size_t... I>(std::index_sequence<I...>) {
        return std::make_unique<VqsOptCtrlRadio>(connector, Ids[I]...);
    }(std::make_index_sequence<Ids.size()>());
}

// The button index passed is the Type value, so the buttons follow the order None, Local, Explicit
// of the traits' kTypeIds.
void EnableTypeButtons(VqsOptCtrlRadio& type, BOOL none, BOOL local, BOOL explicitType)
{
    type.EnableButton(none, VqsOptionPageUnixPartitionBase::TypeNone);
    type.EnableButton(local, VqsOptionPageUnixPartitionBase::TypeLocal);
    type.EnableButton(explicitType, VqsOptionPageUnixPartitionBase::TypeExplicit);
}

// The names of the partition records of one structure code.
std::vector<CString> RecordNames(const PxVQOptionsPtr& options, char code)
{
    std::vector<CString> names;
    PxTypedList<PxVQOptionsPtr> records;
    options->GetListOfSubOptions(records);
    // Any record whose name starts with the code counts, e.g. every record beginning with 'T' for
    // the code PropagateTo uses for table records; null records and empty names are skipped.
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxVQOptionsPtr record = records.GetNext(pos);
        const CString name = record ? record->GetName() : CString();
        if (!name.IsEmpty() && name[0] == code)
            names.push_back(name);
    }
    return names;
}

// What an option held before a copy over it: an own value, the default by choice, or nothing.
template <class Shown>
struct KeptOption {
    // updated FALSE means the option held nothing; updated and isDefault means the default was
    // chosen; only otherwise is value meaningful.
    BOOL updated = FALSE;
    BOOL isDefault = FALSE;
    Shown value{};

    // The value is read only for an own value, so a default or empty option is never asked for it.
    static KeptOption Of(const vqsstorage::Option<Shown>& option)
    {
        KeptOption kept;
        kept.updated = option.isUpdated();
        kept.isDefault = option.isDefault();
        if (kept.updated && !kept.isDefault)
            kept.value = option.get();
        return kept;
    }

    // Puts back the state Of saw, whichever of the three it was, over whatever the copy wrote.
    void RestoreTo(const vqsstorage::Option<Shown>& option) const
    {
        if (!updated)
            option.clear();
        else if (isDefault)
            option.makeDefault();
        else
            option.set(value);
    }
};

// A partition record takes another's data but keeps its own storage values.
void CopyKeepingStorage(const PxUnixOracleDBPartitionOptionsPtr& target,
                        const PxUnixOracleDBPartitionOptionsPtr& source)
{
    // level is taken from the target before the copy and is used again after it, so the snapshot
    // must be read first: read after CopyData it would hold the source's storage values.
    const vqsstorage::Level level = vqsstorage::PartitionLevel(target);
    const auto sca = KeptOption<CString>::Of(level.sca);
    const auto nonsca = KeptOption<CString>::Of(level.nonsca);
    const auto tablespace = KeptOption<CString>::Of(level.tablespace);
    const auto unlimited = KeptOption<std::int64_t>::Of(level.unlimited);
    const auto population = KeptOption<std::int64_t>::Of(level.population);
    std::array<KeptOption<std::int64_t>, vqsstorage::kNumberCount> numbers;
    for (int n = 0; n < vqsstorage::kNumberCount; ++n)
        numbers[n] = KeptOption<std::int64_t>::Of(level.numbers[n]);
    target->CopyData(PxOptionsPtr(source));
    sca.RestoreTo(level.sca);
    nonsca.RestoreTo(level.nonsca);
    tablespace.RestoreTo(level.tablespace);
    unlimited.RestoreTo(level.unlimited);
    population.RestoreTo(level.population);
    for (int n = 0; n < vqsstorage::kNumberCount; ++n)
        numbers[n].RestoreTo(level.numbers[n]);
}

} // namespace

// Converts the traits' fixed id arrays into the vectors the base keeps, and hands it the matching
// radio factories.
template <class Traits>
VqsOptionPageUnixPartition<Traits>::VqsOptionPageUnixPartition(VqsOptionsSheet* sheet, UINT dialogId, int pageIndex)
    : VqsOptionPageUnixPartitionBase(sheet, dialogId, pageIndex, &MakeRadio<Traits::kStructureIds>,
                                     &MakeRadio<Traits::kTypeIds>,
                                     std::vector<UINT>(Traits::kStructureIds.begin(), Traits::kStructureIds.end()),
                                     std::vector<UINT>(Traits::kTypeIds.begin(), Traits::kTypeIds.end()))
{
}

// The template's constructor is defined only in this file, so it is instantiated here for each of
// the three element kinds the derived pages use.
template class VqsOptionPageUnixPartition<VqsUnixBSegPartitionTraits>;
template class VqsOptionPageUnixPartition<VqsUnixComponentPartitionTraits>;
template class VqsOptionPageUnixPartition<VqsUnixProfilePartitionTraits>;

VqsOptionPageUnixBSegPartition::VqsOptionPageUnixBSegPartition(VqsOptionsSheet* sheet, UINT dialogId, int pageIndex)
    : VqsOptionPageUnixPartition(sheet, dialogId, pageIndex)
{
}

std::vector<CString> VqsOptionPageUnixBSegPartition::GatherDataItems()
{
    // The columns come from the screen data items of the design element fetched under "EVENT",
    // viewed as an Ispec.
    return vqsntunix::ScreenDataItems(PxLSEIspecPtr(vqsntunix::DesignElement(*m_pSheet, "EVENT")));
}

void VqsOptionPageUnixBSegPartition::ApplyTypeRules()
{
    // The table offers None or Explicit only; the automatic index has every button disabled, so
    // its stored type shows but cannot be changed.
    if (m_nStructure == kTable)
        EnableTypeButtons(*m_pTypeRadio, TRUE, FALSE, TRUE);
    else
        EnableTypeButtons(*m_pTypeRadio, FALSE, FALSE, FALSE);
}

VqsOptionPageUnixComponentPartition::VqsOptionPageUnixComponentPartition(VqsOptionsSheet* sheet, UINT dialogId,
                                                                         int pageIndex)
    : VqsOptionPageUnixPartition(sheet, dialogId, pageIndex)
{
}

VqsOptionPageUnixComponentPartition::~VqsOptionPageUnixComponentPartition() = default;

std::vector<CString> VqsOptionPageUnixComponentPartition::GatherDataItems()
{
    // m_bTypeM is set here and read by ApplyTypeRules, so data items must be gathered before the
    // rules apply; an element that is not a component gives FALSE.
    const PxLSEElementPtr element = vqsntunix::EditedDesignElement(*m_pSheet);
    const PxLSEComponentPtr component(element);
    m_bTypeM = component && component->GetType() == 'M';
    return vqsntunix::ScreenDataItems(PxLSEIspecPtr(element));
}

void VqsOptionPageUnixComponentPartition::ApplyTypeRules()
{
    // Table: None or Explicit. Automatic index: None or Local, or nothing enabled for an 'M'
    // component.
    if (m_nStructure == kTable)
        EnableTypeButtons(*m_pTypeRadio, TRUE, FALSE, TRUE);
    else if (!m_bTypeM)
        EnableTypeButtons(*m_pTypeRadio, TRUE, TRUE, FALSE);
    else
        EnableTypeButtons(*m_pTypeRadio, FALSE, FALSE, FALSE);
}

void VqsOptionPageUnixComponentPartition::AfterStore() { PropagateToOrdinateProfile(); }

// The profiles the store will write are write-locked before it writes anything: a wait the user
// cancels leaves the page as it is, nothing written. The views of the profiles written hear of
// it once the component's apply is committed.
BOOL VqsOptionPageUnixComponentPartition::ApplyPage(BOOL isActivePage, BOOL clearUpdatedMarkWhenDefault)
{
    // Drops nodes left from an earlier apply so only this apply's propagations are notified.
    m_propagatedNodes.clear();
    VqsLockBag profiles = VqsLockBag::Gathering();
    BOOL locked = FALSE;
    // A thrown error is reported here and leaves locked FALSE, so the inherited apply is not run
    // and nothing is written.
    try {
        locked = LockLocalProfiles(profiles);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
    }
    // Points at a local bag: valid only during this call, and reset right after, so a store
    // outside an apply propagates to nothing.
    m_pHeldProfiles = &profiles;
    const BOOL applied = locked && VqsOptionPageUnixPartition::ApplyPage(isActivePage, clearUpdatedMarkWhenDefault);
    m_pHeldProfiles = nullptr;
    // Views hear of the profiles only when the whole apply succeeded.
    if (applied)
        for (VqsModelNode* node : m_propagatedNodes)
            node->NotifyChanged();
    m_propagatedNodes.clear();
    return applied;
}

// The profiles' records rank with the component's, by object id, and the apply holds the
// component's: they are tried without waiting. With another session in the way, the apply's
// locks go back and are taken again from the element link down, the profiles' records in one
// call with the component's; which profiles are Local is read again under those locks, until
// every one read is held.
BOOL VqsOptionPageUnixComponentPartition::LockLocalProfiles(VqsLockBag& profiles)
{
    CObList nodes;
    GatherLocalProfileRecords(nodes);
    // No Local profile means nothing to lock, and the apply may go ahead.
    if (nodes.IsEmpty())
        return TRUE;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        profiles.LockNode(static_cast<VqsModelNode*>(nodes.GetNext(pos)));
    int tried = 0;
    {
        // The link stays locked only while the profiles are tried.
        VqsLockScope scope(VqsGetApp()->GetLink());
        tried = profiles.TryLockObjects(VqsWriteLock);
    }
    // A non-negative result ends here, success only when positive; a negative one goes on to
    // relocking.
    if (tried >= 0)
        return tried > 0;
    // Each round gives back and retakes every lock, then reads which profiles are Local again; one
    // neither in the bag nor in the last list read is added and another round runs, until a round
    // adds none.
    for (;;) {
        if (!RelockWithComponent(profiles))
            return FALSE;
        CObList again;
        GatherLocalProfileRecords(again);
        BOOL further = FALSE;
        for (POSITION pos = again.GetHeadPosition(); pos;) {
            auto* node = static_cast<VqsModelNode*>(again.GetNext(pos));
            if (!profiles.Contains(node) && !nodes.Find(node)) {
                profiles.LockNode(node);
                further = TRUE;
            }
        }
        if (!further)
            return TRUE;
        nodes.RemoveAll();
        nodes.AddTail(again);
    }
}

BOOL VqsOptionPageUnixComponentPartition::RelockWithComponent(VqsLockBag& profiles)
{
    // Everything the bag held goes back before the component's record is added, so the component
    // and the profiles are locked together in one LockObjects call inside the sheet's relock.
    profiles.ReleaseAll();
    VqsModelNodeOption* component = OptionNodeOf(OwnOptions());
    // Without the component's option node nothing can be relocked, and the apply fails.
    if (!component)
        return FALSE;
    profiles.LockNode(component);
    return m_pSheet->LockForApplyAgain([&] { return profiles.LockObjects(VqsWriteLock); });
}

void VqsOptionPageUnixComponentPartition::GatherLocalProfileRecords(CObList& nodes)
{
    ForEachLocalOrdinateProfile([&](const PxUnixProfileOptionsPtr& profile) {
        if (VqsModelNodeOption* node = OptionNodeOf(PxVQOptionsPtr(profile)))
            nodes.AddTail(node);
    });
}

VqsModelNodeOption* VqsOptionPageUnixComponentPartition::OptionNodeOf(const PxVQOptionsPtr& record) const
{
    // A missing link node, model or option node each gives null.
    VqsModelNodeLink* node = m_pSheet->GetOptionNode();
    VqsModel* model = node ? node->GetModel() : nullptr;
    return model ? model->FindOptionNode(PxOptionsPtr(record)) : nullptr;
}

// The profiles ordered over the component whose table is partitioned Local are partitioned
// like the component's table: those whose records the apply holds (one made Local after they
// were read under its locks is another user's later change).
void VqsOptionPageUnixComponentPartition::PropagateToOrdinateProfile()
{
    ForEachLocalOrdinateProfile([this](const PxUnixProfileOptionsPtr& profile) {
        VqsModelNodeOption* node = OptionNodeOf(PxVQOptionsPtr(profile));
        // Only profiles whose records the apply holds are written; with m_pHeldProfiles null, none
        // are.
        if (!node || !m_pHeldProfiles || !m_pHeldProfiles->Contains(node))
            return;
        PropagateTo(profile);
        // A profile reached twice is noted once, so it is notified once.
        if (std::find(m_propagatedNodes.begin(), m_propagatedNodes.end(), node) == m_propagatedNodes.end())
            m_propagatedNodes.push_back(node);
    });
}

void VqsOptionPageUnixComponentPartition::ForEachLocalOrdinateProfile(
    const std::function<void(const PxUnixProfileOptionsPtr&)>& each)
{
    const PxLSEElementPtr element = vqsntunix::EditedDesignElement(*m_pSheet);
    const PxVQBSSoftLinkPtr segmentLink = vqsntunix::EditedSegmentLink(*m_pSheet);
    if (!element || !segmentLink)
        return;
    PxTypedList<PxLSERelationPtr> relations;
    element->GetSourceList(relations);
    for (POSITION pos = relations.GetHeadPosition(); pos;) {
        const PxLSERelationPtr relation = relations.GetNext(pos);
        // Relation kinds are compared uppercased; only one containing 'O' gives a source, and only
        // a profile source is considered.
        CString kind = relation ? relation->GetRelationString() : CString();
        kind.MakeUpper();
        const PxLSEDskObjectPtr source = kind.Find('O') >= 0 ? relation->GetSource() : PxLSEDskObjectPtr();
        if (!source || !source->_IsA("PxLSEProfile"))
            continue;
        const PxVQProfileSoftLinkPtr profileLink(segmentLink->GetElementSoftLink(source->GetName()));
        // A profile without a soft link in the segment ends the walk, so later relations are not
        // visited.
        if (!profileLink)
            return;
        // The profile's options are those of the same option set as the page's own record, and it
        // qualifies only when its table type is 'L'.
        const PxUnixProfileOptionsPtr profile(profileLink->GetOptions(OwnOptions()->GetOptionSet()));
        if (profile && profile->GetProfilePartitionType(kTable) == 'L')
            each(profile);
    }
}

// Only the table's partitioning is the profile's to follow: its table columns and its
// table's partition records. The records of its indexes stay as they are.
void VqsOptionPageUnixComponentPartition::PropagateTo(const PxUnixProfileOptionsPtr& profile)
{
    const PxUnixCompOptionsPtr component = TypedRecord();
    // All eight slots are copied, empty ones included, so a profile with more columns than the
    // component loses the extra ones.
    for (int slot = 0; slot < kMaxColumns; ++slot)
        profile->SetProfileTablePartitionColumns(slot, component->GetComponentTablePartitionColumns(slot));
    const char code = 'T';
    // Table records of the profile that the component lacks are deleted before the component's are
    // copied in.
    for (const CString& name : RecordNames(PxVQOptionsPtr(profile), code))
        if (!component->GetSubOptions(name))
            profile->DeleteSubOptions(name);
    for (const CString& name : RecordNames(PxVQOptionsPtr(component), code)) {
        const PxUnixOracleDBPartitionOptionsPtr source(component->GetSubOptions(name));
        const PxUnixOracleDBPartitionOptionsPtr existing(profile->GetSubOptions(name));
        if (!source)
            continue;
        // A record new to the profile takes all of the component's data, storage included.
        if (!existing) {
            PxOptionsPtr(profile->CreateSubOptions(name))->CopyData(PxOptionsPtr(source));
            continue;
        }
        VqsSysApp* app = VqsGetApp();
        // With the application's disassociate setting on, an existing record keeps its own storage
        // values; otherwise it takes the component's whole record.
        if (app && app->GetDisassociateComponentAndProfileOracle())
            CopyKeepingStorage(existing, source);
        else
            existing->CopyData(PxOptionsPtr(source));
    }
}

VqsOptionPageUnixProfilePartition::VqsOptionPageUnixProfilePartition(VqsOptionsSheet* sheet, UINT dialogId,
                                                                     int pageIndex)
    : VqsOptionPageUnixPartition(sheet, dialogId, pageIndex)
{
}

std::vector<CString> VqsOptionPageUnixProfilePartition::GatherDataItems()
{
    // Reset each gather, so sequence lookups see only the current ordinates.
    m_ordinates.clear();
    std::vector<CString> items;
    const PxLSEProfilePtr profile(vqsntunix::EditedDesignElement(*m_pSheet));
    if (profile) {
        PxTypedList<PxLSEDataOrdinatePtr> ordinates;
        profile->GetOrdinateDictionary(ordinates);
        for (POSITION pos = ordinates.GetHeadPosition(); pos;) {
            const PxLSEDataOrdinatePtr ordinate = ordinates.GetNext(pos);
            // An ordinate without a target is neither offered nor given a sequence.
            const PxLSEDskObjectPtr item = ordinate ? ordinate->GetTarget() : PxLSEDskObjectPtr();
            if (!item)
                continue;
            m_ordinates.push_back({item->GetName(), ordinate->GetSequence()});
            items.push_back(item->GetName());
        }
    }
    // Only a conditional profile may switch to its index structures; otherwise the structure radio
    // stays disabled.
    m_bConditional = vqsntunix::IsConditionalProfile(profile);
    m_pStructureRadio->Enable(m_bConditional);
    return items;
}

void VqsOptionPageUnixProfilePartition::ApplyTypeRules()
{
    if (m_nStructure == kTable)
        EnableTypeButtons(*m_pTypeRadio, TRUE, TRUE, TRUE);
    // Only a conditional profile has rules for its two indexes.
    if (!m_bConditional)
        return;
    if (m_nStructure == kAutoIndex) {
        EnableTypeButtons(*m_pTypeRadio, FALSE, FALSE, FALSE);
        // The automatic index always shows None, whatever is stored, with no button enabled.
        m_pTypeRadio->m_nValue = TypeNone;
    } else if (m_nStructure == kOrdinateIndex) {
        EnableTypeButtons(*m_pTypeRadio, TRUE, TRUE, TRUE);
        // The ordinate index shows Local whatever is stored, though all three buttons stay
        // enabled.
        m_pTypeRadio->m_nValue = TypeLocal;
    }
}

CString VqsOptionPageUnixProfilePartition::FindLowestSequenceItem(const std::vector<CString>& names) const
{
    std::optional<int> best;
    CString result;
    for (const Ordinate& ordinate : m_ordinates) {
        const bool named = std::find(names.begin(), names.end(), ordinate.item) != names.end();
        // Strict less-than keeps the first of equal sequences: ordinates (A,1), (B,2), (C,1) named
        // {A,B,C} give A.
        if (named && (!best || ordinate.sequence < *best)) {
            best = ordinate.sequence;
            result = ordinate.item;
        }
    }
    return result;
}

CString VqsOptionPageUnixProfilePartition::FindHighestSequenceItem(const std::vector<CString>& names) const
{
    std::optional<int> best;
    CString result;
    for (const Ordinate& ordinate : m_ordinates) {
        const bool named = std::find(names.begin(), names.end(), ordinate.item) != names.end();
        // Greater-or-equal keeps the last of equal sequences: (A,2), (B,1), (C,2) give C.
        if (named && (!best || ordinate.sequence >= *best)) {
            best = ordinate.sequence;
            result = ordinate.item;
        }
    }
    return result;
}

// Offering the lowest sequence among the available items makes columns get added in sequence
// order.
CString VqsOptionPageUnixProfilePartition::DataItemOffered() const { return FindLowestSequenceItem(m_available); }

// A column over no ordinate of the profile is deleted last to first.
CString VqsOptionPageUnixProfilePartition::ColumnOffered() const
{
    // Only the columns in use, slots 0 to m_nColumns-1, are searched.
    const std::vector<CString> columns(m_columns.begin(), m_columns.begin() + m_nColumns);
    const CString highest = FindHighestSequenceItem(columns);
    // No columns gives an empty offer; columns over no ordinate give the last one, e.g. {X, Y}
    // offers Y.
    if (!highest.IsEmpty() || m_nColumns == 0)
        return highest;
    return m_columns[m_nColumns - 1];
}

PxVQOptionsPtr VqsOptionPageUnixProfilePartition::OwnerOptions() const
{
    const PxLSEProfilePtr profile(vqsntunix::EditedDesignElement(*m_pSheet));
    const PxVQBSSoftLinkPtr segmentLink = vqsntunix::EditedSegmentLink(*m_pSheet);
    if (!profile || !segmentLink)
        return nullptr;
    PxLSEDskObjectPtr owner;
    PxTypedList<PxLSERelationPtr> relations;
    profile->GetTargetList(relations);
    // The last over-relation with a target wins when there are several.
    for (POSITION pos = relations.GetHeadPosition(); pos;) {
        const PxLSERelationPtr relation = relations.GetNext(pos);
        if (relation && vqsntunix::IsOverRelation(relation->GetRelationString()) && relation->GetTarget())
            owner = relation->GetTarget();
    }
    if (!owner)
        return nullptr;
    const PxVQOptionSetPtr optionSet = OwnOptions()->GetOptionSet();
    // An event owner means the business segment's options; any other owner is looked up by name as
    // a component's, and a missing soft link gives null.
    if (owner->_IsA("PxLSEEvent"))
        return PxVQOptionsPtr(PxUnixBSegOptionsPtr(segmentLink->GetOptions(optionSet)));
    const PxVQElementSoftLinkPtr ownerLink = segmentLink->GetElementSoftLink(owner->GetName());
    return ownerLink ? PxVQOptionsPtr(PxUnixCompOptionsPtr(ownerLink->GetOptions(optionSet))) : PxVQOptionsPtr();
}

// The partitions of the element the profile is over, against the profile's own columns;
// none when that element or its options cannot be found.
BOOL VqsOptionPageUnixProfilePartition::LoadLocalDefinitions()
{
    // Columns are read first because their slots and the reduced available items feed both the
    // column choices and the definitions' bounds; returning TRUE makes Local show these
    // definitions.
    const std::vector<int> slots = ReadColumns();
    OfferColumnChoices();
    ReadDefinitions(OwnerOptions(), slots);
    ShowListAndControls();
    return TRUE;
}
