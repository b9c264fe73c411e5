// The "Oracle Partitions" pages of a Unix business segment, component and profile, used
// through the element's options dialog: the partition list, columns, partitions and types,
// what is written per structure, and the component's ordinate profile following its table.
#include "../options_tarsk/OptionsDialogHarness.h"

#include "proxy/PxLSEAssociation.h"
#include "options/VqsOptionPage.h"
#include "options/VqsOptionsSheet.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxLSEBuilder.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEIspec.h"
#include "proxy/PxUnixCompOptions.h"
#include "proxy/PxUnixOracleDBPartitionOptions.h"
#include "proxy/PxUnixProfileOptions.h"
#include "proxy/PxVQLink.h"
#include "support/DeleteInGap.h"
#include "win/HeaderCtrl.h"
#include "win/UserActions.h"

#include <filesystem>
#include <fstream>

using namespace optionstest;

namespace {

// Page indexes passed as the session's start page or to ShowTab; the component's partition page is
// index 3, while the profile's is index 2.
constexpr int kComponentEnvironmentPage = 0;
constexpr int kComponentPartitionPage = 3;
constexpr int kProfilePartitionPage = 2;
constexpr int kComponentStoragePage = 2;

// Dialog control ids; each is handed to Enabled, Checked, Click, Type, Text, Choose or ComboItems,
// or to PageItem for the list view.
constexpr int kComponentExpected = 1027;
constexpr int kComponentTable = 1928;
constexpr int kComponentIndex = 1929;
constexpr int kComponentNone = 1915;
constexpr int kComponentLocal = 1916;
constexpr int kComponentExplicit = 1917;
constexpr int kProfileTable = 1941;
constexpr int kProfileIspecIndex = 1942;
constexpr int kProfileOrdinateIndex = 1943;
constexpr int kProfileNone = 1944;
constexpr int kProfileLocal = 1945;
constexpr int kProfileExplicit = 1946;

constexpr int kDataItem = 1887;
constexpr int kModifyColumn = 1888;
constexpr int kList = 1889;
constexpr int kAddColumn = 1918;
constexpr int kDeleteColumn = 1919;
constexpr int kAddPartition = 1920;
constexpr int kDeletePartition = 1921;
constexpr int kLessThan = 1923;
constexpr int kName = 1924;
constexpr int kColumn = 1947;

// Prompt the sheet shows when the user switches structure or tab with unapplied edits; tests queue
// an answer to it with Answer before the click that raises it.
constexpr const char* kOptionsChanged = "Options have been changed.\nDo you want to save the changes?";

struct UnixPartitionPagesTest : OptionsDialogHarness {
    // Each accessor reads the element's stored options in option set UNIXGEN afresh, so calls made
    // after a session see what the dialog applied.
    PxUnixCompOptionsPtr Customer() const { return Stored<PxUnixCompOptionsPtr>("CUSTOMER", "UNIXGEN"); }
    PxUnixProfileOptionsPtr ByName() const { return Stored<PxUnixProfileOptionsPtr>("CUSTBYNAME", "UNIXGEN"); }
    PxUnixProfileOptionsPtr ByDate() const { return Stored<PxUnixProfileOptionsPtr>("ORDBYDATE", "UNIXGEN"); }

    // Opens the dialog for an element of segment SALES in system SYS1 on the given page and runs
    // the actions inside it; endWithOk goes to Session, and its default TRUE is what lets the last
    // test apply with one OK.
    void ElementSession(const char* element, UINT page, const std::function<void()>& actions, BOOL endWithOk = TRUE)
    {
        Session(Element("SYS1", "SALES", element), "UNIXGEN", page, actions, endWithOk);
    }
    void CustomerSession(const std::function<void()>& actions, BOOL endWithOk = TRUE)
    {
        ElementSession("CUSTOMER", kComponentPartitionPage, actions, endWithOk);
    }

