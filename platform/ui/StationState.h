// StationState.h: this process's part of the window station: windows, classes, thread queues.
#pragma once

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/detail/UniqueFd.h>
#include <krd/platform/ui/WinUser.h>

#include <cairo.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace krd::ui {

using Clock = std::chrono::steady_clock;

/// The one lock of the station: it guards the station's tables, every window, every thread
/// queue and every sent message of this process. A plain global (constant-initialised, never
/// destroyed) so that the guards of all those structures can name it and threads that outlive
/// main still find it.
extern Mutex gStationLock;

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
    HICON smallIcon = nullptr; // WNDCLASSEX's small icon
};

/// One window of this process. Every field is guarded by the station lock.
struct Window {
    HWND handle KRD_GUARDED_BY(gStationLock) = nullptr;
    std::shared_ptr<const WindowClass> windowClass KRD_GUARDED_BY(gStationLock);
    std::string text KRD_GUARDED_BY(gStationLock);
    DWORD style KRD_GUARDED_BY(gStationLock) = 0;
    DWORD exStyle KRD_GUARDED_BY(gStationLock) = 0;
    LONG_PTR id KRD_GUARDED_BY(gStationLock) = 0;
    HMENU menu KRD_GUARDED_BY(gStationLock) = nullptr;  // the menu bar of a window that is no child
    HWND parent KRD_GUARDED_BY(gStationLock) = nullptr; // null for a top-level window
    HWND owner KRD_GUARDED_BY(gStationLock) = nullptr;
    /// In the parent's client coordinates, in screen coordinates at the top level.
    RECT rect KRD_GUARDED_BY(gStationLock){};
    WNDPROC proc KRD_GUARDED_BY(gStationLock) = nullptr;
    LONG_PTR userData KRD_GUARDED_BY(gStationLock) = 0;
    HINSTANCE instance KRD_GUARDED_BY(gStationLock) = nullptr;
    std::vector<unsigned char> extraBytes KRD_GUARDED_BY(gStationLock);
    std::shared_ptr<ThreadQueue> queue KRD_GUARDED_BY(gStationLock);
    std::vector<HWND> children KRD_GUARDED_BY(gStationLock); // z-order, topmost first
    bool destroying KRD_GUARDED_BY(gStationLock) = false;
    /// The rectangle before maximising or minimising.
    RECT restoreRect KRD_GUARDED_BY(gStationLock){};
    /// The icons of WM_SETICON (null: the class icon stands in for the big one).
    HICON bigIcon KRD_GUARDED_BY(gStationLock) = nullptr;
    HICON smallIcon KRD_GUARDED_BY(gStationLock) = nullptr;

    bool updatePending KRD_GUARDED_BY(gStationLock) = false;
    bool eraseNeeded KRD_GUARDED_BY(gStationLock) = false;
    bool frameNeeded KRD_GUARDED_BY(gStationLock) = false;
    RECT update KRD_GUARDED_BY(gStationLock){}; // client coordinates
    /// What a top-level window shows: its frame and the whole tree of its children.
    std::shared_ptr<cairo_surface_t> backing KRD_GUARDED_BY(gStationLock);
    /// The part of a top-level window's surface (window coordinates) painted since the display
    /// last showed it.
    bool presentPending KRD_GUARDED_BY(gStationLock) = false;
    RECT presentArea KRD_GUARDED_BY(gStationLock){};
};

/// A message that one thread sent to a window of another and waits for.
struct SentMessage {
    enum class State { Queued, Running, Done, Failed, Abandoned };
    HWND hwnd KRD_GUARDED_BY(gStationLock) = nullptr;
    UINT message KRD_GUARDED_BY(gStationLock) = 0;
    WPARAM wParam KRD_GUARDED_BY(gStationLock) = 0;
    LPARAM lParam KRD_GUARDED_BY(gStationLock) = 0;
    LRESULT result KRD_GUARDED_BY(gStationLock) = 0;
    State state KRD_GUARDED_BY(gStationLock) = State::Queued;
    /// Woken when done; null for a message from a peer.
    std::shared_ptr<ThreadQueue> sender KRD_GUARDED_BY(gStationLock);
    /// Runs (lock held) once the message is done or failed: how a peer's request gets its
    /// reply straight from the thread that handled it.
    std::function<void(const SentMessage&)> onComplete KRD_GUARDED_BY(gStationLock);
    /// A message still queued after this moment is not run any more.
    std::optional<Clock::time_point> deadline KRD_GUARDED_BY(gStationLock);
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
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    /// Wakes the thread from its wait.
    void Wake() const KRD_REQUIRES(gStationLock);
    /// Clears pending wake-ups before the thread looks at its queue again.
    void DrainWake() const;

