/*
 * Drives the environmental options dialog through a scripted UI driver and checks how it reacts to
 * security rights, old configurations, changes by a second user, switches of element or generate
 * set, titles and tab icons. Each test builds an OpenedOptions around an element or segment link
 * and an option set, queues the expected dialog script and message boxes on ui, then calls
 * DoModal, which plays the script against the live dialog. Checks inside Run callbacks read the
 * open dialog's windows, and checks after DoModal read what ended up stored. The parameterised
 * suite repeats the generate-set cases on a repository file and on a server database.
 */
#include "OptionsTestSupport.h"

#include "options/VqsOptionPage.h"
#include "options/VqsOptionsSheet.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxNTGLGOptions.h"
#include "proxy/PxTarskGLGOptions.h"
#include "proxy/PxVQConfig.h"
#include "support/DeleteInGap.h"
#include "support/SampleRepository.h"
#include "win/ImageList.h"

#include <algorithm>

using namespace optionstest;

namespace {

using Strings = std::vector<std::string>;

// Fixture helpers for reading stored records, reaching the second user's copies of objects and
// reading the dialog's combo boxes.
struct OptionsDialogTest : OptionsTest {
    PxNTGLGOptionsPtr StoredNtOptions(const char* element) const
    {
        const auto options = Options<PxNTGLGOptionsPtr>(element, "NTGEN");
        // Refreshes the NTGEN record before handing it back, so tests compare the dialog's outcome
        // against the stored values.
        options->Refresh();
        return options;
    }

    // The other user's view of an element link of SALES in SYS1.
    static PxVQElementSoftLinkPtr OthersElement(PxVQLink& other, const char* element)
    {
        // Every lookup goes through the other link's own enterprise, so the objects returned
        // belong to that session, not to app's.
        return other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetElementSoftLink(
            element);
    }

    static PxVQOptionSetPtr OthersOptionSet(PxVQLink& other, const char* name)
    {
        // Same path as OthersElement, ending at the named option set of SYS1's current
        // configuration.
        return other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(name);
    }

    // TARSK2, a second Tarsk generate set, with STARTUP's record in it.
    void AddSecondTarskSet()
    {
        // Both steps run in one commit on this user's link, so the set and the record are stored
        // before any dialog of the test opens.
        Commit(*app.GetLink(), [&] {
            System("SYS1")->GetCurConfig()->CreateOptionSet("TARSK2", 2);
            Element("SYS1", "SALES", "STARTUP")->CreateBlankOptions();
        });
    }

