/*
 * Implements dialogs that list the objects beside a starting node and let the user pick one, plus
 * a dialog that picks a bundle and an option set for generation. OnInitDialog fills the list
 * through FillUnderReadLocks. That method read-locks the listed node, gets the siblings from the
 * subclass, locks them together and fills the combo; the locks end with the local bag. CloseWith
 * checks that the pick still has its shown name, refilling from reread data if not, then takes the
 * selection and checks the right to open. The generate-bundle dialog locks its configuration and
 * link and fills both combos from the lists the caller supplied.
 */
#include "config/VqsOpenPickers.h"

#include "config/VqsEditSession.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNode.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxVQConfig.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

#include <vector>

namespace {

// Dialog templates and message ids. kRightToOpen is the right that CloseWith asks the app for.
constexpr UINT IDD_OPEN_SYSTEM = 248;
constexpr UINT IDD_OPEN_REPORT_GROUP = 249;
constexpr UINT IDD_OPEN_GENSET = 263;
constexpr UINT IDD_OPEN_BUNDLE = 830;
constexpr UINT IDD_GENERATE_BUNDLE = 301;
constexpr UINT IDS_SECURITY_VIOLATION = 61667;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr int kRightToOpen = 2;

} // namespace

BEGIN_MESSAGE_MAP(VqsOpenPickerDlg, VqsDialog)
    ON_BN_CLICKED(VqsOpenPickerDlg::IDC_OPTIONS, &VqsOpenPickerDlg::OnOptions)
END_MESSAGE_MAP()

VqsOpenPickerDlg::VqsOpenPickerDlg(UINT templateId, VqsModelNode* start, CWnd* parent)
    : VqsDialog(templateId, parent), m_pStartNode(start)
{
}

// The listed node first, then its listed children in one lock call (their presence asked
// together), as the lock order ranks a parent before its children.
void VqsOpenPickerDlg::KeepPresent(CObList& nodes)
{
    // Presence is asked once for all the objects. The flags come back in list order, so `index`
    // walks both lists in step: nodes A, B, C with flags true, false, true leave A and C.
    std::vector<PxObjectPtr> objects;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        objects.push_back(static_cast<VqsModelNode*>(nodes.GetNext(pos))->GetObject());
    const std::vector<bool> present = PxObject::ArePresent(objects);
    CObList kept;
    std::size_t index = 0;
    for (POSITION pos = nodes.GetHeadPosition(); pos; ++index) {
        CObject* node = nodes.GetNext(pos);
        if (present[index])
            kept.AddTail(node);
    }
    // The list is rebuilt in place, so the caller's list object keeps the result.
    nodes.RemoveAll();
    nodes.AddTail(kept);
}

BOOL VqsOpenPickerDlg::FillUnderReadLocks()
{
    VqsLockBag bag(VqsReadLock);
    VqsLockScope scope(VqsSessionLink());
    VqsModelNode* listed = GetListedNode();
    // A missing node or a refused lock ends the fill, and OnInitDialog then cancels the dialog.
    if (!listed || !bag.LockNode(listed))
        return FALSE;
    try {
        CObList siblings;
        GetSiblings(listed, siblings);
        // Filled again after a pick went: what another user deleted meanwhile is not listed.
        if (m_nLoad != VqsLoadCached)
            KeepPresent(siblings);
        // Children are locked only after KeepPresent, so deleted ones are never locked.
        if (!bag.LockNodesTogether(siblings))
            return FALSE;
        if (!Fill(siblings))
            return FALSE;
        // Runs while the read locks are still held, so subclasses can read the newly selected
        // object.
        OnListFilled();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_FILL_LIST, error);
        return FALSE;
    }
    return TRUE;
}

