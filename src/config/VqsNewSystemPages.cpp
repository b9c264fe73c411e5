/*
 * Runs the first four pages of a wizard that creates a system. Each OnSetActive prepares the
 * page's controls and wizard buttons. Each OnWizardNext runs a strict data exchange and checks,
 * then returns kWizardStay or kWizardOnward. The pages share the sheet reached through m_pSheet:
 * its enterprise lock bag, which pages 1 and 4 lock and release; the segment lock and segment name
 * set by page 3; and the NT and Unix pack-conflict flags and pack lists, which page 4 fills from
 * page 3's selection. Names are checked against the enterprise's systems reread under a
 * future-update lock, and pack clashes are found under long-read locks.
 */
#include "config/VqsNewSystemPages.h"

#include "config/VqsConfigNames.h"
#include "config/VqsNewSystemSheet.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/VqException.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"
#include "win/CListBox.h"
#include "win/CPropertySheet.h"

namespace {

// Message resource ids passed to RefuseAt, ShowErrorById and VqsMessageBoxId.
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_CANNOT_FILL_SEGMENTS = 61497;
constexpr UINT IDS_INTERNAL_ERROR = 61498;
constexpr UINT IDS_CANNOT_ACCESS_REPOSITORY = 61639;
// Validator selectors given to each string control; page 1 chooses between them by long-name mode.
constexpr int kValidatorEmpty = 0;
constexpr int kValidatorID = 1;
// Field limits, used both for the controls and for the shift-mark helpers of pages 2 and 4.
constexpr int kDescriptionLength = 30;
constexpr int kRuntimeVersionLength = 20;

// Fills an empty second name from the name; trims a typed one. TRUE when it was derived.
BOOL CompleteSecondName(VqsOptCtrlString& secondName, const CString& name, int length)
{
    // A non-empty normalised result replaces the typed text, so the control shows the form the
    // checks use.
    const CString second = VqsTakenName(secondName.GetValue());
    if (!second.IsEmpty()) {
        secondName.SetValue(second);
        return FALSE;
    }
    // With the second name empty, a short name of at most `length` characters is derived from the
    // full name. TRUE tells the caller to validate it like typed input.
    secondName.SetValue(VqsDeriveShortName(name, length));
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------- page 1

VqsSysOptPage::VqsSysOptPage()
    : VqsWizardPage(IDD, 0),
      m_name(&m_connector, IDC_NAME, m_bLongNames ? kVqsLongNameLength : kVqsSystemNameLength,
             m_bLongNames ? kValidatorEmpty : kValidatorID),
      m_secondName(&m_connector, IDC_SECOND_NAME, kVqsSystemNameLength, kValidatorID),
      m_description(&m_connector, IDC_DESCRIPTION, kDescriptionLength, kValidatorEmpty)
{
}

VqsSysOptPage::~VqsSysOptPage() = default;

BOOL VqsSysOptPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    // Without long names, FindSystemNamed compares only m_name with the systems' short names, so
    // the second field plays no part and is hidden.
    if (!m_bLongNames)
        m_secondName.Show(FALSE);
    return TRUE;
}

BOOL VqsSysOptPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive())
        return FALSE;
    // Only Next is offered, since the first page has nothing to go back to.
    PostWizardButtons(PSWIZB_NEXT);
    // Coming back to this page gives back whatever the enterprise bag holds from an earlier Next,
    // so CheckNameUnique always locks afresh.
    if (m_pSheet)
        m_pSheet->m_enterpriseBag.Release();
    return TRUE;
}

// A derived short name is checked like a typed one: the strict exchange runs again over the
// values now shown.
LRESULT VqsSysOptPage::OnWizardNext()
{
    // The strict object lives until return, so it covers every exchange in this method.
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!m_pSheet || !UpdateData(TRUE))
        return kWizardStay;
    // The name is normalised first, so the derived second name and every check below see the same
    // text.
    m_name.SetValue(VqsTakenName(m_name.GetValue()));
    const BOOL derived = CompleteSecondName(m_secondName, m_name.GetValue(), kVqsSystemNameLength);
    // The normalised and any derived values are shown before a refusal points the user at a field.
    UpdateData(FALSE);
    // A non-zero result is a message id, shown against the name field.
    if (const UINT refusal = VqsCheckTakenName(m_name.GetValue())) {
        RefuseAt(refusal, IDC_NAME);
        return kWizardStay;
    }
    // Only a derived second name in long-name mode needs a second exchange. A typed one already
    // passed the exchange above, and without long names the field is hidden.
    if (derived && m_bLongNames && !UpdateData(TRUE))
        return kWizardStay;
    // Comes last because it locks and rereads the repository.
    if (!CheckNameUnique())
        return kWizardStay;
    return kWizardOnward;
}

