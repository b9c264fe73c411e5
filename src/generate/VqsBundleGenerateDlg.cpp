/*
 * Runs the dialog in which the user picks which Ispecs of a bundle to generate, and gathers the
 * record the generation needs. On opening it collects the bundle's Ispec links and their model
 * nodes, looks up each link's design element in the business segment to get a change time, and
 * puts every stamped Ispec in the chosen list. Moving Ispecs between the candidate and chosen
 * lists first rechecks the bundle under long read locks, and a changed-since date and time hide
 * candidates older than the cut-off. Generate checks that the bundle, the generate set and the
 * chosen entries are still as the dialog knew them, then synchronises the chosen pairs under a
 * read lock of the configuration. It ends with IDOK only when each chosen Ispec matched a pair,
 * and list notifications are coalesced through messages the dialog posts to itself.
 */
#include "generate/VqsBundleGenerateDlg.h"

#include "config/VqsEditSession.h"
#include "generate/VqsSyncPairsByLink.h"
#include "model/VqsFixedSettings.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsPickedName.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxOidLists.h"
#include "proxy/PxVQConfig.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsRedrawSwitch.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsSysFrame.h"
#include "win/CCmdTarget.h"
#include "win/CDataExchange.h"
#include "win/CFileDialog.h"
#include "win/Clock.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_set>

namespace {

// Dialog template and string resource identifiers. The three WM_USER messages are posted by the
// dialog to itself, so a burst of list or picker notifications is handled once.
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDS_NO_BUSINESS_SEGMENT = 61522;
constexpr UINT IDS_SYNCHRONISING = 61523;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CANNOT_COLLECT_ISPECS = 61894;
constexpr UINT IDS_SELECT_BATCH_FILE = 61899;
constexpr UINT IDS_BATCH_FILES = 61901;
constexpr UINT IDS_TITLE = 61910;
constexpr UINT IDS_UNMATCHED_ISPECS = 61918;
constexpr UINT IDS_UNAVAILABLE_ISPECS = 61920;
constexpr UINT WM_CHOSEN_SELECTION = WM_USER + 3;
constexpr UINT WM_CANDIDATE_SELECTION = WM_USER + 4;
constexpr UINT WM_REFILL_CANDIDATES = WM_USER + 5;
// Filter pairs for the listing-file dialog, separated by '|' and ended by '||', in the form
// CFileDialog takes.
constexpr char kListingFilter[] = "Listing Files (*.Lst)|*.Lst|All Files (*.*)|*.*||";

CString Loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Packs a local date and time into decimal digits, two per field below the year, so keys compare
// in time order while each field is in its normal range. Month 3, day 7 and 14:05:09 make the last
// ten digits 0307140509, after the year's digits.
std::int64_t KeyOf(int year, int month, int day, int hour, int minute, int second)
{
    return ((((static_cast<std::int64_t>(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 +
           second;
}

// One file name: separators, control characters and ".." cannot lead out of the folder.
std::string SafeFileName(const CString& name)
{
    // Each separator or control character becomes '_', then each '..' becomes '__', scanning on
    // from the replaced spot: "a/b...c" gives "a_b__.c". An empty name becomes "_", so the file is
    // never just the extension.
    std::string safe = name.str();
    for (char& c : safe) {
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    for (std::size_t at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
        safe.replace(at, 2, "__");
    return safe.empty() ? std::string("_") : safe;
}

SYSTEMTIME TodayAtMidnight()
{
    // The time fields stay zero, so the pickers start at midnight. If the local time cannot be
    // found, every field stays zero.
    SYSTEMTIME today{};
    __time64_t now = _time64(nullptr);
    if (const tm* local = _localtime64(&now)) {
        today.wYear = static_cast<WORD>(local->tm_year + 1900);
        today.wMonth = static_cast<WORD>(local->tm_mon + 1);
        today.wDay = static_cast<WORD>(local->tm_mday);
    }
    return today;
}

} // namespace

// Turns a time in seconds into a KeyOf key in local time, comparable with CutOff. A time the
// runtime cannot convert gives 0, which is below the cut-off of a real date, so such an Ispec is
// hidden while the changed-since filter is on.
std::int64_t VqsLocalTimeKey(std::int64_t time)
{
    const __time64_t value = time;
    const tm* local = _localtime64(&value);
    if (!local)
        return 0;
    return KeyOf(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min,
                 local->tm_sec);
}

CString VqsBundleListingPath(const CString& bundleName)
{
    // The configured temporary-file folder comes first. An empty setting falls back to the system
    // temporary folder, and a failed lookup of that to the current folder; the made-safe bundle
    // name plus ".Lst" names one file in it.
    const CString configured = VqsTemporaryFilePath();
    std::filesystem::path folder(configured.str());
    std::error_code error;
    if (configured.IsEmpty())
        folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = std::filesystem::current_path(error);
    return CString((folder / (SafeFileName(bundleName) + ".Lst")).string().c_str());
}

BEGIN_MESSAGE_MAP(VqsBundleGenerateDlg, VqsDialog)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_ADD_ALL, &VqsBundleGenerateDlg::OnAddAll)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_ADD, &VqsBundleGenerateDlg::OnAdd)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_REMOVE, &VqsBundleGenerateDlg::OnRemove)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_REMOVE_ALL, &VqsBundleGenerateDlg::OnRemoveAll)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_BROWSE_BATCH, &VqsBundleGenerateDlg::OnBrowseBatchFile)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_RUN_BATCH, &VqsBundleGenerateDlg::OnRunBatchFile)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_CHANGED_SINCE, &VqsBundleGenerateDlg::OnShowChangedSince)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_BROWSE_LOG, &VqsBundleGenerateDlg::OnBrowseLogFile)
    ON_BN_CLICKED(VqsBundleGenerateDlg::IDC_LOG_MESSAGES, &VqsBundleGenerateDlg::OnLogGenerateMessages)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsBundleGenerateDlg::IDC_CHOSEN, &VqsBundleGenerateDlg::OnChosenChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsBundleGenerateDlg::IDC_CANDIDATES, &VqsBundleGenerateDlg::OnCandidatesChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, VqsBundleGenerateDlg::IDC_DATE, &VqsBundleGenerateDlg::OnDateTimeChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, VqsBundleGenerateDlg::IDC_TIME, &VqsBundleGenerateDlg::OnDateTimeChange)
    ON_MESSAGE(WM_CHOSEN_SELECTION, &VqsBundleGenerateDlg::OnChosenSelection)
    ON_MESSAGE(WM_CANDIDATE_SELECTION, &VqsBundleGenerateDlg::OnCandidateSelection)
    ON_MESSAGE(WM_REFILL_CANDIDATES, &VqsBundleGenerateDlg::OnRefillCandidates)
