#include "OptionsTestSupport.h"
#include "TestOptionSheet.h"

#include "options/VqsOptionPage.h"
#include "options/VqsOptionsSheet.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxProfileOptions.h"
#include "proxy/PxTarskGLGOptions.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQEnterprise.h"
#include "model/VqsLockManager.h"
#include "model/VqsLockRetryCallback.h"
#include "model/VqsLockThread.h"
#include "support/ChildProcess.h"
#include "support/DesignColours.h"
#include "support/SampleRepository.h"
#include "proxy/PxProcess.h"
#include "support/SessionLockRows.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace optionstest;

namespace {

using Strings = std::vector<std::string>;

struct OptionSheetTest : OptionsTest {
    void SetUp() override
    {
        OptionsTest::SetUp();
        TestOptionSheet::Register();
        TestFlagPage::s_refusal.Empty();
        ClearPaintedColours();
    }

    PxTarskBSegOptionsPtr Record() const
    {
        PxTarskBSegOptionsPtr record(Segment("SYS1", "SALES")->GetOptions(OptionSet("TARSKGEN")));
        record->Refresh();
        return record;
    }

    // The sample paints the records of QSR and Tarsk segments with the design's colours; the
    // tests start from records without own values.
    void ClearPaintedColours()
    {
        Commit(*app.GetLink(), [&] {
            vqtest::ClearDesignColours(Segment("SYS1", "SALES"));
        });
    }

    // Gives the segment's record own values before the dialog opens.
    void StoreBeforehand(int fullKeshOff, int pceCap)
    {
        Commit(*app.GetLink(), [&] {
            PxTarskBSegOptionsPtr record = Record();
            if (fullKeshOff >= 0)
                record->SetFullKESHOFF(fullKeshOff);
            if (pceCap >= 0)
                record->SetPCEcap(pceCap);
            Segment("SYS1", "SALES")->SetUpdatedFlag(1);
        });
    }

    void MarkSegmentUnused()
    {
        Commit(*app.GetLink(), [&] { Segment("SYS1", "SALES")->SetUnusedMark(1); });
    }

    std::unique_ptr<OpenedOptions> OpenSegment(UINT selectPage = 0)
    {
        return std::make_unique<OpenedOptions>(Segment("SYS1", "SALES"), OptionSet("TARSKGEN"), selectPage);
    }

    static VqsOptionPage* Page(VqsSoftLinkOptionsDlg& dialog, int index)
    {
        return dialog.GetSheet()->GetOptionPage(index);
    }
};

} // namespace

TEST_F(OptionSheetTest, TabImagesShowDefaultsOwnValuesAndTheModifiedMark)
{
    StoreBeforehand(1, -1);
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_EQ(TabImage(dialog, 0), 1);
            EXPECT_EQ(TabImage(dialog, 1), 0);
            EXPECT_EQ(TabImage(dialog, 2), 0);
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kApplyNow)));
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kUndo)));
            EXPECT_TRUE(::IsWindowEnabled(PageItem(dialog, kDefaults)));
            ClickOnPage(dialog, kDefaults);
            EXPECT_EQ(TabImage(dialog, 0), 9);
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_FALSE(::IsWindowEnabled(PageItem(dialog, kDefaults)));
            ShowPage(dialog, 1);
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_EQ(TabImage(dialog, 1), 12);
            ClickOnPage(dialog, kUndo);
            EXPECT_EQ(TabImage(dialog, 1), 0);
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_FALSE(Page(dialog, 1)->IsModified());
            EXPECT_TRUE(Page(dialog, 0)->IsModified());
        })
        .Cancel();
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_EQ(Record()->GetFullKESHOFF(), 1);
}

