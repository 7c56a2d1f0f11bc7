// FilesTestSupport.h: small helpers of the file tests: Windows forms of test folders.
#pragma once

#include <krd/krd.h>

#include <string>

namespace krd::test {

/// The Z: form of a Linux path ("/tmp/x" -> "Z:\tmp\x").
inline std::string ZPath(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

/// Opens with CreateFileA and gives the handle back (INVALID_HANDLE_VALUE on failure).
inline HANDLE Open(const std::string& path, DWORD access, DWORD share,
                   DWORD disposition = OPEN_EXISTING) {
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

} // namespace krd::test
