/*
 * Implements the proxy for one repository record. A PxObject bound to a link core holds the
 * record's oid, class name, creation time and buffered edition, along with an attribute buffer.
 * That buffer is read lazily and stamped with the link's buffer generation and the store's read
 * run. Reads go through the session's Read and writes through Write or WriteIfChanging, and most
 * public entry points first pass Enter. Batch statics group oids by session so each session is
 * asked once, then map the answers back to the callers' order. A list read leaves one shared
 * PxListRead on each member, so the first attribute use can fetch the attributes of every member
 * of those lists together, and writes step the editions of the records they change through
 * NoteChange.
 */
#include "proxy/PxObject.h"
#include "proxy/PxTesting.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxLinkCore.h"
#include "proxy/PxList.h"
#include "proxy/PxSession.h"
#include "proxy/PxStore.h"
#include "win/Clock.h"

#include <algorithm>
#include <atomic>
#include <ranges>
#include <unordered_set>

// Oids grouped by the session they are asked through; within a session the oids keep the order
// they were added in, which is the order the store calls receive.
struct PxOidsBySession : std::unordered_map<std::shared_ptr<PxSession>, std::vector<std::int64_t>> {};

namespace {

using OidsBySession = PxOidsBySession;

// The rows of the ids that are present, in one read for the ids of each session.
std::unordered_map<std::shared_ptr<PxSession>, std::unordered_map<std::int64_t, PxObjectRow>> PresentRowsOf(
    const OidsBySession& asked)
{
    std::unordered_map<std::shared_ptr<PxSession>, std::unordered_map<std::int64_t, PxObjectRow>> present;
    for (const auto& [session, oids] : asked) {
        // Only sessions named in asked get an entry, so callers that index the result with
        // operator[] get an empty map for any other session and find nothing there.
        present[session] = session->Read([&] { return session->Store().PresentRows(oids); });
    }
    return present;
}

// The editions of the ids that are present, in one read for the ids of each session.
std::unordered_map<std::shared_ptr<PxSession>, std::unordered_map<std::int64_t, std::int64_t>> PresentEditionsOf(
    const OidsBySession& asked, const OidsBySession& owners = {})
{
    std::unordered_map<std::shared_ptr<PxSession>, std::unordered_map<std::int64_t, std::int64_t>> present;
    for (const auto& [session, oids] : asked) {
        // When owners holds oids for this session, presence is asked only below those owners; the
        // fault check fires only on that path.
        const auto below = owners.find(session);
        present[session] = session->Read([&] {
            if (below == owners.end())
                return session->Store().PresentEditions(oids);
            PxFaultInjection::Check("PxObject::PresentEditionsBelow");
            return session->Store().PresentEditionsBelow(below->second, oids);
        });
    }
    return present;
}

} // namespace

const PxClassInfo& PxObject::ClassInfo()
{
    // Built once on first call and shared by every PxObject; PxCreate is the factory it carries.
    static const PxClassInfo info{"PxObject", nullptr, nullptr, 0, &PxObject::PxCreate};
    return info;
}

const PxClassInfo& PxObject::GetClassInfo() const { return ClassInfo(); }

// The new object frees itself in OnLastRelease, which deletes this.
PxObject* PxObject::PxCreate() { return new PxObject; }

// A list as read: whose (the lists of several owners read together), which, at which buffer
// generation, and whether one of its members' attributes has been used since.
struct PxListRead {
    // Oids of every owner whose list of this role was read in the same batch through one link
    // core; ReadListedAttributes reads all these lists again when one member's attributes are
    // first used.
    std::vector<std::int64_t> owners;
    std::string role;
    // Buffer generation of the link when the list was read; ReadAttributes uses the listed path
    // only while the link is still at this generation.
    unsigned generation;
    // Set by Attribute on any member carrying this read. It is mutable and atomic because members
    // share it through const pointers. The next list read of the same role through the link sees
    // it and fetches attributes with the members.
    mutable std::atomic<bool> used{false};
};

PxObject::PxObject() = default;

PxObject::~PxObject() = default;

// The passed generation marks the row as current, so RowIsStale stays false until the link's
// buffer generation moves on.
void PxObject::Bind(std::shared_ptr<PxLinkCore> core, const PxObjectRow& row, unsigned generation)
{
    m_core = std::move(core);
    m_oid = row.oid;
    m_className = CString(row.className);
    m_created = row.created;
    m_edition = row.edition;
    m_rowGeneration = generation;
}

// The core forgets this proxy before it is deleted, so the core no longer hands out the pointer;
// nothing may touch the object after this call.
void PxObject::OnLastRelease() const noexcept
{
    if (m_core)
        m_core->Forget(this);
    delete this;
}

PxLink* PxObject::GetLink() const { return m_core ? m_core->Link() : nullptr; }

// Throws for an object that was never bound to a link core.
std::shared_ptr<PxSession> PxObject::Session() const
{
    if (!m_core)
        PX_THROW("The object belongs to no repository link.");
    return m_core->Session();
}

// The fault check runs before the stored check, so an injected failure fires even for an object
// whose creating transaction was aborted.
void PxObject::Enter(const char* operation) const
{
    PxFaultInjection::Check(operation);
    RequireStored();
}

void PxObject::RequireStored() const
{
    if (m_neverStored)
        PX_THROW_DELETED("The object is no longer in the repository: the transaction that made it was aborted.");
}

// Compares oids only, so proxies of one record held through different links count as the same; a
// null other gives FALSE.
BOOL PxObject::IsSameOid(const PxObjectPtr& other) const { return other && other->m_oid == m_oid; }

BOOL PxObject::ObjectPresent() const
{
    PxFaultInjection::Check("PxObject::ObjectPresent");
    // An object that was never stored answers FALSE without asking for its session, so it needs no
    // link.
    if (m_neverStored)
        return FALSE;
    std::shared_ptr<PxSession> session = Session();
    return session->Read([&] { return session->Store().Present(m_oid); });
}

// Every object gets the fault check, stored or not. An oid counts as present when its session's
// edition map holds it.
std::vector<bool> PxObject::ArePresent(const std::vector<PxObjectPtr>& objects)
{
    OidsBySession asked;
    for (const PxObjectPtr& object : objects) {
        PxFaultInjection::Check("PxObject::ObjectPresent");
        if (!object->m_neverStored)
            asked[object->Session()].push_back(object->m_oid);
    }
    auto present = PresentEditionsOf(asked);
    std::vector<bool> answers;
    for (const PxObjectPtr& object : objects)
        answers.push_back(!object->m_neverStored && present[object->Session()].contains(object->m_oid));
    return answers;
}

