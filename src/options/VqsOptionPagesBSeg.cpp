/*
 * Option pages of a business segment's sheet: environment, generate, OLTP, Glimmerdesk and the
 * Quorbit bundle page. Most values are bound to option fields through the base page's table (Flag,
 * Text, Number, Radio, Combo), which loads and stores them; each page adds AdjustLoadedValues for
 * values shown differently from how they are stored, EnableDependentControls for controls that
 * follow a master checkbox or radio, and OnOptionTaken reactions. Pages that keep a value outside
 * the table, the database name and the bundle list, extend StoreOptions, IsNotUpdated and
 * ClearOptions for it. The bundle page also locks the checked bundles while applying.
 */
#include "options/VqsOptionPagesBSeg.h"

#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQBundle.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "win/CDataExchange.h"
#include "win/CommonDialogs.h"
#include "win/UiDriver.h"

namespace {

constexpr UINT IDS_ENVIRONMENT = 61561;
constexpr UINT IDS_GLIMMERDESK = 61562;
constexpr UINT IDS_GENERATE = 61563;
constexpr UINT IDS_OLTP = 61564;
constexpr UINT IDS_QUORBIT = 61898;
constexpr UINT IDS_SELECT_BATCH_FILE = 61899;
constexpr UINT IDS_CHOOSE_OUTPUT_DIRECTORY = 61900;
constexpr UINT IDS_BATCH_FILES = 61901;
constexpr UINT IDS_QUORBIT_NEEDS_GLIMMERDESK = 62133;

constexpr int IDC_FULL_KESHOFF = 1084;
constexpr int IDC_USE_DEFAULT_NAME = 1083;
constexpr int IDC_AS_SYSTEM = 1081;
constexpr int IDC_AS_DATABASE = 1082;

constexpr int IDC_ENABLE_OLTP = 1090;
constexpr int IDC_LOAD_CONFIG = 1227;
constexpr int IDC_TRANS_TIMEOUT = 1228;
constexpr int IDC_CLIENT_ONLY = 1091;
constexpr int IDC_CLIENT_AND_SERVER = 1092;

constexpr int IDC_PCE_CAPABLE = 1073;
constexpr int IDC_PCE_LEVEL = 1301;

constexpr int IDC_QUORBIT_CAPABLE = 1824;
constexpr int IDC_APPLICATION_NAME = 1826;
constexpr int IDC_PACKAGE_PREFIX = 1828;
constexpr int IDC_OUTPUT_DIRECTORY = 1230;
constexpr int IDC_BATCH_FILE = 1827;
constexpr int IDC_GENERATE_ALL_BUNDLES = 1825;
constexpr int IDC_BUNDLES = 1831;
constexpr UINT IDS_CANNOT_ACCESS_OPTIONS = 61502;
constexpr int IDC_BROWSE_OUTPUT_DIRECTORY = 1829;
constexpr int IDC_BROWSE_BATCH_FILE = 1830;

// Values compared with GetOptionsType; on a Tarsk host the database name is limited to 7
// characters.
constexpr int kHostNT = 0;
constexpr int kHostTarsk = 2;
constexpr int kTarskDatabaseNameLength = 7;

// Levels offered in the combo, in this order.
constexpr const char* kPceLevels[] = {"1R3", "2R1", "2R1A", "2R2", "3R1", "3R2", "3R3", "3R4"};

constexpr const char* kPceSelectedNotice =
    "By selecting the Graphical Interface User Capable checkbox, the Glimmerdesk database structures will be "
    "created or modified when the system is next generated.\nIf you choose to continue with this option, you must "
    "re-generate the system and all reports so that they will work with the new database structures.";
constexpr const char* kPceClearedNotice =
    "By un-selecting the Graphical Interface User Capable checkbox, the Glimmerdesk database structures will be "
    "removed when the system is next generated.\nIf you choose to continue with this option, you must re-generate "
    "the system and all reports so that they will work with the new database structures.";

// Does nothing without the page window or without an item of that id.
void EnableItem(CWnd& page, int id, BOOL enable)
{
    if (CWnd* item = page.m_hWnd ? page.GetDlgItem(id) : nullptr)
        item->EnableWindow(enable);
}

} // namespace

