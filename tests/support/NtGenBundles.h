// The sample's generate set NTGEN of SYS1 made to generate bundles.
#pragma once

class PxVQLink;

namespace vqtest {

// Every business-segment record of NTGEN allows bundles of the application (and names the
// package prefix, when one is given), written in the link's open transaction.
void AllowNtGenBundles(PxVQLink& link, const char* application, const char* packagePrefix = nullptr);

} // namespace vqtest
