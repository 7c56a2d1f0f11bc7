// StringReader.cpp: reads one string of a module's string table, telling a missing string from an
// empty one.
#include "StringReader.h"

#include <krd/platform/system/Resources.h>

#include <cstring>
#include <vector>

#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif

namespace krd {
namespace {

/// Reads the little-endian 16-bit unit at the index of the block.
WORD UnitAt(const BYTE* block, DWORD index) {
    return static_cast<WORD>(block[index * 2] | (block[index * 2 + 1] << 8));
}

} // namespace

StringRead ReadString(HINSTANCE module, UINT id) {
    StringRead result;
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
    if (resource == nullptr)
        return result;
    const DWORD size = SizeofResource(module, resource);
    const HGLOBAL loaded = LoadResource(module, resource);
    const auto* block = static_cast<const BYTE*>(LockResource(loaded));
    if (size == 0 || block == nullptr)
        return result;
    // Entries: a length, then that many UTF-16 units; step over the entries before the id's.
    const DWORD units = size / 2;
    DWORD at = 0;
    for (UINT skip = id % 16; skip > 0; --skip) {
        if (at >= units)
            break;
        at += 1 + UnitAt(block, at);
    }
    if (at >= units) {
        SetLastError(ERROR_NOT_FOUND);
        return result;
    }
    const DWORD length = UnitAt(block, at);
    if (length > units - at - 1) {
        SetLastError(ERROR_NOT_FOUND);
        return result;
    }
    result.found = true;
    if (length == 0)
        return result;
    std::vector<WCHAR> wide(length);
    for (DWORD i = 0; i < length; ++i)
        wide[i] = static_cast<WCHAR>(UnitAt(block, at + 1 + i));
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), nullptr,
                                          0, nullptr, nullptr);
    char* out = result.text.GetBuffer(bytes);
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(length), out, bytes, nullptr,
                        nullptr);
    result.text.ReleaseBufferSetLength(bytes);
    return result;
}

} // namespace krd
