// UniqueFd.h: a file descriptor that closes itself: the one owner of every descriptor the port
// layer opens, so that no path out of a function leaks one or closes one twice.
#pragma once

#include <unistd.h>

#include <utility>

namespace krd {

/// Owns one descriptor (or none: -1). Moving hands the descriptor on; the destructor closes it.
class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    /// The descriptor, still owned; -1 when there is none.
    int Get() const noexcept { return m_fd; }
    bool IsValid() const noexcept { return m_fd >= 0; }
    explicit operator bool() const noexcept { return IsValid(); }

    /// Gives the descriptor up without closing it.
    [[nodiscard]] int Release() noexcept { return std::exchange(m_fd, -1); }

    /// Closes the descriptor held (if any) and takes the new one.
    void Reset(int fd = -1) noexcept {
        const int old = std::exchange(m_fd, fd);
        if (old >= 0)
            ::close(old);
    }

    /// Closes the descriptor now and tells whether the close succeeded (for writes whose last
    /// error shows at the close); afterwards nothing is held.
    bool Close() noexcept {
        const int old = std::exchange(m_fd, -1);
        return old < 0 || ::close(old) == 0;
    }

private:
    int m_fd = -1;
};

} // namespace krd
