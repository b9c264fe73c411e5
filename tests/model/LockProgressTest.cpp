/*
 * Tests the session's lock thread and its hidden progress dialog, the retry callback that decides
 * whether a failed lock is tried again, and waits on a lock store that another session keeps busy.
 * Most tests open a session through LockSessionTest, have another user or connection hold what the
 * lock call needs, then make the call between the manager's BeginLocking and EndLocking for the
 * link. They check the attempt counts reported through GateRetries, what the scripted dialog
 * showed by ReadProgress, and that no message box appeared. Time is the test clock, advanced by
 * the test or by ClockActingAt actions. BusyLockStore keeps the store's serialisation held through
 * a SQLite write transaction or a transaction-scoped PostgreSQL advisory lock until Release
 * commits.
 */
#include "model/LockTestSupport.h"

#include "model/VqsLockBag.h"
#include "model/VqsLockRetryCallback.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxLocking.h"
#include "proxy/PxPostgres.h"
#include "proxy/PxTesting.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQOptions.h"
#include "proxy/PxVQSystem.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsLockFailure.h"
#include "support/BusyFile.h"
#include "support/ClockActingAt.h"
#include "support/PgTestServer.h"
#include "support/SampleRepository.h"
#include "win/ImageList.h"
#include "win/Menu.h"
#include "win/Sync.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

using vqtest::kLockProgressDialog;
using vqtest::LockSessionTest;
using vqtest::ProgressView;

namespace {

using Strings = std::vector<std::string>;

// Dialog icons are compared by handle, so the expected one is loaded by the same id.
HICON Icon(UINT id) { return LoadIcon(nullptr, MAKEINTRESOURCE(id)); }

} // namespace

TEST_F(LockSessionTest, TheSessionsLockThreadRunsItsHiddenProgressDialogFromOpenToClose)
{
    OpenSession(NewRepository());
    PxVQLink* link = Link();
    VqsLockThread* thread = LockThread();
    ASSERT_NE(thread, nullptr);
    // The id is kept because the thread object may be gone once the session closes.
    const DWORD threadId = thread->m_nThreadID;
    Manager().StartThread(link);
    EXPECT_EQ(LockThread(), thread) << "a second start does nothing";

    HWND progress = ProgressWindow();
    CString caption;
    CWnd::FromHandle(progress)->GetWindowText(caption);
    EXPECT_EQ(caption, "Anvilor Client - Lock Progress");
    EXPECT_TRUE(IsIconic(progress)) << "it starts minimised";
    EXPECT_EQ(CWnd::FromHandle(progress)->GetIcon(TRUE), Icon(106));
    // Advancing the test clock and letting the thread run delivers its first timer tick, which
    // hides the dialog.
    clock.Advance(200);
    SettleLockThread();
    EXPECT_FALSE(IsWindowVisible(progress)) << "hidden from the first tick on";

    app.CloseSession();
    EXPECT_EQ(Manager().FindThreadOfLink(link), nullptr);
    // False means no thread with this id is left to wait.
    EXPECT_FALSE(vqwin::WaitUntilThreadWaits(threadId)) << "the thread has ended when the session is closed";
    // Closing the session ends the dialog through its Cancel, the last entry of the UI transcript.
    EXPECT_EQ(vqui::Describe(vqui::Transcript().back()), "dialog 105 \"Anvilor Client - Lock Progress\" -> Cancel");
}

TEST_F(LockSessionTest, ALockingPeriodEndsAtOnceWhileTheDialogWasNeverShown)
{
    const std::string repository = NewRepository();
    OpenSession(repository);
    Manager().BeginLocking(Link());
    PxVQObjectPtr enterprise(app.GetEnterprise());
    // The lock is granted at once, so the period ends with the dialog never shown.
    EXPECT_TRUE(enterprise->WriteLock(0));
    Manager().EndLocking(Link());

    auto second = AttachOtherUser(repository);
    Manager().StartThread(second.get());
    Manager().BeginLocking(second.get());
    Manager().EndLocking(second.get());
    // A second link gets its own thread, and StopAllThreads removes it again.
    Manager().StopAllThreads(second.get());
    EXPECT_EQ(Manager().FindThreadOfLink(second.get()), nullptr);
}

