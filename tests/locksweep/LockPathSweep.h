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
#include <map>
#include <mutex>
#include <optional>
#include <set>

class LockPathSweepTest;

// The user of a step: plays the script and counts the actions in the step's windows (the
// lock-progress box's apart), so that each lock granted is known by the action it followed.
class SweepUser : public vqtest::ScriptedUiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override;
    void Opened(const vqui::UiEvent& event) override;

    std::atomic<int> actions{0};
    // Whether the lock-progress box is cancelled, once each showing; how often it was.
    bool cancelsWait = false;
    std::atomic<int> cancels{0};

private:
    std::mutex m_progressMutex;
    std::map<HWND, int> m_progressCancelled;
};

struct SweepRow {
    const char* name;
    // Brings the views to where the step starts; locks taken here are not the step's.
    void (*open)(LockPathSweepTest& test);
    // Gives the user the script and starts the step. `cancelled`: the other session takes its
    // object at the script's late hold (HoldLate), the lock-progress box of the next action's
    // wait is cancelled, and the script then leaves the window that stays open. An edit
    // dialog's change is one key: each key of it locks again while the dialog holds nothing.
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
};

using SweepScript = vqtest::ScriptedUiDriver::WindowScript;

// The window the cancelled wait leaves open is then left.
inline void LeaveIfCancelled(SweepScript& script, bool cancelled)
{
    if (cancelled)
        script.Cancel();
}

// An edit dialog's first change made: OK, or, once its wait is cancelled, Cancel.
inline void OKUnlessCancelled(SweepScript& script, bool cancelled) { cancelled ? script.Cancel() : script.OK(); }

// The rows of each part of the module.
std::vector<SweepRow> DirectoryViewRows();
std::vector<SweepRow> DialogRows();
std::vector<SweepRow> HostViewRows();
std::vector<SweepRow> HostTransactionRows();
std::vector<SweepRow> GoCommandRows();
std::vector<SweepRow> HostFrameRows();
std::vector<SweepRow> AutomationRows();
std::vector<SweepRow> GenerationRows();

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
        // before it.
        std::set<std::int64_t> heldAtLateHold;
        std::size_t grantsBeforeLateHold = 0;
        // What the session held once the step was played.
        std::set<std::int64_t> heldAfter;
        // The object to hold carries a persistent lock: no other session can hold it, and the
        // step was not played.
        bool underPersistentLock = false;
    };

    // Free: nobody else holds anything. Wait: the other session holds the object
    // from the start and lets go once the progress box shows. Cancel: it takes
    // the object as the step's script asks (HoldLate), and the box is cancelled.
    enum class Mode { Free, Wait, Cancel };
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
    // step and that the step's session did not hold already then.
    static std::optional<Grant> LockedAfterLateHold(const Outcome& free);

private:
    std::string NewRepository();
    void PrepareCopy();
    std::string LeftHeld();

    void CloseHostFrame();

    int m_copies = 0;
    VqsHostListFrame* m_hostFrame = nullptr;
    std::function<void()> m_holdLate;
};
