// X11Properties.h: the properties through which a window manager learns what an X11 window is.
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

namespace krd::ui::x11 {

/// The atoms the display uses, interned once at connection.
struct Atoms {
    xcb_atom_t wmProtocols, wmDeleteWindow, wmChangeState, wmClientMachine, utf8String, netWmName,
        netWmPid, netWmState, netWmStateModal, netWmStateMaxVert, netWmStateMaxHorz,
        netWmWindowType, typeNormal, typeDialog, typeTooltip, typePopupMenu, clipboard, targets,
        text, incr, clipboardProperty, netWorkarea, netWmIcon, wmState, netWmStateHidden;
};

/// Interns the atoms; false when the server does not answer.
bool InternAtoms(xcb_connection_t* connection, Atoms& atoms);

/// The title as _NET_WM_NAME (UTF-8) and WM_NAME (Latin-1, '?' for what it cannot hold).
void WriteTitle(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                const std::string& cp1252Title);

/// What every window of the program carries from the start: the close protocol, the process
/// and machine, the class, the window type and, for an owned window, the owner.
struct Identity {
    std::string instanceName; // the program
    std::string className;    // the window class
    xcb_atom_t windowType = XCB_ATOM_NONE;
    xcb_window_t transientFor = XCB_WINDOW_NONE;
};
void WriteIdentity(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                   const Identity& identity);

/// WM_NORMAL_HINTS: the program's position and size, kept fixed for a window without a
/// sizing frame.
void WriteSizeHints(xcb_connection_t* connection, xcb_window_t window, const RECT& area,
                    bool resizable);

/// WM_HINTS and _NET_WM_STATE as they stand when the window is mapped: normal or minimised,
/// maximised, modal.
void WriteInitialState(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                       bool minimized, bool maximized, bool modal);

/// Asks the window manager (through the root window) to maximise or restore a mapped window.
void RequestMaximized(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
                      xcb_window_t window, bool maximized);
/// Asks the window manager to minimise a mapped window.
void RequestIconic(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
                   xcb_window_t window);

/// One picture of _NET_WM_ICON: rows from the top, each pixel 0xAARRGGBB with straight alpha.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
/// _NET_WM_ICON with the pictures (largest first, as they come); none removes the property.
void WriteIcons(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                const std::vector<IconPicture>& pictures);

/// What the window manager made of a window: minimised (WM_STATE Iconic, or hidden) and
/// maximised both ways. A part the manager has not written is left out.
struct ReportedState {
    std::optional<bool> minimized;
    std::optional<bool> maximized;
};
ReportedState ReadReportedState(xcb_connection_t* connection, const Atoms& atoms,
                                xcb_window_t window);

} // namespace krd::ui::x11
