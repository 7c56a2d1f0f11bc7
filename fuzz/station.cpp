// station.cpp: fuzzes the frames that other processes of the window station send, on both sides
// of the station's sockets. The eight bytes "KRDHWND!" in the input stand for the handle of the
// window at the other end (which changes from run to run). The first byte chooses the side:
// - server: the rest is what a peer writes to this process's socket. Every reply must be a whole
//   frame of the kind asked for, and the process must end the connection soon after the peer
//   stops writing.
// - client: the next byte chooses a call towards a peer's window (list the windows, read a
//   window's text and class, send or post a message); the rest is what the peer answers. The
//   peer is a child process made at start that serves a socket in the station folder and
//   answers every connection with those bytes. Windows listed must belong to the process that
//   listed them, texts must end within their buffers, and no call may wait much longer than
//   its time-out.
#include <krd/platform/ui.h>

#include "FuzzSupport.h"

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kHandleMarker[] = "KRDHWND!";
constexpr std::uint32_t kMagic = 0x5344524B; // "KRDS"
constexpr size_t kMaxReply = 1u << 16;

// ---- the fake peer (child process) ----
// It lives in a copy of a process that may have threads, so it uses system calls and static
// buffers only.

int gControl = -1; ///< the parent's end of the control connection to the peer
pid_t gPeer = 0;

char gReply[kMaxReply];
ssize_t gReplySize = 0;

void Drain(int fd) {
    char buffer[4096];
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

void AnswerConnection(int listener) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    Drain(fd); // the request, whatever it is
    for (ssize_t at = 0; at < gReplySize;) {
        const ssize_t written = ::send(fd, gReply + at, size_t(gReplySize - at), MSG_NOSIGNAL);
        if (written <= 0)
            break;
        at += written;
    }
    ::shutdown(fd, SHUT_WR);
    Drain(fd);
    ::close(fd);
}

[[noreturn]] void ServeAsPeer(int control) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first message is the station folder.
    const ssize_t folder = ::recv(control, address.sun_path, sizeof address.sun_path - 24, 0);
    if (folder <= 0)
        ::_exit(0);
    char name[24];
    const int length = std::snprintf(name, sizeof name, "/%d.sock", int(::getpid()));
    std::memcpy(address.sun_path + folder, name, size_t(length) + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(address.sun_path);
    const bool listening =
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 16) == 0;
    const char answer = listening ? 1 : 0;
    ::send(control, &answer, 1, MSG_NOSIGNAL);
    for (;;) {
        pollfd entries[2] = {{control, POLLIN, 0}, {listener, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0)
            continue;
        if (entries[0].revents != 0) {
            const ssize_t got = ::recv(control, gReply, sizeof gReply, 0);
            if (got <= 0) {
                ::unlink(address.sun_path);
                ::_exit(0);
            }
            gReplySize = got - 1; // the first byte only makes empty replies possible
            std::memmove(gReply, gReply + 1, size_t(gReplySize));
            const char done = 1;
            ::send(control, &done, 1, MSG_NOSIGNAL);
        }
        if (entries[1].revents != 0)
            AnswerConnection(listener);
    }
}

void StartPeer() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        krd::fuzz::Broken("no control connection for the peer");
    gPeer = ::fork();
    if (gPeer == 0) {
        ::close(pair[0]);
        ServeAsPeer(pair[1]);
    }
    ::close(pair[1]);
    gControl = pair[0];
}

/// Sends a message to the peer and waits for its one-byte answer. The fuzzer's timer signals
/// interrupt calls that wait, which are then made again.
bool TellPeer(const std::string& message) {
    ssize_t sent;
    do
        sent = ::send(gControl, message.data(), message.size(), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    char answer = 0;
    ssize_t got = 0;
    if (sent == ssize_t(message.size())) {
        do
            got = ::recv(gControl, &answer, 1, 0);
        while (got < 0 && errno == EINTR);
    }
    return got == 1 && answer == 1;
}

// ---- this process's window ----

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND gWindow = nullptr;

HWND OwnWindow() {
    if (gWindow != nullptr && IsWindow(gWindow))
        return gWindow;
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.lpszClassName = "KrdFuzzStation";
        return RegisterClassA(&windowClass) != 0;
    }();
    krd::fuzz::Check(registered, "the window class cannot be registered");
    gWindow = CreateWindowExA(0, "KrdFuzzStation", "Fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
    krd::fuzz::Check(gWindow != nullptr, "the window cannot be made");
    return gWindow;
}

/// The socket this process serves: <runtime>/krd/<station>/<pid>.sock.
std::string OwnSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string base = std::string(runtime != nullptr && runtime[0] == '/'
                                             ? runtime
                                             : "/tmp/krd-runtime-" + std::to_string(::geteuid())) +
                             "/krd";
    const std::string name = std::to_string(::getpid()) + ".sock";
    DIR* dir = ::opendir(base.c_str());
    std::string found;
    while (dir != nullptr && found.empty()) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr)
            break;
        const std::string candidate = base + "/" + entry->d_name + "/" + name;
        if (entry->d_name[0] != '.' && ::access(candidate.c_str(), F_OK) == 0)
            found = candidate;
    }
    if (dir != nullptr)
        ::closedir(dir);
    return found;
}

