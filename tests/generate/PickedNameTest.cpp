// Every list a dialog, sheet or page fills when it opens (the generate sets, the hosts, the
// bundles, the systems, the elements) and every object a dialog shows by its name may be renamed
// or deleted by another user while it stands open: the step that acts on the pick (OK, Next, the
// picker's Options, a switch, a creating wizard's Finish) reads the object picked again under its
// read lock and starts, opens, switches to or stores nothing on a name no object has then. It
// tells it once, fills the list again with what is there and stays open; an object left alone is
// acted on as before. Each check that finds a pick changed names the place that offered it, for
// the reach check of the lists (PickReachTest.cpp).
#include "GenerationStartTest.h"
#include "PickReach.h"

#include "config/VqsOpenPickers.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "generate/VqsBundleGenerateDlg.h"
#include "generate/VqsGenerateReportDlg.h"
#include "model/VqsPickedName.h"
#include "go/VqsGoSheet.h"
#include "options/VqsSoftLinkOptionsDlg.h"
#include "options/VqsOptionsSheet.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQReportGroup.h"
#include "proxy/PxVQSoftLink.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQTypes.h"
#include "support/NtGenBundles.h"
#include "vqclient/VqcTesting.h"
#include "win/Activation.h"
#include "win/CCheckListBox.h"
#include "win/CComboBox.h"
#include "win/CListCtrl.h"
#include "win/CPropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_GENERATE = 160;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_GENERATE_REPORTS = 222;
constexpr UINT IDD_BUNDLE_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT ID_OPEN_SELECTED = 32775;
constexpr UINT ID_GENERATE_SYSTEM = 32792;
constexpr UINT ID_GENERATE_REPORTS = 32808;
constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT ID_OPTIONS = 32772;
constexpr UINT IDD_OPTIONS = 144;
constexpr int kSheetTabs = 12320;
constexpr int kQuorbitPage = 5;
constexpr int kBundlesToGenerate = 1831;
constexpr int kGenSetCombo = 1021;
constexpr int kHostCombo = 1790;
constexpr int kSystemCombo = 1494;
constexpr int kGenerateReports = 1789;
constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_OPEN_GENSET = 263;
constexpr UINT IDD_OPEN_REPORT_GROUP = 249;
constexpr UINT IDD_OPEN_BUNDLE = 830;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_ISPEC_BUNDLE = 832;
constexpr UINT kHideAllFolders = 32844;
constexpr int kElementCombo = 1020;
constexpr int kOptionSetCombo = 1023;
constexpr char kContentsChanged[] = "Contents have changed and will be updated.";

enum class Change { None, Renamed, Deleted };

PxVQHostInformationPtr NtHost(PxVQEnterprise& enterprise) { return enterprise.GetHostInformation("NTHOST"); }

PxVQOptionSetPtr NtGen(PxVQEnterprise& enterprise)
{
    return enterprise.GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN");
}

// As an options dialog renames an object shown by its long name: both names.
template <class Object>
void Rename(const Object& object, const char* name, const char* longName)
{
    object->SetName(name);
    object->SetLongName(longName);
}

void RenameNtGen(PxVQEnterprise& enterprise) { Rename(NtGen(enterprise), "NTGEN2", "NTGEN2"); }

PxVQBundlePtr SalesBundle(PxVQEnterprise& enterprise, const char* name)
{
    PxTypedList<PxVQBundlePtr> bundles;
    enterprise.GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetListOfBundles(bundles);
    for (POSITION pos = bundles.GetHeadPosition(); pos;) {
        const PxVQBundlePtr bundle = bundles.GetNext(pos);
        if (bundle->GetName() == name)
            return bundle;
    }
    return PxVQBundlePtr();
}

PxVQBundlePtr WebAll(PxVQEnterprise& enterprise) { return SalesBundle(enterprise, "WEBALL"); }
PxVQBundlePtr Orders(PxVQEnterprise& enterprise) { return SalesBundle(enterprise, "ORDERS"); }

void RenameWebAll(PxVQEnterprise& enterprise) { Rename(WebAll(enterprise), "WEBALL2", "WEBALL2"); }

PxVQSystemPtr Sys1(PxVQEnterprise& enterprise) { return enterprise.GetSystem("SYS1"); }

void RenameSys1(PxVQEnterprise& enterprise) { Rename(Sys1(enterprise), "SYS9", "Sample system 9"); }

