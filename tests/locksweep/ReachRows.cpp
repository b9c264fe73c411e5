// The rows of steps that lock only once another user changed what they read: Add Business
// Segment on a system without links, where another user makes an obsolete link of the segment
// while the first page is open: its Next checks the configuration's links again and takes that
// one for update, and its Finish, the existing options kept, synchronises the configuration with
// the design again; a generate set's options, which another user changes before the first
// change of the dialog: the dialog reads the set again under a read lock of the enterprise; one
// whose host picked another user renames before OK, which reads the hosts again so. The
// pack dialog opened while there is no host, where another user adds one: the first change takes
// over the association the host brings. And the removal of an obsolete element's options, which
// the sample's links have none of.
#include "LockPathSweep.h"

#include "config/VqsNewBSLinkPages.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "hosts/VqsPackSpecDlg.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxIspecOptions.h"
#include "proxy/PxNTCompOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQSystem.h"
#include "win/Messages.h"

// An obsolete link of SALES on NEWSYS, with nothing under it.
void MakeObsoleteSalesOnNewSystem(PxVQLink& link)
{
    link.GetLVQEnterprise()->GetSystem("NEWSYS")->GetCurConfig()->CreateBSSoftLink("SALES")->SetUnusedMark(1);
}

namespace {

constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDS_MAKE_DEFAULT_OBSOLETE = 61560;
constexpr int kDefaults = 1024;

// ORDER's link unused, with an own value only on its NT record (the sample paints its records
// with the design's colours).
void MakeOrderObsolete(PxVQLink& link)
{
    const PxVQCurConfigPtr config = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    const PxVQSoftLinkPtr order = config->GetBSSoftLink("SALES")->GetElementSoftLink("ORDER");
    PxTypedList<PxOptionsPtr> records;
    order->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxIspecOptionsPtr record(records.GetNext(pos));
        record->ClearFColor();
        record->ClearBColor();
    }
    PxNTCompOptionsPtr(order->GetOptions(config->GetOptionSet("NTGEN")))->SetUsePainter(0);
    order->SetUpdatedFlag(1);
    order->SetUnusedMark(1);
}

void DescribeNtSetAgain(PxVQLink& link)
{
    link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->SetDescription("Nightly");
}

void DeleteHosts(PxVQLink& link)
{
    for (const char* name : {"NTHOST", "TARSKHOST"})
        link.GetLVQEnterprise()->GetHostInformation(name)->RecursiveDeleteObject();
}

void AddHost(PxVQLink& link) { link.GetLVQEnterprise()->CreateHostInformation("LATEHOST"); }

void AddSecondNtHost(PxVQLink& link) { link.GetLVQEnterprise()->CreateHostInformation("NTHOST2")->SetHostType(VQHostNT); }

void RenameSecondNtHost(PxVQLink& link) { link.GetLVQEnterprise()->GetHostInformation("NTHOST2")->SetName("NTHOST3"); }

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
    // The host picked is renamed before OK: OK reads it under its read lock, says the contents
    // changed, and reads the hosts again under a read lock of the enterprise, holding nothing of
    // the edit; the host picked again under its new name is stored.
    {.name = "GenerateSetHostRenamedMeanwhile",
        .open = [](LockPathSweepTest& test) { test.SelectFirstGenerateSet("Sample system 1"); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_GENSET_OPTIONS)
                    .SelectText(VqsOptionsGenSetDlg::IDC_HOST, "NTHOST2")
                    .Run(test.ChangeMeanwhile())
                    .OK()
                    .SelectText(VqsOptionsGenSetDlg::IDC_HOST, "NTHOST3")
                    .OK();
                user.ExpectMessageBoxId(IDS_CONTENTS_CHANGED, IDOK);
                test.Command(ID_OPTIONS);
            },
        .cancellable = false,
        .prepare = AddSecondNtHost,
        .meanwhile = RenameSecondNtHost},
    // The first change takes the new host for long read, the pack for future update and the
    // association for write from the host down, says the contents changed and shows them again;
    // the change made again, OK stores the pack's type.
    {.name = "PackTypeWithHostAddedMeanwhile",
        .open = [](LockPathSweepTest& test) { test.Click(test.Packs(), "TARSKPACK"); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_PACK_SPEC)
                    .Run(test.ChangeMeanwhile())
                    .Click(VqsPackSpecDlg::IDC_DISK_PATH)
                    .Click(VqsPackSpecDlg::IDC_DISK_PATH)
                    .OK();
                user.ExpectMessageBoxId(IDS_CONTENTS_CHANGED, IDOK);
                test.Packs()->SendMessage(WM_COMMAND, ID_OPEN_SELECTED, 0);
                vqwin::PumpPending();
            },
        .cancellable = false,
        .prepare = DeleteHosts,
        .meanwhile = AddHost},
    // The removal of an element's link that the question offers: it chooses the link under read
    // locks of the segment and its element links, and reads the others again only when none of
    // them waits.
    {.name = "ObsoleteElementOptionsRemoval",
        .open = [](LockPathSweepTest& test) { SelectSalesEntry(test, "ORDER of SALES"); },
        .play = RemoveObsoleteOptions,
        .prepare = MakeOrderObsolete},
};

} // namespace

void RemoveObsoleteOptions(LockPathSweepTest& test, SweepUser& user, bool cancelled)
{
    LeaveIfCancelled(user.ExpectDialog(IDD_OPTIONS).Click(kDefaults).OK(), cancelled);
    user.ExpectMessageBoxId(IDS_MAKE_DEFAULT_OBSOLETE, IDYES).WhileShown(test.HoldLate());
    if (cancelled)
        user.ExpectMessageBoxId(IDS_MAKE_DEFAULT_OBSOLETE, IDYES);
    test.Command(ID_OPTIONS);
}

std::vector<SweepRow> ReachRows() { return {std::begin(kRows), std::end(kRows)}; }
