#include "config/VqsOptIspecBundleDlg.h"

#include "config/VqsEditSession.h"
#include "model/VqsBundleIspecs.h"
#include "model/VqsLockOrder.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsTransactionBundle.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxOidLists.h"
#include "proxy/VqException.h"
#include "shell/VqsEndAsGone.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsRedrawSwitch.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

#include <initializer_list>
#include <vector>

namespace {

constexpr UINT IDD_ISPEC_BUNDLE = 832;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_ADD_TARGET_DELETED = 61755;
constexpr UINT IDS_TITLE = 61893;
constexpr UINT IDS_CANNOT_COLLECT_ISPECS = 61894;
constexpr UINT WM_UPDATE_REMOVE = WM_USER + 3;
constexpr UINT WM_UPDATE_ADD = WM_USER + 4;

// Locks the nodes into the bag in one call in the one lock order.
int LockInOrder(VqsLockBag& bag, CObList& nodes)
{
    std::vector<VqsPlannedLock> planned;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        planned.push_back({static_cast<VqsModelNode*>(nodes.GetNext(pos)), &bag});
    return VqsLockInOrder(planned, [](VqsLockBag& into, CObList& run) { return into.LockNodesTogether(run); });
}

} // namespace

BEGIN_MESSAGE_MAP(VqsOptIspecBundleDlg, VqsDialog)
    ON_BN_CLICKED(VqsOptIspecBundleDlg::IDC_ADD_ALL, &VqsOptIspecBundleDlg::OnAddAll)
    ON_BN_CLICKED(VqsOptIspecBundleDlg::IDC_ADD, &VqsOptIspecBundleDlg::OnAdd)
    ON_BN_CLICKED(VqsOptIspecBundleDlg::IDC_REMOVE, &VqsOptIspecBundleDlg::OnRemove)
    ON_BN_CLICKED(VqsOptIspecBundleDlg::IDC_REMOVE_ALL, &VqsOptIspecBundleDlg::OnRemoveAll)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsOptIspecBundleDlg::IDC_MEMBERS, &VqsOptIspecBundleDlg::OnMembersChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, VqsOptIspecBundleDlg::IDC_AVAILABLE, &VqsOptIspecBundleDlg::OnAvailableChanged)
    ON_MESSAGE(WM_UPDATE_REMOVE, &VqsOptIspecBundleDlg::OnUpdateRemove)
    ON_MESSAGE(WM_UPDATE_ADD, &VqsOptIspecBundleDlg::OnUpdateAdd)
END_MESSAGE_MAP()

VqsOptIspecBundleDlg::VqsOptIspecBundleDlg(VqsLockBag* bag, VqsModelNodeBundle* bundle, CWnd* parent)
    : VqsDialog(IDD_ISPEC_BUNDLE, parent), m_pBundle(bundle->GetBundle()), m_pBundleNode(bundle),
      m_pLinkNode(bundle->GetBSLinkNode()), m_pBag(bag)
{
}

void VqsOptIspecBundleDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_okButton);
    DDX_Control(pDX, IDC_ADD, m_addButton);
    DDX_Control(pDX, IDC_ADD_ALL, m_addAllButton);
    DDX_Control(pDX, IDC_REMOVE, m_removeButton);
    DDX_Control(pDX, IDC_REMOVE_ALL, m_removeAllButton);
    DDX_Control(pDX, IDC_AVAILABLE, m_available);
    DDX_Control(pDX, IDC_MEMBERS, m_members);
    DDX_Text(pDX, IDC_AVAILABLE_COUNT, m_nAvailableCount);
    DDX_Text(pDX, IDC_MEMBER_COUNT, m_nMemberCount);
}

void VqsOptIspecBundleDlg::CollectMembers(IspecList& members, CObList& nodes)
{
    PxTypedList<PxVQIspecBundleDataPtr> entries;
    m_pBundle->GetListOfIspecBundleData(entries);
    VqsModel* model = m_pBundleNode->GetModel();
    const CList<PxVQIspecBundleDataPtr, const PxVQIspecBundleDataPtr&>& list = entries;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQIspecBundleDataPtr& entry = list.GetNext(pos);
        const PxVQIspecSoftLinkPtr ispec = entry->GetIspecInformation();
        if (VqsModelNode* node = model->FindElementLinkNode(ispec))
            nodes.AddTail(node);
        if (VqsModelNode* node = model->FindIspecBundleDataNode(entry))
            nodes.AddTail(node);
        members.AddTail(ispec);
    }
}

