// ModuleTestSupport.h: paths of the test modules and their Windows form.
#pragma once

#include <string>

namespace krd::test {

inline std::string TestModulePath() {
    return KRD_TEST_MODULE_DIR "/krdtestmodule.so";
}

inline std::string PlainModulePath() {
    return KRD_TEST_MODULE_DIR "/plain.so";
}

/// The Z: form of a Linux path, as the library's callers write paths.
inline std::string WindowsForm(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

} // namespace krd::test
