/*
 * Drives VqsModel::DeleteNodes and the related node deletions against a test repository, with a
 * scripted UI driver answering the check question, each remove prompt and each message box in the
 * order the code shows them. Each test puts host, generate set, system or element link nodes into
 * `nodes`, queues the dialogs it expects on `ui`, runs the delete, and then checks `ui.Verify()`,
 * what the prompts showed and which repository objects remain. Some prompts and boxes run another
 * user's changes or lock probes while they are open, to test what the delete holds at that moment
 * and how it reacts. BundleDeleteTest calls Delete directly on bundle and bundle-entry nodes.
 */
#include "ModelTestSupport.h"

#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQOptionSet.h"
#include "shell/VqsRemovePromptDlg.h"
#include "support/ScriptedUiDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ids the scripted driver matches against the shell's message boxes, dialogs and the prompt's
// description control; an expectation never matches if an id differs from the one the shell uses.
const UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
const UINT kLockProgressDialog = 105;
const UINT kRemovePromptDialog = 152;
const int kDescription = 1350;

// What one remove prompt showed: the node's description and whether Yes to All was offered.
struct Shown {
    std::string description;
    bool yesToAll = false;
};

// Per-test state: the UI script, a model that a test may rebuild, the node list handed to
// DeleteNodes, the host proxies created, and one record per remove prompt in the order the prompts
// were shown.
struct DeleteNodesTest : ModelTest {
    vqtest::ScriptedUiDriver ui;
    std::unique_ptr<VqsModel> model;
    CObList nodes;
    std::vector<PxVQHostInformationPtr> hosts;
    std::vector<Shown> shown;

    void SetUp() override
    {
        // The lock thread's progress dialog opens with the session and stays hidden.
        ui.WheneverDialog(kLockProgressDialog);
        // The hidden-dialog rule is registered before the base setup, so it is already in place
        // when the session opens.
        ModelTest::SetUp();
        model = std::make_unique<VqsModel>();
    }
    // The model is destroyed first, while the session from ModelTest is still open, and the fault
    // rules are cleared so that none carries into the next test.
    void TearDown() override
    {
        model.reset();
        PxFaultInjection::Reset();
        ModelTest::TearDown();
    }
    // The user reads each remove prompt in turn and presses these buttons; meanwhile another
    // user does what `meanwhile` gives for that prompt.
    void AnswerPrompts(const std::vector<int>& buttons, const std::vector<std::function<void()>>& meanwhile = {})
    {
        // One prompt expectation is queued per button, so the number of buttons is the number of
        // prompts the test expects.
        for (std::size_t at = 0; at < buttons.size(); ++at) {
            // A missing or empty entry means no concurrent change for that prompt. For example,
            // buttons {IDYES, IDYES} with meanwhile {{}, f} run f only while the second prompt is
            // open.
            const std::function<void()> other = at < meanwhile.size() ? meanwhile[at] : nullptr;
            ui.ExpectDialog(kRemovePromptDialog)
                .Run([this, other] {
                    // The prompt is found as the parent of its focused control. If nothing has
                    // focus, the assertion fails inside the callback.
                    CWnd* dialog = CWnd::GetFocus() ? CWnd::GetFocus()->GetParent() : nullptr;
                    ASSERT_NE(dialog, nullptr);
                    CString description;
                    dialog->GetDlgItemText(kDescription, description);
                    // The record is taken before `other` runs, so it holds what the prompt showed
                    // when it opened, not the state after the concurrent change.
                    shown.push_back({std::string(description),
                                     dialog->GetDlgItem(VqsRemovePromptDlg::IDC_YES_TO_ALL)->IsWindowEnabled() != FALSE});
                    // The other user's change is committed while the prompt is still open, before
                    // its button is pressed.
                    if (other)
                        other();
                })
                .Press(buttons[at]);
        }
    }
    // Five new hosts H1 to H5, listed for deletion.
    void ListFiveHosts()
    {
        // All five hosts share the same address and port; only the names H1 to H5 differ.
        for (int i = 1; i <= 5; ++i) {
            PxVQHostInformationPtr host;
            const std::string name = "H" + std::to_string(i);
            // A failed ASSERT here only leaves this helper, so the calling test goes on with fewer
            // hosts.
            ASSERT_TRUE(model->CreateHost(host, name.c_str(), 0, "10.0.0.1", 21, nullptr, nullptr));
            hosts.push_back(host);
            // At creation, entry i of `nodes` is the node of `hosts[i]`; DeleteNodes later removes
            // the nodes it handled from the list.
            nodes.AddTail(model->GetRootNode().FindHostNode(host));
        }
    }
    // Counts the created hosts still present in the repository, not the nodes left in the list.
    // Five minus this count is how many the delete removed.
    int HostsLeft() const
    {
        int left = 0;
        for (const PxVQHostInformationPtr& host : hosts)
            left += host->ObjectPresent() ? 1 : 0;
        return left;
    }
    // The read lock bag exists only for this call, so whatever DeleteNodes takes through it is
    // given back when the call returns.
    bool Delete(bool deleteNow)
    {
        VqsLockBag held(VqsReadLock);
        return model->DeleteNodes(held, nodes, deleteNow);
    }
};

} // namespace

