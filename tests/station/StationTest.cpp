// Windows of several real processes: enumeration, texts, sent messages with replies, hung,
// stopped and killed peers, and processes of another user.
#include "HelperProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using krd::test::HelperProcess;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<HWND> AllWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::string TextOf(HWND hwnd) {
    char text[128];
    const int length = GetWindowTextA(hwnd, text, sizeof text);
    return std::string(text, static_cast<size_t>(std::max(length, 0)));
}

bool Contains(const std::vector<HWND>& windows, HWND hwnd) {
    return std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

/// The socket of a process in the station folder (found by its process id).
std::string SocketOf(pid_t pid) {
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    for (const auto& folder : std::filesystem::directory_iterator(runtime + "/krd")) {
        const auto candidate = folder.path() / (std::to_string(pid) + ".sock");
        if (std::filesystem::exists(candidate))
            return candidate.string();
    }
    return {};
}

/// Sends raw bytes to a station socket; true when the station hung up without an answer.
bool HangsUpOn(const std::string& socketPath, const std::string& bytes) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    char reply[64];
    const ssize_t got = recv(fd, reply, sizeof reply, 0);
    close(fd);
    return got == 0;
}

/// A process that serves a socket in the station folder and answers every request with the
/// same bytes, as a peer that speaks the frames wrongly would. It is a copy of this process that
/// makes system calls only.
class RawPeer {
public:
    RawPeer(const std::string& folder, const std::string& reply) {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            Serve(folder, reply, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1)
            m_pid = -1;
        close(ready[0]);
        m_socket = folder + "/" + std::to_string(m_pid) + ".sock";
    }
    ~RawPeer() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            unlink(m_socket.c_str());
        }
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    /// A handle of the peer's process, as its windows have.
    HWND Window() const {
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_pid) << 32 | 1u);
    }

private:
    [[noreturn]] static void Serve(const std::string& folder, const std::string& reply, int ready) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%d.sock", folder.c_str(),
                      static_cast<int>(getpid()));
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 8) != 0 || write(ready, "1", 1) != 1)
            _exit(1);
        // Every request on a connection (the caller keeps connections for the next request)
        // gets the reply, until the caller hangs up.
        for (;;) {
            const int fd = accept(listener, nullptr, nullptr);
            if (fd < 0)
                _exit(1);
            char request[256];
            while (recv(fd, request, sizeof request, 0) > 0 &&
                   send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) >= 0) {
            }
            close(fd);
        }
    }

    pid_t m_pid = -1;
    std::string m_socket;
};

/// A frame of the station: magic, kind, payload size, payload.
std::string Frame(std::uint16_t kind, const std::string& payload) {
    std::string frame = "KRDS";
    frame.append(reinterpret_cast<const char*>(&kind), 2);
    const auto size = static_cast<std::uint32_t>(payload.size());
    frame.append(reinterpret_cast<const char*>(&size), 4);
    return frame + payload;
}

class Station : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const std::string text = "C:\\Programme\\Velmar\\Programm" + std::to_string(i) + ".exe";
            m_helpers.push_back(std::make_unique<HelperProcess>(
                std::vector<std::string>{"window", text, std::to_string(1000 * (i + 1))}));
            m_windows.push_back(m_helpers.back()->WaitReady());
            ASSERT_NE(m_windows.back(), nullptr) << "helper " << i << " did not start";
            m_texts.push_back(text);
        }
        m_ask = RegisterWindowMessageA("KR Test Frage");
        m_hang = RegisterWindowMessageA("KR Test Haenge");
        ASSERT_NE(m_ask, 0u);
    }

    std::vector<std::unique_ptr<HelperProcess>> m_helpers;
    std::vector<HWND> m_windows;
    std::vector<std::string> m_texts;
    UINT m_ask = 0;
    UINT m_hang = 0;
};

