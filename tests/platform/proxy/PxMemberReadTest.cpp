/*
 * Checks that reads done for many objects or members at once (member lists with attributes,
 * references, presence, counts, lookups by name, refreshes and attributes read ahead) answer what
 * the matching one-at-a-time read answers, index by index. Each test builds objects through a
 * PxVQLink transaction, then compares the batched call with the single read. Where the store
 * parameter is Server, tests also count PostgreSQL round trips, and some count statements run, to
 * check how many reads a batch costs. A second link attached as "bob/test", or a
 * vqtest::ChildProcess driven one step at a time, acts as another session whose commit lands at a
 * chosen point. The fixture's HostsAnotherSessionChanged builds the kept, renamed and deleted
 * hosts that both refresh tests share.
 */
#include "PxTestRepository.h"

#include "proxy/PxException.h"
#include "proxy/PxList.h"
#include "proxy/PxPostgres.h"
#include "proxy/PxReferencesAhead.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxStore.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A list read brings each member with its attributes; the members' buffers are filled from it.
class PxMemberReadTest : public PxStoreTest {
protected:
    // Three hosts this session made and read, of which another session then renamed the second
    // (OLD to NEW) and deleted the third.
    std::tuple<PxVQObjectPtr, PxVQObjectPtr, PxVQObjectPtr> HostsAnotherSessionChanged(PxVQLink& mine)
    {
        // The three hosts are committed before another session looks for them, since that session
        // only finds stored objects.
        mine.BeginTransaction();
        PxVQObjectPtr kept = NewMember(mine.GetLVQEnterprise(), "hosts", "KEPT");
        PxVQObjectPtr renamed = NewMember(mine.GetLVQEnterprise(), "hosts", "OLD");
        PxVQObjectPtr deleted = NewMember(mine.GetLVQEnterprise(), "hosts", "DELETED");
        mine.CommitTransaction();
        // Reading each name fills mine's buffers, so the later refresh has buffered data to
        // compare with what the other session stored.
        for (const PxVQObjectPtr& host : {kept, renamed, deleted})
            host->GetAttributeText("name");
        // A link attached under another name acts as another session; it must find the hosts by
        // name, because kept, renamed and deleted are mine's handles.
        auto theirs = PxAttach(m_repository.Path(), "bob/test");
        theirs->BeginTransaction();
        PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("hosts", "name", "OLD"))->SetAttributeText("name", "NEW");
        PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("hosts", "name", "DELETED"))->DeleteObject();
        theirs->CommitTransaction();
        // The order kept, renamed, deleted matches the Unchanged, Changed, Gone order the refresh
        // tests expect.
        return {kept, renamed, deleted};
    }

    // Creates a member of class PxVQObject in the owner's role and gives it a text name; callers
    // run it inside an open transaction.
    PxVQObjectPtr NewMember(const PxObjectPtr& owner, const char* role, const char* name)
    {
        PxVQObjectPtr member = owner->CreateMember(role, "PxVQObject");
        member->SetAttributeText("name", name);
        return member;
    }
};

// PxStore calls take the oid as a 64-bit integer, so the handle's map key is cast to that type.
std::int64_t OidOf(const PxObjectPtr& object) { return static_cast<std::int64_t>(object->GetHandle().MapKey()); }

// Flattens a buffer into name to "type:number:bytes" strings, so two buffers compare with one
// EXPECT_EQ and a mismatch prints readably; an entry of type t with number 21 and empty bytes
// shows as "t:21:".
std::map<std::string, std::string> Shown(const PxAttributeBuffer& attributes)
{
    std::map<std::string, std::string> shown;
    for (const auto& [name, value] : attributes)
        shown[name] = std::to_string(value.type) + ":" + std::to_string(value.number) + ":" + value.bytes;
    return shown;
}

