// ShareLocks.h: the Windows share modes of open files, kept as open-file-description locks so
// that they hold between the handles of one process and between processes alike.
#pragma once

namespace krd {

/// What an open may do with the file, and what it lets others do (the FILE_SHARE_ bits have
/// the same values).
enum ShareAccess : unsigned { kShareRead = 1, kShareWrite = 2, kShareDelete = 4 };

enum class ShareResult {
    granted,       ///< no conflict; the open now holds its share locks
    violation,     ///< another open denies what this one wants, or wants what this one denies
    deletePending, ///< the file is marked for deletion
};

/// Takes the share locks of one open on a descriptor of its own open file description (open
/// for reading, because the locks are shared locks). Every open holds a shared lock on one
/// byte per access it has and one per access it denies; after taking its own it looks for a
/// conflicting lock of another description. Two conflicting opens racing each other can thus
/// both fail, but never both succeed. A file system without lock support grants everything.
/// An open with no access at all takes no locks. The locks end when the description closes.
ShareResult AcquireShareLocks(int lockFd, unsigned access, unsigned share);

/// Marks the file (through an open that holds it) as deleted on close, or clears the mark.
/// Later opens fail with deletePending while the mark is held.
void SetDeletePendingLock(int lockFd, bool pending);

/// Whether an open with the access and share mode would be granted now, for operations that
/// hold no handle of their own (delete, move). The path is a Linux path; a file that cannot
/// be opened for the test counts as granted.
ShareResult TestShareAccess(const char* hostPath, unsigned access, unsigned share);

} // namespace krd