// The lists' members' attributes come with them as GetMembers decides for one list: when a
// member's attributes were used after the link's last read of a list of that role; otherwise the
// first use of one member reads those of every member of these lists still without them.
std::vector<std::vector<PxObjectPtr>> PxObject::MembersOf(const std::vector<PxObjectPtr>& objects, const char* role)
{
    // The request becomes the only entry of MembersOfEach, with no operation name, and its single
    // result is moved out.
    return std::move(MembersOfEach({{nullptr, objects, role}}).front());
}

std::vector<std::vector<std::vector<PxObjectPtr>>> PxObject::MembersOfEach(const std::vector<MembersAsked>& asked)
{
    // One read for the objects of each session; a list read for the objects of each link and role.
    struct Place {
        std::size_t asked;
        std::size_t object;
    };
    std::unordered_map<std::shared_ptr<PxSession>, std::vector<Place>> placesBySession;
    std::vector<std::vector<std::vector<PxObjectPtr>>> members(asked.size());
    // Every owner passes Enter before anything is read, so one aborted or faulted owner fails the
    // whole call with nothing read.
    for (std::size_t entry = 0; entry < asked.size(); ++entry) {
        members[entry].resize(asked[entry].objects.size());
        for (std::size_t index = 0; index < asked[entry].objects.size(); ++index) {
            asked[entry].objects[index]->Enter("PxObject::GetMembers");
            placesBySession[asked[entry].objects[index]->Session()].push_back({entry, index});
        }
    }
    for (const auto& [session, places] : placesBySession) {
        std::vector<PxRoleAsked> roles;
        std::vector<std::vector<Place>> placesOfRole;
        // Each asked entry becomes one role request per session, even when two entries name the
        // same role; this map gives that request's index.
        std::unordered_map<std::size_t, std::size_t> roleOfEntry;
        // Per role request, one PxListRead for each link core, so members reached through one core
        // share the same read record.
        std::vector<std::unordered_map<PxLinkCore*, std::shared_ptr<PxListRead>>> listReads;
        for (const Place& place : places) {
            const MembersAsked& entry = asked[place.asked];
            const auto [found, isNew] = roleOfEntry.emplace(place.asked, roles.size());
            if (isNew) {
                // A null role is asked as the empty string; withAttributes starts from the entry's
                // own wish.
                roles.push_back({{}, entry.role ? entry.role : "", entry.withAttributes});
                placesOfRole.emplace_back();
                listReads.emplace_back();
            }
            const PxObject& owner = *entry.objects[place.object];
            std::shared_ptr<PxListRead>& listRead = listReads[found->second][owner.m_core.get()];
            // The first owner seen through a core creates the list read at that core's current
            // generation; later owners of the same core and request only append their oid.
            if (!listRead)
                listRead = std::make_shared<PxListRead>(std::vector<std::int64_t>{}, roles[found->second].role,
                                                        owner.m_core->BufferGeneration());
            listRead->owners.push_back(owner.m_oid);
            // roles[i].owners and placesOfRole[i] grow in step, so the k-th list the store returns
            // for request i belongs to placesOfRole[i][k].
            roles[found->second].owners.push_back(owner.m_oid);
            placesOfRole[found->second].push_back(place);
        }
        for (std::size_t role = 0; role < roles.size(); ++role) {
            for (const auto& [core, listRead] : listReads[role]) {
                // Each core's previous list read of the role is swapped for the new one. If any
                // earlier read had a member's attributes used, the whole request reads attributes.
                // For example, with two cores where only one last read was used, the members of
                // both cores come with attributes.
                const std::shared_ptr<const PxListRead> last = core->ExchangeListRead(listRead->role, listRead);
                roles[role].withAttributes = roles[role].withAttributes || (last && last->used);
            }
        }
        std::vector<std::vector<std::vector<PxMemberRead>>> reads;
        std::uint64_t run = 0;
        // Members and the read run come from one Read, so the run stamped on the attributes is the
        // run that fetched them.
        session->Read([&] {
            reads = session->Store().MembersOfRoles(roles);
            run = session->Store().ReadRun();
        });
        for (std::size_t role = 0; role < roles.size(); ++role) {
            for (std::size_t k = 0; k < placesOfRole[role].size(); ++k) {
                const Place& place = placesOfRole[role][k];
                const PxObject& owner = *asked[place.asked].objects[place.object];
                // Each member gets the list read of the core its owner was reached through.
                const std::shared_ptr<const PxListRead> listRead = listReads[role][owner.m_core.get()];
                for (PxMemberRead& entry : reads[role][k])
                    members[place.asked][place.object].push_back(
                        owner.TakeMember(entry, roles[role].withAttributes, listRead, run));
            }
        }
    }
    return members;
}

std::optional<std::int64_t> PxObject::StoredEdition() const
{
    // Never stored gives no edition; otherwise the store is asked directly and the buffered
    // edition is left untouched.
    if (m_neverStored)
        return std::nullopt;
    std::shared_ptr<PxSession> session = Session();
    return session->Read([&] { return session->Store().Edition(m_oid); });
}

BOOL PxObject::_IsKindOf(const char* className) const
{
    // Tries an exact match on the stored class name before the compiled class chain; a null name
    // gives FALSE.
    return className && (m_className == className || GetClassInfo().IsKindOf(className));
}

// Checks only the stored class name, not the class chain.
BOOL PxObject::_IsA(const char* className) const { return className && m_className == className; }

int PxObject::GetObjectKind() const { return GetClassInfo().ObjectKind(); }

void PxObject::Refresh()
{
    Enter("PxObject::Refresh");
    std::shared_ptr<PxSession> session = Session();
    // The generation is taken before the read, so a generation change during the read leaves the
    // row marked stale.
    unsigned generation = m_core->BufferGeneration();
    std::optional<PxObjectRow> row = session->Read([&] { return session->Store().Row(m_oid); });
    // A row that is gone keeps the old edition but still drops the attribute buffer and the list
    // read.
    TakeRefreshedRow(row ? std::optional<std::int64_t>(row->edition) : std::nullopt, generation);
}

std::vector<PxFound> PxObject::RefreshChanged(const std::vector<PxObjectPtr>& objects)
{
    return RefreshChangedBelow(objects, {});
}

