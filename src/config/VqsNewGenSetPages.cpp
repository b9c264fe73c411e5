/*
 * Runs the pages of the new generate set wizard: options with a source set, target host type, and
 * replacements for business segment packs that clash with enterprise packs of the other kind.
 * Every page reaches shared state through m_pSheet: the lock bags, the configuration node and the
 * NT and Unix replacement lists. Next on the options page locks the enterprise, the configuration
 * and the segment links, then gathers the clashing records into the sheet's lists. The pack page
 * shows and edits those lists through VqsListCtrlPackBSLink, whose rows copy the records.
 * FindChangedMeanwhile reads packs and links again under the Finish's locks and returns a deferred
 * action that tells what changed.
 */
#include "config/VqsNewGenSetPages.h"

#include "config/VqsConfigNames.h"
#include "config/VqsNewGenSetSheet.h"
#include "config/VqsPackOverridePage.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsPickedName.h"
#include "proxy/PxTypedList.h"
#include "proxy/VqException.h"
#include "shell/VqsDisplayNames.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "win/CDataExchange.h"
#include "win/CPropertySheet.h"
#include "win/ListView.h"
#include "win/MbString.h"

#include <memory>
#include <vector>

namespace {

// String resource ids for column headers, captions and messages, given to LoadText,
// AfxFormatString2 and the message and error boxes.
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;
constexpr UINT IDS_BUSINESS_SEGMENT = 61473;
constexpr UINT IDS_TYPE = 61532;
constexpr UINT IDS_PATH = 61533;
constexpr UINT IDS_TABLESPACE = 61534;
constexpr UINT IDS_NOT_AVAILABLE = 61554;
constexpr UINT IDS_CANNOT_ACCESS_OPTION_SETS = 61642;
constexpr UINT IDS_CANNOT_ACCESS_ENTRIES = 61720;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61757;
constexpr UINT IDS_REPLACE_WITH = 61786;
constexpr UINT IDS_PACK_IS_TABLESPACE = 61787;
constexpr UINT IDS_PACK_IS_PATH = 61788;
constexpr UINT IDS_CURRENT_PACK = 61871;
// Validator kinds for the option controls: a long name takes the empty validator, while the short
// name and a short-only name take the ASCII uppercase one.
constexpr int kValidatorEmpty = 0;
constexpr int kValidatorASCIIUppercase = 3;
constexpr int kReservedWordOrNil = 4;
// kListPackNameLimit caps the replacement combo's text. kDescriptionLength is both the
// description's limit and the width used for its shift markers.
constexpr int kListPackNameLimit = 17;
constexpr int kDescriptionLength = 30;

// Gives the application's link for VqsLockScope, or null when there is no application object.
PxVQLink* Link()
{
    VqsSysApp* app = VqsGetApp();
    return app ? app->GetLink() : nullptr;
}

// Gives a resource string as a fresh CString for column headers and list cells.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Visits each element of a CObList from head to tail. The visitor gets the raw CObject* and casts
// it itself.
template <class Visit>
void ForEachNode(const CObList& nodes, Visit visit)
{
    for (POSITION pos = nodes.GetHeadPosition(); pos;)
        visit(nodes.GetNext(pos));
}

} // namespace

// ---------------------------------------------------------------- the list of clashing packs

VqsListCtrlPackBSLink::VqsListCtrlPackBSLink() = default;

// The rows are heap copies owned by m_rows, and list items point at them through their item data,
// so they are freed only here and in Fill.
VqsListCtrlPackBSLink::~VqsListCtrlPackBSLink() { DeleteRows(); }

// Deletes every owned row. Callers must clear the list items first, or their item data is left
// pointing at freed rows.
void VqsListCtrlPackBSLink::DeleteRows()
{
    while (!m_rows.IsEmpty())
        delete m_rows.RemoveHead();
}

// The four column widths always add up to the client width. For a width of 403: first 100, second
// (403-100)/3 = 101, third (403-100-101)/2 = 101, and the last takes the remaining 101.
void VqsListCtrlPackBSLink::InitColumns()
{
    ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
    if (VqsSysApp* app = VqsGetApp())
        SetImageList(app->CopyImageList(&m_imageList), LVSIL_SMALL);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int first = width / 4;
    const int second = (width - first) / 3;
    const int third = (width - first - second) / 2;
    InsertColumn(0, LoadText(IDS_BUSINESS_SEGMENT), LVCFMT_LEFT, first);
    InsertColumn(1, LoadText(IDS_TYPE), LVCFMT_LEFT, second);
    InsertColumn(2, LoadText(IDS_CURRENT_PACK), LVCFMT_LEFT, third);
    InsertColumn(3, LoadText(IDS_REPLACE_WITH), LVCFMT_LEFT, width - first - second - third);
}

