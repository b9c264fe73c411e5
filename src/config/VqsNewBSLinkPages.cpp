/*
 * Pages of the wizard that links one of the enterprise's business segments into the current
 * configuration, all sharing state through the sheet `m_pSheet`: its lock bags, the segment lock,
 * the replacement list `m_genSetPackReplacements` and the first page's findings. The first page
 * locks the enterprise, the configuration and every pack, lists the present segments, and marks
 * those with obsolete entries of the same name and those whose initial packs clash with existing
 * packs; that marking decides between Next and Finish. Next goes to the entry page when an
 * obsolete entry matches, to the pack page when replacements are needed, and to the generate-set
 * page otherwise. Each Next and Finish runs the analysis again under fresh locks and refuses to go
 * on when the result no longer matches the button pressed. Pages give their locks back when they
 * become active again, so every step takes its own.
 */
#include "config/VqsNewBSLinkPages.h"

#include "config/VqsNewBSLinkSheet.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQConfig.h"
#include "proxy/VqException.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "shell/VqsTime.h"
#include "win/CDataExchange.h"
#include "win/CPropertySheet.h"
#include "win/ListView.h"
#include "win/MbString.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_NEXT_OR_FINISH_FAILED = 61497;
constexpr UINT IDS_INTERNAL_ERROR = 61498;
constexpr UINT IDS_NOT_AVAILABLE = 61554;
constexpr UINT IDS_CANNOT_ACCESS_ENTERPRISE = 61608;
constexpr UINT IDS_CANNOT_COLLECT_PACKS = 61624;
constexpr UINT IDS_CANNOT_ACCESS_MODEL = 61640;
constexpr UINT IDS_CANNOT_ACCESS_OPTION_SETS = 61642;
constexpr UINT IDS_NO_SEGMENTS = 61697;
constexpr UINT IDS_CANNOT_ACCESS_DATA = 61698;
constexpr UINT IDS_CANNOT_ACCESS_CONFIG = 61719;
constexpr UINT IDS_CANNOT_ACCESS_ENTRIES = 61720;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;
constexpr UINT IDS_VALID_ENTRY_EXISTS = 61758;
constexpr UINT IDS_GENERATE_SET = 61768;
constexpr UINT IDS_PACK_IS_TABLESPACE = 61787;
constexpr UINT IDS_PACK_IS_PATH = 61788;
// Validator kinds handed to the option controls: the read-only entry fields use the first, the
// pack combos the second.
constexpr int kValidatorEmpty = 0;
constexpr int kReservedWordOrNil = 4;
// Longest text, in characters, the replacement pack combos accept.
constexpr int kPackNameLimit = 20;
// strftime-style format: the locale's date, then its time.
constexpr char kTimeFormat[] = "%x %X";

using Segments = CList<PxLSEBusinessSegmentPtr, const PxLSEBusinessSegmentPtr&>;
using GenSets = CList<PxVQGenSetPtr, const PxVQGenSetPtr&>;
using PackStruct = VqsTypedListCtrl_PackGSet::PackStruct;

// The application's link, handed to every VqsLockScope in this file; null when there is no
// application.
PxVQLink* Link()
{
    VqsSysApp* app = VqsGetApp();
    return app ? app->GetLink() : nullptr;
}

// Segments are compared by object id, so two different pointers to the same segment count as one.
// Linear in the list length.
BOOL Contains(const Segments& segments, const PxLSEBusinessSegmentPtr& segment)
{
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        if (segments.GetNext(pos)->IsSameOid(segment))
            return TRUE;
    }
    return FALSE;
}

// GetNext moves `pos` past the element, so its position is saved first; removing at the saved
// position leaves `pos` valid, and every element with the same object id is removed.
void RemoveSegment(PxTypedList<PxLSEBusinessSegmentPtr>& segments, const PxLSEBusinessSegmentPtr& segment)
{
    for (POSITION pos = segments.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (segments.GetNext(pos)->IsSameOid(segment))
            segments.RemoveAt(at);
    }
}

// `to` is emptied first, so it ends up holding exactly the elements of `from`, in their order.
void CopySegments(PxTypedList<PxLSEBusinessSegmentPtr>& to, const Segments& from)
{
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos;)
        to.AddTail(from.GetNext(pos));
}

template <class Visit>
void ForEachNode(const CObList& nodes, Visit visit)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        visit(nodes.GetNext(pos));
}

// Builds the tablespace and path pack names a segment would get on `hostType`, then tests every
// pack node the enterprise has loaded against them with VqsPackClashes. Once one clash is found,
// the `||` skips the remaining packs. The packs must already be loaded, or nothing can clash.
BOOL PlatformClashes(VqsModelNodeEnterprise* enterprise, int hostType, const CString& segment)
{
    VqsPlatformPacks initial;
    initial.initialTablespace = VqsInitialPackName(hostType, segment, VQPackTablespace);
    initial.initialPath = VqsInitialPackName(hostType, segment, VQPackPath);
    BOOL clashes = FALSE;
    CObList packs;
    enterprise->GetPackNodes(packs);
    ForEachNode(packs, [&](CObject* node) {
        clashes = clashes || VqsPackClashes(*static_cast<VqsModelNodePack*>(node), initial);
    });
    return clashes;
}

} // namespace

// ---------------------------------------------------------------- page 1

VqsBSGenPage::VqsBSGenPage() : VqsWizardPage(IDD, 0) {}

VqsBSGenPage::~VqsBSGenPage() = default;

void VqsBSGenPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    // Binds the segment list to IDC_SEGMENTS so that ListSelection and FillSegmentList can reach
    // it.
    DDX_Control(pDX, IDC_SEGMENTS, m_segmentList);
}

BOOL VqsBSGenPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    // When a handler lookup or extra data comes in, only the base class's answer counts; just
    // plain control notifications reach the selection handling.
    if (handlerInfo || extra)
        return handled;
    // A cancelled selection is handled like a changed one, so the buttons always follow what the
    // list shows.
    if (id == IDC_SEGMENTS && (code == LBN_SELCHANGE || code == LBN_SELCANCEL)) {
        OnSelectionChanged();
        return TRUE;
    }
    return handled;
}

