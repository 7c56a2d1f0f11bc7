// XvfbServer.cpp: a private X server (Xvfb) for one test or benchmark, on a display number it
// picks itself.
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace krd::test {

// Without PATH, "/usr/bin:/bin" is searched; empty entries are skipped, and the file must be
// executable.
bool XvfbServer::Installed() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/Xvfb").c_str(), X_OK) == 0)
            return true;
    return false;
}

XvfbServer::XvfbServer(const std::string& screen) {
    int fds[2];
    // On failure m_display stays empty, so Running() is false and the destructor does nothing.
    if (::pipe(fds) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        // -displayfd: the server takes the first free display number and writes it there.
        const std::string fd = std::to_string(fds[1]);
        // Listening on TCP is turned off, so only local connections reach the server.
        std::vector<std::string> args{"Xvfb", "-displayfd", fd,          "-screen",
                                      "0",    screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execvp("Xvfb", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd entry{fds[0], POLLIN, 0};
    // Waits up to 15 s for each chunk, and stops at the first newline, at end of file, or at a
    // timeout.
    while (::poll(&entry, 1, 15000) > 0) {
        char chunk[32];
        const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        number.append(chunk, static_cast<size_t>(got));
        if (number.find('\n') != std::string::npos)
            break;
    }
    ::close(fds[0]);
    // The text before the newline must hold at least one character; for example, "3\n" becomes
    // ":3".
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0)
        m_display = ":" + number.substr(0, end);
}

int XvfbServer::RunThisProgramAgain(const std::function<void()>& inChild) {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    // /proc/self/cmdline separates the arguments with NUL bytes.
    for (std::string arg; std::getline(file, arg, '\0');)
        args.push_back(arg);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        inChild();
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork (child -1) skips the wait; the wait is retried when a signal interrupts it.
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal, or one that never started, counts as status 1.
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

std::string XvfbServer::RunTestUnderOwnServer(const std::string& screen) {
    constexpr const char* kMarker = "KRD_X11_TEST_DISPLAY";
    // The marker is set only in the child, so finding it means this process already runs under its
    // own server.
    if (const char* display = std::getenv(kMarker))
        return display;
    int status = 1;
    {
        XvfbServer server(screen);
        // An empty display tells the caller that no server could be started.
        if (!server.Running())
            return std::string();
        status = RunThisProgramAgain([&server] {
            ::setenv(kMarker, server.Display().c_str(), 1);
            ::setenv("DISPLAY", server.Display().c_str(), 1);
            ::unsetenv("KRD_DISPLAY");
        });
    }
    // The server's block has ended, so Xvfb is already stopped and reaped; _exit skips static
    // destructors and does not flush stdio, hence the flush.
    std::fflush(nullptr);
    ::_exit(status);
}

XvfbServer::~XvfbServer() {
    // No child to stop when the pipe or fork failed.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace krd::test
