#include "options/VqsOptionsDlgEnvironment.h"

#include "model/VqsLockScope.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

namespace {

constexpr UINT IDS_CANNOT_ACCESS_KIND = 61552;
constexpr UINT IDS_CANNOT_ACCESS_CONFIG_ENTRY = 61581;
constexpr UINT IDS_ITEM_DELETED_OPEN_AGAIN = 61750;
constexpr UINT IDS_ISPEC_TYPE_CHANGED = 61751;

PxVQLink* SessionLink() { return VqsGetApp()->GetLink(); }

CString KindNameOf(VqsModelNode* node)
{
    const PxVQObjectPtr object = node->GetObject();
    return object ? VqsGetObjectKindName(object->GetObjectKind()) : CString();
}

void TellDeleted(VqsModelNode* node)
{
    CString text;
    text.FormatMessage(IDS_ITEM_DELETED_OPEN_AGAIN, KindNameOf(node).GetString());
    VqsErrorBox(text);
}

void ShowCannotAccess(VqsModelNode* node)
{
    CString text;
    text.FormatMessage(IDS_CANNOT_ACCESS_KIND, KindNameOf(node).GetString());
    VqsErrorBox(text);
}

VqsModelNodeConfig* ConfigNodeAbove(VqsModelNodeLink* linkNode)
{
    if (auto* element = dynamic_cast<VqsModelNodeElementLink*>(linkNode))
        return element->GetBSLinkNode()->GetConfigNode();
    if (auto* segment = dynamic_cast<VqsModelNodeBSLink*>(linkNode))
        return segment->GetConfigNode();
    return nullptr;
}

} // namespace

VqsOptionsDlgEnvironment::VqsOptionsDlgEnvironment(VqsModelNodeLink* linkNode, VqsModelNodeOption* optionNode)
    : m_pLinkNode(linkNode), m_pOptionNode(optionNode), m_pConfigNode(ConfigNodeAbove(linkNode))
{
    try {
        if (const PxOptionsPtr options = GetOptions()) {
            m_nElementKind = options->GetOptionsKind();
            m_nHostType = options->GetOptionsType();
        }
    } catch (const VqReportableException&) {
        // Initialize reads the record again and reports what fails.
    }
    m_futureUpdateNodes.AddTail(optionNode);
    m_futureUpdateNodes.AddTail(linkNode);
    if (VqsModelNodeOSet* optionSet = GetOptionSetNode())
        m_longReadNodes.AddTail(optionSet);
}

VqsOptionsDlgEnvironment::~VqsOptionsDlgEnvironment() = default;

VqsModelNodeOSet* VqsOptionsDlgEnvironment::GetOptionSetNode() const
{
    return dynamic_cast<VqsModelNodeOSet*>(m_pOptionNode->GetParent());
}

PxVQSoftLinkPtr VqsOptionsDlgEnvironment::GetSoftLink() const
{
    return m_bRemoved ? PxVQSoftLinkPtr() : m_pLinkNode->GetSoftLink();
}

PxOptionsPtr VqsOptionsDlgEnvironment::GetOptions() const
{
    return m_bRemoved ? PxOptionsPtr() : m_pOptionNode->GetOptions();
}

// The link, the option set, the record: the one lock order.
void VqsOptionsDlgEnvironment::ListNodesInLockOrder(CObList& nodes) const
{
    nodes.AddTail(m_pLinkNode);
    if (VqsModelNodeOSet* optionSet = GetOptionSetNode())
        nodes.AddTail(optionSet);
    nodes.AddTail(m_pOptionNode);
}

BOOL VqsOptionsDlgEnvironment::Initialize()
{
    VqsLockScope scope(SessionLink());
    VqsLockBag readBag(VqsReadLock);
    return Initialize(readBag);
}

