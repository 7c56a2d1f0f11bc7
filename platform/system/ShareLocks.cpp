// ShareLocks.cpp: the Windows share modes of open files, kept as open-file-description locks.
#include "platform/system/ShareLocks.h"

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace krd {
namespace {

// The lock bytes lie far beyond any real file length; advisory locks there never touch data.
constexpr off_t kLockBase = INT64_MAX - 0xFFFF;
constexpr off_t kHasAccessByte = kLockBase;        // + 0, 1, 2 for read, write, delete
constexpr off_t kDeniesAccessByte = kLockBase + 4; // + 0, 1, 2 for read, write, delete
constexpr off_t kDeletePendingByte = kLockBase + 8;
constexpr unsigned kAccessKinds[] = {kShareRead, kShareWrite, kShareDelete};

off_t Offset(off_t base, int kindIndex) {
    return base + kindIndex;
}

bool SetLock(int fd, short type, off_t offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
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
        return OtherHolds(lockFd, kDeletePendingByte) ? ShareResult::deletePending
                                                      : ShareResult::granted;
    for (int i = 0; i < 3; ++i) {
        const unsigned kind = kAccessKinds[i];
        if ((access & kind) != 0 && !SetLock(lockFd, F_RDLCK, Offset(kHasAccessByte, i)))
            return ShareResult::granted; // no lock support here: nothing can be enforced
        if ((share & kind) == 0 && !SetLock(lockFd, F_RDLCK, Offset(kDeniesAccessByte, i)))
            return ShareResult::granted;
    }
    if (OtherHolds(lockFd, kDeletePendingByte))
        return ShareResult::deletePending;
    for (int i = 0; i < 3; ++i) {
        const unsigned kind = kAccessKinds[i];
        if ((access & kind) != 0 && OtherHolds(lockFd, Offset(kDeniesAccessByte, i)))
            return ShareResult::violation;
        if ((share & kind) == 0 && OtherHolds(lockFd, Offset(kHasAccessByte, i)))
            return ShareResult::violation;
    }
    return ShareResult::granted;
}

void SetDeletePendingLock(int lockFd, bool pending) {
    SetLock(lockFd, pending ? F_RDLCK : F_UNLCK, kDeletePendingByte);
}

ShareResult TestShareAccess(const char* hostPath, unsigned access, unsigned share) {
    const int fd = ::open(hostPath, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return ShareResult::granted;
    const ShareResult result = AcquireShareLocks(fd, access, share);
    ::close(fd);
    return result;
}

} // namespace krd
