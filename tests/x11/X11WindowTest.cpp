// Top-level windows on a real X server (Xvfb): their pixels, what the window manager learns of
// them, and what the window manager's close and resize do.
#include "support/x11/X11Client.h"
#include "support/x11/XvfbServer.h"

#include <krd/krd.h>

#include <gtest/gtest.h>

#include "support/HelperProcess.h"
#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

using krd::test::X11Client;
using krd::test::XvfbServer;

namespace {

// Every message that reaches TestProc, in order; tests clear it before the actions they count.
std::vector<UINT> gMessages;
std::vector<MSG> gMouse; // mouse messages and WM_COMMAND, with their window and parameters
std::vector<MSG> gKeys;  // key and character messages
// Client width and height from the last WM_SIZE, and below it that message's wParam
// (SIZE_RESTORED, SIZE_MAXIMIZED, SIZE_MINIMIZED).
SIZE gLastSize{};
WPARAM gLastSizeKind = SIZE_RESTORED;

LRESULT CALLBACK TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    gMessages.push_back(message);
    // WM_COMMAND is recorded with the mouse messages because a button reports its click to the
    // parent this way.
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_COMMAND)
        gMouse.push_back(MSG{hwnd, message, wParam, lParam, 0, POINT{}});
    if (message >= WM_KEYDOWN && message <= WM_SYSCHAR)
        gKeys.push_back(MSG{hwnd, message, wParam, lParam, 0, POINT{}});
    if (message == WM_SIZE) {
        // WM_SIZE packs the client width in the low word and the height in the high word.
        gLastSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        gLastSizeKind = wParam;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The class background colour; the pixel checks compare against 0x208040u, the same red, green and
// blue in the X order 0xRRGGBB.
constexpr COLORREF kGreen = RGB(0x20, 0x80, 0x40);

void RegisterTestClass() {
    WNDCLASSA windowClass{};
    // Without CS_DBLCLKS, two quick clicks arrive as two WM_LBUTTONDOWN messages, and the wheel
    // test's WM_LBUTTONDBLCLK would never come.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = TestProc;
    windowClass.lpszClassName = "KrdX11Test";
    windowClass.hbrBackground = CreateSolidBrush(kGreen);
    ASSERT_NE(RegisterClassA(&windowClass), 0);
}

// Turns the rectangle into position and size for CreateWindowExA; the default is 400 by 300 at
// (40, 40).
HWND Create(const char* title, DWORD style, HWND owner = nullptr, RECT r = {40, 40, 440, 340}) {
    return CreateWindowExA(0, "KrdX11Test", title, style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, owner, nullptr, nullptr, nullptr);
}

/// Handles the queue until the condition holds; false after ten seconds (a loaded machine) or
/// the time given.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds longest = std::chrono::seconds(10)) {
    // Uses steady_clock, so changes of the wall clock do not move the deadline.
    const auto deadline = std::chrono::steady_clock::now() + longest;
    while (std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The condition is tested only after the queue has been drained, so even a condition that
        // is already true gets one round of message handling first.
        if (condition())
            return true;
        // Sleeps 10 ms between rounds, so the test does not spin while the X server delivers
        // events.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int Count(UINT message) {
    // Counts in gMessages, so the result covers only the messages since the last
    // gMessages.clear().
    return static_cast<int>(std::count(gMessages.begin(), gMessages.end(), message));
}

/// Each test has an X server of its own and a program connected to it.
class X11Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb; scripts/bootstrap.sh "
                            "installs it)";
        // Gives the display name of a new Xvfb server, or an empty string if it did not start.
        const std::string display = XvfbServer::RunTestUnderOwnServer();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        // The library must have picked its X11 backend for the display of this test's server.
        ASSERT_STREQ(krd::DisplayBackendName(), "x11");
        m_client = std::make_unique<X11Client>(display);
        ASSERT_TRUE(m_client->Connected());
        RegisterTestClass();
        // Clears the messages of earlier tests, since gMessages is global.
        gMessages.clear();
    }

    /// The X window of the program's window with that title, once it is on the screen.
    xcb_window_t Shown(const std::string& utf8Title) {
        // Returns the last id found: XCB_WINDOW_NONE if no window with that title turned up within
        // the pump's time, and possibly an id that never became viewable.
        xcb_window_t window = XCB_WINDOW_NONE;
        PumpUntil([&] {
            window = m_client->FindByTitle(utf8Title);
            return window != XCB_WINDOW_NONE && m_client->Viewable(window);
        });
        return window;
    }

    std::unique_ptr<X11Client> m_client;
};

/// How many pixels of the X window differ from the client area of the headless picture.
int DifferingPixels(const std::vector<std::uint32_t>& screen, cairo_surface_t* picture,
                    POINT client, int width, int height) {
    // The PNG is read as 32-bit pixels; the mask 0xFFFFFF below drops the top byte, so that only
    // red, green and blue are compared with the X capture.
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The headless picture covers the whole window with its frame, so every row and column
            // is shifted by the client offset; the screen capture is the client area only, width
            // pixels per row.
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + (client.y + y) * stride);
            differing += (row[client.x + x] & 0xFFFFFF) != screen[y * width + x];
        }
    return differing;
}

