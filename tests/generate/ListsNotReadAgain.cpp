// The lists of the module that no row of PickedNameTest reads again, each with why its picks need
// no check of their own, and the request fields set from a dialog's member, each with the check
// that reads its name again or why it names no object. Reviewed: a new list a dialog fills brings
// its row, or its line here; the reach check (PickReachTest.cpp) fails on a list neither reached
// nor listed, and on a listed one a row reaches. Names as the check prints them: file, function.
#include "PickReach.h"

namespace {

// Shared by the six GenerateBundle rows that copy a dialog text or flag into the request
// (application, package, output directory, batch file, log messages, log file), so one edit here
// rewords the reason of all six.
const char kOptionTexts[] = "the segment's options' texts and the user's files and flag, no object's name";
// Used only by the request.elementSync row, which hands over the address of the dialog's record
// rather than a name. The literal is joined from adjacent pieces, so each piece but the last ends
// in a space to keep its words apart.
const char kIspecsSynchronised[] =
    "the Ispecs chosen as objects: Generate read each again among the bundle's entries with the "
    "bundle and the set (VqsBundleGenerateDlg::ArePicksStillNamed) and synchronised them under its "
    "subtree lock; no name";
// Serves both StartSystemWithReports rows that copy parts of the dialog's element record (softLink
// and businessSegment); those parts carry objects the report analysis found, not names.
const char kReportSegment[] =
    "the segment as the report analysis found it under its locks (BuildReportSyncList), objects, "
    "no name";
// Shared by the request.hostName rows of StartSystemWithReports and GenerateReports; both take the
// host from the report dialog, so one reason covers the two paths.
const char kHostChosen[] =
    "the host chosen in the report dialog, read again with its generate set and report group by OK "
    "(VqsGenerateReportDlg::ArePicksThere, VqsChosenHostPick)";
// For the four refill functions (the open picker's FillUnderReadLocks, the two FillAgain and
// OnGenSetChanged). They need no row of their own because the check that covers the first fill
// also covers the picks of a refill.
const char kFilledAgain[] =
    "fills the list again (after its check told a pick changed, or after another choice in the "
    "dialog): its picks are read again by the same step's check as those of the first fill, whose "
    "place a row reaches";
// For the shared control helpers (list view, typed combo box and list controls, option combo).
// They only add rows their caller supplies, so the caller's fill is the place a row has to reach.
const char kControlsOwnFill[] =
    "a control's own rows, filled for its caller: the place a pick names is the caller's fill "
    "(the blank entry of a typed box is no pick)";
// For view code (host and option-set views, the pack association view, the option preview),
// including their OnSize and SetConfig entries; none of it fills a list that a dialog waits on.
const char kViewRows[] =
    "a view's rows: its commands act on the selection under their own locks, which read the "
    "object again, and a Refresh shows what is there; no dialog waits on them";
// For the two wizard pages' FillSegmentList, whose entries keep the design's segment objects
// rather than copies of their names.
const char kDesignSegments[] =
    "the design's business segments, read-only to the module and renamed by no step of it: each "
    "entry keeps the design's segment object, which the wizard links";
// For the QSR Ispec environment page and the subsystem column adapter; both keep a subsystem by
// its number, so a rename leaves nothing stale.
const char kDesignSubsystems[] =
    "the design's subsystems of the segment, read-only to the module: the option stores the "
    "subsystem's number, not its name";
// For OnRefillCandidates of the bundle generate dialog only. Its candidates are the entries read
// as the dialog opened, so they share the first fill's check and are then synchronised with the
// design.
const char kIspecsGenerated[] =
    "the bundle's Ispec entries the dialog read as it opened, shown again among the candidates: "
    "Generate reads each chosen one again among the bundle's entries (ArePicksStillNamed) as those "
    "of the first fill, whose place a row reaches, then synchronises it with the design under its "
    "subtree lock and marks those that match no more (MarkUnmatched); no name is sent";
// For the Move functions of the Ispec bundle and bundle generate dialogs and the report dialog's
// MoveToChosen and MoveToAvailable. Moving a row between the dialog's two lists adds no pick of
// its own, so these rows follow whatever covers the first fill.
const char kMovedRows[] =
    "moves rows of the dialog's own two lists from one to the other: its picks are those of the "
    "dialog's first fill, read again or listed as that fill is";
// For the image and sort-arrow setters on tabs and column headers; they touch list controls but
// add no row, so no pick can come from them.
const char kNoListRows[] =
    "a tab's or a column header's image or arrow, no row of a list";
// For the element list control's AttachPanel only; its rows are option records held by the options
// dialog's edit.
const char kBulkRows[] =
    "the bulk options grid's rows: the element option records the page edits, held by the options "
    "dialog's edit and stored by record, no name";
// For the report dialog's FillLists. Unlike the kFilledAgain rows of the same dialog, these rows
// hold report objects that the analysis reads again, so no name leaves the dialog.
const char kReportsGenerated[] =
    "the segment's reports as objects: the report generation's analysis reads them again under "
    "its locks (BuildReportSyncList); no name is sent";
// For the Ispec bundle dialog's OnInitDialog; the bundle's entries are stored by link, so a
// renamed Ispec leaves nothing stored to go stale.
const char kIspecsOfBundle[] =
    "the segment's Ispec links as objects: OK stores the bundle's entries by link under the "
    "dialog's edit locks (VqsEditSession), no name";
// For both alias dialogs' report lists (CollectReports and LoadAlias); each links the alias to a
// report object rather than to a name.
const char kReportsOfAlias[] =
    "the segment's reports as objects: OK links the alias to the report object under its locks "
    "(LockAndRecheck), which find one gone; no name is stored";
// For the pack spec dialog's FillLists only; the pack and the host it shows are kept as objects.
const char kPackAndHost[] =
    "the pack and the host are objects: a switch shows their association read under its locks "
    "(LockAssociation) and OK stores it by object, never a name; one gone is found by those "
    "locks, and packs have no rename";
// For the session picker's AppendRow; its rows show set, user and time because sessions have no
// name that could go stale.
const char kSessions[] =
    "recovery sessions, listed by their set, user and time: Restart, Monitor, Install and Delete "
    "read the session again under its claim and tell one gone (VqsGenerateStatus); sessions have "
    "no name";
// For the synchronisation dialogs' OnInitDialog, keyed by the bare function name; the question is
// asked while its step still holds what it lists.
const char kSynchronisationQuestion[] =
    "the synchronisation's question about what to delete, asked inside its one step, which holds "
    "what it lists";
// For the recovery properties' structure list, which only displays a session and offers no pick to
// act on.
const char kShownOnly[] =
    "shows a session's structures: nothing acts on a pick";
// For the parents dialog, whose OK selects a row of the view and touches no repository object.
const char kViewParents[] =
    "the parents of the view's selected row, by their row texts: OK selects that row in the view, "
    "nothing of the repository";
// For the three TOLVE profile page functions that load, add and replace free-text lines typed by
// the user.
const char kUsersLines[] =
    "the user's own lines of text of the option";
// For the bundle dialog base's FillLanguages; the bundle keeps checked slots by their numbers.
const char kLanguageSlots[] =
    "the segment's language slots: the bundle stores the slots checked by their numbers, not the "
    "languages' names";
// For the partition, popset and internal database pages that fill from one option record's own
// values. A file can appear under other reasons for its other functions: the internal database
// page's FillPackNames is keyed under kPackNames.
const char kRecordsOwn[] =
    "values of the option record the page edits (its partitions, columns and the element's data "
    "items), held by the options dialog's edit and stored with the record";
// For the Tarsk event environment page only; its option names a profile link as text, in the same
// way the pack options name packs.
const char kEventProfile[] =
    "an option's value naming a profile link of the segment, stored as text like the packs "
    "options name (References by name); links are renamed only with their design element by a "
    "host's transaction";
// For the generate-set pack page, its pack list control and the QSR pack map page. The pack map
// page's ShowSelectedMapping is keyed under kPackNames instead, so each function carries the
// reason for the list it fills, not its file.
const char kPackRows[] =
    "the packs that clash and their replacements: packs have no rename, and the creation that "
    "stores a replacement's name creates the pack in its own transaction when none has it "
    "(CreateBSLinkPacks)";
// For pages and adapters that offer fixed lists such as page sizes, code sets, colour names,
// categories and column choices; none of those entries is a repository object.
const char kFixedChoices[] =
    "fixed choices of an option (the module's or the resources' texts), no object of the "
    "repository";
// For each page, adapter and wizard step that offers pack names. Rows that share a file with
// kFixedChoices rows, such as the Tarsk internal database page, are split by function.
const char kPackNames[] =
    "pack names (with an option's fixed choices): packs have no rename, and the apply that stores "
    "a pack's name creates the pack in its own transaction when none has it "
    "(VqsModel::EnsureOptionPacks)";

} // namespace

