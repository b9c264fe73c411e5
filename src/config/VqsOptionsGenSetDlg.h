// The generate-set options dialog: the names, description and target host of one generate
// set. Names are unique, ignoring case, among the option sets of its configuration; a
// generate set of a previous configuration is only shown.
#pragma once

#include "model/VqsPickedName.h"

#include "config/VqsEditSession.h"
#include "proxy/PxObjectEdition.h"
#include "proxy/PxVQHostInformation.h"
#include "shell/VqsDialog.h"
#include "shell/VqsOptCtrlCombo.h"
#include "shell/VqsOptCtrlString.h"
#include "win/CButton.h"

#include <vector>

class VqsLockBag;
class VqsModelNodeGenSet;

class VqsOptionsGenSetDlg : public VqsDialog {
public:
    static constexpr int IDC_NAME = 1384;
    static constexpr int IDC_SHORT_NAME = 1385;
    static constexpr int IDC_DESCRIPTION = 1398;
    static constexpr int IDC_HOST = 1386;

    VqsOptionsGenSetDlg(VqsLockBag* bag, VqsModelNodeGenSet* genSet, const PxObjectEdition& edition, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnNameChanged() { OnControlChanged(m_name); }
    void OnShortNameChanged() { OnControlChanged(m_shortName); }
    void OnDescriptionChanged() { OnControlChanged(m_description); }
    void OnHostChanged() { OnControlChanged(m_host); }
    DECLARE_MESSAGE_MAP()

private:
    void OnControlChanged(VqsOptCtrl& binder);
    BOOL LoadGenSet();
    // After a newer edition: the hosts and the generate set read again under a read lock
    // on the enterprise.
    BOOL Reload();
    void FillHosts(int hostType);
    // The host list filled again from the enterprise's hosts read under its read lock, the
    // stored host shown; nothing of the edit is held.
    void RefillHosts();
    // A host picked other than the stored one is read under a read lock held by `picked` (hosts
    // rank after the set): whether it still has the name and platform picked, or the lock was
    // refused or given up (told by the lock), or another user deleted or renamed it meanwhile
    // (not told yet).
    VqsPickCheck LockPickedHost(const CString& host, VqsPickedNames& picked);
    // Told once nothing of OK is held; the list then shows the hosts there are now.
    void TellHostChanged(VqsPickCheck check, const VqsPickedNames& picked);
    BOOL IsJapaneseOnlyQsr() const;
    // Write-locks the configuration in `bag` and tells whether the names are free in it;
    // FALSE after telling the user.
    BOOL AreNamesFree(const CString& name, const CString& shortName, VqsLockBag& bag);
    // The host name the list shows picked; empty for no host.
    CString PickedHost() const;
    BOOL Save(const CString& name, const CString& shortName);

    VqsOptCtrlString m_name;
    VqsOptCtrlString m_shortName;
    VqsOptCtrlString m_description;
    VqsOptCtrlCombo m_host;
    CButton m_okButton;
    VqsModelNodeGenSet* m_pGenSetNode;
    CString m_strTitle;
    CString m_strLoadedName;
    CString m_strLoadedLongName;
    CString m_strLoadedDescription;
    CString m_strLoadedHost;
    // The hosts the list offers, by the name each had when the list was filled.
    VqsListedNames m_listedHosts;
    // The description as the field first showed it (with shift marks where it takes them).
    CString m_strShownDescription;
    BOOL m_bPreviousConfig;
    BOOL m_bJapanese = FALSE;
    VqsLockBag* m_pBag;
    PxObjectEdition m_edition;
    VqsEditSession m_session;
};
