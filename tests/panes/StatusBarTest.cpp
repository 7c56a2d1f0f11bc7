// StatusBarTest.cpp: the program's status bar at the bottom of its frame: indicator panes sized to
// their texts and changed only when their text does, hints, the progress bar over it, the
// indicators' states asked of the frame, and its colours in each look.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

#include <cstdlib>
#include <string>

namespace {

// Ids of our own for two indicators; kIndicators fixes the pane order the tests use by index: 0
// message, 1 caps, 2 kFace, 3 kScale.
constexpr UINT kFace = 901;
constexpr UINT kScale = 902;
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, kFace, kScale};

/// Counts the changes the program's status bar passes on to the framework.
class CountingStatusBar : public CMainStatusBar {
public:
    // Counts every SetPaneText reaching this override, including those from SetPaneTextBeiBedarf,
    // so a skipped change shows as no increase.
    int textsSet = 0;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE) override {
        ++textsSet;
        return CMainStatusBar::SetPaneText(index, text, update);
    }
};

// Has update handlers for the caps pane and kScale only; kFace has none, which the idle test
// relies on.
class StatusFrame : public CFrameWndEx {
public:
    BOOL capsOn = TRUE;
    // capsOn lets a test switch the caps pane between enabled and disabled.
    afx_msg void OnUpdateCaps(CCmdUI* cmdUI) { cmdUI->Enable(capsOn); }
    afx_msg void OnUpdateScale(CCmdUI* cmdUI) {
        cmdUI->SetText("Ma\xDF"
                       "stab 1:50");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StatusFrame, CFrameWndEx)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateCaps)
ON_UPDATE_COMMAND_UI(kScale, OnUpdateScale)
END_MESSAGE_MAP()

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Created with new because DestroyWindow in TearDown ends an MFC frame, which deletes
        // itself.
        m_frame = new StatusFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Dachplan", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(0, 0, 640, 300)));
        // The bar is a child of the frame; RecalcLayout then places it at the frame's bottom.
        ASSERT_TRUE(m_bar.Create(m_frame));
        ASSERT_TRUE(m_bar.SetIndicators(kIndicators, 4));
        m_frame->RecalcLayout();
    }
    void TearDown() override {
        // The fixture's bar goes with the fixture, so the global must not keep pointing at it.
        pProgrammStatusBar = nullptr;
        m_frame->DestroyWindow();
    }

    // Measures with the bar's own font, so pane widths can be compared exactly with the text's
    // width.
    int TextWidth(const char* text) {
        const HDC dc = GetDC(m_bar.GetSafeHwnd());
        const HGDIOBJ old = SelectObject(dc, m_bar.GetBarFont());
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::string(text).size()), &size);
        SelectObject(dc, old);
        ReleaseDC(m_bar.GetSafeHwnd(), dc);
        return size.cx;
    }

    StatusFrame* m_frame = nullptr;
    CountingStatusBar m_bar;
};

TEST_F(StatusBar, SitsAtTheBottomWithTheMessagePaneStretching) {
    CRect client, bar;
    m_frame->GetClientRect(&client);
    m_bar.GetWindowRect(&bar);
    m_frame->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_GT(bar.Height(), 10);
    EXPECT_EQ(m_bar.GetPaneText(2), "Dachfl\xE4"
                                    "che 12")
        << "the indicator's string";
    EXPECT_EQ(m_bar.GetPaneWidth(2), TextWidth("Dachfl\xE4"
                                               "che 12"));
    CRect message, last;
    m_bar.GetItemRect(0, &message);
    m_bar.GetItemRect(3, &last);
    EXPECT_GT(message.Width(), bar.Width() / 2) << "the message pane takes the rest";
    EXPECT_LE(last.right, bar.Width());
    // An id that is no indicator gives -1.
    EXPECT_EQ(m_bar.CommandToIndex(kScale), 3);
    EXPECT_EQ(m_bar.CommandToIndex(4711), -1);
}

// A text equal to the shown one changes nothing; a difference in case alone counts as a change.
TEST_F(StatusBar, IndicatorsChangeOnlyWhenTheirTextDoes) {
    struct Case {
        int pane;
        const char* text;
        bool changed;
    } cases[] = {
        {2,
         "Dachfl\xE4"
         "che 12",
         false}, // what it shows already
        {2,
         "dachfl\xE4"
         "che 12",
         true}, // case counts
        {3,
         "Ma\xDF"
         "stab 1:200",
         true},
    };
    for (const Case& c : cases) {
        bool changed = false;
        const int before = m_bar.textsSet;
        m_bar.SetPaneTextBeiBedarf(c.pane, c.text, TRUE, changed);
        EXPECT_EQ(changed, c.changed) << c.text;
        EXPECT_EQ(m_bar.textsSet - before, c.changed ? 1 : 0) << c.text;
        EXPECT_EQ(m_bar.GetPaneText(c.pane), c.text);
    }
    bool changed = true; // never reset by a call that changes nothing
    m_bar.SetPaneTextBeiBedarf(3,
                               "Ma\xDF"
                               "stab 1:200",
                               TRUE, changed);
    EXPECT_TRUE(changed);
}

