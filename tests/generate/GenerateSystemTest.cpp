#include "../sysview/SysViewTestSupport.h"
#include "RecoveryTestSupport.h"

#include "generate/VqsGenerateCommands.h"
#include "generate/VqsSynchEvent.h"
#include "generate/VqsSynchOptionsDlg.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxProcess.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxTesting.h"
#include "serialize/SerializeTesting.h"
#include "support/BusyFile.h"
#include "support/ScriptedUiDriver.h"
#include "vqclient/VqcTesting.h"
#include "win/Clock.h"
#include "win/PrivateProfile.h"
#include "win/Window.h"
#include "win/CComboBox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Dialog template ids matched by the scripted driver as each dialog opens; the int constants after
// them are control ids inside the Generate System dialog.
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_SYNCH_OPTIONS = 158;
constexpr UINT IDD_SELECT_SESSION = 294;
constexpr int kGenSetCombo = 1021;
constexpr int kHostCombo = 1790;
constexpr int kGenerateReports = 1789;
// A start the client refuses while nothing in the repository says why.
constexpr char kNotStarted[] = "Cannot proceed with generation:\nThe generation client did not start the generation.";

// Members build in declaration order, so clock exists before scopedClock installs it and outlives
// it at destruction; log is a file inside the base fixture's dir.
struct GenerateSystemTest : SysViewTest {
    vqtest::ScriptedUiDriver ui;
    vqclock::ManualClock clock;
    vqclock::ScopedClock scopedClock{clock};
    std::string log = dir.File("generate.log");

    void SetUp() override
    {
        // A sleep in the code under test moves the manual clock instead of waiting, so retries and
        // timeouts finish at once.
        clock.SetSleepMovesClock(true);
        // The client and serializer layers are reset before the base SetUp opens the frame, so
        // nothing recorded by an earlier test is seen here.
        vqclient::Reset();
        vqclient::SetGenerationLog(log);
        vqserialize::Reset();
        // Dialog 105 may open any number of times while the base fixture sets up, without counting
        // as an expected step.
        ui.WheneverDialog(105);
        SysViewTest::SetUp();
        OpenFrame();
        Select({"Sample system 1"});
    }

    void TearDown() override
    {
        // Closing the frame and session may open dialog 105 again, so it is allowed before the
        // base teardown runs.
        ui.WheneverDialog(105);
        SysViewTest::TearDown();
        // The log path is cleared once the base teardown has run, so later tests do not write into
        // this test's directory.
        vqclient::SetGenerationLog("");
    }

    // Looks the set up afresh on each call, so its lock state is read as it stands now.
    PxVQGenSetPtr GenSet(const char* name)
    {
        return PxVQGenSetPtr(System("SYS1")->GetCurConfig()->GetOptionSet(name));
    }

    // Whether another user may take the generate set for write now, as its options' OK does.
    bool OtherCanWrite(const char* name) const
    {
        // A second link signed on as XYZ/dev to the same sample stands for another user.
        PxVQLink other;
        other.AttachSession(sample.Path().c_str(), "XYZ/dev", nullptr);
        const PxVQObjectPtr genSet(other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(name));
        // A write lock with no wait succeeds only when no lock of the first user still stands on
        // the set.
        return genSet->WriteLock(0).Succeeded();
    }

    // The text a control of the open "Generate System" dialog shows.
    static std::string Shown(int id)
    {
        // The dialog is found by its title on each call, so this works only while it is open, that
        // is inside a Run step.
        HWND combo = GetDlgItem(FindWindowEx(nullptr, nullptr, nullptr, "Generate System"), id);
        // CB_GETCURSEL returns a negative value when nothing is selected; the text then stays
        // empty, and entries are read into 64 bytes.
        const LRESULT index = SendMessage(combo, CB_GETCURSEL, 0, 0);
        char text[64] = {};
        if (index >= 0)
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }

    static bool Enabled(int id)
    {
        // Uses the same title lookup as Shown, so it too needs the dialog open.
        return IsWindowEnabled(GetDlgItem(FindWindowEx(nullptr, nullptr, nullptr, "Generate System"), id));
    }
};

} // namespace

