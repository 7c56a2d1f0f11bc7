// CrashHeap.h: the crash thread's own heap, which keeps working when a crashed thread left the
// process's allocator locked or corrupt.
#pragma once

namespace krd {

/// Reserves the crash heap (once) and lets every allocation of the calling thread come from it
/// for the rest of the thread's life. True when the program's allocations go through the
/// library's allocator entry points; false when another allocator took them (a sanitizer, an
/// allocator preloaded before the library), in which case the thread keeps that allocator.
bool UseCrashHeapOnThisThread();

/// True when the address lies in the crash heap's reservation.
bool InCrashHeap(const void* address);

} // namespace krd
