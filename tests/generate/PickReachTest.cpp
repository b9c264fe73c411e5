// The reach check of the picked names: every function of the module that fills a list a dialog
// offers to pick from, or picks what a dialog shows by its name, is read again by a row of
// PickedNameTest whose pick another user changed, or listed in ListsNotReadAgain.cpp with why its
// picks need no such check; and every request field set from a dialog's member is listed there
// with the check that reads its name again. It runs after PickedNameTest, whose rows write the
// places they reached to the file VQ_PICKS_REACHED names.
#include "PickReach.h"

#include "support/SourceScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

namespace {

// A dialog that lists the systems and sends the one picked by its name; a list filled by a helper
// that passes its caller's place on; a pick that names the list it came from; and a comment.
const char kSource[] = R"(#include "shell/VqsDialog.h"

BOOL VqsPickDlg::OnInitDialog()
{
    // m_list.AddString(name) was here
    return m_systems.Fill(systems, current);
}

void FillFor(CComboBox& combo, std::source_location where)
{
    combo.AddString("x");
}

VqsPick VqsPickDlg::Picked() { return VqsPickByName(m_strName, m_pSystem, m_listed.OfferedAt()); }

void StartIt(VqsPickDlg& dialog)
{
    request.hostName = dialog.m_strName;
}
)";

const std::vector<ModuleSource>& Module()
{
    static const std::vector<ModuleSource> sources = [] {
        const char* source = std::getenv("VQ_SOURCE");
        return source ? ModuleSourceTexts(source) : std::vector<ModuleSource>();
    }();
    return sources;
}

std::vector<ListedWhy> Joined(std::vector<ListedWhy> listed, const std::vector<ListedWhy>& more)
{
    listed.insert(listed.end(), more.begin(), more.end());
    return listed;
}

// The places and request fields of those files that the check finds neither reached nor listed
// (the lists' lines and `listed`), by name, with what the module's sources fill through.
std::set<std::string> Unlisted(const std::vector<ModuleSource>& module, const ModuleFills& fills,
                               const std::set<std::string>& files, const std::vector<ListedWhy>& listed = {})
{
    std::set<std::string> names;
    for (const ModuleSource& source : module) {
        if (!files.count(source.file))
            continue;
        const PickVerdict verdict = JudgePicks(ScanOfferPlaces(source.file, source.text, fills),
                                               ScanSentMembers(source.file, source.text), {},
                                               Joined(ListsNotReadAgain(), listed), Joined(SentMembersReadAgain(), listed));
        names.insert(verdict.unlistedSends.begin(), verdict.unlistedSends.end());
        for (const std::string& place : verdict.unlisted)
            names.insert(place.substr(0, place.find(" (line ")));
    }
    return names;
}

// A test's own copy of a module's source with a fault added: its texts replaced.
struct CopyChange {
    const char* file;
    std::vector<std::pair<std::string, std::string>> replaced;
};

// A fault added to copies of the module's sources, and what the check finds unlisted in the
// copies and not in the files as they stand.
struct AddedFault {
    const char* what;
    std::vector<CopyChange> changes;
    const char* found;
};

std::string Replaced(std::string text, const CopyChange& change)
{
    for (const auto& [from, to] : change.replaced) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// The module's sources with the fault's copies in place of the files they change; the files changed.
std::vector<ModuleSource> WithFault(const AddedFault& fault, std::set<std::string>& changed)
{
    std::vector<ModuleSource> module = Module();
    for (const CopyChange& change : fault.changes) {
        const auto source = std::find_if(module.begin(), module.end(),
                                         [&](const ModuleSource& each) { return each.file == change.file; });
        if (source == module.end()) {
            ADD_FAILURE() << "no module source " << change.file;
            continue;
        }
        const std::string copy = Replaced(source->text, change);
        EXPECT_NE(copy, source->text) << "the fault is added to " << change.file;
        source->text = copy;
        changed.insert(change.file);
    }
    return module;
}

const char kDialog[] = "src/generate/VqsBundleGenerateDlg.cpp";
const char kUpdateCounts[] = "void VqsBundleGenerateDlg::UpdateCounts()\n{\n";
const char kDialogMessages[] = "constexpr UINT WM_REFILL_CANDIDATES = WM_USER + 5;\n";
const char kUpdateCountsPlace[] = "src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::UpdateCounts";

// The dialog's UpdateCounts filling a list by that statement.
CopyChange DialogFills(const std::string& statement)
{
    return {kDialog, {{kUpdateCounts, std::string(kUpdateCounts) + "    " + statement + "\n"}}};
}

} // namespace

