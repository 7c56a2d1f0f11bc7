// RegistrySnapshotFile.h: the start snapshot's file beside the store, and the lock that orders
// its renewal against the programs that change the store.
#pragma once

#include "RegistrySnapshot.h"

#include <chrono>
#include <optional>
#include <string>

namespace krd::registry {

/// The file "<store>-start" holds the snapshot; "<store>-startlock" is only ever locked. The
/// rules that keep the snapshot right:
/// - a writer of the store holds the lock across its whole transaction and removes the
///   snapshot, before it commits, when its change touches a key the snapshot watches;
/// - a snapshot is only written under the lock, from one read transaction made while holding
///   it, so no change can slip in between the read and the file;
/// - readers take no lock: the file is replaced whole by a rename and removed whole.
class RegistrySnapshotFile {
public:
    explicit RegistrySnapshotFile(std::string storePath);
    ~RegistrySnapshotFile();
    RegistrySnapshotFile(const RegistrySnapshotFile&) = delete;
    RegistrySnapshotFile& operator=(const RegistrySnapshotFile&) = delete;

    /// The snapshot made from the store file as it is now; nothing when there is none, when it
    /// is damaged, or when it was made from a store file that has since been replaced.
    std::optional<RegistrySnapshot> Read() const;
    /// Replaces the file with the snapshot of the store as it is now (the lock held).
    bool Write(const RegistrySnapshot& snapshot) const;
    /// Removes the file (the lock held, or the lock unusable).
    void Remove();

    enum class LockResult {
        Taken,
        HeldElsewhere, ///< another program held it beyond the deadline
        Unusable,      ///< the lock file cannot be opened or locked on this file system
    };
    /// Takes the lock, waiting for other programs until the deadline.
    LockResult Lock(std::chrono::steady_clock::time_point deadline);
    /// Takes the lock only when it is free.
    bool TryLock();
    void Unlock();

    /// Reads which keys the snapshot on disk watches, whatever store it was made from, as a
    /// writer checks its changes against it (the lock held); read again only when the file
    /// changed. A damaged file is removed here.
    void ReadWatched();
    /// Removes the snapshot when setting or deleting a value of the key, or deleting the key,
    /// makes one of its answers wrong (the lock held, after ReadWatched).
    void RemoveIfWatched(KeyId key);
    /// Removes the snapshot when a new direct subkey of the key makes one of its answers wrong.
    void RemoveIfWatchesChildrenOf(KeyId key);

private:
    bool OpenLock();

    std::string m_storePath;
    std::string m_path;
    std::string m_lockPath;
    int m_lockFd = -1;
    unsigned m_lockOpenedIn = 0; ///< fork generation of the process that opened the lock file
    /// Tells one version of the file from another: a rename brings a new inode, a rewrite in
    /// place a new change time or size.
    struct FileStamp {
        std::uint64_t inode = 0;
        std::int64_t changed = 0;
        std::int64_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // What ReadWatched() read last, and from which version of the file; nothing when the file
    // is gone.
    std::optional<RegistrySnapshot> m_watched;
    FileStamp m_watchedStamp;
};

} // namespace krd::registry
