/*
 * Gathers, per session, the distinct nonzero ids that the named attributes of the given objects
 * hold. Each session's store then reads the presence of those ids ahead, in one read. Forget drops
 * those reads in every recorded session; it runs in the destructor and when construction fails,
 * before the exception is rethrown.
 */
#include "proxy/PxPresenceAhead.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxObjectAccess.h"
#include "proxy/PxSession.h"
#include "proxy/PxStore.h"

#include <algorithm>
#include <cstdint>
#include <map>

PxPresenceAhead::PxPresenceAhead(const std::vector<PxObjectPtr>& objects, const std::vector<const char*>& attributes)
{
    PxObject::ReadAttributesAhead(objects);
    std::map<std::shared_ptr<PxSession>, std::vector<std::int64_t>> asked;
    for (const PxObjectPtr& object : objects) {
        if (!object)
            continue;
        std::vector<std::int64_t>& oids = asked[PxObjectAccess::EnteredSession(*object, "PxObject::GetAttribute")];
        for (const char* attribute : attributes)
            if (const std::int64_t oid = object->GetAttributeInt(attribute))
                oids.push_back(oid);
    }
    try {
        for (auto& [session, oids] : asked) {
            if (oids.empty())
                continue;
            // Sorted and then rid of adjacent duplicates, so an id referred to by several objects
            // is asked once.
            std::sort(oids.begin(), oids.end());
            oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
            // Recorded before the read, so a read that throws is still forgotten by the catch
            // below.
            m_sessions.push_back(session);
            session->Read([&] {
                PxFaultInjection::Check("PxPresenceAhead");
                session->Store().ReadPresenceAhead(oids);
            });
        }
    } catch (...) {
        Forget();
        throw;
    }
}

PxPresenceAhead::~PxPresenceAhead() { Forget(); }

void PxPresenceAhead::Forget() noexcept
{
    for (const std::shared_ptr<PxSession>& session : m_sessions) {
        auto guard = session->Guard();
        session->Store().ForgetPresenceAhead();
    }
}
