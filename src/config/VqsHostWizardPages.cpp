/*
 * Implements the target-host and host wizard pages and their five variants. The target-host page
 * picks a host type by radio button or an existing host from a combo, keeps pick and type in step,
 * and checks that the business segment allows the type; its traits decide whether hosts are read
 * once or reloaded through the enterprise node on each fill. The host page collects a new host's
 * name, address and port and remembers a port per host type. On Next it takes future-update locks
 * on the wizard's host bag and gives them back when the page shows again. Both pages finish
 * through LockAndFinish on the wizard's finish bag.
 */
#include "config/VqsHostWizardPages.h"

#include "config/VqsHostWizard.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsPickedName.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsPropertySheet.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"
#include "win/CPropertySheet.h"
#include "win/MbString.h"
#include "win/UiDriver.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT IDS_SPECIFY_NAME_AND_ADDRESS = 61461;
constexpr UINT IDS_NAME_NOT_UNIQUE_HOST = 61463;
constexpr UINT IDS_ENTER_CORRECT_NAME = 61465;
constexpr UINT IDS_CANNOT_ACCESS_HOSTS = 61549;
constexpr UINT IDS_CANNOT_COLLECT_HOSTS = 61618;
constexpr UINT IDS_TARGET_HOST_MISMATCH = 62001;
constexpr int kNameLength = 50;
constexpr int kAddressLength = 62;
constexpr int kPortDigits = 5;

// The host types of the radio indexes Windows, UNIX, QSR, OS Tarsk.
constexpr int kHostTypeOfIndex[] = {VQHostNT, VQHostUnix, VQHostQSR, VQHostTarsk};

// An unknown host type selects index 0, the Windows radio.
int RadioIndexOf(int hostType)
{
    for (int index = 0; index < 4; ++index) {
        if (kHostTypeOfIndex[index] == hostType)
            return index;
    }
    return 0;
}

// Whether the segment lets a generate set of the host type be generated.
int TargetsHostType(const PxLSEBusinessSegmentPtr& segment, int hostType)
{
    // Any other host type counts as not targeted.
    switch (hostType) {
    case VQHostNT:
        return segment->GetTargetHostNt();
    case VQHostQSR:
        return segment->GetTargetHostQsr();
    case VQHostTarsk:
        return segment->GetTargetHostOsTarsk();
    case VQHostUnix:
        return segment->GetTargetHostUnix();
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- target-host page

VqsTargetHostPage::VqsTargetHostPage(const VqsTargetHostPageTraits& traits)
    : VqsWizardPage(traits.dialogId, 0), m_traits(traits),
      m_hostTypeRadio(&m_connector, traits.windowsId, traits.unixId, traits.qsrId, traits.tarskId)
{
}

VqsTargetHostPage::~VqsTargetHostPage() = default;

void VqsTargetHostPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, m_traits.hostComboId, m_hostCombo);
}

int VqsTargetHostPage::HostTypeOfButton(UINT id) const
{
    const int ids[] = {m_traits.windowsId, m_traits.unixId, m_traits.qsrId, m_traits.tarskId};
    for (int index = 0; index < 4; ++index) {
        if (static_cast<UINT>(ids[index]) == id)
            return kHostTypeOfIndex[index];
    }
    // -1 marks an id that is none of the four radio buttons, so OnCmdMsg lets the command pass.
    return -1;
}

BOOL VqsTargetHostPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    // Handler queries and calls with extra data get only the base's answer.
    if (handlerInfo || extra)
        return handled;
    if (code == BN_CLICKED && HostTypeOfButton(id) >= 0) {
        OnTypeClicked(HostTypeOfButton(id));
        return TRUE;
    }
    if (static_cast<int>(id) == m_traits.hostComboId && code == CBN_SELENDOK) {
        OnHostChanged();
        return TRUE;
    }
    return handled;
}