// SetIndicatorSize sizes each indicator to its text; ClearAllPanes blanks panes 1 onward to a
// single space, shrinking them to its width, and leaves the message pane alone.
TEST_F(StatusBar, IndicatorWidthsFollowTheTextsAndClearingLeavesBlanks) {
    m_bar.SetPaneText(2, "Fl\xE4"
                         "che 7 von 12 mit Gaube");
    m_bar.SetIndicatorSize();
    EXPECT_EQ(m_bar.GetPaneWidth(2), TextWidth("Fl\xE4"
                                               "che 7 von 12 mit Gaube"));
    EXPECT_EQ(m_bar.GetPaneStyle(2), static_cast<UINT>(SBPS_NORMAL));
    EXPECT_EQ(m_bar.GetPaneStyle(0), static_cast<UINT>(SBPS_STRETCH));
    m_bar.SetPaneText(0, "Bereit");
    m_bar.ClearAllPanes();
    for (int pane = 1; pane < m_bar.GetCount(); ++pane) {
        EXPECT_EQ(m_bar.GetPaneText(pane), " ");
        EXPECT_EQ(m_bar.GetPaneWidth(pane), TextWidth(" "));
    }
    EXPECT_EQ(m_bar.GetPaneText(0), "Bereit") << "the message pane keeps its text";
}

// SetzeHinweis reaches a bar only through the global pProgrammStatusBar; while it is null the call
// does nothing.
TEST_F(StatusBar, HintsReachTheProgramsStatusBarOnly) {
    SetzeHinweis(2, "ohne Leiste"); // no status bar set: nothing happens
    EXPECT_EQ(m_bar.GetPaneText(2), "Dachfl\xE4"
                                    "che 12");
    pProgrammStatusBar = &m_bar;
    SetzeHinweis(2, "Berechne Dachfl\xE4"
                    "chen");
    EXPECT_EQ(m_bar.GetPaneText(2), "Berechne Dachfl\xE4"
                                    "chen");

    CMainStatusBar withoutWindow;
    // A bar without a window still reports success for SetPaneText.
    EXPECT_TRUE(withoutWindow.SetPaneText(0, "nichts"));
    pProgrammStatusBar = &withoutWindow;
    SetzeHinweis(0, "nichts"); // no window: nothing happens
}

TEST_F(StatusBar, ProgressBarCoversTheBarAndBelongsToTheCaller) {
    // Returns a new control owned by the caller, who destroys its window and deletes it.
    CProgressCtrl* progress = m_bar.ShowProgressCtrl();
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->GetSafeHwnd(), nullptr);
    CRect client, covered;
    m_bar.GetClientRect(&client);
    progress->GetWindowRect(&covered);
    m_bar.ScreenToClient(&covered);
    EXPECT_EQ(covered, client);
    EXPECT_TRUE(progress->IsWindowVisible());
    EXPECT_EQ(progress->GetDlgCtrlID(), 1);
    EXPECT_EQ(progress->GetParent(), &m_bar);
    progress->SetRange32(0, 10);
    progress->SetPos(4);
    EXPECT_EQ(progress->GetPos(), 4);
    progress->DestroyWindow();
    delete progress;

    CMainStatusBar withoutWindow;
    // Without a bar window a control is still returned, but without a window, and must still be
    // deleted.
    CProgressCtrl* none = withoutWindow.ShowProgressCtrl();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetSafeHwnd(), nullptr);
    delete none;
}

TEST_F(StatusBar, IndicatorStatesComeFromTheFrameAtIdle) {
    m_frame->capsOn = FALSE;
    // The TRUE disables panes whose id has no update handler, so pane 2 ends disabled; the later
    // FALSE call only re-enables caps.
    m_bar.OnUpdateCmdUI(m_frame, TRUE);
    EXPECT_NE(m_bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
    EXPECT_EQ(m_bar.GetPaneText(3), "Ma\xDF"
                                    "stab 1:50");
    EXPECT_NE(m_bar.GetPaneStyle(2) & SBPS_DISABLED, 0u) << "no handler";
    m_frame->capsOn = TRUE;
    m_bar.OnUpdateCmdUI(m_frame, FALSE);
    EXPECT_EQ(m_bar.GetPaneStyle(1) & SBPS_DISABLED, 0u);
}

TEST_F(StatusBar, BarIsDrawnInTheLook) {
    const krd::ui::LookScheme& before = krd::ui::CurrentLookScheme();
    COLORREF colours[2] = {};
    const int styles[2] = {0, 7}; // the classic look and a dark one
    // Draws the bar in each of the two looks and reads one pixel of its background from the saved
    // picture.
    for (int look = 0; look < 2; ++look) {
        krd::ui::SetCurrentLookScheme(*krd::ui::LookSchemeForStyle(styles[look]));
        m_bar.SetPaneText(0, "Bereit");
        const std::string name = "statusbar-look" + std::to_string(styles[look]);
        const std::string path = krd::test::TestRoot() + "/" + name + ".png";
        ASSERT_TRUE(krd::RenderWindowToPng(m_bar.GetSafeHwnd(), path.c_str()));
        // With KRD_KEEP_PICTURES set, a second copy goes into that folder for looking at.
        if (const char* keep = std::getenv("KRD_KEEP_PICTURES"))
            krd::RenderWindowToPng(m_bar.GetSafeHwnd(),
                                   (std::string(keep) + "/" + name + ".png").c_str());
        const std::u16string wide(path.begin(), path.end());
        // Gdiplus takes a wide path; the char16_t string is passed as WCHAR.
        Gdiplus::Bitmap picture(reinterpret_cast<const WCHAR*>(wide.c_str()));
        Gdiplus::Color colour;
        // Between the last pane and the bar's end: only the bar's background.
        ASSERT_EQ(picture.GetPixel(static_cast<INT>(picture.GetWidth()) - 1,
                                   static_cast<INT>(picture.GetHeight()) / 2, &colour),
                  Gdiplus::Ok);
        colours[look] = colour.ToCOLORREF();
    }
    // The earlier look is put back so later tests draw in it.
    krd::ui::SetCurrentLookScheme(before);
    // The two looks must give the bar different background colours.
    EXPECT_NE(colours[0], colours[1]);
}

} // namespace