TEST_F(X11Window, ScreenShowsWhatTheHeadlessPictureShows) {
    // The title is given in Windows-1252; Shown looks it up by its UTF-8 form, "Dachfläche 1€".
    const HWND frame = Create("Dachfl\xE4"
                              "che 1\x80",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(frame, nullptr);
    CreateWindowExA(0, "Button", "Berechnen", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 20, 20, 120,
                    30, frame, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    CreateWindowExA(0, "Static",
                    "Fl\xE4"
                    "che in m\xB2:",
                    WS_CHILD | WS_VISIBLE | SS_LEFT, 20, 70, 200, 20, frame, nullptr, nullptr,
                    nullptr);
    const xcb_window_t window = Shown("Dachfläche 1€");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    // The window manager frames the window: the X window holds the client area.
    RECT client{};
    GetClientRect(frame, &client);
    const std::vector<int> geometry = m_client->Geometry(window);
    ASSERT_EQ(geometry.size(), 4u);
    // Only width and height (indices 2 and 3) are compared: the X window is as large as the client
    // area.
    EXPECT_EQ(geometry[2], client.right);
    EXPECT_EQ(geometry[3], client.bottom);

    const std::string path = krd::test::TestRoot() + "/frame.png";
    ASSERT_TRUE(krd::RenderWindowToPng(frame, path.c_str()));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    RECT rect{};
    GetWindowRect(frame, &rect);
    // Distance from the window's top-left corner to the client origin, which is where the client
    // area starts inside the PNG.
    const POINT offset{origin.x - rect.left, origin.y - rect.top};
    int differing = -1;
    // Polls until the screen matches, because the window may not be painted yet; an empty capture
    // counts as -1, that is, not yet comparable.
    PumpUntil([&] {
        const auto screen = m_client->Picture(window, client.right, client.bottom);
        differing = screen.empty()
                        ? -1
                        : DifferingPixels(screen, picture, offset, client.right, client.bottom);
        return differing == 0;
    });
    cairo_surface_destroy(picture);
    EXPECT_EQ(differing, 0);
}

TEST_F(X11Window, WindowManagerLearnsTitleClassProcessAndCloseProtocol) {
    const HWND frame = Create("Dachfl\xE4"
                              "che 1\x80",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t window = Shown("Dachfläche 1€");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    // The plain title property is Latin-1, which has no euro sign, so the last character becomes
    // '?'.
    EXPECT_EQ(m_client->Text(window, "WM_NAME"), "Dachfl\xE4"
                                                 "che 1?"); // Latin-1 has no euro
    const std::string wmClass = m_client->Text(window, "WM_CLASS");
    // WM_CLASS holds two NUL-terminated strings; the part after the first NUL must be the Win32
    // class name with its terminator, 11 bytes.
    EXPECT_EQ(wmClass.substr(wmClass.find('\0') + 1), std::string("KrdX11Test\0", 11));
    EXPECT_EQ(m_client->Values(window, "_NET_WM_PID"),
              std::vector<std::uint32_t>{static_cast<std::uint32_t>(getpid())});
    // The close protocol is announced, so a window manager's close arrives as a WM_DELETE_WINDOW
    // message instead of a killed connection.
    EXPECT_EQ(m_client->Values(window, "WM_PROTOCOLS"),
              std::vector<std::uint32_t>{m_client->Atom("WM_DELETE_WINDOW")});

    // A new text is a new title.
    SetWindowTextA(frame, "Gaube");
    EXPECT_TRUE(PumpUntil([&] { return m_client->Text(window, "_NET_WM_NAME") == "Gaube"; }));
}

TEST_F(X11Window, OwnedModalMaximisedMinimisedAndPopupWindowsAreMarked) {
    const HWND owner = Create("Hauptfenster", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t ownerWindow = Shown("Hauptfenster");
    ASSERT_NE(ownerWindow, XCB_WINDOW_NONE);
    // A popup created while its owner is disabled is expected to be marked modal, which is the
    // Dialog case below.
    EnableWindow(owner, FALSE); // as a modal dialog box does before it shows itself
    Create("Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, owner);
    EnableWindow(owner, TRUE);
    ShowWindow(Create("Gro\xDF", WS_OVERLAPPEDWINDOW), SW_SHOWMAXIMIZED);
    ShowWindow(Create("Klein", WS_OVERLAPPEDWINDOW), SW_SHOWMINIMIZED);
    Create("Liste", WS_POPUP | WS_BORDER | WS_VISIBLE, owner);

    const xcb_atom_t modal = m_client->Atom("_NET_WM_STATE_MODAL");
    const xcb_atom_t vertical = m_client->Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = m_client->Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    struct Case {
        const char* title;
        std::vector<std::uint32_t> state;
        std::uint32_t initialState; // WM_HINTS: 1 normal, 3 iconic
        bool transient;
        bool overrideRedirect;
    };
    const Case cases[] = {
        {"Hauptfenster", {}, 1, false, false},
        {"Dialog", {modal}, 1, true, false},
        {"Groß", {vertical, horizontal}, 1, false, false},
        {"Klein", {}, 3, false, false},
        {"Liste", {}, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        xcb_window_t window = XCB_WINDOW_NONE;
        // Only presence is waited for; the minimised and override-redirect windows are not
        // expected to be viewable.
        PumpUntil([&] { return (window = m_client->FindByTitle(c.title)) != XCB_WINDOW_NONE; });
        ASSERT_NE(window, XCB_WINDOW_NONE);
        EXPECT_EQ(m_client->OverrideRedirect(window), c.overrideRedirect);
        const auto transient = m_client->Values(window, "WM_TRANSIENT_FOR");
        EXPECT_EQ(transient, c.transient ? std::vector<std::uint32_t>{ownerWindow}
                                         : std::vector<std::uint32_t>{});
        // An override-redirect window is not managed by any window manager, so its state and hints
        // are not checked.
        if (c.overrideRedirect)
            continue; // no window manager looks at the rest
        EXPECT_EQ(m_client->Values(window, "_NET_WM_STATE"), c.state);
        const auto hints = m_client->Values(window, "WM_HINTS");
        // The initial state is the third 32-bit value of WM_HINTS.
        ASSERT_GE(hints.size(), 3u);
        EXPECT_EQ(hints[2], c.initialState);
    }
}

TEST_F(X11Window, WindowManagerCloseBecomesWmCloseExceptUnderAModalDialog) {
    const HWND blocked = Create("Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND frame = Create("Schlie\xDF"
                              "bar",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t blockedWindow = Shown("Besitzer");
    const xcb_window_t window = Shown("Schließbar");
    ASSERT_NE(blockedWindow, XCB_WINDOW_NONE);
    ASSERT_NE(window, XCB_WINDOW_NONE);
    EnableWindow(blocked, FALSE);
    // Clears after both windows are shown, so Count(WM_CLOSE) sees only what the two close
    // requests cause.
    gMessages.clear();

    // Events come in order: once the second window has its WM_CLOSE, the first was refused.
    m_client->SendDelete(blockedWindow);
    m_client->SendDelete(window);
    // Waits for the enabled window to go away; by then the request for the disabled window, sent
    // first, has been handled as well.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frame); }));
    // Exactly one WM_CLOSE: the disabled window's request is dropped instead of being turned into
    // a close.
    EXPECT_EQ(Count(WM_CLOSE), 1);
    EXPECT_TRUE(IsWindow(blocked));
    // The window went from the screen with the station's window.
    EXPECT_TRUE(PumpUntil([&] { return m_client->FindByTitle("Schließbar") == XCB_WINDOW_NONE; }));
}

TEST_F(X11Window, ResizeByTheWindowManagerSizesAndRepaintsTheWindow) {
    const HWND frame = Create("Gr\xF6\xDF"
                              "e",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t window = Shown("Größe");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    // Clears so that the WM_WINDOWPOSCHANGED count covers only the resize by the window manager.
    gMessages.clear();

    m_client->Resize(window, 520, 380);
    // The pump runs until the window's own WM_SIZE reports the new client size of 520 by 380.
    EXPECT_TRUE(PumpUntil([&] { return gLastSize.cx == 520 && gLastSize.cy == 380; }));
    RECT client{};
    GetClientRect(frame, &client);
    EXPECT_EQ(client.right, 520);
    EXPECT_EQ(client.bottom, 380);
    EXPECT_GE(Count(WM_WINDOWPOSCHANGED), 1);
    // The whole new area shows the window's background, the part it grew by as well.
    std::vector<std::uint32_t> screen;
    // Every pixel of the 520 by 380 capture must be the background, including the strip the window
    // grew by.
    EXPECT_TRUE(PumpUntil([&] {
        screen = m_client->Picture(window, 520, 380);
        return !screen.empty() &&
               std::all_of(screen.begin(), screen.end(),
                           [](std::uint32_t pixel) { return pixel == 0x208040u; });
    }));
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(screen.front(), 0x208040u);
    EXPECT_EQ(screen.back(), 0x208040u);
}

// An empty capture counts as not green, so a failed capture cannot pass a check.
bool AllGreen(const std::vector<std::uint32_t>& screen) {
    return !screen.empty() && std::all_of(screen.begin(), screen.end(),
                                          [](std::uint32_t pixel) { return pixel == 0x208040u; });
}

TEST_F(X11Window, MovedWindowHearsWmMoveAndExposedPartsArePaintedAgain) {
    const HWND frame = Create("Lage", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t window = Shown("Lage");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    RECT client{};
    GetClientRect(frame, &client);
    ASSERT_TRUE(PumpUntil(
        [&] { return AllGreen(m_client->Picture(window, client.right, client.bottom)); }));
    gMessages.clear();

    m_client->Move(window, 300, 200);
    // The window manager's move must reach the window as WM_MOVE, and its client origin must then
    // be at the new position (300, 200).
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_MOVE) > 0; }));
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, 200);

    // Nothing else is to be painted when another client damages the window.
    ASSERT_TRUE(PumpUntil(
        [&] { return AllGreen(m_client->Picture(window, client.right, client.bottom)); }));
    // Drains all pending input and paints first, so that the WM_PAINT counted below comes from the
    // damage and not from the move.
    PumpUntil([] { return GetQueueStatus(QS_ALLINPUT) == 0; });
    gMessages.clear();
    m_client->Damage(window, 10, 10, 100, 60);
    // Damage by another client must make the program paint again, and the area must end up green.
    EXPECT_TRUE(PumpUntil([&] { return Count(WM_PAINT) > 0; }));
    EXPECT_TRUE(PumpUntil(
        [&] { return AllGreen(m_client->Picture(window, client.right, client.bottom)); }));
}

// True if some recorded mouse or command message matches window, message and both parameters
// exactly.
bool Saw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return std::any_of(gMouse.begin(), gMouse.end(), [&](const MSG& msg) {
        return msg.hwnd == hwnd && msg.message == message && msg.wParam == wParam &&
               msg.lParam == lParam;
    });
}

TEST_F(X11Window, PointerGoesToTheChildUnderItAndClicksAButton) {
    const HWND frame = Create("Zeiger", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND pane = CreateWindowExA(0, "KrdX11Test", "", WS_CHILD | WS_VISIBLE, 200, 30, 150, 100,
                                      frame, nullptr, nullptr, nullptr);
    const HWND button =
        CreateWindowExA(0, "Button", "Berechnen", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20,
                        120, 30, frame, reinterpret_cast<HMENU>(42), nullptr, nullptr);
    ASSERT_NE(Shown("Zeiger"), XCB_WINDOW_NONE);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    gMouse.clear();

    // In the pane: motion, press and release arrive in its client coordinates.
    m_client->MovePointer(origin.x + 210, origin.y + 42);
    m_client->Button(1, true);
    m_client->Button(1, false);
    const LPARAM at = MAKELPARAM(10, 12);
    EXPECT_TRUE(PumpUntil([&] { return Saw(pane, WM_LBUTTONUP, 0, at); }));
    EXPECT_TRUE(Saw(pane, WM_MOUSEMOVE, 0, at));
    EXPECT_TRUE(Saw(pane, WM_LBUTTONDOWN, MK_LBUTTON, at));
    // The frame must not also get the press at its own coordinates; only the child under the
    // pointer hears it.
    EXPECT_FALSE(Saw(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(210, 42)));

    // A click on the button is its command; the right button is not a click.
    m_client->MovePointer(origin.x + 60, origin.y + 35);
    m_client->Button(3, true);
    m_client->Button(3, false);
    m_client->Button(1, true);
    m_client->Button(1, false);
    const WPARAM command = MAKEWPARAM(42, BN_CLICKED);
    EXPECT_TRUE(PumpUntil(
        [&] { return Saw(frame, WM_COMMAND, command, reinterpret_cast<LPARAM>(button)); }));
    // Only one WM_COMMAND: the right-button click before the left one does not click the button.
    EXPECT_EQ(std::count_if(gMouse.begin(), gMouse.end(),
                            [](const MSG& msg) { return msg.message == WM_COMMAND; }),
              1);

    // A window kept from input hears nothing of the pointer. Events come in order: once the
    // other window has its click, the disabled window's was refused.
    const HWND other =
        Create("Zeuge", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{600, 40, 840, 240});
    ASSERT_NE(Shown("Zeuge"), XCB_WINDOW_NONE);
    POINT otherOrigin{0, 0};
    ClientToScreen(other, &otherOrigin);
    EnableWindow(frame, FALSE);
    gMouse.clear();
    // Frame point (215, 45) lies in the pane of the now disabled frame.
    m_client->MovePointer(origin.x + 215, origin.y + 45);
    m_client->Button(1, true);
    m_client->Button(1, false);
    m_client->MovePointer(otherOrigin.x + 5, otherOrigin.y + 5);
    m_client->Button(1, true);
    m_client->Button(1, false);
    EXPECT_TRUE(PumpUntil([&] { return Saw(other, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); }));
    // Neither the disabled frame nor its pane heard anything of the click at (215, 45).
    EXPECT_TRUE(std::none_of(gMouse.begin(), gMouse.end(), [&](const MSG& msg) {
        return msg.hwnd == pane || msg.hwnd == frame;
    }));
}

TEST_F(X11Window, WheelAndDoubleClickReachTheWindowUnderThePointer) {
    const HWND frame = Create("Rad", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(Shown("Rad"), XCB_WINDOW_NONE);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    gMouse.clear();
    m_client->MovePointer(origin.x + 30, origin.y + 40);
    m_client->Button(4, true); // one notch away from the person
    m_client->Button(4, false);
    m_client->Button(5, true); // one towards
    m_client->Button(5, false);
    // Wheel messages carry screen coordinates in lParam, unlike button messages, which carry
    // client coordinates.
    const LPARAM screen = MAKELPARAM(origin.x + 30, origin.y + 40);
    EXPECT_TRUE(
        PumpUntil([&] { return Saw(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), screen); }));
    EXPECT_TRUE(Saw(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), screen));
    EXPECT_FALSE(Saw(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40)))
        << "a turn of the wheel is no click";

    // Two clicks at the same place in quick succession must give a double click, which the class
    // allows through CS_DBLCLKS.
    for (int click = 0; click < 2; ++click) {
        m_client->Button(1, true);
        m_client->Button(1, false);
    }
    EXPECT_TRUE(
        PumpUntil([&] { return Saw(frame, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 40)); }));
}

/// The characters (WM_CHAR, or WM_SYSCHAR as "S" + character) and the virtual keys of the
/// key presses (WM_KEYDOWN, WM_SYSKEYDOWN) received, in order.
std::string Characters() {
    // Each character is taken as one byte of wParam, so the text comes out in the program's ANSI
    // code page; for example Alt+F adds "S" followed by "f".
    std::string text;
    for (const MSG& msg : gKeys) {
        if (msg.message == WM_SYSCHAR)
            text += 'S';
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
            text += static_cast<char>(msg.wParam);
    }
    return text;
}

std::vector<WPARAM> PressedKeys() {
    std::vector<WPARAM> keys;
    for (const MSG& msg : gKeys)
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            keys.push_back(msg.wParam);
    return keys;
}

TEST_F(X11Window, GermanKeyboardGivesItsCharactersAndTheSystemKeys) {
    const HWND frame = Create("Tasten", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t window = Shown("Tasten");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    // The person switches the desktop to the German layout while the program runs.
    const std::string layout = std::string("setxkbmap -display ") + std::getenv("DISPLAY") + " de";
    if (std::system(layout.c_str()) != 0)
        GTEST_SKIP() << "setxkbmap is not installed (Debian package x11-xkb-utils)";
    // The window manager's focus is given to the X window, and the keyboard focus to frame on the
    // program's side.
    m_client->Focus(window);
    SetFocus(frame);
    gKeys.clear();
    // X key codes of a PC keyboard: Shift 50, AltGr 108, Alt 64; a 38, e 26, f 41, and the
    // German letters on the keys right of L (ö 47, ä 48), of P (ü 34) and of 0 (ß 20).
    const auto type = [&](std::initializer_list<int> held, int key) {
        for (int modifier : held)
            m_client->Key(modifier, true);
        m_client->Key(key, true);
        m_client->Key(key, false);
        for (int modifier : held)
            m_client->Key(modifier, false);
    };
    type({}, 38);
    type({50}, 38);
    type({}, 48);
    type({}, 47);
    type({}, 34);
    type({}, 20);
    type({108}, 26);
    type({64}, 41);
    // Expected: a, A, then ä, ö, ü and ß as single bytes, AltGr+E as the euro byte 0x80, and Alt+F
    // as the system character f.
    const std::string expected = "aA\xE4\xF6\xFC\xDF\x80"
                                 "Sf";
    EXPECT_TRUE(PumpUntil([&] { return Characters() == expected; })) << Characters();
    const std::vector<WPARAM> keys = PressedKeys();
    // Shift does not change the virtual key: a and Shift+a are both 'A'.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 'A'), 2) << "a, also with Shift";
    // ä is reported by the place of its key, as VK_OEM_7, and not by the character it prints.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), VK_OEM_7), 1) << "\xE4 by its place";
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 'E'), 1);
    EXPECT_TRUE(std::any_of(gKeys.begin(), gKeys.end(), [](const MSG& msg) {
        // Bit 29 of lParam is the context code, which is set when Alt is held during the key
        // press.
        return msg.message == WM_SYSKEYDOWN && msg.wParam == 'F' && (msg.lParam & (1 << 29)) != 0;
    })) << "Alt+F is a system key, for the menu's mnemonic";
    // A non-negative GetKeyState value means the high bit is clear, that is, the key is up.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "Shift is up again";
}

