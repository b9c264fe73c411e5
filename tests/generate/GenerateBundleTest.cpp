/*
 * Exercises the standalone bundle generate command from the system view, driving its two dialogs
 * with a scripted UI driver. The picker chooses a bundle, and the bundle dialog shows chosen and
 * candidate Ispecs; Generate then starts a request on the fake generation client, and the tests
 * read that request back. Each test queues its dialog and message-box scripts, runs
 * VqsGenerateBundle and then calls ui.Verify(). The tests then check the recorded requests and
 * whether the NTGEN generate set still carries a persistent lock. Fault injection and ended
 * connections stand in for failed reads and lost servers. Free-standing tests cover the listing
 * path and local time key helpers.
 */
#include "../sysview/SysViewTestSupport.h"

#include "config/VqsOpenPickers.h"
#include "generate/VqsBundleGenerateDlg.h"
#include "generate/VqsGenerateCommands.h"
#include "shell/VqsMsgBox.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "support/NtGenBundles.h"
#include "support/ScopedTimeZone.h"
#include "support/ScriptedUiDriver.h"
#include "vqclient/VqcTesting.h"
#include "win/Activation.h"
#include "win/CListCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Resource ids that ExpectDialog matches the picker and the bundle dialog by.
constexpr UINT IDD_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
using Dlg = VqsBundleGenerateDlg;

// TEMP for the scope; null takes it away.
class ScopedTemp {
public:
    // Saves TEMP when it is set, then sets it to value or removes it when value is null. For
    // example, ScopedTemp(nullptr) makes the listing path fall back to the system temporary
    // folder.
    explicit ScopedTemp(const char* value)
    {
        // The value is copied into m_old before setenv runs, because a later setenv may overwrite
        // the storage that getenv's pointer refers to.
        if (const char* old = std::getenv("TEMP")) {
            m_had = true;
            m_old = old;
        }
        value ? setenv("TEMP", value, 1) : unsetenv("TEMP");
    }
    // Restores the saved value when TEMP had one, and otherwise removes it, so a TEMP that was
    // absent before the scope is absent again afterwards.
    ~ScopedTemp() { m_had ? setenv("TEMP", m_old.c_str(), 1) : unsetenv("TEMP"); }

private:
    // Tells an unset TEMP apart from one whose saved value happens to be empty.
    bool m_had = false;
    std::string m_old;
};

// Each test starts with the frame open and the SALES business segment selected under Sample system
// 1, which is where the generate commands are run from.
struct GenerateBundleTest : SysViewTest {
    vqtest::ScriptedUiDriver ui;
    // Generation log in the test's own folder. SetUp hands it to the fake client and TearDown
    // clears it again.
    std::string log = dir.File("generate.log");

    void SetUp() override
    {
        // Client state is reset first, so requests recorded by an earlier test cannot show up in
        // vqclient::Requests().
        vqclient::Reset();
        vqclient::SetGenerationLog(log);
        // This standing dialog rule is registered before the base SetUp and OpenFrame, so it is
        // already in place when the frame comes up.
        ui.WheneverDialog(105);
        SysViewTest::SetUp();
        OpenFrame();
        Expand("Sample system 1");
        Select({"SALES business segment"});
    }

    void TearDown() override
    {
        // The base teardown runs before the log is cleared, which is the reverse of the order
        // SetUp used.
        SysViewTest::TearDown();
        vqclient::SetGenerationLog("");
    }

