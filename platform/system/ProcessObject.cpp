// ProcessObject.cpp: waiting for a child process and working out its exit code.
#include "ProcessObject.h"

#include <krd/platform/system/Processes.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace krd {
namespace {

/// The exit code Windows gives a program that ended the way the signal ends it.
DWORD CodeForSignal(int signal) {
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return 0xC0000005u;
    case SIGILL:
        return 0xC000001Du;
    case SIGFPE:
        return 0xC0000094u;
    case SIGTRAP:
        return 0x80000003u;
    case SIGABRT:
        return 3;
    default:
        return 1;
    }
}

} // namespace

ChildProcess::ChildProcess(pid_t pid, UniqueFd pidFd, UniqueFd exitCodePipe)
    : m_pid(pid), m_pidFd(std::move(pidFd)), m_exitCodePipe(std::move(exitCodePipe)) {}

ChildProcess::~ChildProcess() {
    std::lock_guard lock(m_lock);
    if (ReapLocked(false))
        return;
    // Closing the handles leaves the program running, as on Windows; someone must still
    // collect it when it ends, so that it does not stay behind as a zombie.
    std::thread([pid = m_pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

DWORD ChildProcess::CodeFromStatus(int status) {
    if (WIFSIGNALED(status))
        return CodeForSignal(WTERMSIG(status));
    const auto status8 = static_cast<DWORD>(WEXITSTATUS(status));
    // The last four bytes written are the code; they count only when they agree with the 8
    // bits the system kept, so that a stray write can never invent a result.
    std::string written;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(m_exitCodePipe.Get(), buffer, sizeof buffer)) > 0)
        written.append(buffer, static_cast<size_t>(n));
    if (written.size() >= 4) {
        DWORD code = 0;
        std::memcpy(&code, written.data() + written.size() - 4, 4);
        if ((code & 0xFFu) == status8)
            return code;
    }
    return status8;
}

bool ChildProcess::ReapLocked(bool block) {
    if (m_ended)
        return true;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    m_ended = true;
    // ECHILD: someone else collected it; its code is lost, and 0 is what is left to say.
    m_exitCode = result == m_pid ? CodeFromStatus(status) : 0;
    m_exitCodePipe.Reset();
    return true;
}

DWORD ChildProcess::Wait(DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (ReapLocked(false))
                return WAIT_OBJECT_0;
        }
        int timeout = -1;
        if (milliseconds != INFINITE) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return WAIT_TIMEOUT;
            timeout = static_cast<int>(left.count());
        }
        if (m_pidFd) {
            pollfd watch{m_pidFd.Get(), POLLIN, 0};
            ::poll(&watch, 1, timeout);
        } else {
            // Without a process descriptor the end is looked for every few milliseconds.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(timeout < 0 ? 5 : std::min(timeout, 5)));
        }
    }
}

DWORD ChildProcess::ExitCode() {
    std::lock_guard lock(m_lock);
    return ReapLocked(false) ? m_exitCode : STILL_ACTIVE;
}

bool ChildProcess::Terminate(DWORD exitCode) {
    std::lock_guard lock(m_lock);
    if (ReapLocked(false))
        return false;
    ::kill(m_pid, SIGKILL);
    ReapLocked(true);
    m_exitCode = exitCode;
    return true;
}

} // namespace krd
