// Every list a generation dialog fills when it opens (the generate sets, the hosts) offers names
// that another user may rename or delete while the dialog stands open: OK reads the object
// picked again under its read lock and starts nothing on a name no object has then. It tells it
// once, fills the list again with what is there and stays open; an object left alone starts its
// generation as before.
#include "../sysview/SysViewTestSupport.h"

#include "generate/VqsGenerateCommands.h"
#include "generate/VqsGenerateReportDlg.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "support/ScriptedUiDriver.h"
#include "vqclient/VqcTesting.h"
#include "win/Activation.h"
#include "win/CComboBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr int kGenSetCombo = 1021;
constexpr int kHostCombo = 1790;
constexpr int kGenerateReports = 1789;
constexpr char kContentsChanged[] = "Contents have changed and will be updated.";

enum class Change { None, Renamed, Deleted };

PxVQHostInformationPtr NtHost(PxVQEnterprise& enterprise) { return enterprise.GetHostInformation("NTHOST"); }

PxVQOptionSetPtr NtGen(PxVQEnterprise& enterprise)
{
    return enterprise.GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
}

// As the set's options rename it, its long name with it.
void RenameNtGen(PxVQEnterprise& enterprise)
{
    const PxVQOptionSetPtr genSet = NtGen(enterprise);
    genSet->SetName("NTGEN2");
    genSet->SetLongName("NTGEN2");
}

// A list of a dialog and the object picked in it.
struct PickedList {
    const char* name;
    // The dialog the list stands in: after the Generate System dialog when that is another.
    UINT dialog;
    int list;
    // The object picked, renamed to `renamedTo`, or deleted, by another user.
    void (*rename)(PxVQEnterprise& enterprise);
    void (*remove)(PxVQEnterprise& enterprise);
    const char* renamedTo;
    const char* picked;
    // The box that tells the object went.
    const char* deletedText;
    // The command that opens the dialog.
    void (*start)(VqsDirectoryView& view);
    // Whether Generate System's own dialog comes first, asking for reports.
    bool withReports;
    // The start of the generation when nothing changed.
    const char* started;
};

const PickedList kLists[] = {
    {"GenerateSystemHost", IDD_GENERATE, kHostCombo,
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->SetName("NTHOST2"); },
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->RecursiveDeleteObject(); }, "NTHOST2", "NTHOST",
        "Host item has been deleted.", VqsGenerateSystem, false,
        "generation 1: kind 2 genset \"NTGEN\" host \"NTHOST\""},
    {"GenerateSystemSet", IDD_GENERATE, kGenSetCombo,
        RenameNtGen,
        [](PxVQEnterprise& enterprise) { NtGen(enterprise)->RecursiveDeleteObject(); }, "NTGEN2", "NTGEN",
        "Option Set item has been deleted.", VqsGenerateSystem, false,
        "generation 1: kind 2 genset \"NTGEN\" host \"NTHOST\""},
    {"GenerateSystemWithReportsHost", IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_HOST,
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->SetName("NTHOST2"); },
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->RecursiveDeleteObject(); }, "NTHOST2", "NTHOST",
        "Host item has been deleted.", VqsGenerateSystem, true,
        "generation 1: kind 5 genset \"NTGEN\" host \"NTHOST\""},
    {"GenerateReportsHost", IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_HOST,
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->SetName("NTHOST2"); },
        [](PxVQEnterprise& enterprise) { NtHost(enterprise)->RecursiveDeleteObject(); }, "NTHOST2", "NTHOST",
        "Host item has been deleted.", VqsGenerateReports, false,
        "generation 1: kind 1 genset \"NTGEN\" host \"NTHOST\""},
    {"GenerateReportsSet", IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_GENSET,
        RenameNtGen,
        [](PxVQEnterprise& enterprise) { NtGen(enterprise)->RecursiveDeleteObject(); }, "NTGEN2", "NTGEN",
        "Option Set item has been deleted.", VqsGenerateReports, false,
        "generation 1: kind 1 genset \"NTGEN\" host \"NTHOST\""},
};

struct PickedCase {
    Store store;
    PickedList list;
    Change change;
    std::string name;
};

