// FileSystem.cpp: files and folders by name: attributes, folders, deleting and moving.
#include <krd/platform/system/FileSystem.h>

#include "FileInfo.h"
#include "HostFiles.h"
#include "PosixError.h"
#include "ShareLocks.h"
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <krd/platform/base/LastError.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using krd::FailWith;
using krd::FailWithErrno;

// Every share bit, so that a delete or move is tested against handles opened with any sharing.
constexpr unsigned kShareAll = krd::kShareRead | krd::kShareWrite | krd::kShareDelete;

std::string LastComponent(const std::string& hostPath) {
    std::string path = hostPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // Trailing slashes are dropped first, so "/a/b/" gives "b"; a name with no slash is returned
    // whole, because npos + 1 wraps to 0.
    return path.substr(path.rfind('/') + 1);
}

// Status of the entry a path names; the last error is set when it fails.
bool StatusOfHostPath(std::string& hostPath, struct stat& status) {
    // An empty host path means the name could not be mapped to a Linux path.
    if (hostPath.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    if (::stat(hostPath.c_str(), &status) == 0)
        return true;
    // A missing entry is told apart by its folder: MissingPathError gives file-not-found or
    // path-not-found.
    if (errno == ENOENT)
        return FailWith(krd::MissingPathError(hostPath));
    // ENOTDIR (a path through something that is not a folder) goes through the errno mapping as
    // ENOENT.
    return FailWithErrno(errno == ENOTDIR ? ENOENT : errno);
}

bool StatusOf(LPCSTR name, std::string& hostPath, struct stat& status) {
    if (name == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // The narrow name goes through ResolvedHostPath, while the wide overload below builds its path
    // from UTF-8.
    hostPath = krd::ResolvedHostPath(name);
    return StatusOfHostPath(hostPath, status);
}

/// The same for a name in UTF-16, which may hold characters that Windows-1252 lacks.
bool StatusOf(LPCWSTR name, std::string& hostPath, struct stat& status) {
    if (name == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string utf8;
    krd::utf16::ToUtf8(std::u16string_view(name), utf8);
    // HostPathFromUtf8 maps the UTF-8 text, and ResolveCase then gives the spelling used for stat.
    hostPath = krd::ResolveCase(krd::HostPathFromUtf8(utf8));
    return StatusOfHostPath(hostPath, status);
}

template <typename Char>
BOOL AttributeDataOf(const Char* fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                     LPVOID fileInformation) {
    // Only the standard level is filled in; any other level, or a null buffer, fails before the
    // file is looked at.
    if (infoLevel != GetFileExInfoStandard || fileInformation == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string hostPath;
    struct stat status {};
    if (!StatusOf(fileName, hostPath, status))
        return FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation);
    data->dwFileAttributes = krd::AttributesFromStatus(status, LastComponent(hostPath));
    data->ftCreationTime = krd::FileTimeFromUnixTime(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    data->ftLastAccessTime =
        krd::FileTimeFromUnixTime(status.st_atim.tv_sec, status.st_atim.tv_nsec);
    data->ftLastWriteTime =
        krd::FileTimeFromUnixTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    // A folder reports size 0; the 64-bit size is split into two halves, so 5368709120 bytes gives
    // high 1 and low 1073741824.
    const auto size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    // Success clears the last error.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

template <typename Char> DWORD AttributesOf(const Char* fileName) {
    std::string hostPath;
    struct stat status {};
    if (!StatusOf(fileName, hostPath, status))
        return INVALID_FILE_ATTRIBUTES;
    return krd::AttributesFromStatus(status, LastComponent(hostPath));
}

bool CopyFileContent(const std::string& from, const std::string& to) {
    const krd::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in)
        return false;
    // The copy is created with the permission bits of the source, and O_EXCL makes it fail rather
    // than overwrite an existing file.
    struct stat status {};
    ::fstat(in.Get(), &status);
    krd::UniqueFd out(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777));
    if (!out)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // Reads interrupted by a signal are retried; 0 is the end of the file and counts as
        // success, and a negative count counts as failure.
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // Writes loop until the whole chunk is out, so partial writes continue; a write of 0 bytes
        // counts as failure.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t written = ::write(out.Get(), buffer + done, size_t(n - done));
            if (written < 0 && errno == EINTR)
                continue;
            ok = written > 0;
            done += written > 0 ? written : 0;
        }
        if (!ok)
            break;
    }
    // The data is flushed before the close, so that a copy renamed into place is on disk; on any
    // failure the partial copy is removed.
    ok = ::fsync(out.Get()) == 0 && ok;
    ok = out.Close() && ok;
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// A move to another file system: copy next to the target, then rename into place, so that
// the target never holds half a file; the source goes only when the copy is complete.
BOOL MoveAcrossVolumes(const std::string& from, const std::string& to, bool replace) {
    // The staging file sits in the target's folder, so the final rename stays on one file system;
    // for a target "/d/x.txt" and pid 42 it is "/d/.krd-move-42-x.txt".
    const std::string staging = krd::HostParentFolder(to) + "/.krd-move-" +
                                std::to_string(::getpid()) + "-" + LastComponent(to);
    // When errno is 0 on failure, EIO is reported so that the caller still sees an error.
    if (!CopyFileContent(from, staging))
        return FailWithErrno(errno == 0 ? EIO : errno);
    // The source is unlinked only after the rename has succeeded, and a failure of that unlink is
    // not reported.
    if (!krd::RenameHostEntry(staging, to, replace)) {
        // The rename's error is saved before the staging file is removed, so the caller sees why
        // the move failed.
        const DWORD error = GetLastError();
        ::unlink(staging.c_str());
        return FailWith(error);
    }
    ::unlink(from.c_str());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Flushing the parent folder makes the new directory entry durable; if the folder cannot be
// opened, the step is skipped without error.
void SyncFolderOf(const std::string& hostPath) {
    const krd::UniqueFd folder(
        ::open(krd::HostParentFolder(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.Get());
}

} // namespace

DWORD GetFileAttributesA(LPCSTR fileName) {
    return AttributesOf(fileName);
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    return AttributesOf(fileName);
}

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                          LPVOID fileInformation) {
    return AttributeDataOf(fileName, infoLevel, fileInformation);
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel,
                          LPVOID fileInformation) {
    return AttributeDataOf(fileName, infoLevel, fileInformation);
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES /*security*/) {
    if (pathName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // Names with characters that Windows refuses are rejected before any path is resolved.
    if (krd::HasInvalidNameCharacters(pathName))
        return FailWith(ERROR_INVALID_NAME);
    const std::string hostPath = krd::ResolvedHostPath(pathName);
    if (hostPath.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    if (::mkdir(hostPath.c_str(), 0777) != 0)
        return FailWithErrno(errno == ENOENT || errno == ENOTDIR ? ENOTDIR : errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    std::string hostPath;
    struct stat status {};
    if (!StatusOf(pathName, hostPath, status))
        return FALSE;
    // A name that exists but is no folder fails with ERROR_DIRECTORY.
    if (!S_ISDIR(status.st_mode))
        return FailWith(ERROR_DIRECTORY);
    if (::rmdir(hostPath.c_str()) != 0)
        return FailWithErrno(errno == EEXIST ? ENOTEMPTY : errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (fileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    const std::string hostPath = krd::ResolvedHostPath(fileName);
    if (hostPath.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    struct stat status {};
    // lstat checks the entry itself, so a symbolic link is deleted rather than its target.
    if (::lstat(hostPath.c_str(), &status) != 0)
        return errno == ENOENT ? FailWith(krd::MissingPathError(hostPath)) : FailWithErrno(errno);
    // Folders and read-only files (owner write bit clear) cannot be deleted here.
    if (S_ISDIR(status.st_mode) || krd::HasReadOnlyAttribute(status.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    // The delete is checked against the share locks of open handles: a conflicting handle gives a
    // sharing violation, and a file already pending delete gives access denied.
    switch (krd::TestShareAccess(hostPath.c_str(), krd::kShareDelete, kShareAll)) {
    case krd::ShareResult::violation:
        return FailWith(ERROR_SHARING_VIOLATION);
    case krd::ShareResult::deletePending:
        return FailWith(ERROR_ACCESS_DENIED);
    case krd::ShareResult::granted:
        break;
    }
    if (::unlink(hostPath.c_str()) != 0)
        return FailWithErrno(errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    if (existingFileName == nullptr || newFileName == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (krd::HasInvalidNameCharacters(newFileName))
        return FailWith(ERROR_INVALID_NAME);
    const std::string from = krd::ResolvedHostPath(existingFileName);
    // The target stays literal here; ResolveRenameTarget resolves it only after the source is
    // known, so that a change of case is kept.
    const std::string literalTarget = krd::HostPath(newFileName);
    if (from.empty() || literalTarget.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0)
        return errno == ENOENT ? FailWith(krd::MissingPathError(from)) : FailWithErrno(errno);
    // Folders skip the share test; for a file, any result other than granted, including a pending
    // delete, is reported as a sharing violation.
    if (!S_ISDIR(status.st_mode) && krd::TestShareAccess(from.c_str(), krd::kShareDelete,
                                                         kShareAll) != krd::ShareResult::granted)
        return FailWith(ERROR_SHARING_VIOLATION);
    const std::string to = krd::ResolveRenameTarget(from, literalTarget);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    BOOL moved = krd::RenameHostEntry(from, to, replace);
    // Copying is used only when the rename failed with ERROR_NOT_SAME_DEVICE, the caller set
    // MOVEFILE_COPY_ALLOWED and the source is a regular file.
    if (!moved && GetLastError() == ERROR_NOT_SAME_DEVICE && (flags & MOVEFILE_COPY_ALLOWED) != 0 &&
        S_ISREG(status.st_mode))
        moved = MoveAcrossVolumes(from, to, replace);
    // Write-through flushes the target's folder after either kind of move.
    if (moved && (flags & MOVEFILE_WRITE_THROUGH) != 0)
        SyncFolderOf(to);
    return moved;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
    // Without MOVEFILE_REPLACE_EXISTING, an existing target makes the move fail with
    // ERROR_ALREADY_EXISTS.
    return MoveFileExA(existingFileName, newFileName, MOVEFILE_COPY_ALLOWED);
}