END_MESSAGE_MAP()

VqsBundleGenerateDlg::VqsBundleGenerateDlg(VqsLockBag& bag, VqsModelNodeBundle* bundleNode,
                                           const PxVQIspecBundleDataPtr& data, const PxBSegOptionsPtr& options,
                                           VqsSysFrame* frame)
    : VqsDialog(IDD_BUNDLE_GENERATE, frame), m_pBundle(bundleNode->GetBundle()), m_pBundleData(data),
      m_pOptions(options), m_pFrame(frame), m_pBundleNode(bundleNode), m_pLinkNode(bundleNode->GetBSLinkNode()),
      m_bag(bag)
{
}

VqsBundleGenerateDlg::~VqsBundleGenerateDlg() = default;

void VqsBundleGenerateDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_generateButton);
    DDX_Control(pDX, IDC_REMOVE_ALL, m_removeAllButton);
    DDX_Control(pDX, IDC_REMOVE, m_removeButton);
    DDX_Control(pDX, IDC_ADD, m_addButton);
    DDX_Control(pDX, IDC_ADD_ALL, m_addAllButton);
    DDX_Control(pDX, IDC_BROWSE_BATCH, m_browseBatchButton);
    DDX_Control(pDX, IDC_BROWSE_LOG, m_browseLogButton);
    DDX_Control(pDX, IDC_BATCH_FILE, m_batchEdit);
    DDX_Control(pDX, IDC_CANDIDATES, m_candidateList);
    DDX_Control(pDX, IDC_CHOSEN, m_chosenList);
    DDX_Control(pDX, IDC_DATE, m_datePicker);
    DDX_Control(pDX, IDC_TIME, m_timePicker);
    // The listing path, the check boxes and the counts are exchanged as values. The buttons,
    // lists, pickers and batch edit are bound as controls that the handlers drive directly.
    DDX_Text(pDX, IDC_LOG_FILE, m_strListingPath);
    DDX_Check(pDX, IDC_LOG_MESSAGES, m_bLogMessages);
    DDX_Text(pDX, IDC_CANDIDATE_COUNT, m_nCandidateCount);
    DDX_Text(pDX, IDC_CHOSEN_COUNT, m_nChosenCount);
    DDX_Text(pDX, IDC_APPLICATION, m_strApplication);
    DDX_Text(pDX, IDC_PACKAGE, m_strPackage);
    DDX_Text(pDX, IDC_OUTPUT, m_strOutputDirectory);
    DDX_Text(pDX, IDC_BATCH_FILE, m_strBatchFile);
    DDX_Check(pDX, IDC_RUN_BATCH, m_bRunBatch);
    DDX_Check(pDX, IDC_CHANGED_SINCE, m_bChangedSince);
}

