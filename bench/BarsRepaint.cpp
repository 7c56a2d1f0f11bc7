// BarsRepaint.cpp: a 1920 x 1080 main frame with a menu bar, six docked toolbars of twenty
// buttons and a status bar: one full repaint through the framework and the look renderer,
// against the same rectangles, images and texts drawn straight with Cairo and Pango; and the
// idle command-state update of the 120 buttons.
#include <krd/krd.h>
#include <krd/platform/afx.h>

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kToolBars = 6;
constexpr int kButtons = 20;
// Commands 40000 to 40119, one per button: bar b, button n gets 40000 + 20b + n, so bar 2, button
// 5 is 40045.
constexpr UINT kFirstCommand = 40000;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
const char* const kMenus[] = {"&Datei", "&Bearbeiten", "&Dach", "&Ansicht", "&Extras", "&?"};
// Four texts, one for each indicator the status bar sets up in Bars().
const char* const kPanes[] = {"Bereit",
                              "Fl\xE4"
                              "che 41,64 m\xB2",
                              "1:100", "UF"};

/// Twenty images of 16 x 15 pixels in different colours, as one 32-bit bitmap.
HBITMAP MakeImages() {
    std::vector<std::uint32_t> pixels(kButtons * kImageWidth * kImageHeight);
    // Each 16-pixel-wide image's colour is its index times 0x0B1733 under an opaque alpha; image 2
    // gives 0xFF162E66 and image 19 gives 0xFFD2B8C9, so the product never reaches the alpha byte.
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kButtons * kImageWidth; ++x)
            pixels[static_cast<size_t>(y * kButtons * kImageWidth + x)] =
                0xFF000000u | static_cast<std::uint32_t>((x / kImageWidth) * 0x0B1733);
    return CreateBitmap(kButtons * kImageWidth, kImageHeight, 1, 32, pixels.data());
}

/// The frame's commands are all enabled, the even ones checked.
class BenchFrame : public CFrameWndEx {
public:
    // Clicks do nothing, but the range still has a command handler.
    afx_msg void OnCommandRange(UINT) {}
    afx_msg void OnUpdateRange(CCmdUI* cmdUI) {
        cmdUI->Enable(TRUE);
        // Even IDs are checked: 40000 is checked and 40001 is not, so 60 of the 120 buttons end up
        // checked.
        cmdUI->SetCheck(cmdUI->m_nID % 2 == 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BenchFrame, CFrameWndEx)
ON_COMMAND_RANGE(kFirstCommand, kFirstCommand + kToolBars * kButtons, OnCommandRange)
ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kFirstCommand + kToolBars * kButtons, OnUpdateRange)
END_MESSAGE_MAP()

struct Bars {
    BenchFrame* frame = nullptr;
    HMENU menu = nullptr;
    CMFCMenuBar menuBar;
    std::array<CMFCToolBar, kToolBars> toolBars;
    CMFCStatusBar statusBar;

    Bars() {
        // Frame windows delete themselves when their window is destroyed, so ~Bars calls
        // DestroyWindow and never delete.
        frame = new BenchFrame;
        frame->Create(nullptr, "Dachplaner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(0, 0, 1920, 1080));
        // Docking must be enabled on the frame before any pane is docked in MakeToolBars.
        frame->EnableDocking(CBRS_ALIGN_ANY);
        MakeMenuBar();
        MakeToolBars();
        // ID_SEPARATOR gives the first, stretching pane; 1, 2 and 3 are the other three.
        static const UINT indicators[] = {ID_SEPARATOR, 1, 2, 3};
        statusBar.Create(frame);
        statusBar.SetIndicators(indicators, 4);
        for (int pane = 0; pane < 4; ++pane)
            statusBar.SetPaneText(pane, kPanes[pane]);
        // Lays out the menu bar, toolbars and status bar once all of them exist.
        frame->RecalcLayout();
    }
    ~Bars() {
        frame->DestroyWindow();
        DestroyMenu(menu);
    }

    void MakeMenuBar() {
        menu = CreateMenu();
        for (const char* caption : kMenus) {
            const HMENU popup = CreatePopupMenu();
            // Every popup holds one item with the first command, enough for the menu bar to build
            // its buttons.
            AppendMenuA(popup, MF_STRING, kFirstCommand, "Eintrag");
            AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), caption);
        }
        menuBar.Create(frame);
        menuBar.CreateFromMenu(menu, TRUE);
        frame->AddPane(&menuBar);
    }

