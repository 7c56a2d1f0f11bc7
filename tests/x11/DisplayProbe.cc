// A program of the family that opens a window and says on which display it appeared.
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
    DestroyWindow(hwnd);
    return 0;
}