TEST_F(OptionSheetTest, TheFirstChangeTakesTheEditLockThatAnotherUserThenCannotTake)
{
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    auto other = OtherUser();
    auto othersRecord = [&] {
        return PxVQObjectPtr(other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")
                                 ->GetOptions(other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()
                                                  ->GetOptionSet("TARSKGEN")));
    };
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_FALSE(dialog.IsEditLocked());
            PxVQObjectPtr record = othersRecord();
            ASSERT_TRUE(record->FutureUpdateLock().Succeeded());
            record->UnLock();
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(dialog.IsEditLocked());
            EXPECT_FALSE(record->FutureUpdateLock().Succeeded());
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(Page(dialog, 0)->IsModified());
        })
        .Cancel();
    opened->DoModal();
    EXPECT_TRUE(othersRecord()->FutureUpdateLock().Succeeded());
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionSheetTest, OwnValuesAreStoredBeforeAnotherPageReturnsToItsDefaults)
{
    StoreBeforehand(1, -1);
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kDefaults);
            ShowPage(dialog, 2);
            ClickOnPage(dialog, kSeparateCompile);
        })
        .OK();
    EXPECT_EQ(opened->DoModal(), IDOK);
    const PxTarskBSegOptionsPtr record = Record();
    EXPECT_FALSE(record->IsUpdatedFullKESHOFF());
    EXPECT_EQ(record->GetPCEcap(), 1);
    EXPECT_EQ(Segment("SYS1", "SALES")->GetUpdatedFlag(), 1);
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionSheetTest, DefaultsOfTheLastPageWithOwnValuesClearTheUpdatedMark)
{
    StoreBeforehand(1, -1);
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog).Run([&] { ClickOnPage(dialog, kDefaults); }).OK();
    EXPECT_EQ(opened->DoModal(), IDOK);
    EXPECT_FALSE(Record()->IsUpdated());
    EXPECT_EQ(Segment("SYS1", "SALES")->GetUpdatedFlag(), 0);
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionSheetTest, ObsoleteOptionsReturningToDefaultsAskFirstAndNoAppliesNothing)
{
    StoreBeforehand(1, -1);
    MarkSegmentUnused();
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] { ClickOnPage(dialog, kDefaults); })
        .OK()
        .Run([&] {
            EXPECT_TRUE(Page(dialog, 0)->IsModified());
            EXPECT_EQ(Record()->GetFullKESHOFF(), 1);
        })
        .Cancel();
    ui.ExpectMessageBoxId(61560, IDNO);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_EQ(Record()->GetFullKESHOFF(), 1);
    EXPECT_TRUE(Segment("SYS1", "SALES"));
}

TEST_F(OptionSheetTest, ObsoleteOptionsReturningToDefaultsWithYesRemoveTheLinkAndCloseTheDialog)
{
    StoreBeforehand(1, -1);
    MarkSegmentUnused();
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog).Run([&] { ClickOnPage(dialog, kDefaults); }).OK();
    ui.ExpectMessageBoxId(61560, IDYES);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_FALSE(Segment("SYS1", "SALES"));
}

TEST_F(OptionSheetTest, ApplyNowAppliesTheActivePageAndLeavesTheOthersModified)
{
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kSeparateCompile);
            ShowPage(dialog, 1);
            ClickOnPage(dialog, kSeparateCompile);
            ClickOnPage(dialog, kApplyNow);
            EXPECT_FALSE(Page(dialog, 1)->IsModified());
            EXPECT_TRUE(Page(dialog, 0)->IsModified());
            EXPECT_EQ(Record()->GetEnableOLTP(), 1);
            EXPECT_FALSE(Record()->IsUpdatedFullKESHOFF());
        })
        .Cancel();
    opened->DoModal();
    EXPECT_FALSE(Record()->IsUpdatedFullKESHOFF());
    EXPECT_EQ(Segment("SYS1", "SALES")->GetUpdatedFlag(), 1);
}

TEST_F(OptionSheetTest, APageCheckThatFailsShowsWhyStoresNothingAndKeepsTheDialogOpen)
{
    TestFlagPage::s_refusal = "Flag refused";
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] { ClickOnPage(dialog, kSeparateCompile); })
        .OK()
        .Run([&] { EXPECT_TRUE(Page(dialog, 0)->IsModified()); })
        .Cancel();
    ui.ExpectMessageBox("Cannot save option values:\nFlag refused", IDOK);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_FALSE(Record()->IsUpdated());
    EXPECT_EQ(Segment("SYS1", "SALES")->GetUpdatedFlag(), 0);
}