VqsOptionPageBSegEnv::VqsOptionPageBSegEnv(VqsOptions_BSeg_Sheet* sheet, UINT dialogId, int pageIndex)
    : VqsTableOptionPage(sheet, dialogId, IDS_ENVIRONMENT, pageIndex), m_pTypedSheet(sheet)
{
}

BEGIN_MESSAGE_MAP(VqsOptionPageBSegGenerate, VqsTableOptionPage)
    ON_EN_CHANGE(IDC_AS_DATABASE, &VqsOptionPageBSegGenerate::OnAsDatabaseChanged)
END_MESSAGE_MAP()

VqsOptionPageBSegGenerate::VqsOptionPageBSegGenerate(VqsOptions_BSeg_Sheet* sheet, UINT dialogId, int pageIndex)
    : VqsTableOptionPage(sheet, dialogId, IDS_GENERATE, pageIndex), m_pTypedSheet(sheet),
      m_fullKeshOff(m_table.Flag(IDC_FULL_KESHOFF, VQS_OPTION(PxBSegOptions, FullKESHOFF))),
      m_asSystem(m_table.Text(IDC_AS_SYSTEM, VQS_TEXT_OPTION(PxBSegOptions, AsSys), 1, VqsOptionTable::NoValidate)),
      m_useDefaultName(m_table.DefaultBox(IDC_USE_DEFAULT_NAME, IDC_AS_SYSTEM)),
      m_asDatabase(&m_connector, IDC_AS_DATABASE, -1, 1)
{
}

void VqsOptionPageBSegGenerate::AdjustLoadedValues()
{
    // The database name is kept outside the table, in m_asDatabase. On a Tarsk host the limit is 7
    // and a longer stored name is cut, e.g. PAYROLLDB shows PAYROLL; SaveState makes the shown
    // value the baseline that later changes are compared with.
    const PxBSegOptionsPtr& options = m_pTypedSheet->GetTypedOptions();
    CString name = options->GetAsDBase();
    int maxLength = static_cast<int>(options->GetMaxLengthAsDBase());
    if (options->GetOptionsType() == kHostTarsk) {
        maxLength = kTarskDatabaseNameLength;
        name = name.Left(kTarskDatabaseNameLength);
    }
    m_asDatabase.SetMaxLength(maxLength);
    m_asDatabase.SetValue(name);
    m_asDatabase.SaveState();
}

// A name change begins the edit without validating the page.
void VqsOptionPageBSegGenerate::OnAsDatabaseChanged() { OnOptionChanged(&m_asDatabase, FALSE); }

void VqsOptionPageBSegGenerate::StoreOptions()
{
    VqsTableOptionPage::StoreOptions();
    // The name is written when the user changed it, or always on a host other than Tarsk; an
    // untouched Tarsk name keeps its stored, possibly longer, value rather than the cut one.
    if (m_asDatabase.IsModified() || m_pTypedSheet->GetTypedOptions()->GetOptionsType() != kHostTarsk)
        m_pTypedSheet->GetTypedOptions()->SetAsDBase(m_asDatabase.GetValue());
}

BOOL VqsOptionPageBSegGenerate::IsNotUpdated()
{
    // Default only when the table's options and the database name are both not updated.
    return VqsTableOptionPage::IsNotUpdated() && !m_pTypedSheet->GetTypedOptions()->IsUpdatedAsDBase();
}

void VqsOptionPageBSegGenerate::ClearOptions()
{
    VqsTableOptionPage::ClearOptions();
    // The database name is cleared together with the table's options.
    m_pTypedSheet->GetTypedOptions()->ClearAsDBase();
}

VqsOptionPageBSegOLTP::VqsOptionPageBSegOLTP(VqsOptions_BSeg_Sheet* sheet, UINT dialogId, int pageIndex)
    : VqsTableOptionPage(sheet, dialogId, IDS_OLTP, pageIndex), m_pTypedSheet(sheet),
      m_enableOltp(m_table.Flag(IDC_ENABLE_OLTP, VQS_OPTION(PxBSegOptions, EnableOLTP))),
      m_loadConfig(m_table.Flag(IDC_LOAD_CONFIG, VQS_OPTION(PxBSegOptions, LoadConfig))),
      m_transTimeout(m_table.Number(IDC_TRANS_TIMEOUT, VQS_NUMBER_OPTION(PxBSegOptions, TransTimeout))),
      m_clientServer(m_table.Radio(VQS_OPTION(PxBSegOptions, ClientServer), IDC_CLIENT_ONLY, IDC_CLIENT_AND_SERVER))
{
}

