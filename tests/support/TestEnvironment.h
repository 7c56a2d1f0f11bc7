// TestEnvironment.h: the fresh folders every test runs in (see scripts/fresh-env).
#pragma once

#include <string>

namespace krd::test {

/// The test's own root folder (prefix, home, documents, temp and station live below it).
std::string TestRoot();

/// The test's home folder ($HOME, set by scripts/fresh-env).
std::string HomeFolder();

/// A Linux path as the library names it: on drive Z:, with backslashes ("/a/b" -> "Z:\a\b").
std::string WindowsFormOf(const std::string& linuxPath);

/// A new empty folder below the test root.
std::string MakeTempFolder(const std::string& name);

/// The whole content of a file, or an empty text when it cannot be read.
std::string ReadFileBytes(const std::string& path);

/// Writes the bytes to the file, replacing it.
void WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace krd::test
