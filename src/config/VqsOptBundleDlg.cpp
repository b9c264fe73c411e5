/*
 * Two dialogs edit a business segment's bundles through a shared base class. The base class binds
 * the name, description, view and interface generator choices, class fields and a checklist of
 * languages; it also enables controls by rule and validates entries before OK. The creation dialog
 * takes a write lock on the segment's link node only at OK, rereads the bundles, checks that the
 * name is unique and creates the bundle in a transaction. The edit dialog locks on the first
 * change. It widens the locks to the link for a rename and to element links when "contains all" is
 * newly checked. At OK it raises its holds to write locks or relocks from the link down. It then
 * compares editions, locks the option sets that name a renamed bundle, and saves in one
 * transaction.
 */
#include "config/VqsOptBundleDlg.h"

#include "config/VqsConfigNames.h"
#include "config/VqsEditSession.h"
#include "model/VqsBundleIspecs.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsTransactionBundle.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQOptions.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

#include <algorithm>

namespace {

// Dialog template and string-table identifiers, passed to the dialog base, Refuse, the message
// boxes and ShowErrorById.
constexpr UINT IDD_BUNDLE_OPTIONS = 831;
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_ENTER_CORRECT_NAME = 61465;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;
constexpr UINT IDS_ADD_TARGET_DELETED = 61755;
constexpr UINT IDS_CANNOT_CREATE_BUNDLE = 61883;
constexpr UINT IDS_CANNOT_ACCESS_BUNDLES = 61889;
constexpr UINT IDS_CHECK_AN_ENTRY = 61891;
constexpr UINT IDS_CANNOT_COLLECT_BUNDLES = 61892;
// Maximum lengths handed to the string binders; the validator kinds that follow are passed through
// unchanged.
constexpr int kNameLength = 30;
constexpr int kDescriptionLength = 30;
constexpr int kClassLength = 120;
constexpr int kValidatorJavaVariableNoCase = 7;
constexpr int kValidatorJavaEmbeddedNoCase = 8;
// Radio index of the second button in each generator pair, the user-defined choice; LoadBundle
// stores 1 for a bundle with a user-defined class.
constexpr int kUserDefined = 1;

// Trims the binder's stored value on both sides; the control only shows the result once
// CheckEntries transfers the values back with UpdateData(FALSE).
void Trim(VqsOptCtrlString& binder)
{
    binder.TrimLeftValue();
    binder.TrimRightValue();
}

} // namespace

// Compares each comma-closed entry of the list exactly with name. For "A,B," and "B", the first
// comma is at 1 and "A" fails; start becomes 2, the next comma is at 3, Mid(2,1) gives "B" and the
// result is TRUE.
BOOL VqsBundleListNames(const CString& bundles, const CString& name)
{
    int start = 0;
    for (int comma = bundles.Find(',', start); comma >= 0; comma = bundles.Find(',', start)) {
        if (bundles.Mid(start, comma - start) == name)
            return TRUE;
        start = comma + 1;
    }
    return FALSE;
}

// Every binder registers with m_connector under its control id, which is what SetReadOnly and
// MakeStrict later act on as a group.
VqsBundleDlgBase::VqsBundleDlgBase(CWnd* parent)
    : VqsDialog(IDD_BUNDLE_OPTIONS, parent),
      m_name(&m_connector, IDC_NAME, kNameLength, kValidatorJavaVariableNoCase),
      m_description(&m_connector, IDC_DESCRIPTION, kDescriptionLength, 0),
      m_containsAll(&m_connector, IDC_CONTAINS_ALL), m_gettersSetters(&m_connector, IDC_GETTERS_SETTERS),
      m_generateViews(&m_connector, IDC_GENERATE_VIEWS),
      m_viewGenerator(&m_connector, IDC_VIEW_DEFAULT, IDC_VIEW_USER_DEFINED),
      m_viewClass(&m_connector, IDC_VIEW_CLASS, kClassLength, kValidatorJavaEmbeddedNoCase),
      m_generateInterface(&m_connector, IDC_GENERATE_INTERFACE),
      m_interfaceGenerator(&m_connector, IDC_INTERFACE_DEFAULT, IDC_INTERFACE_USER_DEFINED),
      m_interfaceClass(&m_connector, IDC_INTERFACE_CLASS, kClassLength, kValidatorJavaEmbeddedNoCase)
{
}

void VqsBundleDlgBase::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    // The language checklist is bound as a control, not through the connector, so its checks are
    // read and set row by row.
    DDX_Control(pDX, IDC_LANGUAGES, m_languages);
}

// Adds one row for each non-empty language of the link's slots 1 to VqsLanguageSlotCount. m_slots
// maps a row to its zero-based slot: if only slots 1 and 3 have languages, the rows are 0 and 1
// and m_slots is {0, 2}. With no bundle given (creation), every row starts checked; otherwise each
// row follows the bundle's selection for its slot.
void VqsBundleDlgBase::FillLanguages(const PxVQBSSoftLinkPtr& link, const PxVQBundlePtr& selectedBy)
{
    m_languages.ResetContent();
    m_slots.clear();
    for (int slot = 1; slot <= VqsLanguageSlotCount; ++slot) {
        const CString language = link->GetLanguage(slot);
        if (language.IsEmpty())
            continue;
        const int row = m_languages.AddString(language);
        m_languages.SetCheck(row, selectedBy ? selectedBy->GetLanguageSelection(slot) != 0 : 1);
        m_slots.push_back(slot - 1);
    }
}

