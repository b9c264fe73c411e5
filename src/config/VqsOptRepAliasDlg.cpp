/*
 * Two dialogs for a report group's entries, each pairing a report link with an optional
 * generate-as name. The add dialog lists the segment link's report links not yet in the group. On
 * OK it read-locks the segment link, write-locks the chosen report's link and the group, rereads
 * both to confirm the choice still stands, checks names against the group's entries and creates
 * the entry in a transaction. The edit dialog shows the entry's report disabled and changes only
 * the generate-as name through a VqsEditSession. Its OK locks in rounds until every other entry it
 * finds is held, then checks the name and saves.
 */
#include "config/VqsOptRepAliasDlg.h"

#include "config/VqsConfigNames.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsTransactionGroup.h"
#include "proxy/PxVQTypes.h"
#include "proxy/VqException.h"
#include "shell/VqsEndAsGone.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"

#include <algorithm>
#include <vector>

namespace {

// Both dialogs open the same template, so their report and generate-as controls share ids, and
// these string ids serve both.
constexpr UINT IDD_REPORT_ALIAS = 224;
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_CANNOT_COLLECT_REPORTS = 61583;
constexpr UINT IDS_NO_REPORTS_TO_ADD = 61585;
constexpr UINT IDS_ADD_TARGET_DELETED = 61755;
constexpr UINT IDS_CONTENTS_UPDATED = 61757;
constexpr UINT IDS_REPORT_NAME_USED_AS_NAME = 61838;
// Both dialogs give their generate-as control this length and validator, so the two accept the
// same text.
constexpr int kGenerateAsLength = 10;
constexpr int kValidatorID = 1;

// The cast takes every node GetRepAliasNodes lists to be an entry node; an empty group gives an
// empty vector.
std::vector<VqsModelNodeRepAlias*> AliasNodes(VqsModelNodeRepGroup* group)
{
    CObList nodes;
    group->GetRepAliasNodes(nodes);
    std::vector<VqsModelNodeRepAlias*> aliases;
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        aliases.push_back(static_cast<VqsModelNodeRepAlias*>(nodes.GetNext(pos)));
    return aliases;
}

// A null on either side gives FALSE, so two nulls never count as the same; a choice that became
// null therefore reads as changed.
BOOL IsSame(const PxObjectPtr& a, const PxObjectPtr& b) { return a && b && a->IsSameOid(b); }

} // namespace

VqsOptRepAliasDlg::VqsOptRepAliasDlg(VqsLockBag* bag, VqsModelNodeRepGroup* group, CWnd* parent)
    : VqsDialog(IDD_REPORT_ALIAS, parent), m_generateAs(&m_connector, IDC_GENERATE_AS, kGenerateAsLength, kValidatorID),
      m_reports(0), m_pGroupNode(group), m_pBag(bag)
{
}

void VqsOptRepAliasDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REPORT, m_reports);
}

