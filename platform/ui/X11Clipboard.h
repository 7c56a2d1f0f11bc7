// X11Clipboard.h: the CLIPBOARD selection of the X server: the text of this process offered to
// the other programs, and the text another program offers read on request.
#pragma once

#include "X11Properties.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace krd::ui {

class X11Clipboard {
public:
    X11Clipboard(xcb_connection_t* connection, xcb_screen_t* screen, const x11::Atoms& atoms);

    /// Makes the process the owner of the selection with the text, or gives it up (nothing).
    void Offer(std::optional<std::string> utf8);
    /// The text the selection's owner gives (UTF-8, or Latin-1 made UTF-8), waiting up to a
    /// second for its answer; nothing when there is no owner, it has no text or does not
    /// answer. Not on the event thread, which brings the answer.
    std::optional<std::string> Read();

    // Events, on the event thread. True when the event was the clipboard's.
    bool OnSelectionRequest(const xcb_selection_request_event_t& event);
    bool OnSelectionClear(const xcb_selection_clear_event_t& event);
    bool OnSelectionNotify(const xcb_selection_notify_event_t& event);

private:
    bool Answer(const xcb_selection_request_event_t& event, xcb_atom_t property);
    std::optional<std::string> TakeProperty(xcb_atom_t type);

    xcb_connection_t* const m_connection;
    const x11::Atoms m_atoms;
    xcb_window_t m_window = XCB_WINDOW_NONE; ///< hidden: owns the selection, receives answers

    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<std::string> m_offered; ///< what this process offers
    std::uint64_t m_request = 0;          ///< the number of the last read asked for
    std::uint64_t m_answeredRequest = 0;
    std::optional<std::string> m_received; ///< the answer to it
    bool m_refusedUtf8 = false;            ///< the owner had no UTF-8: ask for Latin-1
};

} // namespace krd::ui