TEST_F(X11Window, KeyboardFocusFromTheWindowManagerActivatesAndRestoresTheFocus) {
    const HWND first = Create("Erstes", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                       120, 24, first, nullptr, nullptr, nullptr);
    const HWND second =
        Create("Zweites", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{500, 40, 800, 240});
    const xcb_window_t firstId = Shown("Erstes");
    const xcb_window_t secondId = Shown("Zweites");
    ASSERT_NE(firstId, XCB_WINDOW_NONE);
    ASSERT_NE(secondId, XCB_WINDOW_NONE);

    m_client->Focus(firstId);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));
    // Activating a top-level window with no focused child gives the focus to the window itself.
    EXPECT_EQ(GetFocus(), first);
    // Only the program's focus moves here; the window manager is not involved.
    SetFocus(field); // the person clicks into the field
    gMessages.clear();
    m_client->Focus(secondId);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
    EXPECT_EQ(GetFocus(), second);
    EXPECT_GT(Count(WM_ACTIVATE), 0);
    m_client->Focus(firstId);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));
    // On reactivation the focus returns to the child that had it when the window was deactivated,
    // not to the frame.
    EXPECT_EQ(GetFocus(), field) << "back where the person left it";
}

/// What a command prints (xclip's output), or nothing when it cannot run.
std::string OutputOf(const std::string& command) {
    std::string output;
    // If the command cannot be started, the result is an empty string and no error is raised.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        // Reads in 256-byte pieces until fread returns 0.
        for (size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, got);
        pclose(pipe);
    }
    return output;
}

