// FileObject.h: the object behind a file handle: descriptors, access, share locks, its path.
#pragma once

#include "KernelHandles.h"

#include <krd/platform/system/detail/UniqueFd.h>

#include <memory>
#include <string>

namespace krd {

/// An open file. The descriptor holds the share locks itself when it is open for reading;
/// a write-only open keeps a second, read-only descriptor for them.
class FileObject : public KernelObject {
public:
    /// Takes over the descriptor and, for a write-only open, the one that holds the locks.
    FileObject(UniqueFd fd, UniqueFd separateLockFd, unsigned access, std::string hostPath);
    ~FileObject() override;

    int Fd() const { return m_fd.Get(); }
    int LockFd() const { return m_lockFd ? m_lockFd.Get() : m_fd.Get(); }
    /// The kShareRead/kShareWrite/kShareDelete bits of what the handle may do.
    unsigned Access() const { return m_access; }
    /// The Linux path the file had when opened or last renamed through the handle.
    const std::string& HostPath() const { return m_hostPath; }
    void SetHostPath(std::string path) { m_hostPath = std::move(path); }
    bool DeletePending() const { return m_deletePending; }
    void SetDeletePending(bool pending);
    /// True when the path still names this open file (not a file that replaced it).
    bool PathStillNamesFile() const;

private:
    UniqueFd m_fd;
    UniqueFd m_lockFd; // closed before m_fd
    unsigned m_access;
    std::string m_hostPath;
    bool m_deletePending = false;
};

/// The file object of a handle; null with ERROR_INVALID_HANDLE when it names no file.
std::shared_ptr<FileObject> LookupFile(HANDLE handle);

} // namespace krd