TEST_F(GenerateSystemTest, TheUserGeneratesTheSystemWithTheGenerateSetOfTheFrame)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("UNIXGEN")));
    ui.ExpectDialog(IDD_GENERATE).OK();
    VqsGenerateSystem(*view);
    ui.Verify();

    const Strings requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The first 62 characters cover the generation number, kind, set, host and the word segment;
    // what follows is not compared.
    EXPECT_EQ(requests[0].substr(0, 62), "generation 1: kind 2 genset \"UNIXGEN\" host \"UNIXHOST\" segment ");
    EXPECT_EQ(vqclient::FrameWindowOf(1), frame->m_hWnd) << "progress goes to the frame that asked";
    EXPECT_TRUE(GenSet("UNIXGEN")->GetPersistentLock()) << "the generate set stays locked for a restart";
}

TEST_F(GenerateSystemTest, AStartTheClientRefusesLeavesNothingLockedAndSaysSo)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    // The next start is refused by the client, so a box with kNotStarted is expected after the
    // dialog's OK.
    vqclient::FailNextStart();
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox(kNotStarted, IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_TRUE(vqclient::Requests().empty());
    EXPECT_FALSE(GenSet("NTGEN")->GetPersistentLock());
    EXPECT_FALSE(GenSet("NTGEN")->IsLocked());
}

TEST_F(GenerateSystemTest, TheDialogOffersTheHostsOfTheChosenSetsHostType)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("QSRGEN")));
    ui.ExpectDialog(IDD_GENERATE)
        .Run([&] {
            EXPECT_EQ(Shown(kHostCombo), "QSRHOST") << "the frame's option set is preselected";
            EXPECT_TRUE(Enabled(kGenerateReports)) << "the configuration holds report links";
        })
        .Select(kGenSetCombo, 2)
        .Run([&] { EXPECT_EQ(Shown(kHostCombo), "TARSKHOST"); })
        .Cancel();
    VqsGenerateSystem(*view);
    ui.Verify();
    EXPECT_TRUE(vqclient::Requests().empty());
}

TEST_F(GenerateSystemTest, ASynchronisationEventHeldElsewhereEndsTheCommandInsteadOfHangingIt)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    VqsSynchEventHold other;
    // This hold already owns the event, so the command cannot get it.
    ASSERT_TRUE(other.Acquire());
    const DWORD timeout = VqsSynchEventHold::GetTimeout();
    // A zero timeout makes the command's wait fail at once instead of blocking; the old value is
    // put back right after the command for the tests that follow.
    VqsSynchEventHold::SetTimeout(0);
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBoxId(61520, IDOK);
    VqsGenerateSystem(*view);
    VqsSynchEventHold::SetTimeout(timeout);
    ui.Verify();
    EXPECT_TRUE(vqclient::Requests().empty());
}

TEST_F(GenerateSystemTest, ExtractWritesTheSystemOnlyWhenTheSerializerOpens)
{
    // Only the open is recorded when it fails; Reset then clears the record before the second run.
    vqserialize::FailNextOpen();
    VqsExtractSystem(*view);
    EXPECT_EQ(vqserialize::Calls(), (Strings{"VQSSerializeOpen"}));

    vqserialize::Reset();
    VqsExtractSystem(*view);
    EXPECT_EQ(vqserialize::Calls(),
              (Strings{"VQSSerializeOpen", "VQSSetParentWindow", "VQSExtractSystem SYS1", "VQSSerializeClose"}));
}

TEST_F(GenerateSystemTest, AnExtractToAFullDeviceIsReportedAsFailed)
{
    setenv("VQ_EXTRACT_DIR", dir.Path().c_str(), 1);
    // Writes to /dev/full fail with ENOSPC, so the extract file cannot be written while the
    // serializer calls still all happen.
    std::filesystem::create_symlink("/dev/full", dir.File("SYS1.vqx"));
    ui.ExpectMessageBox("Cannot write the extract " + dir.File("SYS1.vqx") + ": No space left on device.", IDOK);
    VqsExtractSystem(*view);
    unsetenv("VQ_EXTRACT_DIR");
    ui.Verify();
    EXPECT_EQ(vqserialize::Calls(),
              (Strings{"VQSSerializeOpen", "VQSSetParentWindow", "VQSExtractSystem SYS1", "VQSSerializeClose"}));
}