void VqsBundleDlgBase::ApplyViewRules()
{
    const BOOL generate = m_generateViews.IsChecked();
    EnableViewControls(generate);
    // The list is enabled only while views are generated and there is more than one language; a
    // single row keeps the check it was filled with.
    m_languages.EnableWindow(generate && m_languages.GetCount() > 1);
}

void VqsBundleDlgBase::EnableViewControls(BOOL enable)
{
    m_viewGenerator.Enable(enable);
    // The class field is editable only when the user-defined generator is chosen; choosing the
    // default disables the field but keeps its text.
    m_viewClass.Enable(enable && m_viewGenerator.GetCheckedIndex() == kUserDefined);
}

void VqsBundleDlgBase::ApplyInterfaceRules() { EnableInterfaceControls(m_generateInterface.IsChecked()); }

void VqsBundleDlgBase::EnableInterfaceControls(BOOL enable)
{
    m_interfaceGenerator.Enable(enable);
    m_interfaceClass.Enable(enable && m_interfaceGenerator.GetCheckedIndex() == kUserDefined);
}

void VqsBundleDlgBase::Refuse(UINT messageId, int controlId)
{
    // Focus moves to the offending control before the error box, so the user is placed on the
    // field to correct.
    GotoDlgCtrl(GetDlgItem(controlId));
    VqsErrorBoxId(messageId);
}

// Validates the form and fills flags, indexed by zero-based language slot, with 1 for each checked
// row. It returns FALSE after showing a message with focus on the first failing field. requireName
// is TRUE from the edit dialog and FALSE from the creation dialog.
BOOL VqsBundleDlgBase::CheckEntries(BOOL requireName, int flags[VqsLanguageSlotCount])
{
    Trim(m_name);
    Trim(m_viewClass);
    Trim(m_interfaceClass);
    // Writes the trimmed values back so the controls show exactly what the later checks and the
    // save will use.
    UpdateData(FALSE);
    if (requireName && m_name.GetValue().IsEmpty()) {
        Refuse(IDS_ENTER_CORRECT_NAME, IDC_NAME);
        return FALSE;
    }
    BOOL anyChecked = FALSE;
    // All slots are cleared first, so slots that have no row because their language is empty
    // always stay 0.
    for (int slot = 0; slot < VqsLanguageSlotCount; ++slot)
        flags[slot] = 0;
    // Bounded by both the list and m_slots, so a row is never mapped past the slots recorded by
    // FillLanguages.
    for (int row = 0; row < m_languages.GetCount() && row < static_cast<int>(m_slots.size()); ++row) {
        if (m_languages.GetCheck(row)) {
            flags[m_slots[static_cast<std::size_t>(row)]] = 1;
            anyChecked = TRUE;
        }
    }
    // A checked language and a user-defined view class are required only while views are
    // generated; the interface class is checked on the same terms below.
    if (m_generateViews.IsChecked()) {
        if (!anyChecked) {
            Refuse(IDS_CHECK_AN_ENTRY, IDC_LANGUAGES);
            return FALSE;
        }
        if (m_viewGenerator.GetCheckedIndex() == kUserDefined && m_viewClass.GetValue().IsEmpty()) {
            Refuse(IDS_ENTER_CORRECT_NAME, IDC_VIEW_CLASS);
            return FALSE;
        }
    }
    if (m_generateInterface.IsChecked() && m_interfaceGenerator.GetCheckedIndex() == kUserDefined &&
        m_interfaceClass.GetValue().IsEmpty()) {
        Refuse(IDS_ENTER_CORRECT_NAME, IDC_INTERFACE_CLASS);
        return FALSE;
    }
    return TRUE;
}

// Walks every bundle node under link and skips nodes without a present bundle, as well as self,
// matched by object id. Names are compared with VqsSameName. When a match is found, the error is
// already shown with focus on the name field, so callers only return. Exceptions from reading the
// nodes reach the callers, which catch VqReportableException.
BOOL VqsBundleDlgBase::IsNameTaken(VqsModelNodeBSLink* link, const PxVQBundlePtr& self, const CString& name)
{
    CObList nodes;
    link->GetBundleNodes(nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        const PxVQBundlePtr other = static_cast<VqsModelNodeBundle*>(nodes.GetNext(pos))->GetBundle();
        if (!other || !other->ObjectPresent() || (self && other->IsSameOid(self)))
            continue;
        if (VqsSameName(other->GetName(), name)) {
            Refuse(IDS_NAME_NOT_UNIQUE, IDC_NAME);
            return TRUE;
        }
    }
    return FALSE;
}

// In the creation dialog, every view-side button, the generate-views checkbox included, goes to
// one handler, and every interface-side button goes to the other.
BEGIN_MESSAGE_MAP(VqsOptBundleDlg, VqsBundleDlgBase)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_VIEW_DEFAULT, &VqsOptBundleDlg::OnViewGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_VIEW_USER_DEFINED, &VqsOptBundleDlg::OnViewGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_GENERATE_VIEWS, &VqsOptBundleDlg::OnViewGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_INTERFACE_DEFAULT, &VqsOptBundleDlg::OnInterfaceGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_INTERFACE_USER_DEFINED, &VqsOptBundleDlg::OnInterfaceGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_GENERATE_INTERFACE, &VqsOptBundleDlg::OnInterfaceGeneratorClicked)
END_MESSAGE_MAP()

