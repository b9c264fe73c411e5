// A transaction on a host.
#pragma once

#include "model/VqsTransaction.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQHostInformation.h"

#include <cstdint>

class VqsTransactionHostInfo : public VqsTransaction {
public:
    explicit VqsTransactionHostInfo(const PxVQHostInformationPtr& host) : m_pHost(host) {}

    // The host's name, and the host name of each of the generate sets that name it.
    void SetHostName(LPCTSTR name, const PxTypedList<PxVQGenSetPtr>& namingSets = PxTypedList<PxVQGenSetPtr>());
    // The port also becomes the default port of the host's type, where that can be stored.
    // A null password keeps the stored one as it is, enciphered or not.
    void SetHostSpec(LPCTSTR address, std::int64_t port, LPCTSTR ftpUserid, LPCTSTR ftpPassword, int kanaMode);

private:
    PxVQHostInformationPtr m_pHost;
};
