// LookRepaint.cpp: one full repaint of a 1920 x 1080 frame with 50 controls through the look
// renderer, in the station's own look and in two looks of the application-look table.
#include <krd/krd.h>
#include <krd/platform/afx.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kControls = 50;

/// The frame with its controls: static texts, edit fields, check boxes and push buttons in
/// rows, as a dialog-heavy main window has them.
HWND MakeFrameWithControls() {
    const HWND frame = CreateWindowExA(0, "Static", "Dachplaner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       0, 0, 1920, 1080, nullptr, nullptr, nullptr, nullptr);
    static const struct {
        const char* className;
        DWORD style;
    } kinds[] = {{"Static", 0},
                 {"Edit", WS_BORDER},
                 {"Button", BS_AUTOCHECKBOX},
                 {"Button", BS_PUSHBUTTON},
                 {"ComboBox", CBS_DROPDOWNLIST}};
    for (int i = 0; i < kControls; ++i) {
        const auto& kind = kinds[i % 5];
        const std::string text = "Eintrag " + std::to_string(i);
        CreateWindowExA(0, kind.className, text.c_str(), WS_CHILD | WS_VISIBLE | kind.style,
                        20 + (i / 10) * 370, 20 + (i % 10) * 90, 340, 28, frame,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1000 + i)), nullptr, nullptr);
    }
    return frame;
}

void Repaint(benchmark::State& state, int style) {
    if (style >= 0)
        BCGPSetVisualManagerSuite(style);
    const HWND frame = MakeFrameWithControls();
    for (auto _ : state)
        RedrawWindow(frame, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DestroyWindow(frame);
}

void BM_RepaintStationLook(benchmark::State& state) {
    Repaint(state, -1);
}
void BM_RepaintOffice2003(benchmark::State& state) {
    Repaint(state, 2);
}
void BM_RepaintWindows7(benchmark::State& state) {
    Repaint(state, 10);
}
BENCHMARK(BM_RepaintStationLook)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RepaintOffice2003)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_RepaintWindows7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