    // NTGEN option set of SYS1's current configuration. Most tests check this generate set's
    // persistent lock.
    PxVQOptionSetPtr NtGen() { return System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"); }

    // Walks every option record of the set and returns the first whose kind is PxBSegOptions. It
    // returns a null pointer when there is none, which lets a caller loop until every such record
    // is deleted.
    PxBSegOptionsPtr SegmentOptions(const PxVQOptionSetPtr& optionSet)
    {
        PxTypedList<PxOptionsPtr> records;
        optionSet->GetAllOptions(records);
        for (POSITION pos = records.GetHeadPosition(); pos;) {
            // GetNext returns the record at pos and advances pos, which becomes null after the
            // tail and ends the loop.
            const PxOptionsPtr record = records.CList<PxOptionsPtr, const PxOptionsPtr&>::GetNext(pos);
            if (record->_IsKindOf("PxBSegOptions"))
                return PxBSegOptionsPtr(record);
        }
        return PxBSegOptionsPtr();
    }

    // Wraps the support helper in a transaction on the application's own link, so the permission
    // is committed before the command reads it.
    void AllowBundles(const char* application)
    {
        app.GetLink()->BeginTransaction();
        vqtest::AllowNtGenBundles(*app.GetLink(), application, "com.sample");
        app.GetLink()->CommitTransaction();
    }

    // Finds the bundle dialog by its caption, which names WEBALL. The helpers below therefore see
    // only WEBALL's dialog, and only inside Run callbacks while it is open.
    static HWND Dialog()
    {
        return FindWindowEx(nullptr, nullptr, nullptr, "Standalone Quorbit Generate for Bundle WEBALL");
    }
    // Item count of the list view control with that id in the dialog.
    static int Rows(int id) { return static_cast<int>(SendMessage(GetDlgItem(Dialog(), id), LVM_GETITEMCOUNT, 0, 0)); }
    static std::string Text(int id)
    {
        // Zero-filled buffer; GetWindowText truncates any text longer than the buffer.
        char text[300] = {};
        GetWindowText(GetDlgItem(Dialog(), id), text, sizeof text);
        return text;
    }
    // IsWindowEnabled returns a BOOL, so it is compared with FALSE to get a plain bool.
    static bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Dialog(), id)) != FALSE; }

    // The picker preselects the segment's first bundle, WEBALL; then the bundle dialog.
    vqtest::ScriptedUiDriver::WindowScript& OpenWebAll()
    {
        // Returns the bundle dialog's script, so callers can chain further steps onto it.
        ui.ExpectDialog(IDD_PICKER).OK();
        return ui.ExpectDialog(IDD_BUNDLE_GENERATE);
    }

    // WEBALL's Generate, told that ENQUIRY (an inquiry) does not match, then without it up to
    // its next Generate.
    vqtest::ScriptedUiDriver::WindowScript& GenerateTheMatchingIspecs()
    {
        // Row 1 of the chosen list is ENQUIRY; removing it leaves only the matching Ispecs.
        vqtest::ScriptedUiDriver::WindowScript& dialog =
            OpenWebAll().Click(IDOK).Select(Dlg::IDC_CHOSEN, 1).Click(Dlg::IDC_REMOVE);
        // The box that the first Generate raises for its single unmatched Ispec, answered with OK.
        ui.ExpectMessageBox(vqtest::UnmatchedIspecsText(1), IDOK);
        return dialog;
    }
};

} // namespace

// Dots, slashes and backslashes in the bundle name each become an underscore, and ".Lst" is
// appended. An empty name becomes a single underscore, so the file can never climb out of TEMP or
// lose its name.
TEST(BundleListingPathTest, TheListingStaysInItsFolderWhateverTheBundleIsCalled)
{
    // Only the computed path is compared, so this folder is never created.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bundles";
    ScopedTemp temp(folder.c_str());
    struct Case {
        const char* bundle;
        const char* file;
    } cases[] = {{"B01", "B01.Lst"}, {"../up", "___up.Lst"}, {"a/b\\c", "a_b_c.Lst"}, {"", "_.Lst"}, {"..", "__.Lst"}};
    for (const Case& c : cases) {
        const std::filesystem::path path(VqsBundleListingPath(c.bundle).str());
        EXPECT_EQ(path.parent_path(), folder) << c.bundle;
        EXPECT_EQ(path.filename().string(), c.file) << c.bundle;
    }
}

// With TEMP removed, the listing goes to std::filesystem::temp_directory_path().
TEST(BundleListingPathTest, WithoutTempTheSystemsTemporaryFolderIsUsed)
{
    ScopedTemp temp(nullptr);
    const std::filesystem::path path(VqsBundleListingPath("B01").str());
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
}

TEST(IspecTimeStampTest, AChangeTimeIsComparedAsTheLocalDateAndTime)
{
    // 1700000000 is 2023-11-14 22:13:20 UTC.
    struct Case {
        const char* zone;
        std::int64_t key;
    } cases[] = {{"UTC", 20231114221320}, {"XYZ-2", 20231115001320}, {"XYZ+5", 20231114171320}};
    for (const Case& c : cases) {
        vqtest::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(VqsLocalTimeKey(1700000000), c.key) << c.zone;
    }
}

