// X11Display.cpp: the program's windows on a real X server (a private Xvfb): how long a click
// takes from the pointer device to the window procedure, and one full repaint of a 1920 x 1080
// window with a few hundred controls until its pixels are on the server, against the same
// repaint headless.
#include <krd/krd.h>

#include "support/x11/X11Client.h"
#include "support/x11/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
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

LRESULT CALLBACK BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        gButtonDownAt = Clock::now();
        gButtonDown = true;
    } else if (message == WM_LBUTTONUP) {
        gButtonUp = true;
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

/// Runs this program again with the headless display and waits for it: a process has one
/// display, chosen at its first window.
void RunHeadless() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(file, arg, '\0');)
        args.push_back(arg);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kHeadlessRun, "1", 1);
        ::setenv("KRD_DISPLAY", "headless", 1);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
    }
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
    if (display == "x11")
        benchmark::RegisterBenchmark("BM_ClickToWindowProc/x11", ClickToWindowProc)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(300);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
