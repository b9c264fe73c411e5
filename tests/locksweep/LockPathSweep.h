// The sweep of the steps' lock paths (LockPathSweepTest.cpp): its rows, each a
// step of a view, a wizard or a dialog, and the test that plays them.
#pragma once

#include "sysview/SysViewTestSupport.h"

#include "model/VqsModel.h"
#include "proxy/PxLockOrder.h"

#include <atomic>
#include <optional>
#include <set>

class LockPathSweepTest;

// The user of a step: plays the script and counts the actions in the step's
// windows (the lock-progress box's apart), so that each lock granted is known
// by the action it followed.
class SweepUser : public vqtest::ScriptedUiDriver {
public:
    vqui::UiAction NextAction(const vqui::UiEvent& event) override;

    std::atomic<int> actions{0};
};

struct SweepRow {
    const char* name;
    // Brings the views to where the step starts; locks taken here are not the
    // step's.
    void (*open)(LockPathSweepTest& test);
    // Gives the user the script and starts the step. `cancelled`: the
    // lock-progress box of the last action's wait is cancelled, and the script
    // then leaves the window that stays open.
    void (*play)(LockPathSweepTest& test, SweepUser& user, bool cancelled);
    // Whether the cancelled script is given (a step whose last action waits).
    bool cancellable = true;
};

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
    // One object a lock rank of each action (or only the deepest rank's), of
    // those there before the step, the first granted of each.
    static std::vector<Grant> HeldInTurn(const Outcome& free, bool deepestOnly);
    // An object the last action locks that was there before the step.
    static std::optional<Grant> LockedByLastAction(const Outcome& free);

private:
    std::string NewRepository();
    void PrepareCopy();

    int m_copies = 0;
    std::function<void()> m_holdLate;
};
