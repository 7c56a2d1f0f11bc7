// HelperProcess.h: a helper program of the tests running as a process of its own.
#pragma once

#include <krd/krd.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace krd::test {

/// Starts a helper program (the command's first element) with its arguments, optionally under
/// another user id, and reads its standard output; the process is killed when the object goes.
class HelperProcess {
public:
    explicit HelperProcess(const std::vector<std::string>& command,
                           uid_t user = static_cast<uid_t>(-1));
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    /// The next line of output (without the line end), or "" after `timeoutMs` or at the end.
    std::string ReadLine(int timeoutMs = 10000);
    /// Waits for "ready <handle>" and returns the handle (null on failure).
    HWND WaitReady();
    void Signal(int signal) const;
    /// Waits for the process to end by itself: its exit status, or -1 when it still runs after
    /// `timeoutMs` or did not exit normally.
    int WaitExit(int timeoutMs = 10000);
    /// Kills the process and waits for it.
    void Kill();
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
};

} // namespace krd::test
