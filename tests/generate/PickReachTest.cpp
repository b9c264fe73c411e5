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

std::string ModuleFileText(const std::string& file)
{
    const char* source = std::getenv("VQ_SOURCE");
    return source ? vqtest::FileText(std::filesystem::path(source) / file) : std::string();
}

// The places and request fields the check finds neither reached nor listed, by name.
std::set<std::string> Unlisted(const std::string& file, const std::string& text)
{
    const PickVerdict verdict = JudgePicks(ScanOfferPlaces(file, text), ScanSentMembers(file, text), {},
                                           ListsNotReadAgain(), SentMembersReadAgain());
    std::set<std::string> names(verdict.unlistedSends.begin(), verdict.unlistedSends.end());
    for (const std::string& place : verdict.unlisted)
        names.insert(place.substr(0, place.find(" (line ")));
    return names;
}

// A test's own copy of a module's source with a fault added: what the check finds unlisted in the
// copy and not in the file as it stands.
struct AddedFault {
    const char* what;
    const char* file;
    std::vector<std::pair<std::string, std::string>> replaced;
    const char* found;
};

std::string WithFault(std::string text, const AddedFault& fault)
{
    for (const auto& [from, to] : fault.replaced) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

const char kUpdateCounts[] = "void VqsBundleGenerateDlg::UpdateCounts()\n{\n";

} // namespace

TEST(PickReach, AListFilledByAnyOfTheControlsCallsOrARequestOfAnyNameIsFoundInACopyOfTheSource)
{
    const AddedFault faults[] = {
        {"a list control's row text", "src/generate/VqsBundleGenerateDlg.cpp",
         {{kUpdateCounts, std::string(kUpdateCounts) + "    m_chosenList.SetItemText(0, 0, m_strBundleName);\n"}},
         "src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::UpdateCounts"},
        {"a combo box's row by its message", "src/generate/VqsBundleGenerateDlg.cpp",
         {{kUpdateCounts, std::string(kUpdateCounts) +
                              "    SendDlgItemMessage(IDC_LOG_FILE, CB_ADDSTRING, 0, LPARAM(m_strBundleName.GetString()));\n"}},
         "src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::UpdateCounts"},
        {"the request named otherwise", "src/generate/VqsGenerateBundle.cpp",
         {{"GenerateInfo request;", "GenerateInfo info;"}, {"request.", "info."}, {"(request)", "(info)"}},
         "src/generate/VqsGenerateBundle.cpp GenerateBundle: info.bundleName = dialog.m_strBundleName"},
    };
    for (const AddedFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const std::string text = ModuleFileText(fault.file);
        ASSERT_FALSE(text.empty()) << "VQ_SOURCE names the source tree";
        const std::string copy = WithFault(text, fault);
        ASSERT_NE(copy, text) << "the fault is added";
        const std::set<std::string> before = Unlisted(fault.file, text);
        const std::set<std::string> after = Unlisted(fault.file, copy);
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        EXPECT_NE(std::find(added.begin(), added.end(), fault.found), added.end()) << ::testing::PrintToString(added);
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
