// X11Properties.cpp: the properties through which a window manager learns what an X11 window is.
#include "X11Properties.h"

#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/system/detail/DriveMap.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace krd::ui::x11 {
namespace {

// The ICCCM state values, used alike for the initial state in WM_HINTS, for the WM_CHANGE_STATE
// request and when reading back the WM_STATE the window manager writes.
constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kIconicState = 3;

// Every write uses replace mode, so each call overwrites the whole property. The count is in units
// of the format (8 or 32 bits), not in bytes.
void Replace(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, std::uint8_t format, std::uint32_t count, const void* data) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format, count,
                        data);
}

// Sent with format 8 and a count of text.size(), so no terminating NUL goes out, while embedded
// NULs (as WM_CLASS needs) are kept.
void ReplaceText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 xcb_atom_t type, const std::string& text) {
    Replace(connection, window, property, type, 8, static_cast<std::uint32_t>(text.size()),
            text.data());
}

// Format 32: the count is the number of 32-bit values, and xcb sends count times 4 bytes from
// values.
void ReplaceCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      xcb_atom_t type, const std::uint32_t* values, std::size_t count) {
    Replace(connection, window, property, type, 32, static_cast<std::uint32_t>(count), values);
}

// Keeps one byte per character, since WM_NAME's STRING type holds Latin-1. A byte whose unit from
// cp1252::ToUnicode lies above 0xFF becomes '?'.
std::string Latin1Of(const std::string& cp1252) {
    std::string latin1;
    for (unsigned char byte : cp1252) {
        const char16_t unit = cp1252::ToUnicode(byte);
        latin1 += unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return latin1;
}

std::string HostName() {
    // The array starts zeroed and gethostname gets one byte less than its size, so the last byte
    // stays NUL even if a long name is cut without a terminator. On failure WM_CLIENT_MACHINE is
    // written empty.
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0)
        return std::string();
    return name.data();
}

/// Sends a client message for the window to the root window, where the window manager hears it.
void SendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, const std::array<std::uint32_t, 5>& data) {
    // event.window names the window the message is about; the destination is root. The
    // substructure masks are how a client message sent to the root reaches the window manager
    // under EWMH. All five data words are copied.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

/// The 32-bit values of the window's property, or nothing when the window has none of the type.
std::optional<std::vector<std::uint32_t>> ReadCardinals(xcb_connection_t* connection,
                                                        xcb_window_t window, xcb_atom_t property,
                                                        xcb_atom_t type) {
    // long_length counts 32-bit units, so a longer list is cut at 64 values.
    constexpr std::uint32_t kMostValues = 64; // more than any state list holds
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, kMostValues),
        nullptr);
    if (reply == nullptr)
        return std::nullopt;
    std::optional<std::vector<std::uint32_t>> values;
    // A missing property comes back with type NONE and gives nullopt, as do a failed request and a
    // wrong type or format. A property of the right type with no items gives an empty vector.
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, hence the division by 4.
        values.emplace(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

bool InternAtoms(xcb_connection_t* connection, Atoms& atoms) {
    // The array's size must match the number of entries. Each entry points into the caller's
    // atoms, which is filled in place.
    const std::array<std::pair<xcb_atom_t*, const char*>, 25> names{{
        {&atoms.wmProtocols, "WM_PROTOCOLS"},
        {&atoms.wmDeleteWindow, "WM_DELETE_WINDOW"},
        {&atoms.wmChangeState, "WM_CHANGE_STATE"},
        {&atoms.wmClientMachine, "WM_CLIENT_MACHINE"},
        {&atoms.utf8String, "UTF8_STRING"},
        {&atoms.netWmName, "_NET_WM_NAME"},
        {&atoms.netWmPid, "_NET_WM_PID"},
        {&atoms.netWmState, "_NET_WM_STATE"},
        {&atoms.netWmStateModal, "_NET_WM_STATE_MODAL"},
        {&atoms.netWmStateMaxVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&atoms.netWmStateMaxHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&atoms.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms.typeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&atoms.typeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&atoms.typeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {&atoms.typePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {&atoms.clipboard, "CLIPBOARD"},
        {&atoms.targets, "TARGETS"},
        {&atoms.text, "TEXT"},
        {&atoms.incr, "INCR"},
        {&atoms.clipboardProperty, "KRD_CLIPBOARD"},
        {&atoms.netWorkarea, "_NET_WORKAREA"},
        {&atoms.netWmIcon, "_NET_WM_ICON"},
        {&atoms.wmState, "WM_STATE"},
        {&atoms.netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
    }};
    // All requests first, then the replies: one round trip instead of one per atom.
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i].second)),
                            names[i].second);
    // A failed atom does not stop the loop. It is set to NONE and the result becomes false, but
    // every reply is still taken and freed, so none stays queued.
    bool complete = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        complete = complete && reply != nullptr;
        *names[i].first = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    return complete;
}