// Replaces every item with one per record, each backed by an owned copy whose address becomes the
// item data. If reading a record's link throws, the error is shown and 0 is returned, and the rows
// already added stay in the list.
int VqsListCtrlPackBSLink::Fill(const VqsBSPackReplacementList& records)
{
    DeleteAllItems();
    DeleteRows();
    try {
        for (POSITION pos = records.GetHeadPosition(); pos;) {
            const VqsBSPackReplacement& record = records.GetNext(pos);
            const CString text = VqsShownName(record.bsSoftLink);
            auto* row = new VqsBSPackReplacement(record);
            m_rows.AddTail(row);
            VqsImageRef image;
            // Origin 0 selects image base 1 and any other origin base 0. An obsolete link adds
            // variant 2.
            image.nBase = record.origin == 0 ? 1 : 0;
            image.nVariant = record.bsSoftLink->IsObsolete() ? 2 : 0;
            const int item = InsertItem(GetItemCount(), text, VqsComputeImageIndex(image));
            SetItemData(item, reinterpret_cast<DWORD_PTR>(row));
            // The Type column names the kind of the current pack: tablespace or path.
            SetItemText(item, 1, LoadText(record.packKind == VQPackTablespace ? IDS_TABLESPACE : IDS_PATH));
            SetItemText(item, 2, record.packName);
            SetItemText(item, 3, record.newPackName);
        }
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ENTRIES, error);
        return 0;
    }
    return 1;
}

// Selects every item whose row matches the record and clears the selection of all the others, so
// more than one item can end up selected.
void VqsListCtrlPackBSLink::SelectRow(const VqsBSPackReplacement& record)
{
    for (int item = 0, count = GetItemCount(); item < count; ++item) {
        const auto* row = reinterpret_cast<const VqsBSPackReplacement*>(GetItemData(item));
        SetItemState(item, row && row->Matches(record) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

// Returns the row of the first selected item in list order, or null when nothing is selected.
VqsBSPackReplacement* VqsListCtrlPackBSLink::GetSelectedRow() const
{
    for (int item = 0, count = GetItemCount(); item < count; ++item) {
        if (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)
            return reinterpret_cast<VqsBSPackReplacement*>(GetItemData(item));
    }
    return nullptr;
}

// Searches the owned rows, not the list items, and returns the first row that matches.
VqsBSPackReplacement* VqsListCtrlPackBSLink::FindRow(const VqsBSPackReplacement& record) const
{
    for (POSITION pos = m_rows.GetHeadPosition(); pos;) {
        VqsBSPackReplacement* row = m_rows.GetNext(pos);
        if (row->Matches(record))
            return row;
    }
    return nullptr;
}

// An empty result means either no matching row or no replacement chosen yet. GetWizardButtons and
// StoreReplacements treat both as missing.
CString VqsListCtrlPackBSLink::GetReplacement(const VqsBSPackReplacement& record) const
{
    const VqsBSPackReplacement* row = FindRow(record);
    return row ? row->newPackName : CString();
}

// Changes the owned row and the "replace with" cell of the item that points at it. A record with
// no matching row is ignored.
void VqsListCtrlPackBSLink::SetReplacement(const VqsBSPackReplacement& record, const char* text)
{
    VqsBSPackReplacement* row = FindRow(record);
    if (!row)
        return;
    row->newPackName = text;
    for (int item = 0, count = GetItemCount(); item < count; ++item) {
        if (reinterpret_cast<VqsBSPackReplacement*>(GetItemData(item)) == row)
            SetItemText(item, 3, text);
    }
}

// ---------------------------------------------------------------- page 1

VqsGenSetOptPage::VqsGenSetOptPage()
    : VqsWizardPage(IDD, 0),
      m_name(&m_connector, IDC_NAME, m_bLongNames ? kVqsLongNameLength : kVqsGenSetNameLength,
             m_bLongNames ? kValidatorEmpty : kValidatorASCIIUppercase),
      m_shortName(&m_connector, IDC_SHORT_NAME, kVqsGenSetNameLength, kValidatorASCIIUppercase),
      m_description(&m_connector, IDC_DESCRIPTION, kDescriptionLength, kValidatorEmpty)
{
}

VqsGenSetOptPage::~VqsGenSetOptPage() = default;

// Binds the source combo so that FillSourceCombo and OnSourceChanged can use it.
void VqsGenSetOptPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOURCE, m_sourceCombo);
}

// The base handler runs first. Only plain control notifications, with no handler info and no extra
// data, reach the page's own handling: the description losing focus, and edits in the source
// combo.
BOOL VqsGenSetOptPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (handlerInfo || extra)
        return handled;
    if (id == IDC_DESCRIPTION && code == EN_KILLFOCUS) {
        OnDescriptionLeft();
        return TRUE;
    }
    if (id != IDC_SOURCE)
        return handled;
    if (IsComboEdit(code)) {
        OnSourceChanged();
        return TRUE;
    }
    return handled;
}

// The short name field is shown only with long names, because otherwise the short name comes from
// the name itself. A creator bag the sheet holds is released once the page exists.
BOOL VqsGenSetOptPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    if (!m_bLongNames)
        m_shortName.Show(FALSE);
    FillSourceCombo();
    if (m_pSheet && m_pSheet->m_pCreatorBag)
        m_pSheet->m_pCreatorBag->Release();
    return TRUE;
}

