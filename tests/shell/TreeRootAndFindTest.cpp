/*
 * Tests a tree view over a scripted repository in two areas: pinning an item as the root and
 * undoing or promoting that pin, and Find and Find Next over the tree. SetAsRoot hides the
 * ancestors as HiddenAboveRoot, and each of them keeps only its pinned child on the way down.
 * MakeVisible lists them again from the bottom up. BecomeRoot promotes a hidden ancestor once its
 * pinned child is gone. FindText drives the Find dialog through ScriptedUiDriver, and
 * ID_EDIT_REPEAT presses Find Next from the current selection. ManySiblingsTest swaps in a hundred
 * leaves to count the comparisons and sorts done by each press.
 */
#include "TreeViewTestFixture.h"

#include "support/ScriptedUiDriver.h"
#include "win/CFrameWnd.h"

#include <algorithm>
#include <string>
#include <vector>

using Rows = std::vector<std::string>;
using viewtest::ScriptItem;

namespace {

constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_REPEAT = 57640;
constexpr UINT kFindDialog = 143;
constexpr int kSearchTextEdit = 1403;

struct TreeRootTest : TreeViewTest {
    void SetUp() override
    {
        TreeViewTest::SetUp();
        // script.children maps each item's name to its children's names; it is filled before
        // MakeRoot so that the items read these names when they are filled.
        script.children = {{"Root", {"Cust", "Acct", "Bill"}},
                           {"Acct", {"Ledger", "Journal"}},
                           {"Cust", {"Orders", "Contacts"}},
                           {"Orders", {"Lines"}}};
        MakeRoot();
        // The whole branch is opened and rows are sorted by name, not by script order: 0 Root, 1
        // Acct, 2 Journal, 3 Ledger, 4 Bill, 5 Cust, 6 Contacts, 7 Orders, 8 Lines; the tests'
        // Select indices rely on this.
        root->ExpandBranch();
    }

    // Runs the Find dialog as the user would, typing the text and pressing OK.
    void FindText(const char* text)
    {
        // The driver must exist before ID_EDIT_FIND is sent so that the dialog it expects is
        // answered when the command opens it; Verify then checks that the dialog was seen.
        vqtest::ScriptedUiDriver ui;
        ui.ExpectDialog(kFindDialog).Replace(kSearchTextEdit, text).OK();
        view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
        ui.Verify();
    }

    std::string SelectedText()
    {
        VqsTreeItem* item = view->GetSelectedItem();
        // An empty string when nothing is selected lets the tests compare names without a null
        // check.
        return item ? item->GetText() : "";
    }
};

} // namespace

TEST_F(TreeRootTest, AnItemSetAsRootHidesItsAncestorsAndTheirOtherChildren)
{
    // Find takes a slash path below the top item and returns nullptr once the item is gone, as the
    // BecomeRoot test checks.
    ScriptItem* orders = Find("Cust/Orders");
    orders->SetAsRoot();
    // Only the pinned subtree is listed; Cust and Root stay as hidden items holding one child
    // each, the path MakeVisible later follows back down.
    EXPECT_EQ(view->Rows(), (Rows{"Orders", "  Lines"}));
    EXPECT_EQ(Find("Cust")->GetState(), VqsTreeItem::HiddenAboveRoot);
    EXPECT_EQ(root->GetState(), VqsTreeItem::HiddenAboveRoot);
    EXPECT_EQ(root->GetPinnedChild(), Find("Cust"));
    EXPECT_EQ(Find("Cust")->GetPinnedChild(), orders);
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(Find("Cust")->GetChildCount(), 1);

    orders->SetAsRoot();
    EXPECT_EQ(view->Rows(), (Rows{"Orders", "  Lines"})) << "pinning twice changes nothing";

    // Root and Cust come back Expanded because they lay on the pinned path, while Acct is refilled
    // and stays Collapsed, so Journal and Ledger are not listed.
    EXPECT_TRUE(root->MakeVisible());
    EXPECT_EQ(view->Rows(), (Rows{"Root", "  Acct", "  Bill", "  Cust", "    Contacts", "    Orders", "      Lines"}));
    EXPECT_EQ(root->GetPinnedChild(), nullptr);
    EXPECT_EQ(root->GetState(), VqsTreeItem::Expanded);
    EXPECT_EQ(Find("Cust")->GetState(), VqsTreeItem::Expanded);
    EXPECT_EQ(Find("Acct")->GetState(), VqsTreeItem::Collapsed);
}

