// Which Ispecs of a business segment are members of one bundle: two lists side by side and
// four buttons that move Ispecs between them. The first move locks the link and the bundle
// and checks that nobody changed the membership meanwhile; each move keeps locks on exactly
// the Ispecs whose membership differs from the stored one; OK writes the difference in one
// transaction and then removes the element links that no longer serve any purpose.
#pragma once

#include "model/VqsLockBag.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQBundle.h"
#include "proxy/PxVQIspecSoftLink.h"
#include "shell/VqsDialog.h"
#include "shell/VqsTypedListCtrls.h"
#include "win/CButton.h"

class VqsModelNodeBSLink;
class VqsModelNodeBundle;

class VqsOptIspecBundleDlg : public VqsDialog {
public:
    static constexpr int IDC_AVAILABLE = 1820;
    static constexpr int IDC_MEMBERS = 1821;
    static constexpr int IDC_ADD = 1818;
    static constexpr int IDC_ADD_ALL = 1819;
    static constexpr int IDC_REMOVE = 1817;
    static constexpr int IDC_REMOVE_ALL = 1816;
    static constexpr int IDC_AVAILABLE_COUNT = 1822;
    static constexpr int IDC_MEMBER_COUNT = 1823;

    VqsOptIspecBundleDlg(VqsLockBag* bag, VqsModelNodeBundle* bundle, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnAdd() { Move(m_available, m_members, FALSE, FALSE); }
    void OnAddAll() { Move(m_available, m_members, TRUE, FALSE); }
    void OnRemove() { Move(m_members, m_available, FALSE, TRUE); }
    void OnRemoveAll() { Move(m_members, m_available, TRUE, TRUE); }
    void OnMembersChanged(NMHDR* header, LRESULT* result);
    void OnAvailableChanged(NMHDR* header, LRESULT* result);
    LRESULT OnUpdateRemove(WPARAM, LPARAM);
    LRESULT OnUpdateAdd(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    using IspecList = PxTypedList<PxVQIspecSoftLinkPtr>;

    void CollectMembers(IspecList& members, CObList& nodes);
    void CollectAvailable(const IspecList& members, IspecList& available, CObList& nodes);
    void CollectShown(CObList& nodes);
    BOOL LockShown();
    void UpdateButtons();
    BOOL BeginEdit();
    void CollectDiffering(const IspecList& moved, BOOL removing, IspecList& differing);
    // The nodes the edit keeps locked for each Ispec whose membership differs from the stored
    // one: its element link and, for a stored member, its entry of this bundle. FALSE when one
    // is not in the model, after the dialog has said why and ended: an element link another
    // user deleted, or an entry another user made again.
    BOOL CollectEditNodes(const IspecList& ispecs, CObList& nodes);
    BOOL CollectEntryNode(const PxVQIspecSoftLinkPtr& ispec, CObList& nodes);
    // Keeps locked, with the bundle, the nodes of the Ispecs whose membership differs from the
    // stored one once `moved` has moved; those moved back are given back.
    BOOL LockMovedIspecs(const IspecList& moved, BOOL removing);
    BOOL LockEdit(CObList& nodes);
    BOOL MembershipUnchanged();
    void Move(VqsTypedListCtrl_IspecBundleDataLink& from, VqsTypedListCtrl_IspecBundleDataLink& to, BOOL all,
              BOOL removing);
    void EndWithError(UINT messageId, const VqException* error);
    // Another user deleted the object while the edit held nothing of it.
    void EndGone(const PxObjectPtr& gone);
    BOOL Write(const IspecList& removed, const IspecList& added);
    // Deletes the links of the candidates that no bundle of their own keeps; FALSE when one
    // was refused.
    BOOL RemoveUnneededLinks(const CObList& candidates);

    PxVQBundlePtr m_pBundle;
    VqsTypedListCtrl_IspecBundleDataLink m_available;
    VqsTypedListCtrl_IspecBundleDataLink m_members;
    CButton m_okButton;
    CButton m_addButton;
    CButton m_addAllButton;
    CButton m_removeButton;
    CButton m_removeAllButton;
    int m_nAvailableCount = 0;
    int m_nMemberCount = 0;
    VqsModelNodeBundle* m_pBundleNode;
    VqsModelNodeBSLink* m_pLinkNode;
    PxVQBSSoftLinkPtr m_pLink;
    IspecList m_initialMembers;
    IspecList m_initialAvailable;
    BOOL m_bContainsAll = FALSE;
    BOOL m_bEditing = FALSE;
    // The dialog was ended by what it told: nothing more is read.
    BOOL m_bEnded = FALSE;
    BOOL m_bRemovePending = FALSE;
    BOOL m_bAddPending = FALSE;
    VqsLockBag* m_pBag;
    VqsLockBag m_update{VqsFutureUpdateLock};
    VqsLockBag m_linkBag{VqsNoLock};
};