std::vector<PxFound> PxObject::RefreshChangedBelow(const std::vector<PxObjectPtr>& objects,
                                                   const std::vector<PxObjectPtr>& owners)
{
    // For a session that has owners here, an object counts as present only below those owners.
    OidsBySession below;
    for (const PxObjectPtr& owner : owners)
        below[owner->Session()].push_back(owner->m_oid);
    OidsBySession asked;
    std::unordered_map<std::shared_ptr<PxSession>, unsigned> generations;
    for (const PxObjectPtr& object : objects) {
        object->Enter("PxObject::Refresh");
        std::shared_ptr<PxSession> session = object->Session();
        asked[session].push_back(object->m_oid);
        // The generation recorded for a session is that of the last object's core seen in it.
        generations[session] = object->m_core->BufferGeneration();
    }
    auto present = PresentEditionsOf(asked, below);
    std::vector<PxFound> found;
    found.reserve(objects.size());
    for (const PxObjectPtr& object : objects) {
        const std::shared_ptr<PxSession> session = object->Session();
        const auto& editions = present[session];
        const auto at = editions.find(object->m_oid);
        const std::optional<std::int64_t> edition =
            at == editions.end() ? std::nullopt : std::optional<std::int64_t>(at->second);
        // For example, buffered edition 4 and stored edition 5 gives Changed, and m_edition
        // becomes 5; no stored edition gives Gone and keeps 4.
        if (!edition)
            found.push_back(PxFound::Gone);
        else
            found.push_back(*edition != object->m_edition ? PxFound::Changed : PxFound::Unchanged);
        // Unchanged keeps both buffers and only marks the row current; Gone and Changed drop the
        // attribute buffer and the list read.
        if (found.back() == PxFound::Unchanged)
            object->m_rowGeneration = generations[session];
        else
            object->TakeRefreshedRow(edition, generations[session]);
    }
    return found;
}

std::vector<std::int64_t> PxObject::EditionsRead(const std::vector<PxObjectPtr>& objects)
{
    // Takes the raw buffered editions without reloading stale rows, so PutBackEditions can restore
    // exactly these values.
    std::vector<std::int64_t> editions;
    editions.reserve(objects.size());
    for (const PxObjectPtr& object : objects)
        editions.push_back(object->m_edition);
    return editions;
}

void PxObject::PutBackEditions(const std::vector<PxObjectPtr>& objects,
                               const std::vector<std::int64_t>& editions) noexcept
{
    // Pairs are matched by index and the loop stops at the shorter vector.
    for (std::size_t index = 0; index < objects.size() && index < editions.size(); ++index)
        objects[index]->m_edition = editions[index];
}

void PxObject::TakeRefreshedRow(std::optional<std::int64_t> edition, unsigned generation)
{
    if (edition)
        m_edition = *edition;
    m_rowGeneration = generation;
    // Dropping both buffers makes the next attribute use read afresh instead of following an older
    // list read.
    m_attributes.reset();
    m_listRead.reset();
}

bool PxObject::RowIsStale() const
{
    // An unbound object and one that was never stored are never stale, so neither triggers a
    // reload.
    return m_core && m_core->BufferGeneration() != m_rowGeneration && !m_neverStored;
}

void PxObject::ReloadRowIfStale() const
{
    // Only the edition is reloaded. A row that is gone keeps its edition but is still marked
    // current, so it is not read again until the generation moves.
    if (!RowIsStale())
        return;
    const unsigned generation = m_core->BufferGeneration();
    std::shared_ptr<PxSession> session = Session();
    std::optional<PxObjectRow> row = session->Read([&] { return session->Store().Row(m_oid); });
    if (row)
        m_edition = row->edition;
    m_rowGeneration = generation;
}

std::int64_t PxObject::BufferedEdition() const
{
    ReloadRowIfStale();
    return m_edition;
}

std::int64_t PxObject::CurrentEdition() const
{
    // Only attached links ask the session to take its pending edition steps before the buffered
    // edition is returned.
    if (m_core && m_core->IsAttached())
        m_core->Session()->TakeEditionSteps();
    return BufferedEdition();
}

void PxObject::SetBufferedEdition(std::int64_t edition)
{
    // Ignored while the row is stale, so a stale edition is not overwritten by a stepped one; the
    // edition is read afresh at next use instead.
    if (m_core && m_rowGeneration == m_core->BufferGeneration())
        m_edition = edition;
}

BOOL PxObject::IsLocked() const
{
    Enter("PxObject::IsLocked");
    std::shared_ptr<PxSession> session = Session();
    // The lock table is asked under the session guard, with this session's id passed alongside the
    // oid.
    auto guard = session->Guard();
    return session->Locks().LockedByOther(session->Id(), m_oid);
}

CString PxObject::GetStringProperty(const char* name) const
{
    Enter("PxObject::GetStringProperty");
    return GetAttributeText(name);
}

int PxObject::GetIntProperty(const char* name) const
{
    Enter("PxObject::GetIntProperty");
    // The stored value is 64-bit and is narrowed to int with static_cast.
    return static_cast<int>(GetAttributeInt(name));
}

const PxValue* PxObject::Attribute(const char* name) const
{
    Enter("PxObject::GetAttribute");
    std::shared_ptr<PxSession> session = Session();
    auto guard = session->Guard();
    // Marking the list read as used makes the next read of a list of this role through the link
    // fetch the members with their attributes.
    if (m_listRead)
        m_listRead->used = true;
    // The guard is already held here, so the reads of ReadRun and of the buffer state are not
    // interleaved with other users of the session.
    if (NeedsAttributes(session->Store().ReadRun()))
        session->Read([&] { ReadAttributes(*session); });
    // Attributes taken from a list or an ahead read are noted with the store once, at first use,
    // with the edition they were read at.
    if (m_unnotedRead) {
        session->Store().NoteBufferedRead(m_oid, m_unnotedRead->edition);
        m_unnotedRead.reset();
    }
    // A null name looks up the empty key. The returned pointer points into the buffer and is valid
    // only until the buffer is replaced.
    auto found = m_attributes->find(name ? name : "");
    return found == m_attributes->end() ? nullptr : &found->second;
}

bool PxObject::NeedsAttributes(std::uint64_t run) const
{
    // For example, attributes taken from a list in run 7 and still unnoted, asked for in run 8,
    // need a reread; once noted, the run no longer matters.
    return !m_attributes || m_attributeGeneration != m_core->BufferGeneration() ||
           (m_unnotedRead && m_unnotedRead->run != run);
}

void PxObject::ReadAttributes(PxSession& session) const
{
    unsigned generation = m_core->BufferGeneration();
    // The listed path is tried only while the list read is of the current generation; when it does
    // not bring this object, the object is read alone.
    if (m_listRead && m_listRead->generation == generation && ReadListedAttributes(session, generation))
        return;
    PxAttributeBuffer attributes;
    if (!session.Store().LoadAttributes(m_oid, attributes))
        PX_THROW_GONE("Cannot read the object: it is no longer in the repository.", GetClassInfo().ObjectKind());
    TakeAttributes(std::move(attributes), generation, session.Store().ReadRun());
}