    // Partition records named code + name, with their bounds.
    template <class Ptr>
    void AddPartitions(const Ptr& options,
                       std::initializer_list<std::pair<const char*, std::vector<const char*>>> partitions)
    {
        // Each name is the whole record name, such as "TP1". The table lists only records whose
        // names start with T, shown without that letter, so "TP1" appears as "P1"; "AIX" never
        // appears in the table list.
        for (const auto& [name, bounds] : partitions) {
            const PxUnixOracleDBPartitionOptionsPtr record(options->CreateSubOptions(name));
            // Bound i is the less-than value for partition column slot i, so {"B", "1"} puts B
            // under the first column and 1 under the second.
            for (std::size_t i = 0; i < bounds.size(); ++i)
                record->SetLessThanValue(static_cast<int>(i), bounds[i]);
        }
    }
    // The customer's table partitioned explicitly over the given columns.
    void PartitionCustomerTable(std::vector<const char*> columns)
    {
        Write([&] {
            const PxUnixCompOptionsPtr customer = Customer();
            // Slot 0 holds the table structure's type, here 'E' (explicit); slot 1 is written
            // separately in the type-change test.
            customer->SetComponentPartitionType(0, 'E');
            // Only the given slots are written; slots past the list keep what they held, so a
            // later call with fewer columns does not clear them.
            for (std::size_t slot = 0; slot < columns.size(); ++slot)
                customer->SetComponentTablePartitionColumns(static_cast<int>(slot), columns[slot]);
        });
    }
    // More data items on the customer's screen.
    void AddCustomerItems(std::initializer_list<const char*> names)
    {
        Write([&] {
            // Each name becomes a new data item of SALES used on the CUSTOMER screen with usage
            // 'D', which makes it a candidate in the data item combo alongside CUSTNAME.
            PxLSEBuilder builder(*app.GetLink());
            const PxLSEBusinessSegmentPtr segment = app.GetLSEEnterprise()->GetBusinessSegment("SALES");
            const PxLSEIspecPtr customer(segment->GetElement("CUSTOMER"));
            for (const char* name : names)
                builder.AddScreenDataUsage(customer, builder.AddElement(segment, "PxLSEDataItem", name), 'D', 0, false);
        });
    }