BOOL VqsOptionPageBSegOLTP::OnInitDialog()
{
    VqsTableOptionPage::OnInitDialog();
    std::int64_t upper = 0;
    // When the options report an upper limit for the timeout, the field's text is limited with
    // SetTextLimit(4, 0).
    if (m_pTypedSheet->GetTypedOptions()->HasUpperLimitTransTimeout(upper))
        m_transTimeout.SetTextLimit(4, 0);
    return TRUE;
}

// ClientServer 2 is a server without OLTP: shown as client and server with OLTP off.
void VqsOptionPageBSegOLTP::AdjustLoadedValues()
{
    const PxBSegOptionsPtr& options = m_pTypedSheet->GetTypedOptions();
    const int clientServer = options->GetClientServer();
    // Any value above 0 selects client and server; load config shows checked only then. Example:
    // stored 2 gives radio 1 with OLTP shown off and load config from its stored flag; stored 0
    // gives client only with load config off.
    m_clientServer.m_nValue = clientServer > 0 ? 1 : 0;
    if (clientServer == 2)
        m_enableOltp.m_bValue = FALSE;
    m_loadConfig.m_bValue = m_clientServer.m_nValue == 1 && options->GetLoadConfig();
}

void VqsOptionPageBSegOLTP::EnableDependentControls()
{
    // Timeout and client/server follow OLTP; load config also needs client and server.
    m_transTimeout.Enable(m_enableOltp.m_bValue);
    m_clientServer.Enable(m_enableOltp.m_bValue);
    m_loadConfig.Enable(m_enableOltp.m_bValue && m_clientServer.m_nValue == 1);
}

void VqsOptionPageBSegOLTP::OnOptionTaken(UINT id)
{
    switch (id) {
    case IDC_ENABLE_OLTP:
        EnableDependentControls();
        break;
    // Choosing client only clears load config before falling through; both radios then refresh the
    // enables and write the values back into the controls.
    case IDC_CLIENT_ONLY:
        m_loadConfig.m_bValue = FALSE;
        [[fallthrough]];
    case IDC_CLIENT_AND_SERVER:
        EnableDependentControls();
        UpdateData(FALSE);
        break;
    default:
        break;
    }
}

VqsOptionPageBSegPCE::VqsOptionPageBSegPCE(VqsOptions_BSeg_Sheet* sheet, UINT dialogId, int pageIndex)
    : VqsTableOptionPage(sheet, dialogId, IDS_GLIMMERDESK, pageIndex), m_pTypedSheet(sheet),
      m_capable(m_table.Flag(IDC_PCE_CAPABLE, VQS_OPTION(PxBSegOptions, PCEcap))),
      m_level(m_table.Combo(IDC_PCE_LEVEL, VQS_TEXT_OPTION(PxBSegOptions, PCELevel), 0))
{
    // Seeded from the stored options so GetPCECapable has a value before the dialog shows.
    m_capable.m_bValue = sheet->GetTypedOptions()->GetPCEcap();
}

BOOL VqsOptionPageBSegPCE::GetPCECapable()
{
    // Before the page window exists the stored flag is read; afterwards the checkbox value, which
    // may not be stored yet.
    return m_hWnd ? m_capable.m_bValue : m_pTypedSheet->GetTypedOptions()->GetPCEcap();
}

void VqsOptionPageBSegPCE::AdjustLoadedValues()
{
    // The level choices are set again on each load.
    CStringArray levels;
    for (const char* level : kPceLevels)
        levels.Add(level);
    m_level.SetItems(levels);
}

void VqsOptionPageBSegPCE::EnableDependentControls()
{
    m_level.Enable(m_capable.m_bValue);
    // On an NT host the capable checkbox is always disabled.
    if (m_pTypedSheet->GetTypedOptions()->GetOptionsType() == kHostNT)
        m_capable.Enable(FALSE);
}

void VqsOptionPageBSegPCE::OnOptionTaken(UINT id)
{
    if (id != IDC_PCE_CAPABLE)
        return;
    // Toggling capable enables the level, shows the notice for the new state, and passes the new
    // state to the sheet's OnPageNotify.
    m_level.Enable(m_capable.m_bValue);
    VqsShowMessageBox(VqsBoxMessage, m_capable.m_bValue ? kPceSelectedNotice : kPceClearedNotice,
                      MB_OK | MB_ICONINFORMATION, 0);
    m_pTypedSheet->OnPageNotify(m_capable.m_bValue);
}