TEST_P(PxMemberReadTest, AListReadAnswersWhatReadsOfEachMemberAnswer)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    // B is created before A, so the expected order {B, a, bare} shows that lists keep creation
    // order rather than name order.
    NewMember(enterprise, "systems", "B")->SetAttributeInt("port", 21);
    PxVQObjectPtr a = NewMember(enterprise, "systems", "A");
    // The blob holds zero bytes and is given with an explicit length of 3, so the bytes part of
    // Shown covers data that is not text; note is stored as a null.
    a->SetAttributeBlob("guid", "\0\1\2", 3);
    a->SetAttributeNull("note");
    PxVQObjectPtr gone = NewMember(enterprise, "systems", "GONE");
    // bare has no name attribute at all, covering a member whose buffer lacks a common attribute.
    PxVQObjectPtr bare = enterprise->CreateMember("systems", "PxVQObject");
    PxVQObjectPtr group = NewMember(enterprise, "groups", "G");
    // The reference list names a twice and also names gone; once gone is deleted, the list is
    // expected to read {a, bare, a}.
    group->AddMember("aliases", a);
    group->AddMember("aliases", bare);
    group->AddMember("aliases", a);
    group->AddMember("aliases", gone);
    PxVQObjectPtr emptied = NewMember(enterprise, "groups", "E");
    // The only part is created and deleted in the same transaction, leaving a role that was used
    // but has no members.
    NewMember(emptied, "parts", "P")->DeleteObject();
    gone->DeleteObject();
    link->CommitTransaction();

    struct Case {
        const char* what;
        PxObjectPtr owner;
        const char* role;
        std::vector<PxObjectPtr> members;
    };
    // Each case lists the expected members in list order; a role never used must answer an empty
    // list, not fail.
    const Case cases[] = {
        {"an owning list, one member deleted", enterprise, "systems",
         {enterprise->FindMember("systems", "name", "B"), a, bare}},
        {"a reference list naming a member twice", group, "aliases", {a, bare, a}},
        {"a list whose only member was deleted", emptied, "parts", {}},
        {"a role never used", enterprise, "packs", {}},
    };
    // The store is opened directly on the repository, apart from any link's buffers, so the
    // batched read is compared with the store's own per-object Row and LoadAttributes.
    std::unique_ptr<PxStore> store = PxStore::Open(m_repository.Path());
    for (const Case& c : cases) {
        std::vector<PxMemberRead> reads = store->MembersWithAttributes(OidOf(c.owner), c.role);
        // The size is asserted first, because the loop below indexes both vectors by the same
        // position.
        ASSERT_EQ(reads.size(), c.members.size()) << c.what;
        for (std::size_t index = 0; index < reads.size(); ++index) {
            const std::int64_t oid = OidOf(c.members[index]);
            std::optional<PxObjectRow> row = store->Row(oid);
            PxAttributeBuffer attributes;
            ASSERT_TRUE(store->LoadAttributes(oid, attributes)) << c.what;
            // Oid, class name, created and edition of each row read with the list must match a row
            // read of that oid alone.
            EXPECT_EQ(reads[index].row.oid, oid) << c.what;
            EXPECT_EQ(reads[index].row.className, row->className) << c.what;
            EXPECT_EQ(reads[index].row.created, row->created) << c.what;
            EXPECT_EQ(reads[index].row.edition, row->edition) << c.what;
            EXPECT_EQ(Shown(reads[index].attributes), Shown(attributes)) << c.what;
        }
    }
}

TEST_P(PxMemberReadTest, ListsOfManyOwnersReadTogetherAnswerWhatEachOwnersReadAnswers)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    PxVQObjectPtr first = NewMember(enterprise, "groups", "FIRST");
    PxVQObjectPtr a = NewMember(first, "parts", "A");
    NewMember(first, "parts", "B")->SetAttributeInt("port", 21);
    // GONE is deleted before commit, so FIRST's parts are only A and B, as checked below.
    NewMember(first, "parts", "GONE")->DeleteObject();
    PxVQObjectPtr empty = NewMember(enterprise, "groups", "EMPTY");
    PxVQObjectPtr twice = NewMember(enterprise, "groups", "TWICE");
    // TWICE holds a in its parts twice, so a member named twice must come back twice.
    twice->AddMember("parts", a);
    twice->AddMember("parts", a);
    link->CommitTransaction();

    // An owner asked twice, an empty list and one that names a member twice, in any order.
    const std::vector<PxObjectPtr> owners = {twice, first, empty, first};
    // One result vector per owner, in the owners' order; FIRST is asked twice and must answer
    // twice.
    const std::vector<std::vector<PxObjectPtr>> together = PxObject::MembersOf(owners, "parts");
    ASSERT_EQ(together.size(), owners.size());
    for (std::size_t index = 0; index < owners.size(); ++index) {
        PxObjectArray alone;
        owners[index]->GetMembers("parts", alone);
        ASSERT_EQ(together[index].size(), alone.size()) << index;
        for (std::size_t k = 0; k < alone.size(); ++k) {
            // The objects may be distinct pointers to the same stored object, so identity is
            // compared with IsSameOid.
            EXPECT_TRUE(together[index][k]->IsSameOid(alone[k])) << index << " " << k;
            EXPECT_EQ(together[index][k]->GetAttributeText("name"), alone[k]->GetAttributeText("name"));
        }
    }
    // Index 1 is FIRST, with A and B; index 0 is TWICE, with a twice.
    EXPECT_EQ(together[1].size(), 2u);
    EXPECT_EQ(together[0].size(), 2u);
}

TEST_P(PxMemberReadTest, AListReadBuffersEachMembersAttributesAsAReadOfItWould)
{
    auto mine = PxAttach(m_repository.Path());
    // The host is created by the other session, so mine knows it only through its list read.
    auto theirs = PxAttach(m_repository.Path(), "bob/test");
    theirs->BeginTransaction();
    PxVQObjectPtr host = NewMember(theirs->GetLVQEnterprise(), "hosts", "H1");
    theirs->CommitTransaction();

    PxObjectArray hosts;
    // The list read buffers each member's attributes, so H1 is answered from that read.
    mine->GetLVQEnterprise()->GetMembers("hosts", hosts);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0]->GetAttributeText("name"), "H1");
    theirs->BeginTransaction();
    // host is theirs' handle; the rename reaches the store but not mine's buffer.
    host->SetAttributeText("name", "H2");
    theirs->CommitTransaction();
    // Mine keeps answering from its buffer, so the name is still H1.
    EXPECT_EQ(hosts[0]->GetAttributeText("name"), "H1") << "buffered until cleared";
    // Reading the list again brings the stored attributes into the buffers, so the same element
    // now answers H2.
    mine->GetLVQEnterprise()->GetMembers("hosts", hosts);
    EXPECT_EQ(hosts[0]->GetAttributeText("name"), "H2") << "a list read again brings the fresher data";

    theirs->BeginTransaction();
    host->SetAttributeText("name", "H3");
    theirs->CommitTransaction();
    // Clearing the buffers makes the next read go to the store, which now holds H3.
    mine->ClearAllBuffers();
    EXPECT_EQ(hosts[0]->GetAttributeText("name"), "H3");
}

