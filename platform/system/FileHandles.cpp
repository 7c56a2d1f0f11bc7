// FileHandles.cpp: files opened by handle: CreateFileA with the Windows share modes, reading,
// writing, positions, lengths, and deleting or renaming an open file through its handle.
#include <krd/platform/system/FileHandles.h>

#include "FileObject.h"
#include "HostFiles.h"
#include "PosixError.h"
#include "ShareLocks.h"
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd {

// separateLockFd may be empty when the share locks sit on fd itself.
FileObject::FileObject(UniqueFd fd, UniqueFd separateLockFd, unsigned access, std::string hostPath)
    : m_fd(std::move(fd)), m_lockFd(std::move(separateLockFd)), m_access(access),
      m_hostPath(std::move(hostPath)) {}

FileObject::~FileObject() {
    // The deletion a handle asked for happens when it closes, and only to the file it has
    // open: a file that another program has put in its place stays.
    if (m_deletePending && PathStillNamesFile())
        ::unlink(m_hostPath.c_str());
}

void FileObject::SetDeletePending(bool pending) {
    // Besides the flag the destructor reads, the pending state is mirrored into a lock on
    // LockFd(). Per the comment at TakesExclusiveLockFast, that lock is how a pending deletion is
    // marked.
    m_deletePending = pending;
    SetDeletePendingLock(LockFd(), pending);
}

bool FileObject::PathStillNamesFile() const {
    // False once the path has been renamed away or now names a different file than the open
    // descriptor.
    return PathNamesOpenFile(m_hostPath, m_fd.Get());
}

// Sets ERROR_INVALID_HANDLE for unknown handles and handles of other kinds, so callers just return
// FALSE.
std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
    std::shared_ptr<FileObject> file = LookupHandleAs<FileObject>(handle);
    if (file == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

} // namespace krd

namespace {

using krd::FailWith;
using krd::FailWithErrno;

// Maps the Windows access rights to the three share bits. GENERIC_ALL gives all three, and
// FILE_APPEND_DATA alone counts as write access.
unsigned AccessFromDesired(DWORD desired) {
    unsigned access = 0;
    if ((desired & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0)
        access |= krd::kShareRead;
    if ((desired & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0)
        access |= krd::kShareWrite;
    if ((desired & (DELETE | GENERIC_ALL)) != 0)
        access |= krd::kShareDelete;
    return access;
}

int OpenFlags(unsigned access) {
    const bool read = (access & krd::kShareRead) != 0;
    const bool write = (access & krd::kShareWrite) != 0;
    // Neither read nor write, as for a DELETE-only open, still opens the file read-only.
    // O_NONBLOCK keeps an open of a FIFO from hanging; AcceptOpenedFile clears it again.
    const int mode = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    return mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

struct OpenedFile {
    krd::UniqueFd fd;
    bool created = false;
};

// Opens the descriptor for the disposition; the last error is set when it fails.
OpenedFile OpenForDisposition(const std::string& path, unsigned access, bool appendOnly,
                              DWORD disposition, mode_t createMode) {
    OpenedFile opened;
    const int flags = OpenFlags(access) | (appendOnly ? O_APPEND : 0);
    const bool mayCreate =
        disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // O_EXCL tells whether this open made the file. That knowledge drives ERROR_ALREADY_EXISTS,
    // truncation, the read-only check and ForgetCreated.
    if (mayCreate) {
        opened.fd.Reset(::open(path.c_str(), flags | O_CREAT | O_EXCL, createMode));
        if (opened.fd) {
            opened.created = true;
            return opened;
        }
        // EEXIST under CREATE_ALWAYS or OPEN_ALWAYS falls through to opening the existing file.
        // Under CREATE_NEW it is ERROR_FILE_EXISTS. ENOENT while creating means a missing folder.
        if (errno != EEXIST || disposition == CREATE_NEW) {
            if (errno == EEXIST)
                FailWith(ERROR_FILE_EXISTS);
            else if (errno == ENOENT)
                FailWith(ERROR_PATH_NOT_FOUND);
            else
                FailWithErrno(errno);
            return opened;
        }
    }
    // Opens without O_CREAT, so a file that vanished between the two opens is reported missing,
    // not created.
    opened.fd.Reset(::open(path.c_str(), flags));
    if (!opened.fd) {
        if (errno == ENOENT)
            FailWith(krd::MissingPathError(path));
        else
            FailWithErrno(errno);
    }
    return opened;
}

/// Removes the file the open created (when the path still names it) and closes it.
void ForgetCreated(OpenedFile& opened, const std::string& path) {
    // Only a file this open created is removed, and only while the path still names it. Files that
    // already existed are never touched here.
    if (opened.created && krd::PathNamesOpenFile(path, opened.fd.Get()))
        ::unlink(path.c_str());
    opened.fd.Reset();
}

// Checks what only the open descriptor can tell; the last error is set when it fails.
bool AcceptOpenedFile(int fd, unsigned access, bool created) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return FailWithErrno(errno);
    if (S_ISDIR(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    // The read-only attribute refuses a write open, except for the open that just created the
    // file. A file created with FILE_ATTRIBUTE_READONLY is mode 0444, yet its creator may write.
    if (!created && (access & krd::kShareWrite) != 0 && krd::HasReadOnlyAttribute(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    // Reads and writes wait for the data like on Windows; the open itself must not wait. On a
    // regular file the flag changes nothing, so it is left alone there.
    if (!S_ISREG(info.st_mode))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool OpensExistingOnly(DWORD disposition) {
    return disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
}

// An open for writing that shares nothing (the trace files open so for every line) holds one
// write lock on its own descriptor instead of a lock per access on a second one. Opens that
// may delete keep the general form, because a pending deletion is marked with a shared lock.
bool TakesExclusiveLockFast(unsigned access, DWORD shareMode, DWORD flagsAndAttributes) {
    // shareMode & 7 keeps just the FILE_SHARE_READ, FILE_SHARE_WRITE and FILE_SHARE_DELETE bits.
    return (access & krd::kShareWrite) != 0 && (access & krd::kShareDelete) == 0 &&
           (shareMode & 7u) == 0 && (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) == 0;
}

bool WaitsForTruncation(DWORD disposition, bool created) {
    // CREATE_ALWAYS empties only a file that already existed; a file just created is empty anyway.
    return disposition == TRUNCATE_EXISTING || (disposition == CREATE_ALWAYS && !created);
}

} // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES /*security*/, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
    // Dispositions run from CREATE_NEW (1) to TRUNCATE_EXISTING (5); anything outside is refused.
    if (fileName == nullptr || creationDisposition < CREATE_NEW ||
        creationDisposition > TRUNCATE_EXISTING) {
        FailWith(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const unsigned access = AccessFromDesired(desiredAccess);
    // Truncating needs write access, even though truncation itself would work by path.
    if (creationDisposition == TRUNCATE_EXISTING && (access & krd::kShareWrite) == 0) {
        FailWith(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (krd::HasInvalidNameCharacters(fileName)) {
        FailWith(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    // 0444 or 0666 is the mode given to open; the process umask still applies to it.
    const mode_t createMode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    // A handle that may only append writes every byte at the end of the file, wherever its
    // position stands, as the system itself does for such opens.
    const bool appendOnly = (desiredAccess & FILE_APPEND_DATA) != 0 &&
                            (desiredAccess & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL)) == 0;
    std::string path;
    OpenedFile opened;
    if (OpensExistingOnly(creationDisposition)) {
        // The exact spelling usually exists: try it before the case-insensitive search.
        path = krd::HostPath(fileName);
        opened = OpenForDisposition(path, access, appendOnly, creationDisposition, createMode);
    }
    // Dispositions that may create always use the case-insensitive resolution. A failed exact try
    // has its error replaced by this second attempt.
    if (!opened.fd) {
        path = krd::ResolvedHostPath(fileName);
        if (path.empty()) {
            FailWith(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        opened = OpenForDisposition(path, access, appendOnly, creationDisposition, createMode);
    }
    if (!opened.fd)
        return INVALID_HANDLE_VALUE;
    // A rejected open undoes a file it just created.
    if (!AcceptOpenedFile(opened.fd.Get(), access, opened.created)) {
        ForgetCreated(opened, path);
        return INVALID_HANDLE_VALUE;
    }
    krd::UniqueFd separateLockFd;
    krd::ShareResult share = krd::ShareResult::granted;
    // The fast path takes one exclusive lock on the file's own descriptor. If it does not apply,
    // or the lock is not granted, the per-access share locks are taken.
    if (!TakesExclusiveLockFast(access, shareMode, flagsAndAttributes) ||
        !krd::AcquireExclusiveShareLock(opened.fd.Get())) {
        // A write-only descriptor gets a second, read-only descriptor to carry the share locks. If
        // the file cannot be opened for reading, the open is granted without keeping its share
        // mode.
        if ((access & krd::kShareRead) == 0 && (access & krd::kShareWrite) != 0)
            separateLockFd.Reset(
                ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        const int lockFd = separateLockFd ? separateLockFd.Get() : opened.fd.Get();
        share =
            (access & krd::kShareRead) == 0 && !separateLockFd && (access & krd::kShareWrite) != 0
                ? krd::ShareResult::granted // an unreadable file: its share mode cannot be kept
                : krd::AcquireShareLocks(lockFd, access, shareMode & 7u);
    }
    // A conflict with another open's share mode is a sharing violation; any other lock failure is
    // access denied.
    if (share != krd::ShareResult::granted) {
        FailWith(share == krd::ShareResult::violation ? ERROR_SHARING_VIOLATION
                                                      : ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Truncation comes only after the share locks are granted, so an open refused by another
    // handle's share mode leaves the file's contents alone. Without write access, the file is
    // truncated by path.
    if (WaitsForTruncation(creationDisposition, opened.created)) {
        const int result = (access & krd::kShareWrite) != 0 ? ::ftruncate(opened.fd.Get(), 0)
                                                            : ::truncate(path.c_str(), 0);
        if (result != 0) {
            FailWithErrno(errno);
            return INVALID_HANDLE_VALUE;
        }
    }
    auto file = std::make_shared<krd::FileObject>(std::move(opened.fd), std::move(separateLockFd),
                                                  access, path);
    // The delete-on-close mark is set only after the object exists, so the mark lock goes on its
    // lock descriptor.
    if ((flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0)
        file->SetDeletePending(true);
    // CREATE_ALWAYS and OPEN_ALWAYS that found an existing file succeed with ERROR_ALREADY_EXISTS
    // as the last error.
    const bool existed = !opened.created && (creationDisposition == CREATE_ALWAYS ||
                                             creationDisposition == OPEN_ALWAYS);
    HANDLE handle = krd::InsertHandle(std::move(file));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

namespace {

// Retries on EINTR and continues after short reads. End of file stops with true and done < count.
// Another error gives false, with done holding the bytes read so far. With an offset, pread reads
// at offset + done.
bool ReadFully(int fd, char* buffer, size_t count, const off_t* offset, size_t& done) {
    done = 0;
    while (done < count) {
        const ssize_t n = offset != nullptr
                              ? ::pread(fd, buffer + done, count - done, *offset + off_t(done))
                              : ::read(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Like ReadFully, but a write that returns 0 also stops with false. WriteFile maps an errno of 0
// from that case to ENOSPC.
bool WriteFully(int fd, const char* buffer, size_t count, const off_t* offset, size_t& done) {
    done = 0;
    while (done < count) {
        const ssize_t n = offset != nullptr
                              ? ::pwrite(fd, buffer + done, count - done, *offset + off_t(done))
                              : ::write(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Joins the two halves: OffsetHigh 1 and Offset 0x10 give 0x100000010.
off_t OverlappedOffset(const OVERLAPPED* overlapped) {
    return static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) |
                              overlapped->Offset);
}

} // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    // Zeroed first, so every failure reports 0 bytes.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if (buffer == nullptr && bytesToRead > 0)
        return FailWith(ERROR_INVALID_PARAMETER);
    if ((object->Access() & krd::kShareRead) == 0)
        return FailWith(ERROR_ACCESS_DENIED);
    // With an OVERLAPPED, the read happens at its offset. Afterwards the position is moved just
    // past the bytes read, so later plain reads continue from there.
    const off_t offset = overlapped != nullptr ? OverlappedOffset(overlapped) : 0;
    size_t done = 0;
    const bool ok = ReadFully(object->Fd(), static_cast<char*>(buffer), bytesToRead,
                              overlapped != nullptr ? &offset : nullptr, done);
    // errno is saved before the lseek below can overwrite it.
    const int error = errno;
    if (bytesRead != nullptr)
        *bytesRead = static_cast<DWORD>(done);
    if (overlapped != nullptr)
        ::lseek(object->Fd(), offset + off_t(done), SEEK_SET);
    if (!ok)
        return FailWithErrno(error);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if (buffer == nullptr && bytesToWrite > 0)
        return FailWith(ERROR_INVALID_PARAMETER);
    if ((object->Access() & krd::kShareWrite) == 0)
        return FailWith(ERROR_ACCESS_DENIED);
    // The offset and the position handling are the same as in ReadFile; see there.
    const off_t offset = overlapped != nullptr ? OverlappedOffset(overlapped) : 0;
    size_t done = 0;
    const bool ok = WriteFully(object->Fd(), static_cast<const char*>(buffer), bytesToWrite,
                               overlapped != nullptr ? &offset : nullptr, done);
    const int error = errno;
    if (bytesWritten != nullptr)
        *bytesWritten = static_cast<DWORD>(done);
    if (overlapped != nullptr)
        ::lseek(object->Fd(), offset + off_t(done), SEEK_SET);
    // An errno of 0 here comes from a write that returned 0 bytes; it is reported as a full disk.
    if (!ok)
        return FailWithErrno(error == 0 ? ENOSPC : error);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace {

bool MoveMethodToWhence(DWORD moveMethod, int& whence) {
    switch (moveMethod) {
    case FILE_BEGIN:
        whence = SEEK_SET;
        return true;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        return true;
    case FILE_END:
        whence = SEEK_END;
        return true;
    default:
        return false;
    }
}

// The new position, or -1 with the last error set; a position before the start is refused
// with ERROR_NEGATIVE_SEEK and leaves the position as it was.
LONGLONG MovePosition(HANDLE file, LONGLONG distance, DWORD moveMethod) {
    // A handle that is not a file gives -1 with ERROR_INVALID_HANDLE already set by LookupFile.
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return -1;
    int whence = SEEK_SET;
    if (!MoveMethodToWhence(moveMethod, whence)) {
        FailWith(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // For a move to the end, one lseek gives the new position directly.
    if (whence == SEEK_END && distance == 0) {
        // Straight to the end, the common case (appending): one call.
        const off_t end = ::lseek(object->Fd(), 0, SEEK_END);
        if (end < 0)
            FailWithErrno(errno);
        return end;
    }
    LONGLONG base = 0;
    if (whence == SEEK_CUR)
        base = ::lseek(object->Fd(), 0, SEEK_CUR);
    else if (whence == SEEK_END) {
        struct stat info {};
        // The end position is the file's size from fstat. A failed lseek or fstat leaves base at
        // -1 with errno set.
        base = ::fstat(object->Fd(), &info) == 0 ? info.st_size : -1;
    }
    if (base < 0) {
        FailWithErrno(errno);
        return -1;
    }
    LONGLONG target = 0;
    // Checked before anything moves, so the position stays. For example, position 10 with
    // FILE_CURRENT and -20 gives -10 and ERROR_NEGATIVE_SEEK.
    if (__builtin_add_overflow(base, distance, &target) || target < 0) {
        FailWith(ERROR_NEGATIVE_SEEK);
        return -1;
    }
    const off_t result = ::lseek(object->Fd(), static_cast<off_t>(target), SEEK_SET);
    if (result < 0) {
        FailWithErrno(errno);
        return -1;
    }
    return result;
}

} // namespace

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    // With a high part, the two halves form one signed 64-bit distance: high 0xFFFFFFFF and low
    // 0xFFFFFFF6 give -10. Without one, distance is sign-extended.
    const LONGLONG wide =
        distanceHigh != nullptr
            ? static_cast<LONGLONG>(
                  (static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                  static_cast<DWORD>(distance))
            : static_cast<LONGLONG>(distance);
    if (distanceHigh == nullptr) {
        // Without a high part the result must fit into 32 bits; check before moving.
        const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
        if (object == nullptr)
            return INVALID_SET_FILE_POINTER;
        // Remembered so a position too large to return can be undone.
        const off_t before = ::lseek(object->Fd(), 0, SEEK_CUR);
        const LONGLONG result = MovePosition(file, wide, moveMethod);
        if (result < 0)
            return INVALID_SET_FILE_POINTER;
        // 0xFFFFFFFF is INVALID_SET_FILE_POINTER, so 0xFFFFFFFE is the largest position this form
        // can return. Larger moves are rolled back and refused.
        if (result > 0xFFFFFFFELL) {
            ::lseek(object->Fd(), before, SEEK_SET);
            FailWith(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(result);
    }
    const LONGLONG result = MovePosition(file, wide, moveMethod);
    if (result < 0)
        return INVALID_SET_FILE_POINTER;
    *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(result) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD moveMethod) {
    const LONGLONG result = MovePosition(file, distance.QuadPart, moveMethod);
    if (result < 0)
        return FALSE;
    if (newPosition != nullptr)
        newPosition->QuadPart = result;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if (size == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    struct stat info {};
    if (::fstat(object->Fd(), &info) != 0)
        return FailWithErrno(errno);
    size->QuadPart = info.st_size;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// A size of 0x100000005 returns 5 with *sizeHigh set to 1. On failure, GetFileSizeEx has already
// set the last error.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size))
        return INVALID_FILE_SIZE;
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(static_cast<std::uint64_t>(size.QuadPart) >> 32);
    return static_cast<DWORD>(size.QuadPart);
}

BOOL SetEndOfFile(HANDLE file) {
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if ((object->Access() & krd::kShareWrite) == 0)
        return FailWith(ERROR_ACCESS_DENIED);
    const off_t position = ::lseek(object->Fd(), 0, SEEK_CUR);
    // Cuts the file at the current position, or extends it with zeros when the position lies
    // beyond the end.
    if (position < 0 || ::ftruncate(object->Fd(), position) != 0)
        return FailWithErrno(errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if ((object->Access() & krd::kShareWrite) == 0)
        return FailWith(ERROR_ACCESS_DENIED);
    // EINVAL means the descriptor cannot be synced, as for a pipe; it is treated as success.
    if (::fsync(object->Fd()) != 0 && errno != EINVAL)
        return FailWithErrno(errno);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace {

BOOL SetDisposition(krd::FileObject& file, const FILE_DISPOSITION_INFO& info) {
    // Clearing the mark always succeeds. Setting it is refused for a read-only file and for a file
    // whose path now names something else.
    if (!info.DeleteFile) {
        file.SetDeletePending(false);
        return TRUE;
    }
    struct stat status {};
    if (::fstat(file.Fd(), &status) != 0)
        return FailWithErrno(errno);
    if (krd::HasReadOnlyAttribute(status.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    if (!file.PathStillNamesFile())
        return FailWith(ERROR_FILE_NOT_FOUND);
    file.SetDeletePending(true);
    return TRUE;
}

BOOL RenameOpenFile(krd::FileObject& file, const FILE_RENAME_INFO& info, DWORD bufferSize) {
    // FileNameLength counts bytes of UTF-16. It must be even, non-zero and fit after the header
    // inside bufferSize. A RootDirectory is refused.
    const DWORD header = offsetof(FILE_RENAME_INFO, FileName);
    if (bufferSize < header || info.FileNameLength > bufferSize - header ||
        info.FileNameLength % 2 != 0 || info.FileNameLength == 0 || info.RootDirectory != nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string utf8;
    krd::utf16::ToUtf8(std::u16string_view(info.FileName, info.FileNameLength / 2), utf8);
    if (krd::HasInvalidNameCharacters(utf8))
        return FailWith(ERROR_INVALID_NAME);
    std::string target;
    // A bare name renames the file within its own folder. Anything with a separator or colon is
    // taken as a full path.
    if (utf8.find_first_of("\\/:") == std::string::npos) {
        const std::string folder = krd::HostParentFolder(file.HostPath());
        target = (folder == "/" ? "" : folder) + "/" + utf8;
    } else {
        target = krd::HostPathFromUtf8(utf8);
    }
    if (target.empty())
        return FailWith(ERROR_PATH_NOT_FOUND);
    // The file must still be at its recorded path, or the rename would move whatever replaced it.
    if (!file.PathStillNamesFile())
        return FailWith(ERROR_FILE_NOT_FOUND);
    target = krd::ResolveRenameTarget(file.HostPath(), target);
    // A FALSE from RenameHostEntry is passed on without setting another error here.
    if (!krd::RenameHostEntry(file.HostPath(), target, info.ReplaceIfExists != 0))
        return FALSE;
    // Later deletions, renames and PathStillNamesFile checks use the new path.
    file.SetHostPath(target);
    return TRUE;
}

} // namespace

BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID info,
                                DWORD bufferSize) {
    const std::shared_ptr<krd::FileObject> object = krd::LookupFile(file);
    if (object == nullptr)
        return FALSE;
    if (info == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    switch (infoClass) {
    case FileDispositionInfo:
        if (bufferSize < sizeof(FILE_DISPOSITION_INFO))
            return FailWith(ERROR_INVALID_PARAMETER);
        // Deleting and renaming both need the DELETE access right from CreateFileA.
        if ((object->Access() & krd::kShareDelete) == 0)
            return FailWith(ERROR_ACCESS_DENIED);
        return SetDisposition(*object, *static_cast<const FILE_DISPOSITION_INFO*>(info));
    case FileRenameInfo:
        if ((object->Access() & krd::kShareDelete) == 0)
            return FailWith(ERROR_ACCESS_DENIED);
        // RenameOpenFile checks the buffer size itself, since the name's length lives inside the
        // structure.
        return RenameOpenFile(*object, *static_cast<const FILE_RENAME_INFO*>(info), bufferSize);
    default:
        return FailWith(ERROR_INVALID_PARAMETER);
    }
}
