// BufferRules.cpp: the Windows length convention of functions that fill a caller's buffer.
#include "BufferRules.h"

#include <cstring>

namespace krd {

DWORD CopyOrNeededSize(std::string_view text, DWORD bufferLength, LPSTR buffer) {
    const auto length = static_cast<DWORD>(text.size());
    if (buffer == nullptr || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, text.data(), text.size());
    buffer[length] = '\0';
    return length;
}

} // namespace krd