// The group's entries are gathered first, then the segment link's element links are walked. A
// report link is kept when it is present and not already in the group; the earlier choice stays
// selected if it is still offered.
BOOL VqsOptRepAliasDlg::CollectReports()
{
    try {
        PxTypedList<PxVQSoftLinkPtr> inGroup;
        for (VqsModelNodeRepAlias* node : AliasNodes(m_pGroupNode)) {
            const PxVQReportSoftLinkAliasPtr alias = node->GetReportAlias();
            // An entry whose object is gone does not hold its report, so that report can be
            // offered again; the entry's views are told.
            if (alias->ObjectPresent())
                inGroup.AddTail(PxVQSoftLinkPtr(alias->GetSoftLink()));
            else
                node->NotifyViews();
        }
        CObList links;
        m_pGroupNode->GetBSLinkNode()->GetElementLinkNodes(links);
        PxTypedList<PxVQReportSoftLinkPtr> candidates;
        BOOL chosenListed = FALSE;
        for (POSITION pos = links.GetHeadPosition(); pos;) {
            auto* node = static_cast<VqsModelNodeElementLink*>(links.GetNext(pos));
            const PxVQElementSoftLinkPtr link = node->GetElementSoftLink();
            if (!link || link->GetElementType() != VQSoftLinkReport)
                continue;
            if (!link->ObjectPresent()) {
                node->NotifyViews();
                continue;
            }
            const CList<PxVQSoftLinkPtr, const PxVQSoftLinkPtr&>& taken = inGroup;
            BOOL already = FALSE;
            // The scan stops at the first match; with n entries and m links it makes at most n
            // times m comparisons.
            for (POSITION at = taken.GetHeadPosition(); at && !already;)
                already = IsSame(taken.GetNext(at), link);
            if (already)
                continue;
            candidates.AddTail(PxVQReportSoftLinkPtr(link));
            // m_pReport is null on the first call, so the head of the list is chosen. On a call
            // from LockAndRecheck, the user's pick is kept while it is still offered.
            chosenListed = chosenListed || IsSame(m_pReport, link);
        }
        // With nothing to add, the dialog ends at once, which also stops LockAndRecheck.
        if (candidates.IsEmpty()) {
            VqsMessageBoxId(IDS_NO_REPORTS_TO_ADD);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        if (!chosenListed)
            m_pReport = candidates.GetHead();
        if (!m_reports.Fill(candidates, m_pReport)) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        // The combo's selection is read back so m_pReport matches what is shown, even when Fill
        // settled on another item.
        m_pReport = m_reports.GetSelected();
        UpdateData(FALSE);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_REPORTS, error);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

// The listing's result is ignored: TRUE is returned and the opener's bag is released even when the
// listing ended the dialog.
BOOL VqsOptRepAliasDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    CollectReports();
    m_pBag->Release();
    return TRUE;
}

// Focus moves to the field at fault before the error box, and the dialog stays open for another
// try.
void VqsOptRepAliasDlg::Stay(UINT messageId, int focusId)
{
    GotoDlgCtrl(GetDlgItem(focusId));
    VqsErrorBoxId(messageId);
}

// Locks in a fixed order: the business-segment link (read), then the report's element link
// with the group (write); after each, what is offered is collected again.
BOOL VqsOptRepAliasDlg::LockAndRecheck(VqsLockBag& read, VqsLockBag& write)
{
    VqsModelNodeBSLink* link = m_pGroupNode->GetBSLinkNode();
    {
        // Each lock call runs in its own VqsLockScope; a refused lock returns FALSE with the
        // dialog open.
        VqsLockScope scope(VqsSessionLink());
        if (!read.LockNode(link))
            return FALSE;
    }
    if (read.ReportDeleted(IDS_ADD_TARGET_DELETED, link)) {
        OnCancel();
        return FALSE;
    }
    // The choice is set aside because CollectReports may move m_pReport to another report.
    const PxVQReportSoftLinkPtr chosen = m_pReport;
    link->Refresh();
    link->LoadElementLinks(VqsLoadDropVanished);
    if (!CollectReports())
        return FALSE;
    // The chosen report is gone or has joined the group: the read lock is given back, and the
    // dialog stays open on the new list for another pick.
    if (!IsSame(chosen, m_pReport)) {
        read.Release();
        VqsMessageBoxId(IDS_CONTENTS_UPDATED);
        return FALSE;
    }
    // The report's link node is what gets write-locked; when the model has none, VqsEndAsGone is
    // handed the dialog and the report's kind.
    VqsModelNodeElementLink* report = m_pGroupNode->GetModel()->FindElementLinkNode(m_pReport);
    if (!report) {
        VqsEndAsGone(this, m_pReport->GetObjectKind());
        return FALSE;
    }
    CObList nodes;
    nodes.AddTail(report);
    nodes.AddTail(m_pGroupNode);
    {
        VqsLockScope scope(VqsSessionLink());
        if (!write.LockNodes(nodes))
            return FALSE;
    }
    if (write.ReportDeleted(IDS_ADD_TARGET_DELETED, m_pGroupNode)) {
        OnCancel();
        return FALSE;
    }
    // The group's entries are reread under its write lock, so entries that others added before the
    // lock count in the listing and the name check.
    m_pGroupNode->Refresh();
    m_pGroupNode->LoadRepAliases(VqsLoadDropVanished);
    if (!CollectReports())
        return FALSE;
    // Both bags are given back this time, because the write bag now holds the report link and the
    // group.
    if (!IsSame(chosen, m_pReport)) {
        read.Release();
        write.Release();
        VqsMessageBoxId(IDS_CONTENTS_UPDATED);
        return FALSE;
    }
    // Every entry node of the group is read-locked into the read bag, so ClashesWithGroup reads
    // entries under lock; that lock's success is the result.
    CObList aliases;
    m_pGroupNode->GetRepAliasNodes(aliases);
    VqsLockScope scope(VqsSessionLink());
    return read.LockNodes(aliases);
}

// Two rules apply per entry. A chosen report named like an entry's generate-as name is an error on
// the report combo. A typed name matching an entry's generate-as name or its report's name is an
// error on the generate-as field. E.g. an entry with generate-as "Q1" blocks a report named "Q1",
// and typing "R2" is blocked when another entry's report is named "R2".
BOOL VqsOptRepAliasDlg::ClashesWithGroup(const CString& generateAs)
{
    const CString reportName = m_pReport->GetName();
    for (VqsModelNodeRepAlias* node : AliasNodes(m_pGroupNode)) {
        const PxVQReportSoftLinkAliasPtr alias = node->GetReportAlias();
        const CString asName = alias->GetGenerateAs();
        // Empty generate-as names are skipped, so an entry without one never matches here.
        if (!asName.IsEmpty() && VqsSameName(asName, reportName)) {
            Stay(IDS_REPORT_NAME_USED_AS_NAME, IDC_REPORT);
            return TRUE;
        }
        if (!generateAs.IsEmpty() && ((!asName.IsEmpty() && VqsSameName(generateAs, asName)) ||
                                      VqsSameName(generateAs, alias->GetSoftLink()->GetName()))) {
            Stay(IDS_NAME_NOT_UNIQUE, IDC_GENERATE_AS);
            return TRUE;
        }
    }
    return FALSE;
}

// The entry's node is made only once the creation is committed.
BOOL VqsOptRepAliasDlg::Create(const CString& generateAs)
{
    PxVQReportSoftLinkAliasPtr alias;
    {
        // The transaction lives only inside these braces; a null entry afterwards makes
        // VqsCreationWritten see a failed creation.
        VqsTransactionGroup transaction(m_pGroupNode->GetReportGroup());
        alias = transaction.CreateReportAlias(m_pReport, generateAs);
    }
    if (!VqsCreationWritten(m_pGroupNode, alias != nullptr))
        return FALSE;
    m_pAlias = alias;
    m_pGroupNode->FindOrCreateRepAliasNode(alias, true);
    return TRUE;
}

void VqsOptRepAliasDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    m_pReport = m_reports.GetSelected();
    if (!m_pReport || !UpdateData(TRUE))
        return;
    CWaitCursor wait;
    // Trimming first keeps leading and trailing spaces out of both the name check and the stored
    // name.
    m_generateAs.TrimLeftValue();
    m_generateAs.TrimRightValue();
    const CString generateAs = m_generateAs.GetValue();
    // The read bag takes the segment link and the group's entries; the write bag takes the
    // report's link and the group.
    VqsLockBag read(VqsReadLock);
    VqsLockBag write(VqsWriteLock);
    try {
        if (!LockAndRecheck(read, write))
            return;
        // A clash gives back both bags and keeps the dialog open for a correction.
        if (ClashesWithGroup(generateAs)) {
            read.Release();
            write.Release();
            return;
        }
    } catch (const VqReportableException& error) {
        read.Release();
        write.Release();
        ShowErrorById(IDS_CANNOT_COLLECT_REPORTS, error);
        EndDialog(IDCANCEL);
        return;
    }
    // The entry is created while the locks are still held; the dialog closes only when the
    // creation was written.
    if (Create(generateAs))
        CDialog::OnOK();
}

