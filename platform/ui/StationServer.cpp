// StationServer.cpp: this process's socket in the station folder, through which peers reach its
// windows.
#include "StationServer.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageQueue.h>

#include "MessageWait.h"
#include "StationFolder.h"
#include "StationState.h"
#include "StationWire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace krd::ui {
namespace {

using wire::Reader;
using wire::Request;
using wire::Writer;

// A plain array, so that the exit handler needs no object that may already be destroyed.
constinit char gSocketPath[sizeof(sockaddr_un::sun_path)] = {};
constinit DWORD gServingProcess = 0;

void RemoveSocket() {
    // A forked child inherits the handler; only the process that made the socket removes it.
    if (gSocketPath[0] != '\0' && GetCurrentProcessId() == gServingProcess)
        ::unlink(gSocketPath);
}

/// System messages whose wParam or lParam points into the receiver's memory (texts, structures,
/// buffers to fill). A peer's numbers are no addresses of ours, and its data is not carried, so
/// such a message from another process is refused rather than handed to a window procedure
/// that would read or write through the number.
bool PointsIntoReceiver(UINT message) {
    static constexpr UINT kPointerMessages[] = {
        WM_CREATE,
        WM_SETTEXT,
        WM_GETTEXT,
        0x001A, // WM_SETTINGCHANGE
        0x001B, // WM_DEVMODECHANGE
        0x0024, // WM_GETMINMAXINFO
        0x002B, // WM_DRAWITEM
        0x002C, // WM_MEASUREITEM
        0x002D, // WM_DELETEITEM
        0x0039, // WM_COMPAREITEM
        WM_WINDOWPOSCHANGING,
        WM_WINDOWPOSCHANGED,
        0x004A, // WM_COPYDATA
        WM_NOTIFY,
        0x0053, // WM_HELP
        0x007C, // WM_STYLECHANGING
        0x007D, // WM_STYLECHANGED
        WM_NCCREATE,
        0x0083, // WM_NCCALCSIZE
        0x0087, // WM_GETDLGCODE
        0x00B0, // EM_GETSEL
        0x00B2, // EM_GETRECT
        0x00B3, // EM_SETRECT
        0x00B4, // EM_SETRECTNP
        0x00C2, // EM_REPLACESEL
        0x00C4, // EM_GETLINE
        0x00CB, // EM_SETTABSTOPS
        0x0140, // CB_GETEDITSEL
        0x0143, // CB_ADDSTRING
        0x0145, // CB_DIR
        0x0148, // CB_GETLBTEXT
        0x014A, // CB_INSERTSTRING
        0x014C, // CB_FINDSTRING
        0x014D, // CB_SELECTSTRING
        0x0152, // CB_GETDROPPEDCONTROLRECT
        0x0158, // CB_FINDSTRINGEXACT
        0x0180, // LB_ADDSTRING
        0x0181, // LB_INSERTSTRING
        0x0189, // LB_GETTEXT
        0x018C, // LB_SELECTSTRING
        0x018D, // LB_DIR
        0x018F, // LB_FINDSTRING
        0x0191, // LB_GETSELITEMS
        0x0192, // LB_SETTABSTOPS
        0x0198, // LB_GETITEMRECT
        0x01A2, // LB_FINDSTRINGEXACT
        0x0213, // WM_NEXTMENU
        0x0214, // WM_SIZING
        0x0216, // WM_MOVING
        0x0220, // WM_MDICREATE
        0x0224, // WM_MDIGETACTIVE
    };
    return std::find(std::begin(kPointerMessages), std::end(kPointerMessages), message) !=
           std::end(kPointerMessages);
}

std::string EnumerateReply() KRD_EXCLUDES(gStationLock) {
    std::vector<HWND> windows;
    {
        Station& station = TheStation();
        MutexLock lock(gStationLock);
        windows = station.topLevel;
    }
    Writer out;
    out.U32(static_cast<std::uint32_t>(windows.size()));
    for (HWND hwnd : windows)
        out.U64(reinterpret_cast<std::uintptr_t>(hwnd));
    return out.Bytes();
}

/// A window of this process as the peers see it: the stored text, no message to the owner.
std::string DescribeReply(HWND hwnd) KRD_EXCLUDES(gStationLock) {
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    Writer out;
    out.U8(window != nullptr ? 1 : 0);
    if (window != nullptr)
        out.U32(window->style)
            .U32(window->queue->threadId)
            .Text(window->text)
            .Text(window->windowClass->name);
    return out.Bytes();
}

/// One peer's connection. The thread that serves it and the threads that answer its sent
/// messages share it; the socket closes when the last of them lets go.
struct Connection {
    explicit Connection(UniqueFd socket) : fd(std::move(socket)) {}

    /// Writes one whole frame without waiting (the window's thread may hold the station lock):
    /// a peer that does not take its reply loses it. Frames of several threads never mix.
    bool Reply(std::uint16_t type, const std::string& payload) KRD_EXCLUDES(writeLock) {
        MutexLock lock(writeLock);
        return wire::WriteFrame(fd.Get(), type, payload, Clock::now());
    }

