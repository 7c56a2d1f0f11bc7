// CrashThread.cpp: the crash thread, which runs the top-level filter for a thread that crashed,
// and the hand-over from the crashed thread's signal handler to it.
//
// The crashed thread's handler may do only async-signal-safe work, and the report it triggers
// must not wait for a lock the crashed thread holds. So the report runs on a thread started
// when the library loads, with a heap of its own (CrashHeap.cpp); the handler copies the
// exception into a slot, wakes that thread through a futex and waits for the verdict. While it
// waits, the handler also watches the report's bounds: a stretch of work between two dialog steps
// may take the step limit, a dialog step (waiting for a person) the dialog limit; past either,
// the handler ends the process, so a report stuck on a lock never leaves a hanging program.
#include "CrashThread.h"

#include "CrashHeap.h"
#include "SignalSafeWait.h"
#include "ThreadSnapshot.h"

#include <krd/platform/system/detail/ExceptionDispatch.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace krd {
namespace {

/// The exception being handed over. The owner word admits one crashed thread at a time.
struct Slot {
    std::atomic<int> owner{0};
    std::atomic<int> posted{0};
    std::atomic<int> answered{0};
    LONG verdict = 0;
    EXCEPTION_RECORD record{};
    CONTEXT context{};
};
constinit Slot gSlot;

constinit std::atomic<pid_t> gCrashProcess{0};
constinit std::atomic<pid_t> gCrashThread{0};

// The report's bounds (nanoseconds) and where it stands.
constinit std::atomic<std::int64_t> gStepLimit{120'000'000'000};
constinit std::atomic<std::int64_t> gDialogLimit{1'800'000'000'000};
constinit std::atomic<std::int64_t> gStepStart{0};
constinit std::atomic<int> gDialogDepth{0};

thread_local bool tOnCrashThread = false;

void WriteError(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

bool ReportOverdue() {
    const std::int64_t limit = gDialogDepth.load() > 0 ? gDialogLimit.load() : gStepLimit.load();
    return MonotonicNanoseconds() - gStepStart.load() > limit;
}

/// Seconds from the environment (whole or with a fraction), or the default.
std::int64_t LimitFromEnvironment(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(seconds > 0) || seconds > 1e6)
        return fallback;
    return std::int64_t(seconds * 1e9);
}

void* CrashThreadMain(void*) {
    tOnCrashThread = true;
    gCrashThread.store(KernelThreadId());
    UseCrashHeapOnThisThread();
    ArmExceptionDispatch();
    int seen = 0;
    for (;;) {
        const int posted = gSlot.posted.load(std::memory_order_acquire);
        if (posted == seen) {
            FutexWait(gSlot.posted, seen, nullptr);
            continue;
        }
        seen = posted;
        EXCEPTION_POINTERS pointers{&gSlot.record, &gSlot.context};
        gSlot.verdict = RunTopLevelFilter(&pointers);
        gSlot.answered.store(1, std::memory_order_release);
        FutexWake(gSlot.answered);
    }
    return nullptr;
}

} // namespace

void StartCrashThread() {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer cannot follow a thread started during the library's load (the thread
    // faults on its first function entry); a crash is then reported on the crashing thread.
    return;
#endif
    const pid_t process = ::getpid();
    pid_t idle = 0;
    if (!gCrashProcess.compare_exchange_strong(idle, process))
        return;
    gStepLimit.store(LimitFromEnvironment("KRD_CRASH_REPORT_STEP_SECONDS", gStepLimit.load()));
    gDialogLimit.store(
        LimitFromEnvironment("KRD_CRASH_REPORT_DIALOG_SECONDS", gDialogLimit.load()));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The crash thread runs with every signal blocked but the crash signals and the dump
    // writer's: a signal meant for the program never lands on it.
    sigset_t all, previous;
    sigfillset(&all);
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SnapshotSignal()})
        sigdelset(&all, crash);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &CrashThreadMain, nullptr) != 0)
        gCrashProcess.store(0);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    // The crash thread notes its id as it starts; a crash before that waits for it.
    while (gCrashProcess.load() == process && gCrashThread.load() == 0)
        ::sched_yield();
}

bool OnCrashThread() {
    return tOnCrashThread;
}

LONG HandOverToCrashThread(const EXCEPTION_RECORD& record, const CONTEXT& context,
                           int signalNumber) {
    const pid_t self = KernelThreadId();
    if (gCrashProcess.load() != ::getpid() || tOnCrashThread || gCrashThread.load() == 0)
        return kNoCrashThread;
    for (int owner = 0; !gSlot.owner.compare_exchange_strong(owner, self); owner = 0)
        FutexWait(gSlot.owner, owner, nullptr);
    gSlot.record = record;
    gSlot.context = context;
    gSlot.answered.store(0);
    gDialogDepth.store(0);
    gStepStart.store(MonotonicNanoseconds());
    gSlot.posted.fetch_add(1, std::memory_order_release);
    FutexWake(gSlot.posted);
    const timespec tick{0, 100'000'000};
    while (gSlot.answered.load(std::memory_order_acquire) == 0) {
        FutexWait(gSlot.answered, 0, &tick);
        if (gSlot.answered.load(std::memory_order_acquire) == 0 && ReportOverdue()) {
            WriteError("krd: the crash report did not finish in time; the program ends\n");
            EndProcessBySignal(signalNumber);
        }
    }
    const LONG verdict = gSlot.verdict;
    // Only a thread that goes on gives the slot back: one that ends the process keeps it, so a
    // crash of another thread meanwhile waits and the process ends with the first crash's signal.
    if (verdict == EXCEPTION_CONTINUE_EXECUTION) {
        gSlot.owner.store(0);
        FutexWake(gSlot.owner);
    }
    return verdict;
}

DWORD ThreadOfReportedException() {
    return DWORD(gSlot.owner.load());
}

DWORD ThreadOfCurrentException() {
    return tOnCrashThread ? ThreadOfReportedException() : DWORD(KernelThreadId());
}

void EndProcessBySignal(int signalNumber) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), KernelThreadId(), signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // A signal whose default action is to be ignored, or one that something keeps blocked.
    ::_exit(128 + signalNumber);
}

CrashReportDialogStep::CrashReportDialogStep() {
    if (!tOnCrashThread)
        return;
    gDialogDepth.fetch_add(1);
    gStepStart.store(MonotonicNanoseconds());
}

CrashReportDialogStep::~CrashReportDialogStep() {
    if (!tOnCrashThread)
        return;
    gDialogDepth.fetch_sub(1);
    gStepStart.store(MonotonicNanoseconds());
}

} // namespace krd