// Bundles are never allowed in this test, so after the picker's OK the command shows its refusal
// box and sends no request.
TEST_F(GenerateBundleTest, AGenerateSetThatDoesNotAllowBundlesStopsBeforeTheDialog)
{
    ui.ExpectDialog(IDD_PICKER).OK();
    ui.ExpectMessageBoxId(61909, IDOK);
    VqsGenerateBundle(*view);
    ui.Verify();
    EXPECT_TRUE(vqclient::Requests().empty());
}

TEST_F(GenerateBundleTest, AGenerateSetWithoutSegmentOptionsOpensTheDialogWithEmptyTexts)
{
    // Every segment options record is deleted in one transaction. SegmentOptions is called again
    // after each delete until it returns null.
    app.GetLink()->BeginTransaction();
    while (const PxBSegOptionsPtr options = SegmentOptions(NtGen()))
        options->DeleteObject();
    app.GetLink()->CommitTransaction();
    // A sentinel, so that a callback that never ran fails as "unread" rather than passing as an
    // empty string.
    std::string application = "unread";
    OpenWebAll().Run([&] { application = Text(Dlg::IDC_APPLICATION); }).Cancel();
    VqsGenerateBundle(*view);
    ui.Verify();
    EXPECT_EQ(application, "");
}

// Clicking IDC_CHANGED_SINCE turns the date filter on. Remove All then moves the chosen Ispecs
// into candidates, which the filter hides. A second click turns the filter off again.
TEST_F(GenerateBundleTest, OutputIspecsAreNeverOfferedAndTheDateFilterHidesOlderOnes)
{
    AllowBundles("WEBAPP");
    int chosen = 0;
    int afterRemoveAll = -1;
    // Both values start opposite to what is expected, so a callback that never ran cannot pass.
    bool generateWhileEmpty = true;
    int candidatesWithFilterOff = 0;
    OpenWebAll()
        .Run([&] { chosen = Rows(Dlg::IDC_CHOSEN); })
        .Click(Dlg::IDC_CHANGED_SINCE)
        .Click(Dlg::IDC_REMOVE_ALL)
        .Run([&] {
            // With everything removed and hidden by the filter, both lists are empty and Generate
            // is disabled.
            afterRemoveAll = Rows(Dlg::IDC_CHOSEN) + Rows(Dlg::IDC_CANDIDATES);
            generateWhileEmpty = Enabled(IDOK);
        })
        .Click(Dlg::IDC_CHANGED_SINCE)
        .Run([&] { candidatesWithFilterOff = Rows(Dlg::IDC_CANDIDATES); })
        .Cancel();
    VqsGenerateBundle(*view);
    ui.Verify();

    EXPECT_EQ(chosen, 5) << "AUDIT, an output Ispec, is left out";
    EXPECT_EQ(afterRemoveAll, 0) << "every Ispec changed before today is hidden";
    EXPECT_FALSE(generateWhileEmpty);
    // With the filter off, all five Ispecs that were removed show again as candidates.
    EXPECT_EQ(candidatesWithFilterOff, 5);
}

TEST_F(GenerateBundleTest, TheUserGeneratesTheMatchingIspecsWithTheirListing)
{
    AllowBundles("WEBAPP");
    const std::string listings = dir.File("listings");
    // TEMP points at the test's listings folder, so the request's log path must be
    // listings/WEBALL.Lst.
    ScopedTemp temp(listings.c_str());
    bool generateAfterMismatch = true;
    // Log messages is checked, so the request carries a listing file. The first Generate is
    // refused because ENQUIRY does not match; the second Generate starts.
    OpenWebAll()
        .SetCheck(Dlg::IDC_LOG_MESSAGES)
        .Click(IDOK)
        .Run([&] { generateAfterMismatch = Enabled(IDOK); })
        .Select(Dlg::IDC_CHOSEN, 1)
        .Click(Dlg::IDC_REMOVE)
        .Click(IDOK);
    ui.ExpectMessageBox(vqtest::UnmatchedIspecsText(1), IDOK);
    VqsGenerateBundle(*view);
    ui.Verify();

    EXPECT_FALSE(generateAfterMismatch) << "ENQUIRY, an inquiry, does not match";
    const Strings requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("kind 9 genset \"NTGEN\""), std::string::npos) << requests[0];
    // The element count is four, which is the five chosen Ispecs less ENQUIRY.
    EXPECT_NE(requests[0].find("elements 4 bundle \"WEBALL\""), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("log \"" + dir.File("listings") + "/WEBALL.Lst\""), std::string::npos) << requests[0];
    // The started generation keeps the set's persistent lock.
    EXPECT_TRUE(NtGen()->GetPersistentLock());
}