BOOL VqsOpenPickerDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    m_options.SubclassDlgItem(IDC_OPTIONS, this);
    if (!FillUnderReadLocks()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

void VqsOpenPickerDlg::CloseWith(int buttonId)
{
    // The object picked is opened only while it still has the name the list shows; the list
    // was filled under read locks given back since.
    const auto fillAgain = [this] {
        // Switches to rereading for this and every later fill. A failed refill closes the dialog
        // as cancelled.
        m_nLoad = VqsLoadReread;
        if (!FillUnderReadLocks())
            EndDialog(IDCANCEL);
    };
    // When this returns false the dialog stays open; fillAgain is the refill action handed to it.
    if (!VqsPicksStillNamed({Picked()}, fillAgain))
        return;
    // An empty selection leaves the dialog open.
    if (!TakeSelection())
        return;
    VqsSysApp* app = VqsGetApp();
    // A missing app or a missing right closes the dialog as cancelled after the message, so the
    // caller opens nothing.
    if (!app || !app->HasRight(kRightToOpen)) {
        VqsMessageBoxId(IDS_SECURITY_VIOLATION);
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(buttonId);
}

VqsOpenSystemDlg::VqsOpenSystemDlg(VqsModelNode* start, CWnd* parent)
    : VqsOpenPicker(IDD_OPEN_SYSTEM, 1494, start, parent)
{
}

VqsModelNode* VqsOpenSystemDlg::GetListedNode() { return m_pStartNode->GetRoot(); }

void VqsOpenSystemDlg::GetSiblings(VqsModelNode* listed, CObList& out)
{
    // Systems are listed under the model's root, which is cast to the enterprise node.
    auto* root = static_cast<VqsModelNodeEnterprise*>(listed);
    root->LoadSystems(m_nLoad);
    root->GetSystemNodes(out);
}

VqsOpenGenSetDlg::VqsOpenGenSetDlg(VqsModelNode* start, CWnd* parent)
    : VqsOpenPicker(IDD_OPEN_GENSET, 1497, start, parent)
{
}

VqsModelNode* VqsOpenGenSetDlg::GetListedNode() { return m_pStartNode->GetParent(); }

void VqsOpenGenSetDlg::GetSiblings(VqsModelNode* listed, CObList& out)
{
    auto* config = static_cast<VqsModelNodeConfig*>(listed);
    config->LoadOptionSets(m_nLoad);
    config->GetOptionSetNodes(out);
}

VqsOpenRepGroupDlg::VqsOpenRepGroupDlg(VqsModelNode* start, CWnd* parent)
    : VqsOpenPicker(IDD_OPEN_REPORT_GROUP, 1496, start, parent)
{
}

VqsModelNode* VqsOpenRepGroupDlg::GetListedNode() { return m_pStartNode->GetParent(); }

void VqsOpenRepGroupDlg::GetSiblings(VqsModelNode* listed, CObList& out)
{
    auto* link = static_cast<VqsModelNodeBSLink*>(listed);
    link->LoadReportGroups(m_nLoad);
    link->GetReportGroupNodes(out);
}

BEGIN_MESSAGE_MAP(VqsOpenBundleDlg, VqsOpenBundlePicker)
    ON_BN_CLICKED(VqsOpenPickerDlg::IDC_ISPECS_IN_BUNDLE, &VqsOpenBundleDlg::OnIspecsInBundle)
    ON_CBN_SELCHANGE(1806, &VqsOpenBundleDlg::OnListFilled)
END_MESSAGE_MAP()

VqsOpenBundleDlg::VqsOpenBundleDlg(VqsModelNode* start, CWnd* parent)
    : VqsOpenPicker(IDD_OPEN_BUNDLE, 1806, start, parent)
{
}

BOOL VqsOpenBundleDlg::OnInitDialog()
{
    m_ispecs.SubclassDlgItem(IDC_ISPECS_IN_BUNDLE, this);
    return VqsOpenBundlePicker::OnInitDialog();
}

VqsModelNode* VqsOpenBundleDlg::GetListedNode() { return m_pStartNode->GetParent(); }

void VqsOpenBundleDlg::GetSiblings(VqsModelNode* listed, CObList& out)
{
    auto* link = static_cast<VqsModelNodeBSLink*>(listed);
    link->LoadBundles(m_nLoad);
    const PxVQConfigPtr config = link->GetConfigNode() ? link->GetConfigNode()->GetConfig() : PxVQConfigPtr();
    // Remembered for OnListFilled: a configuration of kind PxVQOldConfig never offers the Ispecs
    // button.
    m_bOldConfig = config && config->_IsKindOf("PxVQOldConfig");
    link->GetBundleNodes(out);
}

void VqsOpenBundleDlg::OnListFilled()
{
    BOOL offer = FALSE;
    if (!m_bOldConfig) {
        const PxVQBundlePtr bundle = m_combo.GetSelected();
        // Offered only for a selected bundle that does not contain every Ispec.
        offer = bundle && !bundle->GetContainsAllIspecs();
    }
    m_ispecs.EnableWindow(offer);
}

BEGIN_MESSAGE_MAP(VqsOpenGenerateBundleDlg, VqsDialog)
    ON_CBN_SELCHANGE(VqsOpenGenerateBundleDlg::IDC_BUNDLE, &VqsOpenGenerateBundleDlg::OnBundleChanged)
    ON_CBN_SELCHANGE(VqsOpenGenerateBundleDlg::IDC_OPTION_SET, &VqsOpenGenerateBundleDlg::OnOptionSetChanged)
END_MESSAGE_MAP()

VqsOpenGenerateBundleDlg::VqsOpenGenerateBundleDlg(VqsModelNodeConfig* config, VqsModelNodeBSLink* link,
                                                   CWnd* parent)
    : VqsDialog(IDD_GENERATE_BUNDLE, parent), m_pConfigNode(config), m_pLinkNode(link)
{
}

void VqsOpenGenerateBundleDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUNDLE, m_bundleBox);
    DDX_Control(pDX, IDC_OPTION_SET, m_optionSetBox);
}

