// The presence of the objects that several objects refer to, asked once for a step that asks
// it again and again (as the defaults of a record's options ask after its link).
#pragma once

#include "proxy/PxObject.h"

#include <memory>
#include <vector>

class PxSession;

// While it lives, the presence of what the attributes of these objects refer to is asked of
// the store once, together, and every later ask of it answered from that read, in the same run
// of reads (PxStore::ReadPresenceAhead). For a step that writes nothing meanwhile.
class PxPresenceAhead {
public:
    PxPresenceAhead(const std::vector<PxObjectPtr>& objects, const std::vector<const char*>& attributes);
    ~PxPresenceAhead();
    PxPresenceAhead(const PxPresenceAhead&) = delete;
    PxPresenceAhead& operator=(const PxPresenceAhead&) = delete;

private:
    void Forget() noexcept;

    std::vector<std::shared_ptr<PxSession>> m_sessions;
};