// The generate set's hold is placed, and the start of the generation then fails on a read (its
// connection lost): one box, no generation, and the set is not left held.
TEST_F(GenerateBundleTest, AStartWhoseReadFailsAfterTheSetsHoldLeavesTheSetFree)
{
    AllowBundles("WEBAPP");
    const std::string listings = dir.File("listings");
    ScopedTemp temp(listings.c_str());
    // The fault is armed inside the dialog, so the reads made as it opens succeed. Only a
    // GetStringProperty reached from within PlaceGenerationHold throws.
    GenerateTheMatchingIspecs().SetCheck(Dlg::IDC_LOG_MESSAGES).Run([] {
        PxFaultInjection::Run("PxVQObject::PlaceGenerationHold", [] {
            PxFaultInjection::Throw("PxObject::GetStringProperty", "The connection to the server was lost.");
        });
    }).Click(IDOK);
    ui.ExpectMessageBox("Cannot proceed with generation:\nThe connection to the server was lost.", IDOK);
    VqsGenerateBundle(*view);
    ui.Verify();
    // Reset runs after Verify, so the injected fault cannot reach the next test.
    PxFaultInjection::Reset();

    EXPECT_TRUE(vqclient::Requests().empty());
    // The hold placed before the failed read is lifted again.
    EXPECT_FALSE(NtGen()->GetPersistentLock());
}

TEST_F(GenerateBundleTest, ABundleWhoseIspecsChangedUnderTheDialogIsRefused)
{
    AllowBundles("WEBAPP");
    // A second link attached as XYZ commits its change like another user working at the same time.
    auto other = std::make_unique<PxVQLink>();
    other->AttachSession(sample.Path().c_str(), "XYZ", nullptr);
    // Deletes the first Ispec entry of the first bundle of the first soft link, in its own
    // transaction.
    auto takeAnIspecOut = [&] {
        other->BeginTransaction();
        PxTypedList<PxVQBSSoftLinkPtr> links;
        other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetListOfBSSoftLinks(links);
        PxTypedList<PxVQBundlePtr> bundles;
        links.GetHead()->GetListOfBundles(bundles);
        PxTypedList<PxVQIspecBundleDataPtr> entries;
        bundles.GetHead()->GetListOfIspecBundleData(entries);
        entries.GetHead()->DeleteObject();
        other->CommitTransaction();
    };
    // The change is committed after the dialog has read the bundle, so Remove finds its entry gone
    // and raises a box with that id.
    OpenWebAll().Run(takeAnIspecOut).Select(Dlg::IDC_CHOSEN, 0).Click(Dlg::IDC_REMOVE);
    ui.ExpectMessageBoxId(61894, IDOK);
    VqsGenerateBundle(*view);
    ui.Verify();
    EXPECT_TRUE(vqclient::Requests().empty());
    // No generation started, so no lock is left on the set.
    EXPECT_FALSE(NtGen()->GetPersistentLock());
}

