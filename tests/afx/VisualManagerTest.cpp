// VisualManagerTest.cpp: the visual managers and the look of a style number: which scheme each
// selects, numbers without a look, the redraw of the windows and the tooltip drawn in the look.
#include <krd/platform/afx.h>
#include <krd/platform/ui.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

namespace {

using Office2007 = CMFCVisualManagerOffice2007;

struct SuiteCase {
    int style;
    CRuntimeClass* managerClass;
    Office2007::Style office2007Style; // for the four looks of that family
};

const SuiteCase kSuiteCases[] = {
    {0, RUNTIME_CLASS(CMFCVisualManager), Office2007::Office2007_LunaBlue},
    {1, RUNTIME_CLASS(CMFCVisualManagerOfficeXP), Office2007::Office2007_LunaBlue},
    {2, RUNTIME_CLASS(CMFCVisualManagerOffice2003), Office2007::Office2007_LunaBlue},
    {3, RUNTIME_CLASS(CMFCVisualManagerWindows), Office2007::Office2007_LunaBlue},
    {4, RUNTIME_CLASS(CMFCVisualManagerVS2005), Office2007::Office2007_LunaBlue},
    {6, RUNTIME_CLASS(CMFCVisualManagerOffice2007), Office2007::Office2007_LunaBlue},
    {7, RUNTIME_CLASS(CMFCVisualManagerOffice2007), Office2007::Office2007_ObsidianBlack},
    {8, RUNTIME_CLASS(CMFCVisualManagerOffice2007), Office2007::Office2007_Silver},
    {9, RUNTIME_CLASS(CMFCVisualManagerOffice2007), Office2007::Office2007_Aqua},
    {10, RUNTIME_CLASS(CMFCVisualManagerWindows7), Office2007::Office2007_LunaBlue},
};

// Each iteration switches the style and then checks that the installed manager, the current
// scheme's style number and the manager's own scheme all agree with the row.
TEST(VisualManager, StyleNumberSelectsItsManagerAndLook) {
    std::set<const krd::ui::LookScheme*> schemes;
    for (const SuiteCase& c : kSuiteCases) {
        // The trace names the style number, so a failure inside the loop shows which row broke.
        SCOPED_TRACE("style " + std::to_string(c.style));
        BCGPSetVisualManagerSuite(c.style);
        CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetRuntimeClass(), c.managerClass);
        EXPECT_EQ(krd::ui::CurrentLookScheme().style, c.style);
        // The comparison is by address: the manager must hand out the very scheme object that
        // CurrentLookScheme returns, not an equal copy.
        EXPECT_EQ(&manager->GetLookScheme(), &krd::ui::CurrentLookScheme());
        // Only the rows of the Office 2007 family check the family's style; the style field of the
        // other rows is never read.
        if (c.managerClass == RUNTIME_CLASS(CMFCVisualManagerOffice2007)) {
            EXPECT_EQ(Office2007::GetStyle(), c.office2007Style);
        }
        schemes.insert(&krd::ui::CurrentLookScheme());
    }
    // The set holds scheme addresses, so its size equals the row count only if every style number
    // has a scheme object of its own; two numbers sharing one scheme would make the set smaller.
    EXPECT_EQ(schemes.size(), std::size(kSuiteCases));
}

TEST(VisualManager, NumberWithoutALookOrNoManagerClassChangesNothing) {
    // Style 8 is chosen first so that any later change would show in the manager pointer, the
    // scheme address or the Office 2007 style, which is Silver for that row.
    BCGPSetVisualManagerSuite(8);
    CMFCVisualManager* before = CMFCVisualManager::GetInstance();
    const krd::ui::LookScheme* scheme = &krd::ui::CurrentLookScheme();
    // None of these four numbers has a row in the table, and each call must leave everything as
    // style 8 left it.
    for (const int style : {-1, 5, 11, 65503})
        BCGPSetVisualManagerSuite(style);
    // Neither a null class nor a class that can be created but is no manager may replace the
    // manager.
    CMFCVisualManager::SetDefaultManager(nullptr);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CWnd)); // creatable, but no manager
    EXPECT_EQ(CMFCVisualManager::GetInstance(), before);
    EXPECT_EQ(&krd::ui::CurrentLookScheme(), scheme);
    EXPECT_EQ(Office2007::GetStyle(), Office2007::Office2007_Silver);
}

TEST(VisualManager, FirstInstanceIsTheClassicManagerAndOffice2007StyleSwitchesAtOnce) {
    // This check only holds in a process where no look has been chosen yet, so the test depends on
    // running before any other switch in its process.
    EXPECT_EQ(krd::ui::CurrentLookScheme().style, -1); // the station's own look until then
    // Asking for the instance while none is set creates the classic manager, and creating it sets
    // style 0 as a side effect, as the next check shows.
    EXPECT_EQ(CMFCVisualManager::GetInstance()->GetRuntimeClass(),
              RUNTIME_CLASS(CMFCVisualManager));
    EXPECT_EQ(krd::ui::CurrentLookScheme().style, 0);

    // Another family shown: choosing the style waits for the manager.
    EXPECT_TRUE(Office2007::SetStyle(Office2007::Office2007_Aqua));
    EXPECT_EQ(krd::ui::CurrentLookScheme().style, 0);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    // Installing the Office 2007 manager applies the style stored earlier: Aqua is the row for
    // style 9.
    EXPECT_EQ(krd::ui::CurrentLookScheme().style, 9);
    // The family shown: the new style shows at once.
    EXPECT_TRUE(Office2007::SetStyle(Office2007::Office2007_ObsidianBlack));
    EXPECT_EQ(krd::ui::CurrentLookScheme().style, 7);
    // The value 17 names no Style, so SetStyle returns FALSE and the stored style stays
    // ObsidianBlack.
    EXPECT_FALSE(Office2007::SetStyle(static_cast<Office2007::Style>(17)));
    EXPECT_EQ(Office2007::GetStyle(), Office2007::Office2007_ObsidianBlack);
}