    // The entries of a combo box of the dialog, sorted.
    static Strings SortedEntries(VqsSoftLinkOptionsDlg& dialog, int id)
    {
        Strings entries;
        // The static_cast relies on the control with this id being a combo box.
        CComboBox* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        for (int index = 0; index < combo->GetCount(); ++index) {
            CString text;
            combo->GetLBText(index, text);
            entries.emplace_back(text.GetString());
        }
        // Sorting makes the comparison independent of the order in which the dialog filled the
        // list.
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    static CString ComboText(VqsSoftLinkOptionsDlg& dialog, int id)
    {
        CString text;
        // Reads the window text, which is what the combo shows as selected, not its list entries.
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
};

// The dialog beside a second user on a repository file or a database of the suite's server.
struct OptionsDialogStoresTest : OptionsDialogTest, ::testing::WithParamInterface<bool> {
    // Path of the sample repository both users attach to; set in SetUp.
    std::string repository;

    void SetUp() override
    {
        OptionsDialogTest::SetUp();
        // The base fixture's session is closed so this user reopens on a new sample; GetParam
        // picks a server database when true and a file when false, as StoreName names them.
        app.CloseSession();
        repository = vqtest::NewSample(GetParam(), sample.Directory().File("shared.vqr"));
        // ASSERT stops SetUp, and so the test, if the session cannot open.
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
    }

    std::unique_ptr<PxVQLink> SecondUser() const
    {
        auto link = std::make_unique<PxVQLink>();
        // Attaches as a different user to the same repository, so its locks and commits compete
        // with app's session; the caller owns the returned link.
        link->AttachSession(repository.c_str(), "other/dev", nullptr);
        return link;
    }
};

// Names each instance of the parameterised suite after its bool parameter.
std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

TEST_F(OptionsDialogTest, TheRightsDecideBetweenEditingReadingAndNoDialog)
{
    // Each row gives a security mask and whether the dialog opens and, if so, whether it is
    // read-only.
    const struct {
        int mask;
        bool opens;
        bool readOnly;
    } cases[] = {{0, true, false}, {1 | 4, true, false}, {1 | 4 | 32, true, false}, {1 | 32, true, true},
                 {1, false, false}, {1 | 2 | 8 | 16, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The mask is set before OpenedOptions is built, so the dialog starts under these rights.
        app.SetSecurityMask(c.mask);
        OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        if (c.opens) {
            ui.ExpectDialog(kOptionsDialog)
                .Run([&] {
                    EXPECT_EQ(dialog.IsReadOnly(), c.readOnly);
                    // Read-only hides Apply Now and Defaults and disables the separate-compile
                    // check box; an editable dialog shows and enables them.
                    EXPECT_EQ(::IsWindowVisible(PageItem(dialog, kApplyNow)), !c.readOnly);
                    EXPECT_EQ(::IsWindowVisible(PageItem(dialog, kDefaults)), !c.readOnly);
                    EXPECT_EQ(::IsWindowEnabled(PageItem(dialog, kSeparateCompile)), !c.readOnly);
                })
                .OK();
            EXPECT_EQ(opened.DoModal(), IDOK);
        } else {
            // Even when the dialog does not open, its window is expected by the script; message
            // box 61667 is acknowledged and DoModal returns IDCANCEL.
            ui.ExpectDialog(kOptionsDialog);
            ui.ExpectMessageBoxId(61667, IDOK);
            EXPECT_EQ(opened.DoModal(), IDCANCEL);
        }
        // No case may leave an edit lock held, whether the dialog opened or not.
        EXPECT_FALSE(dialog.IsEditLocked());
        // Verify after each case so one case's queued script and messages are used up before the
        // next.
        ui.Verify();
    }
}

TEST_F(OptionsDialogTest, OptionsOfAPreviousConfigurationOpenReadOnly)
{
    PxVQElementSoftLinkPtr oldLink;
    PxVQOptionSetPtr oldSet;
    Commit(*app.GetLink(), [&] {
        PxTypedList<PxVQOldConfigPtr> olds;
        System("SYS1")->GetListOfOldConfigs(olds);
        // GetHead takes the first old configuration, so the test needs the list to be non-empty.
        PxVQOldConfigPtr old = olds.GetHead();
        oldLink = old->CreateBSSoftLink("SALES")->CreateElementSoftLink("STARTUP", 4);
        oldLink->CreateBlankOptions();
        oldSet = old->GetOptionSet();
    });
    OpenedOptions opened(oldLink, oldSet);
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_TRUE(dialog.IsReadOnly());
            EXPECT_FALSE(::IsWindowVisible(PageItem(dialog, kApplyNow)));
            EXPECT_FALSE(::IsWindowVisible(PageItem(dialog, kUndo)));
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kSeparateCompile)));
        })
        .OK();
    EXPECT_EQ(opened.DoModal(), IDOK);
    EXPECT_FALSE(dialog.IsEditLocked());
    // A read-only dialog of an old configuration shows no message box at all.
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionsDialogTest, ARecordChangedByAnotherUserIsShownAgainAtTheFirstChangeWhichIsDropped)
{
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    auto other = OtherUser();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            Commit(*other, [&] {
                // The other user stores SeparateCompile 1 while the dialog still shows it
                // unchecked.
                PxNTGLGOptionsPtr(OthersElement(*other, "STARTUP")->GetOptions(OthersOptionSet(*other, "NTGEN")))
                    ->SetSeparateCompile(1);
            });
            // This first click is not taken as a change: the page reloads the record and shows it
            // checked, unmodified, with Apply Now disabled.
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_FALSE(dialog.GetSheet()->GetOptionPage(0)->IsModified());
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kApplyNow)));
            // The second click is a real change back to unchecked and marks the page modified.
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(dialog.GetSheet()->GetOptionPage(0)->IsModified());
        })
        .OK();
    // OK shows message box 61747 and stores 0, the value of the second click.
    ui.ExpectMessageBoxId(61747, IDOK);
    EXPECT_EQ(opened.DoModal(), IDOK);
    EXPECT_EQ(StoredNtOptions("STARTUP")->GetSeparateCompile(), 0);
}

