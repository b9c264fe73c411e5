// The Bulk Options page of a business segment, used as a person uses it: rows selected in
// the element list, an editor of the kind's panel changed, the edits applied or undone.
#include "OptionsTestSupport.h"

#include "options/VqsColumnAdapters.h"
#include "options/VqsOptionPageBSegBulkOptions.h"
#include "options/VqsOptionsGenericSheets.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxIspecOptions.h"
#include "proxy/PxLSEBuilder.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxProfileOptions.h"
#include "proxy/PxTesting.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQElementSoftLink.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQTypes.h"
#include "support/ChildProcess.h"
#include "win/Activation.h"
#include "win/CButton.h"
#include "win/DisplayList.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/UserActions.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace optionstest;

namespace {

using Strings = std::vector<std::string>;

// Index of the sheet page that OnBulkPage asks OpenedOptions to open on. The control ids that
// follow are looked up on the current panel (kUseDefault, kText) or on the page
// (kSelectionFilter). The column indexes are those of the element list.
constexpr int kBulkPage = 5;
constexpr int kUseDefault = 1110;
constexpr int kText = 1405;
constexpr int kSelectionFilter = 33071;
constexpr int kNameColumn = 0;
constexpr int kUsageColumn = 2;
constexpr int kServiceColumn = 3;
constexpr UINT kSelectElementsDialog = 329;

// Every test in this fixture starts with OLTP enabled in the NTGEN record of SYS1's SALES segment.
// That value is committed before any dialog opens.
struct BulkOptionsTest : OptionsTest {
    void SetUp() override
    {
        OptionsTest::SetUp();
        UsePlatformNeutralSheets();
        // Commit runs the change in a transaction on the application's link, so the dialog opened
        // later reads it from the repository.
        Commit(*app.GetLink(), [&] { SegmentOptions()->SetEnableOLTP(1); });
    }
    void TearDown() override
    {
        // Injected faults and lock refusals are cleared before the base teardown. A test that ends
        // with one still set then does not carry it into teardown or into the next test.
        PxFaultInjection::Reset();
        OptionsTest::TearDown();
    }

    PxBSegOptionsPtr SegmentOptions() const
    {
        // The SALES segment's own record in the NTGEN option set. This is the record that SetUp
        // switches OLTP on in.
        return PxBSegOptionsPtr(Segment("SYS1", "SALES")->GetOptions(OptionSet("NTGEN")));
    }

    PxIspecOptionsPtr StoredIspec(const char* name) const
    {
        // Refresh is called before returning. Checks made after a dialog has committed then read
        // the record as stored, not as it was first fetched.
        auto options = Options<PxIspecOptionsPtr>(name, "NTGEN");
        options->Refresh();
        return options;
    }

