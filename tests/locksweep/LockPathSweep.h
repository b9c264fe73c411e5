// The sweep of the steps' lock paths (LockPathSweepTest.cpp): its rows, each a step of a view,
// a wizard or a dialog, and the test that plays them.
#pragma once

#include "sysview/SysViewTestSupport.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostView.h"
#include "hosts/VqsKeshPackView.h"
#include "model/VqsModel.h"
#include "proxy/PxLockOrder.h"

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <source_location>

class LockPathSweepTest;

// The user of a step: plays the script and counts the actions in the step's windows (the
// lock-progress box's apart), so that each lock granted is known by the action it followed.
class SweepUser : public vqtest::ScriptedUiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override;
    // The script came to its late hold (HoldLate): the action a window's script plays next is
    // the held action, the one whose wait a cancelled run cancels.
    void NoteLateHold();

    std::atomic<int> actions{0};
    // Whether the lock-progress box is cancelled, at its first showing; how often it was.
    bool cancelsWait = false;
    std::atomic<int> cancels{0};
    // Run before the first action in a window after the box was cancelled.
    std::function<void()> afterCancel;
    // Whether the held action is left out, its window going on with the action after it.
    bool leavesOutHeldAction = false;
    // The user's actions before the late hold (-1: it never came); whether an action of a window
    // came right after it.
    int actionsBeforeLateHold = -1;
    bool heldAction = false;
    // Whether the first action in a window after the box was cancelled did again the last one
    // before it, in the same window: what the cancelled wait was for.
    bool cancelledActionAgain = false;

private:
    vqui::UiAction ProgressBoxAction(const vqui::UiEvent& event);

    std::atomic<bool> m_lateHold{false};
    bool m_wentOnAfterCancel = false;
    HWND m_lastWindow = nullptr;
    std::optional<vqui::UiAction> m_last;
};

struct SweepRow {
    const char* name;
    // Brings the views to where the step starts; locks taken here are not the step's.
    void (*open)(LockPathSweepTest& test);
    // Gives the user the script and starts the step. `cancelled`: the other session takes its
    // object at the script's late hold (HoldLate), the lock-progress box of the held action's
    // wait is cancelled, and the script then goes on to its OK or Finish (LeaveIfCancelled,
    // OKUnlessCancelled), the other session having let go. An edit dialog's change is one key:
    // each key of it locks again while the dialog holds nothing.
    void (*play)(LockPathSweepTest& test, SweepUser& user, bool cancelled);
    // Whether the cancelled script is given (a step whose action after the late hold waits).
    bool cancellable = true;
    // What the step needs of the copy besides the sweep's own preparation, through a link of
    // this process.
    void (*prepare)(PxVQLink& link) = nullptr;
    // Whether the action after the late hold declines waits (a host's step inside its pending
    // transaction): the object taken there refuses it at once, with the box its script
    // expects, and it stores and keeps nothing.
    bool declinesWaits = false;
    // What the step leaves held beside what it stores (a generation's hold on its set and its
    // claim), read through the step's link before and after it: compared as what it stores is.
    std::string (*leftHeld)(PxVQLink& link) = nullptr;
    // The object the other session takes at the late hold, through a link of this process; by
    // default the first the held action locks that the step did not hold then.
    PxVQObjectPtr (*lateHeld)(PxVQLink& link) = nullptr;
    // The description in tests/host the row's repository is made from (a design changed since its
    // systems took it), without the sample's preparation; none: the sample.
    const char* description = nullptr;
    // Another user's change made while the step is open, where the script marks it
    // (ChangeMeanwhile): through a session of its own on the copy, in one transaction.
    void (*meanwhile)(PxVQLink& link) = nullptr;
    // Of the objects the step raises, those the reader run read-holds, through a link of this
    // process; none: every one (a reader on the first raise keeps a later call's from being asked).
    std::vector<PxVQObjectPtr> (*readAtRaises)(PxVQLink& link) = nullptr;
    // What the page holds, at the script's late hold (where it waits for its user), outside the
    // system it works in, through a link of this process, and why: the sweep finds it holds
    // nothing else there (StandingPageSweepTest.cpp takes all of it in another session).
    std::vector<PxVQObjectPtr> (*heldOutside)(PxVQLink& link) = nullptr;
    const char* heldOutsideBecause = nullptr;
};

using SweepScript = vqtest::ScriptedUiDriver::WindowScript;

// An object as a repository's dump shows it: its class, its own attributes and the object it
// sits under.
struct DumpedObject {
    std::string className;
    std::multiset<std::string> attributes;
    std::int64_t owner = 0;
};

// A copy of a row's repository, named `name`: a file with its lock file (the persistent locks the
// row's preparation placed), a server's database that nobody uses.
std::string CopyOfRepository(const std::string& original, Store store, const vqtest::TempDir& dir,
                             const std::string& name);

// Every object of the dump, by its id.
std::map<std::int64_t, DumpedObject> DumpedObjects(const std::string& dump);