// Builds a new vector on each call from brace pairs of key and reason. The reasons are the arrays
// above, which have static storage, so pointers to them outlive the call. Each key is the path,
// one space, then the function as the check prints it: Class::Method, a bare name such as AddItem,
// or a constructor such as VqsSizingPxAdapter::VqsSizingPxAdapter. The file part need not match
// the class: VqsOptionPageQSRIspecEnv.cpp also keys VqsOptionPageQSRComponentEnv.
std::vector<ListedWhy> ListsNotReadAgain()
{
    // Rows are grouped by reason, not sorted by path. To cover a further list, reuse the constant
    // whose reason holds for it or add a new one, and spell the key the way the existing keys are
    // spelled.
    return {
        {"src/config/VqsOpenPickers.cpp VqsOpenPickerDlg::FillUnderReadLocks", kFilledAgain},
        {"src/generate/VqsGenerateDlg.cpp VqsGenerateDlg::FillAgain", kFilledAgain},
        {"src/generate/VqsGenerateReportDlg.cpp VqsGenerateReportDlg::FillAgain", kFilledAgain},
        {"src/generate/VqsGenerateReportDlg.cpp VqsGenerateReportDlg::OnGenSetChanged", kFilledAgain},
        {"src/shell/VqsListView.cpp VqsListView::InsertListItem", kControlsOwnFill},
        {"src/shell/VqsTypedComboBox.h VqsTypedComboBox::AddBlank", kControlsOwnFill},
        {"src/shell/VqsTypedListCtrl.h VqsTypedListCtrl::InsertRow", kControlsOwnFill},
        {"src/shell/VqsTypedListCtrls.cpp VqsTypedListCtrl_PackGSet::SetGenerateSets", kControlsOwnFill},
        {"src/shell/VqsTypedListCtrl.h VqsTypedListCtrl::SetColumnTexts", kControlsOwnFill},
        {"src/shell/VqsOptCtrlCombo.cpp AddItem", kControlsOwnFill},
        {"src/shell/VqsOptCtrlCombo.cpp VqsOptCtrlCombo::InsertPlaceholder", kControlsOwnFill},
        {"src/shell/VqsSysAppImages.cpp VqsSetHeaderSortArrow", kNoListRows},
        {"src/options/VqsOptionsSheet.cpp VqsOptionsSheet::SetPageStateImage", kNoListRows},
        {"src/hosts/VqsPackAssociationsSheet.cpp VqsPackAssociationsSheet::SetPageStateImage", kNoListRows},
        {"src/config/VqsOptIspecBundleDlg.cpp VqsOptIspecBundleDlg::Move", kMovedRows},
        {"src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::Move", kMovedRows},
        {"src/generate/VqsGenerateReportDlg.cpp VqsGenerateReportDlg::MoveToChosen", kMovedRows},
        {"src/generate/VqsGenerateReportDlg.cpp VqsGenerateReportDlg::MoveToAvailable", kMovedRows},
        {"src/hosts/VqsHostViewSupport.cpp AppendRow", kViewRows},
        {"src/sysview/VqsOptionSetView.cpp VqsOptionSetView::AddOptionSet", kViewRows},
        {"src/options/VqsElementListCtrl.cpp VqsElementListCtrl::AttachPanel", kBulkRows},
        {"src/hosts/VqsPackAssocView.cpp VqsPackAssocView::OnObjectChanged", kViewRows},
        {"src/hosts/VqsPackAssocView.cpp VqsPackAssocView::OnSize", kViewRows},
        {"src/hosts/VqsPackAssocView.cpp VqsPackAssocView::SetPackAndHost", kViewRows},
        {"src/sysview/VqsOptionPreview.cpp VqsOptionPreview::OnSize", kViewRows},
        {"src/sysview/VqsOptionPreview.cpp VqsOptionPreview::ShowOptionSet", kViewRows},
        {"src/sysview/VqsOptionSetView.cpp VqsOptionSetView::SetConfig", kViewRows},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSGenPage::FillSegmentList", kDesignSegments},
        {"src/config/VqsNewSystemPages.cpp VqsSysBSPage::FillSegmentList", kDesignSegments},
        {"src/options_qsr/VqsOptionPageQSRIspecEnv.cpp VqsOptionPageQSRIspecEnv::LoadSubsystems", kDesignSubsystems},
        {"src/options_qsr/VqsQSRColumnAdapters.cpp VqsElementListCtrlQSRSubsysPxAdapter::VqsElementListCtrlQSRSubsysPxAdapter", kDesignSubsystems},
        {"src/generate/VqsBundleGenerateDlg.cpp VqsBundleGenerateDlg::OnRefillCandidates", kIspecsGenerated},
        {"src/generate/VqsGenerateReportDlg.cpp VqsGenerateReportDlg::FillLists", kReportsGenerated},
        {"src/config/VqsOptIspecBundleDlg.cpp VqsOptIspecBundleDlg::OnInitDialog", kIspecsOfBundle},
        {"src/config/VqsOptRepAliasDlg.cpp VqsOptRepAliasDlg::CollectReports", kReportsOfAlias},
        {"src/config/VqsOptRepAliasDlg.cpp VqsOptRepAliasEditDlg::LoadAlias", kReportsOfAlias},
        {"src/hosts/VqsPackSpecDlg.cpp VqsPackSpecDlg::FillLists", kPackAndHost},
        {"src/generate/VqsSelectSession.cpp VqsSelectSession::AppendRow", kSessions},
        {"src/model/VqsSyncDlgs.cpp OnInitDialog", kSynchronisationQuestion},
        {"src/generate/VqsRecoveryProperties.cpp VqsRecoveryProperties::FillStructures", kShownOnly},
        {"src/sysview/VqsParentsDlg.cpp VqsParentsDlg::OnInitDialog", kViewParents},
        {"src/options_qsr/VqsOptionPagesQSRProfile.cpp VqsOptionPageQSRProfileTOLVE::AdjustLoadedValues", kUsersLines},
        {"src/options_qsr/VqsOptionPagesQSRProfile.cpp VqsOptionPageQSRProfileTOLVE::OnAddLine", kUsersLines},
        {"src/options_qsr/VqsOptionPagesQSRProfile.cpp VqsOptionPageQSRProfileTOLVE::ReplaceSelectedLine", kUsersLines},
        {"src/config/VqsOptBundleDlg.cpp VqsBundleDlgBase::FillLanguages", kLanguageSlots},
        {"src/options_nt_unix/VqsOptionPageUnixOracledb.cpp FillPartitionList", kRecordsOwn},
        {"src/options_nt_unix/VqsOptionPageUnixPartition.cpp VqsOptionPageUnixPartitionBase::FillList", kRecordsOwn},
        {"src/options_nt_unix/VqsOptionPageUnixPartition.cpp VqsOptionPageUnixPartitionBase::LoadOptions", kRecordsOwn},
        {"src/options_nt_unix/VqsOptionPageUnixPartition.cpp VqsOptionPageUnixPartitionBase::OfferColumnChoices", kRecordsOwn},
        {"src/options_nt_unix/VqsOptionPageUnixPartition.cpp VqsOptionPageUnixPartitionBase::OnAddPartition", kRecordsOwn},
        {"src/options_nt_unix/VqsOptionPageUnixPartition.cpp VqsOptionPageUnixPartitionBase::OnLessThanValueChanged", kRecordsOwn},
        {"src/options_qsr/VqsOptionPageQSRBSegPopset.cpp VqsOptionPageQSRBSegPopset::RefreshCurrentRow", kRecordsOwn},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::FillRowText", kRecordsOwn},
        {"src/options_tarsk/VqsOptionPageTarskSystemEVENTEnv.cpp VqsOptionPageTarskSystemEVENTEnv::AdjustLoadedValues", kEventProfile},
        {"src/config/VqsNewGenSetPages.cpp VqsGenSetPackPage::OnSetActive", kPackRows},
        {"src/config/VqsNewGenSetPages.cpp VqsListCtrlPackBSLink::Fill", kPackRows},
        {"src/options_qsr/VqsOptionPageQSRBSegPackMap.cpp VqsOptionPageQSRBSegPackMap::InsertRow", kPackRows},
        {"src/options_qsr/VqsOptionPageQSRBSegPackMap.cpp VqsOptionPageQSRBSegPackMap::LoadOptions", kPackRows},
        {"src/options_qsr/VqsOptionPageQSRBSegPackMap.cpp VqsOptionPageQSRBSegPackMap::OnMapToChanged", kPackRows},
        {"src/options_qsr/VqsOptionPageQSRBSegPackMap.cpp VqsOptionPageQSRBSegPackMap::OnPackChanged", kPackRows},
        {"src/config/VqsNewGenSetPages.cpp VqsListCtrlPackBSLink::SetReplacement", kPackRows},
        {"src/options/VqsOptionPageBSegBulkOptions.cpp VqsSelectElementsDialog::ChooseColumn", kFixedChoices},
        {"src/options/VqsOptionPageBSegBulkOptions.cpp VqsSelectElementsDialog::OnInitDialog", kFixedChoices},
        {"src/options/VqsOptionPagesBSeg.cpp VqsOptionPageBSegPCE::AdjustLoadedValues", kFixedChoices},
        {"src/options/VqsOptionPagesProfileReport.cpp VqsOptionPageReportGenerate::AdjustLoadedValues", kFixedChoices},
        {"src/options_nt_unix/VqsOptionPageUnixOracledb.cpp LoadOptions", kFixedChoices},
        {"src/options_qsr/VqsOptionPageQSRBSegPopset.cpp VqsOptionPageQSRBSegPopset::RebuildGrid", kFixedChoices},
        {"src/options_qsr/VqsOptionPageQSRBSegPopset.cpp VqsOptionPageQSRBSegPopset::ShowCategoryNames", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskBSegBulkOptions.cpp OfferPageSizes", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskBSegWrenfieldTest.cpp VqsOptionPageTarskBSegWrenfieldTest::LoadCodeSets", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskElementDb.cpp VqsOptionPageTarskElementDb::OnInitDialog", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskSystemEventDb.cpp VqsOptionPageTarskSystemEventDb::OnInitDialog", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::OnInitDialog", kFixedChoices},
        {"src/options/VqsColourSample.cpp VqsColourSample::FillColourNames", kFixedChoices},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::ShowCategory", kFixedChoices},
        {"src/options_tarsk/VqsSizingPxAdapter.cpp VqsSizingPxAdapter::VqsSizingPxAdapter", kFixedChoices},
        {"src/options_tarsk/VqsTarskColumnAdapters.cpp VqsTarskIspecInterDBPxAdapter::VqsTarskIspecInterDBPxAdapter", kFixedChoices},
        {"src/config/VqsNewBSLinkPages.cpp VqsBSPackPage::OfferPacks", kPackNames},
        {"src/config/VqsNewGenSetPages.cpp VqsGenSetPackPage::EditRow", kPackNames},
        {"src/config/VqsPackOverridePage.cpp VqsPackOverridePage::OfferPacks", kPackNames},
        {"src/options/VqsColumnAdaptersWithDefault.cpp VqsComboWithDefaultValuePxAdapter::FillWithPacks", kPackNames},
        {"src/options_nt_unix/VqsNTUnixPackLists.cpp OfferChoices", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegDefTOLVE.cpp VqsOptionPageQSRBSegDefTOLVE::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegEnv.cpp VqsOptionPageQSRBSegEnv::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegEventTOLVE.cpp VqsOptionPageQSRBSegEventTOLVE::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegPackMap.cpp VqsOptionPageQSRBSegPackMap::ShowSelectedMapping", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegPacks.cpp VqsOptionPageQSRBSegPacks::LoadOptions", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegPopset.cpp VqsOptionPageQSRBSegPopset::LoadOptions", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegQEPGen.cpp VqsOptionPageQSRBSegQEPGen::LoadOptions", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRBSegRemoteDB.cpp VqsOptionPageQSRBSegRemoteDB::LoadOptions", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRComponentTOLVE.cpp VqsOptionPageQSRComponentTOLVE::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPageQSRIspecEnv.cpp VqsOptionPageQSRComponentEnv::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPagesQSRProfile.cpp VqsOptionPageQSRProfileEnv::AdjustLoadedValues", kPackNames},
        {"src/options_qsr/VqsOptionPagesQSRReport.cpp VqsOptionPageQSRReportEnv::AdjustLoadedValues", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskBSegEnv.cpp VqsOptionPageTarskBSegEnv::FillPackNames", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskBSegPacks.cpp VqsOptionPageTarskBSegPacks::AdjustLoadedValues", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskElementDb.cpp VqsOptionPageTarskElementDb::FillPackNames", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskSystemEventDb.cpp VqsOptionPageTarskSystemEventDb::FillPackNames", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::FillPackNames", kPackNames},
        {"src/options_tarsk/VqsTarskColumnAdapters.cpp VqsTarskQUBDuplexPxAdapter::FillChoices", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::ApplyDatabasePack", kPackNames},
        {"src/options_tarsk/VqsOptionPageTarskSystemInternDb.cpp VqsOptionPageTarskSystemInternDb::ApplyDuplexPack", kPackNames},
    };
}

// Lists request fields, and other members, that are copied from a dialog member. Each key is the
// path, the function, a colon and the assignment as written. Reasons used once are inline
// literals; reasons shared by several rows are the constants above.
std::vector<ListedWhy> SentMembersReadAgain()
{
    // The businessSegment key is made of two adjacent literals that join into one, so the trailing
    // space after the equals sign in the first piece is part of the key. Not every key assigns
    // into request: PrepareBundlePicker sets a picker member, and StartSystemWithReports hands
    // Generate System's host and system to the report dialog.
    return {
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.bundleName = dialog.m_strBundleName",
            "read again with the generate set by the dialog's Generate (VqsBundleGenerateDlg::ArePicksStillNamed)"},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.elementSync = &dialog.m_record", kIspecsSynchronised},
        {"src/generate/VqsGenerateBundle.cpp PrepareBundlePicker: picker.m_pBundle = picker.m_bundles",
            "the bundle the picker shows first, an entry of the list it offers: its OK reads the "
            "bundle selected again (VqsOpenGenerateBundleDlg::OnOK)"},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.application = dialog.m_strApplication", kOptionTexts},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.package = dialog.m_strPackage", kOptionTexts},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.outputDirectory = dialog.m_strOutputDirectory",
            kOptionTexts},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.batchFile = dialog.m_strBatchFile", kOptionTexts},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.logMessages = dialog.m_bLogMessages", kOptionTexts},
        {"src/generate/VqsGenerateBundle.cpp GenerateBundle: request.logFile = dialog.m_strListingPath", kOptionTexts},
        {"src/generate/VqsGenerateCommands.cpp StartSystemWithReports: request.hostName = dialog.m_strHostName",
            kHostChosen},
        {"src/generate/VqsGenerateCommands.cpp StartSystemWithReports: dialog.m_strHostName = generateDialog.m_strHostName",
            "the host chosen in Generate System's dialog, handed to the report dialog with its object "
            "(m_listedHosts) and read again by that dialog's OK (VqsGenerateReportDlg::ArePicksThere)"},
        {"src/generate/VqsGenerateCommands.cpp StartSystemWithReports: dialog.m_strSystem = generateDialog.m_strSystem",
            "the system's name, shown in the report dialog as a text; nothing acts on it"},
        {"src/generate/VqsGenerateCommands.cpp StartSystemWithReports: record.softLink = dialog.m_elementRecord.softLink",
            kReportSegment},
        {"src/generate/VqsGenerateCommands.cpp StartSystemWithReports: record.businessSegment = "
            "dialog.m_elementRecord.businessSegment", kReportSegment},
        {"src/generate/VqsGenerateReports.cpp GenerateReports: request.hostName = dialog.m_strHostName", kHostChosen},
    };
}