BOOL VqsOptionsDlgEnvironment::Initialize(VqsLockBag& readBag)
{
    CObList nodes;
    ListNodesInLockOrder(nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        auto* node = static_cast<VqsModelNode*>(nodes.GetNext(pos));
        try {
            if (!readBag.LockNode(node) || !readBag.Contains(node)) {
                ShowCannotAccess(node);
                return FALSE;
            }
            m_editions.push_back({node, node->GetObject()->GetObjectEdition()});
        } catch (const VqReportableException&) {
            ShowCannotAccess(node);
            return FALSE;
        }
    }
    // The bag locks in the order it recorded: the link before its record, as every writer
    // locks them from the top down, for a lock call keeps what it was granted while it waits
    // for the next object.
    return m_futureUpdateBag.LockNode(m_pLinkNode) && m_futureUpdateBag.LockNodes(m_futureUpdateNodes) &&
           m_longReadBag.LockNodes(m_longReadNodes);
}

BOOL VqsOptionsDlgEnvironment::LockForEdit(BOOL& cancel)
{
    cancel = FALSE;
    VqsLockScope scope(SessionLink());
    BOOL futureUpdateHeld = FALSE;
    BOOL longReadHeld = FALSE;
    auto releaseHeld = [&] {
        if (futureUpdateHeld)
            m_futureUpdateBag.Release();
        if (longReadHeld)
            m_longReadBag.Release();
    };
    try {
        // The option set ranks between the link and its record, which one bag holds: the
        // link is taken first on its own, so that no wait holds the record.
        VqsLockBag linkFirst(VqsFutureUpdateLock);
        if (!linkFirst.LockNode(m_pLinkNode))
            return FALSE;
        // Gone, the link is not held: what ranks below it would be locked holding nothing above.
        if (!linkFirst.Contains(m_pLinkNode)) {
            TellRecordGone();
            cancel = TRUE;
            return FALSE;
        }
        longReadHeld = m_longReadBag.LockObjects(VqsLongReadLock);
        futureUpdateHeld = longReadHeld && m_futureUpdateBag.LockObjects(VqsFutureUpdateLock);
        if (!futureUpdateHeld || !StillAsOpened(cancel)) {
            releaseHeld();
            return FALSE;
        }
        return TRUE;
    } catch (const VqReportableException& error) {
        releaseHeld();
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return FALSE;
    }
}

BOOL VqsOptionsDlgEnvironment::StillAsOpened(BOOL& cancel) const
{
    if (!HoldsEveryNode(cancel))
        return FALSE;
    if (!ElementKindChanged())
        return TRUE;
    VqsErrorBoxId(IDS_ISPEC_TYPE_CHANGED);
    cancel = TRUE;
    return FALSE;
}