    // Opens the business segment's options on the Bulk Options page and runs `use` there.
    void OnBulkPage(std::function<void(VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions&)> use,
                    int end = IDCANCEL)
    {
        // The sheet opens directly on kBulkPage. The script is registered before DoModal, because
        // DoModal runs the modal loop that plays it.
        OpenedOptions opened(Segment("SYS1", "SALES"), OptionSet("NTGEN"), kBulkPage);
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        auto& script = ui.ExpectDialog(kOptionsDialog).Run([&] {
            // The cast yields null if the active page is not the Bulk Options page. ASSERT_TRUE
            // then returns from the script lambda only, and the dialog still ends as `end` says.
            auto* page = dynamic_cast<VqsOptionPageBSegBulkOptions*>(dialog.GetSheet()->GetActivePage());
            ASSERT_TRUE(page);
            use(dialog, *page);
        });
        // Only IDOK ends the dialog with OK. Any other value, including the default IDCANCEL,
        // cancels it, so pending edits are not applied on close.
        if (end == IDOK)
            script.OK();
        else
            script.Cancel();
        // Blocks until the script above ends the dialog.
        opened.DoModal();
    }
};

// The names of the rows, in list order.
Strings RowNames(VqsOptionPageBSegBulkOptions& page)
{
    // Reads the name column row by row, from 0 to GetItemCount() - 1, so the order matches the
    // list as shown.
    Strings names;
    for (int row = 0; row < page.GetList().GetItemCount(); ++row)
        names.push_back(std::string(page.GetList().GetItemText(row, kNameColumn)));
    return names;
}

int RowOf(VqsOptionPageBSegBulkOptions& page, const char* name)
{
    const Strings names = RowNames(page);
    const auto found = std::find(names.begin(), names.end(), name);
    // Returns -1 for a name not in the list. With duplicate names, the first row wins.
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The user selects exactly these rows.
void SelectRows(VqsOptionPageBSegBulkOptions& page, std::initializer_list<const char*> names)
{
    // Row -1 addresses every row, so this clears the whole selection before the named rows are
    // selected.
    page.GetList().SetItemState(-1, 0, LVIS_SELECTED);
    for (const char* name : names)
        page.GetList().SetItemState(RowOf(page, name), LVIS_SELECTED, LVIS_SELECTED);
}

// The editors belong to the panel of the kind now shown, not to the page. After a kind switch the
// same id names the new panel's control.
HWND PanelItem(VqsOptionPageBSegBulkOptions& page, int id) { return page.GetCurrentPanel()->GetDlgItem(id)->m_hWnd; }

// The user types a service name for the selected rows.
void TypeService(VqsOptionPageBSegBulkOptions& page, const char* text)
{
    // While "use default" is checked the text editor takes no service. The box is therefore
    // clicked off first, through the same user-action path a person's click takes.
    if (::SendMessage(PanelItem(page, kUseDefault), BM_GETCHECK, 0, 0) == BST_CHECKED)
        vqui::user::Click(PanelItem(page, kUseDefault));
    vqui::user::ReplaceText(PanelItem(page, kText), text);
}

} // namespace

TEST_F(BulkOptionsTest, TheIspecsAreListedWithoutTheMainEventAndTheirUsages)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions& page) {
        EXPECT_EQ(RowNames(page), (Strings{"CUSTOMER", "ORDER", "NOTES", "AUDIT", "ENQUIRY"}));
        EXPECT_EQ(page.GetList().GetItemText(RowOf(page, "AUDIT"), kUsageColumn), "Output");
        EXPECT_EQ(page.GetList().GetItemText(RowOf(page, "AUDIT"), kServiceColumn), "");
        // The Service cell of a row without its own service shows the default service read from
        // ORDER's stored record.
        EXPECT_EQ(std::string(page.GetList().GetItemText(RowOf(page, "ORDER"), kServiceColumn)),
                  std::string(StoredIspec("ORDER")->GetDefaultService()));
    });
}

// The page lists its rows from the option records of all the segment's links, read in one
// read, not one read a link.
TEST_F(BulkOptionsTest, ThePageReadsTheOptionRecordsOfTheSegmentsLinksTogether)
{
    PxTypedList<PxVQElementSoftLinkPtr> links;
    Segment("SYS1", "SALES")->GetListOfElementSoftLinks(links);
    // With more than 8 links, links.GetCount() / 2 is at least 4. For example, 9 links give a
    // bound of 4. The bound below therefore still tells one read per link apart from the dialog's
    // few reads.
    ASSERT_GT(links.GetCount(), 8);
    // Cleared after the test's own link listing, so only the dialog's reads are counted.
    PxTesting::ResetListReads();
    OnBulkPage([&](VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions& page) {
        ASSERT_GT(page.GetList().GetItemCount(), 1);
        EXPECT_EQ(PxTesting::ListReads("PxVQSoftLink::AllOptionsOf"), 1);
        // The few of the dialog's own records.
        EXPECT_LT(PxTesting::ListReads("PxVQSoftLink::GetOptions"), links.GetCount() / 2) << "a read a link";
    });
}

TEST_F(BulkOptionsTest, AServiceTypedForTwoRowsIsAppliedToThemAloneInOneTransaction)
{
    OnBulkPage(
        [&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
            // Only ORDER and NOTES are selected, so CUSTOMER must stay unedited and unstored.
            SelectRows(page, {"ORDER", "NOTES"});
            TypeService(page, "SVC9");
            VqsBulkOptionPanel& panel = *page.GetCurrentPanel();
            EXPECT_TRUE(panel.IsCellEdited(RowOf(page, "ORDER"), kServiceColumn));
            EXPECT_FALSE(panel.IsCellEdited(RowOf(page, "CUSTOMER"), kServiceColumn));
            EXPECT_EQ(page.GetList().GetItemText(RowOf(page, "NOTES"), kServiceColumn), "SVC9");
            EXPECT_TRUE(::IsWindowEnabled(PageItem(dialog, kUndo)));
            // The Apply question is answered Yes. It is queued before the click that shows it.
            ui.ExpectMessageBoxId(62135, IDYES);
            // Discards the hints gathered so far, so the next TakeHints returns only what Apply
            // sent.
            TakeHints();
            ClickOnPage(dialog, kApplyNow);
            const std::vector<int> hints = TakeHints();
            // At least one element-link hint for each applied row, ORDER and NOTES. GE leaves room
            // for further hints.
            EXPECT_GE(std::count(hints.begin(), hints.end(), VqsKindElementLink), 2);
            EXPECT_FALSE(panel.HasEdits());
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kApplyNow)));
        },
        IDOK);
    // The dialog has ended with OK by now, so these checks read what the applied transaction
    // stored.
    EXPECT_EQ(StoredIspec("ORDER")->GetService(), "SVC9");
    EXPECT_EQ(StoredIspec("NOTES")->GetService(), "SVC9");
    EXPECT_FALSE(StoredIspec("CUSTOMER")->IsUpdatedService());
    EXPECT_EQ(Element("SYS1", "SALES", "ORDER")->GetUpdatedFlag(), 1);
    EXPECT_EQ(Element("SYS1", "SALES", "CUSTOMER")->GetUpdatedFlag(), 0);
}