BOOL VqsBSGenPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    if (!m_pSheet)
        return TRUE;
    // Queues the enterprise and configuration nodes in their bags; LockAndRefresh locks them with
    // the kind each step needs.
    m_pSheet->m_enterpriseBag.LockNode(m_pSheet->GetEnterpriseNode());
    m_pSheet->m_configBag.LockNode(m_pSheet->m_pConfig);
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsLongReadLock);
    // Failing to lock or to analyse at the first showing leaves nothing to work with, so the whole
    // sheet is cancelled. TRUE is returned either way.
    if (!LockAndRefresh(0) || !CheckBusinessSegments())
        m_pSheet->CancelSheet();
    return TRUE;
}

BOOL VqsBSGenPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    m_selectedSegment = ListSelection();
    PostWizardButtons(GetWizardButtons());
    // Whenever this page comes back into view, every lock taken by a later step and the creator's
    // bag are given back, so that Next and Finish take their locks afresh.
    ReleaseLocks();
    if (m_pSheet->m_pCreatorBag)
        m_pSheet->m_pCreatorBag->Release();
    return TRUE;
}

void VqsBSGenPage::OnSelectionChanged()
{
    m_selectedSegment = ListSelection();
    PostWizardButtons(GetWizardButtons());
}

PxLSEBusinessSegmentPtr VqsBSGenPage::ListSelection() const
{
    // GetCurSel gives a negative index when nothing is selected; the item data is the heap copy
    // that FillSegmentList attached to each row.
    const int index = m_segmentList.GetCurSel();
    const auto* segment = index >= 0 ? static_cast<const PxLSEBusinessSegmentPtr*>(m_segmentList.GetItemDataPtr(index))
                                     : nullptr;
    return segment ? *segment : PxLSEBusinessSegmentPtr();
}

DWORD VqsBSGenPage::GetWizardButtons() const
{
    // Without a selected segment, neither Next nor Finish is offered.
    if (!m_selectedSegment)
        return 0;
    // Finish alone suffices only when the configuration has option sets and the segment neither
    // has an obsolete entry nor clashing packs; each of those cases needs a later page, so Next is
    // offered instead.
    if (m_bNoOptionSets || Contains(m_obsoleteSegments, m_selectedSegment) ||
        Contains(m_clashingSegments, m_selectedSegment))
        return PSWIZB_NEXT;
    return PSWIZB_FINISH;
}

void VqsBSGenPage::ReleaseLocks()
{
    // Gives back everything the page's steps took on the sheet's bags, including the segment lock
    // taken by GoOn. Does nothing without a sheet.
    if (!m_pSheet)
        return;
    m_pSheet->m_enterpriseBag.Release();
    m_pSheet->m_enterpriseBag.Release();
    m_pSheet->m_packBag.Release();
    m_pSheet->m_packBag.Release();
    m_pSheet->m_packBag.UnlockAll();
    m_pSheet->m_obsoleteEntryBag.Release();
    m_pSheet->m_obsoleteEntryBag.UnlockAll();
    m_pSheet->m_bsLock.Unlock();
    m_pSheet->m_configBag.Release();
}

// Splits the configuration's generate sets into the Windows and UNIX lists, skipping sets of any
// other host type. With no option sets the flag is set and both lists stay empty.
void VqsBSGenPage::CollectGenSets()
{
    m_ntGenSets.RemoveAll();
    m_unixGenSets.RemoveAll();
    VqsModelNodeCurConfig* config = m_pSheet->m_pConfig;
    m_bNoOptionSets = config->GetCurConfig()->CountOfOptionSets() == 0 ? 1 : 0;
    if (m_bNoOptionSets)
        return;
    config->LoadOptionSets(VqsLoadDropVanished);
    CObList nodes;
    config->GetGenSetNodes(nodes);
    ForEachNode(nodes, [&](CObject* node) {
        const PxVQGenSetPtr genSet = static_cast<VqsModelNodeGenSet*>(node)->GetGenSet();
        const int hostType = genSet->GetHostType();
        if (hostType == VQHostNT)
            m_ntGenSets.AddTail(genSet);
        else if (hostType == VQHostUnix)
            m_unixGenSets.AddTail(genSet);
    });
}

// `buttons` is the button of the step being taken: 0 at the first showing locks the configuration
// for reading, PSWIZB_FINISH locks it for writing and the packs for a short read, and any other
// value takes a future-update lock on the configuration and a long read on the packs. `failure`
// follows the stage reached, so any error thrown is shown with the message for that stage.
int VqsBSGenPage::LockAndRefresh(DWORD buttons)
{
    VqsLockScope scope(Link());
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    VqsModelNodeCurConfig* config = m_pSheet->m_pConfig;
    UINT failure = IDS_CANNOT_ACCESS_ENTERPRISE;
    try {
        // Nothing has been locked yet at this point, so a refusal returns without any release.
        if (!LockBagObjects(m_pSheet->m_enterpriseBag, VqsReadLock))
            return 0;
        enterprise->Refresh();
        failure = IDS_CANNOT_COLLECT_PACKS;
        enterprise->LoadPacks(VqsLoadDropVanished);
        failure = IDS_CANNOT_ACCESS_CONFIG;
        const int configKind = buttons == 0 ? VqsReadLock : buttons == PSWIZB_FINISH ? VqsWriteLock : VqsFutureUpdateLock;
        if (!LockBagObjects(m_pSheet->m_configBag, configKind)) {
            ReleaseLocks();
            return 0;
        }
        // If the configuration was deleted meanwhile, it is reported and the sheet cancelled,
        // since every later page works on it.
        if (m_pSheet->m_configBag.ReportDeleted(IDS_ITEM_DELETED, config)) {
            m_pSheet->CancelSheet();
            return 0;
        }
        config->Refresh();
        failure = IDS_CANNOT_ACCESS_OPTION_SETS;
        CollectGenSets();
        // Without option sets no generate set can take the segment's packs, so the packs are
        // neither locked nor refreshed.
        if (m_bNoOptionSets)
            return 1;
        failure = IDS_CANNOT_COLLECT_PACKS;
        CObList packs;
        enterprise->GetPackNodes(packs);
        // Every pack the enterprise now has is queued, then locked together, and each one is read
        // again under its lock.
        ForEachNode(packs, [&](CObject* node) { m_pSheet->m_packBag.LockNode(static_cast<VqsModelNode*>(node)); });
        if (!LockBagObjects(m_pSheet->m_packBag, buttons == PSWIZB_FINISH ? VqsReadLock : VqsLongReadLock)) {
            ReleaseLocks();
            return 0;
        }
        ForEachNode(packs, [](CObject* node) { static_cast<VqsModelNode*>(node)->Refresh(); });
    } catch (const VqReportableException& error) {
        ReleaseLocks();
        ShowErrorById(failure, error);
        return 0;
    }
    return 1;
}

