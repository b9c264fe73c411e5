// Every edit dialog's OK gives back what the edit held and locks again in the one order before it
// writes. Another user who deletes what the dialog edits in that gap (at OK's first lock call) is
// told of, once, by the box of the cause: the dialog then ends, or stays with OK disabled and
// writes nothing. No OK is silent.
#include "EditDialogTestSupport.h"

#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptIspecBundleDlg.h"
#include "config/VqsOptRepAliasDlg.h"
#include "config/VqsOptRepGroupDlg.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "config/VqsOptionsSystemDlg.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQReportSoftLink.h"
#include "support/DeleteInGap.h"
#include "win/ListView.h"

#include <memory>
#include <ostream>

using edittest::EditDialogTest;

namespace {

using Script = vqtest::ScriptedUiDriver::WindowScript;

// Declared ahead so that Row's function pointers can take the fixture, which itself needs Row
// complete as its parameter type.
struct GoneAtOKTest;

// One row per edit dialog: how it is opened, what the user changes, what the other user deletes in
// OK's gap, and which box must follow.
struct Row {
    const char* name;
    // Resource id the driver waits for, also passed to Control to find the dialog's OK button.
    UINT dialog;
    // The user's change before OK.
    void (*change)(GoneAtOKTest& test, Script& script);
    // The object another user deletes, through his link.
    PxVQObjectPtr (*gone)(PxVQLink& other);
    // Exact text of the single box expected after OK.
    const char* box;
    // Whether the dialog ends after the box; otherwise it stays with OK disabled.
    bool ends;
    // Opens the dialog through the model as a user would, while the driver's script plays against
    // it.
    void (*open)(GoneAtOKTest& test);
    // Run just before OK: what makes OK give back the edit's locks, where it raises them in place
    // when nothing stands in the way.
    void (*gap)() = nullptr;
};

struct GoneAtOKTest : EditDialogTest, ::testing::WithParamInterface<Row> {
    // A member rather than a local, so the other user's link, which DeleteInGap receives by
    // reference, is not destroyed when DeleteInOKsGap returns before OK runs.
    std::unique_ptr<PxVQLink> other;

    // Another user deletes the object as the module's Delete does, at the first of OK's lock
    // calls that finds it free.
    void DeleteInOKsGap()
    {
        other = OtherUser();
        vqtest::DeleteInGap(*other, GetParam().gone);
    }
};

// Each helper takes a link, so the same lookup serves both this session and the other user's.
PxVQCurConfigPtr Sys1(PxVQLink& other) { return other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig(); }

// Searches SALES's bundles by name, walking the typed list through its CList base, and returns an
// empty pointer when ORDERS is not there.
PxVQBundlePtr OrdersOf(PxVQLink& other)
{
    PxTypedList<PxVQBundlePtr> bundles;
    Sys1(other)->GetBSSoftLink("SALES")->GetListOfBundles(bundles);
    const CList<PxVQBundlePtr, const PxVQBundlePtr&>& list = bundles;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQBundlePtr& bundle = list.GetNext(pos);
        if (bundle->GetName() == CString("ORDERS"))
            return bundle;
    }
    return PxVQBundlePtr();
}

// An entry is matched by the name of the report its soft link points to, not by any name of its
// own.
PxVQReportSoftLinkAliasPtr MonthlyOf(PxVQLink& other)
{
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    Sys1(other)->GetBSSoftLink("SALES")->GetReportGroup("MONTHEND")->GetListOfReportSoftLinkAliases(aliases);
    const CList<PxVQReportSoftLinkAliasPtr, const PxVQReportSoftLinkAliasPtr&>& list = aliases;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkAliasPtr& alias = list.GetNext(pos);
        if (alias->GetSoftLink()->GetName() == CString("MONTHLY"))
            return alias;
    }
    return PxVQReportSoftLinkAliasPtr();
}

// The user opens the dialog on the node `lock` finds under the opener's read locks, as the
// views do.
template <class Lock, class Edit>
void OpenOn(Lock lock, Edit edit)
{
    // The node is found through `lock` under a read-lock bag. ASSERT_NE returns from here on null,
    // so `edit` never runs on a missing node, and the model and bag live until `edit` returns.
    VqsModel model;
    VqsLockBag bag(VqsReadLock);
    auto* node = lock(model, bag);
    ASSERT_NE(node, nullptr);
    edit(model, bag, node);
}

void EditSystem(GoneAtOKTest& test)
{
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockSystemNode(bag, test.System("SYS1")); },
           [](VqsModel&, VqsLockBag& bag, VqsModelNodeSystem* node) {
               // Built directly rather than through a model opener, and given the bag, the node
               // and the system's current edition.
               VqsOptionsSystemDlg dialog(&bag, node, node->GetSystem()->GetObjectEdition(), nullptr);
               dialog.DoModal();
           });
}

