// The bundle dialogs' steps that lock a segment's link or element links while another process
// holds one of them (for write, or for read where the step writes it), on a repository file and
// on the suite's server. Both rank before the bundle: each step waits for it holding nothing
// ranked after it (no lock-order report), with the lock-progress box up, and ends as it would
// have once the other process lets go.
#include "EditDialogTestSupport.h"

#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptIspecBundleDlg.h"
#include "model/VqsLockManager.h"
#include "model/VqsLockRetryCallback.h"
#include "model/VqsLockThread.h"
#include "model/VqsModelNodeGroups.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQOptionSet.h"
#include "support/ChildProcess.h"
#include "support/SampleRepository.h"
#include "proxy/PxProcess.h"
#include "support/SessionLockRows.h"
#include "win/Clock.h"
#include "win/ListView.h"
#include "win/Sync.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;

struct BundleLockOrderTest;

// The bundles to generate of a segment in each generate set, by the set's name.
using BundleLists = std::map<std::string, std::string>;

// What the other process holds, and what it changes just before it lets go: ORDERS's
// description to "Changed", or NTGEN's options for SALES, which then list ORDERS among the
// bundles to generate.
enum class Other { WritesNotes, ReadsNotes, ReadsSales, ReadsSalesChangesOrders, WritesNotesListsOrders, ReadsOrders };

struct Case {
    bool server;
    const char* name;
    Other other;
    // The user's step, with the other process's hold taken by `hold` before it.
    std::function<void(BundleLockOrderTest&, const std::function<void()>& hold)> run;
};

// The other process attaches to the shared repository, locks the NOTES element link of SYS1's
// SALES segment (or the SALES link itself) when told to, and lets it go when told again.
struct BundleLockOrderTest : edittest::EditDialogTest, ::testing::WithParamInterface<Case> {
    vqclock::ManualClock clock;
    vqclock::ScopedClock scopedClock{clock};
    std::string repository;
    std::unique_ptr<vqtest::ChildProcess> other;
    static inline DWORD s_lockThread = 0;
    // Runs at the first wait for a lock another session holds once the progress box shows.
    static inline std::function<void()> s_atWait;

    BundleLockOrderTest() { sessionAtStart = false; }