TEST_P(PxMemberReadTest, ReferencesReadTogetherAnswerWhatEachReadAnswers)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    PxVQObjectPtr kept = NewMember(enterprise, "hosts", "KEPT");
    PxVQObjectPtr gone = NewMember(enterprise, "hosts", "GONE");
    PxVQObjectPtr holder = NewMember(enterprise, "packs", "HOLDER");
    holder->SetAttributeObject("kept", kept);
    holder->SetAttributeObject("gone", gone);
    // none is stored as a null reference, neverStored as an integer and name as text, while absent
    // is never set and kept is asked twice, so the batch meets each kind of value a single read
    // meets.
    holder->SetAttributeObject("none", PxObjectPtr());
    holder->SetAttributeInt("neverStored", 1000000);
    gone->DeleteObject();
    link->CommitTransaction();

    const std::vector<std::string> names = {"kept", "gone", "none", "neverStored", "name", "absent", "kept"};
    // One entry per name, in order; each is compared with GetAttributeObject of that name alone.
    std::vector<PxObjectPtr> together = holder->GetAttributeObjects(names);
    ASSERT_EQ(together.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(together[index], holder->GetAttributeObject(names[index].c_str())) << names[index];
    EXPECT_EQ(together[0], kept);
    EXPECT_TRUE(holder->RefersTo("kept", kept));
    // RefersTo is false for a deleted target, for a name whose reference points elsewhere and for
    // a null object.
    EXPECT_FALSE(holder->RefersTo("gone", gone)) << "a gone object is referred to by none";
    EXPECT_FALSE(holder->RefersTo("kept", gone));
    EXPECT_FALSE(holder->RefersTo("kept", PxObjectPtr()));
}

TEST_P(PxMemberReadTest, OneReferenceOfManyObjectsReadTogetherAnswersWhatEachReadAnswers)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    PxVQObjectPtr kept = NewMember(enterprise, "hosts", "KEPT");
    PxVQObjectPtr gone = NewMember(enterprise, "hosts", "GONE");
    std::vector<PxObjectPtr> holders;
    // Four holders refer to kept, gone, nothing and kept; a fifth, WITHOUT, never has the
    // attribute set.
    for (const PxObjectPtr& target : {PxObjectPtr(kept), PxObjectPtr(gone), PxObjectPtr(), PxObjectPtr(kept)}) {
        holders.push_back(NewMember(enterprise, "packs", "HOLDER"));
        holders.back()->SetAttributeObject("target", target);
    }
    holders.push_back(NewMember(enterprise, "packs", "WITHOUT"));
    gone->DeleteObject();
    link->CommitTransaction();

    // A deleted target answers null, like a holder with no reference; the expected vector below
    // shows both.
    const std::vector<PxObjectPtr> together = PxObject::AttributeObjectsOf(holders, "target");
    ASSERT_EQ(together.size(), holders.size());
    for (std::size_t index = 0; index < holders.size(); ++index)
        EXPECT_EQ(together[index], holders[index]->GetAttributeObject("target")) << index;
    EXPECT_EQ(together, (std::vector<PxObjectPtr>{kept, PxObjectPtr(), PxObjectPtr(), kept, PxObjectPtr()}));
}