DWORD VqsTargetHostPage::GetWizardButtons(int hostType) const
{
    // Next is offered when the type has no host yet, so the host page can create one, or when the
    // pack-override page must come first; otherwise Finish.
    if (!m_bHostsOfTypeExist || (m_pWizard && m_pWizard->IsPackOverrideNeeded(hostType)))
        return PSWIZB_BACK | PSWIZB_NEXT;
    return PSWIZB_BACK | PSWIZB_FINISH;
}

void VqsTargetHostPage::ShowHostType()
{
    m_hostTypeRadio.m_nValue = RadioIndexOf(m_nHostType);
    UpdateData(FALSE);
}

BOOL VqsTargetHostPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    // With hosts read once, a failed read has already cancelled the sheet, so the page is left
    // unfilled.
    if (m_traits.readHostsOnce && !ReadHosts())
        return TRUE;
    ShowHostType();
    FillHostCombo();
    return TRUE;
}

BOOL VqsTargetHostPage::ReadHosts()
{
    try {
        // The list is emptied first so a failed read leaves no stale hosts; without the
        // application it stays empty and the read still succeeds.
        m_hosts.RemoveAll();
        if (VqsSysApp* app = VqsGetApp()) {
            app->GetEnterprise()->GetListOfHostInformations(m_hosts);
            PxObject::RefreshChanged(m_hosts.Objects());
        }
        return TRUE;
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_HOSTS, error);
        if (m_pWizard)
            m_pWizard->GetWizardSheet()->CancelSheet();
        return FALSE;
    }
}

void VqsTargetHostPage::CollectHosts(PxTypedList<PxVQHostInformationPtr>& hosts) const
{
    if (m_traits.readHostsOnce) {
        // Hosts read at start are reused as they stand.
        const CList<PxVQHostInformationPtr, const PxVQHostInformationPtr&>& read = m_hosts;
        for (POSITION pos = read.GetHeadPosition(); pos;)
            hosts.AddTail(read.GetNext(pos));
        return;
    }
    VqsModelNodeEnterprise* enterprise = m_pWizard ? m_pWizard->GetEnterpriseNode() : nullptr;
    if (!enterprise)
        return;
    // Otherwise the enterprise's host nodes are read again on each call, and only the hosts that
    // ArePresent reports, index by index, as present are listed.
    enterprise->LoadHosts(VqsLoadReread);
    CObList nodes;
    enterprise->GetHostNodes(nodes);
    std::vector<PxObjectPtr> read;
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        if (PxVQHostInformationPtr host = static_cast<VqsModelNodeHost*>(nodes.GetNext(pos))->GetHostInformation())
            read.push_back(host);
    }
    const std::vector<bool> present = PxObject::ArePresent(read);
    for (std::size_t index = 0; index < read.size(); ++index)
        if (present[index])
            hosts.AddTail(PxVQHostInformationPtr(read[index]));
}

void VqsTargetHostPage::FillHostCombo()
{
    try {
        // The flag is rebuilt from scratch. For example, a Unix type with only Windows hosts
        // listed leaves it 0, so GetWizardButtons offers Next to the host page.
        m_bHostsOfTypeExist = 0;
        PxTypedList<PxVQHostInformationPtr> hosts;
        CollectHosts(hosts);
        const CList<PxVQHostInformationPtr, const PxVQHostInformationPtr&>& list = hosts;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            if (list.GetNext(pos)->GetHostType() == m_nHostType)
                m_bHostsOfTypeExist = 1;
        }
        // The host picked stays selected while it is listed: what the list shows is what
        // Finish stores.
        if (!m_hostCombo.Fill(hosts, m_pickedHost)) {
            // A refused fill cancels the whole sheet without reposting the buttons.
            if (m_pWizard)
                m_pWizard->GetWizardSheet()->CancelSheet();
            return;
        }
        PostWizardButtons(GetWizardButtons(m_nHostType));
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_HOSTS, error);
        if (m_pWizard)
            m_pWizard->GetWizardSheet()->CancelSheet();
    }
}

// A radio click always drops the host picked before.
void VqsTargetHostPage::OnTypeClicked(int hostType)
{
    m_nHostType = hostType;
    m_pickedHost = PxVQHostInformationPtr();
    m_strHostName.Empty();
    FillHostCombo();
}