// The name is checked under a future-update lock on the enterprise, which the step gives back.
int VqsSysOptPage::CheckNameUnique()
{
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsFutureUpdateLock);
    // On success the bag stays locked after this method returns. Only the failure paths below
    // release it, and OnSetActive releases it on a return to the page.
    if (!LockBagObjects(m_pSheet->m_enterpriseBag, VqsFutureUpdateLock))
        return 0;
    try {
        // The result is the control id of the clashing field, so RefuseAt can point at IDC_NAME or
        // IDC_SECOND_NAME directly.
        if (const int clash = FindSystemNamedAfresh()) {
            RefuseAt(IDS_NAME_NOT_UNIQUE, clash);
            m_pSheet->m_enterpriseBag.Release();
            return 0;
        }
    } catch (const VqException& error) {
        m_pSheet->m_enterpriseBag.Release();
        ShowErrorById(IDS_CANNOT_ACCESS_REPOSITORY, error);
        return 0;
    }
    return 1;
}

// The systems as the repository lists them now: the model the creation works in is left as
// it is.
VqsNameTaken VqsSysOptPage::FindNameTaken()
{
    PxTypedList<PxVQSystemPtr> systems;
    m_pSheet->m_pEnterprise->GetEnterprise()->GetListOfSystems(systems);
    const int clash = FindSystemNamed(systems);
    // An empty VqsNameTaken means no clash. Otherwise the caller gets a callable that refuses
    // Finish at the clashing field; it captures the id by value.
    if (!clash)
        return {};
    return [this, clash] { RefuseFinishAt(IDS_NAME_NOT_UNIQUE, clash); };
}

int VqsSysOptPage::FindSystemNamedAfresh()
{
    VqsModelNodeEnterprise* enterprise = m_pSheet->m_pEnterprise;
    // Refreshes and rereads first, so systems added meanwhile are compared too.
    enterprise->Refresh();
    enterprise->LoadSystems(VqsLoadReread);
    PxTypedList<PxVQSystemPtr> systems;
    enterprise->GetPresentSystems(systems);
    return FindSystemNamed(systems);
}

// The id of the field whose name one of the systems has; 0 when neither is taken.
int VqsSysOptPage::FindSystemNamed(const PxTypedList<PxVQSystemPtr>& systems) const
{
    // In long-name mode the first field is compared with long names and the second with short
    // names. Otherwise only the first field is compared, with short names. The first match in list
    // order wins: if system A's long name equals m_name, IDC_NAME is returned before system B is
    // looked at.
    const CString name = m_name.GetValue();
    const CString secondName = m_secondName.GetValue();
    const CList<PxVQSystemPtr, const PxVQSystemPtr&>& list = systems;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQSystemPtr& system = list.GetNext(pos);
        if (m_bLongNames) {
            if (VqsSameName(name, system->GetLongName()))
                return IDC_NAME;
            if (VqsSameName(secondName, system->GetName()))
                return IDC_SECOND_NAME;
        } else if (VqsSameName(name, system->GetName())) {
            return IDC_NAME;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- page 2

VqsSysGenPage::VqsSysGenPage()
    : VqsWizardPage(IDD, 0), m_runtimeVersion(&m_connector, IDC_RUNTIME_VERSION, kRuntimeVersionLength, kValidatorEmpty),
      m_resetVersion(&m_connector, IDC_RESET_VERSION), m_resetReportCount(&m_connector, IDC_RESET_REPORT_COUNT)
{
}

VqsSysGenPage::~VqsSysGenPage() = default;

BOOL VqsSysGenPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The base handler always runs first. A focus loss on the runtime-version edit, delivered as a
    // plain notification, is then claimed here whatever the base returned.
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (!handlerInfo && !extra && id == IDC_RUNTIME_VERSION && code == EN_KILLFOCUS) {
        OnRuntimeVersionLeft();
        return TRUE;
    }
    return handled;
}

// The identifier is shown with shift marks; the value keeps the text without them.
BOOL VqsSysGenPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    // The control text is kept before shift marks are added to it.
    const CString kept = m_runtimeVersion.GetControlText();
    // When ShowShiftMarked returns FALSE, the controls are refreshed from the values and the value
    // is then set back to the kept text.
    if (!ShowShiftMarked(m_pSheet->UsesShiftMarkers(), m_runtimeVersion, kRuntimeVersionLength, kept)) {
        UpdateData(FALSE);
        m_runtimeVersion.SetValue(kept);
    }
    PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

void VqsSysGenPage::OnRuntimeVersionLeft()
{
    if (!m_pSheet)
        return;
    // On leaving the field, the shown text is taken into the value under the sheet's shift-marker
    // setting and then redisplayed.
    TakeShiftMarked(m_pSheet->UsesShiftMarkers(), m_runtimeVersion, kRuntimeVersionLength);
    UpdateData(FALSE);
}

LRESULT VqsSysGenPage::OnWizardNext()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!m_pSheet)
        return kWizardStay;
    // Marks are stripped from the value before validation. The control is redisplayed only when
    // StripShiftMarks reports a change.
    if (StripShiftMarks(m_pSheet->UsesShiftMarkers(), m_runtimeVersion, m_runtimeVersion.GetValue()))
        UpdateData(FALSE);
    if (!UpdateData(TRUE))
        return kWizardStay;
    return kWizardOnward;
}