// Lists read together by a link that has not used their members' attributes since its last
// read of that role come without them: the first use of one member reads those of every member
// of the lists, in one read; once used, the next lists read together bring them along.
TEST_P(PxMemberReadTest, ListsReadTogetherBringTheirMembersAttributesAtTheFirstUseOfOne)
{
    auto writer = PxAttach(m_repository.Path());
    writer->BeginTransaction();
    std::vector<PxObjectPtr> owners;
    // Two groups, each with two parts named from group and part, so G1A, G1B, G2A and G2B.
    for (const char* group : {"G1", "G2"}) {
        owners.push_back(NewMember(writer->GetLVQEnterprise(), "groups", group));
        for (const char* part : {"A", "B"})
            NewMember(owners.back(), "parts", (std::string(group) + part).c_str());
    }
    writer->CommitTransaction();
    // The reader is a fresh session, so nothing it reads has been used since a read of the parts
    // role.
    auto reader = PxAttach(m_repository.Path(), "bob/test");
    PxObjectArray read;
    reader->GetLVQEnterprise()->GetMembers("groups", read);
    const std::vector<PxObjectPtr> groups(read.begin(), read.end());
    // Only the Server store counts round trips; elsewhere tripsOf answers 0, so the expectations
    // below hold on both stores.
    const bool server = GetParam() == PxStoreKind::Server;
    // Measures how many PostgreSQL round trips one step costs, by taking the counter before and
    // after it.
    const auto tripsOf = [&](const std::function<void()>& step) {
        const std::int64_t before = PxPgConnection::RoundTrips();
        step();
        return server ? PxPgConnection::RoundTrips() - before : 0;
    };

    std::vector<std::vector<PxObjectPtr>> lists;
    // The cost of the list read itself is not checked here.
    tripsOf([&] { lists = PxObject::MembersOf(groups, "parts"); });
    std::vector<std::string> names;
    // The first use of any member, here G2B, costs one round trip on the server, which reads the
    // attributes of all four members of both lists.
    EXPECT_EQ(tripsOf([&] { names.push_back(lists[1][1]->GetAttributeText("name").GetString()); }), server ? 1 : 0);
    // The other three members were read with the first, so their names cost nothing.
    EXPECT_EQ(tripsOf([&] {
                  for (const PxObjectPtr& part : {lists[0][0], lists[0][1], lists[1][0]})
                      names.push_back(part->GetAttributeText("name").GetString());
              }),
              0)
        << "read with the first";
    // Names in the order they were used, starting with the first use of G2B.
    EXPECT_EQ(names, (std::vector<std::string>{"G2B", "G1A", "G1B", "G2A"}));

    // Since a member was used after the last read of this role, this read of the lists brings the
    // attributes along.
    tripsOf([&] { lists = PxObject::MembersOf(groups, "parts"); });
    EXPECT_EQ(tripsOf([&] { lists[0][1]->GetAttributeText("name"); }), 0) << "read with the lists";
}

// The attribute that refers to another object, of objects whose attributes are not buffered, is
// read alone for all of them together; a gone object fails as reading its attributes fails.
TEST_P(PxMemberReadTest, OneReferenceOfObjectsNotBufferedIsReadAloneForAllTogether)
{
    auto writer = PxAttach(m_repository.Path());
    writer->BeginTransaction();
    PxVQObjectPtr target = NewMember(writer->GetLVQEnterprise(), "hosts", "TARGET");
    // TO and GOING refer to the target, while NOWHERE holds a null reference.
    for (const char* name : {"TO", "NOWHERE", "GOING"}) {
        PxVQObjectPtr holder = NewMember(writer->GetLVQEnterprise(), "packs", name);
        holder->SetAttributeObject("target", std::string(name) == "NOWHERE" ? PxObjectPtr() : PxObjectPtr(target));
    }
    writer->CommitTransaction();
    // A fresh session reads the holders; the test relies on list order matching creation order, so
    // holders[1] is NOWHERE.
    auto reader = PxAttach(m_repository.Path(), "bob/test");
    PxObjectArray holders;
    reader->GetLVQEnterprise()->GetMembers("packs", holders);
    ASSERT_EQ(holders.size(), 3u);

    const std::int64_t before = PxPgConnection::RoundTrips();
    const std::vector<PxObjectPtr> targets = PxObject::AttributeObjectsOf(holders, "target");
    if (GetParam() == PxStoreKind::Server) {
        // On the server, one round trip reads the references and a second checks that the objects
        // they name are present.
        EXPECT_EQ(PxPgConnection::RoundTrips() - before, 2) << "the references, then the presence of what they name";
    }
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_TRUE(targets[0] && targets[0]->IsSameOid(target));
    EXPECT_FALSE(targets[1]);
    EXPECT_TRUE(targets[2] && targets[2]->IsSameOid(target));
    // Only the reference was read, so the name of NOWHERE is read when it is used.
    EXPECT_EQ(holders[1]->GetAttributeText("name"), "NOWHERE") << "the other attributes read at their use";

    writer->BeginTransaction();
    PxVQObjectPtr(writer->GetLVQEnterprise()->FindMember("packs", "name", "GOING"))->DeleteObject();
    writer->CommitTransaction();
    // Clearing the buffers makes the next batch read GOING again from the store, where it is now
    // gone.
    reader->ClearAllBuffers();
    try {
        // A deleted holder makes the whole batch throw, the same way reading its attributes
        // throws; it does not give a null entry.
        PxObject::AttributeObjectsOf(holders, "target");
        FAIL() << "the reference of a gone object was read";
    } catch (const PxException& e) {
        EXPECT_TRUE(e.IsObjectDeleted());
    }
}

