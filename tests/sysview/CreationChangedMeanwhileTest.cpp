// The creating wizards hold none of the enterprise's packs while they wait for their user, so
// another user may change them meanwhile, or delete the set the New Generate Set wizard copies
// from; their Finish reads them again under its own locks. On a repository file and on the
// suite's server: another user, in a session of its own that waits for nothing, makes the change
// while the wizard stands on its target-host page; Finish then tells what changed, shows the page
// to review, and stores nothing.
#include "SysViewTestSupport.h"

#include "proxy/PxObjectKind.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQTypes.h"
#include "shell/VqsDisplayNames.h"

#include <stdexcept>

namespace {

constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;
constexpr char kSystemText[] = "Changed test system";

using Script = vqtest::ScriptedUiDriver::WindowScript;

struct Case {
    const char* name;
    SysViewTest::Wizard wizard;
    // The wizard to its target-host page, the target chosen.
    Script& (*toTarget)(vqtest::ScriptedUiDriver& user);
    // The other user's change, in its transaction, the objects it changes write-locked first.
    void (*change)(PxVQLink& link);
    // The box Finish shows, and the page it shows for the user to review.
    std::string (*told)();
    UINT reviewPage;
    Store store = Store::File;
    // What the sample has besides the test system, in one transaction.
    void (*prepare)(PxVQLink& link) = nullptr;
};

void WriteLocked(const PxVQObjectPtr& object)
{
    if (!object->WriteLock(0).Succeeded())
        throw std::runtime_error("the other user had to wait: the wizard holds what it changes");
}

// Another user's change of SALESPATH's and SALESFG's kinds.
void SetSalesPackKinds(PxVQLink& link, int pathKind, int filegroupKind)
{
    const PxVQEnterprisePtr enterprise = link.GetLVQEnterprise();
    const PxVQPackInformationPtr path = enterprise->GetPackInformation("SALESPATH");
    const PxVQPackInformationPtr filegroup = enterprise->GetPackInformation("SALESFG");
    WriteLocked(path);
    WriteLocked(filegroup);
    link.BeginTransaction();
    path->SetPackType(pathKind);
    filegroup->SetPackType(filegroupKind);
    link.CommitTransaction();
}

// SALES's initial packs each made of the other kind than its name gives it: a Windows set made
// without a source now clashes with both.
void SwapSalesPackKinds(PxVQLink& link) { SetSalesPackKinds(link, VQPackTablespace, VQPackPath); }

// SALES's packs made of the other kind than their names give them.
void SalesPacksOfOtherKinds(PxVQLink& link)
{
    const PxVQEnterprisePtr enterprise = link.GetLVQEnterprise();
    enterprise->GetPackInformation("SALESPATH")->SetPackType(VQPackTablespace);
    enterprise->GetPackInformation("SALESFG")->SetPackType(VQPackPath);
}

// The test system gets a Windows generate set, and SALES's packs clash with its initial packs.
void ClashInTestSystem(PxVQLink& link)
{
    link.GetLVQEnterprise()->GetSystem("T1C")->GetCurConfig()->CreateOptionSet("NTGEN", 0);
    SalesPacksOfOtherKinds(link);
}

// SALES's packs made of their own kinds again: the segment's initial packs clash with none.
void RestoreSalesPackKinds(PxVQLink& link) { SetSalesPackKinds(link, VQPackPath, VQPackTablespace); }

// The Tablespace/Filegroup pack chosen as a replacement made a path pack.
void MakeStockTablespaceAPath(PxVQLink& link)
{
    const PxVQPackInformationPtr pack = link.GetLVQEnterprise()->GetPackInformation("STOCKTS");
    WriteLocked(pack);
    link.BeginTransaction();
    pack->SetPackType(VQPackPath);
    link.CommitTransaction();
}

void DeleteUnixSet(PxVQLink& link)
{
    const PxVQOptionSetPtr set = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("UNIXGEN");
    WriteLocked(set);
    link.BeginTransaction();
    set->RecursiveDeleteObject();
    link.CommitTransaction();
}

std::string ContentsChanged() { return std::string(ResourceText(IDS_CONTENTS_CHANGED)); }

// Gone, the set tells no host type: it is named by its kind alone.
std::string SetDeleted()
{
    CString text;
    text.FormatMessage(IDS_ITEM_DELETED, VqsGetObjectKindName(PxKindOptionSet).GetString());
    return std::string(text);
}

// Nightly on NTHOST, made without a source.
Script& NewGenSetOnWindows(vqtest::ScriptedUiDriver& user)
{
    return user.ExpectWizard()
        .OnPage(VqsGenSetOptPage::IDD)
        .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
        .Next()
        .OnPage(VqsGenSetTypePage::IDD)
        .Click(VqsGenSetTypePage::IDC_WINDOWS);
}

// Nightly on OS Tarsk, its options copied from UNIXGEN.
Script& NewGenSetCopyingUnixSet(vqtest::ScriptedUiDriver& user)
{
    return user.ExpectWizard()
        .OnPage(VqsGenSetOptPage::IDD)
        .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
        .SelectText(VqsGenSetOptPage::IDC_SOURCE, "UNIXGEN")
        .Next()
        .OnPage(VqsGenSetTypePage::IDD)
        .Click(VqsGenSetTypePage::IDC_TARSK);
}

// SALES added to the test system, with its first generate set Nightly on NTHOST.
Script& AddSegmentOnWindows(vqtest::ScriptedUiDriver& user)
{
    return AddSegmentToTargetHostPage(user).Click(VqsBSGSHostPage::IDC_WINDOWS);
}

// The system ORDERS with SALES and its first generate set Nightly on NTHOST.
Script& NewSystemOnWindows(vqtest::ScriptedUiDriver& user)
{
    return NewSystemToGenSetPage(user)
        .Type(VqsSysGSPage::IDC_NAME, "Nightly")
        .Next()
        .OnPage(VqsSysGSHostPage::IDD)
        .Click(VqsSysGSHostPage::IDC_WINDOWS);
}

// SALES added to the test system, its packs replaced in NTGEN by STOCKTS and STOCKPATH.
Script& AddSegmentReplacingPacks(vqtest::ScriptedUiDriver& user)
{
    return user.ExpectWizard()
        .OnPage(VqsBSGenPage::IDD)
        .Next()
        .OnPage(VqsBSPackPage::IDD)
        .Replace(VqsBSPackPage::IDC_TABLESPACE, "STOCKTS")
        .Replace(VqsBSPackPage::IDC_PATH, "STOCKPATH");
}

// The first generate set's Windows packs replaced by STOCKTS and STOCKPATH on the pack-override
// page after the target-host page.
template <class TargetPage, class PackPage>
Script& ReplacingPacksOfFirstSet(Script& target)
{
    return target.Click(TargetPage::IDC_WINDOWS)
        .Next()
        .OnPage(PackPage::IDD)
        .Replace(PackPage::IDC_TABLESPACE, "STOCKTS")
        .Replace(PackPage::IDC_PATH, "STOCKPATH");
}

// Nightly on NTHOST, made without a source, SALES's packs replaced by STOCKTS and STOCKPATH.
Script& NewGenSetReplacingPacks(vqtest::ScriptedUiDriver& user)
{
    return NewGenSetOnWindows(user)
        .Next()
        .OnPage(VqsGenSetPackPage::IDD)
        .Select(VqsGenSetPackPage::IDC_ROWS, 0)
        .Replace(VqsGenSetPackPage::IDC_REPLACEMENT, "STOCKPATH")
        .Select(VqsGenSetPackPage::IDC_ROWS, 1)
        .Replace(VqsGenSetPackPage::IDC_REPLACEMENT, "STOCKTS");
}

Script& AddSegmentWithSetReplacingPacks(vqtest::ScriptedUiDriver& user)
{
    return ReplacingPacksOfFirstSet<VqsBSGSHostPage, VqsBSGSPackPage>(AddSegmentToTargetHostPage(user));
}

Script& NewSystemWithSetReplacingPacks(vqtest::ScriptedUiDriver& user)
{
    return ReplacingPacksOfFirstSet<VqsSysGSHostPage, VqsSysPackPage>(
        NewSystemToGenSetPage(user).Type(VqsSysGSPage::IDC_NAME, "Nightly").Next().OnPage(VqsSysGSHostPage::IDD));
}

using Wizard = SysViewTest::Wizard;

const Case kCases[] = {
    {"NewGenSetPacksClashNow", Wizard::NewGenSet, NewGenSetOnWindows, SwapSalesPackKinds, ContentsChanged,
        VqsGenSetTypePage::IDD},
    {"NewGenSetSourceDeleted", Wizard::NewGenSet, NewGenSetCopyingUnixSet, DeleteUnixSet, SetDeleted,
        VqsGenSetOptPage::IDD},
    {"AddSegmentPacksClashNow", Wizard::AddSegment, AddSegmentOnWindows, SwapSalesPackKinds, ContentsChanged,
        VqsBSGSHostPage::IDD},
    {"NewSystemPacksClashNow", Wizard::NewSystem, NewSystemOnWindows, SwapSalesPackKinds, ContentsChanged,
        VqsSysGSHostPage::IDD},
    // The pack page of a system with generate sets: a replacement chosen serves no more, or the
    // segment's packs clash no more, so its first page offers Finish.
    {.name = "AddSegmentReplacementServesNoMore", .wizard = Wizard::AddSegment, .toTarget = AddSegmentReplacingPacks,
        .change = MakeStockTablespaceAPath, .told = ContentsChanged, .reviewPage = VqsBSPackPage::IDD,
        .prepare = ClashInTestSystem},
    {.name = "AddSegmentPacksClashNoMore", .wizard = Wizard::AddSegment, .toTarget = AddSegmentReplacingPacks,
        .change = RestoreSalesPackKinds, .told = ContentsChanged, .reviewPage = VqsBSGenPage::IDD,
        .prepare = ClashInTestSystem},
    {.name = "NewGenSetReplacementServesNoMore", .wizard = Wizard::NewGenSet, .toTarget = NewGenSetReplacingPacks,
        .change = MakeStockTablespaceAPath, .told = ContentsChanged, .reviewPage = VqsGenSetPackPage::IDD,
        .prepare = SalesPacksOfOtherKinds},
    // The first generate set's pack-override page: a replacement chosen serves no more.
    {.name = "AddSegmentSetReplacementServesNoMore", .wizard = Wizard::AddSegment,
        .toTarget = AddSegmentWithSetReplacingPacks, .change = MakeStockTablespaceAPath, .told = ContentsChanged,
        .reviewPage = VqsBSGSPackPage::IDD, .prepare = SalesPacksOfOtherKinds},
    {.name = "NewSystemSetReplacementServesNoMore", .wizard = Wizard::NewSystem,
        .toTarget = NewSystemWithSetReplacingPacks, .change = MakeStockTablespaceAPath, .told = ContentsChanged,
        .reviewPage = VqsSysPackPage::IDD, .prepare = SalesPacksOfOtherKinds},
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (Store store : {Store::File, Store::Server})
        for (Case each : kCases) {
            each.store = store;
            cases.push_back(each);
        }
    return cases;
}

struct CreationChangedMeanwhileTest : SysViewTest, ::testing::WithParamInterface<Case> {
    std::string repository;