TEST(PickReach, AListFilledByAnyOfTheControlsCallsOrARequestOfAnyNameIsFoundInACopyOfTheSource)
{
    const AddedFault faults[] = {
        {"a list control's row text", {DialogFills("m_chosenList.SetItemText(0, 0, m_strBundleName);")},
         kUpdateCountsPlace},
        {"a combo box's row by its message",
         {DialogFills("SendDlgItemMessage(IDC_LOG_FILE, CB_ADDSTRING, 0, LPARAM(m_strBundleName.GetString()));")},
         kUpdateCountsPlace},
        {"a combo box's row by a posted message",
         {DialogFills("GetDlgItem(IDC_LOG_FILE)->PostMessage(CB_ADDSTRING, 0, LPARAM(m_strBundleName.GetString()));")},
         kUpdateCountsPlace},
        {"a fill message held in a constant",
         {{kDialog, {{kDialogMessages, std::string(kDialogMessages) + "constexpr UINT kOfferRow = LB_ADDSTRING;\n"},
                     {kUpdateCounts, std::string(kUpdateCounts) +
                                         "    SendDlgItemMessage(IDC_LOG_FILE, kOfferRow, 0, LPARAM(m_strBundleName.GetString()));\n"}}}},
         kUpdateCountsPlace},
        {"a fill message held in another file's macro",
         {{"src/generate/VqsBundleGenerateDlg.h", {{"#pragma once\n", "#pragma once\n#define VQS_OFFER_ROW (CB_ADDSTRING)\n"}}},
          DialogFills("::PostMessage(m_hWnd, VQS_OFFER_ROW, 0, LPARAM(m_strBundleName.GetString()));")},
         kUpdateCountsPlace},
        {"a combo filled through another file's helper of a new name that fills for its callers",
         {{"src/generate/VqsGenerateHosts.cpp",
           {{"CString VqsChosenGenerateHost(",
             "void VqsOfferBundleName(CComboBox& combo, const CString& name, std::source_location where)\n"
             "{\n    combo.AddString(name);\n}\n\nCString VqsChosenGenerateHost("}}},
          DialogFills("VqsOfferBundleName(m_hostCombo, m_strBundleName);")},
         kUpdateCountsPlace},
        {"a typed list's template method that fills for its callers, called from a dialog",
         {{"src/shell/VqsTypedListCtrl.h",
           {{"    // Rows for the objects not listed yet that still exist; then sorted.\n",
             "    template <class Objects>\n"
             "    BOOL ShowAll(Objects& objects, std::source_location where = std::source_location::current())\n"
             "    {\n        return SetObjects(objects);\n    }\n\n"
             "    // Rows for the objects not listed yet that still exist; then sorted.\n"}}},
          DialogFills("m_chosenList.ShowAll<IspecList>(m_bundleIspecs);")},
         kUpdateCountsPlace},
        {"the request named otherwise",
         {{"src/generate/VqsGenerateBundle.cpp",
           {{"GenerateInfo request;", "GenerateInfo info;"}, {"request.", "info."}, {"(request)", "(info)"}}}},
         "src/generate/VqsGenerateBundle.cpp GenerateBundle: info.bundleName = dialog.m_strBundleName"},
    };
    ASSERT_FALSE(Module().empty()) << "VQ_SOURCE names the source tree";
    const ModuleFills asTheyStand = ScanModuleFills(Module());
    for (const AddedFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        std::set<std::string> files;
        const std::vector<ModuleSource> copy = WithFault(fault, files);
        const ModuleFills fills = ScanModuleFills(copy);
        const std::set<std::string> before = Unlisted(Module(), asTheyStand, files);
        const std::set<std::string> after = Unlisted(copy, fills, files);
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        EXPECT_NE(std::find(added.begin(), added.end(), fault.found), added.end()) << ::testing::PrintToString(added);
        EXPECT_FALSE(Unlisted(copy, fills, files, {{fault.found, "listed"}}).count(fault.found)) << "listed, it passes";
    }
}