    HWND List() { return PageItem(Dialog(), kList); }
    int Rows() { return static_cast<int>(::SendMessage(List(), LVM_GETITEMCOUNT, 0, 0)); }
    // Reads one list cell into a 64-char buffer; longer text would come back cut, which the short
    // names and bounds used here never reach.
    std::string Cell(int row, int column)
    {
        char text[64] = "";
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessage(List(), LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    Strings Names()
    {
        Strings names;
        // Rows() is sent again on every pass, so the loop follows the live item count.
        for (int row = 0; row < Rows(); ++row)
            names.push_back(Cell(row, 0));
        return names;
    }
    // Index of the first selected row, or -1 when none is selected.
    int SelectedRow() { return static_cast<int>(::SendMessage(List(), LVM_GETNEXTITEM, -1, LVNI_SELECTED)); }
    Strings Header()
    {
        Strings titles;
        // The column count comes from the list's header control, then each title is read back
        // through the list view itself.
        HWND header = reinterpret_cast<HWND>(::SendMessage(List(), LVM_GETHEADER, 0, 0));
        const int count = static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
        for (int column = 0; column < count; ++column) {
            char text[64] = "";
            LVCOLUMN info{};
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = sizeof(text);
            ::SendMessage(List(), LVM_GETCOLUMN, column, reinterpret_cast<LPARAM>(&info));
            titles.push_back(text);
        }
        return titles;
    }
    void ClickHeader(int column) { vqui::user::ClickColumnHeader(List(), column); }
    std::vector<std::string> Bounds(const PxPtr<PxUnixOracleDBPartitionOptions>& record, int count)
    {
        std::vector<std::string> bounds;
        // Reads count less-than values by slot, empty ones included, so unset trailing slots come
        // back as "".
        for (int i = 0; i < count; ++i)
            bounds.push_back(std::string(record->GetLessThanValue(i)));
        return bounds;
    }
};

} // namespace

TEST_F(UnixPartitionPagesTest, AnExplicitTableShowsItsPartitionsInDescendingOrderAndAHeaderClickReversesThem)
{
    // Stored bounds: TP2 has M under CUSTNAME, while TP1 and TP3 both have B; AIX has a one-column
    // bound and is never listed.
    AddCustomerItems({"REGION"});
    PartitionCustomerTable({"CUSTNAME", "REGION"});
    Write([&] {
        AddPartitions(Customer(), {{"TP1", {"B", "1"}}, {"TP2", {"M", "1"}}, {"TP3", {"B", "1"}}, {"AIX", {"Z"}}});
    });
    CustomerSession([&] {
        EXPECT_EQ(Header(), (Strings{"Partition Name", "CUSTNAME", "REGION"}));
        // Descending by the first column puts P2 (M) ahead of P3 and P1 (both B); the tie between
        // them is broken with P3 first.
        EXPECT_EQ(Names(), (Strings{"P2", "P3", "P1"}));
        EXPECT_EQ(SelectedRow(), 0);
        EXPECT_EQ(Cell(0, 1), "M");
        // On an explicit table the local option is disabled, and the name box is open while the
        // bound box stays closed.
        EXPECT_FALSE(Enabled(kComponentLocal));
        EXPECT_TRUE(Enabled(kName));
        EXPECT_FALSE(Enabled(kLessThan));
        // Clicking CUSTNAME sorts ascending, so the two B rows move ahead of P2; clicking the name
        // column then restores the first order.
        ClickHeader(1);
        EXPECT_EQ(Names(), (Strings{"P3", "P1", "P2"}));
        ClickHeader(0);
        EXPECT_EQ(Names(), (Strings{"P2", "P3", "P1"}));
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, ColumnsComeAndGoWithTheirBoundsAndPartitionsAreAddedOnceByName)
{
    AddCustomerItems({"REGION", "CITY"});
    CustomerSession([&] {
        // The data item combo stays disabled until the explicit type is chosen, and its items come
        // sorted by name.
        EXPECT_FALSE(Enabled(kDataItem));
        Click(kComponentExplicit);
        EXPECT_EQ(ComboItems(kDataItem), (Strings{"CITY", "CUSTNAME", "REGION"}));
        // Each added column leaves the combo, so after three adds the combo is empty and the
        // header holds the columns in the order they were added.
        for (const char* item : {"CUSTNAME", "REGION", "CITY"}) {
            Choose(kDataItem, item);
            Click(kAddColumn);
        }
        EXPECT_EQ(ComboItems(kDataItem), Strings{});
        EXPECT_EQ(Header(), (Strings{"Partition Name", "CUSTNAME", "REGION", "CITY"}));
        // Adding with an empty name adds nothing, and a second P1 is refused as a duplicate, so
        // only one row results.
        Click(kAddPartition);
        EXPECT_EQ(Rows(), 0);
        Type(kName, "P1");
        Click(kAddPartition);
        Type(kName, "P1");
        Click(kAddPartition);
        EXPECT_EQ(Rows(), 1);
        // The column being edited starts on the first partition column; each typed bound goes to
        // whichever column kModifyColumn holds.
        EXPECT_EQ(Text(kModifyColumn), "CUSTNAME");
        Type(kLessThan, "K");
        Choose(kModifyColumn, "REGION");
        Type(kLessThan, "5");
        Choose(kModifyColumn, "CITY");
        Type(kLessThan, "X");
        EXPECT_EQ(Cell(0, 2), "5");
        // Deleting REGION drops its bound with it: the third cell now shows CITY's X, and REGION
        // returns to the combo.
        Choose(kColumn, "REGION");
        Click(kDeleteColumn);
        EXPECT_EQ(Header(), (Strings{"Partition Name", "CUSTNAME", "CITY"}));
        EXPECT_EQ(Cell(0, 2), "X");
        EXPECT_EQ(ComboItems(kDataItem), (Strings{"REGION"}));
        ApplyNow();
    });
    const PxUnixCompOptionsPtr stored = Customer();
    // Columns are stored packed from slot 0, so CITY moves to slot 1 and slot 2 is empty; TP1
    // keeps the bounds K, X and "".
    EXPECT_EQ(stored->GetComponentPartitionType(0), 'E');
    EXPECT_EQ(stored->GetComponentTablePartitionColumns(0), "CUSTNAME");
    EXPECT_EQ(stored->GetComponentTablePartitionColumns(1), "CITY");
    EXPECT_EQ(stored->GetComponentTablePartitionColumns(2), "");
    const PxUnixOracleDBPartitionOptionsPtr partition(stored->GetSubOptions("TP1"));
    ASSERT_TRUE(partition);
    EXPECT_EQ(Bounds(partition, 3), (std::vector<std::string>{"K", "X", ""}));
}

TEST_F(UnixPartitionPagesTest, EightColumnsAreTheMostAndADeletedPartitionGoesOnApply)
{
    // With eight columns already filled, only I9 is left in the combo; Add Column then leaves the
    // header at nine titles, the name plus eight columns.
    AddCustomerItems({"I2", "I3", "I4", "I5", "I6", "I7", "I8", "I9"});
    PartitionCustomerTable({"CUSTNAME", "I2", "I3", "I4", "I5", "I6", "I7", "I8"});
    Write([&] { AddPartitions(Customer(), {{"TP1", {"1"}}, {"TP2", {"2"}}}); });
    CustomerSession([&] {
        EXPECT_EQ(ComboItems(kDataItem), (Strings{"I9"}));
        Click(kAddColumn);
        EXPECT_EQ(Header().size(), 9U);
        // Row 0 is P2, since its bound 2 sorts above P1's 1 in descending order; deleting it
        // removes TP2 from storage only once applied.
        SelectRow(kList, 0);
        Click(kDeletePartition);
        EXPECT_EQ(Names(), (Strings{"P1"}));
        ApplyNow();
    });
    EXPECT_FALSE(Customer()->GetSubOptions("TP2"));
    EXPECT_TRUE(Customer()->GetSubOptions("TP1"));
}

// A partition deleted as the page's first change, whose lock is refused (as when its wait is
// cancelled), stays: a later change's apply keeps it.
TEST_F(UnixPartitionPagesTest, APartitionDeletedByARefusedFirstChangeStays)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] { AddPartitions(Customer(), {{"TP1", {"1"}}, {"TP2", {"2"}}}); });
    CustomerSession([&] {
        SelectRow(kList, 0);
        // The next update lock is refused and the queued message is answered, so the delete does
        // not happen and both rows stay in their order.
        PxFaultInjection::RefuseLock("PxLink::FutureUpdateLock", PxLockRefused);
        Answer("Cannot lock CUSTOMER of SALES as it is currently locked by another user.\nPlease try again after some "
               "time.",
               IDOK);
        Click(kDeletePartition);
        PxFaultInjection::Reset();
        EXPECT_EQ(Names(), (Strings{"P2", "P1"}));
        // A name typed without Add Partition is still a change on the page; its apply must not
        // carry out the refused delete.
        Type(kName, "P3");
        ApplyNow();
    });
    EXPECT_TRUE(Customer()->GetSubOptions("TP1"));
    EXPECT_TRUE(Customer()->GetSubOptions("TP2"));
}

TEST_F(UnixPartitionPagesTest, ChangingTheTypeAndApplyingClearsOnlyThatStructure)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] {
        // Slot 1 gets type 'L' and AIX is stored; the final checks show both cleared only after
        // Defaults on the index structure and the second apply.
        Customer()->SetComponentPartitionType(1, 'L');
        AddPartitions(Customer(), {{"TP1", {"1"}}, {"AIX", {"9"}}});
    });
    CustomerSession([&] {
        // Choosing None empties the list and closes the name box; choosing explicit again before
        // any apply brings P1 back from the page's own data.
        Click(kComponentNone);
        EXPECT_FALSE(Enabled(kName));
        EXPECT_EQ(Rows(), 0);
        Click(kComponentExplicit);
        EXPECT_EQ(Names(), (Strings{"P1"}));
        Click(kComponentNone);
        ApplyNow();
        // After None is applied on the table, the index opens with local checked and explicit
        // disabled, while None stays enabled.
        Click(kComponentIndex);
        EXPECT_TRUE(Checked(kComponentLocal));
        EXPECT_FALSE(Enabled(kComponentExplicit));
        EXPECT_TRUE(Enabled(kComponentNone));
        Defaults();
        ApplyNow();
    });
    const PxUnixCompOptionsPtr stored = Customer();
    // The table apply leaves type 'N', no columns and no TP1; Defaults on the index leaves slot 1
    // not updated and removes AIX.
    EXPECT_EQ(stored->GetComponentPartitionType(0), 'N');
    EXPECT_EQ(stored->GetComponentTablePartitionColumns(0), "");
    EXPECT_FALSE(stored->GetSubOptions("TP1"));
    EXPECT_FALSE(stored->IsUpdatedComponentPartitionType(1));
    EXPECT_FALSE(stored->GetSubOptions("AIX"));
}