void EditGenSet(GoneAtOKTest& test)
{
    OpenOn([&](VqsModel& model, VqsLockBag& bag) {
        return model.LockGenSetNode(bag, PxVQGenSetPtr(test.CurConfig()->GetOptionSet("NTGEN")));
    }, [](VqsModel& model, VqsLockBag& bag, VqsModelNodeGenSet* node) { model.EditGenSet(bag, node); });
}

void EditGroup(GoneAtOKTest& test)
{
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockReportGroupNode(bag, test.Group("MONTHEND")); },
           [](VqsModel& model, VqsLockBag& bag, VqsModelNodeRepGroup* node) { model.EditReportGroup(bag, node); });
}

void EditAlias(GoneAtOKTest& test)
{
    // Looked up through this session's link before the model exists, so both lambdas work on the
    // same entry.
    const PxVQReportSoftLinkAliasPtr alias = MonthlyOf(*test.app.GetLink());
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockRepAliasNode(bag, alias); },
           [&](VqsModel& model, VqsLockBag& bag, VqsModelNodeRepAlias* node) {
               // The report's own link node is locked as well. dynamic_cast yields null if the
               // lock returns a node of another kind, and the assert then stops the row.
               auto* report = dynamic_cast<VqsModelNodeElementLink*>(
                   model.LockElementLinkNode(bag, PxVQSoftLinkPtr(alias->GetSoftLink())));
               ASSERT_NE(report, nullptr);
               model.EditReportAlias(bag, node, report);
           });
}

// DAILY's entry dropped first, so that the dialog has a report to offer.
void AddEntry(GoneAtOKTest& test)
{
    PxVQLink& link = *test.app.GetLink();
    // Committed before the dialog opens, so the dialog's reads already see DAILY's entry gone.
    link.BeginTransaction();
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    test.Group("MONTHEND")->GetListOfReportSoftLinkAliases(aliases);
    const CList<PxVQReportSoftLinkAliasPtr, const PxVQReportSoftLinkAliasPtr&>& list = aliases;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkAliasPtr& alias = list.GetNext(pos);
        if (alias->GetSoftLink()->GetName() == CString("DAILY"))
            alias->DeleteObject();
    }
    link.CommitTransaction();
    // EditRepAlias on the group node opens the dialog for a new entry, unlike EditReportAlias,
    // which edits an existing one.
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockReportGroupNode(bag, test.Group("MONTHEND")); },
           [](VqsModel& model, VqsLockBag& bag, VqsModelNodeRepGroup* node) { model.EditRepAlias(bag, node); });
}

void EditBundle(GoneAtOKTest& test)
{
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockBundleNode(bag, test.Bundle("ORDERS")); },
           [](VqsModel& model, VqsLockBag& bag, VqsModelNodeBundle* node) { model.EditBundle(bag, node); });
}

void EditIspecs(GoneAtOKTest& test)
{
    // The same bundle node as EditBundle, but opened in the Ispec membership dialog.
    OpenOn([&](VqsModel& model, VqsLockBag& bag) { return model.LockBundleNode(bag, test.Bundle("ORDERS")); },
           [](VqsModel& model, VqsLockBag& bag, VqsModelNodeBundle* node) { model.EditIspecBundle(bag, node); });
}

// The new group and bundle dialogs hold nothing of SALES while open: OK locks it first.
template <auto Open>
void NewInSales(GoneAtOKTest& test)
{
    // Open is a VqsModel member pointer fixed at compile time, so this one function serves both
    // the new group row and the new bundle row.
    OpenOn(
        [&](VqsModel& model, VqsLockBag& bag) {
            return model.LockBSLinkNode(bag, test.CurConfig()->GetBSSoftLink("SALES"));
        },
        [](VqsModel& model, VqsLockBag& bag, VqsModelNodeBSLink* node) { (model.*Open)(bag, node); });
}

// What the other user deletes for both New rows: the segment link that their OK locks first.
PxVQObjectPtr Sales(PxVQLink& other) { return PxVQObjectPtr(Sys1(other)->GetBSSoftLink("SALES")); }

void RemoveCustomer(GoneAtOKTest& test, Script& script)
{
    script
        .Run([&test] {
            // 832 is the IspecMembership row's dialog id. The row whose first column reads
            // CUSTOMER of SALES is selected, then Remove is clicked.
            const HWND list = test.Control(832, VqsOptIspecBundleDlg::IDC_MEMBERS);
            CListCtrl* members = static_cast<CListCtrl*>(CWnd::FromHandle(list));
            for (int row = 0; row < members->GetItemCount(); ++row) {
                if (members->GetItemText(row, 0).str() == "CUSTOMER of SALES")
                    vqui::user::SelectIndex(list, row);
            }
        })
        .Wait()
        .Click(VqsOptIspecBundleDlg::IDC_REMOVE);
}

