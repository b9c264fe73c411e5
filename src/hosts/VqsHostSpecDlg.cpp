/*
 * Edits one host's options in a modal dialog that holds no lock while the user only looks.
 * OnInitDialog reads the host into the bound controls and gives back the caller's bag in either
 * outcome. Every edit or click goes through OnFieldChanged and then BeginEdit, which takes the
 * edit lock once and checks whether the host was deleted or changed. OnOK trims and checks the
 * fields, re-checks under read locks, asks ConfirmUpdate holding nothing, then takes write locks
 * and writes through Save. m_bEditBegun, m_bModified, m_bClosed, m_edition and m_strLoadedName
 * carry the state between these steps.
 */
#include "hosts/VqsHostSpecDlg.h"

#include "hosts/VqsFTPPasswordDlg.h"
#include "model/VqsGenSetsOfHost.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsTransactionHostInfo.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/VqException.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

#include <cstring>

namespace {

constexpr UINT IDD_HOST_SPEC = 140;
constexpr UINT IDS_SPECIFY_NAME_AND_ADDRESS = 61461;
constexpr UINT IDS_HOST_NAME_EXISTS = 61463;
constexpr UINT IDS_CANNOT_COLLECT_HOST = 61494;
constexpr UINT IDS_CANNOT_ACCESS_HOSTS = 61549;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;
constexpr UINT IDS_KANA_MODE_WARNING = 62134;
// Character limits given to the name and address binders. The user id gets its limit from
// VqsFtpUserIdLimit in LoadFromHost instead.
constexpr int kNameLength = 50;
constexpr int kAddressLength = 62;
// Five digits are enough for the highest port, 65535, which the binder's maximum also enforces.
constexpr int kPortDigits = 5;
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

// Gives null when there is no application object; the result is only handed to VqsLockScope.
PxVQLink* SessionLink()
{
    VqsSysApp* app = VqsGetApp();
    return app ? app->GetLink() : nullptr;
}

} // namespace

// Any host type not named in the switch gives 0. LoadFromHost then sets no limit, so the user id
// binder keeps the -1 it was built with.
int VqsFtpUserIdLimit(int hostType)
{
    switch (hostType) {
    case VQHostQSR:
        return 17;
    case VQHostTarsk:
        return 12;
    case VQHostUnix:
        return 32;
    default:
        return 0;
    }
}

// Only the first "%s" is replaced. For example, "Edit %s" finds it at 5 and becomes "Edit " + the
// type name + Mid(7), which is empty. A format without "%s" comes back unchanged.
CString VqsHostTypeTitle(const CString& format, int hostType)
{
    CString title = format;
    const int at = title.Find("%s");
    if (at >= 0)
        title = title.Left(at) + VqsGetHostTypeName(hostType) + title.Mid(at + 2);
    return title;
}

// Both Kana radio buttons share one handler. Each edit-change notice goes through OnFieldChanged
// with its own binder.
BEGIN_MESSAGE_MAP(VqsHostSpecDlg, VqsDialog)
    ON_BN_CLICKED(VqsHostSpecDlg::IDC_PASSWORD, &VqsHostSpecDlg::OnPassword)
    ON_BN_CLICKED(VqsHostSpecDlg::IDC_KANA_WITH, &VqsHostSpecDlg::OnKanaClicked)
    ON_BN_CLICKED(VqsHostSpecDlg::IDC_KANA_WITHOUT, &VqsHostSpecDlg::OnKanaClicked)
    ON_EN_CHANGE(VqsHostSpecDlg::IDC_USER_ID, &VqsHostSpecDlg::OnUserIdChanged)
    ON_EN_CHANGE(VqsHostSpecDlg::IDC_ADDRESS, &VqsHostSpecDlg::OnAddressChanged)
    ON_EN_CHANGE(VqsHostSpecDlg::IDC_NAME, &VqsHostSpecDlg::OnNameChanged)
    ON_EN_CHANGE(VqsHostSpecDlg::IDC_PORT, &VqsHostSpecDlg::OnPortChanged)
END_MESSAGE_MAP()

VqsHostSpecDlg::VqsHostSpecDlg(VqsLockBag* bag, VqsModelNodeEnterprise* enterprise, VqsModelNodeHost* host,
                               const PxObjectEdition& edition, CWnd* parent)
    : VqsDialog(IDD_HOST_SPEC, parent), m_name(&m_connector, IDC_NAME, kNameLength, 0),
      m_address(&m_connector, IDC_ADDRESS, kAddressLength, 0), m_userId(&m_connector, IDC_USER_ID, -1, 0),
      m_port(&m_connector, IDC_PORT), m_kanaMode(&m_connector, IDC_KANA_WITH, IDC_KANA_WITHOUT),
      m_pEnterprise(enterprise), m_pHost(host), m_pBag(bag), m_edition(edition)
{
    // The port binder accepts only 1 to 65535.
    m_port.SetMinimum(kLowestPort);
    m_port.SetMaximum(kHighestPort);
}