TEST_F(GenerateSystemTest, InteractiveSynchronisationIsStoredAsNoAutomaticSynchronisationOnly)
{
    // Remove Old Options starts as Y; the first run clicks 1054 and OKs, and the second clicks
    // 1053 but cancels, so its change must not be stored.
    WritePrivateProfileStringA("systems", "Remove Old Options", "Y", ini.c_str());
    ui.ExpectDialog(IDD_SYNCH_OPTIONS).Click(1054).OK();
    VqsRunSynchOptions(frame);
    ui.ExpectDialog(IDD_SYNCH_OPTIONS).Click(1053).Cancel();
    VqsRunSynchOptions(frame);
    ui.Verify();
    EXPECT_EQ(Setting("Auto Synchronize"), "N");
    EXPECT_EQ(Setting("Remove Old Options"), "Y");
}

TEST_F(GenerateSystemTest, AGenerateSetThatCannotBeLockedAfterTheStartCancelsTheGeneration)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    // The persistent lock taken after the client started throws, so the generation must be
    // cancelled in the client log.
    PxFaultInjection::Throw("PxVQObject::PersistentLock");
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox("Cannot proceed with generation:\nInjected repository failure", IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();
    PxFaultInjection::Reset();

    std::ifstream written(log);
    std::string line;
    std::vector<std::string> lines;
    // Only the first 20 characters of each log line are compared.
    while (std::getline(written, line))
        lines.push_back(line.substr(0, 20));
    EXPECT_EQ(lines, (Strings{"generation 1: kind 2", "cancel 1: Syncronisa"}));
    EXPECT_TRUE(OtherCanWrite("NTGEN")) << "the future-update locks went with the command";
}

// The start's future-update locks are granted, and the start of the generation then fails
// on a read (its connection lost): one box, and neither the generate set nor its options
// stay locked.
TEST_F(GenerateSystemTest, AStartWhoseReadFailsAfterItsLocksLeavesNothingLocked)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    // Once the future-update lock has been granted, the next string-property read is armed to
    // throw, so the failure falls after the locks.
    PxFaultInjection::Run("PxLink::FutureUpdateLock", [] {
        PxFaultInjection::Throw("PxObject::GetStringProperty", "The connection to the server was lost.");
    });
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox("Cannot proceed with generation:\nThe connection to the server was lost.", IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();
    PxFaultInjection::Reset();

    EXPECT_TRUE(vqclient::Requests().empty());
    EXPECT_TRUE(OtherCanWrite("NTGEN"));
    EXPECT_FALSE(GenSet("NTGEN")->GetPersistentLock());
}

TEST_F(GenerateSystemTest, SynchronizeSaysWhatItDoesAndKeepsNoLockAfterwards)
{
    // Host lines are cleared first, so the count below sees only this command's lines.
    frametest::HostLines().clear();
    VqsSynchronizeConfig(*view);
    ui.Verify();
    Strings shown;
    for (const std::string& line : frametest::HostLines()) {
        if (line.find("Synchronising system configuration...") != std::string::npos)
            shown.push_back(line);
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(GenSet("NTGEN")->IsLocked());
    EXPECT_FALSE(System("SYS1")->GetCurConfig()->IsLocked());
}

TEST_F(GenerateSystemTest, WithAnUnfinishedGenerationTheUserIsOfferedItsStatusFirst)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    // The recovery record is committed in its own transaction so the command finds an unfinished
    // generation of NTGEN.
    app.GetLink()->BeginTransaction();
    System("SYS1")->CreateRecoveryInfo(PxVQOptionSetPtr(GenSet("NTGEN")));
    app.GetLink()->CommitTransaction();

    // Yes to box 61919 leads to the session dialog; the second run answers No and gets the
    // Generate dialog instead.
    ui.ExpectMessageBoxId(61919, IDYES);
    ui.ExpectDialog(IDD_SELECT_SESSION).Cancel();
    VqsGenerateSystem(*view);
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).Cancel();
    VqsGenerateSystem(*view);
    ui.Verify();
    EXPECT_TRUE(vqclient::Requests().empty());
}

namespace {

// An interrupted generation of NTGEN by the user of `link`: its recovery record, stopped while
// it generated files, and the persistent lock it placed on the generate set, which the record
// names.
PxVQRecoveryInfoPtr InterruptedGeneration(PxVQLink& link)
{
    // Looked up through the given link, so the record and hold belong to that link's user.
    PxVQSystemPtr system = link.GetLVQEnterprise()->GetSystem("SYS1");
    PxVQOptionSetPtr genSet = system->GetCurConfig()->GetOptionSet("NTGEN");
    link.BeginTransaction();
    const PxVQRecoveryInfoPtr session = system->CreateRecoveryInfo(genSet);
    session->setGenerateType(2);
    // State 6 is set with kind 2 and the link process's user code, then committed before the hold
    // is placed.
    session->SetCurrentState(6);
    session->SetUserId(link.GetProcess()->GetUserCode());
    link.CommitTransaction();
    // The hold is placed after the commit and names the committed record.
    PlaceHoldNamedBy(session, genSet);
    return session;
}

} // namespace

