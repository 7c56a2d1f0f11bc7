// IniFileWriter.cpp: changing an INI file atomically under a lock that all processes share.
#include "IniFileWriter.h"

#include "HostFiles.h"
#include "IniFileCache.h"
#include "IniTemporaryFiles.h"
#include "PosixError.h"
#include <krd/platform/system/detail/SiblingFile.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::ini {
namespace {

DWORD ErrorOfPath(int error, const std::string& path) {
    return error == ENOENT ? MissingPathError(path) : Win32ErrorFromErrno(error);
}

// A symbolic link where the lock file belongs was put there by someone else: following it
// would let them choose which file every writer creates and locks. The lock is opened without
// following links, and the write is refused with the error that says why.
DWORD LockOpenError(int error, const std::string& lockPath) {
    struct stat info {};
    if (error == ELOOP && ::lstat(lockPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return ERROR_STOPPED_ON_SYMLINK;
    return ErrorOfPath(error, lockPath);
}

// The lock is the flock of a small file beside the INI file. It is never removed: removing
// it would let two writers lock two different files of the same name.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::string& iniPath) {
        const std::string lockPath = iniPath + ".lock";
        m_fd.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!m_fd) {
            m_error = LockOpenError(errno, lockPath);
            return;
        }
        while (::flock(m_fd.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = Win32ErrorFromErrno(errno);
                m_fd.Reset();
                return;
            }
        }
    }

    bool Held() const { return m_fd.IsValid(); }
    DWORD Error() const { return m_error; }

private:
    UniqueFd m_fd; // closing it releases the lock
    DWORD m_error = ERROR_SUCCESS;
};

std::string FollowLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string target = real;
    std::free(real);
    return target;
}

// Writes the bytes to a new file beside the target and renames it over the target. The new
// file gets the old one's permissions and owner, so a rewrite changes nothing but the text.
bool ReplaceFile(const std::string& path, const std::string& bytes, const struct stat* old,
                 DWORD& error) {
    std::string temporary;
    UniqueFd fd;
    for (int attempt = 0; !fd && attempt < 100; ++attempt) {
        temporary = TemporaryFileName(path);
        fd.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        old != nullptr ? (old->st_mode & 07777) : 0666));
        if (!fd && errno != EEXIST)
            break;
    }
    if (!fd) {
        error = Win32ErrorFromErrno(errno);
        return false;
    }
    if (old != nullptr) {
        (void)::fchmod(fd.Get(), old->st_mode & 07777);
        (void)::fchown(fd.Get(), old->st_uid, old->st_gid);
    }
    bool ok = WriteAllBytes(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    const int writeError = errno;
    ok = fd.Close() && ok;
    // The new file's bytes are on disk before its name replaces the old one, so a crash
    // leaves the old file or the new one, never a torn one. The folder is not synced: that
    // would only make the rename itself durable and doubles the cost of every write.
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    error = Win32ErrorFromErrno(ok ? errno : writeError);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

bool UpdateIniFile(const std::string& hostPath, const std::function<bool(IniDocument&)>& edit,
                   DWORD& error) {
    const std::string path = FollowLink(hostPath);
    ExclusiveLock lock(path);
    if (!lock.Held()) {
        error = lock.Error();
        return false;
    }
    RemoveStaleTemporaryFiles(path);
    std::string bytes;
    bool existed = false;
    if (!ReadIniBytes(path, bytes, existed, error))
        return false;
    struct stat old {};
    if (existed && ::stat(path.c_str(), &old) != 0) {
        error = Win32ErrorFromErrno(errno);
        return false;
    }
    if (existed && HasReadOnlyAttribute(old.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    IniDocument document = IniDocument::Parse(bytes, IniDocument::Use::Editing);
    if (!edit(document))
        return true;
    return ReplaceFile(path, document.Serialize(), existed ? &old : nullptr, error);
}

} // namespace krd::ini
