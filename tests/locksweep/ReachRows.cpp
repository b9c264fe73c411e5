// The rows of steps that lock only once another user changed what they read: Add Business
// Segment on a system without links, where another user makes an obsolete link of the segment
// while the first page is open: its Next checks the configuration's links again and takes that
// one for update, and its Finish, the existing options kept, synchronises the configuration with
// the design again; and a generate set's options, which another user changes before the first
// change of the dialog: the dialog reads the set again under a read lock of the enterprise.
#include "LockPathSweep.h"

#include "config/VqsNewBSLinkPages.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQSystem.h"

namespace {

constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;

// An obsolete link of SALES on NEWSYS, with nothing under it.
void MakeObsoleteSalesOnNewSystem(PxVQLink& link)
{
    link.GetLVQEnterprise()->GetSystem("NEWSYS")->GetCurConfig()->CreateBSSoftLink("SALES")->SetUnusedMark(1);
}

void DescribeNtSetAgain(PxVQLink& link)
{
    link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->SetDescription("Nightly");
}

const SweepRow kRows[] = {
    {.name = "AddSegmentKeepingLinkMadeMeanwhile",
        .open = [](LockPathSweepTest& test) { test.Select({"New system"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                SweepScript& script = user.ExpectWizard()
                                          .OnPage(VqsBSGenPage::IDD)
                                          .Run(test.ChangeMeanwhile())
                                          .Next()
                                          .OnPage(VqsBSSynchPage::IDD)
                                          .Click(VqsBSSynchPage::IDC_USE_EXISTING)
                                          .Run(test.HoldLate())
                                          .Finish();
                LeaveIfCancelled(script, cancelled);
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        // The Finish keeps what the pages held; the synchronisation after it waits for what
        // it locks holding nothing of the wizard's.
        .cancellable = false,
        .meanwhile = MakeObsoleteSalesOnNewSystem},
    // The change's lock finds the set changed: the dialog says so and shows it again.
    {.name = "GenerateSetOptionsChangedMeanwhile",
        .open = [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_GENSET_OPTIONS)
                    .Run(test.ChangeMeanwhile())
                    .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "C")
                    .OK();
                user.ExpectMessageBoxId(IDS_CONTENTS_CHANGED, IDOK);
                test.Command(ID_OPTIONS);
            },
        .cancellable = false,
        .meanwhile = DescribeNtSetAgain},
};

} // namespace

std::vector<SweepRow> ReachRows() { return {std::begin(kRows), std::end(kRows)}; }
