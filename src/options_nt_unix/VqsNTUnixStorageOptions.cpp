/*
 * Answers whether a Unix options record of a business segment, component or profile holds storage
 * or partitioning options of its own. For each of the three record classes, a table built as the
 * library loads lists every option's own-value test as a member pointer, together with how many
 * indexes it has, split into a storage list and a partitioning list. WithUnixRecord finds the
 * record's concrete class, OptionsFor picks that class's table, and AnyUpdated runs the tests.
 * Partitioning also counts as the record's own when the record has sub-option records.
 */
#include "options_nt_unix/VqsNTUnixStorageOptions.h"

#include "proxy/PxTypedList.h"
#include "proxy/PxUnixBSegOptions.h"
#include "proxy/PxUnixCompOptions.h"
#include "proxy/PxUnixProfileOptions.h"

#include <type_traits>
#include <vector>

namespace vqsntunix {

namespace {

// The partition column options hold one column name per slot, so each is tested over 8 indexes.
constexpr int kColumnSlots = 8;

// One indexed option: its own-value test over indexes 0 to count-1.
template <class Record>
struct Indexed {
    // Points to a const test of the record class that takes the index.
    BOOL (Record::*isUpdated)(int) const;
    int count;
};

// Pastes IsUpdated before the option name, so each entry must name an existing member of the
// record class or the table does not compile.
#define VQS_INDEXED(Record, Name, count) Indexed<Record>{&Record::IsUpdated##Name, count}

template <class Record>
struct Options {
    std::vector<Indexed<Record>> storage;
    std::vector<Indexed<Record>> partitioning;
};

// Only declared: the three specializations below define it, and any other record class has no
// definition.
template <class Record>
const Options<Record>& OptionsOf();

// Made as the library loads and destroyed after the module's end: a function's static would be
// made at its first use, after the module started, and destroyed by a process's exit() before the
// end tells an options page that reads it to end.
const Options<PxUnixBSegOptions> kUnixBSegOptions = [] {
    using R = PxUnixBSegOptions;
    // Segment options are tested at indexes 0 and 1 only.
    constexpr int s = 2;
    return Options<R>{
        {VQS_INDEXED(R, BSSQLsca, s), VQS_INDEXED(R, BSSQLnonsca, s), VQS_INDEXED(R, BSMaxExtentsUnlimited, s),
         VQS_INDEXED(R, BSTablespace, s), VQS_INDEXED(R, BSPopulation, s), VQS_INDEXED(R, BSInitialExtentType, s),
         VQS_INDEXED(R, BSNextExtentType, s), VQS_INDEXED(R, BSPercentFree, s), VQS_INDEXED(R, BSPercentUsed, s),
         VQS_INDEXED(R, BSPercentIncrease, s), VQS_INDEXED(R, BSInitialExtent, s), VQS_INDEXED(R, BSNextExtent, s),
         VQS_INDEXED(R, BSMinExtents, s), VQS_INDEXED(R, BSMaxExtents, s), VQS_INDEXED(R, BSInitTrans, s),
         VQS_INDEXED(R, BSMaxTrans, s)},
        {VQS_INDEXED(R, BSPartitionType, s), VQS_INDEXED(R, BSTablePartitionColumns, kColumnSlots),
         VQS_INDEXED(R, BSAutoIndexPartitionColumns, kColumnSlots)}};
}();

template <>
const Options<PxUnixBSegOptions>& OptionsOf()
{
    return kUnixBSegOptions;
}

const Options<PxUnixCompOptions> kUnixCompOptions = [] {
    using R = PxUnixCompOptions;
    constexpr int s = 2;
    return Options<R>{
        {VQS_INDEXED(R, CompSQLsca, s), VQS_INDEXED(R, CompSQLnonsca, s),
         VQS_INDEXED(R, ComponentMaxExtentsUnlimited, s), VQS_INDEXED(R, ComponentTablespace, s),
         VQS_INDEXED(R, ComponentPopulation, s), VQS_INDEXED(R, ComponentInitialExtentType, s),
         VQS_INDEXED(R, ComponentNextExtentType, s), VQS_INDEXED(R, ComponentPercentFree, s),
         VQS_INDEXED(R, ComponentPercentUsed, s), VQS_INDEXED(R, ComponentPercentIncrease, s),
         VQS_INDEXED(R, ComponentInitialExtent, s), VQS_INDEXED(R, ComponentNextExtent, s),
         VQS_INDEXED(R, ComponentMinExtents, s), VQS_INDEXED(R, ComponentMaxExtents, s),
         VQS_INDEXED(R, ComponentInitTrans, s), VQS_INDEXED(R, ComponentMaxTrans, s)},
        {VQS_INDEXED(R, ComponentPartitionType, s), VQS_INDEXED(R, ComponentTablePartitionColumns, kColumnSlots),
         VQS_INDEXED(R, ComponentAutoIndexPartitionColumns, kColumnSlots)}};
}();

template <>
const Options<PxUnixCompOptions>& OptionsOf()
{
    return kUnixCompOptions;
}

const Options<PxUnixProfileOptions> kUnixProfileOptions = [] {
    using R = PxUnixProfileOptions;
    // Profile options have three indexes, and the profile partitioning list has a fourth option,
    // the ordinate index columns.
    constexpr int s = 3;
    return Options<R>{
        {VQS_INDEXED(R, ProfSQLsca, s), VQS_INDEXED(R, ProfSQLnonsca, s),
         VQS_INDEXED(R, ProfileMaxExtentsUnlimited, s), VQS_INDEXED(R, ProfileTablespace, s),
         VQS_INDEXED(R, ProfilePopulation, s), VQS_INDEXED(R, ProfileInitialExtentType, s),
         VQS_INDEXED(R, ProfileNextExtentType, s), VQS_INDEXED(R, ProfilePercentFree, s),
         VQS_INDEXED(R, ProfilePercentUsed, s), VQS_INDEXED(R, ProfilePercentIncrease, s),
         VQS_INDEXED(R, ProfileInitialExtent, s), VQS_INDEXED(R, ProfileNextExtent, s),
         VQS_INDEXED(R, ProfileMinExtents, s), VQS_INDEXED(R, ProfileMaxExtents, s),
         VQS_INDEXED(R, ProfileInitTrans, s), VQS_INDEXED(R, ProfileMaxTrans, s)},
        {VQS_INDEXED(R, ProfilePartitionType, s), VQS_INDEXED(R, ProfileTablePartitionColumns, kColumnSlots),
         VQS_INDEXED(R, ProfileAutoIndexPartitionColumns, kColumnSlots),
         VQS_INDEXED(R, ProfileOrdinateIndexPartitionColumns, kColumnSlots)}};
}();

template <>
const Options<PxUnixProfileOptions>& OptionsOf()
{
    return kUnixProfileOptions;
}

#undef VQS_INDEXED

// Stops at the first test that is true. An empty list or a count of 0 gives FALSE. For a segment's
// partitioning list this makes at most 2 + 8 + 8 = 18 calls; for a profile's, 3 + 8 + 8 + 8 = 27.
template <class Record>
BOOL AnyUpdated(const Record& record, const std::vector<Indexed<Record>>& options)
{
    for (const Indexed<Record>& option : options)
        for (int index = 0; index < option.count; ++index)
            if ((record.*option.isUpdated)(index))
                return TRUE;
    return FALSE;
}

// Runs `use` on the record as the Unix record it is; FALSE for a record of another class.
template <class Use>
BOOL WithUnixRecord(const PxOptions& record, Use use)
{
    // Each cast tries one exact record class in turn, and the lambda is instantiated for each
    // class, so OptionsFor resolves to that class's table.
    if (const auto* segment = dynamic_cast<const PxUnixBSegOptions*>(&record))
        return use(*segment);
    if (const auto* component = dynamic_cast<const PxUnixCompOptions*>(&record))
        return use(*component);
    if (const auto* profile = dynamic_cast<const PxUnixProfileOptions*>(&record))
        return use(*profile);
    return FALSE;
}

// remove_cvref_t strips the const reference that the generic lambda deduces, so the type matches
// one of the OptionsOf specializations.
template <class Typed>
const auto& OptionsFor(const Typed&)
{
    return OptionsOf<std::remove_cvref_t<Typed>>();
}

// Any sub-options record counts, whatever its name. A record that is not a PxVQOptions gives
// FALSE.
BOOL HasPartitionRecords(const PxOptions& record)
{
    const auto* options = dynamic_cast<const PxVQOptions*>(&record);
    if (!options)
        return FALSE;
    PxTypedList<PxVQOptionsPtr> partitions;
    options->GetListOfSubOptions(partitions);
    return partitions.GetCount() > 0;
}

} // namespace

BOOL HoldsOwnStorage(const PxOptions& record)
{
    // FALSE for a record of any class other than the three Unix ones.
    return WithUnixRecord(record, [](const auto& typed) { return AnyUpdated(typed, OptionsFor(typed).storage); });
}

BOOL HoldsOwnPartitioning(const PxOptions& record)
{
    const BOOL ownOptions =
        WithUnixRecord(record, [](const auto& typed) { return AnyUpdated(typed, OptionsFor(typed).partitioning); });
    // An existing partition record is enough even when no partitioning option is set. For a
    // non-Unix PxVQOptions record, only its sub-options decide.
    return ownOptions || HasPartitionRecords(record);
}

} // namespace vqsntunix