BOOL VqsBundleGenerateDlg::OnInitDialog()
{
    // Every repository read below runs inside one lock scope. A reportable failure in it shows an
    // error and cancels the dialog, and each early exit still answers TRUE after EndDialog.
    VqsDialog::OnInitDialog();
    CObList nodes;
    try {
        VqsLockScope scope(VqsSessionLink());
        m_bLogMessages = VqsLogGenerateMessages() ? 1 : 0;
        ShowBundleName();
        // The listing path and its browse button stay disabled until the user asks for generate
        // messages to be logged.
        GetDlgItem(IDC_LOG_FILE)->EnableWindow(FALSE);
        m_browseLogButton.EnableWindow(FALSE);
        m_pLink = m_pBundle->GetBSSoftLink();
        int missing = 0;
        // Ispecs whose nodes are missing are only counted and reported. The rest stay in
        // m_bundleIspecs, the set CheckBundleIspecs later compares against.
        CollectIspecNodes(m_bundleIspecs, nodes, missing);
        if (missing > 0) {
            CString text;
            text.Format(Loaded(IDS_UNAVAILABLE_ISPECS), missing);
            VqsMessageBox(text);
        }
        // Fails only when no business segment is found for the link's name, and the dialog then
        // closes without a message.
        if (!BuildIspecTimeStamps()) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
        // Without business-segment options the bundle is generated with empty texts.
        if (m_pOptions) {
            m_strApplication = m_pOptions->GetApplicationName();
            m_strPackage = m_pOptions->GetPackagePrefix();
            m_strOutputDirectory = m_pOptions->GetOutputDirectory();
        }
        m_batchEdit.SetLimitText(m_pOptions ? m_pOptions->GetMaxLengthBatchFiletoRun() : kDefaultMaxBatchLength);
        // The link and entry nodes of each collected Ispec are locked through m_bag while the
        // lists are built. A failed lock gives back what the bag holds and closes the dialog.
        if (!m_bag.LockNodes(nodes)) {
            m_bag.Release();
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_ISPECS, error);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Every stamped Ispec starts in the chosen list. A link whose element was not found, or was
    // skipped for its usage, has no stamp and is not shown.
    IspecList chosen;
    for (const auto& stamp : m_stamps)
        chosen.AddTail(stamp->link);
    // The place recorded here goes with each chosen pick to VqsPickInList in ArePicksStillNamed.
    m_entriesOfferedAt = std::source_location::current();
    if (!m_candidateList.Init() || !m_chosenList.Init() || !m_chosenList.SetObjects(chosen)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The bag is given back once the lists hold their objects, so no lock is held while the user
    // works; CheckBundleIspecs takes its own locks for each step.
    m_bag.Release();
    UpdateCounts();
    // Both pickers start at today's midnight, so turning the filter on first hides Ispecs changed
    // before today.
    const SYSTEMTIME midnight = TodayAtMidnight();
    m_datePicker.SetTime(&midnight);
    m_timePicker.SetTime(&midnight);
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

void VqsBundleGenerateDlg::SetGenerateSet(const PxVQOptionSetPtr& genSet)
{
    // Keeps the set's name as it is now; ArePicksStillNamed checks the set against this name at
    // Generate.
    m_pGenSet = genSet;
    m_strGenSetName = genSet ? genSet->GetName() : CString();
}

// The caption and the listing file name the bundle as it is named now; a listing path the user
// changed is left as it is.
void VqsBundleGenerateDlg::ShowBundleName()
{
    // Example: while the path is the default listing of bundle "A", a rename to "B" moves it to
    // B's listing, but a path the user browsed to stays. On the first call the old name is empty,
    // so the default path is set.
    const CString before = m_strBundleName;
    m_strBundleName = m_pBundle->GetName();
    if (before.IsEmpty() || m_strListingPath == VqsBundleListingPath(before))
        m_strListingPath = VqsBundleListingPath(m_strBundleName);
    CString title;
    title.Format(Loaded(IDS_TITLE), m_strBundleName.GetString());
    SetWindowText(title);
}

// The Ispec links the bundle's entries name, read at the first question: the pick check asks
// under its read lock of the bundle, which covers the bundle's entries.
class VqsBundleEntriesNow {
public:
    explicit VqsBundleEntriesNow(const PxVQBundlePtr& bundle) : m_pBundle(bundle) {}

    // The entries are read once, on the first question, so every pick sharing this object sees the
    // same read.
    bool Lists(const PxVQObjectPtr& link)
    {
        if (!m_bRead)
            Read();
        return Listed(link);
    }
    bool WasRead() const { return m_bRead; }
    // Among the entries read; none before the first question.
    bool Listed(const PxVQObjectPtr& link) const { return link && m_links.contains(link->GetHandle()); }

private:
    void Read()
    {
        // Only handles are kept, so Listed compares identity, not names; a null link is skipped.
        PxTypedList<PxVQIspecBundleDataPtr> entries;
        m_pBundle->GetListOfIspecBundleData(entries);
        for (const PxObjectPtr& link : PxVQIspecBundleData::IspecInformationsOf(entries.Objects()))
            if (link)
                m_links.insert(link->GetHandle());
        m_bRead = true;
    }

    PxVQBundlePtr m_pBundle;
    // By identity: Generate asks of every chosen entry whether the bundle lists it still.
    std::unordered_set<PxHandle> m_links;
    bool m_bRead = false;
};

// Generate acts on the bundle and the generate set only while each still has the name the
// dialog opened with, and on the Ispecs chosen only while the bundle still lists them; its own
// locks come after the read, from the top of the one order.
BOOL VqsBundleGenerateDlg::ArePicksStillNamed()
{
    // The bundle and the generate set are checked by name, and each chosen Ispec by whether the
    // bundle still lists it. The shared entries object gives the list picks and the callback one
    // read of the bundle's entries.
    std::vector<VqsPick> picks = {VqsPickByName(m_strBundleName, m_pBundle), VqsPickByName(m_strGenSetName, m_pGenSet)};
    const auto entries = std::make_shared<VqsBundleEntriesNow>(m_pBundle);
    for (const auto& stamp : m_stamps) {
        if (stamp->state == VqsIspecTimeStamp::Chosen)
            picks.push_back(VqsPickInList(
                PxVQObjectPtr(stamp->link), [entries](const PxVQObjectPtr& link) { return entries->Lists(link); },
                m_entriesOfferedAt));
    }
    // ShowPicksAgain gets the same entries object, so it sees whatever the list picks read.
    return VqsPicksStillNamed(picks, [this, entries] { ShowPicksAgain(*entries); });
}

// Renamed, the dialog shows the names now and the next Generate goes on with them; gone, there is
// nothing left to generate. Entries the bundle no longer has leave both lists.
void VqsBundleGenerateDlg::ShowPicksAgain(const VqsBundleEntriesNow& entries)
{
    // A bundle or generate set no longer present disables Generate and leaves the lists as they
    // were.
    if (!m_pBundle->ObjectPresent() || (m_pGenSet && !m_pGenSet->ObjectPresent())) {
        m_generateButton.EnableWindow(FALSE);
        return;
    }
    ShowBundleName();
    SetGenerateSet(m_pGenSet);
    // Only entries actually read can be compared: unread, Listed answers false for every link and
    // would empty both lists.
    if (entries.WasRead())
        DropEntriesGone(entries);
    UpdateData(FALSE);
}

// The next check of the bundle (CheckBundleIspecs) compares with the entries left.
void VqsBundleGenerateDlg::DropEntriesGone(const VqsBundleEntriesNow& entries)
{
    CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& links = m_bundleIspecs;
    // The position is saved before GetNext moves on, so the current link can be removed without
    // breaking the walk.
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (!entries.Listed(PxVQObjectPtr(links.GetNext(pos))))
            links.RemoveAt(at);
    }
    // A dropped stamp's link leaves whichever list shows it, so FindTimeStamp stops finding it and
    // neither list keeps an item without a stamp.
    std::erase_if(m_stamps, [&](const std::unique_ptr<VqsIspecTimeStamp>& stamp) {
        if (entries.Listed(PxVQObjectPtr(stamp->link)))
            return false;
        m_chosenList.RemoveObject(stamp->link);
        m_candidateList.RemoveObject(stamp->link);
        return true;
    });
    UpdateCounts();
    UpdateControls();
}

// A bundle entry whose Ispec link has no node is left out and counted; the others are still
// collected. The entries' links are read together.
void VqsBundleGenerateDlg::CollectIspecNodes(IspecList& links, CObList& nodes, int& missing)
{
    PxTypedList<PxVQIspecBundleDataPtr> list;
    m_pBundle->GetListOfIspecBundleData(list);
    VqsModel* model = m_pBundleNode->GetModel();
    // The two vectors are walked by the same index, one Ispec link per bundle entry.
    const std::vector<PxObjectPtr> entries = list.Objects();
    const std::vector<PxObjectPtr> ispecs = PxVQIspecBundleData::IspecInformationsOf(entries);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const PxVQIspecBundleDataPtr entry(entries[at]);
        const PxVQIspecSoftLinkPtr ispec(ispecs[at]);
        VqsModelNode* linkNode = model->FindElementLinkNode(ispec);
        VqsModelNode* entryNode = model->FindIspecBundleDataNode(entry);
        if (!linkNode || !entryNode) {
            ++missing;
            continue;
        }
        // Each kept entry adds two nodes, its link node then its entry node, for OnInitDialog to
        // lock. With 3 entries and one missing, nodes holds 4 and missing is 1.
        nodes.AddTail(linkNode);
        nodes.AddTail(entryNode);
        links.AddTail(ispec);
    }
}

// The design elements of the links' names are found together, in one read of the segment's
// elements, and read together: a search of the segment for each link made the dialog's opening
// cost its entries times the segment's elements.
BOOL VqsBundleGenerateDlg::BuildIspecTimeStamps()
{
    const PxLSEEnterprisePtr design = VqsGetApp()->GetLSEEnterprise();
    // With no enterprise or no link the segment stays null, and the dialog cannot open.
    const PxLSEBusinessSegmentPtr segment =
        design && m_pLink ? design->GetBusinessSegment(m_pLink->GetName()) : PxLSEBusinessSegmentPtr();
    if (!segment)
        return FALSE;
    const std::vector<PxObjectPtr> links = m_bundleIspecs.Objects();
    // The attributes of all links, and below of all elements, are read ahead so the loops can ask
    // each one without a read per object.
    PxObject::ReadAttributesAhead(links);
    std::vector<CString> names;
    for (const PxObjectPtr& link : links)
        names.push_back(PxVQIspecSoftLinkPtr(link)->GetName());
    // The loop below pairs each link with the element at the same position in this answer.
    const std::vector<PxLSEElementPtr> elements = segment->GetElements(names);
    PxObject::ReadAttributesAhead({elements.begin(), elements.end()});
    for (std::size_t at = 0; at < links.size(); ++at) {
        const PxVQIspecSoftLinkPtr link(links[at]);
        const PxLSEIspecPtr ispec(elements[at]);
        // A link with no Ispec element, or with usage 'O' or 'D', gets no stamp and so appears in
        // neither list.
        if (!ispec || ispec->GetUsage() == 'O' || ispec->GetUsage() == 'D')
            continue;
        auto stamp = std::make_unique<VqsIspecTimeStamp>();
        stamp->link = link;
        stamp->ispec = ispec;
        stamp->localTime = VqsLocalTimeKey(ispec->GetChangeTimeStamp());
        m_stamps.push_back(std::move(stamp));
    }
    return TRUE;
}

// Linear search by object identity. A link with no stamp answers null, which SetIspecStates treats
// as a failure.
VqsIspecTimeStamp* VqsBundleGenerateDlg::FindTimeStamp(const PxVQIspecSoftLinkPtr& link)
{
    for (const auto& stamp : m_stamps) {
        if (stamp->link->IsSameOid(link))
            return stamp.get();
    }
    return nullptr;
}

std::int64_t VqsBundleGenerateDlg::CutOff()
{
    // The day comes from the date picker and the hour, minute and second from the time picker; the
    // other half of each picker is not used.
    SYSTEMTIME date{};
    SYSTEMTIME time{};
    m_datePicker.GetTime(&date);
    m_timePicker.GetTime(&time);
    return KeyOf(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond);
}

// Inclusive: an Ispec changed exactly at the cut-off passes.
bool VqsBundleGenerateDlg::PassesFilter(const VqsIspecTimeStamp& stamp) { return stamp.localTime >= CutOff(); }

void VqsBundleGenerateDlg::UpdateCounts()
{
    m_nCandidateCount = m_candidateList.GetItemCount();
    m_nChosenCount = m_chosenList.GetItemCount();
}

void VqsBundleGenerateDlg::UpdateControls()
{
    const BOOL anyChosen = m_chosenList.GetItemCount() > 0;
    m_generateButton.EnableWindow(anyChosen);
    m_removeAllButton.EnableWindow(anyChosen);
    m_removeButton.EnableWindow(m_chosenList.GetSelectedCount() > 0);
    m_addButton.EnableWindow(m_candidateList.GetSelectedCount() > 0);
    m_addAllButton.EnableWindow(m_candidateList.GetItemCount() > 0);
    m_datePicker.EnableWindow(m_bChangedSince);
    m_timePicker.EnableWindow(m_bChangedSince);
    m_batchEdit.EnableWindow(m_bRunBatch);
    m_browseBatchButton.EnableWindow(m_bRunBatch);
}

// The bundle must be as the dialog found it: a link another user removed, or a different set
// of Ispecs, ends the dialog. The segment link, the element links of the Ispecs, the bundle and
// its entries are read under long read locks taken in the one lock order and given back as the
// check ends: the dialog holds nothing between the user's steps.
BOOL VqsBundleGenerateDlg::CheckBundleIspecs()
{
    // A lock walk that throws a reportable exception shows the error and refuses the step, as does
    // a walk that answers false.
    VqsLockBag longRead(VqsLongReadLock);
    try {
        VqsLockScope scope(VqsSessionLink());
        const PxVQObjectPtr bundle(m_pBundle);
        if (!VqsLockWalkedPaths(m_pBundleNode->GetModel(), VqsLongReadLock, longRead,
                                [&](VqsLockBag& gathered) { return m_pBundleNode->LockPath(gathered, bundle) != 0; }))
            return FALSE;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_ISPECS, error);
        return FALSE;
    }
    // A deleted bundle node or segment link node is reported by the bag and disables Generate; the
    // dialog stays open.
    if (longRead.ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode) ||
        longRead.ReportDeleted(IDS_ITEM_DELETED, m_pLinkNode)) {
        m_generateButton.EnableWindow(FALSE);
        return FALSE;
    }
    IspecList current;
    CObList nodes;
    int missing = 0;
    CollectIspecNodes(current, nodes, missing);
    // Compared by object identity, with missing nodes skipped as at opening, so an unchanged
    // bundle matches even when the same nodes are absent both times.
    if (PxSameOids(current, m_bundleIspecs))
        return TRUE;
    // The locks are given back before the error box, so none is held while the user reads it.
    longRead.ReleaseAll();
    VqsErrorBoxId(IDS_CANNOT_COLLECT_ISPECS);
    EndDialog(IDCANCEL);
    return FALSE;
}