// A script that ends by the action that waits (an OK, a Finish, an Apply): once its wait is
// cancelled, the window it leaves open does it again, and the step ends as it does uncontended.
inline void LeaveIfCancelled(SweepScript& script, bool cancelled)
{
    if (cancelled)
        script.Again();
}

// An edit dialog's change made: OK. Once the change's wait is cancelled, the change is taken
// back, and OK stores only what the user changed before it.
inline void OKUnlessCancelled(SweepScript& script, bool) { script.OK(); }

class LockPathSweepTest;

// SYS1's SALES with its entries listed under it, without folders (what the rows of its entries
// open on).
void ShowSalesEntries(LockPathSweepTest& test);
// The entry of that name, alone selected.
void SelectSalesEntry(LockPathSweepTest& test, const std::string& name);
// The row `below` rows under the entry of that name, which is expanded, alone selected.
void SelectBelowSalesEntry(LockPathSweepTest& test, const std::string& name, int below);
// A Delete of the rows selected in the directory view, whose question about changed options is
// answered No.
void DeleteSelected(LockPathSweepTest& test, SweepUser& user, bool cancelled);
// The options of the link shown returned to their defaults and OK, and the removal of the
// obsolete link the question offers accepted; once its wait is cancelled, OK asks again.
void RemoveObsoleteOptions(LockPathSweepTest& test, SweepUser& user, bool cancelled);

// SALES selected, NTGEN the frame's generate set; NTGEN made to generate bundles; NTGEN's
// generation hold and whether a generation of it runs.
void SalesWithNtGen(LockPathSweepTest& test);
void AllowBundles(PxVQLink& link);
// Add Business Segment of SALES to NEWSYS offers replacements for its packs.
void GiveNewSystemClashingPacks(PxVQLink& link);
std::string NtGenHeld(PxVQLink& link);
// ABC's generation of SYS1's set of that name (NTGEN) stopped while it held the set: its
// recovery session names the hold it left.
void InterruptGenerationOf(PxVQLink& link, const char* setName);
void InterruptGenerationOfNtGen(PxVQLink& link);
// An obsolete link of SALES on NEWSYS, with nothing under it: Add Business Segment offers it.
void MakeObsoleteSalesOnNewSystem(PxVQLink& link);
// DAILY in no report group of SYS1's SALES, so that Add Report can add it to MONTHEND.
void FreeDaily(PxVQLink& link);

// Selects the row of that name as a click does.
void ClickRow(VqsListView* view, const std::string& name);

// The rows of each part of the module.
std::vector<SweepRow> DirectoryViewRows();
std::vector<SweepRow> DialogRows();
std::vector<SweepRow> HostViewRows();
std::vector<SweepRow> HostTransactionRows();
std::vector<SweepRow> GoCommandRows();
std::vector<SweepRow> HostFrameRows();
std::vector<SweepRow> AutomationRows();
std::vector<SweepRow> ViewCommandRows();
std::vector<SweepRow> GenerationRows();
std::vector<SweepRow> ControlRows();
std::vector<SweepRow> SyncRows();
std::vector<SweepRow> ReachRows();

struct SweepCase {
    SweepRow row;
    Store store;
};

std::vector<SweepCase> SweepCases();
std::string SweepCaseName(const ::testing::TestParamInfo<SweepCase>& info);
void PrintTo(const SweepCase& each, std::ostream* out);

class OtherSession;

class LockPathSweepTest : public SysViewTest, public ::testing::WithParamInterface<SweepCase> {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    struct Grant {
        std::int64_t oid;
        PxLockPlace place;
        // The user's actions before the grant.
        int action;
        // How often the step had asked for the object while it did not hold it, this time
        // included: 1 the first, 2 once it gave the object back and locks it again, and so on.
        int episode;
        // The highest rank of what the step held as it asked; -1 for nothing.
        int heldRank;
        // Whether the call that asked refuses an object another session holds at once rather
        // than wait for it (a host's step inside its pending transaction).
        bool refusesAtOnce;
    };
    struct Outcome {
        std::string before;
        std::string after;
        // What the step was granted while it did not hold it.
        std::vector<Grant> grants;
        // The progress box showed; the other session took the object late.
        bool waited = false;
        bool heldLate = false;
        // How often the user cancelled the lock-progress box.
        int cancels = 0;
        // What the session held as the script came to its late hold, and how many grants came
        // before it; the row's late-held object.
        std::set<std::int64_t> heldAtLateHold;
        std::size_t grantsBeforeLateHold = 0;
        std::int64_t lateHeld = 0;
        // Every object the step's session was granted a write lock on.
        std::set<std::int64_t> writeLocked;
        // The user's actions before the late hold; whether a window's action came right after
        // it (the held action), and whether the script did again what the cancelled wait was for.
        int actionsBeforeLateHold = -1;
        bool heldAction = false;
        bool cancelledActionAgain = false;
        // Of the objects the other session held in turn: those it let go once the step waited
        // for them with the lock-progress box, and those the step never asked for.
        std::multiset<std::int64_t> letGo;
        std::multiset<std::int64_t> untaken;
        // What the session held once the step was played.
        std::set<std::int64_t> heldAfter;
        // The raises of the step: each object a lock call asked for write (or future update)
        // while the step held it weaker, with the how-manieth raise of it that was (1, 2, ...).
        std::vector<std::pair<std::int64_t, int>> raises;
        // Where the raises the other session read-held were asked for, one a line.
        std::string raisedAt;
        // The objects there once another user's change was made meanwhile (ChangeMeanwhile), and
        // the store's dump then.
        std::set<std::int64_t> madeMeanwhile;
        std::string meanwhile;
    };

