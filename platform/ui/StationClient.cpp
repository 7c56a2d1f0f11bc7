// StationClient.cpp: reaching the windows of the user's other processes on the same prefix.
#include "StationClient.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>

#include "MessageWait.h"
#include "StationFolder.h"
#include "StationWire.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace krd::ui {
namespace {

using wire::Deadline;
using wire::Reader;
using wire::Request;
using wire::Writer;

constexpr auto kQueryLimit = std::chrono::milliseconds(1000);

/// Idle connections to peers, by process id, so that a request costs no new connection.
struct ConnectionPool {
    std::mutex lock;
    std::map<DWORD, std::vector<int>> idle;
};

ConnectionPool& Pool() {
    static auto* pool = new ConnectionPool;
    return *pool;
}

/// True when a pooled connection's peer has hung up (or sent something nobody asked for).
bool IsClosed(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) != 0;
}

/// A trusted connection to the peer process, pooled or new; -1 when the peer is unreachable
/// (a socket nobody listens on any more is removed).
int Acquire(DWORD processId, Deadline deadline) {
    {
        ConnectionPool& pool = Pool();
        std::lock_guard lock(pool.lock);
        auto& idle = pool.idle[processId];
        while (!idle.empty()) {
            const int fd = idle.back();
            idle.pop_back();
            if (!IsClosed(fd))
                return fd;
            ::close(fd);
        }
    }
    const auto folder = StationFolder();
    if (!folder)
        return -1;
    const std::string path = SocketPath(*folder, processId);
    bool refused = false;
    const int fd = wire::Connect(path, deadline, refused);
    if (fd < 0) {
        if (refused)
            ::unlink(path.c_str());
        return -1;
    }
    if (!wire::PeerIsTrusted(fd, static_cast<long>(processId))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Release(DWORD processId, int fd) {
    ConnectionPool& pool = Pool();
    std::lock_guard lock(pool.lock);
    pool.idle[processId].push_back(fd);
}

/// The process ids of the sockets in the station folder, without our own.
std::vector<DWORD> PeerProcesses() {
    std::vector<DWORD> peers;
    const auto folder = StationFolder();
    if (!folder)
        return peers;
    DIR* dir = ::opendir(folder->c_str());
    if (dir == nullptr)
        return peers;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && std::string(end) == ".sock" && pid > 0 &&
            pid != GetCurrentProcessId())
            peers.push_back(static_cast<DWORD>(pid));
    }
    ::closedir(dir);
    return peers;
}

/// One request and its reply on a fresh or pooled connection, within the deadline.
std::optional<std::string> Ask(DWORD processId, Request type, const std::string& payload,
                               Deadline deadline) {
    const int fd = Acquire(processId, deadline);
    if (fd < 0)
        return std::nullopt;
    std::uint16_t replyType = 0;
    std::string reply;
    if (!wire::WriteFrame(fd, static_cast<std::uint16_t>(type), payload, deadline) ||
        !wire::ReadFrame(fd, replyType, reply, deadline) ||
        replyType != static_cast<std::uint16_t>(type)) {
        ::close(fd);
        return std::nullopt;
    }
    Release(processId, fd);
    return reply;
}

std::vector<HWND> ParseWindows(DWORD processId, const std::string& payload) {
    Reader in(payload);
    const std::uint32_t count = in.U32();
    std::vector<HWND> windows;
    for (std::uint32_t i = 0; i < count && i < wire::kMaxPayload / 8; ++i) {
        const HWND hwnd = reinterpret_cast<HWND>(in.U64());
        // A peer speaks only for its own windows.
        if (ProcessOfHandle(hwnd) == processId)
            windows.push_back(hwnd);
    }
    return in.Complete() ? windows : std::vector<HWND>{};
}

} // namespace

std::vector<HWND> PeerTopLevelWindows(unsigned timeoutMs) {
    const Deadline deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    struct Pending {
        DWORD processId;
        int fd;
    };
    std::vector<Pending> pending;
    // Every peer is asked first and the answers are collected afterwards, so that peers that
    // do not answer cost the time-out once, not once each.
    for (DWORD pid : PeerProcesses()) {
        const int fd = Acquire(pid, deadline);
        if (fd < 0)
            continue;
        if (wire::WriteFrame(fd, static_cast<std::uint16_t>(Request::Enumerate), {}, deadline))
            pending.push_back(Pending{pid, fd});
        else
            ::close(fd);
    }
    std::map<DWORD, std::vector<HWND>> found;
    while (!pending.empty()) {
        std::vector<pollfd> fds;
        for (const Pending& peer : pending)
            fds.push_back(pollfd{peer.fd, POLLIN, 0});
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
        if (left.count() <= 0 ||
            ::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0)
            break;
        for (size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            std::uint16_t type = 0;
            std::string reply;
            if (wire::ReadFrame(pending[i].fd, type, reply, deadline) &&
                type == static_cast<std::uint16_t>(Request::Enumerate)) {
                found[pending[i].processId] = ParseWindows(pending[i].processId, reply);
                Release(pending[i].processId, pending[i].fd);
            } else {
                ::close(pending[i].fd);
            }
            pending.erase(pending.begin() + static_cast<long>(i));
        }
    }
    for (const Pending& peer : pending)
        ::close(peer.fd);
    std::vector<HWND> windows;
    for (const auto& [pid, list] : found)
        windows.insert(windows.end(), list.begin(), list.end());
    return windows;
}