BEGIN_MESSAGE_MAP(VqsOptionPageBSegActiveKESH, VqsTableOptionPage)
    ON_LBN_SELCHANGE(IDC_BUNDLES, &VqsOptionPageBSegActiveKESH::OnBundleListChanged)
    ON_BN_CLICKED(IDC_BROWSE_BATCH_FILE, &VqsOptionPageBSegActiveKESH::OnBrowseBatchFile)
    ON_BN_CLICKED(IDC_BROWSE_OUTPUT_DIRECTORY, &VqsOptionPageBSegActiveKESH::OnBrowseOutputDirectory)
END_MESSAGE_MAP()

VqsOptionPageBSegActiveKESH::VqsOptionPageBSegActiveKESH(VqsOptions_BSeg_Sheet* sheet, UINT dialogId,
                                                         int pageIndex)
    : VqsTableOptionPage(sheet, dialogId, IDS_QUORBIT, pageIndex), m_pTypedSheet(sheet),
      m_capable(m_table.Flag(IDC_QUORBIT_CAPABLE, VQS_OPTION(PxBSegOptions, ActiveKESHCapable))),
      m_applicationName(m_table.Text(IDC_APPLICATION_NAME, VQS_TEXT_OPTION(PxBSegOptions, ApplicationName), 5)),
      m_packagePrefix(m_table.Text(IDC_PACKAGE_PREFIX, VQS_TEXT_OPTION(PxBSegOptions, PackagePrefix), 6)),
      m_outputDirectory(m_table.Text(IDC_OUTPUT_DIRECTORY, VQS_TEXT_OPTION(PxBSegOptions, OutputDirectory), 9)),
      m_batchFile(m_table.Text(IDC_BATCH_FILE, VQS_TEXT_OPTION(PxBSegOptions, BatchFiletoRun), 10)),
      m_generateAllBundles(m_table.Flag(IDC_GENERATE_ALL_BUNDLES, VQS_OPTION(PxBSegOptions, GenerateAllBundles)))
{
}

void VqsOptionPageBSegActiveKESH::DoDataExchange(CDataExchange* pDX)
{
    VqsTableOptionPage::DoDataExchange(pDX);
    // Attached once, as on the bulk page; later exchanges skip it.
    if (!m_bundles.m_hWnd)
        DDX_Control(pDX, IDC_BUNDLES, m_bundles);
}

CString VqsOptionPageBSegActiveKESH::StoredOutputDirectory(CString directory)
{
    // Strips one trailing '/' unless the path is only '/'; e.g. out/ becomes out, while '/' stays
    // and a trailing backslash is kept.
    if (directory.GetLength() > 1 && directory.Right(1) == "/")
        directory = directory.Left(directory.GetLength() - 1);
    return directory;
}

BOOL VqsOptionPageBSegActiveKESH::IsBundleChosen(const CString& bundles, const CString& name)
{
    // Finds name as a whole entry ending in a comma, ignoring case; text after the last comma is
    // not compared. StoreOptions ends each name with a comma, so 'A,B,' with 'b' matches the
    // second entry.
    int start = 0;
    for (int comma = bundles.Find(',', start); comma >= 0; comma = bundles.Find(',', start)) {
        if (bundles.Mid(start, comma - start).CompareNoCase(name) == 0)
            return TRUE;
        start = comma + 1;
    }
    return FALSE;
}

void VqsOptionPageBSegActiveKESH::AdjustLoadedValues()
{
    // The first load runs the data exchange to attach the list control before it is emptied and
    // filled from the stored comma list.
    if (!m_bundles.m_hWnd)
        UpdateData(FALSE);
    while (m_bundles.GetCount() > 0)
        m_bundles.DeleteString(0);
    const CString chosen = m_pTypedSheet->GetTypedOptions()->GetBundlestoGenerate();
    FillBundles([&chosen](const PxVQBundlePtr&, const CString& name) { return IsBundleChosen(chosen, name); });
}

