/*
 * Chooses a server store or a file store from the name, and gives the base store default batch
 * reads built on the per-object virtual calls. While reads are watched, the edition of each object
 * read is noted, and ReadsStillCurrent later compares these notes with the stored editions.
 * Read-ahead caches hold presence, member lists and owners, and are stamped with the read run
 * current when they were filled. WatchReads and StopWatchingReads step the run, so caches from an
 * earlier run are ignored and then wiped at the next fill.
 */
#include "proxy/PxStore.h"

#include "proxy/PxFileStore.h"
#include "proxy/PxServerStore.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

bool PxIsServerName(const std::string& name)
{
    // Only these two scheme prefixes, compared case-sensitively, select a server; any other name
    // is taken as a file path.
    return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

std::unique_ptr<PxStore> PxStore::Open(const std::string& name, PxAccess access)
{
    if (PxIsServerName(name))
        return std::make_unique<PxServerStore>(name, access);
    return std::make_unique<PxFileStore>(name, access);
}

void PxStore::Create(const std::string& name)
{
    if (PxIsServerName(name))
        PxServerStore::Create(name);
    else
        PxFileStore::Create(name);
}

void PxStore::WatchReads()
{
    m_readEditions.clear();
    m_watching = true;
    // Stepping the run makes every read-ahead cache filled before now stale without clearing it
    // here.
    ++m_readRun;
}

void PxStore::StopWatchingReads() noexcept
{
    m_readEditions.clear();
    m_watching = false;
    ++m_readRun;
}

void PxStore::NoteRead(std::int64_t oid)
{
    // Only the first edition seen for an object is kept, so a later read cannot hide a change that
    // happened between reads.
    if (m_watching && !m_readEditions.contains(oid))
        m_readEditions.emplace(oid, StoredEdition(oid));
}

void PxStore::NoteReads(const std::vector<std::int64_t>& oids)
{
    if (!m_watching)
        return;
    std::vector<std::int64_t> unnoted;
    for (std::int64_t oid : oids)
        if (!m_readEditions.contains(oid))
            unnoted.push_back(oid);
    std::sort(unnoted.begin(), unnoted.end());
    // Ids are deduplicated so that a single StoredEditions call asks for each unnoted id once.
    unnoted.erase(std::unique(unnoted.begin(), unnoted.end()), unnoted.end());
    if (unnoted.empty())
        return;
    const std::unordered_map<std::int64_t, std::int64_t> stored = StoredEditions(unnoted);
    for (std::int64_t oid : unnoted) {
        const auto found = stored.find(oid);
        // An id missing from the stored editions is noted as edition 0, the value for an object
        // never stored.
        m_readEditions.emplace(oid, found == stored.end() ? 0 : found->second);
    }
}

std::vector<std::optional<PxObjectRow>> PxStore::FirstOfEachText(const std::vector<MemberWithText>& members,
                                                                  const std::vector<std::string>& texts)
{
    std::unordered_map<std::string_view, const PxObjectRow*> first;
    for (const MemberWithText& member : members)
        if (member.row.present && member.text)
            first.emplace(*member.text, &member.row);
    std::vector<std::optional<PxObjectRow>> found;
    found.reserve(texts.size());
    for (const std::string& text : texts) {
        const auto at = first.find(text);
        found.push_back(at == first.end() ? std::nullopt : std::optional<PxObjectRow>(*at->second));
    }
    return found;
}

void PxStore::NoteEdition(std::int64_t oid, std::int64_t edition)
{
    if (m_watching)
        m_readEditions.emplace(oid, edition);
}

std::unordered_map<std::int64_t, PxObjectRow> PxStore::PresentRows(const std::vector<std::int64_t>& oids)
{
    if (auto ahead = PresentRowsAhead(oids))
        return std::move(*ahead);
    std::unordered_map<std::int64_t, PxObjectRow> present;
    for (PxObjectRow& row : Rows(oids)) {
        NoteEdition(row.oid, row.edition);
        if (row.present)
            present.emplace(row.oid, std::move(row));
    }
    // An object never stored has no edition.
    for (std::int64_t oid : oids)
        NoteEdition(oid, 0);
    return present;
}

void PxStore::ReadPresenceAhead(const std::vector<std::int64_t>& oids)
{
    // The rows are read before the run check, so a throwing read leaves the earlier caches as they
    // were.
    std::vector<PxObjectRow> rows = Rows(oids);
    if (m_readAheadRun != m_readRun)
        ForgetReadsAhead();
    m_readAheadRun = m_readRun;
    for (std::int64_t oid : oids)
        m_presenceAhead[oid].reset();
    for (PxObjectRow& row : rows)
        m_presenceAhead[row.oid] = std::move(row);
}

void PxStore::ReadListsAhead(const std::vector<std::int64_t>& owners, const char* role)
{
    std::vector<std::vector<PxMemberRead>> lists = MembersOfOwners(owners, role, true);
    if (m_readAheadRun != m_readRun)
        ForgetReadsAhead();
    m_readAheadRun = m_readRun;
    for (std::size_t index = 0; index < owners.size() && index < lists.size(); ++index) {
        std::vector<PxMemberRead>& list = m_listsReadAhead[{owners[index], role}];
        // The running total swaps the old list's size for the new one's. For example, a list of 3
        // replaced by 5 adds 2, and m_mostMembersAhead keeps the highest total reached.
        m_membersAhead = m_membersAhead - list.size() + lists[index].size();
        list = std::move(lists[index]);
    }
    m_mostMembersAhead = std::max(m_mostMembersAhead, m_membersAhead);
}

std::optional<std::vector<PxMembersRead>> PxStore::ListsReadAhead(std::int64_t owner,
                                                                  const std::vector<PxListAsked>& lists)
{
    if (m_listsReadAhead.empty() || m_readAheadRun != m_readRun)
        return std::nullopt;
    std::vector<PxMembersRead> reads;
    for (const PxListAsked& list : lists) {
        const auto found = m_listsReadAhead.find({owner, list.role});
        if (found == m_listsReadAhead.end())
            return std::nullopt;
        reads.push_back({found->second, true});
    }
    return reads;
}

void PxStore::ReadOwnersAhead(const std::vector<std::int64_t>& members)
{
    std::unordered_map<std::int64_t, PxObjectRow> owners = OwnersOf(members);
    if (m_readAheadRun != m_readRun)
        ForgetReadsAhead();
    m_readAheadRun = m_readRun;
    for (std::int64_t member : members) {
        const auto found = owners.find(member);
        // A member with no owner is stored as known to have none, and OwnerReadAhead reports it
        // that way.
        m_ownersAhead[member] = found == owners.end() ? std::nullopt : std::optional(found->second);
    }
}

std::optional<std::optional<PxObjectRow>> PxStore::OwnerReadAhead(std::int64_t member) const
{
    // The outer nullopt means nothing is known ahead for the member; an inner nullopt means the
    // member is known to have no owner.
    if (m_readAheadRun != m_readRun)
        return std::nullopt;
    const auto found = m_ownersAhead.find(member);
    if (found == m_ownersAhead.end())
        return std::nullopt;
    return found->second;
}

std::unordered_map<std::int64_t, PxObjectRow> PxStore::OwnersOf(const std::vector<std::int64_t>& members)
{
    std::unordered_map<std::int64_t, PxObjectRow> owners;
    for (std::int64_t member : members)
        if (std::optional<PxObjectRow> owner = Owner(member))
            owners.emplace(member, std::move(*owner));
    return owners;
}

void PxStore::ForgetReadsAhead() noexcept
{
    m_presenceAhead.clear();
    m_listsReadAhead.clear();
    // m_mostMembersAhead is not reset, so it keeps the highest total across runs.
    m_membersAhead = 0;
    m_ownersAhead.clear();
}

std::optional<std::unordered_map<std::int64_t, PxObjectRow>> PxStore::PresentRowsAhead(
    const std::vector<std::int64_t>& oids)
{
    if (m_presenceAhead.empty() || m_readAheadRun != m_readRun)
        return std::nullopt;
    // All ids or none: a single id not read ahead sends the whole request back to a fresh read.
    for (std::int64_t oid : oids)
        if (!m_presenceAhead.contains(oid))
            return std::nullopt;
    std::unordered_map<std::int64_t, PxObjectRow> present;
    for (std::int64_t oid : oids) {
        const std::optional<PxObjectRow>& row = m_presenceAhead.at(oid);
        // The editions are noted exactly as a direct read would note them, with 0 for an id known
        // absent.
        NoteEdition(oid, row ? row->edition : 0);
        if (row && row->present)
            present.emplace(oid, *row);
    }
    return present;
}

std::unordered_map<std::int64_t, std::int64_t> PxStore::PresentEditions(const std::vector<std::int64_t>& oids)
{
    std::unordered_map<std::int64_t, std::int64_t> editions;
    for (const auto& [oid, row] : PresentRows(oids))
        editions.emplace(oid, row.edition);
    return editions;
}

// The base store ignores the first list and answers as PresentEditions does.
std::unordered_map<std::int64_t, std::int64_t> PxStore::PresentEditionsBelow(const std::vector<std::int64_t>&,
                                                                            const std::vector<std::int64_t>& oids)
{
    return PresentEditions(oids);
}

std::unordered_map<std::int64_t, int> PxStore::CountMembersOf(const std::vector<std::int64_t>& owners,
                                                              const char* role)
{
    std::unordered_map<std::int64_t, int> counts;
    for (std::int64_t owner : owners)
        if (const int count = CountMembers(owner, role))
            counts.emplace(owner, count);
    return counts;
}

std::vector<PxMembersRead> PxStore::MembersOfLists(std::int64_t owner, const std::vector<PxListAsked>& lists)
{
    std::vector<PxMembersRead> reads;
    reads.reserve(lists.size());
    for (const PxListAsked& list : lists)
        reads.push_back(Members(owner, list.role.c_str(), list.withAttributes));
    return reads;
}

std::vector<std::vector<PxMemberRead>> PxStore::MembersOfOwners(const std::vector<std::int64_t>& owners,
                                                                 const char* role, bool withAttributes)
{
    std::vector<std::vector<PxMemberRead>> lists;
    lists.reserve(owners.size());
    for (std::int64_t owner : owners)
        lists.push_back(Members(owner, role, withAttributes).members);
    return lists;
}

std::vector<std::vector<std::vector<PxMemberRead>>> PxStore::MembersOfRoles(std::vector<PxRoleAsked>& asked)
{
    std::vector<std::vector<std::vector<PxMemberRead>>> roles;
    roles.reserve(asked.size());
    for (const PxRoleAsked& role : asked)
        roles.push_back(MembersOfOwners(role.owners, role.role.c_str(), role.withAttributes));
    return roles;
}

std::vector<std::vector<PxMemberRead>> PxStore::MembersWithAttributesOf(const std::vector<std::int64_t>& owners,
                                                                         const char* role)
{
    std::vector<std::vector<PxMemberRead>> lists;
    lists.reserve(owners.size());
    for (std::int64_t owner : owners)
        lists.push_back(MembersWithAttributes(owner, role));
    return lists;
}

bool PxStore::ReadsStillCurrent()
{
    // With nothing noted, the answer is true without touching the store.
    if (m_readEditions.empty())
        return true;
    std::vector<std::int64_t> oids;
    oids.reserve(m_readEditions.size());
    for (const auto& [oid, edition] : m_readEditions)
        oids.push_back(oid);
    const std::unordered_map<std::int64_t, std::int64_t> stored = StoredEditions(oids);
    for (const auto& [oid, edition] : m_readEditions) {
        const auto found = stored.find(oid);
        // An id missing from the stored editions counts as 0, so an object deleted since it was
        // read makes the answer false.
        if ((found == stored.end() ? 0 : found->second) != edition)
            return false;
    }
    return true;
}

PxStore::Deletion PxStore::DeleteAll(const std::vector<std::int64_t>& oids)
{
    Deletion all;
    std::unordered_set<std::int64_t> gone;
    for (std::int64_t oid : oids) {
        // An earlier one may have owned it.
        if (gone.count(oid))
            continue;
        Deletion deletion = Delete(oid);
        gone.insert(deletion.deleted.begin(), deletion.deleted.end());
        all.deleted.insert(all.deleted.end(), deletion.deleted.begin(), deletion.deleted.end());
        all.listsChanged.insert(all.listsChanged.end(), deletion.listsChanged.begin(), deletion.listsChanged.end());
    }
    Settle(all);
    return all;
}

PxStore::EditionStep PxStore::StepEdition(std::int64_t oid, std::optional<std::int64_t> expected)
{
    const std::optional<std::int64_t> edition = NextEdition(oid);
    if (!edition)
        return EditionStep::Gone;
    // With expected 4, a new edition of 5 gives SteppedFromExpected, 7 gives Stepped, and no
    // expected value always gives Stepped; a missing object gives Gone.
    return expected && *edition == *expected + 1 ? EditionStep::SteppedFromExpected : EditionStep::Stepped;
}

void PxStore::CreateObjects(const std::vector<PxNewObject>& objects)
{
    for (const PxNewObject& object : objects) {
        // Each object is created before its memberships and attributes are written, and the
        // objects are handled in the list's order.
        CreateObject(object.oid, object.className.c_str(), object.created);
        for (const auto& [owner, role] : object.owners)
            AddMember(owner, role.c_str(), object.oid, true);
        for (const auto& [name, value] : object.attributes)
            WriteAttribute(object.oid, name, value);
    }
}

std::unordered_map<std::int64_t, std::int64_t> PxStore::NextEditions(const std::vector<std::int64_t>& oids)
{
    std::unordered_map<std::int64_t, std::int64_t> editions;
    for (std::int64_t oid : oids)
        if (const std::optional<std::int64_t> edition = NextEdition(oid))
            editions.emplace(oid, *edition);
    return editions;
}

void PxStore::Settle(Deletion& deletion)
{
    const std::unordered_set<std::int64_t> deleted(deletion.deleted.begin(), deletion.deleted.end());
    // Owners deleted in the same deletion are dropped, and the rest are sorted and made unique.
    // For example, listsChanged [9,4,9,2] with 2 deleted becomes [4,9].
    std::erase_if(deletion.listsChanged, [&](std::int64_t owner) { return deleted.count(owner) != 0; });
    std::sort(deletion.listsChanged.begin(), deletion.listsChanged.end());
    deletion.listsChanged.erase(std::unique(deletion.listsChanged.begin(), deletion.listsChanged.end()),
                                deletion.listsChanged.end());
}