// An Ispec the design copies from another takes no OLTP service of its own.
TEST_F(BulkOptionsTest, TheServiceColumnNeitherShowsNorTakesAServiceForACopiedIspec)
{
    // NOTES is made a copy in the design before the dialog opens, so the page lists it as copied
    // from the start.
    Commit(*app.GetLink(), [&] {
        PxLSEBuilder(*app.GetLink())
            .SetNumber(app.GetLSEEnterprise()->GetBusinessSegment("SALES")->GetElement("NOTES"), "copyFrom", 1);
    });
    OnBulkPage(
        [&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
            EXPECT_EQ(page.GetList().GetItemText(RowOf(page, "NOTES"), kServiceColumn), "");
            SelectRows(page, {"NOTES"});
            // With only the copied Ispec selected, both editors are disabled. With it among
            // others, the text editor stays disabled too.
            EXPECT_FALSE(::IsWindowEnabled(PanelItem(page, kUseDefault)));
            EXPECT_FALSE(::IsWindowEnabled(PanelItem(page, kText)));
            SelectRows(page, {"ORDER", "NOTES"});
            EXPECT_FALSE(::IsWindowEnabled(PanelItem(page, kText)));
            // ORDER alone still takes a service, so the apply that follows stores only ORDER's
            // value.
            SelectRows(page, {"ORDER"});
            TypeService(page, "SVC9");
            ui.ExpectMessageBoxId(62135, IDYES);
            ClickOnPage(dialog, kApplyNow);
        },
        IDOK);
    EXPECT_EQ(StoredIspec("ORDER")->GetService(), "SVC9");
    EXPECT_FALSE(StoredIspec("NOTES")->IsUpdatedService());
}

TEST_F(BulkOptionsTest, AnEditOfTheSameRowsReplacesTheLastAndAnEditOfOtherRowsGoesOnTopOfIt)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions& page) {
        SelectRows(page, {"CUSTOMER", "ORDER", "NOTES"});
        // The same three rows edited twice: the second edit replaces the first instead of stacking
        // on it.
        TypeService(page, "FIRST");
        TypeService(page, "SECOND");
        // A different set of rows (two of the three), so THIRD goes on top for these two, and
        // ORDER keeps SECOND.
        SelectRows(page, {"NOTES", "CUSTOMER"});
        TypeService(page, "THIRD");
        const auto cell = [&](const char* name) {
            return std::string(page.GetList().GetItemText(RowOf(page, name), kServiceColumn));
        };
        EXPECT_EQ(cell("ORDER"), "SECOND");
        EXPECT_EQ(cell("CUSTOMER"), "THIRD");
        EXPECT_EQ(cell("NOTES"), "THIRD");
        SelectRows(page, {"ORDER", "AUDIT"});
        // ORDER takes a service and AUDIT, an output Ispec, does not. A selection that mixes them
        // leaves the text editor disabled.
        EXPECT_FALSE(::IsWindowEnabled(PanelItem(page, kText)));
    });
}

TEST_F(BulkOptionsTest, AnsweringNoToTheBulkQuestionKeepsTheEditsAndUndoDropsThem)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        SelectRows(page, {"ORDER"});
        TypeService(page, "SVC9");
        // No to the Apply question stores nothing and leaves the pending edits, the modified mark
        // and Undo in place.
        ui.ExpectMessageBoxId(62135, IDNO);
        ClickOnPage(dialog, kApplyNow);
        EXPECT_TRUE(page.GetCurrentPanel()->HasEdits());
        EXPECT_TRUE(page.IsModified());
        EXPECT_TRUE(::IsWindowEnabled(PageItem(dialog, kUndo)));
        ClickOnPage(dialog, kUndo);
        EXPECT_FALSE(page.GetCurrentPanel()->HasEdits());
        EXPECT_FALSE(page.IsModified());
    });
    // Checked after the dialog was cancelled: neither the refused apply nor the close stored the
    // service.
    EXPECT_FALSE(StoredIspec("ORDER")->IsUpdatedService());
}