// While ORDERS' dialog stands, another user takes CUSTOMER out of the bundle and puts NOTES in:
// Generate tells the entry gone once, starts nothing and lists ORDER alone; the next Generate
// generates ORDER alone, NOTES never shown.
TEST_F(GenerateBundleTest, AnIspecTakenOutOfTheBundleMeanwhileIsToldOnceAndOnlyWhatItStillHasIsGenerated)
{
    AllowBundles("WEBAPP");
    PxVQLink other;
    other.AttachSession(sample.Path().c_str(), "XYZ", nullptr);
    const auto takeCustomerOutPutNotesIn = [&] {
        other.BeginTransaction();
        const PxVQBSSoftLinkPtr sales = other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
        PxTypedList<PxVQBundlePtr> bundles;
        sales->GetListOfBundles(bundles);
        // ORDERS is taken as the last bundle of SALES.
        const PxVQBundlePtr orders = bundles.GetTail();
        PxVQIspecSoftLinkPtr(sales->GetElementSoftLink("CUSTOMER"))->DeleteIspecBundleData(orders);
        PxTypedList<PxVQIspecSoftLinkPtr> notes;
        notes.AddTail(PxVQIspecSoftLinkPtr(sales->GetElementSoftLink("NOTES")));
        orders->AddIspecsToBundle(notes);
        other.CommitTransaction();
    };
    Strings chosen;
    bool generateEnabled = false;
    // The picker selects ORDERS by its text instead of keeping its preselection.
    ui.ExpectDialog(IDD_PICKER).SelectText(VqsOpenGenerateBundleDlg::IDC_BUNDLE, "ORDERS").OK();
    ui.ExpectDialog(IDD_BUNDLE_GENERATE)
        .Run(takeCustomerOutPutNotesIn)
        .Click(IDOK)
        .Run([&] {
            // The active window is used because Dialog() finds only WEBALL's dialog by its
            // caption.
            const HWND list = GetDlgItem(GetActiveWindow(), Dlg::IDC_CHOSEN);
            // Reads the rows through the MFC control from the permanent handle map; the loop is
            // skipped when the cast yields null.
            const auto* rows = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(list));
            for (int row = 0; rows && row < rows->GetItemCount(); ++row)
                chosen.push_back(rows->GetItemText(row, 0).str());
            generateEnabled = IsWindowEnabled(GetDlgItem(GetActiveWindow(), IDOK)) != FALSE;
        })
        .Click(IDOK);
    ui.ExpectMessageBox("Ispec entry item has been deleted.", IDOK);
    VqsGenerateBundle(*view);
    ui.Verify();

    // NOTES, which was added meanwhile, is not listed; only ORDER is left.
    EXPECT_EQ(chosen, Strings{"ORDER of SALES"});
    EXPECT_TRUE(generateEnabled);
    const Strings requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The second Generate sends a single element.
    EXPECT_NE(requests[0].find("elements 1 bundle \"ORDERS\""), std::string::npos) << requests[0];
}