// Written twice: _NET_WM_NAME in UTF-8 for EWMH window managers, and WM_NAME in Latin-1 for those
// that read only the older property.
void WriteTitle(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                const std::string& cp1252Title) {
    ReplaceText(connection, window, atoms.netWmName, atoms.utf8String,
                krd::Utf8FromAnsi(cp1252Title));
    ReplaceText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, Latin1Of(cp1252Title));
}

void WriteIdentity(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                   const Identity& identity) {
    // Listing only WM_DELETE_WINDOW makes the window manager send a close request as a client
    // message, which OnClientMessage turns into WM_CLOSE.
    ReplaceCardinals(connection, window, atoms.wmProtocols, XCB_ATOM_ATOM, &atoms.wmDeleteWindow,
                     1);
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    ReplaceCardinals(connection, window, atoms.netWmPid, XCB_ATOM_CARDINAL, &pid, 1);
    // _NET_WM_PID means something only together with the machine it is on.
    ReplaceText(connection, window, atoms.wmClientMachine, XCB_ATOM_STRING, HostName());
    // WM_CLASS is the instance name, then the class name, each ended by NUL: instance "x" and
    // class "X" give the four bytes "x\0X\0".
    std::string wmClass = identity.instanceName;
    wmClass += '\0';
    wmClass += identity.className;
    wmClass += '\0';
    ReplaceText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    ReplaceCardinals(connection, window, atoms.netWmWindowType, XCB_ATOM_ATOM, &identity.windowType,
                     1);
    // With no owner nothing is written, so the window keeps any WM_TRANSIENT_FOR it already had.
    if (identity.transientFor != XCB_WINDOW_NONE)
        ReplaceCardinals(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                         &identity.transientFor, 1);
}

void WriteSizeHints(xcb_connection_t* connection, xcb_window_t window, const RECT& area,
                    bool resizable) {
    enum : std::uint32_t {
        kProgramPosition = 1u << 2,
        kProgramSize = 1u << 3,
        kMinSize = 1u << 4,
        kMaxSize = 1u << 5,
        kWinGravity = 1u << 9,
    };
    constexpr std::uint32_t kStaticGravity = 10; // the position is that of the window itself
    // A zero or negative width or height is raised to 1. For example left 10 and right 10 give
    // width 1.
    const auto width = static_cast<std::uint32_t>(std::max<LONG>(1, area.right - area.left));
    const auto height = static_cast<std::uint32_t>(std::max<LONG>(1, area.bottom - area.top));
    std::array<std::uint32_t, 18> hints{};
    // Minimum and maximum are always filled with the size, but only a fixed-size window flags
    // them, so a resizable window's bounds are ignored. For area {100,50,740,530} and not
    // resizable, the flags are 4|8|512|16|32 = 572, and width and height are 640 and 480 for both
    // minimum and maximum.
    hints[0] =
        kProgramPosition | kProgramSize | kWinGravity | (resizable ? 0 : kMinSize | kMaxSize);
    hints[1] = static_cast<std::uint32_t>(area.left);
    hints[2] = static_cast<std::uint32_t>(area.top);
    hints[3] = width;
    hints[4] = height;
    hints[5] = hints[7] = width;
    hints[6] = hints[8] = height;
    // Word 17 of WM_SIZE_HINTS is win_gravity. Static gravity makes the position that of the
    // client window, not of the manager's frame.
    hints[17] = kStaticGravity;
    ReplaceCardinals(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                     hints.data(), hints.size());
}

