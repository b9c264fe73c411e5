/*
 * Base behaviour of one page of an options sheet: the page loads options into its controls, tracks
 * whether the user changed them and whether they equal the defaults, and writes them back in a
 * transaction on apply. Three flags (m_bModified, m_bAtDefaults, m_bAtDefaultsAsLoaded) drive the
 * Apply, Undo and Defaults buttons and the tab's state image through UpdateButtons. A control
 * change goes through OnOptionChanged to BeginModify, which asks the sheet to begin the edit on
 * the first change and refuses while values are only being shown. ApplyPage validates, reads the
 * element's updated mark, then WriteOptions stores or clears the options, commits to the model and
 * sets or clears the mark; derived pages supply LoadOptions, StoreOptions, ClearOptions and
 * IsNotUpdated.
 */
#include "options/VqsOptionPage.h"

#include "model/VqsModelNodeLink.h"
#include "model/VqsTransaction.h"
#include "options/VqsOptionsSheet.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsOptCtrl.h"
#include "shell/VqsValueScope.h"
#include "win/ImageList.h"
#include "win/Messages.h"

namespace {

constexpr int IDC_APPLY_NOW = 1001;
constexpr int IDC_UNDO = 1065;
constexpr int IDC_DEFAULTS = 1024;

constexpr UINT IDS_CANNOT_SAVE_OPTIONS = 61501;
constexpr UINT IDS_CANNOT_ACCESS_OPTIONS = 61502;
constexpr UINT IDS_CANNOT_ACCESS_CONFIG_ENTRY = 61581;

// Sets the element link's updated mark inside the page's transaction; TRUE when it changed.
BOOL SetUpdatedMark(VqsModelNodeLink* node, BOOL updated)
{
    // Without a soft link nothing is set and FALSE is returned, so WriteOptions records no mark
    // change and the node is not notified for it.
    const PxVQSoftLinkPtr link = node->GetSoftLink();
    if (!link)
        return FALSE;
    link->SetUpdatedFlag(updated ? 1 : 0);
    return TRUE;
}

} // namespace

// These ids route to this class unless a derived page maps the same id in its own map, which MFC
// searches first (the bulk page maps its own undo).
BEGIN_MESSAGE_MAP(VqsOptionPage, VqsPropertyPage)
    ON_BN_CLICKED(IDC_APPLY_NOW, &VqsOptionPage::OnApplyNow)
    ON_BN_CLICKED(IDC_UNDO, &VqsOptionPage::OnUndo)
    ON_BN_CLICKED(IDC_DEFAULTS, &VqsOptionPage::OnDefaults)
END_MESSAGE_MAP()

VqsOptionPage::PageState::PageState(VqsOptionPage* page)
    : m_pPage(page), m_bModified(page->m_bModified), m_bAtDefaults(page->m_bAtDefaults),
      m_bAtDefaultsAsLoaded(page->m_bAtDefaultsAsLoaded)
{
}

// Puts back the three flags captured at construction and refreshes buttons and tab image;
// OnOptionChanged uses it when validation fails after BeginModify has already marked the page
// modified.
void VqsOptionPage::PageState::Restore()
{
    m_pPage->m_bModified = m_bModified;
    m_pPage->m_bAtDefaults = m_bAtDefaults;
    m_pPage->m_bAtDefaultsAsLoaded = m_bAtDefaultsAsLoaded;
    m_pPage->UpdateButtons();
}

VqsOptionPage::VqsOptionPage(VqsOptionsSheet* sheet, UINT dialogId, UINT captionId, int pageIndex)
    : VqsPropertyPage(dialogId, captionId), m_pSheet(sheet), m_nPageIndex(pageIndex)
{
    // The tab icon is made from the first image of the sheet's tab image list; ExtractIcon creates
    // a new icon, which the destructor destroys.
    m_psp.dwFlags |= PSP_USEHICON;
    m_psp.hIcon = sheet->GetTabImages().ExtractIcon(0);
}

VqsOptionPage::~VqsOptionPage()
{
    if (m_psp.hIcon)
        DestroyIcon(m_psp.hIcon);
}

void VqsOptionPage::DoDataExchange(CDataExchange* pDX) { VqsPropertyPage::DoDataExchange(pDX); }

// Runs show with m_bShowingValues set TRUE for the call by the scope object, so while values are
// written into the controls BeginModify returns FALSE at once and their change notifications start
// no edit.
template <class Show>
void VqsOptionPage::ShowValues(Show show)
{
    VqsValueScope<BOOL> showing(m_bShowingValues, TRUE);
    show();
}

