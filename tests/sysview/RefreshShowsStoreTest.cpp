// The frame's Refresh after another user changed what the view shows, on a repository file and
// on the suite's server: a system he deleted goes from the tree, the selection moving to the row
// that took its place as after a Delete of one's own; a generate set he added to the selected
// system's configuration is listed, the first one too, and so is the first report group and
// bundle he added under a segment whose folders of them are open; what stays keeps its
// expansion. A bundle he deleted under a segment whose folder of bundles holds no row is told
// at most once a step before the Refresh, and no more after it.
#include "SysViewTestSupport.h"

#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "shell/VqsTreeItem.h"
#include "sysview/VqsOptionSetView.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr UINT ID_REFRESH = 32805;
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_OPTIONS = 32772;
constexpr int kHostTypeNT = 0;
constexpr char kItemDeleted[] = "item has been deleted.";

// The user of a Find: types the text into the Find box and presses OK; reads every other box,
// and cancels every other window.
class FindUser : public BoxReader {
public:
    explicit FindUser(std::string text) : m_text(std::move(text)) {}

    vqui::UiAction NextAction(const vqui::UiEvent& event) override
    {
        constexpr UINT kFindDialog = 143;
        constexpr int kSearchTextEdit = 1403;
        if (event.kind != vqui::EventKind::Dialog || event.templateId != kFindDialog)
            return BoxReader::NextAction(event);
        if (m_typedInto == event.window)
            return vqui::UiAction::Press(IDOK);
        m_typedInto = event.window;
        vqui::UserAction type;
        type.kind = vqui::UserActionKind::Type;
        type.text = m_text;
        type.state = 1;
        return vqui::UiAction::Act(kSearchTextEdit, type);
    }

    // The boxes that told of an item another user deleted.
    std::size_t DeletionsTold() const
    {
        return static_cast<std::size_t>(std::count_if(boxes.begin(), boxes.end(), [](const std::string& box) {
            return box.find(kItemDeleted) != std::string::npos;
        }));
    }

private:
    std::string m_text;
    HWND m_typedInto = nullptr;
};

