// X11Display.cpp: the connection, and top-level windows as X11 windows.
#include "X11Display.h"
#include "X11Screens.h"

#include <krd/platform/ui/detail/ArgbImage.h>

#include <cairo-xcb.h>

#include <algorithm>
#include <cstdlib>
#include <errno.h>
#include <thread>

namespace krd::ui {
namespace {

/// Where a window's pixels go on the server (see XWindow).
struct Layout {
    // False for a popup or child window without a full caption; such a window is
    // override-redirect, so the window manager neither frames nor places it.
    bool managed = true;
    // The X window's rectangle in screen coordinates.
    RECT area{};
    // Where the X window's top-left sits inside the window rectangle: the client corner when
    // managed, (0,0) otherwise.
    POINT origin{};
    // How much wider and taller the window rectangle is than the X window, never negative.
    SIZE extra{};
    POINT client{};
};

// A managed window shows only its client area. With rect (100,100,500,400) and client
// (8,31,392,292), the area is (108,131,492,392) and extra is (16,39). An unmanaged window covers
// the whole rect.
Layout LayoutOf(const TopLevelState& state) {
    Layout layout;
    const bool popup = (state.style & (WS_POPUP | WS_CHILD)) != 0;
    // WS_CAPTION is two bits, and both must be set.
    layout.managed = !popup || (state.style & WS_CAPTION) == WS_CAPTION;
    layout.client = POINT{state.client.left, state.client.top};
    layout.origin = layout.managed ? layout.client : POINT{0, 0};
    const LONG windowWidth = state.rect.right - state.rect.left;
    const LONG windowHeight = state.rect.bottom - state.rect.top;
    // An X window has at least one pixel each way.
    const LONG width =
        std::max<LONG>(1, layout.managed ? state.client.right - state.client.left : windowWidth);
    const LONG height =
        std::max<LONG>(1, layout.managed ? state.client.bottom - state.client.top : windowHeight);
    const LONG left = state.rect.left + layout.origin.x;
    const LONG top = state.rect.top + layout.origin.y;
    layout.area = RECT{left, top, left + width, top + height};
    layout.extra =
        SIZE{std::max<LONG>(0, windowWidth - width), std::max<LONG>(0, windowHeight - height)};
    return layout;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The tooltip and menu class names are checked first. An owned managed window is a dialog, any
// other managed one is normal, and an unmanaged one is typed as a popup menu.
xcb_atom_t WindowTypeOf(const x11::Atoms& atoms, const TopLevelState& state, bool managed) {
    if (state.className == "tooltips_class32")
        return atoms.typeTooltip;
    if (state.className == "#32768")
        return atoms.typePopupMenu;
    if (managed && state.owner != nullptr)
        return atoms.typeDialog;
    return managed ? atoms.typeNormal : atoms.typePopupMenu;
}

// Gives the visual type whose id is the root's visual, or nullptr if no depth lists it.
xcb_visualtype_t* FindVisual(xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data;
    return nullptr;
}

/// The icons as pictures for _NET_WM_ICON; one that cannot be read (destroyed) is left out.
std::vector<x11::IconPicture> IconPictures(HICON big, HICON small) {
    // Window managers take icons of any size, but a huge one only makes every client that
    // reads the property slow: larger pictures are scaled down.
    constexpr int kLargest = 256;
    // When both handles are the same icon, it is added once; a null or empty icon is skipped.
    std::vector<x11::IconPicture> pictures;
    for (HICON icon : {big, small}) {
        ArgbImage image;
        if (icon == nullptr || (icon == small && small == big) || !ReadIconImage(icon, image) ||
            image.Empty())
            continue;
        if (image.width > kLargest || image.height > kLargest) {
            // The longer side is brought to kLargest: 512x384 has a scale of 0.5 and becomes
            // 256x192.
            const double scale =
                static_cast<double>(kLargest) / std::max(image.width, image.height);
            ArgbImage scaled;
            if (!ScaleArgbImage(image, std::max(1, static_cast<int>(image.width * scale)),
                                std::max(1, static_cast<int>(image.height * scale)), scaled))
                continue;
            image = std::move(scaled);
        }
        pictures.push_back(x11::IconPicture{image.width, image.height, std::move(image.pixels)});
    }
    return pictures;
}

// Walks to the screen with the given number, or gives nullptr when there are fewer screens.
xcb_screen_t* FindScreen(xcb_connection_t* connection, int number) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem && i < number; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

} // namespace

// Gives nullptr, after disconnecting, when the connection fails, or when the screen, its root
// visual or the atoms cannot be found. On success the event thread is already running.
std::unique_ptr<DisplayBackend> ConnectX11Display() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_t* screen = FindScreen(connection, screenNumber);
    xcb_visualtype_t* visual = screen != nullptr ? FindVisual(screen) : nullptr;
    x11::Atoms atoms{};
    if (visual == nullptr || !x11::InternAtoms(connection, atoms)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto display = std::make_unique<X11Display>(connection, screen, visual, atoms);
    display->StartEvents();
    return display;
}

X11Display::X11Display(xcb_connection_t* connection, xcb_screen_t* screen, xcb_visualtype_t* visual,
                       const x11::Atoms& atoms)
    : m_connection(connection), m_screen(screen), m_visual(visual), m_atoms(atoms) {}

// The display of a process is never destroyed once its event thread runs (TheDisplay keeps it
// to the end): only one that failed to start goes, before any window was made.
X11Display::~X11Display() = default;

// Every helper is made before the detached event thread starts, so the thread never sees one
// missing. The thread holds this, which is why the display is kept for the whole process.
void X11Display::StartEvents() {
    // Without the keyboard extension (a bare server) windows get no keys, but still the pointer.
    m_keyboardReady = m_keyboard.Setup(m_connection);
    m_clipboard = std::make_unique<X11Clipboard>(m_connection, m_screen, m_atoms);
    m_cursors = std::make_unique<X11Cursors>(m_connection, m_screen);
    m_sharedImage = std::make_unique<x11::SharedImage>(m_connection, m_screen, m_visual);
    m_desktopDpi = x11::ReadDesktopDpi(m_connection, m_screen);
    ReadScreens();
    // The root window tells when the screens change size and when the work area changes.
    const std::uint32_t rootEvents[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                        XCB_EVENT_MASK_PROPERTY_CHANGE};
    // The root's event mask is set here, after ReadScreens, so later screen and work-area changes
    // arrive as events.
    xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, rootEvents);
    xcb_flush(m_connection);
    std::thread([this] { EventLoop(); }).detach();
}

// The monitors are read outside the lock, and only the swap happens under m_mutex.
void X11Display::ReadScreens() {
    std::vector<MonitorArea> monitors = x11::ReadMonitors(m_connection, m_screen, m_atoms);
    std::lock_guard lock(m_mutex);
    m_monitors = std::move(monitors);
}

// A new cursor is applied to every existing X window, and CreateLocked gives it to windows made
// later.
void X11Display::ShowCursor(HCURSOR cursor) {
    std::lock_guard lock(m_mutex);
    // A cursor the theme lacks, or none at all, leaves the one shown.
    const xcb_cursor_t shown = m_cursors->CursorOf(cursor);
    if (shown == XCB_CURSOR_NONE || shown == m_cursor)
        return;
    m_cursor = shown;
    for (const auto& [hwnd, window] : m_windows)
        xcb_change_window_attributes(m_connection, window.id, XCB_CW_CURSOR, &m_cursor);
    xcb_flush(m_connection);
}

std::vector<MonitorArea> X11Display::Monitors() {
    std::lock_guard lock(m_mutex);
    return m_monitors;
}

void X11Display::OfferClipboardText(std::optional<std::string> utf8) {
    m_clipboard->Offer(std::move(utf8));
}

std::optional<std::string> X11Display::ForeignClipboardText() {
    return m_clipboard->Read();
}

// The caller holds m_mutex. The window is entered in m_byId (X id to hwnd) and in m_windows, and
// the return is a reference into m_windows.
x11::XWindow& X11Display::CreateLocked(const TopLevelState& state) {
    const Layout layout = LayoutOf(state);
    x11::XWindow window;
    window.hwnd = state.hwnd;
    window.id = xcb_generate_id(m_connection);
    window.managed = layout.managed;
    window.area = layout.area;
    // No background: the server leaves exposed parts alone until the station has painted them,
    // so nothing flickers; the pixels stay where they are while the window grows.
    const std::uint32_t values[] = {
        XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, layout.managed ? 0u : 1u,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE |
            XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(
        m_connection, XCB_COPY_FROM_PARENT, window.id, m_screen->root,
        static_cast<std::int16_t>(layout.area.left), static_cast<std::int16_t>(layout.area.top),
        static_cast<std::uint16_t>(layout.area.right - layout.area.left),
        static_cast<std::uint16_t>(layout.area.bottom - layout.area.top), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
        values);
    if (m_cursor != XCB_CURSOR_NONE)
        xcb_change_window_attributes(m_connection, window.id, XCB_CW_CURSOR, &m_cursor);
    x11::Identity identity;
    identity.instanceName = program_invocation_short_name;
    identity.className = state.className;
    identity.windowType = WindowTypeOf(m_atoms, state, layout.managed);
    // WM_TRANSIENT_FOR is set only when the owner already has an X window.
    if (auto owner = m_windows.find(state.owner); owner != m_windows.end())
        identity.transientFor = owner->second.id;
    x11::WriteIdentity(m_connection, m_atoms, window.id, identity);
    window.resizable = (state.style & WS_THICKFRAME) != 0;
    x11::WriteSizeHints(m_connection, window.id, layout.area, window.resizable);
    m_byId.emplace(window.id, state.hwnd);
    return m_windows.emplace(state.hwnd, std::move(window)).first->second;
}

// The title and icons are written only when they changed. MoveLocked then PlaceLocked run before
// one flush, so the geometry is set before a first map.
void X11Display::TopLevelChanged(const TopLevelState& state) {
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(state.hwnd);
    // A window gets its X window when it is first shown: the hidden windows a program keeps for
    // its messages never appear on the server.
    if (found == m_windows.end() && (state.style & WS_VISIBLE) == 0)
        return;
    x11::XWindow& window = found != m_windows.end() ? found->second : CreateLocked(state);
    if (window.title != state.title) {
        x11::WriteTitle(m_connection, m_atoms, window.id, state.title);
        window.title = state.title;
    }
    if (window.bigIcon != state.bigIcon || window.smallIcon != state.smallIcon) {
        x11::WriteIcons(m_connection, m_atoms, window.id,
                        IconPictures(state.bigIcon, state.smallIcon));
        window.bigIcon = state.bigIcon;
        window.smallIcon = state.smallIcon;
    }
    MoveLocked(window, state);
    PlaceLocked(window, state);
    xcb_flush(m_connection);
}

// origin, extra and client are updated on every call; a configure request goes out only when the
// area changed. Each requested area is appended to pendingConfigures in order.
void X11Display::MoveLocked(x11::XWindow& window, const TopLevelState& state) {
    const Layout layout = LayoutOf(state);
    window.origin = layout.origin;
    window.extra = layout.extra;
    window.client = layout.client;
    if (SameRect(window.area, layout.area))
        return;
    const bool resized =
        window.area.right - window.area.left != layout.area.right - layout.area.left ||
        window.area.bottom - window.area.top != layout.area.bottom - layout.area.top;
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(layout.area.left), static_cast<std::uint32_t>(layout.area.top),
        static_cast<std::uint32_t>(layout.area.right - layout.area.left),
        static_cast<std::uint32_t>(layout.area.bottom - layout.area.top)};
    xcb_configure_window(m_connection, window.id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    window.pendingConfigures.push_back(layout.area);
    window.area = layout.area;
    // A fixed-size window's size hints name its size, so they are rewritten whenever the size
    // changes.
    if (resized && !window.resizable)
        x11::WriteSizeHints(m_connection, window.id, layout.area, false);
}

// A first map writes the initial minimised, maximised and owner-disabled state before mapping;
// later changes to a mapped managed window go out as requests.
void X11Display::PlaceLocked(x11::XWindow& window, const TopLevelState& state) {
    const bool visible = (state.style & WS_VISIBLE) != 0;
    const bool minimized = (state.style & WS_MINIMIZE) != 0;
    const bool maximized = (state.style & WS_MAXIMIZE) != 0;
    if (!visible) {
        if (window.mapped)
            xcb_unmap_window(m_connection, window.id);
        window.mapped = false;
        return;
    }
    const bool wasMapped = window.mapped;
    if (!wasMapped) {
        if (window.managed)
            x11::WriteInitialState(m_connection, m_atoms, window.id, minimized, maximized,
                                   state.ownerDisabled);
        xcb_map_window(m_connection, window.id);
        window.mapped = true;
    } else if (window.managed) {
        // A minimised window keeps its maximised state on the server behind the icon (the
        // window manager brings it back maximised); only a shown window changes it.
        if (!minimized && maximized != window.maximized)
            x11::RequestMaximized(m_connection, m_atoms, m_screen->root, window.id, maximized);
        if (minimized && !window.minimized)
            x11::RequestIconic(m_connection, m_atoms, m_screen->root, window.id);
        if (!minimized && window.minimized)
            xcb_map_window(m_connection, window.id); // back from the icon
    }
    window.minimized = minimized;
    // While minimised, window.maximized keeps its earlier value, except on a first map.
    if (!minimized || !wasMapped)
        window.maximized = maximized;
}

// The cairo surface is finished and destroyed before its X window, and the window leaves both
// maps.
void X11Display::TopLevelDestroyed(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(hwnd);
    if (found == m_windows.end())
        return;
    if (found->second.surface != nullptr) {
        cairo_surface_finish(found->second.surface);
        cairo_surface_destroy(found->second.surface);
    }
    xcb_destroy_window(m_connection, found->second.id);
    xcb_flush(m_connection);
    m_byId.erase(found->second.id);
    m_windows.erase(found);
}

// The shared image is tried first. If it fails, a cairo XCB surface is made on first use and
// resized to the area each time after that.
void X11Display::Present(HWND hwnd, cairo_surface_t* surface, const RECT& area) {
    std::lock_guard lock(m_mutex);
    auto found = m_windows.find(hwnd);
    // An unmapped window has no pixels to keep; it gets an Expose when it appears.
    if (found == m_windows.end() || !found->second.mapped)
        return;
    x11::XWindow& window = found->second;
    const int width = window.area.right - window.area.left;
    const int height = window.area.bottom - window.area.top;
    if (m_sharedImage->Put(window.id, SIZE{width, height}, surface, area, window.origin))
        return;
    if (window.surface == nullptr)
        window.surface = cairo_xcb_surface_create(m_connection, window.id, m_visual, width, height);
    else
        cairo_xcb_surface_set_size(window.surface, width, height);
    cairo_t* cr = cairo_create(window.surface);
    // The area is in window-rectangle coordinates, and subtracting origin gives X window ones:
    // origin (8,31) and area (8,31,108,131) clip to (0,0,100,100).
    cairo_rectangle(cr, area.left - window.origin.x, area.top - window.origin.y,
                    area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, surface, -window.origin.x, -window.origin.y);
    // SOURCE replaces the pixels instead of blending, so the translucent parts of the surface do
    // not mix with what was there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(window.surface);
    xcb_flush(m_connection);
}

// Returns only after the server has handled every request sent before it.
void X11Display::Sync() {
    // Any request with a reply will do: the server answers it after all that came before.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace krd::ui