// An Ispec without an element link node is left out, and the others are still collected.
void VqsOptIspecBundleDlg::CollectAvailable(const IspecList& members, IspecList& available, CObList& nodes)
{
    IspecList ispecs;
    VqsCollectBundleIspecs(m_pLink, ispecs);
    VqsModel* model = m_pBundleNode->GetModel();
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& list = ispecs;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQIspecSoftLinkPtr& ispec = list.GetNext(pos);
        if (PxHoldsOid(members, ispec))
            continue;
        VqsModelNode* node = model->FindElementLinkNode(ispec);
        if (!node)
            continue;
        nodes.AddTail(node);
        available.AddTail(ispec);
    }
}

// What the dialog shows, read from the store: whether the bundle holds every Ispec, its members
// and the Ispecs offered, with the nodes of their element links and entries.
void VqsOptIspecBundleDlg::CollectShown(CObList& nodes)
{
    m_initialMembers.RemoveAll();
    m_initialAvailable.RemoveAll();
    m_bContainsAll = m_pBundle->GetContainsAllIspecs();
    CollectMembers(m_initialMembers, nodes);
    if (!m_bContainsAll)
        CollectAvailable(m_initialMembers, m_initialAvailable, nodes);
}

// The element links rank before the bundle and its entries after it: the opener's locks (the
// path down to the bundle) are given back and taken again with the nodes of what the dialog
// shows, in one call in the one order. What it shows is then read again under those locks, and
// all is taken again should that lead to an object the call did not lock.
BOOL VqsOptIspecBundleDlg::LockShown()
{
    CObList nodes;
    {
        VqsLockScope scope(VqsSessionLink());
        CollectShown(nodes);
    }
    for (;;) {
        VqsLockBag shown = VqsLockBag::Gathering();
        shown.LockNodes(nodes);
        m_pBag->Release();
        *m_pBag = shown;
        VqsLockScope scope(VqsSessionLink());
        if (!m_pBag->LockObjects(VqsReadLock) || m_pBag->ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode))
            return FALSE;
        nodes.RemoveAll();
        CollectShown(nodes);
        if (VqsHoldsAll(*m_pBag, nodes))
            return TRUE;
    }
}

BOOL VqsOptIspecBundleDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    try {
        {
            VqsLockScope scope(VqsSessionLink());
            m_pLink = m_pBundle->GetBSSoftLink();
            CString title;
            if (title.LoadString(IDS_TITLE)) {
                CString formatted;
                formatted.Format(title, m_pBundle->GetName().GetString());
                SetWindowText(formatted);
            }
        }
        if (!LockShown()) {
            m_pBag->Release();
            EndDialog(IDCANCEL);
            return TRUE;
        }
    } catch (const VqReportableException& error) {
        m_pBag->Release();
        ShowErrorById(IDS_CANNOT_COLLECT_ISPECS, error);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!m_available.Init() || !m_members.Init() || !m_available.SetObjects(m_initialAvailable) ||
        !m_members.SetObjects(m_initialMembers)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pBag->Release();
    m_nAvailableCount = m_available.GetItemCount();
    m_nMemberCount = m_members.GetItemCount();
    UpdateData(FALSE);
    UpdateButtons();
    return TRUE;
}

void VqsOptIspecBundleDlg::UpdateButtons()
{
    const BOOL movable = !m_bContainsAll;
    m_removeAllButton.EnableWindow(movable && m_members.GetItemCount() > 0);
    m_removeButton.EnableWindow(movable && m_members.GetSelectedCount() > 0);
    m_addButton.EnableWindow(movable && m_available.GetSelectedCount() > 0);
    m_addAllButton.EnableWindow(movable && m_available.GetItemCount() > 0);
}

void VqsOptIspecBundleDlg::OnMembersChanged(NMHDR*, LRESULT* result)
{
    if (!m_bRemovePending) {
        m_bRemovePending = TRUE;
        PostMessage(WM_UPDATE_REMOVE);
    }
    *result = 0;
}

