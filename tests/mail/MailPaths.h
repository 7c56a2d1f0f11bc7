// MailPaths.h: the Linux path of a Windows-form path of the tests, for the mail test programs.
#pragma once

#include <string>

namespace krd::test {

/// "Z:\a\b" (the tests' files are on drive Z:, the root) as "/a/b".
inline std::string LinuxFormOf(std::string windowsPath) {
    if (windowsPath.size() > 2 && windowsPath[1] == ':')
        windowsPath = windowsPath.substr(2);
    for (char& c : windowsPath)
        if (c == '\\')
            c = '/';
    return windowsPath;
}

} // namespace krd::test