// Moving to chosen marks every stamp Chosen. Moving back, a stamp that fails the active
// changed-since filter is marked Hidden and taken out of links, so it is not added to the
// candidate list. A link with no stamp stops the walk and answers FALSE.
BOOL VqsBundleGenerateDlg::SetIspecStates(IspecList& links, BOOL toChosen)
{
    CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& list = links;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        VqsIspecTimeStamp* stamp = FindTimeStamp(list.GetNext(pos));
        if (!stamp)
            return FALSE;
        if (toChosen) {
            stamp->state = VqsIspecTimeStamp::Chosen;
        } else if (m_bChangedSince && !PassesFilter(*stamp)) {
            stamp->state = VqsIspecTimeStamp::Hidden;
            list.RemoveAt(at);
        } else {
            stamp->state = VqsIspecTimeStamp::Candidate;
        }
    }
    return TRUE;
}

void VqsBundleGenerateDlg::Move(BOOL all, BOOL toChosen)
{
    // UpdateData(TRUE) refreshes m_bChangedSince for SetIspecStates, and the bundle check can end
    // the dialog.
    if (!UpdateData(TRUE) || !CheckBundleIspecs())
        return;
    VqsTypedListCtrl_IspecBundleDataLink& from = toChosen ? m_candidateList : m_chosenList;
    VqsTypedListCtrl_IspecBundleDataLink& to = toChosen ? m_chosenList : m_candidateList;
    {
        CWaitCursor wait;
        VqsRedrawSwitch fromRedraw(&from);
        VqsRedrawSwitch toRedraw(&to);
        IspecList moved;
        // All empties the source list whatever is selected; otherwise only the selected items
        // move.
        if (all) {
            from.GetAllObjects(moved);
            from.DeleteAllItems();
        } else {
            from.RemoveSelected(moved);
        }
        if (!SetIspecStates(moved, toChosen))
            return;
        to.AddObjects(moved);
    }
    UpdateCounts();
    UpdateData(FALSE);
    UpdateControls();
}