// Refreshes the configuration, rereads its option sets and offers only the generate sets among
// them, with m_source passed as the selection. A failed fill or a thrown error cancels the whole
// sheet and returns 0.
int VqsGenSetOptPage::FillSourceCombo()
{
    try {
        VqsModelNodeCurConfig* config = m_pSheet->m_pConfig;
        config->Refresh();
        PxTypedList<PxVQGenSetPtr> genSets;
        for (VqsModelNodeOSet* node : config->PresentOptionSetNodes(VqsLoadReread)) {
            if (auto* genSet = dynamic_cast<VqsModelNodeGenSet*>(node))
                genSets.AddTail(genSet->GetGenSet());
        }
        if (m_sourceCombo.Fill(genSets, m_source))
            return 1;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SETS, error);
    }
    m_pSheet->CancelSheet();
    return 0;
}

// The source bag is released only when a source is chosen. The pack bag, which holds the link
// locks from Next, is always released and unlocked. The page then counts as holding no locks.
void VqsGenSetOptPage::GiveBackLocks()
{
    m_pSheet->m_enterpriseBag.Release();
    m_pSheet->m_configBag.Release();
    if (m_source) {
        m_pSheet->m_sourceBag.Release();
        m_pSheet->m_sourceBag.UnlockAll();
    }
    m_pSheet->m_packBag.Release();
    m_pSheet->m_packBag.UnlockAll();
    m_bLocksHeld = 0;
}

// Returning to this page, for example by Back, gives back the locks Next took, so nothing stays
// locked while the user edits the options.
BOOL VqsGenSetOptPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    ShowShiftMarked(m_pSheet->UsesShiftMarkers(), m_description, kDescriptionLength, m_description.GetValue());
    PostWizardButtons(PSWIZB_NEXT);
    if (m_bLocksHeld)
        GiveBackLocks();
    return TRUE;
}

// Takes the description from its control with the shift markers. It then copies the typed name and
// short name into their values first, so that UpdateData(FALSE) does not overwrite what the user
// typed.
void VqsGenSetOptPage::OnDescriptionLeft()
{
    if (!m_pSheet)
        return;
    TakeShiftMarked(m_pSheet->UsesShiftMarkers(), m_description, kDescriptionLength);
    m_shortName.SetValue(m_shortName.GetControlText());
    m_name.SetValue(m_name.GetControlText());
    UpdateData(FALSE);
}

// Only the source's host type is needed here; the check runs under passing read locks. A
// choice whose check cannot lock (refused, or its wait cancelled) is taken back: the box shows
// the source chosen before.
void VqsGenSetOptPage::OnSourceChanged()
{
    const PxVQGenSetPtr chosen = m_sourceCombo.GetSelected();
    // The focus leaving the source for Next checks nothing again: Next reads the source under its
    // own lock, and a pick it finds gone keeps the page.
    if (chosen && m_source && chosen->IsSameOid(m_source))
        return;
    // Clearing the choice needs no lock: the source is dropped and Next stays on offer.
    if (!chosen) {
        m_source = chosen;
        PostWizardButtons(PSWIZB_NEXT);
        return;
    }
    // A chosen set that the configuration no longer has a node for ends the wizard.
    VqsModelNodeGenSet* node = m_pSheet->m_pConfig->FindGenSetNode(chosen);
    if (!node) {
        m_pSheet->CancelSheet();
        return;
    }
    try {
        VqsLockScope scope(Link());
        VqsLockBag check(VqsReadLock);
        if (!LockForPage([&] {
                return check.LockNode(m_pSheet->GetEnterpriseNode()) && check.LockNode(m_pSheet->m_pConfig) &&
                       check.LockNode(node);
            })) {
            m_sourceCombo.Select(m_source);
            return;
        }
        // The choice is kept before the deletion checks, so a deleted source can be cleared again
        // below.
        m_source = chosen;
        if (check.ReportDeleted(IDS_ITEM_DELETED, m_pSheet->m_pConfig)) {
            m_pSheet->CancelSheet();
            return;
        }
        // A source deleted meanwhile is dropped and the combo is refilled without it, so the user
        // can pick again.
        if (check.ReportDeleted(IDS_ITEM_DELETED, node)) {
            m_source = PxVQGenSetPtr();
            FillSourceCombo();
            return;
        }
        // The host type is cached for the type page, which presets it and warns when it differs.
        m_nSourceHostType = m_source->GetHostType();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SETS, error);
        m_pSheet->CancelSheet();
    }
}

// Returns 1 only when no field clashes. If the check itself fails (-1), it returns 0 without
// pointing at a field.
int VqsGenSetOptPage::CheckNameUnique()
{
    const int field = FindFieldNamedAlike();
    if (field > 0)
        RefuseAt(IDS_NAME_NOT_UNIQUE, field);
    return field == 0 ? 1 : 0;
}