bool PxObject::ReadListedAttributes(PxSession& session, unsigned generation) const
{
    PxStore& store = session.Store();
    const std::vector<std::int64_t>& owners = m_listRead->owners;
    const char* role = m_listRead->role.c_str();
    std::vector<std::vector<PxMemberRead>> lists;
    // One owner uses the single-list store call; several owners use the batch call.
    if (owners.size() == 1)
        lists.push_back(store.MembersWithAttributes(owners.front(), role));
    else
        lists = store.MembersWithAttributesOf(owners, role);
    const std::uint64_t run = store.ReadRun();
    bool found = false;
    // Each row is matched to its live proxy through the core; rows with no proxy, proxies from
    // another list read, or proxies whose buffer is still good are skipped.
    for (PxMemberRead& read : lists | std::views::join) {
        const PxObject* member = this;
        PxObjectPtr other;
        if (read.row.oid != m_oid) {
            other = m_core->Existing(read.row.oid);
            member = other.get();
        }
        if (!member || member->m_listRead != m_listRead || !member->NeedsAttributes(run))
            continue;
        // The edition and run are kept as an unnoted read, so Attribute notes the read with the
        // store at first real use.
        member->TakeAttributes(std::move(read.attributes), generation, run, UnnotedRead{read.row.edition, run});
        // Returns true only when this object was among the rows, so the caller otherwise reads it
        // alone.
        found = found || member == this;
    }
    return found;
}

void PxObject::TakeAttributes(PxAttributeBuffer attributes, unsigned generation, std::uint64_t run,
                              std::optional<UnnotedRead> unnoted) const
{
    // The buffer is replaced wholesale; calls that pass no unnoted read clear any note still
    // pending.
    m_attributes = std::make_unique<PxAttributeBuffer>(std::move(attributes));
    m_attributeGeneration = generation;
    m_attributesRun = run;
    m_unnotedRead = unnoted;
}

// A stored null still counts, because the buffer then holds a Null value for the name.
BOOL PxObject::HasAttribute(const char* name) const { return Attribute(name) != nullptr; }

CString PxObject::GetAttributeText(const char* name) const
{
    const PxValue* value = Attribute(name);
    // A missing attribute gives an empty CString.
    return value ? CString(value->AsText()) : CString();
}

std::int64_t PxObject::GetAttributeInt(const char* name) const
{
    const PxValue* value = Attribute(name);
    // A missing attribute gives 0.
    return value ? value->AsInt() : 0;
}

std::vector<BYTE> PxObject::GetAttributeBlob(const char* name) const
{
    const PxValue* value = Attribute(name);
    if (!value)
        return {};
    return std::vector<BYTE>(value->bytes.begin(), value->bytes.end());
}

// A batch of one name; the reference becomes a proxy only if the record it names is present.
PxObjectPtr PxObject::GetAttributeObject(const char* name) const { return GetAttributeObjects({name}).front(); }

std::vector<PxObjectPtr> PxObject::GetAttributeObjects(const std::vector<std::string>& names) const
{
    std::vector<std::pair<const PxObject*, std::int64_t>> references;
    for (const std::string& name : names)
        references.emplace_back(this, ReferenceAt(name.c_str()));
    return PresentReferences(references);
}

std::vector<PxObjectPtr> PxObject::AttributeObjectsOf(const std::vector<PxObjectPtr>& objects, const char* name)
{
    return PresentReferences(ReferencesOf(objects, name));
}

std::vector<std::pair<const PxObject*, std::int64_t>> PxObject::ReferencesOf(const std::vector<PxObjectPtr>& objects,
                                                                             const char* name)
{
    // Objects whose buffer needs reading take the value from a one-attribute read and keep their
    // buffer untouched; the rest read from their buffer.
    const std::unordered_map<const PxObject*, PxValue> unbuffered = ValuesNotBuffered(objects, name);
    std::vector<std::pair<const PxObject*, std::int64_t>> references;
    for (const PxObjectPtr& object : objects) {
        const auto read = unbuffered.find(object.get());
        if (read == unbuffered.end())
            references.emplace_back(object.get(), object->ReferenceAt(name));
        else
            references.emplace_back(object.get(), read->second.type == PxValue::Int ? read->second.number : 0);
    }
    return references;
}

void PxObject::ReadAttributesAhead(const std::vector<PxObjectPtr>& objects)
{
    std::unordered_map<std::shared_ptr<PxLinkCore>, std::vector<std::int64_t>> asked;
    std::unordered_set<const PxObject*> seen;
    for (const PxObjectPtr& object : objects) {
        // Null and repeated objects are skipped.
        if (!object || !seen.insert(object.get()).second)
            continue;
        std::shared_ptr<PxSession> session = object->Session();
        auto guard = session->Guard();
        // Enter is reached only for objects that need a read, so objects with good buffers are not
        // checked.
        if (object->NeedsAttributes(session->Store().ReadRun())) {
            object->Enter("PxObject::GetAttribute");
            asked[object->m_core].push_back(object->m_oid);
        }
    }
    // The requests are grouped by core instead of session because the answers go back through each
    // core's Existing.
    for (const auto& [core, oids] : asked) {
        std::shared_ptr<PxSession> session = core->Session();
        auto guard = session->Guard();
        const unsigned generation = core->BufferGeneration();
        std::vector<PxMemberRead> read;
        std::uint64_t run = 0;
        session->Read([&] {
            PxFaultInjection::Check("PxObject::ReadAttributesAhead");
            read = session->Store().AttributesOfEach(oids);
            run = session->Store().ReadRun();
        });
        for (PxMemberRead& entry : read) {
            // Rows whose proxy the core no longer holds are dropped.
            if (const PxObjectPtr object = core->Existing(entry.row.oid))
                object->TakeAttributes(std::move(entry.attributes), generation, run,
                                       UnnotedRead{entry.row.edition, run});
        }
    }
}

std::vector<CString> PxObject::AttributeTextsOf(const std::vector<PxObjectPtr>& objects, const char* name)
{
    const std::unordered_map<const PxObject*, PxValue> unbuffered = ValuesNotBuffered(objects, name);
    std::vector<CString> texts;
    texts.reserve(objects.size());
    for (const PxObjectPtr& object : objects) {
        const auto read = unbuffered.find(object.get());
        // Unbuffered objects take the one-attribute value; buffered ones go through
        // GetAttributeText.
        texts.push_back(read == unbuffered.end() ? object->GetAttributeText(name) : CString(read->second.AsText()));
    }
    return texts;
}