// Example: ReportGroupOptions sets the description to C, and the other user deletes MONTHEND at
// OK's first free lock. The box then reads Report Group item has been deleted., and because ends
// is false the test checks that OK is disabled and cancels. NewReportEntry deletes the group,
// since the entry does not exist yet. Only BundleOptions sets a gap: refusing PxLink::WriteLock as
// held by another makes its OK give back its locks instead of raising them in place.
const Row kRows[] = {
    {"SystemOptions", 142,
        [](GoneAtOKTest&, Script& script) { script.Replace(VqsOptionsSystemDlg::IDC_DESCRIPTION, "C"); },
        [](PxVQLink& other) { return PxVQObjectPtr(other.GetLVQEnterprise()->GetSystem("SYS1")); },
        "System item has been deleted.", false, EditSystem},
    {"GenerateSetOptions", 141,
        [](GoneAtOKTest&, Script& script) { script.Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "C"); },
        [](PxVQLink& other) { return PxVQObjectPtr(Sys1(other)->GetOptionSet("NTGEN")); },
        "Generate Set (Windows) item has been deleted.", false, EditGenSet},
    {"ReportGroupOptions", 223,
        [](GoneAtOKTest&, Script& script) { script.Replace(VqsRepGroupDlgBase::IDC_DESCRIPTION, "C"); },
        [](PxVQLink& other) { return PxVQObjectPtr(Sys1(other)->GetBSSoftLink("SALES")->GetReportGroup("MONTHEND")); },
        "Report Group item has been deleted.", false, EditGroup},
    {"ReportEntryOptions", 224,
        [](GoneAtOKTest&, Script& script) { script.Replace(VqsOptRepAliasEditDlg::IDC_GENERATE_AS, "M"); },
        [](PxVQLink& other) { return PxVQObjectPtr(MonthlyOf(other)); }, "Report entry in the Report Group item has been deleted.", false,
        EditAlias},
    {"NewReportEntry", 224,
        [](GoneAtOKTest&, Script& script) { script.Type(VqsOptRepAliasDlg::IDC_GENERATE_AS, "days"); },
        [](PxVQLink& other) { return PxVQObjectPtr(Sys1(other)->GetBSSoftLink("SALES")->GetReportGroup("MONTHEND")); },
        "Cannot proceed with Add operation: Report Group has been deleted.", true, AddEntry},
    {"BundleOptions", 831,
        [](GoneAtOKTest&, Script& script) { script.Replace(VqsBundleDlgBase::IDC_DESCRIPTION, "C"); },
        [](PxVQLink& other) { return PxVQObjectPtr(OrdersOf(other)); }, "Quorbit Bundle item has been deleted.", false,
        EditBundle, [] { PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockHeldByOther); }},
    {"IspecMembership", 832, RemoveCustomer,
        [](PxVQLink& other) { return PxVQObjectPtr(Sys1(other)->GetBSSoftLink("SALES")->GetElementSoftLink("CUSTOMER")); },
        "Ispec entry item has been deleted.", true, EditIspecs},
    {"NewReportGroup", 223,
        [](GoneAtOKTest&, Script& script) { script.Type(VqsRepGroupDlgBase::IDC_NAME, "WEEKEND"); }, Sales,
        "Cannot proceed with Add operation: Business Segment entry has been deleted.", true,
        NewInSales<&VqsModel::OpenReportGroupDlg>},
    {"NewBundle", 831,
        [](GoneAtOKTest&, Script& script) { script.Type(VqsBundleDlgBase::IDC_NAME, "RETURNS"); }, Sales,
        "Cannot proceed with Add operation: Business Segment entry has been deleted.", true,
        NewInSales<&VqsModel::OpenBundleDlg>},
};

// gtest builds each instantiated test's name from this, so row names must stay unique and use only
// letters, digits and underscores.
std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// Found by argument-dependent lookup, so gtest prints a row's name in failure messages instead of
// its raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

} // namespace

TEST_P(GoneAtOKTest, AnObjectDeletedWhileOKLocksAgainIsToldOnce)
{
    const Row& row = GetParam();
    BOOL okEnabled = TRUE;
    // The script is laid out in the order the driver plays it: first the change, then the hook
    // that arms the deletion and any gap just before OK, then OK.
    Script& script = ui.ExpectDialog(row.dialog);
    row.change(*this, script);
    script.Run([this, &row] {
        DeleteInOKsGap();
        if (row.gap)
            row.gap();
    }).OK();
    // Only a dialog that stays open gets one more step, which reads OK's enabled state and then
    // cancels, since nothing else would close it.
    if (!row.ends)
        script.Run([&] { okEnabled = ::IsWindowEnabled(Control(row.dialog, IDOK)); }).Cancel();
    // Expected exactly once; OK raises this box while row.open is still inside the dialog.
    ui.ExpectMessageBox(row.box, IDOK);
    row.open(*this);
    // Reset after the dialog closes, so a refusal armed by a gap cannot reach later rows.
    PxFaultInjection::Reset();
    ui.Verify();
    if (!row.ends)
        EXPECT_FALSE(okEnabled) << "a dialog left open offers no OK for what is gone";
}

// One test instance per row of kRows, each named by RowName.
INSTANTIATE_TEST_SUITE_P(EditDialogs, GoneAtOKTest, ::testing::ValuesIn(kRows), RowName);
