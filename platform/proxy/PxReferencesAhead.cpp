/*
 * Gathers, per session, the distinct ids that the attributes refer to. When a list role is asked,
 * it also gathers the ids that list.attribute refers to, as owners. Inside one session read it
 * reads the referred objects' presence ahead and keeps only the owners still present. It reads the
 * role's lists of those owners whose class matches ownerClass, then reads all present owners
 * ahead. Forget drops every such read in the recorded sessions, on destruction or on a failed
 * construction.
 */
#include "proxy/PxReferencesAhead.h"

#include "proxy/PxClass.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxObjectAccess.h"
#include "proxy/PxSession.h"
#include "proxy/PxStore.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

// Sorts, then erases adjacent duplicates: {7, 3, 7} becomes {3, 7}.
void SortDistinct(std::vector<std::int64_t>& oids)
{
    std::sort(oids.begin(), oids.end());
    oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
}

// A null class name accepts every row; a row whose class PxFindClass does not know is rejected.
bool IsOfClass(const PxObjectRow& row, const char* className)
{
    if (!className)
        return true;
    const PxClassInfo* info = PxFindClass(row.className.c_str());
    return info && info->IsKindOf(className);
}

} // namespace

PxReferencesAhead::PxReferencesAhead(const std::vector<PxObjectPtr>& objects, const std::vector<const char*>& attributes,
                                     ListAsked list)
{
    PxObject::ReadAttributesAhead(objects);
    struct Asked {
        std::vector<std::int64_t> referred;
        std::vector<std::int64_t> owners;
    };
    std::map<std::shared_ptr<PxSession>, Asked> asked;
    for (const PxObjectPtr& object : objects) {
        if (!object)
            continue;
        Asked& of = asked[PxObjectAccess::EnteredSession(*object, "PxObject::GetAttribute")];
        for (const char* attribute : attributes)
            if (const std::int64_t oid = object->GetAttributeInt(attribute))
                of.referred.push_back(oid);
        // The two-argument constructor passes a null role, so no owners are gathered then.
        if (list.role)
            if (const std::int64_t oid = object->GetAttributeInt(list.attribute))
                of.owners.push_back(oid);
    }
    try {
        for (auto& [session, of] : asked) {
            // A session whose objects refer to nothing is skipped, even when owners were gathered
            // for it.
            if (of.referred.empty())
                continue;
            SortDistinct(of.referred);
            SortDistinct(of.owners);
            // Recorded before the read, so a throwing read is still forgotten by the catch.
            m_sessions.push_back(session);
            session->Read([&] {
                PxFaultInjection::Check("PxReferencesAhead");
                PxStore& store = session->Store();
                store.ReadPresenceAhead(of.referred);
                // The lists of those still there; another's asks the store again.
                const std::unordered_map<std::int64_t, PxObjectRow> present = store.PresentRows(of.owners);
                // Dropping the absent owners leaves only ids that PresentRows returned, so
                // present.at below finds each one.
                std::erase_if(of.owners, [&](std::int64_t oid) { return !present.contains(oid); });
                if (of.owners.empty())
                    return;
                // A copy, because only owners of the asked class get their lists read, while every
                // present owner is read ahead.
                std::vector<std::int64_t> listed = of.owners;
                std::erase_if(listed, [&](std::int64_t oid) { return !IsOfClass(present.at(oid), list.ownerClass); });
                if (!listed.empty())
                    store.ReadListsAhead(listed, list.role);
                store.ReadOwnersAhead(of.owners);
            });
        }
    } catch (...) {
        Forget();
        throw;
    }
}

PxReferencesAhead::~PxReferencesAhead() { Forget(); }

void PxReferencesAhead::Forget() noexcept
{
    for (const std::shared_ptr<PxSession>& session : m_sessions) {
        auto guard = session->Guard();
        session->Store().ForgetReadsAhead();
    }
}