// Returns 0 when both names are free, -1 when the configuration cannot be asked, and otherwise the
// control id of the clashing field. The name wins when both clash.
int VqsGenSetOptPage::FindFieldNamedAlike()
{
    bool nameUsed = false;
    bool shortNameUsed = false;
    if (!m_pSheet->m_pConfig->IsOptionSetNameUsed(m_name.GetValue(), nameUsed, m_shortName.GetValue(),
                                                  shortNameUsed, nullptr))
        return -1;
    if (!nameUsed && !shortNameUsed)
        return 0;
    return nameUsed ? IDC_NAME : IDC_SHORT_NAME;
}

// Rereads the option sets before checking. An empty result means the names are free. A failed
// check gives a callable that does nothing, which is still not empty and so differs from the free
// case.
VqsNameTaken VqsGenSetOptPage::FindNameTaken()
{
    m_pSheet->m_pConfig->LoadOptionSets(VqsLoadReread);
    const int field = FindFieldNamedAlike();
    if (field < 0)
        return [] {};
    if (field == 0)
        return {};
    return [this, field] { RefuseFinishAt(IDS_NAME_NOT_UNIQUE, field); };
}

// Strict mode makes the controls validate. If stripping shift markers changed the description, the
// typed names are saved first so that UpdateData(FALSE) keeps them.
LRESULT VqsGenSetOptPage::OnWizardNext()
{
    if (!m_pSheet)
        return kWizardStay;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (StripShiftMarks(m_pSheet->UsesShiftMarkers(), m_description, m_description.GetControlText())) {
        m_name.SetValue(m_name.GetControlText());
        m_shortName.SetValue(m_shortName.GetControlText());
        UpdateData(FALSE);
    }
    if (!UpdateData(TRUE))
        return kWizardStay;
    // The short name comes from its own field with long names and from the name otherwise. When it
    // comes out empty, it is derived from the name within the generate set name length.
    m_name.SetValue(VqsTakenName(m_name.GetValue()));
    CString shortName = VqsTakenName(m_bLongNames ? m_shortName.GetValue() : m_name.GetValue());
    if (shortName.IsEmpty())
        shortName = VqsDeriveShortName(m_name.GetValue(), kVqsGenSetNameLength);
    m_shortName.SetValue(shortName);
    UpdateData(FALSE);
    if (const UINT refusal = VqsCheckTakenName(m_name.GetValue())) {
        RefuseAt(refusal, IDC_NAME);
        return kWizardStay;
    }
    // The source is read again from the combo, because OnSourceChanged may have been skipped or
    // undone.
    m_source = m_sourceCombo.GetSelected();
    const VqsCreatingWizard::LockStep step(CreatingWizard(), VqsLongReadLock);
    if (!LockAndAnalyse())
        return kWizardStay;
    // Uniqueness is checked only under the locks, so another user's new set cannot slip in
    // between. A clash gives all of the locks back.
    if (!CheckNameUnique()) {
        GiveBackLocks();
        return kWizardStay;
    }
    return kWizardOnward;
}

// Locks in a fixed order: enterprise (long read), configuration (future update), segment links,
// source, packs. Each failure gives back what is already held. On success the enterprise,
// configuration and link locks stay held in the sheet's bags until Back or Finish, and the source
// lock is dropped.
int VqsGenSetOptPage::LockAndAnalyse()
{
    VqsLockScope scope(Link());
    VqsNewGenSetSheet& sheet = *m_pSheet;
    if (!LockBagObjects(sheet.m_enterpriseBag, VqsLongReadLock))
        return 0;
    if (!LockBagObjects(sheet.m_configBag, VqsFutureUpdateLock)) {
        sheet.m_enterpriseBag.Release();
        return 0;
    }
    auto giveBack = [&] {
        sheet.m_sourceBag.Release();
        sheet.m_sourceBag.UnlockAll();
        sheet.m_enterpriseBag.Release();
        sheet.m_configBag.Release();
    };
    // A configuration deleted meanwhile ends the wizard.
    if (sheet.m_configBag.ReportDeleted(IDS_ITEM_DELETED, sheet.m_pConfig)) {
        sheet.CancelSheet();
        giveBack();
        return 0;
    }
    // Drops the link locks of an earlier pass before new ones are taken.
    sheet.m_packBag.UnlockAll();
    VqsLockBag segmentLinks(VqsLongReadLock);
    CObList links;
    if (!LockSegmentLinks(segmentLinks, links)) {
        giveBack();
        return 0;
    }
    if (m_source) {
        // A source with no node any more ends this Next without a message, and the page stays.
        VqsModelNodeGenSet* node = sheet.m_pConfig->FindGenSetNode(m_source);
        if (!node) {
            giveBack();
            return 0;
        }
        sheet.m_sourceBag.LockNode(node);
        if (!LockBagObjects(sheet.m_sourceBag, VqsLongReadLock) || !IsSourceStillNamed()) {
            giveBack();
            return 0;
        }
    }
    if (!CollectPackConflicts(segmentLinks, links)) {
        giveBack();
        return 0;
    }
    // The source was locked for its check; Finish reads it again under its own locks.
    sheet.m_sourceBag.Release();
    sheet.m_sourceBag.UnlockAll();
    m_bLocksHeld = 1;
    return 1;
}

