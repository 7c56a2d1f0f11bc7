// StationState.h: this process's part of the window station: windows, classes, thread queues.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace krd::ui {

using Clock = std::chrono::steady_clock;

struct ThreadQueue;

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

/// One window of this process. Every field is guarded by the station lock.
struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    HMENU menu = nullptr;  // the menu bar of a window that is no child
    HWND parent = nullptr; // null for a top-level window
    HWND owner = nullptr;
    RECT rect{}; // in the parent's client coordinates, in screen coordinates at the top level
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extraBytes;
    std::shared_ptr<ThreadQueue> queue;
    std::vector<HWND> children; // z-order, topmost first
    bool destroying = false;
    RECT restoreRect{}; // the rectangle before maximising or minimising

    bool updatePending = false;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    RECT update{}; // client coordinates
    /// What a top-level window shows: its frame and the whole tree of its children.
    std::shared_ptr<cairo_surface_t> backing;
};

/// A message that one thread sent to a window of another and waits for.
struct SentMessage {
    enum class State { Queued, Running, Done, Failed, Abandoned };
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    State state = State::Queued;
    std::shared_ptr<ThreadQueue> sender; // woken when done; null for a message from a peer
    /// Runs (lock held) once the message is done or failed: how a peer's request gets its
    /// reply straight from the thread that handled it.
    std::function<void(const SentMessage&)> onComplete;
    /// A message still queued after this moment is not run any more.
    std::optional<Clock::time_point> deadline;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
};

/// The message queue of one thread. The thread waits on its wake descriptor (an eventfd), so it
/// can wait for its queue and a socket at the same time.
struct ThreadQueue {
    explicit ThreadQueue(DWORD thread);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    /// Wakes the thread from its wait (called with the station lock held).
    void Wake() const;
    /// Clears pending wake-ups before the thread looks at its queue again.
    void DrainWake() const;

    DWORD threadId;
    int wakeFd = -1;
    bool alive = true;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    int windowsToPaint = 0;
    DWORD arrivedBits = 0; // QS_ kinds that arrived since the last GetQueueStatus
    Clock::time_point lastLook = Clock::now();
    bool waiting = false;
    int handlingSent = 0;
    DWORD lastMessageTime = 0;
    HWND focus = nullptr;
    HWND active = nullptr;
};

/// The station's state in this process, guarded by one lock. Window procedures are never
/// called while it is held.
struct Station {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::vector<HWND> topLevel; // z-order, topmost first
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
    std::vector<std::shared_ptr<const WindowClass>> classes;
    std::uint32_t nextSerial = 0x100;
    ATOM nextAtom = 0xC000;
    HWND foreground = nullptr;
};

/// The station of this process; never destroyed, so threads that outlive main still find it.
Station& TheStation();

/// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
/// The calling thread's queue when it has one.
ThreadQueue* CurrentQueueIfAny();

/// Window handles carry the process id in their upper half, so they are unique across the
/// user's processes.
HWND MakeHandle(DWORD processId, std::uint32_t serial);
DWORD ProcessOfHandle(HWND hwnd);
bool IsLocalHandle(HWND hwnd);
bool IsDesktop(HWND hwnd);
HWND DesktopHandle();

/// The window when it is a live window of this process (station lock held).
Window* FindLocked(HWND hwnd);
/// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* FindLockedOrError(HWND hwnd);
/// The window if it exists, without the lock (a shared reference keeps it alive).
std::shared_ptr<Window> FindWindowObject(HWND hwnd);

/// Calls the window's procedure on the calling thread (the station lock is not held).
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
/// Widths of the frame and caption the station draws around the client area, in the current
/// look.
FrameInsets InsetsOf(DWORD style, DWORD exStyle);

/// Window rectangle in screen coordinates and client area in window coordinates (lock held).
RECT ScreenRectLocked(const Window& window);
RECT ClientAreaLocked(const Window& window);
bool IsVisibleLocked(const Window& window);
bool IsDescendantLocked(HWND ancestor, HWND hwnd);

/// Marks the window (and with `children` its descendants) for painting (lock held).
void InvalidateLocked(Window& window, const RECT* rect, bool erase, bool children);
void ValidateLocked(Window& window);

/// Destroys the windows the calling thread still owns (at thread end).
void DestroyThreadWindows(DWORD threadId);

/// Removes what the queues hold for a window that is going away (lock held).
void ForgetWindowLocked(HWND hwnd);

/// Fails a sent message and wakes its sender (lock held).
void FailSentLocked(SentMessage& message);
/// Tells the sender that the message is done or failed (lock held).
void NotifySenderLocked(SentMessage& message);

} // namespace krd::ui
