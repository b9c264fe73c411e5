/*
 * Edits a gen set's name, short name, description and host through a VqsEditSession that reloads
 * via Reload. Opening fills the host list with the present hosts of the set's host type, plus a
 * blank entry standing for no host. Under a parent config of kind PxVQOldConfig, the list holds
 * only that entry, the controls become read-only and OK only cancels. OK locks the parent config
 * through the session, checks changed names against the config's option sets, locks the picked
 * host by name and saves in a transaction. Kanji descriptions may be shown with shift marks,
 * depending on IsJapaneseOnlyQsr.
 */
#include "config/VqsOptionsGenSetDlg.h"

#include "config/VqsConfigNames.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionGenSet.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQSystem.h"
#include "proxy/VqException.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

#include <vector>

namespace {

constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_CANNOT_ACCESS_OPTION_SET = 61641;
constexpr UINT IDS_CANNOT_CONTINUE_EDITING = 61748;
constexpr int kDescriptionLength = 30;
constexpr int kHostTextLimit = 50;
constexpr int kValidatorASCIIUppercase = 3;
// The host list's entry for no host.
constexpr const char* kNoHost = " ";

// FALSE when the parent has no config object; otherwise the config's runtime kind name decides.
// The constructor computes this once into m_bPreviousConfig.
BOOL IsPreviousConfig(VqsModelNodeGenSet* genSet)
{
    const PxVQConfigPtr config = VqsObjectOf<PxVQConfigPtr>(genSet->GetParent());
    return config && config->_IsKindOf("PxVQOldConfig");
}

} // namespace

BEGIN_MESSAGE_MAP(VqsOptionsGenSetDlg, VqsDialog)
    ON_CBN_SELCHANGE(VqsOptionsGenSetDlg::IDC_HOST, &VqsOptionsGenSetDlg::OnHostChanged)
    ON_CBN_EDITCHANGE(VqsOptionsGenSetDlg::IDC_HOST, &VqsOptionsGenSetDlg::OnHostChanged)
    ON_EN_CHANGE(VqsOptionsGenSetDlg::IDC_NAME, &VqsOptionsGenSetDlg::OnNameChanged)
    ON_EN_CHANGE(VqsOptionsGenSetDlg::IDC_SHORT_NAME, &VqsOptionsGenSetDlg::OnShortNameChanged)
    ON_EN_CHANGE(VqsOptionsGenSetDlg::IDC_DESCRIPTION, &VqsOptionsGenSetDlg::OnDescriptionChanged)
END_MESSAGE_MAP()

VqsOptionsGenSetDlg::VqsOptionsGenSetDlg(VqsLockBag* bag, VqsModelNodeGenSet* genSet, const PxObjectEdition& edition,
                                         CWnd* parent)
    : VqsDialog(IDD_GENSET_OPTIONS, parent),
      m_name(&m_connector, IDC_NAME, m_bLongNames ? kVqsLongNameLength : kVqsGenSetNameLength,
             m_bLongNames ? 0 : kValidatorASCIIUppercase),
      m_shortName(&m_connector, IDC_SHORT_NAME, kVqsGenSetNameLength, kValidatorASCIIUppercase),
      m_description(&m_connector, IDC_DESCRIPTION, kDescriptionLength, 0), m_host(&m_connector, IDC_HOST, 0),
      m_pGenSetNode(genSet), m_bPreviousConfig(IsPreviousConfig(genSet)), m_pBag(bag), m_edition(edition),
      m_session(this, &m_okButton, IDS_CANNOT_CONTINUE_EDITING, [this] { return Reload(); })
{
}

void VqsOptionsGenSetDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_okButton);
}