// The source, held for long read, still has the name the list shows: renamed, the list shows
// it by its name now; gone, the list is filled without it.
int VqsGenSetOptPage::IsSourceStillNamed()
{
    VqsPickedNames picked;
    VqsPickCheck check = VqsPickCheck::There;
    try {
        check = VqsCheckPickedNames(picked, {VqsSelectedPick(m_sourceCombo)});
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_OPTION_SETS, error);
        return 0;
    }
    if (check == VqsPickCheck::There)
        return 1;
    // Tells the user what happened to the pick. Only a deleted source is cleared. The combo is
    // refilled either way, and 0 keeps the page.
    picked.Tell(check);
    if (check == VqsPickCheck::Deleted)
        m_source = PxVQGenSetPtr();
    FillSourceCombo();
    return 0;
}

// The configuration's links, read again under the configuration's lock, long-read into
// `locks`: they rank before the source set and the packs, so a link another user writes is
// waited for with neither held.
int VqsGenSetOptPage::LockSegmentLinks(VqsLockBag& locks, CObList& links)
{
    VqsNewGenSetSheet& sheet = *m_pSheet;
    try {
        sheet.m_pConfig->Refresh();
        // Links that have vanished are dropped from the model, so no lock is tried on them.
        sheet.m_pConfig->LoadBSLinks(VqsLoadDropVanished);
        sheet.m_pConfig->GetBSLinkNodes(links);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ENTRIES, error);
        return 0;
    }
    return LockForPage([&] { return locks.LockNodes(links); });
}

// The packs are the enterprise's: they are locked while the page reads them, and given back
// with the step; Finish reads them again under its own locks (FindChangedMeanwhile).
int VqsGenSetOptPage::CollectPackConflicts(VqsLockBag& links, const CObList& linkNodes)
{
    VqsNewGenSetSheet& sheet = *m_pSheet;
    // The lists are emptied first, so a failed pass leaves them empty rather than stale.
    sheet.m_ntReplacements.RemoveAll();
    sheet.m_unixReplacements.RemoveAll();
    VqsLockScope scope(Link());
    VqsLockBag packLocks(VqsLongReadLock);
    try {
        CObList packs;
        if (!LockPacks(sheet.GetEnterpriseNode(), packLocks, packs))
            return 0;
        GatherPackConflicts(linkNodes, packs, sheet.m_ntReplacements, sheet.m_unixReplacements);
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ENTRIES, error);
        return 0;
    }
    // The links' locks are copied into the sheet's pack bag, which GiveBackLocks releases and
    // unlocks.
    sheet.m_packBag = links;
    return 1;
}

// A record is kept when its pack name is not empty and some enterprise pack of the other kind has
// the same name, compared case-insensitively with _mbsicmp. For example, a tablespace record
// "DATA1" next to a path pack "data1" clashes and goes to the list of its host type. Packs of the
// same kind or of VQPackNotDefined never clash.
void VqsGenSetOptPage::GatherPackConflicts(const CObList& links, const CObList& packs, VqsBSPackReplacementList& nt,
                                           VqsBSPackReplacementList& unix) const
{
    for (POSITION pos = links.GetHeadPosition(); pos;) {
        auto* link = static_cast<VqsModelNodeBSLink*>(links.GetNext(pos));
        link->Refresh();
        for (int hostType : {VQHostNT, VQHostUnix}) {
            VqsBSPackReplacementList records;
            link->CollectBSegPackReplacements(hostType, m_source, records);
            for (POSITION at = records.GetHeadPosition(); at;) {
                const VqsBSPackReplacement& record = records.GetNext(at);
                const int otherKind = record.packKind == VQPackTablespace ? VQPackPath : VQPackTablespace;
                BOOL clashes = FALSE;
                ForEachNode(packs, [&](CObject* node) {
                    const auto* pack = static_cast<const VqsModelNodePack*>(node);
                    clashes = clashes || (pack->GetPackType() == otherKind &&
                                          _mbsicmp(pack->GetName().GetString(), record.packName.GetString()) == 0);
                });
                if (!record.packName.IsEmpty() && clashes)
                    (hostType == VQHostNT ? nt : unix).AddTail(record);
            }
        }
    }
}