bool XclipInstalled() {
    // command -v returns 0 only if xclip is found on the PATH.
    return std::system("command -v xclip >/dev/null 2>&1") == 0;
}

void CopyAnsiText(HWND owner, const char* text) {
    // The size includes the terminating NUL, so the clipboard block is a complete C string.
    const size_t size = std::strlen(text) + 1;
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // The block is not freed here: once SetClipboardData has it, it belongs to the clipboard.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST_F(X11Window, CopiedTextPastesIntoOtherProgramsAndBack) {
    if (!XclipInstalled())
        GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
    const HWND frame = Create("Ablage", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Copied here: another program gets UTF-8 with its own line ends.
    CopyAnsiText(frame, "Dachfl\xE4"
                        "che 41,5 m\xB2\r\nGaube \x80 12");
    // Other programs get UTF-8 with \n line ends: ä, ² and € become multi-byte sequences and \r\n
    // becomes \n.
    EXPECT_EQ(OutputOf("xclip -o -selection clipboard"),
              "Dachfl\xC3\xA4"
              "che 41,5 m\xC2\xB2\nGaube \xE2\x82\xAC 12");
    // The STRING target is Latin-1, so ä and ² keep their single bytes and € becomes '?'.
    EXPECT_EQ(OutputOf("xclip -o -selection clipboard -t STRING"), "Dachfl\xE4"
                                                                   "che 41,5 m\xB2\nGaube ? 12")
        << "Latin-1 has no euro sign";

    // Copied in another program: this one's clipboard gives it, in both formats.
    ASSERT_EQ(std::system("printf 'Ortgang \\303\\274ber\\nzwei' | xclip -i -selection clipboard"),
              0);
    // The other program's copy reaches this one as the server tells it that it lost the
    // clipboard; until then the old text is still its own.
    const std::string expected = "Ortgang \xFC"
                                 "ber\r\nzwei";
    // The CF_TEXT view must give the Windows-1252 byte for ü and \r\n line ends.
    std::string pasted;
    EXPECT_TRUE(PumpUntil([&] {
        if (!OpenClipboard(frame))
            return false;
        const HANDLE block = GetClipboardData(CF_TEXT);
        // A missing block counts as empty text, so the poll goes on instead of failing.
        pasted = block != nullptr ? static_cast<const char*>(GlobalLock(block)) : "";
        CloseClipboard();
        return pasted == expected;
    })) << pasted;
    ASSERT_TRUE(OpenClipboard(frame));
    const HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(unicode, nullptr);
    // The CF_UNICODETEXT view holds the same text in UTF-16.
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(unicode))),
              u"Ortgang \u00FCber\r\nzwei");
    CloseClipboard();
    // No window of this program owns the clipboard once xclip has taken it.
    EXPECT_EQ(GetClipboardOwner(), nullptr) << "another program owns the clipboard now";
}

