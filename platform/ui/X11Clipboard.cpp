// X11Clipboard.cpp: the CLIPBOARD selection: answering the other programs' requests for this
// process's text, and asking the owner for its text.
#include "X11Clipboard.h"

#include "DisplayBackend.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace krd::ui {
namespace {

/// The most a property read takes (in 32-bit units): a clipboard text far beyond a person's.
constexpr std::uint32_t kMaxPropertyLength = 16 * 1024 * 1024 / 4;
// How long Read waits for the owner's SelectionNotify before it returns nothing.
constexpr auto kAnswerTime = std::chrono::seconds(1);

// ASCII bytes pass unchanged, and a two-byte sequence is decoded and kept when it is below 0x100
// (C3 A9 gives 0xE9). Anything else gives one '?', and the continuation bytes after it are
// skipped: a three-byte character gives a single '?', and so does a lead byte at the end.
std::string Latin1OfUtf8(const std::string& utf8) {
    std::string latin1;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
            ++at;
        } else if ((lead & 0xE0) == 0xC0 && at + 1 < utf8.size()) {
            const unsigned code =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
            latin1 += code < 0x100 ? static_cast<char>(code) : '?';
            at += 2;
        } else {
            latin1 += '?';
            ++at;
            while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
                ++at;
        }
    }
    return latin1;
}