VqsHostSpecDlg::~VqsHostSpecDlg() = default;

void VqsHostSpecDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    // Binds the OK button so that BeginEdit and CheckLocked can disable it once the host is found
    // deleted.
    DDX_Control(pDX, IDOK, m_okButton);
}

void VqsHostSpecDlg::LoadFromHost()
{
    // Can throw VqReportableException. OnInitDialog catches it; the re-reads in BeginEdit and
    // CheckLocked do not.
    const PxVQHostInformationPtr host = m_pHost->GetHostInformation();
    m_name.SetValue(host->GetName());
    m_address.SetValue(host->GetAddress());
    // A stored port below 1, such as 0, is shown as 1 so that the binder's range check passes.
    m_port.SetValue(std::max<LONGLONG>(host->GetPortNumber(), kLowestPort));
    m_userId.SetValue(host->GetFtpUserid());
    m_kanaMode.m_nValue = host->GetQsr_kana_Mode();
    // Read as the password itself whatever the setting, so that choosing the same password
    // again is no change; read with the setting's flag 0 it would be the cipher text of an
    // enciphered password.
    m_strPassword = host->GetFtpPassword(1);
    m_bPasswordChosen = FALSE;
    m_nHostType = host->GetHostType();
    // The limit is applied only when it is non-zero.
    if (const int limit = VqsFtpUserIdLimit(m_nHostType))
        m_userId.SetMaxLength(limit);
    // Only a QSR host records its loaded Kana mode; OnOK compares against it only for QSR.
    if (m_nHostType == VQHostQSR)
        m_nLoadedKanaMode = m_kanaMode.m_nValue;
    // Later IsLatestEdition calls compare against this read, so a reload also resets the baseline.
    m_edition = host->GetObjectEdition();
    // IsNameFree and LockForSave treat a name equal to this one as no rename.
    m_strLoadedName = m_name.GetValue();
}

BOOL VqsHostSpecDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    try {
        LoadFromHost();
    } catch (const VqReportableException& error) {
        // The caller's locks are needed only while the host is read, so they are given back on
        // both paths.
        m_pBag->Release();
        ShowErrorById(IDS_CANNOT_COLLECT_HOST, error);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_pBag->Release();
    UpdateData(FALSE);
    CString format;
    GetWindowText(format);
    // The dialog's resource title serves as the template for the host type's name.
    SetWindowText(VqsHostTypeTitle(format, m_nHostType));
    GotoDlgCtrl(GetDlgItem(IDC_NAME));
    m_port.SetTextLimit(kPortDigits, 0);
    if (m_nHostType != VQHostQSR) {
        for (int id : {IDC_KANA_GROUP, IDC_KANA_WITH, IDC_KANA_WITHOUT}) {
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        }
    }
    // FALSE because focus was already put on the name field with GotoDlgCtrl.
    return FALSE;
}

BOOL VqsHostSpecDlg::BeginEdit(BOOL* reloaded)
{
    *reloaded = FALSE;
    // Once the host has been found deleted, every later edit is refused.
    if (m_bClosed)
        return FALSE;
    // The lock is taken only once. Later changes skip the deleted and edition checks below,
    // because m_bEditBegun is set before them.
    if (m_bEditBegun)
        return TRUE;
    // The enterprise is left to OK's own lock: held from the first change it would keep every
    // other user's step that writes the enterprise waiting while the dialog stays open.
    m_pBag->Drop(m_pEnterprise);
    {
        // The scope ends before any message box is shown.
        VqsLockScope scope(SessionLink());
        if (!m_pBag->LockObjects(VqsFutureUpdateLock))
            return FALSE;
    }
    // Set before the checks, so a reload below still counts as the edit having begun.
    m_bEditBegun = TRUE;
    if (m_pBag->ReportDeleted(IDS_ITEM_DELETED, m_pHost)) {
        m_bClosed = TRUE;
        m_okButton.EnableWindow(FALSE);
        return FALSE;
    }
    // The fields are re-read and redrawn. The function still returns TRUE, so the caller goes on
    // to read the controls.
    if (!m_edition.IsLatestEdition()) {
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        m_pHost->Refresh();
        LoadFromHost();
        UpdateData(FALSE);
        *reloaded = TRUE;
    }
    return TRUE;
}