// The server ends the session's lock connection after the user picked the bundle: in the
// picker, in the bundle dialog before Generate, or once the start has placed the set's hold. One
// box names the lost connection, the generation goes no further, and once the user has opened
// the session again the set carries no hold.
TEST_F(GenerateBundleTest, TheLockConnectionLostAfterTheBundleIsPickedShowsOneBoxNamingIt)
{
    // The three points at which the lock connection is ended: while the picker is open, in the
    // bundle dialog before Generate, and after the start has placed the set's hold.
    enum class Cut { InPicker, InBundleDialog, AfterTheHold };
    const struct {
        const char* what;
        Cut cut;
        const char* context;
    } rows[] = {
        {"in the picker", Cut::InPicker, "Cannot lock one of the objects"},
        {"in the bundle dialog", Cut::InBundleDialog, "Cannot lock one of the objects"},
        {"after the set's hold", Cut::AfterTheHold, "Cannot proceed with generation"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row closes the frame and the session, then opens a new server sample, so no lock
        // state carries over from the previous row.
        VqsEndOfAction(); // each row is a command of its own, as after the host's idle
        CloseFrame();
        app.CloseSession();
        const std::string uri = NewSharedSample(Store::Server, dir);
        ASSERT_TRUE(app.OpenSession(uri.c_str(), "ABC", nullptr));
        OpenFrame();
        Expand("Sample system 1");
        Select({"SALES business segment"});
        AllowBundles("WEBAPP");
        // uri is captured by copy, so the callback still holds it when the driver runs it.
        const auto endLockConnection = [uri] { EndLockConnections(uri); };
        // OK reads the bundle and the set picked again under their read locks: refused, the
        // picker or the bundle dialog stays open and the user leaves it.
        if (row.cut == Cut::InBundleDialog)
            OpenWebAll().Run(endLockConnection).Click(IDOK).Cancel();
        else if (row.cut == Cut::InPicker)
            ui.ExpectDialog(IDD_PICKER).Run(endLockConnection).OK().Cancel();
        else
            GenerateTheMatchingIspecs().Run([endLockConnection] {
                // The connection is ended only when ClaimForGeneration is reached, that is after
                // the hold was placed.
                PxFaultInjection::Run("PxVQObject::ClaimForGeneration", endLockConnection);
            }).Click(IDOK);
        // The box combines the row's context with a text naming the server of this row's
        // repository.
        ui.ExpectMessageBox(std::string(row.context) + ":\nCannot reach the repository's locks: the connection to "
                            "the server of " + uri + " was lost.\nThe session cannot work without its connection: "
                            "close the session and open it again.",
                            IDOK);
        VqsGenerateBundle(*view);
        ui.Verify();
        PxFaultInjection::Reset();
        EXPECT_TRUE(vqclient::Requests().empty());

        // The session is reopened, so the lock state is read freshly from the server.
        VqsEndOfAction();
        CloseFrame();
        app.CloseSession();
        ASSERT_TRUE(app.OpenSession(uri.c_str(), "ABC", nullptr));
        OpenFrame();
        EXPECT_FALSE(NtGen()->GetPersistentLock()) << "the hold went with the lost session";
    }
}

// The reads of the bundle's design Ispecs fail: the elements found by their names or their
// attributes as the dialog opens, their presence at Generate, on a file by a refusal and on a
// server by its lost connection. One box tells it, the dialog goes no further and no generation
// starts.
TEST_F(GenerateBundleTest, AReadOfTheDesignIspecsThatFailsIsToldOnceAndStartsNothing)
{
    // kRefused is the text thrown on a file store and shown as it is, after the context.
    const char kRefused[] = "The repository refused the read.";
    const char kCannotCollect[] = "Cannot collect available Ispec in Quorbit Bundle:\n";
    const char kCannotProceed[] = "Cannot proceed with generation:\n";
    enum class When { Opening, Generate };
    const struct {
        const char* what;
        Store store;
        When when;
        const char* operation;
        const char* context;
    } rows[] = {
        {"the elements found by name", Store::File, When::Opening, "PxLSEBusinessSegment::GetElement", kCannotCollect},
        {"the elements' attributes", Store::File, When::Opening, "PxObject::ReadAttributesAhead", kCannotCollect},
        {"their presence at Generate", Store::File, When::Generate, "PxObject::ObjectPresent", kCannotProceed},
        {"the elements found by name", Store::Server, When::Opening, "PxLSEBusinessSegment::GetElement", kCannotCollect},
        {"their presence at Generate", Store::Server, When::Generate, "PxObject::ObjectPresent", kCannotProceed},
    };
    // One repository per store, created by the first row of that store and reused by the later
    // rows. operator[] yields an empty string when the store is first looked up.
    std::map<Store, std::string> repositories;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " on " + StoreName(row.store));
        VqsEndOfAction();
        CloseFrame();
        app.CloseSession();
        std::string& repository = repositories[row.store];
        if (repository.empty())
            repository = NewSharedSample(row.store, dir);
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        OpenFrame();
        Expand("Sample system 1");
        Select({"SALES business segment"});
        AllowBundles("WEBAPP");
        const std::string operation = row.operation;
        // On a file store the operation throws kRefused. On a server store the data connections
        // are ended when the operation is reached.
        const auto fail = [&] {
            if (row.store == Store::File)
                PxFaultInjection::Throw(operation.c_str(), kRefused);
            else
                PxFaultInjection::Run(operation.c_str(), [repository] { EndDataConnections(repository); });
        };
        // The text expected after the context: the refusal itself, or a lost-connection text
        // naming the repository.
        const std::string told = row.store == Store::File
                                     ? kRefused
                                     : "Cannot read the repository: the connection to the server of " + repository +
                                           " was lost.\nThe session cannot work without its connection: close the "
                                           "session and open it again.";
        // When Opening, the fault is armed before the picker, so the reads made as the bundle
        // dialog opens fail. No action is scripted for that dialog.
        if (row.when == When::Opening) {
            fail();
            ui.ExpectDialog(IDD_PICKER).OK();
            ui.ExpectDialog(IDD_BUNDLE_GENERATE);
        } else {
            // Generate's design segment is read just before the presence of its Ispecs.
            OpenWebAll().Run([&] { PxFaultInjection::Run("PxLSEEnterprise::GetBusinessSegment", fail); }).Click(IDOK);
        }
        // The third argument also checks the box's caption.
        ui.ExpectMessageBox(row.context + told, IDOK, "Wrenfield Error");
        VqsGenerateBundle(*view);
        ui.Verify();
        PxFaultInjection::Reset();
        EXPECT_TRUE(vqclient::Requests().empty());
    }
}

