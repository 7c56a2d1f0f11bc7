// HostFiles.cpp: file-system steps on Linux paths that several Windows functions share.
#include "HostFiles.h"

#include "PosixError.h"
#include "ShareLocks.h"
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd {

DWORD MissingPathError(const std::string& hostPath) {
    struct stat info {};
    const std::string folder = HostParentFolder(hostPath);
    // When the parent folder exists, only the last name is missing: for "/a/b/c" with "/a/b"
    // present this gives ERROR_FILE_NOT_FOUND, otherwise ERROR_PATH_NOT_FOUND.
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

bool HasReadOnlyAttribute(mode_t mode) {
    // A file is read-only when the owner write bit is clear: mode 0444 is read-only, 0644 is not.
    return !S_ISDIR(mode) && (mode & S_IWUSR) == 0;
}

bool PathNamesOpenFile(const std::string& hostPath, int fd) {
    struct stat byPath {};
    struct stat byFd {};
    // The path and the descriptor must name the same device and inode; if either stat fails, the
    // result is false.
    return ::stat(hostPath.c_str(), &byPath) == 0 && ::fstat(fd, &byFd) == 0 &&
           byPath.st_dev == byFd.st_dev && byPath.st_ino == byFd.st_ino;
}

const std::string& ExecutableHostPath() {
    static const std::string path = [] {
        char buffer[4096];
        // readlink adds no terminator, so the returned length builds the string; on failure the
        // path is empty, and it is computed once.
        const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    }();
    return path;
}

std::string HostParentFolder(const std::string& hostPath) {
    std::string path = hostPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a/b/" gives "/a", "/a" gives "/", and a bare name gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ResolveRenameTarget(const std::string& source, const std::string& hostTarget) {
    const std::string resolved = ResolveCase(hostTarget);
    struct stat sourceInfo {};
    struct stat targetInfo {};
    // When the case-resolved target is the source entry itself, the move is a change of case: the
    // caller's spelling of the last name is kept and only the folder is resolved, so a move of
    // "/d/File" to "/d/FILE" returns "/d/FILE".
    if (resolved != hostTarget && ::lstat(source.c_str(), &sourceInfo) == 0 &&
        ::lstat(resolved.c_str(), &targetInfo) == 0 && sourceInfo.st_dev == targetInfo.st_dev &&
        sourceInfo.st_ino == targetInfo.st_ino) {
        std::string target = hostTarget;
        while (target.size() > 1 && target.back() == '/')
            target.pop_back();
        const std::string leaf = target.substr(target.rfind('/') + 1);
        const std::string folder = ResolveCase(HostParentFolder(target));
        // For the root folder this avoids a leading "//".
        return (folder == "/" ? "" : folder) + "/" + leaf;
    }
    return resolved;
}

BOOL RenameHostEntry(const std::string& from, const std::string& to, bool replace) {
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0)
        return errno == ENOENT ? FailWith(MissingPathError(from)) : FailWithErrno(errno);
    struct stat target {};
    if (::lstat(to.c_str(), &target) == 0) {
        const bool sameEntry = target.st_dev == source.st_dev && target.st_ino == source.st_ino;
        if (!sameEntry) {
            if (!replace)
                return FailWith(ERROR_ALREADY_EXISTS);
            // Replacing is refused for a folder, a read-only file, or a file whose open handles
            // would not allow the delete.
            if (S_ISDIR(target.st_mode) || HasReadOnlyAttribute(target.st_mode) ||
                TestShareAccess(to.c_str(), kShareDelete,
                                kShareRead | kShareWrite | kShareDelete) != ShareResult::granted)
                return FailWith(ERROR_ACCESS_DENIED);
        }
        // The same entry: a change of case only, which the plain rename below performs.
        if (::rename(from.c_str(), to.c_str()) != 0)
            return FailWithErrno(errno);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    // A failed lstat other than a missing target is reported as is.
    if (errno != ENOENT)
        return FailWithErrno(errno);
    // RENAME_NOREPLACE keeps a target created since the lstat above from being overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace flag: the target was missing a moment ago.
            if (::rename(from.c_str(), to.c_str()) == 0) {
                SetLastError(ERROR_SUCCESS);
                return TRUE;
            }
        }
        if (errno == EEXIST)
            return FailWith(ERROR_ALREADY_EXISTS);
        // ENOENT here means the target's folder is missing, since the source was present a moment
        // before.
        if (errno == ENOENT)
            return FailWith(ERROR_PATH_NOT_FOUND);
        return FailWithErrno(errno);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace krd