// The sample's SALES carries another user's shared design lock, which holds nothing.
TEST_F(GenerateSystemTest, DecliningTheRestartOfItsOwnGenerationTheUserGeneratesAfreshAndItsLockIsTakenOver)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    InterruptedGeneration(*app.GetLink());
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).OK();
    VqsGenerateSystem(*view);
    ui.Verify();

    const Strings requests = vqclient::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, 35), "generation 1: kind 2 genset \"NTGEN\"");
    // A count of 1 shows that the fresh generation took the old hold over instead of adding a
    // second.
    EXPECT_EQ(GenSet("NTGEN")->GetIntProperty("persistentLockCount"), 1) << "one generation holds the set";
    EXPECT_FALSE(GenSet("NTGEN")->IsLocked());
}

TEST_F(GenerateSystemTest, AnotherUsersInterruptedGenerationStillRefusesAFreshOne)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    PxVQLink other;
    other.AttachSession(sample.Path().c_str(), "XYZ/dev", nullptr);
    InterruptedGeneration(other);
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).OK();
    // Another user's record still blocks the start after the offer is declined, and the set's lock
    // stays XYZ/dev's with one hold.
    ui.ExpectMessageBoxId(61874, IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_TRUE(vqclient::Requests().empty());
    const PxPersistentLockPtr lock = GenSet("NTGEN")->GetPersistentLock();
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->GetUserCode(), "XYZ/dev");
    EXPECT_EQ(lock->GetLockCount(), 1);
}

TEST_F(GenerateSystemTest, ASessionOpenInAnotherUsersSelectSessionIsNotOfferedForARestart)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    PxVQLink other;
    other.AttachSession(sample.Path().c_str(), "XYZ/dev", nullptr);
    InterruptedGeneration(other);
    const PxVQSystemPtr seen = other.GetLVQEnterprise()->GetSystem("SYS1");
    // While the other user holds a long read lock on the record, no box 61919 is expected: the
    // Generate dialog opens first.
    ASSERT_TRUE(seen->GetRecoveryInfo(seen->GetCurConfig()->GetOptionSet("NTGEN"))->LongReadLock().Succeeded());
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBoxId(61874, IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_TRUE(vqclient::Requests().empty());
}

TEST_F(GenerateSystemTest, AFreshGenerationTheClientRefusesLeavesTheInterruptedGenerationItsLock)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    InterruptedGeneration(*app.GetLink());
    vqclient::FailNextStart();
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox(kNotStarted, IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    // The refused start leaves the interrupted generation's single hold in place.
    EXPECT_EQ(GenSet("NTGEN")->GetIntProperty("persistentLockCount"), 1);
    EXPECT_FALSE(GenSet("NTGEN")->IsLocked());
}

// The fresh generation takes the interrupted one's lock over with no moment between in which
// another user's Lock of the set is granted.
TEST_F(GenerateSystemTest, TakingTheInterruptedGenerationsLockOverTheStartLeavesAnotherUsersLockNoMoment)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    InterruptedGeneration(*app.GetLink());
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).OK();
    // Each future-update lock call of the command tries another user's lock of NTGEN; asked counts
    // the tries and granted the successes.
    LockOfNtGenAtEachCall other(sample.Path(), "PxLink::FutureUpdateLock");
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_GT(other.asked, 0);
    EXPECT_EQ(other.granted, 0);
    EXPECT_EQ(vqclient::Requests().size(), 1u);
}

TEST_F(GenerateSystemTest, WhileTheUsersGenerationRunsASecondOneOfTheSameSetIsRefusedBeforeAnyDialog)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    ui.ExpectDialog(IDD_GENERATE).OK();
    // No finished event is played, so the first generation is still running when the second
    // command starts.
    VqsGenerateSystem(*view);
    // The second run expects only box 61874, with no dialog before it.
    ui.ExpectMessageBoxId(61874, IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_EQ(vqclient::Requests().size(), 1u);
    EXPECT_EQ(GenSet("NTGEN")->GetIntProperty("persistentLockCount"), 1);
    EXPECT_FALSE(GenSet("NTGEN")->IsLocked());
}