TEST_F(LockSessionTest, AWaitForAnotherUserShowsAfterTwoSecondsCountsAttemptsAndCancelGivesUpSilently)
{
    ProgressView first;
    ProgressView second;
    // Script for the dialog: read it when first shown, let time pass, read it again, press Cancel,
    // let it close.
    ui.WheneverDialog(kLockProgressDialog)
        .Run([&] { first = vqtest::ReadProgress(); })
        .Wait()
        .Run([&] { second = vqtest::ReadProgress(); })
        .Cancel()
        .Wait();
    const std::string repository = NewRepository();
    OpenSession(repository);
    auto other = AttachOtherUser(repository);
    ASSERT_TRUE(other->GetLVQEnterprise()->WriteLock(0));
    // Retries are gated so that every attempt is recorded and the clock moves between them.
    GateRetries();
    PxVQObjectPtr enterprise(app.GetEnterprise());
    const std::int64_t start = Now();

    Manager().BeginLocking(Link());
    // Blocks on the other user's lock until Cancel gives the wait up.
    const PxLockErrorInfo result = enterprise->WriteLock(0);
    SettleLockThread();
    EXPECT_TRUE(IsIconic(ProgressWindow())) << "Cancel minimises the dialog";
    Manager().EndLocking(Link());

    EXPECT_EQ(result.GetErrorCode(), PxLockGivenUp);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(IsWindowVisible(ProgressWindow())) << "hidden when the locking period ends";
    // Shown at the first tick two seconds in, so both elapsed fields read two seconds and the
    // attempt count is counted from there.
    EXPECT_EQ(first.clock - start, 2) << "shown at the first tick two seconds into the wait";
    EXPECT_EQ(first.totalElapsed, "00:00:02");
    EXPECT_EQ(first.currentElapsed, "00:00:02");
    EXPECT_EQ(first.objectsLocked, "1");
    EXPECT_EQ(first.currentObject, VqsGetObjectKindName(enterprise->GetObjectKind()).str());
    EXPECT_EQ(first.icon, Icon(155)) << "the first frame of the animation";
    EXPECT_FALSE(first.iconic);
    EXPECT_LT(std::stoi(first.attempts), std::stoi(second.attempts)) << "the attempts count up";
    // The second reading shows the latest attempt count reported through the gate.
    EXPECT_EQ(second.attempts, std::to_string(GatedAttempts().back()));
    ui.Verify();
}

// A bag's lock call that its caller makes outside any locking period of its own waits for
// another user's lock as any other does, until the other user lets go: never given up at once
// with nothing said, as only the user's Cancel in the progress box may.
TEST_F(LockSessionTest, ABagsLockOutsideALockingPeriodWaitsForAnotherUser)
{
    const std::string repository = NewRepository();
    OpenSession(repository);
    auto other = AttachOtherUser(repository);
    const PxVQObjectPtr held(other->GetLVQEnterprise());
    ASSERT_TRUE(held->WriteLock(0));
    bool letGo = false;
    // The first gated retry lets the other user's lock go. std::exchange makes sure UnLock runs
    // only once.
    GateRetries([&] {
        if (!std::exchange(letGo, true))
            held->UnLock();
    });
    VqsModel model;
    VqsLockBag bag(VqsWriteLock);

    // No BeginLocking here, yet the call waits and succeeds instead of giving up.
    EXPECT_EQ(bag.LockNode(&model.GetRootNode()), 1);

    EXPECT_TRUE(letGo);
    EXPECT_TRUE(bag.Contains(&model.GetRootNode()));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LockSessionTest, ALockThatWaitsLessThanTwoSecondsNeverShowsTheDialog)
{
    ui.WheneverDialog(kLockProgressDialog).Run([] { ADD_FAILURE() << "the progress dialog was shown"; });
    const std::string repository = NewRepository();
    OpenSession(repository);
    auto other = AttachOtherUser(repository);
    PxVQObjectPtr theirs(other->GetLVQEnterprise());
    ASSERT_TRUE(theirs->WriteLock(0));
    const std::uint64_t start = clock.TickMilliseconds();
    // The other user releases once a retry sees 1000 ms passed, under the two-second point where
    // the dialog would show.
    GateRetries([&] {
        if (clock.TickMilliseconds() - start >= 1000)
            theirs->UnLock();
    });

    Manager().BeginLocking(Link());
    EXPECT_TRUE(PxVQObjectPtr(app.GetEnterprise())->WriteLock(0));
    Manager().EndLocking(Link());
    // More than one attempt proves the call did wait.
    EXPECT_GT(GatedAttempts().size(), 1u);
}

