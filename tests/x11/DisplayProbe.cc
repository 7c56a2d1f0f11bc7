// A program of the family that opens a window and says on which display it appeared and what
// it learns there of the screen.
#include <krd/krd.h>

#include <cstdio>

namespace {

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

// fontconfig keeps a few patterns of its font matching in process-wide caches that it frees only
// in FcFini, which a library must not call while other code may still use fontconfig.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.lpszClassName = "KrdDisplayProbe";
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    if (RegisterClassA(&windowClass) == 0)
        return 2;
    const HWND hwnd =
        CreateWindowExA(0, "KrdDisplayProbe", "Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                        240, 120, nullptr, nullptr, nullptr, nullptr);
    if (hwnd == nullptr)
        return 3;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    std::printf("%s\n", krd::DisplayBackendName());
    // The screen as the program sees it: resolution, work area, size and screens.
    const HDC dc = GetDC(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(hwnd, dc);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    std::printf("dpi %d work %d,%d,%d,%d screen %dx%d primary %lu\n", dpi, work.left, work.top,
                work.right, work.bottom, GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), static_cast<unsigned long>(info.dwFlags));
    DestroyWindow(hwnd);
    return 0;
}
