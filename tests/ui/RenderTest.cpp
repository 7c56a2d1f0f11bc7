// A window tree painted into its surface and written as a PNG picture.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

using krd::test::Recorder;

namespace {

HWND Control(const char* className, const char* text, DWORD style, HWND parent, int id, RECT r) {
    // Creates a visible child control of any window class. The id passed as HMENU becomes its
    // control id.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

/// How many pixels of the client rectangle differ from the colour.
int PixelsOtherThan(HDC dc, const RECT& r, COLORREF color) {
    // Reads every pixel in [left, right) by [top, bottom) with GetPixel and counts those unequal
    // to the colour.
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += GetPixel(dc, x, y) != color;
    return count;
}

TEST(Render, FrameWithTextButtonAndProgressBarBecomesAPicture) {
    const HWND frame = Recorder::Create("Bitte warten ...", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                        nullptr, 0, RECT{100, 100, 472, 230});
    const HWND text = Control("Static", "Es wird versucht, die laufenden Programme zu beenden. ",
                              SS_LEFT, frame, -1, RECT{8, 8, 352, 28});
    const HWND progress = Control(PROGRESS_CLASSA, "", 0, frame, 2005, RECT{8, 36, 208, 56});
    const HWND button =
        Control("Button", "Abbrechen", BS_DEFPUSHBUTTON, frame, IDCANCEL, RECT{270, 68, 352, 94});
    ASSERT_NE(text, nullptr);
    ASSERT_NE(button, nullptr);
    // A range of 0 to 30 makes position 15 exactly half.
    SendMessageA(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 30));
    // PBM_SETPOS returns the previous position: 0 at first, then 15. The request for 99 is clamped
    // to the range maximum of 30.
    EXPECT_EQ(SendMessageA(progress, PBM_SETPOS, 15, 0), 0);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 15);
    EXPECT_EQ(SendMessageA(progress, PBM_SETPOS, 99, 0), 15);
    EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 30); // kept within the range
    // Back at 15 so that the picture shows a half-filled bar.
    SendMessageA(progress, PBM_SETPOS, 15, 0);

    const std::string path = krd::test::TestRoot() + "/warten.png";
    ASSERT_TRUE(krd::RenderWindowToPng(frame, path.c_str()));
    const std::string png = krd::test::ReadFileBytes(path);
    ASSERT_GT(png.size(), 8u);
    // A PNG file begins with one byte followed by the letters "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // Half of the bar is filled, the other half is empty.
    HDC dc = GetDC(progress);
    // The bar is 200 pixels wide, and 15/30 fills up to about x 100. Pixels 40 and 98 are
    // therefore the bar colour, and 102 and 140 are white.
    const COLORREF bar = GetPixel(dc, 40, 10);
    EXPECT_EQ(GetPixel(dc, 140, 10), RGB(255, 255, 255));
    EXPECT_NE(bar, RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 98, 10), bar);
    EXPECT_EQ(GetPixel(dc, 102, 10), RGB(255, 255, 255));
    ReleaseDC(progress, dc);
    // The static text and the button label left ink on their backgrounds.
    dc = GetDC(text);
    // The text control's top-right pixel is taken as its background. More than 100 pixels
    // differing from it means glyphs were drawn.
    EXPECT_GT(PixelsOtherThan(dc, RECT{0, 0, 344, 20}, GetPixel(dc, 343, 0)), 100);
    ReleaseDC(text, dc);
    dc = GetDC(frame);
    // The point (300, 50) lies clear of all three controls: below the text (y 8–28), right of the
    // bar (x ≤ 208) and above the button (y ≥ 68).
    EXPECT_EQ(GetPixel(dc, 300, 50), RGB(255, 255, 255)); // the frame's class background
    ReleaseDC(frame, dc);
    if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
        krd::RenderWindowToPng(frame, (std::string(keep) + "/warten.png").c_str());
    DestroyWindow(frame);
}

TEST(Render, UnknownWindowOrUnwritablePathFails) {
    const HWND frame = Recorder::Create("x", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // For a live window, only the missing folder can make the write fail.
    EXPECT_FALSE(krd::RenderWindowToPng(frame, "/nonexistent-folder/x.png"));
    DestroyWindow(frame);
    // After DestroyWindow the handle is no longer valid, and the failure sets
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(krd::RenderWindowToPng(frame, (krd::test::TestRoot() + "/y.png").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(Render, ButtonClickReachesItsParent) {
    const HWND frame = Recorder::Create("frame");
    const HWND check =
        Control("Button", "Archivieren", BS_AUTOCHECKBOX, frame, 77, RECT{0, 0, 100, 20});
    Recorder::ClearLog();
    // BM_CLICK toggles the auto-checkbox and notifies its parent with WM_COMMAND.
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    const auto log = Recorder::Log();
    const auto command =
        std::find_if(log.begin(), log.end(), [](const auto& r) { return r.message == WM_COMMAND; });
    ASSERT_NE(command, log.end());
    EXPECT_EQ(command->hwnd, frame);
    // The low word carries control id 77 and the high word BN_CLICKED; lParam carries the button's
    // own handle.
    EXPECT_EQ(command->wParam, MAKEWPARAM(77, BN_CLICKED));
    EXPECT_EQ(command->lParam, reinterpret_cast<LPARAM>(check));
    EnableWindow(check, FALSE);
    SendMessageA(check, BM_CLICK, 0, 0);
    // A disabled button ignores BM_CLICK, so the check is not toggled back.
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED); // disabled: no click
    DestroyWindow(frame);
}

} // namespace