VqsOptBundleDlg::VqsOptBundleDlg(VqsModelNodeBSLink* link, CWnd* parent) : VqsBundleDlgBase(parent), m_pLinkNode(link)
{
}

// Sets the creation defaults: views and getters/setters start checked. The checks are set between
// a transfer to the controls and one back, so the view rules below see views as generated. With no
// bundle, FillLanguages checks every language.
BOOL VqsOptBundleDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    UpdateData(FALSE);
    m_generateViews.SetCheck(TRUE);
    m_gettersSetters.SetCheck(TRUE);
    UpdateData(TRUE);
    FillLanguages(m_pLinkNode->GetBSSoftLink(), PxVQBundlePtr());
    ApplyViewRules();
    ApplyInterfaceRules();
    return TRUE;
}

// The bundle's node is made, and the bundle handed to the opener, only once the creation is
// committed; a failure keeps the dialog open with what the user entered.
void VqsOptBundleDlg::OnOK()
{
    // The strict-control object lives until OnOK returns, on every path.
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    int flags[VqsLanguageSlotCount];
    if (!UpdateData(TRUE) || !CheckEntries(FALSE, flags))
        return;
    const CString name = m_name.GetValue();
    // A local write-lock bag: the link node is locked inside the session-link scope, which closes
    // before any reading. A refused lock returns with the dialog still open.
    VqsLockBag bag(VqsWriteLock);
    {
        VqsLockScope scope(VqsSessionLink());
        if (!bag.LockNode(m_pLinkNode))
            return;
    }
    // If the link was deleted meanwhile, the dialog is closed, because there is nothing left to
    // add the bundle to.
    if (bag.ReportDeleted(IDS_ADD_TARGET_DELETED, m_pLinkNode)) {
        OnCancel();
        return;
    }
    try {
        // The link and its bundles are reread under the write lock, so the uniqueness check also
        // sees bundles other users committed. A failed read releases the lock and keeps the user's
        // entries.
        m_pLinkNode->Refresh();
        m_pLinkNode->LoadBundles(VqsLoadReread);
    } catch (const VqReportableException& error) {
        bag.Release();
        ShowErrorById(IDS_CANNOT_CREATE_BUNDLE, error);
        return;
    }
    try {
        // A null self makes every present bundle count against the new name.
        if (IsNameTaken(m_pLinkNode, PxVQBundlePtr(), name)) {
            bag.Release();
            return;
        }
    } catch (const VqReportableException& error) {
        bag.Release();
        ShowErrorById(IDS_CANNOT_COLLECT_BUNDLES, error);
        return;
    }
    PxVQBundlePtr bundle;
    {
        // The transaction object ends at the closing brace, before VqsCreationWritten judges the
        // result from the link node and from whether a bundle came back.
        CWaitCursor wait;
        VqsTransactionBSSoftLink transaction(m_pLinkNode->GetBSSoftLink());
        bundle = transaction.CreateBundle(
            name, m_description.GetValue(), m_viewClass.GetValue(), m_containsAll.IsChecked(),
            m_generateViews.IsChecked(), m_viewGenerator.GetCheckedIndex(), flags, m_gettersSetters.IsChecked(),
            m_interfaceClass.GetValue(), m_generateInterface.IsChecked(), m_interfaceGenerator.GetCheckedIndex());
    }
    if (!VqsCreationWritten(m_pLinkNode, bundle != nullptr))
        return;
    // The new bundle is kept for the opener, and its node is found or created under the link only
    // after the creation is confirmed.
    m_pBundle = bundle;
    m_pLinkNode->FindOrCreateBundleNode(bundle, true);
    // CDialog::OnOK ends the dialog with IDOK.
    CDialog::OnOK();
}

// In the edit dialog every control has a handler, so each change can take its locks as it happens;
// the two generate checkboxes have handlers of their own, apart from their generator radio
// buttons.
BEGIN_MESSAGE_MAP(VqsOptBundleEditDlg, VqsBundleDlgBase)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_VIEW_DEFAULT, &VqsOptBundleEditDlg::OnViewGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_VIEW_USER_DEFINED, &VqsOptBundleEditDlg::OnViewGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_GENERATE_VIEWS, &VqsOptBundleEditDlg::OnGenerateViewsClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_CONTAINS_ALL, &VqsOptBundleEditDlg::OnContainsAllClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_GETTERS_SETTERS, &VqsOptBundleEditDlg::OnGettersSettersClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_INTERFACE_DEFAULT, &VqsOptBundleEditDlg::OnInterfaceGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_INTERFACE_USER_DEFINED, &VqsOptBundleEditDlg::OnInterfaceGeneratorClicked)
    ON_BN_CLICKED(VqsBundleDlgBase::IDC_GENERATE_INTERFACE, &VqsOptBundleEditDlg::OnGenerateInterfaceClicked)
    ON_EN_CHANGE(VqsBundleDlgBase::IDC_NAME, &VqsOptBundleEditDlg::OnNameChanged)
    ON_EN_CHANGE(VqsBundleDlgBase::IDC_DESCRIPTION, &VqsOptBundleEditDlg::OnDescriptionChanged)
    ON_EN_CHANGE(VqsBundleDlgBase::IDC_VIEW_CLASS, &VqsOptBundleEditDlg::OnViewClassChanged)
    ON_EN_CHANGE(VqsBundleDlgBase::IDC_INTERFACE_CLASS, &VqsOptBundleEditDlg::OnInterfaceClassChanged)
    ON_CONTROL(CLBN_CHKCHANGE, VqsBundleDlgBase::IDC_LANGUAGES, &VqsOptBundleEditDlg::OnLanguageChecked)