// Under the Finish's locks, which keep every other user's step out of the enterprise: the
// source set still there, and the packs that clash the ones the pages showed. What changed is
// told once the locks are given back, on the page that shows it.
VqsNameTaken VqsGenSetOptPage::FindChangedMeanwhile()
{
    VqsNewGenSetSheet& sheet = *m_pSheet;
    // A source gone from the database yields a deferred action: clear it, return to this page,
    // tell the user and refill the combo.
    if (m_source && !m_source->ObjectPresent()) {
        const PxVQGenSetPtr gone = m_source;
        return [this, gone] {
            m_source = PxVQGenSetPtr();
            if (CPropertySheet* parent = dynamic_cast<CPropertySheet*>(GetParent()))
                parent->SetActivePage(this);
            VqsLockBag::TellDeleted(IDS_ITEM_DELETED, PxVQObjectPtr(gone));
            FillSourceCombo();
        };
    }
    VqsModelNodeEnterprise* enterprise = sheet.GetEnterpriseNode();
    // Packs and links are reloaded with vanished ones dropped, and the packs are refreshed
    // together before the records are gathered.
    enterprise->LoadPacks(VqsLoadDropVanished);
    CObList packs;
    enterprise->GetPackNodes(packs);
    std::vector<VqsModelNode*> packNodes;
    ForEachNode(packs, [&](CObject* node) { packNodes.push_back(static_cast<VqsModelNode*>(node)); });
    VqsModelNode::RefreshTogether(packNodes);
    sheet.m_pConfig->LoadBSLinks(VqsLoadDropVanished);
    CObList links;
    sheet.m_pConfig->GetBSLinkNodes(links);
    // The fresh lists are shared so the returned callable can still reach them after this call
    // returns.
    auto nt = std::make_shared<VqsBSPackReplacementList>(10);
    auto unix = std::make_shared<VqsBSPackReplacementList>(10);
    GatherPackConflicts(links, packs, *nt, *unix);
    // When the records are unchanged and every chosen pack still serves, nothing is returned. When
    // a chosen pack no longer serves, the user is sent back to the pack page.
    if (SameReplacements(*nt, sheet.m_ntReplacements) && SameReplacements(*unix, sheet.m_unixReplacements)) {
        if (ChosenPacksServe(sheet.m_ntReplacements) && ChosenPacksServe(sheet.m_unixReplacements))
            return {};
        return [this] {
            if (CPropertySheet* parent = dynamic_cast<CPropertySheet*>(GetParent()))
                parent->SetActivePage(&m_pSheet->m_packPage);
            VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        };
    }
    // When the records changed, the new lists keep the user's earlier choices and the user is sent
    // to the type page, so the pack page's check runs again on the way.
    return [this, nt, unix] {
        VqsNewGenSetSheet& wizard = *m_pSheet;
        KeepChosenReplacements(*nt, wizard.m_ntReplacements);
        KeepChosenReplacements(*unix, wizard.m_unixReplacements);
        if (CPropertySheet* parent = dynamic_cast<CPropertySheet*>(GetParent()))
            parent->SetActivePage(&wizard.m_typePage);
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    };
}

// Every pack chosen on the pack page may still serve with its record's kind.
BOOL VqsGenSetOptPage::ChosenPacksServe(const VqsBSPackReplacementList& list) const
{
    // A record with no replacement chosen is skipped rather than counted against the list.
    for (POSITION at = list.GetHeadPosition(); at;) {
        const VqsBSPackReplacement& record = list.GetNext(at);
        if (!record.newPackName.IsEmpty() &&
            !VqsIsPackUsableAs(m_pSheet->GetEnterpriseNode(), record.packKind, record.newPackName))
            return FALSE;
    }
    return TRUE;
}

// The same records, in the same order: the link, the kind, the origin and the pack.
BOOL VqsGenSetOptPage::SameReplacements(const VqsBSPackReplacementList& now, const VqsBSPackReplacementList& shown)
{
    // The comparison is order-sensitive: the same records in another order count as changed.
    if (now.GetCount() != shown.GetCount())
        return FALSE;
    for (POSITION at = now.GetHeadPosition(), was = shown.GetHeadPosition(); at && was;) {
        const VqsBSPackReplacement& record = now.GetNext(at);
        const VqsBSPackReplacement& before = shown.GetNext(was);
        if (!record.Matches(before) || record.origin != before.origin)
            return FALSE;
    }
    return TRUE;
}

// The list becomes `now`, each record keeping the replacement the user chose for it.
void VqsGenSetOptPage::KeepChosenReplacements(VqsBSPackReplacementList& now, VqsBSPackReplacementList& list)
{
    // Each new record takes the choice of the last old record it matches, since the inner loop
    // does not stop at the first match. A record with no match keeps its own newPackName.
    for (POSITION at = now.GetHeadPosition(); at;) {
        VqsBSPackReplacement& record = now.GetNext(at);
        for (POSITION was = list.GetHeadPosition(); was;) {
            const VqsBSPackReplacement& before = list.GetNext(was);
            if (record.Matches(before))
                record.newPackName = before.newPackName;
        }
    }
    list.RemoveAll();
    for (POSITION at = now.GetHeadPosition(); at;)
        list.AddTail(now.GetNext(at));
}

// ---------------------------------------------------------------- page 2

namespace {

// Dialog and control ids the shared target-host page uses for this wizard, with the host page's
// IDD given alongside them.
const VqsTargetHostPageTraits kGenSetTypePageTraits = {
    VqsGenSetTypePage::IDD,     VqsGenSetTypePage::IDC_WINDOWS, VqsGenSetTypePage::IDC_UNIX,
    VqsGenSetTypePage::IDC_QSR, VqsGenSetTypePage::IDC_TARSK,   VqsGenSetTypePage::IDC_HOST,
    VqsGenSetHostPage::IDD,     FALSE};

} // namespace