TEST_F(TreeRootTest, MakingVisibleWithAFillThatFailsRestoresThePin)
{
    Find("Cust/Orders")->SetAsRoot();
    // Filling Root fails, so MakeVisible returns false after a message box; Cust, one level below,
    // was already made visible, which shows that the levels are restored from the bottom up and
    // that Root keeps its pin to Cust.
    script.failing.insert("Root");
    vqtest::ScriptedUiDriver ui;
    ui.ExpectMessageBox("Cannot make\nRoot\nvisible:\nThe repository is not available.", IDOK, "Wrenfield Error");
    EXPECT_FALSE(root->MakeVisible());
    ui.Verify();
    EXPECT_EQ(root->GetPinnedChild(), Find("Cust"));
    EXPECT_EQ(root->GetState(), VqsTreeItem::HiddenAboveRoot);
    EXPECT_FALSE(root->IsListed());
    EXPECT_EQ(view->Rows(), (Rows{"Cust", "  Contacts", "  Orders", "    Lines"}))
        << "the levels below the failing one were made visible";

    // With the failure cleared, a second MakeVisible finishes from where the first one stopped.
    script.failing.clear();
    EXPECT_TRUE(root->MakeVisible());
    EXPECT_EQ(view->Rows(), (Rows{"Root", "  Acct", "  Bill", "  Cust", "    Contacts", "    Orders", "      Lines"}));
}

TEST_F(TreeRootTest, AHiddenItemWhosePinnedChildWentBecomesTheRootAndSaysSoInItsActiveFrame)
{
    Find("Cust/Orders")->SetAsRoot();
    vqtest::ScriptedUiDriver ui;
    ui.ExpectMessageBox("Orders\nhas been deleted.\n\nCust\nbecomes a new root in the System Directory.", IDOK,
                        "Wrenfield Message");
    // Orders is deleted as Cust takes over, so Cust is left Collapsed with no children and no pin,
    // while Root stays hidden above it.
    Find("Cust")->BecomeRoot();
    ui.Verify();
    EXPECT_EQ(view->Rows(), (Rows{"Cust"})) << "its other children went when Orders was pinned";
    EXPECT_EQ(Find("Cust")->GetState(), VqsTreeItem::Collapsed);
    EXPECT_EQ(Find("Cust")->GetPinnedChild(), nullptr);
    EXPECT_EQ(Find("Cust/Orders"), nullptr);
    EXPECT_EQ(root->GetPinnedChild(), Find("Cust")) << "the ancestors stay hidden above the new root";
}

TEST_F(TreeRootTest, ANewRootIsNotAnnouncedWhileAnotherFrameIsActive)
{
    CWnd otherHost;
    viewtest::ViewFrame* other = viewtest::MakeViewFrame(otherHost, 100, 100);
    ASSERT_NE(other, nullptr);
    // With another frame active, BecomeRoot announces nothing: Seen() being empty shows that no
    // message box appeared at all.
    frame->active = other;
    Find("Cust/Orders")->SetAsRoot();
    vqtest::ScriptedUiDriver ui;
    Find("Cust")->BecomeRoot();
    ui.Verify();
    EXPECT_TRUE(ui.Seen().empty());
    EXPECT_EQ(view->Rows(), (Rows{"Cust"}));
}