// The name map is cleared first so a refill keeps no stale names. Presence is asked for all hosts
// in one ArePresent call, whose flags line up with listed by index.
void VqsOptionsGenSetDlg::FillHosts(int hostType)
{
    CStringList hosts;
    m_listedHosts.Clear();
    if (!m_bPreviousConfig) {
        CObList nodes;
        m_pGenSetNode->GetRoot()->GetHostNodes(nodes);
        std::vector<PxObjectPtr> listed;
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            if (const PxVQHostInformationPtr host =
                    static_cast<VqsModelNodeHost*>(nodes.GetNext(pos))->GetHostInformation())
                listed.push_back(host);
        }
        const std::vector<bool> present = PxObject::ArePresent(listed);
        for (std::size_t index = 0; index < listed.size(); ++index) {
            const PxVQHostInformationPtr host(listed[index]);
            if (present[index] && host->GetHostType() == hostType) {
                hosts.AddTail(host->GetName());
                // m_listedHosts keeps each offered name's object, so LockPickedHost can find the
                // host the user picked.
                m_listedHosts.Add(host->GetName(), PxVQObjectPtr(host));
            }
        }
    }
    // The blank entry is added last, and also for a previous config, whose list then holds nothing
    // else.
    hosts.AddTail(kNoHost);
    m_host.SetItems(hosts);
}

// The segment of the system's first business-segment link asks for Japanese support and
// targets QSR only.
BOOL VqsOptionsGenSetDlg::IsJapaneseOnlyQsr() const
{
    // A missing app, enterprise, config, system, current config or link yields FALSE, and so does
    // any VqException, so loading never fails on this check. E.g. a segment with Japanese support
    // that targets both QSR and NT gives FALSE.
    try {
        const VqsSysApp* app = VqsGetApp();
        const PxVQConfigPtr config = m_pGenSetNode->GetOptionSet()->GetConfig();
        const PxVQSystemPtr system = config ? config->GetSystem() : PxVQSystemPtr();
        const PxVQCurConfigPtr current = system ? system->GetCurConfig() : PxVQCurConfigPtr();
        if (!app || !app->GetLSEEnterprise() || !current)
            return FALSE;
        PxTypedList<PxVQBSSoftLinkPtr> links;
        current->GetListOfBSSoftLinks(links);
        if (links.IsEmpty())
            return FALSE;
        // Only the first business-segment link's segment is looked up, by that link's name.
        const PxLSEBusinessSegmentPtr segment = app->GetLSEEnterprise()->GetBusinessSegment(links.GetHead()->GetName());
        return segment && segment->GetJapaneseSupport() && segment->GetTargetHostQsr() &&
               !segment->GetTargetHostOsTarsk() && !segment->GetTargetHostUnix() && !segment->GetTargetHostNt();
    } catch (const VqException&) {
        return FALSE;
    }
}

BOOL VqsOptionsGenSetDlg::LoadGenSet()
{
    const PxVQGenSetPtr genSet = m_pGenSetNode->GetGenSet();
    // The loaded values are kept: AreNamesFree compares names with them, RefillHosts and
    // LockPickedHost use the host, and Save uses the description.
    m_strLoadedName = genSet->GetName();
    m_strLoadedLongName = genSet->GetLongName();
    const CString description = genSet->GetDescription();
    m_strLoadedDescription = description;
    const CString hostName = genSet->GetHostName();
    m_strLoadedHost = hostName;
    const int hostType = genSet->GetHostType();
    // The title read at opening is the template each time, so a reload does not stack
    // replacements.
    SetWindowText(VqsReplaceFirstS(m_strTitle, VqsGetHostTypeName(hostType)));
    FillHosts(hostType);
    // An empty host shows as the blank entry.
    m_host.SetValue(hostName.IsEmpty() ? kNoHost : hostName.GetString());
    if (m_bLongNames) {
        m_name.SetValue(m_strLoadedLongName);
        m_shortName.SetValue(m_strLoadedName);
    } else {
        m_name.SetValue(m_strLoadedName);
    }
    m_bJapanese = IsJapaneseOnlyQsr();
    // m_strShownDescription records what the field showed, so Save can tell an untouched
    // description from an edited one.
    if (m_bJapanese && m_description.ContainsKanji(description))
        m_strShownDescription = VqsWithShiftMarks(m_description, description, kDescriptionLength);
    else
        m_strShownDescription = description;
    m_description.SetValue(m_strShownDescription);
    UpdateData(FALSE);
    return TRUE;
}

