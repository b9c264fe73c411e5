/*
 * Checks how the model's edit openers behave when the repository read behind them fails, and when
 * the object belongs to a previous configuration. Each test first scripts on the `ui` driver what
 * the user will see: message boxes with their answers, and dialogs with the steps that run while
 * they are up. It then calls a lock and an opener on a fresh VqsModel and read-lock bag, and ends
 * with ui.Verify. Faults are armed through PxFaultInjection at the step they must hit, and reset
 * before Verify so that no case's failure reaches another's reads.
 */
#include "EditDialogTestSupport.h"

#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQOptionSet.h"
#include "win/CComboBox.h"
#include "win/CEdit.h"

using edittest::EditDialogTest;

namespace {

// These ids must match the resources of the dialog EditGenSet opens, because Control finds its
// windows by dialog id and control id.
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr int IDC_GENSET_NAME = 1384;
constexpr int IDC_GENSET_HOST = 1386;

struct EditOpenersTest : EditDialogTest {
    // Calls the given VqsModel lock member on `object` under `bag`. EXPECT_NE is used instead of
    // ASSERT_NE because gtest's ASSERT macros only work in functions returning void, so a failed
    // lock is recorded and the null node is still returned.
    template <class Node, class Object>
    Node* LockNode(VqsModel& model, VqsLockBag& bag, Node* (VqsModel::*lock)(VqsLockBag&, const Object&),
                   const Object& object)
    {
        Node* node = (model.*lock)(bag, object);
        EXPECT_NE(node, nullptr);
        return node;
    }
};

} // namespace

// An opener that cannot read what its dialog needs says so in its own words and opens nothing.
TEST_F(EditOpenersTest, AnOpenerThatCannotReadTheObjectSaysSoInItsOwnWords)
{
    // Pairs the exact text of the one box expected with the steps that open a dialog and make its
    // first read fail.
    struct Case {
        const char* message;
        std::function<void(EditOpenersTest&, VqsModel&, VqsLockBag&)> open;
    };
    const Case cases[] = {
        {"Cannot access Report Generate Groups:\nInjected repository failure",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             auto* group = test.LockNode(model, bag, &VqsModel::LockReportGroupNode, test.Group());
             // Armed only after LockNode, so the lock reads normally and the failure lands on the
             // opener's read of the object's edition.
             PxFaultInjection::Throw("PxVQObject::GetObjectEdition");
             model.EditReportGroup(bag, group);
         }},
        {"Cannot access Quorbit Bundles:\nInjected repository failure",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             auto* bundle = test.LockNode(model, bag, &VqsModel::LockBundleNode, test.Bundle("ORDERS"));
             PxFaultInjection::Throw("PxVQObject::GetObjectEdition");
             model.EditBundle(bag, bundle);
         }},
        {"Cannot access Option Set specification:\nInjected repository failure",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             auto* genSet = test.LockNode(model, bag, &VqsModel::LockGenSetNode,
                                          PxVQGenSetPtr(test.CurConfig()->GetOptionSet("NTGEN")));
             PxFaultInjection::Throw("PxVQObject::GetObjectEdition");
             model.EditGenSet(bag, genSet);
         }},
    };
    // Each case gets a fresh model and bag. The box is expected before opening because the driver
    // answers it while the opener runs, and Reset comes before Verify so the injected fault cannot
    // hit a later case.
    for (const Case& each : cases) {
        ui.ExpectMessageBox(each.message, IDOK);
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        each.open(*this, model, bag);
        PxFaultInjection::Reset();
        ui.Verify();
    }
}

