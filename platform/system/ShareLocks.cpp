// ShareLocks.cpp: the Windows share modes of open files, kept as open-file-description locks.
#include "ShareLocks.h"

#include <krd/platform/system/detail/UniqueFd.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace krd {
namespace {

// The lock bytes lie far beyond any real file length; advisory locks there never touch data.
constexpr off_t kLockBase = INT64_MAX - 0xFFFF;
constexpr off_t kHasAccessByte = kLockBase;        // + 0, 1, 2 for read, write, delete
constexpr off_t kDeniesAccessByte = kLockBase + 4; // + 0, 1, 2 for read, write, delete
// A delete-pending mark holds two bytes. Opens with data access look at the first, which an
// exclusive open also covers; attribute-only opens look at the second, so that an exclusive
// open never looks like a pending deletion to them.
constexpr off_t kDeletePendingByte = kLockBase + 8;
constexpr off_t kDeletePendingForAttributesByte = kLockBase + 9;
constexpr unsigned kAccessKinds[] = {kShareRead, kShareWrite, kShareDelete};

enum class LockResult { taken, conflict, unsupported };

LockResult SetLock(int fd, short type, off_t offset, off_t length = 1) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockResult::taken;
    return errno == EAGAIN || errno == EACCES ? LockResult::conflict : LockResult::unsupported;
}

// True when a description other than the caller's holds a lock on the byte.
bool OtherHolds(int fd, off_t offset) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

} // namespace

ShareResult AcquireShareLocks(int lockFd, unsigned access, unsigned share) {
    // An open without data or delete access (attributes only) neither checks nor records
    // sharing, as on Windows.
    if ((access & (kShareRead | kShareWrite | kShareDelete)) == 0)
        return OtherHolds(lockFd, kDeletePendingForAttributesByte) ? ShareResult::deletePending
                                                                   : ShareResult::granted;
    for (int i = 0; i < 3; ++i) {
        const unsigned kind = kAccessKinds[i];
        for (const off_t byte : {(access & kind) != 0 ? kHasAccessByte + i : off_t{-1},
                                 (share & kind) == 0 ? kDeniesAccessByte + i : off_t{-1}}) {
            if (byte < 0)
                continue;
            const LockResult result = SetLock(lockFd, F_RDLCK, byte);
            if (result == LockResult::conflict)
                return ShareResult::violation; // an exclusive open holds the whole range
            if (result == LockResult::unsupported)
                return ShareResult::granted; // no lock support here: nothing can be enforced
        }
    }
    if (OtherHolds(lockFd, kDeletePendingByte))
        return ShareResult::deletePending;
    for (int i = 0; i < 3; ++i) {
        const unsigned kind = kAccessKinds[i];
        if ((access & kind) != 0 && OtherHolds(lockFd, kDeniesAccessByte + i))
            return ShareResult::violation;
        if ((share & kind) == 0 && OtherHolds(lockFd, kHasAccessByte + i))
            return ShareResult::violation;
    }
    return ShareResult::granted;
}

bool AcquireExclusiveShareLock(int writableFd) {
    // An open that shares nothing conflicts with every other open that has any access, with
    // every open that denies anything, and with a pending deletion: with any lock in the
    // range. One write lock over the range tests all of that and keeps the others out.
    return SetLock(writableFd, F_WRLCK, kLockBase, kDeletePendingByte - kLockBase + 1) ==
           LockResult::taken;
}

void SetDeletePendingLock(int lockFd, bool pending) {
    SetLock(lockFd, pending ? F_RDLCK : F_UNLCK, kDeletePendingByte, 2);
}

ShareResult TestShareAccess(const char* hostPath, unsigned access, unsigned share) {
    const UniqueFd fd(::open(hostPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd)
        return ShareResult::granted;
    return AcquireShareLocks(fd.Get(), access, share);
}

} // namespace krd
