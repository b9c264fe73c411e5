/*
 * Keeps a dialog's edit of model objects in step with other users. Record gives each object an
 * entry with a lock bag of its own, the lock kind for editing and the edition that was read.
 * LockForUpdate locks every entry on the first change and compares the editions. When another user
 * has stored a change, it releases the locks, reloads through the dialog's callback and tries
 * again. A deletion, or a lock refusal the user was told of, ends the editing and disables OK. The
 * write paths re-lock the entries for writing, either after or together with locks the caller
 * takes above them, then repeat the same checks.
 */
#include "config/VqsEditSession.h"

#include "model/VqsLockScope.h"
#include "model/VqsModelNode.h"
#include "model/VqsTransaction.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsOptCtrl.h"
#include "shell/VqsSysApp.h"
#include "win/CButton.h"
#include "win/CDialog.h"

namespace {

// String ids for the deletion report passed to the bags and for the changed-contents message box
// in Reload.
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;

} // namespace

VqsEditSession::VqsEditSession(CDialog* dialog, CButton* okButton, UINT reloadErrorId, std::function<BOOL()> reload)
    : m_pDialog(dialog), m_pOkButton(okButton), m_nReloadErrorId(reloadErrorId), m_reload(std::move(reload))
{
}

VqsEditSession::~VqsEditSession() = default;

void VqsEditSession::Record(VqsModelNode* node, const PxObjectEdition& edition, int editLock)
{
    // Each entry gets its own bag bound to its node, so its locks can be taken and given back
    // apart from the others.
    Entry entry{node, std::make_unique<VqsLockBag>(VqsNoLock), editLock, edition};
    entry.bag->LockNode(node);
    m_entries.push_back(std::move(entry));
}

BOOL VqsEditSession::LoadOpened(VqsLockBag& openerBag, UINT errorId, const std::function<BOOL()>& load)
{
    return VqsLoadOpened(m_pDialog, openerBag, errorId, load, [this] { return ReportDeleted(); });
}

BOOL VqsEditSession::LockForUpdate(BOOL* reloaded)
{
    BOOL ignored = FALSE;
    BOOL* out = reloaded ? reloaded : &ignored;
    *out = FALSE;
    // Once the editing has ended, every later change is refused at once. An open lock is not
    // checked again.
    if (m_bDeleted || m_bRefused)
        return FALSE;
    if (m_bLocked)
        return TRUE;
    // Each reload is followed by the lock again, until it finds the objects as they were read.
    for (;;) {
        // A deletion found under the new locks ends the editing, and the call returns FALSE.
        if (!LockEntries(false) || ReportDeleted())
            return FALSE;
        const std::vector<Entry*> changed = ChangedEntries();
        // No edition has changed, so the locks stay held for the update.
        if (changed.empty())
            return TRUE;
        Release();
        if (!Reload(changed))
            return FALSE;
        *out = TRUE;
    }
}

// The scope on the session link covers every entry's lock. A read failure releases this session's
// locks and those above, then shows the reload error. The session counts as locked only when all
// entries locked.
BOOL VqsEditSession::LockEntries(bool forWrite, const std::function<void()>& releaseAbove)
{
    VqsLockScope scope(VqsSessionLink());
    try {
        for (Entry& entry : m_entries) {
            if (!LockEntry(entry, forWrite))
                return FALSE;
        }
    } catch (const VqReportableException& error) {
        ReportReadFailure(error, releaseAbove);
        return FALSE;
    }
    m_bLocked = TRUE;
    return TRUE;
}

BOOL VqsEditSession::LockEntry(Entry& entry, bool forWrite)
{
    // Writing upgrades a future-update lock to a write lock. Every other kind locks as it was
    // recorded.
    const int kind = forWrite && entry.editLock == VqsFutureUpdateLock ? VqsWriteLock : entry.editLock;
    if (entry.bag->LockObjects(kind))
        return TRUE;
    // A refusal told ends the editing, as a deletion does: the next keystroke would only be
    // refused again. A wait the user gave up leaves the dialog as it was.
    if (!forWrite && entry.bag->IsRefusalTold())
        EndEditing(m_bRefused);
    // What was granted before the refusal goes back with it.
    Release();
    return FALSE;
}

void VqsEditSession::ReportReadFailure(const VqReportableException& error, const std::function<void()>& releaseOthers)
{
    Release();
    if (releaseOthers)
        releaseOthers();
    ShowErrorById(m_nReloadErrorId, error);
}

BOOL VqsEditSession::ReportDeleted()
{
    for (Entry& entry : m_entries) {
        // The first entry whose bag reports its node deleted ends the editing, and the rest are
        // not asked.
        if (entry.bag->ReportDeleted(IDS_ITEM_DELETED, entry.node)) {
            EndEditing(m_bDeleted);
            return TRUE;
        }
    }
    return FALSE;
}

void VqsEditSession::EndEditing(BOOL& reason)
{
    reason = TRUE;
    // The button is touched only while its window exists.
    if (m_pOkButton && m_pOkButton->m_hWnd)
        m_pOkButton->EnableWindow(FALSE);
}

std::vector<VqsEditSession::Entry*> VqsEditSession::ChangedEntries()
{
    std::vector<Entry*> changed;
    for (Entry& entry : m_entries) {
        if (!entry.edition.IsLatestEdition())
            changed.push_back(&entry);
    }
    return changed;
}

