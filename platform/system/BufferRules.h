// BufferRules.h: how the 8-bit functions that fill a caller's buffer hand out a text.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <string_view>

namespace krd {

/// Copies the text with its NUL when it fits and returns its length; otherwise (or without a
/// buffer) leaves the buffer as it was and returns the size needed, with the NUL.
DWORD CopyOrNeededSize(std::string_view text, DWORD bufferLength, LPSTR buffer);

} // namespace krd