    void SetUp() override
    {
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam().store, dir);
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        if (GetParam().wizard == Wizard::AddSegment)
            MakeSystem(kSystemText, "T1C", false);
        if (GetParam().prepare) {
            PxVQLink* link = app.GetLink();
            link->BeginTransaction();
            GetParam().prepare(*link);
            link->CommitTransaction();
        }
        app.CloseSession();
        StartGatedSession(repository, {});
    }

    void TearDown() override
    {
        SysViewTest::TearDown();
        RetryGate::step = nullptr;
    }

    // The other user's change, while the wizard waits for its user.
    std::function<void()> ChangeMeanwhile()
    {
        return [this] {
            PxVQLink other;
            other.AttachSession(repository.c_str(), "other/dev", nullptr);
            GetParam().change(other);
        };
    }

    // What Finish would have stored, as another session reads it: the set Nightly, SALES on the
    // test system, the system ORDERS.
    std::string Stored() const
    {
        PxVQLink reader;
        reader.AttachSession(repository.c_str(), "reader/dev", nullptr);
        const PxVQEnterprisePtr enterprise = reader.GetLVQEnterprise();
        std::string stored;
        if (enterprise->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("Nightly"))
            stored += "Nightly in SYS1\n";
        if (const PxVQSystemPtr system = enterprise->GetSystem("T1C"))
            if (system->GetCurConfig()->CountOfBSSoftLinks() > 0)
                stored += "a segment in T1C\n";
        if (enterprise->GetSystem("ORDERS"))
            stored += "ORDERS\n";
        return stored;
    }
};

TEST_P(CreationChangedMeanwhileTest, FinishTellsWhatChangedWhileTheWizardWaitedAndStoresNothing)
{
    vqtest::ScriptedUiDriver user;
    user.WheneverDialog(105);
    GetParam().toTarget(user).Run(ChangeMeanwhile()).Finish().OnPage(GetParam().reviewPage).Cancel();
    user.ExpectMessageBox(GetParam().told(), IDOK);
    StartWizard(GetParam().wizard, GetParam().wizard == Wizard::AddSegment ? kSystemText : "Sample system 1");
    user.Verify();
    EXPECT_EQ(Stored(), "") << "Finish stored nothing";
}

void PrintTo(const Case& each, std::ostream* out) { *out << StoreName(each.store) << each.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(StoreName(info.param.store)) + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Wizards, CreationChangedMeanwhileTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
