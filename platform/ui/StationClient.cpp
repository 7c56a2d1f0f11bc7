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
    Mutex lock;
    std::map<DWORD, std::vector<UniqueFd>> idle KRD_GUARDED_BY(lock);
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

/// A trusted connection to the peer process, pooled or new; none when the peer is unreachable
/// (a socket nobody listens on any more is removed).
UniqueFd Acquire(DWORD processId, Deadline deadline) {
    {
        ConnectionPool& pool = Pool();
        MutexLock lock(pool.lock);
        auto& idle = pool.idle[processId];
        while (!idle.empty()) {
            UniqueFd fd = std::move(idle.back());
            idle.pop_back();
            if (!IsClosed(fd.Get()))
                return fd;
        }
    }
    const auto folder = StationFolder();
    if (!folder)
        return UniqueFd();
    const std::string path = SocketPath(*folder, processId);
    bool refused = false;
    UniqueFd fd = wire::Connect(path, deadline, refused);
    if (!fd) {
        if (refused)
            ::unlink(path.c_str());
        return fd;
    }
    if (!wire::PeerIsTrusted(fd.Get(), static_cast<long>(processId)))
        return UniqueFd();
    return fd;
}

/// Keeps a connection whose last answer was read whole, for the next request to the peer.
void Release(DWORD processId, UniqueFd fd) {
    ConnectionPool& pool = Pool();
    MutexLock lock(pool.lock);
    pool.idle[processId].push_back(std::move(fd));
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
    UniqueFd fd = Acquire(processId, deadline);
    if (!fd)
        return std::nullopt;
    std::uint16_t replyType = 0;
    std::string reply;
    if (!wire::WriteFrame(fd.Get(), static_cast<std::uint16_t>(type), payload, deadline) ||
        !wire::ReadFrame(fd.Get(), replyType, reply, deadline) ||
        replyType != static_cast<std::uint16_t>(type))
        return std::nullopt;
    Release(processId, std::move(fd));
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
        UniqueFd fd;
    };
    std::vector<Pending> pending;
    // Every peer is asked first and the answers are collected afterwards, so that peers that
    // do not answer cost the time-out once, not once each.
    for (DWORD pid : PeerProcesses()) {
        UniqueFd fd = Acquire(pid, deadline);
        if (fd && wire::WriteFrame(fd.Get(), static_cast<std::uint16_t>(Request::Enumerate), {},
                                   deadline))
            pending.push_back(Pending{pid, std::move(fd)});
    }
    std::map<DWORD, std::vector<HWND>> found;
    while (!pending.empty()) {
        std::vector<pollfd> fds;
        for (const Pending& peer : pending)
            fds.push_back(pollfd{peer.fd.Get(), POLLIN, 0});
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
        if (left.count() <= 0 ||
            ::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0)
            break;
        for (size_t i = fds.size(); i-- > 0;) {
            if (fds[i].revents == 0)
                continue;
            std::uint16_t type = 0;
            std::string reply;
            if (wire::ReadFrame(pending[i].fd.Get(), type, reply, deadline) &&
                type == static_cast<std::uint16_t>(Request::Enumerate)) {
                found[pending[i].processId] = ParseWindows(pending[i].processId, reply);
                Release(pending[i].processId, std::move(pending[i].fd));
            }
            // A peer that answered wrongly loses its connection with the entry.
            pending.erase(pending.begin() + static_cast<long>(i));
        }
    }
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
    UniqueFd fd = pid != 0 ? Acquire(pid, deadline) : UniqueFd();
    if (!fd) {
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
    if (!wire::WriteFrame(fd.Get(), static_cast<std::uint16_t>(Request::Send), request, deadline)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Wait for the reply; meanwhile messages sent to this thread are handled, unless blocked.
    bool readable = false;
    {
        const auto queue = CurrentQueue();
        MutexLock lock(gStationLock);
        while (!readable) {
            if ((flags & SMTO_BLOCK) == 0 && HandleOneSentLocked(*queue))
                continue;
            if (deadline && Clock::now() >= *deadline)
                break;
            readable = WaitLocked(*queue, deadline, fd.Get(), POLLIN);
        }
    }
    std::uint16_t type = 0;
    std::string reply;
    if (!readable || !wire::ReadFrame(fd.Get(), type, reply, deadline) ||
        type != static_cast<std::uint16_t>(Request::Send)) {
        // A late answer would confuse the next request: the connection goes (not pooled).
        SetLastError(!readable ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    Reader in(reply);
    const bool sent = in.U8() == 1;
    const DWORD error = in.U32();
    const auto value = static_cast<LRESULT>(in.U64());
    if (!in.Complete()) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    Release(pid, std::move(fd));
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
