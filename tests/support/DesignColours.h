// The sample paints a segment link's QSR and Tarsk records with the design's colours; a test
// that wants the link without own values clears them.
#pragma once

#include "proxy/PxQSRBSegOptions.h"
#include "proxy/PxTarskBSegOptions.h"
#include "proxy/PxVQBSSoftLink.h"

namespace vqtest {

inline void ClearDesignColours(const PxVQBSSoftLinkPtr& segment)
{
    PxTypedList<PxOptionsPtr> records;
    segment->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxOptionsPtr record = records.GetNext(pos);
        if (const PxTarskBSegOptionsPtr tarsk = record) {
            tarsk->ClearBSFColor();
            tarsk->ClearBSBColor();
        } else if (const PxQSRBSegOptionsPtr qsr = record) {
            qsr->ClearBSFColor();
            qsr->ClearBSBColor();
        }
    }
}

} // namespace vqtest