TEST_F(GenerateBundleTest, DecliningARestartDeletesOnlyTheUsersOwnBundleSessions)
{
    // Recovery sessions are created directly, two bundle sessions for ABC's names, one for XYZ and
    // one report session for ABC.
    app.SetSecurityMask(1 | 8);
    app.GetLink()->BeginTransaction();
    for (const char* user : {"ABC", "XYZ", "ABC/other"}) {
        const PxVQRecoveryInfoPtr session = System("SYS1")->CreateRecoveryInfo(NtGen());
        session->setGenerateType(PxVQRecoveryInfo::kBundleGenerate);
        session->SetUserId(user);
    }
    const PxVQRecoveryInfoPtr reports = System("SYS1")->CreateRecoveryInfo(NtGen());
    reports->setGenerateType(PxVQRecoveryInfo::kReportGenerate);
    reports->SetUserId("ABC");
    app.GetLink()->CommitTransaction();

    // Declining the restart box still goes on to the picker, which is cancelled here.
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_PICKER).Cancel();
    VqsGenerateBundle(*view);
    ui.Verify();

    PxTypedList<PxVQRecoveryInfoPtr> left;
    System("SYS1")->GetListOfRecoveryInfos(left);
    Strings users;
    for (POSITION pos = left.GetHeadPosition(); pos;) {
        const PxVQRecoveryInfoPtr session = left.GetNext(pos);
        // The expected strings show that a report session's type prints as 1 and a bundle
        // session's as 9.
        users.push_back(session->GetUserId().str() + "/" + std::to_string(session->getGenerateType()));
    }
    // Sorted, so the comparison does not depend on the order the sessions are listed in.
    std::sort(users.begin(), users.end());
    // Both ABC and ABC/other bundle sessions are gone; XYZ's bundle session and ABC's report
    // session stay.
    EXPECT_EQ(users, (Strings{"ABC/1", "XYZ/9"}));
}

TEST_F(GenerateBundleTest, ReportDifferencesNamesTheFileWrittenForTheSelectedBundle)
{
    AllowBundles("WEBAPP");
    Expand("SALES business segment");
    Expand("Bundles");
    Select({"WEBALL"});
    // The command works on the selected WEBALL bundle and the current option set, with the output
    // directory set to the test folder.
    frame->SetCurrentOptionSet(NtGen());
    ScopedTemp temp(dir.Path().c_str());
    app.GetLink()->BeginTransaction();
    SegmentOptions(NtGen())->SetOutputDirectory(dir.Path().c_str());
    app.GetLink()->CommitTransaction();
    // The expected message has a space after the opening quote, exactly as the command builds it.
    ui.ExpectMessageBox("Difference File \" " + dir.File("WEBALL.dif") + "\" Created", IDOK);
    VqsReportDifferences(*view);
    ui.Verify();
    EXPECT_TRUE(std::filesystem::exists(dir.File("WEBALL.dif")));

    // With the permission changed, the command runs again with no box queued.
    AllowBundles("");
    VqsReportDifferences(*view);
    ui.Verify();
}

TEST_F(GenerateBundleTest, ADifferenceFileOnAFullDeviceIsReportedAsNotCreated)
{
    AllowBundles("WEBAPP");
    Expand("SALES business segment");
    Expand("Bundles");
    Select({"WEBALL"});
    frame->SetCurrentOptionSet(NtGen());
    app.GetLink()->BeginTransaction();
    SegmentOptions(NtGen())->SetOutputDirectory(dir.Path().c_str());
    app.GetLink()->CommitTransaction();
    // Writes through a link to /dev/full fail with "no space left on device", so the difference
    // file cannot be written.
    std::filesystem::create_symlink("/dev/full", dir.File("WEBALL.dif"));
    ui.ExpectMessageBoxId(61996, IDOK);
    VqsReportDifferences(*view);
    ui.Verify();
}