// The presence of what several objects refer to, its owner and a list of it, read ahead once:
// each later ask is answered from that read while it lives, and the store is asked again once
// it ends.
TEST_P(PxMemberReadTest, ReferencesReadAheadAnswerEachAskUntilTheyEnd)
{
    auto writer = PxAttach(m_repository.Path());
    writer->BeginTransaction();
    PxVQObjectPtr target = NewMember(writer->GetLVQEnterprise(), "hosts", "TARGET");
    // The target owns one part, so the read ahead can answer the target's parts list.
    NewMember(target, "parts", "PART");
    for (const char* name : {"TO", "NOWHERE"}) {
        PxVQObjectPtr holder = NewMember(writer->GetLVQEnterprise(), "packs", name);
        holder->SetAttributeObject("target", std::string(name) == "NOWHERE" ? PxObjectPtr() : PxObjectPtr(target));
    }
    writer->CommitTransaction();
    auto reader = PxAttach(m_repository.Path(), "bob/test");
    PxObjectArray holders;
    reader->GetLVQEnterprise()->GetMembers("packs", holders);
    ASSERT_EQ(holders.size(), 2u);
    {
        const PxVQEnterprisePtr enterprise = reader->GetLVQEnterprise();
        // Built from the holders with two name lists; it lives to the end of this block, and the
        // asks below are answered while it lives. other is never set on the holders.
        const PxReferencesAhead ahead(holders, {"target", "other"}, {"target", "parts"});
        const std::int64_t before = PxPgConnection::RoundTrips();
        // Statements are counted as well as round trips, so the check below also covers the store
        // that is not a server.
        const std::int64_t statements = PxDatabase::StatementsRun();
        // Three rounds show that a repeated ask is also answered without the store.
        for (int ask = 0; ask < 3; ++ask) {
            const PxObjectPtr referred = holders[0]->GetAttributeObject("target");
            ASSERT_TRUE(referred && referred->IsSameOid(target));
            EXPECT_FALSE(holders[1]->GetAttributeObject("target"));
            EXPECT_TRUE(referred->GetOwner()->IsSameOid(enterprise));
            PxObjectArray parts;
            referred->GetMembers("parts", parts);
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(parts[0]->GetAttributeText("name"), "PART");
        }
        // No round trip and no statement for any of the asks, the owner or the parts list.
        EXPECT_EQ(PxPgConnection::RoundTrips() - before, 0);
        EXPECT_EQ(PxDatabase::StatementsRun() - statements, 0);
    }
    // The read ahead has ended; deleting the target now must show at the next ask, which goes to
    // the store.
    writer->BeginTransaction();
    PxVQObjectPtr(writer->GetLVQEnterprise()->FindMember("hosts", "name", "TARGET"))->DeleteObject();
    writer->CommitTransaction();
    EXPECT_FALSE(holders[0]->GetAttributeObject("target")) << "asked of the store once the read ahead ended";
}

TEST_P(PxMemberReadTest, PresenceAskedTogetherAnswersWhatEachAskAnswers)
{
    auto mine = PxAttach(m_repository.Path());
    auto theirs = PxAttach(m_repository.Path(), "bob/test");
    mine->BeginTransaction();
    PxVQObjectPtr kept = NewMember(mine->GetLVQEnterprise(), "hosts", "KEPT");
    PxVQObjectPtr deleted = NewMember(mine->GetLVQEnterprise(), "hosts", "DELETED");
    mine->CommitTransaction();
    mine->BeginTransaction();
    // The object created in the aborted transaction was never stored, so it must answer not
    // present.
    PxVQObjectPtr aborted = NewMember(mine->GetLVQEnterprise(), "hosts", "ABORTED");
    mine->AbortTransaction();
    theirs->BeginTransaction();
    PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("hosts", "name", "DELETED"))->DeleteObject();
    theirs->CommitTransaction();
    // theirKept is the same stored object reached through the other session's link.
    PxVQObjectPtr theirKept = theirs->GetLVQEnterprise()->FindMember("hosts", "name", "KEPT");

    const std::vector<PxObjectPtr> objects = {kept, deleted, aborted, theirKept, kept, mine->GetLVQEnterprise()};
    // One bool per object, in order, with kept asked twice; each is compared with ObjectPresent, a
    // BOOL-style value tested against FALSE.
    const std::vector<bool> present = PxObject::ArePresent(objects);
    ASSERT_EQ(present.size(), objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index)
        EXPECT_EQ(present[index], objects[index]->ObjectPresent() != FALSE) << index;
    EXPECT_EQ(present, (std::vector<bool>{true, false, false, true, true, true}));
}