TEST_F(DeleteNodesTest, TheCheckAndThePromptsDecideWhatIsDeleted)
{
    // `check` is the button for the check question, `buttons` the answer to each remove prompt,
    // `result` DeleteNodes' return value, and `left` the hosts still present afterwards.
    struct Case {
        const char* what;
        int check;
        bool deleteNow;
        std::vector<int> buttons;
        bool result;
        int left;
    };
    const int yesToAll = VqsRemovePromptDlg::IDC_YES_TO_ALL;
    // Worked row, the second: the answers Yes, Yes, No delete H1 and H2. The No at H3 ends the
    // delete with false, so H3 to H5 stay and `left` is 3.
    const Case cases[] = {
        {"Yes to All at the second prompt deletes the rest unasked", IDYES, true, {IDYES, yesToAll}, true, 0},
        {"No at the third prompt keeps the first two deleted", IDYES, true, {IDYES, IDYES, IDNO}, false, 3},
        {"Cancel at the first prompt deletes nothing", IDYES, true, {IDCANCEL}, false, 5},
        {"no check deletes everything unasked", IDNO, true, {}, true, 0},
        {"no check for an update returns at once", IDNO, false, {}, true, 5},
        {"an update asks about the first node and deletes nothing", IDYES, false, {IDYES}, true, 5},
        {"Cancel at the check question stops", IDCANCEL, true, {}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hosts, nodes and prompt records are cleared and the model rebuilt, so no case sees
        // another case's nodes or prompts.
        hosts.clear();
        nodes.RemoveAll();
        shown.clear();
        model = std::make_unique<VqsModel>();
        ListFiveHosts();
        // The check question comes first, before any remove prompt is shown.
        ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, c.check);
        AnswerPrompts(c.buttons);

        EXPECT_EQ(Delete(c.deleteNow), c.result);

        ui.Verify();
        // One record is made per scripted button, so an extra or missing prompt shows up as a size
        // mismatch here.
        EXPECT_EQ(shown.size(), c.buttons.size());
        EXPECT_EQ(HostsLeft(), c.left);
        // With deleteNow, the handled nodes leave the list, so its size equals the hosts left; for
        // example, Cancel at the first prompt keeps 5. Without deleteNow, all 5 stay listed.
        EXPECT_EQ(nodes.GetCount(), c.deleteNow ? c.left : 5) << "the nodes handled leave the list";
    }
}

TEST_F(DeleteNodesTest, APromptShowsTheNodesDescriptionAndOffersYesToAllWhileNodesFollow)
{
    ListFiveHosts();
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDYES);
    // One Yes per host; the fifth prompt is also the last node.
    AnswerPrompts({IDYES, IDYES, IDYES, IDYES, IDYES});

    EXPECT_TRUE(Delete(true));

    ui.Verify();
    ASSERT_EQ(shown.size(), 5u);
    // The full text of the first prompt, with CRLF breaks and zero counts for a freshly created
    // host.
    EXPECT_EQ(shown[0].description,
              "Host H1\r\nis used in 0 generate sets\r\nand is found to be referenced in 0 previous configurations.");
    EXPECT_EQ(shown[4].description.substr(0, 9), "Host H5\r\n");
    // The fourth prompt still has H5 after it, so Yes to All is enabled there.
    EXPECT_TRUE(shown[3].yesToAll);
    EXPECT_FALSE(shown[4].yesToAll) << "no node follows the last";
    EXPECT_EQ(HostsLeft(), 0);
}