TEST(PickReach, AListNoRowReadAgainNorListedFailsTheCheckAndSoDoesANameSentUnlisted)
{
    const std::vector<OfferPlace> offers = ScanOfferPlaces("src/x/VqsPickDlg.cpp", kSource);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].Name(), "src/x/VqsPickDlg.cpp VqsPickDlg::OnInitDialog");
    EXPECT_EQ(offers[0].calls, std::vector<std::string>{"m_systems.Fill"});
    const std::vector<SentMember> sends = ScanSentMembers("src/x/VqsPickDlg.cpp", kSource);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].Name(), "src/x/VqsPickDlg.cpp StartIt: request.hostName = dialog.m_strName");

    const PickVerdict unread = JudgePicks(offers, sends, {}, {}, {});
    EXPECT_FALSE(unread.Holds());
    EXPECT_EQ(unread.unlisted,
              std::vector<std::string>{"src/x/VqsPickDlg.cpp VqsPickDlg::OnInitDialog (line 4: m_systems.Fill)"});
    EXPECT_EQ(unread.unlistedSends, std::vector<std::string>{sends[0].Name()});

    const std::vector<ListedWhy> sent = {{"src/x/VqsPickDlg.cpp StartIt: request.hostName = dialog.m_strName", "checked"}};
    const PickVerdict reached =
        JudgePicks(offers, sends, {{"src/x/VqsPickDlg.cpp:6:26", "FileSystemRenamed"}}, {}, sent);
    EXPECT_TRUE(reached.Holds()) << reached.Report();

    const PickVerdict stale = JudgePicks(offers, sends, {{"src/x/VqsPickDlg.cpp:6:26", "FileSystemRenamed"}},
                                         {{"src/x/VqsPickDlg.cpp VqsPickDlg::OnInitDialog", "why"}}, sent);
    EXPECT_EQ(stale.stale, std::vector<std::string>{"src/x/VqsPickDlg.cpp VqsPickDlg::OnInitDialog (FileSystemRenamed)"});

    const PickVerdict listedGone =
        JudgePicks(offers, sends, {{"src/x/VqsPickDlg.cpp:6:26", "FileSystemRenamed"}}, {{"src/x/Gone.cpp F", "why"}},
                   {{"src/x/Gone.cpp F: request.x = d.m_x", "why"}});
    EXPECT_EQ(listedGone.unknown, std::vector<std::string>{"src/x/Gone.cpp F"});
    EXPECT_EQ(listedGone.unknownSends, std::vector<std::string>{"src/x/Gone.cpp F: request.x = d.m_x"});
}

TEST(PickReach, EveryListADialogOffersIsReadAgainByARowOrListedWithWhyNot)
{
    const char* path = std::getenv("VQ_PICKS_REACHED");
    if (!path || !*path)
        GTEST_SKIP() << "run after PickedNameTest, whose rows write what they reached (VQ_PICKS_REACHED)";
    PicksReached reached;
    ASSERT_TRUE(ReadPicksReached(path, reached)) << "no places reached written to " << path;
    const char* source = std::getenv("VQ_SOURCE");
    ASSERT_TRUE(source) << "VQ_SOURCE names the source tree";
    const PickVerdict verdict = JudgePicks(ScanOfferPlaces(std::filesystem::path(source)),
                                           ScanSentMembers(std::filesystem::path(source)), reached,
                                           ListsNotReadAgain(), SentMembersReadAgain());
    std::cout << verdict.Report();
    EXPECT_TRUE(verdict.Holds()) << verdict.Report();
}
