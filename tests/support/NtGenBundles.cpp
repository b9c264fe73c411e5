/*
 * Makes the business-segment records of SYS1's NTGEN set allow bundles, and formats the message
 * shown for Ispecs that no longer match.
 */
#include "support/NtGenBundles.h"

#include "proxy/PxBSegOptions.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQLink.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "win/CString.h"

namespace vqtest {

void AllowNtGenBundles(PxVQLink& link, const char* application, const char* packagePrefix)
{
    PxTypedList<PxOptionsPtr> records;
    link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->GetAllOptions(records);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const PxOptionsPtr record = records.CList<PxOptionsPtr, const PxOptionsPtr&>::GetNext(pos);
        // Records of other kinds in the set are left as they are.
        if (!record->_IsKindOf("PxBSegOptions"))
            continue;
        const PxBSegOptionsPtr options(record);
        options->SetActiveKESHCapable(1);
        options->SetApplicationName(application);
        // A null prefix leaves the record's prefix unchanged.
        if (packagePrefix)
            options->SetPackagePrefix(packagePrefix);
    }
}

std::string UnmatchedIspecsText(unsigned count)
{
    constexpr UINT IDS_UNMATCHED_ISPECS = 61918;
    CString format;
    // LoadString reads the format by its resource id, and Format fills count into it.
    format.LoadString(IDS_UNMATCHED_ISPECS);
    CString text;
    text.Format(format, count);
    return text.str();
}

} // namespace vqtest
