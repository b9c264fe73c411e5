#include "support/ChildEndsByItself.h"
#include "support/ScopedResourceLibrary.h"
#include "win/Accelerators.h"
#include "win/CCmdTarget.h"
#include "win/CString.h"
#include "win/CWinThread.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/ImageList.h"
#include "win/LibraryLoader.h"
#include "win/Menu.h"
#include "win/Printing.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A call a host's forked child may make, which takes one of the window system's mutexes.
struct Call {
    const char* what;
    std::function<void()> make;
};

char g_printer[] = "Recording Printer";

const Call kCalls[] = {
    {"a text of the resource library (a controller's error text)",
     [] {
         CString text;
         text.LoadString(62111);
     }},
    {"the resource handle", [] { AfxGetResourceHandle(); }},
    {"a pen", [] { DeleteObject(CreatePen(PS_SOLID, 1, 0)); }},
    {"a device context", [] { DeleteDC(CreateCompatibleDC(nullptr)); }},
    {"an image list", [] { ImageList_Destroy(ImageList_Create(16, 16, ILC_COLOR, 1, 1)); }},
    {"a menu", [] { DestroyMenu(CreateMenu()); }},
    {"an accelerator table",
     [] {
         const ACCEL entry{FVIRTKEY, VK_F9, 1};
         DestroyAcceleratorTable(CreateAcceleratorTable(&entry, 1));
     }},
    {"a block of global memory", [] { GlobalFree(GlobalAlloc(GHND, 16)); }},
    {"a printer",
     [] {
         HANDLE printer = nullptr;
         if (OpenPrinter(g_printer, &printer, nullptr))
             ClosePrinter(printer);
     }},
    {"the wait cursor", [] { const CWaitCursor wait; }},
    {"the threads that ended on themselves", [] { vqwin::JoinEndedThreads(); }},
};

} // namespace

// What the window system guards with a mutex of its own is free in every child forked while
// another thread of the host uses it: the child's call ends. A child whose parent's thread held the
// mutex at the fork would wait for it for ever.
TEST(ForkedChildCallsTest, EachCallEndsInChildrenForkedWhileAnotherThreadMakesTheSameCall)
{
    const vqtest::ScopedResourceLibrary library;
    constexpr int kChildren = 25;
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.what);
        EXPECT_EQ(vqtest::ChildrenEndingByThemselves(kChildren, call.make, call.make), kChildren);
    }
}