// Members found by their names together, in one read of the list whatever the names asked, are
// those a search of the list for each name finds: the first of two of a name, none for a name
// held as a number, by a member gone or by a member of another list.
TEST_P(PxMemberReadTest, MembersFoundByNameTogetherAreThoseEachSearchFinds)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    // Two hosts are named TWICE; the one created first is the one a search must find.
    PxVQObjectPtr firstTwice = NewMember(enterprise, "hosts", "TWICE");
    PxVQObjectPtr a = NewMember(enterprise, "hosts", "A");
    NewMember(enterprise, "hosts", "TWICE");
    // This host holds the integer 7 under name, so asking for the text "7" must find nothing.
    enterprise->CreateMember("hosts", "PxVQObject")->SetAttributeInt("name", 7);
    // A host with no name, so the empty name asked below must match the single search, whatever it
    // finds.
    enterprise->CreateMember("hosts", "PxVQObject");
    NewMember(enterprise, "hosts", "GONE")->DeleteObject();
    NewMember(enterprise, "packs", "ELSEWHERE");
    link->CommitTransaction();

    // Covers a repeated name, a number, a deleted member, the empty name, a member of another role
    // and a name held by none.
    const std::vector<std::string> names = {"A", "TWICE", "7", "GONE", "", "ELSEWHERE", "NONE", "A"};
    // The sum of round trips and statements covers whichever store is in use.
    const std::int64_t before = PxPgConnection::RoundTrips() + PxDatabase::StatementsRun();
    const std::vector<PxObjectPtr> found = enterprise->FindMembers("hosts", "name", names);
    const std::int64_t reads = PxPgConnection::RoundTrips() + PxDatabase::StatementsRun() - before;
    ASSERT_EQ(found.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        const PxObjectPtr searched = enterprise->FindMember("hosts", "name", names[index].c_str());
        // A missing object is compared as oid 0, so a null on both sides counts as equal.
        EXPECT_EQ(found[index] ? OidOf(found[index]) : 0, searched ? OidOf(searched) : 0) << names[index];
    }
    EXPECT_TRUE(found[0]->IsSameOid(a));
    EXPECT_TRUE(found[1]->IsSameOid(firstTwice));
    EXPECT_EQ(found[2], PxObjectPtr()) << "a number is no name";

    // Asking one name must cost as many reads as asking eight, so the cost does not grow with the
    // number of names.
    const std::int64_t one = PxPgConnection::RoundTrips() + PxDatabase::StatementsRun();
    enterprise->FindMembers("hosts", "name", {"A"});
    EXPECT_EQ(PxPgConnection::RoundTrips() + PxDatabase::StatementsRun() - one, reads);
}

// Objects refreshed together: those another session changed or deleted are read again; the
// others keep what they buffered, which is what is stored.
TEST_P(PxMemberReadTest, ObjectsRefreshedTogetherReadAgainWhatAnotherSessionChanged)
{
    auto mine = PxAttach(m_repository.Path());
    const auto [kept, renamed, deleted] = HostsAnotherSessionChanged(*mine);

    // Answers one PxFound per object, in order.
    const std::vector<PxFound> found = PxObject::RefreshChanged({kept, renamed, deleted});

    EXPECT_EQ(found, (std::vector<PxFound>{PxFound::Unchanged, PxFound::Changed, PxFound::Gone}));
    EXPECT_EQ(kept->GetAttributeText("name"), "KEPT");
    EXPECT_EQ(renamed->GetAttributeText("name"), "NEW");
    EXPECT_FALSE(deleted->ObjectPresent());
    // Once refreshed, the buffers match the store, so a second refresh finds nothing changed.
    EXPECT_EQ(PxObject::RefreshChanged({kept, renamed}), (std::vector<PxFound>(2, PxFound::Unchanged)));
}

// The same asked below their owner, whose id alone names them: what each is found to be is what
// a read of its id finds, and an object not below the owner (the owner itself) is asked by id.
TEST_P(PxMemberReadTest, ObjectsRefreshedBelowTheirOwnerFindWhatAReadOfTheirIdsFinds)
{
    auto mine = PxAttach(m_repository.Path());
    const auto [kept, renamed, deleted] = HostsAnotherSessionChanged(*mine);
    const PxObjectPtr enterprise = mine->GetLVQEnterprise();

    // The owners list names the enterprise; the enterprise is also among the objects but is not
    // below itself, so it is asked by id.
    const std::vector<PxFound> found = PxObject::RefreshChangedBelow({kept, renamed, deleted, enterprise}, {enterprise});

    EXPECT_EQ(std::vector<PxFound>(found.begin(), found.begin() + 3),
              (std::vector<PxFound>{PxFound::Unchanged, PxFound::Changed, PxFound::Gone}));
    // Only that the enterprise is not gone is checked for it.
    EXPECT_NE(found[3], PxFound::Gone);
    EXPECT_EQ(renamed->GetAttributeText("name"), "NEW");
    EXPECT_FALSE(deleted->ObjectPresent());
}

// The attributes of objects another session changed, read ahead together: one round trip for
// all, whatever their classes, and each then answers what a read of its own would; a gone
// object tells so at its use.
TEST_P(PxMemberReadTest, AttributesReadAheadTogetherAnswerWhatEachReadAnswers)
{
    auto mine = PxAttach(m_repository.Path());
    auto theirs = PxAttach(m_repository.Path(), "bob/test");
    mine->BeginTransaction();
    PxVQObjectPtr host = NewMember(mine->GetLVQEnterprise(), "hosts", "HOST");
    PxVQObjectPtr pack = NewMember(mine->GetLVQEnterprise(), "packs", "PACK");
    PxVQObjectPtr deleted = NewMember(mine->GetLVQEnterprise(), "hosts", "DELETED");
    mine->CommitTransaction();
    theirs->BeginTransaction();
    PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("hosts", "name", "HOST"))->SetAttributeText("name", "HOST2");
    PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("packs", "name", "PACK"))->SetAttributeInt("port", 21);
    PxVQObjectPtr(theirs->GetLVQEnterprise()->FindMember("hosts", "name", "DELETED"))->DeleteObject();
    theirs->CommitTransaction();
    // The refresh runs before the counter is taken, so its reads are not counted in the round trip
    // checked below.
    PxObject::RefreshChanged({host, pack, deleted});

    const std::int64_t before = PxPgConnection::RoundTrips();
    // host is asked twice, and the three objects cost a single round trip on the server.
    PxObject::ReadAttributesAhead({host, pack, deleted, host});
    EXPECT_EQ(host->GetAttributeText("name"), "HOST2");
    EXPECT_EQ(pack->GetAttributeText("name"), "PACK");
    EXPECT_EQ(pack->GetAttributeInt("port"), 21);
    if (GetParam() == PxStoreKind::Server) {
        EXPECT_EQ(PxPgConnection::RoundTrips() - before, 1);
    }
    try {
        // The deleted host fails only when one of its attributes is used, not during the read
        // ahead.
        deleted->GetAttributeText("name");
        FAIL() << "a gone object's attributes were read";
    } catch (const PxException& e) {
        EXPECT_TRUE(e.IsObjectDeleted());
    }
}