std::vector<std::optional<CString>> PxObject::StoredTextsOf(const std::vector<PxObjectPtr>& objects, const char* name)
{
    const std::unordered_map<const PxObject*, PxValue> unbuffered = ValuesNotBuffered(objects, name);
    std::vector<std::optional<CString>> texts;
    texts.reserve(objects.size());
    for (const PxObjectPtr& object : objects) {
        const auto read = unbuffered.find(object.get());
        const PxValue* value = read == unbuffered.end() ? object->Attribute(name) : &read->second;
        // A missing attribute and a stored Null both give nullopt.
        texts.push_back(value && value->type != PxValue::Null ? std::optional(CString(value->AsText())) : std::nullopt);
    }
    return texts;
}

// Only the one attribute is read: reading all of each object's attributes (or those of every
// member of the lists the objects were read with) would cost many times what it is asked for.
std::unordered_map<const PxObject*, PxValue> PxObject::ValuesNotBuffered(const std::vector<PxObjectPtr>& objects,
                                                                         const char* name)
{
    std::unordered_map<std::shared_ptr<PxSession>, std::vector<const PxObject*>> asked;
    for (const PxObjectPtr& object : objects) {
        std::shared_ptr<PxSession> session = object->Session();
        bool needed = false;
        {
            // The guard covers only the check; Enter and the read happen after it is released.
            auto guard = session->Guard();
            needed = object->NeedsAttributes(session->Store().ReadRun());
        }
        if (needed) {
            object->Enter("PxObject::GetAttribute");
            asked[session].push_back(object.get());
        }
    }
    std::unordered_map<const PxObject*, PxValue> read;
    for (const auto& [session, unbuffered] : asked) {
        std::vector<std::int64_t> oids;
        std::unordered_set<std::int64_t> seen;
        // Several proxies of one oid cause the oid to be asked only once.
        for (const PxObject* object : unbuffered)
            if (seen.insert(object->m_oid).second)
                oids.push_back(object->m_oid);
        const std::unordered_map<std::int64_t, PxValue> values =
            session->Read([&] { return session->Store().AttributeOfEach(oids, name ? name : ""); });
        for (const PxObject* object : unbuffered) {
            const auto value = values.find(object->m_oid);
            // Any oid missing from the answer throws the gone error, even when the values of other
            // objects were found.
            if (value == values.end())
                PX_THROW_GONE("Cannot read the object: it is no longer in the repository.",
                              object->GetClassInfo().ObjectKind());
            read.emplace(object, value->second);
        }
    }
    return read;
}

std::int64_t PxObject::ReferenceAt(const char* name) const
{
    const PxValue* value = Attribute(name);
    // 0 means no reference: the attribute is missing or not an Int.
    return value && value->type == PxValue::Int ? value->number : 0;
}

PxOidsBySession PxObject::DistinctOidsBySession(const char* operation, const std::vector<PxObjectPtr>& objects)
{
    OidsBySession asked;
    std::unordered_map<std::shared_ptr<PxSession>, std::unordered_set<std::int64_t>> seen;
    for (const PxObjectPtr& object : objects) {
        // Null entries are skipped. Every remaining object passes Enter, duplicates included,
        // while each oid is kept once per session in first-seen order.
        if (!object)
            continue;
        object->Enter(operation);
        std::shared_ptr<PxSession> session = object->Session();
        if (seen[session].insert(object->m_oid).second)
            asked[session].push_back(object->m_oid);
    }
    return asked;
}

std::vector<PxObjectPtr> PxObject::PresentReferences(
    const std::vector<std::pair<const PxObject*, std::int64_t>>& references)
{
    OidsBySession asked;
    // Oid 0 is not asked, so it always resolves to a null pointer.
    for (const auto& [object, oid] : references)
        if (oid)
            asked[object->Session()].push_back(oid);
    auto present = PresentRowsOf(asked);
    std::vector<PxObjectPtr> objects;
    for (const auto& [object, oid] : references) {
        if (oid)
            // Asking an object's presence is where a read of it fails.
            PxFaultInjection::Check("PxObject::ObjectPresent");
        // operator[] gives an empty map for sessions that were never asked, so their lookups find
        // nothing.
        const auto& rows = present[object->Session()];
        auto found = rows.find(oid);
        // The proxy is made from the present row through the referring object's core.
        objects.push_back(found == rows.end() ? PxObjectPtr() : object->m_core->Object(found->second));
    }
    return objects;
}

BOOL PxObject::RefersTo(const char* name, const PxObjectPtr& object) const
{
    // The stored reference is compared with the object's oid before presence is checked; a null
    // object gives FALSE.
    return object && ReferenceAt(name) == object->m_oid && object->ObjectPresent();
}

void PxObject::SetAttributeText(const char* name, const char* value)
{
    // A null value is written as empty text, not as Null.
    WriteAttribute(name, PxValue::OfText(value ? value : ""));
}

void PxObject::SetAttributeInt(const char* name, std::int64_t value) { WriteAttribute(name, PxValue::OfInt(value)); }

void PxObject::SetAttributeBlob(const char* name, const void* data, std::size_t size)
{
    // Null data gives an empty blob whatever size is passed.
    WriteAttribute(name, PxValue::OfBlob(std::string(static_cast<const char*>(data), data ? size : 0)));
}

void PxObject::SetAttributeObject(const char* name, const PxObjectPtr& object)
{
    // A null object writes a Null value, which ReferenceAt reads as 0.
    WriteAttribute(name, object ? PxValue::OfInt(object->m_oid) : PxValue());
}

void PxObject::SetAttributeNull(const char* name) { WriteAttribute(name, PxValue()); }

BOOL PxObject::IsAttributeNull(const char* name) const
{
    const PxValue* value = Attribute(name);
    // A missing attribute is not Null, so the answer is FALSE.
    return value && value->type == PxValue::Null;
}

void PxObject::RemoveAttribute(const char* name)
{
    Enter("PxObject::RemoveAttribute");
    std::string key = name ? name : "";
    std::shared_ptr<PxSession> session = Session();
    // The first lambda says the buffer already shows no such attribute, which skips the write; the
    // change is noted only when the store really deleted one.
    const bool removed = session->WriteIfChanging([&] { return !BufferShows(key, nullptr); }, [&] {
        if (session->Store().DeleteAttribute(m_oid, key))
            NoteChange(*session);
    });
    // The buffer is patched only while it belongs to the current generation; any other buffer is
    // read again at next use anyway.
    if (removed && m_attributes && m_attributeGeneration == m_core->BufferGeneration())
        m_attributes->erase(key);
}

void PxObject::WriteAttribute(const char* name, PxValue value)
{
    Enter("PxObject::SetAttribute");
    std::string key = name ? name : "";
    std::shared_ptr<PxSession> session = Session();
    // The first lambda says the buffer already shows an equal value, which skips the write;
    // otherwise the edition step is noted before the value is stored.
    const bool written = session->WriteIfChanging(
        [&] { return !BufferShows(key, &value); },
        [&] {
            NoteChange(*session);
            session->Store().WriteAttribute(m_oid, key, value);
        });
    // The buffer is patched only while it belongs to the current generation, so it never mixes
    // values of two generations.
    if (written && m_attributes && m_attributeGeneration == m_core->BufferGeneration())
        (*m_attributes)[key] = std::move(value);
}