END_MESSAGE_MAP()

VqsOptBundleEditDlg::VqsOptBundleEditDlg(VqsLockBag* bag, VqsModelNodeBundle* bundle, const PxObjectEdition& edition,
                                         CWnd* parent)
    : VqsBundleDlgBase(parent), m_pBundle(bundle->GetBundle()), m_pBundleNode(bundle),
      m_pConfigNode(bundle->GetBSLinkNode()->GetConfigNode()), m_pLink(bundle->GetBSLinkNode()->GetBSSoftLink()),
      m_pBag(bag), m_edition(edition)
{
}

void VqsOptBundleEditDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsBundleDlgBase::DoDataExchange(pDX);
    // The OK button is bound so that it can be disabled once the bundle is found deleted.
    DDX_Control(pDX, IDOK, m_okButton);
}

// Returns a snapshot of every row's check, in row order; OnLanguageChecked restores from it when a
// check is refused.
std::vector<int> VqsOptBundleEditDlg::LanguageChecks() const
{
    std::vector<int> checks;
    for (int row = 0; row < m_languages.GetCount(); ++row)
        checks.push_back(m_languages.GetCheck(row));
    return checks;
}

// Fills the fields from m_pBundle. Radio indexes and text go to the controls first, then the
// checkboxes are set and read back, and then the language rows and their snapshot are made. The
// interface controls follow the segment: when it disallows big buffers, they are all disabled;
// when it allows them, the normal rules apply; when no segment is found, they are left as they
// are. A read-only config also makes every bound control and the language list read-only. The
// method always returns TRUE.
BOOL VqsOptBundleEditDlg::LoadBundle()
{
    m_name.SetValue(m_pBundle->GetName());
    m_description.SetValue(m_pBundle->GetDescription());
    m_viewClass.SetValue(m_pBundle->GetJavaClass());
    m_interfaceClass.SetValue(m_pBundle->GetJavaClassCGLG());
    m_viewGenerator.m_nValue = m_pBundle->GetUserDefinedClass() ? 1 : 0;
    m_interfaceGenerator.m_nValue = m_pBundle->GetUserDefinedCGLGClass() ? 1 : 0;
    UpdateData(FALSE);
    m_containsAll.SetCheck(m_pBundle->GetContainsAllIspecs());
    m_generateViews.SetCheck(m_pBundle->GetGenerateViews());
    m_generateInterface.SetCheck(m_pBundle->GetGenerateCGLGinterface());
    m_gettersSetters.SetCheck(m_pBundle->GetGettersAndSetters());
    UpdateData(TRUE);
    FillLanguages(m_pBundle->GetBSSoftLink(), m_pBundle);
    m_checks = LanguageChecks();
    ApplyViewRules();
    // With no application or no enterprise, the segment stays null and the interface rules are not
    // touched here.
    const VqsSysApp* app = VqsGetApp();
    const PxLSEBusinessSegmentPtr segment = app && app->GetLSEEnterprise()
                                                ? app->GetLSEEnterprise()->GetBusinessSegment(m_pLink->GetName())
                                                : PxLSEBusinessSegmentPtr();
    if (segment) {
        if (!segment->GetAllowBigBuffers()) {
            m_generateInterface.Enable(FALSE);
            EnableInterfaceControls(FALSE);
        } else {
            ApplyInterfaceRules();
        }
    }
    if (m_bReadOnly) {
        m_connector.SetReadOnly();
        m_languages.EnableWindow(FALSE);
    }
    return TRUE;
}

BOOL VqsOptBundleEditDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // m_edit starts with the bundle node alone; RestartEdit repeats this same pairing whenever the
    // edit's locks are dropped.
    m_edit.LockNode(m_pBundleNode);
    // The loader reads the config first: a config of kind PxVQOldConfig opens the dialog
    // read-only. The second callback reports a bundle that was deleted.
    VqsLoadOpened(
        this, *m_pBag, IDS_CANNOT_ACCESS_BUNDLES,
        [this] {
            m_pConfig = m_pConfigNode->GetConfig();
            m_bReadOnly = m_pConfig && m_pConfig->_IsKindOf("PxVQOldConfig");
            return LoadBundle();
        },
        [this] { return m_edit.ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode); });
    return TRUE;
}

// Run after the locks are taken. A deleted bundle sets m_bDeleted and disables OK. When the
// bundle's edition is no longer the latest, the user is told, and the node is refreshed and the
// fields reloaded, so they match what is now locked. The new edition is recorded. A failed reread
// closes the dialog with IDCANCEL.
BOOL VqsOptBundleEditDlg::CheckEditionAndReload()
{
    if (m_edit.ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode)) {
        m_bDeleted = TRUE;
        m_okButton.EnableWindow(FALSE);
        return FALSE;
    }
    if (m_edition.IsLatestEdition())
        return TRUE;
    VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    try {
        m_pBundleNode->Refresh();
        LoadBundle();
        m_edition = m_pBundle->GetObjectEdition();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_BUNDLES, error);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

// Locks lazily: a deleted bundle refuses, and once locked the method returns TRUE without checking
// again. The future-update lock is taken inside the session-link scope, and the edition is
// compared only after the lock has been granted.
BOOL VqsOptBundleEditDlg::LockForUpdate()
{
    if (m_bDeleted)
        return FALSE;
    if (m_bLocked)
        return TRUE;
    {
        VqsLockScope scope(VqsSessionLink());
        if (!m_edit.LockObjects(VqsFutureUpdateLock))
            return FALSE;
    }
    m_bLocked = TRUE;
    return CheckEditionAndReload();
}