void VqsOptIspecBundleDlg::OnAvailableChanged(NMHDR*, LRESULT* result)
{
    if (!m_bAddPending) {
        m_bAddPending = TRUE;
        PostMessage(WM_UPDATE_ADD);
    }
    *result = 0;
}

LRESULT VqsOptIspecBundleDlg::OnUpdateRemove(WPARAM, LPARAM)
{
    m_bRemovePending = FALSE;
    m_removeButton.EnableWindow(!m_bContainsAll && m_members.GetSelectedCount() > 0);
    return 0;
}

LRESULT VqsOptIspecBundleDlg::OnUpdateAdd(WPARAM, LPARAM)
{
    m_bAddPending = FALSE;
    m_addButton.EnableWindow(!m_bContainsAll && m_available.GetSelectedCount() > 0);
    return 0;
}

void VqsOptIspecBundleDlg::EndWithError(UINT messageId, const VqException* error)
{
    m_update.UnlockAll();
    m_linkBag.UnlockAll();
    if (error)
        ShowErrorById(messageId, *error);
    else
        VqsErrorBoxId(messageId);
    EndDialog(IDCANCEL);
    m_bEnded = TRUE;
}

void VqsOptIspecBundleDlg::EndGone(const PxObjectPtr& gone)
{
    m_update.UnlockAll();
    m_linkBag.UnlockAll();
    VqsEndAsGone(this, gone ? gone->GetObjectKind() : PxKindNone);
    m_bEnded = TRUE;
}

// The segment's link ranks before everything the moves lock: it is held from the first move on.
BOOL VqsOptIspecBundleDlg::BeginEdit()
{
    try {
        {
            VqsLockScope scope(VqsSessionLink());
            m_linkBag.LockNode(m_pLinkNode);
            if (!m_linkBag.LockObjects(VqsLongReadLock))
                return FALSE;
        }
        if (m_linkBag.ReportDeleted(IDS_ITEM_DELETED, m_pLinkNode)) {
            m_okButton.EnableWindow(FALSE);
            return FALSE;
        }
    } catch (const VqReportableException& error) {
        EndWithError(IDS_CANNOT_COLLECT_ISPECS, &error);
        return FALSE;
    }
    return TRUE;
}

// The Ispecs whose membership differs from the stored one once `moved` has moved.
void VqsOptIspecBundleDlg::CollectDiffering(const IspecList& moved, BOOL removing, IspecList& differing)
{
    IspecList listed;
    m_members.GetAllObjects(listed);
    const auto memberAfter = [&](const PxVQIspecSoftLinkPtr& ispec) {
        return PxHoldsOid(moved, ispec) ? !removing : PxHoldsOid(listed, ispec);
    };
    for (const IspecList* list : std::initializer_list<const IspecList*>{&listed, &m_initialMembers, &moved}) {
        const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& ispecs = *list;
        for (POSITION pos = ispecs.GetHeadPosition(); pos;) {
            const PxVQIspecSoftLinkPtr& ispec = ispecs.GetNext(pos);
            if (memberAfter(ispec) != PxHoldsOid(m_initialMembers, ispec) && !PxHoldsOid(differing, ispec))
                differing.AddTail(ispec);
        }
    }
}

BOOL VqsOptIspecBundleDlg::CollectEditNodes(const IspecList& ispecs, CObList& nodes)
{
    VqsModel* model = m_pBundleNode->GetModel();
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& list = ispecs;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQIspecSoftLinkPtr& ispec = list.GetNext(pos);
        VqsModelNode* link = model->FindElementLinkNode(ispec);
        if (!link) {
            EndGone(ispec);
            return FALSE;
        }
        nodes.AddTail(link);
        if (PxHoldsOid(m_initialMembers, ispec) && !CollectEntryNode(ispec, nodes))
            return FALSE;
    }
    return TRUE;
}

BOOL VqsOptIspecBundleDlg::CollectEntryNode(const PxVQIspecSoftLinkPtr& ispec, CObList& nodes)
{
    PxTypedList<PxVQIspecBundleDataPtr> entries;
    ispec->GetListOfIspecBundleData(entries);
    const CList<PxVQIspecBundleDataPtr, const PxVQIspecBundleDataPtr&>& list = entries;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQIspecBundleDataPtr& entry = list.GetNext(pos);
        if (!entry->GetBundleInformation()->IsSameOid(m_pBundle))
            continue;
        VqsModelNode* node = m_pBundleNode->GetModel()->FindIspecBundleDataNode(entry);
        if (!node) {
            EndWithError(IDS_CANNOT_COLLECT_ISPECS, nullptr);
            return FALSE;
        }
        nodes.AddTail(node);
    }
    return TRUE;
}