// The prompts hold nothing while the user reads them: another user renames H1 and deletes H2
// meanwhile. The delete finds that under its writes: H1 is asked about again as it is now, and
// H2, gone, is told and passed.
TEST_F(DeleteNodesTest, AHostChangedOrDeletedWhileItsPromptIsOpenIsAskedAgainOrTold)
{
    ListFiveHosts();
    // Each change runs in its own transaction on a separate link and is committed before the open
    // prompt's button is pressed.
    const auto asOtherUser = [this](const std::function<void(PxVQEnterprise&)>& change) {
        return [this, change] {
            std::unique_ptr<PxVQLink> other = OtherUser();
            other->BeginTransaction();
            change(*other->GetLVQEnterprise());
            other->CommitTransaction();
        };
    };
    // First round: while the H1 prompt is open, H1 is renamed to H1X. The delete then shows the
    // changed-contents box and prompts again.
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDYES);
    AnswerPrompts({IDYES},
                  {asOtherUser([](PxVQEnterprise& enterprise) { enterprise.GetHostInformation("H1")->SetName("H1X"); })});
    ui.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
    // Second round: H1X is answered Yes. While the H2 prompt is open, H2 is deleted, which leads
    // to the deleted-item box.
    AnswerPrompts({IDYES, IDYES},
                  {{}, asOtherUser([](PxVQEnterprise& enterprise) { enterprise.GetHostInformation("H2")->DeleteObject(); })});
    ui.ExpectMessageBox("Host item has been deleted.", IDOK);
    // This Cancel falls on the H3 prompt and ends the delete with false, after only H1X was
    // deleted by it.
    AnswerPrompts({IDCANCEL});

    EXPECT_FALSE(Delete(true));

    ui.Verify();
    std::vector<std::string> hostsShown;
    for (const Shown& prompt : shown)
        hostsShown.push_back(prompt.description.substr(0, prompt.description.find('\r')));
    EXPECT_EQ(hostsShown, (std::vector<std::string>{"Host H1", "Host H1X", "Host H2", "Host H3"}));
    // `hosts[0]` is the renamed H1, deleted by the Delete. H2 was deleted by the other user, so H3
    // to H5 remain: 3.
    EXPECT_FALSE(hosts[0]->ObjectPresent());
    EXPECT_EQ(HostsLeft(), 3);
}

