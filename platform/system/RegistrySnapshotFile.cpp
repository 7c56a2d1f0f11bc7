// RegistrySnapshotFile.cpp: the start snapshot's file beside the store, and its lock.
#include "RegistrySnapshotFile.h"

#include "ForkGeneration.h"
#include <krd/platform/system/detail/SiblingFile.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace krd::registry {

namespace {

// A snapshot holds a few keys and values; anything much larger is not one of ours.
constexpr off_t kLargestSnapshot = 1 << 20;

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestSnapshot) {
        std::string content(static_cast<std::size_t>(info.st_size), '\0');
        const ssize_t got = ::read(fd, content.data(), content.size());
        if (got == static_cast<ssize_t>(content.size()))
            bytes = std::move(content);
    }
    ::close(fd);
    return bytes;
}

std::optional<StoreFileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StoreFileIdentity{static_cast<std::uint64_t>(info.st_dev),
                             static_cast<std::uint64_t>(info.st_ino)};
}

// An open-file-description lock on the whole lock file: it belongs to this process's
// descriptor (not to the process, as a classic record lock would), is released when the
// process ends in any way, and does not touch the locks SQLite keeps on the store itself.
bool SetLock(int fd, short type, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

RegistrySnapshotFile::RegistrySnapshotFile(std::string storePath)
    : m_storePath(std::move(storePath)), m_path(m_storePath + "-start"),
      m_lockPath(m_storePath + "-startlock") {}

RegistrySnapshotFile::~RegistrySnapshotFile() {
    if (m_lockFd >= 0 && m_lockOpenedIn == ForkGeneration())
        ::close(m_lockFd);
}

std::optional<RegistrySnapshot> RegistrySnapshotFile::Read() const {
    const std::optional<std::string> bytes = ReadWholeFile(m_path);
    if (!bytes)
        return std::nullopt;
    const std::optional<StoreFileIdentity> store = IdentityOf(m_storePath);
    if (!store)
        return std::nullopt;
    return RegistrySnapshot::Parse(*bytes, &*store);
}

bool RegistrySnapshotFile::Write(const RegistrySnapshot& snapshot) const {
    const std::optional<StoreFileIdentity> store = IdentityOf(m_storePath);
    if (!store)
        return false;
    const std::string bytes = snapshot.Serialize(*store);
    std::string temporary;
    const int fd = CreateSiblingFile(m_path, temporary);
    if (fd < 0)
        return false;
    // The snapshot holds registry values: as private as the store.
    bool written = ::fchmod(fd, 0600) == 0 && WriteAllBytes(fd, bytes);
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), m_path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

void RegistrySnapshotFile::Remove() {
    ::unlink(m_path.c_str());
    m_watched.reset();
}

bool RegistrySnapshotFile::OpenLock() {
    if (m_lockFd >= 0 && m_lockOpenedIn == ForkGeneration())
        return true;
    // A forked child must not share its parent's lock: it opens the file anew.
    m_lockFd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_lockOpenedIn = ForkGeneration();
    return m_lockFd >= 0;
}

RegistrySnapshotFile::LockResult
RegistrySnapshotFile::Lock(std::chrono::steady_clock::time_point deadline) {
    if (!OpenLock())
        return LockResult::Unusable;
    // Polled rather than waited for, so that a program stopped while holding the lock makes the
    // others give up at the deadline instead of hanging.
    constexpr auto kLongestPause = std::chrono::microseconds(2000);
    for (auto pause = std::chrono::microseconds(20);; pause = std::min(pause * 2, kLongestPause)) {
        if (SetLock(m_lockFd, F_WRLCK, false))
            return LockResult::Taken;
        if (errno != EAGAIN && errno != EACCES)
            return LockResult::Unusable;
        if (std::chrono::steady_clock::now() >= deadline)
            return LockResult::HeldElsewhere;
        std::this_thread::sleep_for(pause);
    }
}

bool RegistrySnapshotFile::TryLock() {
    return OpenLock() && SetLock(m_lockFd, F_WRLCK, false);
}

void RegistrySnapshotFile::Unlock() {
    if (m_lockFd >= 0 && m_lockOpenedIn == ForkGeneration())
        SetLock(m_lockFd, F_UNLCK, false);
}

void RegistrySnapshotFile::ReadWatched() {
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) {
        m_watched.reset();
        return;
    }
    const FileStamp stamp{static_cast<std::uint64_t>(info.st_ino),
                          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                              info.st_ctim.tv_nsec,
                          static_cast<std::int64_t>(info.st_size)};
    if (m_watched && m_watchedStamp == stamp)
        return;
    const std::optional<std::string> bytes = ReadWholeFile(m_path);
    m_watched = bytes ? RegistrySnapshot::Parse(*bytes, nullptr) : std::nullopt;
    m_watchedStamp = stamp;
    // Readers ignore a damaged file; removing it lets the next start write a whole one.
    if (!m_watched)
        Remove();
}

void RegistrySnapshotFile::RemoveIfWatched(KeyId key) {
    if (m_watched && m_watched->Watches(key))
        Remove();
}

void RegistrySnapshotFile::RemoveIfWatchesChildrenOf(KeyId key) {
    if (m_watched && m_watched->WatchesChildrenOf(key))
        Remove();
}

} // namespace krd::registry