TEST_F(OptionSheetTest, AStartPageTheSheetDoesNotHaveOpensTheFirstPage)
{
    for (UINT start : {2U, 3U, 99U}) {
        auto opened = OpenSegment(start);
        VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] { EXPECT_EQ(dialog.GetSheet()->GetActiveIndex(), start == 2 ? 2 : 0) << start; })
            .Cancel();
        opened->DoModal();
    }
}

TEST_F(OptionSheetTest, TheSheetRefusesARecordOfAnotherClassOrNoneAndKeepsItsOwn)
{
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            VqsOptionsSheet* sheet = dialog.GetSheet();
            const PxOptionsPtr own = sheet->GetOptions();
            EXPECT_FALSE(sheet->SetOptions(Element("SYS1", "SALES", "STARTUP")->GetOptions(OptionSet("TARSKGEN"))));
            EXPECT_FALSE(sheet->SetOptions(PxOptionsPtr()));
            EXPECT_TRUE(sheet->GetOptions()->IsSameOid(own));
            EXPECT_TRUE(sheet->SetOptions(own));
        })
        .Cancel();
    opened->DoModal();
    EXPECT_EQ(MessageBoxes(), Strings{});
}

TEST_F(OptionSheetTest, ACommitThatFailsKeepsThePageModifiedAndStoresNothing)
{
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kSeparateCompile);
            PxFaultInjection::Throw("PxLink::CommitTransaction", "The disk is full.");
            ClickOnPage(dialog, kApplyNow);
            EXPECT_TRUE(Page(dialog, 0)->IsModified());
            EXPECT_TRUE(::IsWindowEnabled(PageItem(dialog, kApplyNow)));
        })
        .Cancel();
    ui.ExpectMessageBox("Cannot commit the transaction:\nThe disk is full.", IDOK);
    opened->DoModal();
    PxFaultInjection::Reset();
    EXPECT_FALSE(Record()->IsUpdatedFullKESHOFF());
    EXPECT_EQ(Segment("SYS1", "SALES")->GetUpdatedFlag(), 0);
}

TEST_F(OptionSheetTest, TheTitleNamesTheKindAndPlatformAndAnEventViewOfASegmentSaysEvent)
{
    for (BOOL eventView : {FALSE, TRUE}) {
        auto opened = OpenSegment();
        VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
        dialog.SetEventView(eventView);
        ui.ExpectDialog(kOptionsDialog)
            .Run([&] {
                CString title;
                dialog.GetWindowText(title);
                EXPECT_EQ(title, eventView ? "EVENT options for OS Tarsk" : "Business Segment options for OS Tarsk");
                CString kind;
                dialog.GetDlgItem(1064)->GetWindowText(kind);
                EXPECT_EQ(kind, "Business Segment:");
            })
            .Cancel();
        opened->DoModal();
    }
}

TEST_F(OptionSheetTest, ARefusedEditLockPutsTheControlBackAndMarksNothing)
{
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            PxFaultInjection::RefuseLock("PxLink::FutureUpdateLock", 2);
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_FALSE(Page(dialog, 0)->IsModified());
            EXPECT_FALSE(dialog.IsEditLocked());
            EXPECT_EQ(TabImage(dialog, 0), 0);
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_TRUE(dialog.IsEditLocked());
        })
        .Cancel();
    // The lock layer's own description of the refusal, which meets the link, locked before
    // its record.
    ui.ExpectMessageBox("Cannot lock SALES business segment as it is currently locked by another user.\nPlease try again "
                        "after some time.",
                        IDOK);
    opened->DoModal();
    PxFaultInjection::Reset();
    EXPECT_FALSE(Record()->IsUpdated());
}

namespace {

// The dialog of this process and another process on a sample of their own, a file or a
// database of the suite's server; the other process starts before this one opens its
// session there and runs its steps as the test says, or as this one's lock waits.
struct OptionSheetTwoProcessTest : OptionSheetTest, ::testing::WithParamInterface<bool> {
    std::string repository;
    std::unique_ptr<vqtest::ChildProcess> other;
    static inline std::function<void()> s_onLockWait;

