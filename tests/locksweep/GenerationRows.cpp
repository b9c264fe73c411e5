// The rows of the generations: the directory view's Generate System (with its reports too),
// Generate Reports, Generate Bundle and Restart through Show Generate Status, and a script's
// Generate System.
#include "LockPathSweep.h"

#include "../generate/ScriptCalls.h"

#include "generate/VqsBundleGenerateDlg.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "proxy/PxVQReportGroup.h"
#include "proxy/PxVQReportSoftLink.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQTypes.h"
#include "support/NtGenBundles.h"
#include "win/Messages.h"

#include <stdexcept>
#include <string>

namespace {

constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT ID_GENERATE_STATUS = 32859;
constexpr UINT ID_SYNCHRONIZE = 32790;
constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_SELECT_SESSION = 294;
constexpr int kGenerateReports = 1789;
constexpr int kSessionList = 32853;
constexpr int kRestart = 33025;

using Dlg = VqsBundleGenerateDlg;

} // namespace

// The generations' preparation and their hold, which the rows of the generation dialogs' controls
// share.
static PxVQOptionSetPtr NtGenOf(PxVQLink& link)
{
    return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
}

// SYS1 selected, its NTGEN the frame's generate set.
static void Sys1WithNtGen(LockPathSweepTest& test)
{
    test.Select({"Sample system 1"});
    test.frame->SetCurrentOptionSet(NtGenOf(*test.app.GetLink()));
}

void SalesWithNtGen(LockPathSweepTest& test)
{
    test.Expand("Sample system 1");
    test.Select({"SALES business segment"});
    test.frame->SetCurrentOptionSet(NtGenOf(*test.app.GetLink()));
}

// NTGEN generates bundles.
void AllowBundles(PxVQLink& link) { vqtest::AllowNtGenBundles(link, "SALESAPP"); }

// NTGEN's generation hold and whether a generation of it runs.
std::string NtGenHeld(PxVQLink& link)
{
    const PxVQOptionSetPtr genSet = NtGenOf(link);
    const PxPersistentLockPtr hold = genSet->GetPersistentLock();
    std::string held = "NTGEN: ";
    held += hold ? "held by " + std::string(hold->GetUserCode()) : std::string("not held");
    if (genSet->GetGenerationClaim() != PxVQObject::GenerationClaim::None)
        held += ", generated";
    return held + "\n";
}

void InterruptGenerationOf(PxVQLink& link, const char* setName)
{
    const PxVQSystemPtr system = link.GetLVQEnterprise()->GetSystem("SYS1");
    const PxVQOptionSetPtr genSet = system->GetCurConfig()->GetOptionSet(setName);
    const PxVQRecoveryInfoPtr session = system->CreateRecoveryInfo(genSet);
    session->setGenerateType(2);
    session->SetCurrentState(3);
    session->SetUserId("ABC");
    session->SetGenerationFlag(2);
    if (!genSet->PersistentLock(0).Succeeded())
        throw std::runtime_error(std::string(setName) + " not held");
    session->SetHoldId(genSet->GetPersistentLock()->GetHoldId());
}

void InterruptGenerationOfNtGen(PxVQLink& link) { InterruptGenerationOf(link, "NTGEN"); }

namespace {

// SYS1 keeps a segment link that matches no design segment, with nothing of the user's in it:
// the synchronisation deletes it, with its two report groups of a report each.
void RetiredSegment(PxVQLink& link)
{
    const PxVQBSSoftLinkPtr retired = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->CreateBSSoftLink("RETIRED");
    const PxVQReportSoftLinkPtr report(retired->CreateElementSoftLink("OLDREPORT", VQSoftLinkReport));
    for (const char* group : {"OLDGROUP1", "OLDGROUP2"})
        retired->CreateReportGroup(group)->CreateReportSoftLinkAlias(report);
}

const SweepRow kRows[] = {
    // OK reads the set and the host picked again under their read locks: its wait is the one
    // cancelled, and the dialog stays open for OK again.
    {.name = "GenerateSystem",
        .open = Sys1WithNtGen,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                LeaveIfCancelled(user.ExpectDialog(IDD_GENERATE).Run(test.HoldLate()).OK(), cancelled);
                test.Command(ID_GENERATE_SYSTEM);
            },
        .leftHeld = NtGenHeld},
    // The locating pass before the report choice stores what it found: its wait is the one
    // cancelled (the report dialog's own is GenerateReports's), at the enterprise it takes first
    // once the picks were read.
    {.name = "GenerateSystemWithReports",
        .open = Sys1WithNtGen,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                user.ExpectDialog(IDD_GENERATE).Click(kGenerateReports).Run(test.HoldLate()).OK();
                if (!cancelled)
                    user.ExpectDialog(IDD_GENERATE_REPORTS).OK();
                test.Command(ID_GENERATE_SYSTEM);
            },
        .leftHeld = NtGenHeld,
        .lateHeld = [](PxVQLink& link) { return PxVQObjectPtr(link.GetLVQEnterprise()); }},
    {.name = "GenerateReports",
        .open = Sys1WithNtGen,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                LeaveIfCancelled(user.ExpectDialog(IDD_GENERATE_REPORTS).Run(test.HoldLate()).OK(), cancelled);
                test.Command(ID_GENERATE_REPORTS);
            },
        .leftHeld = NtGenHeld},
    // WEBALL without ENQUIRY, which matches no design Ispec.
    {.name = "GenerateBundle",
        .open = SalesWithNtGen,
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
                user.ExpectDialog(IDD_BUNDLE_PICKER).OK();
                LeaveIfCancelled(user.ExpectDialog(IDD_BUNDLE_GENERATE)
                                     .Select(Dlg::IDC_CHOSEN, 1)
                                     .Click(Dlg::IDC_REMOVE)
                                     .Run(test.HoldLate())
                                     .OK(),
                    cancelled);
                test.Command(ID_GENERATE_BUNDLE);
            },
        .prepare = AllowBundles,
        .leftHeld = NtGenHeld},
    // Show Generate Status's one step that locks: the other choices start what locks nothing
    // of this process, and the session dialog passes over a session in use.
    {.name = "Restart",
        .open = [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser& user, bool) {
                user.ExpectDialog(IDD_SELECT_SESSION).Select(kSessionList, 0).Run(test.HoldLate()).Click(kRestart);
                test.Command(ID_GENERATE_STATUS);
            },
        .prepare = InterruptGenerationOfNtGen,
        .leftHeld = NtGenHeld},
    // What a generation's synchronisation does first, here for Synchronize itself.
    {.name = "SynchronizeDeletingRetiredSegment",
        .open = [](LockPathSweepTest& test) { test.Select({"Sample system 1"}); },
        .play =
            [](LockPathSweepTest& test, SweepUser&, bool) {
                test.HoldLate()();
                test.Command(ID_SYNCHRONIZE);
            },
        .prepare = RetiredSegment},
    // A wait the user gives up in the box fails the method.
    {.name = "AutomationGenerateSystem",
        .open = [](LockPathSweepTest&) {},
        .play =
            [](LockPathSweepTest& test, SweepUser&, bool cancelled) {
                const ScriptController controller;
                EXPECT_EQ(SetMandatoryValues(*controller, "SYS1.NTGEN"), S_OK);
                test.HoldLate()();
                EXPECT_EQ(CallAsScript(*controller, "GenerateSystem", {"SYS1.NTGEN"}), cancelled ? E_FAIL : S_OK);
            },
        .leftHeld = NtGenHeld},
};

} // namespace

std::vector<SweepRow> GenerationRows() { return {std::begin(kRows), std::end(kRows)}; }
