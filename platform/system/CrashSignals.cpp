// CrashSignals.cpp: the crash signals as exceptions: their handler, the alternate signal stack of
// every thread, the terminate handler, and arming all of it again where someone replaced it.
#include <krd/platform/system/detail/ExceptionDispatch.h>

#include "CrashThread.h"
#include "SignalContext.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace krd {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t kAlternateStack = 64u << 10;

/// The calling thread's alternate signal stack, on which the handler runs when the thread's own
/// stack is exhausted. Given back when the thread ends.
class AlternateStack {
public:
    AlternateStack() = default;
    ~AlternateStack() {
        if (m_base == nullptr)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(m_base, m_size);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

    void Ensure() {
        if (m_base != nullptr)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
            current.ss_size >= kAlternateStack)
            return; // the thread has one of sufficient size already
        const size_t page = size_t(::getpagesize());
        const size_t size = kAlternateStack + page;
        void* base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (base == MAP_FAILED)
            return;
        ::mprotect(base, page, PROT_NONE); // a handler that overruns faults instead of scribbling
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(base) + page;
        stack.ss_size = kAlternateStack;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(base, size);
            return;
        }
        m_base = base;
        m_size = size;
    }

private:
    void* m_base = nullptr;
    size_t m_size = 0;
};

thread_local AlternateStack tAlternateStack;

// Arming and leaving to the host are serialised: the crash thread arms as it starts, possibly
// while the host is taking the signals over.
std::mutex gArmingLock;
std::atomic<bool> gLeftToHost{false};
std::atomic<std::terminate_handler> gHostTerminateHandler{nullptr};

void CrashSignalHandler(int signalNumber, siginfo_t* info, void* userContext) {
    const int savedErrno = errno;
    EXCEPTION_RECORD record;
    CONTEXT context;
    ExceptionFromSignal(signalNumber, info->si_code, info->si_addr, userContext, record, context);
    const LONG verdict = HandOverToCrashThread(record, context, signalNumber);
    if (verdict == EXCEPTION_CONTINUE_EXECUTION &&
        !(record.ExceptionFlags & EXCEPTION_NONCONTINUABLE)) {
        errno = savedErrno;
        return;
    }
    EndProcessBySignal(signalNumber);
}

/// An uncaught C++ exception: raised as 0xE06D7363 with the registers of this handler, so the
/// report's stack runs through std::terminate down to the code that threw.
[[noreturn]] void TerminateHandler() {
    ucontext_t here;
    ::getcontext(&here);
    EXCEPTION_RECORD record{};
    CONTEXT context;
    ContextFromUcontext(&here, context);
    record.ExceptionCode = EXCEPTION_CPP_UNCAUGHT;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    HandOverToCrashThread(record, context, SIGABRT);
    EndProcessBySignal(SIGABRT);
}

bool IsOurHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &CrashSignalHandler;
}

void ArmSignalHandlers() {
    for (const int signalNumber : kCrashSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && IsOurHandler(current))
            continue;
        struct sigaction handler {};
        handler.sa_sigaction = &CrashSignalHandler;
        handler.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&handler.sa_mask);
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

} // namespace

void ArmExceptionDispatch() {
    const std::lock_guard<std::mutex> arming(gArmingLock);
    if (gLeftToHost.load())
        return;
    StartCrashThread();
    tAlternateStack.Ensure();
    NoteThreadStackBounds();
    ArmSignalHandlers();
    if (std::get_terminate() != &TerminateHandler)
        gHostTerminateHandler.store(std::set_terminate(&TerminateHandler));
}

void LeaveCrashesToTheHost() {
    const std::lock_guard<std::mutex> arming(gArmingLock);
    gLeftToHost.store(true);
    for (const int signalNumber : kCrashSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || !IsOurHandler(current))
            continue;
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signalNumber, &fallback, nullptr);
    }
    if (std::get_terminate() == &TerminateHandler)
        std::set_terminate(gHostTerminateHandler.load());
}

} // namespace krd
