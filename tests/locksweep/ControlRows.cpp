// The rows of the controls inside a dialog and of the wizards' own page steps whose handlers
// lock again while the dialog or wizard stays open: the pack dialog's pack and host choices and
// its pack type, "Contains all Ispecs" after a bundle's rename, the Ispec adds of a bundle's
// Ispec dialog, the bundle generation's moves, the New Generate Set wizard's source choice and
// the wizards' Next that lock (Add Business Segment's with the packs' replacements among
// them). A choice whose wait is cancelled shows the choice before it; a cancelled Next stays
// on its page.
#include "LockPathSweep.h"

#include "config/VqsHostFTPPage.h"
#include "config/VqsHostWizardPages.h"
#include "config/VqsNewBSLinkPages.h"
#include "config/VqsNewGenSetPages.h"
#include "config/VqsNewSystemPages.h"
#include "config/VqsOptBundleDlg.h"
#include "config/VqsOptIspecBundleDlg.h"
#include "generate/VqsBundleGenerateDlg.h"
#include "hosts/VqsHostNewSheet.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "hosts/VqsPackSpecDlg.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQTypes.h"
#include "sysview/VqsOptionSetView.h"
#include "win/Activation.h"
#include "win/Messages.h"

namespace {

constexpr UINT ID_ADD_BUSINESS_SEGMENT = 32771;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_NEW_SYSTEM = 32785;
constexpr UINT ID_ADD_GENERATE_SET = 32789;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT ID_ADD_ISPEC = 32830;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDD_ISPEC_BUNDLE = 832;
constexpr UINT IDS_SAVE_CHANGES = 61621;
constexpr UINT IDS_CHECK_PACK_TYPE_USE = 61780;
constexpr UINT kNewHostPage = 235;
constexpr UINT kHostFtpPage = 102;

using Script = SweepScript;
using PackDlg = VqsPackSpecDlg;
using BundleDlg = VqsBundleDlgBase;
using IspecDlg = VqsOptIspecBundleDlg;
using GenerateDlg = VqsBundleGenerateDlg;

void Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

std::string TextOf(int controlId)
{
    CString text;
    ::GetWindowText(::GetDlgItem(::GetActiveWindow(), controlId), text.GetBuffer(64), 64);
    text.ReleaseBuffer();
    return std::string(text);
}

// After a choice whose wait was cancelled, the combo shows the choice before it.
std::function<void()> Shows(int comboId, const char* shown)
{
    return [=] { EXPECT_EQ(TextOf(comboId), shown) << "the choice before the cancelled switch"; };
}

void SalesPathOnNtHost(LockPathSweepTest& test)
{
    test.Click(test.Hosts(), "NTHOST");
    test.Click(test.Packs(), "SALESPATH");
}

PxVQObjectPtr SalesFgPack(PxVQLink& link) { return link.GetLVQEnterprise()->GetPackInformation("SALESFG"); }

PxVQObjectPtr TarskHost(PxVQLink& link) { return link.GetLVQEnterprise()->GetHostInformation("TARSKHOST"); }

// SALESPATH's dialog on NTHOST switched to another pack or host after a change of the path,
// while another user holds what the switch locks; the switch's question answered so.
void SwitchPackDialog(LockPathSweepTest& test, SweepUser& user, bool cancelled, int comboId, const char* chosen,
                      const char* earlier, int saveAnswer)
{
    Script& script = user.ExpectDialog(IDD_PACK_SPEC)
                         .Replace(VqsPackAssociationPagePath::IDC_PATH, "Z")
                         .Run(test.HoldLate())
                         .SelectText(comboId, chosen);
    if (cancelled)
        script.Run(Shows(comboId, earlier));
    script.OK();
    user.ExpectMessageBoxId(IDS_SAVE_CHANGES, saveAnswer);
    Send(test.Packs(), ID_OPEN_SELECTED);
}

// A path pack that no generate set's options name.
void AddSparePack(PxVQLink& link)
{
    link.GetLVQEnterprise()->CreatePackInformation("SPAREPATH")->SetPackType(VQPackPath);
}

void Orders(LockPathSweepTest& test) { SelectSalesEntry(test, "ORDERS"); }

void NewSystem(LockPathSweepTest& test) { test.Select({"New system"}); }

void AddGenerateSet(LockPathSweepTest& test)
{
    test.frame->GetOptionSetView()->SendMessage(WM_COMMAND, ID_ADD_GENERATE_SET, 0);
    vqwin::PumpPending();
}

// The New System wizard from its second page on, as NewSystem's row plays it.
Script& NewSystemFromSecondPage(Script& script)
{
    return ThroughNewUnixHost<VqsSysGSHostPage, VqsSysHostPage, VqsSysHostFTPPage>(script.Next()
                                                                                       .OnPage(VqsSysBSPage::IDD)
                                                                                       .Next()
                                                                                       .OnPage(VqsSysGSPage::IDD)
                                                                                       .Type(VqsSysGSPage::IDC_NAME, "Nightly")
                                                                                       .Next());
}

void Sales(LockPathSweepTest& test)
{
    test.Expand("Sample system 1");
    test.Select({"SALES business segment"});
}

const SweepRow kRows[] = {
    // SALESFG chosen in the pack list, the path's change not saved: the switch locks NTHOST,
    // SALESFG and its data on the host in one order, holding nothing of the edit.
    {.name = "PackChoice",
        .open = SalesPathOnNtHost,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                SwitchPackDialog(test, user, cancelled, PackDlg::IDC_PACK_LIST, "SALESFG", "SALESPATH", IDNO);
            },
        .lateHeld = SalesFgPack},
    // The path's change saved at the switch's question, then the host switched to.
    {.name = "PackHostChoiceAfterSave",
        .open = SalesPathOnNtHost,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                SwitchPackDialog(test, user, cancelled, PackDlg::IDC_HOST_LIST, "TARSKHOST", "NTHOST", IDYES);
            },
        .lateHeld = TarskHost},
    // The pack type changed: its first change locks the edit; OK reads the systems' use of the
    // pack, ranked before the host and the pack, with the edit's locks given back, and takes
    // them again under those read locks before it writes.
    {.name = "PackTypeChoice",
        .open =
            [](LockPathSweepTest& test) {
                test.Click(test.Hosts(), "NTHOST");
                test.Click(test.Packs(), "SPAREPATH");
            },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                OKUnlessCancelled(user.ExpectDialog(IDD_PACK_SPEC).Run(test.HoldLate()).Click(PackDlg::IDC_TABLESPACE),
                    cancelled);
                if (!cancelled)
                    user.ExpectMessageBoxId(IDS_CHECK_PACK_TYPE_USE, IDYES);
                Send(test.Packs(), ID_OPEN_SELECTED);
            },
        .prepare = AddSparePack},
    // "Contains all Ispecs" ticked once the bundle is renamed, which holds the segment's link and
    // the bundle: the Ispecs' element links rank between them, and the tick waits for one of
    // them with the bundle given back.
    {.name = "BundleContainsAllAfterRename",
        .open = Orders,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                OKUnlessCancelled(user.ExpectDialog(IDD_BUNDLE_OPTIONS)
                                      .Replace(BundleDlg::IDC_NAME, "C")
                                      .Run(test.HoldLate())
                                      .Click(BundleDlg::IDC_CONTAINS_ALL),
                    cancelled);
                test.Command(ID_OPTIONS);
            }},
    // An Ispec added to the bundle, its first move.
    {.name = "IspecBundleAdd",
        .open = Orders,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                OKUnlessCancelled(user.ExpectDialog(IDD_ISPEC_BUNDLE)
                                      .Select(IspecDlg::IDC_AVAILABLE, 0)
                                      .Run(test.HoldLate())
                                      .Click(IspecDlg::IDC_ADD),
                    cancelled);
                test.Command(ID_ADD_ISPEC);
            }},
    // A member removed, then an Ispec added: the second move locks its element link with what
    // the first holds, in one call. Its wait cancelled, OK still stores the removal the list
    // shows.
    {.name = "IspecBundleAddAfterRemove",
        .open = Orders,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                OKUnlessCancelled(user.ExpectDialog(IDD_ISPEC_BUNDLE)
                                      .Select(IspecDlg::IDC_MEMBERS, 0)
                                      .Click(IspecDlg::IDC_REMOVE)
                                      .Select(IspecDlg::IDC_AVAILABLE, 1)
                                      .Run(test.HoldLate())
                                      .Click(IspecDlg::IDC_ADD),
                    cancelled);
                test.Command(ID_ADD_ISPEC);
            }},
    // The set to copy chosen on the New Generate Set wizard's first page: the choice reads the
    // set's host type under read locks.
    {.name = "GenerateSetSourceChoice",
        .open = Sales,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard()
                                     .OnPage(VqsGenSetOptPage::IDD)
                                     .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                     .Run(test.HoldLate())
                                     .Select(VqsGenSetOptPage::IDC_SOURCE, 1);
                if (cancelled)
                    script.Run(Shows(VqsGenSetOptPage::IDC_SOURCE, ""));
                NewGenSetFirstPageToFtpPage(script).Finish();
                AddGenerateSet(test);
            }},
    // A second Ispec removed from the bundle to generate: each move reads the bundle's Ispecs
    // again under long read locks of their paths.
    {.name = "GenerateBundleRemove",
        .open = SalesWithNtGen,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                user.ExpectDialog(IDD_BUNDLE_PICKER).OK();
                Script& script = user.ExpectDialog(IDD_BUNDLE_GENERATE)
                                     .Select(GenerateDlg::IDC_CHOSEN, 1)
                                     .Click(GenerateDlg::IDC_REMOVE)
                                     .Select(GenerateDlg::IDC_CHOSEN, 0)
                                     .Run(test.HoldLate())
                                     .Click(GenerateDlg::IDC_REMOVE);
                LeaveIfCancelled(script, cancelled);
                script.OK();
                test.Command(ID_GENERATE_BUNDLE);
            },
        .prepare = AllowBundles,
        .leftHeld = NtGenHeld},
    // The wizards' Next whose page locks again: a Next whose wait is cancelled stays on its page,
    // and the Next again goes on.
    {.name = "AddSegmentFirstNext",
        .open = NewSystem,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard().OnPage(VqsBSGenPage::IDD).Run(test.HoldLate()).Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(VqsBSGSPage::IDD)
                    .Type(VqsBSGSPage::IDC_NAME, "Nightly")
                    .Next()
                    .OnPage(VqsBSGSHostPage::IDD)
                    .Click(VqsBSGSHostPage::IDC_TARSK)
                    .Finish();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            }},
    // SALES added to NEWSYS, whose NT generate set takes packs of the segment's names that
    // are of the other kind: the first page's Next takes the enterprise and the packs for
    // update, for the page of their replacements.
    {.name = "AddSegmentReplacingPacksNext",
        .open = NewSystem,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard().OnPage(VqsBSGenPage::IDD).Run(test.HoldLate()).Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(VqsBSPackPage::IDD)
                    .Replace(VqsBSPackPage::IDC_TABLESPACE, "NEWFG")
                    .Replace(VqsBSPackPage::IDC_PATH, "NEWPATH")
                    .Finish();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            },
        .prepare = GiveNewSystemClashingPacks},
    {.name = "AddSegmentGenerateSetNext",
        .open = NewSystem,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard()
                                     .OnPage(VqsBSGenPage::IDD)
                                     .Next()
                                     .OnPage(VqsBSGSPage::IDD)
                                     .Type(VqsBSGSPage::IDC_NAME, "Nightly")
                                     .Run(test.HoldLate())
                                     .Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(VqsBSGSHostPage::IDD).Click(VqsBSGSHostPage::IDC_TARSK).Finish();
                test.Command(ID_ADD_BUSINESS_SEGMENT);
            }},
    {.name = "NewSystemNameNext",
        .open = [](LockPathSweepTest& test) { test.Select({"Sample enterprise"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard("New System Wizard")
                                     .OnPage(VqsSysOptPage::IDD)
                                     .Type(VqsSysOptPage::IDC_NAME, "ORDERS")
                                     .Run(test.HoldLate())
                                     .Next();
                LeaveIfCancelled(script, cancelled);
                NewSystemFromSecondPage(script).Finish();
                test.Command(ID_NEW_SYSTEM);
            }},
    {.name = "NewSystemGenerateSetNext",
        .open = [](LockPathSweepTest& test) { test.Select({"Sample enterprise"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script =
                    NewSystemToGenSetPage(user).Type(VqsSysGSPage::IDC_NAME, "Nightly").Run(test.HoldLate()).Next();
                LeaveIfCancelled(script, cancelled);
                ThroughNewUnixHost<VqsSysGSHostPage, VqsSysHostPage, VqsSysHostFTPPage>(script).Finish();
                test.Command(ID_NEW_SYSTEM);
            }},
    // The new host's page: its Next checks the name under the enterprise's future update.
    {.name = "AddGenerateSetHostNext",
        .open = Sales,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard()
                                     .OnPage(VqsGenSetOptPage::IDD)
                                     .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                     .Next()
                                     .OnPage(VqsGenSetTypePage::IDD)
                                     .Click(VqsGenSetTypePage::IDC_QSR)
                                     .Next()
                                     .OnPage(VqsGenSetHostPage::IDD)
                                     .Type(VqsGenSetHostPage::IDC_NAME, "QSRNEW")
                                     .Type(VqsGenSetHostPage::IDC_ADDRESS, "qsr.example")
                                     .Run(test.HoldLate())
                                     .Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(VqsGenSetHostFTPPage::IDD).Finish();
                AddGenerateSet(test);
            }},
    {.name = "AddGenerateSetFirstNext",
        .open = Sales,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard()
                                     .OnPage(VqsGenSetOptPage::IDD)
                                     .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                     .Run(test.HoldLate())
                                     .Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(VqsGenSetTypePage::IDD)
                    .Click(VqsGenSetTypePage::IDC_QSR)
                    .Next()
                    .OnPage(VqsGenSetHostPage::IDD)
                    .Type(VqsGenSetHostPage::IDC_NAME, "QSRNEW")
                    .Type(VqsGenSetHostPage::IDC_ADDRESS, "qsr.example")
                    .Next()
                    .OnPage(VqsGenSetHostFTPPage::IDD)
                    .Finish();
                AddGenerateSet(test);
            }},
    // The host list frame's Add Host: its first page's Next checks the name under the
    // enterprise's future update.
    {.name = "AddHostFirstNext",
        .open = [](LockPathSweepTest& test) { test.HostFrame(); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                Script& script = user.ExpectWizard()
                                     .OnPage(kNewHostPage)
                                     .Type(VqsHostNewGeneralPage::IDC_NAME, "WHNEW")
                                     .Type(VqsHostNewGeneralPage::IDC_ADDRESS, "wh.example")
                                     .Click(VqsHostNewGeneralPage::IDC_WINDOWS)
                                     .Run(test.HoldLate())
                                     .Next();
                LeaveIfCancelled(script, cancelled);
                script.OnPage(kHostFtpPage).Finish();
                Send(test.HostFrame(), VqsHostListFrame::ID_ADD_HOST);
            }},
};

} // namespace

// NEWSYS with an NT generate set, and SALES's packs each of the other kind than its name
// gives it.
void GiveNewSystemClashingPacks(PxVQLink& link)
{
    const PxVQEnterprisePtr enterprise = link.GetLVQEnterprise();
    enterprise->GetSystem("NEWSYS")->GetCurConfig()->CreateOptionSet("NTGEN", 0);
    enterprise->GetPackInformation("SALESFG")->SetPackType(VQPackPath);
    enterprise->GetPackInformation("SALESPATH")->SetPackType(VQPackTablespace);
}

std::vector<SweepRow> ControlRows() { return {std::begin(kRows), std::end(kRows)}; }
