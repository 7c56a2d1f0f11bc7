// CupsServer.cpp: a private CUPS scheduler for one test.
#include "CupsServer.h"

#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn so cupsd inherits this process's environment, including the CUPS_SERVER
// value the constructor sets just before spawning.
extern char** environ;

namespace krd::test {
namespace {

constexpr char kCupsd[] = "/usr/sbin/cupsd";
constexpr char kLpadmin[] = "/usr/sbin/lpadmin";

// Polls done every 20 ms and returns true as soon as it holds, or false once the limit has passed;
// done is tried again after each sleep before the deadline is looked at.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

bool CupsServer::Installed() {
    return ::access(kCupsd, X_OK) == 0 && ::access(kLpadmin, X_OK) == 0;
}

// The steps run in order: folders, then the configuration naming them, then CUPS_SERVER, then the
// spawn, so cupsd and the later lpstat and lpadmin calls all find the socket. If posix_spawn
// fails, m_pid is -1 and m_running stays false, so Stop has nothing to end.
CupsServer::CupsServer(const std::string& folder)
    : m_folder(folder), m_socket(folder + "/cups.sock") {
    for (const char* sub : {"conf", "spool", "cache", "state", "tmp", "log"})
        std::filesystem::create_directories(m_folder + "/" + sub);
    WriteConfiguration();
    ::setenv("CUPS_SERVER", m_socket.c_str(), 1);
    const std::string conf = m_folder + "/conf/cupsd.conf";
    const std::string files = m_folder + "/conf/cups-files.conf";
    // -f keeps cupsd in the foreground, so m_pid is the scheduler itself and Stop can signal and
    // reap it; conf and files must live until posix_spawn returns because argv points into them.
    std::vector<char*> argv = {const_cast<char*>(kCupsd),
                               const_cast<char*>("-f"),
                               const_cast<char*>("-c"),
                               const_cast<char*>(conf.c_str()),
                               const_cast<char*>("-s"),
                               const_cast<char*>(files.c_str()),
                               nullptr};
    if (::posix_spawn(&m_pid, kCupsd, nullptr, nullptr, argv.data(), environ) != 0) {
        m_pid = -1;
        return;
    }
    // The scheduler answers once lpstat can ask it; its socket appears a moment before.
    m_running = WaitUntil(
        [this] {
            // Checking for the socket first avoids starting a shell on every poll while cupsd is
            // still coming up; grep -x needs the whole line to match.
            return std::filesystem::exists(m_socket) &&
                   RunAllAtOnce(
                       {{"/bin/sh", "-c", "lpstat -r | grep -qx 'scheduler is running'"}})[0] == 0;
        },
        std::chrono::seconds(20));
}

CupsServer::~CupsServer() {
    Stop();
}

void CupsServer::WriteConfiguration() const {
    WriteFileBytes(m_folder + "/conf/cupsd.conf",
                   "Listen " + m_socket +
                       "\n"
                       "LogLevel warn\n"
                       "Browsing No\n"
                       "WebInterface No\n"
                       "DefaultAuthType None\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                       "</Policy>\n");
    // Every directory here lies below m_folder and matches a subfolder the constructor created;
    // FileDevice Yes lets queues use file: device URIs.
    WriteFileBytes(m_folder + "/conf/cups-files.conf",
                   "ServerRoot " + m_folder + "/conf\nRequestRoot " + m_folder +
                       "/spool\nCacheDir " + m_folder + "/cache\nStateDir " + m_folder +
                       "/state\nTempDir " + m_folder + "/tmp\nErrorLog " + m_folder +
                       "/log/error_log\nAccessLog " + m_folder + "/log/access_log\nPageLog " +
                       m_folder + "/log/page_log\nPrintcap " + m_folder +
                       "/printcap\nFileDevice Yes\nSandboxing Relaxed\n");
}

// RunAllAtOnce gives one exit code per command, so the single lpadmin call's code is element 0;
// lpadmin reaches this scheduler through CUPS_SERVER.
int CupsServer::Admin(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {kLpadmin};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunAllAtOnce({command})[0];
}

std::string CupsServer::ErrorLog() const {
    const std::string log = m_folder + "/log/error_log";
    return std::filesystem::exists(log) ? ReadFileBytes(log) : std::string("(no error log)");
}

// Waits up to 10 seconds for SIGTERM to end cupsd, then falls back to SIGKILL and a blocking wait
// so no zombie is left; resetting m_pid makes a second call, as from the destructor, do nothing.
void CupsServer::Stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    const bool ended = WaitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; },
                                 std::chrono::seconds(10));
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

} // namespace krd::test