TEST_F(UnixPartitionPagesTest, AnMComponentsIndexShowsItsTypeOnlyAndAnInputComponentOffersNoDataItem)
{
    // For NOTES all three of the index's type buttons are disabled, and its explicit table's combo
    // is empty.
    ElementSession("NOTES", kComponentPartitionPage, [&] {
        Click(kComponentIndex);
        for (int id : {kComponentNone, kComponentLocal, kComponentExplicit})
            EXPECT_FALSE(Enabled(id)) << id;
        Click(kComponentTable);
        Click(kComponentExplicit);
        EXPECT_EQ(ComboItems(kDataItem), Strings{});
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, AFailedSaveBeforeAStructureSwitchKeepsThePageOnItsStructure)
{
    CustomerSession([&] {
        Click(kComponentExplicit);
        Type(kName, "P1");
        Click(kAddPartition);
        // The commit throws when switching to the index triggers a save; the prompt is answered
        // Yes and the error OK, and the page stays on the explicit table with P1 unsaved.
        PxFaultInjection::Throw("PxLink::CommitTransaction");
        Answer(kOptionsChanged, IDYES);
        Answer("Cannot commit the transaction:\nInjected repository failure", IDOK);
        Click(kComponentIndex);
        PxFaultInjection::Reset();
        EXPECT_TRUE(Checked(kComponentTable));
        EXPECT_TRUE(Checked(kComponentExplicit));
        EXPECT_EQ(Names(), (Strings{"P1"}));
        // The later apply, with the fault cleared, stores TP1.
        ApplyNow();
    });
    EXPECT_TRUE(Customer()->GetSubOptions("TP1"));
}

TEST_F(UnixPartitionPagesTest, TheOrdinateProfileFollowsTheComponentsTableOnlyWhenPartitionedLocal)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] {
        AddPartitions(Customer(), {{"TP1", {"M"}}, {"AIX", {"9"}}});
        // The profile's slot 0 type 'L' makes its table follow the component's: its own T record
        // TOLD is removed, OORD is kept, and the component's AIX is not copied.
        ByName()->SetProfilePartitionType(0, 'L');
        AddPartitions(ByName(), {{"TOLD", {"A"}}, {"OORD", {"5"}}});
    });
    CustomerSession([&] {
        // On apply, the new P2 with bound Z is copied into the profile as TP2, together with the
        // column list CUSTNAME.
        Type(kName, "P2");
        Click(kAddPartition);
        Type(kLessThan, "Z");
        ApplyNow();
    });
    const PxUnixProfileOptionsPtr profile = ByName();
    EXPECT_EQ(profile->GetProfileTablePartitionColumns(0), "CUSTNAME");
    EXPECT_FALSE(profile->GetSubOptions("TOLD"));
    EXPECT_TRUE(profile->GetSubOptions("OORD"));
    EXPECT_FALSE(profile->GetSubOptions("AIX"));
    const PxUnixOracleDBPartitionOptionsPtr copied(profile->GetSubOptions("TP2"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetLessThanValue(0), "Z");

    // With the profile set to 'N' it no longer follows: deleting row 0 (P2, whose bound Z sorts
    // above P1's M) leaves the profile's TP1 and TP2 in place.
    Write([&] { ByName()->SetProfilePartitionType(0, 'N'); });
    CustomerSession([&] {
        SelectRow(kList, 0);
        Click(kDeletePartition);
        ApplyNow();
    });
    EXPECT_TRUE(ByName()->GetSubOptions("TP1"));
    EXPECT_TRUE(ByName()->GetSubOptions("TP2"));
}

