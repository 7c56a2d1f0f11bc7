// GlobalMemory.h: global memory blocks (HGLOBAL) as the clipboard, streams and DIBs use them.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

/// A new block of size bytes. A fixed block's handle is its address; a moveable block's
/// handle stays the same while GlobalReAlloc moves its bytes. Null (ERROR_NOT_ENOUGH_MEMORY)
/// when the memory is not there.
KRD_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
/// Resizes the block; a moveable block keeps its handle. Null on failure (the block stays).
KRD_API HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T size, UINT flags);
/// Frees the block: null on success, the handle again for a handle that is no block
/// (ERROR_INVALID_HANDLE).
KRD_API HGLOBAL GlobalFree(HGLOBAL block);
/// The address of the block's first byte (null for a handle that is no block).
KRD_API LPVOID GlobalLock(HGLOBAL block);
KRD_API BOOL GlobalUnlock(HGLOBAL block);
/// The block's size in bytes, 0 for a handle that is no block.
KRD_API SIZE_T GlobalSize(HGLOBAL block);
