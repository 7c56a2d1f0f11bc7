// HelperProcess.cpp: a helper program of the tests running as a process of its own.
#include "support/HelperProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace krd::test {

// The pipe carries the child's standard output back to the parent. If pipe fails, m_pid and
// m_output stay -1, and every later method then does nothing or returns empty.
HelperProcess::HelperProcess(const std::vector<std::string>& command, uid_t user) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // execv needs non-const char*, so the command is copied into args to get writable buffers that
    // live until the exec.
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // setgid has to come before setuid, because after the user id is dropped the group can no
        // longer be changed. The group gets the same number as the user. Exit 126 marks a failed
        // switch and 127 a failed exec.
        if (user != static_cast<uid_t>(-1) && (setgid(user) != 0 || setuid(user) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Closing the parent's write end lets read return 0 once the child ends, so ReadLine then sees
    // the end of output.
    close(pipeFds[1]);
    m_output = pipeFds[0];
}

HelperProcess::~HelperProcess() {
    Kill();
    if (m_output >= 0)
        close(m_output);
}

// Output arrives in arbitrary chunks, and bytes after the first line end wait in m_buffer for the
// next call. For example, the chunk "ready 1a\nposted 4" returns "ready 1a" and keeps "posted 4".
std::string HelperProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        // The time left is worked out again each round, so several partial reads still share one
        // overall deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{m_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char chunk[256];
        const ssize_t got = read(m_output, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        m_buffer.append(chunk, static_cast<size_t>(got));
    }
}

HWND HelperProcess::WaitReady() {
    const std::string line = ReadLine();
    if (line.rfind("ready ", 0) != 0)
        return nullptr;
    // Skipping six characters passes "ready ", and the rest is read as hex to match the helper's
    // %llx output.
    return reinterpret_cast<HWND>(std::strtoull(line.c_str() + 6, nullptr, 16));
}

void HelperProcess::Signal(int signal) const {
    if (m_pid > 0)
        kill(m_pid, signal);
}

int HelperProcess::WaitExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // m_pid is reset once the child is reaped, so Kill and the destructor never signal a
            // process id that may have been reused.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        usleep(10000);
    }
    return -1;
}

void HelperProcess::Kill() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    // Waiting reaps the killed child so that no zombie stays behind, and an interrupted wait is
    // retried.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

} // namespace krd::test