TEST_F(UnixPartitionPagesTest, WithTheDisassociateSettingTheProfileKeepsItsOwnStorageValues)
{
    // The setting is written to a temp ini file, and the app is pointed at it before the data is
    // built; the file is removed after the session, before the checks.
    const std::filesystem::path ini = std::filesystem::temp_directory_path() / "ntunix2-partition-test.ini";
    std::ofstream(ini) << "[Tamberlyn]\nDisassociateComponentAndProfileOracle=y\n";
    app.SetIniPath(ini.string().c_str());
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] {
        AddPartitions(Customer(), {{"TP1", {"M"}}});
        const PxUnixOracleDBPartitionOptionsPtr source(Customer()->GetSubOptions("TP1"));
        source->SetTablespace("SALESTS");
        // The component's TP1 carries storage values which, with the setting on, must not reach
        // the profile's own TP1.
        source->SetPercentFree(30);
        source->SetMaxExtentsUnlimited(1);
        ByName()->SetProfilePartitionType(0, 'L');
        AddPartitions(ByName(), {{"TP1", {"A"}}});
        const PxUnixOracleDBPartitionOptionsPtr own(ByName()->GetSubOptions("TP1"));
        own->SetTablespace("STOCKTS");
        own->MakeDefaultPercentFree();
    });
    CustomerSession([&] {
        Type(kName, "P9");
        Click(kAddPartition);
        // Row 1 is the partition whose bound ends as N in the profile's TP1, so the less-than
        // value still follows the component while tablespace, percent free and max extents stay as
        // the profile had them.
        SelectRow(kList, 1);
        Type(kLessThan, "N");
        ApplyNow();
    });
    std::filesystem::remove(ini);
    const PxUnixOracleDBPartitionOptionsPtr kept(ByName()->GetSubOptions("TP1"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetLessThanValue(0), "N");
    EXPECT_EQ(kept->GetTablespace(), "STOCKTS");
    EXPECT_TRUE(kept->IsDefaultPercentFree());
    EXPECT_FALSE(kept->IsUpdatedMaxExtentsUnlimited());
}