PxVQReportGroupPtr MonthEnd(PxVQEnterprise& enterprise)
{
    PxTypedList<PxVQReportGroupPtr> groups;
    enterprise.GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetListOfReportGroups(groups);
    return groups.IsEmpty() ? PxVQReportGroupPtr() : groups.GetHead();
}

void RenameMonthEnd(PxVQEnterprise& enterprise) { Rename(MonthEnd(enterprise), "MONTHEND2", "MONTHEND2"); }

PxVQHostInformationPtr TarskHost(PxVQEnterprise& enterprise) { return enterprise.GetHostInformation("TARSKHOST"); }
void RenameTarskHost(PxVQEnterprise& enterprise) { TarskHost(enterprise)->SetName("TARSKHOST2"); }
void DeleteTarskHost(PxVQEnterprise& enterprise) { TarskHost(enterprise)->RecursiveDeleteObject(); }

void RenameNtHost(PxVQEnterprise& enterprise) { NtHost(enterprise)->SetName("NTHOST2"); }
void DeleteNtHost(PxVQEnterprise& enterprise) { NtHost(enterprise)->RecursiveDeleteObject(); }
void DeleteNtGen(PxVQEnterprise& enterprise) { NtGen(enterprise)->RecursiveDeleteObject(); }

struct PickedNameTest;

using Script = vqtest::ScriptedUiDriver::WindowScript;

// A creating wizard whose page lists what the user picks: the system it starts on (made with
// the SALES segment when the wizard asks for it, none for New System), the user's way to the
// page, and the system whose generate set Nightly its Finish makes.
struct WizardOpening {
    SysViewTest::Wizard wizard;
    const char* systemText;
    bool linkSales;
    Script& (*toPage)(vqtest::ScriptedUiDriver& ui);
    const char* systemName;
    // Whether the test makes the system, or the sample has it.
    bool made = true;
};

constexpr char kWizardSystemText[] = "Host test system";

const WizardOpening kNewSystem = {SysViewTest::Wizard::NewSystem, nullptr, false,
                                  [](vqtest::ScriptedUiDriver& ui) -> Script& {
                                      return NewSystemToGenSetPage(ui)
                                          .Type(VqsSysGSPage::IDC_NAME, "Nightly")
                                          .Next()
                                          .OnPage(VqsSysGSHostPage::IDD);
                                  },
                                  "ORDERS"};
const WizardOpening kAddSegment = {SysViewTest::Wizard::AddSegment, kWizardSystemText, false,
                                   AddSegmentToTargetHostPage, "T1H"};
const WizardOpening kNewGenSet = {SysViewTest::Wizard::NewGenSet, kWizardSystemText, true,
                                  [](vqtest::ScriptedUiDriver& ui) -> Script& {
                                      return ui.ExpectWizard()
                                          .OnPage(VqsGenSetOptPage::IDD)
                                          .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                          .Next()
                                          .OnPage(VqsGenSetTypePage::IDD);
                                  },
                                  "T1H"};
// New Generate Set on SYS1's SALES, named, NTGEN picked to copy from.
const WizardOpening kNewGenSetCopying = {SysViewTest::Wizard::NewGenSet, "Sample system 1", false,
                                         [](vqtest::ScriptedUiDriver& ui) -> Script& {
                                             return ui.ExpectWizard()
                                                 .OnPage(VqsGenSetOptPage::IDD)
                                                 .Type(VqsGenSetOptPage::IDC_NAME, "Nightly")
                                                 .SelectText(VqsGenSetOptPage::IDC_SOURCE, "NTGEN");
                                         },
                                         "SYS1", false};

