/*
 * Keeps resource libraries loaded by name under handles of their own, one of which may be
 * installed as the current resource source, and checks that a pointer addresses readable text. The
 * loaded map and the current resource handle share one leaf mutex, while installing a library into
 * vqres happens only after that mutex is released. A failed load leaves its reason in a per-thread
 * text, which a successful load empties. Freeing the current resource library also uninstalls it.
 */
#include "win/LibraryLoader.h"

#include "win/LeafMutex.h"
#include "win/ResourceLibrary.h"
#include "win/ThreadEnd.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

vqwin::LeafMutex g_mutex;
std::map<HINSTANCE, std::shared_ptr<const vqres::ResourceLibrary>> g_loaded;
HINSTANCE g_resourceHandle = nullptr;
// Counts up from 0x1000 and is never reused or given back, so a freed handle stays unknown.
std::uintptr_t g_nextHandle = 0x1000;

constexpr std::size_t kPageSize = 4096;

struct LastLoadErrorSlot;
std::string& LastLoadError() { return vqwin::detail::ThreadObjectOf<std::string, LastLoadErrorSlot>(); }

// Copies bytes of our own address space without touching them directly, so that memory
// the process cannot read answers EFAULT instead of a fault. Where the kernel refuses the
// call itself, the memory is taken as readable.
bool CopyReadable(const void* address, void* out, std::size_t size)
{
    iovec local{out, size};
    iovec remote{const_cast<void*>(address), size};
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    // A short copy counts as unreadable, so the whole range must be copied.
    if (copied >= 0)
        return static_cast<std::size_t>(copied) == size;
    if (errno == EFAULT)
        return false;
    std::memcpy(out, address, size);
    return true;
}

// Bytes from `address` to the end of its page.
std::size_t RestOfPage(const char* address)
{
    // For an address ending in 0xff0, 4096 - 4080 gives 16 bytes left on that page.
    return kPageSize - reinterpret_cast<std::uintptr_t>(address) % kPageSize;
}

} // namespace

HINSTANCE AfxLoadLibrary(LPCTSTR name)
{
    if (!AfxIsValidString(name)) {
        LastLoadError() = "the resource library name is not a readable text";
        return nullptr;
    }
    std::shared_ptr<const vqres::ResourceLibrary> library;
    try {
        library = vqres::ResourceLibrary::Load(name);
    } catch (const vqres::ResourceError& error) {
        LastLoadError() = error.what();
        return nullptr;
    }
    LastLoadError().clear();
    std::lock_guard lock(g_mutex);
    auto handle = reinterpret_cast<HINSTANCE>(g_nextHandle++);
    g_loaded.emplace(handle, std::move(library));
    return handle;
}

BOOL AfxFreeLibrary(HINSTANCE library)
{
    bool wasResourceHandle = false;
    {
        std::lock_guard lock(g_mutex);
        if (!g_loaded.erase(library))
            return FALSE;
        if (g_resourceHandle == library) {
            g_resourceHandle = nullptr;
            wasResourceHandle = true;
        }
    }
    if (wasResourceHandle)
        vqres::InstallResourceLibrary(nullptr);
    return TRUE;
}

void AfxSetResourceHandle(HINSTANCE library)
{
    std::shared_ptr<const vqres::ResourceLibrary> installed;
    {
        std::lock_guard lock(g_mutex);
        auto found = g_loaded.find(library);
        // An unknown handle clears the current one and installs nothing.
        g_resourceHandle = found != g_loaded.end() ? library : nullptr;
        if (g_resourceHandle)
            installed = found->second;
    }
    vqres::InstallResourceLibrary(std::move(installed));
}

HINSTANCE AfxGetResourceHandle()
{
    std::lock_guard lock(g_mutex);
    return g_resourceHandle;
}

namespace vqwin {

CString LastLibraryLoadError() { return CString(LastLoadError()); }

} // namespace vqwin

BOOL AfxIsValidString(LPCSTR text, int length)
{
    if (!text)
        return FALSE;
    char chunk[kPageSize];
    // A negative length scans until a NUL byte; each copy stays within one page, so text at 0xff0
    // with length 100 is checked as 16 bytes, then 84.
    std::size_t remaining = length < 0 ? SIZE_MAX : static_cast<std::size_t>(length);
    for (const char* at = text; remaining > 0;) {
        std::size_t size = std::min(RestOfPage(at), remaining);
        if (!CopyReadable(at, chunk, size))
            return FALSE;
        // With an explicit length, a NUL does not end the check early: every byte must be
        // readable.
        if (length < 0 && std::memchr(chunk, '\0', size))
            return TRUE;
        at += size;
        remaining -= size;
    }
    return TRUE;
}
