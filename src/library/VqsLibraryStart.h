// The module's start and end, which the library the host loads (libvqsys.so, VqsLibraryFront.cpp)
// calls at its load and its unload, and nothing else.
#pragma once

extern "C" {
__attribute__((visibility("default"))) void VqsLibraryLoaded();
__attribute__((visibility("default"))) void VqsLibraryUnloaded();
}
