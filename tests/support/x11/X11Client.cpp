// X11Client.cpp: a test's (or benchmark's) own connection to the X server.
#include "X11Client.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xtest.h>

namespace krd::test {

// xcb_connect returns a connection object even on failure, and it must still be freed with
// xcb_disconnect; m_connection then stays null, and Connected() is false.
X11Client::X11Client(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    // Only the first screen's root window is used for searching, pointer motion and root
    // properties.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

X11Client::~X11Client() {
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom when the name is new rather than
    // answering NONE.
    auto* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    // A failed request gives a null reply; freeing null is harmless, so the same path handles both
    // cases.
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_atom_t X11Client::Atom(const char* name) const {
    return InternAtom(m_connection, name);
}

// Only the root's direct children are searched, in the server's stacking order, and the loop stops
// at the first exact byte match of _NET_WM_NAME.
xcb_window_t X11Client::FindByTitle(const std::string& utf8Title) const {
    auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (tree == nullptr)
        return XCB_WINDOW_NONE;
    xcb_window_t found = XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i)
        if (Text(children[i], "_NET_WM_NAME") == utf8Title)
            found = children[i];
    std::free(tree);
    return found;
}

std::string X11Client::Text(xcb_window_t window, const char* property) const {
    // Asks for up to 1<<20 32-bit units (4 MiB) from offset 0, of any type, without deleting the
    // property.
    auto* reply = xcb_get_property_reply(m_connection,
                                         xcb_get_property(m_connection, 0, window, Atom(property),
                                                          XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
                                         nullptr);
    // A missing property gives a reply with zero length, so it too ends up as an empty text.
    if (reply == nullptr)
        return std::string();
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int bytes = xcb_get_property_value_length(reply);
    std::string text(data, data + bytes);
    std::free(reply);
    return text;
}

std::vector<std::uint32_t> X11Client::Values(xcb_window_t window, const char* property) const {
    const std::string bytes = Text(window, property);
    // Whole 32-bit values only: 10 bytes give 2 values, and the last 2 bytes are dropped.
    std::vector<std::uint32_t> values(bytes.size() / 4);
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

bool X11Client::OverrideRedirect(xcb_window_t window) const {
    auto* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // A failed request counts as not override-redirect.
    const bool value = reply != nullptr && reply->override_redirect != 0;
    std::free(reply);
    return value;
}

bool X11Client::Viewable(xcb_window_t window) const {
    auto* reply = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // Viewable means mapped and with every ancestor mapped, not just mapped.
    const bool value = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return value;
}

std::vector<int> X11Client::Geometry(xcb_window_t window) const {
    auto* reply =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    if (reply == nullptr)
        return {};
    // Order is x, y, width, height; an empty vector means the request failed.
    std::vector<int> geometry{reply->x, reply->y, reply->width, reply->height};
    std::free(reply);
    return geometry;
}

std::vector<std::uint32_t> X11Client::Picture(xcb_window_t window, int width, int height) const {
    // Z pixmap format reads all planes (~0 mask) from the window's top-left corner; width and
    // height are cut to 16 bits.
    auto* reply = xcb_get_image_reply(m_connection,
                                      xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                    0, 0, static_cast<std::uint16_t>(width),
                                                    static_cast<std::uint16_t>(height), ~0u),
                                      nullptr);
    if (reply == nullptr)
        return {};
    // A 24-bit screen keeps each pixel in 32 bits, blue in the lowest byte.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    // At 32 bits per pixel a row of width pixels takes 4*width bytes without padding, so a 2x2
    // picture needs 16 bytes; a shorter image gives an empty result.
    if (xcb_get_image_data_length(reply) >= static_cast<int>(pixels.size() * 4))
        std::memcpy(pixels.data(), xcb_get_image_data(reply), pixels.size() * 4);
    else
        pixels.clear();
    // The top byte is not part of the colour and is cleared, so pixels compare as 0xRRGGBB.
    for (auto& pixel : pixels)
        pixel &= 0xFFFFFF;
    std::free(reply);
    return pixels;
}

void X11Client::SendDelete(xcb_window_t window) const {
    // The layout is the standard WM_PROTOCOLS client message: format 32, with the protocol atom
    // and a timestamp in the data.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the event to the window's creator, as a window manager's close
    // request would be delivered.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void X11Client::Resize(xcb_window_t window, int width, int height) const {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)};
    // Values follow the order of the mask bits, width before height; the flush sends the buffered
    // request at once.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(m_connection);
}

void X11Client::MovePointer(int x, int y) const {
    // Detail 0 makes the motion absolute, in root-window coordinates.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(m_connection);
}

void X11Client::Button(int button, bool press) const {
    // The detail byte carries the button number; the window and position are unused for buttons
    // and use the pointer's current place.
    xcb_test_fake_input(m_connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_flush(m_connection);
}

void X11Client::Key(int keycode, bool press) const {
    // The detail byte carries the X key code, so key codes above 255 do not fit.
    xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                        static_cast<std::uint8_t>(keycode), XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_flush(m_connection);
}

void X11Client::SetRootText(const char* property, const std::string& text) const {
    // Replaces the property with 8-bit STRING data; the count is in bytes.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom(property),
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()), text.data());
    xcb_flush(m_connection);
}

void X11Client::SetRootValues(const char* property,
                              const std::vector<std::uint32_t>& values) const {
    // Count is the number of 32-bit values, not bytes.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom(property),
                        XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(values.size()),
                        values.data());
    xcb_flush(m_connection);
}

void X11Client::Focus(xcb_window_t window) const {
    // If the window goes away, focus reverts to whatever is under the pointer.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void X11Client::Move(xcb_window_t window, int x, int y) const {
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(m_connection);
}

void X11Client::Damage(xcb_window_t window, int x, int y, int width, int height) const {
    // A short-lived graphics context with foreground pixel 0 is made only for this fill and freed
    // straight after it.
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    const std::uint32_t black = 0;
    xcb_create_gc(m_connection, gc, window, XCB_GC_FOREGROUND, &black);
    const xcb_rectangle_t rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                               static_cast<std::uint16_t>(width),
                               static_cast<std::uint16_t>(height)};
    xcb_poly_fill_rectangle(m_connection, window, gc, 1, &rect);
    xcb_free_gc(m_connection, gc);
    // The window has no background: clearing leaves the black and only reports the exposure.
    xcb_clear_area(m_connection, 1, window, rect.x, rect.y, rect.width, rect.height);
    xcb_flush(m_connection);
}