struct RefreshShowsStoreTest : SystemGoneOnStoreTest {
    // The names the option-set list shows.
    Strings ListedSets() const
    {
        const CListCtrl& list = frame->GetOptionSetView()->GetListCtrl();
        Strings names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.GetItemText(row, 0).GetString());
        return names;
    }

    // Another user's new generate set in the system's current configuration.
    void AddGenerateSet(const char* systemName, const char* setName) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        const PxVQCurConfigPtr config = other.GetLVQEnterprise()->GetSystem(systemName)->GetCurConfig();
        other.BeginTransaction();
        config->CreateOptionSet(setName, kHostTypeNT);
        other.CommitTransaction();
    }

    // The description the option-set list shows for the set; empty when it is not listed.
    std::string ListedDescription(const char* setName) const
    {
        constexpr int kDescriptionColumn = 2;
        const CListCtrl& list = frame->GetOptionSetView()->GetListCtrl();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0) == setName)
                return list.GetItemText(row, kDescriptionColumn).GetString();
        }
        return "";
    }

    // Another user's new description of an option set of the system's current configuration.
    void DescribeOptionSet(const char* systemName, const char* setName, const char* description) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        PxTypedList<PxVQOptionSetPtr> optionSets;
        other.GetLVQEnterprise()->GetSystem(systemName)->GetCurConfig()->GetListOfOptionSets(optionSets);
        other.BeginTransaction();
        for (POSITION pos = optionSets.GetHeadPosition(); pos;) {
            const PxVQOptionSetPtr optionSet = optionSets.GetNext(pos);
            if (optionSet->GetName() == setName)
                optionSet->SetDescription(description);
        }
        other.CommitTransaction();
    }

    // Another user's removal of every option set of the system's current configuration.
    void RemoveOptionSets(const char* systemName) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        PxTypedList<PxVQOptionSetPtr> optionSets;
        other.GetLVQEnterprise()->GetSystem(systemName)->GetCurConfig()->GetListOfOptionSets(optionSets);
        other.BeginTransaction();
        for (POSITION pos = optionSets.GetHeadPosition(); pos;)
            optionSets.GetNext(pos)->RecursiveDeleteObject();
        other.CommitTransaction();
    }

    // Another user's removal of an object of the system's current configuration.
    template <class Find>
    void RemoveFromSystem(const char* systemName, Find find) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        const PxVQObjectPtr object = find(other.GetLVQEnterprise()->GetSystem(systemName)->GetCurConfig());
        other.BeginTransaction();
        object->RecursiveDeleteObject();
        other.CommitTransaction();
    }

    // Another user's new long names and descriptions of systems, in one transaction.
    void RenameSystems(const std::vector<std::pair<const char*, const char*>>& longNames,
                       const std::vector<std::pair<const char*, const char*>>& descriptions) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        const PxVQEnterprisePtr enterprise = other.GetLVQEnterprise();
        other.BeginTransaction();
        for (const auto& [system, longName] : longNames)
            enterprise->GetSystem(system)->SetLongName(longName);
        for (const auto& [system, description] : descriptions)
            enterprise->GetSystem(system)->SetDescription(description);
        other.CommitTransaction();
    }

    using SalesStep = std::function<void(const PxVQBSSoftLinkPtr&)>;

    // Another user's step on the system's SALES link, in one transaction.
    void OnSales(const char* systemName, const SalesStep& step) const
    {
        PxVQLink other;
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        const PxVQBSSoftLinkPtr sales = other.GetLVQEnterprise()->GetSystem(systemName)->GetCurConfig()->GetBSSoftLink("SALES");
        other.BeginTransaction();
        step(sales);
        other.CommitTransaction();
    }

    // The folder of SALES emptied by another user, then SALES and its report groups and
    // bundles opened, the other folder showing what it holds: the first object he adds to the
    // empty one is listed at the Refresh.
    void ExpectTheFirstAddedListed(const char* folder, const char* added, const SalesStep& empty,
                                   const SalesStep& add)
    {
        OnSales("SYS1", empty);
        for (const char* row : {"Sample system 1", "SALES business segment", "Report Groups", "Bundles"})
            Expand(row);
        ASSERT_GE(RowOf(folder), 0);
        OnSales("SYS1", add);

        Command(ID_REFRESH);

        EXPECT_EQ(RowOf(added), RowOf(folder) + 1);
    }

    std::string SelectedText()
    {
        VqsTreeItem* item = view->GetSelectedItem();
        return item ? item->GetText() : "";
    }

    // The user's steps on the bundle ORDERS: a Find of it from SALES of Sample system 1, a
    // click on the row it selected, Options; the deletions each step told.
    std::vector<std::size_t> FindClickOptions()
    {
        std::vector<std::size_t> told;
        const auto step = [&](const std::function<void()>& run) {
            FindUser user("ORDERS");
            run();
            told.push_back(user.DeletionsTold());
        };
        step([&] {
            Select({"SALES business segment"});
            Command(ID_EDIT_FIND);
        });
        step([&] {
            CListCtrl& list = view->GetListCtrl();
            const int row = list.GetNextItem(-1, LVNI_SELECTED);
            list.SetItemState(-1, 0, LVIS_SELECTED);
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            vqwin::PumpPending();
        });
        step([&] { Command(ID_OPTIONS); });
        return told;
    }
};

} // namespace

TEST_P(RefreshShowsStoreTest, ASystemAnotherUserDeletedGoesAndTheSelectionMovesOn)
{
    Expand("Sample system 2");
    Select({"Sample system 1"});
    const Strings before = Rows();
    DeleteNow();

    Command(ID_REFRESH);

    EXPECT_EQ(RowOf("Sample system 1"), -1);
    Strings expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(SelectedText(), "Sample system 2");
}