// A setter reads nothing for the comparison. A buffer read before the transaction may be older
// than the stored record; one read inside it was checked when the writer slot was taken or
// read under it, and its use here is noted for that check as any read's is.
bool PxObject::BufferShows(const std::string& name, const PxValue* value) const
{
    std::shared_ptr<PxSession> session = Session();
    // A buffer that needs reading, or one not read inside this transaction, answers false, so the
    // write goes ahead.
    if (NeedsAttributes(session->Store().ReadRun()) || !session->ReadInTransaction(m_attributesRun))
        return false;
    // Going through Attribute also marks the list read as used and notes any pending unnoted read.
    const PxValue* stored = Attribute(name.c_str());
    // With no value, "shows" means the attribute is absent; otherwise it means an equal value is
    // stored.
    return value ? stored && *stored == *value : !stored;
}

void PxObject::NoteChange(PxSession& session)
{
    // A stale buffer reads the stepped edition at its next use: it is not read for the step.
    const std::optional<std::int64_t> buffered = RowIsStale() ? std::nullopt : std::optional(m_edition);
    // A weak pointer keeps the step callback from holding the core alive; a core that is gone
    // makes the callback do nothing.
    std::weak_ptr<PxLinkCore> core = m_core;
    // For example, with buffered edition 4 the callback applies 5; an edition of 6 leaves 4 in
    // place, and SetBufferedEdition also ignores stale rows.
    session.StepEditionOnce(m_oid, buffered, [core, oid = m_oid, buffered](std::int64_t edition) {
        // A buffer that was current stays current; a stale one stays recognisably stale.
        if (!buffered || edition != *buffered + 1)
            return;
        if (const std::shared_ptr<PxLinkCore> linkCore = core.lock())
            if (const PxObjectPtr object = linkCore->Existing(oid))
                object->SetBufferedEdition(edition);
    });
}

void PxObject::Delete()
{
    std::shared_ptr<PxSession> session = Session();
    // Presence is checked inside the write, so the check and the deletion see the same state.
    session->Write([&] {
        if (!session->Store().Present(Oid()))
            PX_THROW_DELETED("Cannot delete the object: it is no longer in the repository.");
        DeleteStored(*session, {Oid()});
    });
}

void PxObject::DeleteAll(const char* operation, const std::vector<PxObjectPtr>& objects)
{
    // One write per session, each oid once; oids no longer present are skipped without error.
    for (const auto& [session, oids] : DistinctOidsBySession(operation, objects)) {
        session->Write([&] {
            const std::unordered_map<std::int64_t, PxObjectRow> present = session->Store().PresentRows(oids);
            std::vector<std::int64_t> deleting;
            for (std::int64_t oid : oids)
                if (present.count(oid))
                    deleting.push_back(oid);
            DeleteStored(*session, deleting);
        });
    }
}

void PxObject::DeleteStored(PxSession& session, const std::vector<std::int64_t>& oids)
{
    // The deleted oids are recorded on the session, and each list the deletion changed has its
    // edition stepped once.
    PxStore::Deletion deletion = session.Store().DeleteAll(oids);
    session.NoteDeleted(deletion.deleted);
    session.StepEditionsOnce(deletion.listsChanged);
}

// A list's members' attributes are read with it when they were used after the last read of
// a list of that role through the link, else at the first use of one of them.
void PxObject::GetMembers(const char* role, PxObjectCollection& members) const
{
    // The single list is the only entry of GetListsOfMembers.
    GetListsOfMembers({{role, &members}});
}

void PxObject::GetListsOfMembers(const std::vector<std::pair<const char*, PxObjectCollection*>>& lists) const
{
    Enter("PxObject::GetMembers");
    std::shared_ptr<PxSession> session = Session();
    const unsigned generation = m_core->BufferGeneration();
    std::vector<std::shared_ptr<const PxListRead>> listReads;
    std::vector<PxListAsked> asked;
    for (const auto& [role, members] : lists) {
        const std::string list = role ? role : "";
        // Each list gets its own list read, with this object as its only owner, at the generation
        // taken before the read.
        auto listRead = std::make_shared<const PxListRead>(std::vector<std::int64_t>{m_oid}, list, generation);
        const std::shared_ptr<const PxListRead> last = m_core->ExchangeListRead(list, listRead);
        // Attributes are asked with the members when the previous read of this role through the
        // link had a member's attributes used.
        asked.push_back({list, last && last->used});
        listReads.push_back(std::move(listRead));
    }
    std::vector<PxMembersRead> reads;
    std::uint64_t run = 0;
    session->Read([&] {
        // A pending read ahead for this owner answers in place of a fresh read.
        std::optional<std::vector<PxMembersRead>> ahead = session->Store().ListsReadAhead(m_oid, asked);
        reads = ahead ? std::move(*ahead) : session->Store().MembersOfLists(m_oid, asked);
        run = session->Store().ReadRun();
    });
    // The reads line up with the lists by index.
    for (std::size_t index = 0; index < lists.size(); ++index)
        TakeMembers(reads[index], listReads[index], run, *lists[index].second);
}

void PxObject::TakeMembers(PxMembersRead& read, const std::shared_ptr<const PxListRead>& listRead, std::uint64_t run,
                           PxObjectCollection& members) const
{
    // The collection is emptied first, so earlier contents never mix with this list.
    members.PxEmpty();
    for (PxMemberRead& entry : read.members)
        members.PxAppend(TakeMember(entry, read.withAttributes, listRead, run));
}

PxObjectPtr PxObject::TakeMember(PxMemberRead& entry, bool withAttributes,
                                 const std::shared_ptr<const PxListRead>& listRead, std::uint64_t run) const
{
    PxObjectPtr member = m_core->Object(entry.row);
    // Replaces any earlier list read on the member, so its next attribute use follows this list.
    member->m_listRead = listRead;
    // A list read again brings its members' data afresh, with it or at their next use.
    if (withAttributes)
        member->TakeAttributes(std::move(entry.attributes), listRead->generation, run,
                               UnnotedRead{entry.row.edition, run});
    else
        member->m_attributes.reset();
    return member;
}

int PxObject::CountOfMembers(const char* role) const
{
    Enter("PxObject::CountOfMembers");
    std::shared_ptr<PxSession> session = Session();
    return session->Read([&] { return session->Store().CountMembers(m_oid, role); });
}

