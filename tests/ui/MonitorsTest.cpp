// The headless station's one screen: monitor handles for windows, points and rectangles, and the
// work area.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(Monitors, OneScreenAndWhatLiesOutsideIt) {
    // (10, 10) lies on the single screen, so even MONITOR_DEFAULTTONULL returns its handle.
    const HMONITOR screen = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(screen, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(screen, &info));
    // The monitor rectangle ends where the screen metrics say, and it is flagged as primary.
    EXPECT_EQ(info.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.rcMonitor.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // The work area from SystemParametersInfoA must match the monitor's rcWork.
    EXPECT_EQ(work.right, info.rcWork.right);

    struct Case {
        POINT point;
        DWORD flags;
        bool found;
    } cases[] = {
        {{-500, -500}, MONITOR_DEFAULTTONULL, false},
        {{-500, -500}, MONITOR_DEFAULTTOPRIMARY, true},
        {{5000, 20}, MONITOR_DEFAULTTONEAREST, true},
    };
    // (-500, -500) is off the screen: null with MONITOR_DEFAULTTONULL, the screen with
    // MONITOR_DEFAULTTOPRIMARY. (5000, 20) lies to the right of the screen, and the nearest
    // monitor is still that screen.
    for (const Case& c : cases)
        EXPECT_EQ(MonitorFromPoint(c.point, c.flags) == screen, c.found) << c.point.x;

    const HWND window =
        krd::test::Recorder::Create("Fenster", WS_POPUP, nullptr, 0, RECT{-100, 10, 200, 110});
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), screen) << "partly on it";
    DestroyWindow(window);

    // A cbSize of 4 is smaller than MONITORINFO and is refused, as are the unknown handle 77 and
    // the unknown action 0x1234.
    info.cbSize = 4;
    EXPECT_FALSE(GetMonitorInfoA(screen, &info));
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(77), &info));
    EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &work, 0));
}

} // namespace