TEST_F(UnixPartitionPagesTest, AConditionalProfileOpensItsIndexesWithTheirFixedTypes)
{
    ElementSession("CUSTBYNAME", kProfilePartitionPage, [&] {
        // For CUSTBYNAME the ispec index is not offered, while local is open for the table.
        EXPECT_FALSE(Enabled(kProfileIspecIndex));
        EXPECT_TRUE(Enabled(kProfileLocal));
    }, FALSE);
    // Slot 2 is stored as 'E', yet the ispec index opens with None checked and all three types
    // disabled, so its type is fixed whatever was stored.
    Write([&] { ByDate()->SetProfilePartitionType(2, 'E'); });
    ElementSession("ORDBYDATE", kProfilePartitionPage, [&] {
        EXPECT_TRUE(Enabled(kProfileIspecIndex));
        Click(kProfileIspecIndex);
        EXPECT_TRUE(Checked(kProfileNone));
        for (int id : {kProfileNone, kProfileLocal, kProfileExplicit})
            EXPECT_FALSE(Enabled(id)) << id;
        // The ordinate index opens on local with explicit enabled and an empty list.
        Click(kProfileOrdinateIndex);
        EXPECT_TRUE(Checked(kProfileLocal));
        EXPECT_TRUE(Enabled(kProfileExplicit));
        EXPECT_EQ(Rows(), 0);
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, ALocalProfileTableListsThePartitionsOfItsComponent)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] {
        // The profile lists the component's T partitions, P2 (Z) above P1 (M), without AIX, under
        // the column in its slot 0; bounds are shown read-only.
        AddPartitions(Customer(), {{"TP1", {"M"}}, {"TP2", {"Z"}}, {"AIX", {"9"}}});
        ByName()->SetProfilePartitionType(0, 'L');
        ByName()->SetProfileTablePartitionColumns(0, "CUSTNAME");
    });
    ElementSession("CUSTBYNAME", kProfilePartitionPage, [&] {
        EXPECT_EQ(Names(), (Strings{"P2", "P1"}));
        EXPECT_EQ(Header(), (Strings{"Partition Name", "CUSTNAME"}));
        SelectRow(kList, 1);
        EXPECT_FALSE(Enabled(kLessThan));
        EXPECT_EQ(Text(kLessThan), "M");
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, ProfileColumnsAreAddedAndDeletedInSequenceOrder)
{
    Write([&] {
        PxLSEBuilder builder(*app.GetLink());
        const PxLSEBusinessSegmentPtr segment = app.GetLSEEnterprise()->GetBusinessSegment("SALES");
        const PxLSEProfilePtr profile(segment->GetElement("CUSTBYNAME"));
        // The ordinates get sequences 20000 and -5, and the page orders candidate columns by
        // sequence, so EARLY comes first, LATE last and CUSTNAME between them.
        builder.AddOrdinate(profile, builder.AddElement(segment, "PxLSEDataItem", "LATE"), 20000, 0);
        builder.AddOrdinate(profile, builder.AddElement(segment, "PxLSEDataItem", "EARLY"), -5, 0);
        // STRAY names no ordinate, yet it stays as the first column; the combo is disabled and
        // shows the next column to add.
        ByName()->SetProfileTablePartitionColumns(0, "STRAY");
    });
    ElementSession("CUSTBYNAME", kProfilePartitionPage, [&] {
        Click(kProfileExplicit);
        EXPECT_FALSE(Enabled(kDataItem));
        EXPECT_EQ(Text(kDataItem), "EARLY");
        EXPECT_EQ(Text(kColumn), "STRAY");
        // Three adds take EARLY, CUSTNAME and LATE in sequence order, and each delete drops the
        // last column, down to an empty list.
        Click(kAddColumn);
        Click(kAddColumn);
        Click(kAddColumn);
        EXPECT_EQ(Header(), (Strings{"Partition Name", "STRAY", "EARLY", "CUSTNAME", "LATE"}));
        Click(kDeleteColumn);
        EXPECT_EQ(Header(), (Strings{"Partition Name", "STRAY", "EARLY", "CUSTNAME"}));
        Click(kDeleteColumn);
        Click(kDeleteColumn);
        Click(kDeleteColumn);
        EXPECT_EQ(Header(), (Strings{"Partition Name"}));
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, TheSegmentsTableCannotBeLocalAndItsIndexShowsItsTypeOnly)
{
    Write([&] {
        PxLSEBuilder builder(*app.GetLink());
        const PxLSEBusinessSegmentPtr segment = app.GetLSEEnterprise()->GetBusinessSegment("SALES");
        // EVENT gets ORDERDATE on its screen with usage 'B'; it becomes the only item the segment
        // page's combo offers.
        builder.AddScreenDataUsage(PxLSEIspecPtr(segment->GetElement("EVENT")), segment->GetElement("ORDERDATE"), 'B',
                                   0, false);
    });
    // Event view is turned on before the dialog shows, and the segment's page 1 is opened.
    BeforeShowing([](VqsSoftLinkOptionsDlg& dialog) { dialog.SetEventView(TRUE); });
    Session(Segment("SYS1", "SALES"), "UNIXGEN", 1, [&] {
        EXPECT_FALSE(Enabled(1936));
        EXPECT_TRUE(Enabled(1937));
        Click(1937);
        EXPECT_EQ(ComboItems(kDataItem), (Strings{"ORDERDATE"}));
        // Clicking 1934 after an edit raises the save prompt; answering No lets the switch go on
        // without storing, after which 1935 to 1937 are all disabled.
        Answer(kOptionsChanged, IDNO);
        Click(1934);
        for (int id : {1935, 1936, 1937})
            EXPECT_FALSE(Enabled(id)) << id;
    }, FALSE);
}

TEST_F(UnixPartitionPagesTest, HeaderColumnsShareTheListWidthUpToFiveWays)
{
    AddCustomerItems({"I2", "I3", "I4", "I5", "I6"});
    // Two passes over the same CUSTOMER element, first with two columns and then with six; the
    // second call overwrites slots 0 and 1 and adds the rest.
    for (const auto& columns : {std::vector<const char*>{"CUSTNAME", "I2"},
                                std::vector<const char*>{"CUSTNAME", "I2", "I3", "I4", "I5", "I6"}}) {
        PartitionCustomerTable(columns);
        CustomerSession([&] {
            RECT client{};
            ::GetClientRect(List(), &client);
            // Widths split the client width into min(columns, 4) + 1 shares: on a 600-pixel list,
            // two columns give 3 shares of 200, while six give 5 shares of 120, so seven columns
            // of 120 overflow the list.
            const int shares = std::min<int>(static_cast<int>(columns.size()), 4) + 1;
            const int expected = (client.right - client.left) / shares;
            // Every column, the name column included, gets the same share.
            for (int column = 0; column <= static_cast<int>(columns.size()); ++column)
                EXPECT_EQ(::SendMessage(List(), LVM_GETCOLUMNWIDTH, column, 0), expected) << column;
        }, FALSE);
    }
}

// The profile is locked before anything is written: its refusal is told once, and the page stays
// as the user left it.
TEST_F(UnixPartitionPagesTest, AProfileLockedElsewhereKeepsTheComponentsPartitionsUnwritten)
{
    PartitionCustomerTable({"CUSTNAME"});
    // With the profile local, the component's apply must also write the profile, so a refused
    // profile lock stops the whole apply.
    Write([&] { ByName()->SetProfilePartitionType(0, 'L'); });
    CustomerSession([&] {
        Type(kName, "P1");
        Click(kAddPartition);
        PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockRefused, 1, 100);
        Answer("Cannot lock options for CUSTBYNAME of SALES in option set UNIXGEN as it is currently locked by another "
               "user.\nPlease try again after some time.",
               IDOK);
        ApplyNow();
        // After the refused apply the partition page still reports itself modified, which keeps
        // the user's P1 for another try.
        EXPECT_TRUE(Dialog().GetSheet()->GetOptionPage(kComponentPartitionPage)->IsModified());
        PxFaultInjection::Reset();
    }, FALSE);
    // Neither record holds TP1, so nothing was written before the refusal.
    EXPECT_FALSE(Customer()->GetSubOptions("TP1"));
    EXPECT_FALSE(ByName()->GetSubOptions("TP1"));
}

// The profile's record tried without waiting finds another session in the way: the apply gives
// back its locks and takes them again with the profile's, and another user stores the component's
// record in that gap. The apply shows what was stored and keeps the edit lock, as a first change
// takes it: the next change is the dialog's alone until it is applied.
TEST_F(UnixPartitionPagesTest, AComponentStoredWhileThePartitionApplyLockedAgainIsShownAndStaysEditLocked)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] { ByName()->SetProfilePartitionType(0, 'L'); });
    auto other = OtherUser();
    // Finds the CUSTOMER options record for UNIXGEN through the other user's link; it is used both
    // to change the record in the gap and to probe its lock.
    const auto othersCustomer = [](PxVQLink& link) {
        const PxVQCurConfigPtr config = link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig();
        return PxVQObjectPtr(
            config->GetBSSoftLink("SALES")->GetElementSoftLink("CUSTOMER")->GetOptions(config->GetOptionSet("UNIXGEN")));
    };
    // Starts true, so a session that ends before the probe leaves the final check failing.
    bool othersWriteTaken = true;
    CustomerSession([&] {
        Type(kName, "P1");
        Click(kAddPartition);
        // The profile's write lock is refused once as held by another session, making the apply
        // give back its locks and take them again; the other user changes column slot 1 in that
        // gap.
        PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockHeldByOther, 1, 1);
        vqtest::ChangeInGap(*other, othersCustomer, [](const PxVQObjectPtr& record) {
            PxUnixCompOptionsPtr(record)->SetComponentTablePartitionColumns(1, "CUSTNAME");
        });
        // The apply finds the stored change and shows it: the final checks keep the other user's
        // column and hold no TP1, so the page's unapplied P1 gives way to the stored record.
        Answer("Contents have changed and will be updated.", IDOK);
        ApplyNow();
        PxFaultInjection::Reset();
        Type(kName, "P2");
        Click(kAddPartition);
        const PxVQObjectPtr record = othersCustomer(*other);
        // The other user tries for the write lock while P2 is pending; failing shows the dialog
        // still holds the edit lock from its first change, and the lock is released only if it was
        // taken.
        othersWriteTaken = record->WriteLock(0).Succeeded();
        if (othersWriteTaken)
            record->UnLock();
        // This apply stores TP2 alongside the other user's column.
        ApplyNow();
    }, FALSE);
    EXPECT_FALSE(othersWriteTaken);
    EXPECT_EQ(Customer()->GetComponentTablePartitionColumns(1), "CUSTNAME");
    EXPECT_TRUE(Customer()->GetSubOptions("TP2"));
    EXPECT_FALSE(Customer()->GetSubOptions("TP1"));
}


