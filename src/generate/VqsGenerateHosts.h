// The host combo box of the generation dialogs.
#pragma once

#include "model/VqsPickedName.h"
#include "proxy/PxVQOptionSet.h"
#include "win/CComboBox.h"
#include "win/CString.h"

// Fills the combo with the enterprise's hosts of the generation set's host type, read from the
// repository again, and selects the set's host, else the last one; empty without a generation
// set. `listed` gets each host offered under its name, offered at `where`.
void VqsFillGenerateHosts(CComboBox& combo, const PxVQGenSetPtr& genSet, VqsListedNames& listed,
                          std::source_location where = std::source_location::current());
// The host chosen in the combo; empty when none is.
CString VqsChosenGenerateHost(CComboBox& combo);
// The pick of the host chosen in the combo, as listed; no pick when none is chosen.
VqsPick VqsChosenHostPick(CComboBox& combo, const VqsListedNames& listed);
