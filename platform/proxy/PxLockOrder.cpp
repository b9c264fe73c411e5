#include "proxy/PxLockOrder.h"

#include "proxy/PxClass.h"
#include "proxy/PxObject.h"
#include "win/LeafMutex.h"

#include <iterator>
#include <mutex>
#include <unordered_map>

namespace {

// The kinds in the order. A profile link is an element link that the tree places under an
// Ispec link and lists after the segment's other element links: it ranks on its own, after the
// element links, so that a walk from the root, which passes its Ispec link, and a walk of the
// segment's list keep the order whatever the ids.
const char* const kOrder[] = {"PxVQEnterprise",      "PxVQSystem",          "PxVQConfig",
                              "PxVQBSSoftLink",      "PxVQSoftLink",        "PxVQProfileSoftLink",
                              "PxVQReportGroup",     "PxVQReportSoftLinkAlias", "PxVQBundle",
                              "PxVQIspecBundleData", "PxVQOptionSet",       "PxOptions",
                              "PxVQHostInformation", "PxVQPackInformation", "PxVQHostPackData"};

bool DerivesFrom(const char* kind, const char* base)
{
    const PxClassInfo* info = PxFindClass(kind);
    return info && info->IsKindOf(base);
}

// The rank of the nearest kind of the order the object is of (a business-segment link is a
// soft link too).
int RankOfKind(const PxObject& object)
{
    int rank = static_cast<int>(std::size(kOrder));
    const char* nearest = nullptr;
    for (int each = 0; each < static_cast<int>(std::size(kOrder)); ++each) {
        if (object._IsKindOf(kOrder[each]) && (!nearest || DerivesFrom(kOrder[each], nearest))) {
            nearest = kOrder[each];
            rank = each;
        }
    }
    return rank;
}

// The ranks worked out so far, by class. Made as the library loads, not at first use: the module's end, which may use it, finds it.
vqwin::LeafMutex g_ranksMutex;
std::unordered_map<const PxClassInfo*, int> g_ranks;

} // namespace

// The rank follows from the object's class: a subtree lock asks it of every node, and walking
// the class's bases for each kind of the order is worked out once a class.
int PxLockRank(const PxObject& object)
{
    const std::lock_guard lock(g_ranksMutex);
    const auto [known, added] = g_ranks.try_emplace(&object.GetClassInfo(), 0);
    if (added)
        known->second = RankOfKind(object);
    return known->second;
}

PxLockPlace PxLockPlaceOf(const PxObject& object) { return {PxLockRank(object), object.GetHandle().MapKey()}; }
