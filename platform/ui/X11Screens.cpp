// X11Screens.cpp: monitors, work area and the desktop's resolution as the X server tells them.
#include "X11Screens.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace krd::ui::x11 {
namespace {

/// The desktop's work area on the first virtual desktop, or nothing.
std::optional<RECT> ReadWorkArea(xcb_connection_t* connection, xcb_screen_t* screen,
                                 const Atoms& atoms) {
    // Asks for four 32-bit values from offset 0 of the root's _NET_WORKAREA: x, y, width and
    // height of the first desktop's work area.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, atoms.netWorkarea, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<RECT> area;
    // Format 32 and at least 16 bytes guarantee all four values are present; for example 0, 30,
    // 1920, 1050 become the RECT {0, 30, 1920, 1080}.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        area = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                    static_cast<LONG>(values[0] + values[2]),
                    static_cast<LONG>(values[1] + values[3])};
    }
    // The reply is freed on every path; free of a null reply does nothing.
    std::free(reply);
    return area;
}

std::vector<RECT> ReadRandrMonitors(xcb_connection_t* connection, xcb_screen_t* screen) {
    std::vector<RECT> monitors;
    // Without the RandR extension the list stays empty, and ReadMonitors falls back to the whole
    // root screen.
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || !randr->present)
        return monitors;
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen->root, 1), nullptr);
    if (reply == nullptr)
        return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& info = *it.data;
        // Right and bottom are the origin plus the size; a monitor at x 1920 that is 1280 wide
        // ends at 3200.
        const RECT rect{info.x, info.y, info.x + info.width, info.y + info.height};
        // The primary screen comes first, as the programs take the first one as primary.
        if (info.primary)
            monitors.insert(monitors.begin(), rect);
        else
            monitors.push_back(rect);
    }
    std::free(reply);
    return monitors;
}

RECT Intersection(const RECT& a, const RECT& b) {
    const RECT both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    // When the work area does not overlap the monitor, the monitor's full rectangle is kept rather
    // than an empty one.
    return both.right > both.left && both.bottom > both.top ? both : a;
}

} // namespace

std::vector<MonitorArea> ReadMonitors(xcb_connection_t* connection, xcb_screen_t* screen,
                                      const Atoms& atoms) {
    std::vector<RECT> rects = ReadRandrMonitors(connection, screen);
    // An empty RandR answer is replaced by one monitor covering the root window's size.
    if (rects.empty())
        rects.push_back(RECT{0, 0, screen->width_in_pixels, screen->height_in_pixels});
    const std::optional<RECT> work = ReadWorkArea(connection, screen, atoms);
    std::vector<MonitorArea> monitors;
    for (const RECT& rect : rects)
        monitors.push_back(MonitorArea{rect, work ? Intersection(rect, *work) : rect});
    return monitors;
}

int DpiOfResources(const std::string& resources) {
    std::istringstream lines(resources);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kName = "Xft.dpi:";
        // Only lines that begin with "Xft.dpi:" match, and the first such line decides the result.
        if (line.rfind(kName, 0) != 0)
            continue;
        const double dpi = std::strtod(line.c_str() + kName.size(), nullptr);
        // Values outside 24 to 2400, including text strtod cannot read (0), give 0; otherwise the
        // value is rounded, so 96.6 becomes 97.
        return dpi >= 24 && dpi <= 2400 ? static_cast<int>(dpi + 0.5) : 0;
    }
    return 0;
}

int ReadDesktopDpi(xcb_connection_t* connection, xcb_screen_t* screen) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                         64 * 1024),
        nullptr);
    int dpi = 0;
    if (reply != nullptr && reply->format == 8) {
        const auto* text = static_cast<const char*>(xcb_get_property_value(reply));
        dpi = DpiOfResources(
            std::string(text, static_cast<size_t>(xcb_get_property_value_length(reply))));
    }
    std::free(reply);
    return dpi;
}

} // namespace krd::ui::x11
