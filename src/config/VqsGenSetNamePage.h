// The "Add Generate Set" step of the New System and Add Business Segment wizards: the names
// and description of a first generate set, or the choice to add none, and whether the
// enterprise's packs clash with the segment's initial packs, which Next reads under locks it
// gives back and Finish reads again.
#pragma once

#include "config/VqsWizardPage.h"
#include "shell/VqsOptCtrlFlag.h"
#include "shell/VqsOptCtrlString.h"

class VqsHostWizard;

class VqsGenSetNamePage : public VqsWizardPage {
public:
    VqsGenSetNamePage(UINT templateId, int nameId, int secondNameId, int descriptionId, int noGenSetId);
    ~VqsGenSetNamePage() override;

    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    // The name trimmed and the second name trimmed or derived, both shown; 0, after telling
    // the user, when a generate set is to be added and the name is empty or a derived second
    // name breaks its field's rule.
    int CheckNames();

    VqsOptCtrlString m_name;
    VqsOptCtrlString m_secondName;
    VqsOptCtrlString m_description;
    VqsOptCtrlFlag m_noGenSet;
    // 1 once Next found the clashes; a later Next finds them again only after the page showed
    // again.
    int m_bPacksAnalysed = 0;

protected:
    void OnNoGenSetClicked();
    // The fields enabled unless no generate set is to be added, and the buttons to match.
    void ShowGenSetChoice();
    // The page shows again: the next Next finds the clashes again.
    void ForgetPackAnalysis() { m_bPacksAnalysed = 0; }
    // Under the Finish's locks: the enterprise's packs read again, and how to tell the user that
    // they clash on the chosen host type otherwise than Next found (the flags then hold what
    // they do now), showing the wizard's target-host page, or that a pack the pack-override page
    // chose may serve no more, showing that page; empty when nothing changed.
    VqsNameTaken FindClashesChanged(VqsHostWizard& wizard, const CString& segment, int& ntConflict, int& unixConflict,
                                    CPropertyPage* reviewPage, CPropertyPage* packPage);
    // Whether the packs chosen for the host type may still serve with their usage.
    static BOOL ReplacementsServe(VqsHostWizard& wizard, int hostType);
    // The segment's initial packs on both platforms, into the wizard, and whether a pack of
    // `packNodes` clashes with them on each.
    static void FindPackClashes(VqsHostWizard& wizard, const CObList& packNodes, const CString& segment,
                                int& ntConflict, int& unixConflict);

private:
    DWORD GetWizardButtons() const;

    int m_nNameId;
    int m_nNoGenSetId;
};
