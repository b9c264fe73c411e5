/*
 * Stores a host's name, or its address, port, FTP login and kana mode, each as one Write on
 * m_pHost whose failure is told with the host-save message. Renaming also carries the new name to
 * every given generate set that stored the old one.
 */
#include "model/VqsTransactionHostInfo.h"

#include "model/VqsTransactionEnterprise.h"
#include "proxy/PxVQOptionSet.h"
#include "shell/VqsSysApp.h"

namespace {

constexpr UINT IDS_CANNOT_SAVE_HOST = 61656;

} // namespace

void VqsTransactionHostInfo::SetHostName(LPCTSTR name, const PxTypedList<PxVQGenSetPtr>& namingSets)
{
    Write<int>({m_pHost}, IDS_CANNOT_SAVE_HOST, [&] {
        m_pHost->SetName(name);
        const CList<PxVQGenSetPtr, const PxVQGenSetPtr&>& sets = namingSets;
        for (POSITION pos = sets.GetHeadPosition(); pos;) {
            const PxVQGenSetPtr& genSet = sets.GetNext(pos);
            // Writing the stored name again is no write.
            if (genSet->GetHostName() != name)
                genSet->SetHostName(name);
        }
        return 1;
    });
}

void VqsTransactionHostInfo::SetHostSpec(LPCTSTR address, std::int64_t port, LPCTSTR ftpUserid, LPCTSTR ftpPassword,
                                         int kanaMode)
{
    // The encryption setting is read once, before the write begins, and is passed to the password
    // store as 1 or 0.
    const int encipher = VqsReadEncryptFtpPassword() != 0 ? 1 : 0;
    Write<int>({m_pHost}, IDS_CANNOT_SAVE_HOST, [&] {
        m_pHost->SetAddress(address);
        m_pHost->SetPortNumber(static_cast<LONG>(port));
        m_pHost->SetFtpUserid(ftpUserid);
        // A null password leaves the stored password unchanged.
        if (ftpPassword)
            m_pHost->SetFtpPassword(ftpPassword, encipher);
        m_pHost->SetQsr_kana_Mode(kanaMode);
        // A failure to update the type's default port does not undo or fail the host write.
        try {
            VqsGetApp()->SetDefaultPort(m_pHost->GetHostType(), static_cast<UINT>(port));
        } catch (const VqReportableException&) {
            // The host is stored; only its type's default port stays as it was.
        }
        return 1;
    });
}