BOOL VqsBSGenPage::PacksClash(const CString& segmentName) const
{
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    // A platform's packs are tested only when the configuration has generate sets of that type,
    // since only those would receive the segment's initial packs.
    return (!m_ntGenSets.IsEmpty() && PlatformClashes(enterprise, VQHostNT, segmentName)) ||
           (!m_unixGenSets.IsEmpty() && PlatformClashes(enterprise, VQHostUnix, segmentName));
}

void VqsBSGenPage::RebuildPackReplacements(const CString& segmentName)
{
    GatherPackReplacements(segmentName, m_pSheet->m_genSetPackReplacements);
}

// Empties `records`, then adds one record per generate set for each platform (Windows first, then
// UNIX) whose initial packs clash. Each record carries the initial tablespace and path names, and
// its replacements start out empty. Without option sets the list stays empty.
void VqsBSGenPage::GatherPackReplacements(const CString& segmentName, VqsGSetPackReplacementList& records) const
{
    records.RemoveAll();
    if (m_bNoOptionSets)
        return;
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    for (int hostType : {VQHostNT, VQHostUnix}) {
        if (!PlatformClashes(enterprise, hostType, segmentName))
            continue;
        const GenSets& genSets = hostType == VQHostNT ? m_ntGenSets : m_unixGenSets;
        for (POSITION pos = genSets.GetHeadPosition(); pos;) {
            VqsGSetPackReplacement record;
            record.genSet = genSets.GetNext(pos);
            record.defaultTablespacePack = VqsInitialPackName(hostType, segmentName, VQPackTablespace);
            record.defaultPathPack = VqsInitialPackName(hostType, segmentName, VQPackPath);
            records.AddTail(record);
        }
    }
}

// The configuration's entries rank before the packs the page holds: their lock is waited for
// with the packs given back, which are then locked again and read again under their locks.
int VqsBSGenPage::LockBeforePacks(const std::function<int()>& lock)
{
    // Sets the held packs aside, waits for `lock` and then takes the packs back; either failure
    // returns 0. Packs the bag holds again are read once more, since another user may have changed
    // them while they were set aside.
    VqsLockBag& packs = m_pSheet->m_packBag;
    packs.SetAside();
    if (!LockForPage([&] { return lock() && packs.TakeBackSetAside(); }))
        return 0;
    CObList nodes;
    m_pSheet->GetEnterpriseNode()->GetPackNodes(nodes);
    ForEachNode(nodes, [&packs](CObject* node) {
        auto* pack = static_cast<VqsModelNode*>(node);
        if (packs.Contains(pack))
            pack->Refresh();
    });
    return 1;
}

int VqsBSGenPage::CheckBusinessSegments()
{
    // Cleared before reading, so a failed check leaves no entry of an earlier analysis behind.
    m_pObsoleteEntry = nullptr;
    try {
        VqsSysApp* app = VqsGetApp();
        PxTypedList<PxLSEBusinessSegmentPtr> all;
        app->GetLSEEnterprise()->GetBSList(all);
        VqsModelNodeCurConfig* config = m_pSheet->m_pConfig;
        config->LoadBSLinks(VqsLoadDropVanished);
        CObList entries;
        config->GetBSLinkNodes(entries);
        // Locks are taken only after the segments and entries have been read; the entries are
        // read-locked before the packs, following the rank LockBeforePacks keeps.
        VqsLockScope scope(Link());
        VqsLockBag entryLocks(VqsReadLock);
        if (!LockBeforePacks([&] { return entryLocks.LockAndRefreshNodes(entries); }))
            return 0;
        PxTypedList<PxLSEBusinessSegmentPtr> present;
        PxTypedList<PxLSEBusinessSegmentPtr> obsolete;
        PxTypedList<PxLSEBusinessSegmentPtr> clashing;
        CString workingName;
        const Segments& segments = all;
        for (POSITION pos = segments.GetHeadPosition(); pos;) {
            const PxLSEBusinessSegmentPtr segment = segments.GetNext(pos);
            // Segments that are null or no longer present are left out of the list and out of
            // every analysis.
            if (!segment || !segment->ObjectPresent())
                continue;
            present.AddTail(segment);
            const CString name = segment->GetName();
            const BOOL selected = m_selectedSegment && segment->IsSameOid(m_selectedSegment);
            // The working name is that of the first present segment, unless the selected segment
            // is present, in which case it is that one's name. Example: with A, then a selected B,
            // the name goes from A to B.
            if (workingName.IsEmpty() || selected)
                workingName = name;
            for (POSITION at = entries.GetHeadPosition(); at;) {
                auto* entry = static_cast<VqsModelNodeBSLink*>(entries.GetNext(at));
                const PxVQBSSoftLinkPtr link = entry->GetBSSoftLink();
                // Any entry of the configuration that is not obsolete blocks the wizard: it is
                // shown and the sheet is cancelled. The test runs inside the segment loop, so it
                // only fires when at least one present segment exists.
                if (!link->IsObsolete()) {
                    CString message;
                    AfxFormatString1(message, IDS_VALID_ENTRY_EXISTS, VqsShownName(link));
                    VqsErrorBox(message);
                    m_pSheet->CancelSheet();
                    return 0;
                }
                // Multibyte, case-insensitive name match: "Sales" and "SALES" count as the same
                // segment.
                if (_mbsicmp(link->GetName().GetString(), name.GetString()) != 0)
                    continue;
                if (!Contains(obsolete, segment))
                    obsolete.AddTail(segment);
                // Of the matching entries of the selected segment, the newest by creation time
                // becomes the obsolete entry that the entry page shows and that Next locks.
                if (selected && (!m_pObsoleteEntry || link->GetCreatedTimeStamp() >
                                                          m_pObsoleteEntry->GetBSSoftLink()->GetCreatedTimeStamp()))
                    m_pObsoleteEntry = entry;
            }
            if (PacksClash(name) && !Contains(clashing, segment))
                clashing.AddTail(segment);
        }
        // Without any present segment the user is told so and the sheet is cancelled; the entries
        // are not examined in that case.
        if (present.IsEmpty()) {
            VqsMessageBoxId(IDS_NO_SEGMENTS);
            m_pSheet->CancelSheet();
            return 0;
        }
        // The earlier selection is kept when it is still present, otherwise the first present
        // segment is picked; this matches how the working name was chosen.
        PxLSEBusinessSegmentPtr selection = present.GetHead();
        if (m_selectedSegment && Contains(present, m_selectedSegment))
            selection = m_selectedSegment;
        if (!FillSegmentList(present, selection))
            return 0;
        RebuildPackReplacements(workingName);
        m_selectedSegment = selection;
        CopySegments(m_obsoleteSegments, obsolete);
        CopySegments(m_clashingSegments, clashing);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_MODEL, error);
        return 0;
    }
    return 1;
}