    void SetUp() override
    {
        EditDialogTest::SetUp();
        // The user leaves the box alone while the wait goes on.
        ui.WheneverDialog(edittest::kLockProgressDialog).Wait().Wait().Wait().Wait();
        repository = vqtest::NewSample(GetParam().server, dir.File("shared.vqr"));
        const std::string shared = repository;
        auto link = std::make_shared<PxVQLink>();
        const Other holds = GetParam().other;
        const bool reads = holds != Other::WritesNotes && holds != Other::WritesNotesListsOrders;
        const bool changes = holds == Other::ReadsSalesChangesOrders;
        const bool lists = holds == Other::WritesNotesListsOrders;
        const auto sales = [link] {
            return link->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
        };
        const auto orders = [sales] {
            PxTypedList<PxVQBundlePtr> bundles;
            sales()->GetListOfBundles(bundles);
            const CList<PxVQBundlePtr, const PxVQBundlePtr&>& list = bundles;
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const PxVQBundlePtr& bundle = list.GetNext(pos);
                if (bundle->GetName() == CString("ORDERS"))
                    return PxVQObjectPtr(bundle);
            }
            return PxVQObjectPtr();
        };
        const auto held = [sales, holds, orders] {
            if (holds == Other::ReadsOrders)
                return orders();
            return holds == Other::ReadsSales || holds == Other::ReadsSalesChangesOrders
                       ? PxVQObjectPtr(sales())
                       : PxVQObjectPtr(sales()->GetElementSoftLink("NOTES"));
        };
        const auto changeOrders = [link, sales] {
            PxTypedList<PxVQBundlePtr> bundles;
            sales()->GetListOfBundles(bundles);
            const CList<PxVQBundlePtr, const PxVQBundlePtr&>& list = bundles;
            link->BeginTransaction();
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const PxVQBundlePtr& bundle = list.GetNext(pos);
                if (bundle->GetName() == CString("ORDERS"))
                    bundle->SetDescription("Changed");
            }
            link->CommitTransaction();
        };
        const auto listOrdersInNtgen = [link, sales] {
            const PxVQOptionSetPtr ntgen =
                link->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
            const PxBSegOptionsPtr options(sales()->GetOptions(ntgen));
            link->BeginTransaction();
            options->SetBundlestoGenerate(options->GetBundlestoGenerate() + "ORDERS,");
            link->CommitTransaction();
        };
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [=] { link->AttachSession(shared.c_str(), "other/dev", nullptr); },
            [=] {
                if (!(reads ? held()->ReadLock() : held()->WriteLock(0)).Succeeded())
                    throw std::runtime_error("the object is held");
            },
            [=] {
                if (changes)
                    changeOrders();
                if (lists)
                    listOrdersInNtgen();
                held()->UnLock();
            }});
        ASSERT_TRUE(other->WaitReady());
        ASSERT_TRUE(app.SetResourceModule("vqsysres"));
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        s_lockThread = VqsLockManager::GetInstance()->FindThreadOfLink(app.GetLink())->m_nThreadID;
        app.GetLink()->PxSetRetryFunction(&AskAtWait);
    }

    void TearDown() override
    {
        s_atWait = nullptr;
        EditDialogTest::TearDown();
        other.reset();
    }

    static bool ProgressShown()
    {
        VqsLockThread* thread = VqsLockManager::GetInstance()->FindThreadOfLink(VqsGetApp()->GetLink());
        const HWND dialog = thread ? thread->GetProgressDlg().m_hWnd : nullptr;
        return dialog && ::IsWindowVisible(dialog) && !::IsIconic(dialog);
    }

    // Once the lock thread has caught up with the clock.
    static int AskAtWait(PxLockErrorInfo& info)
    {
        vqwin::WaitUntilThreadWaits(s_lockThread);
        if (info.GetErrorCode() == PxLockHeldByOther && s_atWait && ProgressShown())
            std::exchange(s_atWait, nullptr)();
        return VqsLockRetryCallback(info);
    }

    void EditIspecs(const char* bundle)
    {
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        VqsModelNodeBundle* node = model.LockBundleNode(bag, Bundle(bundle));
        ASSERT_NE(node, nullptr);
        model.EditIspecBundle(bag, node);
    }

    void EditBundle(const char* bundle)
    {
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        VqsModelNodeBundle* node = model.LockBundleNode(bag, Bundle(bundle));
        ASSERT_NE(node, nullptr);
        model.EditBundle(bag, node);
    }

    CListCtrl* IspecList(int listId) const
    {
        return static_cast<CListCtrl*>(CWnd::FromHandle(Control(IDD_ISPEC_BUNDLE, listId)));
    }

    // The long names the list shows, sorted.
    std::vector<std::string> Rows(int listId) const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < IspecList(listId)->GetItemCount(); ++row)
            rows.push_back(IspecList(listId)->GetItemText(row, 0).str());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The user selects the row of that name alone.
    void Pick(int listId, const std::string& name) const
    {
        for (int row = 0; row < IspecList(listId)->GetItemCount(); ++row) {
            if (IspecList(listId)->GetItemText(row, 0).str() == name)
                vqui::user::SelectIndex(Control(IDD_ISPEC_BUNDLE, listId), row);
        }
    }

    // The bundles to generate of SALES in each generate set, by the set's name.
    BundleLists BundlesToGenerate() const
    {
        PxTypedList<PxVQOptionSetPtr> optionSets;
        CurConfig()->GetListOfOptionSets(optionSets);
        BundleLists lists;
        const CList<PxVQOptionSetPtr, const PxVQOptionSetPtr&>& list = optionSets;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQOptionSetPtr& optionSet = list.GetNext(pos);
            const PxBSegOptionsPtr options(SegmentLink()->GetOptions(optionSet));
            lists[optionSet->GetName().str()] = options ? options->GetBundlestoGenerate().str() : "";
        }
        return lists;
    }

    void SetBundlesToGenerate(const BundleLists& lists) const
    {
        app.GetLink()->BeginTransaction();
        for (const auto& [optionSet, bundles] : lists)
            PxBSegOptionsPtr(SegmentLink()->GetOptions(CurConfig()->GetOptionSet(optionSet.c_str())))
                ->SetBundlestoGenerate(bundles.c_str());
        app.GetLink()->CommitTransaction();
    }

    std::vector<std::string> Members(const char* bundle) const
    {
        PxTypedList<PxVQIspecBundleDataPtr> entries;
        Bundle(bundle)->GetListOfIspecBundleData(entries);
        std::vector<std::string> names;
        const CList<PxVQIspecBundleDataPtr, const PxVQIspecBundleDataPtr&>& list = entries;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            names.push_back(list.GetNext(pos)->GetIspecInformation()->GetName().str());
        std::sort(names.begin(), names.end());
        return names;
    }
};