std::vector<int> PxObject::CountsOfMembers(const std::vector<PxObjectPtr>& objects, const char* role)
{
    // One read for the objects of each session, each object once.
    const OidsBySession asked = DistinctOidsBySession("PxObject::CountOfMembers", objects);
    std::unordered_map<std::shared_ptr<PxSession>, std::unordered_map<std::int64_t, int>> counted;
    for (const auto& [session, oids] : asked) {
        counted[session] = session->Read([&] { return session->Store().CountMembersOf(oids, role); });
    }
    std::vector<int> counts;
    for (const PxObjectPtr& object : objects) {
        const auto& ofSession = counted[object->Session()];
        const auto found = ofSession.find(object->m_oid);
        // An oid with no count gives 0.
        counts.push_back(found == ofSession.end() ? 0 : found->second);
    }
    return counts;
}

PxObjectPtr PxObject::FindMember(const char* role, const char* attribute, const char* text) const
{
    Enter("PxObject::FindMember");
    std::shared_ptr<PxSession> session = Session();
    std::optional<PxObjectRow> row =
        session->Read([&] { return session->Store().FindMember(m_oid, role, attribute, text ? text : ""); });
    return row ? m_core->Object(*row) : PxObjectPtr();
}

std::vector<PxObjectPtr> PxObject::FindMembers(const char* role, const char* attribute,
                                               const std::vector<std::string>& texts) const
{
    Enter("PxObject::FindMember");
    std::shared_ptr<PxSession> session = Session();
    const std::vector<std::optional<PxObjectRow>> rows =
        session->Read([&] { return session->Store().FindMembers(m_oid, role, attribute, texts); });
    std::vector<PxObjectPtr> found;
    found.reserve(rows.size());
    // Each row that was not found gives a null pointer in its place.
    for (const std::optional<PxObjectRow>& row : rows)
        found.push_back(row ? m_core->Object(*row) : PxObjectPtr());
    return found;
}

PxObjectPtr PxObject::GetOwner() const
{
    Enter("PxObject::GetOwner");
    std::shared_ptr<PxSession> session = Session();
    std::optional<PxObjectRow> owner = session->Read([&] {
        // A pending read ahead answers when it holds this owner, including an answer of no owner.
        std::optional<std::optional<PxObjectRow>> ahead = session->Store().OwnerReadAhead(m_oid);
        return ahead ? *ahead : session->Store().Owner(m_oid);
    });
    // No owner gives a null pointer.
    return owner ? m_core->Object(*owner) : PxObjectPtr();
}

PxObjectPtr PxObject::CreateMember(const char* role, const char* className)
{
    Enter("PxObject::CreateMember");
    return CreateOwned(role, className, nullptr, nullptr);
}

PxObjectPtr PxObject::CreateSharedMember(const char* role, const char* className, const PxObjectPtr& other,
                                         const char* otherRole)
{
    Enter("PxObject::CreateSharedMember");
    // The second owner must be non-null and stored before anything is written.
    if (!other)
        PX_THROW("Cannot add a null object to a list.");
    other->RequireStored();
    return CreateOwned(role, className, other.get(), otherRole);
}

PxObjectPtr PxObject::CreateOwned(const char* role, const char* className, PxObject* other, const char* otherRole)
{
    // An unknown or null class throws before any write.
    if (!className || !PxFindClass(className))
        PX_THROW("Cannot create an object of the unknown class %1.", className ? className : "");
    std::shared_ptr<PxSession> session = Session();
    PxObjectRow row;
    session->Write([&] {
        // The editions of both owners are stepped before their lists gain the new member.
        NoteChange(*session);
        if (other)
            other->NoteChange(*session);
        // The oid is filled in by CreateObject; the edition starts at 1 and the creation time is
        // the current time in seconds from _time64.
        row = {0, className, _time64(nullptr), 1, true};
        row.oid = session->CreateObject(className, row.created);
        session->Store().AddMember(m_oid, role, row.oid, true);
        if (other)
            session->Store().AddMember(other->m_oid, otherRole, row.oid, true);
    });
    return m_core->Object(row);
}

std::vector<PxObjectPtr> PxObject::CreateTogether(const char* operation, const std::vector<ToMake>& objects)
{
    // Nothing asked gives an empty result without the fault check.
    if (objects.empty())
        return {};
    if (!objects.front().owner)
        PX_THROW("Cannot make an object in the list of a null object.");
    PxFaultInjection::Check(operation);
    // All objects are made through the first owner's session in one write.
    std::shared_ptr<PxSession> session = objects.front().owner->Session();
    std::vector<std::int64_t> owners;
    // Every owner, second owner, named reference and class is checked before anything is written,
    // so a bad entry leaves the store untouched.
    for (const ToMake& object : objects) {
        if (!object.owner)
            PX_THROW("Cannot make an object in the list of a null object.");
        object.owner->RequireStored();
        if (!object.className || !PxFindClass(object.className))
            PX_THROW("Cannot create an object of the unknown class %1.", object.className ? object.className : "");
        owners.push_back(object.owner->m_oid);
        if (object.other) {
            object.other->RequireStored();
            owners.push_back(object.other->m_oid);
        }
        for (const auto& [name, named] : object.names)
            if (named)
                named->RequireStored();
    }
    // Sort and unique make each owner's edition step once; for example, owners 7, 3, 7 become 3,
    // 7.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    // One creation time is shared by every object made here.
    const std::int64_t created = _time64(nullptr);
    std::vector<PxNewObject> made;
    for (const ToMake& object : objects) {
        // The oid starts at 0 and is filled in by CreateObjects, which the loop below reads back.
        PxNewObject row{0, object.className, created, {{object.owner->m_oid, object.role}}, {}};
        if (object.other)
            row.owners.emplace_back(object.other->m_oid, object.otherRole);
        for (const auto& [name, named] : object.names)
            row.attributes.emplace_back(name, named ? PxValue::OfInt(named->m_oid) : PxValue());
        made.push_back(std::move(row));
    }
    session->Write([&] {
        session->StepEditionsOnce(owners);
        session->CreateObjects(made);
    });
    std::vector<PxObjectPtr> answered;
    for (std::size_t index = 0; index < objects.size(); ++index)
        answered.push_back(objects[index].owner->m_core->Object({made[index].oid, made[index].className, created, 1, true}));
    return answered;
}

void PxObject::AddMember(const char* role, const PxObjectPtr& member)
{
    AddListEntry(role, member, false, "PxObject::AddMember");
}

void PxObject::AddOwnedMember(const char* role, const PxObjectPtr& member)
{
    AddListEntry(role, member, true, "PxObject::AddOwnedMember");
}