    void StartProcesses(const std::vector<std::function<void()>>& steps)
    {
        app.CloseSession();
        repository = vqtest::NewSample(GetParam(), sample.Directory().File("shared.vqr"));
        other = std::make_unique<vqtest::ChildProcess>(steps);
        ASSERT_TRUE(other->WaitReady());
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        app.GetLink()->PxSetRetryFunction(&OnLockWait);
        ClearPaintedColours();
    }

    void TearDown() override
    {
        s_onLockWait = nullptr;
        OptionSheetTest::TearDown();
        other.reset();
    }

    // The lock-progress box is cancelled once it shows, as the user's click does; `waited` is set
    // at the first wait.
    static void CancelTheBoxOnceShown(bool& waited)
    {
        s_onLockWait = [&waited] {
            waited = true;
            VqsLockThread* thread = VqsLockManager::GetInstance()->FindThreadOfLink(VqsGetApp()->GetLink());
            const HWND box = thread ? thread->GetProgressDlg().m_hWnd : nullptr;
            if (box && ::IsWindowVisible(box) && !::IsIconic(box))
                ::PostMessage(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            else
                CancelTheBoxOnceShown(waited);
        };
    }

    static int OnLockWait(PxLockErrorInfo& info)
    {
        constexpr int kHeldByAnother = 3;
        if (info.GetErrorCode() == kHeldByAnother && s_onLockWait)
            std::exchange(s_onLockWait, nullptr)();
        return VqsLockRetryCallback(info);
    }

    // The other process's link, which lives until the process ends, and its view of SYS1.
    PxVQLink& OthersLink() const
    {
        static PxVQLink* link = nullptr;
        if (!link) {
            link = new PxVQLink;
            link->AttachSession(repository.c_str(), "OTHER/dev", nullptr);
        }
        return *link;
    }

    PxVQCurConfigPtr OthersConfig() const { return OthersLink().GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig(); }
    PxVQBSSoftLinkPtr OthersSales() const { return OthersConfig()->GetBSSoftLink("SALES"); }
    PxOptionsPtr OthersRecord(const char* optionSet) const
    {
        return OthersSales()->GetOptions(OthersConfig()->GetOptionSet(optionSet));
    }

    // What another user's step takes, or throws.
    static void LockForUpdate(const PxVQObjectPtr& object)
    {
        if (!object->FutureUpdateLock().Succeeded())
            throw std::runtime_error("the other process waits");
    }
    static void LockForWrite(const PxVQObjectPtr& object)
    {
        if (!object->WriteLock(0).Succeeded())
            throw std::runtime_error("the other process waits");
    }
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

// A dialog only opened holds nothing, though an automatic profile's page shows its expected
// number as it opens: the other process's own first change on the record and its link is
// granted at once and stored.
TEST_P(OptionSheetTwoProcessTest, AnOpenedDialogLetsAnotherProcessTakeAndChangeTheRecord)
{
    StartProcesses({[] {},
                    [this] {
                        const PxVQElementSoftLinkPtr profile = OthersSales()->GetElementSoftLink("CUSTBYNAME");
                        const PxVQObjectPtr record(profile->GetOptions(OthersConfig()->GetOptionSet("NTGEN")));
                        LockForUpdate(profile);
                        LockForUpdate(record);
                        OthersLink().BeginTransaction();
                        PxProfileOptionsPtr(record)->SetExpectedOrVolume(500);
                        OthersLink().CommitTransaction();
                        record->UnLock();
                        profile->UnLock();
                    }});
    OpenedOptions opened(Element("SYS1", "SALES", "CUSTBYNAME"), OptionSet("NTGEN"));
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            EXPECT_TRUE(other->RunNextStep());
            EXPECT_FALSE(opened.Dialog().IsEditLocked());
        })
        .Cancel();
    opened.DoModal();
    const PxProfileOptionsPtr record(Element("SYS1", "SALES", "CUSTBYNAME")->GetOptions(OptionSet("NTGEN")));
    record->Refresh();
    EXPECT_EQ(record->GetExpectedOrVolume(), 500);
}

// The other process writes an element's record as its own steps do, holding the segment and
// the element link first. This dialog's first change waits for the link holding nothing, so the
// other process gets the record at once; the change then shows what it stored.
TEST_P(OptionSheetTwoProcessTest, AFirstChangeWaitingForTheLinkHoldsNotItsRecord)
{
    StartProcesses({[] {},
                    [this] {
                        LockForWrite(OthersSales());
                        LockForWrite(OthersSales()->GetElementSoftLink("STARTUP"));
                    },
                    [this] {
                        const PxVQObjectPtr record(OthersSales()->GetElementSoftLink("STARTUP")->GetOptions(
                            OthersConfig()->GetOptionSet("TARSKGEN")));
                        const bool granted = record->WriteLock(0).Succeeded();
                        if (granted) {
                            OthersLink().BeginTransaction();
                            PxTarskGLGOptionsPtr(record)->SetSeparateCompile(1);
                            OthersLink().CommitTransaction();
                            record->UnLock();
                        }
                        OthersSales()->GetElementSoftLink("STARTUP")->UnLock();
                        OthersSales()->UnLock();
                        if (!granted)
                            throw std::runtime_error("the record is held");
                    }});
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    bool stored = false;
    ui.WheneverDialog(kLockProgressDialog);
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ASSERT_TRUE(other->RunNextStep());
            s_onLockWait = [&] { stored = other->RunNextStep(); };
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(IsCheckedOnPage(dialog, kSeparateCompile));
            EXPECT_FALSE(dialog.GetSheet()->GetOptionPage(0)->IsModified());
        })
        .Cancel();
    ui.ExpectMessageBoxId(61747, IDOK);
    opened.DoModal();
    EXPECT_TRUE(stored);
}