TEST_F(X11Window, ProgramTakesResolutionAndWorkAreaFromTheDesktop) {
    // What a desktop with a panel at the top and a 150 % scale sets for its programs.
    m_client->SetRootText("RESOURCE_MANAGER", "Xft.antialias:\t1\nXft.dpi:\t144\n");
    // _NET_WORKAREA gives x, y, width and height; the expected line prints left, top, right and
    // bottom, so 30 + 994 gives a bottom of 1024.
    m_client->SetRootValues("_NET_WORKAREA", {0, 30, 1280, 994});
    struct Case {
        const char* dpiSetting; // KRD_DPI; null: none
        const char* expected;
    } cases[] = {
        {nullptr, "dpi 144 work 0,30,1280,1024 screen 1280x1024 primary 1"},
        {"120", "dpi 120 work 0,30,1280,1024 screen 1280x1024 primary 1"},
    };
    for (const Case& c : cases) {
        // The conditional sets or removes KRD_DPI for each case, so that a value from the first
        // case cannot reach the second.
        c.dpiSetting ? ::setenv("KRD_DPI", c.dpiSetting, 1) : ::unsetenv("KRD_DPI");
        // The probe runs as a child process and inherits this test's DISPLAY, so it connects to
        // this test's server.
        krd::test::HelperProcess probe({KRD_DISPLAY_PROBE});
        EXPECT_EQ(probe.ReadLine(), "x11");
        // Without KRD_DPI the probe takes 144 from Xft.dpi; with KRD_DPI set to 120 that value
        // replaces it.
        EXPECT_EQ(probe.ReadLine(), c.expected);
        EXPECT_EQ(probe.WaitExit(), 0);
    }
    ::unsetenv("KRD_DPI");
}

