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
#include <optional>
#include <set>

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
    // The object the other session takes at the late hold, through a link of this process; by
    // default the first the held action locks that the step did not hold then.
    PxVQObjectPtr (*lateHeld)(PxVQLink& link) = nullptr;
};

using SweepScript = vqtest::ScriptedUiDriver::WindowScript;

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

// The rows of each part of the module.
std::vector<SweepRow> DirectoryViewRows();
std::vector<SweepRow> DialogRows();
std::vector<SweepRow> HostViewRows();
std::vector<SweepRow> HostTransactionRows();
std::vector<SweepRow> GoCommandRows();
std::vector<SweepRow> HostFrameRows();
std::vector<SweepRow> AutomationRows();

struct SweepCase {
    SweepRow row;
    Store store;
};

std::vector<SweepCase> SweepCases();
std::string SweepCaseName(const ::testing::TestParamInfo<SweepCase>& info);
void PrintTo(const SweepCase& each, std::ostream* out);

class LockPathSweepTest : public SysViewTest, public ::testing::WithParamInterface<SweepCase> {
public:
    void SetUp() override;
    void TearDown() override;

    struct Grant {
        std::int64_t oid;
        PxLockPlace place;
        // The user's actions before the grant.
        int action;
    };
    struct Outcome {
        std::string before;
        std::string after;
        std::vector<Grant> grants;
        // The progress box showed; the other session let go then; it took the
        // object late.
        bool waited = false;
        bool letGo = false;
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
        // What the session held once the step was played.
        std::set<std::int64_t> heldAfter;
    };

    // Free: nobody else holds anything. Wait: the other session holds the object
    // from the start and lets go once the progress box shows. Cancel: it takes
    // the object as the step's script asks (HoldLate), the box is cancelled, and it
    // lets go once the box shows again. Without: as Free, the cancelled script played
    // without its held action.
    enum class Mode { Free, Wait, Cancel, Without };
    // The step played on a fresh copy.
    Outcome Play(Mode mode, std::int64_t held = 0);
    // What a script runs just before its last action (the press of a Finish or an
    // OK, the answer to a Delete's question), or a row without either before it
    // starts the step: the other session of a cancelled wait takes its object.
    std::function<void()> HoldLate();
    // The host list frame, opened as the host opens it, and its two lists.
    VqsHostListFrame* HostFrame();
    VqsHostView* Hosts();
    VqsKeshPackView* Packs();
    // Selects the row of that name as a click does.
    void Click(VqsListView* view, const std::string& name);
    // One object a lock rank of each action (or only the deepest rank's), of
    // those there before the step, the first granted of each.
    static std::vector<Grant> HeldInTurn(const Outcome& free, bool deepestOnly);
    // The first object the step locks after the script's late hold that was there before the
    // step and that the step's session did not hold already then (the row's late-held object,
    // when it names one).
    static std::optional<Grant> LockedAfterLateHold(const Outcome& free);
    // The objects there before the step whose own attributes it changed without being granted
    // a write lock on them.
    static std::string WrittenUnlocked(const Outcome& outcome);
    // What a cancelled run stores once its script went on to OK or Finish: the store before the
    // step plus the changes whose locks were granted, those of the held action's undone.
    std::string StoredWithoutHeldAction(const Outcome& free, const Outcome& cancelled);

private:
    std::string NewRepository();
    void PrepareCopy();

    void CloseHostFrame();

    int m_copies = 0;
    VqsHostListFrame* m_hostFrame = nullptr;
    std::function<void()> m_holdLate;
};