// ---------------------------------------------------------------- page 3

VqsSysBSPage::VqsSysBSPage() : VqsWizardPage(IDD, 0), m_noSegment(&m_connector, IDC_NO_SEGMENT) {}

VqsSysBSPage::~VqsSysBSPage() = default;

void VqsSysBSPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    // Binds the segment list box whenever the page exchanges data.
    DDX_Control(pDX, IDC_SEGMENTS, m_segmentList);
}

BOOL VqsSysBSPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    // Calls carrying handlerInfo or extra are handler queries, not notifications, so they go no
    // further.
    if (handlerInfo || extra)
        return handled;
    if (id == IDC_NO_SEGMENT && code == BN_CLICKED) {
        OnNoSegmentClicked();
        return TRUE;
    }
    if (id == IDC_SEGMENTS && code == LBN_SELCHANGE) {
        OnSelectionChanged();
        return TRUE;
    }
    if (id == IDC_SEGMENTS && code == LBN_SELCANCEL) {
        OnSelectionCancelled();
        return TRUE;
    }
    return handled;
}

void VqsSysBSPage::ReadSegments(PxTypedList<PxLSEBusinessSegmentPtr>& segments) const
{
    VqsSysApp* app = VqsGetApp();
    // Without the app or its enterprise proxy, the list stays empty and the page behaves as if
    // there were no segments.
    if (!app || !app->GetLSEEnterprise())
        return;
    PxTypedList<PxLSEBusinessSegmentPtr> all;
    app->GetLSEEnterprise()->GetBSList(all);
    for (POSITION pos = all.GetHeadPosition(); pos;) {
        const PxLSEBusinessSegmentPtr segment = all.GetNext(pos);
        // Null entries and segments that are no longer present are dropped.
        if (segment && segment->ObjectPresent())
            segments.AddTail(segment);
    }
}

PxLSEBusinessSegmentPtr VqsSysBSPage::SegmentToSelect(const PxTypedList<PxLSEBusinessSegmentPtr>& segments) const
{
    const CList<PxLSEBusinessSegmentPtr, const PxLSEBusinessSegmentPtr&>& list = segments;
    // The segment objects are read anew on each visit, so the earlier choice is found again by
    // oid. Otherwise the first segment is taken, or a null pointer for an empty list.
    if (m_selectedSegment) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxLSEBusinessSegmentPtr& segment = list.GetNext(pos);
            if (segment->IsSameOid(m_selectedSegment))
                return segment;
        }
    }
    return list.IsEmpty() ? PxLSEBusinessSegmentPtr() : list.GetHead();
}

// 1 when every segment is listed; 0 after telling the user why not.
int VqsSysBSPage::FillSegmentList(const PxTypedList<PxLSEBusinessSegmentPtr>& segments,
                                  const PxLSEBusinessSegmentPtr& select)
{
    // Both the strings and the owned items are cleared before the refill.
    m_segmentList.ResetContent();
    m_segmentList.DeleteAllItems();
    try {
        const CList<PxLSEBusinessSegmentPtr, const PxLSEBusinessSegmentPtr&>& list = segments;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxLSEBusinessSegmentPtr& segment = list.GetNext(pos);
            const CString text = VqsShownName(segment);
            // Each entry gets a heap copy of the pointer, held in m_items. Its address becomes the
            // item data that ListSelection reads back.
            auto* copy = new PxLSEBusinessSegmentPtr(segment);
            m_segmentList.m_items.AddTail(copy);
            const int index = m_segmentList.AddString(text);
            if (index < 0) {
                VqsMessageBoxId(IDS_INTERNAL_ERROR);
                return 0;
            }
            if (m_segmentList.SetItemDataPtr(index, copy) == LB_ERR) {
                m_segmentList.DeleteString(static_cast<UINT>(index));
                VqsMessageBoxId(IDS_INTERNAL_ERROR);
                return 0;
            }
            // The entry with a matching oid is selected; with no match, nothing is selected.
            if (select && segment->IsSameOid(select))
                m_segmentList.SetCurSel(index);
        }
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_FILL_SEGMENTS, error);
        return 0;
    }
    return 1;
}

