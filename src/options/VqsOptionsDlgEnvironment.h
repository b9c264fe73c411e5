// What the options dialog of an element holds of the repository: the element link's node,
// the option node and the configuration node above them, the nodes read with them, the two
// lock bags of the edit lock and the editions read, so that a change by another user since
// the dialog read them is seen at the first edit.
#pragma once

#include "model/VqsLockBag.h"
#include "proxy/PxObjectEdition.h"
#include "proxy/PxOptions.h"
#include "proxy/PxVQSoftLink.h"
#include "win/Collections.h"

#include <functional>
#include <memory>
#include <vector>

class VqsModelNode;
class VqsModelNodeConfig;
class VqsModelNodeLink;
class VqsModelNodeOption;
class VqsModelNodeOSet;

// What an apply's lock found: the locks taken; refused or the dialog to end, with every lock
// given back; or the record changed by another user and read again, with the edit lock held.
enum class VqsApplyLock { Taken, Refused, Cancelled, Changed };

class VqsOptionsDlgEnvironment : public CObject {
public:
    VqsOptionsDlgEnvironment(VqsModelNodeLink* linkNode, VqsModelNodeOption* optionNode);
    ~VqsOptionsDlgEnvironment() override;
    VqsOptionsDlgEnvironment(const VqsOptionsDlgEnvironment&) = delete;
    VqsOptionsDlgEnvironment& operator=(const VqsOptionsDlgEnvironment&) = delete;

    // Reads the nodes under read locks and records their editions; FALSE after a message.
    BOOL Initialize();
    // The same under the read locks of `readBag`, which takes those it does not hold yet.
    BOOL Initialize(VqsLockBag& readBag);
    // Takes the edit lock (future update and long read); FALSE when refused, with `cancel`
    // set when the dialog cannot go on (an object gone, the element's kind changed).
    BOOL LockForEdit(BOOL& cancel);
    void ReleaseEditLock();
    // Refreshes the nodes whose objects changed since they were read; TRUE when one did.
    BOOL RefreshChangedNodes();
    // Whether an object read changed since its edition was recorded.
    BOOL AnyChangedSinceRead() const;
    // Raises the edit lock to a write lock; when that would wait, takes it again from the
    // element link down.
    VqsApplyLock LockForApply();
    // Gives back every lock held and takes the apply's again from the element link down, as
    // LockForApply does when its raise would wait; `lockAfterLink` takes what ranks between
    // the link and its option set once the link is held, `lockWithRecord` the other records
    // the apply writes, with the record, once the option set is held (the record's own locks
    // after it then find it held).
    VqsApplyLock LockForApplyAgain(const std::function<BOOL()>& lockAfterLink,
                                   const std::function<BOOL()>& lockWithRecord = {});
    // A change an apply committed: while the apply holds its locks no other user changed what
    // was read since it was compared, and the editions stored are the dialog's own, which the
    // next apply must not take for another user's. Once the apply's locks were given back
    // (refused, cancelled, a repository failure) nothing is recorded: the next apply compares
    // with what the dialog last read, and sees what another user stored meanwhile.
    void NoteCommitted();
    // Gives back the write locks of LockForApply; nothing when they were given back already
    // (refused, cancelled, or the record found changed, which keeps the edit lock).
    void EndApply();
    // Gives back every lock held, the edit lock and an apply's included; the next change
    // locks again.
    void GiveBackLocks();
    // After the element's link has been removed: the nodes are gone.
    void MarkRemoved() { m_bRemoved = TRUE; }
    BOOL IsRemoved() const { return m_bRemoved; }

    VqsModelNodeLink* GetLinkNode() const { return m_pLinkNode; }
    VqsModelNodeOption* GetOptionNode() const { return m_pOptionNode; }
    VqsModelNodeConfig* GetConfigNode() const { return m_pConfigNode; }
    VqsModelNodeOSet* GetOptionSetNode() const;
    int GetElementKind() const { return m_nElementKind; }
    int GetHostType() const { return m_nHostType; }
    PxVQSoftLinkPtr GetSoftLink() const;
    PxOptionsPtr GetOptions() const;

private:
    struct ReadEdition {
        VqsModelNode* node;
        PxObjectEdition edition;
    };

    void ListNodesInLockOrder(CObList& nodes) const;
    // Every node still there and the element of the kind it was; FALSE after a message, with
    // `cancel` set.
    BOOL StillAsOpened(BOOL& cancel) const;
    BOOL HoldsEveryNode(BOOL& cancel) const;
    BOOL ElementKindChanged() const;
    VqsApplyLock RelockForApply(const std::function<BOOL()>& lockAfterLink,
                                const std::function<BOOL()>& lockWithRecord = {});
    BOOL LockLinkForApply(BOOL& cancel);
    void TellRecordGone() const;
    // The option node's path for the apply, below what the edit lock holds.
    BOOL LockRecordPath();
    void RecordOwnEditions();

    VqsModelNodeLink* m_pLinkNode;
    VqsModelNodeOption* m_pOptionNode;
    VqsModelNodeConfig* m_pConfigNode;
    int m_nElementKind = 0;
    int m_nHostType = 0;
    // Locked for future update while editing: what an apply writes.
    CObList m_futureUpdateNodes;
    // Locked for long read while editing: what must stay as it is.
    CObList m_longReadNodes;
    VqsLockBag m_futureUpdateBag{VqsNoLock};
    VqsLockBag m_longReadBag{VqsNoLock};
    // The option node's path while an apply writes, from the element link down when the apply
    // took the edit lock again.
    std::unique_ptr<VqsLockBag> m_pApplyBag;
    std::vector<ReadEdition> m_editions;
    BOOL m_bRemoved = FALSE;
};