/// Puts the handle (eight bytes, little-endian) where the bytes hold the marker.
void PutHandle(std::string& bytes, HWND window) {
    const auto handle = reinterpret_cast<std::uintptr_t>(window);
    char handleBytes[8];
    for (int i = 0; i < 8; ++i)
        handleBytes[i] = static_cast<char>(handle >> (8 * i));
    for (size_t at = bytes.find(kHandleMarker); at != std::string::npos;
         at = bytes.find(kHandleMarker, at + 8))
        bytes.replace(at, 8, handleBytes, 8);
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// ---- server side ----

std::uint64_t Little(const std::string& bytes, size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

/// Every reply is a whole frame whose payload has the form of its kind.
void CheckReplies(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        krd::fuzz::Check(bytes.size() - at >= 10, "a reply frame cut in its header");
        krd::fuzz::Check(Little(bytes, at, 4) == kMagic, "a reply frame without the magic");
        const auto type = Little(bytes, at + 4, 2);
        const auto size = Little(bytes, at + 6, 4);
        krd::fuzz::Check(bytes.size() - at - 10 >= size, "a reply frame cut in its payload");
        const std::string payload = bytes.substr(at + 10, size);
        at += 10 + size;
        switch (type) {
        case 1: // enumerate: a count and as many handles
            krd::fuzz::Check(size >= 4 && size == 4 + 8 * Little(payload, 0, 4),
                             "a window list of the wrong length");
            break;
        case 2: { // describe: found, then style, thread, text and class
            krd::fuzz::Check(size >= 1, "an empty window description");
            if (payload[0] == 0) {
                krd::fuzz::Check(size == 1, "a description of no window with more in it");
                break;
            }
            krd::fuzz::Check(size >= 13, "a window description cut short");
            const auto text = Little(payload, 9, 4);
            krd::fuzz::Check(size >= 17 + text, "a window description cut in its text");
            krd::fuzz::Check(size == 17 + text + Little(payload, 13 + size_t(text), 4),
                             "a window description of the wrong length");
            break;
        }
        case 3: // send: sent, error, result
            krd::fuzz::Check(size == 13, "a send reply of the wrong length");
            break;
        case 4: // post: posted, error
            krd::fuzz::Check(size == 5, "a post reply of the wrong length");
            break;
        default:
            krd::fuzz::Broken("a reply of a kind nobody asked for");
        }
    }
}

void FuzzServer(std::string frames) {
    PutHandle(frames, OwnWindow());

    static const std::string path = OwnSocket();
    krd::fuzz::Check(!path.empty(), "this process serves no station socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int connected;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    krd::fuzz::Check(connected == 0, "this process's station socket refuses a peer");
    for (size_t at = 0; at < frames.size();) {
        const ssize_t written =
            ::send(fd, frames.data() + at, frames.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            at += size_t(written);
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            PumpMessages();
            pollfd entry{fd, POLLOUT, 0};
            ::poll(&entry, 1, 5);
            continue;
        }
        break; // the server hung up on a malformed frame
    }
    ::shutdown(fd, SHUT_WR);

    std::string replies;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        PumpMessages();
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 2) <= 0) {
            krd::fuzz::Check(Clock::now() < deadline,
                             "the server keeps the connection after the peer stopped writing");
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        replies.append(buffer, size_t(got));
    }
    ::close(fd);
    PumpMessages();
    CheckReplies(replies);
}

// ---- client side ----

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

/// A text copied into a buffer of room bytes ends with its NUL at the length returned (a failed
/// call, which returns 0, need not write the buffer).
void CheckText(int length, const char* text, int room, const char* what) {
    krd::fuzz::Check(
        length >= 0 && length < room &&
            (length == 0 || (text[length] == '\0' && std::strlen(text) == size_t(length))),
        what);
}

void FuzzClient(unsigned call, std::string reply) {
    OwnWindow();
    static const bool peerReady = [] {
        const std::string socket = OwnSocket();
        return !socket.empty() && TellPeer(socket.substr(0, socket.rfind('/')));
    }();
    krd::fuzz::Check(peerReady, "the peer process does not serve the station folder");
    const HWND peerWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(gPeer) << 32 | 1u);
    PutHandle(reply, peerWindow);
    if (reply.size() + 1 >= kMaxReply)
        return;
    krd::fuzz::Check(TellPeer(std::string(1, '\0') + reply),
                     "the peer process does not take its answer");
    const auto start = Clock::now();
    switch (call % 4) {
    case 0: {
        std::vector<HWND> windows;
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND hwnd : windows) {
            const auto owner = static_cast<pid_t>(reinterpret_cast<std::uintptr_t>(hwnd) >> 32);
            krd::fuzz::Check(owner == ::getpid() || owner == gPeer,
                             "a window listed for a process that did not list it");
        }
        break;
    }
    case 1: {
        char text[16];
        CheckText(GetWindowTextA(peerWindow, text, sizeof text), text, sizeof text,
                  "a peer window's text not ended within its buffer");
        char name[16];
        CheckText(GetClassNameA(peerWindow, name, sizeof name), name, sizeof name,
                  "a peer window's class not ended within its buffer");
        GetWindowLongA(peerWindow, GWL_STYLE);
        DWORD process = 0;
        GetWindowThreadProcessId(peerWindow, &process);
        break;
    }
    case 2: {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(peerWindow, WM_USER + 1, 2, 3, SMTO_NORMAL, 100, &result);
        break;
    }
    default:
        PostMessageA(peerWindow, WM_USER + 2, 4, 5);
        break;
    }
    // Lists and window texts wait up to a second, a send its time-out.
    krd::fuzz::Check(Clock::now() - start < std::chrono::seconds(3),
                     "a call to a peer waits far beyond its time-out");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Before this process has a window, and so before the station starts threads of its own.
    StartPeer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (data[0] % 2 == 0)
        FuzzServer(std::string(1, static_cast<char>(data[1])) + rest);
    else
        FuzzClient(data[1], rest);
    return 0;
}
