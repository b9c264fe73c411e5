// The presence of the objects that several objects refer to, and a list of them, read once for
// a step that asks them again and again (as the defaults of a record's options ask after its
// link and the records of the link).
#pragma once

#include "proxy/PxObject.h"

#include <memory>
#include <vector>

class PxSession;

// While it lives, the presence of what the attributes of these objects refer to is asked of
// the store once, together, and every later ask of it answered from that read, in the same run
// of reads (PxStore::ReadPresenceAhead); with a list asked, the owner of each present object
// one attribute refers to too, and that list of each of them of the class asked
// (PxStore::ReadOwnersAhead, ReadListsAhead). For a step that writes nothing meanwhile.
class PxReferencesAhead {
public:
    struct ListAsked {
        const char* attribute;
        const char* role;
        // Only the lists of the objects of this class (or one derived from it); null for all.
        const char* ownerClass = nullptr;
    };
    PxReferencesAhead(const std::vector<PxObjectPtr>& objects, const std::vector<const char*>& attributes)
        : PxReferencesAhead(objects, attributes, {nullptr, nullptr})
    {
    }
    PxReferencesAhead(const std::vector<PxObjectPtr>& objects, const std::vector<const char*>& attributes,
                      ListAsked list);
    ~PxReferencesAhead();
    PxReferencesAhead(const PxReferencesAhead&) = delete;
    PxReferencesAhead& operator=(const PxReferencesAhead&) = delete;

private:
    void Forget() noexcept;

    std::vector<std::shared_ptr<PxSession>> m_sessions;
};