void WriteInitialState(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                       bool minimized, bool maximized, bool modal) {
    constexpr std::uint32_t kInputHint = 1, kStateHint = 2;
    // The first three WM_HINTS words are the flags, the input field and initial_state; the rest
    // stay zero.
    std::array<std::uint32_t, 9> hints{};
    hints[0] = kInputHint | kStateHint;
    hints[1] = 1; // the window takes keyboard input
    hints[2] = minimized ? kIconicState : kNormalState;
    ReplaceCardinals(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints.data(),
                     hints.size());
    std::vector<xcb_atom_t> state;
    if (maximized) {
        state.push_back(atoms.netWmStateMaxVert);
        state.push_back(atoms.netWmStateMaxHorz);
    }
    if (modal)
        state.push_back(atoms.netWmStateModal);
    // Written even when empty, which replaces the property with no atoms and so clears states
    // written earlier.
    ReplaceCardinals(connection, window, atoms.netWmState, XCB_ATOM_ATOM, state.data(),
                     state.size());
}

void RequestMaximized(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
                      xcb_window_t window, bool maximized) {
    // The EWMH data words are the action, the two state atoms and the source indication. Vertical
    // and horizontal maximisation always change together.
    constexpr std::uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    SendToRoot(connection, root, window, atoms.netWmState,
               {maximized ? kAdd : kRemove, atoms.netWmStateMaxVert, atoms.netWmStateMaxHorz,
                kFromApplication, 0});
}

void RequestIconic(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
                   xcb_window_t window) {
    // WM_CHANGE_STATE can only ask for iconic state; a restore has to go another way.
    SendToRoot(connection, root, window, atoms.wmChangeState, {kIconicState, 0, 0, 0, 0});
}

void WriteIcons(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                const std::vector<IconPicture>& pictures) {
    std::vector<std::uint32_t> values;
    // Each picture adds width, height, then its pixels: a 16 by 16 picture adds 2 + 256 values.
    // The pixel count is taken as given and not checked against width times height.
    for (const IconPicture& picture : pictures) {
        values.push_back(static_cast<std::uint32_t>(picture.width));
        values.push_back(static_cast<std::uint32_t>(picture.height));
        values.insert(values.end(), picture.pixels.begin(), picture.pixels.end());
    }
    // An empty list deletes _NET_WM_ICON instead of writing a property with no items.
    if (values.empty())
        xcb_delete_property(connection, window, atoms.netWmIcon);
    else
        ReplaceCardinals(connection, window, atoms.netWmIcon, XCB_ATOM_CARDINAL, values.data(),
                         values.size());
}

ReportedState ReadReportedState(xcb_connection_t* connection, const Atoms& atoms,
                                xcb_window_t window) {
    ReportedState reported;
    // The WM_STATE property has the WM_STATE atom as its own type.
    const auto wmState = ReadCardinals(connection, window, atoms.wmState, atoms.wmState);
    const auto netState = ReadCardinals(connection, window, atoms.netWmState, XCB_ATOM_ATOM);
    const auto has = [&](xcb_atom_t atom) {
        return netState && std::find(netState->begin(), netState->end(), atom) != netState->end();
    };
    // Only a window manager writes WM_STATE; without one the program's own wish stands.
    if (wmState && !wmState->empty() &&
        (wmState->front() == kNormalState || wmState->front() == kIconicState))
        reported.minimized = wmState->front() == kIconicState || has(atoms.netWmStateHidden);
    if (netState)
        reported.maximized = has(atoms.netWmStateMaxVert) && has(atoms.netWmStateMaxHorz);
    return reported;
}

} // namespace krd::ui::x11
