/*
 * Edits one system's names, description, runtime version identifier and its two reset flags in a
 * dialog run through an edit session. OnInitDialog records the node and edition in m_session,
 * which loads the fields through LoadSystem under the opened bag's locks. OnOK takes the session's
 * write lock together with a write lock on the enterprise held in a local bag, then checks in
 * AreNamesFree that no other present system carries the names, and then writes everything in Save
 * inside one transaction. With long names the name field holds the long name and the short-name
 * field holds the name; without them the short-name field is hidden and kept empty.
 */
#include "config/VqsOptionsSystemDlg.h"

#include "config/VqsConfigNames.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionSystem.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

namespace {

constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_CANNOT_ACCESS_SYSTEM = 61643;
constexpr int kDescriptionLength = 30;
constexpr int kIdentifierLength = 20;
// Passed as the validator only to fields that hold a short system name; the long-name, description
// and identifier fields get 0.
constexpr int kValidatorID = 1;

} // namespace

// Each edit field's change and each reset check box's click goes to its own handler.
BEGIN_MESSAGE_MAP(VqsOptionsSystemDlg, VqsDialog)
    ON_EN_CHANGE(VqsOptionsSystemDlg::IDC_NAME, &VqsOptionsSystemDlg::OnNameChanged)
    ON_EN_CHANGE(VqsOptionsSystemDlg::IDC_SHORT_NAME, &VqsOptionsSystemDlg::OnShortNameChanged)
    ON_EN_CHANGE(VqsOptionsSystemDlg::IDC_DESCRIPTION, &VqsOptionsSystemDlg::OnDescriptionChanged)
    ON_EN_CHANGE(VqsOptionsSystemDlg::IDC_RUNTIME_VERSION_ID, &VqsOptionsSystemDlg::OnIdentifierChanged)
    ON_BN_CLICKED(VqsOptionsSystemDlg::IDC_RESET_REPORT_COUNT, &VqsOptionsSystemDlg::OnResetReportCountClicked)
    ON_BN_CLICKED(VqsOptionsSystemDlg::IDC_RESET_VERSION_COUNTS, &VqsOptionsSystemDlg::OnResetVersionCountsClicked)
END_MESSAGE_MAP()

VqsOptionsSystemDlg::VqsOptionsSystemDlg(VqsLockBag* bag, VqsModelNodeSystem* system, const PxObjectEdition& edition,
                                         CWnd* parent)
    : VqsDialog(IDD_SYSTEM_OPTIONS, parent),
      m_name(&m_connector, IDC_NAME, m_bLongNames ? kVqsLongNameLength : kVqsSystemNameLength,
             m_bLongNames ? 0 : kValidatorID),
      m_shortName(&m_connector, IDC_SHORT_NAME, kVqsSystemNameLength, kValidatorID),
      m_description(&m_connector, IDC_DESCRIPTION, kDescriptionLength, 0),
      m_identifier(&m_connector, IDC_RUNTIME_VERSION_ID, kIdentifierLength, 0),
      m_resetVersionCounts(&m_connector, IDC_RESET_VERSION_COUNTS),
      m_resetReportCount(&m_connector, IDC_RESET_REPORT_COUNT), m_pSystemNode(system), m_pBag(bag),
      m_edition(edition), m_session(this, &m_okButton, IDS_CANNOT_ACCESS_SYSTEM, [this] { return LoadSystem(); })
{
}

void VqsOptionsSystemDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    // m_okButton was already handed to m_session in the constructor; this binds it to the dialog's
    // OK control.
    DDX_Control(pDX, IDOK, m_okButton);
}

// The identifier is shown with shift marks around its double-byte runs, within the field's
// own length.
BOOL VqsOptionsSystemDlg::LoadSystem()
{
    const PxVQSystemPtr system = m_pSystemNode->GetSystem();
    // The identifier as stored is kept so that Save can hand both it and the new one to the
    // transaction.
    m_strLoadedIdentifier = system->GetRuntimeVersionIdentifier();
    if (m_bLongNames) {
        m_name.SetValue(system->GetLongName());
        m_shortName.SetValue(system->GetName());
    } else {
        m_name.SetValue(system->GetName());
        // Without long names the hidden short-name field stays empty.
        m_shortName.SetValue("");
    }
    m_description.SetValue(system->GetDescription());
    m_resetReportCount.SetCheck(system->GetResetReportCount());
    m_resetVersionCounts.SetCheck(system->GetResetVersionNumber());
    // Only an identifier with double-byte characters is shown marked; any other identifier is
    // shown exactly as stored.
    if (m_identifier.ContainsKanji(m_strLoadedIdentifier))
        m_identifier.SetValue(VqsWithShiftMarks(m_identifier, m_strLoadedIdentifier, kIdentifierLength));
    else
        m_identifier.SetValue(m_strLoadedIdentifier);
    // Moves the values set on the binders into the controls; LoadSystem itself always returns
    // TRUE.
    UpdateData(FALSE);
    return TRUE;
}