    // Free: nobody else holds anything. Wait: the other session takes each object held in turn
    // just before the step's lock call that asks for it, and lets it go once the step waits for
    // it with the progress box. Cancel: it takes the object as the step's script asks
    // (HoldLate), the box is cancelled, and it lets go before the script goes on. Without: as
    // Free, the cancelled script played without its held action. Reader: the other session
    // read-holds each object the step raises just before the lock call that raises it (what a
    // Refresh or an Open of another user holds for a moment), and lets it go once the step
    // waits for it with the progress box.
    enum class Mode { Free, Wait, Cancel, Without, Reader };
    // The step played on a fresh copy.
    Outcome Play(Mode mode, std::int64_t held = 0);
    Outcome PlayHeldInTurn(const std::vector<Grant>& held);
    Outcome PlayReadHeldAtRaises(const Outcome& free);
    // What a script runs just before its last action (the press of a Finish or an
    // OK, the answer to a Delete's question), or a row without either before it
    // starts the step: the other session of a cancelled wait takes its object.
    std::function<void()> HoldLate();
    // What a script runs where another user changes the repository meanwhile (the row's
    // `meanwhile`).
    std::function<void()> ChangeMeanwhile();
    // The host list frame, opened as the host opens it, and its two lists.
    VqsHostListFrame* HostFrame();
    VqsHostView* Hosts();
    VqsKeshPackView* Packs();
    // Selects the row of that name as a click does.
    void Click(VqsListView* view, const std::string& name);
    // The objects of the step's lock path, of those there before the step, each time the step
    // asked for one it did not hold and would wait for it; or, `eachRankOnce`, one of each lock
    // rank, asked for the first time or again. Not the recovery sessions, which steps pass over
    // when in use, nor what another session cannot hold (`unholdable`).
    static std::vector<Grant> HeldInTurn(const Outcome& free, bool eachRankOnce,
                                         const std::set<std::int64_t>& unholdable);
    // Of the objects the step was granted, those that carry a persistent lock in the original (a
    // restart's set under its generation hold): no other session can hold them.
    std::set<std::int64_t> UnderPersistentLock(const Outcome& free);
    // The first object the step locks after the script's late hold that was there before the
    // step and that the step's session did not hold already then (the row's late-held object,
    // when it names one).
    static std::optional<Grant> LockedAfterLateHold(const Outcome& free);
    // The objects there before the step whose own attributes it changed without being granted
    // a write lock on them (another user's change meanwhile is not the step's).
    static std::string WrittenUnlocked(const Outcome& outcome);
    // The objects the step held at the script's late hold that lie outside the systems it locks
    // in (or, for a step that locks in none, that are not the enterprise's objects it locks: a
    // pack, a host and their data): what its page held there, as it waited for its user, of the
    // enterprise and of other systems. The enterprise itself is always outside. Each as
    // "#oid class".
    static std::map<std::int64_t, std::string> HeldOutsideWhileStanding(const Outcome& free);
    // Those of them the row does not give its reason for, and the row's reasons for objects not
    // held, one a line each.
    std::string HeldOutsideUnexplained(const Outcome& free);
    // What a cancelled run stores once its script went on to OK or Finish: the store before the
    // step plus the changes whose locks were granted, those of the held action's undone.
    std::string StoredWithoutHeldAction(const Outcome& free, const Outcome& cancelled);

private:
    Outcome Run(Mode mode, const std::vector<Grant>& held,
                const std::vector<std::pair<std::int64_t, int>>& raises = {});
    // The lock call at `where` asked for an object the other session held: its place is reached.
    void Reached(const std::source_location& where);
    std::string NewRepository();
    // The sample as the row needs it, made once for the program, and its dump with what the row
    // reads as left held; each run plays on a copy.
    struct Original {
        std::string repository;
        std::string dump;
    };
    const Original& OriginalOfRow();
    void PrepareCopy();
    std::string LeftHeld();

    void CloseHostFrame();

    VqsHostListFrame* m_hostFrame = nullptr;
    // The copy the step plays on; what is there once another user changed it meanwhile.
    std::string m_repository;
    std::set<std::int64_t> m_madeMeanwhile;
    std::string m_meanwhile;
    std::function<void()> m_holdLate;
};