std::optional<PeerWindowInfo> QueryPeerWindow(HWND hwnd) {
    const DWORD pid = ProcessOfHandle(hwnd);
    if (pid == 0 || pid == GetCurrentProcessId())
        return std::nullopt;
    const auto reply =
        Ask(pid, Request::Describe, Writer().U64(reinterpret_cast<std::uintptr_t>(hwnd)).Bytes(),
            Clock::now() + kQueryLimit);
    if (!reply)
        return std::nullopt;
    Reader in(*reply);
    if (in.U8() != 1)
        return std::nullopt;
    // Window texts and class names are C strings: a NUL from the peer ends them, as it would
    // end ours, so that the lengths callers get are those of the texts they see.
    auto cString = [](std::string text) {
        text.resize(std::min(text.size(), text.find('\0')));
        return text;
    };
    PeerWindowInfo info;
    info.style = in.U32();
    info.threadId = in.U32();
    info.text = cString(in.Text());
    info.className = cString(in.Text());
    return in.Complete() ? std::optional(info) : std::nullopt;
}

bool SendToPeer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                LRESULT* result) {
    *result = 0;
    const DWORD pid = ProcessOfHandle(hwnd);
    const Deadline deadline = timeoutMs == INFINITE
                                  ? std::nullopt
                                  : Deadline(Clock::now() + std::chrono::milliseconds(timeoutMs));
    const int fd = pid != 0 ? Acquire(pid, deadline) : -1;
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const std::string request = Writer()
                                    .U64(reinterpret_cast<std::uintptr_t>(hwnd))
                                    .U32(message)
                                    .U64(wParam)
                                    .U64(static_cast<std::uint64_t>(lParam))
                                    .U32(flags)
                                    .U32(timeoutMs)
                                    .Bytes();
    if (!wire::WriteFrame(fd, static_cast<std::uint16_t>(Request::Send), request, deadline)) {
        ::close(fd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Wait for the reply; meanwhile messages sent to this thread are handled, unless blocked.
    bool readable = false;
    {
        const auto queue = CurrentQueue();
        Station& station = TheStation();
        std::unique_lock lock(station.lock);
        while (!readable) {
            if ((flags & SMTO_BLOCK) == 0 && HandleOneSentLocked(*queue, lock))
                continue;
            if (deadline && Clock::now() >= *deadline)
                break;
            readable = WaitLocked(*queue, lock, deadline, fd, POLLIN);
        }
    }
    std::uint16_t type = 0;
    std::string reply;
    if (!readable || !wire::ReadFrame(fd, type, reply, deadline) ||
        type != static_cast<std::uint16_t>(Request::Send)) {
        // A late answer would confuse the next request: the connection goes.
        ::close(fd);
        SetLastError(!readable ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    Reader in(reply);
    const bool sent = in.U8() == 1;
    const DWORD error = in.U32();
    const auto value = static_cast<LRESULT>(in.U64());
    if (!in.Complete()) {
        ::close(fd);
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    Release(pid, fd);
    if (!sent) {
        SetLastError(error != 0 ? error : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    *result = value;
    return true;
}

bool PostToPeer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD pid = ProcessOfHandle(hwnd);
    const auto reply = pid == 0 ? std::nullopt
                                : Ask(pid, Request::Post,
                                      Writer()
                                          .U64(reinterpret_cast<std::uintptr_t>(hwnd))
                                          .U32(message)
                                          .U64(wParam)
                                          .U64(static_cast<std::uint64_t>(lParam))
                                          .Bytes(),
                                      Clock::now() + kQueryLimit);
    // The reader keeps a reference: the text it reads must outlive it.
    const std::string payload = reply ? *reply : std::string();
    Reader in(payload);
    const bool posted = reply && in.U8() == 1;
    const DWORD error = in.U32();
    SetLastError(posted                        ? ERROR_SUCCESS
                 : in.Complete() && error != 0 ? error
                                               : ERROR_INVALID_WINDOW_HANDLE);
    return posted;
}

} // namespace krd::ui