// One OK applies the component's environment and its partitions: the environment is stored first,
// under the apply's locks, as the dialog's own. The partition page then finds another session in
// the way of the profile's record, gives back the apply's locks and takes them again with it: it
// finds no other user's change, and stores the partition with the profile's.
TEST_F(UnixPartitionPagesTest, APartitionApplyLockingAgainAfterAnotherPageWasStoredTakesThatStoreAsItsOwn)
{
    PartitionCustomerTable({"CUSTNAME"});
    Write([&] { ByName()->SetProfilePartitionType(0, 'L'); });
    ElementSession("CUSTOMER", kComponentEnvironmentPage, [&] {
        // The expected value is changed on the environment page before moving to the partition
        // page, so the one OK applies both.
        Type(kComponentExpected, "4321");
        ShowTab(kComponentPartitionPage);
        Type(kName, "P1");
        Click(kAddPartition);
        // The fault is set while the dialog is open, so it hits the apply that OK starts; the
        // relock then finds only the dialog's own environment store and raises no warning.
        PxFaultInjection::RefuseLock("PxLink::WriteLock", PxLockHeldByOther, 1, 1);
    });
    PxFaultInjection::Reset();
    // The environment value, and TP1 in both component and profile, are all stored.
    EXPECT_EQ(Customer()->GetExpected(), 4321);
    EXPECT_TRUE(Customer()->GetSubOptions("TP1"));
    EXPECT_TRUE(ByName()->GetSubOptions("TP1"));
}