TEST_F(LockSessionTest, TheRetryCallbackGivesUpOnWhatItCannotFollow)
{
    const std::string repository = NewRepository();
    OpenSession(repository);
    auto other = AttachOtherUser(repository);
    const PxVQObjectPtr withoutThread(other->GetLVQEnterprise());
    const PxVQObjectPtr ofSession(app.GetEnterprise());
    // Each case gives the reported code, attempts so far and whose object failed, then the
    // callback's answer and the code and count it leaves behind.
    struct Case {
        int code;
        int attempts;
        bool sessionObject;
        int answer;
        int codeAfter;
        int attemptsAfter;
    };
    // With the session object in its locking period, {3,0,true} answers 1 and raises attempts to
    // 1, and {6,1,true} raises 1 to 2. For the other user's object, {3,0,false} turns code 3 into
    // 1 with answer 0.
    const Case cases[] = {
        {-1, 0, true, 0, -1, 0},  // unknown: given up, logged
        {8, 2, true, 0, 8, 2},    // unknown: given up, logged
        {1, 0, true, 0, 1, 0},    // given up already
        {3, 0, false, 0, 1, 0},   // a link without lock thread does not wait
        {6, 4, false, 0, 6, 4},   // a busy store nobody can give up: declined, not given up
        {0, 0, false, 0, 0, 0},   // reported to nobody
        {7, 0, false, 0, 7, 0},
        {3, 0, true, 1, 3, 1},    // waits inside the session's locking period
        {6, 1, true, 1, 6, 2},
    };
    Manager().BeginLocking(Link());
    for (const Case& c : cases) {
        PxLockErrorInfo info(c.code, c.sessionObject ? ofSession : withoutThread);
        info.SetAttemptCount(c.attempts);
        EXPECT_EQ(VqsLockRetryCallback(info), c.answer) << "code " << c.code;
        EXPECT_EQ(info.GetErrorCode(), c.codeAfter) << "code " << c.code;
        EXPECT_EQ(info.GetAttemptCount(), c.attemptsAfter) << "code " << c.code;
    }
    Manager().EndLocking(Link());
    // Only the two unknown codes, -1 and 8, are logged.
    EXPECT_EQ(LogLines(),
              (Strings{"WARNING 0 A repository lock call reported the unknown lock code -1; the lock is not tried again.",
                       "WARNING 0 A repository lock call reported the unknown lock code 8; the lock is not tried again."}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LockSessionTest, AManualLockOnOptionsIsReportedAfterTheProgressIsMinimised)
{
    vqtest::SampleRepository sample;
    OpenSession(sample.Path());
    PxVQCurConfigPtr config = app.GetEnterprise()->GetSystem("SYS1")->GetCurConfig();
    PxTypedList<PxVQOptionSetPtr> optionSets;
    config->GetListOfOptionSets(optionSets);
    PxTypedList<PxVQBSSoftLinkPtr> segments;
    config->GetListOfBSSoftLinks(segments);
    PxVQOptionSetPtr optionSet = optionSets.GetHead();
    PxVQBSSoftLinkPtr segment = segments.GetHead();
    // The options record of the first option set for the first segment, the same record the other
    // user locks.
    PxVQObjectPtr options(PxVQOptionsPtr(optionSet->GetOptions(PxVQSoftLinkPtr(segment))));

    auto other = AttachOtherUser(sample.Path(), "USR1");
    PxVQObjectPtr theirs = other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    PxTypedList<PxVQOptionSetPtr> theirSets;
    PxVQCurConfigPtr(theirs)->GetListOfOptionSets(theirSets);
    PxTypedList<PxVQBSSoftLinkPtr> theirSegments;
    PxVQCurConfigPtr(theirs)->GetListOfBSSoftLinks(theirSegments);
    PxVQObjectPtr theirOptions(
        PxVQOptionsPtr(theirSets.GetHead()->GetOptions(PxVQSoftLinkPtr(theirSegments.GetHead()))));
    // USR1 holds a persistent lock on the record, the kind reported as manual.
    ASSERT_TRUE(theirOptions->PersistentLock(1));
    ASSERT_TRUE(theirOptions->PersistentLock(1));

    ASSERT_TRUE(app.GetAllowLongNames()) << "the sample enterprise allows long names";
    // Each named as the lists show it, by its long name.
    ui.ExpectMessageBox("Lock failed:\nUSR1 manually locked options for " +
                            std::string(segment->GetStringProperty("longName").GetString()) + " in option set " +
                            optionSet->GetStringProperty("longName").GetString() +
                            ".\nPlease try again after some time.",
                        IDOK);
    Manager().BeginLocking(Link());
    const PxLockErrorInfo result = options->WriteLock(0);
    // A persistent lock fails at once with its own code rather than waiting.
    EXPECT_EQ(result.GetErrorCode(), PxLockPersistentlyLocked);
    VqsDescribeLockTarget(result);
    SettleLockThread();
    // The progress dialog is minimised when the failure is reported.
    EXPECT_TRUE(IsIconic(ProgressWindow()));
    Manager().EndLocking(Link());
    ui.Verify();
}

TEST_F(LockSessionTest, OnlyTheEndOfTheSessionClosesTheProgressDialog)
{
    OpenSession(NewRepository());
    HWND progress = ProgressWindow();
    HMENU systemMenu = GetSystemMenu(progress, FALSE);
    // GetMenuState returns -1 for an item not in the menu, so Size has been removed rather than
    // greyed.
    EXPECT_EQ(GetMenuState(systemMenu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "Size is gone";
    EXPECT_TRUE(GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);

    // A high word of TRUE marks the popup as the system menu, so the dialog updates its items as
    // on a real open.
    const auto popUp = [&] { SendMessage(progress, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(systemMenu), MAKELPARAM(0, TRUE)); };
    popUp();
    // Minimised, the dialog offers Restore and greys Minimize.
    EXPECT_FALSE(GetMenuState(systemMenu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED) << "minimised at the start";
    EXPECT_TRUE(GetMenuState(systemMenu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);

    PostMessage(progress, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Both are posted, then the thread is settled, so the dialog has handled them before the
    // check.
    PostMessage(progress, WM_COMMAND, IDCANCEL, 0);
    SettleLockThread();
    EXPECT_TRUE(IsWindow(progress)) << "neither Close nor Cancel ends the dialog";
}

TEST(LockProgressDlgTest, ElapsedTimesShowHoursWithinTheDayMinutesAndSeconds)
{
    const std::pair<__time64_t, const char*> cases[] = {
        {0, "00:00:00"}, {2, "00:00:02"}, {3725, "01:02:05"}, {86400 + 61, "00:01:01"}, {-5, "00:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(VqsFormatTimeSpan(seconds), text) << seconds;
}

TEST_F(LockSessionTest, WithoutAUserToAskAShownProgressDialogIsCancelledAndTheSessionStillCloses)
{
    const std::string repository = NewRepository();
    OpenSession(repository);
    auto other = AttachOtherUser(repository);
    ASSERT_TRUE(other->GetLVQEnterprise()->WriteLock(0));
    GateRetries();
    // With no driver the dialog cannot ask anyone. The earlier driver is kept to put back
    // afterwards.
    vqui::UiDriver* driver = vqui::InstallUiDriver(nullptr);

    Manager().BeginLocking(Link());
    const PxLockErrorInfo result = PxVQObjectPtr(app.GetEnterprise())->WriteLock(0);
    Manager().EndLocking(Link());
    vqui::InstallUiDriver(driver);

    // Given up (1) or, once the ended thread has taken its callback back, refused (3).
    EXPECT_FALSE(result);
    EXPECT_EQ(vqui::Describe(vqui::Transcript().back()),
              "dialog 105 \"Anvilor Client - Lock Progress\" -> Cancel (no driver)");
    app.CloseSession();
    // Closing still completes and leaves the app without a link.
    EXPECT_EQ(app.GetLink(), nullptr);
}

TEST(LockManagerUnloadTest, TheModuleEndsTheLockThreadOfASessionLeftOpen)
{
    vqtest::TempDir dir;
    // The registry file and the module's own start and end are used here instead of the session
    // fixture.
    vqcom::ScopedRegistryFile registry(dir.File("registry.ini").c_str());
    const std::string repository = dir.File("repository.vqr");
    PxLink::CreateRepository(repository.c_str());
    VqsStartModule();
    VqsSysApp& app = *VqsGetApp();
    ASSERT_TRUE(app.SetResourceModule("vqsysres"));
    vqtest::ScriptedUiDriver ui;
    ui.WheneverDialog(kLockProgressDialog);
    ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC/XYZ", nullptr));
    const DWORD threadId = VqsLockManager::GetInstance()->FindThreadOfLink(app.GetLink())->m_nThreadID;

    // Ending the module stops the thread of the still-open session and drops the manager instance.
    VqsEndModule();
    EXPECT_FALSE(vqwin::WaitUntilThreadWaits(threadId));
    EXPECT_EQ(VqsLockManager::GetInstance(), nullptr);
}

namespace {

// Another session in the lock store's one-at-a-time serialisation, as a long lock call of
// theirs keeps it: the lock file in a write transaction, or the server's advisory lock held.
class BusyLockStore {
public:
    BusyLockStore(const std::string& repository, bool server)
    {
        if (server) {
            m_server = std::make_unique<PxPgConnection>(repository);
            // The advisory lock is transaction-scoped, so it stays held until Release commits.
            m_server->Execute("BEGIN; SELECT pg_advisory_xact_lock(29871, 2)", "test");
            return;
        }
        // BEGIN IMMEDIATE takes the file's write lock at once, so other writers to the lock file
        // meet a busy store until COMMIT.
        if (sqlite3_open((repository + "-locks").c_str(), &m_file) != SQLITE_OK ||
            sqlite3_busy_timeout(m_file, vqtest::kBusyFileWaitMilliseconds) != SQLITE_OK ||
            sqlite3_exec(m_file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "the lock file cannot be kept busy";
    }
    // sqlite3_close on a null handle does nothing, so this is harmless for the server case.
    ~BusyLockStore() { sqlite3_close(m_file); }
    BusyLockStore(const BusyLockStore&) = delete;
    BusyLockStore& operator=(const BusyLockStore&) = delete;

    // Committing ends the transaction, which frees the advisory lock or the file's write lock.
    void Release()
    {
        if (m_server)
            m_server->Execute("COMMIT", "test");
        else
            sqlite3_exec(m_file, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    std::unique_ptr<PxPgConnection> m_server;
    sqlite3* m_file = nullptr;
};

} // namespace

class BusyLockStoreTest : public LockSessionTest {
protected:
    // A session on a new repository of the store, its retries gated and its store's own wait
    // for a busy lock store cut to nothing, so that each attempt meets the busy store.
    std::string OpenGatedSession(bool server)
    {
        const std::string repository = server ? vqtest::PgTestServer::Instance().NewDatabase() : NewRepository();
        // A new server database must be made into a repository before a session can open it.
        if (server)
            PxLink::CreateRepository(repository.c_str());
        OpenSession(repository);
        GateRetries();
        // With a busy timeout of 0, every attempt returns at once on a busy store instead of
        // blocking inside the store.
        PxTesting::SetBusyTimeout(*Link(), 0);
        return repository;
    }
};

TEST_F(BusyLockStoreTest, ALockStoreKeptBusyPastTwoSecondsIsWaitedForWithoutTheProgressDialog)
{
    ui.WheneverDialog(kLockProgressDialog).Run([] { ADD_FAILURE() << "the progress dialog was shown"; });
    // Each test runs once on the file store and once on the server store, closing the session
    // after each.
    for (const bool server : {false, true}) {
        const std::string repository = OpenGatedSession(server);
        BusyLockStore busy(repository, server);
        const std::uint64_t start = clock.TickMilliseconds();
        const std::size_t told = GatedAttempts().size();
        {
            // The other session ends its transaction three seconds into the wait.
            const vqtest::ClockActingAt releasing(clock, 3000, [&] { busy.Release(); });
            Manager().BeginLocking(Link());
            EXPECT_TRUE(PxVQObjectPtr(app.GetEnterprise())->WriteLock(0)) << (server ? "server" : "file");
            SettleLockThread();
            Manager().EndLocking(Link());
        }
        const std::uint64_t waited = clock.TickMilliseconds() - start;
        EXPECT_GE(waited, 3000u);
        // The whole wait stays below the quiet-wait limit, so the dialog never shows.
        EXPECT_LT(waited, kPxQuietBusyMilliseconds);
        // Busy-store attempts do not reach the callback. Only the final grant adds one entry.
        EXPECT_EQ(GatedAttempts().size(), told + 1) << "the callback heard of the grant only";
        EXPECT_TRUE(Boxes().empty());
        app.CloseSession();
    }
}

// A store that stays busy is no longer waited for without end: past the quiet wait the progress
// dialog shows the wait, naming no object, and the user's Cancel gives it up with nothing said.
TEST_F(BusyLockStoreTest, ALockStoreBusyPastTheQuietWaitShowsTheDialogNamingNoObjectAndCancelGivesUp)
{
    std::vector<ProgressView> shown;
    // Every showing of the dialog is recorded and cancelled.
    ui.WheneverDialog(kLockProgressDialog).Run([&] { shown.push_back(vqtest::ReadProgress()); }).Cancel().Wait();
    for (const bool server : {false, true}) {
        const std::string repository = OpenGatedSession(server);
        BusyLockStore busy(repository, server);
        const std::uint64_t start = clock.TickMilliseconds();
        const std::size_t told = GatedAttempts().size();

        Manager().BeginLocking(Link());
        const PxLockErrorInfo result = PxVQObjectPtr(app.GetEnterprise())->WriteLock(0);
        SettleLockThread();
        Manager().EndLocking(Link());
        // Released only after the period ends, so the store stays busy through the whole wait.
        busy.Release();

        const char* store = server ? "server" : "file";
        EXPECT_EQ(result.GetErrorCode(), PxLockGivenUp) << store;
        // The dialog only appears once the quiet wait has passed, so cancelling cannot come
        // sooner.
        EXPECT_GE(clock.TickMilliseconds() - start, kPxQuietBusyMilliseconds) << store;
        EXPECT_GT(GatedAttempts().size(), told) << store;
        // Readings accumulate across the loop: one after the file pass, two after the server pass.
        ASSERT_EQ(shown.size(), server ? 2u : 1u) << store;
        // A busy store has no object to name.
        EXPECT_EQ(shown.back().currentObject, "") << store;
        EXPECT_TRUE(Boxes().empty()) << store;
        app.CloseSession();
    }
}

// A bag's try (a wizard page's step taking its anchor's objects before it waits for them in the
// one order) gives up on a busy lock store after one brief try, as on a lock another session
// holds: -1, nothing told and nothing more held, so that the step waits for them as it does for
// such a lock. The other session would let the store go only past the quiet wait.
TEST_F(BusyLockStoreTest, ABagsTryGivesUpOnABusyLockStoreAfterOneBriefTry)
{
    for (const bool server : {false, true}) {
        const std::string repository = OpenGatedSession(server);
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        // The root is read-locked before the store is made busy, so the bag holds exactly one
        // lock.
        ASSERT_EQ(bag.LockNode(&model.GetRootNode()), 1);
        BusyLockStore busy(repository, server);
        // Frees the store only at the quiet-wait limit, so it acts only if the try waits that
        // long.
        const vqtest::ClockActingAt releasing(clock, kPxQuietBusyMilliseconds, [&] { busy.Release(); });

        EXPECT_EQ(bag.TryLockObjects(VqsWriteLock), -1) << (server ? "server" : "file");
        EXPECT_FALSE(releasing.Acted()) << "the try waited for the store";
        // The failed try leaves the bag holding just its earlier lock.
        EXPECT_EQ(bag.GetHoldCount(), 1u);
        EXPECT_TRUE(Boxes().empty());
        busy.Release();
        bag.ReleaseAll();
        app.CloseSession();
    }
}