// The common path for a change. A value that is unchanged, or a read-only dialog, does nothing. A
// refused lock or a failed transfer reverts the control. The flags are saved before m_bModified is
// set, so a refused lockStep can restore them. An empty lockStep counts as success.
BOOL VqsOptBundleEditDlg::OnControlChanged(VqsOptCtrl& binder, const std::function<BOOL()>& lockStep)
{
    if (!binder.SaveStateAndCompare() || m_bReadOnly)
        return FALSE;
    if (!LockForUpdate() || !UpdateData(TRUE)) {
        binder.Revert();
        return FALSE;
    }
    const EditState before{m_bModified, m_bNameChanged, m_bContainsAllAdded};
    m_bModified = TRUE;
    if (!lockStep || lockStep())
        return TRUE;
    TakeBackChange(binder, before);
    return FALSE;
}

// The lock step gave back what the edit held before it waited: the edit now holds nothing and
// records the bundle alone, and the next change or OK locks what the user's other changes need.
void VqsOptBundleEditDlg::TakeBackChange(VqsOptCtrl& binder, const EditState& before)
{
    // The control goes back to its last accepted value before the flags are restored.
    binder.Revert();
    m_bModified = before.modified;
    m_bNameChanged = before.nameChanged;
    m_bContainsAllAdded = before.containsAllAdded;
    // Ispecs added by an earlier accepted "contains all" are kept; otherwise any the failed step
    // collected are dropped.
    if (!m_bContainsAllAdded) {
        m_addedIspecs.UnlockAll();
        m_ispecs.RemoveAll();
    }
    m_addedIspecs.ReleaseAll();
    RestartEdit();
}

// Drops every lock of the edit and keeps the bundle node alone. With both lock flags cleared, the
// next change or OK locks from scratch.
void VqsOptBundleEditDlg::RestartEdit()
{
    m_edit.UnlockAll();
    m_edit.LockNode(m_pBundleNode);
    m_bLocked = FALSE;
    m_bRenameLocked = FALSE;
}

// TRUE only when the edit is locked, and the link is held whenever NeedsLink requires it, and at
// least one element link is held when "contains all" was added. For example, "contains all" added
// while no Ispec had an element link node gives a hold count of 0 and so FALSE.
BOOL VqsOptBundleEditDlg::HoldsWhatOKWrites() const
{
    return m_bLocked && (m_bRenameLocked || !NeedsLink()) &&
           (!m_bContainsAllAdded || m_addedIspecs.GetHoldCount() > 0);
}

void VqsOptBundleEditDlg::OnViewGeneratorClicked()
{
    // The enable rules are applied only for an accepted change; a refused change has already
    // reverted the control.
    if (OnControlChanged(m_viewGenerator))
        ApplyViewRules();
}

void VqsOptBundleEditDlg::OnGenerateViewsClicked()
{
    if (OnControlChanged(m_generateViews))
        ApplyViewRules();
}

void VqsOptBundleEditDlg::OnInterfaceGeneratorClicked()
{
    if (OnControlChanged(m_interfaceGenerator))
        ApplyInterfaceRules();
}

void VqsOptBundleEditDlg::OnGenerateInterfaceClicked()
{
    if (OnControlChanged(m_generateInterface))
        ApplyInterfaceRules();
}

// A check the lock refuses is taken back, so that what shows is what OK would store.
void VqsOptBundleEditDlg::OnLanguageChecked()
{
    // A refused or read-only check puts every row back from m_checks, so the list again shows what
    // OK would store.
    if (m_bReadOnly || !LockForUpdate() || !UpdateData(TRUE)) {
        for (int row = 0; row < m_languages.GetCount() && row < static_cast<int>(m_checks.size()); ++row)
            m_languages.SetCheck(row, m_checks[static_cast<std::size_t>(row)]);
        return;
    }
    // The accepted state becomes the new snapshot to restore to.
    m_checks = LanguageChecks();
    m_bModified = TRUE;
}

// Called only when the link is no longer needed by a rename or by an added "contains all". It
// takes the link node out of m_edit and clears m_bRenameLocked, so a later rename or OK takes the
// link again.
void VqsOptBundleEditDlg::GiveBackLinkLock()
{
    VqsModelNodeBSLink* link = m_pBundleNode->GetBSLinkNode();
    VqsLockBag released(VqsNoLock);
    released.TakeOverNode(link, m_edit);
    m_bRenameLocked = FALSE;
}

void VqsOptBundleEditDlg::OnNameChanged()
{
    // The typed text is trimmed before it is compared exactly with the stored name. A different
    // name locks for a rename; typing the old name back clears the rename and gives back the link
    // unless "contains all" still needs it.
    OnControlChanged(m_name, [this] {
        CString typed = m_name.GetValue();
        typed.TrimLeft();
        typed.TrimRight();
        if (typed != m_pBundle->GetName()) {
            m_bNameChanged = TRUE;
            return LockForRename();
        }
        if (m_bNameChanged) {
            m_bNameChanged = FALSE;
            if (!m_bContainsAllAdded && m_bRenameLocked)
                GiveBackLinkLock();
        }
        return TRUE;
    });
}

