// The report-group box of the generate-report dialog: " All Reports" first (item data 0),
// then the report groups of one business-segment link under their names. The box holds the
// groups it lists.
#pragma once

#include "proxy/PxTypedList.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQReportGroup.h"
#include "win/CComboBox.h"
#include "win/CString.h"

#include <source_location>

class VqsReportGroupsCombo : public CComboBox {
public:
    VqsReportGroupsCombo();
    ~VqsReportGroupsCombo() override;

    // `where`, the fill's place in the module's sources, is where the box's picks were offered.
    void Fill(const PxVQBSSoftLinkPtr& bs, std::source_location where = std::source_location::current());
    const std::source_location& OfferedAt() const { return m_offeredAt; }
    // Null for the label entry or no selection.
    PxVQReportGroupPtr GetSelectedGroup() const;
    // A null group selects the label entry; a group not listed leaves the selection alone.
    void SelectGroup(const PxVQReportGroupPtr& group);

protected:
    DECLARE_MESSAGE_MAP()

    PxTypedList<PxVQReportGroupPtr> m_groups;
    CString m_strLabel;
    std::source_location m_offeredAt;
};