// The page's first edit locks: when the lock is refused (as when its wait is cancelled) the edit
// is taken back, so that no later apply stores it unlocked.
TEST_F(BulkOptionsTest, AFirstEditWhoseLockIsRefusedIsTakenBack)
{
    OnBulkPage(
        [&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
            SelectRows(page, {"ORDER"});
            // The refusal is set after the selection and before typing, so it meets the lock taken
            // by the page's first edit.
            PxFaultInjection::RefuseLock("PxLink::FutureUpdateLock", PxLockRefused);
            ui.ExpectMessageBox("Cannot lock SALES business segment as it is currently locked by another user.\nPlease "
                                "try again after some time.",
                                IDOK);
            TypeService(page, "SVC9");
            // Cleared at once, so the OK that ends the dialog does not meet the refusal.
            PxFaultInjection::Reset();
            EXPECT_FALSE(page.GetCurrentPanel()->HasEdits());
            EXPECT_FALSE(page.IsModified());
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kApplyNow)));
            // The cell shows the value it had before the refused edit.
            EXPECT_EQ(std::string(page.GetList().GetItemText(RowOf(page, "ORDER"), kServiceColumn)), "");
        },
        IDOK);
    EXPECT_FALSE(StoredIspec("ORDER")->IsUpdatedService());
}

TEST_F(BulkOptionsTest, AFailedApplyWritesNothingAndKeepsTheEdits)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        SelectRows(page, {"ORDER", "NOTES"});
        TypeService(page, "SVC9");
        // The injected throw is set just before Apply, so the edit itself has already locked and
        // been recorded.
        PxFaultInjection::Throw("PxLink::CommitTransaction");
        ui.ExpectMessageBoxId(62135, IDYES);
        ui.ExpectMessageBox("Cannot commit the transaction:\nInjected repository failure", IDOK);
        ClickOnPage(dialog, kApplyNow);
        EXPECT_TRUE(page.GetCurrentPanel()->HasEdits());
    });
    // The dialog was cancelled after the failed Apply, so these reads show that the failure stored
    // neither the service nor the element's updated flag.
    EXPECT_FALSE(StoredIspec("ORDER")->IsUpdatedService());
    EXPECT_EQ(Element("SYS1", "SALES", "ORDER")->GetUpdatedFlag(), 0);
}

// Another process on the same repository, which deletes the Ispec link of ORDER at the
// test's word.
struct TwoProcessBulkOptionsTest : BulkOptionsTest {
    // The child process that stands for the other user. It is ended in TearDown, after the
    // fixture's own session.
    std::unique_ptr<vqtest::ChildProcess> other;

    void SetUp() override
    {
        // Copied into the lambda by value, because the lambda outlives this SetUp call.
        const std::string repository = sample.Path();
        // Steps run in list order. The first is empty, so the child changes nothing until the test
        // calls RunNextStep.
        other = std::make_unique<vqtest::ChildProcess>(std::vector<std::function<void()>>{
            [] {},
            [repository] {
                PxVQLink link;
                // A session of its own, under another user name, on the same repository file.
                link.AttachSession(repository.c_str(), "OTHER/dev", nullptr);
                link.BeginTransaction();
                link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetElementSoftLink(
                    "ORDER")->RecursiveDeleteObject();
                link.CommitTransaction();
            }});
        // The child must be ready before the base SetUp commits on this process's link.
        ASSERT_TRUE(other->WaitReady());
        BulkOptionsTest::SetUp();
    }

    void TearDown() override
    {
        // The base fixture tears down first. The child process is ended only afterwards.
        BulkOptionsTest::TearDown();
        other.reset();
    }
};

// The rows' changes step their editions together before the apply reads again; a row whose
// Ispec link another user's process deleted meanwhile still makes the whole apply write nothing.
TEST_F(TwoProcessBulkOptionsTest, AnApplyOverAnIspecLinkAnotherProcessDeletedWritesNothing)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        SelectRows(page, {"ORDER", "NOTES"});
        TypeService(page, "SVC9");
        // The deletion runs after the edit is recorded and before Apply. The pending edits
        // therefore still name ORDER's link when it is already gone.
        ASSERT_TRUE(other->RunNextStep());
        ui.ExpectMessageBoxId(62135, IDYES);
        ui.ExpectMessageBox("Cannot save option values:\nCannot change the object: it is no longer in the "
                            "repository. The transaction was rolled back.",
                            IDOK);
        ClickOnPage(dialog, kApplyNow);
        EXPECT_TRUE(page.GetCurrentPanel()->HasEdits());
    });
    // NOTES still exists, yet nothing of it was stored: the rollback covers the whole apply, not
    // only the deleted row.
    EXPECT_FALSE(StoredIspec("NOTES")->IsUpdatedService());
    EXPECT_EQ(Element("SYS1", "SALES", "NOTES")->GetUpdatedFlag(), 0);
}