TEST_P(PxMemberReadTest, ListsCountedTogetherAnswerWhatEachCountAnswers)
{
    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    link->BeginTransaction();
    PxVQObjectPtr two = NewMember(enterprise, "groups", "TWO");
    NewMember(two, "aliases", "A1");
    NewMember(two, "aliases", "A2");
    NewMember(two, "parts", "P1");
    PxVQObjectPtr emptied = NewMember(enterprise, "groups", "EMPTIED");
    // EMPTIED's only alias is deleted before commit, and NONE never uses the role, so both count
    // 0.
    NewMember(emptied, "aliases", "GONE")->DeleteObject();
    PxVQObjectPtr none = NewMember(enterprise, "groups", "NONE");
    link->CommitTransaction();

    const std::vector<PxObjectPtr> objects = {two, emptied, none, two};
    // One count per object, in order, with TWO asked twice; its single part is in another role and
    // is not counted.
    const std::vector<int> counts = PxObject::CountsOfMembers(objects, "aliases");
    ASSERT_EQ(counts.size(), objects.size());
    for (std::size_t index = 0; index < objects.size(); ++index)
        EXPECT_EQ(counts[index], objects[index]->CountOfMembers("aliases")) << index;
    EXPECT_EQ(counts, (std::vector<int>{2, 0, 0, 2}));
}