void VqsOptionPageBSegActiveKESH::FillBundles(const std::function<BOOL(const PxVQBundlePtr&, const CString&)>& checked)
{
    // The list and m_listedBundles are rebuilt from the segment's bundles in list order, and
    // checked decides each box; without a segment soft link both stay empty.
    while (m_bundles.GetCount() > 0)
        m_bundles.DeleteString(0);
    m_listedBundles.Clear();
    const PxVQBSSoftLinkPtr segment(m_pTypedSheet->GetTypedOptions()->GetSoftLink());
    if (!segment)
        return;
    PxTypedList<PxVQBundlePtr> bundles;
    segment->GetListOfBundles(bundles);
    for (POSITION pos = bundles.GetHeadPosition(); pos;) {
        const PxVQBundlePtr bundle = bundles.GetNext(pos);
        const CString name = bundle->GetName();
        const int item = m_bundles.AddString(name);
        m_bundles.SetCheck(item, checked(bundle, name) ? 1 : 0);
        m_listedBundles.Add(name, PxVQObjectPtr(bundle));
    }
}

std::vector<VqsPick> VqsOptionPageBSegActiveKESH::CheckedBundles()
{
    std::vector<VqsPick> picks;
    // Each checked item becomes a pick by its shown name, with the listed bundle of that name and
    // m_listedBundles.OfferedAt().
    for (int item = 0; item < m_bundles.GetCount(); ++item) {
        if (m_bundles.GetCheck(item) != 1)
            continue;
        CString name;
        m_bundles.GetText(item, name);
        picks.push_back(VqsPickByName(name, PxVQBundlePtr(m_listedBundles.Find(name)), m_listedBundles.OfferedAt()));
    }
    return picks;
}

void VqsOptionPageBSegActiveKESH::ShowBundlesAgain()
{
    // Checks are kept by bundle identity (IsSameOid), not by name, across the segment's refresh,
    // so a renamed bundle stays checked and one no longer listed drops out.
    const std::vector<VqsPick> checked = CheckedBundles();
    try {
        if (const PxVQBSSoftLinkPtr segment{m_pTypedSheet->GetTypedOptions()->GetSoftLink()})
            segment->Refresh();
        FillBundles([&checked](const PxVQBundlePtr& bundle, const CString&) {
            for (const VqsPick& pick : checked)
                if (pick.object && pick.object->IsSameOid(bundle))
                    return TRUE;
            return FALSE;
        });
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
    }
}

BOOL VqsOptionPageBSegActiveKESH::ApplyPage(BOOL isActivePage, BOOL clearUpdatedMarkWhenDefault)
{
    // Picks only matter when the page writes non-default values; otherwise the base apply runs
    // unchanged.
    const std::vector<VqsPick> picks = m_bModified && !m_bAtDefaults ? CheckedBundles() : std::vector<VqsPick>();
    if (picks.empty())
        return VqsTableOptionPage::ApplyPage(isActivePage, clearUpdatedMarkWhenDefault);
    // Bundles rank between the segment's link and the option set: taken with the apply's
    // locks, after the link, and held until the apply has committed.
    VqsPickedNames picked;
    VqsPickCheck check = VqsPickCheck::There;
    const BOOL locked = m_pSheet->LockForApplyAgainAfterLink([&] {
        check = VqsLockPickedNames(picked, picks);
        return check == VqsPickCheck::There ? TRUE : FALSE;
    });
    // Any refusal stops the apply; only a renamed or deleted bundle tells the user and shows the
    // list again.
    if (!locked) {
        if (check == VqsPickCheck::Renamed || check == VqsPickCheck::Deleted) {
            picked.Tell(check);
            ShowBundlesAgain();
        }
        return FALSE;
    }
    return VqsTableOptionPage::ApplyPage(isActivePage, clearUpdatedMarkWhenDefault);
}

void VqsOptionPageBSegActiveKESH::EnableDependentControls()
{
    // Every Quorbit field and both browse buttons follow capable; the bundle list also needs
    // generate-all off.
    const BOOL capable = m_capable.m_bValue;
    m_generateAllBundles.Enable(capable);
    m_applicationName.Enable(capable);
    m_packagePrefix.Enable(capable);
    m_outputDirectory.Enable(capable);
    m_batchFile.Enable(capable);
    EnableItem(*this, IDC_BROWSE_OUTPUT_DIRECTORY, capable);
    EnableItem(*this, IDC_BROWSE_BATCH_FILE, capable);
    if (m_bundles.m_hWnd)
        m_bundles.EnableWindow(capable && !m_generateAllBundles.m_bValue);
}

