/*
 * Runs the GO wizard: a command page where a system is picked and a GO text typed, and an error
 * page reached only from it. The sheet holds the model, the live context it edits and a copy of
 * that context taken at construction. Each edit of the text is parsed through the dispatcher, and
 * the result picks which wizard buttons are shown. Next runs the parsed spec's filter against the
 * context, then either fills the error page or presses Finish.
 */
#include "go/VqsGoSheet.h"

#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsPickedName.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "win/CDataExchange.h"

namespace {

constexpr UINT IDS_GO = 61716;
constexpr UINT IDS_CANNOT_ACCESS_SYSTEMS = 61695;
// Returned from OnWizardNext to keep the wizard on the current page.
constexpr int kStay = -1;

} // namespace

// ---------------------------------------------------------------- command page

BEGIN_MESSAGE_MAP(VqsGoCommandPage, VqsPropertyPage)
    ON_CBN_SELCHANGE(VqsGoCommandPage::IDC_SYSTEM, &VqsGoCommandPage::OnSystemChanged)
    ON_CBN_KILLFOCUS(VqsGoCommandPage::IDC_SYSTEM, &VqsGoCommandPage::OnSystemChanged)
    ON_CBN_CLOSEUP(VqsGoCommandPage::IDC_SYSTEM, &VqsGoCommandPage::OnSystemChanged)
    ON_EN_CHANGE(VqsGoCommandPage::IDC_GO_TEXT, &VqsGoCommandPage::OnTextChanged)
END_MESSAGE_MAP()

VqsGoCommandPage::VqsGoCommandPage() : VqsPropertyPage(IDD, 0), m_goText(&m_connector, IDC_GO_TEXT, -1, 0) {}

VqsGoCommandPage::~VqsGoCommandPage() = default;

void VqsGoCommandPage::DoDataExchange(CDataExchange* pDX)
{
    VqsPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYSTEM, m_systemCombo);
}

DWORD VqsGoCommandPage::GetWizardButtons() const
{
    // The parse result held in m_spec decides between Next and Finish, so ParseText must run
    // before this is asked.
    if (m_goText.GetValue().IsEmpty())
        return 0;
    return m_spec ? PSWIZB_NEXT : PSWIZB_FINISH;
}

void VqsGoCommandPage::PostButtons(DWORD flags)
{
    // Before the sheet is linked the buttons are left as they are.
    if (m_pSheet)
        m_pSheet->SetWizardButtons(flags);
}

void VqsGoCommandPage::ParseText()
{
    m_spec = VqsGoDispatcher::Instance()->ParseGoText(m_goText.GetValue(), m_arguments);
}

BOOL VqsGoCommandPage::OnInitDialog()
{
    VqsPropertyPage::OnInitDialog();
    // When the system list cannot be filled the sheet is already cancelled, so the text is not
    // parsed.
    if (!FillSystems())
        return TRUE;
    ParseText();
    return TRUE;
}

// The systems the model holds, the context's selected (the first when it names none).
BOOL VqsGoCommandPage::FillSystems()
{
    PxTypedList<PxVQSystemPtr> systems;
    CObList nodes;
    m_pSheet->m_pModel->GetRootNode().GetSystemNodes(nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        systems.AddTail(static_cast<VqsModelNodeSystem*>(nodes.GetNext(pos))->GetSystem());
    VqsGoContext& context = *m_pSheet->m_pContext;
    // The first system is picked only when the context names none, which keeps a system the caller
    // chose.
    if (!systems.IsEmpty() && !context.m_pSystem)
        context.m_pSystem = systems.GetHead();
    // The combo is disabled, not hidden, when the model has no systems.
    if (!m_systemCombo.Fill(systems, context.m_pSystem)) {
        m_pSheet->CancelSheet();
        return FALSE;
    }
    m_systemCombo.EnableWindow(!systems.IsEmpty());
    return TRUE;
}

// The text is followed in the system picked only while it still has the name the list shows.
BOOL VqsGoCommandPage::IsSystemStillNamed()
{
    // When the pick no longer matches, the list is reloaded, and the caller stays on the page.
    return VqsPicksStillNamed({VqsSelectedPick(m_systemCombo)}, [this] { FillSystemsAgain(); });
}

// The enterprise's systems as they are now; a system gone leaves the context without one.
void VqsGoCommandPage::FillSystemsAgain()
{
    try {
        // Systems that vanished are dropped from the model; if reading them fails, the error is
        // shown and the sheet cancelled.
        m_pSheet->m_pModel->GetRootNode().LoadSystems(VqsLoadDropVanished);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_SYSTEMS, error);
        m_pSheet->CancelSheet();
        return;
    }
    VqsGoContext& context = *m_pSheet->m_pContext;
    // A system no longer in the repository is cleared so FillSystems falls back to the first one.
    if (context.m_pSystem && !context.m_pSystem->ObjectPresent())
        context.m_pSystem = PxVQSystemPtr();
    if (FillSystems())
        OnSystemChanged();
}