// A page that cannot list the segments is passed over.
BOOL VqsSysBSPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    PxTypedList<PxLSEBusinessSegmentPtr> segments;
    try {
        ReadSegments(segments);
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_FILL_SEGMENTS, error);
        return FALSE;
    }
    m_selectedSegment = SegmentToSelect(segments);
    if (!FillSegmentList(segments, m_selectedSegment))
        return FALSE;
    // With no segments, "no segment" is forced on and its checkbox disabled, so Next stays
    // available.
    if (segments.IsEmpty()) {
        m_noSegment.m_bValue = TRUE;
        m_noSegment.Enable(FALSE);
    }
    m_segmentList.EnableWindow(!m_noSegment.m_bValue);
    UpdateData(FALSE);
    // Next needs "no segment" checked or a segment chosen. For example, a preselected first
    // segment with the box clear gives Back and Next.
    PostWizardButtons(m_noSegment.m_bValue || m_selectedSegment ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
    // The segment lock from an earlier Next is given back on each visit. OnWizardNext takes it
    // again for whichever segment is chosen then.
    m_pSheet->m_bsLock.Unlock();
    return TRUE;
}

PxLSEBusinessSegmentPtr VqsSysBSPage::ListSelection() const
{
    const int index = m_segmentList.GetCurSel();
    // GetCurSel is negative when nothing is selected. The item data is the copy FillSegmentList
    // stored.
    const auto* segment = index >= 0 ? static_cast<const PxLSEBusinessSegmentPtr*>(m_segmentList.GetItemDataPtr(index))
                                     : nullptr;
    return segment ? *segment : PxLSEBusinessSegmentPtr();
}

void VqsSysBSPage::OnNoSegmentClicked()
{
    // Reads the checkbox first. Checking it clears the chosen segment, disables the list and
    // offers Next; clearing it takes the list's selection again.
    UpdateData(TRUE);
    m_segmentList.EnableWindow(!m_noSegment.m_bValue);
    if (m_noSegment.m_bValue) {
        m_selectedSegment = PxLSEBusinessSegmentPtr();
        PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        return;
    }
    m_selectedSegment = ListSelection();
    PostWizardButtons(m_selectedSegment ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

void VqsSysBSPage::OnSelectionChanged()
{
    // Reuses the checkbox logic to read the new selection, then offers Next whatever that found.
    OnNoSegmentClicked();
    PostWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void VqsSysBSPage::OnSelectionCancelled()
{
    // A cancelled selection leaves no segment, so only Back is offered.
    m_selectedSegment = PxLSEBusinessSegmentPtr();
    PostWizardButtons(PSWIZB_BACK);
}

// Going on without a segment forgets the one chosen on an earlier visit, so that the host
// type check and the shift-mark rule do not judge by a segment that will not be linked.
LRESULT VqsSysBSPage::OnWizardNext()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!m_pSheet)
        return kWizardStay;
    UpdateData(TRUE);
    if (m_noSegment.m_bValue || !m_selectedSegment) {
        m_pSheet->m_strBSName.Empty();
        return kWizardOnward;
    }
    m_pSheet->m_strBSName = m_selectedSegment->GetName();
    // A refused lock keeps the user on the page; the sheet keeps the name.
    if (!m_pSheet->m_bsLock.Lock(m_pSheet->m_strBSName))
        return kWizardStay;
    return kWizardOnward;
}

// ---------------------------------------------------------------- page 4

VqsSysGSPage::VqsSysGSPage() : VqsGenSetNamePage(IDD, IDC_NAME, IDC_SECOND_NAME, IDC_DESCRIPTION, IDC_NO_GENSET) {}

VqsSysGSPage::~VqsSysGSPage() = default;

BOOL VqsSysGSPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsGenSetNamePage::OnCmdMsg(id, code, extra, handlerInfo);
    // Same routing as page 2, for the description field losing focus.
    if (!handlerInfo && !extra && id == IDC_DESCRIPTION && code == EN_KILLFOCUS) {
        OnDescriptionLeft();
        return TRUE;
    }
    return handled;
}