// Reads the configuration's entries again and, for the first present entry that is not obsolete,
// returns an action that refuses Finish with its name and focuses the segment list. Absent and
// obsolete entries are skipped. Empty when no such entry exists.
VqsNameTaken VqsBSGenPage::FindNameTaken()
{
    VqsModelNodeCurConfig* config = m_pSheet->m_pConfig;
    config->LoadBSLinks(VqsLoadReread);
    CObList entries;
    config->GetBSLinkNodes(entries);
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQBSSoftLinkPtr link = static_cast<VqsModelNodeBSLink*>(entries.GetNext(pos))->GetBSSoftLink();
        if (!link->ObjectPresent() || link->IsObsolete())
            continue;
        CString message;
        AfxFormatString1(message, IDS_VALID_ENTRY_EXISTS, VqsShownName(link));
        return [this, message] { RefuseFinishAt(message, IDC_SEGMENTS); };
    }
    return {};
}

int VqsBSGenPage::FillSegmentList(const PxTypedList<PxLSEBusinessSegmentPtr>& segments,
                                  const PxLSEBusinessSegmentPtr& select)
{
    // Both the strings and the owned items are cleared before the list is filled again.
    m_segmentList.ResetContent();
    m_segmentList.DeleteAllItems();
    const Segments& list = segments;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxLSEBusinessSegmentPtr& segment = list.GetNext(pos);
        // Each row's data points to its own heap copy held in `m_items`, the same copy that
        // ListSelection reads.
        auto* copy = new PxLSEBusinessSegmentPtr(segment);
        m_segmentList.m_items.AddTail(copy);
        const int index = m_segmentList.AddString(VqsShownName(segment));
        // A refused row stops the filling; the copy is already in `m_items`, and later rows are
        // not added.
        if (index < 0 || m_segmentList.SetItemDataPtr(index, copy) == LB_ERR) {
            VqsMessageBoxId(IDS_INTERNAL_ERROR);
            return 0;
        }
        if (select && segment->IsSameOid(select))
            m_segmentList.SetCurSel(index);
    }
    return 1;
}

// The analysis runs again under fresh locks, so that what another user changed while the
// page was open changes the way on instead of being missed.
BOOL VqsBSGenPage::GoOn(DWORD pressed)
{
    // The segment lock is taken by name first, then the page's locks, then the analysis. Each
    // failure gives back what had been taken so far; on success every lock stays held for the
    // step.
    if (!m_pSheet || !m_selectedSegment)
        return FALSE;
    VqsLockScope scope(Link());
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsLongReadLock);
    if (!m_pSheet->m_bsLock.Lock(m_selectedSegment->GetName()))
        return FALSE;
    if (!LockAndRefresh(GetWizardButtons())) {
        m_pSheet->m_bsLock.Unlock();
        return FALSE;
    }
    if (!CheckBusinessSegments()) {
        ReleaseLocks();
        return FALSE;
    }
    const DWORD buttons = GetWizardButtons();
    // Example: Finish was pressed, but another user meanwhile created a pack clashing with the
    // segment's initial packs. The analysis now offers Next, so the user is told the contents
    // changed, sees the new button and stays on the page.
    if (buttons != pressed) {
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        PostWizardButtons(buttons);
        ReleaseLocks();
        return FALSE;
    }
    return TRUE;
}

BOOL VqsBSGenPage::OnWizardFinish()
{
    try {
        if (!GoOn(PSWIZB_FINISH))
            return FALSE;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_NEXT_OR_FINISH_FAILED, error);
        return FALSE;
    }
    // Finish is only offered here when the selected segment has no obsolete entry, so no entry is
    // reused.
    m_bReuse = 0;
    return VqsWizardPage::OnWizardFinish();
}

LRESULT VqsBSGenPage::OnWizardNext()
{
    try {
        if (!GoOn(PSWIZB_NEXT))
            return kWizardStay;
        // The page to go to is chosen first; the packs are then given back whatever page was
        // chosen, or even when the step stays.
        const LRESULT next = TakeNextLocks();
        GiveBackPacks();
        return next;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_NEXT_OR_FINISH_FAILED, error);
        return kWizardStay;
    }
}

LRESULT VqsBSGenPage::TakeNextLocks()
{
    // Recorded before the locks are taken: an obsolete entry for the segment means the entry page
    // is shown.
    m_bReuse = m_pObsoleteEntry ? 1 : 0;
    const BOOL replacementsNeeded = !m_bNoOptionSets && !m_pSheet->m_genSetPackReplacements.IsEmpty();
    VqsLockScope scope(Link());
    // A step of its own: only the replacements the analysis found need the enterprise's update.
    const VqsCreatingWizard::LockStep step(CreatingWizard(),
                                           replacementsNeeded ? VqsFutureUpdateLock : VqsLongReadLock);
    // The entry is queued, the enterprise locked with the kind chosen for the step, and the entry
    // taken for a future update ahead of the packs. Each failure gives back what that path had
    // locked.
    if (m_pObsoleteEntry) {
        m_pSheet->m_obsoleteEntryBag.LockNode(m_pObsoleteEntry);
        if (!LockBagObjects(m_pSheet->m_enterpriseBag, replacementsNeeded ? VqsFutureUpdateLock : VqsLongReadLock)) {
            ReleaseLocks();
            return kWizardStay;
        }
        if (!LockBeforePacks([&] { return m_pSheet->m_obsoleteEntryBag.LockObjects(VqsFutureUpdateLock); })) {
            m_pSheet->m_enterpriseBag.Release();
            m_pSheet->m_obsoleteEntryBag.UnlockAll();
            ReleaseLocks();
            return kWizardStay;
        }
        return static_cast<LRESULT>(VqsBSSynchPage::IDD);
    }
    // Without an obsolete entry no further lock is taken here; the next page is the pack page when
    // replacements are needed, and the generate-set page otherwise.
    if (replacementsNeeded)
        return static_cast<LRESULT>(VqsBSPackPage::IDD);
    return static_cast<LRESULT>(VqsBSGSPage::IDD);
}