VqsGenSetTypePage::VqsGenSetTypePage() : VqsTargetHostPage(kGenSetTypePageTraits) {}

// With a source chosen, the host type is preset to the source's before the base initialises the
// controls, so they show it.
BOOL VqsGenSetTypePage::OnInitDialog()
{
    if (m_pSheet && m_pSheet->m_optPage.m_source)
        m_nHostType = m_pSheet->m_optPage.m_nSourceHostType;
    VqsTargetHostPage::OnInitDialog();
    ShowWarning();
    return TRUE;
}

BOOL VqsGenSetTypePage::OnSetActive()
{
    if (!VqsTargetHostPage::OnSetActive())
        return FALSE;
    ShowWarning();
    return TRUE;
}

// Any host or type control the base handled may change m_nHostType, so the source-type warning is
// reassessed.
BOOL VqsGenSetTypePage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsTargetHostPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (!handlerInfo && !extra && handled &&
        (id == IDC_WINDOWS || id == IDC_UNIX || id == IDC_QSR || id == IDC_TARSK || id == IDC_HOST))
        ShowWarning();
    return handled;
}

// The warning shows only when a source is chosen and its host type differs from the chosen one.
void VqsGenSetTypePage::ShowWarning()
{
    const BOOL show = m_pSheet && m_pSheet->m_optPage.m_source && m_pSheet->m_optPage.m_nSourceHostType != m_nHostType;
    for (int id : {IDC_WARNING_ICON, IDC_WARNING}) {
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

// The segment target host is checked first, then the controls are read strictly and the host combo
// is refilled. If the button pressed is no longer allowed for the host type, the contents-changed
// message is shown and the page stays.
BOOL VqsGenSetTypePage::Recheck(DWORD pressed)
{
    if (!CheckSegmentTargetHost())
        return FALSE;
    {
        VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
        if (!UpdateData(TRUE))
            return FALSE;
    }
    FillHostCombo();
    if (!(GetWizardButtons(m_nHostType) & pressed)) {
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
        return FALSE;
    }
    return TRUE;
}

// The pack page is skipped when no override is needed for the host type, and the wizard jumps
// straight to the host page's IDD.
LRESULT VqsGenSetTypePage::OnWizardNext()
{
    if (!m_pSheet || !Recheck(PSWIZB_NEXT))
        return kWizardStay;
    if (m_pSheet->IsPackOverrideNeeded(m_nHostType))
        return kWizardOnward;
    return static_cast<LRESULT>(VqsGenSetHostPage::IDD);
}

BOOL VqsGenSetTypePage::OnWizardFinish()
{
    if (!m_pSheet || !Recheck(PSWIZB_FINISH))
        return FALSE;
    // Finish works under the configuration bag held since the options page's Next.
    return LockAndFinish(m_pSheet->m_configBag);
}

// ---------------------------------------------------------------- page 3

VqsGenSetPackPage::VqsGenSetPackPage()
    : VqsWizardPage(IDD, 0), m_replacement(&m_connector, IDC_REPLACEMENT, kReservedWordOrNil)
{
    // Replacement names share the list's pack name limit.
    m_replacement.SetTextLimit(kListPackNameLimit);
}

VqsGenSetPackPage::~VqsGenSetPackPage() = default;

void VqsGenSetPackPage::DoDataExchange(CDataExchange* pDX)
{
    VqsWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROWS, m_rows);
}

BOOL VqsGenSetPackPage::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    const BOOL handled = VqsWizardPage::OnCmdMsg(id, code, extra, handlerInfo);
    if (handlerInfo || extra || id != IDC_REPLACEMENT)
        return handled;
    if (IsComboEdit(code)) {
        OnReplacementChanged();
        return TRUE;
    }
    return handled;
}

// A selection change in the rows loads the newly selected row, or no row, into the replacement
// combo.
BOOL VqsGenSetPackPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (IsSelectionChange(lParam, IDC_ROWS))
        EditRow(m_rows.GetSelectedRow());
    return VqsWizardPage::OnNotify(wParam, lParam, result);
}

BOOL VqsGenSetPackPage::OnInitDialog()
{
    VqsWizardPage::OnInitDialog();
    m_rows.InitColumns();
    return TRUE;
}

// Returns the sheet's replacement list for the wizard's host type. When the sheet has none for
// that type, the Unix list is used.
VqsBSPackReplacementList& VqsGenSetPackPage::List() const
{
    VqsBSPackReplacementList* list = m_pSheet->GetReplacementList(m_pSheet->GetWizardHostType());
    return list ? *list : m_pSheet->m_unixReplacements;
}