// The session's reload: the enterprise root is read-locked in a local bag, its hosts and the gen
// set are reread, and the fields are loaded again; a refused lock returns FALSE.
BOOL VqsOptionsGenSetDlg::Reload()
{
    VqsModelNodeEnterprise* root = m_pGenSetNode->GetRoot();
    VqsLockBag read(VqsReadLock);
    {
        VqsLockScope scope(VqsSessionLink());
        if (!read.LockNode(root))
            return FALSE;
    }
    root->Refresh();
    root->LoadHosts(VqsLoadReread);
    m_pGenSetNode->Refresh();
    return LoadGenSet();
}

// Called after a picked host proved changed; the hosts are reread under a read lock and the list
// refilled. A failure shows the error and leaves the list as it was; otherwise the selection
// returns to the loaded host, or to the blank entry.
void VqsOptionsGenSetDlg::RefillHosts()
{
    VqsModelNodeEnterprise* root = m_pGenSetNode->GetRoot();
    try {
        VqsLockBag read(VqsReadLock);
        {
            VqsLockScope scope(VqsSessionLink());
            if (!read.LockNode(root))
                return;
        }
        root->Refresh();
        root->LoadHosts(VqsLoadReread);
        FillHosts(m_pGenSetNode->GetGenSet()->GetHostType());
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SET, error);
        return;
    }
    m_host.SetValue(m_strLoadedHost.IsEmpty() ? kNoHost : m_strLoadedHost.GetString());
    UpdateData(FALSE);
}

VqsPickCheck VqsOptionsGenSetDlg::LockPickedHost(const CString& host, VqsPickedNames& picked)
{
    // Keeping the loaded host, or choosing none, needs no lock.
    if (host.IsEmpty() || host == m_strLoadedHost)
        return VqsPickCheck::There;
    const PxVQObjectPtr listed = m_listedHosts.Find(host);
    // A name missing from the list filled at opening counts as deleted.
    if (!listed)
        return VqsPickCheck::Deleted;
    // A host of another platform meanwhile is no longer the host picked.
    const int hostType = m_pGenSetNode->GetGenSet()->GetHostType();
    const auto nameOfType = [hostType](const PxVQObjectPtr& object) {
        const PxVQHostInformationPtr each(object);
        return each->GetHostType() == hostType ? each->GetName() : CString();
    };
    try {
        return VqsLockPickedNames(picked, {{host, listed, nameOfType, m_listedHosts.OfferedAt()}});
    } catch (const VqReportableException& error) {
        picked.GiveBack();
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SET, error);
        return VqsPickCheck::NotLocked;
    }
}

// The user is told the outcome, then the list is refilled so another host can be picked.
void VqsOptionsGenSetDlg::TellHostChanged(VqsPickCheck check, const VqsPickedNames& picked)
{
    picked.Tell(check);
    RefillHosts();
}

BOOL VqsOptionsGenSetDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // The title is read before loading, because LoadGenSet builds the window text from it.
    GetWindowText(m_strTitle);
    m_host.SetTextLimit(kHostTextLimit);
    if (!m_bLongNames)
        m_shortName.Show(FALSE);
    m_session.Record(m_pGenSetNode, m_edition);
    if (!m_session.LoadOpened(*m_pBag, IDS_CANNOT_ACCESS_OPTION_SET, [this] { return LoadGenSet(); }))
        return TRUE;
    if (m_bPreviousConfig)
        m_connector.SetReadOnly();
    return TRUE;
}

// A previous config's changes never reach the session, so it never has anything to save.
void VqsOptionsGenSetDlg::OnControlChanged(VqsOptCtrl& binder)
{
    if (!m_bPreviousConfig)
        m_session.OnControlChanged(binder);
}

