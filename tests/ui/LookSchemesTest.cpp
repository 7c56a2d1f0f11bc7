// The looks: every built-in scheme draws a frame with a button and a check box in its own
// colours, and the station's own look is the one it starts with.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

using krd::test::Recorder;
using krd::ui::LookRenderer;
using krd::ui::LookScheme;

namespace {

constexpr int kStyles[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};

HWND Control(const char* className, const char* text, DWORD style, HWND parent, int id, RECT r) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr,
                           nullptr);
}

/// A pixel of a PNG file the station wrote.
COLORREF PngPixel(const std::string& path, int x, int y) {
    const std::u16string wide(path.begin(), path.end());
    Gdiplus::Bitmap bitmap(reinterpret_cast<const WCHAR*>(wide.c_str()));
    Gdiplus::Color color;
    EXPECT_EQ(bitmap.GetPixel(x, y, &color), Gdiplus::Ok) << path;
    return color.ToCOLORREF();
}

/// Where the caption and the button's face show in the pictures of one look.
struct LookPicture {
    COLORREF caption;
    COLORREF inactiveCaption;
    COLORREF buttonFace;
    COLORREF checkedBox;
    COLORREF uncheckedBox;
};

/// The picture of a dialog-like frame with a push button and two check boxes in the current
/// look, written to the test's folder (and to KRD_KEEP_PICTURES, for a person to look at).
LookPicture PaintFrameInCurrentLook(const std::string& name) {
    const HWND frame = Recorder::Create("Darstellung", WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr,
                                        0, RECT{100, 100, 420, 260});
    const HWND button =
        Control("Button", "Abbrechen", BS_DEFPUSHBUTTON, frame, IDCANCEL, RECT{200, 80, 300, 106});
    const HWND checked =
        Control("Button", "Raster zeigen", BS_AUTOCHECKBOX, frame, 101, RECT{12, 12, 180, 32});
    const HWND unchecked =
        Control("Button", "Fangen", BS_AUTOCHECKBOX, frame, 102, RECT{12, 40, 180, 60});
    Control("Button", "Linien", BS_AUTORADIOBUTTON | WS_GROUP, frame, 103, RECT{12, 68, 180, 88});
    SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
    SetActiveWindow(frame);

    const std::string path = krd::test::TestRoot() + "/" + name + ".png";
    EXPECT_TRUE(krd::RenderWindowToPng(frame, path.c_str()));
    if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
        krd::RenderWindowToPng(frame, (std::string(keep) + "/" + name + ".png").c_str());

    RECT window{};
    GetWindowRect(frame, &window);
    const LookRenderer renderer = krd::ui::CurrentRenderer();
    const int border = renderer.FrameWidth(WS_POPUP | WS_CAPTION, 0);
    const int captionY = border + renderer.CaptionHeight() / 2;
    const int captionX = window.right - window.left - border - 12;

    LookPicture picture{};
    picture.caption = PngPixel(path, captionX, captionY);
    HDC dc = GetDC(button);
    picture.buttonFace = GetPixel(dc, 8, 5);
    ReleaseDC(button, dc);
    // The middle of the box: the check mark, or the empty box.
    const int box = renderer.Scale(renderer.Scheme().checkSize);
    dc = GetDC(checked);
    picture.checkedBox = GetPixel(dc, box / 2, 10);
    ReleaseDC(checked, dc);
    dc = GetDC(unchecked);
    picture.uncheckedBox = GetPixel(dc, box / 2, 10);
    ReleaseDC(unchecked, dc);

    SendMessageA(frame, WM_NCACTIVATE, FALSE, 0);
    const std::string inactive = krd::test::TestRoot() + "/" + name + "-inactive.png";
    SetActiveWindow(nullptr);
    EXPECT_TRUE(krd::RenderWindowToPng(frame, inactive.c_str()));
    picture.inactiveCaption = PngPixel(inactive, captionX, captionY);
    DestroyWindow(frame);
    return picture;
}

TEST(Looks, EveryLookDrawsCaptionAndButtonInColoursOfItsOwn) {
    std::set<COLORREF> captions, buttons;
    std::set<std::pair<COLORREF, COLORREF>> both;
    for (const int style : kStyles) {
        SCOPED_TRACE("style " + std::to_string(style));
        const LookScheme* scheme = krd::ui::LookSchemeForStyle(style);
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->style, style);
        krd::ui::SetCurrentLookScheme(*scheme);
        const LookPicture picture = PaintFrameInCurrentLook("look-" + std::to_string(style));
        captions.insert(picture.caption);
        buttons.insert(picture.buttonFace);
        both.insert({picture.caption, picture.buttonFace});
        // The caption is not the client background, an inactive caption is another colour, and
        // the check mark shows.
        EXPECT_NE(picture.caption, scheme->face);
        EXPECT_NE(picture.inactiveCaption, picture.caption);
        EXPECT_NE(picture.checkedBox, picture.uncheckedBox);
    }
    EXPECT_EQ(captions.size(), std::size(kStyles));
    EXPECT_EQ(buttons.size(), std::size(kStyles));
    EXPECT_EQ(both.size(), std::size(kStyles));
}

TEST(Looks, NumbersWithoutALookHaveNoScheme) {
    for (const int style : {-1, 5, 11, 65503})
        EXPECT_EQ(krd::ui::LookSchemeForStyle(style), nullptr) << style;
}

TEST(Looks, StationStartsInItsOwnLookAndSwitchesBack) {
    EXPECT_EQ(&krd::ui::CurrentLookScheme(), &krd::ui::StationLookScheme());
    EXPECT_EQ(krd::ui::StationLookScheme().style, -1);
    const LookPicture station = PaintFrameInCurrentLook("look-station");
    krd::ui::SetCurrentLookScheme(*krd::ui::LookSchemeForStyle(7));
    const LookPicture black = PaintFrameInCurrentLook("look-7-again");
    krd::ui::SetCurrentLookScheme(krd::ui::StationLookScheme());
    const LookPicture again = PaintFrameInCurrentLook("look-station-again");
    EXPECT_NE(black.caption, station.caption);
    EXPECT_EQ(again.caption, station.caption);
    EXPECT_EQ(again.buttonFace, station.buttonFace);
}

TEST(Looks, FrameMetricsFollowTheLook) {
    // A window keeps its outer size; its client area is what the look's frame leaves of it.
    const HWND frame = Recorder::Create("Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0,
                                        RECT{0, 0, 400, 300});
    std::set<std::pair<int, int>> insets;
    for (const int style : kStyles) {
        const LookScheme* scheme = krd::ui::LookSchemeForStyle(style);
        krd::ui::SetCurrentLookScheme(*scheme);
        krd::ui::RedrawTopLevelWindows();
        RECT client{};
        ASSERT_TRUE(GetClientRect(frame, &client));
        const LookRenderer renderer(*scheme);
        const int border = renderer.FrameWidth(WS_OVERLAPPEDWINDOW, 0);
        EXPECT_EQ(client.right, 400 - 2 * border) << style;
        EXPECT_EQ(client.bottom, 300 - 2 * border - renderer.CaptionHeight()) << style;
        insets.insert({border, renderer.CaptionHeight()});
    }
    EXPECT_GT(insets.size(), 2u); // the looks do not all share one frame
    DestroyWindow(frame);
}

} // namespace
