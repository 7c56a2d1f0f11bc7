// DisplayBackend.h: where the station's top-level windows are shown: nowhere (headless) or on an
// X11 display.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace krd::ui {

/// What the display needs to know of a top-level window: a snapshot taken under the station
/// lock and handed over without it.
struct TopLevelState {
    HWND hwnd = nullptr;
    HWND owner = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    /// The window rectangle in screen coordinates and its client area in window coordinates.
    RECT rect{};
    RECT client{};
    std::string title; // Windows-1252
    std::string className;
    /// The owner is disabled while the window is up: the window is modal for it.
    bool ownerDisabled = false;
    /// The icons it shows (its own, else its class's); null when it has none of the kind.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

/// One screen of the display: all of it, and the part programs should keep their windows in
/// (without the desktop's panels). Screen coordinates.
struct MonitorArea {
    RECT monitor{};
    RECT work{};
};

/// The display below the station. Every function may be called from any thread; none is
/// called with the station lock held.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    /// "headless" or "x11".
    virtual const char* Name() const = 0;
    /// Returns once the display has taken every request made so far. Headless: nothing to wait
    /// for.
    virtual void Sync() {}
    /// The window was made or changed: its place, size, visibility, placement, text or style.
    virtual void TopLevelChanged(const TopLevelState& state) = 0;
    /// The window is gone.
    virtual void TopLevelDestroyed(HWND hwnd) = 0;
    /// Shows the part `area` (window coordinates) of what the surface holds for the window.
    virtual void Present(HWND hwnd, cairo_surface_t* surface, const RECT& area) = 0;

    /// The clipboard of this process holds the text now (UTF-8, lines ending in LF); nothing:
    /// it was emptied. The display offers it to the other programs. Headless: nobody to offer.
    virtual void OfferClipboardText(std::optional<std::string> utf8) { (void)utf8; }
    /// The text another program on the display offers (UTF-8), or nothing.
    virtual std::optional<std::string> ForeignClipboardText() { return std::nullopt; }

    /// The program's cursor changed (SetCursor): the display shows it over the program's
    /// windows. Headless: nothing to show.
    virtual void ShowCursor(HCURSOR cursor) { (void)cursor; }

    /// The screens, the primary one first (never empty). Headless: one screen of the station's
    /// size (KRD_SCREEN_WIDTH and KRD_SCREEN_HEIGHT, else 1920 by 1080).
    virtual std::vector<MonitorArea> Monitors();
    /// The resolution the desktop asks programs to draw at, or 0 when it says none.
    virtual int DesktopDpi() { return 0; }
};

/// The headless station's screen: KRD_SCREEN_WIDTH by KRD_SCREEN_HEIGHT, else 1920 by 1080.
SIZE HeadlessScreenSize();

/// Another program on the display took the clipboard: what this process put in is gone.
void ClipboardTakenByAnotherProgram();

/// The display of this process, chosen on first use: X11 when DISPLAY names a server that
/// answers and KRD_DISPLAY is not "headless", else headless. Never fails.
DisplayBackend& TheDisplay();

/// Tells the display the current state of a top-level window (no-op for other windows).
void SyncTopLevel(HWND hwnd);

/// Runs the task on the thread that owns the window, the next time that thread looks at its
/// queue (how the display's event thread hands window changes to the owner). False when the
/// window is gone.
bool RunOnWindowThread(HWND hwnd, std::function<void()> task);

/// On the window's thread: the window manager minimised, maximised or restored the window. The
/// window takes the placement (IsIconic, IsZoomed) and hears WM_SIZE of its kind, but does not
/// move: the window manager places it and reports where.
void TakePlacementFromDisplay(HWND hwnd, bool minimized, bool maximized);

/// Shows what the calling thread's windows painted since they were last shown.
void PresentPaintedWindows();

} // namespace krd::ui