// The packs are the enterprise's: the step that read them gives them back, and Finish reads
// them again under its own locks (FindReplacementsChanged).
void VqsBSGenPage::GiveBackPacks()
{
    m_pSheet->m_packBag.Release();
    m_pSheet->m_packBag.Release();
    m_pSheet->m_packBag.UnlockAll();
}

// Under the Finish's locks: the configuration's generate sets and the enterprise's packs read
// again, and the replacements the segment needs found again. What the pages showed stands when
// the same generate sets need the same initial packs replaced and every replacement chosen may
// still serve; otherwise the list takes what is needed now, each record keeping the choice made
// for it, and the page that asks for it shows again.
VqsNameTaken VqsBSGenPage::FindReplacementsChanged()
{
    // Without option sets no generate set takes the segment's packs, and the Finish locks none.
    if (!m_pSheet || !m_selectedSegment || m_bNoOptionSets)
        return {};
    // The packs are loaded and read together, and the generate sets collected again, so the
    // comparison below works on what the store holds now.
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    enterprise->LoadPacks(VqsLoadDropVanished);
    CObList packs;
    enterprise->GetPackNodes(packs);
    std::vector<VqsModelNode*> nodes;
    ForEachNode(packs, [&](CObject* node) { nodes.push_back(static_cast<VqsModelNode*>(node)); });
    VqsModelNode::RefreshTogether(nodes);
    CollectGenSets();
    auto now = std::make_shared<VqsGSetPackReplacementList>(10);
    GatherPackReplacements(m_selectedSegment->GetName(), *now);
    VqsGSetPackReplacementList& shown = m_pSheet->m_genSetPackReplacements;
    if (SameReplacementsUsable(*now, shown))
        return {};
    // The action shares `now` through the shared pointer, so the list survives until the action
    // runs, whenever that is.
    return [this, now] {
        VqsGSetPackReplacementList& records = m_pSheet->m_genSetPackReplacements;
        KeepChosenReplacements(*now, records);
        const BOOL asked = !records.IsEmpty();
        // The clashing list is brought into line with the new result, so that page 1's buttons
        // agree with the page the user is sent to.
        if (asked && !Contains(m_clashingSegments, m_selectedSegment))
            m_clashingSegments.AddTail(m_selectedSegment);
        else if (!asked)
            RemoveSegment(m_clashingSegments, m_selectedSegment);
        m_pSheet->SetActivePage(asked ? static_cast<CPropertyPage*>(&m_pSheet->m_packPage) : this);
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    };
}

// Records are compared pairwise, in order: the same generate set and the same initial pack names.
// Any differing count or pair means the result changed. An empty replacement keeps the initial
// pack and is not tested; a non-empty one must still be usable as its kind.
BOOL VqsBSGenPage::SameReplacementsUsable(const VqsGSetPackReplacementList& now,
                                          const VqsGSetPackReplacementList& shown) const
{
    if (now.GetCount() != shown.GetCount())
        return FALSE;
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    for (POSITION at = now.GetHeadPosition(), was = shown.GetHeadPosition(); at && was;) {
        const VqsGSetPackReplacement& record = now.GetNext(at);
        const VqsGSetPackReplacement& before = shown.GetNext(was);
        if (!record.genSet->IsSameOid(before.genSet) || record.defaultTablespacePack != before.defaultTablespacePack ||
            record.defaultPathPack != before.defaultPathPack)
            return FALSE;
        if ((!before.replacementTablespacePack.IsEmpty() &&
             !VqsIsPackUsableAs(enterprise, VQPackTablespace, before.replacementTablespacePack)) ||
            (!before.replacementPathPack.IsEmpty() &&
             !VqsIsPackUsableAs(enterprise, VQPackPath, before.replacementPathPack)))
            return FALSE;
    }
    return TRUE;
}

// The list becomes `now`, each record keeping the replacements chosen for its generate set.
void VqsBSGenPage::KeepChosenReplacements(VqsGSetPackReplacementList& now, VqsGSetPackReplacementList& list)
{
    for (POSITION at = now.GetHeadPosition(); at;) {
        VqsGSetPackReplacement& record = now.GetNext(at);
        for (POSITION was = list.GetHeadPosition(); was;) {
            const VqsGSetPackReplacement& before = list.GetNext(was);
            if (!record.genSet->IsSameOid(before.genSet))
                continue;
            // A choice carries over only for the kind whose initial pack name is unchanged.
            // Example: if the path pack's initial name differs now, its replacement stays empty
            // and must be chosen again.
            if (record.defaultTablespacePack == before.defaultTablespacePack)
                record.replacementTablespacePack = before.replacementTablespacePack;
            if (record.defaultPathPack == before.defaultPathPack)
                record.replacementPathPack = before.replacementPathPack;
        }
    }
    // The list is then replaced by copies of the records of `now`, in their order.
    list.RemoveAll();
    for (POSITION at = now.GetHeadPosition(); at;)
        list.AddTail(now.GetNext(at));
}

// ---------------------------------------------------------------- page 2

VqsBSSynchPage::VqsBSSynchPage()
    : VqsWizardPage(IDD, 0), m_choice(&m_connector, IDC_USE_EXISTING, IDC_CREATE_DEFAULT),
      m_entryName(&m_connector, IDC_ENTRY_NAME, -1, kValidatorEmpty),
      m_entryDescription(&m_connector, IDC_ENTRY_DESCRIPTION, -1, kValidatorEmpty),
      m_segmentTime(&m_connector, IDC_SEGMENT_TIME, -1, kValidatorEmpty),
      m_entryTime(&m_connector, IDC_ENTRY_TIME, -1, kValidatorEmpty)
{
}