void VqsBundleGenerateDlg::PostOnce(BOOL& pending, UINT message)
{
    // Posts only when no message is pending, and the handler clears the flag, so a burst of
    // item-change notifications from a multiple selection leads to one update.
    if (pending)
        return;
    pending = TRUE;
    PostMessage(message);
}

void VqsBundleGenerateDlg::OnChosenChanged(NMHDR*, LRESULT* result)
{
    PostOnce(m_bChosenPending, WM_CHOSEN_SELECTION);
    *result = 0;
}

void VqsBundleGenerateDlg::OnCandidatesChanged(NMHDR*, LRESULT* result)
{
    PostOnce(m_bCandidatePending, WM_CANDIDATE_SELECTION);
    *result = 0;
}

void VqsBundleGenerateDlg::OnDateTimeChange(NMHDR*, LRESULT* result)
{
    PostOnce(m_bRefillPending, WM_REFILL_CANDIDATES);
    *result = 0;
}

void VqsBundleGenerateDlg::OnShowChangedSince()
{
    // The box is read directly because m_bChangedSince is refreshed only by UpdateData in
    // OnRefillCandidates, which the posted message runs.
    const BOOL on = IsDlgButtonChecked(IDC_CHANGED_SINCE);
    m_datePicker.EnableWindow(on);
    m_timePicker.EnableWindow(on);
    PostOnce(m_bRefillPending, WM_REFILL_CANDIDATES);
}