// A list of a dialog and the object picked in it.
struct PickedList {
    const char* name;
    // The command that opens the dialog, from the view's selection, NTGEN the frame's set.
    UINT command = 0;
    // Whether Generate System's own dialog comes first, asking for reports.
    bool withReports = false;
    UINT dialog;
    int list;
    // The object picked, as the list shows it, renamed to `renamedTo` or deleted by another user
    // (no rename: the object has no name of its own).
    const char* picked;
    void (*rename)(PxVQEnterprise& enterprise);
    const char* renamedTo;
    void (*remove)(PxVQEnterprise& enterprise);
    // The box that tells the object went.
    const char* deletedText;
    // The button that acts on the pick; none: the pick itself acts (a switch), the user making it
    // once another user changed what it names.
    int press;
    // When nothing changed: what the generation's start names, or the dialog the pick opens (which
    // the user cancels).
    const char* started = nullptr;
    UINT opened = 0;
    // The entry the user picks first, when it is not the one the list shows at first.
    bool pickFirst = false;
    // A creating wizard's list, `dialog` its page: Finish stores the name picked.
    const WizardOpening* wizard = nullptr;
    // An options page's check list, on the tab of that index: the user checks the entry, OK
    // stores the names checked, read back here.
    int tab = -1;
    std::string (*stored)(PxVQEnterprise& enterprise) = nullptr;
    const char* storedUntouched = nullptr;
    const char* storedChanged = nullptr;
    // The user's way into the dialog, when it is not the command's dialog as it opens.
    Script& (*reach)(vqtest::ScriptedUiDriver& ui) = nullptr;
    // The page the press goes on to when nothing changed (the user cancels there).
    UINT nextPage = 0;
    // The control that the pick's going disables, the dialog staying with nothing left to act on;
    // none: the list is filled again to pick from.
    int goneDisables = 0;
    // What the sample needs besides, made by another user first; the view's selection the
    // command opens its dialog on, when not SYS1 (SALES for the bundles).
    void (*prepare)(PxVQEnterprise& enterprise) = nullptr;
    void (*open)(SysViewTest& test) = nullptr;
    // What the list shows once filled again after a rename, when the dialog shows what it showed
    // before rather than the pick under its new name.
    const char* shownAgain = nullptr;
};

// The bundles to generate of SALES in NTGEN, as stored.
std::string SalesBundlesToGenerate(PxVQEnterprise& enterprise)
{
    const PxVQBSSoftLinkPtr sales = enterprise.GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
    return PxBSegOptionsPtr(sales->GetOptions(NtGen(enterprise)))->GetBundlestoGenerate().str();
}

// The rows of a creating wizard's target-host page. New Generate Set's page reads its hosts again
// at Finish, before the creation: a host type left without hosts is told as the list's change.
PickedList WizardRow(const char* name, const WizardOpening& wizard, UINT page, int list, const char* deletedText)
{
    return {name,          0,     false,   page,    list, "TARSKHOST", RenameTarskHost, "TARSKHOST2", DeleteTarskHost,
            deletedText, ID_WIZFINISH, nullptr, 0, true, &wizard};
}

constexpr UINT ID_GO = 32826;
constexpr UINT IDD_GO = 104;

// The picker's OK, then the bundle's dialog without ENQUIRY, which matches no design Ispec.
Script& ToBundleGeneration(vqtest::ScriptedUiDriver& ui)
{
    ui.ExpectDialog(IDD_BUNDLE_PICKER).OK();
    return ui.ExpectDialog(IDD_BUNDLE_GENERATE)
        .Select(VqsBundleGenerateDlg::IDC_CHOSEN, 1)
        .Click(VqsBundleGenerateDlg::IDC_REMOVE);
}

// The picker's OK on ORDERS, selected in the view, then the bundle's dialog with its two Ispecs.
Script& ToOrdersGeneration(vqtest::ScriptedUiDriver& ui)
{
    ui.ExpectDialog(IDD_BUNDLE_PICKER).OK();
    return ui.ExpectDialog(IDD_BUNDLE_GENERATE);
}

// As the Ispec bundle dialog's OK takes every Ispec out of ORDERS: their entries go.
void EmptyOrders(PxVQEnterprise& enterprise)
{
    const PxVQBundlePtr orders = Orders(enterprise);
    PxTypedList<PxVQIspecBundleDataPtr> entries;
    orders->GetListOfIspecBundleData(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;)
        entries.GetNext(pos)->GetIspecInformation()->DeleteIspecBundleData(orders);
}

Script& ToGoText(vqtest::ScriptedUiDriver& ui)
{
    return ui.ExpectWizard("Go").Replace(VqsGoCommandPage::IDC_GO_TEXT, "EOP");
}

// The dialog's caption, which names the bundle.
constexpr int kCaption = 0;
constexpr char kWebAllCaption[] = "Standalone Quorbit Generate for Bundle WEBALL";
constexpr char kBundleStarted[] = "generation 1: kind 9 genset \"NTGEN\"";

constexpr char kHostDeleted[] = "Host item has been deleted.";
constexpr char kEntryDeleted[] = "Ispec entry item has been deleted.";

