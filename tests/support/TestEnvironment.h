// TestEnvironment.h: the fresh folders every test runs in (see scripts/fresh-env).
#pragma once

#include <string>

namespace krd::test {

/// The test's own root folder (prefix, home, documents, temp and station live below it).
std::string TestRoot();

/// A new empty folder below the test root.
std::string MakeTempFolder(const std::string& name);

/// The whole content of a file, or an empty text when it cannot be read.
std::string ReadFileBytes(const std::string& path);

/// Writes the bytes to the file, replacing it.
void WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace krd::test
