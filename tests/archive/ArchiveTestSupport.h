// ArchiveTestSupport.h: test data for the archive tests: mixed bytes, files, running tools.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace krd::test {

/// size bytes that compress somewhat: runs of words mixed with random bytes (fixed seed).
std::string MixedBytes(size_t size, unsigned seed);

/// Runs a shell command; its exit code.
int RunCommand(const std::string& command);

/// The command's standard output.
std::string Output(const std::string& command);

/// A zip archive with the entries stored as they are, under exactly the names given (names no
/// well-behaved tool would write included).
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace krd::test