    const DWORD threadId;
    const UniqueFd wakeFd;
    bool alive KRD_GUARDED_BY(gStationLock) = true;
    std::deque<std::shared_ptr<SentMessage>> sent KRD_GUARDED_BY(gStationLock);
    std::deque<MSG> posted KRD_GUARDED_BY(gStationLock);
    /// Work the display hands to this thread for its windows (run like sent messages).
    std::deque<std::function<void()>> displayTasks KRD_GUARDED_BY(gStationLock);
    bool quitPending KRD_GUARDED_BY(gStationLock) = false;
    int quitCode KRD_GUARDED_BY(gStationLock) = 0;
    std::vector<Timer> timers KRD_GUARDED_BY(gStationLock);
    int windowsToPaint KRD_GUARDED_BY(gStationLock) = 0;
    /// The QS_ kinds that arrived since the last GetQueueStatus.
    DWORD arrivedBits KRD_GUARDED_BY(gStationLock) = 0;
    Clock::time_point lastLook KRD_GUARDED_BY(gStationLock) = Clock::now();
    bool waiting KRD_GUARDED_BY(gStationLock) = false;
    int handlingSent KRD_GUARDED_BY(gStationLock) = 0;
    DWORD lastMessageTime KRD_GUARDED_BY(gStationLock) = 0;
    HWND focus KRD_GUARDED_BY(gStationLock) = nullptr;
    HWND active KRD_GUARDED_BY(gStationLock) = nullptr;
    /// The window that gets the pointer's messages wherever the pointer is (SetCapture).
    HWND capture KRD_GUARDED_BY(gStationLock) = nullptr;
};

/// The station's state in this process, guarded by one lock. Window procedures are never
/// called while it is held.
struct Station {
    std::unordered_map<HWND, std::shared_ptr<Window>> windows KRD_GUARDED_BY(gStationLock);
    std::vector<HWND> topLevel KRD_GUARDED_BY(gStationLock); // z-order, topmost first
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues KRD_GUARDED_BY(gStationLock);
    std::vector<std::shared_ptr<const WindowClass>> classes KRD_GUARDED_BY(gStationLock);
    std::uint32_t nextSerial KRD_GUARDED_BY(gStationLock) = 0x100;
    ATOM nextAtom KRD_GUARDED_BY(gStationLock) = 0xC000;
    UINT_PTR lastThreadTimerId KRD_GUARDED_BY(gStationLock) = 0x7000;
    HWND foreground KRD_GUARDED_BY(gStationLock) = nullptr;
};

/// The station of this process; never destroyed, so threads that outlive main still find it.
Station& TheStation();

/// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue() KRD_EXCLUDES(gStationLock);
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
Window* FindLocked(HWND hwnd) KRD_REQUIRES(gStationLock);
/// The same, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* FindLockedOrError(HWND hwnd) KRD_REQUIRES(gStationLock);
/// The window if it exists, without the lock (a shared reference keeps it alive).
std::shared_ptr<Window> FindWindowObject(HWND hwnd) KRD_EXCLUDES(gStationLock);

/// Calls the window's procedure on the calling thread (the station lock is not held).
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    KRD_EXCLUDES(gStationLock);

struct FrameInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
/// Widths of the frame and caption the station draws around the client area, in the current
/// look.
FrameInsets InsetsOf(DWORD style, DWORD exStyle);

/// Window rectangle in screen coordinates and client area in window coordinates (lock held).
RECT ScreenRectLocked(const Window& window) KRD_REQUIRES(gStationLock);
RECT ClientAreaLocked(const Window& window) KRD_REQUIRES(gStationLock);
bool IsVisibleLocked(const Window& window) KRD_REQUIRES(gStationLock);
bool IsDescendantLocked(HWND ancestor, HWND hwnd) KRD_REQUIRES(gStationLock);

/// Marks the window (and with `children` its descendants) for painting (lock held).
void InvalidateLocked(Window& window, const RECT* rect, bool erase, bool children)
    KRD_REQUIRES(gStationLock);
void ValidateLocked(Window& window) KRD_REQUIRES(gStationLock);
/// Notes that a part (window coordinates) of a top-level window's surface was painted, for the
/// display to show once the thread has nothing else to do (lock held).
void MarkPaintedLocked(Window& top, const RECT& area) KRD_REQUIRES(gStationLock);

/// Destroys the windows the calling thread still owns (at thread end).
void DestroyThreadWindows(DWORD threadId) KRD_EXCLUDES(gStationLock);

/// Removes what the queues hold for a window that is going away (lock held).
void ForgetWindowLocked(HWND hwnd) KRD_REQUIRES(gStationLock);

/// Fails a sent message and wakes its sender (lock held).
void FailSentLocked(SentMessage& message) KRD_REQUIRES(gStationLock);
/// Tells the sender that the message is done or failed (lock held).
void NotifySenderLocked(SentMessage& message) KRD_REQUIRES(gStationLock);

} // namespace krd::ui
