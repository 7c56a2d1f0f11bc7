// ChildProcesses.h: starting helper programs of the tests as real processes.
#pragma once

#include <string>
#include <vector>

namespace krd::test {

/// Starts every command at once (each a program path and its arguments, with the test's
/// environment) and waits for all of them. Returns their exit codes in order; a process that
/// could not start or ended by a signal gives -1.
std::vector<int> RunAllAtOnce(const std::vector<std::vector<std::string>>& commands);

} // namespace krd::test
