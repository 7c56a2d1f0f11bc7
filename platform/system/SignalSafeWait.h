// SignalSafeWait.h: waiting and waking by futex, the monotonic clock and the thread id: what the
// crash handling may call from a signal handler or a crashed process (system calls only).
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace krd {

/// Waits while `word` holds `expected`, at most `timeout` (null: no limit).
inline void FutexWait(std::atomic<int>& word, int expected, const timespec* timeout) {
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAIT_PRIVATE, expected, timeout,
              nullptr, 0);
}

/// Waits while `word` holds `expected`, at most the nanoseconds given.
inline void FutexWait(std::atomic<int>& word, int expected, long nanoseconds) {
    const timespec timeout{nanoseconds / 1'000'000'000, nanoseconds % 1'000'000'000};
    FutexWait(word, expected, &timeout);
}

/// Wakes every thread waiting on `word`.
inline void FutexWake(std::atomic<int>& word) {
    ::syscall(SYS_futex, reinterpret_cast<int*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
              nullptr, 0);
}

/// The monotonic clock in nanoseconds.
inline std::int64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// The kernel's id of the calling thread.
inline pid_t KernelThreadId() {
    return pid_t(::syscall(SYS_gettid));
}

} // namespace krd
