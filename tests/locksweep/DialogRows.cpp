// The rows of the edit dialogs the directory view opens: bundles, the Ispecs of a bundle,
// report groups and their entries, a segment's options with Bulk Options and the removal of an
// obsolete link's options, an element's options switched to another generate set or element, and
// a component's Unix partitions, which its ordinate profile follows.
#include "LockPathSweep.h"

#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptIspecBundleDlg.h"
#include "config/VqsOptRepAliasDlg.h"
#include "config/VqsOptRepGroupDlg.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxNTBSegOptions.h"
#include "proxy/PxUnixCompOptions.h"
#include "proxy/PxUnixProfileOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "support/DesignColours.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Activation.h"
#include "win/ListView.h"
#include "win/Messages.h"

namespace {

constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_ADD_ISPEC = 32830;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;
constexpr UINT IDS_APPLY_BULK_UPDATES = 62135;
constexpr int kSheetTabs = 12320;
constexpr int kBulkPage = 6;
constexpr int kBulkList = 1958;
constexpr int kServiceDefault = 1964;
constexpr int kService = 1967;
constexpr int kApplyNow = 1001;
constexpr int kLogActivities = 1077;
constexpr int kElementCombo = 1020;
constexpr int kOptionSetCombo = 1023;
constexpr int kUsePainter = 1434;
constexpr UINT IDS_OPTIONS_CHANGED_SAVE = 61503;
constexpr int kComponentPartitionPage = 3;
constexpr int kPartitionName = 1924;
constexpr int kAddPartition = 1920;
constexpr int kLessThan = 1923;
constexpr int kQuorbitPage = 5;
constexpr int kBundlesToGenerate = 1831;

using Script = SweepScript;

void Orders(LockPathSweepTest& test) { SelectSalesEntry(test, "ORDERS"); }

// The segment's options in the NT generate set.
void SalesOptions(LockPathSweepTest& test)
{
    test.Expand("Sample system 1");
    test.Select({"SALES business segment"});
    test.frame->SetCurrentOptionSet(test.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
}

// ORDER's options in the NT generate set.
void OrderOptions(LockPathSweepTest& test)
{
    SelectSalesEntry(test, "ORDER of SALES");
    test.frame->SetCurrentOptionSet(test.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
}

PxVQObjectPtr OptionSetOf(PxVQLink& link, const char* name)
{
    return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(name);
}

PxVQObjectPtr NtSet(PxVQLink& link) { return OptionSetOf(link, "NTGEN"); }

PxVQObjectPtr SecondNtSet(PxVQLink& link) { return OptionSetOf(link, "NTGEN2"); }

// A second NT generate set, with ORDER's record in it: the sets the options dialog offers are
// those of its record's platform.
void AddSecondNtSet(PxVQLink& link)
{
    const PxVQCurConfigPtr config = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    config->CreateOptionSet("NTGEN2", 0);
    config->GetBSSoftLink("SALES")->GetElementSoftLink("ORDER")->CreateBlankOptions();
}

// After a switch whose wait was cancelled, the combo shows the choice before it.
std::function<void()> ComboShows(int comboId, const char* shown)
{
    return [=] {
        CString text;
        ::GetWindowText(::GetDlgItem(::GetActiveWindow(), comboId), text.GetBuffer(64), 64);
        text.ReleaseBuffer();
        EXPECT_EQ(text, shown) << "the choice before the cancelled switch";
    };
}

// The options dialog of ORDER switched to another choice of a combo, while another user holds
// what the switch waits for; with `saveAnswer` the user first changes the NT record and answers
// the switch's question so. Cancelled, the combo shows the earlier choice, no box showing, and
// OK stores the change left unsaved.
void SwitchOrderOptions(LockPathSweepTest& test, SweepUser& user, bool cancelled, int comboId, const char* chosen,
                        const char* earlier, int saveAnswer = 0)
{
    Script& script = user.ExpectDialog(IDD_OPTIONS);
    if (saveAnswer)
        script.Click(kUsePainter);
    script.Run(test.HoldLate()).SelectText(comboId, chosen);
    if (cancelled)
        script.Run(ComboShows(comboId, earlier));
    script.OK();
    if (saveAnswer)
        user.ExpectMessageBoxId(IDS_OPTIONS_CHANGED_SAVE, saveAnswer);
    test.Command(ID_OPTIONS);
}

PxVQBSSoftLinkPtr SalesOf(PxVQLink& link)
{
    return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
}

PxVQObjectPtr SalesLink(PxVQLink& link) { return SalesOf(link); }

PxBSegOptionsPtr NtRecordOf(PxVQLink& link)
{
    const PxVQCurConfigPtr config = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    return PxBSegOptionsPtr(SalesOf(link)->GetOptions(config->GetOptionSet("NTGEN")));
}

// SALES's record in NTGEN generates bundles: its Quorbit page lists the segment's bundles to
// check, the first WEBALL.
void SalesGeneratesBundles(PxVQLink& link)
{
    const PxBSegOptionsPtr record = NtRecordOf(link);
    record->SetActiveKESHCapable(1);
    record->SetApplicationName("SALESAPP");
    record->SetPackagePrefix("com.sample");
    record->SetOutputDirectory("out");
    record->SetBatchFiletoRun("run.bat");
}

PxVQObjectPtr WebAllBundle(PxVQLink& link)
{
    PxTypedList<PxVQBundlePtr> bundles;
    SalesOf(link)->GetListOfBundles(bundles);
    return bundles.IsEmpty() ? PxVQObjectPtr() : PxVQObjectPtr(bundles.GetHead());
}

// CUSTOMER's options in the Unix generate set.
void CustomerUnixOptions(LockPathSweepTest& test)
{
    SelectSalesEntry(test, "CUSTOMER of SALES");
    test.frame->GetOptionSetView()->SelectOptionSet(test.System("SYS1")->GetCurConfig()->GetOptionSet("UNIXGEN"));
    test.frame->SetActiveView(test.view);
    vqwin::PumpPending();
}

PxVQOptionsPtr UnixRecordOf(PxVQLink& link, const char* element)
{
    const PxVQCurConfigPtr config = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
    return SalesOf(link)->GetElementSoftLink(element)->GetOptions(config->GetOptionSet("UNIXGEN"));
}

// CUSTOMER's table partitioned explicitly by name; its ordinate profile's table Local.
void PartitionCustomerLocally(PxVQLink& link)
{
    const PxUnixCompOptionsPtr customer(UnixRecordOf(link, "CUSTOMER"));
    customer->SetComponentPartitionType(0, 'E');
    customer->SetComponentTablePartitionColumns(0, "CUSTNAME");
    PxUnixProfileOptionsPtr(UnixRecordOf(link, "CUSTBYNAME"))->SetProfilePartitionType(0, 'L');
}

// The same, CUSTOMER's record made again: the profile's record is the older.
void PartitionRemadeCustomerLocally(PxVQLink& link)
{
    const PxVQElementSoftLinkPtr customer = SalesOf(link)->GetElementSoftLink("CUSTOMER");
    UnixRecordOf(link, "CUSTOMER")->RecursiveDeleteObject();
    customer->CreateBlankOptions();
    PartitionCustomerLocally(link);
    EXPECT_LT(UnixRecordOf(link, "CUSTBYNAME")->GetHandle().MapKey(), UnixRecordOf(link, "CUSTOMER")->GetHandle().MapKey());
}

PxVQObjectPtr CustByNameUnixRecord(PxVQLink& link) { return UnixRecordOf(link, "CUSTBYNAME"); }

// A partition added to CUSTOMER's table, OK pressed with another user holding the profile's
// record from the page's first change on.
void AddCustomerPartition(LockPathSweepTest& test, SweepUser& user, bool cancelled)
{
    LeaveIfCancelled(user.ExpectDialog(IDD_OPTIONS)
                         .Select(kSheetTabs, kComponentPartitionPage)
                         .Replace(kPartitionName, "P2")
                         .Click(kAddPartition)
                         .Replace(kLessThan, "Z")
                         .Run(test.HoldLate())
                         .OK(),
        cancelled);
    test.Command(ID_OPTIONS);
}

std::vector<PxVQObjectPtr> SalesElementLinks(PxVQLink& link)
{
    PxTypedList<PxVQElementSoftLinkPtr> links;
    SalesOf(link)->GetListOfElementSoftLinks(links);
    std::vector<PxVQObjectPtr> objects;
    for (POSITION pos = links.GetHeadPosition(); pos;)
        objects.emplace_back(links.GetNext(pos));
    return objects;
}

// The link unused, with an own value only on its NT record (the sample paints the QSR and
// Tarsk records with the design's colours).
void MakeSalesObsolete(PxVQLink& link)
{
    const PxVQBSSoftLinkPtr segment = SalesOf(link);
    vqtest::ClearDesignColours(segment);
    PxNTBSegOptionsPtr(NtRecordOf(link))->SetLogAct(1);
    segment->SetUpdatedFlag(1);
    segment->SetUnusedMark(1);
}

const SweepRow kRows[] = {
    {"BundleOptions", Orders,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_BUNDLE_OPTIONS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsBundleDlgBase::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPTIONS);
        }},
    // "Contains all Ispecs" ticked while another user holds the segment's link, under which the
    // Ispecs it adds are collected.
    {"BundleContainsAll", Orders,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(
                user.ExpectDialog(IDD_BUNDLE_OPTIONS).Run(test.HoldLate()).Click(VqsBundleDlgBase::IDC_CONTAINS_ALL),
                cancelled);
            test.Command(ID_OPTIONS);
        },
        true, nullptr, false, nullptr, SalesLink},
    // The same, another user's reader on the Ispecs' links alone at OK: the edit's own raise
    // is granted, the Ispecs' is tried after it.
    {.name = "BundleContainsAllIspecsRead",
        .open = Orders,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_BUNDLE_OPTIONS).Click(VqsBundleDlgBase::IDC_CONTAINS_ALL).OK();
                test.Command(ID_OPTIONS);
            },
        .cancellable = false,
        .readAtRaises = SalesElementLinks},
    // A rename, which locks the segment's link, after a change of the description.
    {"BundleRenameLinkHeld", Orders,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_BUNDLE_OPTIONS)
                                  .Replace(VqsBundleDlgBase::IDC_DESCRIPTION, "C")
                                  .Run(test.HoldLate())
                                  .Replace(VqsBundleDlgBase::IDC_NAME, "C"),
                cancelled);
            test.Command(ID_OPTIONS);
        },
        true, nullptr, false, nullptr, SalesLink},
    // A rename of a bundle that NTGEN's options list: OK locks the set and its options, gathered
    // under its write lock of the segment's link.
    {"BundleRenameListed", Orders,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Script& script = user.ExpectDialog(IDD_BUNDLE_OPTIONS)
                                 .Replace(VqsBundleDlgBase::IDC_NAME, "C")
                                 .Run(test.HoldLate())
                                 .OK();
            LeaveIfCancelled(script, cancelled);
            test.Command(ID_OPTIONS);
        },
        true, [](PxVQLink& link) { NtRecordOf(link)->SetBundlestoGenerate("ORDERS,"); }},
    {"IspecBundle", Orders,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(
                user.ExpectDialog(IDD_ISPEC_BUNDLE).Run(test.HoldLate()).Click(VqsOptIspecBundleDlg::IDC_REMOVE_ALL),
                cancelled);
            test.Command(ID_ADD_ISPEC);
        }},
    // A member taken out, then the next move's wait given up (as its Cancel gives it up): the
    // edit holds nothing, the first move still shown. OK takes the segment's link first, which
    // another user may hold meanwhile.
    {.name = "IspecBundleAfterAMoveGivenUp",
        .open = Orders,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectDialog(IDD_ISPEC_BUNDLE)
                                     .Select(VqsOptIspecBundleDlg::IDC_MEMBERS, 0)
                                     .Click(VqsOptIspecBundleDlg::IDC_REMOVE)
                                     .Run([] { PxFaultInjection::RefuseLock("PxLink::FutureUpdateLock", PxLockGivenUp); })
                                     .Select(VqsOptIspecBundleDlg::IDC_MEMBERS, 0)
                                     .Click(VqsOptIspecBundleDlg::IDC_REMOVE)
                                     .Run([] {
                                         PxFaultInjection::Reset();
                                         EXPECT_EQ(::SendMessage(::GetDlgItem(::GetActiveWindow(),
                                                                              VqsOptIspecBundleDlg::IDC_MEMBERS),
                                                                 LVM_GETITEMCOUNT, 0, 0),
                                                   1)
                                             << "the move given up moved nothing";
                                     })
                                     .Run(test.HoldLate())
                                     .OK();
                LeaveIfCancelled(script, cancelled);
                test.Command(ID_ADD_ISPEC);
            },
        .lateHeld = SalesLink},
    {"ReportGroupOptions", [](LockPathSweepTest& test) { SelectSalesEntry(test, "MONTHEND"); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_REPORT_GROUP)
                                  .Run(test.HoldLate())
                                  .Replace(VqsRepGroupDlgBase::IDC_DESCRIPTION, "C"),
                cancelled);
            test.Command(ID_OPTIONS);
        }},
    // The group's entry of MONTHLY, the second row under it.
    {"ReportAliasOptions", [](LockPathSweepTest& test) { SelectBelowSalesEntry(test, "MONTHEND", 2); },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_REPORT_ALIAS)
                                  .Run(test.HoldLate())
                                  .Replace(VqsOptRepAliasEditDlg::IDC_GENERATE_AS, "M"),
                cancelled);
            test.Command(ID_OPTIONS);
        }},
    {"SegmentOptions", SalesOptions,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_OPTIONS).Run(test.HoldLate()).Click(kLogActivities), cancelled);
            test.Command(ID_OPTIONS);
        }},
    // The bundle checked is stored by name: OK read-locks it after the link, with the apply's
    // locks; that wait is the one cancelled, and the dialog stays open for OK again.
    {.name = "SegmentBundlesToGenerate",
        .open = SalesOptions,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                LeaveIfCancelled(user.ExpectDialog(IDD_OPTIONS)
                                     .Select(kSheetTabs, kQuorbitPage)
                                     .CheckItem(kBundlesToGenerate, 0)
                                     .Run(test.HoldLate())
                                     .OK(),
                    cancelled);
                test.Command(ID_OPTIONS);
            },
        .prepare = SalesGeneratesBundles,
        .lateHeld = WebAllBundle},
    {"BulkApply", SalesOptions,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            Script& script = user.ExpectDialog(IDD_OPTIONS)
                                 .Select(kSheetTabs, kBulkPage)
                                 .Select(kBulkList, 1)
                                 .Click(kServiceDefault)
                                 .Replace(kService, "SVC1")
                                 .Run(test.HoldLate())
                                 .Click(kApplyNow);
            // A cancelled apply keeps the edits, and the apply asks again.
            LeaveIfCancelled(script, cancelled);
            script.OK();
            user.ExpectMessageBoxId(IDS_APPLY_BULK_UPDATES, IDYES);
            if (cancelled)
                user.ExpectMessageBoxId(IDS_APPLY_BULK_UPDATES, IDYES);
            test.Command(ID_OPTIONS);
        },
        true, [](PxVQLink& link) { NtRecordOf(link)->SetEnableOLTP(1); }},
    // The second NT set chosen while another user holds it, after a change left unsaved.
    {"OptionSetSwitch", OrderOptions,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            SwitchOrderOptions(test, user, cancelled, kOptionSetCombo, "NTGEN2", "NTGEN", IDNO);
        },
        true, AddSecondNtSet, false, nullptr, SecondNtSet},
    // The same once the change is saved at the switch's question.
    {"OptionSetSwitchAfterSave", OrderOptions,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            SwitchOrderOptions(test, user, cancelled, kOptionSetCombo, "NTGEN2", "NTGEN", IDYES);
        },
        true, AddSecondNtSet, false, nullptr, SecondNtSet},
    // CUSTOMER chosen while another user holds the NT set, which ranks after CUSTOMER's link.
    {"ElementSwitch", OrderOptions,
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            SwitchOrderOptions(test, user, cancelled, kElementCombo, "CUSTOMER", "ORDER");
        },
        true, nullptr, false, nullptr, NtSet},
    // A partition added to CUSTOMER's table: OK writes it to the profile ordered over CUSTOMER
    // too, whose record it write-locks before it writes anything; that wait cancelled, nothing is
    // written and the page stays as the user left it for OK to do again.
    {.name = "UnixComponentPartitionPropagated",
        .open = CustomerUnixOptions,
        .play = AddCustomerPartition,
        .prepare = PartitionCustomerLocally,
        .lateHeld = CustByNameUnixRecord},
    // The same with the profile's record ranked before CUSTOMER's: OK, holding CUSTOMER's
    // record, tries the profile's without waiting and, with another user in the way, takes its
    // locks again from the element link down, both records in one call.
    {.name = "UnixComponentPartitionPropagatedToOlderProfile",
        .open = CustomerUnixOptions,
        .play = AddCustomerPartition,
        .prepare = PartitionRemadeCustomerLocally,
        .lateHeld = CustByNameUnixRecord},
    // The removal the question offers, whose wait a cancelled run cancels: OK asks again.
    {"ObsoleteOptionsRemoval", SalesOptions, RemoveObsoleteOptions, true, MakeSalesObsolete},
};

} // namespace

std::vector<SweepRow> DialogRows() { return {std::begin(kRows), std::end(kRows)}; }