void X11Client::SetValues(xcb_window_t window, const char* property, const char* type,
                          const std::vector<std::uint32_t>& values) const {
    // Both the property and its type are interned by name; the count is in 32-bit values.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom(property), Atom(type), 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    xcb_flush(m_connection);
}

void X11Client::Unmap(xcb_window_t window) const {
    xcb_unmap_window(m_connection, window);
    xcb_flush(m_connection);
}

void X11Client::Map(xcb_window_t window) const {
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
}

void X11Client::WatchWindowManagerRequests() const {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Replaces this client's event mask on the root; with it, client messages that programs send
    // to the root with a substructure mask reach this connection.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

int X11Client::WindowManagerRequests() const {
    // A round trip first: every request sent before now has arrived.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    const xcb_atom_t changeState = Atom("WM_CHANGE_STATE");
    const xcb_atom_t netState = Atom("_NET_WM_STATE");
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // Masking 0x7F strips the bit the server sets on events sent with SendEvent, which all
        // these requests are.
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // WM_CHANGE_STATE carries minimise and _NET_WM_STATE carries maximise and restore; all
            // other events are dropped.
            m_requestsHeard += message->type == changeState || message->type == netState;
        }
        std::free(event);
    }
    // The count accumulates across calls and never resets, which is why it is mutable in a const
    // method.
    return m_requestsHeard;
}

} // namespace krd::test