// The counters are only ever raised by CountingProc and are read by the test as running totals.
std::atomic<int> gFramePaints{0};
std::atomic<int> gClientPaints{0};

// Counts frame paints (WM_NCPAINT) and client paints (WM_PAINT), then leaves each message to the
// default handling, so the window still validates and draws normally.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT)
        ++gFramePaints;
    if (message == WM_PAINT)
        ++gClientPaints;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(VisualManager, ApplyingALookRepaintsTopLevelWindowsWithTheirNewFrame) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = "LookCounter";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    const HWND frame = CreateWindowExA(0, "LookCounter", "Dach", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    // The first paint is flushed here, before any look is applied.
    UpdateWindow(frame);
    BCGPSetVisualManagerSuite(0);
    RECT classic{};
    GetClientRect(frame, &classic);
    // The totals are taken after the classic look is in place, so only paints caused by the switch
    // to style 6 can raise them.
    const int framePaints = gFramePaints;
    const int clientPaints = gClientPaints;

    BCGPSetVisualManagerSuite(6);
    EXPECT_GT(gFramePaints, framePaints);
    EXPECT_GT(gClientPaints, clientPaints);
    RECT office{};
    GetClientRect(frame, &office);
    const krd::ui::LookRenderer renderer = krd::ui::CurrentRenderer();
    // The client area starts at 0, so its bottom is the client height: the 300-pixel window height
    // less a frame above and below and one caption, all measured by the renderer of the look now
    // shown.
    EXPECT_EQ(office.bottom,
              300 - 2 * renderer.FrameWidth(WS_OVERLAPPEDWINDOW, 0) - renderer.CaptionHeight());
    EXPECT_NE(office.bottom, classic.bottom); // the two looks' frames differ

    // A number without a look repaints nothing.
    const int unchanged = gFramePaints;
    // Style 5 has no look, so the switch must not send any frame paint.
    BCGPSetVisualManagerSuite(5);
    EXPECT_EQ(gFramePaints, unchanged);
    DestroyWindow(frame);
}

/// Rows of the picture [top, bottom) that hold any pixel other than the colour.
int InkedRows(HDC dc, int left, int right, int top, int bottom, COLORREF background) {
    // An empty range gives 0 rows.
    int rows = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (GetPixel(dc, x, y) != background) {
                ++rows;
                // The break ends the scan of the row at its first differing pixel, so each row is
                // counted at most once.
                break;
            }
    return rows;
}

// Style 2 selects the Office 2003 manager.
TEST(VisualManager, TooltipDrawsBoldLabelAndDescriptionBelowInTheLook) {
    BCGPSetVisualManagerSuite(2);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 300, 120);
    HGDIOBJ old = SelectObject(dc, bitmap);
    CDC* cdc = CDC::FromHandle(dc);

    CMFCToolTipCtrl tooltip;
    tooltip.SetLabel("Linie zeichnen");
    // The calls with TRUE are used for the size they return; the pixels checked below come from
    // the later call with FALSE.
    const CSize labelOnly = tooltip.Draw(cdc, CRect(0, 0, 300, 120), TRUE);
    tooltip.SetDescription("Zeichnet eine Linie zwischen zwei Punkten des Daches.");
    const CSize withDescription = tooltip.Draw(cdc, CRect(0, 0, 300, 120), TRUE);
    EXPECT_GT(withDescription.cy, labelOnly.cy);
    EXPECT_GE(withDescription.cx, labelOnly.cx);

    CMFCToolTipInfo plain;
    plain.m_bBoldLabel = FALSE;
    // The info object turns bold labels off; the same label must then measure narrower than the
    // bold one.
    CMFCToolTipCtrl thin(&plain);
    thin.SetLabel("Linie zeichnen");
    EXPECT_LT(thin.Draw(cdc, CRect(0, 0, 300, 120), TRUE).cx, labelOnly.cx); // bold is wider

    // Drawn in the rectangle it asked for, the tooltip leaves the rest of the bitmap alone.
    const COLORREF untouched = GetPixel(dc, 299, 119);
    const CSize size =
        tooltip.Draw(cdc, CRect(0, 0, withDescription.cx, withDescription.cy), FALSE);
    EXPECT_EQ(size.cx, withDescription.cx);
    EXPECT_EQ(size.cy, withDescription.cy);
    // The face colour is sampled at x 3 and half the height, and becomes the background against
    // which ink is counted.
    const COLORREF face = GetPixel(dc, 3, size.cy / 2);
    EXPECT_NE(face, RGB(0, 0, 0)); // the background was painted
    // Label and description leave ink in two bands, the description's below the label's.
    const int labelBottom = labelOnly.cy - 4;
    EXPECT_GT(InkedRows(dc, 4, size.cx - 4, 4, labelBottom, face), 5);
    EXPECT_GT(InkedRows(dc, 4, size.cx - 4, labelBottom, size.cy - 4, face), 5);
    // Every row from the tooltip's bottom down to the bitmap's bottom, at full width, must still
    // have the untouched colour.
    EXPECT_EQ(InkedRows(dc, 0, 300, size.cy, 120, untouched), 0);

    // The original bitmap is selected back first, because a bitmap that is still selected into a
    // device context must not be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
