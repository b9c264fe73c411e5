/*
 * Tests the proxy objects a link hands out over a repository, on both store kinds: class and kind
 * questions on the two roots, attributes kept through a commit and cleared buffers, the
 * transaction every change needs, member lists in the order of addition, one proxy per stored
 * object, creation stamps from the clock, and deletion alone, together and refused by the file.
 * Each test works through the fixture's link and the enterprise root fetched as it is built.
 * Changes sit between BeginTransaction and CommitTransaction or AbortTransaction. ClearAllBuffers
 * makes the next read go back to the store.
 */
#include "PxTestRepository.h"

#include "proxy/PxException.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "win/Clock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class PxObjectTest : public PxStoreTest {
protected:
    // m_link is declared before m_enterprise and members initialise in declaration order, so the
    // enterprise is fetched from a link that is already attached.
    PxObjectTest() : m_link(PxAttach(m_repository.Path())), m_enterprise(m_link->GetLVQEnterprise()) {}

    // Makes a PxVQObject at the end of the enterprise's list named by role and sets its name; it
    // is a change, so it needs an open transaction or it throws.
    PxVQObjectPtr NewMember(const char* role, const char* name)
    {
        PxVQObjectPtr member = m_enterprise->CreateMember(role, "PxVQObject");
        member->SetAttributeText("name", name);
        return member;
    }

    std::unique_ptr<PxVQLink> m_link;
    PxVQEnterprisePtr m_enterprise;
};

TEST_P(PxObjectTest, RootsAnswerTheirClassesAndKinds)
{
    PxLSEEnterprisePtr design = m_link->GetLSEEnterprise();
    ASSERT_TRUE(m_enterprise);
    ASSERT_TRUE(design);
    EXPECT_TRUE(m_enterprise->_IsA("PxVQEnterprise"));
    EXPECT_FALSE(m_enterprise->_IsA("PxVQObject"));
    EXPECT_TRUE(m_enterprise->_IsKindOf("PxVQObject"));
    EXPECT_TRUE(m_enterprise->_IsKindOf("PxObject"));
    EXPECT_FALSE(m_enterprise->_IsKindOf("PxLSEObject"));
    EXPECT_TRUE(design->_IsKindOf("PxLSEObject"));
    // The design root answers kind 0, while the enterprise answers PxKindEnterprise.
    EXPECT_EQ(m_enterprise->GetObjectKind(), PxKindEnterprise);
    EXPECT_EQ(design->GetObjectKind(), 0);
    EXPECT_EQ(m_enterprise->GetLink(), m_link.get());
    EXPECT_FALSE(m_enterprise->IsSameOid(design));
    // The enterprise is a root: its owner reads as an empty pointer.
    EXPECT_FALSE(m_enterprise->GetOwner());
}

TEST_P(PxObjectTest, AttributesKeepTheirValuesAndTypes)
{
    m_link->BeginTransaction();
    PxVQObjectPtr system = NewMember("systems", "SYS1");
    const unsigned char guid[4] = {0, 1, 0xFE, 0xFF};
    system->SetAttributeInt("version", 1);
    // The second set replaces the first, and its value does not fit in 32 bits, so the read below
    // checks that a 64-bit value is kept whole.
    system->SetAttributeInt("version", 1234567890123LL);
    system->SetAttributeBlob("guid", guid, sizeof(guid));
    system->SetAttributeObject("enterprise", m_enterprise);
    // Quotes, braces, a backslash, the word NULL and a newline: any quoting or escaping in the
    // store that went wrong would show as a changed text on reading back.
    const char* awkward = "a \"quoted\", {braced} \\ NULL\nline";
    system->SetAttributeText("description", awkward);
    // An empty text and a null are different states: the first is present and not null, the second
    // reads as null.
    system->SetAttributeText("empty", "");
    system->SetAttributeNull("owner");
    system->SetAttributeText("gone", "soon");
    system->RemoveAttribute("gone");
    m_link->CommitTransaction();
    // Clearing after the commit makes every read below come from the store and not from what the
    // setters left in the buffer.
    m_link->ClearAllBuffers();

    EXPECT_EQ(system->GetAttributeText("description"), awkward);
    EXPECT_TRUE(system->HasAttribute("empty"));
    EXPECT_FALSE(system->IsAttributeNull("empty"));
    EXPECT_TRUE(system->IsAttributeNull("owner"));
    EXPECT_FALSE(system->HasAttribute("gone"));

    EXPECT_EQ(system->GetAttributeText("name"), "SYS1");
    EXPECT_EQ(system->GetStringProperty("name"), "SYS1");
    EXPECT_EQ(system->GetAttributeInt("version"), 1234567890123LL);
    EXPECT_EQ(system->GetAttributeBlob("guid"), (std::vector<BYTE>{0, 1, 0xFE, 0xFF}));
    EXPECT_TRUE(system->GetAttributeObject("enterprise")->IsSameOid(m_enterprise));
    // An absent attribute reads as a default, not an error: empty text, and 0 for an int property.
    EXPECT_FALSE(system->HasAttribute("longName"));
    EXPECT_EQ(system->GetAttributeText("longName"), "");
    EXPECT_EQ(system->GetIntProperty("missing"), 0);
}