    const UniqueFd fd;
    Mutex writeLock;
};

std::string SendOutcome(bool sent, DWORD error, LRESULT result) {
    Writer out;
    out.U8(sent ? 1 : 0).U32(sent ? 0 : error).U64(static_cast<std::uint64_t>(result));
    return out.Bytes();
}

/// Hands the message to the window's thread, which writes the reply itself when it is done, so
/// that no further thread stands between the handler and the peer. Only a message that cannot
/// be queued is answered here.
void ForwardSend(const std::shared_ptr<Connection>& connection, HWND hwnd, UINT message,
                 WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout) {
    const auto deadline = timeout == INFINITE
                              ? std::nullopt
                              : std::optional(Clock::now() + std::chrono::milliseconds(timeout));
    auto reply = [connection](const SentMessage& done) KRD_REQUIRES(gStationLock) {
        const bool sent = done.state == SentMessage::State::Done;
        connection->Reply(static_cast<std::uint16_t>(Request::Send),
                          SendOutcome(sent, ERROR_INVALID_WINDOW_HANDLE, sent ? done.result : 0));
    };
    if (!QueueSentMessage(hwnd, message, wParam, lParam, flags & SMTO_ABORTIFHUNG, deadline,
                          std::move(reply)))
        connection->Reply(static_cast<std::uint16_t>(Request::Send),
                          SendOutcome(false, GetLastError(), 0));
}

std::string PostReply(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // As Windows does for a posted message with pointers: only a sent one could carry data.
    const DWORD refusal = PointsIntoReceiver(message) ? ERROR_MESSAGE_SYNC_ONLY : ERROR_SUCCESS;
    const bool posted = refusal == ERROR_SUCCESS && FindWindowObject(hwnd) &&
                        PostMessageA(hwnd, message, wParam, lParam);
    Writer out;
    out.U8(posted ? 1 : 0)
        .U32(posted                     ? 0
             : refusal != ERROR_SUCCESS ? refusal
                                        : ERROR_INVALID_WINDOW_HANDLE);
    return out.Bytes();
}

/// The reply to one request; nothing for a request that is malformed.
std::optional<std::string> Answer(std::uint16_t type, const std::string& payload) {
    Reader in(payload);
    switch (static_cast<Request>(type)) {
    case Request::Enumerate:
        return in.Complete() ? std::optional(EnumerateReply()) : std::nullopt;
    case Request::Describe: {
        const HWND hwnd = reinterpret_cast<HWND>(in.U64());
        return in.Complete() && IsLocalHandle(hwnd) ? std::optional(DescribeReply(hwnd))
                                                    : std::nullopt;
    }
    case Request::Send:
        return std::nullopt; // answered by the window's thread (see Serve)
    case Request::Post: {
        const HWND hwnd = reinterpret_cast<HWND>(in.U64());
        const UINT message = in.U32();
        const WPARAM wParam = in.U64();
        const auto lParam = static_cast<LPARAM>(in.U64());
        if (!in.Complete() || !IsLocalHandle(hwnd))
            return std::nullopt;
        return PostReply(hwnd, message, wParam, lParam);
    }
    }
    return std::nullopt;
}

/// A send request, forwarded to the window's thread; false when it is malformed.
bool ForwardSendRequest(const std::shared_ptr<Connection>& connection, const std::string& payload) {
    Reader in(payload);
    const HWND hwnd = reinterpret_cast<HWND>(in.U64());
    const UINT message = in.U32();
    const WPARAM wParam = in.U64();
    const auto lParam = static_cast<LPARAM>(in.U64());
    const UINT flags = in.U32();
    const UINT timeout = in.U32();
    if (!in.Complete() || !IsLocalHandle(hwnd))
        return false;
    if (PointsIntoReceiver(message))
        return connection->Reply(static_cast<std::uint16_t>(Request::Send),
                                 SendOutcome(false, ERROR_INVALID_PARAMETER, 0));
    ForwardSend(connection, hwnd, message, wParam, lParam, flags, timeout);
    return true;
}

/// Serves one peer's requests one after the other until it hangs up or misbehaves.
void Serve(UniqueFd socket) {
    const auto connection = std::make_shared<Connection>(std::move(socket));
    const int fd = connection->fd.Get();
    for (;;) {
        std::uint16_t type = 0;
        std::string payload;
        if (!wire::ReadFrame(fd, type, payload, std::nullopt))
            break;
        if (type == static_cast<std::uint16_t>(Request::Send)) {
            if (!ForwardSendRequest(connection, payload))
                break;
            continue;
        }
        const auto reply = Answer(type, payload);
        if (!reply || !connection->Reply(type, *reply))
            break;
    }
    // A reply still owed keeps the socket open until the window's thread has written it.
    ::shutdown(fd, SHUT_RD);
}

void Accept(UniqueFd listener) {
    for (;;) {
        UniqueFd fd(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) {
                if (errno != EINTR && errno != ECONNABORTED)
                    ::usleep(10000);
                continue;
            }
            return;
        }
        // Only processes of our own user may reach our windows.
        if (!wire::PeerIsTrusted(fd.Get(), 0))
            continue;
        std::thread(Serve, std::move(fd)).detach();
    }
}

UniqueFd Listen(const std::string& folder) {
    const std::string path = SocketPath(folder, GetCurrentProcessId());
    const std::string temporary = folder + "/" + std::to_string(GetCurrentProcessId()) + ".new";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return UniqueFd();
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return fd;
    std::memcpy(address.sun_path, temporary.c_str(), temporary.size() + 1);
    ::unlink(temporary.c_str());
    // Bound under a temporary name and renamed once it listens, so that a peer never finds a
    // socket that refuses it and takes it for stale.
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(temporary.c_str(), 0600) != 0 || ::listen(fd.Get(), 128) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return UniqueFd();
    }
    std::memcpy(gSocketPath, path.c_str(), path.size() + 1);
    gServingProcess = GetCurrentProcessId();
    std::atexit(RemoveSocket);
    return fd;
}

} // namespace

void StartStationServer() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto folder = StationFolder();
        if (!folder)
            return;
        if (UniqueFd listener = Listen(*folder))
            std::thread(Accept, std::move(listener)).detach();
    });
}

} // namespace krd::ui
