// The New Generate Set wizard holds none of the enterprise's packs while it waits for its user,
// so another user may change them meanwhile, or delete the set it copies from; its Finish reads
// them again under its own locks. On a repository file and on the suite's server: another user,
// in a session of its own that waits for nothing, makes the change while the wizard stands on its
// target-host page; Finish then tells what changed, shows the page to review, and stores nothing.
#include "SysViewTestSupport.h"

#include "proxy/PxObjectKind.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQTypes.h"
#include "shell/VqsDisplayNames.h"

#include <stdexcept>

namespace {

constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;

using Script = vqtest::ScriptedUiDriver::WindowScript;

struct Case {
    const char* name;
    // The target chosen on the second page, whose Finish is offered.
    int targetButton;
    // The set chosen to copy from on the first page; none: none.
    const char* source;
    // The other user's change, in its transaction, the objects it changes write-locked first.
    void (*change)(PxVQLink& link);
    // The box Finish shows, and the page it shows for the user to review.
    std::string (*told)();
    UINT reviewPage;
    Store store = Store::File;
};

void WriteLocked(const PxVQObjectPtr& object)
{
    if (!object->WriteLock(0).Succeeded())
        throw std::runtime_error("the other user had to wait: the wizard holds what it changes");
}

// SALES's initial packs each made of the other kind than its name gives it: a Windows set made
// without a source now clashes with both.
void SwapSalesPackKinds(PxVQLink& link)
{
    const PxVQEnterprisePtr enterprise = link.GetLVQEnterprise();
    const PxVQPackInformationPtr path = enterprise->GetPackInformation("SALESPATH");
    const PxVQPackInformationPtr filegroup = enterprise->GetPackInformation("SALESFG");
    WriteLocked(path);
    WriteLocked(filegroup);
    link.BeginTransaction();
    path->SetPackType(VQPackTablespace);
    filegroup->SetPackType(VQPackPath);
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

const Case kCases[] = {
    {"PacksClashNow", VqsGenSetTypePage::IDC_WINDOWS, nullptr, SwapSalesPackKinds, ContentsChanged,
        VqsGenSetTypePage::IDD},
    {"SourceDeleted", VqsGenSetTypePage::IDC_TARSK, "UNIXGEN", DeleteUnixSet, SetDeleted, VqsGenSetOptPage::IDD},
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

    int SetsNamed(const char* name) const
    {
        PxVQLink reader;
        reader.AttachSession(repository.c_str(), "reader/dev", nullptr);
        return reader.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet(name) ? 1 : 0;
    }
};

TEST_P(CreationChangedMeanwhileTest, FinishTellsWhatChangedWhileTheWizardWaitedAndStoresNothing)
{
    vqtest::ScriptedUiDriver user;
    user.WheneverDialog(105);
    Script& script = user.ExpectWizard().OnPage(VqsGenSetOptPage::IDD).Type(VqsGenSetOptPage::IDC_NAME, "Nightly");
    if (GetParam().source)
        script.SelectText(VqsGenSetOptPage::IDC_SOURCE, GetParam().source);
    script.Next()
        .OnPage(VqsGenSetTypePage::IDD)
        .Click(GetParam().targetButton)
        .Run(ChangeMeanwhile())
        .Finish()
        .OnPage(GetParam().reviewPage)
        .Cancel();
    user.ExpectMessageBox(GetParam().told(), IDOK);
    StartWizard(Wizard::NewGenSet, "Sample system 1");
    user.Verify();
    EXPECT_EQ(SetsNamed("Nightly"), 0) << "Finish stored nothing";
}

void PrintTo(const Case& each, std::ostream* out) { *out << StoreName(each.store) << each.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(StoreName(info.param.store)) + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Wizards, CreationChangedMeanwhileTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