// The parent config is locked into the caller's bag and its option sets reread even when nothing
// was renamed, so the lock is held for the save either way. The short name is compared with the
// loaded name and, with long names, the name with the loaded long name. E.g. loaded "A1" and
// "Alpha": changing only "Alpha" counts as a rename, so both names are checked.
BOOL VqsOptionsGenSetDlg::AreNamesFree(const CString& name, const CString& shortName, VqsLockBag& bag)
{
    auto* config = static_cast<VqsModelNodeConfig*>(m_pGenSetNode->GetParent());
    try {
        {
            VqsLockScope scope(VqsSessionLink());
            if (!bag.LockNode(config))
                return FALSE;
        }
        config->Refresh();
        config->LoadOptionSets(VqsLoadReread);
        const BOOL renamed = shortName != m_strLoadedName || (m_bLongNames && name != m_strLoadedLongName);
        if (!renamed)
            return TRUE;
        bool nameUsed = false;
        bool shortNameUsed = false;
        // A FALSE from IsOptionSetNameUsed gives back the lock without a message here.
        if (!config->IsOptionSetNameUsed(name, nameUsed, shortName, shortNameUsed, m_pGenSetNode)) {
            bag.Release();
            return FALSE;
        }
        if (nameUsed || shortNameUsed) {
            bag.Release();
            // Focus goes to the short-name field only when long names are on and the short name is
            // used; otherwise it goes to the name field.
            GotoDlgCtrl(GetDlgItem(shortNameUsed && m_bLongNames ? IDC_SHORT_NAME : IDC_NAME));
            VqsErrorBoxId(IDS_NAME_NOT_UNIQUE);
            return FALSE;
        }
    } catch (const VqReportableException& error) {
        bag.Release();
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SET, error);
        return FALSE;
    }
    return TRUE;
}

// The blank entry maps to an empty host, so Save stores no host for it.
CString VqsOptionsGenSetDlg::PickedHost() const
{
    return m_host.GetValue() == kNoHost ? CString() : m_host.GetValue();
}

BOOL VqsOptionsGenSetDlg::Save(const CString& name, const CString& shortName)
{
    // A description the user left is written back as loaded, not as the field shows it.
    const bool changed = m_description.GetValue() != m_strShownDescription;
    CString description = changed ? m_description.GetValue() : m_strLoadedDescription;
    // Only an edited description with kanji, in the Japanese case, is passed through shift marks
    // and back; the field then shows what is written.
    if (changed && m_bJapanese && m_description.ContainsKanji(description)) {
        description = VqsWithoutShiftMarks(VqsWithShiftMarks(m_description, description, kDescriptionLength));
        m_description.SetValue(description);
        UpdateData(FALSE);
    }
    const CString host = PickedHost();
    {
        VqsTransactionGenSet transaction(m_pGenSetNode->GetGenSet());
        transaction.SetGenSetSpec(name, shortName, description, host);
    }
    return VqsEditWritten(m_pGenSetNode);
}

void VqsOptionsGenSetDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    // For a previous config, or when nothing changed, OK acts as cancel.
    if (m_session.HasNothingToSave() || m_bPreviousConfig) {
        OnCancel();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    CString name;
    CString shortName;
    if (!VqsTakeNames(this, m_bLongNames, m_name, IDC_NAME, m_shortName, kVqsGenSetNameLength, name, shortName))
        return;
    VqsLockBag config(VqsWriteLock);
    const auto lockConfig = [&] {
        VqsLockScope scope(VqsSessionLink());
        return config.LockNode(m_pGenSetNode->GetParent());
    };
    // Either a failed lock or taken names give back the session; AreNamesFree itself releases the
    // bag on a clash or error.
    if (!m_session.LockForWriteAfter(lockConfig, [&] { config.Release(); }) || !AreNamesFree(name, shortName, config)) {
        m_session.Release();
        return;
    }
    // The host picked from the list filled at opening is stored only if it still has that name.
    VqsPickedNames picked;
    // Any result but There gives back the host, the config and the session; NotLocked is not
    // reported as a host change, and the other results are reported with the list refilled.
    if (const VqsPickCheck check = LockPickedHost(PickedHost(), picked); check != VqsPickCheck::There) {
        picked.GiveBack();
        config.UnlockAll();
        m_session.Release();
        if (check != VqsPickCheck::NotLocked)
            TellHostChanged(check, picked);
        return;
    }
    // The session is released whether or not the save was written; only a written save closes the
    // dialog.
    const BOOL saved = Save(name, shortName);
    m_session.Release();
    if (saved)
        CDialog::OnOK();
}