BOOL VqsOptionsDlgEnvironment::HoldsEveryNode(BOOL& cancel) const
{
    const struct {
        const CObList& nodes;
        const VqsLockBag& bag;
    } held[] = {{m_futureUpdateNodes, m_futureUpdateBag}, {m_longReadNodes, m_longReadBag}};
    for (const auto& [nodes, bag] : held) {
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            auto* node = static_cast<VqsModelNode*>(nodes.GetNext(pos));
            if (!bag.Contains(node)) {
                TellDeleted(node);
                cancel = TRUE;
                return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL VqsOptionsDlgEnvironment::ElementKindChanged() const
{
    m_pLinkNode->Refresh();
    const PxOptionsPtr options = GetOptions();
    return !options || options->GetOptionsKind() != m_nElementKind;
}

void VqsOptionsDlgEnvironment::ReleaseEditLock()
{
    m_futureUpdateBag.Release();
    m_longReadBag.Release();
}

BOOL VqsOptionsDlgEnvironment::RefreshChangedNodes()
{
    BOOL changed = FALSE;
    for (ReadEdition& read : m_editions) {
        if (read.edition.IsLatestEdition())
            continue;
        read.node->Refresh();
        read.edition = read.node->GetObject()->GetObjectEdition();
        changed = TRUE;
    }
    return changed;
}

BOOL VqsOptionsDlgEnvironment::AnyChangedSinceRead() const
{
    for (const ReadEdition& read : m_editions) {
        if (!read.edition.IsLatestEdition())
            return TRUE;
    }
    return FALSE;
}

VqsApplyLock VqsOptionsDlgEnvironment::LockForApply()
{
    VqsLockScope scope(SessionLink());
    m_pApplyBag = std::make_unique<VqsLockBag>(VqsWriteLock);
    try {
        // A raise that waits would wait for the link's write while it holds the record below it.
        const int raised = m_futureUpdateBag.TryLockObjects(VqsWriteLock);
        if (raised < 0) {
            ReleaseEditLock();
            return RelockForApply({});
        }
        if (raised == 0 || !LockRecordPath()) {
            GiveBackLocks();
            return VqsApplyLock::Refused;
        }
    } catch (const VqReportableException& error) {
        GiveBackLocks();
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return VqsApplyLock::Refused;
    }
    return VqsApplyLock::Taken;
}

VqsApplyLock VqsOptionsDlgEnvironment::LockForApplyAgain(const std::function<BOOL()>& lockAfterLink,
                                                         const std::function<BOOL()>& lockWithRecord)
{
    VqsLockScope scope(SessionLink());
    GiveBackLocks();
    m_pApplyBag = std::make_unique<VqsLockBag>(VqsWriteLock);
    return RelockForApply(lockAfterLink, lockWithRecord);
}

// With the edit lock given back, it is taken again from the link down; what it guards is then
// checked again as the first change checks it.
VqsApplyLock VqsOptionsDlgEnvironment::RelockForApply(const std::function<BOOL()>& lockAfterLink,
                                                      const std::function<BOOL()>& lockWithRecord)
{
    BOOL cancel = FALSE;
    try {
        if (!LockLinkForApply(cancel) || (lockAfterLink && !lockAfterLink()) ||
            !m_longReadBag.LockObjects(VqsLongReadLock) || (lockWithRecord && !lockWithRecord()) ||
            !m_futureUpdateBag.LockObjects(VqsFutureUpdateLock) || !m_futureUpdateBag.LockObjects(VqsWriteLock) ||
            !LockRecordPath() || !StillAsOpened(cancel)) {
            GiveBackLocks();
            return cancel ? VqsApplyLock::Cancelled : VqsApplyLock::Refused;
        }
        if (!RefreshChangedNodes())
            return VqsApplyLock::Taken;
    } catch (const VqReportableException& error) {
        GiveBackLocks();
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return VqsApplyLock::Refused;
    }
    EndApply();
    return VqsApplyLock::Changed;
}

// The apply's write lock on the link, which is held before anything below it is locked; a link
// another user deleted is told of, and nothing below it locked.
BOOL VqsOptionsDlgEnvironment::LockLinkForApply(BOOL& cancel)
{
    if (!m_pApplyBag->LockNode(m_pLinkNode))
        return FALSE;
    if (m_pApplyBag->Contains(m_pLinkNode))
        return TRUE;
    TellRecordGone();
    cancel = TRUE;
    return FALSE;
}

// The record goes with its link: told as the check of what the edit lock holds tells it.
void VqsOptionsDlgEnvironment::TellRecordGone() const { TellDeleted(m_pOptionNode); }

BOOL VqsOptionsDlgEnvironment::LockRecordPath()
{
    return m_pOptionNode->LockPath(*m_pApplyBag, m_pOptionNode->GetObject());
}

void VqsOptionsDlgEnvironment::NoteCommitted()
{
    if (m_pApplyBag && !m_bRemoved)
        RecordOwnEditions();
}

void VqsOptionsDlgEnvironment::EndApply()
{
    if (!m_pApplyBag)
        return;
    m_pApplyBag.reset();
    m_futureUpdateBag.Release();
}

void VqsOptionsDlgEnvironment::RecordOwnEditions()
{
    try {
        for (ReadEdition& read : m_editions)
            read.edition = read.node->GetObject()->GetObjectEdition();
    } catch (const VqReportableException&) {
        // The next apply then finds the record changed and shows it again.
    }
}

void VqsOptionsDlgEnvironment::GiveBackLocks()
{
    m_pApplyBag.reset();
    m_futureUpdateBag.ReleaseAll();
    m_longReadBag.ReleaseAll();
}
