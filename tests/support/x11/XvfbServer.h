// XvfbServer.h: a private X server (Xvfb) for one test or benchmark, on a display number it
// picks itself.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace krd::test {

class XvfbServer {
public:
    /// Starts Xvfb with a screen of the size and depth ("1280x1024x24"); Running() tells
    /// whether it came up.
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// Whether an Xvfb program is on the PATH at all.
    static bool Installed();
    bool Running() const { return !m_display.empty(); }
    /// The display name (":N") to put into DISPLAY.
    const std::string& Display() const { return m_display; }

    /// The display is chosen when the library loads, so an X11 test runs as a child of itself
    /// under a fresh Xvfb. In the first process this starts the server and the child and ends
    /// with the child's exit status; in the child it returns the display's name.
    static std::string RunTestUnderOwnServer(const std::string& screen = "1280x1024x24");

    /// Runs this program again with its arguments as a child process (which first runs
    /// `inChild`, to change its environment) and waits for it; the child's exit status, or 1.
    static int RunThisProgramAgain(const std::function<void()>& inChild);

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace krd::test