// Her own manual Lock of the set refuses her Generate System as any lock does at that step.
TEST_F(GenerateSystemTest, ASetTheUserLockedHerselfRefusesHerGenerateSystemWithTheLockedText)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    // Her own manual persistent lock, with a count of 1, is taken before the command.
    ASSERT_TRUE(GenSet("NTGEN")->PersistentLock(1).Succeeded());
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox("Cannot generate the System:\nOption Set is locked by another user.", IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_TRUE(vqclient::Requests().empty());
}

TEST_F(GenerateSystemTest, ALockStoreBusyPastItsTimeoutStopsNoGenerationAndItsEndFreesTheSet)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    ui.ExpectDialog(IDD_GENERATE).OK();
    VqsGenerateSystem(*view);
    ui.Verify();

    // Another process keeps the lock file in a long transaction: every claim check stays busy.
    PxTesting::SetBusyTimeout(*app.GetLink(), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((sample.Path() + "-locks").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_busy_timeout(other, vqtest::kBusyFileWaitMilliseconds), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock of the lock file and keeps it until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The progress event is played while the lock store is busy.
    const vqclient::Played working = vqclient::PlayProgress(1, 0, "working");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(working, vqclient::Played::Posted) << "the generation goes on";

    // The finished event, played once the store is free, must lift the hold and the generation
    // claim.
    EXPECT_EQ(vqclient::PlayProgress(1, 3, "Generation finished"), vqclient::Played::Posted);
    ui.Verify();
    EXPECT_FALSE(GenSet("NTGEN")->GetPersistentLock()) << "its end lifted its hold";
    EXPECT_EQ(GenSet("NTGEN")->GetGenerationClaim(), PxVQObject::GenerationClaim::None);
}

// The user's generation hold that no session names (its generation finished, the hold's lift
// lost) is told as hers, by the generation it was placed for: only her Unlock lifts it.
TEST_F(GenerateSystemTest, AFinishedGenerationsRecordLeavesTheUsersOwnHoldInPlaceAndSaysWhoseItIs)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    const PxVQRecoveryInfoPtr finished = InterruptedGeneration(*app.GetLink());
    app.GetLink()->BeginTransaction();
    // State 8 with hold id 0 leaves a record that does not name the hold, so the box names user
    // ABC's generation as the holder.
    finished->SetCurrentState(8);
    finished->SetHoldId(0);
    app.GetLink()->CommitTransaction();
    ui.ExpectMessageBoxId(61919, IDNO);
    ui.ExpectDialog(IDD_GENERATE).OK();
    ui.ExpectMessageBox("Lock failed:\nGenerate process for user ABC persistently locked NTGEN.", IDOK);
    VqsGenerateSystem(*view);
    ui.Verify();

    EXPECT_TRUE(vqclient::Requests().empty());
    EXPECT_EQ(GenSet("NTGEN")->GetIntProperty("persistentLockCount"), 1);
}

TEST_F(GenerateSystemTest, TheFrameFreesTheTextOfEveryProgressEventAlsoWhenItClosesBeforeTheEventArrives)
{
    frame->SetCurrentOptionSet(PxVQOptionSetPtr(GenSet("NTGEN")));
    ui.ExpectDialog(IDD_GENERATE).OK();
    VqsGenerateSystem(*view);
    ui.Verify();

    ASSERT_EQ(vqclient::PlayProgress(1, 1, "Compiling ORDER"), vqclient::Played::Posted);
    // Pending posted messages are delivered so that the frame takes the event's text.
    vqwin::PumpPending();
    EXPECT_EQ(vqclient::EventTextsNotTaken(), 0) << "the open frame took the event";
    ASSERT_EQ(vqclient::PlayProgress(1, 3, "Generation finished"), vqclient::Played::Posted);
    // The frame closes with the finished event still queued, and that text must still be freed.
    CloseFrame();
    vqwin::PumpPending();
    EXPECT_EQ(vqclient::EventTextsNotTaken(), 0) << "the frame closed with the event still waiting";
    // Generation 1 ended with its finished event, so a later event finds no generation and leaves
    // no text behind.
    EXPECT_EQ(vqclient::PlayProgress(1, 1, "after the frame"), vqclient::Played::NoGeneration);
    EXPECT_EQ(vqclient::EventTextsNotTaken(), 0);
}
