// StationWire.h: the frames that processes of the station exchange over their sockets.
#pragma once

#include "StationState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace krd::ui::wire {

enum class Request : std::uint16_t { Enumerate = 1, Describe = 2, Send = 3, Post = 4 };

/// Frames larger than this are refused, whoever sends them.
constexpr std::uint32_t kMaxPayload = 1u << 20;

using Deadline = std::optional<Clock::time_point>;

/// Builds a payload of little-endian numbers and length-prefixed texts.
class Writer {
public:
    Writer& U8(std::uint8_t value);
    Writer& U32(std::uint32_t value);
    Writer& U64(std::uint64_t value);
    Writer& Text(const std::string& value);
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// Reads a payload; any read past the end or an over-long text makes it fail for good.
class Reader {
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    std::string Text();
    /// True when every read succeeded and the whole payload was read.
    bool Complete() const { return m_ok && m_at == m_bytes.size(); }

private:
    bool Take(void* out, size_t size);
    const std::string& m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

bool WriteFrame(int fd, std::uint16_t type, const std::string& payload, Deadline deadline);
/// Reads one frame; false at the end of the stream, on an error, a frame that is not ours or
/// too large, or when the deadline passes.
bool ReadFrame(int fd, std::uint16_t& type, std::string& payload, Deadline deadline);

/// Connects to a station socket; no descriptor when it cannot. `refused` tells that nobody
/// listens there any more.
UniqueFd Connect(const std::string& path, Deadline deadline, bool& refused);
/// True when the other end runs under our own user id (and, when given, is that process).
bool PeerIsTrusted(int fd, long expectedProcessId);

} // namespace krd::ui::wire