// An automatic profile's page shows its expected number as it opens: that is no change, and
// another user may still take the record for update until the first real one.
TEST_F(OptionsDialogTest, AnOpenedDialogHoldsNoEditLockUntilTheFirstChange)
{
    OpenedOptions opened(Element("SYS1", "SALES", "CUSTBYNAME"), OptionSet("NTGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    auto other = OtherUser();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_FALSE(dialog.IsEditLocked());
            const PxVQObjectPtr record(OthersElement(*other, "CUSTBYNAME")->GetOptions(OthersOptionSet(*other, "NTGEN")));
            // The other user can take a future update lock while the dialog is open, which shows
            // the dialog holds none; it is unlocked at once so it does not outlive the check.
            EXPECT_TRUE(record->FutureUpdateLock().Succeeded());
            record->UnLock();
        })
        .Cancel();
    opened.DoModal();
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionsDialogTest, AnElementDeletedByAnotherUserClosesTheDialogAtTheFirstChange)
{
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    auto other = OtherUser();
    // The script ends with Wait rather than OK or Cancel, because the dialog closes itself after
    // the click.
    ui.ExpectDialog(kOptionsDialog).Run([&] {
        Commit(*other, [&] { OthersElement(*other, "STARTUP")->RecursiveDeleteObject(); });
        ClickOnPage(dialog, kSeparateCompile);
    }).Wait();
    ui.ExpectMessageBox("Environmental options item has been deleted.\nRefresh the view and open the dialog again.",
                        IDOK);
    // A dialog ended by the deletion returns IDCANCEL and releases its edit lock.
    EXPECT_EQ(opened.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.IsEditLocked());
}

// OK gives back the edit lock to take the link from the top when its raise finds something held;
// another user who deletes the element in that gap is told of, once, and the dialog ends.
TEST_F(OptionsDialogTest, AnElementDeletedWhileOKLocksAgainIsToldOnceAndEndsTheDialog)
{
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    auto other = OtherUser();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kSeparateCompile);
            // The other user deletes STARTUP while the dialog gives back its lock.
            vqtest::DeleteInGap(*other, [](PxVQLink& link) { return PxVQObjectPtr(OthersElement(link, "STARTUP")); });
            // The refused write lock makes OK's raise find something held, which forces the relock
            // from the top described above.
            PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockHeldByOther);
        })
        .OK();
    ui.ExpectMessageBox("Environmental options item has been deleted.\nRefresh the view and open the dialog again.",
                        IDOK);
    EXPECT_EQ(opened.DoModal(), IDCANCEL);
    // Reset so the injected refusal does not reach later tests.
    PxFaultInjection::Reset();
    EXPECT_FALSE(dialog.IsEditLocked());
}

TEST_F(OptionsDialogTest, ChoosingAnotherElementAsksToSaveTheChangesFirst)
{
    // Each row gives the answer to save prompt 61503, the element shown afterwards and STARTUP's
    // stored SeparateCompile, or -1 if not updated.
    const struct {
        int answer;
        const char* shownAfter;
        int startupStored;
    } cases[] = {{IDCANCEL, "STARTUP", -1}, {IDNO, "CALCTAX", -1}, {IDYES, "CALCTAX", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared before every case so an earlier IDYES does not leave a stored value for the
        // next.
        Commit(*app.GetLink(), [&] { Options<PxNTGLGOptionsPtr>("STARTUP", "NTGEN")->ClearSeparateCompile(); });
        OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] {
                EXPECT_EQ(ComboText(dialog, kElementCombo), "STARTUP");
                ClickOnPage(dialog, kSeparateCompile);
            })
            .SelectText(kElementCombo, "CALCTAX")
            .Run([&] {
                EXPECT_EQ(ComboText(dialog, kElementCombo), c.shownAfter);
                EXPECT_EQ(dialog.GetSoftLink()->GetName(), c.shownAfter);
                // IDCANCEL keeps STARTUP with its change and edit lock; IDNO switches to CALCTAX
                // dropping the change; IDYES stores 1 and then switches.
                EXPECT_EQ(dialog.GetSheet()->GetOptionPage(0)->IsModified(), c.answer == IDCANCEL);
                EXPECT_EQ(dialog.IsEditLocked(), c.answer == IDCANCEL);
            })
            .Cancel();
        ui.ExpectMessageBoxId(61503, c.answer);
        opened.DoModal();
        ui.Verify();
        const PxNTGLGOptionsPtr stored = StoredNtOptions("STARTUP");
        // A record not updated maps to -1, matching startupStored in the table.
        EXPECT_EQ(stored->IsUpdatedSeparateCompile() ? stored->GetSeparateCompile() : -1, c.startupStored);
    }
}