// The other process reads the element link, as its steps do before they write the record. OK's
// write lock waits for the link holding nothing below it, so the other process stores the record
// meanwhile; OK then finds the record changed, says so and shows what the other process stored,
// and stores nothing of its own.
TEST_P(OptionSheetTwoProcessTest, AnOKWaitingForTheLinkHoldsNotItsRecordAndShowsWhatWasStoredMeanwhile)
{
    StartProcesses({[] {},
                    [this] {
                        if (!OthersSales()->GetElementSoftLink("STARTUP")->ReadLock().Succeeded())
                            throw std::runtime_error("the other process waits");
                    },
                    [this] {
                        const PxVQObjectPtr record(OthersSales()->GetElementSoftLink("STARTUP")->GetOptions(
                            OthersConfig()->GetOptionSet("TARSKGEN")));
                        const bool granted = record->WriteLock(0).Succeeded();
                        if (granted) {
                            OthersLink().BeginTransaction();
                            PxTarskGLGOptionsPtr(record)->SetGLGSOMName("OTHERS");
                            OthersLink().CommitTransaction();
                            record->UnLock();
                        }
                        OthersSales()->GetElementSoftLink("STARTUP")->UnLock();
                        if (!granted)
                            throw std::runtime_error("the record is held");
                    }});
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    bool stored = false;
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kSeparateCompile);
            ASSERT_TRUE(other->RunNextStep());
            s_onLockWait = [&] { stored = other->RunNextStep(); };
        })
        .OK()
        .Run([&] {
            EXPECT_FALSE(IsCheckedOnPage(dialog, kSeparateCompile));
            CString module;
            ::GetWindowText(PageItem(dialog, kObjectModule), module.GetBuffer(64), 64);
            module.ReleaseBuffer();
            EXPECT_EQ(module, "OTHERS");
        })
        .Cancel();
    ui.ExpectMessageBoxId(61747, IDOK);
    EXPECT_EQ(opened.DoModal(), IDCANCEL);
    EXPECT_TRUE(stored);
    const auto options = Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSKGEN");
    options->Refresh();
    EXPECT_EQ(options->GetSeparateCompile(), 0);
    EXPECT_EQ(options->GetGLGSOMName(), "OTHERS");
}