BOOL VqsOptionPage::OnInitDialog()
{
    // The first exchange shows the binders' initial values: no change of the user, so no
    // edit lock while the dialog's creator still holds its reads.
    ShowValues([this] { VqsPropertyPage::OnInitDialog(); });
    // A failed load is reported through the sheet and the dialog is still created, with whatever
    // the controls hold.
    try {
        ReloadPage();
    } catch (const VqReportableException& error) {
        m_pSheet->ReportError(error);
    }
    return TRUE;
}

BOOL VqsOptionPage::IsReadOnly() const { return m_pSheet->IsReadOnly(); }

void VqsOptionPage::ReloadPage()
{
    ShowValues([this] { LoadOptions(); });
    // Both default flags start from IsNotUpdated of the loaded options, and the page starts
    // unmodified.
    m_bAtDefaults = m_bAtDefaultsAsLoaded = IsNotUpdated();
    m_bModified = FALSE;
    // A read-only sheet hides all three buttons rather than disabling them, makes the bound
    // controls read-only, and skips UpdateButtons, so the tab image is not refreshed here.
    if (IsReadOnly()) {
        HideButton(IDC_APPLY_NOW);
        HideButton(IDC_UNDO);
        HideButton(IDC_DEFAULTS);
        m_connector.SetReadOnly();
    } else {
        UpdateButtons();
    }
}

// Apply and Undo are live only with unsaved changes, Defaults only when the values differ from the
// defaults. Example: after OnDefaults, modified TRUE and at-defaults TRUE enable Apply and Undo
// and disable Defaults.
void VqsOptionPage::UpdateButtons()
{
    m_pSheet->SetPageStateImage(m_nPageIndex, m_bAtDefaults, m_bModified);
    EnableButton(IDC_APPLY_NOW, m_bModified);
    EnableButton(IDC_UNDO, m_bModified);
    EnableButton(IDC_DEFAULTS, !m_bAtDefaults);
}

void VqsOptionPage::EnableButton(int id, BOOL enable)
{
    // Does nothing before the page window exists or when the dialog has no control with that id.
    if (CWnd* button = m_hWnd ? GetDlgItem(id) : nullptr)
        button->EnableWindow(enable);
}

void VqsOptionPage::HideButton(int id)
{
    if (CWnd* button = m_hWnd ? GetDlgItem(id) : nullptr)
        button->ShowWindow(SW_HIDE);
}

// TRUE when the page may take the user's change. The order matters: writes of shown values are
// ignored first, an already modified page only loses its at-defaults state, a read-only sheet
// refuses, and only then does the sheet's BeginEdit decide, which may reload the page.
BOOL VqsOptionPage::BeginModify(BOOL* reloaded, BOOL restoreOnRefusal)
{
    if (m_bShowingValues)
        return FALSE;
    if (m_bModified) {
        m_bAtDefaults = FALSE;
        UpdateButtons();
        return TRUE;
    }
    if (IsReadOnly())
        return FALSE;
    BOOL wasReloaded = FALSE;
    if (m_pSheet->BeginEdit(wasReloaded)) {
        m_bModified = TRUE;
        m_bAtDefaults = FALSE;
        UpdateButtons();
        return TRUE;
    }
    // A reload has shown the stored values already; the page may even be gone with its
    // dialog, so nothing of it is touched then.
    if (restoreOnRefusal && !wasReloaded && m_hWnd)
        ShowValues([this] { UpdateData(FALSE); });
    if (reloaded)
        *reloaded = wasReloaded;
    return FALSE;
}

// SaveStateAndCompare FALSE means nothing to handle. On refusal the control is reverted unless a
// reload already showed stored values or the window is gone; with validate, a failed
// UpdateData(TRUE) reverts the control and restores the flags captured in before.
BOOL VqsOptionPage::OnOptionChanged(VqsOptCtrl* control, BOOL validate)
{
    PageState before(this);
    if (!control->SaveStateAndCompare())
        return FALSE;
    BOOL reloaded = FALSE;
    if (!BeginModify(&reloaded, FALSE)) {
        if (!reloaded && m_hWnd)
            control->Revert();
        return FALSE;
    }
    if (validate && !UpdateData(TRUE)) {
        control->Revert();
        before.Restore();
        return FALSE;
    }
    return TRUE;
}

void VqsOptionPage::OnApplyNow()
{
    // Buttons are refreshed only when the sheet's apply succeeded and the page still has a window.
    if (m_pSheet->ApplyNow() && m_hWnd)
        UpdateButtons();
}

