// X11Display.cpp: the program's windows on a real X server (a private Xvfb): how long a click
// takes from the pointer device to the window procedure, and to the repainted pixels on the
// server against a minimal xcb and Cairo program doing the same, and one full repaint of a
// 1920 x 1080 window with a few hundred controls until its pixels are on the server, against the
// same repaint headless.
#include <krd/krd.h>

#include "support/x11/X11Client.h"
#include "support/x11/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cairo-xcb.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using krd::test::X11Client;
using krd::test::XvfbServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kControls = 300;
constexpr const char* kHeadlessRun = "KRD_BENCH_HEADLESS_RUN";

bool gButtonDown = false;
bool gButtonUp = false;
Clock::time_point gButtonDownAt;
/// The colour a click paints the "Farbe" window in: each press changes it.
COLORREF gClickColour = RGB(0x20, 0x60, 0xA0);

LRESULT CALLBACK BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        gButtonDownAt = Clock::now();
        gButtonDown = true;
        gClickColour ^= 0x00FFFFFF;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else if (message == WM_LBUTTONUP) {
        gButtonUp = true;
    } else if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        const HBRUSH brush = CreateSolidBrush(gClickColour);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterBenchClass() {
    WNDCLASSA windowClass{}; // no CS_DBLCLKS: every click is a WM_LBUTTONDOWN
    windowClass.lpfnWndProc = BenchProc;
    windowClass.lpszClassName = "KrdBenchWindow";
    windowClass.hbrBackground = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    RegisterClassA(&windowClass);
}

/// Handles what is queued; the queue running dry shows what was painted.
void HandleQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