BOOL VqsSysGSPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    // The description is shown with shift marks, and UpdateData(TRUE) then takes the controls into
    // the values.
    ShowShiftMarked(m_pSheet->UsesShiftMarkers(), m_description, kDescriptionLength, m_description.GetControlText());
    UpdateData(TRUE);
    // The analysis is forgotten and the enterprise lock given back on each visit, so a later Next
    // analyses again under new locks.
    ForgetPackAnalysis();
    m_pSheet->m_enterpriseBag.Release();
    ShowGenSetChoice();
    return TRUE;
}

void VqsSysGSPage::OnDescriptionLeft()
{
    if (!m_pSheet)
        return;
    TakeShiftMarked(m_pSheet->UsesShiftMarkers(), m_description, kDescriptionLength);
    // The name fields are read from their controls first, so text not yet exchanged survives the
    // redisplay.
    m_secondName.SetValue(m_secondName.GetControlText());
    m_name.SetValue(m_name.GetControlText());
    UpdateData(FALSE);
}

LRESULT VqsSysGSPage::OnWizardNext()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!m_pSheet)
        return kWizardStay;
    // When marks were stripped, the names are read from the controls before the redisplay, for the
    // same reason as in OnDescriptionLeft.
    if (StripShiftMarks(m_pSheet->UsesShiftMarkers(), m_description, m_description.GetValue())) {
        m_name.SetValue(m_name.GetControlText());
        m_secondName.SetValue(m_secondName.GetControlText());
        UpdateData(FALSE);
    }
    if (!UpdateData(TRUE) || !CheckNames())
        return kWizardStay;
    // A refused long-read lock keeps the user here: going on would keep the conflicts of an
    // earlier analysis.
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsLongReadLock);
    if (!LockBagObjects(m_pSheet->m_enterpriseBag, VqsLongReadLock))
        return kWizardStay;
    // A failed analysis gives back the long-read lock just taken. After success it stays held for
    // the later pages.
    if (!AnalysePackConflicts()) {
        m_pSheet->m_enterpriseBag.Release();
        return kWizardStay;
    }
    return kWizardOnward;
}

BOOL VqsSysGSPage::OnWizardFinish()
{
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        // The strict scope ends with this block, before LockAndFinish runs.
        if (!m_pSheet || !UpdateData(TRUE) || !CheckNames())
            return FALSE;
    }
    return LockAndFinish(m_pSheet->m_enterpriseBag);
}

// Every pack of the enterprise is long-read-locked while the clashes are found, and given back
// with the step: the packs are the enterprise's. Finish finds them again (FindChangedMeanwhile).
int VqsSysGSPage::AnalysePackConflicts()
{
    // Once analysed, later calls return at once until the flag is cleared.
    if (m_bPacksAnalysed)
        return 1;
    VqsLockScope scope(SessionLink());
    // The flags and lists are cleared before the segment test, so "no segment" leaves the sheet
    // with no conflicts.
    m_pSheet->m_bNTPackConflict = 0;
    m_pSheet->m_bUnixPackConflict = 0;
    m_pSheet->m_ntPacks.Clear();
    m_pSheet->m_unixPacks.Clear();
    if (m_pSheet->m_bsPage.m_noSegment.m_bValue || !m_pSheet->m_bsPage.m_selectedSegment)
        return 1;
    // The pack locks live in this local bag and go with it on every return path.
    VqsLockBag packs(VqsLongReadLock);
    try {
        CObList nodes;
        if (!LockPacks(m_pSheet->m_pEnterprise, packs, nodes))
            return 0;
        // The NT and Unix conflict flags are written into the sheet through references.
        FindPackClashes(*m_pSheet, nodes, m_pSheet->m_bsPage.m_selectedSegment->GetName(), m_pSheet->m_bNTPackConflict,
                        m_pSheet->m_bUnixPackConflict);
    } catch (const VqException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_REPOSITORY, error);
        return 0;
    }
    m_bPacksAnalysed = 1;
    return 1;
}

VqsNameTaken VqsSysGSPage::FindChangedMeanwhile()
{
    // Without a segment there are no packs to compare, so nothing can have changed.
    if (!m_pSheet || m_pSheet->m_bsPage.m_noSegment.m_bValue || !m_pSheet->m_bsPage.m_selectedSegment)
        return {};
    return FindClashesChanged(*m_pSheet, m_pSheet->m_bsPage.m_selectedSegment->GetName(), m_pSheet->m_bNTPackConflict,
                              m_pSheet->m_bUnixPackConflict, &m_pSheet->m_targetHostPage,
                              &m_pSheet->m_packPage);
}