TEST_P(PxObjectTest, ChangesNeedATransaction)
{
    try {
        m_enterprise->SetAttributeText("name", "E");
        FAIL() << "a change outside a transaction was taken";
    } catch (const PxException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Cannot change the repository: no transaction is open.");
    }
    // Creating a member is a change too and is refused the same way.
    EXPECT_THROW(m_enterprise->CreateMember("systems", "PxVQObject"), PxException);
}

TEST_P(PxObjectTest, MembersComeInTheOrderTheyWereAdded)
{
    m_link->BeginTransaction();
    // B is made before A and an H goes to another list between them, so "BAC" proves the order of
    // addition, not of names, and shows the lists kept apart.
    NewMember("systems", "B");
    PxVQObjectPtr a = NewMember("systems", "A");
    NewMember("hosts", "H");
    NewMember("systems", "C");
    m_link->CommitTransaction();

    // Walks a list with its iterator and joins the members' names; an empty list gives an empty
    // string, as "packs" does below.
    const auto namesOf = [](PxTypedList<PxVQObjectPtr>& list) {
        std::string names;
        POSITION position = nullptr;
        for (list.SetIteratorToHead(position); list.IsIteratorActive(position);)
            names += list.GetNext(position)->GetAttributeText("name").GetString();
        return names;
    };
    PxTypedList<PxVQObjectPtr> systems;
    m_enterprise->GetMembers("systems", systems);
    EXPECT_EQ(namesOf(systems), "BAC");
    // Read together, the second time with the attributes the first read's use asks for.
    for (int read = 0; read < 2; ++read) {
        PxTypedList<PxVQObjectPtr> hosts;
        PxTypedList<PxVQObjectPtr> packs;
        // systems is filled again here; reading "BAC" and not "BACBAC" shows that the list is
        // refilled, not appended to.
        m_enterprise->GetListsOfMembers({{"systems", &systems}, {"hosts", &hosts}, {"packs", &packs}});
        EXPECT_EQ(namesOf(systems) + "/" + namesOf(hosts) + "/" + namesOf(packs), "BAC/H/");
    }
    EXPECT_EQ(m_enterprise->CountOfMembers("systems"), 3);
    EXPECT_EQ(m_enterprise->FindMember("systems", "name", "A"), a);
    // FindMember compares the value case-sensitively, so "a" finds nothing.
    EXPECT_FALSE(m_enterprise->FindMember("systems", "name", "a"));
    EXPECT_TRUE(a->GetOwner()->IsSameOid(m_enterprise));
}

TEST_P(PxObjectTest, OneLinkGivesOneProxyObjectPerRepositoryObject)
{
    m_link->BeginTransaction();
    PxVQObjectPtr created = NewMember("systems", "S");
    m_link->CommitTransaction();
    PxTypedList<PxVQObjectPtr> systems;
    m_enterprise->GetMembers("systems", systems);
    // EXPECT_EQ compares the pointers: the proxy read from the list is the very one created, and
    // fetching the root again gives the fixture's pointer.
    EXPECT_EQ(systems.GetHead(), created);
    EXPECT_EQ(m_link->GetLVQEnterprise(), m_enterprise);
}

TEST_P(PxObjectTest, CreatedTimeStampComesFromTheClock)
{
    // The clock stays at this value until it is advanced; while the scope lives it is the clock
    // that object creation reads.
    vqclock::ManualClock clock(1800000000);
    vqclock::ScopedClock scope(clock);
    m_link->BeginTransaction();
    PxVQObjectPtr first = NewMember("systems", "S1");
    // Advance(5000) moves the stamp from 1800000000 to 1800000005, so one unit of the stamp is a
    // thousand units of Advance.
    clock.Advance(5000);
    PxVQObjectPtr second = NewMember("systems", "S2");
    m_link->CommitTransaction();
    EXPECT_EQ(first->GetCreatedTimeStamp(), 1800000000);
    EXPECT_EQ(second->GetCreatedTimeStamp(), 1800000005);
}

TEST_P(PxObjectTest, UnknownClassesAreRefused)
{
    m_link->BeginTransaction();
    try {
        m_enterprise->CreateMember("systems", "PxNoSuchClass");
        FAIL() << "an unknown class was created";
    } catch (const PxException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Cannot create an object of the unknown class PxNoSuchClass.");
    }
    // Aborted rather than committed: the refused creation leaves nothing to keep.
    m_link->AbortTransaction();
}