BOOL VqsOptIspecBundleDlg::LockMovedIspecs(const IspecList& moved, BOOL removing)
{
    try {
        VqsLockScope scope(VqsSessionLink());
        IspecList differing;
        CollectDiffering(moved, removing, differing);
        IspecList back;
        const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& list = moved;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQIspecSoftLinkPtr& ispec = list.GetNext(pos);
            if (!PxHoldsOid(differing, ispec))
                back.AddTail(ispec);
        }
        CObList kept;
        CObList given;
        kept.AddTail(m_pBundleNode);
        if (!CollectEditNodes(differing, kept) || !CollectEditNodes(back, given))
            return FALSE;
        for (POSITION pos = given.GetHeadPosition(); pos;)
            m_update.Drop(static_cast<VqsModelNode*>(given.GetNext(pos)));
        return VqsHoldsAll(m_update, kept) || LockEdit(kept);
    } catch (const VqReportableException& error) {
        EndWithError(IDS_CANNOT_COLLECT_ISPECS, &error);
        return FALSE;
    }
}

// The element links rank before the bundle and the entries after it: what the edit holds is
// given back and taken again with the new nodes in one call in the one order, and the
// membership is read again under those locks. A lock refused or given up leaves nothing held:
// the next move begins the edit again.
BOOL VqsOptIspecBundleDlg::LockEdit(CObList& nodes)
{
    m_update.UnlockAll();
    if (!LockInOrder(m_update, nodes)) {
        m_linkBag.ReleaseAll();
        m_bEditing = FALSE;
        return FALSE;
    }
    if (m_update.ReportDeleted(IDS_ITEM_DELETED, m_pBundleNode)) {
        m_okButton.EnableWindow(FALSE);
        return FALSE;
    }
    return MembershipUnchanged();
}

// Under the bundle's lock: the membership and the Ispecs offered are still those the dialog
// opened with; otherwise the dialog says its lists cannot be trusted and ends.
BOOL VqsOptIspecBundleDlg::MembershipUnchanged()
{
    IspecList members;
    IspecList available;
    CObList shown;
    CollectMembers(members, shown);
    if (!m_bContainsAll)
        CollectAvailable(members, available, shown);
    if (!PxSameOids(members, m_initialMembers) || !PxSameOids(available, m_initialAvailable)) {
        EndWithError(IDS_CANNOT_COLLECT_ISPECS, nullptr);
        return FALSE;
    }
    return TRUE;
}

// The first move begins the edit; a move whose edit could not begin tries again next time.
void VqsOptIspecBundleDlg::Move(VqsTypedListCtrl_IspecBundleDataLink& from, VqsTypedListCtrl_IspecBundleDataLink& to,
                                BOOL all, BOOL removing)
{
    if (!UpdateData(TRUE))
        return;
    if (!m_bEditing) {
        if (!BeginEdit())
            return;
        m_bEditing = TRUE;
    }
    IspecList moved;
    if (all)
        from.GetAllObjects(moved);
    else
        from.GetSelectedObjects(moved);
    if (moved.IsEmpty() || !LockMovedIspecs(moved, removing))
        return;
    {
        VqsRedrawSwitch redraw(&to);
        CWaitCursor wait;
        if (all)
            from.DeleteAllItems();
        else
            from.RemoveSelected(moved);
        to.AddObjects(moved);
    }
    m_nAvailableCount = m_available.GetItemCount();
    m_nMemberCount = m_members.GetItemCount();
    UpdateData(FALSE);
    UpdateButtons();
}