void VqsOptionPageBSegActiveKESH::OnOptionTaken(UINT id)
{
    // The message is shown when capable is turned on for a host other than NT.
    if (id == IDC_QUORBIT_CAPABLE && m_capable.m_bValue &&
        m_pTypedSheet->GetTypedOptions()->GetOptionsType() != kHostNT)
        VqsMessageBoxId(IDS_QUORBIT_NEEDS_GLIMMERDESK);
    if (id == IDC_QUORBIT_CAPABLE || id == IDC_GENERATE_ALL_BUNDLES)
        EnableDependentControls();
}

void VqsOptionPageBSegActiveKESH::StoreOptions()
{
    // Text fields are trimmed on both sides, and the output directory loses a trailing '/', before
    // the table stores them.
    m_applicationName.TrimLeftValue();
    m_applicationName.TrimRightValue();
    m_packagePrefix.TrimLeftValue();
    m_packagePrefix.TrimRightValue();
    m_outputDirectory.TrimLeftValue();
    m_outputDirectory.TrimRightValue();
    m_batchFile.TrimLeftValue();
    m_batchFile.TrimRightValue();
    m_outputDirectory.SetValue(StoredOutputDirectory(m_outputDirectory.GetValue()));
    VqsTableOptionPage::StoreOptions();
    // The bundle string is rebuilt from the checked items, each name followed by a comma, e.g.
    // A,C,; with no checks an empty string is stored.
    CString chosen;
    for (int item = 0; item < m_bundles.GetCount(); ++item) {
        if (m_bundles.GetCheck(item) != 1)
            continue;
        CString name;
        m_bundles.GetText(item, name);
        chosen += name + ",";
    }
    const PxBSegOptionsPtr& options = m_pTypedSheet->GetTypedOptions();
    options->ClearBundlestoGenerate();
    options->SetBundlestoGenerate(chosen);
}

BOOL VqsOptionPageBSegActiveKESH::IsNotUpdated()
{
    return VqsTableOptionPage::IsNotUpdated() && !m_pTypedSheet->GetTypedOptions()->IsUpdatedBundlestoGenerate();
}

void VqsOptionPageBSegActiveKESH::ClearOptions()
{
    VqsTableOptionPage::ClearOptions();
    m_pTypedSheet->GetTypedOptions()->ClearBundlestoGenerate();
}

// A check change only begins the modify state, with restoreOnRefusal TRUE so a refusal writes the
// page's values back into the controls; the list itself is read at store time.
void VqsOptionPageBSegActiveKESH::OnBundleListChanged() { BeginModify(nullptr, TRUE); }

void VqsOptionPageBSegActiveKESH::OnBrowseBatchFile()
{
    // The edit must be granted before the dialog opens; a refusal opens nothing.
    if (!BeginModify(nullptr, TRUE))
        return;
    CString title;
    title.LoadString(IDS_SELECT_BATCH_FILE);
    CString filterName;
    filterName.LoadString(IDS_BATCH_FILES);
    // The filter is a list of display name and pattern pairs ended by an extra null: the batch
    // files name, then *.bat.
    std::string filter = std::string(filterName) + '\0' + "*.bat" + '\0' + '\0';
    char path[MAX_PATH + 1] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = path;
    // nMaxFile counts the whole buffer, MAX_PATH + 1 characters.
    ofn.nMaxFile = sizeof(path);
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (GetOpenFileName(&ofn))
        SetDlgItemText(IDC_BATCH_FILE, path);
}

void VqsOptionPageBSegActiveKESH::OnBrowseOutputDirectory()
{
    if (!BeginModify(nullptr, TRUE))
        return;
    CString title;
    title.LoadString(IDS_CHOOSE_OUTPUT_DIRECTORY);
    char displayName[MAX_PATH] = "";
    BROWSEINFO info{};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = displayName;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST folder = SHBrowseForFolder(&info);
    // Cancelling returns no ID list, and nothing is set.
    if (!folder)
        return;
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDList(folder, path))
        SetDlgItemText(IDC_OUTPUT_DIRECTORY, path);
    // The ID list from SHBrowseForFolder is freed with the shell allocator whether or not a path
    // was obtained from it.
    IMalloc* allocator = nullptr;
    if (SHGetMalloc(&allocator) == S_OK && allocator) {
        allocator->Free(folder);
        allocator->Release();
    }
}
