// IniTestSupport.h: helpers of the INI tests: test files by Linux path and their Z: names.
#pragma once

#include "support/TestEnvironment.h"

#include <string>
#include <string_view>

namespace krd::test {

/// The Z: form of a Linux path ("/tmp/x" -> "Z:\tmp\x").
inline std::string WindowsName(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

/// A test INI file with the given bytes; returns its Linux path.
inline std::string MakeIniFile(const std::string& name, const std::string& bytes) {
    const std::string path = MakeTempFolder("ini") + "/" + name;
    WriteFileBytes(path, bytes);
    return path;
}

/// The bytes of a UTF-16 text as a little-endian file holds them.
inline std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace krd::test