// The switch's lock refused (as when its wait is cancelled) takes back the choice alone: the
// change the user did not save stays, and OK locks and stores it.
TEST_F(OptionsDialogTest, AnElementChoiceWhoseLockIsRefusedKeepsTheUnsavedChangeForOK)
{
    Commit(*app.GetLink(), [&] { Options<PxNTGLGOptionsPtr>("STARTUP", "NTGEN")->ClearSeparateCompile(); });
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("NTGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] { ClickOnPage(dialog, kSeparateCompile); })
        .Run([] { PxFaultInjection::RefuseLock("PxVQObject::ReadLock", PxLockRefused); })
        .SelectText(kElementCombo, "CALCTAX")
        .Run([&] {
            EXPECT_EQ(ComboText(dialog, kElementCombo), "STARTUP");
            EXPECT_TRUE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_TRUE(dialog.GetSheet()->GetOptionPage(0)->IsModified());
        })
        .OK();
    // Answering No would drop the change, but the refused lock undoes the whole switch, so the
    // change survives.
    ui.ExpectMessageBoxId(61503, IDNO);
    ui.ExpectMessageBox(
        "Cannot lock CALCTAX of SALES as it is currently locked by another user.\nPlease try again after some time.", IDOK);
    opened.DoModal();
    PxFaultInjection::Reset();
    const PxNTGLGOptionsPtr stored = StoredNtOptions("STARTUP");
    // OK locked STARTUP and stored the kept change as 1.
    EXPECT_TRUE(stored->IsUpdatedSeparateCompile() && stored->GetSeparateCompile() == 1);
}

// The sheet shows the records of one platform: a generate set of another is not offered, and the
// sets of the same platform are.
TEST_F(OptionsDialogTest, OnlyGenerateSetsOfTheRecordsPlatformAreOffered)
{
    AddSecondTarskSet();
    const struct {
        const char* shown;
        Strings offered;
    } cases[] = {{"NTGEN", {"NTGEN"}}, {"QSRGEN", {"QSRGEN"}}, {"TARSKGEN", {"TARSK2", "TARSKGEN"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet(c.shown));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        Strings offered;
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] { offered = SortedEntries(dialog, kOptionSetCombo); })
            .Cancel();
        opened.DoModal();
        ui.Verify();
        EXPECT_EQ(offered, c.offered);
    }
}