// Every byte of 0x80 or above becomes two bytes: 0xE9 gives C3 A9, and ASCII stays one byte.
std::string Utf8OfLatin1(const std::string& latin1) {
    std::string utf8;
    for (const char ch : latin1) {
        const auto code = static_cast<unsigned char>(ch);
        if (code < 0x80) {
            utf8 += ch;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace

// An input-only 1x1 window on the root, never mapped. It is the selection owner and the requestor
// named in conversions, so the owner's answers and property changes arrive on it.
X11Clipboard::X11Clipboard(xcb_connection_t* connection, xcb_screen_t* screen,
                           const x11::Atoms& atoms)
    : m_connection(connection), m_atoms(atoms) {
    m_window = xcb_generate_id(connection);
    const std::uint32_t values[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
    xcb_flush(connection);
}

// The text is stored under the mutex before ownership is claimed, so a SelectionRequest handled
// right after finds it. A nullopt both clears the text and sets the owner to None.
void X11Clipboard::Offer(std::optional<std::string> utf8) {
    std::lock_guard lock(m_mutex);
    const bool offering = utf8.has_value();
    m_offered = std::move(utf8);
    xcb_set_selection_owner(m_connection, offering ? m_window : xcb_window_t{XCB_WINDOW_NONE},
                            m_atoms.clipboard, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

std::optional<std::string> X11Clipboard::Read() {
    std::unique_lock lock(m_mutex);
    // Each read takes a new number. The wait below ends once OnSelectionNotify copies the current
    // number into m_answeredRequest.
    const std::uint64_t request = ++m_request;
    m_received.reset();
    m_refusedUtf8 = false;
    // UTF8_STRING is asked for first. If the owner refuses it, OnSelectionNotify asks again for
    // STRING while this call keeps waiting.
    xcb_convert_selection(m_connection, m_window, m_atoms.clipboard, m_atoms.utf8String,
                          m_atoms.clipboardProperty, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    // wait_for releases the mutex while it waits, which lets the event thread's OnSelectionNotify
    // take it and store the answer.
    if (!m_answered.wait_for(lock, kAnswerTime, [&] { return m_answeredRequest >= request; }))
        return std::nullopt; // the owner did not answer in time
    return m_received;
}

bool X11Clipboard::OnSelectionNotify(const xcb_selection_notify_event_t& event) {
    if (event.requestor != m_window || event.selection != m_atoms.clipboard)
        return false;
    std::lock_guard lock(m_mutex);
    // A refused UTF8_STRING does not end the read; only the STRING answer that follows does. A
    // refused STRING then ends it with nothing.
    if (event.property == XCB_ATOM_NONE && event.target == m_atoms.utf8String) {
        // An owner without UTF-8 may still have Latin-1.
        xcb_convert_selection(m_connection, m_window, m_atoms.clipboard, XCB_ATOM_STRING,
                              m_atoms.clipboardProperty, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        return true;
    }
    // A property of None means the owner refused, so the read gets nothing; otherwise the text is
    // read from the property on the hidden window.
    m_received = event.property == XCB_ATOM_NONE ? std::nullopt : TakeProperty(event.target);
    m_answeredRequest = m_request;
    m_answered.notify_all();
    return true;
}

std::optional<std::string> X11Clipboard::TakeProperty(xcb_atom_t target) {
    // The delete flag of 1 removes the property once it is read, and at most kMaxPropertyLength
    // 32-bit units (16 MiB) are fetched.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_window, m_atoms.clipboardProperty,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyLength),
        nullptr);
    // A failed reply counts as no text.
    if (reply == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    // A text sent in parts (INCR) is larger than a clipboard text of the programs; it is left.
    if (reply->type != m_atoms.incr && reply->format == 8) {
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply));
        const std::string value(bytes, static_cast<size_t>(xcb_get_property_value_length(reply)));
        // A STRING answer is Latin-1 and is made UTF-8; every other target is kept as sent.
        text = target == XCB_ATOM_STRING ? Utf8OfLatin1(value) : value;
    }
    std::free(reply);
    return text;
}

// Every request for this window's CLIPBOARD gets a SelectionNotify sent to the requestor, with
// property None when Answer refuses.
bool X11Clipboard::OnSelectionRequest(const xcb_selection_request_event_t& event) {
    if (event.owner != m_window || event.selection != m_atoms.clipboard)
        return false;
    // An old requester names no property: the answer goes into the target's own.
    const xcb_atom_t property = event.property != XCB_ATOM_NONE ? event.property : event.target;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = event.time;
    notify.requestor = event.requestor;
    notify.selection = event.selection;
    notify.target = event.target;
    // Answer writes the property before the notify goes out, so the requestor finds the data when
    // it is told.
    notify.property = Answer(event, property) ? property : xcb_atom_t{XCB_ATOM_NONE};
    xcb_send_event(m_connection, 0, event.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(m_connection);
    return true;
}

// Writes the answer onto the requestor's property. TARGETS gets the four supported atoms in 32-bit
// format. UTF8_STRING and TEXT get the UTF-8 bytes typed UTF8_STRING, and STRING gets the Latin-1
// form. Any other target, or no offered text, gives false.
bool X11Clipboard::Answer(const xcb_selection_request_event_t& event, xcb_atom_t property) {
    std::lock_guard lock(m_mutex);
    if (!m_offered)
        return false;
    if (event.target == m_atoms.targets) {
        const std::vector<xcb_atom_t> targets{m_atoms.targets, m_atoms.utf8String, m_atoms.text,
                                              XCB_ATOM_STRING};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, event.requestor, property,
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(targets.size()),
                            targets.data());
        return true;
    }
    std::string value;
    xcb_atom_t type = m_atoms.utf8String;
    if (event.target == m_atoms.utf8String || event.target == m_atoms.text) {
        value = *m_offered;
    } else if (event.target == XCB_ATOM_STRING) {
        value = Latin1OfUtf8(*m_offered);
        type = XCB_ATOM_STRING;
    } else {
        return false;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, event.requestor, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
    return true;
}

// Another program took the selection. The offered text is forgotten under the lock, and
// ClipboardTakenByAnotherProgram is called after the lock is released.
bool X11Clipboard::OnSelectionClear(const xcb_selection_clear_event_t& event) {
    if (event.owner != m_window || event.selection != m_atoms.clipboard)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_offered.reset();
    }
    ClipboardTakenByAnotherProgram();
    return true;
}

} // namespace krd::ui
