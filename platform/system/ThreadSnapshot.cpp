// ThreadSnapshot.cpp: the registers and stacks of all threads of the calling process at one
// moment.
//
// A thread cannot read another thread's registers of its own process (ptrace needs another
// process), so each thread is asked with a signal: its handler notes the registers of the
// interrupted code and then waits until every stack has been copied. While the threads wait,
// the taking thread allocates nothing (a stopped thread may hold the allocator's lock): the
// buffers are made before the signals go out.
#include "ThreadSnapshot.h"

#include "CrashThread.h"
#include "ProcessImage.h"
#include "SignalContext.h"
#include "SignalSafeWait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <linux/futex.h>
#include <mutex>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace krd {
namespace {

constexpr std::size_t kMaxThreads = 1024;
constexpr long kAnswerTimeNs = 200'000'000;
constexpr std::uint64_t kRedZone = 128;

enum : int { kIdle = 0, kAsked = 1, kAnswered = 2 };

struct CaptureSlot {
    std::atomic<int> tid{0};
    std::atomic<int> state{kIdle};
    CONTEXT context{};
};

constinit CaptureSlot gSlots[kMaxThreads];
constinit std::atomic<std::size_t> gSlotCount{0};
constinit std::atomic<int> gRelease{0};

std::timed_mutex& SnapshotLock() {
    static std::timed_mutex lock;
    return lock;
}

void CaptureHandler(int, siginfo_t*, void* userContext) {
    const int savedErrno = errno;
    const int self = KernelThreadId();
    const std::size_t count = gSlotCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        CaptureSlot& slot = gSlots[i];
        if (slot.tid.load() != self || slot.state.load() != kAsked)
            continue;
        ContextFromUcontext(userContext, slot.context);
        slot.state.store(kAnswered, std::memory_order_release);
        FutexWake(slot.state);
        // Wait until the stacks are copied; never longer than a few seconds, whatever happens
        // to the taking thread.
        const std::int64_t giveUp = MonotonicNanoseconds() + 5'000'000'000;
        while (gRelease.load(std::memory_order_acquire) == 0 && MonotonicNanoseconds() < giveUp)
            FutexWait(gRelease, 0, 100'000'000);
        break;
    }
    errno = savedErrno;
}

std::vector<DWORD> ThreadIds() {
    std::vector<DWORD> ids;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return ids;
    while (const dirent* entry = ::readdir(tasks)) {
        const long id = std::strtol(entry->d_name, nullptr, 10);
        if (id > 0)
            ids.push_back(DWORD(id));
    }
    ::closedir(tasks);
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// Copies the stack above the stack pointer, up to the end of its mapping, into the thread's
/// buffer (whose capacity was reserved before). Reads through the kernel, so a bad stack
/// pointer gives an empty copy instead of a fault.
void CopyStack(ThreadSnapshot::Thread& thread, const std::vector<MemoryRegion>& regions) {
    const std::uint64_t pointer = thread.context.Rsp;
    const auto region = std::upper_bound(
        regions.begin(), regions.end(), pointer,
        [](std::uint64_t value, const MemoryRegion& r) { return value < r.start; });
    if (region == regions.begin() || pointer >= std::prev(region)->end)
        return;
    const MemoryRegion& mapping = *std::prev(region);
    const std::uint64_t start =
        std::max(mapping.start, pointer > kRedZone ? pointer - kRedZone : 0);
    const std::uint64_t size =
        std::min<std::uint64_t>(mapping.end - start, ThreadSnapshot::kMaxStackCopy);
    thread.stack.resize(size); // within the reserved capacity: no allocation
    iovec local{thread.stack.data(), size};
    iovec remote{reinterpret_cast<void*>(start), size};
    const ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    thread.stack.resize(got > 0 ? size_t(got) : 0);
    thread.stackStart = start;
}

/// Installs the capture handler for a snapshot and restores a handler the program had.
class CaptureHandlerScope {
public:
    CaptureHandlerScope() {
        struct sigaction handler {};
        handler.sa_sigaction = &CaptureHandler;
        handler.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        sigfillset(&handler.sa_mask);
        m_installed = ::sigaction(SnapshotSignal(), &handler, &m_previous) == 0;
    }
    ~CaptureHandlerScope() {
        // A thread that answers too late (a loaded machine) still has the signal pending: the
        // default action would end the process then. The handler ignores such late answers,
        // so it stays unless the program had a handler of its own.
        if (m_installed && m_previous.sa_handler != SIG_DFL)
            ::sigaction(SnapshotSignal(), &m_previous, nullptr);
    }
    CaptureHandlerScope(const CaptureHandlerScope&) = delete;
    CaptureHandlerScope& operator=(const CaptureHandlerScope&) = delete;
    bool Installed() const { return m_installed; }

private:
    struct sigaction m_previous {};
    bool m_installed = false;
};

} // namespace

// One real-time signal near the end of the range, which programs rarely use. Its handler is
// installed only while a snapshot is taken.
int SnapshotSignal() {
    return SIGRTMAX - 2;
}

void ThreadSnapshot::Take(DWORD exceptionThread, const CONTEXT* exceptionContext) {
    ucontext_t here;
    ::getcontext(&here);
    const DWORD self = DWORD(KernelThreadId());
    const std::vector<MemoryRegion> regions = ReadMemoryRegions();
    const std::vector<DWORD> ids = ThreadIds();
    m_threads.assign(std::min(ids.size(), kMaxThreads), Thread{});
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        m_threads[i].id = ids[i];
        m_threads[i].stack.reserve(kMaxStackCopy);
    }
    std::unique_lock<std::timed_mutex> lock(SnapshotLock(), std::defer_lock);
    // Another snapshot that does not end (its thread crashed while taking it) leaves the
    // other threads unstopped rather than this one waiting for ever.
    const bool stopOthers = lock.try_lock_for(std::chrono::seconds(5));
    CaptureHandlerScope scope;
    gRelease.store(0);
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        gSlots[i].tid.store(int(m_threads[i].id));
        gSlots[i].state.store(kIdle);
    }
    gSlotCount.store(m_threads.size(), std::memory_order_release);
    // From here until the release nothing is allocated.
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        Thread& thread = m_threads[i];
        if (thread.id == self) {
            ContextFromUcontext(&here, thread.context);
            thread.haveContext = true;
        } else if (thread.id == exceptionThread && exceptionContext != nullptr) {
            thread.context = *exceptionContext;
            thread.haveContext = true;
        } else if (stopOthers && scope.Installed()) {
            gSlots[i].state.store(kAsked);
            if (::syscall(SYS_tgkill, ::getpid(), pid_t(thread.id), SnapshotSignal()) != 0)
                gSlots[i].state.store(kIdle);
        }
    }
    const std::int64_t deadline = MonotonicNanoseconds() + kAnswerTimeNs;
    for (std::size_t i = 0; i < m_threads.size(); ++i) {
        while (gSlots[i].state.load(std::memory_order_acquire) == kAsked &&
               MonotonicNanoseconds() < deadline)
            FutexWait(gSlots[i].state, kAsked, 10'000'000);
        if (gSlots[i].state.load(std::memory_order_acquire) == kAnswered) {
            m_threads[i].context = gSlots[i].context;
            m_threads[i].haveContext = true;
        }
        gSlots[i].state.store(kIdle);
    }
    for (Thread& thread : m_threads)
        if (thread.haveContext)
            CopyStack(thread, regions);
    gRelease.store(1, std::memory_order_release);
    FutexWake(gRelease);
    gSlotCount.store(0);
}

} // namespace krd
