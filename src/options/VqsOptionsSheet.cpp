/*
 * Hosts the option pages of one options record inside an element's options dialog, and passes the
 * pages' requests (edit lock, commit, errors, view refresh) on to that dialog. On creation it
 * finds the business segment's record of the same option set. On first display it clamps the start
 * page, puts images on the tabs, and cuts off and hides its own button row. An apply runs in two
 * passes, pages with own values before pages at defaults, and the second pass asks before the
 * record returns to its defaults.
 */
#include "options/VqsOptionsSheet.h"

#include "options/VqsOptionPage.h"
#include "options/VqsSoftLinkOptionsDlg.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQElementSoftLink.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CButton.h"
#include "win/Help.h"

namespace {

constexpr UINT IDS_CANNOT_ACCESS_OPTIONS = 61502;

// The base image tells own values from defaults, and the overlay marks a page with unapplied
// changes; VqsComputeImageIndex combines the two.
constexpr int kOwnValuesImage = 1;
constexpr int kDefaultsImage = 0;
constexpr int kModifiedOverlay = 1;

// The record of the business segment of an element's link in the same option set.
PxBSegOptionsPtr BusinessSegmentOptionsOf(const PxOptionsPtr& options)
{
    const PxVQOptionsPtr record(options);
    const PxVQElementSoftLinkPtr element(record ? record->GetSoftLink() : PxVQSoftLinkPtr());
    if (!element)
        return PxBSegOptionsPtr();
    const PxVQBSSoftLinkPtr segment = element->GetBSSoftLink();
    // The segment's record is looked up under the element record's own option set, so both records
    // belong to the same set.
    return segment ? PxBSegOptionsPtr(segment->GetOptions(record->GetOptionSet())) : PxBSegOptionsPtr();
}

} // namespace

BEGIN_MESSAGE_MAP(VqsOptionsSheet, CPropertySheet)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

VqsOptionsSheet::VqsOptionsSheet(VqsSoftLinkOptionsDlg* ownerDialog, const PxOptionsPtr& options, UINT selectPage)
    : CPropertySheet("", ownerDialog, selectPage), m_pOwnerDialog(ownerDialog), m_pOptions(options),
      m_pBSegOptions(BusinessSegmentOptionsOf(options))
{
    // Without an application object the image list stays empty and the tabs show no images. The
    // business segment record is computed once at construction; SetOptions replaces only the
    // options record.
    if (VqsSysApp* app = VqsGetApp())
        app->CopyImageList(&m_imageList);
}

VqsOptionsSheet::~VqsOptionsSheet() = default;

void VqsOptionsSheet::SetEventView(BOOL /*eventView*/) {}

BOOL VqsOptionsSheet::InEventView(const VqsSoftLinkOptionsDlg* ownerDialog)
{
    return ownerDialog && ownerDialog->GetEventView();
}

void VqsOptionsSheet::ShowOutsideEventView(CPropertyPage* page, BOOL eventView)
{
    // GetPageIndex gives a negative index for a page not in the sheet. A page already in the
    // wanted state is left alone, so repeated calls with the same flag change nothing.
    const BOOL shown = GetPageIndex(page) >= 0;
    if (eventView && shown)
        RemovePage(page);
    else if (!eventView && !shown)
        AddPage(page);
}

BOOL VqsOptionsSheet::OnInitDialog()
{
    // Pages taken off for the event view can leave the requested start page past the end, and then
    // the first page opens. Example: start page 3 with two pages gives page 0.
    if (m_psh.nStartPage >= static_cast<UINT>(GetPageCount()))
        m_psh.nStartPage = 0;
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CTabCtrl* tab = GetTabControl()) {
        tab->SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imageList.GetSafeHandle()));
        tab->ModifyStyle(TCS_MULTILINE, 0);
    }
    RefreshPageImages();
    CutOffButtonRow();
    HideSheetButtons();
    return result;
}

void VqsOptionsSheet::CutOffButtonRow()
{
    // The width is kept and the height becomes the distance from the sheet's top to the OK
    // button's top, so the button row falls outside the window. Example: a sheet top of 100 and an
    // OK top of 380 give a height of 280. Without an OK button the size is kept.
    CWnd* ok = GetDlgItem(IDOK);
    if (!ok)
        return;
    CRect sheet;
    CRect button;
    GetWindowRect(&sheet);
    ok->GetWindowRect(&button);
    SetWindowPos(nullptr, 0, 0, sheet.Width(), button.top - sheet.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void VqsOptionsSheet::HideSheetButtons()
{
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_HIDE);
            button->EnableWindow(FALSE);
        }
    }
}