// The list shows hosts of every type, so a picked host sets the type.
void VqsTargetHostPage::OnHostChanged()
{
    const PxVQHostInformationPtr host = m_hostCombo.GetSelected();
    // An emptied selection clears the pick but leaves the type and buttons as they were.
    if (!host) {
        m_pickedHost = PxVQHostInformationPtr();
        m_strHostName.Empty();
        return;
    }
    try {
        // The picked host proves that its type has a host, so the flag is set without refilling.
        m_bHostsOfTypeExist = 1;
        m_nHostType = host->GetHostType();
        ShowHostType();
        m_strHostName = host->GetName();
        m_pickedHost = host;
        PostWizardButtons(GetWizardButtons(m_nHostType));
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_HOSTS, error);
    }
}

BOOL VqsTargetHostPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive())
        return FALSE;
    PostWizardButtons(GetWizardButtons(m_nHostType));
    return TRUE;
}

int VqsTargetHostPage::CheckSegmentTargetHost() const
{
    const CString segmentName = m_pWizard ? m_pWizard->GetTargetCheckSegment() : CString();
    // Without a segment to check against, any type passes.
    if (segmentName.IsEmpty())
        return 1;
    int targeted = 0;
    try {
        VqsSysApp* app = VqsGetApp();
        const PxLSEBusinessSegmentPtr segment =
            app ? app->GetLSEEnterprise()->GetBusinessSegment(segmentName) : PxLSEBusinessSegmentPtr();
        targeted = segment ? TargetsHostType(segment, m_nHostType) : 0;
    } catch (const VqException&) {
        targeted = 0;
    }
    if (!targeted)
        AfxMessageBox(IDS_TARGET_HOST_MISMATCH, MB_OK);
    return targeted ? 1 : 0;
}

LRESULT VqsTargetHostPage::OnWizardNext()
{
    if (!CheckSegmentTargetHost())
        return kWizardStay;
    {
        // The strict connector applies only while this block's UpdateData runs and ends with the
        // block.
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        if (!UpdateData(TRUE))
            return kWizardStay;
    }
    // The pack-override step comes next when the type needs it; otherwise the wizard jumps
    // straight to the host page named in the traits.
    if (m_pWizard && m_pWizard->IsPackOverrideNeeded(m_nHostType))
        return VqsWizardPage::OnWizardNext();
    return static_cast<LRESULT>(m_traits.hostPageId);
}

BOOL VqsTargetHostPage::OnWizardFinish()
{
    if (!m_pWizard || !CheckSegmentTargetHost())
        return FALSE;
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        if (!UpdateData(TRUE))
            return FALSE;
    }
    return LockAndFinish(m_pWizard->GetFinishLockBag());
}

BOOL VqsTargetHostPage::CreatesHost(const VqsHostPage& hostPage) const
{
    // A host is created only when none was picked, the type has no host yet, and the host page's
    // do-not-create box is clear.
    return m_strHostName.IsEmpty() && !m_bHostsOfTypeExist && !hostPage.m_doNotCreate.m_bValue;
}

int VqsTargetHostPage::LockPickedHost(VqsModel& model, VqsLockBag& readBag)
{
    // Nothing picked, or the lock granted, counts as success.
    if (!m_pickedHost || model.LockHostNode(readBag, m_pickedHost))
        return 1;
    // When the refused host is known to be gone, the list is shown again after the refusal is
    // told.
    if (VqsKnownGone(PxVQObjectPtr(m_pickedHost)))
        ShowHostsAgainAfterRefusal();
    return 0;
}

VqsNameTaken VqsTargetHostPage::FindPickChanged()
{
    // The picked names are shared with the returned callable, which outlives this call and tells
    // the check's outcome; the host list is refreshed at once.
    auto picked = std::make_shared<VqsPickedNames>();
    const VqsPickCheck check =
        VqsCheckPickedNames(*picked, {VqsPickByName(m_strHostName, m_pickedHost, m_hostCombo.OfferedAt())});
    if (check == VqsPickCheck::There)
        return {};
    ShowHostsAgainAfterRefusal();
    return [picked, check] { picked->Tell(check); };
}

