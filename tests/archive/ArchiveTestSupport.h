// ArchiveTestSupport.h: test data for the archive tests: mixed bytes, files, running tools.
#pragma once

#include <string>

namespace krd::test {

/// size bytes that compress somewhat: runs of words mixed with random bytes (fixed seed).
std::string MixedBytes(size_t size, unsigned seed);

/// Runs a shell command; its exit code.
int RunCommand(const std::string& command);

/// The command's standard output.
std::string Output(const std::string& command);

} // namespace krd::test