LRESULT VqsBundleGenerateDlg::OnChosenSelection(WPARAM, LPARAM)
{
    m_bChosenPending = FALSE;
    m_removeButton.EnableWindow(m_chosenList.GetSelectedCount() > 0);
    return 0;
}

LRESULT VqsBundleGenerateDlg::OnCandidateSelection(WPARAM, LPARAM)
{
    m_bCandidatePending = FALSE;
    m_addButton.EnableWindow(m_candidateList.GetSelectedCount() > 0);
    return 0;
}

LRESULT VqsBundleGenerateDlg::OnRefillCandidates(WPARAM, LPARAM)
{
    m_bRefillPending = FALSE;
    // The data exchange brings in the check box value used below. If it fails, the candidate list
    // is left as it was.
    if (!UpdateData(TRUE))
        return 0;
    {
        CWaitCursor wait;
        VqsRedrawSwitch redraw(&m_candidateList);
        m_candidateList.DeleteAllItems();
        IspecList candidates;
        // Chosen stamps keep their state. Each other stamp is set anew: Hidden, unless the filter
        // is off or the stamp passes the cut-off.
        for (const auto& stamp : m_stamps) {
            if (stamp->state == VqsIspecTimeStamp::Chosen)
                continue;
            stamp->state = VqsIspecTimeStamp::Hidden;
            if (!m_bChangedSince || PassesFilter(*stamp)) {
                stamp->state = VqsIspecTimeStamp::Candidate;
                candidates.AddTail(stamp->link);
            }
        }
        m_candidateList.SetObjects(candidates);
    }
    UpdateCounts();
    UpdateData(FALSE);
    UpdateControls();
    return 0;
}

