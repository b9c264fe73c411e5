// Generate Bundle and Report Differences: the bundle commands of the directory view.
#include "generate/VqsGenerateCommands.h"

#include "config/VqsOpenPickers.h"
#include "generate/VqsBundleOptions.h"
#include "generate/VqsBundleGenerateDlg.h"
#include "generate/VqsGenerateStart.h"
#include "generate/VqsGenerateStatus.h"
#include "generate/VqsSelectSession.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeLocks.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxBSegOptions.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxVQRecoveryInfo.h"
#include "proxy/PxVQSystem.h"
#include "proxy/VqException.h"
#include "shell/StatusMessage.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "sysview/VqsConfigTreeItem.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsSysFrame.h"
#include "vqclient/GenerateInfo.h"
#include "vqclient/VqClient.h"
#include "win/CCmdTarget.h"

namespace {

// These string-table identifiers are loaded by the message-box and error helpers.
constexpr UINT IDS_CANNOT_PROCEED_WITH_GENERATION = 61520;
constexpr UINT IDS_NO_GENERATE_SETS = 61521;
constexpr UINT IDS_REFRESHING_VIEWS = 61524;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_NO_BUNDLE_GENERATION = 61909;
constexpr UINT IDS_RESTART_OFFER = 61919;
constexpr UINT IDS_DIFFERENCE_FILE = 61995;
constexpr UINT IDS_NO_DIFFERENCE_FILE = 61996;

// This gives the part of a user code before its first slash, or the whole code when it has none:
// "u1/a" gives "u1", and "u1" gives "u1". Codes that differ only after the slash therefore count
// as one user.
CString UserPart(const CString& userCode)
{
    const int slash = userCode.Find('/');
    return slash < 0 ? userCode : userCode.Left(slash);
}

// A bundle session that Show Generate Status would list to the user.
bool HasBundleRecoveryInfo(const PxVQSystemPtr& system)
{
    // The result is true once VqsAnySessionOffered finds an offered session of bundle type.
    // Sessions of other generate types do not count.
    return VqsAnySessionOffered(system, [](const PxVQRecoveryInfoPtr& session) {
        return session->getGenerateType() == PxVQRecoveryInfo::kBundleGenerate;
    });
}

// The bundle recovery records the restart offer was about: the user's own, or every user's
// for an administrator (empty user code); their generations' locks go with them.
void DeleteBundleRecoveryInfos(const PxVQSystemPtr& system, const CString& userCode)
{
    PxTypedList<PxVQRecoveryInfoPtr> sessions;
    system->GetListOfRecoveryInfos(sessions);
    // Reading through the const CList reference lets GetNext hand back each element by reference
    // while walking.
    const CList<PxVQRecoveryInfoPtr, const PxVQRecoveryInfoPtr&>& list = sessions;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const PxVQRecoveryInfoPtr& session = list.GetNext(pos);
        if (session->getGenerateType() != PxVQRecoveryInfo::kBundleGenerate)
            continue;
        // With a user code, a record counts only if its user part matches. For example, "u1/a"
        // deletes a record of "u1/b" but not one of "u2/b". With an empty code, every bundle
        // record goes.
        if (!userCode.IsEmpty() && UserPart(session->GetUserId()) != UserPart(userCode))
            continue;
        VqsDeleteRecoverySession(session);
    }
}

// The generate set's business-segment options; null when it has none.
PxBSegOptionsPtr SegmentOptionsOf(const PxVQOptionSetPtr& optionSet)
{
    PxTypedList<PxOptionsPtr> records;
    optionSet->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxOptionsPtr& record = records.CList<PxOptionsPtr, const PxOptionsPtr&>::GetNext(pos);
        // The first record that reports itself as PxBSegOptions is returned. Null records are
        // skipped, and any later segment records are ignored.
        if (record && record->_IsKindOf("PxBSegOptions"))
            return PxBSegOptionsPtr(record);
    }
    return PxBSegOptionsPtr();
}

// The path down to the segment link, the element links of the bundle's Ispecs, the bundle
// with its Ispec entries and the generate set, read-locked in the one lock order and each node
// of the path read again: what the bundle generation dialog locks as it opens is held already.
// False when refused, or after 61746 when another user deleted the bundle or the set.
bool LockBundleAndSet(VqsLockBag& bag, VqsModelNodeBSLink* linkNode, VqsModelNodeBundle* bundleNode,
                      VqsModelNodeOSet* setNode)
{
    VqsModelNodeConfig* configNode = linkNode->GetConfigNode();
    // These nodes are locked by name, from the configuration's root and parent down to the set.
    // The bundle then adds its own Ispec path through LockPath.
    VqsModelNode* const path[] = {configNode->GetRoot(), configNode->GetParent(), configNode, linkNode, bundleNode,
                                  setNode};
    VqsLockScope scope(VqsGetApp()->GetLink());
    const bool locked =
        VqsLockWalkedPaths(bundleNode->GetModel(), VqsReadLock, bag, [&](VqsLockBag& gathered) {
            for (VqsModelNode* node : path)
                gathered.LockNode(node);
            return bundleNode->LockPath(gathered, bundleNode->GetObject()) != 0;
        });
    // A refused lock returns at once. Otherwise the bundle is checked before the set, so a deleted
    // bundle is the one reported.
    if (!locked || bag.ReportDeleted(IDS_ITEM_DELETED, bundleNode) || bag.ReportDeleted(IDS_ITEM_DELETED, setNode))
        return false;
    // The nodes are refreshed only once everything is locked, so what they read is what the locks
    // now hold.
    for (VqsModelNode* node : path)
        node->Refresh();
    return true;
}