void VqsTargetHostPage::ShowHostsAgainAfterRefusal()
{
    if (VqsCreatingWizard* wizard = CreatingWizard())
        wizard->ShowAfterRefusal([this] { ShowHostsAgain(); });
}

void VqsTargetHostPage::ShowHostsAgain()
{
    // Brings this page forward before refilling, so the user sees the new list.
    if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
        sheet->SetActivePage(this);
    if (m_traits.readHostsOnce && !ReadHosts())
        return;
    FillHostCombo();
    const PxVQHostInformationPtr listed = m_hostCombo.GetSelected();
    // When the refill dropped the pick, the combo is cleared explicitly, and OnHostChanged then
    // clears m_pickedHost and the name, so Finish never stores a host the list no longer shows.
    if (!listed)
        m_hostCombo.Select(PxVQHostInformationPtr());
    OnHostChanged();
}

CString VqsTargetHostPage::PickedHostName() const { return m_pickedHost ? m_pickedHost->GetName() : CString(); }

// ---------------------------------------------------------------- host page

VqsHostPage::VqsHostPage(const VqsHostPageTraits& traits)
    : VqsWizardPage(traits.dialogId, 0), m_name(&m_connector, traits.nameId, kNameLength, 0),
      m_address(&m_connector, traits.addressId, kAddressLength, 0), m_port(&m_connector, traits.portId),
      m_doNotCreate(&m_connector, traits.doNotCreateId), m_traits(traits)
{
    // Port values outside 1 to 65535 fail UpdateData(TRUE), which OnPortChanged relies on before
    // remembering a port.
    m_port.SetMinimum(1);
    m_port.SetMaximum(65535);
}

VqsHostPage::~VqsHostPage() = default;

BOOL VqsHostPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (handlerInfo || extra)
        return handled;
    if (static_cast<int>(id) == m_traits.doNotCreateId && code == BN_CLICKED) {
        OnDoNotCreate();
        return TRUE;
    }
    if (static_cast<int>(id) == m_traits.portId && code == EN_CHANGE) {
        OnPortChanged();
        return TRUE;
    }
    return handled;
}

UINT& VqsHostPage::RememberedPort(int hostType)
{
    switch (hostType) {
    case VQHostNT:
    case VQHostQSR:
    case VQHostUnix:
        // NT, QSR and Unix each use the slot indexed by their own type value; every other type
        // shares the Tarsk slot.
        return m_nPorts[hostType];
    default:
        return m_nPorts[VQHostTarsk];
    }
}

DWORD VqsHostPage::GetWizardButtons() const
{
    return m_doNotCreate.m_bValue ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT;
}

void VqsHostPage::EnableHostFields()
{
    const BOOL enable = !m_doNotCreate.m_bValue;
    m_name.Enable(enable);
    m_address.Enable(enable);
    m_port.Enable(enable);
}

BOOL VqsHostPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    EnableHostFields();
    m_port.SetTextLimit(kPortDigits, 0);
    VqsSysApp* app = VqsGetApp();
    for (int hostType : {VQHostNT, VQHostQSR, VQHostUnix, VQHostTarsk})
        RememberedPort(hostType) = app ? app->GetDefaultPort(hostType) : 0;
    return TRUE;
}

BOOL VqsHostPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive())
        return FALSE;
    // The port shown follows the type chosen on the target page, as remembered for that type.
    if (m_pWizard)
        m_port.SetValue(RememberedPort(m_pWizard->GetWizardHostType()));
    UpdateData(FALSE);
    // Coming back to the page gives back the locks a previous Next took, so the next Next locks
    // again from scratch.
    if (m_bLocksHeld)
        ReleaseHostLocks();
    PostWizardButtons(GetWizardButtons());
    return TRUE;
}

void VqsHostPage::ReleaseHostLocks()
{
    if (VqsLockBag* bag = m_pWizard ? m_pWizard->GetHostLockBag() : nullptr)
        bag->Release();
    m_bLocksHeld = 0;
}

