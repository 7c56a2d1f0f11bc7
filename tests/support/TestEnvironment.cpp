// TestEnvironment.cpp: the fresh folders every test runs in.
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace krd::test {

// Gives an empty text when HOME is unset instead of throwing.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

// The path is taken as given, so a relative "a/b" becomes "Z:a\b"; for example, "/tmp/x" becomes
// "Z:\tmp\x".
std::string WindowsFormOf(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

// Every folder helper below builds on this root, so each of them throws too when the variable is
// missing.
std::string TestRoot() {
    const char* root = std::getenv("KRD_TEST_ROOT");
    if (root == nullptr)
        throw std::runtime_error(
            "KRD_TEST_ROOT is not set: run the test through scripts/fresh-env");
    return root;
}

std::string MakeTempFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(TestRoot()) / "work" / name;
    // Anything left from an earlier run with the same name is deleted first; a name containing
    // slashes makes nested folders.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string ReadFileBytes(const std::string& path) {
    // Binary mode keeps the bytes unchanged, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // Truncates an existing file; write errors are not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace krd::test
