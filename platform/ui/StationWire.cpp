// StationWire.cpp: the frames that processes of the station exchange over their sockets.
#include "StationWire.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace krd::ui::wire {
namespace {

// Every frame begins with this value, little-endian; ReadFrame rejects any header that does not.
constexpr std::uint32_t kMagic = 0x5344524B; // "KRDS"
// Four bytes of magic, two of type, four of payload length.
constexpr std::uint32_t kHeaderSize = 10;

// No deadline gives -1, which poll takes as waiting forever; a deadline passed gives 0, so poll
// returns at once; rounding up turns 0.4 ms left into 1, not 0.
int MillisecondsLeft(Deadline deadline) {
    if (!deadline)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

bool WaitFor(int fd, short events, Deadline deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is recomputed on each pass, so a wait interrupted by EINTR still ends at
        // the same deadline.
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool WriteAll(int fd, const char* data, size_t size, Deadline deadline) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE rather than SIGPIPE; MSG_DONTWAIT keeps even
        // a blocking socket from blocking, so waiting happens only in WaitFor under the deadline,
        // and a deadline of now (as Connection::Reply passes) fails at once on a full buffer.
        const ssize_t written = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            data += written;
            size -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            // A zero-byte send or any other error ends the write.
            return false;
        }
    }
    return true;
}

bool ReadAll(int fd, char* data, size_t size, Deadline deadline) {
    while (size > 0) {
        // Zero bytes means the peer closed its end.
        const ssize_t got = ::recv(fd, data, size, MSG_DONTWAIT);
        if (got > 0) {
            data += got;
            size -= static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(fd, POLLIN, deadline))
                return false;
        } else {
            return false; // end of stream or error
        }
    }
    return true;
}

// Least significant byte first: 0x0102 in two bytes becomes 0x02, 0x01.
void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittle(const unsigned char* in, int bytes) {
    std::uint64_t value = 0;
    // Walks from the highest byte down, so the lowest byte ends up least significant.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

} // namespace

Writer& Writer::U8(std::uint8_t value) {
    PutLittle(m_bytes, value, 1);
    return *this;
}

Writer& Writer::U32(std::uint32_t value) {
    PutLittle(m_bytes, value, 4);
    return *this;
}

Writer& Writer::U64(std::uint64_t value) {
    PutLittle(m_bytes, value, 8);
    return *this;
}

Writer& Writer::Text(const std::string& value) {
    U32(static_cast<std::uint32_t>(value.size()));
    m_bytes += value;
    return *this;
}

bool Reader::Take(void* out, size_t size) {
    // Once a read fails, the reader stays failed and every later read yields 0 or empty, so
    // callers decode all fields and check once at the end; comparing against the bytes left avoids
    // overflowing m_at plus size.
    if (!m_ok || m_bytes.size() - m_at < size) {
        m_ok = false;
        return false;
    }
    std::memcpy(out, m_bytes.data() + m_at, size);
    m_at += size;
    return true;
}

std::uint8_t Reader::U8() {
    unsigned char in[1] = {0};
    Take(in, 1);
    return in[0];
}

std::uint32_t Reader::U32() {
    unsigned char in[4] = {0};
    return Take(in, 4) ? static_cast<std::uint32_t>(GetLittle(in, 4)) : 0;
}

std::uint64_t Reader::U64() {
    unsigned char in[8] = {0};
    return Take(in, 8) ? GetLittle(in, 8) : 0;
}

std::string Reader::Text() {
    const std::uint32_t size = U32();
    // The declared length is checked against the bytes left before copying, so a length beyond the
    // payload fails the reader.
    if (!m_ok || m_bytes.size() - m_at < size) {
        m_ok = false;
        return {};
    }
    std::string text = m_bytes.substr(m_at, size);
    m_at += size;
    return text;
}

bool WriteFrame(int fd, std::uint16_t type, const std::string& payload, Deadline deadline) {
    // The size check comes before anything is written, so an oversized payload sends nothing.
    if (payload.size() > kMaxPayload)
        return false;
    std::string frame;
    PutLittle(frame, kMagic, 4);
    PutLittle(frame, type, 2);
    // The whole frame is built in one buffer and written by one WriteAll call.
    PutLittle(frame, payload.size(), 4);
    frame += payload;
    return WriteAll(fd, frame.data(), frame.size(), deadline);
}

bool ReadFrame(int fd, std::uint16_t& type, std::string& payload, Deadline deadline) {
    unsigned char header[kHeaderSize];
    if (!ReadAll(fd, reinterpret_cast<char*>(header), sizeof header, deadline))
        return false;
    if (GetLittle(header, 4) != kMagic)
        return false;
    type = static_cast<std::uint16_t>(GetLittle(header + 4, 2));
    const auto size = static_cast<std::uint32_t>(GetLittle(header + 6, 4));
    // The length is capped before the payload is allocated, so a bogus header cannot force a huge
    // allocation.
    if (size > kMaxPayload)
        return false;
    payload.assign(size, '\0');
    return ReadAll(fd, payload.data(), size, deadline);
}

UniqueFd Connect(const std::string& path, Deadline deadline, bool& refused) {
    refused = false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return UniqueFd();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (;;) {
        // Non-blocking, so with a full backlog connect reports EAGAIN instead of waiting.
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd)
            return fd;
        if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        fd.Reset();
        // A full backlog: the peer is alive but slow to accept; try again until the deadline.
        if ((error == EAGAIN || error == EINTR) && MillisecondsLeft(deadline) != 0) {
            ::usleep(1000);
            continue;
        }
        // ECONNREFUSED means nothing listens on the path, which callers can tell apart from other
        // failures; the returned descriptor is empty.
        refused = error == ECONNREFUSED;
        return fd;
    }
}

bool PeerIsTrusted(int fd, long expectedProcessId) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    // The peer must run as this process's effective user; a process id of 0 or less, as Accept
    // passes, skips the process check.
    return credentials.uid == ::geteuid() &&
           (expectedProcessId <= 0 || credentials.pid == expectedProcessId);
}

} // namespace krd::ui::wire