using Hold = std::function<void()>;

// The Ispec dialog opens on ORDERS, whose lists lock the Ispecs' element links.
void OpenIspecs(BundleLockOrderTest& test, const Hold& hold)
{
    std::vector<std::string> available;
    hold();
    test.ui.ExpectDialog(IDD_ISPEC_BUNDLE)
        .Run([&] { available = test.Rows(VqsOptIspecBundleDlg::IDC_AVAILABLE); })
        .Cancel();
    test.EditIspecs("ORDERS");
    EXPECT_EQ(available, (std::vector<std::string>{"ENQUIRY of SALES", "EVENT of SALES", "NOTES of SALES"}));
}

// NOTES is added to ORDERS: the move locks its element link.
void AddIspec(BundleLockOrderTest& test, const Hold& hold)
{
    test.ui.ExpectDialog(IDD_ISPEC_BUNDLE)
        .Run(hold)
        .Run([&] { test.Pick(VqsOptIspecBundleDlg::IDC_AVAILABLE, "NOTES of SALES"); })
        .Wait()
        .Click(VqsOptIspecBundleDlg::IDC_ADD)
        .OK();
    test.EditIspecs("ORDERS");
    EXPECT_EQ(test.Members("ORDERS"), (std::vector<std::string>{"CUSTOMER", "NOTES", "ORDER"}));
}

// "Contains all" checked on ORDERS locks every Ispec's element link.
void CheckContainsAll(BundleLockOrderTest& test, const Hold& hold)
{
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS).Run(hold).Click(VqsBundleDlgBase::IDC_CONTAINS_ALL).OK();
    test.EditBundle("ORDERS");
    EXPECT_EQ(test.Bundle("ORDERS")->GetContainsAllIspecs(), 1);
    EXPECT_EQ(test.Members("ORDERS"), (std::vector<std::string>{"CUSTOMER", "ENQUIRY", "EVENT", "NOTES", "ORDER"}));
}

// NOTES added to ORDERS, OK writes its element link.
void WriteAddedIspec(BundleLockOrderTest& test, const Hold& hold)
{
    test.ui.ExpectDialog(IDD_ISPEC_BUNDLE)
        .Run([&] { test.Pick(VqsOptIspecBundleDlg::IDC_AVAILABLE, "NOTES of SALES"); })
        .Wait()
        .Click(VqsOptIspecBundleDlg::IDC_ADD)
        .Run(hold)
        .OK();
    test.EditIspecs("ORDERS");
    EXPECT_EQ(test.Members("ORDERS"), (std::vector<std::string>{"CUSTOMER", "NOTES", "ORDER"}));
}

// ORDERS renamed, OK writes the SALES link.
void OkAfterRename(BundleLockOrderTest& test, const Hold& hold)
{
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS).Replace(VqsBundleDlgBase::IDC_NAME, "INVOICES").Run(hold).OK();
    test.EditBundle("ORDERS");
    EXPECT_NE(test.Bundle("INVOICES"), nullptr);
}