// A generate set another user renamed or deleted since the dialog filled its list is not switched
// to by the name it had: the switch says so once and the list shows the sets there are, the
// dialog staying with the set it showed; the set picked again by its new name is switched to.
TEST_P(OptionsDialogStoresTest, AGenerateSetRenamedOrDeletedMeanwhileIsToldAndListedAsItIsNow)
{
    AddSecondTarskSet();
    const struct {
        const char* what;
        std::function<void(PxVQLink&)> change;
        const char* told;
        Strings listed;
    } cases[] = {
        {"renamed", [](PxVQLink& other) { OthersOptionSet(other, "TARSK2")->SetName("TARSK3"); },
            "Contents have changed and will be updated.", {"TARSK3", "TARSKGEN"}},
        {"deleted", [](PxVQLink& other) { OthersOptionSet(other, "TARSK3")->RecursiveDeleteObject(); },
            "Option Set item has been deleted.", {"TARSKGEN"}},
    };
    // The cases run in order on one repository: the delete case removes TARSK3, the name the
    // rename case gave to TARSK2.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        auto other = SecondUser();
        // The rename case picks TARSK2 by its old name; the delete case picks TARSK3, which was
        // listed before the other user deleted it.
        const std::string picked = each.listed.size() > 1 ? "TARSK2" : "TARSK3";
        Strings listed;
        vqtest::ScriptedUiDriver::WindowScript& script =
            ui.ExpectDialog(kOptionsDialog)
                .Run([&] { Commit(*other, [&] { each.change(*other); }); })
                .SelectText(kOptionSetCombo, picked)
                .Run([&] {
                    // The switch is refused, so the combo and the sheet still show TARSKGEN.
                    EXPECT_EQ(ComboText(dialog, kOptionSetCombo), "TARSKGEN");
                    EXPECT_TRUE(dialog.GetSheet()->GetOptions()->IsSameOid(Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSKGEN")))
                        << "nothing switched";
                    listed = SortedEntries(dialog, kOptionSetCombo);
                });
        // Only after a rename is there a new name to pick, and picking TARSK3 does switch.
        if (each.listed.size() > 1)
            script.SelectText(kOptionSetCombo, "TARSK3").Run([&] {
                EXPECT_TRUE(dialog.GetSheet()->GetOptions()->IsSameOid(Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSK3")));
            });
        script.Cancel();
        // The message for each case is expected once.
        ui.ExpectMessageBox(each.told, IDOK);
        opened.DoModal();
        ui.Verify();
        EXPECT_EQ(listed, each.listed);
    }
}

// Runs every OptionsDialogStoresTest with false and then true.
INSTANTIATE_TEST_SUITE_P(Stores, OptionsDialogStoresTest, ::testing::Bool(), StoreName);

// The element's record in the chosen set, deleted by another user since the list was filled:
// the switch says why it cannot be made and the dialog stays with what it showed.
TEST_F(OptionsDialogTest, ASwitchToASetWhoseRecordAnotherUserDeletedSaysSo)
{
    AddSecondTarskSet();
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    auto other = OtherUser();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            Commit(*other, [&] {
                // Only STARTUP's record in TARSK2 is deleted, not the set, so TARSK2 is still
                // listed but cannot be switched to.
                PxVQObjectPtr(OthersElement(*other, "STARTUP")->GetOptions(OthersOptionSet(*other, "TARSK2")))
                    ->DeleteObject();
            });
        })
        .SelectText(kOptionSetCombo, "TARSK2")
        .Run([&] { EXPECT_EQ(ComboText(dialog, kOptionSetCombo), "TARSKGEN"); })
        .Cancel();
    ui.ExpectMessageBox("Environmental options item has been deleted.", IDOK);
    opened.DoModal();
}

TEST_F(OptionsDialogTest, ChoosingAnotherGenerateSetOfThePlatformShowsItsOptions)
{
    Commit(*app.GetLink(), [&] {
        System("SYS1")->GetCurConfig()->CreateOptionSet("TARSK2", 2);
        Element("SYS1", "SALES", "STARTUP")->CreateBlankOptions();
        // A distinct object module name on TARSK2's record lets the page show which record is
        // loaded.
        Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSK2")->SetGLGSOMName("SECOND");
    });
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] { ClickOnPage(dialog, kSeparateCompile); })
        .SelectText(kOptionSetCombo, "TARSK2")
        .Run([&] {
            EXPECT_EQ(ComboText(dialog, kOptionSetCombo), "TARSK2");
            EXPECT_TRUE(dialog.GetSheet()->GetOptions()->IsSameOid(Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSK2")));
            // The click changed TARSKGEN's page only; TARSK2's blank record shows its own
            // unchecked value.
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            CString module;
            ::GetWindowText(PageItem(dialog, kObjectModule), module.GetBuffer(64), 64);
            module.ReleaseBuffer();
            EXPECT_EQ(module, "SECOND");
            // Dropping the change on the switch leaves no edit lock on either record.
            EXPECT_FALSE(dialog.IsEditLocked());
        })
        .Cancel();
    ui.ExpectMessageBoxId(61503, IDNO);
    opened.DoModal();
    // Answering No to the save prompt dropped the click, so TARSKGEN's record was never updated.
    EXPECT_FALSE(Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSKGEN")->IsUpdated());
}

TEST_F(OptionsDialogTest, TheTitleAndKindTextNameTheElementKindAndAnAutomaticProfileAsSuch)
{
    const struct {
        const char* element;
        const char* optionSet;
        const char* title;
        const char* kindText;
    } cases[] = {{"CUSTBYNAME", "NTGEN", "Automatic Profile options for Windows", "Automatic Profile:"},
                 {"STARTUP", "UNIXGEN", "Global Logic options for UNIX", "Global Logic:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        OpenedOptions opened(Element("SYS1", "SALES", c.element), OptionSet(c.optionSet));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        CString title;
        CString kindText;
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] {
                dialog.GetWindowText(title);
                // Both texts are read while the window exists and compared after DoModal returns.
                dialog.GetDlgItem(1064)->GetWindowText(kindText);
            })
            .Cancel();
        opened.DoModal();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(kindText, c.kindText);
    }
    // Neither case may show a message box.
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionsDialogTest, TheTabIconsOfThePagesAreGivenBackWithTheDialog)
{
    // The test opens a segment, whose sheet here is the platform-neutral one.
    UsePlatformNeutralSheets();
    std::vector<HICON> icons;
    {
        // Scoped so the dialog and its sheet are destroyed before the icons are checked.
        OpenedOptions opened(Segment("SYS1", "SALES"), OptionSet("NTGEN"));
        VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] {
                VqsOptionsSheet& sheet = *dialog.GetSheet();
                for (int index = 0; index < sheet.GetPageCount(); ++index)
                    icons.push_back(sheet.GetPage(index)->m_psp.hIcon);
            })
            .Cancel();
        opened.DoModal();
    }
    // The segment's sheet is expected to have six pages, each with a tab icon.
    ASSERT_EQ(icons.size(), 6u);
    for (HICON icon : icons) {
        ASSERT_TRUE(icon);
        // DestroyIcon fails on a handle that is already destroyed, so a false result shows the
        // dialog gave the icon back.
        EXPECT_FALSE(DestroyIcon(icon)) << "the icon was still held";
    }
}