// Typing in the generate-as field reports the change to the session.
BEGIN_MESSAGE_MAP(VqsOptRepAliasEditDlg, VqsDialog)
    ON_EN_CHANGE(VqsOptRepAliasEditDlg::IDC_GENERATE_AS, &VqsOptRepAliasEditDlg::OnGenerateAsChanged)
END_MESSAGE_MAP()

VqsOptRepAliasEditDlg::VqsOptRepAliasEditDlg(VqsLockBag* bag, VqsModelNodeRepAlias* alias,
                                             const PxObjectEdition& aliasEdition, VqsModelNodeElementLink* report,
                                             const PxObjectEdition& reportEdition, CWnd* parent)
    : VqsDialog(IDD_REPORT_ALIAS, parent), m_generateAs(&m_connector, IDC_GENERATE_AS, kGenerateAsLength, kValidatorID),
      m_report(0), m_pAliasNode(alias), m_pReportNode(report), m_pBag(bag), m_aliasEdition(aliasEdition),
      m_reportEdition(reportEdition),
      m_session(this, &m_okButton, IDS_CANNOT_COLLECT_REPORTS, [this] { return LoadAlias(); })
{
}

void VqsOptRepAliasEditDlg::DoDataExchange(CDataExchange* pDX)
{
    VqsDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REPORT, m_report);
    // The OK button is bound because the session received its address in the constructor.
    DDX_Control(pDX, IDOK, m_okButton);
}