// "Contains all" checked on ORDERS, OK writes every Ispec's element link.
void OkAfterContainsAll(BundleLockOrderTest& test, const Hold& hold)
{
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS).Click(VqsBundleDlgBase::IDC_CONTAINS_ALL).Run(hold).OK();
    test.EditBundle("ORDERS");
    EXPECT_EQ(test.Members("ORDERS"), (std::vector<std::string>{"CUSTOMER", "ENQUIRY", "EVENT", "NOTES", "ORDER"}));
}

// ORDERS renamed while the other process changes it: OK shows the change and stores nothing.
void OkAfterRenameOtherChanged(BundleLockOrderTest& test, const Hold& hold)
{
    std::string shown;
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS)
        .Replace(VqsBundleDlgBase::IDC_NAME, "INVOICES")
        .Run(hold)
        .OK()
        .Run([&] { shown = test.Text(IDD_BUNDLE_OPTIONS, VqsBundleDlgBase::IDC_DESCRIPTION); })
        .Cancel();
    test.ui.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
    test.EditBundle("ORDERS");
    EXPECT_EQ(shown, "Changed");
    EXPECT_EQ(test.Bundle("INVOICES"), nullptr);
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (bool server : {false, true}) {
        cases.push_back({server, "OpeningTheIspecs", Other::WritesNotes, &OpenIspecs});
        cases.push_back({server, "AddingAnIspec", Other::WritesNotes, &AddIspec});
        cases.push_back({server, "CheckingContainsAll", Other::WritesNotes, &CheckContainsAll});
        cases.push_back({server, "WritingAnAddedIspec", Other::ReadsNotes, &WriteAddedIspec});
        cases.push_back({server, "OkAfterARename", Other::ReadsSales, &OkAfterRename});
        cases.push_back({server, "OkAfterContainsAll", Other::ReadsNotes, &OkAfterContainsAll});
        cases.push_back({server, "OkAfterARenameAnotherUserChanged", Other::ReadsSalesChangesOrders,
                         &OkAfterRenameOtherChanged});
    }
    return cases;
}

void PrintTo(const Case& c, std::ostream* out) { *out << (c.server ? "server, " : "file, ") << c.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.server ? "Server" : "File") + info.param.name;
}

} // namespace

TEST_P(BundleLockOrderTest, TheStepWaitsForTheElementLinkAnotherUserHoldsAndEndsOnceItIsLetGo)
{
    bool letGo = false;
    s_atWait = [&] { letGo = other->RunNextStep(); };
    GetParam().run(*this, [&] { ASSERT_TRUE(other->RunNextStep()); });
    ui.Verify();
    EXPECT_TRUE(letGo) << "the step waited with the progress box up until the other process let go";
}

INSTANTIATE_TEST_SUITE_P(Stores, BundleLockOrderTest, ::testing::ValuesIn(Cases()), CaseName);

namespace {

// A rename of ORDERS to INVOICES, OK'd after other changes: every generate set whose SALES
// options list ORDERS lists INVOICES in its place, the others as they were.
struct BundleRenameTest : BundleLockOrderTest {};

// "Contains all Ispecs" ticked before the rename.
void RenameAfterContainsAll(BundleLockOrderTest& test, const Hold&)
{
    test.SetBundlesToGenerate({{"NTGEN", "ORDERS,WEBALL,"}, {"TARSKGEN", "WEBALL,"}, {"UNIXGEN", "WEBALL,ORDERS,"}});
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS)
        .Click(VqsBundleDlgBase::IDC_CONTAINS_ALL)
        .Replace(VqsBundleDlgBase::IDC_NAME, "INVOICES")
        .OK();
    test.EditBundle("ORDERS");
    ASSERT_NE(test.Bundle("INVOICES"), nullptr);
    EXPECT_EQ(test.Bundle("INVOICES")->GetContainsAllIspecs(), 1);
    EXPECT_EQ(test.BundlesToGenerate(), (BundleLists{{"NTGEN", "INVOICES,WEBALL,"},
                                                     {"QSRGEN", ""},
                                                     {"TARSKGEN", "WEBALL,"},
                                                     {"UNIXGEN", "WEBALL,INVOICES,"}}));
}