VqsBSSynchPage::~VqsBSSynchPage() = default;

BOOL VqsBSSynchPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (handlerInfo || extra)
        return handled;
    // Reads which radio button is set before the buttons are worked out, since GetWizardButtons
    // depends on it.
    if ((id == IDC_USE_EXISTING || id == IDC_CREATE_DEFAULT) && code == BN_CLICKED) {
        UpdateData(TRUE);
        PostWizardButtons(GetWizardButtons());
        return TRUE;
    }
    return handled;
}

BOOL VqsBSSynchPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    // Shows the obsolete entry found on page 1; without one, the fields stay as they are.
    VqsModelNodeBSLink* entry = m_pSheet ? m_pSheet->m_genPage.m_pObsoleteEntry : nullptr;
    if (!entry)
        return TRUE;
    try {
        const PxVQBSSoftLinkPtr link = entry->GetBSSoftLink();
        m_entryName.SetValue(VqsShownName(link));
        m_entryDescription.SetValue(link->GetDescription());
        CString time;
        // Both the segment's reference time and the entry's creation time are shown in the
        // locale's date and time.
        FormatTime64(static_cast<__time64_t>(link->GetRefTime()), time, kTimeFormat);
        m_segmentTime.SetValue(time);
        FormatTime64(static_cast<__time64_t>(link->GetCreatedTimeStamp()), time, kTimeFormat);
        m_entryTime.SetValue(time);
        UpdateData(FALSE);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_DATA, error);
        // Data that cannot be read cancels the sheet, since the choice offered would rest on it.
        m_pSheet->CancelSheet();
    }
    return TRUE;
}

DWORD VqsBSSynchPage::GetWizardButtons() const
{
    // Next is offered only when the choice's value is 1 and page 1 found replacements to be
    // chosen; otherwise Finish ends here.
    if (m_choice.m_nValue == 1 && m_pSheet && !m_pSheet->m_genSetPackReplacements.IsEmpty())
        return PSWIZB_BACK | PSWIZB_NEXT;
    return PSWIZB_BACK | PSWIZB_FINISH;
}

BOOL VqsBSSynchPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive())
        return FALSE;
    PostWizardButtons(GetWizardButtons());
    return TRUE;
}

LRESULT VqsBSSynchPage::OnWizardBack()
{
    // Returns to page 1 only after the controls have been read; a failed exchange keeps the page.
    return UpdateData(TRUE) ? static_cast<LRESULT>(VqsBSGenPage::IDD) : kWizardStay;
}

LRESULT VqsBSSynchPage::OnWizardNext() { return UpdateData(TRUE) ? kWizardOnward : kWizardStay; }

BOOL VqsBSSynchPage::OnWizardFinish()
{
    if (!m_pSheet)
        return FALSE;
    {
        // Strict checking holds only for the exchange and the locking in this block.
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        // Without the creation's own locks for Finish, the configuration must be locked for
        // writing, or the page stays.
        if (!UpdateData(TRUE) || (!CreationLocksFinish() && !LockBagObjects(m_pSheet->m_configBag, VqsWriteLock)))
            return FALSE;
    }
    // The enterprise bag is given back before the base Finish runs.
    m_pSheet->m_enterpriseBag.Release();
    return VqsWizardPage::OnWizardFinish();
}

// ---------------------------------------------------------------- page 3

VqsBSPackPage::VqsBSPackPage()
    : VqsWizardPage(IDD, 0), m_path(&m_connector, IDC_PATH, kReservedWordOrNil),
      m_tablespace(&m_connector, IDC_TABLESPACE, kReservedWordOrNil)
{
    m_path.SetTextLimit(kPackNameLimit);
    m_tablespace.SetTextLimit(kPackNameLimit);
}

VqsBSPackPage::~VqsBSPackPage() = default;

void VqsBSPackPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GENSETS, m_genSetList);
}

BOOL VqsBSPackPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    // Only the two replacement combos are handled here; everything else keeps the base class's
    // answer.
    if (handlerInfo || extra || (id != IDC_TABLESPACE && id != IDC_PATH))
        return handled;
    // Each edit of a combo's text is written to the current row at once.
    if (IsComboEdit(code)) {
        OnReplacementChanged(static_cast<int>(id));
        return TRUE;
    }
    return handled;
}

BOOL VqsBSPackPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A new row selection shows that row's generate set in the combos; the base class is called in
    // every case.
    if (IsSelectionChange(lParam, IDC_GENSETS))
        ShowGenSet(m_genSetList.GetFirstSelected());
    return VqsWizardPage::OnNotify(wParam, lParam, result);
}

BOOL VqsBSPackPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    if (!m_genSetList.InitColumns() && m_pSheet)
        m_pSheet->CancelSheet();
    return TRUE;
}

int VqsBSPackPage::IsPackNameUsable(int packType, const CString& name) const
{
    // Without a sheet every name counts as usable.
    return m_pSheet ? VqsIsPackUsableAs(m_pSheet->GetEnterpriseNode(), packType, name) : 1;
}

