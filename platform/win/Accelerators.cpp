/*
 * Keeps accelerator tables in one process-wide registry and matches keyboard messages against
 * them. Each table is a copied vector of ACCEL entries keyed by a handle made from a counter that
 * only increments. LoadAccelerators copies a module's built-in table by numeric resource id and
 * caches the handle per id. CreateAcceleratorTable copies caller entries, and
 * DestroyAcceleratorTable erases them. TranslateAccelerator finds the first matching entry under
 * the registry mutex, then sends WM_COMMAND after releasing it. One mutex guards the counter and
 * both maps.
 */
#include "win/Accelerators.h"

#include "win/Input.h"
#include "win/LeafMutex.h"
#include "win/Messages.h"
#include "win/ResourceLibrary.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The `loaded` map may still point at a table that DestroyAcceleratorTable has erased, so readers
// must check `tables` before trusting it.
struct Registry {
    vqwin::LeafMutex mutex;
    std::uintptr_t nextHandle = 0x70000;
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
    std::unordered_map<UINT, HACCEL> loaded;
};

// Never destroyed, like the other handle tables.
Registry& Data()
{
    static auto* registry = new Registry;
    return *registry;
}

// Made as the library loads: made at a thread's first use, its leaf mutex would enrol inside the
// static's guard, which a child forked meanwhile would find taken for ever.
const bool g_madeAtLoad = (Data(), true);

HACCEL AddTable(Registry& registry, std::vector<ACCEL> entries)
{
    auto handle = reinterpret_cast<HACCEL>(registry.nextHandle++);
    registry.tables.emplace(handle, std::move(entries));
    return handle;
}

// GetKeyState returns a negative value while the key is down, because the high bit is set.
bool Held(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

// Modifiers must match exactly. An entry with only FCONTROL does not fire while Shift is also
// held.
bool ModifiersMatch(BYTE flags)
{
    return Held(VK_SHIFT) == ((flags & FSHIFT) != 0) && Held(VK_CONTROL) == ((flags & FCONTROL) != 0) &&
           Held(VK_MENU) == ((flags & FALT) != 0);
}

// Virtual-key entries compare wParam on key-down messages, including WM_SYSKEYDOWN, which Alt
// combinations produce. Character entries compare only the WM_CHAR character code and ignore
// modifier state.
bool Matches(const ACCEL& entry, const MSG& msg)
{
    if (entry.fVirt & FVIRTKEY)
        return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && entry.key == msg.wParam &&
               ModifiersMatch(entry.fVirt);
    return msg.message == WM_CHAR && entry.key == msg.wParam;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const vqres::ResourceId id(name);
    // Only numeric ids are looked up; a string resource name yields null.
    const ModuleAcceleratorTable* table = id.name.empty() ? vqres::FindModuleAccelerators(id.id) : nullptr;
    if (!table)
        return nullptr;
    Registry& registry = Data();
    std::lock_guard lock(registry.mutex);
    // A cached handle is reused only while its table exists. After it is destroyed, the next load
    // makes a new handle and overwrites the cache entry.
    if (auto it = registry.loaded.find(id.id); it != registry.loaded.end() && registry.tables.count(it->second))
        return it->second;
    HACCEL handle = AddTable(registry, std::vector<ACCEL>(table->entries.begin(), table->entries.end()));
    registry.loaded[id.id] = handle;
    return handle;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    Registry& registry = Data();
    std::lock_guard lock(registry.mutex);
    return AddTable(registry, std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    Registry& registry = Data();
    std::lock_guard lock(registry.mutex);
    return registry.tables.erase(table) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count)
{
    Registry& registry = Data();
    std::lock_guard lock(registry.mutex);
    auto it = registry.tables.find(table);
    if (it == registry.tables.end())
        return 0;
    const auto size = static_cast<int>(it->second.size());
    if (!entries)
        return size;
    // A negative count counts as zero. A 5-entry table with count 3 copies and returns 3; with
    // null entries it returns 5.
    const int copied = std::min(std::max(count, 0), size);
    std::copy_n(it->second.begin(), copied, entries);
    return copied;
}

int TranslateAccelerator(HWND window, HACCEL table, MSG* msg)
{
    if (!msg)
        return 0;
    WORD command = 0;
    bool found = false;
    {
        Registry& registry = Data();
        std::lock_guard lock(registry.mutex);
        auto it = registry.tables.find(table);
        if (it == registry.tables.end())
            return 0;
        for (const ACCEL& entry : it->second) {
            if (Matches(entry, *msg)) {
                command = entry.cmd;
                found = true;
                break;
            }
        }
    }
    // The lock is released before sending, so a WM_COMMAND handler can call these functions
    // without re-taking the held mutex.
    if (!found)
        return 0;
    // By the Win32 convention, a high word of 1 in wParam marks the command as coming from an
    // accelerator.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