HWND FrameWindowOf(VqsDirectoryView& view)
{
    VqsSysFrame* frame = view.GetSysFrame();
    // The handle is null when the view has no frame, and the request then carries no owner window.
    return frame ? frame->GetSafeHwnd() : nullptr;
}

// The picker's generate set and bundle: the frame's option set and the selected bundle (else
// the segment's first) preselected. False after 61521 when there is nothing to choose from.
bool PrepareBundlePicker(VqsDirectoryView& view, VqsOpenGenerateBundleDlg& picker, const PxVQCurConfigPtr& config,
                         VqsConfigTreeItem* item, const PxVQBSSoftLinkPtr& link)
{
    try {
        // Any bundle left from an earlier fill is cleared, so the preselection starts from
        // nothing.
        picker.m_pBundle = PxVQBundlePtr();
        config->GetListOfOptionSets(picker.m_optionSets);
        // Without option sets the picker cannot be offered, and the bundle list is not read.
        if (picker.m_optionSets.IsEmpty()) {
            VqsMessageBoxId(IDS_NO_GENERATE_SETS);
            return false;
        }
        picker.m_pOptionSet = VqsPreselect(picker.m_optionSets, VqsFrameOptionSet(view.GetSysFrame()));
        int kind = 0;
        const PxVQObjectPtr object = item->GetObject();
        // The tree selection counts only when it is a bundle whose object is still present.
        // Otherwise the segment's first bundle is used, or none when the segment has no bundles.
        if (item->GetObjectKind(kind) && kind == PxKindBundle && object && object->ObjectPresent())
            picker.m_pBundle = PxVQBundlePtr(object);
        link->GetListOfBundles(picker.m_bundles);
        if (!picker.m_pBundle && !picker.m_bundles.IsEmpty())
            picker.m_pBundle = picker.m_bundles.GetHead();
        return true;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_NO_GENERATE_SETS, error);
        return false;
    }
}

// The steps run in order: the restart offer, then the picker, then the read locks, then the bundle
// dialog, then the start. No lock is taken until the user has chosen a bundle and a set.
void GenerateBundle(VqsDirectoryView& view)
{
    if (!view.CheckGenerateRight())
        return;
    CWaitCursor wait;
    const PxVQCurConfigPtr config = view.GetSelectedCurConfig();
    if (!config)
        return;
    const PxVQSystemPtr system = config->GetSystem();
    const CString userCode = VqsRecoveryUserCode();
    if (HasBundleRecoveryInfo(system)) {
        // Accepting the offer opens the generation status instead. Declining deletes the bundle
        // recovery records that the offer was about, before the picker opens.
        if (VqsQuestionBoxId(IDS_RESTART_OFFER)) {
            VqsShowGenerateStatus(view);
            return;
        }
        DeleteBundleRecoveryInfos(system, userCode);
    }
    VqsConfigTreeItem* item = view.GetSelectedConfigItem();
    const PxVQBSSoftLinkPtr link = item ? item->GetBSSoftLink() : PxVQBSSoftLinkPtr();
    if (!link)
        return;
    VqsModel model;
    VqsSysApp* app = VqsGetApp();
    // A fresh model is refreshed along with all views. The nodes looked up next come from it, and
    // they are what the locking walk uses.
    app->RefreshAllViews(&model);
    VqsModelNodeCurConfig* configNode = model.FindCurConfigNode(config);
    VqsModelNodeBSLink* linkNode = model.FindConfigNodeOfBSLink(link);
    // When the configuration or the segment is not found in the refreshed model, the command ends
    // without a message.
    if (!configNode || !linkNode)
        return;
    VqsOpenGenerateBundleDlg picker(configNode, linkNode, nullptr);
    // A view its loop closed starts nothing.
    if (!PrepareBundlePicker(view, picker, config, item, link) || picker.DoModal() != IDOK || !view.GetSafeHwnd())
        return;

    VqsSysFrame* frame = view.GetSysFrame();
    VqsLockBag readBag(VqsReadLock);
    VqsModelNodeBundle* bundleNode = nullptr;
    {
        CWaitCursor locking;
        StatusMessage refreshing(frame, IDS_REFRESHING_VIEWS);
        bundleNode = linkNode->FindOrCreateBundleNode(picker.m_pBundle, false);
        VqsModelNodeOSet* setNode = model.GetOptionSetNode(picker.m_pOptionSet, PxVQConfigPtr(config));
        if (!bundleNode || !setNode || !LockBundleAndSet(readBag, linkNode, bundleNode, setNode))
            return;
    }
    const PxBSegOptionsPtr options = SegmentOptionsOf(picker.m_pOptionSet);
    // VqsAllowsBundles decides from the set's segment options, which are null when the set has
    // none.
    if (!VqsAllowsBundles(options)) {
        VqsMessageBoxId(IDS_NO_BUNDLE_GENERATION);
        return;
    }
    // The dialog receives the filled read bag, so what LockBundleAndSet holds is already locked
    // when it opens.
    VqsBundleGenerateDlg dialog(readBag, bundleNode, PxVQIspecBundleDataPtr(), options, frame);
    dialog.SetGenerateSet(picker.m_pOptionSet);
    if (dialog.DoModal() != IDOK || !view.GetSafeHwnd())
        return;
    const PxVQOptionSetPtr genSet = picker.m_pOptionSet;
    // Whether a generation of the set runs is asked only now, after both dialogs, just before the
    // request is built.
    if (VqsRefusedWhileGenerationRuns(genSet))
        return;
    GenerateInfo request;
    request.kind = VqcGenerateBundle;
    request.genSet = genSet;
    // elementSync points into the dialog's record. The dialog lives until this function returns.
    request.elementSync = &dialog.m_record;
    request.bundleName = dialog.m_strBundleName;
    request.application = dialog.m_strApplication;
    request.package = dialog.m_strPackage;
    request.outputDirectory = dialog.m_strOutputDirectory;
    request.batchFile = dialog.m_strBatchFile;
    request.logMessages = dialog.m_bLogMessages;
    // The listing path is sent only when logging is on. Otherwise logFile keeps its GenerateInfo
    // default.
    if (dialog.m_bLogMessages)
        request.logFile = dialog.m_strListingPath;
    request.frameWindow = FrameWindowOf(view);
    // A zero means no generation started. The dialog's segment lock is then not kept, and Keep is
    // reached only after a start.
    if (VqsStartHoldingSet(request) == 0)
        return;
    dialog.m_bsLock.Keep();
}