BOOL VqsOpenGenerateBundleDlg::LockAndFill()
{
    VqsLockScope scope(VqsSessionLink());
    VqsLockBag bag(VqsReadLock);
    // The configuration is locked before the link. A refused lock or a deleted item returns FALSE,
    // and OnInitDialog then cancels.
    if (!bag.LockNode(m_pConfigNode) || !bag.LockNode(m_pLinkNode))
        return FALSE;
    if (bag.ReportDeleted(IDS_ITEM_DELETED, m_pConfigNode) || bag.ReportDeleted(IDS_ITEM_DELETED, m_pLinkNode))
        return FALSE;
    // Option sets are filled first; if that fill fails, the bundles are not filled.
    return m_optionSetBox.Fill(m_optionSets, m_pOptionSet) && m_bundleBox.Fill(m_bundles, m_pBundle);
}

BOOL VqsOpenGenerateBundleDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // The exchange runs DoDataExchange, which binds both combos before LockAndFill fills them.
    UpdateData(FALSE);
    if (!LockAndFill()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return TRUE;
}

void VqsOpenGenerateBundleDlg::OnOK()
{
    // The generation takes its own locks in the one order afterwards.
    if (!VqsPicksStillNamed({VqsSelectedPick(m_bundleBox), VqsSelectedPick(m_optionSetBox)}, [this] { FillAgain(); }))
        return;
    // Taken only after the name check passed, so the caller gets the objects the lists showed.
    m_pBundle = m_bundleBox.GetSelected();
    m_pOptionSet = m_optionSetBox.GetSelected();
    VqsDialog::OnOK();
}

namespace {

// The object of the list with the oid of `picked`, else its first.
template <class T>
T ListedOrFirst(PxTypedList<T>& listed, const T& picked)
{
    // If `picked` is null or its oid is not listed, the first element is returned; an empty list
    // gives a null T.
    for (POSITION pos = listed.GetHeadPosition(); pos;) {
        const T& each = listed.GetNext(pos);
        if (picked && each->IsSameOid(picked))
            return each;
    }
    return listed.IsEmpty() ? T() : listed.GetHead();
}

} // namespace

void VqsOpenGenerateBundleDlg::FillAgain()
{
    try {
        const PxVQCurConfigPtr config(m_pConfigNode->GetConfig());
        const PxVQBSSoftLinkPtr link = m_pLinkNode->GetBSSoftLink();
        // A null configuration or link returns with the lists and picks untouched.
        if (!config || !link)
            return;
        // Refreshed before listing, so objects removed or renamed meanwhile are reflected.
        config->Refresh();
        link->Refresh();
        m_optionSets.RemoveAll();
        config->GetListOfOptionSets(m_optionSets);
        m_bundles.RemoveAll();
        link->GetListOfBundles(m_bundles);
        // The current combo picks are matched by oid in the new lists, so a pick that still exists
        // stays preselected.
        m_pOptionSet = ListedOrFirst(m_optionSets, m_optionSetBox.GetSelected());
        m_pBundle = ListedOrFirst(m_bundles, m_bundleBox.GetSelected());
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_FILL_LIST, error);
        return;
    }
    // Refills both combos under fresh read locks, outside the try.
    LockAndFill();
}
