// X11Cursors.cpp: the system cursors by their names in the cursor theme.
#include <krd/platform/ui/Cursor.h>

#include "SystemCursors.h"
#include "X11Cursors.h"

#include <xcb/xcb_cursor.h>

namespace krd::ui {
namespace {

// Pairs a system cursor id with its name in the cursor theme.
struct ThemeName {
    UINT id;
    const char* name;
};

// The names every cursor theme of the desktops has (the core X cursor names).
constexpr ThemeName kNames[] = {
    {32512, "left_ptr"},
    {32513, "xterm"},
    {32514, "watch"},
    {32515, "crosshair"},
    {32516, "sb_up_arrow"},
    {32642, "bottom_right_corner"},
    {32643, "bottom_left_corner"},
    {32644, "sb_h_double_arrow"},
    {32645, "sb_v_double_arrow"},
    {32646, "fleur"},
    {32648, "crossed_circle"},
    {32649, "hand2"},
    {32650, "left_ptr_watch"},
    {32651, "question_arrow"},
};

// A linear search of kNames; an id that is not in the table gives nullptr.
const char* NameOf(UINT id) {
    for (const ThemeName& entry : kNames)
        if (entry.id == id)
            return entry.name;
    return nullptr;
}

} // namespace

X11Cursors::X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen) {
    // A failed context leaves m_context null, so CursorOf then gives XCB_CURSOR_NONE for every
    // cursor.
    if (xcb_cursor_context_new(connection, screen, &m_context) < 0)
        m_context = nullptr;
}

X11Cursors::~X11Cursors() {
    if (m_context != nullptr)
        xcb_cursor_context_free(m_context);
}

xcb_cursor_t X11Cursors::CursorOf(HCURSOR cursor) {
    const UINT id = SystemCursorIdOf(cursor);
    const char* name = NameOf(id);
    if (m_context == nullptr || name == nullptr)
        return XCB_CURSOR_NONE;
    // Each id is loaded from the theme once, and whatever the load returned is kept and reused.
    if (auto found = m_loaded.find(id); found != m_loaded.end())
        return found->second;
    const xcb_cursor_t loaded = xcb_cursor_load_cursor(m_context, name);
    m_loaded.emplace(id, loaded);
    return loaded;
}

} // namespace krd::ui