BOOL VqsBSPackPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    PxTypedList<PxVQGenSetPtr> genSets;
    const VqsGSetPackReplacementList& records = m_pSheet->m_genSetPackReplacements;
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const VqsGSetPackReplacement& record = records.GetNext(pos);
        genSets.AddTail(record.genSet);
        // Each record's row shows the initial pack names and the replacement proposed from what
        // was chosen before.
        m_genSetList.SetPackText2(record.genSet, record.defaultTablespacePack);
        m_genSetList.SetPackText(record.genSet, record.defaultPathPack);
        m_genSetList.SetPackTextIfChanged2(
            record.genSet, VqsProposedReplacement(enterprise, VQPackTablespace, record.defaultTablespacePack,
                                                  record.replacementTablespacePack));
        m_genSetList.SetPackTextIfChanged(record.genSet,
                                          VqsProposedReplacement(enterprise, VQPackPath, record.defaultPathPack,
                                                                 record.replacementPathPack));
    }
    m_genSetList.SetGenerateSets(genSets);
    if (!records.IsEmpty())
        m_genSetList.SelectObject(records.GetHead().genSet);
    // Clearing the current generate set first makes the next call offer the combos again, even
    // when the same row is selected as before; ShowGenSet does nothing for the set it already
    // shows.
    ShowGenSet(PxVQGenSetPtr());
    ShowGenSet(m_genSetList.GetFirstSelected());
    // Focus goes to the tablespace combo when that kind still needs a choice, and to the path
    // combo otherwise.
    if (const PackStruct* row = m_genSetList.FindPackStruct(m_currentGenSet))
        FocusControl(row->tablespaceReplacement.IsEmpty() && !row->defaultTablespace.IsEmpty() ? IDC_TABLESPACE
                                                                                                 : IDC_PATH);
    // Kept so that OnReplacementChanged posts buttons only when they change.
    m_nButtons = GetWizardButtons();
    PostWizardButtons(m_nButtons);
    return TRUE;
}

// Every row's replacements of the kind are offered next to the packs that may serve.
void VqsBSPackPage::OfferPacks(VqsOptCtrlCombo& combo, int excludedType, CString PackStruct::*field)
{
    // Offers the name of every pack not of `excludedType`, plus any names typed into rows for
    // `field` that are not yet listed, so that a typed choice stays selectable. The combo then
    // shows the current row's choice, or nothing when there is no row.
    CStringList names;
    CObList packs;
    m_pSheet->GetEnterpriseNode()->GetPackNodes(packs);
    ForEachNode(packs, [&](CObject* node) {
        const auto* pack = static_cast<const VqsModelNodePack*>(node);
        if (pack->GetPackType() != excludedType)
            names.AddTail(pack->GetName());
    });
    const VqsGSetPackReplacementList& records = m_pSheet->m_genSetPackReplacements;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PackStruct* row = m_genSetList.FindPackStruct(records.GetNext(pos).genSet);
        if (row && !(row->*field).IsEmpty() && !names.Find(row->*field))
            names.AddTail(row->*field);
    }
    combo.SetItems(names);
    const PackStruct* current = m_genSetList.FindPackStruct(m_currentGenSet);
    combo.SetValue(current ? current->*field : CString());
    combo.Enable(TRUE);
}

// The path combo is offered only for a row with a default path pack, as the Tablespace/
// Filegroup one: a row without it needs no replacement there.
void VqsBSPackPage::ShowGenSet(const PxVQGenSetPtr& genSet)
{
    // Without a generate set, both combos are disabled with the not-available text; this happens
    // only once, while one was still shown.
    if (!genSet) {
        if (m_currentGenSet) {
            m_tablespace.ShowNotAvailable(IDS_NOT_AVAILABLE);
            m_tablespace.Enable(FALSE);
            m_path.ShowNotAvailable(IDS_NOT_AVAILABLE);
            m_path.Enable(FALSE);
            m_currentGenSet = PxVQGenSetPtr();
        }
        return;
    }
    // The set already shown is left alone, so typed text is not overwritten.
    if (m_currentGenSet && m_currentGenSet->IsSameOid(genSet))
        return;
    const PackStruct* row = m_genSetList.FindPackStruct(genSet);
    // A generate set with no row in the list changes nothing, and the current set stays.
    if (!row)
        return;
    m_currentGenSet = genSet;
    if (!row->defaultTablespace.IsEmpty())
        OfferPacks(m_tablespace, VQPackPath, &PackStruct::tablespaceReplacement);
    if (!row->defaultPath.IsEmpty())
        OfferPacks(m_path, VQPackTablespace, &PackStruct::pathReplacement);
    // A combo whose kind has no initial pack in this row is not offered again here.
    UpdateData(FALSE);
}

void VqsBSPackPage::OnReplacementChanged(int id)
{
    // The combo's text is read before it is stored; it is ignored when no row is current or the
    // exchange fails.
    if (!m_currentGenSet || !UpdateData(TRUE))
        return;
    if (id == IDC_TABLESPACE)
        m_genSetList.SetPackTextIfChanged2(m_currentGenSet, m_tablespace.GetValue());
    else
        m_genSetList.SetPackTextIfChanged(m_currentGenSet, m_path.GetValue());
    PostChangedWizardButtons(GetWizardButtons(), m_nButtons);
}

// Back is always offered; Finish only once every row has a replacement for each kind that has an
// initial pack.
DWORD VqsBSPackPage::GetWizardButtons()
{
    if (!m_pSheet)
        return PSWIZB_BACK;
    const VqsGSetPackReplacementList& records = m_pSheet->m_genSetPackReplacements;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PackStruct* row = m_genSetList.FindPackStruct(records.GetNext(pos).genSet);
        if (row && ((!row->defaultPath.IsEmpty() && row->pathReplacement.IsEmpty()) ||
                    (!row->defaultTablespace.IsEmpty() && row->tablespaceReplacement.IsEmpty())))
            return PSWIZB_BACK;
    }
    return PSWIZB_BACK | PSWIZB_FINISH;
}

// Brings the row and combo into view and shows the message with the pack and the generate set's
// name: its long name when long names are on and it has one, otherwise its name, or a generic text
// when neither can be read. Returns 0 for the caller to pass on.
int VqsBSPackPage::RefuseReplacement(const PxVQGenSetPtr& genSet, int comboId, UINT messageId, const CString& pack)
{
    m_genSetList.SelectObject(genSet);
    ShowGenSet(genSet);
    FocusControl(comboId);
    CString genSetName;
    try {
        if (m_bLongNames)
            genSetName = genSet->GetLongName();
        if (genSetName.IsEmpty())
            genSetName = genSet->GetName();
    } catch (const VqException&) {
        genSetName.LoadString(IDS_GENERATE_SET);
    }
    CString message;
    AfxFormatString2(message, messageId, pack, genSetName);
    VqsErrorBox(message);
    return 0;
}