// The locks are taken anew with the segment's link, which every writer of the segment's options
// holds: the generate sets a rename rewrites are gathered by OK under its write lock, whatever
// the edit held or gave back before. What another user committed meanwhile shows as at the
// first change.
BOOL VqsOptBundleEditDlg::LockForRename()
{
    // Nothing to lock when the dialog is read-only or deleted, or when the link is already held;
    // these cases report success.
    if (m_bReadOnly || m_bDeleted || m_bRenameLocked)
        return TRUE;
    // The held locks are dropped so that the link can be locked ahead of the bundle, which ranks
    // after it.
    m_edit.UnlockAll();
    m_bLocked = FALSE;
    m_edit.LockNode(m_pBundleNode->GetBSLinkNode());
    m_edit.LockNode(m_pBundleNode);
    {
        VqsLockScope scope(VqsSessionLink());
        // A refused lock leaves m_bLocked cleared, so the next change locks again.
        if (!m_edit.LockObjects(VqsFutureUpdateLock))
            return FALSE;
    }
    return RenameLocked();
}

// Either node deleted while unlocked closes the dialog. Otherwise the edit counts as locked with
// the link, and the edition check reloads anything that changed.
BOOL VqsOptBundleEditDlg::RenameLocked()
{
    VqsModelNodeBSLink* link = m_pBundleNode->GetBSLinkNode();
    for (VqsModelNode* node : {static_cast<VqsModelNode*>(link), static_cast<VqsModelNode*>(m_pBundleNode)}) {
        if (m_edit.ReportDeleted(IDS_ADD_TARGET_DELETED, node)) {
            OnCancel();
            return FALSE;
        }
    }
    m_bLocked = TRUE;
    m_bRenameLocked = TRUE;
    return CheckEditionAndReload();
}

// The element links rank between the segment's link and the bundle: the edit's locks are given
// back and the segment's link alone is taken again, under which the Ispecs are collected and
// their element links locked; the edit's locks follow, and what another user committed while
// they were given back shows as at the first change. A lock refused or given up leaves the
// edit holding nothing, for the next change to lock again.
BOOL VqsOptBundleEditDlg::LockAddedIspecs()
{
    VqsModelNodeBSLink* linkNode = m_pBundleNode->GetBSLinkNode();
    // A local bag for the link alone, separate from m_edit, which is released before the link is
    // locked.
    VqsLockBag link(VqsFutureUpdateLock);
    m_edit.Release();
    m_bLocked = FALSE;
    m_bRenameLocked = FALSE;
    {
        VqsLockScope scope(VqsSessionLink());
        if (!link.LockNode(linkNode))
            return FALSE;
    }
    if (link.ReportDeleted(IDS_ADD_TARGET_DELETED, linkNode)) {
        OnCancel();
        return FALSE;
    }
    // A failed collection leaves the box clear: a bundle saved as holding every Ispec with
    // only some of them added would store what the user never saw.
    try {
        // Fills m_ispecs from the segment's link while only the link is held.
        VqsCollectBundleIspecs(m_pLink, m_ispecs);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_BUNDLES, error);
        return FALSE;
    }
    VqsModel* model = m_pBundleNode->GetModel();
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& ispecs = m_ispecs;
    for (POSITION pos = ispecs.GetHeadPosition(); pos;) {
        // Only Ispecs whose element link node is found in the model are locked; the others stay in
        // m_ispecs without a hold.
        if (VqsModelNode* node = model->FindElementLinkNode(ispecs.GetNext(pos)))
            m_addedIspecs.LockNode(node);
    }
    {
        VqsLockScope scope(VqsSessionLink());
        // The element links are locked before the bundle's edit, following the rank order from the
        // link down.
        if (!m_addedIspecs.LockObjects(VqsFutureUpdateLock) || !m_edit.LockObjects(VqsFutureUpdateLock))
            return FALSE;
    }
    return RenameLocked();
}

// Without their locks the Ispecs cannot be added: the box goes back to clear.
void VqsOptBundleEditDlg::OnContainsAllClicked()
{
    OnControlChanged(m_containsAll, [this] {
        // A bundle that already holds every Ispec adds none, so no extra locks are needed.
        if (m_pBundle->GetContainsAllIspecs())
            return TRUE;
        // Unchecking drops the collected Ispecs and their holds, and gives back the link unless a
        // rename still needs it.
        if (!m_containsAll.IsChecked()) {
            m_addedIspecs.UnlockAll();
            m_ispecs.RemoveAll();
            m_bContainsAllAdded = FALSE;
            if (!m_bNameChanged && m_bRenameLocked)
                GiveBackLinkLock();
            return TRUE;
        }
        // The link and bundle are taken first, then the edit is relocked together with the element
        // links; either failure reverts the checkbox through TakeBackChange.
        if (!LockForRename() || !LockAddedIspecs())
            return FALSE;
        m_bContainsAllAdded = TRUE;
        return TRUE;
    });
}

// Raising the edit's holds would wait for the segment's link or an element link another user
// holds while holding the bundle ranked after them: where someone is in the way, or a change's
// lock was given back since, the holds go back and what OK writes is locked again in one call
// from the link down.
BOOL VqsOptBundleEditDlg::LockForWrite(VqsLockBag& relocked)
{
    return VqsRaiseOrRelock(
        [this] {
            // Without every lock OK needs, the raise is not tried at all.
            if (!HoldsWhatOKWrites())
                return -1;
            VqsLockScope scope(VqsSessionLink());
            // The element links are tried only after the edit's raise succeeded; otherwise the
            // edit's result is returned unchanged.
            const int raised = m_edit.TryLockObjects(VqsWriteLock);
            return raised > 0 ? m_addedIspecs.TryLockObjects(VqsWriteLock) : raised;
        },
        [&] { return RelockForWrite(relocked); }, [this] { GiveBackEdit(); });
}