// A transaction that read a list's members before its first change is refused when another
// process changed one of them meanwhile, and only then.
TEST_P(PxMemberReadTest, AnotherProcessesChangeOfAMemberReadWithItsListIsSeenAtTheFirstWrite)
{
    // A reference the child's lambdas capture, so they use the fixture's repository path.
    const PxTestRepository& repository = m_repository;
    {
        // The setup link lives only in this block, so it is gone before the child and this test's
        // link attach.
        auto setup = PxAttach(repository.Path());
        setup->BeginTransaction();
        NewMember(setup->GetLVQEnterprise(), "hosts", "H1");
        NewMember(setup->GetLVQEnterprise(), "hosts", "H2");
        NewMember(setup->GetLVQEnterprise(), "packs", "P1");
        setup->CommitTransaction();
    }
    // Assigned by the child's first step, so the writing link is made in the child process.
    std::unique_ptr<PxVQLink> other;
    auto rename = [&](const char* role, const char* name) {
        other->BeginTransaction();
        other->GetLVQEnterprise()->FindMember(role, "name", name)->SetAttributeText("name", (std::string(name) + "X").c_str());
        other->CommitTransaction();
    };
    // The steps after the attach rename, in order, the host whose name is read, the other host and
    // a pack, matching the order of the cases below.
    vqtest::ChildProcess child({[&] { other = PxAttach(repository.Path(), "child/writer"); },
                                [&] { rename("hosts", "H2"); }, [&] { rename("hosts", "H1"); },
                                [&] { rename("packs", "P1"); }});
    ASSERT_TRUE(child.WaitReady());

    auto link = PxAttach(repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    // Each transaction lists the hosts and reads the second one's name; then the other
    // process renames an object.
    struct Case {
        const char* what;
        bool refused;
    };
    // Cases run in the order of the child's rename steps; only a change to the member whose
    // attributes were used is refused.
    const Case cases[] = {{"the member of the list whose name was read", true},
                          {"a member of the list whose attributes were not used", false},
                          {"an object outside the list", false}};
    for (const Case& c : cases) {
        link->BeginTransaction();
        PxObjectArray hosts;
        enterprise->GetMembers("hosts", hosts);
        ASSERT_EQ(hosts.size(), 2u);
        // Left(2) still matches after an earlier round renamed H2 to H2X.
        EXPECT_EQ(hosts[1]->GetAttributeText("name").Left(2), "H2");
        ASSERT_TRUE(child.RunNextStep()) << c.what;
        try {
            // The first write of the transaction is where another process's change to what it read
            // is detected.
            enterprise->SetAttributeText("note", c.what);
            EXPECT_FALSE(c.refused) << c.what;
            link->CommitTransaction();
        } catch (const PxException& e) {
            EXPECT_TRUE(c.refused) << c.what;
            const std::string refusal = "Cannot change the repository: another session has changed what this "
                                        "transaction read. The transaction was rolled back.";
            EXPECT_EQ(std::string(e.GetErrorMessage()), refusal);
            PxExpectFailedUntilCommitted(*link, refusal);
        }
    }
    // All steps have run, so the child is let finish.
    child.Finish();
}

// Two processes each add one to a member's count. Whatever the order of this transaction's
// list read, its first write, its use of the count and the other process's increment, and
// whether the members' data comes with the list or at the first use of one, both
// increments are kept, or this transaction is refused and the other's alone is.
TEST_P(PxMemberReadTest, AnIncrementAfterAListReadNeverLosesAnotherProcesssIncrement)
{
    {
        auto setup = PxAttach(m_repository.Path());
        setup->BeginTransaction();
        for (const char* name : {"M0", "M1", "M2"})
            NewMember(setup->GetLVQEnterprise(), "hosts", name);
        setup->CommitTransaction();
    }
    // A list's members' data comes with it when a member of the list read before was used.
    const struct {
        const char* what;
        bool previousUsed;
    } readings[] = {{"data read with the list", true}, {"data read at first use", false}};
    // ListBeforeBegin reads the list and then begins, List begins and then reads, UseFirst reads
    // M0's name, Other runs one increment in the child, Write makes the first write and Use reads
    // M1's count.
    enum Step { ListBeforeBegin, List, UseFirst, Other, Write, Use };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the other increments between the list read and the first write", {List, Other, Write, Use}},
        {"the count is used before the other increments", {List, Use, Other, Write}},
        {"the other increments before the count is used and written", {List, Other, Use, Write}},
        {"another member is used before the other increments", {List, UseFirst, Other, Write, Use}},
        {"another member is used after the first write", {List, Other, Write, UseFirst, Use}},
        {"the list is read before the transaction begins", {ListBeforeBegin, UseFirst, Other, Write, Use}},
    };
    std::unique_ptr<PxVQLink> other;
    // After the attach, one increment step for each round, that is 2 readings times 6 cases, so
    // 12.
    std::vector<std::function<void()>> childSteps = {[&] { other = PxAttach(m_repository.Path(), "child/writer"); }};
    for (std::size_t round = 0; round < std::size(readings) * std::size(cases); ++round)
        childSteps.push_back([&] {
            other->BeginTransaction();
            PxObjectPtr member = other->GetLVQEnterprise()->FindMember("hosts", "name", "M1");
            member->SetAttributeInt("count", member->GetAttributeInt("count") + 1);
            other->CommitTransaction();
        });
    vqtest::ChildProcess child(childSteps);
    ASSERT_TRUE(child.WaitReady());

    auto link = PxAttach(m_repository.Path());
    PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    // Finds M1 anew and reads its count; callers clear the buffers first so the stored value is
    // read.
    auto count = [&] { return PxObjectPtr(enterprise->FindMember("hosts", "name", "M1"))->GetAttributeInt("count"); };
    for (const auto& reading : readings) {
        for (const Case& c : cases) {
            const std::string what = std::string(reading.what) + ": " + c.what;
            link->BeginTransaction();
            // Each round resets the count to 5 in its own committed transaction, so 6 means only
            // the other's increment was kept and 7 means both were.
            PxObjectPtr(enterprise->FindMember("hosts", "name", "M1"))->SetAttributeInt("count", 5);
            link->CommitTransaction();
            PxObjectArray members;
            enterprise->GetMembers("hosts", members);
            // Using a member after a list read makes the next list read bring the members' data
            // with it.
            if (reading.previousUsed)
                members[2]->GetAttributeText("name");

            std::optional<std::int64_t> read;
            try {
                for (Step step : c.steps) {
                    if (step == ListBeforeBegin || step == List) {
                        if (step == List)
                            link->BeginTransaction();
                        enterprise->GetMembers("hosts", members);
                        if (step == ListBeforeBegin)
                            link->BeginTransaction();
                    } else if (step == UseFirst) {
                        EXPECT_EQ(members[0]->GetAttributeText("name"), "M0") << what;
                    } else if (step == Other) {
                        ASSERT_TRUE(child.RunNextStep()) << what;
                    } else if (step == Write) {
                        enterprise->SetAttributeText("note", what.c_str());
                    } else {
                        read = members[1]->GetAttributeInt("count");
                    }
                }
                // Every case includes a Use step, so read holds M1's count here.
                members[1]->SetAttributeInt("count", *read + 1);
                link->CommitTransaction();
            } catch (const PxException& e) {
                EXPECT_EQ(e.GetErrorMessage(), "Cannot change the repository: another session has changed what this "
                                               "transaction read. The transaction was rolled back.")
                    << what;
                // The transaction is aborted and the buffers cleared, so count() reads the stored
                // value, which holds only the other's increment.
                link->AbortTransaction();
                link->ClearAllBuffers();
                EXPECT_EQ(count(), 6) << what;
                continue;
            }
            link->ClearAllBuffers();
            // Cleared buffers make count() read the store, where both increments must be kept.
            EXPECT_EQ(count(), 7) << what << ": both increments kept";
        }
    }
    child.Finish();
}

// Instantiates the suite with its store-kind parameter, which GetParam tests against
// PxStoreKind::Server.
PX_ON_BOTH_STORES(PxMemberReadTest);

} // namespace