void VqsHostSpecDlg::OnFieldChanged(VqsOptCtrl& binder)
{
    // A change the binder's compare does not count stops here, before any lock is taken.
    if (!binder.SaveStateAndCompare())
        return;
    BOOL reloaded = FALSE;
    if (!BeginEdit(&reloaded)) {
        // The binder is put back to its saved state unless the fields were just re-read from the
        // host.
        if (!reloaded)
            binder.Revert();
        return;
    }
    // A value that fails validation is reverted, and the dialog is not marked modified.
    if (UpdateData(TRUE))
        m_bModified = TRUE;
    else
        binder.Revert();
}

void VqsHostSpecDlg::OnPassword()
{
    BOOL reloaded = FALSE;
    if (!BeginEdit(&reloaded))
        return;
    // The edit lock is taken before the password dialog opens, so cancelling it still leaves the
    // lock held.
    VqsFTPPasswordDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString password = dialog.GetPassword();
    // The comparison is by exact bytes. Only a different password marks the dialog modified and
    // makes Save pass it on.
    if (std::strcmp(password.GetString(), m_strPassword.GetString()) != 0) {
        m_bModified = TRUE;
        m_bPasswordChosen = TRUE;
    }
    m_strPassword = password;
}

void VqsHostSpecDlg::Refuse(UINT messageId, int controlId)
{
    VqsErrorBoxId(messageId);
    // Shows the message first, then moves focus to the field the user must correct.
    GotoDlgCtrl(GetDlgItem(controlId));
}

BOOL VqsHostSpecDlg::LockAndCheck(VqsLockBag& bag, const CString& name)
{
    {
        VqsLockScope scope(SessionLink());
        // The enterprise is always locked before the host. If the enterprise is refused, the host
        // is never tried.
        if (!bag.LockNode(m_pEnterprise) || !bag.LockNode(m_pHost))
            return FALSE;
    }
    return CheckLocked(bag, name);
}

BOOL VqsHostSpecDlg::LockForSave(VqsLockBag& write, const CString& name, PxTypedList<PxVQGenSetPtr>& namingSets)
{
    // The comparison is case-sensitive, so "Alpha" to "alpha" counts as a rename and collects the
    // generate sets.
    const bool renamed = std::strcmp(name.GetString(), m_strLoadedName.GetString()) != 0;
    try {
        // The callback fills the node list in lock order. VqsLockGathered locks what it holds in
        // one call.
        const bool locked = VqsLockGathered(write, [&](CObList& nodes) {
            nodes.AddTail(m_pEnterprise);
            nodes.AddTail(m_pHost);
            if (renamed)
                VqsCollectGenSetsOfHost(*m_pHost->GetModel(), m_strLoadedName, namingSets, nodes);
        });
        if (!locked)
            return FALSE;
    } catch (const VqReportableException& error) {
        // A failure while collecting the sets gives back whatever was locked before the error is
        // shown.
        write.ReleaseAll();
        ShowErrorById(IDS_CANNOT_ACCESS_HOSTS, error);
        return FALSE;
    }
    return CheckLocked(write, name);
}

// The checks run in order: host present, then the same edition, then the name. Each refusal gives
// back the bag's locks before the user is told.
BOOL VqsHostSpecDlg::CheckLocked(VqsLockBag& bag, const CString& name)
{
    if (!bag.Contains(m_pHost)) {
        bag.ReleaseAll();
        bag.ReportDeleted(IDS_ITEM_DELETED, m_pHost);
        m_bClosed = TRUE;
        m_okButton.EnableWindow(FALSE);
        return FALSE;
    }
    if (!m_edition.IsLatestEdition()) {
        bag.ReleaseAll();
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        // After the reload, OK returns without writing and m_bModified stays TRUE, so a second OK
        // tries again with the fresh values.
        m_pHost->Refresh();
        LoadFromHost();
        UpdateData(FALSE);
        return FALSE;
    }
    return IsNameFree(name, bag);
}

BOOL VqsHostSpecDlg::IsNameFree(const CString& name, VqsLockBag& held)
{
    // An unchanged name needs no lookup and no enterprise read.
    if (std::strcmp(name.GetString(), m_strLoadedName.GetString()) == 0)
        return TRUE;
    try {
        m_pEnterprise->Refresh();
        // The host list is read again so that a host another user added under the name is found.
        m_pEnterprise->LoadHosts(VqsLoadReread);
        if (m_pEnterprise->FindHostByName(name, m_pHost)) {
            held.ReleaseAll();
            Refuse(IDS_HOST_NAME_EXISTS, IDC_NAME);
            return FALSE;
        }
    } catch (const VqReportableException& error) {
        held.ReleaseAll();
        ShowErrorById(IDS_CANNOT_ACCESS_HOSTS, error);
        return FALSE;
    }
    return TRUE;
}