TEST_F(BulkOptionsTest, SwitchingKindsKeepsEachPanelsEdits)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        SelectRows(page, {"ORDER"});
        TypeService(page, "SVC9");
        // The click on 33037 shows another kind's panel, whose rows are MONTHLY and DAILY. 33035
        // brings back the Ispec rows together with their pending edit.
        ClickOnPage(dialog, 33037);
        EXPECT_EQ(RowNames(page), (Strings{"MONTHLY", "DAILY"}));
        ClickOnPage(dialog, 33035);
        EXPECT_EQ(page.GetList().GetItemText(RowOf(page, "ORDER"), kServiceColumn), "SVC9");
        EXPECT_TRUE(page.AnyPanelHasEdits());
    });
}

TEST_F(BulkOptionsTest, TheSelectionFilterSelectsTheRowsOfAUsage)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        // The filter dialog's script is registered before the click that opens it. It picks the
        // Usage column, types Input and confirms.
        ui.ExpectDialog(kSelectElementsDialog)
            .Select(33072, kUsageColumn)
            .SelectText(33078, "Input")
            .Click(33077)
            .OK();
        ClickOnPage(dialog, kSelectionFilter);
        // ORDER and NOTES are the Input rows and lie next to each other, so the selection is one
        // range from ORDER to NOTES.
        EXPECT_EQ(page.GetList().GetSelection().Ranges(),
                  (std::vector<IntRange>{{RowOf(page, "ORDER"), RowOf(page, "NOTES")}}));
        char count[16] = "";
        ::GetWindowText(PageItem(dialog, 843), count, sizeof(count));
        // The page's control 843 shows how many rows are selected.
        EXPECT_STREQ(count, "2");
    });
}

// The options dialog gives the focus back to the control of its sheet that had it when a
// dialog of its own ends.
TEST_F(BulkOptionsTest, AfterTheSelectionFilterTheFocusIsBackOnTheButtonThatOpenedIt)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions&) {
        // Queued before the click so the filter dialog is simply cancelled.
        ui.ExpectDialog(kSelectElementsDialog).Cancel();
        ::SetFocus(PageItem(dialog, kSelectionFilter));
        ClickOnPage(dialog, kSelectionFilter);
        EXPECT_EQ(::GetFocus(), PageItem(dialog, kSelectionFilter));
        EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    });
}

TEST_F(BulkOptionsTest, SelectionByValueExtendsRefinesOrReplacesTheSelection)
{
    struct Case {
        const char* usage;
        BOOL invert;
        int mode;
        Strings selected;
    };
    // Every case starts from CUSTOMER and ORDER selected. The Input rows are ORDER and NOTES.
    // Extend adds them: CUSTOMER, ORDER, NOTES. Refine keeps the selected rows that match (ORDER)
    // or, inverted, those that do not (CUSTOMER). New drops the old selection: Output gives AUDIT,
    // and inverted gives every other row.
    const Case cases[] = {
        {"Input", FALSE, VqsElementListCtrl::ExtendSelection, {"CUSTOMER", "ORDER", "NOTES"}},
        {"Input", FALSE, VqsElementListCtrl::RefineSelection, {"ORDER"}},
        {"Input", TRUE, VqsElementListCtrl::RefineSelection, {"CUSTOMER"}},
        {"Output", FALSE, VqsElementListCtrl::NewSelection, {"AUDIT"}},
        {"Output", TRUE, VqsElementListCtrl::NewSelection, {"CUSTOMER", "ORDER", "NOTES", "ENQUIRY"}},
    };
    OnBulkPage([&](VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions& page) {
        for (const Case& c : cases) {
            // Reset in every pass, so each case is independent of the one before.
            SelectRows(page, {"CUSTOMER", "ORDER"});
            page.GetList().SelectMatching(kUsageColumn, c.usage, c.invert, c.mode);
            Strings selected;
            // Collected in list order, so the comparison with each case's expected names does not
            // depend on selection order.
            for (const std::string& name : RowNames(page))
                if (page.GetList().GetSelection().Contains(RowOf(page, name.c_str())))
                    selected.push_back(name);
            EXPECT_EQ(selected, c.selected) << c.usage << " " << c.invert << " " << c.mode;
        }
    });
}

