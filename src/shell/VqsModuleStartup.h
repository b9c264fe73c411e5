// The module's globals are made in one explicit order when the library loads, instead of in
// whatever order the linker gives their static initialisers, and taken down in the reverse
// order when it unloads.
#pragma once

class CComModule;

// Makes the globals, then runs the application's InitInstance. Once per load; a second
// call does nothing.
void VqsStartModule();
// Runs the application's ExitInstance, then takes the globals down in the reverse order. The
// ends the process owes, and those of the sessions closed here, get their last brief try made
// inline (PxSessionEnds): no thread starts and no wait lasts beyond a bound. The module is the
// process's that started it, whatever calls a child forked from it makes: in the child this
// call ends only what the child made itself (a session it opened, the ends it owes) and
// nothing of its parent's, which it neither joins, closes nor signals. The globals are plain
// pointers that only the starter's call destroys, so a child's exit() or unload ends none of
// them; and nothing this call uses is a function's static, made after the module started and
// so destroyed before it.
void VqsEndModule();

// The module's COM module object while the module is started; null otherwise.
CComModule* VqsGetComModule();

// An object of the module that its host holds (an automation controller, made and released on
// the host's thread) keeps the module's code loaded while it lives, as a library answers that it
// cannot be unloaded yet while its objects live: a host that unloads the library meanwhile leaves
// it in place, with the threads that run its code, until the last hold goes. The module's end
// names in the log the holds still standing. A hold is released once, by the object that took it.
void VqsHoldModuleLoaded();
void VqsReleaseModuleHold();
