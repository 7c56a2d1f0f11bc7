// CupsServer.h: a private CUPS scheduler for one test, listening on a socket in the test's
// folder, with its queues made by lpadmin.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace krd::test {

/// Starts cupsd in the foreground with its configuration, spool, cache and logs below `folder`
/// and points the process (CUPS_SERVER) at its socket; stops it when the object goes.
class CupsServer {
public:
    /// Whether Debian's cupsd and lpadmin are installed.
    static bool Installed();

    explicit CupsServer(const std::string& folder);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    /// Whether the scheduler answers on its socket.
    bool Running() const { return m_running; }
    const std::string& Socket() const { return m_socket; }
    /// Runs lpadmin against the scheduler with these arguments; its exit code.
    int Admin(const std::vector<std::string>& arguments) const;
    /// The scheduler's error log, for a failing test's message.
    std::string ErrorLog() const;

private:
    void WriteConfiguration() const;
    void Stop();

    std::string m_folder;
    std::string m_socket;
    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace krd::test