// Releases both bags and clears m_bLocked; HoldsWhatOKWrites then reports FALSE until the next
// lock.
void VqsOptBundleEditDlg::GiveBackEdit()
{
    m_edit.ReleaseAll();
    m_addedIspecs.ReleaseAll();
    m_bLocked = FALSE;
}

BOOL VqsOptBundleEditDlg::RelockForWrite(VqsLockBag& relocked)
{
    try {
        // The editions are read before the holds are given back, so a commit by another user
        // during the gap shows as a stale edition.
        const std::vector<PxObjectEdition> read = HeldEditions();
        GiveBackEdit();
        GatherWrites(relocked);
        {
            VqsLockScope scope(VqsSessionLink());
            // Everything is locked in one call from the link down; a refusal returns with the edit
            // holding nothing.
            if (!relocked.LockObjects(VqsWriteLock))
                return FALSE;
        }
        return !GoneOrChangedSince(relocked, read);
    } catch (const VqReportableException& error) {
        GiveBackEdit();
        relocked.ReleaseAll();
        ShowErrorById(IDS_CANNOT_ACCESS_BUNDLES, error);
        return FALSE;
    }
}

void VqsOptBundleEditDlg::GatherWrites(VqsLockBag& bag)
{
    VqsModel* model = m_pBundleNode->GetModel();
    if (NeedsLink())
        bag.LockNode(m_pBundleNode->GetBSLinkNode());
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& ispecs = m_ispecs;
    for (POSITION pos = ispecs.GetHeadPosition(); pos;) {
        if (VqsModelNode* node = model->FindElementLinkNode(ispecs.GetNext(pos)))
            bag.LockNode(node);
    }
    bag.LockNode(m_pBundleNode);
}

// The bundle's edition is the one the fields show; the others were read under the edit's holds.
std::vector<PxObjectEdition> VqsOptBundleEditDlg::HeldEditions() const
{
    std::vector<PxObjectEdition> editions{m_edition};
    PxTypedList<PxVQObjectPtr> held;
    m_edit.CollectObjects(held);
    m_addedIspecs.CollectObjects(held);
    const CList<PxVQObjectPtr, const PxVQObjectPtr&>& objects = held;
    for (POSITION pos = objects.GetHeadPosition(); pos;) {
        const PxVQObjectPtr& object = objects.GetNext(pos);
        // The bundle is skipped here because its edition, m_edition, is already first in the list.
        if (!object->IsSameOid(m_pBundle))
            editions.push_back(object->GetObjectEdition());
    }
    return editions;
}

// Returns TRUE, with relocked released, in three cases. If the link is gone, the dialog closes. If
// the bundle is gone, OK is disabled and the dialog stays open. If any recorded edition is stale,
// the fields are reloaded. Otherwise it returns FALSE and the locks stay held for the save.
BOOL VqsOptBundleEditDlg::GoneOrChangedSince(VqsLockBag& relocked, const std::vector<PxObjectEdition>& read)
{
    if (NeedsLink() && relocked.ReportDeleted(IDS_ADD_TARGET_DELETED, m_pBundleNode->GetBSLinkNode())) {
        relocked.ReleaseAll();
        OnCancel();
        return TRUE;
    }
    if (relocked.ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode)) {
        relocked.ReleaseAll();
        m_bDeleted = TRUE;
        m_okButton.EnableWindow(FALSE);
        return TRUE;
    }
    const bool changed =
        std::any_of(read.begin(), read.end(), [](const PxObjectEdition& edition) { return !edition.IsLatestEdition(); });
    if (!changed)
        return FALSE;
    relocked.ReleaseAll();
    ReloadAfterOtherChange();
    return TRUE;
}

// The rename and the added Ispecs go with the fields the user changed.
void VqsOptBundleEditDlg::ReloadAfterOtherChange()
{
    // Every pending rename and added Ispec is discarded, and the edit restarts from the bundle
    // node alone.
    m_addedIspecs.UnlockAll();
    m_ispecs.RemoveAll();
    RestartEdit();
    m_bContainsAllAdded = FALSE;
    m_bNameChanged = FALSE;
    m_bModified = FALSE;
    VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    try {
        // The link is refreshed before the bundle; if the reread fails, the dialog ends with
        // IDCANCEL.
        m_pBundleNode->GetBSLinkNode()->Refresh();
        m_pBundleNode->Refresh();
        LoadBundle();
        m_edition = m_pBundle->GetObjectEdition();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_BUNDLES, error);
        EndDialog(IDCANCEL);
    }
}

