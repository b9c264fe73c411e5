#include "win/GlobalMemory.h"

#include "win/LeafMutex.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct Blocks {
    vqwin::LeafMutex mutex;
    std::uintptr_t next = 0x50000;
    std::map<HGLOBAL, std::vector<BYTE>> blocks;
};

Blocks& TheBlocks()
{
    static auto* blocks = new Blocks;
    return *blocks;
}

// Made as the library loads: made at a thread's first use, its leaf mutex would enrol inside the
// static's guard, which a child forked meanwhile would find taken for ever.
const bool g_madeAtLoad = (TheBlocks(), true);

} // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes)
{
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    auto handle = reinterpret_cast<HGLOBAL>(blocks.next++);
    blocks.blocks.emplace(handle, std::vector<BYTE>(bytes, 0));
    return handle;
}

LPVOID GlobalLock(HGLOBAL block)
{
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    auto found = blocks.blocks.find(block);
    return found == blocks.blocks.end() ? nullptr : found->second.data();
}

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }

SIZE_T GlobalSize(HGLOBAL block)
{
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    auto found = blocks.blocks.find(block);
    return found == blocks.blocks.end() ? 0 : found->second.size();
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    Blocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    return blocks.blocks.erase(block) ? nullptr : block;
}
