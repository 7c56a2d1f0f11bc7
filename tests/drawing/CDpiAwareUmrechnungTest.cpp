// CDpiAwareUmrechnungTest.cpp: conversions between design and screen pixels at several screen
// resolutions (each in a process of its own, since the resolution is read once), and MulDiv.
#include <krd/drawing.h>
#include <krd/platform/system/MulDiv.h>
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// One screen resolution case: the KRD_DPI value set in the child process, the resolution expected
// from both the device caps and the library, and the expected conversions.
struct DpiCase {
    const char* setting; // KRD_DPI, null for unset
    int dpi;
    int tenToScreen;    // PixelXToScreenInt(10)
    int fifteenToPixel; // ScreenXToPixelInt(15)
    int minusTenToScreen;
    double scale; // PixelYToScreenDouble(1.0)
};

// Worked case: at 100, 10*100/96 = 10.42 gives 10 and 15*96/100 = 14.4 gives 14. "abc", "0" and
// "144dpi" are expected to fall back to 96.
const DpiCase kCases[] = {
    {nullptr, 96, 10, 15, -10, 1.0},  {"96", 96, 10, 15, -10, 1.0},
    {"144", 144, 15, 10, -15, 1.5},   {"100", 100, 10, 14, -10, 100.0 / 96.0},
    {"120", 120, 13, 12, -13, 1.25}, // 12.5 rounds away from zero
    {"192", 192, 20, 8, -20, 2.0},   // 7.5 rounds up
    {"abc", 96, 10, 15, -10, 1.0},    {"0", 96, 10, 15, -10, 1.0},
    {"144dpi", 96, 10, 15, -10, 1.0},
};

// Compares every value within 1e-9, prints each mismatch to stderr and returns the count. The
// death test uses that count as the exit code, so 0 means everything matched.
int CountMismatches(const DpiCase& c) {
    int mismatches = 0;
    auto check = [&](const char* what, double actual, double expected) {
        if (std::abs(actual - expected) > 1e-9) {
            std::fprintf(stderr, "%s: %g, expected %g\n", what, actual, expected);
            ++mismatches;
        }
    };
    // The screen DC must report the same resolution as the library's getters.
    HDC screen = GetDC(nullptr);
    check("LOGPIXELSX", GetDeviceCaps(screen, LOGPIXELSX), c.dpi);
    check("LOGPIXELSY", GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
    ReleaseDC(nullptr, screen);
    check("GetLogPixelSX", CDpiAwareUmrechnung::GetLogPixelSX(), c.dpi);
    check("GetLogPixelSY", CDpiAwareUmrechnung::GetLogPixelSY(), c.dpi);
    check("PixelXToScreenInt(10)", CDpiAwareUmrechnung::PixelXToScreenInt(10), c.tenToScreen);
    check("PixelYToScreenInt(10)", CDpiAwareUmrechnung::PixelYToScreenInt(10), c.tenToScreen);
    check("PixelXToScreenInt(-10)", CDpiAwareUmrechnung::PixelXToScreenInt(-10),
          c.minusTenToScreen);
    check("ScreenXToPixelInt(15)", CDpiAwareUmrechnung::ScreenXToPixelInt(15), c.fifteenToPixel);
    check("ScreenYToPixelInt(15)", CDpiAwareUmrechnung::ScreenYToPixelInt(15), c.fifteenToPixel);
    check("PixelYToScreenDouble(1)", CDpiAwareUmrechnung::PixelYToScreenDouble(1.0), c.scale);
    check("PixelXToScreenDouble(3)", CDpiAwareUmrechnung::PixelXToScreenDouble(3.0), 3 * c.scale);
    return mismatches;
}

TEST(DpiAwareUmrechnungDeathTest, ConversionsAtScreenResolutions) {
    // The threadsafe style runs each child from a fresh start of the test binary, so KRD_DPI is
    // set before the resolution is first read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const DpiCase& c : kCases) {
        // Each case runs in its own child. std::_Exit ends it with the mismatch count, without
        // running static destructors or atexit handlers.
        EXPECT_EXIT(
            {
                if (c.setting)
                    setenv("KRD_DPI", c.setting, 1);
                else
                    unsetenv("KRD_DPI");
                std::_Exit(CountMismatches(c));
            },
            testing::ExitedWithCode(0), "")
            << "KRD_DPI=" << (c.setting ? c.setting : "(unset)");
    }
}

// Worked case: after the first conversion at 144 gives 15, switching KRD_DPI to 96 must still give
// 15.
TEST(DpiAwareUmrechnungDeathTest, ResolutionIsReadOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KRD_DPI", "144", 1);
            const int first = CDpiAwareUmrechnung::PixelXToScreenInt(10);
            setenv("KRD_DPI", "96", 1);
            std::_Exit(first == 15 && CDpiAwareUmrechnung::PixelXToScreenInt(10) == 15 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DpiAwareUmrechnung, LargeImageRatio) {
    EXPECT_DOUBLE_EQ(LargeImageRatio_Big, 2.0);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsOverflow) {
    // Worked rounding: 5*3/2 = 7.5 gives 8 and -7.5 gives -8, while 7/3 gives 2 and 8/3 gives 3. A
    // zero denominator or a result beyond int gives -1. INT_MAX*2/2 and 65536*65536/65536 need a
    // product wider than int.
    struct {
        int number, numerator, denominator, result;
    } cases[] = {
        {10, 144, 96, 15},
        {5, 3, 2, 8},
        {-5, 3, 2, -8},
        {5, -3, 2, -8},
        {-5, -3, -2, -8},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {1, 1, 0, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MAX, 2, 1, -1},
        {65536, 65536, 65536, 65536},
        {0, 5, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

} // namespace