BOOL VqsOptionsSheet::IsReadOnly() const { return m_pOwnerDialog->IsReadOnly(); }

BOOL VqsOptionsSheet::BeginEdit(BOOL& reloaded)
{
    // Cleared first, so the caller reads FALSE when there is no dialog to ask.
    reloaded = FALSE;
    return m_pOwnerDialog ? m_pOwnerDialog->BeginEdit(reloaded) : FALSE;
}

void VqsOptionsSheet::CommitToModel()
{
    if (m_pOwnerDialog)
        m_pOwnerDialog->CommitToModel();
}

void VqsOptionsSheet::NoteCommitted()
{
    if (m_pOwnerDialog)
        m_pOwnerDialog->NoteCommitted();
}

BOOL VqsOptionsSheet::ApplyNow() { return m_pOwnerDialog->Apply(TRUE); }

BOOL VqsOptionsSheet::LockForApplyAgain(const std::function<BOOL()>& lockWithRecord)
{
    // The caller's step goes in as the step for records written with the record, and the
    // after-link step is left empty; LockForApplyAgainAfterLink swaps the two. Without a dialog
    // both give FALSE.
    return m_pOwnerDialog && m_pOwnerDialog->LockForApplyAgain({}, lockWithRecord);
}

BOOL VqsOptionsSheet::LockForApplyAgainAfterLink(const std::function<BOOL()>& lockAfterLink)
{
    return m_pOwnerDialog && m_pOwnerDialog->LockForApplyAgain(lockAfterLink, {});
}

void VqsOptionsSheet::ReportError(const VqException& error)
{
    if (m_pOwnerDialog)
        m_pOwnerDialog->ReportError(error);
}

void VqsOptionsSheet::RefreshViews()
{
    if (m_pOwnerDialog)
        m_pOwnerDialog->RefreshViews();
}

VqsModelNodeLink* VqsOptionsSheet::GetOptionNode() const { return m_pOwnerDialog->GetOptionNode(); }

VqsOptionPage* VqsOptionsSheet::GetOptionPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return dynamic_cast<VqsOptionPage*>(GetPage(index));
}

void VqsOptionsSheet::SetPageStateImage(int pageIndex, BOOL atDefaults, BOOL modified)
{
    CTabCtrl* tab = GetTabControl();
    if (!tab)
        return;
    TCITEM item{};
    item.mask = TCIF_IMAGE;
    // Example: a page at defaults with changes gets base image 0 with overlay 1, and a page with
    // own values and no changes gets image 1 with no overlay.
    const VqsImageRef image{atDefaults ? kDefaultsImage : kOwnValuesImage, modified ? kModifiedOverlay : 0};
    item.iImage = VqsComputeImageIndex(image);
    tab->SetItem(pageIndex, &item);
}

void VqsOptionsSheet::RefreshPageImages()
{
    try {
        // Each page's image is set from its stored state with the modified overlay off, so marks
        // left by earlier edits are cleared. The first reportable error ends the loop, leaves the
        // later tabs as they were, and goes to the dialog.
        for (int index = 0; index < GetPageCount(); ++index) {
            if (VqsOptionPage* page = GetOptionPage(index))
                SetPageStateImage(index, page->IsNotUpdated(), FALSE);
        }
    } catch (const VqReportableException& error) {
        ReportError(error);
    }
}

BOOL VqsOptionsSheet::ReloadOpenPages(const std::function<void()>& restore)
{
    // Left at the index of the page that failed, so the catch knows how far the reload got.
    int reloaded = 0;
    try {
        for (; reloaded < GetPageCount(); ++reloaded) {
            VqsOptionPage* page = GetOptionPage(reloaded);
            if (page && page->m_hWnd)
                page->ReloadPage();
        }
    } catch (const VqReportableException& error) {
        // The old record goes back first, so the pages from the failed one down to the first
        // reload what it holds. Example: a failure on page 2 reloads pages 2, 1 and 0 under the
        // old record. The message carries the first error, and page images are not refreshed.
        restore();
        for (int index = reloaded; index >= 0; --index) {
            VqsOptionPage* page = GetOptionPage(index);
            try {
                if (page && page->m_hWnd)
                    page->ReloadPage();
            } catch (const VqReportableException&) {
                // The page shows what it could read; the message below says why.
            }
        }
        ShowErrorById(IDS_CANNOT_ACCESS_OPTIONS, error);
        return FALSE;
    }
    RefreshPageImages();
    return TRUE;
}