PxVQHostInformationPtr NtHost9(PxVQEnterprise& enterprise) { return enterprise.GetHostInformation("NTHOST9"); }
void AddNtHost9(PxVQEnterprise& enterprise) { enterprise.CreateHostInformation("NTHOST9")->SetHostType(VQHostNT); }
void RenameNtHost9(PxVQEnterprise& enterprise) { NtHost9(enterprise)->SetName("NTHOST8"); }
std::string NtGenHost(PxVQEnterprise& enterprise) { return PxVQGenSetPtr(NtGen(enterprise))->GetHostName().str(); }

PxVQSoftLinkPtr SalesEntry(PxVQEnterprise& enterprise, const char* name)
{
    return enterprise.GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetElementSoftLink(name);
}
PxVQSoftLinkPtr Order(PxVQEnterprise& enterprise) { return SalesEntry(enterprise, "ORDER"); }
PxVQOptionSetPtr NtNext(PxVQEnterprise& enterprise) { return enterprise.GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTNEXT"); }

// A second NT generate set of SYS1, with a record of CUSTOMER.
void AddNtNext(PxVQEnterprise& enterprise)
{
    enterprise.GetSystem("SYS1")->GetCurConfig()->CreateOptionSet("NTNEXT", VQHostNT);
    SalesEntry(enterprise, "CUSTOMER")->CreateBlankOptions();
}

// SYS1's SALES with its entries listed under it, the one of that name selected.
void SalesEntryShown(SysViewTest& test, const char* name)
{
    test.Command(kHideAllFolders);
    test.Expand("Sample system 1");
    test.Expand("SALES business segment");
    test.Select({name});
}
void Customer(SysViewTest& test) { SalesEntryShown(test, "CUSTOMER of SALES"); }
void MonthEndShown(SysViewTest& test) { SalesEntryShown(test, "MONTHEND"); }
void OrdersShown(SysViewTest& test) { SalesEntryShown(test, "ORDERS"); }

constexpr char kListChanged[] = "Contents have changed and was updated.\nPlease review your selection before proceeding.";

const PickedList kLists[] = {
    {"GenerateSystemHost", ID_GENERATE_SYSTEM, false, IDD_GENERATE, kHostCombo, "NTHOST", RenameNtHost, "NTHOST2",
        DeleteNtHost, "Host item has been deleted.", IDOK, "generation 1: kind 2 genset \"NTGEN\" host \"NTHOST\"", 0},
    {"GenerateSystemSet", ID_GENERATE_SYSTEM, false, IDD_GENERATE, kGenSetCombo, "NTGEN", RenameNtGen, "NTGEN2",
        DeleteNtGen, "Option Set item has been deleted.", IDOK, "generation 1: kind 2 genset \"NTGEN\" host \"NTHOST\"", 0},
    {"GenerateSystemWithReportsHost", ID_GENERATE_SYSTEM, true, IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_HOST,
        "NTHOST", RenameNtHost, "NTHOST2", DeleteNtHost, "Host item has been deleted.", IDOK,
        "generation 1: kind 5 genset \"NTGEN\" host \"NTHOST\"", 0},
    {"GenerateReportsHost", ID_GENERATE_REPORTS, false, IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_HOST, "NTHOST",
        RenameNtHost, "NTHOST2", DeleteNtHost, "Host item has been deleted.", IDOK,
        "generation 1: kind 1 genset \"NTGEN\" host \"NTHOST\"", 0},
    {"GenerateReportsSet", ID_GENERATE_REPORTS, false, IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_GENSET, "NTGEN",
        RenameNtGen, "NTGEN2", DeleteNtGen, "Option Set item has been deleted.", IDOK,
        "generation 1: kind 1 genset \"NTGEN\" host \"NTHOST\"", 0},
    {"GenerateReportsGroup", ID_GENERATE_REPORTS, false, IDD_GENERATE_REPORTS, VqsGenerateReportDlg::IDC_GROUP,
        "MONTHEND", RenameMonthEnd, "MONTHEND2",
        [](PxVQEnterprise& enterprise) { MonthEnd(enterprise)->RecursiveDeleteObject(); },
        "Report Group item has been deleted.", IDOK, "generation 1: kind 1 genset \"NTGEN\" host \"NTHOST\"", 0, true},
    {"GenerateBundleBundle", ID_GENERATE_BUNDLE, false, IDD_BUNDLE_PICKER, VqsOpenGenerateBundleDlg::IDC_BUNDLE,
        "WEBALL", RenameWebAll, "WEBALL2", [](PxVQEnterprise& enterprise) { WebAll(enterprise)->RecursiveDeleteObject(); },
        "Quorbit Bundle item has been deleted.", IDOK, nullptr, IDD_BUNDLE_GENERATE},
    {"GenerateBundleSet", ID_GENERATE_BUNDLE, false, IDD_BUNDLE_PICKER, VqsOpenGenerateBundleDlg::IDC_OPTION_SET, "NTGEN",
        RenameNtGen, "NTGEN2", DeleteNtGen, "Option Set item has been deleted.", IDOK, nullptr, IDD_BUNDLE_GENERATE},
    {"OpenSystem", ID_OPEN_SELECTED, false, IDD_OPEN_SYSTEM, kSystemCombo, "Sample system 1", RenameSys1,
        "Sample system 9", [](PxVQEnterprise& enterprise) { Sys1(enterprise)->RecursiveDeleteObject(); },
        "System item has been deleted.", VqsOpenPickerDlg::IDC_OPTIONS, nullptr, IDD_SYSTEM_OPTIONS},
    {.name = "OpenGenerateSet", .command = ID_OPEN_SELECTED, .dialog = IDD_OPEN_GENSET, .list = 1497, .picked = "NTGEN",
        .rename = RenameNtGen, .renamedTo = "NTGEN2", .remove = DeleteNtGen,
        .deletedText = "Option Set item has been deleted.", .press = VqsOpenPickerDlg::IDC_OPTIONS,
        .opened = IDD_GENSET_OPTIONS, .open = [](SysViewTest& test) { test.SelectFirstGenerateSet("Sample system 1"); }},
    {.name = "OpenReportGroup", .command = ID_OPEN_SELECTED, .dialog = IDD_OPEN_REPORT_GROUP, .list = 1496,
        .picked = "MONTHEND", .rename = RenameMonthEnd, .renamedTo = "MONTHEND2",
        .remove = [](PxVQEnterprise& enterprise) { MonthEnd(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "Report Group item has been deleted.", .press = VqsOpenPickerDlg::IDC_OPTIONS,
        .opened = IDD_REPORT_GROUP, .open = MonthEndShown},
    {.name = "OpenBundle", .command = ID_OPEN_SELECTED, .dialog = IDD_OPEN_BUNDLE, .list = 1806, .picked = "ORDERS",
        .rename = [](PxVQEnterprise& enterprise) { Rename(Orders(enterprise), "ORDERS2", "ORDERS2"); },
        .renamedTo = "ORDERS2", .remove = [](PxVQEnterprise& enterprise) { Orders(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "Quorbit Bundle item has been deleted.", .press = VqsOpenPickerDlg::IDC_ISPECS_IN_BUNDLE,
        .opened = IDD_ISPEC_BUNDLE, .open = OrdersShown},
    {.name = "SegmentOptionsBundle", .command = ID_OPTIONS, .withReports = false, .dialog = IDD_OPTIONS,
        .list = kBundlesToGenerate, .picked = "WEBALL", .rename = RenameWebAll, .renamedTo = "WEBALL2",
        .remove = [](PxVQEnterprise& enterprise) { WebAll(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "Quorbit Bundle item has been deleted.", .press = IDOK, .started = nullptr, .opened = 0,
        .pickFirst = true, .tab = kQuorbitPage, .stored = SalesBundlesToGenerate, .storedUntouched = "WEBALL,",
        .storedChanged = ""},
    {.name = "GenerateSetOptionsHost", .command = ID_OPTIONS, .dialog = IDD_GENSET_OPTIONS,
        .list = VqsOptionsGenSetDlg::IDC_HOST, .picked = "NTHOST9", .rename = RenameNtHost9, .renamedTo = "NTHOST8",
        .remove = [](PxVQEnterprise& enterprise) { NtHost9(enterprise)->RecursiveDeleteObject(); },
        .deletedText = kHostDeleted, .press = IDOK, .pickFirst = true, .stored = NtGenHost,
        .storedUntouched = "NTHOST9", .storedChanged = "NTHOST", .prepare = AddNtHost9,
        .open = [](SysViewTest& test) { test.SelectFirstGenerateSet("Sample system 1"); }, .shownAgain = "NTHOST"},
    // CUSTOMER's options in NTGEN: the switch to another set, or to another element.
    {.name = "ElementOptionsSet", .command = ID_OPTIONS, .dialog = IDD_OPTIONS, .list = kOptionSetCombo,
        .picked = "NTNEXT", .rename = [](PxVQEnterprise& enterprise) { NtNext(enterprise)->SetName("NTNEXT2"); },
        .renamedTo = "NTNEXT2", .remove = [](PxVQEnterprise& enterprise) { NtNext(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "Option Set item has been deleted.", .press = 0, .prepare = AddNtNext, .open = Customer,
        .shownAgain = "NTGEN"},
    {.name = "ElementOptionsElement", .command = ID_OPTIONS, .dialog = IDD_OPTIONS, .list = kElementCombo,
        .picked = "ORDER", .rename = [](PxVQEnterprise& enterprise) { Order(enterprise)->SetName("ORDER2"); },
        .renamedTo = "ORDER2", .remove = [](PxVQEnterprise& enterprise) { Order(enterprise)->RecursiveDeleteObject(); },
        .deletedText = kEntryDeleted, .press = 0, .open = Customer, .shownAgain = "CUSTOMER"},
    WizardRow("NewSystemHost", kNewSystem, VqsSysGSHostPage::IDD, VqsSysGSHostPage::IDC_HOST, kHostDeleted),
    WizardRow("AddSegmentHost", kAddSegment, VqsBSGSHostPage::IDD, VqsBSGSHostPage::IDC_HOST, kHostDeleted),
    WizardRow("NewGenSetHost", kNewGenSet, VqsGenSetTypePage::IDD, VqsGenSetTypePage::IDC_HOST, kListChanged),
    {.name = "NewGenSetSource", .dialog = VqsGenSetOptPage::IDD, .list = VqsGenSetOptPage::IDC_SOURCE,
        .picked = "NTGEN", .rename = RenameNtGen, .renamedTo = "NTGEN2", .remove = DeleteNtGen,
        .deletedText = "Option Set item has been deleted.", .press = ID_WIZNEXT, .wizard = &kNewGenSetCopying,
        .nextPage = VqsGenSetTypePage::IDD},
    {.name = "GoSheetSystem", .command = ID_GO, .dialog = IDD_GO, .list = VqsGoCommandPage::IDC_SYSTEM,
        .picked = "Sample system 1", .rename = RenameSys1, .renamedTo = "Sample system 9",
        .remove = [](PxVQEnterprise& enterprise) { Sys1(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "System item has been deleted.", .press = ID_WIZNEXT, .opened = IDD_OPTIONS,
        .reach = ToGoText},
    {.name = "BundleGenerationBundle", .command = ID_GENERATE_BUNDLE, .dialog = IDD_BUNDLE_GENERATE,
        .list = kCaption, .picked = kWebAllCaption, .rename = RenameWebAll,
        .renamedTo = "Standalone Quorbit Generate for Bundle WEBALL2",
        .remove = [](PxVQEnterprise& enterprise) { WebAll(enterprise)->RecursiveDeleteObject(); },
        .deletedText = "Quorbit Bundle item has been deleted.", .press = IDOK, .started = kBundleStarted,
        .reach = ToBundleGeneration, .goneDisables = IDOK},
    // The set picked in the picker: the dialog does not show it, so a rename leaves what it shows.
    {.name = "BundleGenerationSet", .command = ID_GENERATE_BUNDLE, .dialog = IDD_BUNDLE_GENERATE,
        .list = kCaption, .picked = kWebAllCaption, .rename = RenameNtGen, .renamedTo = kWebAllCaption,
        .remove = DeleteNtGen, .deletedText = "Option Set item has been deleted.", .press = IDOK,
        .started = kBundleStarted, .reach = ToBundleGeneration, .goneDisables = IDOK},
    // The Ispecs chosen in ORDERS' dialog: entries of the bundle, which have no name of their own.
    {.name = "BundleGenerationEntries", .command = ID_GENERATE_BUNDLE, .dialog = IDD_BUNDLE_GENERATE,
        .list = VqsBundleGenerateDlg::IDC_CHOSEN, .picked = "ORDER of SALES", .rename = nullptr,
        .renamedTo = nullptr, .remove = EmptyOrders,
        .deletedText = kEntryDeleted, .press = IDOK, .started = "elements 2 bundle \"ORDERS\"",
        .reach = ToOrdersGeneration, .goneDisables = IDOK, .open = OrdersShown},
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
                if (change != Change::Renamed || list.rename)
                    cases.push_back({store, list, change, std::string(StoreName(store)) + list.name + what});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<PickedCase>& info) { return info.param.name; }

void PrintTo(const PickedCase& each, std::ostream* out) { *out << each.name; }

struct PickedNameTest : GenerationStartTest, ::testing::WithParamInterface<PickedCase> {
    std::string repository;
    PxVQLink other;

    void SetUp() override
    {
        GenerationStartTest::SetUp();
        VqsWatchPickChanges([row = GetParam().name](const std::source_location& offeredAt) {
            RecordPickReached(offeredAt, row);
        });
        repository = NewSharedSample(GetParam().store, dir);
        if (const WizardOpening* wizard = GetParam().list.wizard; wizard && wizard->systemText && wizard->made) {
            ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
            MakeSystem(wizard->systemText, wizard->systemName, wizard->linkSales);
            app.CloseSession();
        }
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        if (GetParam().list.prepare)
            AsOther(GetParam().list.prepare);
        if (GetParam().list.command == ID_GENERATE_BUNDLE || GetParam().list.tab >= 0) {
            other.BeginTransaction();
            vqtest::AllowNtGenBundles(other, "SALESAPP", "com.sample");
            if (GetParam().list.tab >= 0) {
                const PxVQEnterprisePtr enterprise = other.GetLVQEnterprise();
                const PxBSegOptionsPtr sales(enterprise->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES")->GetOptions(
                    NtGen(*enterprise)));
                sales->SetOutputDirectory("out");
                sales->SetBatchFiletoRun("run.bat");
            }
            other.CommitTransaction();
        }
        StartGatedSession(repository, {});
        if (GetParam().list.wizard)
            return;
        if (GetParam().list.open) {
            GetParam().list.open(*this);
        } else if (GetParam().list.command == ID_GENERATE_BUNDLE || GetParam().list.tab >= 0) {
            Expand("Sample system 1");
            Select({"SALES business segment"});
        } else {
            Select({"Sample system 1"});
        }
        frame->SetCurrentOptionSet(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
    }

    void TearDown() override
    {
        VqsWatchPickChanges({});
        GenerationStartTest::TearDown();
        RetryGate::step = nullptr;
    }

    void AsOther(void (*change)(PxVQEnterprise&))
    {
        other.BeginTransaction();
        change(*other.GetLVQEnterprise());
        other.CommitTransaction();
    }

    // The window of the open dialog, or of the page a sheet (of its own or of an options dialog)
    // shows, that holds the lists.
    static HWND ListsWindow(int list)
    {
        const HWND active = GetActiveWindow();
        CWnd* window = CWnd::FromHandlePermanent(active);
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(window);
        if (auto* options = dynamic_cast<VqsSoftLinkOptionsDlg*>(window))
            sheet = options->GetSheet();
        CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
        return page && (list == kCaption || GetDlgItem(page->GetSafeHwnd(), list)) ? page->GetSafeHwnd() : active;
    }

    // The host named in the generate set Nightly that the wizard's Finish made, as another
    // session reads it; empty when it made none.
    std::string StoredHost(const WizardOpening& wizard) const
    {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        const PxVQSystemPtr system = checker.GetLVQEnterprise()->GetSystem(wizard.systemName);
        const PxVQGenSetPtr genSet(system ? system->GetCurConfig()->GetOptionSet("NIGHTLY") : PxVQOptionSetPtr());
        return genSet ? genSet->GetHostName().str() : std::string();
    }

    // The entries of a combo box or check list of the open dialog, and the one it shows (the
    // one checked).
    static Strings Entries(HWND dialog, int id)
    {
        Strings entries;
        if (id == kCaption) {
            CString caption;
            CWnd::FromHandle(dialog)->GetWindowText(caption);
            return {caption.str()};
        }
        HWND combo = GetDlgItem(dialog, id);
        if (auto* list = dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(combo))) {
            for (int index = 0; index < list->GetCount(); ++index) {
                CString text;
                list->GetText(index, text);
                entries.push_back(text.str());
            }
            return entries;
        }
        if (auto* rows = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(combo))) {
            for (int row = 0; row < rows->GetItemCount(); ++row)
                entries.push_back(rows->GetItemText(row, 0).str());
            return entries;
        }
        const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT index = 0; index < count; ++index)
            entries.push_back(Entry(combo, index));
        return entries;
    }
    static std::string Shown(HWND dialog, int id)
    {
        if (id == kCaption)
            return Entries(dialog, id).front();
        HWND combo = GetDlgItem(dialog, id);
        if (auto* list = dynamic_cast<CCheckListBox*>(CWnd::FromHandlePermanent(combo))) {
            const Strings entries = Entries(dialog, id);
            for (int index = 0; index < list->GetCount(); ++index)
                if (list->GetCheck(index) == 1)
                    return entries[static_cast<std::size_t>(index)];
            return std::string();
        }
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

TEST_P(PickedNameTest, ActsOnlyOnANameAnObjectHasThenAndOtherwiseTellsItOnceAndShowsWhatIsThere)
{
    const PickedCase& each = GetParam();
    const PickedList& list = each.list;
    if (list.withReports)
        ui.ExpectDialog(IDD_GENERATE).SetCheck(kGenerateReports).OK();
    Strings offered;
    Strings refilled;
    std::string shown;
    bool enabled = false;
    Script& script = list.wizard ? list.wizard->toPage(ui) : list.reach ? list.reach(ui) : ui.ExpectDialog(list.dialog);
    if (list.tab >= 0)
        script.Select(kSheetTabs, list.tab).CheckItem(list.list, 0);
    else if (list.pickFirst)
        script.SelectText(list.list, list.picked);
    script.Run([&] {
        offered = Entries(ListsWindow(list.list), list.list);
        if (each.change == Change::Renamed)
            AsOther(list.rename);
        else if (each.change == Change::Deleted)
            AsOther(list.remove);
    });
    if (list.press)
        script.Press(list.press);
    else
        script.SelectText(list.list, list.picked);
    if (each.change != Change::None) {
        if (list.wizard)
            script.OnPage(list.dialog);
        script
            .Run([&] {
                const HWND dialog = ListsWindow(list.list);
                refilled = Entries(dialog, list.list);
                shown = Shown(dialog, list.list);
                const bool gone = each.change == Change::Deleted && list.goneDisables;
                enabled = IsWindowEnabled(GetDlgItem(dialog, gone ? list.goneDisables : list.list ? list.list : IDOK)) != FALSE;
            })
            .Cancel();
        ui.ExpectMessageBox(each.change == Change::Renamed ? kContentsChanged : list.deletedText, IDOK);
    } else if (list.nextPage) {
        script.OnPage(list.nextPage).Cancel();
    } else if (!list.press) {
        script.Cancel();
    } else if (list.opened) {
        ui.ExpectDialog(list.opened).Cancel();
    }

    if (list.wizard)
        StartWizard(list.wizard->wizard, list.wizard->systemText ? list.wizard->systemText : "");
    else
        Command(list.command);

    ui.Verify();
    if (list.wizard && list.press == ID_WIZFINISH) {
        EXPECT_EQ(StoredHost(*list.wizard), each.change == Change::None ? list.picked : "") << "what Finish stored";
    }
    if (list.stored) {
        PxVQLink checker;
        checker.AttachSession(repository.c_str(), "checker/dev", nullptr);
        EXPECT_EQ(list.stored(*checker.GetLVQEnterprise()),
                  each.change == Change::None ? list.storedUntouched : list.storedChanged)
            << "what OK stored";
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), list.picked), offered.end()) << "offered at first";
    const Strings requests = vqclient::Requests();
    if (each.change == Change::None) {
        if (list.started) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_NE(requests[0].find(list.started), std::string::npos) << requests[0];
        }
        return;
    }
    EXPECT_TRUE(requests.empty()) << "nothing started";
    if (each.change == Change::Deleted && list.goneDisables) {
        EXPECT_FALSE(enabled) << "nothing left to act on";
        if (list.list != kCaption) {
            EXPECT_EQ(std::find(refilled.begin(), refilled.end(), list.picked), refilled.end())
                << "the list shows what is there";
        }
        return;
    }
    if (std::string(list.picked) != list.renamedTo || each.change == Change::Deleted) {
        EXPECT_EQ(std::find(refilled.begin(), refilled.end(), list.picked), refilled.end()) << "the list shows what is there";
    }
    if (each.change == Change::Renamed) {
        EXPECT_NE(std::find(refilled.begin(), refilled.end(), list.renamedTo), refilled.end()) << "filled again";
        EXPECT_EQ(shown, list.shownAgain ? list.shownAgain : list.renamedTo);
    }
    EXPECT_TRUE(enabled) << "the user may pick again";
}

INSTANTIATE_TEST_SUITE_P(Lists, PickedNameTest, ::testing::ValuesIn(Cases()), CaseName);
