// TraceTestSupport.h: where the test's documents folder is, and running the helper process.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace krd::test {

/// The documents folder of the test's fresh home (a Linux path with a trailing "/").
inline std::string DocumentsFolder() {
    return std::string(std::getenv("HOME")) + "/Dokumente/";
}

/// The same folder in Windows form, as the library names it.
inline std::string DocumentsFolderWindows() {
    std::string path = "Z:" + DocumentsFolder();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

/// Runs the trace helper with the arguments and returns what it printed.
std::string RunTraceHelper(const std::vector<std::string>& arguments);

/// The file's lines, split at CR LF; a line end without CR counts as an error line "<LF>".
std::vector<std::string> ReadCrLfLines(const std::string& path);

} // namespace krd::test