TEST_F(Station, EnumWindowsListsTheWindowsOfEveryProcessWithTheirTexts) {
    const HWND local = CreateWindowExA(0, "Static", "lokal", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    const auto windows = AllWindows();
    EXPECT_EQ(windows.front(), local); // this process's own windows come first
    for (size_t i = 0; i < m_windows.size(); ++i) {
        EXPECT_TRUE(Contains(windows, m_windows[i])) << i;
        EXPECT_EQ(TextOf(m_windows[i]), m_texts[i]);
        char className[32];
        EXPECT_GT(GetClassNameA(m_windows[i], className, sizeof className), 0);
        EXPECT_STREQ(className, "StationHelper");
        DWORD process = 0;
        EXPECT_NE(GetWindowThreadProcessId(m_windows[i], &process), 0u);
        EXPECT_EQ(static_cast<pid_t>(process), m_helpers[i]->Pid());
        EXPECT_TRUE(IsWindow(m_windows[i]));
    }
    DestroyWindow(local);
}

TEST_F(Station, RegisteredMessageGetsEachProcesssReply) {
    for (size_t i = 0; i < m_windows.size(); ++i) {
        DWORD_PTR reply = 0;
        ASSERT_TRUE(SendMessageTimeoutA(m_windows[i], m_ask, 7, 0, SMTO_BLOCK, 5000, &reply))
            << GetLastError();
        EXPECT_EQ(reply, 1000 * (i + 1) + 7);
    }
    // A window handle that no process owns any more fails at once.
    DWORD_PTR reply = 5;
    const HWND made =
        reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(m_windows[0]) + 0x1000);
    EXPECT_FALSE(SendMessageTimeoutA(made, m_ask, 0, 0, SMTO_BLOCK, 5000, &reply));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(reply, 0u);
    EXPECT_FALSE(IsWindow(made));
}

TEST_F(Station, PostedMessageReachesThePeerWindow) {
    const UINT posted = RegisterWindowMessageA("KR Test Post");
    ASSERT_TRUE(PostMessageA(m_windows[1], posted, 42, 0)) << GetLastError();
    EXPECT_EQ(m_helpers[1]->ReadLine(), "posted 42");
    // A window handle that no process owns any more fails.
    const HWND made =
        reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(m_windows[1]) + 0x1000);
    EXPECT_FALSE(PostMessageA(made, posted, 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Station, SystemMessagesWithPointersAreRefusedAcrossProcesses) {
    // The numbers would be addresses in the peer, where they point at nothing of ours: the
    // peer refuses them and goes on serving.
    char text[] = "Neuer Titel";
    DWORD_PTR reply = 5;
    for (UINT message : {UINT(WM_SETTEXT), UINT(WM_GETTEXT), UINT(WM_WINDOWPOSCHANGED)}) {
        EXPECT_FALSE(SendMessageTimeoutA(m_windows[0], message, sizeof text,
                                         reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &reply))
            << message;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << message;
        EXPECT_FALSE(PostMessageA(m_windows[0], message, 0, reinterpret_cast<LPARAM>(text)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY)) << message;
    }
    EXPECT_STREQ(text, "Neuer Titel");
    EXPECT_EQ(TextOf(m_windows[0]), m_texts[0]);
    // Messages with plain numbers still go through.
    ASSERT_TRUE(SendMessageTimeoutA(m_windows[0], m_ask, 3, 0, SMTO_BLOCK, 5000, &reply));
    EXPECT_EQ(reply, 1003u);
}

TEST_F(Station, PeerTextsEndAtTheirFirstNul) {
    const std::string folder =
        std::filesystem::path(SocketOf(m_helpers[0]->Pid())).parent_path().string();
    using namespace std::string_literals;
    // Described: style, thread, then text and class, each with its length in front.
    const std::string described = "\x01"s + "\0\0\xCF\x10"s + "\x07\0\0\0"s +
                                  "\x09\0\0\0Dach\0plan"s + "\x08\0\0\0Klasse\0x"s;
    const RawPeer peer(folder, Frame(2, described));
    char text[32];
    EXPECT_EQ(GetWindowTextA(peer.Window(), text, sizeof text), 4);
    EXPECT_STREQ(text, "Dach");
    EXPECT_EQ(GetWindowTextLengthA(peer.Window()), 4);
    EXPECT_EQ(GetClassNameA(peer.Window(), text, sizeof text), 6);
    EXPECT_STREQ(text, "Klasse");
}

TEST_F(Station, PeerThatAsksBackIsServedWhileTheCallerWaits) {
    WNDCLASSA wc{};
    wc.lpszClassName = "Caller";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_USER + 5 ? static_cast<LRESULT>(w) * 2 : DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(&wc);
    const HWND caller =
        CreateWindowExA(0, "Caller", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const UINT askBack = RegisterWindowMessageA("KR Test Rueckfrage");
    DWORD_PTR reply = 0;
    ASSERT_TRUE(SendMessageTimeoutA(m_windows[1], askBack, 20, reinterpret_cast<LPARAM>(caller),
                                    SMTO_NORMAL, 5000, &reply));
    EXPECT_EQ(reply, 41u);
    // Blocked, the caller cannot answer, so the helper's question back fails.
    ASSERT_TRUE(SendMessageTimeoutA(m_windows[1], askBack, 20, reinterpret_cast<LPARAM>(caller),
                                    SMTO_BLOCK, 8000, &reply));
    EXPECT_EQ(static_cast<LRESULT>(reply), -1);
    DestroyWindow(caller);
}

TEST_F(Station, HungHandlerCostsTheTimeOutAndNoMore) {
    DWORD_PTR reply = 1;
    const auto start = Clock::now();
    EXPECT_FALSE(SendMessageTimeoutA(m_windows[0], m_hang, 0, 0, SMTO_BLOCK, 300, &reply));
    const auto waited = Clock::now() - start;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    // The hung program is still listed (its station answers), and the others still reply.
    EXPECT_TRUE(Contains(AllWindows(), m_windows[0]));
    ASSERT_TRUE(SendMessageTimeoutA(m_windows[2], m_ask, 1, 0, SMTO_BLOCK, 5000, &reply));
    EXPECT_EQ(reply, 3001u);
}

TEST_F(Station, StoppedProcessCostsOneTimeOutAndKilledProcessIsSkipped) {
    m_helpers[0]->Signal(SIGSTOP);
    auto start = Clock::now();
    auto windows = AllWindows();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(Contains(windows, m_windows[0]));
    EXPECT_TRUE(Contains(windows, m_windows[1]));
    DWORD_PTR reply = 0;
    start = Clock::now();
    EXPECT_FALSE(SendMessageTimeoutA(m_windows[0], m_ask, 0, 0, SMTO_BLOCK, 200, &reply));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1200));
    m_helpers[0]->Signal(SIGCONT);

    const pid_t killedPid = m_helpers[1]->Pid();
    ASSERT_NE(SocketOf(killedPid), "");
    m_helpers[1]->Kill();
    start = Clock::now();
    windows = AllWindows();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(Contains(windows, m_windows[1]));
    EXPECT_TRUE(Contains(windows, m_windows[2]));
    EXPECT_FALSE(IsWindow(m_windows[1]));
    EXPECT_FALSE(SendMessageTimeoutA(m_windows[1], m_ask, 0, 0, SMTO_BLOCK, 5000, &reply));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // The dead process's socket is cleared away.
    EXPECT_EQ(SocketOf(killedPid), "");
}