    void MakeToolBars() {
        // One bitmap serves all bars and is deleted at the end, once each bar has been given it.
        const HBITMAP images = MakeImages();
        for (int bar = 0; bar < kToolBars; ++bar) {
            CMFCToolBar& toolBar = toolBars[static_cast<size_t>(bar)];
            toolBar.CreateEx(frame);
            std::array<UINT, kButtons> ids{};
            for (int button = 0; button < kButtons; ++button)
                ids[static_cast<size_t>(button)] = kFirstCommand + bar * kButtons + button;
            // Buttons of 23 x 22 pixels around 16 x 15 images, the step the Cairo version also
            // uses.
            toolBar.SetLockedSizes(CSize(kImageWidth + 7, kImageHeight + 7),
                                   CSize(kImageWidth, kImageHeight));
            toolBar.GetImages()->SetImageSize(CSize(kImageWidth, kImageHeight));
            toolBar.GetImages()->AddImage(images);
            toolBar.SetButtons(ids.data(), kButtons);
            toolBar.EnableDocking(CBRS_ALIGN_ANY);
            frame->DockPane(&toolBar);
        }
        DeleteObject(images);
    }
};

void BM_RepaintFrameWithBars(benchmark::State& state) {
    Bars bars;
    // KRD_BENCH_PICTURE names a PNG file for a person to see what is repainted.
    if (const char* picture = std::getenv("KRD_BENCH_PICTURE"))
        krd::RenderWindowToPng(bars.frame->m_hWnd, picture);
    // RDW_UPDATENOW paints before RedrawWindow returns, so each iteration times the whole repaint,
    // frame and children included, not just the invalidation.
    for (auto _ : state)
        RedrawWindow(bars.frame->m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(BM_RepaintFrameWithBars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The same picture drawn straight: the bars' gradients, each button's image, the menu's and
/// the panes' texts with Pango, on a 1920 x 1080 image.
void BM_RepaintSameWithCairoAndPango(benchmark::State& state) {
    // Surface, image and font are made once, outside the loop, so only the drawing is timed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kImageWidth, kImageHeight);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 8");
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
        cairo_paint(cr);
        // Fills a full-width band from y to y + height with a light-to-darker vertical gradient.
        const auto bar = [cr](double y, double height) {
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + height);
            cairo_pattern_add_color_stop_rgb(gradient, 0, 0.97, 0.98, 1.0);
            cairo_pattern_add_color_stop_rgb(gradient, 1, 0.78, 0.85, 0.95);
            cairo_set_source(cr, gradient);
            cairo_rectangle(cr, 0, y, 1920, height);
            cairo_fill(cr);
            cairo_pattern_destroy(gradient);
        };
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font);
        const auto text = [cr, layout](double x, double y, const char* utf8) {
            pango_layout_set_text(layout, utf8, -1);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        };
        bar(0, 22);
        // Six menu captions 70 pixels apart along the 22-pixel menu band.
        for (int menu = 0; menu < 6; ++menu)
            text(8 + menu * 70, 4, "Bearbeiten");
        // One row for each toolbar, as the frame docks them.
        for (int row = 0; row < kToolBars; ++row) {
            // Rows of 24 pixels below the menu: row 5 spans y 142 to 166.
            bar(22 + row * 24, 24);
            for (int button = 0; button < kButtons; ++button) {
                // Buttons are 23 pixels apart from x 12, so button 19 lands at x 449.
                cairo_set_source_surface(cr, image, 12 + button * 23, 26 + row * 24);
                cairo_paint(cr);
            }
        }
        // The status band sits at 1058, the last 22 pixels of the 1080-pixel height.
        bar(1058, 22);
        // Four panes of 480 pixels each, a quarter of the 1920 width; Pango takes UTF-8, unlike
        // the single-byte texts of the framework version.
        for (int pane = 0; pane < 4; ++pane)
            text(6 + pane * 480, 1062,
                 "Fl\xC3\xA4"
                 "che 41,64 m\xC2\xB2");
        g_object_unref(layout);
        cairo_destroy(cr);
        // Flushing finishes pending drawing on the surface within the timed iteration.
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RepaintSameWithCairoAndPango)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

/// The idle update of the 120 buttons' states, as the program's message loop runs it.
void BM_IdleCommandUpdateOf120Buttons(benchmark::State& state) {
    Bars bars;
    // TRUE asks each bar to disable buttons without a handler; here every command has one through
    // the frame's range.
    for (auto _ : state)
        for (CMFCToolBar& toolBar : bars.toolBars)
            toolBar.OnUpdateCmdUI(bars.frame, TRUE);
    // Every button asked: the even commands are checked.
    int checked = 0;
    // After the loop the buttons are counted, and 60 of 120 should be checked.
    for (CMFCToolBar& toolBar : bars.toolBars)
        for (int button = 0; button < toolBar.GetCount(); ++button)
            checked += toolBar.GetButton(button)->IsChecked() ? 1 : 0;
    state.counters["checked"] = checked;
}
BENCHMARK(BM_IdleCommandUpdateOf120Buttons)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