// Read from the store: every option record of the segment's link, one per generate set, brings
// its "bundles to generate" afresh with the list.
void VqsOptBundleEditDlg::CollectRenamedOptionSets(PxTypedList<PxVQOptionSetPtr>& optionSets, CObList& nodes)
{
    // The output list is cleared, so each read starts from nothing.
    optionSets.RemoveAll();
    PxTypedList<PxOptionsPtr> records;
    m_pLink->GetAllOptions(records);
    // Sets are matched against the stored name, the one the records still list before the rename
    // is saved.
    const CString name = m_pBundle->GetName();
    VqsModel* model = m_pBundleNode->GetModel();
    const CList<PxOptionsPtr, const PxOptionsPtr&>& list = records;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxBSegOptionsPtr options(list.GetNext(pos));
        // Records that are not segment options, or whose list does not name the bundle, are
        // skipped.
        if (!options || !VqsBundleListNames(options->GetBundlestoGenerate(), name))
            continue;
        const PxVQOptionSetPtr optionSet = PxVQOptionsPtr(options)->GetOptionSet();
        if (!optionSet)
            continue;
        // The set's node and the record's node are each added only when the model has them; the
        // set itself is always returned for the save.
        if (VqsModelNode* node = model->FindOptionSetNode(optionSet))
            nodes.AddTail(node);
        if (VqsModelNode* node = model->FindOptionNode(options))
            nodes.AddTail(node);
        optionSets.AddTail(optionSet);
    }
}

// The sets and their records rank after everything else OK holds: they are locked in one call
// under its write locks, and read again under theirs until no set names the bundle that the
// call did not lock. A lock refused or given up, or a read that fails, leaves the edit holding
// nothing, for the next change or OK to lock again.
BOOL VqsOptBundleEditDlg::LockRenamedOptionSets(VqsLockBag& bag, PxTypedList<PxVQOptionSetPtr>& optionSets)
{
    try {
        // VqsLockGathered drives the collection and the locking; success keeps the locks for Save.
        if (VqsLockGathered(bag, [&](CObList& nodes) { CollectRenamedOptionSets(optionSets, nodes); }))
            return TRUE;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_BUNDLES, error);
    }
    // Both a refusal and a failed read end here and give back the edit's holds.
    GiveBackEdit();
    return FALSE;
}

BOOL VqsOptBundleEditDlg::Save(const CString& name, const int flags[VqsLanguageSlotCount],
                               const PxTypedList<PxVQOptionSetPtr>& renamed)
{
    PxVQBundlePtr bundle;
    {
        // The transaction ends at the closing brace; VqsTransaction::IsOk then reports whether it
        // committed.
        VqsTransactionBundle transaction(m_pBundle, m_pLink);
        bundle = transaction.SetBundleSpec(
            m_bNameChanged, name, m_description.GetValue(), m_viewClass.GetValue(), m_containsAll.IsChecked(),
            m_generateViews.IsChecked(), m_viewGenerator.GetCheckedIndex(), flags, m_ispecs, renamed,
            m_gettersSetters.IsChecked(), m_interfaceClass.GetValue(), m_generateInterface.IsChecked(),
            m_interfaceGenerator.GetCheckedIndex());
    }
    if (!VqsTransaction::IsOk()) {
        // After a failure the bundle node is reread and FALSE keeps the dialog open.
        VqsTransaction::RereadAfterFailure([this] { m_pBundleNode->Refresh(); });
        return FALSE;
    }
    // A null result keeps the current bundle pointer.
    if (bundle)
        m_pBundle = bundle;
    // Ispec data is reloaded only when Ispecs were added by this edit.
    if (!m_ispecs.IsEmpty())
        m_pBundleNode->LoadIspecBundleData(VqsLoadDropVanished);
    m_pBundleNode->NotifyChanged();
    return TRUE;
}

void VqsOptBundleEditDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!UpdateData(TRUE))
        return;
    // A deleted bundle, no change, or a read-only dialog leaves nothing to write, so the dialog is
    // closed.
    if (m_bDeleted || !m_bModified || m_bReadOnly) {
        OnCancel();
        return;
    }
    int flags[VqsLanguageSlotCount];
    if (!CheckEntries(TRUE, flags))
        return;
    const CString name = m_name.GetValue();
    VqsLockBag relocked = VqsLockBag::Gathering();
    // After this call the writes are held, either raised in m_edit and m_addedIspecs or relocked
    // in relocked.
    if (!LockForWrite(relocked))
        return;
    VqsModelNodeBSLink* link = m_pBundleNode->GetBSLinkNode();
    if (NeedsLink()) {
        // The link sits in relocked after a relock and in m_edit after a raise; the deletion check
        // asks the bag that holds it.
        VqsLockBag& linkHolder = relocked.Contains(link) ? relocked : m_edit;
        if (linkHolder.ReportDeleted(IDS_ADD_TARGET_DELETED, link)) {
            OnCancel();
            return;
        }
        try {
            // Under the write lock the link's bundles are reread, so the uniqueness check sees
            // other users' commits.
            link->Refresh();
            link->LoadBundles(VqsLoadReread);
        } catch (const VqReportableException& error) {
            m_edit.Release();
            m_addedIspecs.Release();
            ShowErrorById(IDS_CANNOT_CREATE_BUNDLE, error);
            return;
        }
    }
    try {
        // A cached load, for when the link was not reread above.
        link->LoadBundles(VqsLoadCached);
        if (IsNameTaken(link, m_pBundle, name))
            return;
    } catch (const VqReportableException& error) {
        m_edit.Release();
        m_addedIspecs.Release();
        ShowErrorById(IDS_CANNOT_COLLECT_BUNDLES, error);
        return;
    }
    VqsLockBag renamedSets(VqsWriteLock);
    PxTypedList<PxVQOptionSetPtr> renamed;
    // Option sets are locked only for a rename; a refusal has already given back the edit's holds.
    if (m_bNameChanged && !LockRenamedOptionSets(renamedSets, renamed))
        return;
    // Only a committed save ends the dialog; a failure keeps the user's entries.
    if (Save(name, flags, renamed))
        CDialog::OnOK();
}
