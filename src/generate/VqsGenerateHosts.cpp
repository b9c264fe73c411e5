/*
 * Fills the host combo box of the generation dialogs and reads the chosen host back.
 * VqsFillGenerateHosts rebuilds the combo and the VqsListedNames record together, so every entry
 * offered is also recorded under its shown name. VqsChosenHostPick then looks the combo's current
 * text up in that record. Because of this, the fill must run again whenever the generation set
 * changes, or the record and the combo drift apart.
 */
#include "generate/VqsGenerateHosts.h"

#include "proxy/PxTypedList.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "shell/VqsSysApp.h"

void VqsFillGenerateHosts(CComboBox& combo, const PxVQGenSetPtr& genSet, VqsListedNames& listed,
                          std::source_location where)
{
    // The combo and the record are both emptied before the null check, so a missing set leaves an
    // empty list rather than the hosts of the previous set.
    combo.ResetContent();
    listed.Clear();
    if (!genSet)
        return;
    const VqsSysApp* app = VqsGetApp();
    if (PxVQEnterprisePtr enterprise = app ? app->GetEnterprise() : PxVQEnterprisePtr()) {
        enterprise->Refresh();
        PxTypedList<PxVQHostInformationPtr> hosts;
        enterprise->GetListOfHostInformations(hosts);
        // The enterprise and its host list are refreshed first, so a host's type and name are read
        // from current data.
        PxObject::RefreshChanged(hosts.Objects());
        const int hostType = genSet->GetHostType();
        const CList<PxVQHostInformationPtr, const PxVQHostInformationPtr&>& list = hosts;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const PxVQHostInformationPtr& host = list.GetNext(pos);
            if (host->GetHostType() == hostType) {
                combo.AddString(host->GetName());
                listed.Add(host->GetName(), PxVQObjectPtr(host), where);
            }
        }
    }
    // The set's own host is preferred. If the set names no host, or names one not listed, the last
    // host added is selected instead; for example, three matching hosts select index 2.
    const CString named = genSet->GetHostName();
    if (!named.IsEmpty() && combo.SelectString(-1, named) >= 0)
        return;
    if (combo.GetCount() > 0)
        combo.SetCurSel(combo.GetCount() - 1);
}

CString VqsChosenGenerateHost(CComboBox& combo)
{
    CString host;
    const int chosen = combo.GetCurSel();
    if (chosen >= 0)
        combo.GetLBText(chosen, host);
    return host;
}

VqsPick VqsChosenHostPick(CComboBox& combo, const VqsListedNames& listed)
{
    const CString chosen = VqsChosenGenerateHost(combo);
    // The shown name and the object recorded under it form the pick, together with where the list
    // was offered.
    return VqsPickByName(chosen, PxVQHostInformationPtr(listed.Find(chosen)), listed.OfferedAt());
}