// With no row, the combo is disabled only if a row was being edited. Re-entering the row already
// edited does nothing, so it does not reset what is typed.
void VqsGenSetPackPage::EditRow(VqsBSPackReplacement* row)
{
    if (!row) {
        if (m_pEditedRow) {
            m_replacement.ShowNotAvailable(IDS_NOT_AVAILABLE);
            m_replacement.Enable(FALSE);
            m_pEditedRow = nullptr;
        }
        return;
    }
    if (m_pEditedRow == row)
        return;
    // The combo offers the enterprise's packs of the row's kind or of no defined kind. It then
    // adds replacements already chosen in rows of the same kind that are not among those names.
    CStringList names;
    CObList packs;
    m_pSheet->GetEnterpriseNode()->GetPackNodes(packs);
    ForEachNode(packs, [&](CObject* node) {
        const auto* pack = static_cast<const VqsModelNodePack*>(node);
        if (pack->GetPackType() == VQPackNotDefined || pack->GetPackType() == row->packKind)
            names.AddTail(pack->GetName());
    });
    const VqsBSPackReplacementList& list = List();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const VqsBSPackReplacement& record = list.GetNext(pos);
        const CString chosen = m_rows.GetReplacement(record);
        if (record.packKind == row->packKind && !chosen.IsEmpty() && !names.Find(chosen))
            names.AddTail(chosen);
    }
    m_replacement.SetItems(names);
    m_replacement.SetValue(row->newPackName);
    m_replacement.Enable(TRUE);
    UpdateData(FALSE);
    m_pEditedRow = row;
}

// Back alone while any record lacks a replacement. Otherwise Finish when hosts of the wizard's
// type exist, else Next.
DWORD VqsGenSetPackPage::GetWizardButtons() const
{
    const VqsBSPackReplacementList& list = List();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (m_rows.GetReplacement(list.GetNext(pos)).IsEmpty())
            return PSWIZB_BACK;
    }
    return m_pSheet->GetHostsOfTypeExist() ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT;
}

// Rebuilds the rows from the sheet's list and edits the first record. A fill that fails cancels
// the sheet. The buttons are remembered so later changes post only when they differ.
BOOL VqsGenSetPackPage::OnSetActive()
{
    if (!VqsWizardPage::OnSetActive() || !m_pSheet)
        return FALSE;
    EditRow(nullptr);
    const VqsBSPackReplacementList& list = List();
    if (!m_rows.Fill(list)) {
        m_pSheet->CancelSheet();
        return TRUE;
    }
    if (!list.IsEmpty())
        m_rows.SelectRow(list.GetHead());
    EditRow(m_rows.GetSelectedRow());
    if (m_rows.GetSelectedRow())
        FocusControl(IDC_REPLACEMENT);
    m_nButtons = GetWizardButtons();
    PostWizardButtons(m_nButtons);
    return TRUE;
}

// Only the list control's row changes here. The sheet's records change in StoreReplacements.
void VqsGenSetPackPage::OnReplacementChanged()
{
    if (!m_pEditedRow || !UpdateData(TRUE))
        return;
    m_rows.SetReplacement(*m_pEditedRow, m_replacement.GetValue());
    PostChangedWizardButtons(GetWizardButtons(), m_nButtons);
}

// Copies each row's choice into the sheet's record, in list order. When validating, an empty
// choice returns 0 with no message, and a pack not usable as the record's kind selects that row
// and names the other kind in an error. Records before the failing one are already stored.
int VqsGenSetPackPage::StoreReplacements(BOOL validate)
{
    VqsBSPackReplacementList& list = List();
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        VqsBSPackReplacement& record = list.GetNext(pos);
        const CString chosen = m_rows.GetReplacement(record);
        if (validate && chosen.IsEmpty())
            return 0;
        if (validate && !VqsIsPackUsableAs(m_pSheet->GetEnterpriseNode(), record.packKind, chosen)) {
            m_rows.SelectRow(record);
            EditRow(m_rows.FindRow(record));
            FocusControl(IDC_REPLACEMENT);
            CString message;
            // A tablespace record gets the "is a path" message and a path record the "is a
            // tablespace" one, naming the clash of kinds.
            AfxFormatString2(message, record.packKind == VQPackTablespace ? IDS_PACK_IS_PATH : IDS_PACK_IS_TABLESPACE,
                             chosen, VqsShownName(record.bsSoftLink));
            VqsErrorBox(message);
            return 0;
        }
        record.newPackName = chosen;
    }
    return 1;
}

// Back stores whatever is chosen, empty choices included, without any check, so the choices
// survive a return.
LRESULT VqsGenSetPackPage::OnWizardBack()
{
    if (!m_pSheet || !UpdateData(TRUE))
        return kWizardStay;
    StoreReplacements(FALSE);
    return VqsWizardPage::OnWizardBack();
}

// Next and Finish both read the controls strictly and store with validation before going on.
LRESULT VqsGenSetPackPage::OnWizardNext()
{
    if (!m_pSheet)
        return kWizardStay;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    return UpdateData(TRUE) && StoreReplacements(TRUE) ? VqsWizardPage::OnWizardNext() : kWizardStay;
}

BOOL VqsGenSetPackPage::OnWizardFinish()
{
    if (!m_pSheet)
        return FALSE;
    VqsDialogCtrlConnector::StrictControl strict = m_connector.MakeStrict();
    if (!UpdateData(TRUE) || !StoreReplacements(TRUE))
        return FALSE;
    // Finish uses the configuration bag held since the options page's Next.
    return LockAndFinish(m_pSheet->m_configBag);
}