BOOL VqsHostSpecDlg::ConfirmUpdate()
{
    // Only this host is passed in, together with an empty read bag, so the model's check runs
    // without any lock held.
    CObList nodes;
    nodes.AddTail(m_pHost);
    VqsLockBag nothingHeld(VqsReadLock);
    return m_pHost->GetModel()->DeleteNodes(nothingHeld, nodes, false) ? TRUE : FALSE;
}

BOOL VqsHostSpecDlg::Save(const CString& name, const CString& address, const PxTypedList<PxVQGenSetPtr>& namingSets)
{
    VqsModel* model = m_pHost->GetModel();
    // Applies `act` to the model node of each naming set. Sets without a loaded node are skipped.
    const auto eachSetNode = [&](const auto& act) {
        // The typed list is viewed as its CList base so that POSITION iteration can be used.
        const CList<PxVQGenSetPtr, const PxVQGenSetPtr&>& sets = namingSets;
        for (POSITION pos = sets.GetHeadPosition(); pos;) {
            if (VqsModelNode* node = model->LookupNode(sets.GetNext(pos)))
                act(node);
        }
    };
    {
        // The transaction's scope ends before VqsTransaction::IsOk is asked.
        VqsTransactionHostInfo transaction(m_pHost->GetHostInformation());
        transaction.SetHostName(name, namingSets);
        // A password the user did not change is left exactly as stored.
        transaction.SetHostSpec(address, m_port.GetValue(), m_userId.GetValue(),
                                m_bPasswordChosen ? m_strPassword.GetString() : nullptr, m_kanaMode.m_nValue);
    }
    if (!VqsTransaction::IsOk()) {
        // After a failed write, the host and each naming set node are re-read. FALSE keeps the
        // dialog open.
        VqsTransaction::RereadAfterFailure([&] {
            m_pHost->Refresh();
            eachSetNode([](VqsModelNode* node) { node->Refresh(); });
        });
        return FALSE;
    }
    // Observers are told only after a successful write: first the host, then each set node.
    m_pHost->NotifyChanged();
    eachSetNode([](VqsModelNode* node) { node->NotifyChanged(); });
    return TRUE;
}

void VqsHostSpecDlg::OnOK()
{
    // The strict mode of the binders holds for the whole of OK.
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    // An unmodified or closed dialog closes as Cancel would, taking no locks.
    if (m_bClosed || !m_bModified) {
        OnCancel();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    // Both ends are trimmed and written back to the controls, so "  hostA " is checked and saved
    // as "hostA".
    m_name.TrimLeftValue();
    m_name.TrimRightValue();
    m_address.TrimLeftValue();
    m_address.TrimRightValue();
    UpdateData(FALSE);
    const CString name = m_name.GetValue();
    const CString address = m_address.GetValue();
    if (name.IsEmpty() || address.IsEmpty()) {
        // When both fields are empty, focus goes to the name.
        Refuse(IDS_SPECIFY_NAME_AND_ADDRESS, name.IsEmpty() ? IDC_NAME : IDC_ADDRESS);
        return;
    }
    // Changing the Kana mode only warns; it does not stop the save.
    if (m_nHostType == VQHostQSR && m_kanaMode.m_nValue != m_nLoadedKanaMode)
        VqsMessageBoxId(IDS_KANA_MODE_WARNING);
    // The future update of the first change is given up before anything is waited for:
    // kept, it would keep a page that holds the enterprise waiting for it while this waits
    // for that page (the order of VqsModel::LockForCreation). A name taken or a host gone is
    // told before the changed-options question, which is asked holding nothing: a user who
    // leaves it open keeps no other user's step waiting. The checks are made again under
    // the writes, which find what another user wrote meanwhile.
    m_pBag->ReleaseAll();
    {
        // The read bag's scope ends before ConfirmUpdate, so its locks are given back before the
        // question is asked.
        VqsLockBag read(VqsReadLock);
        if (!LockAndCheck(read, name))
            return;
    }
    if (!ConfirmUpdate())
        return;
    VqsLockBag write(VqsWriteLock);
    PxTypedList<PxVQGenSetPtr> namingSets;
    // The dialog closes only when both the locked checks and the write succeed. Otherwise it stays
    // open with the user's values.
    if (LockForSave(write, name, namingSets) && Save(name, address, namingSets))
        CDialog::OnOK();
}