TEST_P(PxObjectTest, DeletionTakesOwnedObjectsAlongAndEmptiesEveryList)
{
    m_link->BeginTransaction();
    PxVQObjectPtr bundle = NewMember("bundles", "B");
    PxVQObjectPtr ispec = NewMember("ispecs", "I");
    // data is owned by bundle's list and also entered in ispec's, so one object sits in two lists
    // of different owners.
    PxVQObjectPtr data = bundle->CreateMember("ispecData", "PxVQObject");
    ispec->AddMember("ispecData", data);
    m_link->CommitTransaction();
    // The edition is taken before the deletion so that the check below sees ispec stepped when its
    // list lost data.
    PxObjectEdition ispecBefore = ispec->GetObjectEdition();

    m_link->BeginTransaction();
    bundle->DeleteObject();
    m_link->CommitTransaction();

    EXPECT_FALSE(bundle->ObjectPresent());
    // data went with the bundle that owned it, but ispec, which only listed it, stays with an
    // empty list.
    EXPECT_FALSE(data->ObjectPresent());
    EXPECT_TRUE(ispec->ObjectPresent());
    EXPECT_EQ(ispec->CountOfMembers("ispecData"), 0);
    EXPECT_FALSE(ispecBefore.IsLatestEdition());
    EXPECT_EQ(m_enterprise->CountOfMembers("bundles"), 0);
}

// Objects deleted together: one owned by another one of them and one already gone are
// passed over, and every list that lost an entry steps its owner's edition.
TEST_P(PxObjectTest, ObjectsDeletedTogetherGoAsEachWouldGoAlone)
{
    m_link->BeginTransaction();
    std::vector<PxObjectPtr> deleting;
    std::vector<PxVQObjectPtr> ispecs;
    for (const char* name : {"B1", "B2"}) {
        PxVQObjectPtr bundle = NewMember("bundles", name);
        PxVQObjectPtr ispec = NewMember("ispecs", name);
        PxVQObjectPtr data = bundle->CreateMember("ispecData", "PxVQObject");
        ispec->AddMember("ispecData", data);
        deleting.insert(deleting.end(), {bundle, data});
        ispecs.push_back(ispec);
    }
    PxVQObjectPtr host = NewMember("hosts", "H");
    // The host is already deleted when it joins the batch; each data is also owned by a bundle in
    // the same batch.
    host->DeleteObject();
    deleting.push_back(host);
    m_link->CommitTransaction();
    std::vector<PxObjectEdition> before;
    for (const PxVQObjectPtr& ispec : ispecs)
        before.push_back(ispec->GetObjectEdition());

    m_link->BeginTransaction();
    PxVQObject::DeleteObjects(deleting);
    m_link->CommitTransaction();

    // Every object of the batch reads as gone, the ones passed over included.
    EXPECT_EQ(PxObject::ArePresent(deleting), std::vector<bool>(deleting.size(), false));
    for (std::size_t index = 0; index < ispecs.size(); ++index) {
        EXPECT_EQ(ispecs[index]->CountOfMembers("ispecData"), 0);
        EXPECT_FALSE(before[index].IsLatestEdition());
    }
    EXPECT_EQ(m_enterprise->CountOfMembers("bundles"), 0);
}

