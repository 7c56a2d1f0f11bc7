// DisplayBackend.cpp: choosing the display at the first window, and what the station tells it.
#include "DisplayBackend.h"

#include "HeadlessDisplay.h"
#include "StationState.h"
#include "WindowIcon.h"
#include "X11Display.h"

#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Display.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace krd::ui {
namespace {

// Called only by TheDisplay, so the choice is made once per process. X11 is tried only when
// KRD_DISPLAY is unset or not "headless" and DISPLAY is set and not empty; a connection that
// yields nothing falls through to the headless display, so the result is never null.
std::unique_ptr<DisplayBackend> ChooseDisplay() {
    const char* forced = std::getenv("KRD_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    // A program without a reachable display still starts: it runs headless.
    if ((forced == nullptr || std::strcmp(forced, "headless") != 0) && display != nullptr &&
        *display != '\0') {
        if (auto x11 = ConnectX11Display())
            return x11;
    }
    return std::make_unique<HeadlessDisplay>();
}

/// The state of a top-level window (lock held); false for a child or an unknown window.
bool SnapshotLocked(HWND hwnd, TopLevelState& state) KRD_REQUIRES(gStationLock) {
    const Window* window = FindLocked(hwnd);
    // Child windows and windows already being destroyed give no snapshot, so SyncTopLevel tells
    // the display nothing about them.
    if (window == nullptr || window->parent != nullptr || window->destroying)
        return false;
    state.hwnd = hwnd;
    state.owner = window->owner;
    state.style = window->style;
    state.exStyle = window->exStyle;
    state.rect = window->rect;
    state.client = ClientAreaLocked(*window);
    state.title = window->text;
    // A window without a class reports an empty class name.
    state.className = window->windowClass ? window->windowClass->name : std::string();
    const Window* owner = window->owner ? FindLocked(window->owner) : nullptr;
    // True only while the owner still exists and carries WS_DISABLED; an owner that cannot be
    // found counts as enabled.
    state.ownerDisabled = owner != nullptr && (owner->style & WS_DISABLED) != 0;
    state.bigIcon = ShownBigIconLocked(*window);
    state.smallIcon = ShownSmallIconLocked(*window);
    return true;
}

// The smallest rectangle covering both, e.g. {0,0,10,10} and {5,5,20,8} give {0,0,20,10}; empty
// rectangles get no special treatment, so {0,0,0,0} still pulls the corner to the origin.
RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace

SIZE HeadlessScreenSize() {
    // Read once per process. A variable that is missing, not a number or not above zero gives the
    // fallback, e.g. KRD_SCREEN_WIDTH=0 gives 1920.
    static const SIZE size = [] {
        const auto read = [](const char* name, LONG fallback) {
            const char* value = std::getenv(name);
            return value != nullptr && std::atoi(value) > 0 ? static_cast<LONG>(std::atoi(value))
                                                            : fallback;
        };
        return SIZE{read("KRD_SCREEN_WIDTH", 1920), read("KRD_SCREEN_HEIGHT", 1080)};
    }();
    return size;
}

// The default for backends that do not override it: one monitor whose work area is the whole
// screen.
std::vector<MonitorArea> DisplayBackend::Monitors() {
    const SIZE size = HeadlessScreenSize();
    const RECT screen{0, 0, size.cx, size.cy};
    return {MonitorArea{screen, screen}};
}

DisplayBackend& TheDisplay() {
    // Made once and never destroyed: the display's event thread may outlive main.
    static DisplayBackend* display = ChooseDisplay().release();
    return *display;
}

void SyncTopLevel(HWND hwnd) {
    // The snapshot is filled under the lock, which is released before the display is called, as
    // DisplayBackend requires.
    TopLevelState state;
    {
        MutexLock lock(gStationLock);
        if (!SnapshotLocked(hwnd, state))
            return;
    }
    TheDisplay().TopLevelChanged(state);
}

bool RunOnWindowThread(HWND hwnd, std::function<void()> task) {
    MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    // A queue that is no longer alive takes no tasks, so the caller learns the window is gone.
    if (window == nullptr || !window->queue->alive)
        return false;
    window->queue->displayTasks.push_back(std::move(task));
    // Wakes the owner thread so it runs the task without waiting for other input.
    window->queue->Wake();
    return true;
}

void MarkPaintedLocked(Window& top, const RECT& area) {
    // Painted areas pile up until the next present: the first mark after a present takes the area
    // as it is, later ones grow it with Union.
    top.presentArea = top.presentPending ? Union(top.presentArea, area) : area;
    top.presentPending = true;
}

// Works in two phases: under the lock it collects the calling thread's windows that have a pending
// paint and a backing surface, clearing the pending flag; then it presents them without the lock.
// The shared pointer keeps each surface alive even if its window drops it meanwhile.
void PresentPaintedWindows() {
    struct Painted {
        HWND hwnd;
        std::shared_ptr<cairo_surface_t> surface;
        RECT area;
    };
    std::vector<Painted> painted;
    {
        MutexLock lock(gStationLock);
        const DWORD thread = GetCurrentThreadId();
        for (HWND hwnd : TheStation().topLevel) {
            Window* window = FindLocked(hwnd);
            if (window == nullptr || !window->presentPending || !window->backing ||
                window->queue->threadId != thread)
                continue;
            painted.push_back(Painted{hwnd, window->backing, window->presentArea});
            window->presentPending = false;
        }
    }
    for (const Painted& window : painted) {
        // Finishes any drawing cairo still holds for the surface before the display reads its
        // pixels.
        cairo_surface_flush(window.surface.get());
        TheDisplay().Present(window.hwnd, window.surface.get(), window.area);
    }
}

} // namespace krd::ui

namespace krd {

const char* DisplayBackendName() {
    return ui::TheDisplay().Name();
}

void WaitForDisplay() {
    ui::TheDisplay().Sync();
}

} // namespace krd