// Each missing piece ends the command without a message: a selected bundle, a frame option set
// that is a PxVQGenSet, an application name, and a business segment. The only messages are the one
// for bundles not allowed and the ones for the file.
void ReportDifferences(VqsDirectoryView& view)
{
    CWaitCursor wait;
    VqsConfigTreeItem* item = view.GetSelectedConfigItem();
    const PxVQBundlePtr bundle = item ? item->GetBundle() : PxVQBundlePtr();
    if (!bundle)
        return;
    const PxVQOptionSetPtr optionSet = VqsFrameOptionSet(view.GetSysFrame());
    if (!optionSet || !optionSet->_IsKindOf("PxVQGenSet"))
        return;
    CString outputDirectory;
    CString packagePrefix;
    CString application;
    // A set without segment options leaves the application name empty, which ends the command
    // below.
    if (const PxBSegOptionsPtr options = SegmentOptionsOf(optionSet)) {
        if (!VqsAllowsBundles(options)) {
            VqsMessageBoxId(IDS_NO_BUNDLE_GENERATION);
            return;
        }
        outputDirectory = options->GetOutputDirectory();
        packagePrefix = options->GetPackagePrefix();
        application = options->GetApplicationName();
    }
    if (application.IsEmpty())
        return;
    const PxVQBSSoftLinkPtr link = item->GetBSSoftLink();
    const PxLSEEnterprisePtr design = VqsGetApp()->GetLSEEnterprise();
    const PxLSEBusinessSegmentPtr segment =
        link && design ? design->GetBusinessSegment(link->GetName()) : PxLSEBusinessSegmentPtr();
    if (!segment)
        return;
    CString fileName;
    // On success, ReportOnBundleDifferences fills fileName with the file it wrote. A failure shows
    // only the generic no-file message.
    if (!ReportOnBundleDifferences(segment, outputDirectory, packagePrefix, application, bundle, fileName)) {
        VqsMessageBoxId(IDS_NO_DIFFERENCE_FILE);
        return;
    }
    CString format;
    format.LoadString(IDS_DIFFERENCE_FILE);
    CString text;
    // The loaded string serves as the format, and the file name is its argument.
    text.Format(format, fileName.GetString());
    VqsMessageBox(text);
}

// A VqReportableException ends the command with the cannot-proceed message. Other exceptions pass
// on to the caller.
template <class Command>
void RunReporting(Command command)
{
    try {
        command();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_PROCEED_WITH_GENERATION, error);
    }
}

} // namespace

void VqsGenerateBundle(VqsDirectoryView& view)
{
    RunReporting([&] { GenerateBundle(view); });
}

void VqsReportDifferences(VqsDirectoryView& view)
{
    RunReporting([&] { ReportDifferences(view); });
}