TEST(BulkElementsTest, OnlyTheThreeSystemGlobalLogicsAndTheMainEventAreLeftOut)
{
    const struct {
        const char* name;
        BOOL listed;
    } logics[] = {{"STARTUP", FALSE}, {"CLOSEDOWN", FALSE}, {"CLOSEUPDATE", FALSE}, {"CLOSE", TRUE},
                  {"UP", TRUE},       {"DOWN", TRUE},       {"ART", TRUE},          {"CALCTAX", TRUE}};
    for (const auto& logic : logics)
        EXPECT_EQ(VqsOptionPageBSegBulkOptions::IsListedGlobalLogic(logic.name, TRUE), logic.listed) << logic.name;
    // With FALSE as the second argument, even an otherwise listed global logic such as CALCTAX is
    // not listed.
    EXPECT_FALSE(VqsOptionPageBSegBulkOptions::IsListedGlobalLogic("CALCTAX", FALSE));
    // Only the exact name EVENT is left out. EVENTS is an ordinary Ispec.
    EXPECT_FALSE(VqsOptionPageBSegBulkOptions::IsListedIspec("EVENT"));
    EXPECT_TRUE(VqsOptionPageBSegBulkOptions::IsListedIspec("EVENTS"));
}

TEST(ColumnTextTest, UsageAndTypeTextsSelectByTheirCharacters)
{
    const struct {
        const char* text;
        int usage;
    } usages[] = {{"Output", 3}, {"I/O", 4}, {"Inquiry", 1}, {"Input", 2}, {"Xyzzy", 0}, {"", 0}};
    for (const auto& c : usages)
        EXPECT_EQ(VqsElementListCtrlIspecUsagePxAdapter::UsageOfText(c.text), c.usage) << c.text;
    const struct {
        const char* text;
        int type;
    } types[] = {{"Direct", 4}, {"Memo", 2}, {"OVI", 5}, {"Standard", 1}, {"Table", 3}, {"Event", 0}};
    for (const auto& c : types)
        EXPECT_EQ(VqsElementListCtrlIspecTypePxAdapter::TypeOfText(c.text), c.type) << c.text;
}