// Systems another user renamed take their sorted places, each with its branch; one whose new
// name keeps its place and one with a new description alone stay where they were.
TEST_P(RefreshShowsStoreTest, RowsAnotherUserRenamedStandInTheirSortedPlacesAfterTheRefresh)
{
    Expand("Sample system 2");
    Expand("Sample system 5");
    const Strings before = Rows();
    RenameSystems({{"SYS2", "Sample system 9"}, {"SYS5", "A sample system"}, {"SYS4", "Sample system 4b"}},
                  {{"SYS3", "Described again"}});

    Command(ID_REFRESH);

    EXPECT_EQ(before, (Strings{"Sample enterprise", "  Sample system 1", "  Sample system 2",
                               "    SALES business segment", "  Sample system 3", "  Sample system 4",
                               "  Sample system 5", "    STOCK business segment", "  Sample system 6"}));
    EXPECT_EQ(Rows(), (Strings{"Sample enterprise", "  A sample system", "    STOCK business segment",
                               "  Sample system 1", "  Sample system 3", "  Sample system 4b", "  Sample system 6",
                               "  Sample system 9", "    SALES business segment"}));
    EXPECT_THAT(view->GetItem(RowOf("Sample system 3"))->GetDisplayText(), ::testing::HasSubstr("Described again"));
}