TEST_F(Station, MalformedRequestsAreDroppedAndServingGoesOn) {
    const std::string socketPath = SocketOf(m_helpers[0]->Pid());
    ASSERT_FALSE(socketPath.empty());
    using namespace std::string_literals;
    const std::string frames[] = {
        "XXXX\x03\x00\x00\x00\x00\x00"s,                                 // not a frame of ours
        "KRDS\x03\x00\xff\xff\xff\x7f"s,                                 // announces 2 GiB
        "KRDS\x03\x00\x04\x00\x00\x00\x01\x02\x03\x04"s,                 // a send request cut short
        "KRDS\x63\x00\x00\x00\x00\x00"s,                                 // an unknown request
        "KRDS\x02\x00\x08\x00\x00\x00\x10\x00\x00\x00\x01\x00\x00\x00"s, // a window of another
                                                                         // process
    };
    for (const std::string& frame : frames)
        EXPECT_TRUE(HangsUpOn(socketPath, frame)) << frame.size();
    DWORD_PTR reply = 0;
    ASSERT_TRUE(SendMessageTimeoutA(m_windows[0], m_ask, 2, 0, SMTO_BLOCK, 5000, &reply));
    EXPECT_EQ(reply, 1002u);
}

TEST_F(Station, ProcessOfAnotherUserCannotFindOrMessageOurWindows) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to start a process under another user";
    const HWND local = CreateWindowExA(0, "Static", "geheim", WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(local, nullptr);
    // Let the other user reach the socket itself, so that the station's own check of the
    // peer's user is what stops it.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string socket = SocketOf(getpid());
    ASSERT_FALSE(socket.empty());
    const std::string root = std::getenv("KRD_TEST_ROOT");
    for (const std::string& path :
         {root, runtime, runtime + "/krd", std::filesystem::path(socket).parent_path().string()})
        chmod(path.c_str(), 0711);
    chmod(socket.c_str(), 0666);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(local)));
    HelperProcess intruder({"intruder", handle, socket}, 65534);
    const std::string report = intruder.ReadLine(15000);
    ASSERT_FALSE(report.empty()) << "the helper did not run under uid 65534";
    EXPECT_EQ(report, "found=0 sent=0 text= raw=closed");
    DestroyWindow(local);
}

} // namespace