TEST(ColumnTextTest, NumbersOutsideSixtyFourBitsOrWithOtherCharactersAreNoNumbers)
{
    // INT64_MAX is the largest value accepted, and one more overflows to no number. A minus sign
    // is accepted, while trailing letters or an empty string give no number.
    EXPECT_EQ(VqsParseNumber("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(VqsParseNumber("9223372036854775808"), std::nullopt);
    EXPECT_EQ(VqsParseNumber("12a"), std::nullopt);
    EXPECT_EQ(VqsParseNumber(""), std::nullopt);
    EXPECT_EQ(VqsParseNumber("-5"), -5);
}

TEST_F(BulkOptionsTest, ACellWithAPendingEditIsBoldAndACellAtItsDefaultGreyWithoutItsMark)
{
    OnBulkPage([&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
        ClickOnPage(dialog, 33037);
        const int monthly = RowOf(page, "MONTHLY");
        char cell[kVqsCellTextLength] = "";
        // The text the panel computes for a cell at its default begins with kVqsDefaultMark. The
        // list draws the same text without that mark, as the next check shows.
        page.GetCurrentPanel()->GetCellText(FALSE, monthly, 1, cell, kVqsCellTextLength);
        ASSERT_EQ(cell[0], kVqsDefaultMark);
        const std::string defaultPack = cell + 1;
        EXPECT_EQ(std::string(page.GetList().GetItemText(monthly, 1)), defaultPack);

        ClickOnPage(dialog, 33035);
        // An edit on the Ispec panel, made before going back to the other kind. Both panels are
        // then drawn with a pending edit somewhere in the page.
        SelectRows(page, {"ORDER"});
        TypeService(page, "SVC9");
        ClickOnPage(dialog, 33037);
        // The list is invalidated and repainted at once, so the display list records this drawing
        // and not an earlier one.
        page.GetList().Invalidate();
        page.GetList().UpdateWindow();
        const auto reportsDrawn = vqwin::GetWindowDisplayList(page.GetList().m_hWnd);
        const vqwin::DisplayOp* grey = reportsDrawn->FindText(defaultPack);
        ASSERT_TRUE(grey);
        // The default value is drawn grey and not at weight 700, the bold weight.
        EXPECT_EQ(grey->color, RGB(160, 160, 160));
        EXPECT_NE(grey->font.weight, 700);

        ClickOnPage(dialog, 33035);
        page.GetList().Invalidate();
        page.GetList().UpdateWindow();
        const auto ispecsDrawn = vqwin::GetWindowDisplayList(page.GetList().m_hWnd);
        const vqwin::DisplayOp* bold = ispecsDrawn->FindText("SVC9");
        ASSERT_TRUE(bold);
        // The pending edit is drawn bold and black, unlike the grey default.
        EXPECT_EQ(bold->font.weight, 700);
        EXPECT_EQ(bold->color, RGB(0, 0, 0));
    });
}

TEST_F(BulkOptionsTest, ThePanelsOfAPreviousConfigurationShowButTakeNoInput)
{
    PxVQBSSoftLinkPtr oldSegment;
    PxVQOptionSetPtr oldSet;
    Commit(*app.GetLink(), [&] {
        // SALES gets a link in the first old configuration of SYS1, with blank options for the
        // segment and for an ORDER Ispec. That is why ORDER is the only row.
        PxTypedList<PxVQOldConfigPtr> olds;
        System("SYS1")->GetListOfOldConfigs(olds);
        const PxVQOldConfigPtr old = olds.GetHead();
        oldSegment = old->CreateBSSoftLink("SALES");
        oldSegment->CreateBlankOptions();
        oldSegment->CreateElementSoftLink("ORDER", VQSoftLinkIspec)->CreateBlankOptions();
        oldSet = old->GetOptionSet();
    });
    OpenedOptions opened(oldSegment, oldSet, kBulkPage);
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            auto* page = dynamic_cast<VqsOptionPageBSegBulkOptions*>(dialog.GetSheet()->GetActivePage());
            ASSERT_TRUE(page);
            EXPECT_FALSE(page->IsEditable());
            EXPECT_EQ(RowNames(*page), Strings{"ORDER"});
            SelectRows(*page, {"ORDER"});
            EXPECT_FALSE(page->GetCurrentPanel()->IsWindowEnabled());
            EXPECT_FALSE(::IsWindowEnabled(PanelItem(*page, kUseDefault)));
            // The panels can be seen, but Apply is not even shown, since nothing there can be
            // stored.
            EXPECT_FALSE(::IsWindowVisible(PageItem(dialog, kApplyNow)));
        })
        .OK();
    EXPECT_EQ(opened.DoModal(), IDOK);
    // No box at all was shown while the old configuration's page was used.
    EXPECT_EQ(MessageBoxes(), Strings{});
}

