// ProcessObject.h: a started child process as a kernel object: waiting for its end and
// reading its exit code, the 32-bit one a program of ours reports through its exit-code pipe.
#pragma once

#include <krd/platform/system/detail/UniqueFd.h>

#include "WaitableObject.h"

#include <memory>
#include <mutex>
#include <sys/types.h>

namespace krd {

/// The environment variable that names the descriptor on which a child started by
/// CreateProcessA writes its 32-bit exit code (four bytes, little-endian) before it ends.
inline constexpr const char* kExitCodeFdVariable = "KRD_EXIT_CODE_FD";
/// The descriptor number the child finds that pipe on.
inline constexpr int kExitCodeFd = 3;

/// What the process handle and the thread handle of one child share.
class ChildProcess {
public:
    ChildProcess(pid_t pid, UniqueFd pidFd, UniqueFd exitCodePipe);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    /// WAIT_OBJECT_0 once the child ended, WAIT_TIMEOUT when the time ran out first.
    DWORD Wait(DWORD milliseconds);
    /// STILL_ACTIVE while it runs, else its exit code.
    DWORD ExitCode();
    /// Kills the child; false when it had ended already.
    bool Terminate(DWORD exitCode);

private:
    /// Reaps the child when it ended (lock held); true when it has ended.
    bool ReapLocked(bool block);
    DWORD CodeFromStatus(int status);

    pid_t m_pid;
    UniqueFd m_pidFd;
    UniqueFd m_exitCodePipe;
    std::mutex m_lock;
    bool m_ended = false;
    DWORD m_exitCode = 0;
};

/// The process handle's object (and, through the same child, its thread handle's).
class ProcessObject final : public WaitableObject {
public:
    ProcessObject(std::shared_ptr<ChildProcess> child, bool isThread)
        : m_child(std::move(child)), m_isThread(isThread) {}
    DWORD Wait(DWORD milliseconds) override { return m_child->Wait(milliseconds); }
    ChildProcess& Child() { return *m_child; }
    bool IsThread() const { return m_isThread; }

private:
    std::shared_ptr<ChildProcess> m_child;
    bool m_isThread;
};

} // namespace krd