void VqsBundleGenerateDlg::OnRunBatchFile()
{
    // Read from the box at once, so the batch controls follow the click without a full data
    // exchange.
    m_bRunBatch = IsDlgButtonChecked(IDC_RUN_BATCH);
    m_batchEdit.EnableWindow(m_bRunBatch);
    m_browseBatchButton.EnableWindow(m_bRunBatch);
}

void VqsBundleGenerateDlg::OnBrowseBatchFile()
{
    const CString title = Loaded(IDS_SELECT_BATCH_FILE);
    // The open dialog's filter is a description and a pattern, each ended by a null, with one more
    // null ending the list; std::string keeps the embedded nulls.
    const std::string filter = std::string(Loaded(IDS_BATCH_FILES)) + '\0' + "*.bat" + '\0' + '\0';
    char path[MAX_PATH + 1] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = path;
    // nMaxFile counts characters, and the buffer is one larger than MAX_PATH.
    ofn.nMaxFile = sizeof(path);
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (GetOpenFileName(&ofn))
        SetDlgItemText(IDC_BATCH_FILE, path);
}

void VqsBundleGenerateDlg::OnLogGenerateMessages()
{
    m_bLogMessages = IsDlgButtonChecked(IDC_LOG_MESSAGES);
    // Turning logging on resets the path to the bundle's default listing file, dropping a path
    // browsed to before.
    if (m_bLogMessages) {
        m_strListingPath = VqsBundleListingPath(m_strBundleName);
        SetDlgItemText(IDC_LOG_FILE, m_strListingPath);
    }
    GetDlgItem(IDC_LOG_FILE)->EnableWindow(m_bLogMessages);
    m_browseLogButton.EnableWindow(m_bLogMessages);
}