std::vector<PickedCase> Cases()
{
    std::vector<PickedCase> cases;
    for (Store store : {Store::File, Store::Server})
        for (const PickedList& list : kLists)
            for (const auto& [change, what] :
                 {std::pair{Change::None, "Untouched"}, {Change::Renamed, "Renamed"}, {Change::Deleted, "Deleted"}})
                cases.push_back({store, list, change, std::string(StoreName(store)) + list.name + what});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<PickedCase>& info) { return info.param.name; }

struct PickedNameTest : SysViewTest, ::testing::WithParamInterface<PickedCase> {
    vqtest::ScriptedUiDriver ui;
    std::string repository;
    PxVQLink other;

    void SetUp() override
    {
        vqclient::Reset();
        vqclient::SetGenerationLog(dir.File("generate.log"));
        ui.WheneverDialog(105);
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam().store, dir);
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        StartGatedSession(repository, {});
        Select({"Sample system 1"});
        frame->SetCurrentOptionSet(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
    }

    void TearDown() override
    {
        SysViewTest::TearDown();
        RetryGate::step = nullptr;
        vqclient::SetGenerationLog("");
    }

    void AsOther(void (*change)(PxVQEnterprise&))
    {
        other.BeginTransaction();
        change(*other.GetLVQEnterprise());
        other.CommitTransaction();
    }

    // The entries of a combo box of the open dialog, and the one it shows.
    static Strings Entries(HWND dialog, int id)
    {
        Strings entries;
        HWND combo = GetDlgItem(dialog, id);
        const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT index = 0; index < count; ++index)
            entries.push_back(Entry(combo, index));
        return entries;
    }
    static std::string Shown(HWND dialog, int id)
    {
        HWND combo = GetDlgItem(dialog, id);
        return Entry(combo, SendMessage(combo, CB_GETCURSEL, 0, 0));
    }
    static std::string Entry(HWND combo, LRESULT index)
    {
        char text[128] = {};
        if (index >= 0)
            SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

} // namespace

TEST_P(PickedNameTest, OKActsOnlyOnANameAnObjectHasThenAndOtherwiseTellsItOnceAndShowsWhatIsThere)
{
    const PickedCase& each = GetParam();
    const PickedList& list = each.list;
    if (list.withReports)
        ui.ExpectDialog(IDD_GENERATE).SetCheck(kGenerateReports).OK();
    Strings offered;
    Strings refilled;
    std::string shown;
    bool enabled = false;
    vqtest::ScriptedUiDriver::WindowScript& script = ui.ExpectDialog(list.dialog).Run([&] {
        offered = Entries(GetActiveWindow(), list.list);
        if (each.change == Change::Renamed)
            AsOther(list.rename);
        else if (each.change == Change::Deleted)
            AsOther(list.remove);
    });
    script.OK();
    if (each.change != Change::None) {
        script
            .Run([&] {
                const HWND dialog = GetActiveWindow();
                refilled = Entries(dialog, list.list);
                shown = Shown(dialog, list.list);
                enabled = IsWindowEnabled(GetDlgItem(dialog, list.list)) != FALSE;
            })
            .Cancel();
        ui.ExpectMessageBox(each.change == Change::Renamed ? kContentsChanged : list.deletedText, IDOK);
    }

    list.start(*view);

    ui.Verify();
    EXPECT_NE(std::find(offered.begin(), offered.end(), list.picked), offered.end());
    const Strings requests = vqclient::Requests();
    if (each.change == Change::None) {
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].substr(0, std::string(list.started).size()), list.started);
        return;
    }
    EXPECT_TRUE(requests.empty()) << "nothing started";
    EXPECT_EQ(std::find(refilled.begin(), refilled.end(), list.picked), refilled.end()) << "the list shows what is there";
    if (each.change == Change::Renamed) {
        EXPECT_EQ(shown, list.renamedTo);
    }
    EXPECT_TRUE(enabled) << "the user may pick again";
    EXPECT_EQ(vqclient::Requests().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lists, PickedNameTest, ::testing::ValuesIn(Cases()), CaseName);
