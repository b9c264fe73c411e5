/*
 * Gives wizard pages shared help: finishing through a parent creating wizard, taking page locks
 * inside the wizard's lock step, refusing at a control with an error box, posting wizard buttons,
 * spotting list selection changes, and moving field text into and out of shift-marked form.
 * VqsCreatingWizard::LockStep counts nesting on the wizard, so that only the outermost step begins
 * and ends the model's page step. LockForPage runs every page lock inside such a step and under
 * the session link. On Finish, RunCreation runs the wizard's stored creation; when the target
 * turns out to be gone, it tells the deletion once and cancels the sheet.
 */
#include "config/VqsWizardPage.h"

#include "config/VqsCreatingWizard.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLocks.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsOptCtrlString.h"
#include "shell/VqsPropertySheet.h"
#include "shell/VqsSysApp.h"
#include "win/CPropertySheet.h"
#include "win/ListView.h"

#include <array>
#include <utility>

namespace {

using MarkedText = std::array<char, 256>;

constexpr UINT IDS_ITEM_DELETED = 61746;

} // namespace

VqsWizardPage::VqsWizardPage(UINT templateId, UINT captionId) : VqsPropertyPage(templateId, captionId) {}

VqsWizardPage::~VqsWizardPage() = default;

BOOL VqsWizardPage::OnWizardFinish()
{
    // Only a parent that is a creating wizard runs a creation; any other parent finishes as a
    // plain property page.
    if (VqsCreatingWizard* wizard = CreatingWizard())
        return wizard->RunCreation();
    return VqsPropertyPage::OnWizardFinish();
}

BOOL VqsWizardPage::CreationLocksFinish()
{
    VqsCreatingWizard* wizard = CreatingWizard();
    // FALSE without a creating wizard as well as for a wizard that has no creation.
    return wizard && wizard->HasCreation();
}

VqsCreatingWizard* VqsWizardPage::CreatingWizard() { return dynamic_cast<VqsCreatingWizard*>(GetParent()); }

VqsCreatingWizard::LockStep::LockStep(VqsCreatingWizard* wizard, int enterpriseKind)
    : m_pWizard(wizard), m_bOutermost(wizard && wizard->m_nStepDepth == 0)
{
    if (!wizard)
        return;
    // The depth rises for nested steps too, but only the outermost step begins the page step and
    // records in m_bStepTaken whether it was taken.
    ++wizard->m_nStepDepth;
    if (m_bOutermost)
        wizard->m_bStepTaken = VqsModel::BeginPageStep(wizard->m_pageAnchor, wizard->GetPageLocks(),
                                                       wizard->GetEnterpriseNode(), enterpriseKind);
}

VqsCreatingWizard::LockStep::~LockStep()
{
    if (!m_pWizard)
        return;
    // The depth falls before the page step ends; only the outermost step ends it, keeping the
    // enterprise lock when KeepEnterprise was called.
    --m_pWizard->m_nStepDepth;
    if (m_bOutermost)
        VqsModel::EndPageStep(m_pWizard->m_pageAnchor, m_pWizard->GetPageLocks(), m_pWizard->GetEnterpriseNode(),
                              m_bKeepEnterprise);
}

BOOL VqsCreatingWizard::RunCreation()
{
    // A wizard without a creation lets the finish go on.
    if (!m_creation)
        return TRUE;
    // The count taken before the creation tells, afterwards, whether the creation itself already
    // reported a deletion.
    const unsigned toldBefore = VqsDeletionsTold();
    // Cleared before and taken after the creation, so a display the creation left behind runs at
    // most once and is never kept for a later finish.
    m_showAfterRefusal = nullptr;
    const BOOL stored = m_creation();
    const std::function<void()> show = std::exchange(m_showAfterRefusal, nullptr);
    if (stored)
        return TRUE;
    VqsModelNode* target = GetTargetNode();
    // If the target is missing or not known to be gone, the refusal's display is shown and the
    // sheet stays open.
    if (!target || !VqsKnownGone(target->GetObject())) {
        if (show)
            show();
        return FALSE;
    }
    // A deletion the creation already reported is not told a second time; the target's views are
    // notified only along with the message.
    if (VqsDeletionsTold() == toldBefore) {
        VqsLockBag::TellDeleted(IDS_ITEM_DELETED, target->GetObject());
        target->NotifyViews();
    }
    // Only a wizard that is also a VqsPropertySheet is cancelled; any other wizard just refuses
    // the finish.
    if (auto* sheet = dynamic_cast<VqsPropertySheet*>(this))
        sheet->CancelSheet();
    return FALSE;
}

// Without a wizard a step counts as taken.
int VqsCreatingWizard::LockStep::Taken() const { return !m_pWizard || m_pWizard->m_bStepTaken; }

int VqsCreatingWizard::LockForPage(const std::function<int()>& lock)
{
    // The page step takes a long read lock on the enterprise; the lock runs only when that step
    // was taken, and the step ends on return whether or not the lock succeeded.
    const LockStep step(this, VqsLongReadLock);
    return step.Taken() && lock();
}