BOOL VqsGoCommandPage::OnSetActive()
{
    if (!VqsPropertyPage::OnSetActive())
        return FALSE;
    PostButtons(GetWizardButtons());
    return TRUE;
}

void VqsGoCommandPage::OnTextChanged()
{
    // Buttons are posted only when the parse changes them, not on every keystroke.
    const DWORD before = GetWizardButtons();
    if (!UpdateData(TRUE))
        return;
    ParseText();
    const DWORD after = GetWizardButtons();
    if (after != before)
        PostButtons(after);
}

void VqsGoCommandPage::OnSystemChanged()
{
    if (!m_pSheet)
        return;
    VqsGoContext& context = *m_pSheet->m_pContext;
    const VqsGoContext& saved = m_pSheet->m_savedContext;
    context.m_pSystem = m_systemCombo.GetSelected();
    // Going back to the starting system restores its saved links and generate set; any other
    // system clears them, so links from one system never travel with another.
    if (context.m_pSystem && saved.m_pSystem && context.m_pSystem->IsSameOid(saved.m_pSystem)) {
        context.m_pBSLink = saved.m_pBSLink;
        context.m_pElementLink = saved.m_pElementLink;
        context.m_pGenSet = saved.m_pGenSet;
    } else {
        context.m_pBSLink = PxVQBSSoftLinkPtr();
        context.m_pElementLink = PxVQElementSoftLinkPtr();
        context.m_pGenSet = PxVQGenSetPtr();
    }
}

LRESULT VqsGoCommandPage::OnWizardNext()
{
    {
        // The strict control lasts only for this UpdateData, ending with the braces.
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        if (!UpdateData(TRUE))
            return kStay;
    }
    if (!m_pSheet || !m_spec || !IsSystemStillNamed())
        return kStay;
    // The filter fills the sheet's parse return, which is read just below.
    if (!m_spec->Filter(m_pSheet->m_parseReturn, *m_pSheet->m_pModel, *m_pSheet->m_pContext, m_arguments))
        return kStay;
    CString message;
    // A message means the text cannot be followed: the error page is filled and shown as the next
    // page.
    if (m_pSheet->m_parseReturn.GetMessage(message)) {
        VqsGoErrorPage& errorPage = m_pSheet->m_errorPage;
        errorPage.m_strMessage = message;
        errorPage.m_strTitle.LoadString(m_spec->GetTitleId());
        errorPage.m_strSyntax.LoadString(m_spec->GetSyntaxId());
        return VqsPropertyPage::OnWizardNext();
    }
    // Success ends the wizard through Finish and stays on this page for the sheet to close.
    m_pSheet->PressButton(PSBTN_FINISH);
    m_bFinished = 1;
    return kStay;
}

BOOL VqsGoCommandPage::OnWizardFinish()
{
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        if (!UpdateData(TRUE) || !m_pSheet)
            return FALSE;
    }
    return VqsPropertyPage::OnWizardFinish();
}

// ---------------------------------------------------------------- error page

VqsGoErrorPage::VqsGoErrorPage() : VqsPropertyPage(IDD, 0) {}

VqsGoErrorPage::~VqsGoErrorPage() = default;

void VqsGoErrorPage::DoDataExchange(CDataExchange* pDX)
{
    VqsPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_SYNTAX, m_strSyntax);
}

BOOL VqsGoErrorPage::OnSetActive()
{
    // Only Back is offered, since the error page ends no command.
    if (m_pSheet)
        m_pSheet->SetWizardButtons(PSWIZB_BACK);
    return VqsPropertyPage::OnSetActive();
}

// Going back always returns to the command page by its dialog id.
LRESULT VqsGoErrorPage::OnWizardBack() { return VqsGoCommandPage::IDD; }

// ---------------------------------------------------------------- sheet

VqsGoSheet::VqsGoSheet(VqsModel& model, VqsGoContext& context, CWnd* parent)
    : VqsPropertySheet(IDS_GO, parent, 0), m_pModel(&model), m_pContext(&context), m_savedContext(context)
{
    // Pages are added in wizard order, command page first, and each is given its sheet before the
    // wizard is shown.
    AddPage(&m_commandPage);
    AddPage(&m_errorPage);
    m_commandPage.m_pSheet = this;
    m_errorPage.m_pSheet = this;
    SetWizardMode();
}

VqsGoSheet::~VqsGoSheet() = default;
