// StationState.cpp: this process's part of the window station: windows, classes, thread queues.
#include "StationState.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace krd::ui {

// Constant-initialised, so it is ready before any dynamic initialiser or thread runs and stays
// usable after main returns.
constinit Mutex gStationLock;

namespace {

// Its upper 32 bits are zero, unlike every handle MakeHandle builds from a process id, so
// ProcessOfHandle yields 0 for it.
constexpr std::uintptr_t kDesktopHandle = 0x10010;

/// Ends the thread's part of the station when the thread ends: its windows are destroyed,
/// messages sent to it fail, and its queue is forgotten.
struct QueueHolder {
    // Null until CurrentQueue first runs on this thread; a thread that never had a queue tears
    // nothing down.
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue)
            return;
        // DestroyThreadWindows must run without the station lock, so it comes before the lock is
        // taken.
        DestroyThreadWindows(queue->threadId);
        Station& station = TheStation();
        MutexLock lock(gStationLock);
        // Each sent message still queued or running is failed, not dropped silently, so its
        // waiting sender is woken and a peer's onComplete writes a failure reply.
        queue->alive = false;
        for (auto& message : queue->sent)
            FailSentLocked(*message);
        queue->sent.clear();
        queue->posted.clear();
        queue->timers.clear();
        // Only the table entry goes; the queue object lives on while a window or a sent message
        // still holds a shared reference to it.
        station.queues.erase(queue->threadId);
    }
};

// Thread-local, so its destructor runs as each thread that used a queue ends.
thread_local QueueHolder tQueue;

} // namespace

// The eventfd counter adds up every Wake, and one read resets it to zero; being non-blocking, a
// read with nothing pending returns EAGAIN instead of stalling.
ThreadQueue::ThreadQueue(DWORD thread)
    : threadId(thread), wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void ThreadQueue::Wake() const {
    // Every change a thread waits for is made under the station lock, and the thread looks at
    // its queue under that lock before it waits: only a thread that waits needs the signal.
    if (!waiting)
        return;
    const std::uint64_t one = 1;
    // Only EINTR is retried; any other failure is ignored.
    while (::write(wakeFd.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void ThreadQueue::DrainWake() const {
    std::uint64_t count = 0;
    // A single read clears all wake-ups that piled up; EAGAIN when none were pending ends the
    // loop.
    while (::read(wakeFd.Get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

Station& TheStation() {
    // Allocated and never deleted, so no destructor runs at exit.
    static Station* station = new Station;
    return *station;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
    // The eventfd is made outside the lock; the lock is taken only to register the queue under its
    // thread id.
    if (!tQueue.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        Station& station = TheStation();
        MutexLock lock(gStationLock);
        station.queues[queue->threadId] = queue;
        tQueue.queue = std::move(queue);
    }
    return tQueue.queue;
}

ThreadQueue* CurrentQueueIfAny() {
    // Never creates a queue; null for a thread that has not called CurrentQueue.
    return tQueue.queue.get();
}

HWND MakeHandle(DWORD processId, std::uint32_t serial) {
    // For example, process 0x4D2 and serial 0x100 give the handle 0x000004D200000100, from which
    // ProcessOfHandle takes back 0x4D2.
    return reinterpret_cast<HWND>((static_cast<std::uintptr_t>(processId) << 32) | serial);
}

DWORD ProcessOfHandle(HWND hwnd) {
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(hwnd) >> 32);
}

bool IsLocalHandle(HWND hwnd) {
    return ProcessOfHandle(hwnd) == GetCurrentProcessId();
}

bool IsDesktop(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd) == kDesktopHandle;
}

HWND DesktopHandle() {
    return reinterpret_cast<HWND>(kDesktopHandle);
}

Window* FindLocked(HWND hwnd) {
    auto& windows = TheStation().windows;
    const auto found = windows.find(hwnd);
    // The pointer stays valid only while the lock is held; the table's shared reference owns the
    // window.
    return found == windows.end() ? nullptr : found->second.get();
}

Window* FindLockedOrError(HWND hwnd) {
    Window* window = FindLocked(hwnd);
    // The last error is set only on failure; a found window leaves it as it was.
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> FindWindowObject(HWND hwnd) {
    Station& station = TheStation();
    MutexLock lock(gStationLock);
    const auto found = station.windows.find(hwnd);
    // The copied shared reference keeps the window alive after the lock is released, even if it
    // leaves the table meanwhile.
    return found == station.windows.end() ? nullptr : found->second;
}

LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        // The procedure is read under the lock but called after releasing it, so the procedure may
        // itself call code that takes the lock; an unknown window gives 0 without any call.
        MutexLock lock(gStationLock);
        if (const Window* window = FindLocked(hwnd))
            proc = window->proc;
    }
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

void FailSentLocked(SentMessage& message) {
    // Done, Failed and Abandoned messages are left alone, so a message is never failed or notified
    // twice by this path.
    if (message.state == SentMessage::State::Queued ||
        message.state == SentMessage::State::Running) {
        message.state = SentMessage::State::Failed;
        NotifySenderLocked(message);
    }
}

void NotifySenderLocked(SentMessage& message) {
    // A peer's message has no sender and relies on onComplete alone.
    if (message.sender)
        message.sender->Wake();
    if (message.onComplete)
        message.onComplete(message);
}

void ForgetWindowLocked(HWND hwnd) {
    for (auto& [thread, queue] : TheStation().queues) {
        // Posted messages and timers of the window are dropped from every thread's queue, not only
        // its owner's.
        std::erase_if(queue->posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
        std::erase_if(queue->timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
        for (auto& message : queue->sent)
            if (message->hwnd == hwnd && message->state == SentMessage::State::Queued)
                FailSentLocked(*message);
        // This sweep removes every message that is no longer Queued, of any window, including one
        // still Running.
        std::erase_if(queue->sent, [](const auto& message) KRD_REQUIRES(gStationLock) {
            return message->state != SentMessage::State::Queued;
        });
        if (queue->focus == hwnd)
            queue->focus = nullptr;
        if (queue->active == hwnd)
            queue->active = nullptr;
        if (queue->capture == hwnd)
            queue->capture = nullptr;
    }
    // The foreground window is station-wide, so it is cleared once, outside the per-queue loop.
    if (TheStation().foreground == hwnd)
        TheStation().foreground = nullptr;
}

} // namespace krd::ui
