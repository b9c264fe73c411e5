// The rows of Synchronize of a system whose design changed since it took its segment (elements
// gone with the user's options, others renamed; the segment itself gone), in each
// synchronisation mode: the links that go are deleted, offered or marked while the other
// session holds what they lock.
#include "LockPathSweep.h"

#include "model/VqsSyncResult.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQSystem.h"

namespace {

constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT IDD_DELETE_CONFIGURATION_ITEMS = 199;
constexpr UINT IDD_DELETE_BUSINESS_SEGMENTS = 162;
constexpr int kSelectAll = 1058;
constexpr int kKeepAllOptions = 7;
constexpr char kChangedDesign[] = "sync_rename.json";
constexpr char kSegmentGone[] = "sync_segment_gone.json";

template <int mode>
void Sys1InMode(LockPathSweepTest& test)
{
    test.app.SetSynchronizeMode(mode);
    test.Select({"SYS1"});
}

void SynchronizeFromTheStart(LockPathSweepTest& test, SweepUser&, bool)
{
    test.HoldLate()();
    test.Command(ID_SYNCHRONIZE);
}

std::vector<PxVQObjectPtr> TheEnterprise(PxVQLink& link) { return {link.GetLVQEnterprise()}; }

// The questions about what to delete are dialogs of the synchronisation's one step, which reads
// the enterprise from its start to its end.
constexpr char kQuestionInsideTheStep[] =
    "the synchronisation asks which items to delete inside its one step, which keeps the enterprise read from its "
    "start to its end";

const SweepRow kRows[] = {
    // Every link that matches nothing is chosen in the question: the deletion's wait is the one
    // cancelled, which stops the synchronisation as a Cancel of the question does.
    {.name = "SynchronizeChangedDesignInteractive",
        .open = Sys1InMode<VqsSyncInteractive>,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_DELETE_CONFIGURATION_ITEMS).Click(kSelectAll).Run(test.HoldLate()).OK();
                test.Command(ID_SYNCHRONIZE);
            },
        .description = kChangedDesign,
        .heldOutside = TheEnterprise,
        .heldOutsideBecause = kQuestionInsideTheStep},
    {.name = "SynchronizeChangedDesignFullAuto",
        .open = Sys1InMode<VqsSyncFullAuto>,
        .play = SynchronizeFromTheStart,
        .description = kChangedDesign},
    {.name = "SynchronizeChangedDesignDefaultAuto",
        .open = Sys1InMode<VqsSyncDefaultAuto>,
        .play = SynchronizeFromTheStart,
        .description = kChangedDesign},
    // The segment left the design: its link is kept, and what it holds of the user's options
    // chosen in the second question goes; the rest is marked unused.
    {.name = "SynchronizeSegmentGoneInteractive",
        .open = Sys1InMode<VqsSyncInteractive>,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_DELETE_BUSINESS_SEGMENTS).Click(kKeepAllOptions);
                user.ExpectDialog(IDD_DELETE_CONFIGURATION_ITEMS).Click(kSelectAll).Run(test.HoldLate()).OK();
                test.Command(ID_SYNCHRONIZE);
            },
        .description = kSegmentGone,
        .heldOutside = TheEnterprise,
        .heldOutsideBecause = kQuestionInsideTheStep},
    {.name = "SynchronizeSegmentGoneDefaultAuto",
        .open = Sys1InMode<VqsSyncDefaultAuto>,
        .play = SynchronizeFromTheStart,
        .description = kSegmentGone},
};

} // namespace

std::vector<SweepRow> SyncRows() { return {std::begin(kRows), std::end(kRows)}; }