// Undo reloads the stored options, dropping the page's changes; the tab image is set here because
// a read-only reload does not call UpdateButtons.
void VqsOptionPage::OnUndo()
{
    try {
        ReloadPage();
        m_pSheet->SetPageStateImage(m_nPageIndex, m_bAtDefaults, m_bModified);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
    }
}

// Begins the edit through the sheet directly, not BeginModify; a refusal leaves everything as it
// was. LoadOptions runs while the scope object from GetInitialDataEmulationScope is alive, which
// ends with the try block.
void VqsOptionPage::OnDefaults()
{
    BOOL reloaded = FALSE;
    if (!m_pSheet->BeginEdit(reloaded))
        return;
    try {
        PxInitialDataEmulationScope defaults = m_pSheet->GetOptions()->GetInitialDataEmulationScope();
        ShowValues([this] { LoadOptions(); });
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
        return;
    }
    m_bModified = TRUE;
    m_bAtDefaults = TRUE;
    UpdateButtons();
    // UpdateButtons has just disabled the Defaults button that was clicked; WM_NEXTDLGCTL with
    // wParam 1 and lParam 0 moves focus to the previous control in the tab order.
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

// An unmodified page has nothing to write and succeeds. The mark is not read when writing
// defaults, so markWasClear stays FALSE and WriteOptions never sets the mark then; after a write
// both default flags follow the stored result.
BOOL VqsOptionPage::ApplyPage(BOOL /*isActivePage*/, BOOL clearUpdatedMarkWhenDefault)
{
    if (!m_bModified)
        return TRUE;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!UpdateData(TRUE))
        return FALSE;
    BOOL markWasClear = FALSE;
    if (!m_bAtDefaults && !ReadUpdatedMark(markWasClear))
        return FALSE;
    BOOL nowNotUpdated = FALSE;
    if (!WriteOptions(markWasClear, clearUpdatedMarkWhenDefault, nowNotUpdated))
        return FALSE;
    m_bModified = FALSE;
    m_bAtDefaults = m_bAtDefaultsAsLoaded = nowNotUpdated;
    UpdateButtons();
    return TRUE;
}

BOOL VqsOptionPage::ReadUpdatedMark(BOOL& markWasClear)
{
    try {
        const PxVQSoftLinkPtr link = m_pSheet->GetOptionNode()->GetSoftLink();
        // The mark counts as clear when the option node has no soft link or its updated flag is 0.
        markWasClear = !(link && link->GetUpdatedFlag());
        return TRUE;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_CONFIG_ENTRY, error);
        return FALSE;
    }
}

// The transaction lives only in the inner block; whether it committed is checked afterwards with
// VqsTransaction::IsOk, and an unusable transaction returns FALSE before anything is written.
BOOL VqsOptionPage::WriteOptions(BOOL markWasClear, BOOL clearUpdatedMarkWhenDefault, BOOL& nowNotUpdated)
{
    VqsModelNodeLink* node = m_pSheet->GetOptionNode();
    BOOL markChanged = FALSE;
    {
        VqsTransaction transaction;
        if (!transaction.IsUsable())
            return FALSE;
        try {
            if (m_bAtDefaults)
                ClearOptions();
            else
                StoreOptions();
            m_pSheet->CommitToModel();
            nowNotUpdated = IsNotUpdated();
            // The mark is cleared when the caller asks and the stored options are now all
            // defaults, and set when it was clear and they now differ; example: markWasClear TRUE
            // and nowNotUpdated FALSE sets it. The two conditions need opposite nowNotUpdated, so
            // at most one applies.
            if (clearUpdatedMarkWhenDefault && nowNotUpdated)
                markChanged = SetUpdatedMark(node, FALSE);
            if (markWasClear && !nowNotUpdated)
                markChanged = SetUpdatedMark(node, TRUE);
        } catch (const VqReportableException& error) {
            transaction.ReportFailure(IDS_CANNOT_SAVE_OPTIONS, error);
            return FALSE;
        }
    }
    // The views hear of the mark once it is stored; after a failed commit (reported) they
    // are shown what is stored, and the page keeps its changes.
    if (!VqsTransaction::IsOk()) {
        VqsTransaction::RereadAfterFailure([node] { node->Refresh(); });
        return FALSE;
    }
    // The sheet is told of the commit before the node is notified of a mark change.
    m_pSheet->NoteCommitted();
    if (markChanged)
        node->NotifyChanged();
    return TRUE;
}