// The rename granted, the tick then waits for NOTES, which the other process holds, and the user
// cancels the wait: the edit holds nothing. Meanwhile the other process lists ORDERS in NTGEN.
void RenameThenCancelledContainsAll(BundleLockOrderTest& test, const Hold& hold)
{
    test.SetBundlesToGenerate({{"NTGEN", "WEBALL,"}, {"TARSKGEN", "WEBALL,"}, {"UNIXGEN", "ORDERS,WEBALL,"}});
    hold();
    BundleLockOrderTest::s_atWait = [] {
        const HWND progress =
            VqsLockManager::GetInstance()->FindThreadOfLink(VqsGetApp()->GetLink())->GetProgressDlg().m_hWnd;
        ::PostMessage(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    BOOL ticked = TRUE;
    test.ui.ExpectDialog(IDD_BUNDLE_OPTIONS)
        .Replace(VqsBundleDlgBase::IDC_NAME, "INVOICES")
        .Click(VqsBundleDlgBase::IDC_CONTAINS_ALL)
        .Run([&] {
            ticked = ::SendMessage(test.Control(IDD_BUNDLE_OPTIONS, VqsBundleDlgBase::IDC_CONTAINS_ALL), BM_GETCHECK, 0,
                                   0) == BST_CHECKED;
            EXPECT_TRUE(test.other->RunNextStep());
        })
        .OK();
    test.EditBundle("ORDERS");
    EXPECT_FALSE(ticked) << "the tick whose wait was cancelled is taken back";
    ASSERT_NE(test.Bundle("INVOICES"), nullptr);
    EXPECT_EQ(test.Bundle("INVOICES")->GetContainsAllIspecs(), 0);
    EXPECT_EQ(test.BundlesToGenerate(), (BundleLists{{"NTGEN", "WEBALL,INVOICES,"},
                                                     {"QSRGEN", ""},
                                                     {"TARSKGEN", "WEBALL,"},
                                                     {"UNIXGEN", "INVOICES,WEBALL,"}}));
}

std::vector<Case> RenameCases()
{
    std::vector<Case> cases;
    for (bool server : {false, true}) {
        cases.push_back({server, "RenameAfterContainsAll", Other::WritesNotes, &RenameAfterContainsAll});
        cases.push_back({server, "RenameThenCancelledContainsAllThenAnotherUsersListing",
                         Other::WritesNotesListsOrders, &RenameThenCancelledContainsAll});
    }
    return cases;
}

} // namespace

TEST_P(BundleRenameTest, OKRewritesEveryGenerateSetThatListsTheOldNameAsStoredThen)
{
    GetParam().run(*this, [&] { ASSERT_TRUE(other->RunNextStep()); });
    ui.Verify();
}

INSTANTIATE_TEST_SUITE_P(Stores, BundleRenameTest, ::testing::ValuesIn(RenameCases()), CaseName);

namespace {

// The step's write lock call waits for the bundle the other process reads, ranked after the links
// it was granted, and the user cancels the box with the dialog left open: what the call granted
// goes back, kind by kind, so the session holds no write lock, and another user reads the
// segment's link, each of its Ispecs' links and the bundle at once.
struct BundleRaiseCancelledTest : BundleLockOrderTest {
    // The user's session's write locks on objects.
    int WritesHeld() const
    {
        return vqtest::SessionWriteLocks(repository, app.GetLink()->GetProcess()->GetSessionId());
    }

    // Another user's read of each object, without waiting: the names of those refused.
    std::vector<std::string> RefusedReads() const
    {
        PxVQLink reader;
        reader.AttachSession(repository.c_str(), "reader/dev", nullptr);
        const PxVQBSSoftLinkPtr sales =
            reader.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
        std::vector<std::pair<std::string, PxVQObjectPtr>> read{{"SALES", PxVQObjectPtr(sales)}};
        for (const char* ispec : {"CUSTOMER", "ENQUIRY", "EVENT", "NOTES", "ORDER"})
            read.emplace_back(ispec, PxVQObjectPtr(sales->GetElementSoftLink(ispec)));
        PxTypedList<PxVQBundlePtr> bundles;
        sales->GetListOfBundles(bundles);
        const CList<PxVQBundlePtr, const PxVQBundlePtr&>& list = bundles;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQBundlePtr& bundle = list.GetNext(pos);
            if (bundle->GetName() == CString("ORDERS"))
                read.emplace_back("ORDERS", PxVQObjectPtr(bundle));
        }
        std::vector<std::string> refused;
        for (const auto& [name, object] : read) {
            if (object->ReadLock())
                object->UnLock();
            else
                refused.push_back(name);
        }
        return refused;
    }

    // The first wait's box is cancelled, as the user's click does.
    static void CancelTheBoxAtTheWait()
    {
        s_atWait = [] {
            const HWND progress =
                VqsLockManager::GetInstance()->FindThreadOfLink(VqsGetApp()->GetLink())->GetProgressDlg().m_hWnd;
            ::PostMessage(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        };
    }
};

using Script = vqtest::ScriptedUiDriver::WindowScript;

// A step whose write lock call waits for ORDERS, which the other process reads, ranked after the
// links the call was granted: the dialog it plays in, and the user's changes before OK.
struct CancelledStep {
    UINT dialog;
    void (*change)(BundleRaiseCancelledTest& test, Script& script);
};

const std::map<std::string, CancelledStep>& CancelledSteps()
{
    static const std::map<std::string, CancelledStep> steps{
        // NOTES added to ORDERS: OK writes its element link and ORDERS.
        {"WritingAnAddedIspec",
         {IDD_ISPEC_BUNDLE,
          [](BundleRaiseCancelledTest& test, Script& script) {
              script.Run([&test] { test.Pick(VqsOptIspecBundleDlg::IDC_AVAILABLE, "NOTES of SALES"); })
                  .Wait()
                  .Click(VqsOptIspecBundleDlg::IDC_ADD);
          }}},
        // ORDERS renamed: OK relocks from the SALES link down.
        {"OkAfterARename",
         {IDD_BUNDLE_OPTIONS,
          [](BundleRaiseCancelledTest&, Script& script) { script.Replace(VqsBundleDlgBase::IDC_NAME, "INVOICES"); }}},
        // "Contains all" checked on ORDERS: OK writes every Ispec's element link and ORDERS.
        {"OkAfterContainsAll",
         {IDD_BUNDLE_OPTIONS,
          [](BundleRaiseCancelledTest&, Script& script) { script.Click(VqsBundleDlgBase::IDC_CONTAINS_ALL); }}},
    };
    return steps;
}

std::vector<Case> RaiseCancelledCases()
{
    std::vector<Case> cases;
    for (bool server : {false, true})
        for (const auto& [name, step] : CancelledSteps())
            cases.push_back({server, name.c_str(), Other::ReadsOrders, nullptr});
    return cases;
}

} // namespace

TEST_P(BundleRaiseCancelledTest, ARaiseWhoseBoxIsCancelledLeavesNothingWrittenAndAnotherUserReadsAtOnce)
{
    const CancelledStep& step = CancelledSteps().at(GetParam().name);
    CancelTheBoxAtTheWait();
    int writes = -1;
    std::vector<std::string> refused{"not asked"};
    Script& script = ui.ExpectDialog(step.dialog);
    step.change(*this, script);
    script.Run([&] { ASSERT_TRUE(other->RunNextStep()); })
        .OK()
        .Run([&] {
            writes = WritesHeld();
            refused = RefusedReads();
        })
        .Cancel();
    if (step.dialog == IDD_ISPEC_BUNDLE)
        EditIspecs("ORDERS");
    else
        EditBundle("ORDERS");
    ui.Verify();
    EXPECT_EQ(s_atWait, nullptr) << "the step waited with the box up";
    EXPECT_EQ(writes, 0) << "write locks held once the wait was cancelled, the dialog open";
    EXPECT_EQ(refused, std::vector<std::string>{}) << "another user's reads refused";
    EXPECT_TRUE(other->RunNextStep());
}

INSTANTIATE_TEST_SUITE_P(Stores, BundleRaiseCancelledTest, ::testing::ValuesIn(RaiseCancelledCases()), CaseName);