// An opener is granted the enterprise's read, and the read of its presence that follows
// fails (the session's transaction failed, or its data connection was lost): the user is told
// once, by the opener's step that read (no lock was refused), nothing opens, and the read is given back, so that another user's Delete, which takes
// the enterprise for write, does not wait for it.
TEST_F(EditOpenersTest, AnOpenerWhoseReadFailsAfterItsLockGivesTheLockBack)
{
    struct Case {
        const char* opener;
        std::function<bool(EditOpenersTest&, VqsModel&, VqsLockBag&)> open;
    };
    const Case cases[] = {
        {"System Options",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             return model.LockSystemNode(bag, test.System("SYS2")) != nullptr;
         }},
        {"Generate Set Options",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             return model.LockGenSetNode(bag, PxVQGenSetPtr(test.CurConfig()->GetOptionSet("NTGEN"))) != nullptr;
         }},
        {"Business Segment options",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             return model.LockBSLinkNode(bag, test.SegmentLink()) != nullptr;
         }},
        {"Report Generate Group",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             return model.LockReportGroupNode(bag, test.Group()) != nullptr;
         }},
        {"Quorbit Bundle",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             return model.LockBundleNode(bag, test.Bundle("ORDERS")) != nullptr;
         }},
        {"Host options",
         [](EditOpenersTest& test, VqsModel& model, VqsLockBag& bag) {
             // Locks the node of whichever host the enterprise lists first; only the opener
             // matters here, not the host.
             PxTypedList<PxVQHostInformationPtr> hosts;
             test.Enterprise()->GetListOfHostInformations(hosts);
             return model.LockHostNode(bag, hosts.GetHead()) != nullptr;
         }},
    };
    // A second session stands for the other user, and its enterprise is the object that user's
    // Delete locks for write.
    const std::unique_ptr<PxVQLink> other = OtherUser();
    const PxVQEnterprisePtr enterprise = other->GetLVQEnterprise();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.opener);
        ui.ExpectMessageBox("Cannot access System Enterprise data:\nThe transaction failed.", IDOK);
        // Every read fails from the enterprise's lock on.
        PxFaultInjection::Run("PxVQObject::ReadLock",
                              [] { PxFaultInjection::Throw("PxObject::ObjectPresent", "The transaction failed.", 0, 1000); });
        {
            // The model and bag end with this block, so the probe below sees only what stays held
            // after they are gone.
            VqsModel model;
            VqsLockBag bag(VqsReadLock);
            EXPECT_FALSE(each.open(*this, model, bag));
            PxFaultInjection::Reset();
        }
        ui.Verify();
        // A granted write lock means no read of the enterprise was left behind; it is released at
        // once so the next case finds the enterprise free.
        const bool free = enterprise->WriteLock(0).Succeeded();
        EXPECT_TRUE(free) << "another user's Delete waits on the enterprise";
        if (free)
            enterprise->UnLock();
    }
}

// A generate set of a previous configuration is only shown: its own name, no host to
// choose, and OK writes nothing.
TEST_F(EditOpenersTest, AGenerateSetOfAPreviousConfigurationIsOnlyShown)
{
    PxTypedList<PxVQOldConfigPtr> olds;
    System()->GetListOfOldConfigs(olds);
    ASSERT_FALSE(olds.IsEmpty());
    const PxVQGenSetPtr old(olds.GetHead()->GetOptionSet());
    ASSERT_TRUE(old);
    // Recorded before opening, because an OK that wrote anything would change the edition compared
    // at the end.
    const std::int64_t edition = old->GetObjectEdition().GetEdition();
    int hosts = 0;
    BOOL readOnly = FALSE;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Run([&] {
            hosts = CWnd::FromHandle(Control(IDD_GENSET_OPTIONS, IDC_GENSET_HOST))->SendMessage(CB_GETCOUNT);
            readOnly = (CWnd::FromHandle(Control(IDD_GENSET_OPTIONS, IDC_GENSET_NAME))->GetStyle() & ES_READONLY) != 0;
        })
        .OK();
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    VqsModelNodeGenSet* node = model.LockGenSetNode(bag, old);
    ASSERT_NE(node, nullptr);
    model.EditGenSet(bag, node);
    ui.Verify();
    EXPECT_EQ(hosts, 1);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(old->GetObjectEdition().GetEdition(), edition);
}