// Yes to the removal of obsolete options waits while the other process holds the configuration
// for its own step; that change, stored meanwhile in another option set, keeps the segment: the
// dialog says the contents changed and shows them, and nothing is removed.
TEST_P(OptionSheetTwoProcessTest, ARemovalThatWaitedFindsTheOtherProcesssNewOptionsAndKeepsTheLink)
{
    StartProcesses({[this] { LockForUpdate(OthersConfig()); },
                    [this] {
                        OthersLink().BeginTransaction();
                        PxBSegOptionsPtr(OthersRecord("NTGEN"))->SetFullKESHOFF(1);
                        OthersLink().CommitTransaction();
                        OthersConfig()->UnLock();
                    }});
    StoreBeforehand(1, -1);
    MarkSegmentUnused();
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    bool letGo = false;
    s_onLockWait = [&] { letGo = other->RunNextStep(); };
    ui.WheneverDialog(kLockProgressDialog);
    ui.ExpectDialog(kOptionsDialog).Run([&] { ClickOnPage(dialog, kDefaults); }).OK().Cancel();
    ui.ExpectMessageBoxId(61560, IDYES);
    ui.ExpectMessageBoxId(61747, IDOK);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_TRUE(letGo);
    ASSERT_TRUE(Segment("SYS1", "SALES"));
    EXPECT_EQ(Record()->GetFullKESHOFF(), 1);
    const PxBSegOptionsPtr others(Segment("SYS1", "SALES")->GetOptions(OptionSet("NTGEN")));
    others->Refresh();
    EXPECT_EQ(others->GetFullKESHOFF(), 1);
}

// The other process writes the option set, which ranks between the segment's link and its
// record: the first change's edit lock waits for it holding no record, and goes on once the
// other process lets go.
TEST_P(OptionSheetTwoProcessTest, TheFirstChangeWaitsForTheOptionSetHoldingNoRecord)
{
    const auto optionSet = [this] { return PxVQObjectPtr(OthersConfig()->GetOptionSet("TARSKGEN")); };
    StartProcesses({[] {}, [=] { LockForWrite(optionSet()); }, [=] { optionSet()->UnLock(); }});
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    bool letGo = false;
    ui.WheneverDialog(kLockProgressDialog);
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ASSERT_TRUE(other->RunNextStep());
            s_onLockWait = [&] { letGo = other->RunNextStep(); };
            ClickOnPage(dialog, kSeparateCompile);
            EXPECT_TRUE(dialog.IsEditLocked());
        })
        .Cancel();
    opened->DoModal();
    EXPECT_TRUE(letGo);
}

// The other process writes one of the segment's element links, which rank between the segment's
// link and its option set. OK on the obsolete segment's options returned to their defaults waits
// for it in a locking period holding neither the option set nor a record, and once the other
// process lets go asks and removes the segment.
TEST_P(OptionSheetTwoProcessTest, AnObsoleteSegmentsDefaultsWaitForItsElementLinkHoldingNoRecord)
{
    const auto element = [this] { return PxVQObjectPtr(OthersSales()->GetElementSoftLink("STARTUP")); };
    StartProcesses({[] {}, [=] { LockForWrite(element()); }, [=] { element()->UnLock(); }});
    StoreBeforehand(1, -1);
    MarkSegmentUnused();
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    bool letGo = false;
    bool waitShown = false;
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kDefaults);
            ASSERT_TRUE(other->RunNextStep());
            s_onLockWait = [&] {
                VqsLockThread* thread = VqsLockManager::GetInstance()->FindThreadOfLink(app.GetLink());
                waitShown = thread && thread->GetProgressDlg().IsInPeriod();
                letGo = other->RunNextStep();
            };
        })
        .OK();
    ui.ExpectMessageBoxId(61560, IDYES);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    EXPECT_TRUE(letGo);
    EXPECT_TRUE(waitShown);
    EXPECT_FALSE(Segment("SYS1", "SALES"));
}

