// The module lives from the load of the library the host loads (libvqsys.so, its front) to its
// unload, and leaves nothing it made behind. The front is all the host's unload takes away while
// an object the host holds keeps this library's code in place (VqsHoldModuleLoaded): the module
// ends at the unload all the same, its code mapped to the process's end.
#include "library/VqsLibraryStart.h"

#include "logging/LogControl.h"
#include "shell/VqsModuleStartup.h"

extern "C" {

void VqsLibraryLoaded() { VqsStartModule(); }

void VqsLibraryUnloaded()
{
    VqsEndModule();
    g_VquLogCntrl.SetIniPath(nullptr);
}

} // extern "C"