BOOL VqsOptionsSystemDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // The field is hidden before the first load fills it.
    if (!m_bLongNames)
        m_shortName.Show(FALSE);
    // The node and edition are recorded before the first load, and that load runs LoadSystem with
    // IDS_CANNOT_ACCESS_SYSTEM as the text for a failure.
    m_session.Record(m_pSystemNode, m_edition);
    m_session.LoadOpened(*m_pBag, IDS_CANNOT_ACCESS_SYSTEM, [this] { return LoadSystem(); });
    return TRUE;
}

BOOL VqsOptionsSystemDlg::AreNamesFree(const CString& name, const CString& shortName, VqsLockBag& bag)
{
    VqsModelNodeEnterprise* root = m_pSystemNode->GetRoot();
    {
        // The lock is asked for under a scope on the session link that ends before the systems are
        // read; if the lock is refused, FALSE is returned at once.
        VqsLockScope scope(VqsSessionLink());
        if (!bag.LockNode(root))
            return FALSE;
    }
    try {
        // The root and its systems are read again, so the check sees names that were taken after
        // the dialog opened.
        root->Refresh();
        root->LoadSystems(VqsLoadReread);
        PxTypedList<PxVQSystemPtr> systems;
        root->GetPresentSystems(systems);
        const PxVQSystemPtr self = m_pSystemNode->GetSystem();
        for (POSITION pos = systems.GetHeadPosition(); pos;) {
            const PxVQSystemPtr other = systems.GetNext(pos);
            // The edited system is recognised by its oid, so its own current names never count as
            // a clash.
            if (other->IsSameOid(self))
                continue;
            int conflict = 0;
            // With long names the short name is compared first, so a system that clashes on both
            // names puts focus on IDC_SHORT_NAME. Without long names only the name is compared,
            // against each other system's name.
            if (m_bLongNames && VqsSameName(other->GetName(), shortName))
                conflict = IDC_SHORT_NAME;
            else if (VqsSameName(m_bLongNames ? other->GetLongName() : other->GetName(), name))
                conflict = IDC_NAME;
            if (conflict) {
                // The enterprise lock is given up before focus moves and the box shows.
                bag.Release();
                GotoDlgCtrl(GetDlgItem(conflict));
                VqsErrorBoxId(IDS_NAME_NOT_UNIQUE);
                return FALSE;
            }
        }
    } catch (const VqReportableException& error) {
        // A repository failure while reading also gives up the lock and keeps the dialog open.
        bag.Release();
        ShowErrorById(IDS_CANNOT_ACCESS_SYSTEM, error);
        return FALSE;
    }
    return TRUE;
}

// The identifier is stored, and compared with the loaded one, without shift marks, whether
// the user edited it or not.
BOOL VqsOptionsSystemDlg::Save(const CString& name, const CString& shortName)
{
    const CString identifier = VqsWithoutShiftMarks(m_identifier.GetValue());
    {
        // The transaction's scope ends at the closing brace, before VqsEditWritten checks the
        // node.
        VqsTransactionSystem transaction(m_pSystemNode->GetSystem());
        transaction.SetSystemSpec(name, shortName, m_description.GetValue(), identifier, m_strLoadedIdentifier,
                                  m_resetReportCount.IsChecked(), m_resetVersionCounts.IsChecked());
    }
    return VqsEditWritten(m_pSystemNode);
}

void VqsOptionsSystemDlg::OnOK()
{
    // Strict control holds for the whole of OnOK.
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    // An edit with nothing to save closes the dialog as cancelled, without taking any lock.
    if (m_session.HasNothingToSave()) {
        OnCancel();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    CString name;
    CString shortName;
    // On a refused name, VqsTakeNames has already told the user; the dialog stays open.
    if (!VqsTakeNames(this, m_bLongNames, m_name, IDC_NAME, m_shortName, kVqsSystemNameLength, name, shortName))
        return;
    VqsLockBag enterprise(VqsWriteLock);
    // The enterprise is write-locked under the session link; the session runs this lock and gets a
    // way to release it again.
    const auto lockEnterprise = [&] {
        VqsLockScope scope(VqsSessionLink());
        return enterprise.LockNode(m_pSystemNode->GetRoot());
    };
    // If either the lock or the name check fails, the session's locks are released and the dialog
    // stays open.
    if (!m_session.LockForWriteAfter(lockEnterprise, [&] { enterprise.Release(); }) || !AreNamesFree(name, shortName, enterprise)) {
        m_session.Release();
        return;
    }
    const BOOL saved = Save(name, shortName);
    // The session is released whether or not the save succeeded; only a save that succeeded closes
    // the dialog.
    m_session.Release();
    if (saved)
        CDialog::OnOK();
}