// The combo gets one item, the entry's own report, already selected; if Fill fails the dialog
// ends.
BOOL VqsOptRepAliasEditDlg::LoadAlias()
{
    m_generateAs.SetValue(m_pAliasNode->GetReportAlias()->GetGenerateAs());
    PxTypedList<PxVQSoftLinkPtr> reports;
    const PxVQSoftLinkPtr report(m_pReportNode->GetElementSoftLink());
    reports.AddTail(report);
    if (!m_report.Fill(reports, report)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL VqsOptRepAliasEditDlg::OnInitDialog()
{
    VqsDialog::OnInitDialog();
    // The report link is recorded with VqsLongReadLock and the entry with the session's default;
    // when LoadOpened fails, TRUE is returned with nothing more set up.
    m_session.Record(m_pReportNode, m_reportEdition, VqsLongReadLock);
    m_session.Record(m_pAliasNode, m_aliasEdition);
    if (!m_session.LoadOpened(*m_pBag, IDS_CANNOT_COLLECT_REPORTS, [this] { return LoadAlias(); }))
        return TRUE;
    // The report cannot change here, so its combo is disabled; FALSE is returned because focus was
    // set explicitly.
    m_report.EnableWindow(FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_GENERATE_AS));
    return FALSE;
}

// The edited entry and vanished entries are skipped, and only entries whose report has an option
// node are kept, paired with that node so both can be locked.
std::vector<VqsOptRepAliasEditDlg::Checked> VqsOptRepAliasEditDlg::CheckedEntries()
{
    VqsModelNodeRepGroup* group = m_pAliasNode->GetRepGroupNode();
    const PxVQReportSoftLinkAliasPtr self = m_pAliasNode->GetReportAlias();
    std::vector<Checked> checked;
    for (VqsModelNodeRepAlias* node : AliasNodes(group)) {
        const PxVQReportSoftLinkAliasPtr alias = node->GetReportAlias();
        if (IsSame(alias, self) || !alias->ObjectPresent())
            continue;
        if (VqsModelNodeLink* report = group->GetModel()->FindOptionNodeOfOSet(PxVQSoftLinkPtr(alias->GetSoftLink())))
            checked.push_back({node, report});
    }
    return checked;
}

// The group's entries are read again under the group's write lock, which every writer of an
// entry takes: an entry added between the gathering and the lock sends every lock back, to be
// taken again from the top with it.
BOOL VqsOptRepAliasEditDlg::LockForCheck(VqsLockBag& linkBag, VqsLockBag& groupBag, VqsLockBag& others,
                                         const std::function<void()>& giveBack)
{
    VqsModelNodeRepGroup* group = m_pAliasNode->GetRepGroupNode();
    for (;;) {
        // Each round starts with every bag unlocked, so the locks are always taken again in the
        // same order.
        for (VqsLockBag* bag : {&linkBag, &groupBag, &others})
            bag->UnlockAll();
        // The segment link goes into linkBag and the group into groupBag; then each other entry's
        // report node and the entry go into others.
        std::vector<VqsPlannedLock> locks{{group->GetBSLinkNode(), &linkBag}, {group, &groupBag}};
        for (const Checked& entry : CheckedEntries()) {
            locks.push_back({entry.report, &others});
            locks.push_back({entry.alias, &others});
        }
        if (!m_session.LockForWriteAmong(locks, giveBack))
            return FALSE;
        group->LoadRepAliases(VqsLoadReread);
        const std::vector<Checked> checked = CheckedEntries();
        const auto held = [&](const Checked& entry) { return others.Contains(entry.alias); };
        // E.g. round one finds entries A and B and locks them, but the reread finds A, B and C. C
        // is not held, so the next round unlocks everything and locks all three. Fewer entries, or
        // none, pass at once. Exceptions go to OnOK.
        if (std::all_of(checked.begin(), checked.end(), held))
            return TRUE;
    }
}

// An entry whose report has no node any more cannot be compared; the views hear of it and
// the check goes on, instead of OK doing nothing without a word.
BOOL VqsOptRepAliasEditDlg::IsNameTaken(const CString& generateAs)
{
    VqsModelNodeRepGroup* group = m_pAliasNode->GetRepGroupNode();
    const PxVQReportSoftLinkAliasPtr self = m_pAliasNode->GetReportAlias();
    for (VqsModelNodeRepAlias* node : AliasNodes(group)) {
        const PxVQReportSoftLinkAliasPtr alias = node->GetReportAlias();
        if (IsSame(alias, self))
            continue;
        if (!alias->ObjectPresent()) {
            node->NotifyViews();
            continue;
        }
        if (!group->GetModel()->FindOptionNodeOfOSet(PxVQSoftLinkPtr(alias->GetSoftLink()))) {
            node->NotifyViews();
            continue;
        }
        const CString asName = alias->GetGenerateAs();
        // The typed name is compared with the entry's generate-as name when it has one, and always
        // with its report's name; OnOK passes only non-empty names.
        if ((!asName.IsEmpty() && VqsSameName(generateAs, asName)) ||
            VqsSameName(generateAs, alias->GetSoftLink()->GetName())) {
            GotoDlgCtrl(GetDlgItem(IDC_GENERATE_AS));
            VqsErrorBoxId(IDS_NAME_NOT_UNIQUE);
            return TRUE;
        }
    }
    return FALSE;
}

// The transaction on the entry ends at the inner brace; VqsEditWritten then tells whether the
// change was written.
BOOL VqsOptRepAliasEditDlg::Save(const CString& generateAs)
{
    {
        VqsTransactionRepAlias transaction(m_pAliasNode->GetReportAlias());
        transaction.SetReportAliasGenerateAs(generateAs);
    }
    return VqsEditWritten(m_pAliasNode);
}

void VqsOptRepAliasEditDlg::OnOK()
{
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    // With nothing changed, OK acts as cancel.
    if (m_session.HasNothingToSave()) {
        OnCancel();
        return;
    }
    if (!UpdateData(TRUE))
        return;
    CWaitCursor wait;
    m_generateAs.TrimLeftValue();
    m_generateAs.TrimRightValue();
    const CString generateAs = m_generateAs.GetValue();
    VqsLockBag linkBag(VqsReadLock);
    VqsLockBag groupBag(VqsWriteLock);
    VqsLockBag others(VqsWriteLock);
    // giveBack releases all three bags and the session; LockForCheck gets the same lambda for a
    // refused lock.
    const auto giveBack = [&] {
        linkBag.Release();
        groupBag.Release();
        others.Release();
        m_session.Release();
    };
    try {
        if (!LockForCheck(linkBag, groupBag, others, giveBack))
            return;
        // An empty name is not checked; the entry then goes by its report's name.
        if (!generateAs.IsEmpty() && IsNameTaken(generateAs)) {
            giveBack();
            return;
        }
    } catch (const VqReportableException& error) {
        giveBack();
        ShowErrorById(IDS_CANNOT_COLLECT_REPORTS, error);
        return;
    }
    // The session is released whether or not the save was written; only a written save closes the
    // dialog.
    const BOOL saved = Save(generateAs);
    m_session.Release();
    if (saved)
        CDialog::OnOK();
}
