// The model's openers of the host and pack dialogs.
#include "hosts/VqsHostNewSheet.h"
#include "hosts/VqsHostSpecDlg.h"
#include "hosts/VqsPackNewDlg.h"
#include "hosts/VqsPackSpecDlg.h"
#include "model/VqsCreationLocks.h"
#include "model/VqsLockBag.h"
#include "model/VqsLockScope.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

namespace {

constexpr UINT IDS_NEW_HOST_WIZARD = 61611;
constexpr UINT IDS_CANNOT_COLLECT_HOST = 61494;
constexpr UINT IDS_CANNOT_COLLECT_HOST_OPTIONS = 61618;
constexpr UINT IDS_CANNOT_COLLECT_PACKS = 61624;
constexpr UINT IDS_CANNOT_ACCESS_ASSOCIATION = 61741;

// The host ranks before the pack and the pack before its data on the host: the pack the opener
// locked is given back, the three are locked in that order and the pack's associations are
// read again under the pack's lock. An association gone meanwhile leaves the pack alone.
BOOL LockWithHost(VqsModel& model, VqsLockBag& bag, VqsModelNodePack*& pack, const PxVQHostInformationPtr& host,
                  VqsModelNodeHost*& hostNode, VqsModelNodePackAssociation*& association)
{
    // The pack's information is taken before the bag is emptied, because the pack node is locked
    // again from it once the host is locked.
    const PxVQPackInformationPtr packObject = pack->GetPackInformation();
    // Everything the opener held goes back, so that the host can be locked first and no wait for
    // it holds a lock ranked after it.
    bag.UnlockAll();
    hostNode = model.LockHostNode(bag, host);
    if (!hostNode)
        return FALSE;
    pack = model.LockPackNode(bag, packObject);
    if (!pack)
        return FALSE;
    // The associations are read again under the pack's lock, because the cached ones EditPack
    // looked at may be out of date.
    pack->LoadPackAssociations(VqsLoadReread);
    association = pack->FindAssociationWithHost(host);
    // The association is gone: the host node is cleared and TRUE is returned, so the dialog opens
    // on the pack alone with no association and no host.
    if (!association) {
        hostNode = nullptr;
        return TRUE;
    }
    {
        VqsSysApp* app = VqsGetApp();
        // The link is null when there is no application object.
        VqsLockScope scope(app ? app->GetLink() : nullptr);
        if (!bag.LockNode(association))
            return FALSE;
    }
    // The association is read again once it is locked, so the dialog starts from what is stored.
    association->Refresh();
    return TRUE;
}

// A dialog's Finish: its creation, stored whole or not at all; a repository failure is
// shown and keeps the dialog open.
BOOL CreateForDialog(VqsModel& model, const VqsCreation& creation, UINT failureId)
{
    try {
        // Only VqReportableException is caught here; any other exception passes up through the
        // dialog.
        return model.CreateAllOrNothing(nullptr, creation) ? TRUE : FALSE;
    } catch (const VqReportableException& error) {
        ShowErrorById(failureId, error);
        return FALSE;
    }
}

} // namespace

void VqsModel::EditHost(VqsLockBag& bag, VqsModelNodeHost* host)
{
    try {
        const PxObjectEdition edition = host->GetHostInformation()->GetObjectEdition();
        VqsHostSpecDlg dialog(&bag, &m_root, host, edition, nullptr);
        dialog.DoModal();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_HOST_OPTIONS, error);
    }
}

void VqsModel::EditPack(VqsLockBag& bag, VqsModelNodePack* pack, const PxVQHostInformationPtr& host)
{
    try {
        // The cached associations only decide whether the host must be locked; LockWithHost reads
        // them again under the pack's lock.
        pack->LoadPackAssociations(VqsLoadCached);
        VqsModelNodePackAssociation* association = pack->FindAssociationWithHost(host);
        VqsModelNodeHost* hostNode = nullptr;
        // Without an association the dialog opens with a null association and host node, and the
        // bag stays as the caller filled it; when LockWithHost fails, no dialog opens.
        if (association && !LockWithHost(*this, bag, pack, host, hostNode, association))
            return;
        VqsPackSpecDlg dialog(&bag, association, pack, hostNode, nullptr);
        dialog.DoModal();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_ACCESS_ASSOCIATION, error);
    }
}

PxVQHostInformationPtr VqsModel::RunNewHostSheet(VqsLockBag& bag)
{
    PxVQHostInformationPtr host;
    try {
        const PxObjectEdition edition = m_root.GetEnterprise()->GetObjectEdition();
        // The hosts are loaded before the bag is released.
        m_root.LoadHosts(VqsLoadCached);
        // The wizard holds nothing while the user fills in its first page.
        bag.Release();
        VqsHostNewSheet sheet(IDS_NEW_HOST_WIZARD, &m_root, &bag, edition, nullptr);
        const VqsHostNewGeneralPage& general = sheet.m_generalPage;
        const VqsHostNewFTPPage& ftp = sheet.m_ftpPage;
        VqsCreation creation;
        creation.pageLocks = sheet.GetPageLocks();
        // The creation's lock step takes the host's write lock through LockForHost with the write
        // locks it is given.
        creation.lock = [this](VqsCreationLocks& locks) { return LockForHost(locks.write); };
        creation.findNameTaken = [&sheet] { return sheet.m_generalPage.FindNameTaken(); };
        // AddHostInformation fills `host`, which is captured by reference; the step answers 1 on
        // success and 0 otherwise.
        creation.steps = [&] {
            return AddHostInformation(host, general.m_name.GetValue(), general.m_nHostType,
                                      general.m_address.GetValue(), general.m_port.GetValue(),
                                      ftp.m_userId.GetValue(), ftp.m_password.GetValue())
                       ? 1
                       : 0;
        };
        // The wizard's Finish runs the creation; a FALSE answer keeps the wizard open.
        sheet.SetCreation([&] { return CreateForDialog(*this, creation, IDS_CANNOT_COLLECT_HOST); });
        // Any result but Finish, including a cancel after a failed creation, hands back a null
        // host.
        if (sheet.DoModal() != ID_WIZFINISH)
            host = PxVQHostInformationPtr();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_HOST, error);
        host = PxVQHostInformationPtr();
    }
    return host;
}

PxVQPackInformationPtr VqsModel::CreatePack(VqsLockBag& bag)
{
    PxVQPackInformationPtr pack;
    try {
        const PxObjectEdition edition = m_root.GetEnterprise()->GetObjectEdition();
        m_root.LoadPacks(VqsLoadCached);
        bag.Release();
        VqsPackNewDlg dialog(&m_root, edition, nullptr);
        VqsCreation creation;
        // Unlike the host wizard, the only page lock is the caller's bag.
        creation.pageLocks = {&bag};
        creation.lock = [this](VqsCreationLocks& locks) { return LockForPack(locks.write); };
        creation.findNameTaken = [&dialog] { return dialog.FindNameTaken(); };
        creation.steps = [&] { return AddPackInformation(pack, dialog.GetPackName(), dialog.GetPackType()) ? 1 : 0; };
        dialog.SetCreation([&] { return CreateForDialog(*this, creation, IDS_CANNOT_COLLECT_PACKS); });
        // Only IDCANCEL discards the pack; any other result hands back whatever AddPackInformation
        // stored in `pack`.
        if (dialog.DoModal() == IDCANCEL)
            pack = PxVQPackInformationPtr();
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_COLLECT_PACKS, error);
        pack = PxVQPackInformationPtr();
    }
    return pack;
}