BOOL VqsEditSession::Reload(const std::vector<Entry*>& changed)
{
    try {
        for (Entry* entry : changed)
            entry->node->Refresh();
        // Taken before the fields are read: a change committed meanwhile is found by the next
        // lock. They count once the fields show what was read: a reload whose own lock was
        // refused or whose wait was cancelled is made again by the next change, which does
        // not ask again about the change it was told of.
        std::vector<PxObjectEdition> read;
        std::vector<std::int64_t> editions;
        for (Entry& entry : m_entries) {
            read.push_back(entry.node->GetObject()->GetObjectEdition());
            editions.push_back(read.back().GetEdition());
        }
        // The message appears only when the editions differ from those last told, so a repeated
        // reload of the same change does not ask again.
        if (editions != m_toldEditions) {
            VqsMessageBoxId(IDS_CONTENTS_CHANGED);
            m_toldEditions = editions;
        }
        // When the dialog's reload fails, the editions are not stored, so the next lock still
        // finds the change.
        if (!m_reload())
            return FALSE;
        for (std::size_t index = 0; index < read.size(); ++index)
            m_entries[index].edition = read[index];
        return TRUE;
    } catch (const VqReportableException& error) {
        ShowErrorById(m_nReloadErrorId, error);
        // A failed read closes the dialog as cancelled.
        m_pDialog->EndDialog(IDCANCEL);
        return FALSE;
    }
}

BOOL VqsEditSession::OnControlChanged(VqsOptCtrl& binder)
{
    // A control whose state did not change needs no lock.
    if (!binder.SaveStateAndCompare())
        return FALSE;
    // After a reload the control shows what another user stored, which no revert may undo.
    BOOL reloaded = FALSE;
    if (!LockForUpdate(&reloaded) || !m_pDialog->UpdateData(TRUE)) {
        if (!reloaded)
            binder.Revert();
        return FALSE;
    }
    m_bModified = TRUE;
    return TRUE;
}

BOOL VqsEditSession::LockForWriteAfter(const std::function<BOOL()>& lockAbove,
                                       const std::function<void()>& releaseAbove)
{
    // The session's own locks are given back first, so the locks above are taken before the
    // entries' write locks.
    Release();
    if (!lockAbove() || !LockEntries(true, releaseAbove))
        return FALSE;
    return CheckWriteLocked(releaseAbove);
}

BOOL VqsEditSession::LockForWriteAmong(std::vector<VqsPlannedLock> locks, const std::function<void()>& releaseOthers)
{
    Release();
    // The session's entries join the caller's planned locks. The callback sends their bags through
    // LockEntry for writing, and every other bag locks its own nodes.
    for (Entry& entry : m_entries)
        locks.push_back({entry.node, entry.bag.get()});
    const auto entryOf = [this](VqsLockBag& bag) -> Entry* {
        for (Entry& entry : m_entries) {
            if (entry.bag.get() == &bag)
                return &entry;
        }
        return nullptr;
    };
    VqsLockScope scope(VqsSessionLink());
    try {
        const int locked = VqsLockInOrder(locks, [&](VqsLockBag& bag, CObList& nodes) {
            Entry* entry = entryOf(bag);
            return entry ? LockEntry(*entry, true) : bag.LockNodes(nodes);
        });
        if (!locked) {
            // Whatever this session had granted before the refusal is given back.
            Release();
            return FALSE;
        }
    } catch (const VqReportableException& error) {
        ReportReadFailure(error, releaseOthers);
        return FALSE;
    }
    m_bLocked = TRUE;
    return CheckWriteLocked(releaseOthers);
}

BOOL VqsEditSession::CheckWriteLocked(const std::function<void()>& releaseAbove)
{
    if (ReportDeleted()) {
        Release();
        return FALSE;
    }
    const std::vector<Entry*> changed = ChangedEntries();
    if (changed.empty())
        return TRUE;
    // A change found under the write locks frees both this session's locks and those above before
    // the reload, and the write is refused so the caller does not write over another user's
    // change.
    Release();
    releaseAbove();
    Reload(changed);
    return FALSE;
}

void VqsEditSession::Release()
{
    for (Entry& entry : m_entries)
        entry.bag->Release();
    m_bLocked = FALSE;
}

BOOL VqsEditWritten(VqsModelNode* node)
{
    if (!VqsTransaction::IsOk()) {
        // A failed transaction rereads the node when the failure is handled, and nothing is
        // notified.
        VqsTransaction::RereadAfterFailure([node] { node->Refresh(); });
        return FALSE;
    }
    node->NotifyChanged();
    return TRUE;
}

BOOL VqsCreationWritten(VqsModelNode* parent, bool created)
{
    // A creation that made nothing is handled like a failed transaction: the parent is refreshed
    // and FALSE returned.
    if (!VqsTransaction::IsOk() || !created) {
        VqsTransaction::RereadAfterFailure([parent] { parent->Refresh(); });
        return FALSE;
    }
    return TRUE;
}

PxVQLink* VqsSessionLink()
{
    VqsSysApp* app = VqsGetApp();
    // Null when there is no application.
    return app ? app->GetLink() : nullptr;
}

BOOL VqsLoadOpened(CDialog* dialog, VqsLockBag& openerBag, UINT errorId, const std::function<BOOL()>& load,
                   const std::function<BOOL()>& toldGone)
{
    // An object already found gone releases the opener's locks and closes the dialog as cancelled,
    // without loading.
    if (toldGone && toldGone()) {
        openerBag.Release();
        dialog->EndDialog(IDCANCEL);
        return FALSE;
    }
    BOOL loaded = FALSE;
    try {
        loaded = load();
    } catch (const VqReportableException& error) {
        openerBag.Release();
        ShowErrorById(errorId, error);
        dialog->EndDialog(IDCANCEL);
        return FALSE;
    }
    // The opener's locks are held only for the load and are given back on every path out of it.
    openerBag.Release();
    return loaded;
}
