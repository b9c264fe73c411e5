// The sample's generate set NTGEN of SYS1 made to generate bundles, and what its bundle generation tells.
#pragma once

#include <string>

class PxVQLink;

namespace vqtest {

// Every business-segment record of NTGEN allows bundles of the application (and names the
// package prefix, when one is given), written in the link's open transaction.
void AllowNtGenBundles(PxVQLink& link, const char* application, const char* packagePrefix = nullptr);
// The box Generate Bundle's dialog shows for that many chosen Ispecs that match no more.
std::string UnmatchedIspecsText(unsigned count);

} // namespace vqtest