// A generate set a generation of another user runs on is not deleted; the box saying so is
// shown with the Delete's writes given back: the other user reads the system's configuration
// meanwhile.
TEST_F(DeleteNodesTest, TheRefusalOfASetAGenerationRunsOnIsToldHoldingNothing)
{
    const std::unique_ptr<PxVQLink> generating = OtherUser();
    // Another link claims NTGEN of SYS1's current configuration for generation before the delete
    // starts.
    ASSERT_TRUE(generating->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->ClaimForGeneration());
    VqsLockBag opened(VqsReadLock);
    // The node is locked into `opened`, and that same bag is passed to DeleteNodes.
    VqsModelNode* genSet = model->LockGenSetNode(opened, PxVQGenSetPtr(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")));
    ASSERT_NE(genSet, nullptr);
    nodes.AddTail(genSet);
    // The -1 start value makes the check fail if the box is never shown.
    int configLock = -1;
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    // While the refusal box is open, another user read-locks the configuration. The expected
    // PxLockGranted shows that the delete holds nothing on it then.
    ui.ExpectMessageBox("Lock failed:\nGenerate process for user other/dev persistently locked NTGEN.\nPlease try again after some time.", IDOK).WhileShown([&] {
        const std::unique_ptr<PxVQLink> other = OtherUser();
        configLock = other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->ReadLock().GetErrorCode();
    });

    EXPECT_FALSE(model->DeleteNodes(opened, nodes, true));

    ui.Verify();
    EXPECT_EQ(configLock, PxLockGranted);
    // The claimed set is still present after the refusal.
    EXPECT_TRUE(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
}

// The Delete of a system asks who claims each of its generate sets together: a claim on its last
// set refuses it as one on its first does, and a claim read that fails is told and deletes nothing.
TEST_F(DeleteNodesTest, TheDeleteOfASystemIsRefusedByAClaimOnAnyOfItsSetsOrByAClaimReadThatFails)
{
    // A null `claimed` means no set is claimed. `readFails` makes reading a generation claim throw
    // instead.
    struct Row {
        const char* what;
        const char* claimed;
        bool readFails;
        const char* told;
    };
    const Row rows[] = {
        {"its first set claimed", "NTGEN", false,
         "Lock failed:\nGenerate process for user other/dev persistently locked NTGEN.\nPlease try again after some time."},
        {"its last set claimed", "UNIXGEN", false,
         "Lock failed:\nGenerate process for user other/dev persistently locked UNIXGEN.\nPlease try again after some time."},
        {"the claims unreadable", nullptr, true, "Injected repository failure"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::unique_ptr<PxVQLink> generating = OtherUser();
        // Only the named set is claimed, so both the first set and the last set must be checked to
        // refuse the system.
        if (row.claimed)
            ASSERT_TRUE(generating->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(row.claimed)->ClaimForGeneration());
        if (row.readFails)
            PxFaultInjection::Throw("PxVQObject::GetGenerationClaimUser");
        VqsLockBag opened(VqsReadLock);
        nodes.RemoveAll();
        // A fresh bag and a one-node list are used per row, holding only SYS1's system node.
        nodes.AddTail(model->LockSystemNode(opened, System("SYS1")));
        ASSERT_NE(nodes.GetHead(), nullptr);
        ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
        int systemLock = -1;
        // While the box is open, another user's write lock on SYS1 succeeds only if the delete
        // holds nothing on the system.
        ui.ExpectMessageBox(row.told, IDOK).WhileShown([&] {
            const std::unique_ptr<PxVQLink> other = OtherUser();
            systemLock = other->GetLVQEnterprise()->GetSystem("SYS1")->WriteLock(0).GetErrorCode();
        });

        EXPECT_FALSE(model->DeleteNodes(opened, nodes, true));

        ui.Verify();
        // Fault injection is cleared before the checks and before the next row sets up its own
        // claim.
        PxFaultInjection::Reset();
        EXPECT_EQ(systemLock, PxLockGranted) << "told holding nothing";
        EXPECT_TRUE(System("SYS1")->ObjectPresent());
    }
}

// Another user deletes H2 while the user answers the check question: the Delete tells so with
// its writes given back (the other user reads the enterprise meanwhile) and deletes the rest.
TEST_F(DeleteNodesTest, AHostDeletedMeanwhileIsToldHoldingNothingAndTheOthersAreDeleted)
{
    ListFiveHosts();
    int enterpriseLock = -1;
    // H2 is deleted by another user while the check question is open, after the nodes were listed
    // for deletion.
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO).WhileShown([this] {
        DeleteAsOtherUser([](PxVQEnterprise& enterprise) { return enterprise.GetHostInformation("H2"); });
    });
    ui.ExpectMessageBox("Host item has been deleted.", IDOK).WhileShown([&] {
        const std::unique_ptr<PxVQLink> other = OtherUser();
        enterpriseLock = other->GetLVQEnterprise()->ReadLock().GetErrorCode();
    });

    // The vanished host is reported, not treated as a failure, so DeleteNodes returns true and the
    // four remaining hosts are deleted.
    EXPECT_TRUE(Delete(true));

    ui.Verify();
    EXPECT_EQ(enterpriseLock, PxLockGranted);
    EXPECT_EQ(HostsLeft(), 0);
}

TEST_F(DeleteNodesTest, APathThatCannotBeLockedWithoutTheCheckDeletesNothing)
{
    ListFiveHosts();
    // The paths are locked in one call, the enterprise first.
    PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockRefused);
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    ui.ExpectMessageBox("Lock failed:\nan object is currently locked by another user.\nPlease try again after some time.",
                        IDOK);

    EXPECT_FALSE(Delete(true));

    ui.Verify();
    // Nothing was deleted, because the lock came before any deletion.
    EXPECT_EQ(HostsLeft(), 5);
}

// The nodes listed together go in one transaction: a deletion refused half-way deletes none.
TEST_F(DeleteNodesTest, ADeletionRefusedHalfWayDeletesNoneOfTheNodes)
{
    ListFiveHosts();
    // Two DeleteObject calls pass and the next one throws, so H1 and H2 are already deleted inside
    // the transaction when it fails.
    PxFaultInjection::Throw("PxVQObject::DeleteObject", "Injected repository failure", 2);
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    ui.ExpectMessageBox("Cannot delete an object:\nInjected repository failure", IDOK);

    EXPECT_FALSE(Delete(true));

    ui.Verify();
    EXPECT_EQ(HostsLeft(), 5);
    // The node of H1 stays in the model, because H1 is still stored after the rollback.
    EXPECT_NE(model->GetRootNode().FindHostNode(hosts[0]), nullptr) << "the model shows what is stored";
}

TEST_F(DeleteNodesTest, DeletingObjectsDeletesThoseWithNodesInTheModel)
{
    ListFiveHosts();
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);
    PxTypedList<PxVQObjectPtr> objects;
    objects.AddTail(hosts[0]);
    objects.AddTail(hosts[4]);
    // NTGEN is listed together with the hosts, although the model was never asked for a node of
    // it.
    objects.AddTail(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
    // DeleteObject takes the same kind of read lock bag as DeleteNodes.
    VqsLockBag held(VqsReadLock);

    model->DeleteObject(held, objects);

    EXPECT_FALSE(hosts[0]->ObjectPresent());
    EXPECT_FALSE(hosts[4]->ObjectPresent());
    EXPECT_EQ(HostsLeft(), 3);
    EXPECT_TRUE(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")) << "it has no node in the model";
}

TEST_F(DeleteNodesTest, AProfileListedAfterItsIspecGoesWithTheIspec)
{
    // The order matters: the Ispec comes first and its profile after it.
    for (const char* name : {"CUSTOMER", "CUSTBYNAME"}) {
        VqsModelNodeElementLink* node = model->FindElementLinkNode(Element("SYS1", "SALES", name));
        ASSERT_NE(node, nullptr) << name;
        nodes.AddTail(node);
    }
    ui.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO);

    EXPECT_TRUE(Delete(true));

    ui.Verify();
    EXPECT_FALSE(Element("SYS1", "SALES", "CUSTOMER"));
    EXPECT_FALSE(Element("SYS1", "SALES", "CUSTBYNAME"));
    // Both nodes leave the list, including the profile that went together with its Ispec.
    EXPECT_TRUE(nodes.IsEmpty());
}

namespace {

// Unlike DeleteNodesTest, the model is a plain member bound to the app's enterprise, and Delete is
// called on single nodes.
struct BundleDeleteTest : ModelTest {
    VqsModel model;

    PxVQBSSoftLinkPtr Sales() const { return Segment("SYS1", "SALES"); }
    PxVQBundlePtr Orders() const
    {
        // Looks up the bundle ORDERS among the bundles of SALES in SYS1.
        return NamedIn<PxVQBundlePtr>("ORDERS", [&](auto& list) { Sales()->GetListOfBundles(list); });
    }
    std::vector<PxVQIspecBundleDataPtr> Entries(const PxVQBundlePtr& bundle) const
    {
        PxTypedList<PxVQIspecBundleDataPtr> list;
        bundle->GetListOfIspecBundleData(list);
        std::vector<PxVQIspecBundleDataPtr> entries;
        // GetNext returns the current entry and advances `pos`, which becomes null after the last
        // one.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            entries.push_back(list.GetNext(pos));
        return entries;
    }
    // Runs `change` in a committed transaction of the test's own session link.
    void Write(const std::function<void()>& change) const
    {
        app.GetLink()->BeginTransaction();
        change();
        app.GetLink()->CommitTransaction();
    }
    void SetUp() override
    {
        ModelTest::SetUp();
        // Binding the model needs the app's enterprise, so it follows the base SetUp.
        model.SetEnterprise(app.GetEnterprise());
    }
    void TearDown() override
    {
        PxFaultInjection::Reset();
        ModelTest::TearDown();
    }
};

} // namespace

TEST_F(BundleDeleteTest, ABundleWhoseEntriesWereNeverReadDeletesThemFirst)
{
    const PxVQBundlePtr orders = Orders();
    // The entries are read through the proxy only, before the model's node is looked up.
    const std::vector<PxVQIspecBundleDataPtr> entries = Entries(orders);
    ASSERT_EQ(entries.size(), 2u);
    VqsModelNodeBundle* bundle = model.FindBundleNode(orders);
    ASSERT_NE(bundle, nullptr) << ::testing::PrintToString(Boxes());

    // Delete answers 1 when the bundle and its entries are gone, and 0 when it keeps them.
    EXPECT_EQ(bundle->Delete(), 1);

    EXPECT_FALSE(orders->ObjectPresent());
    for (const PxVQIspecBundleDataPtr& entry : entries)
        EXPECT_FALSE(entry->ObjectPresent());
    EXPECT_EQ(model.LookupNode(orders), nullptr);
}

// The bundle goes with its entries or not at all: the entry deleted before the refusal stays.
TEST_F(BundleDeleteTest, AnEntryThatCannotBeDeletedKeepsTheBundle)
{
    const PxVQBundlePtr orders = Orders();
    const std::vector<PxVQIspecBundleDataPtr> entries = Entries(orders);
    VqsModelNodeBundle* bundle = model.FindBundleNode(orders);
    // One DeleteObject passes and the next one throws, so the first entry is deleted and the
    // second is refused.
    PxFaultInjection::Throw("PxVQObject::DeleteObject", "Injected repository failure", 1);

    EXPECT_EQ(bundle->Delete(), 0);

    EXPECT_TRUE(entries[0]->ObjectPresent());
    EXPECT_TRUE(entries[1]->ObjectPresent());
    EXPECT_TRUE(orders->ObjectPresent());
    // The node stays registered for the bundle that is still stored.
    EXPECT_EQ(model.LookupNode(orders), bundle);
}

// The last explicit entry of an Ispec takes its element link along when nothing else keeps
// the link: not updated, and the link's own removal test allows it.
TEST_F(BundleDeleteTest, TheLastExplicitEntryOfAnIspecTakesItsLinkAlongUnlessTheIspecIsUpdated)
{
    struct Case {
        const char* ispec;
        int updated;
        int unused;
        bool linkStays;
    };
    // NOTES is neither updated nor kept by its unused mark, so its link goes. AUDIT is updated.
    // EVENT is not marked unused, so the link's own removal test keeps it.
    const Case cases[] = {
        {"NOTES", 0, 1, false},
        {"AUDIT", 1, 1, true},
        {"EVENT", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ispec);
        // Each case uses a new model, so a node found or removed in one case plays no part in the
        // next.
        VqsModel local;
        const PxVQIspecSoftLinkPtr ispec(Element("SYS1", "SALES", c.ispec));
        PxVQIspecBundleDataPtr entry;
        Write([&] {
            entry = Orders()->AddIspecToBundle(ispec);
            ispec->SetUpdatedFlag(c.updated);
            ispec->SetUnusedMark(c.unused);
        });
        VqsModelNodeIspecBundleData* node = local.FindIspecBundleDataNode(entry);
        ASSERT_NE(node, nullptr);
        // The element links are loaded first, so the link's node exists in the model before the
        // delete and its removal can be checked.
        node->GetBundleNode()->GetBSLinkNode()->LoadElementLinks(VqsLoadCached);

        EXPECT_EQ(node->Delete(), 1);

        EXPECT_FALSE(entry->ObjectPresent());
        // The Ispec's element link is gone exactly when the case expects its removal.
        EXPECT_EQ(ispec->ObjectPresent() != 0, c.linkStays);
        EXPECT_EQ(local.LookupNode(ispec) != nullptr, c.linkStays);
    }
}