// Each host type keeps the last port typed for it while the wizard runs.
void VqsHostPage::OnPortChanged()
{
    // Only a value that passes UpdateData(TRUE) is remembered.
    if (m_pWizard && UpdateData(TRUE))
        RememberedPort(m_pWizard->GetWizardHostType()) = static_cast<UINT>(m_port.GetValue());
}

void VqsHostPage::OnDoNotCreate()
{
    UpdateData(TRUE);
    EnableHostFields();
    PostWizardButtons(GetWizardButtons());
}

// The host is made as the new-host wizard makes one: an address of blanks is none.
int VqsHostPage::ValidateHost(BOOL checkUnique)
{
    // Both fields are trimmed and shown before validation, so an address of only blanks becomes
    // empty and is refused.
    m_name.TrimLeftValue();
    m_name.TrimRightValue();
    m_address.TrimLeftValue();
    m_address.TrimRightValue();
    UpdateData(FALSE);
    // With do-not-create set, nothing is validated.
    if (m_doNotCreate.m_bValue)
        return 1;
    if (m_name.GetValue().IsEmpty()) {
        RefuseAt(IDS_ENTER_CORRECT_NAME, m_traits.nameId);
        return 0;
    }
    if (m_address.GetValue().IsEmpty()) {
        RefuseAt(IDS_SPECIFY_NAME_AND_ADDRESS, m_traits.addressId);
        return 0;
    }
    return checkUnique ? CheckHostNameUnique() : 1;
}

int VqsHostPage::CheckHostNameUnique()
{
    try {
        if (IsHostNameTaken()) {
            RefuseAt(IDS_NAME_NOT_UNIQUE_HOST, m_traits.nameId);
            return 0;
        }
    } catch (const VqException& error) {
        // A failed host read refuses Next as a taken name would, after showing the error.
        ShowErrorById(IDS_CANNOT_ACCESS_HOSTS, error);
        return 0;
    }
    return 1;
}

// Host names are unique without regard to case, as everywhere else in the enterprise.
BOOL VqsHostPage::IsHostNameTaken() const
{
    VqsSysApp* app = VqsGetApp();
    PxTypedList<PxVQHostInformationPtr> hosts;
    // Without the application no host is listed and every name is free. Exceptions from the read
    // reach the caller: CheckHostNameUnique catches them and FindNameTaken does not.
    if (app)
        app->GetEnterprise()->GetListOfHostInformations(hosts);
    for (POSITION pos = hosts.GetHeadPosition(); pos;) {
        if (_mbsicmp(hosts.GetNext(pos)->GetName().GetString(), m_name.GetValue().GetString()) == 0)
            return TRUE;
    }
    return FALSE;
}

VqsNameTaken VqsHostPage::FindNameTaken()
{
    if (!IsHostNameTaken())
        return {};
    // The callable captures this, so the page must outlive it.
    return [this] { RefuseFinishAt(IDS_NAME_NOT_UNIQUE_HOST, m_traits.nameId); };
}

LRESULT VqsHostPage::OnWizardNext()
{
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        // Uniqueness is checked here only for variants that do not check it after locking.
        if (!UpdateData(TRUE) || !ValidateHost(!m_traits.checkNameAfterLock))
            return kWizardStay;
    }
    if (VqsLockBag* bag = m_pWizard ? m_pWizard->GetHostLockBag() : nullptr) {
        // The LockStep object spans both the locking and the name check that follows it.
        const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsFutureUpdateLock);
        if (!LockBagObjects(*bag, VqsFutureUpdateLock))
            return kWizardStay;
        // Checking after the lock sees the hosts as they are under it; a taken name gives the
        // locks back at once.
        if (m_traits.checkNameAfterLock && !m_doNotCreate.m_bValue && !CheckHostNameUnique()) {
            bag->Release();
            return kWizardStay;
        }
        // Marks the locks so that OnSetActive gives them back if the user returns to this page.
        m_bLocksHeld = 1;
    }
    return VqsWizardPage::OnWizardNext();
}