// The pending edits name rows, and a reload may list other elements in them: every reload
// drops them, whatever made it.
TEST_F(BulkOptionsTest, PendingEditsDoNotOutliveAReloadOfTheDialog)
{
    // PAYROLL also lists an ORDER element. A pending edit that named the row ORDER and outlived
    // the segment switch would land on this record.
    const auto payrollOrder = [&] {
        auto options = PxIspecOptionsPtr(Element("SYS1", "PAYROLL", "ORDER")->GetOptions(OptionSet("NTGEN")));
        options->Refresh();
        return options;
    };
    Commit(*app.GetLink(), [&] {
        // OLTP is enabled for PAYROLL too, so its ORDER row could take a service if an edit leaked
        // into it.
        PxBSegOptionsPtr(Segment("SYS1", "PAYROLL")->GetOptions(OptionSet("NTGEN")))->SetEnableOLTP(1);
    });
    const auto showsNoEdit = [&](VqsOptionPageBSegBulkOptions& page) {
        EXPECT_FALSE(page.AnyPanelHasEdits());
        EXPECT_FALSE(page.GetCurrentPanel()->IsCellEdited(RowOf(page, "ORDER"), kServiceColumn));
        EXPECT_NE(std::string(page.GetList().GetItemText(RowOf(page, "ORDER"), kServiceColumn)), "SVC9");
        EXPECT_FALSE(page.IsModified());
    };
    const struct {
        const char* story;
        std::function<void(VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions&)> act;
    } cases[] = {
        {"another business segment chosen, the changes not saved",
         [&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
             SelectRows(page, {"ORDER"});
             TypeService(page, "SVC9");
             // The unsaved-changes question on switching segment is answered No, so nothing is
             // stored and only the reload drops the edit.
             ui.ExpectMessageBoxId(61503, IDNO);
             vqui::user::SelectText(dialog.GetDlgItem(kElementCombo)->m_hWnd, "PAYROLL");
             ASSERT_EQ(dialog.GetSoftLink()->GetName(), "PAYROLL");
             showsNoEdit(page);
         }},
        {"the segment's record changed by another user before the first edit",
         [&](VqsSoftLinkOptionsDlg&, VqsOptionPageBSegBulkOptions& page) {
             // Another user changes SALES's record before this dialog's first edit.
             auto other = OtherUser();
             Commit(*other, [&] {
                 PxBSegOptionsPtr(other->GetLVQEnterprise()
                                      ->GetSystem("SYS1")
                                      ->GetCurConfig()
                                      ->GetBSSoftLink("SALES")
                                      ->GetOptions(other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(
                                          "NTGEN")))
                     ->SetLoadConfig(1);
             });
             SelectRows(page, {"ORDER"});
             // The box for a record changed since it was read. The first edit meets it and
             // reloads, so the typed service is not kept.
             ui.ExpectMessageBoxId(61747, IDOK);
             TypeService(page, "SVC9");
             showsNoEdit(page);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.story);
        OnBulkPage(c.act, IDOK);
        // Confirms that each case used every box and dialog queued for it, before the next case
        // opens a new dialog.
        ui.Verify();
        EXPECT_FALSE(StoredIspec("ORDER")->IsUpdatedService());
        EXPECT_FALSE(payrollOrder()->IsUpdatedService());
    }
}

// A repository failure ends the page's handling of a selection in the error box; the page
// then goes on as before: what the user types is recorded, and the editors follow the next
// selection.
TEST_F(BulkOptionsTest, AfterAFailedSelectionTheEditorsRecordWhatIsTypedAndFollowTheSelection)
{
    const auto fail = [&](const char* operation) {
        // Injects a repository failure with this message into the named operation until
        // PxFaultInjection::Reset.
        PxFaultInjection::Throw(operation, "Injected repository failure", 0, 1000);
    };
    OnBulkPage(
        [&](VqsSoftLinkOptionsDlg& dialog, VqsOptionPageBSegBulkOptions& page) {
            SelectRows(page, {"CUSTOMER"});
            // The failure is armed after CUSTOMER is selected, so the next selection, ORDER, is
            // the one that meets it.
            fail("PxIspecOptions::IsDefaultService");
            ui.ExpectMessageBox("Injected repository failure", IDOK, "Wrenfield Error");
            SelectRows(page, {"ORDER"});
            ui.Verify();
            // Cleared before typing, so the recorded edit and its lock go through normally.
            PxFaultInjection::Reset();
            TypeService(page, "SVC9");
            EXPECT_TRUE(page.GetCurrentPanel()->IsCellEdited(RowOf(page, "ORDER"), kServiceColumn));

            ASSERT_TRUE(::IsWindowEnabled(PanelItem(page, kText)));
            // The filter matches on the Service column, which reads each row's service. The
            // GetService failure armed next breaks the filter's run, not the typing.
            ui.ExpectDialog(kSelectElementsDialog).Select(33072, kServiceColumn).Type(33070, "SVC1").Click(33077).OK();
            ui.ExpectMessageBox("Injected repository failure", IDOK, "Wrenfield Error");
            fail("PxIspecOptions::GetService");
            ClickOnPage(dialog, kSelectionFilter);
            ui.Verify();
            PxFaultInjection::Reset();
            // After the second failure, a new selection still updates the editors.
            SelectRows(page, {"AUDIT"});
            EXPECT_FALSE(::IsWindowEnabled(PanelItem(page, kText))) << "an output Ispec takes no service";
            // Answers the Apply question that the OK at the dialog's end raises, so ORDER's edit
            // from before the failures is stored.
            ui.ExpectMessageBoxId(62135, IDYES);
        },
        IDOK);
    EXPECT_EQ(StoredIspec("ORDER")->GetService(), "SVC9");
}

// The page builds its panels when it is first shown; a failure there shows the error and
// ends the options dialog as cancelled, rather than leaving a page half built.
TEST_F(BulkOptionsTest, AFailureWhileThePageBuildsItsPanelsEndsTheDialog)
{
    OpenedOptions opened(Segment("SYS1", "SALES"), OptionSet("NTGEN"), kBulkPage);
    // No script runs on the options dialog, because it ends on its own when the page's build
    // fails.
    ui.ExpectDialog(kOptionsDialog);
    ui.ExpectMessageBox("Injected repository failure", IDOK, "Wrenfield Error");
    // Armed before DoModal, so the failure is met while the page builds its panels, when the
    // dialog first shows it.
    PxFaultInjection::Throw("PxIspecOptions::GetDefaultService", "Injected repository failure", 0, 1000);
    // The failed build ends the dialog as cancelled.
    EXPECT_EQ(opened.DoModal(), IDCANCEL);
    ui.Verify();
}