// The membership and the unused links that only the removed entries kept go in one
// transaction. The element links rank before the bundle and the entries after it: what the
// moves hold for update is given back and they are write-locked with the bundle in one call in
// the one order, the membership read again under those locks. A lock refused or given up leaves
// the edit holding nothing; the next move or OK locks again.
BOOL VqsOptIspecBundleDlg::Write(const IspecList& removed, const IspecList& added)
{
    CObList candidates;
    VqsModel* model = m_pBundleNode->GetModel();
    VqsLockBag read(VqsReadLock);
    VqsLockBag write(VqsWriteLock);
    VqsLockScope scope(VqsSessionLink());
    m_update.UnlockAll();
    if (!read.LockNode(m_pLinkNode))
        return FALSE;
    if (read.ReportDeleted(IDS_ADD_TARGET_DELETED, m_pLinkNode)) {
        OnCancel();
        m_bEnded = TRUE;
        return FALSE;
    }
    try {
        m_pLinkNode->Refresh();
        m_pLinkNode->LoadElementLinks(VqsLoadDropVanished);
        CObList nodes;
        nodes.AddTail(m_pBundleNode);
        if (!CollectEditNodes(removed, nodes) || !CollectEditNodes(added, nodes) || !LockInOrder(write, nodes))
            return FALSE;
        if (write.ReportDeleted(IDS_ADD_TARGET_DELETED, m_pBundleNode)) {
            OnCancel();
            m_bEnded = TRUE;
            return FALSE;
        }
        m_pBundleNode->Refresh();
        m_pBundleNode->LoadIspecBundleData(VqsLoadDropVanished);
        if (!MembershipUnchanged())
            return FALSE;
        const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& gone = removed;
        for (POSITION pos = gone.GetHeadPosition(); pos;) {
            const PxVQIspecSoftLinkPtr& ispec = gone.GetNext(pos);
            if (ispec->IsRemovable())
                candidates.AddTail(model->FindElementLinkNode(ispec));
        }
    } catch (const VqReportableException& error) {
        read.Release();
        write.Release();
        EndWithError(IDS_CANNOT_COLLECT_ISPECS, &error);
        return FALSE;
    }
    {
        VqsTransactionBundle transaction(m_pBundle, m_pLink);
        transaction.UpdateIspecBundle(removed, added);
        if (transaction.IsUsable() && !RemoveUnneededLinks(candidates))
            transaction.SetFailed();
    }
    return VqsTransaction::IsOk();
}

BOOL VqsOptIspecBundleDlg::RemoveUnneededLinks(const CObList& candidates)
{
    BOOL kept = FALSE;
    for (POSITION pos = candidates.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNodeElementLink*>(candidates.GetNext(pos));
        if (node->HasExplicitBundleMembership())
            kept = TRUE;
        else if (!node->DeleteSoftLink())
            return FALSE;
    }
    if (kept)
        m_pLinkNode->LoadElementLinks(VqsLoadDropVanished);
    m_pBundleNode->LoadIspecBundleData(VqsLoadDropVanished);
    return TRUE;
}

// A failed write keeps the dialog open with the moves the user made. What the lists show is
// written whatever the edit holds: a move whose lock was given up leaves the edit holding
// nothing, and the moves before it still shown.
void VqsOptIspecBundleDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    IspecList listed;
    m_members.GetAllObjects(listed);
    IspecList removed;
    IspecList added;
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& initial = m_initialMembers;
    for (POSITION pos = initial.GetHeadPosition(); pos;) {
        const PxVQIspecSoftLinkPtr& ispec = initial.GetNext(pos);
        if (!PxHoldsOid(listed, ispec))
            removed.AddTail(ispec);
    }
    const CList<PxVQIspecSoftLinkPtr, const PxVQIspecSoftLinkPtr&>& now = listed;
    for (POSITION pos = now.GetHeadPosition(); pos;) {
        const PxVQIspecSoftLinkPtr& ispec = now.GetNext(pos);
        if (!PxHoldsOid(m_initialMembers, ispec))
            added.AddTail(ispec);
    }
    if (removed.IsEmpty() && added.IsEmpty()) {
        CDialog::OnOK();
        return;
    }
    CWaitCursor wait;
    if (!Write(removed, added)) {
        if (m_bEnded)
            return;
        m_pBundleNode->Refresh();
        VqsTransaction::RereadAfterFailure([this] {
            m_pLinkNode->LoadElementLinks(VqsLoadReread);
            m_pBundleNode->LoadIspecBundleData(VqsLoadDropVanished);
        });
        return;
    }
    CDialog::OnOK();
}