// Writes each row's choices into its record; a choice equal to the initial pack is stored empty.
// When `strict`, an empty choice returns 0 without a message, and a pack not usable as its kind is
// refused. The record has already been written when a choice is refused.
int VqsBSPackPage::StoreReplacements(BOOL strict)
{
    VqsGSetPackReplacementList& records = m_pSheet->m_genSetPackReplacements;
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        VqsGSetPackReplacement& record = records.GetNext(pos);
        const PackStruct* row = m_genSetList.FindPackStruct(record.genSet);
        if (!row)
            continue;
        if (!row->defaultTablespace.IsEmpty()) {
            const CString chosen = row->tablespaceReplacement;
            if (strict && chosen.IsEmpty())
                return 0;
            record.replacementTablespacePack = chosen == record.defaultTablespacePack ? CString() : chosen;
            if (strict && !IsPackNameUsable(VQPackTablespace, chosen))
                return RefuseReplacement(record.genSet, IDC_TABLESPACE, IDS_PACK_IS_PATH, chosen);
        }
        if (!row->defaultPath.IsEmpty()) {
            const CString chosen = row->pathReplacement;
            if (strict && chosen.IsEmpty())
                return 0;
            record.replacementPathPack = chosen == record.defaultPathPack ? CString() : chosen;
            if (strict && !IsPackNameUsable(VQPackPath, chosen))
                return RefuseReplacement(record.genSet, IDC_PATH, IDS_PACK_IS_TABLESPACE, chosen);
        }
    }
    return 1;
}

LRESULT VqsBSPackPage::OnWizardBack()
{
    if (!m_pSheet || !UpdateData(TRUE))
        return kWizardStay;
    // Going back keeps what was typed without checking it, so the choices are shown again when the
    // page returns.
    StoreReplacements(FALSE);
    // Returns to the entry page when page 1 found an obsolete entry, and to page 1 otherwise.
    return static_cast<LRESULT>(m_pSheet->m_genPage.HasObsoleteEntry() ? VqsBSSynchPage::IDD : VqsBSGenPage::IDD);
}

BOOL VqsBSPackPage::OnWizardFinish()
{
    if (!m_pSheet)
        return FALSE;
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        // The replacements are checked strictly before any lock is taken, so an unusable pack
        // keeps the page without locking.
        if (!UpdateData(TRUE) || !StoreReplacements(TRUE) ||
            (!CreationLocksFinish() && !LockBagObjects(m_pSheet->m_configBag, VqsWriteLock)))
            return FALSE;
    }
    // The obsolete entry's bag is given back before the base Finish runs.
    m_pSheet->m_obsoleteEntryBag.Release();
    return VqsWizardPage::OnWizardFinish();
}

// ---------------------------------------------------------------- page 4

VqsBSGSPage::VqsBSGSPage() : VqsGenSetNamePage(IDD, IDC_NAME, IDC_SECOND_NAME, IDC_DESCRIPTION, IDC_NO_GENSET) {}

VqsBSGSPage::~VqsBSGSPage() = default;

BOOL VqsBSGSPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    // Reads the controls and forgets the earlier pack analysis, so that Next finds conflicts
    // afresh. The enterprise lock taken by the last Next is given back.
    UpdateData(TRUE);
    ForgetPackAnalysis();
    m_pSheet->m_enterpriseBag.Release();
    ShowGenSetChoice();
    return TRUE;
}

LRESULT VqsBSGSPage::OnWizardBack() { return static_cast<LRESULT>(VqsBSGenPage::IDD); }

LRESULT VqsBSGSPage::OnWizardNext()
{
    if (!m_pSheet)
        return kWizardStay;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!UpdateData(TRUE) || !CheckNames())
        return kWizardStay;
    // The enterprise is long-read locked as its own step; if no conflicts can be found, it is
    // given back and the page stays.
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsLongReadLock);
    if (!LockBagObjects(m_pSheet->m_enterpriseBag, VqsLongReadLock))
        return kWizardStay;
    if (!FindPackConflicts()) {
        m_pSheet->m_enterpriseBag.Release();
        return kWizardStay;
    }
    return kWizardOnward;
}

BOOL VqsBSGSPage::OnWizardFinish()
{
    if (!m_pSheet)
        return FALSE;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!UpdateData(TRUE) || !CheckNames())
        return FALSE;
    // Names are checked before any lock; LockAndFinish then locks the configuration bag and
    // finishes.
    return LockAndFinish(m_pSheet->m_configBag);
}

// Every pack of the enterprise is long-read-locked while the clashes are found, and given back
// with the step: the packs are the enterprise's. Finish finds them again (FindChangedMeanwhile).
int VqsBSGSPage::FindPackConflicts()
{
    // The analysis runs once for each activation; OnSetActive clears the flag.
    if (m_bPacksAnalysed)
        return 1;
    VqsLockScope scope(Link());
    // The sheet's conflict flags and pack lists are cleared first, so a failed analysis leaves no
    // stale result behind.
    m_pSheet->m_bNTPackConflict = 0;
    m_pSheet->m_bUnixPackConflict = 0;
    m_pSheet->m_ntPacks.Clear();
    m_pSheet->m_unixPacks.Clear();
    VqsLockBag packs(VqsLongReadLock);
    VqsModelNodeEnterprise* enterprise = m_pSheet->GetEnterpriseNode();
    CObList nodes;
    try {
        if (!LockPacks(enterprise, packs, nodes))
            return 0;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_PACKS, error);
        return 0;
    }
    // A separate try block, so that failing to read the entries shows a message other than failing
    // to collect the packs.
    try {
        FindPackClashes(*m_pSheet, nodes, m_pSheet->m_genPage.m_selectedSegment->GetName(), m_pSheet->m_bNTPackConflict,
                        m_pSheet->m_bUnixPackConflict);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ENTRIES, error);
        return 0;
    }
    m_bPacksAnalysed = 1;
    return 1;
}

// Empty without a sheet or a selected segment; otherwise the segment's clashes are found again
// against the flags of the last analysis, with the target-host and pack pages as the places to
// send the user.
VqsNameTaken VqsBSGSPage::FindChangedMeanwhile()
{
    if (!m_pSheet || !m_pSheet->m_genPage.m_selectedSegment)
        return {};
    return FindClashesChanged(*m_pSheet, m_pSheet->m_genPage.m_selectedSegment->GetName(), m_pSheet->m_bNTPackConflict,
                              m_pSheet->m_bUnixPackConflict, &m_pSheet->m_targetHostPage,
                              &m_pSheet->m_gsPackPage);
}