// Objects deleted together go in a few statements on a file: the file refusing the last of them
// (a full disk) fails the deletion whole, and the transaction committed after it keeps each object
// with its lists as it was.
TEST_P(PxObjectTest, ObjectsDeletedTogetherStayWholeWhenTheFileRefusesTheirDeletion)
{
    if (GetParam() != PxStoreKind::File)
        GTEST_SKIP() << "a file's own statements";
    m_link->BeginTransaction();
    std::vector<PxObjectPtr> deleting;
    for (const char* name : {"B1", "B2", "B3"}) {
        PxVQObjectPtr bundle = NewMember("bundles", name);
        bundle->CreateMember("ispecData", "PxVQObject");
        deleting.push_back(bundle);
    }
    m_link->CommitTransaction();
    sqlite3* file = nullptr;
    // A second, raw connection to the same file, outside the link, adds a trigger that aborts
    // every deletion from px_member with a full disk's message.
    ASSERT_EQ(sqlite3_open(m_repository.Path(), &file), SQLITE_OK);
    const auto run = [&](const char* sql) {
        EXPECT_EQ(sqlite3_exec(file, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    };
    run("CREATE TRIGGER full_member BEFORE DELETE ON px_member BEGIN SELECT RAISE(ABORT, 'database or disk is full');"
        " END;");

    m_link->BeginTransaction();
    // The refused deletion throws but leaves the transaction open, and committing it must keep all
    // three bundles with their single ispecData each.
    EXPECT_THROW(PxVQObject::DeleteObjects(deleting), PxException);
    m_link->CommitTransaction();
    // The trigger is dropped before the reads below, so they meet no refusal.
    run("DROP TRIGGER full_member");
    sqlite3_close(file);

    EXPECT_EQ(PxObject::ArePresent(deleting), std::vector<bool>(deleting.size(), true));
    EXPECT_EQ(m_enterprise->CountOfMembers("bundles"), 3);
    PxTypedList<PxVQObjectPtr> bundles;
    m_enterprise->GetMembers("bundles", bundles);
    for (POSITION at = bundles.GetHeadPosition(); at;)
        EXPECT_EQ(bundles.GetNext(at)->CountOfMembers("ispecData"), 1);
}

TEST_P(PxObjectTest, DeletingAGoneObjectSaysSo)
{
    m_link->BeginTransaction();
    PxVQObjectPtr host = NewMember("hosts", "H");
    host->DeleteObject();
    try {
        host->DeleteObject();
        FAIL() << "a second deletion passed";
    } catch (const PxException& e) {
        // A second deletion of a gone object throws an exception that says the object is deleted,
        // and any change to it throws too.
        EXPECT_TRUE(e.IsObjectDeleted());
    }
    EXPECT_THROW(host->SetAttributeText("name", "again"), PxException);
    m_link->AbortTransaction();
}

TEST_P(PxObjectTest, ObjectsOutliveTheirLinkButReachNothing)
{
    PxVQEnterprisePtr enterprise = m_enterprise;
    // The link is destroyed while the test still holds the enterprise: the pointer stays usable,
    // GetLink reads null and a call that needs the store throws.
    m_link.reset();
    EXPECT_EQ(enterprise->GetLink(), nullptr);
    try {
        enterprise->ObjectPresent();
        FAIL() << "a closed link answered";
    } catch (const PxException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "The repository link has been closed.");
    }
}

TEST_P(PxObjectTest, AListOfAnotherClassCannotBeFilled)
{
    m_link->BeginTransaction();
    NewMember("systems", "S");
    m_link->CommitTransaction();
    PxTypedList<PxVQEnterprisePtr> wrong;
    // The list is typed for the enterprise class and the systems are plain PxVQObjects, so filling
    // it throws instead of casting.
    EXPECT_THROW(m_enterprise->GetMembers("systems", wrong), PxException);
}

TEST_P(PxObjectTest, ReferenceListsHoldObjectsOwnedElsewhere)
{
    m_link->BeginTransaction();
    PxVQObjectPtr group = NewMember("groups", "G");
    PxVQObjectPtr report = NewMember("reports", "R");
    // report is owned by the enterprise's list; group holds it only in a list and an attribute.
    group->AddMember("aliases", report);
    group->SetAttributeObject("primary", report);
    m_link->CommitTransaction();
    EXPECT_TRUE(report->GetOwner()->IsSameOid(m_enterprise)) << "a reference does not own";

    m_link->BeginTransaction();
    // Removing a member from the list that owns it is refused without an error: the count stays 1.
    m_enterprise->RemoveMember("reports", report);
    EXPECT_EQ(m_enterprise->CountOfMembers("reports"), 1) << "an owning entry is not taken out";
    group->RemoveMember("aliases", report);
    EXPECT_EQ(group->CountOfMembers("aliases"), 0);
    EXPECT_TRUE(report->ObjectPresent());
    report->DeleteObject();
    // After the deletion the primary attribute reads as an empty pointer, not a gone object.
    EXPECT_FALSE(group->GetAttributeObject("primary")) << "a reference to a gone object reads as none";
    m_link->CommitTransaction();
}

TEST_P(PxObjectTest, ClearingBuffersReadsTheStoreAgain)
{
    int shared = 0;
    // Both links pass the same handle and user code; PxProcessTest shows that two such links share
    // one process.
    auto first = PxAttach(m_repository.Path(), "alice", &shared);
    auto second = PxAttach(m_repository.Path(), "alice", &shared);
    PxVQEnterprisePtr mine = first->GetLVQEnterprise();
    EXPECT_EQ(mine->GetAttributeText("name"), "");
    second->BeginTransaction();
    second->GetLVQEnterprise()->SetAttributeText("name", "ENTERPRISE");
    second->CommitTransaction();
    EXPECT_EQ(mine->GetAttributeText("name"), "") << "the other link's change is not in this buffer";
    // Only clearing the buffers makes the first link read the name the second committed.
    first->ClearAllBuffers();
    EXPECT_EQ(mine->GetAttributeText("name"), "ENTERPRISE");
}

PX_ON_BOTH_STORES(PxObjectTest);

} // namespace
