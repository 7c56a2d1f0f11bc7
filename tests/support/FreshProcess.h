// FreshProcess.h: runs the current test again in a new process of the test program, for tests
// that prepare what the library meets when it is loaded (it opens the registry store then).
#pragma once

namespace krd::test {

/// True inside the process that RunTestInFreshProcess started.
bool InFreshProcess();

/// Starts the test program again with only the current test, in the same test folders and
/// environment, waits for it and returns its exit status (0: the test passed there; -1: it
/// could not run or ended by a signal).
int RunTestInFreshProcess();

} // namespace krd::test