// The other process reads STARTUP's record. OK's raise to write waits for it with the box up, and
// the user cancels the box with the dialog left open: the apply is undone kind by kind, so the
// dialog holds no write lock, and another user reads the segment's link, STARTUP's link and its
// record at once.
TEST_P(OptionSheetTwoProcessTest, AnOKWhoseWaitIsCancelledHoldsNoWriteAndAnotherUserReadsAtOnce)
{
    const auto record = [this] {
        return PxVQObjectPtr(OthersSales()->GetElementSoftLink("STARTUP")->GetOptions(OthersConfig()->GetOptionSet("TARSKGEN")));
    };
    // The user leaves the box alone until it shows, then cancels it (CancelTheBoxOnceShown); its
    // script is the one standing as the session's lock thread makes it.
    vqtest::ScriptedUiDriver::WindowScript& box = ui.WheneverDialog(kLockProgressDialog);
    for (int turn = 0; turn < 100; ++turn)
        box.Wait();
    StartProcesses({[] {},
                    [=] {
                        if (!record()->ReadLock().Succeeded())
                            throw std::runtime_error("the other process waits");
                    },
                    [=] { record()->UnLock(); }});
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    int writes = -1;
    std::vector<std::string> refused{"not asked"};
    bool waited = false;
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kSeparateCompile);
            ASSERT_TRUE(other->RunNextStep());
            CancelTheBoxOnceShown(waited);
        })
        .OK()
        .Run([&] {
            writes = vqtest::SessionWriteLocks(repository, app.GetLink()->GetProcess()->GetSessionId());
            PxVQLink reader;
            reader.AttachSession(repository.c_str(), "reader/dev", nullptr);
            const PxVQBSSoftLinkPtr sales =
                reader.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
            const PxVQElementSoftLinkPtr startup = sales->GetElementSoftLink("STARTUP");
            refused.clear();
            for (const auto& [name, object] : std::vector<std::pair<std::string, PxVQObjectPtr>>{
                     {"SALES", PxVQObjectPtr(sales)},
                     {"STARTUP", PxVQObjectPtr(startup)},
                     {"its record",
                      PxVQObjectPtr(startup->GetOptions(
                          reader.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("TARSKGEN")))}}) {
                if (object->ReadLock())
                    object->UnLock();
                else
                    refused.push_back(name);
            }
        })
        .Cancel();
    opened.DoModal();
    EXPECT_TRUE(waited) << "OK waited for the other process's read";
    EXPECT_EQ(writes, 0) << "write locks held once the wait was cancelled, the dialog open";
    EXPECT_EQ(refused, std::vector<std::string>{}) << "another user's reads refused";
    EXPECT_TRUE(other->RunNextStep());
}

// OK on the obsolete segment's options returned to their defaults gives back its locks to take
// them again from the link down; the other process stores the record in that gap, OK's relock is
// refused, and while its box is up another view of this session reads the record afresh. The
// failed OK records nothing as the dialog's own: the next OK says the contents changed, shows
// them, and neither resets nor removes what the other process stored.
TEST_P(OptionSheetTwoProcessTest, AChangeStoredWhileARefusedOKHeldNothingIsShownAtTheNextOK)
{
    const auto element = [this] { return PxVQObjectPtr(OthersSales()->GetElementSoftLink("STARTUP")); };
    StartProcesses({[] {}, [=] { LockForWrite(element()); },
                    [this] {
                        const PxVQObjectPtr record(OthersRecord("TARSKGEN"));
                        LockForWrite(record);
                        OthersLink().BeginTransaction();
                        PxTarskBSegOptionsPtr(record)->SetPCEcap(7);
                        OthersLink().CommitTransaction();
                        record->UnLock();
                    },
                    [=] { element()->UnLock(); }});
    StoreBeforehand(1, -1);
    MarkSegmentUnused();
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    bool stored = false;
    bool letGo = false;
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ClickOnPage(dialog, kDefaults);
            ASSERT_TRUE(other->RunNextStep());
            s_onLockWait = [&] {
                stored = other->RunNextStep();
                PxFaultInjection::RefuseLock("*", PxLockRefused);
            };
        })
        .OK()
        .Run([&] { letGo = other->RunNextStep(); })
        .OK()
        .Run([&] { EXPECT_FALSE(Page(dialog, 0)->IsModified()); })
        .Cancel();
    ui.ExpectMessageBox("Cannot lock STARTUP of SALES as it is currently locked by another user.\nPlease try again "
                        "after some time.",
                        IDOK)
        .WhileShown([&] { Record(); });
    ui.ExpectMessageBoxId(61747, IDOK);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    PxFaultInjection::Reset();
    EXPECT_TRUE(stored);
    EXPECT_TRUE(letGo);
    ASSERT_TRUE(Segment("SYS1", "SALES"));
    EXPECT_EQ(Record()->GetPCEcap(), 7);
    EXPECT_EQ(Record()->GetFullKESHOFF(), 1);
}

