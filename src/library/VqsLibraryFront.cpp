// libvqsys.so, the library the host loads: the module's code is the library it depends on
// (libvqsysmodule.so), whose exported calls the host finds through this one. The host's unload
// takes this library away whatever holds the module's code in place, and so is the module's end.
#include "library/VqsLibraryStart.h"

namespace {

struct VqsLibraryLifetime {
    VqsLibraryLifetime() { VqsLibraryLoaded(); }
    ~VqsLibraryLifetime() { VqsLibraryUnloaded(); }
};

VqsLibraryLifetime g_lifetime;

} // namespace