TEST_F(TreeRootTest, ANewRootIsAnnouncedWhenTheActiveFrameHoldsTheViewsFrame)
{
    // An outer CFrameWnd hosts an inner ViewFrame whose active frame is the outer one; the item is
    // built by hand (UpdateState, InsertRow, ExpandBranch) because it lives in this second view,
    // not the fixture's.
    auto* outer = new CFrameWnd;
    ASSERT_TRUE(outer->CreateEx(0, nullptr, "outer", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    auto* inner = new viewtest::ViewFrame;
    ASSERT_TRUE(VqsCreateFrameOverHost(inner, outer->m_hWnd));
    inner->active = outer;
    auto* innerView = inner->Add(new viewtest::TreeView);
    ASSERT_NE(innerView, nullptr);
    innerView->ModifyStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED);
    ScriptItem top(script, "Root", nullptr, innerView);
    top.UpdateState();
    top.InsertRow();
    top.ExpandBranch();
    top.Child("Cust")->Child("Orders")->SetAsRoot();

    vqtest::ScriptedUiDriver ui;
    // No caption is given here, so only the text of the announcement is checked.
    ui.ExpectMessageBox("Orders\nhas been deleted.\n\nCust\nbecomes a new root in the System Directory.", IDOK);
    top.Child("Cust")->BecomeRoot();
    ui.Verify();
    // The outer window is destroyed before the test ends, so the frames made with new do not
    // outlast it.
    outer->DestroyWindow();
}

TEST_F(TreeRootTest, FindNextSearchesTheSubtreeThenTheFollowingSiblingsLevelByLevel)
{
    // From Root the subtree is searched first: Acct, Journal, Ledger, Bill, Cust, Contacts,
    // Orders, then Lines, the first name matching "li".
    Select(0);
    FindText("li");
    EXPECT_EQ(SelectedText(), "Lines");

    // Row 2 is Journal while the tree is fully open; the fallback to 0 is caught by the ASSERT.
    Select(view->Rows().size() > 2 ? 2 : 0); // Journal
    ASSERT_EQ(SelectedText(), "Journal");
    FindText("b");
    EXPECT_EQ(SelectedText(), "Bill") << "the first sibling of the level above is searched too";

    Select(0);
    // Acct holds a c but does not start with one and is passed over; Cust is the first name that
    // matches.
    FindText("c");
    EXPECT_EQ(SelectedText(), "Cust");
    view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    EXPECT_EQ(SelectedText(), "Contacts") << "the start item matched; its subtree is searched";
}

TEST_F(TreeRootTest, FindNextWrapsRoundOnceToTheTop)
{
    // The index is row count minus one, 8, the Lines row.
    Select(static_cast<int>(view->Rows().size()) - 1); // Lines, the last row
    ASSERT_EQ(SelectedText(), "Lines");
    FindText("a");
    EXPECT_EQ(SelectedText(), "Acct") << "nothing after the start matched; the search went round to the top";

    // From Acct, nothing up to Lines starts with r, so the search wraps and tests Root itself.
    FindText("r");
    EXPECT_EQ(SelectedText(), "Root") << "the top item itself is searched on the way round";
}

TEST_F(TreeRootTest, TheTreeSearchFillsBranchesAndOpensTheWayToWhatItFinds)
{
    Select(0);
    Find("Cust")->Collapse();
    ASSERT_EQ(view->Rows(), (Rows{"Root", "  Acct", "    Journal", "    Ledger", "  Bill", "  Cust"}));
    // fills counts the fills made for each item; operator[] gives 0 for an item never filled.
    const int fills = script.fills["Orders"];
    // The search must fill Orders once to read Lines, then open Cust and Orders so that the found
    // row is listed; LINES matching Lines shows that case is ignored.
    FindText("LINES");
    EXPECT_EQ(script.fills["Orders"], fills + 1);
    EXPECT_EQ(view->Rows(), (Rows{"Root", "  Acct", "    Journal", "    Ledger", "  Bill", "  Cust", "    Contacts",
                                  "    Orders", "      Lines"}));
    EXPECT_EQ(SelectedText(), "Lines");
    EXPECT_EQ(Find("Cust")->GetState(), VqsTreeItem::Expanded);
}

TEST_F(TreeRootTest, ATreeSearchThatFindsNothingSaysSoAndKeepsTheSelection)
{
    // Row 5 is Cust in the fully open tree.
    Select(5); // Cust
    vqtest::ScriptedUiDriver ui;
    ui.ExpectDialog(kFindDialog).Replace(kSearchTextEdit, "Cust").OK();
    ui.ExpectMessageBox("Cannot find the node Cust", IDOK);
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    ui.Verify();
    EXPECT_EQ(SelectedText(), "Cust") << "the start item itself is never the answer";
    // The first transcript entry is the Find dialog; its description must contain the quoted "Find
    // " with an empty name after it.
    EXPECT_NE(vqui::Describe(vqui::Transcript().front()).find("\"Find \""), std::string::npos)
        << "a tree view's Find dialog names nothing";
}

// The user left Acct and Cust collapsed and Root expanded. A search reads the collapsed
// branches it passes and gives each back as it was, keeping only the way to what it found.
TEST_F(TreeRootTest, ATreeSearchGivesBackTheBranchesItOnlyPassedThrough)
{
    // Each case gives the search text, whether it is found, and the rows expected afterwards.
    struct Case {
        const char* text;
        bool found;
        Rows rows;
    };
    const Case cases[] = {
        {"LINES", true, {"Root", "  Acct", "  Bill", "  Cust", "    Contacts", "    Orders", "      Lines"}},
        {"Nothing", false, {"Root", "  Acct", "  Bill", "  Cust"}},
    };
    for (const Case& c : cases) {
        // Acct and Cust are collapsed again and Root reselected on every pass, so both cases start
        // from the same state, whatever the last pass opened.
        Find("Acct")->Collapse();
        Find("Cust")->Collapse();
        Select(0);
        vqtest::ScriptedUiDriver ui;
        ui.ExpectDialog(kFindDialog).Replace(kSearchTextEdit, c.text).OK();
        if (!c.found)
            ui.ExpectMessageBox(std::string("Cannot find the node ") + c.text, IDOK);
        view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
        ui.Verify();
        EXPECT_EQ(view->Rows(), c.rows) << c.text;
        EXPECT_EQ(SelectedText(), c.found ? "Lines" : "Root") << c.text;
        EXPECT_EQ(root->GetState(), VqsTreeItem::Expanded) << c.text;
        EXPECT_EQ(Find("Acct")->GetState(), VqsTreeItem::Collapsed) << c.text << ": passed, as the user left it";
        // Acct's children, read during the search, are dropped again, leaving a child count of 0.
        EXPECT_EQ(Find("Acct")->GetChildCount(), 0) << c.text << ": what the search read of it is given back";
        EXPECT_EQ(Find("Cust")->GetState(), c.found ? VqsTreeItem::Expanded : VqsTreeItem::Collapsed) << c.text;
    }
}

namespace {

// The number of leaves under the top item, Item 000 included.
constexpr int kSiblings = 100;

// A hundred leaves under the top item: "Item 000" listed first, the others after it in the
// reverse of their order.
struct ManySiblingsTest : TreeRootTest {
    void SetUp() override
    {
        // This calls the base fixture's SetUp directly, skipping TreeRootTest's four-level script
        // so that Root has only the leaves.
        TreeViewTest::SetUp();
        std::vector<std::string>& items = script.children["Root"];
        items.push_back("Item 000");
        for (int number = kSiblings - 1; number > 0; --number)
            items.push_back("Item " + std::string(number < 10 ? "00" : "0") + std::to_string(number));
        MakeRoot();
        // Expand, not ExpandBranch, is enough because the leaves have no children.
        root->Expand();
    }
};

} // namespace

// Each press steps to the next sibling in the order of the tree from the order kept of the
// siblings, rather than comparing it with every sibling, and sorts no rows when it inserted none.
TEST_F(ManySiblingsTest, EachPressOfFindNextComparesAFewItemsWhateverTheSiblingsAndSortsNoRows)
{
    Select(0);
    FindText("Item");
    ASSERT_EQ(SelectedText(), "Item 000");
    // Sorts are counted from here, after the first Find has listed everything, so that any later
    // sort would come from a press.
    const int sorts = view->sorts;
    view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    ASSERT_EQ(SelectedText(), "Item 001");
    int mostComparisons = 0;
    for (int number = 2; number < kSiblings; ++number) {
        const int before = script.comparisons;
        view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
        // The largest count of comparisons over 98 presses must stay at 2 or fewer, whatever the
        // number of siblings.
        mostComparisons = std::max(mostComparisons, script.comparisons - before);
        ASSERT_EQ(SelectedText(), "Item " + std::string(number < 10 ? "00" : "0") + std::to_string(number));
    }
    EXPECT_LE(mostComparisons, 2);
    EXPECT_EQ(view->sorts, sorts);
}

// A sibling renamed between two presses takes its new place in the order the presses follow.
TEST_F(ManySiblingsTest, APressAfterASiblingWasRenamedFollowsItsNewPlace)
{
    Select(0);
    FindText("Item");
    view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    ASSERT_EQ(SelectedText(), "Item 001");
    ScriptItem* renamed = Find("Item 050");
    // "Item 0015" sorts between "Item 001" (its prefix) and "Item 002" ('1' comes before '2'), so
    // the next press must land on it before reaching 002.
    renamed->name = "Item 0015";
    renamed->TextsChanged();
    view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    EXPECT_EQ(SelectedText(), "Item 0015");
    view->SendMessage(WM_COMMAND, ID_EDIT_REPEAT);
    EXPECT_EQ(SelectedText(), "Item 002");
}