// The other process takes another element link of the segment for write just as the removal of
// an obsolete element's link starts to lock its path, which holds the element's records: the
// removal waits for that element link holding nothing, and removes the element's link once the
// other process lets go.
TEST_P(OptionSheetTwoProcessTest, TheRemovalOfAnObsoleteElementWaitsForAnotherElementLinkHoldingNoRecord)
{
    const auto sibling = [this] { return PxVQObjectPtr(OthersSales()->GetElementSoftLink("CALCTAX")); };
    StartProcesses({[] {}, [=] { LockForWrite(sibling()); }, [=] { sibling()->UnLock(); }});
    Commit(*app.GetLink(), [&] {
        Options<PxTarskGLGOptionsPtr>("STARTUP", "TARSKGEN")->SetSeparateCompile(1);
        Element("SYS1", "SALES", "STARTUP")->SetUpdatedFlag(1);
        Element("SYS1", "SALES", "STARTUP")->SetUnusedMark(1);
    });
    OpenedOptions opened(Element("SYS1", "SALES", "STARTUP"), OptionSet("TARSKGEN"));
    VqsSoftLinkOptionsDlg& dialog = opened.Dialog();
    bool taken = false;
    bool letGo = false;
    ui.ExpectDialog(kOptionsDialog).Run([&] { ClickOnPage(dialog, kDefaults); }).OK();
    ui.ExpectMessageBoxId(61560, IDYES).WhileShown([&] {
        PxFaultInjection::Run("PxVQObject::WriteLock", [&] { taken = other->RunNextStep(); });
        s_onLockWait = [&] { letGo = other->RunNextStep(); };
    });
    EXPECT_EQ(opened.DoModal(), IDCANCEL);
    PxFaultInjection::Reset();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(letGo);
    EXPECT_FALSE(Element("SYS1", "SALES", "STARTUP"));
}

// The other process deletes the segment and then, as a Delete whose model still shows it does,
// takes its link again while this dialog's first change locks the option set. The first change
// found the link gone and says so, as it tells its record gone; it locks nothing below a link it does not hold, so it never
// waits for the link holding the option set.
TEST_P(OptionSheetTwoProcessTest, AFirstChangeOnASegmentAnotherUserDeletedTellsItAndLocksNothingBelow)
{
    auto deleted = std::make_shared<PxVQObjectPtr>();
    const auto lockDeleted = [this, deleted](bool lock) {
        PxTypedList<PxVQObjectPtr> objects;
        objects.AddTail(*deleted);
        const PxLockErrorInfo result = lock ? OthersLink().FutureUpdateLock(objects) : OthersLink().UnLock(objects);
        if (!result.Succeeded())
            throw std::runtime_error("the other process waits");
    };
    StartProcesses({[] {},
                    [this, deleted] {
                        *deleted = PxVQObjectPtr(OthersSales());
                        LockForWrite(*deleted);
                        Commit(OthersLink(), [&] { (*deleted)->RecursiveDeleteObject(); });
                        (*deleted)->UnLock();
                    },
                    [=] { lockDeleted(true); }, [=] { lockDeleted(false); }});
    auto opened = OpenSegment();
    VqsSoftLinkOptionsDlg& dialog = opened->Dialog();
    ui.ExpectDialog(kOptionsDialog)
        .Run([&] {
            ASSERT_TRUE(other->RunNextStep());
            PxFaultInjection::Run("PxLink::LongReadLock", [&] { other->RunNextStep(); });
            s_onLockWait = [&] { other->RunNextStep(); };
            ClickOnPage(dialog, kSeparateCompile);
        })
        .Wait();
    ui.ExpectMessageBox("Environmental options item has been deleted.\nRefresh the view and open the dialog again.",
                        IDOK);
    EXPECT_EQ(opened->DoModal(), IDCANCEL);
    PxFaultInjection::Reset();
    EXPECT_FALSE(dialog.IsEditLocked());
}

INSTANTIATE_TEST_SUITE_P(Stores, OptionSheetTwoProcessTest, ::testing::Bool(), StoreName);