LRESULT VqsHostPage::OnWizardBack()
{
    // Back returns to the target page unless a pack override is needed; then it goes to the
    // traits' pack page, or to the previous page when the traits name none.
    if (!m_pWizard || !m_pWizard->IsPackOverrideNeeded(m_pWizard->GetWizardHostType()))
        return static_cast<LRESULT>(m_traits.targetPageId);
    if (m_traits.packPageId)
        return static_cast<LRESULT>(m_traits.packPageId);
    return VqsWizardPage::OnWizardBack();
}

// Finish is offered only while "Do not create Host now" is set, so validation passes at once.
BOOL VqsHostPage::OnWizardFinish()
{
    if (!m_pWizard)
        return FALSE;
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        // Variants that check the name after locking skip validation here.
        if (!UpdateData(TRUE) || (!m_traits.checkNameAfterLock && !ValidateHost(TRUE)))
            return FALSE;
    }
    return LockAndFinish(m_pWizard->GetFinishLockBag());
}

// ---------------------------------------------------------------- the wizards' members

namespace {

// The system wizard's target page reads hosts once at start; the business-segment variant below
// rereads them through the enterprise node.
const VqsTargetHostPageTraits kSysGSHostPageTraits = {
    VqsSysGSHostPage::IDD,     VqsSysGSHostPage::IDC_WINDOWS, VqsSysGSHostPage::IDC_UNIX,
    VqsSysGSHostPage::IDC_QSR, VqsSysGSHostPage::IDC_TARSK,   VqsSysGSHostPage::IDC_HOST,
    VqsSysHostPage::IDD,       TRUE};

const VqsTargetHostPageTraits kBSGSHostPageTraits = {
    VqsBSGSHostPage::IDD,     VqsBSGSHostPage::IDC_WINDOWS, VqsBSGSHostPage::IDC_UNIX,
    VqsBSGSHostPage::IDC_QSR, VqsBSGSHostPage::IDC_TARSK,   VqsBSGSHostPage::IDC_HOST,
    VqsBSHostPage::IDD,       FALSE};

// Of the three host-page variants, only the generate-set one names a pack page to go back to and
// checks the name after locking.
const VqsHostPageTraits kSysHostPageTraits = {
    VqsSysHostPage::IDD,  VqsSysHostPage::IDC_NAME, VqsSysHostPage::IDC_ADDRESS, VqsSysHostPage::IDC_PORT,
    VqsSysHostPage::IDC_DO_NOT_CREATE, VqsSysGSHostPage::IDD, 0, FALSE};

const VqsHostPageTraits kBSHostPageTraits = {
    VqsBSHostPage::IDD,  VqsBSHostPage::IDC_NAME, VqsBSHostPage::IDC_ADDRESS, VqsBSHostPage::IDC_PORT,
    VqsBSHostPage::IDC_DO_NOT_CREATE, VqsBSGSHostPage::IDD, 0, FALSE};

const VqsHostPageTraits kGenSetHostPageTraits = {
    VqsGenSetHostPage::IDD,  VqsGenSetHostPage::IDC_NAME, VqsGenSetHostPage::IDC_ADDRESS,
    VqsGenSetHostPage::IDC_PORT, VqsGenSetHostPage::IDC_DO_NOT_CREATE, VqsGenSetHostPage::IDD_TYPE_PAGE,
    VqsGenSetHostPage::IDD_PACK_PAGE, TRUE};

} // namespace

VqsSysGSHostPage::VqsSysGSHostPage() : VqsTargetHostPage(kSysGSHostPageTraits) {}

VqsBSGSHostPage::VqsBSGSHostPage() : VqsTargetHostPage(kBSGSHostPageTraits) {}

VqsSysHostPage::VqsSysHostPage() : VqsHostPage(kSysHostPageTraits) {}

VqsBSHostPage::VqsBSHostPage() : VqsHostPage(kBSHostPageTraits) {}

VqsGenSetHostPage::VqsGenSetHostPage() : VqsHostPage(kGenSetHostPageTraits) {}