TEST_P(RefreshShowsStoreTest, AGenerateSetAnotherUserAddedIsListedAndTheTreeStaysAsItWas)
{
    Expand("Sample system 1");
    const Strings rows = Rows();
    const Strings sets = ListedSets();
    AddGenerateSet("SYS1", "NEWGEN");

    Command(ID_REFRESH);

    Strings expected = sets;
    expected.push_back("NEWGEN");
    EXPECT_THAT(ListedSets(), ::testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(SelectedText(), "Sample system 1");
}

TEST_P(RefreshShowsStoreTest, TheFirstGenerateSetAnotherUserAddedToAnExpandedSystemIsListed)
{
    RemoveOptionSets("SYS1");
    Expand("Sample system 1");
    ASSERT_THAT(ListedSets(), ::testing::IsEmpty());
    AddGenerateSet("SYS1", "NEWGEN");

    Command(ID_REFRESH);

    EXPECT_EQ(ListedSets(), Strings{"NEWGEN"});
}

TEST_P(RefreshShowsStoreTest, TheFirstReportGroupAnotherUserAddedUnderAnOpenSegmentIsListed)
{
    ExpectTheFirstAddedListed("Report Groups", "RGX", [](const PxVQBSSoftLinkPtr& sales) {
        PxTypedList<PxVQReportGroupPtr> groups;
        sales->GetListOfReportGroups(groups);
        for (POSITION pos = groups.GetHeadPosition(); pos;)
            groups.GetNext(pos)->RecursiveDeleteObject();
    }, [](const PxVQBSSoftLinkPtr& sales) { sales->CreateReportGroup("RGX"); });
}

TEST_P(RefreshShowsStoreTest, TheFirstBundleAnotherUserAddedUnderAnOpenSegmentIsListed)
{
    ExpectTheFirstAddedListed("Bundles", "BUNX", [](const PxVQBSSoftLinkPtr& sales) {
        PxTypedList<PxVQBundlePtr> bundles;
        sales->GetListOfBundles(bundles);
        for (POSITION pos = bundles.GetHeadPosition(); pos;)
            bundles.GetNext(pos)->RecursiveDeleteObject();
    }, [](const PxVQBSSoftLinkPtr& sales) { sales->CreateBundle("BUNX"); });
}

// The folder of bundles was never opened: SALES holds the list its rows would be made from. The
// steps before the Refresh tell of the deleted bundle at most once each, none after it, whose
// Find goes on to the next system's ORDERS.
TEST_P(RefreshShowsStoreTest, ABundleAnotherUserDeletedUnderAnUnopenedFolderIsToldNoMoreAfterTheRefresh)
{
    Expand("Sample system 1");
    Expand("SALES business segment");
    OnSales("SYS1", [](const PxVQBSSoftLinkPtr& sales) {
        PxTypedList<PxVQBundlePtr> bundles;
        sales->GetListOfBundles(bundles);
        for (POSITION pos = bundles.GetHeadPosition(); pos;) {
            const PxVQBundlePtr bundle = bundles.GetNext(pos);
            if (CString(bundle->GetName()) == "ORDERS")
                bundle->RecursiveDeleteObject();
        }
    });

    EXPECT_THAT(FindClickOptions(), ::testing::Each(::testing::Le(1u)));
    Command(ID_REFRESH);

    EXPECT_THAT(FindClickOptions(), ::testing::Each(0u));
    EXPECT_EQ(SelectedText(), "ORDERS");
    EXPECT_GT(view->GetListCtrl().GetNextItem(-1, LVNI_SELECTED), RowOf("Sample system 2"));
}

TEST_P(RefreshShowsStoreTest, ASegmentAnotherUserRemovedFromAnExpandedSystemGoesWithItsRow)
{
    Expand("Sample system 2");
    Expand("Sample system 1");
    Select({"SALES business segment"});
    RemoveFromSystem("SYS1", [](const PxVQCurConfigPtr& config) { return PxVQObjectPtr(config->GetBSSoftLink("SALES")); });

    Command(ID_REFRESH);

    EXPECT_EQ(Rows(), (Strings{"Sample enterprise", "  Sample system 1", "  Sample system 2",
                                "    SALES business segment", "  Sample system 3", "  Sample system 4",
                                "  Sample system 5", "  Sample system 6"}));
}

// The rows another user changed are read together before the views show them again: that read
// refused by the store, or its connection lost on the server, is the Refresh's failure, told
// once with its text; no view shows what was to be read, and nothing stays held. The next
// Refresh shows what the store holds; a session whose connection was lost cannot, and tells
// the loss again (it does not come back until the session is opened again).
TEST_P(RefreshShowsStoreTest, AFailedReadOfTheChangedRowsIsTheRefreshsFailure)
{
    static constexpr char kRefused[] = "Cannot read the repository: disk I/O error.";
    const struct {
        const char* what;
        const char* added;
        std::function<void()> fault;
        std::string told;
        bool connectionStays;
    } faults[] = {
        {"refused", "REFUSED", [] { PxFaultInjection::Throw("PxObject::ReadAttributesAhead", kRefused); },
         std::string("Cannot access System Enterprise data:\n") + kRefused, true},
        {"connection lost", "LOST",
         [this] { PxFaultInjection::Run("PxObject::ReadAttributesAhead", [this] { EndDataConnections(repository); }); },
         "Cannot access System Enterprise data:\nCannot read the repository: the connection to the server of ", false},
    };
    Expand("Sample system 1");
    Strings sets = ListedSets();
    for (const auto& fault : faults) {
        if (GetParam() == Store::File && fault.what == std::string("connection lost"))
            continue;
        SCOPED_TRACE(fault.what);
        AddGenerateSet("SYS1", fault.added);
        fault.fault();
        BoxReader user;

        Command(ID_REFRESH);

        PxFaultInjection::Reset();
        ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
        EXPECT_TRUE(user.boxes.front().starts_with(fault.told)) << user.boxes.front();
        EXPECT_EQ(ListedSets(), sets);
        EXPECT_TRUE(NothingHeld());
        VqsEndOfAction(); // the host idles between the two commands

        Command(ID_REFRESH);

        if (fault.connectionStays) {
            sets.push_back(fault.added);
            EXPECT_THAT(ListedSets(), ::testing::UnorderedElementsAreArray(sets));
            EXPECT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
            sets = ListedSets();
        } else {
            ASSERT_EQ(user.boxes.size(), 2u) << ::testing::PrintToString(user.boxes);
            EXPECT_TRUE(user.boxes.back().starts_with(fault.told)) << user.boxes.back();
            EXPECT_EQ(ListedSets(), sets);
        }
    }
}

// A Refresh whose read of the changed rows failed leaves them to be read: the next one shows
// what another user changed in a row the view lists, not what the failed one last showed.
TEST_P(RefreshShowsStoreTest, TheRefreshAfterAFailedReadShowsTheChangedRow)
{
    Expand("Sample system 1");
    DescribeOptionSet("SYS1", "NTGEN", "Described again");
    PxFaultInjection::Throw("PxObject::ReadAttributesAhead", "Cannot read the repository: disk I/O error.");
    BoxReader user;
    Command(ID_REFRESH);
    PxFaultInjection::Reset();
    ASSERT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
    ASSERT_NE(ListedDescription("NTGEN"), "Described again");

    Command(ID_REFRESH);

    EXPECT_EQ(ListedDescription("NTGEN"), "Described again");
    EXPECT_EQ(user.boxes.size(), 1u) << ::testing::PrintToString(user.boxes);
}

INSTANTIATE_TEST_SUITE_P(Stores, RefreshShowsStoreTest, ::testing::Values(Store::File, Store::Server),
                         StoreParamName);
