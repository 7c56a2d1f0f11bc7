// FaultInjection.h: makes one file-system call of the calling thread fail, to show what the
// code under test does when the system refuses a step.
#pragma once

namespace krd::test {

/// From now on the calling thread's file-system calls (open, fcntl, stat, lstat, fstat,
/// rename, renameat2, unlink, ftruncate) are counted; the one with the number failingCall
/// (from 1) fails with EIO.
void ArmFileSystemFault(int failingCall);

/// Ends the counting and returns how many calls were counted.
int DisarmFileSystemFault();

} // namespace krd::test
