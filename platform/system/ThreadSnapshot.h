// ThreadSnapshot.h: the registers and stacks of all threads of the calling process at one moment.
#pragma once

#include <krd/platform/system/ExceptionFilter.h>

#include <cstdint>
#include <vector>

namespace krd {

/// The threads of the process, each with its registers and a copy of its stack from the stack
/// pointer up (at most kMaxStackCopy bytes), taken while the other threads were stopped.
class ThreadSnapshot {
public:
    static constexpr std::size_t kMaxStackCopy = 256u << 10;

    struct Thread {
        DWORD id = 0;
        bool haveContext = false;
        CONTEXT context{};
        std::uint64_t stackStart = 0;
        std::vector<std::uint8_t> stack;
    };

    /// Stops every other thread with a signal, notes its registers, copies the stacks and lets
    /// the threads go on. The exception thread (0: none) is not stopped: it waits in the crash
    /// handler, and its registers are those of the exception. A thread that does not answer
    /// within a fifth of a second (it blocks the signal) is listed without registers.
    void Take(DWORD exceptionThread, const CONTEXT* exceptionContext);

    const std::vector<Thread>& Threads() const { return m_threads; }

private:
    std::vector<Thread> m_threads;
};

/// The signal with which a snapshot asks a thread for its registers; a thread that blocks it is
/// listed without registers.
int SnapshotSignal();

} // namespace krd
