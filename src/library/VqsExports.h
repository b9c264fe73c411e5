// The module's exported calls: the whole of what a host sees of the library. None lets an
// exception out: a failure inside is shown in an error box, logged, and the call answers its
// failure value (0, or nothing). The host keeps no framework state of its own (no resources, no
// application object), so the module's state is the only one and a call has nothing to switch.
//
// Threads. Any thread of the host may make these calls, and call an automation controller's
// methods: one call runs in the module at a time, and a call of another thread waits at the
// module's door until it may run, answering meanwhile the messages other threads send to its
// windows. The frames and views belong to the thread that loaded the module, the host's
// user-interface thread, which opens and drives them; what another thread's call stores its views
// show at their next Refresh. The host's callbacks (VqsHostCallbacks.h) and a controller's events
// come on the thread of the call that causes them, while that call runs: host code there may send
// to a window of any thread and call the module again. A call made while answering such a send runs
// as a part of that call exactly when, from the call's thread to the answering one, each thread is
// blocked in a send that the next one is answering (the innermost message that thread handles, not
// one waiting in its queue), the answering thread's innermost send answered being the last of them.
// Any other call waits in line: one made while answering a send of a thread that calls nothing
// waits so though the call inside has sent to its thread meanwhile, and answers that send at the
// door. Host code must not wait in any other way (a lock of the host's own, an event set after a
// call, a join) for a thread that calls the module meanwhile: that thread waits for the call to
// end. Once the module's end began, a call returns at once, on the thread that ends the module too,
// and that thread answers no message other threads send it until the end is over.
//
// Order at the door. The thread that loaded the module (the host's user-interface thread) goes
// first: when it waits, the turn goes to it as the call inside leaves, before any other call, so
// each of its calls waits for the call inside and no more, and a step of n calls on it waits for at
// most n calls of other threads. Among the other threads a call that comes while the module is free
// may go first, but a call that has waited 4 milliseconds (in real time) gets its turn before any
// call that came after it, and before it only the calls of the user-interface thread.
#pragma once

#include "shell/VqsHostCallbacks.h"
#include "win/Gdi.h"
#include "win/Types.h"

#define VQS_EXPORT __attribute__((visibility("default")))

// The buffer that IsTestDll fills holds at least this many bytes.
constexpr int kVqsTestDllTextCapacity = 256;

extern "C" {

VQS_EXPORT BOOL VqsAddMenuItems(HWND frame, VqsMenuItemCallBack callback);
VQS_EXPORT BOOL VqsCanChangeLongNamesFlag();
VQS_EXPORT void VqsChangeLongNamesFlag(BOOL allow);
VQS_EXPORT void VqsCloseSession();
VQS_EXPORT int VqsCloseView(HWND frame);
VQS_EXPORT BOOL VqsCreate(const char* kindKeyword, const char* elementName, const char* businessSegment);
VQS_EXPORT void VqsImplementCommandID(HWND frame, UINT id);
VQS_EXPORT BOOL VqsImplementCommandName(HWND frame, const char* name);
VQS_EXPORT int VqsImplementGO(char* text, const char* businessSegment);
VQS_EXPORT void VqsOnIdle();
VQS_EXPORT HWND VqsOpenHostView(HWND host, VqsViewUpdateCallBack update, VqsViewMessageCallBack message);
VQS_EXPORT BOOL VqsOpenSession(const void* a, const void* b, const void* nodeHandle, int repositoryMode);
VQS_EXPORT HWND VqsOpenSystemView(HWND host, VqsViewUpdateCallBack update, VqsViewMessageCallBack message);
VQS_EXPORT BOOL VqsPrepareForTransaction(const char* businessSegment, int kind);
VQS_EXPORT void VqsRegisterWYRCallBack(VqsWYRQueryCallBack query, VqsWYRNotifyCallBack notify, VqsWYRLogCallBack log);
VQS_EXPORT void VqsRemoveBusinessSegmentList();
VQS_EXPORT BOOL VqsRename(const char* kindKeyword, const char* newName, const char* oldName,
                          const char* businessSegment);
VQS_EXPORT int VqsSetBusinessSegment(const char* name);
VQS_EXPORT void VqsSetColor(COLORREF color, const char* name);
VQS_EXPORT void VqsSetFont(HWND frame, const LOGFONT* font);
VQS_EXPORT int VqsSetHelpFilePath(const char* path);
VQS_EXPORT void VqsSetIniPath(const char* path);
VQS_EXPORT BOOL VqsSetResourceModule(const char* libraryName);
VQS_EXPORT void VqsSetSecurityMask(int mask);
VQS_EXPORT void VqsTransactionClosed();
VQS_EXPORT void VqsTransactionFailed();
VQS_EXPORT void VqsUpdateCommands(HWND frame);
// Writes the test-library texts into `buffer` (kVqsTestDllTextCapacity bytes, cut on a
// character boundary); 0 for a null buffer.
VQS_EXPORT int IsTestDll(char* buffer);
VQS_EXPORT BOOL IspecTypeChange(const char* businessSegment, const char* ispecName, const char* usage);
VQS_EXPORT void Test(int);
VQS_EXPORT BOOL willingToClose();

} // extern "C"