void PxObject::AddListEntry(const char* role, const PxObjectPtr& member, bool owning, const char* operation)
{
    Enter(operation);
    if (!member)
        PX_THROW("Cannot add a null object to a list.");
    // The buffered flag is checked before the write; presence is checked again inside it.
    if (member->m_neverStored)
        PX_THROW_DELETED("Cannot add the object to a list: it is no longer in the repository.");
    std::shared_ptr<PxSession> session = Session();
    session->Write([&] {
        if (!session->Store().Present(member->m_oid))
            PX_THROW_DELETED("Cannot add the object to a list: it is no longer in the repository.");
        NoteChange(*session);
        session->Store().AddMember(m_oid, role, member->m_oid, owning);
    });
}

void PxObject::RemoveMember(const char* role, const PxObjectPtr& member)
{
    Enter("PxObject::RemoveMember");
    // A null member is ignored without error.
    if (!member)
        return;
    std::shared_ptr<PxSession> session = Session();
    session->Write([&] {
        // The edition is stepped only when the store really removed an entry.
        if (session->Store().RemoveMember(m_oid, role, member->m_oid))
            NoteChange(*session);
    });
}

CString PxObject::ReadText(const char* operation, const char* attribute) const
{
    // The caller's operation name is checked first, then the inner accessor checks its own.
    Enter(operation);
    return GetAttributeText(attribute);
}

std::int64_t PxObject::ReadInt(const char* operation, const char* attribute) const
{
    Enter(operation);
    return GetAttributeInt(attribute);
}

PxObjectPtr PxObject::ReadObject(const char* operation, const char* attribute) const
{
    Enter(operation);
    return GetAttributeObject(attribute);
}

void PxObject::WriteText(const char* operation, const char* attribute, const char* value)
{
    Enter(operation);
    SetAttributeText(attribute, value);
}

void PxObject::WriteInt(const char* operation, const char* attribute, std::int64_t value)
{
    Enter(operation);
    SetAttributeInt(attribute, value);
}

void PxObject::WriteObject(const char* operation, const char* attribute, const PxObjectPtr& object)
{
    Enter(operation);
    SetAttributeObject(attribute, object);
}

void PxObject::ReadList(const char* operation, const char* role, PxObjectCollection& members) const
{
    Enter(operation);
    // The list read is reported to PxTesting under the caller's operation name before the members
    // are read.
    PxTesting::NoteListRead(operation);
    GetMembers(role, members);
}

void PxObject::ReadLists(const std::vector<ListToRead>& lists) const
{
    std::vector<std::pair<const char*, PxObjectCollection*>> asked;
    for (const ListToRead& list : lists) {
        // Every list passes Enter and is reported before any of them is read.
        Enter(list.operation);
        PxTesting::NoteListRead(list.operation);
        asked.emplace_back(list.role, list.members);
    }
    GetListsOfMembers(asked);
}

std::vector<PxObjectPtr> PxObject::ReadObjects(const char* operation, const std::vector<PxObjectPtr>& objects,
                                               const char* attribute)
{
    return std::move(ReadObjectsOfEach({{operation, objects, attribute}}).front());
}

std::vector<std::vector<PxObjectPtr>> PxObject::ReadObjectsOfEach(const std::vector<ReferencesAsked>& asked)
{
    std::vector<std::pair<const PxObject*, std::int64_t>> references;
    for (const ReferencesAsked& entry : asked) {
        // Each entry is checked and reported before its references are gathered.
        PxFaultInjection::Check(entry.operation);
        PxTesting::NoteListRead(entry.operation);
        const std::vector<std::pair<const PxObject*, std::int64_t>> read = ReferencesOf(entry.objects, entry.attribute);
        references.insert(references.end(), read.begin(), read.end());
    }
    // One presence read covers the references of every entry.
    const std::vector<PxObjectPtr> present = PresentReferences(references);
    std::vector<std::vector<PxObjectPtr>> objects;
    auto next = present.begin();
    for (const ReferencesAsked& entry : asked) {
        // ReferencesOf yields one reference per object, so each entry takes the next slice as long
        // as its objects.
        const auto end = next + static_cast<std::ptrdiff_t>(entry.objects.size());
        objects.emplace_back(next, end);
        next = end;
    }
    return objects;
}

std::vector<std::vector<PxObjectPtr>> PxObject::ReadMembersOf(const char* operation,
                                                              const std::vector<PxObjectPtr>& objects,
                                                              const char* role)
{
    return std::move(ReadMembersOfEach({{operation, objects, role}}).front());
}

std::vector<std::vector<std::vector<PxObjectPtr>>> PxObject::ReadMembersOfEach(const std::vector<MembersAsked>& asked)
{
    for (const MembersAsked& entry : asked) {
        // Each entry is checked and reported before MembersOfEach reads anything.
        PxFaultInjection::Check(entry.operation);
        PxTesting::NoteListRead(entry.operation);
    }
    return MembersOfEach(asked);
}

bool PxObject::AskBranchesAheadOf(const PxBranchShape& shape, const std::vector<std::vector<PxObjectPtr>>& chunks)
{
    // Nothing to ask gives false without touching the store.
    if (chunks.empty() || chunks.front().empty())
        return false;
    const std::shared_ptr<PxSession> session = chunks.front().front()->Session();
    std::vector<std::vector<std::int64_t>> oids;
    for (const std::vector<PxObjectPtr>& chunk : chunks) {
        std::vector<std::int64_t>& tops = oids.emplace_back();
        for (const PxObjectPtr& object : chunk) {
            // Objects of several sessions are read as they come.
            if (object->Session() != session)
                return false;
            tops.push_back(object->m_oid);
        }
    }
    // The answer is whatever the store reports for the shape and the oids of each chunk.
    return session->Read([&] { return session->Store().AskBranchesAhead(shape, oids); });
}

void PxObject::DropBranchesAheadOf(const PxObjectPtr& object) noexcept
{
    // Any exception is swallowed, so the call never throws.
    try {
        const std::shared_ptr<PxSession> session = object->Session();
        auto guard = session->Guard();
        session->Store().DropBranchesAhead();
    } catch (...) {
        // A link that is gone has nothing to drop.
    }
}

std::vector<int> PxObject::ReadListSizes(const char* operation, const std::vector<PxObjectPtr>& objects,
                                         const char* role)
{
    // Checked and reported before the counts are read.
    PxFaultInjection::Check(operation);
    PxTesting::NoteListRead(operation);
    return CountsOfMembers(objects, role);
}

PxObjectPtr PxObject::FirstMember(const char* role) const
{
    PxObjectArray members;
    // The whole list is read to take its first member; an empty list gives a null pointer.
    GetMembers(role, members);
    return members.empty() ? PxObjectPtr() : members.front();
}