// Without a creation the wizard's creator makes its objects under the Finish locks once the
// sheet has ended, so they stay, the enterprise's among them.
BOOL VqsWizardPage::LockAndFinish(VqsLockBag& finishBag)
{
    if (!CreationLocksFinish()) {
        VqsCreatingWizard* wizard = CreatingWizard();
        // The enterprise is write-locked when the finish bag holds it, and otherwise long
        // read-locked; KeepEnterprise keeps that lock once this step ends.
        const bool writesEnterprise = wizard && finishBag.Contains(wizard->GetEnterpriseNode());
        VqsCreatingWizard::LockStep step(wizard, writesEnterprise ? VqsWriteLock : VqsLongReadLock);
        step.KeepEnterprise();
        // LockBagObjects opens a nested step here, so it does not begin a second page step. Any
        // failure keeps the sheet open.
        if (!LockBagObjects(finishBag, VqsWriteLock))
            return FALSE;
    }
    // Qualified call: with a creation, this runs the creation.
    return VqsWizardPage::OnWizardFinish();
}

void VqsWizardPage::RefuseFinishAt(const CString& text, int id)
{
    // The page is made active before focus moves to the control and the box shows.
    if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
        sheet->SetActivePage(this);
    FocusControl(id);
    VqsErrorBox(text);
}

void VqsWizardPage::RefuseFinishAt(UINT messageId, int id)
{
    CString text;
    text.LoadString(messageId);
    RefuseFinishAt(text, id);
}

void VqsWizardPage::PostWizardButtons(DWORD buttons)
{
    if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
        sheet->SetWizardButtons(buttons);
}

void VqsWizardPage::PostChangedWizardButtons(DWORD buttons, DWORD& posted)
{
    // posted remembers the buttons last sent; sending the same buttons again does nothing.
    if (buttons == posted)
        return;
    posted = buttons;
    PostWizardButtons(buttons);
}

void VqsWizardPage::FocusControl(int id)
{
    // An id with no control leaves focus where it is.
    if (CWnd* control = GetDlgItem(id))
        GotoDlgCtrl(control);
}

void VqsWizardPage::RefuseAt(UINT messageId, int id)
{
    FocusControl(id);
    VqsErrorBoxId(messageId);
}

int VqsWizardPage::LockBagObjects(VqsLockBag& bag, int kind)
{
    return LockForPage([&bag, kind] { return bag.LockObjects(kind); });
}

int VqsWizardPage::LockForPage(const std::function<int()>& lock)
{
    // Without a creating wizard the lock runs directly, still under the session link scope.
    VqsLockScope scope(SessionLink());
    VqsCreatingWizard* wizard = CreatingWizard();
    return wizard ? wizard->LockForPage(lock) : lock();
}

BOOL VqsWizardPage::IsComboEdit(int code)
{
    // Any of these four combo notifications counts as an edit.
    return code == CBN_EDITCHANGE || code == CBN_SELCHANGE || code == CBN_KILLFOCUS || code == CBN_CLOSEUP;
}

BOOL VqsWizardPage::IsSelectionChange(LPARAM lParam, int listId)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only LVN_ITEMCHANGED from listId counts. For example, old state LVIS_FOCUSED and new state
    // LVIS_FOCUSED|LVIS_SELECTED give TRUE, while a change of focus alone gives FALSE.
    if (!header || header->idFrom != static_cast<UINT_PTR>(listId) || header->code != LVN_ITEMCHANGED)
        return FALSE;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    return (change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED);
}

PxVQLink* VqsWizardPage::SessionLink()
{
    VqsSysApp* app = VqsGetApp();
    // With no application there is no link.
    return app ? app->GetLink() : nullptr;
}

BOOL VqsWizardPage::ShowShiftMarked(BOOL marks, VqsOptCtrlString& field, int length, const CString& text)
{
    // Without marks, or for text with no double-byte characters, nothing is shown and FALSE is
    // returned.
    if (!marks || !field.ContainsKanji(text))
        return FALSE;
    // A zeroed buffer of 256 chars, whose size is passed so the marked text stays within it.
    MarkedText marked{};
    field.InsertSokEok(length, marked.data(), marked.size(), text);
    field.SetValue(marked.data());
    // The control shows the marked text, and then the binder's value is set back to the plain
    // text.
    UpdateData(FALSE);
    field.SetValue(text);
    return TRUE;
}

void VqsWizardPage::TakeShiftMarked(BOOL marks, VqsOptCtrlString& field, int length)
{
    // The text is read from the control itself; it is stored plain unless marks apply and it has
    // double-byte characters.
    const CString text = field.GetControlText();
    if (!marks || !field.ContainsKanji(text)) {
        field.SetValue(text);
        return;
    }
    MarkedText marked{};
    field.InsertSokEok(length, marked.data(), marked.size(), text);
    field.SetValue(marked.data());
}

BOOL VqsWizardPage::StripShiftMarks(BOOL marks, VqsOptCtrlString& field, const CString& text)
{
    // Whether marks are removed depends on the control's current text, while the text that is
    // stripped is the one passed in.
    if (!marks || !field.ContainsKanji(field.GetControlText()))
        return FALSE;
    MarkedText plain{};
    VqsOptCtrlString::RemoveSokEok(plain.data(), plain.size(), text);
    field.SetValue(plain.data());
    return TRUE;
}

int VqsWizardPage::LockPacks(VqsModelNodeEnterprise* enterprise, VqsLockBag& packs, CObList& nodes)
{
    return LockForPage([&] {
        // The enterprise and its packs are read again, vanished packs dropped, and the remaining
        // pack nodes locked and refreshed, all inside one page step.
        enterprise->Refresh();
        enterprise->LoadPacks(VqsLoadDropVanished);
        enterprise->GetPackNodes(nodes);
        return packs.LockAndRefreshNodes(nodes);
    });
}