void VqsBundleGenerateDlg::OnBrowseLogFile()
{
    // The browser opens on the default listing path of the bundle's current name, not on the path
    // shown.
    CFileDialog dialog(TRUE, "Lst", VqsBundleListingPath(m_strBundleName), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kListingFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strListingPath = dialog.GetPathName();
    SetDlgItemText(IDC_LOG_FILE, m_strListingPath);
}

int VqsBundleGenerateDlg::MarkUnmatched()
{
    int unmatched = 0;
    VqsRedrawSwitch candidateRedraw(&m_candidateList);
    VqsRedrawSwitch chosenRedraw(&m_chosenList);
    IspecList chosen;
    m_chosenList.GetAllObjects(chosen);
    // Each chosen link is looked up among the pairs the synchronisation left in m_record. One
    // without a pair is counted and redrawn with an image variant that differs between a link
    // still present and one no longer present.
    const VqsSyncPairsByLink pairs(m_record.pairs);
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& list = chosen;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQIspecSoftLinkPtr& link = list.GetNext(pos);
        if (pairs.Find(link))
            continue;
        ++unmatched;
        VqsImageRef image;
        m_chosenList.LoadItemDetails(link, &image);
        image.nVariant = link->ObjectPresent() ? 2 : 3;
        m_chosenList.RedrawObject(link, image);
    }
    return unmatched;
}

// Generate: a record is filled only for a chosen Ispec at least, and the dialog ends with
// IDOK only when every chosen Ispec matched.
void VqsBundleGenerateDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict(&m_connector);
    // Returns with the dialog open when validation fails, nothing is chosen, or a pick no longer
    // holds.
    if (!UpdateData(TRUE) || m_chosenList.GetItemCount() == 0 || !ArePicksStillNamed())
        return;
    VqsModel model;
    VqsSysApp* app = VqsGetApp();
    app->RefreshAllViews(&model);
    const PxVQCurConfigPtr config(m_pLink->GetConfig());
    if (!config)
        return;
    // The whole configuration subtree is read-locked before the chosen pairs are synchronised.
    VqsLockBag readBag(VqsReadLock);
    const VqsWaitGiveUpWatch watch;
    // A lock that failed has been told: the Ispecs it left unread are not reported as unmatched.
    // A wait the user gave up leaves the dialog as it was.
    if (!model.LockSubtree(readBag, PxVQObjectPtr(config))) {
        if (!watch.GivenUp())
            EndDialog(IDCANCEL);
        return;
    }
    CWaitCursor wait;
    VqsModelNodeBSLink* linkNode = model.FindConfigNodeOfBSLink(m_pLink);
    if (!linkNode)
        return;
    VqsDesignLinkPairList pairs;
    // Only Chosen stamps become pairs, each an Ispec element with its soft link.
    for (const auto& stamp : m_stamps) {
        if (stamp->state == VqsIspecTimeStamp::Chosen)
            pairs.AddTail(VqcSyncPair{PxLSEObjectPtr(stamp->ispec), PxVQElementSoftLinkPtr(stamp->link)});
    }
    PxLSEBusinessSegmentPtr segment;
    {
        StatusMessage status(m_pFrame, IDS_SYNCHRONISING);
        // A failed synchronisation cancels the dialog. On success, the segment and the pairs it
        // leaves are copied into m_record.
        if (!linkNode->FillBundleIspecs(0, m_bsLock, PxHandle(), segment, pairs)) {
            EndDialog(IDCANCEL);
            return;
        }
    }
    m_record.businessSegment = segment;
    m_record.softLink = m_pLink;
    m_record.pairs.RemoveAll();
    for (POSITION pos = pairs.GetHeadPosition(); pos;)
        m_record.pairs.AddTail(pairs.GetNext(pos));
    if (!m_record.softLink) {
        VqsMessageBoxId(IDS_NO_BUSINESS_SEGMENT);
        EndDialog(IDCANCEL);
        return;
    }
    // With 2 chosen and 1 without a pair, m_nUnmatched is 1: the count is shown, the unmatched
    // item is redrawn, Generate is disabled and the dialog stays open.
    m_nUnmatched = MarkUnmatched();
    if (m_nUnmatched == 0) {
        EndDialog(IDOK);
        return;
    }
    CString text;
    text.Format(Loaded(IDS_UNMATCHED_ISPECS), static_cast<unsigned>(m_nUnmatched));
    VqsMessageBox(text);
    m_generateButton.EnableWindow(FALSE);
}