/// An opaque icon of the pixels (0xFFRRGGBB), `width` wide.
HICON MakeIcon(const std::vector<DWORD>& pixels, int width) {
    // Worked example: 4 pixels at width 2 give a height of 2.
    const int height = static_cast<int>(pixels.size()) / width;
    // Two bytes per row are enough for a monochrome row up to 16 pixels wide under CreateBitmap's
    // word alignment; all-zero bits in the AND mask leave every pixel opaque.
    const std::vector<BYTE> opaqueMask(static_cast<size_t>(height) * 2, 0);
    HBITMAP color = CreateBitmap(width, height, 1, 32, pixels.data());
    HBITMAP mask = CreateBitmap(width, height, 1, 1, opaqueMask.data());
    // TRUE marks an icon rather than a cursor, with both hotspot values at 0.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

TEST_F(X11Window, WindowManagerGetsTheIconsOfTheWindowAndTheirChanges) {
    WNDCLASSEXA iconClass{};
    iconClass.cbSize = sizeof iconClass;
    iconClass.lpfnWndProc = TestProc;
    iconClass.lpszClassName = "KrdX11IconTest";
    iconClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(RegisterClassExA(&iconClass), 0);
    const HWND frame =
        CreateWindowExA(0, "KrdX11IconTest", "Symbol", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                        300, 200, nullptr, nullptr, nullptr, nullptr);
    const xcb_window_t window = Shown("Symbol");
    ASSERT_NE(window, XCB_WINDOW_NONE);

    // Four colours that tell rows, columns and the order of the channels apart.
    const std::vector<DWORD> bigPixels = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFFF0000};
    const std::vector<DWORD> smallPixels = {0xFF00FF00};
    const HICON big = MakeIcon(bigPixels, 2);
    const HICON small = MakeIcon(smallPixels, 1);
    // A 300 by 300 copy of the big icon, larger than the 256-pixel limit the test checks below.
    const HICON huge = static_cast<HICON>(CopyImage(big, IMAGE_ICON, 300, 300, 0));
    ASSERT_TRUE(big && small && huge);
    const auto withSize = [](std::uint32_t width, std::uint32_t height,
                             const std::vector<DWORD>& pixels) {
        // _NET_WM_ICON holds width and height followed by the pixels, so a 2 by 2 icon gives 6
        // values.
        std::vector<std::uint32_t> values{width, height};
        values.insert(values.end(), pixels.begin(), pixels.end());
        return values;
    };
    const std::vector<std::uint32_t> bigValues = withSize(2, 2, bigPixels);
    const std::vector<std::uint32_t> smallValues = withSize(1, 1, smallPixels);
    const auto icons = [&] { return m_client->Values(window, "_NET_WM_ICON"); };
    const auto shows = [&](const std::vector<std::uint32_t>& expected) {
        return PumpUntil([&] { return icons() == expected; });
    };

    // Without icons of its own the window shows its class's, 32 x 32 (SM_CXICON).
    ASSERT_TRUE(PumpUntil([&] { return icons().size() == 2 + 32 * 32; }));
    EXPECT_EQ(icons()[0], 32u);
    EXPECT_EQ(icons()[1], 32u);

    EXPECT_EQ(SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_TRUE(shows(bigValues)) << "the big icon replaces the class icon";
    EXPECT_EQ(SendMessageA(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    // With both icons set, the property holds the big icon's values followed by the small icon's.
    std::vector<std::uint32_t> both = bigValues;
    both.insert(both.end(), smallValues.begin(), smallValues.end());
    EXPECT_TRUE(shows(both)) << "big and small, the big one first";
    EXPECT_EQ(SendMessageA(frame, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(frame, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));

    // A picture larger than any task bar needs goes out scaled down.
    EXPECT_EQ(SendMessageA(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(huge)),
              reinterpret_cast<LRESULT>(big));
    // The 300 by 300 picture goes out as 256 by 256: 2 + 65536 values, followed by the small
    // icon's 3 values.
    ASSERT_TRUE(PumpUntil([&] { return icons().size() == 2 + 256 * 256 + smallValues.size(); }));
    EXPECT_EQ(icons()[0], 256u);

    // Taking the big icon away shows the class icon again; without any, the property goes.
    SendMessageA(frame, WM_SETICON, ICON_BIG, 0);
    EXPECT_EQ(SendMessageA(frame, WM_GETICON, ICON_BIG, 0), 0);
    // Without a big icon, the 32 by 32 class icon comes back, followed by the small icon.
    EXPECT_TRUE(PumpUntil([&] { return icons().size() == 2 + 32 * 32 + smallValues.size(); }));
    const HWND plain = Create("Ohne Symbol", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t plainWindow = Shown("Ohne Symbol");
    ASSERT_NE(plainWindow, XCB_WINDOW_NONE);
    SendMessageA(plain, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    EXPECT_TRUE(
        PumpUntil([&] { return m_client->Values(plainWindow, "_NET_WM_ICON") == bigValues; }));
    SendMessageA(plain, WM_SETICON, ICON_BIG, 0);
    // The class of plain has no icon, so removing its only icon removes the whole property.
    EXPECT_TRUE(PumpUntil([&] { return m_client->Values(plainWindow, "_NET_WM_ICON").empty(); }));
    DestroyWindow(plain);
    DestroyWindow(frame);
    for (HICON icon : {big, small, huge})
        DestroyIcon(icon);
}

TEST_F(X11Window, PlacementByTheWindowManagerReachesTheWindowWithoutAskingBack) {
    // From here on the client counts what the program asks of the window manager; each step
    // expects 0.
    m_client->WatchWindowManagerRequests();
    const HWND frame = Create("Zust\xE4nde", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const xcb_window_t window = Shown("Zustände");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    RECT client{};
    GetClientRect(frame, &client);
    const std::uint32_t vertical = m_client->Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const std::uint32_t horizontal = m_client->Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    constexpr std::uint32_t kNormal = 1, kIconic = 3;

    // What a window manager does when the person uses its buttons, in the order it does it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool iconic;
        bool zoomed;
        WPARAM sizeKind;
        SIZE clientSize; // {0, 0}: not checked (a minimised window)
        bool viewable;
    };
    // The order matters: the third step expects the window to come back from the icon still
    // maximised, because the second step did not undo the first.
    const Step steps[] = {
        {"maximise",
         [&] {
             m_client->SetValues(window, "_NET_WM_STATE", "ATOM", {vertical, horizontal});
             m_client->Resize(window, 1280, 994);
         },
         false, true, SIZE_MAXIMIZED, SIZE{1280, 994}, true},
        {"minimise",
         [&] {
             m_client->SetValues(window, "WM_STATE", "WM_STATE", {kIconic, 0});
             m_client->Unmap(window);
         },
         true, false, SIZE_MINIMIZED, SIZE{}, false},
        {"back from the icon, still maximised",
         [&] {
             m_client->Map(window);
             m_client->SetValues(window, "WM_STATE", "WM_STATE", {kNormal, 0});
         },
         false, true, SIZE_MAXIMIZED, SIZE{1280, 994}, true},
        {"restore",
         [&] {
             m_client->SetValues(window, "_NET_WM_STATE", "ATOM", {});
             m_client->Resize(window, client.right, client.bottom);
         },
         false, false, SIZE_RESTORED, SIZE{client.right, client.bottom}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const bool reached = PumpUntil([&] {
            // All four must hold at once, so a state reached by a WM_SIZE of the wrong kind or
            // size does not count.
            return (IsIconic(frame) != FALSE) == step.iconic &&
                   (IsZoomed(frame) != FALSE) == step.zoomed && gLastSizeKind == step.sizeKind &&
                   (step.clientSize.cx == 0 ||
                    (gLastSize.cx == step.clientSize.cx && gLastSize.cy == step.clientSize.cy));
        });
        EXPECT_TRUE(reached) << "iconic " << IsIconic(frame) << " zoomed " << IsZoomed(frame)
                             << " WM_SIZE " << gLastSizeKind << " " << gLastSize.cx << "x"
                             << gLastSize.cy;
        // The window's own reaction must not undo or repeat what the window manager did.
        PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(m_client->Viewable(window), step.viewable);
        if (step.clientSize.cx != 0) {
            const std::vector<int> geometry = m_client->Geometry(window);
            ASSERT_EQ(geometry.size(), 4u);
            EXPECT_EQ(geometry[2], step.clientSize.cx);
            EXPECT_EQ(geometry[3], step.clientSize.cy);
        }
        EXPECT_EQ(m_client->WindowManagerRequests(), 0);
    }
    DestroyWindow(frame);
}

/// What the window of a second UI thread heard, and on which thread.
struct ThreadHeard {
    // ThreadWindowProc runs on the second thread while HeardOn reads on the test thread, so both
    // take this mutex.
    std::mutex mutex;
    std::vector<std::pair<UINT, DWORD>> messages;
} gThreadHeard;

LRESULT CALLBACK ThreadWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN || message == WM_CHAR ||
        message == WM_PAINT || message == WM_SETFOCUS) {
        std::lock_guard lock(gThreadHeard.mutex);
        gThreadHeard.messages.emplace_back(message, GetCurrentThreadId());
    }
    // Ends the second thread's GetMessageA loop once its window is destroyed.
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// How often the window heard the message on the thread.
int HeardOn(UINT message, DWORD thread) {
    std::lock_guard lock(gThreadHeard.mutex);
    return static_cast<int>(std::count(gThreadHeard.messages.begin(), gThreadHeard.messages.end(),
                                       std::make_pair(message, thread)));
}

TEST_F(X11Window, WindowOfASecondUiThreadGetsItsInputAndPaintsOnThatThread) {
    WNDCLASSA threadClass{};
    threadClass.lpfnWndProc = ThreadWindowProc;
    threadClass.lpszClassName = "KrdX11ThreadTest";
    threadClass.hbrBackground = CreateSolidBrush(kGreen);
    ASSERT_NE(RegisterClassA(&threadClass), 0);
    // The thread makes its window and runs its own message loop, as a dialog in a thread does.
    std::promise<std::pair<HWND, DWORD>> made;
    // The window is created on the new thread, so that thread owns it and its messages are
    // dispatched there.
    std::thread ui([&made] {
        const HWND hwnd =
            CreateWindowExA(0, "KrdX11ThreadTest", "Im Thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            60, 60, 320, 200, nullptr, nullptr, nullptr, nullptr);
        made.set_value({hwnd, GetCurrentThreadId()});
        MSG msg;
        // GetMessageA returns 0 after WM_QUIT and -1 on error; the loop stops on either.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    });
    // Blocks until the thread has created its window and reported its handle and thread id.
    const auto [hwnd, thread] = made.get_future().get();
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(thread, GetCurrentThreadId());
    const xcb_window_t window = Shown("Im Thread");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto painted = [&] {
        return AllGreen(m_client->Picture(window, client.right, client.bottom));
    };
    EXPECT_TRUE(PumpUntil(painted)) << "the thread painted its window and showed it";

    const std::vector<int> geometry = m_client->Geometry(window);
    ASSERT_EQ(geometry.size(), 4u);
    // Places the pointer 50 pixels right of and below the position given by the first two geometry
    // values, inside the thread's window.
    m_client->MovePointer(geometry[0] + 50, geometry[1] + 50);
    m_client->Button(1, true);
    m_client->Button(1, false);
    EXPECT_TRUE(PumpUntil([&] { return HeardOn(WM_LBUTTONDOWN, thread) == 1; }));

    m_client->Focus(window);
    ASSERT_TRUE(PumpUntil([&] { return HeardOn(WM_SETFOCUS, thread) > 0; }))
        << "the thread's window has the keyboard";
    m_client->Key(38, true); // a
    m_client->Key(38, false);
    EXPECT_TRUE(PumpUntil(
        [&] { return HeardOn(WM_KEYDOWN, thread) == 1 && HeardOn(WM_CHAR, thread) == 1; }));

    const int paints = HeardOn(WM_PAINT, thread);
    m_client->Damage(window, 10, 10, 100, 60);
    // Damage must give a new WM_PAINT on the window's thread and end with a fully green window
    // again.
    EXPECT_TRUE(PumpUntil([&] { return HeardOn(WM_PAINT, thread) > paints && painted(); }))
        << "the exposed part is painted again by the thread";
    {
        std::lock_guard lock(gThreadHeard.mutex);
        // Every recorded message arrived on the window's own thread.
        EXPECT_TRUE(std::all_of(gThreadHeard.messages.begin(), gThreadHeard.messages.end(),
                                [&](const auto& heard) { return heard.second == thread; }));
    }
    // Posting WM_CLOSE lets the thread destroy its own window; its WM_DESTROY then ends the loop,
    // so join returns.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    ui.join();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(X11Window, TypedGermanTextArrivesInAnEditFieldInWindows1252) {
    const HWND frame = Create("Eingabe", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                       300, 24, frame, nullptr, nullptr, nullptr);
    const xcb_window_t window = Shown("Eingabe");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    const std::string layout = std::string("setxkbmap -display ") + std::getenv("DISPLAY") + " de";
    if (std::system(layout.c_str()) != 0)
        GTEST_SKIP() << "setxkbmap is not installed (Debian package x11-xkb-utils)";
    m_client->Focus(window);
    // The focus is set only after the window is active, so that the field keeps it.
    PumpUntil([&] { return GetActiveWindow() == frame; });
    SetFocus(field);
    // "Dachfläche 1€" on a German keyboard: Shift+D, a c h f l ä c h e, space, 1, AltGr+E.
    const auto key = [&](int code) {
        m_client->Key(code, true);
        m_client->Key(code, false);
    };
    const auto held = [&](int modifier, int code) {
        m_client->Key(modifier, true);
        key(code);
        m_client->Key(modifier, false);
    };
    held(50, 40);
    for (int code : {38, 54, 43, 41, 46, 48, 54, 43, 26, 65, 10})
        key(code);
    held(108, 26);
    char text[64] = {};
    const std::string expected = "Dachfl\xE4"
                                 "che 1\x80";
    // Polls the field's text until it is the Windows-1252 form of the typed words, with ä as 0xE4
    // and € as 0x80.
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowTextA(field, text, sizeof text);
        return expected == text;
    })) << text;
}

TEST_F(X11Window, AltAndTheMnemonicOpenTheMenuOfTheMenuBar) {
    auto* frame = new CFrameWndEx;
    ASSERT_TRUE(frame->Create(nullptr, "Men\xFC", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(40, 40, 440, 240)));
    const HMENU menu = CreateMenu();
    for (const char* caption : {"&Datei", "&Ansicht"}) {
        const HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, 100, "Eintrag");
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption);
    }
    CMFCMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame));
    // The menu bar is filled from the two popups; the second one, "&Ansicht", has A as its
    // mnemonic.
    menuBar.CreateFromMenu(menu, TRUE);
    frame->AddPane(&menuBar);
    frame->RecalcLayout();
    // The title "Men\xFC" was given in Windows-1252; the X window is looked up by its UTF-8 form.
    const xcb_window_t window = Shown("Men\xC3\xBC");
    ASSERT_NE(window, XCB_WINDOW_NONE);
    m_client->Focus(window);
    PumpUntil([&] { return GetActiveWindow() == frame->m_hWnd; });
    // The presenter records the popup menus the program opens, which the checks below read.
    krd::test::ScopedPresenter presenter;
    // Alt (64) and A (38): the "Ansicht" menu opens below its item.
    m_client->Key(64, true);
    m_client->Key(38, true);
    m_client->Key(38, false);
    m_client->Key(64, false);
    EXPECT_TRUE(PumpUntil([&] { return !presenter->PopupMenus().empty(); }));
    ASSERT_EQ(presenter->PopupMenus().size(), 1u);
    // The opened popup must be the submenu at index 1, the one of "&Ansicht".
    EXPECT_EQ(presenter->PopupMenus()[0].menu, GetSubMenu(menu, 1));
    frame->DestroyWindow();
    DestroyMenu(menu);
}

TEST_F(X11Window, CaptureKeepsTheMouseWhileDraggingOutsideTheWindow) {
    const HWND frame = Create("Ziehen", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND pane = CreateWindowExA(0, "KrdX11Test", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 80,
                                      frame, nullptr, nullptr, nullptr);
    ASSERT_NE(Shown("Ziehen"), XCB_WINDOW_NONE);
    POINT origin{0, 0};
    ClientToScreen(pane, &origin);
    gMouse.clear();
    m_client->MovePointer(origin.x + 10, origin.y + 10);
    m_client->Button(1, true);
    ASSERT_TRUE(
        PumpUntil([&] { return Saw(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); }));
    // With capture set, later pointer events go to the pane even outside every window of the
    // program.
    SetCapture(pane); // as a pane does when a drag begins
    // Far outside the frame, to the left and above: the pane still hears it, in its coordinates.
    m_client->MovePointer(origin.x - 30 > 0 ? origin.x - 30 : 0, 2);
    // Worked example: with origin.x 100, the pointer goes to x 70, which is -30 in pane
    // coordinates; the WORD casts keep the two's complement low words that MAKELPARAM packs.
    const int x = (origin.x - 30 > 0 ? origin.x - 30 : 0) - origin.x;
    const int y = 2 - origin.y;
    const LPARAM outside = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    EXPECT_TRUE(PumpUntil([&] { return Saw(pane, WM_MOUSEMOVE, MK_LBUTTON, outside); }));
    m_client->Button(1, false);
    // The release is also expected at the outside point, in pane coordinates, with no button
    // flags.
    EXPECT_TRUE(PumpUntil([&] { return Saw(pane, WM_LBUTTONUP, 0, outside); }));
    ReleaseCapture();
}

TEST_F(X11Window, WheelScrollsAList) {
    const HWND frame = Create("Liste", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10,
                                      200, 100, frame, nullptr, nullptr, nullptr);
    for (int row = 0; row < 50; ++row)
        SendMessageA(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(("Dachfl\xE4"
                                               "che " +
                                               std::to_string(row))
                                                  .c_str()));
    ASSERT_NE(Shown("Liste"), XCB_WINDOW_NONE);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    m_client->MovePointer(origin.x + 20, origin.y + 20);
    for (int notch = 0; notch < 2; ++notch) { // two notches towards the person
        m_client->Button(5, true);
        m_client->Button(5, false);
    }
    // The test expects two notches towards the person to move the top row from 0 to 6, and one
    // notch back to return it to 3.
    EXPECT_TRUE(PumpUntil([&] { return SendMessageA(list, LB_GETTOPINDEX, 0, 0) == 6; }))
        << SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    m_client->Button(4, true); // and one back
    m_client->Button(4, false);
    EXPECT_TRUE(PumpUntil([&] { return SendMessageA(list, LB_GETTOPINDEX, 0, 0) == 3; }));
}

// Returns TRUE for WM_INITDIALOG and otherwise FALSE, so every message but IDCANCEL is left to the
// dialog's default handling.
INT_PTR CALLBACK CancelOnlyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST_F(X11Window, EscapeClosesAModalDialog) {
    const HWND owner = Create("Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(Shown("Besitzer"), XCB_WINDOW_NONE);
    // A captioned dialog without controls, "Frage", 160 x 60 dialog units.
    std::vector<WORD> words(64, 0);
    const DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::memcpy(words.data(), &style, sizeof style);
    // style, extended style, no controls, then x, y, cx, cy; no menu, no class, the title.
    words[5] = 10;
    words[6] = 10;
    words[7] = 160;
    words[8] = 60;
    const char16_t title[] = u"Frage";
    // sizeof title includes the terminating char16_t, so the title in the template ends with a 0
    // word.
    std::memcpy(&words[11], title, sizeof title);
    // Once the dialog is up, the person presses Escape in it.
    struct PressEscape : krd::Presenter {
        X11Client* client = nullptr;
        // Any message box is answered with IDOK.
        int ShowMessageBox(const krd::MessageBoxRequest&) override { return IDOK; }
        // Called once the modal dialog is up; waits at most 200 times 10 ms for its X window to be
        // viewable, then gives it the focus and presses Escape.
        void ModalDialogShown(HWND) override {
            xcb_window_t window = XCB_WINDOW_NONE;
            for (int wait = 0;
                 wait < 200 && !(window != XCB_WINDOW_NONE && client->Viewable(window)); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                window = client->FindByTitle("Frage");
            }
            client->Focus(window);
            client->Key(9, true); // Escape
            client->Key(9, false);
        }
    };
    auto presenter = std::make_shared<PressEscape>();
    presenter->client = m_client.get();
    // SetPresenter returns the presenter it replaces, which is put back right after the dialog
    // ends.
    const auto previous = krd::SetPresenter(presenter);
    const INT_PTR result = DialogBoxIndirectParamA(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), owner, CancelOnlyDialogProc, 0);
    krd::SetPresenter(previous);
    // Escape must reach the dialog procedure as IDCANCEL, which ends the dialog with that value.
    EXPECT_EQ(result, IDCANCEL);
}

// Plain TEST without the X11Window fixture, so the headless cases run even where Xvfb is missing.
TEST(DisplayChoice, ProgramStartsHeadlessWithoutAReachableDisplay) {
    std::unique_ptr<XvfbServer> server;
    if (XvfbServer::Installed())
        server = std::make_unique<XvfbServer>();
    // live is empty if Xvfb is not installed or did not start, and the x11 case is then skipped.
    const std::string live = server && server->Running() ? server->Display() : "";
    struct Case {
        const char* display; // null: no DISPLAY at all
        const char* forced;  // KRD_DISPLAY
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "headless"}, {":999", nullptr, "headless"}, // nobody listens there
        {"", nullptr, "headless"},      {live.c_str(), "headless", "headless"},
        {live.c_str(), nullptr, "x11"},
    };
    for (const Case& c : cases) {
        if (c.expected == std::string("x11") && live.empty())
            continue; // without Xvfb there is no display to reach
        SCOPED_TRACE(std::string("DISPLAY=") + (c.display ? c.display : "(none)") +
                     " KRD_DISPLAY=" + (c.forced ? c.forced : "(none)"));
        // Sets or removes both variables for each case, so that nothing from an earlier case
        // reaches the probe.
        c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        c.forced ? ::setenv("KRD_DISPLAY", c.forced, 1) : ::unsetenv("KRD_DISPLAY");
        krd::test::HelperProcess probe({KRD_DISPLAY_PROBE});
        EXPECT_EQ(probe.ReadLine(), c.expected);
        EXPECT_EQ(probe.WaitExit(), 0);
    }
}

} // namespace
