// GlobalMemory.cpp: global memory blocks, kept in a table so that a stale or foreign handle is
// refused instead of being read.
#include <krd/platform/system/GlobalMemory.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/ThreadSafety.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

struct Block {
    void* data;
    SIZE_T size;
    bool moveable;
    UINT locks;
};

// A fixed block's handle is its data address; a moveable block's handle is a one-byte allocation
// of its own, so that it stays valid while the data moves.
struct BlockTable {
    krd::Mutex mutex;
    std::unordered_map<HGLOBAL, Block> blocks KRD_GUARDED_BY(mutex);
};

BlockTable& Table() {
    static BlockTable* table = new BlockTable; // outlives every static that frees a block
    return *table;
}

/// The block of the handle; end() with ERROR_INVALID_HANDLE set when the handle is no block of
/// the table.
std::unordered_map<HGLOBAL, Block>::iterator FindBlock(BlockTable& table, HGLOBAL handle)
    KRD_REQUIRES(table.mutex) {
    const auto it = table.blocks.find(handle);
    if (it == table.blocks.end())
        SetLastError(ERROR_INVALID_HANDLE);
    return it;
}

void* AllocateBytes(SIZE_T size, bool zero) {
    void* data = zero ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
    return data;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T size) {
    void* data = AllocateBytes(size, (flags & GMEM_ZEROINIT) != 0);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool moveable = (flags & GMEM_MOVEABLE) != 0;
    HGLOBAL handle = data;
    if (moveable) {
        handle = std::malloc(1); // a unique address that never moves
        if (!handle) {
            std::free(data);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    table.blocks[handle] = Block{data, size, moveable, 0};
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T size, UINT flags) {
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    const auto it = FindBlock(table, handle);
    if (it == table.blocks.end())
        return nullptr;
    Block block = it->second;
    if (!block.moveable && (flags & GMEM_MOVEABLE) == 0 && size > block.size) {
        // A fixed block may only move when the caller allows it.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = std::realloc(block.data, size ? size : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && size > block.size)
        std::memset(static_cast<char*>(data) + block.size, 0, size - block.size);
    block.data = data;
    block.size = size;
    if (block.moveable) {
        it->second = block;
        return handle;
    }
    table.blocks.erase(it);
    table.blocks[data] = block;
    return data;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!handle)
        return nullptr;
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    const auto it = FindBlock(table, handle);
    if (it == table.blocks.end())
        return handle;
    std::free(it->second.data);
    if (it->second.moveable)
        std::free(handle);
    table.blocks.erase(it);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL handle) {
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    const auto it = FindBlock(table, handle);
    if (it == table.blocks.end())
        return nullptr;
    if (it->second.moveable)
        ++it->second.locks;
    return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    const auto it = FindBlock(table, handle);
    if (it == table.blocks.end())
        return FALSE;
    if (it->second.locks > 0)
        --it->second.locks;
    SetLastError(NO_ERROR);
    return it->second.locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    BlockTable& table = Table();
    krd::MutexLock lock(table.mutex);
    const auto it = FindBlock(table, handle);
    if (it == table.blocks.end())
        return 0;
    return it->second.size;
}