BOOL VqsOptionsSheet::AnyPageModified() const
{
    for (int index = 0; index < GetPageCount(); ++index) {
        const VqsOptionPage* page = GetOptionPage(index);
        if (page && page->IsModified())
            return TRUE;
    }
    return FALSE;
}

BOOL VqsOptionsSheet::ApplyAllPages(BOOL onlyActivePage)
{
    if (!AnyPageModified())
        return TRUE;
    BOOL applied = FALSE;
    BOOL refused = FALSE;
    const BOOL result = ApplyPass(FALSE, onlyActivePage, applied, refused) &&
                        ApplyPass(TRUE, onlyActivePage, applied, refused);
    // Views are refreshed even when a later page failed, as long as an earlier page was applied.
    // They are not refreshed after a refused return to defaults.
    if (applied && !refused)
        RefreshViews();
    return result;
}

BOOL VqsOptionsSheet::ApplyPass(BOOL atDefaultsPass, BOOL onlyActivePage, BOOL& applied, BOOL& refused)
{
    const int active = GetActiveIndex();
    for (int index = 0; index < GetPageCount(); ++index) {
        VqsOptionPage* page = GetOptionPage(index);
        // The negations turn each BOOL into a plain truth value, so any nonzero IsAtDefaults
        // matches the defaults pass. Unmodified pages, non-option pages and pages whose state
        // differs from the pass are skipped.
        if (!page || !page->IsModified() || !page->IsAtDefaults() != !atDefaultsPass)
            continue;
        if (onlyActivePage && index != active)
            continue;
        BOOL clearMark = FALSE;
        // A refusal stops the whole apply, including pages later in this pass.
        if (atDefaultsPass && ConfirmAllDefaults(index, clearMark)) {
            refused = TRUE;
            return FALSE;
        }
        // The page learns whether it is the one on show and whether the updated mark is to be
        // cleared, which is always FALSE in the own-values pass. A failing page is made active and
        // the apply stops.
        if (!page->ApplyPage(index == active, clearMark)) {
            if (index != GetActiveIndex())
                SetActivePage(index);
            return FALSE;
        }
        applied = TRUE;
    }
    return TRUE;
}

BOOL VqsOptionsSheet::ConfirmAllDefaults(int pageIndex, BOOL& clearMark)
{
    for (int index = 0; index < GetPageCount(); ++index) {
        VqsOptionPage* page = GetOptionPage(index);
        if (index == pageIndex || !page)
            continue;
        // A page never shown was not loaded: the record tells what it would have shown.
        const BOOL atDefaults = page->m_hWnd ? page->IsAtDefaultsAsLoaded() : page->IsNotUpdated();
        // If another page has own values, the record keeps non-default values, so no question is
        // asked, nothing is refused and no mark is cleared. The dialog decides only when every
        // other page is at defaults.
        if (!atDefaults) {
            clearMark = FALSE;
            return FALSE;
        }
    }
    return m_pOwnerDialog->ConfirmAllDefaults(clearMark);
}

BOOL VqsOptionsSheet::OnHelpInfo(HELPINFO* info)
{
    const CPropertyPage* page = GetActivePage();
    // Only help for a window uses the page's id, as HID_BASE_RESOURCE plus the active page's
    // m_nIDHelp. Other help, or a page without an id, goes to the base sheet.
    if (info->iContextType == HELPINFO_WINDOW && page && page->m_nIDHelp != 0) {
        VqsGetApp()->WinHelp(HID_BASE_RESOURCE + page->m_nIDHelp, HELP_CONTEXT);
        return TRUE;
    }
    return CPropertySheet::OnHelpInfo(info);
}

void VqsOptions_BSeg_Sheet::OnPageNotify(int /*notification*/) {}

// Each of these does nothing at this level, so a platform sheet that overrides none of them leaves
// the profile pages unsynchronized.
void VqsOptions_Profile_Sheet::SyncPackEnabling() {}
void VqsOptions_Profile_Sheet::CopyPackToStorage() {}
void VqsOptions_Profile_Sheet::SyncExpectedNumberEnabling() {}
void VqsOptions_Profile_Sheet::CopyExpectedNumberToStorage() {}
void VqsOptions_Profile_Sheet::CopyPackToEnv() {}
void VqsOptions_Profile_Sheet::CopyExpectedNumberToEnv() {}
