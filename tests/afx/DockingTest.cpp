// DockingTest.cpp: panes docked into the rows of a frame's dock sites, placed panes at its edges,
// floating and docking back, hidden panes: the rectangles that the frame's layout gives them.
#include <krd/platform/afx.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

// Rectangles print as their edges in the failures.
void PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}

namespace {

// A pane of a fixed size, as a toolbar or a status bar asks for one.
class CFixedPane : public CPane {
public:
    CFixedPane(CSize horizontal, CSize vertical) : m_horizontal(horizontal), m_vertical(vertical) {}
    // The layout passes horz TRUE in a top or bottom row and FALSE at the left or right, so m_main
    // is 100 x 24 at the top and 24 x 100 at the left. The first argument is ignored, so a pane
    // never stretches to fill its row.
    CSize CalcFixedLayout(BOOL, BOOL horz) override { return horz ? m_horizontal : m_vertical; }

private:
    CSize m_horizontal;
    CSize m_vertical;
};

// A frame with a view and five panes: three toolbars, a menu bar and a status bar.
struct FrameWithPanes {
    // The view gets AFX_IDW_PANE_FIRST so that the layout hands it whatever the panes leave over.
    // m_client is read before any pane is docked, so it is the frame's whole client area, and the
    // expected rectangles are built from it.
    FrameWithPanes() {
        m_frame = new CFrameWndEx;
        EXPECT_TRUE(m_frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        m_view.CreateEx(0, AFX_WND, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_frame,
                        AFX_IDW_PANE_FIRST);
        m_frame->GetClientRect(&m_client);
        Make(m_main, "main", CBRS_TOP, 1);
        Make(m_extra, "extra", CBRS_TOP, 2);
        Make(m_other, "other", CBRS_TOP, 3);
        Make(m_menuBar, "menu", CBRS_TOP, 4);
        Make(m_statusBar, "status", CBRS_BOTTOM, 5);
        EXPECT_TRUE(m_frame->EnableDocking(CBRS_ALIGN_ANY));
    }
    // A test may already have destroyed the frame, so the window is destroyed only while its
    // handle is still set.
    ~FrameWithPanes() {
        if (m_frame->m_hWnd != nullptr)
            m_frame->DestroyWindow();
    }

    // Each pane is a child of the frame with its own id and may dock on any side. It is filed
    // under its name so that an expected map can name it. A repeated name replaces the earlier
    // entry.
    void Make(CPane& pane, const char* name, DWORD style, UINT id) {
        EXPECT_TRUE(pane.CreateEx(0, nullptr, name, WS_CHILD | WS_VISIBLE | style,
                                  CRect(0, 0, 10, 10), m_frame, id));
        pane.EnableDocking(CBRS_ALIGN_ANY);
        m_panes[name] = &pane;
    }

    // The pane's rectangle in the frame's client coordinates; empty when it is not shown.
    CRect PlaceOf(CPane& pane) const {
        // A hidden pane reports the empty rectangle, which lets an expected map list it as (0, 0,
        // 0, 0) instead of leaving it out.
        if (!pane.IsVisible())
            return CRect(0, 0, 0, 0);
        CRect rect;
        pane.GetWindowRect(&rect);
        // The window rectangle is in screen coordinates. It is turned into the frame's client
        // coordinates to compare with rectangles built from m_client.
        m_frame->ScreenToClient(&rect);
        return rect;
    }
    CRect ViewPlace() const {
        CRect rect;
        m_view.GetWindowRect(&rect);
        m_frame->ScreenToClient(&rect);
        return rect;
    }

    CFrameWndEx* m_frame = nullptr;
    CWnd m_view;
    CRect m_client;
    // The first size is the pane lying in a row and the second is the same pane turned upright.
    // The menu and status bars are as wide as the frame's 640.
    CFixedPane m_main{CSize(100, 24), CSize(24, 100)};
    CFixedPane m_extra{CSize(60, 24), CSize(24, 60)};
    CFixedPane m_other{CSize(80, 30), CSize(30, 80)};
    CFixedPane m_menuBar{CSize(640, 20), CSize(20, 640)};
    CFixedPane m_statusBar{CSize(640, 22), CSize(22, 640)};
    // "view" is never filed here, because the check loop takes the view's place from ViewPlace
    // instead.
    std::map<std::string, CPane*> m_panes;
};

TEST(Docking, PanesTakeTheirPlacesInRowsAndTheViewTheRest) {
    // arrange docks the panes of one case; expected gives each named pane's rectangle in terms of
    // the client's width and height.
    struct Case {
        const char* name;
        std::function<void(CFrameWndEx&, FrameWithPanes&)> arrange;
        // Expected rectangles from the client size (width w, height h).
        std::function<std::map<std::string, CRect>(int w, int h)> expected;
    };
    const Case cases[] = {
        {"the main toolbar alone", [](CFrameWndEx& f, FrameWithPanes& t) { f.DockPane(&t.m_main); },
         [](int w, int h) {
             // Alone in the top site, main's row is 24 high, so the view starts at y = 24 and
             // reaches the client's right and bottom edges.
             return std::map<std::string, CRect>{{"main", {0, 0, 100, 24}},
                                                 {"view", {0, 24, w, h}}};
         }},
        {"the extra toolbar first in the main toolbar's row",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.DockPane(&t.m_main);
             f.DockPane(&t.m_extra);
             // extra first takes a row of its own and then moves in front of main, which shifts
             // right by extra's 60 to span 60..160.
             EXPECT_TRUE(f.DockPaneLeftOf(&t.m_extra, &t.m_main));
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{
                 {"extra", {0, 0, 60, 24}}, {"main", {60, 0, 160, 24}}, {"view", {0, 24, w, h}}};
         }},
        {"the extra toolbar last in the main toolbar's row",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.DockPane(&t.m_extra);
             // Here extra is docked first and main, never docked before, goes to its left: main
             // spans 0..100 and extra 100..160.
             EXPECT_TRUE(f.DockPaneLeftOf(&t.m_main, &t.m_extra));
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{
                 {"main", {0, 0, 100, 24}}, {"extra", {100, 0, 160, 24}}, {"view", {0, 24, w, h}}};
         }},
        {"several rows, each as high as its highest pane",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.DockPane(&t.m_main);
             f.DockPane(&t.m_other);
             // Each DockPane call opens a new row, and extra joins main's row. The first row is 24
             // high and the second 30, other's height, so other spans 24..54 and the view starts
             // at 54.
             f.DockPaneLeftOf(&t.m_extra, &t.m_main);
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{{"extra", {0, 0, 60, 24}},
                                                 {"main", {60, 0, 160, 24}},
                                                 {"other", {0, 24, 80, 54}},
                                                 {"view", {0, 54, w, h}}};
         }},
        {"a hidden pane gives up its row",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.DockPane(&t.m_main);
             f.DockPane(&t.m_other);
             // With main hidden, its row disappears: other moves up to 0..30 and the view starts
             // at 30.
             f.ShowPane(&t.m_main, FALSE, FALSE, FALSE);
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{
                 {"main", {0, 0, 0, 0}}, {"other", {0, 0, 80, 30}}, {"view", {0, 30, w, h}}};
         }},
        {"panes at the bottom and the left, turned upright on the left",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.DockPane(&t.m_main, AFX_IDW_DOCKBAR_BOTTOM);
             f.DockPane(&t.m_other, AFX_IDW_DOCKBAR_BOTTOM);
             // The first pane docked at the bottom sits on the edge (h - 24..h), and the next row
             // lies above it (h - 54..h - 24). At the left, extra takes its upright size of 24 x
             // 60, so the view starts at x = 24.
             f.DockPane(&t.m_extra, AFX_IDW_DOCKBAR_LEFT);
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{{"main", {0, h - 24, 100, h}},
                                                 {"other", {0, h - 54, 80, h - 24}},
                                                 {"extra", {0, 0, 24, 60}},
                                                 {"view", {24, 0, w, h - 54}}};
         }},
        {"menu bar and status bar outside the dock sites",
         [](CFrameWndEx& f, FrameWithPanes& t) {
             f.AddPane(&t.m_menuBar);
             f.AddPane(&t.m_statusBar);
             f.DockPane(&t.m_main);
             // Added panes lie outside the dock sites. The menu bar fills the top 20 and main's
             // row comes below it (20..44). The status bar fills the bottom 22 and other's row of
             // 30 lies above it, from h - 52.
             f.DockPane(&t.m_other, AFX_IDW_DOCKBAR_BOTTOM);
         },
         [](int w, int h) {
             return std::map<std::string, CRect>{{"menu", {0, 0, w, 20}},
                                                 {"main", {0, 20, 100, 44}},
                                                 {"status", {0, h - 22, w, h}},
                                                 {"other", {0, h - 52, 80, h - 22}},
                                                 {"view", {0, 44, w, h - 52}}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a new frame, so nothing one case docks or hides carries over to the
        // next.
        FrameWithPanes t;
        c.arrange(*t.m_frame, t);
        for (const auto& [name, rect] : c.expected(t.m_client.Width(), t.m_client.Height())) {
            // operator[] would file a null pane for a name that Make never registered, so each
            // expected name must be one of the five made.
            const CRect actual = name == "view" ? t.ViewPlace() : t.PlaceOf(*t.m_panes[name]);
            EXPECT_EQ(actual, rect) << name;
        }
    }
}

TEST(Docking, AFloatedPaneLeavesItsRowAndDocksBackIntoIt) {
    struct Case {
        const char* name;
        bool mainSharesRow; // extra docked left of main, else main and other in two rows
    };
    for (const Case c : {Case{"alone in its row", false}, Case{"sharing its row", true}}) {
        SCOPED_TRACE(c.name);
        FrameWithPanes t;
        t.m_frame->DockPane(&t.m_main);
        t.m_frame->DockPane(&t.m_other);
        if (c.mainSharesRow)
            t.m_frame->DockPaneLeftOf(&t.m_extra, &t.m_main);
        // The places before floating are what docking back must restore.
        const CRect mainBefore = t.PlaceOf(t.m_main);
        const CRect otherBefore = t.PlaceOf(t.m_other);

        // The floating rectangle is in screen coordinates. ASSERT ends the case when floating
        // fails, since the checks after it would be meaningless.
        ASSERT_TRUE(t.m_main.FloatPane(CRect(300, 300, 420, 340)));
        EXPECT_TRUE(t.m_main.IsFloating());
        EXPECT_FALSE(t.m_main.IsDocked());
        // A floating pane's parent is the mini frame that holds it.
        EXPECT_EQ(t.m_main.GetParent(), t.m_main.GetParentMiniFrame());
        // The rows close up: without main, its row holds extra or is gone.
        EXPECT_EQ(t.PlaceOf(t.m_other).top, c.mainSharesRow ? 24 : 0);
        if (c.mainSharesRow) {
            // extra keeps its place at the left of the row it shared with main.
            EXPECT_EQ(t.PlaceOf(t.m_extra), CRect(0, 0, 60, 24));
        }

        ASSERT_TRUE(t.m_main.DockToRecentPos());
        EXPECT_FALSE(t.m_main.IsFloating());
        EXPECT_TRUE(t.m_main.IsDocked());
        // Sharing its row, main comes back to 60..160 on extra's right, not at the row's start.
        EXPECT_EQ(t.PlaceOf(t.m_main), mainBefore);
        EXPECT_EQ(t.PlaceOf(t.m_other), otherBefore);
        EXPECT_FALSE(t.m_main.DockToRecentPos()) << "a docked pane has nowhere to go back to";
    }
}

TEST(Docking, APaneThatMayNotFloatOrGoesEarlyLeavesNothingBehind) {
    FrameWithPanes t;
    t.m_frame->DockPane(&t.m_main);
    // With no control bar style left, the pane may not float: FloatPane fails and the pane stays
    // docked.
    t.m_main.SetControlBarStyle(0);
    EXPECT_FALSE(t.m_main.FloatPane(CRect(0, 0, 50, 50)));
    EXPECT_TRUE(t.m_main.IsDocked());

    {
        // early is destroyed at the end of this block while the frame lives on. The count of 2 is
        // main and early; the other panes were made but never docked.
        CFixedPane early(CSize(70, 40), CSize(40, 70));
        t.Make(early, "early", CBRS_TOP, 9);
        t.m_frame->DockPane(&early);
        EXPECT_EQ(t.m_frame->GetDockingManager()->GetPaneList().size(), 2u);
    }
    // The row of the pane that went is gone with it: the view starts below main's row.
    t.m_frame->RecalcLayout();
    EXPECT_EQ(t.m_frame->GetDockingManager()->GetPaneList().size(), 1u);
    EXPECT_EQ(t.ViewPlace().top, 24);
    EXPECT_EQ(t.m_frame->GetDockingManager()->GetDockSite(AFX_IDW_DOCKBAR_TOP)->GetRowCount(), 1);
}

} // namespace