/// Handles messages (waiting for them) until the flag is set.
void HandleUntil(const bool& flag) {
    MSG msg;
    while (!flag && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

/// The main window of a data-heavy program: rows of labels, fields, check boxes, buttons and
/// lists over the whole screen.
HWND MakeFrameWithControls() {
    const HWND frame =
        CreateWindowExA(0, "KrdBenchWindow", "Dachplaner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        1920, 1080, nullptr, nullptr, nullptr, nullptr);
    static const struct {
        const char* className;
        DWORD style;
    } kinds[] = {{"Static", 0},
                 {"Edit", WS_BORDER},
                 {"Button", BS_AUTOCHECKBOX},
                 {"Button", BS_PUSHBUTTON},
                 {"ComboBox", CBS_DROPDOWNLIST}};
    constexpr int kColumns = 15;
    for (int i = 0; i < kControls; ++i) {
        const auto& kind = kinds[i % 5];
        const std::string text = "Eintrag " + std::to_string(i);
        CreateWindowExA(0, kind.className, text.c_str(), WS_CHILD | WS_VISIBLE | kind.style,
                        10 + (i % kColumns) * 126, 10 + (i / kColumns) * 50, 120, 28, frame,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1000 + i)), nullptr, nullptr);
    }
    return frame;
}

void FullRepaint(benchmark::State& state) {
    const HWND frame = MakeFrameWithControls();
    HandleQueued();
    krd::WaitForDisplay();
    for (auto _ : state) {
        RedrawWindow(frame, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HandleQueued();        // shows the painted window
        krd::WaitForDisplay(); // until the pixels are on the server
    }
    state.counters["controls"] = kControls;
    DestroyWindow(frame);
    HandleQueued();
}

void ClickToWindowProc(benchmark::State& state) {
    X11Client client(std::getenv("DISPLAY"));
    const HWND frame =
        CreateWindowExA(0, "KrdBenchWindow", "Klick", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                        400, 300, nullptr, nullptr, nullptr, nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    for (int tries = 0; tries < 500 && window == XCB_WINDOW_NONE; ++tries) {
        HandleQueued();
        window = client.FindByTitle("Klick");
        if (window != XCB_WINDOW_NONE && !client.Viewable(window))
            window = XCB_WINDOW_NONE;
        usleep(10000);
    }
    if (window == XCB_WINDOW_NONE) {
        state.SkipWithError("the window did not appear on the X server");
        return;
    }
    const std::vector<int> geometry = client.Geometry(window);
    client.MovePointer(geometry[0] + geometry[2] / 2, geometry[1] + geometry[3] / 2);
    std::vector<double> micros;
    for (auto _ : state) {
        gButtonDown = gButtonUp = false;
        const Clock::time_point start = Clock::now();
        client.Button(1, true);
        HandleUntil(gButtonDown);
        const double elapsed =
            std::chrono::duration<double, std::micro>(gButtonDownAt - start).count();
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
        client.Button(1, false);
        HandleUntil(gButtonUp);
    }
    if (!micros.empty()) {
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
    }
    DestroyWindow(frame);
    HandleQueued();
}

/// The server's pixel at the window's top left, as 0xRRGGBB (0 when it cannot be read).
std::uint32_t ServerPixel(const X11Client& client, xcb_window_t window) {
    const std::vector<std::uint32_t> pixels = client.Picture(window, 1, 1);
    return pixels.empty() ? 0 : pixels[0] & 0xFFFFFF;
}

std::uint32_t Rgb(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

/// The X window of the title once the server shows it; handles the program's messages meanwhile.
xcb_window_t WaitForWindow(const X11Client& client, const char* title) {
    for (int tries = 0; tries < 500; ++tries) {
        HandleQueued();
        const xcb_window_t window = client.FindByTitle(title);
        if (window != XCB_WINDOW_NONE && client.Viewable(window))
            return window;
        usleep(10000);
    }
    return XCB_WINDOW_NONE;
}

/// Times press after press from the button going down until the server shows the colour the
/// press paints; `handle` runs the program's side while it waits.
template <typename Handle, typename Expected>
void TimeClicksToPixels(benchmark::State& state, X11Client& client, xcb_window_t window,
                        Handle handle, Expected expected) {
    const std::vector<int> geometry = client.Geometry(window);
    client.MovePointer(geometry[0] + geometry[2] / 2, geometry[1] + geometry[3] / 2);
    std::vector<double> micros;
    for (auto _ : state) {
        const std::uint32_t wanted = expected();
        const Clock::time_point start = Clock::now();
        client.Button(1, true);
        while (ServerPixel(client, window) != wanted)
            handle();
        const double elapsed =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
        client.Button(1, false);
        handle();
    }
    if (!micros.empty()) {
        std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
    }
}

void ClickToPixels(benchmark::State& state) {
    X11Client client(std::getenv("DISPLAY"));
    const HWND frame = CreateWindowExA(0, "KrdBenchWindow", "Farbe", WS_POPUP | WS_VISIBLE, 100,
                                       100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    const xcb_window_t window = WaitForWindow(client, "Farbe");
    if (window == XCB_WINDOW_NONE) {
        state.SkipWithError("the window did not appear on the X server");
        return;
    }
    TimeClicksToPixels(state, client, window, HandleQueued,
                       [] { return Rgb(gClickColour ^ 0x00FFFFFF); });
    DestroyWindow(frame);
    HandleQueued();
}

/// The same window as a minimal program has it: xcb and Cairo, painting on each press.
class MinimalXcbWindow {
public:
    MinimalXcbWindow() {
        m_connection = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 400, 100, 200,
                          150, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        const char title[] = "Minimal";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
                            krd::test::InternAtom(m_connection, "_NET_WM_NAME"),
                            krd::test::InternAtom(m_connection, "UTF8_STRING"), 8, sizeof title - 1,
                            title);
        xcb_visualtype_t* visual = nullptr;
        for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem && !visual;
             xcb_depth_next(&depth))
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem;
                 xcb_visualtype_next(&type))
                if (type.data->visual_id == screen->root_visual)
                    visual = type.data;
        m_surface = cairo_xcb_surface_create(m_connection, m_window, visual, 200, 150);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        // The program's own event loop, as a minimal program runs it; it lives to the end.
        std::thread([this] { EventLoop(); }).detach();
    }

    std::uint32_t NextColour() const { return m_colour ^ 0xFFFFFF; }

private:
    void Paint() {
        cairo_t* cr = cairo_create(m_surface);
        cairo_set_source_rgb(cr, ((m_colour >> 16) & 0xFF) / 255.0,
                             ((m_colour >> 8) & 0xFF) / 255.0, (m_colour & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
        xcb_flush(m_connection);
    }

    void EventLoop() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const int type = event->response_type & 0x7F;
            if (type == XCB_BUTTON_PRESS)
                m_colour = m_colour ^ 0xFFFFFF;
            if (type == XCB_BUTTON_PRESS || type == XCB_EXPOSE)
                Paint();
            std::free(event);
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    cairo_surface_t* m_surface = nullptr;
    std::atomic<std::uint32_t> m_colour{0x2060A0};
};

void ClickToPixelsMinimalXcb(benchmark::State& state) {
    X11Client client(std::getenv("DISPLAY"));
    static MinimalXcbWindow* minimal = new MinimalXcbWindow; // its thread outlives the run
    const xcb_window_t window = WaitForWindow(client, "Minimal");
    if (window == XCB_WINDOW_NONE) {
        state.SkipWithError("the minimal window did not appear on the X server");
        return;
    }
    TimeClicksToPixels(
        state, client, window, [] { usleep(20); }, [] { return minimal->NextColour(); });
}

/// Runs this program again with the headless display and waits for it: a process has one
/// display, chosen at its first window.
void RunHeadless() {
    XvfbServer::RunThisProgramAgain([] {
        ::setenv(kHeadlessRun, "1", 1);
        ::setenv("KRD_DISPLAY", "headless", 1);
    });
}

} // namespace

int main(int argc, char** argv) {
    // First the repaint headless in a process of its own, then everything under a private X
    // server with a screen the full window fits on.
    if (std::getenv(kHeadlessRun) == nullptr) {
        if (std::getenv("KRD_X11_TEST_DISPLAY") == nullptr)
            RunHeadless();
        if (!XvfbServer::Installed()) {
            std::fprintf(stderr, "Xvfb is not installed: no X11 figures\n");
            return 0;
        }
        if (XvfbServer::RunTestUnderOwnServer("1920x1200x24").empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    RegisterBenchClass();
    const std::string display = krd::DisplayBackendName();
    benchmark::RegisterBenchmark(("BM_FullRepaint/" + display).c_str(), FullRepaint)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    if (display == "x11") {
        benchmark::RegisterBenchmark("BM_ClickToWindowProc/x11", ClickToWindowProc)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
        benchmark::RegisterBenchmark("BM_ClickToPixels/x11", ClickToPixels)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark("BM_ClickToPixels/minimal_xcb_cairo", ClickToPixelsMinimalXcb)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
