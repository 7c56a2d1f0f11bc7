// LookRendererBars.cpp: how the look renderer draws menus, toolbars, tabs, pane captions and the
// status bar.
#include <krd/platform/ui/LookRenderer.h>

#include "LookCanvas.h"

#include <algorithm>

namespace krd::ui {
namespace {

RECT Inset(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// Is true when any bit of the flag is set, so Has(state, kPartHot | kPartPressed) means hot or
// pressed.
bool Has(unsigned state, unsigned flag) {
    return (state & flag) != 0;
}

/// A highlighted part: a bevel in the classic look, else a face with a border.
void Highlight(LookCanvas& canvas, const LookScheme& scheme, const RECT& rect,
               const PartColors& colors, bool sunken, int radius) {
    // The classic look ignores the radius and the border colour. It draws only the face's first
    // colour, flat, with a sunken or raised bevel.
    if (scheme.bevelled) {
        canvas.Fill(rect, colors.face.from);
        if (sunken)
            canvas.Bevel(rect, scheme.shadow, scheme.light);
        else
            canvas.Bevel(rect, scheme.light, scheme.shadow);
        return;
    }
    canvas.FillGradient(rect, colors.face, false, radius);
    canvas.Outline(rect, colors.border, radius);
}

} // namespace

void LookRenderer::DrawMenuBar(HDC dc, const RECT& rect) const {
    LookCanvas(dc).FillGradient(rect, m_scheme->menuBar);
}

void LookRenderer::DrawMenuBarItem(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                   HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    // Hot or pressed counts only while the item is enabled.
    const bool highlighted = Has(state, kPartHot | kPartPressed) && !Has(state, kPartDisabled);
    if (highlighted) {
        LookCanvas canvas(dc);
        // In the bevelled look a pressed item sinks (shadow on the top and left) and a hot one
        // rises, with no fill. The flat look uses the hot colours for both states.
        if (scheme.bevelled)
            canvas.Bevel(rect, Has(state, kPartPressed) ? scheme.shadow : scheme.light,
                         Has(state, kPartPressed) ? scheme.light : scheme.shadow);
        else
            Highlight(canvas, scheme, rect, scheme.menuHot, false, 0);
    }
    RECT label = rect;
    // Disabled wins over everything else. Only the flat look switches to the hot text colour, and
    // the bevelled look keeps the menu bar colour even while highlighted.
    const COLORREF color = Has(state, kPartDisabled)         ? scheme.grayText
                           : highlighted && !scheme.bevelled ? scheme.menuHot.text
                                                             : scheme.menuBarText;
    // The flags carry no DT_NOPREFIX, so DrawText treats an ampersand as the mnemonic mark.
    DrawLookText(dc, label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, color, font);
}

void LookRenderer::DrawPopupMenu(HDC dc, const RECT& rect, int gutterWidth) const {
    const LookScheme& scheme = *m_scheme;
    LookCanvas canvas(dc);
    canvas.Fill(rect, scheme.menuBackground);
    // The gutter is cut at the menu's right edge, so a gutter wider than the menu fills all of it.
    canvas.Fill(
        RECT{rect.left, rect.top, std::min<LONG>(rect.left + gutterWidth, rect.right), rect.bottom},
        scheme.menuGutter);
    // An outer face/dark-shadow bevel and an inner light/shadow bevel make a raised two-pixel
    // frame.
    if (scheme.bevelled) {
        canvas.Bevel(rect, scheme.face, scheme.darkShadow);
        canvas.Bevel(Inset(rect, 1), scheme.light, scheme.shadow);
    } else {
        canvas.Outline(rect, scheme.shadow);
    }
}

void LookRenderer::DrawPopupMenuItem(HDC dc, const RECT& rect, std::string_view text,
                                     unsigned state, int gutterWidth, HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const bool disabled = Has(state, kPartDisabled);
    const bool hot = Has(state, kPartHot);
    {
        // The canvas lives only in this block, so its span on the device context ends before
        // DrawLookText draws on that context.
        LookCanvas canvas(dc);
        if (hot && scheme.bevelled)
            canvas.Fill(rect, scheme.menuHot.face.from);
        else if (hot)
            Highlight(canvas, scheme, Inset(rect, 1), scheme.menuHot, false, 0);
        if (Has(state, kPartChecked)) {
            // The mark is the smaller of the gutter width and the item height, less a scaled 8,
            // and it is centred in the gutter. With a gutter of 24, a height of 22 and Scale(8) =
            // 8, the size is 14, top = rect.top + 4 and left = rect.left + 5.
            const int size = std::min<int>(gutterWidth, rect.bottom - rect.top) - Scale(8);
            const int top = rect.top + (rect.bottom - rect.top - size) / 2;
            const int left = rect.left + (gutterWidth - size) / 2;
            canvas.CheckMark(RECT{left, top, left + size, top + size},
                             disabled ? scheme.grayText
                             : hot    ? scheme.menuHot.text
                                      : scheme.menuText,
                             std::max(1.5, Scale(2) * 0.9));
        }
    }
    const COLORREF color = disabled ? scheme.grayText : hot ? scheme.menuHot.text : scheme.menuText;
    // Text after the first tab is the shortcut. With no tab, substr(0, npos) gives the whole text
    // as the label.
    const size_t tab = text.find('\t');
    RECT label{rect.left + gutterWidth + Scale(6), rect.top, rect.right - Scale(8), rect.bottom};
    DrawLookText(dc, label, text.substr(0, tab), DT_LEFT | DT_VCENTER | DT_SINGLELINE, color, font);
    if (tab != std::string_view::npos) {
        // The shortcut shares the label's rectangle but is drawn right-aligned. DT_NOPREFIX makes
        // its ampersands show as written, unlike in the label.
        RECT shortcut = label;
        DrawLookText(dc, shortcut, text.substr(tab + 1),
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, font);
    }
}

void LookRenderer::DrawMenuSeparator(HDC dc, const RECT& rect, int gutterWidth) const {
    LookCanvas canvas(dc);
    // The line runs through the vertical middle of the item. The bevelled look adds a light line
    // just below it, which gives an etched groove.
    const int y = (rect.top + rect.bottom) / 2;
    canvas.HorizontalLine(rect.left + gutterWidth + Scale(4), rect.right - Scale(2), y,
                          m_scheme->menuSeparator);
    if (m_scheme->bevelled)
        canvas.HorizontalLine(rect.left + gutterWidth + Scale(4), rect.right - Scale(2), y + 1,
                              m_scheme->light);
}

void LookRenderer::DrawSubMenuArrow(HDC dc, const RECT& rect, unsigned state) const {
    const LookScheme& scheme = *m_scheme;
    const COLORREF color = Has(state, kPartDisabled) ? scheme.grayText
                           : Has(state, kPartHot)    ? scheme.menuHot.text
                                                     : scheme.menuText;
    // The arrow gets a box 12 design pixels wide that ends 4 scaled pixels before the item's right
    // edge.
    const RECT arrow{rect.right - Scale(16), rect.top, rect.right - Scale(4), rect.bottom};
    LookCanvas(dc).RightArrow(arrow, color, Scale(4));
}

void LookRenderer::DrawToolbar(HDC dc, const RECT& rect) const {
    LookCanvas canvas(dc);
    canvas.FillGradient(rect, m_scheme->toolbar);
    canvas.HorizontalLine(rect.left, rect.right, rect.bottom - 1, m_scheme->toolbarBorder);
}

// A disabled button, or one that is neither hot, pressed nor checked, draws nothing, and the
// toolbar background shows through.
void LookRenderer::DrawToolbarButton(HDC dc, const RECT& rect, unsigned state) const {
    if (Has(state, kPartDisabled) || !Has(state, kPartHot | kPartPressed | kPartChecked))
        return;
    const LookScheme& scheme = *m_scheme;
    // A checked button looks the same as a pressed one: pressed colours with a sunken bevel.
    const bool sunken = Has(state, kPartPressed | kPartChecked);
    LookCanvas canvas(dc);
    Highlight(canvas, scheme, rect, sunken ? scheme.toolbarButtonPressed : scheme.toolbarButtonHot,
              sunken, Scale(scheme.buttonRadius));
}

void LookRenderer::DrawTab(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                           HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const bool active = Has(state, kPartActive);
    const PartColors& colors = active ? scheme.tabActive : scheme.tabInactive;
    // An inactive tab stands a little lower than the active one.
    const RECT tab{rect.left, rect.top + (active ? 0 : Scale(2)), rect.right, rect.bottom};
    {
        LookCanvas canvas(dc);
        const int radius = Scale(scheme.tabRadius);
        // Only the upper corners are rounded. In the bevelled look the lines cover the top, left
        // and right but not the bottom, so the tab stays open toward what lies below it.
        canvas.FillGradientTopRounded(tab, colors.face, false, radius);
        if (scheme.bevelled) {
            canvas.HorizontalLine(tab.left, tab.right - 1, tab.top, scheme.light);
            canvas.VerticalLine(tab.left, tab.top, tab.bottom, scheme.light);
            canvas.VerticalLine(tab.right - 1, tab.top, tab.bottom, scheme.darkShadow);
        } else {
            // The outline is one pixel taller than the tab, so its bottom line falls on the first
            // row below the tab.
            canvas.OutlineTopRounded(RECT{tab.left, tab.top, tab.right, tab.bottom + 1},
                                     colors.border, radius);
        }
    }
    // The label is centred in the tab's own rectangle, so an inactive tab's text sits lower along
    // with the tab.
    RECT label = tab;
    DrawLookText(dc, label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 Has(state, kPartDisabled) ? scheme.grayText : colors.text, font);
}

void LookRenderer::DrawPaneCaption(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                   HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const PartColors& colors =
        Has(state, kPartActive) ? scheme.paneCaptionActive : scheme.paneCaptionInactive;
    {
        LookCanvas canvas(dc);
        // The fill runs in the same direction as window captions, following horizontalCaption.
        canvas.FillGradient(rect, colors.face, scheme.horizontalCaption);
        canvas.Outline(rect, colors.border);
    }
    RECT label{rect.left + Scale(4), rect.top, rect.right - Scale(4), rect.bottom};
    DrawLookText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 colors.text, font, scheme.boldCaption);
}

void LookRenderer::DrawStatusBar(HDC dc, const RECT& rect) const {
    LookCanvas canvas(dc);
    canvas.FillGradient(rect, m_scheme->statusBar);
    // The line across the top of the bar, in the pane border colour, divides it from what lies
    // above.
    canvas.HorizontalLine(rect.left, rect.right, rect.top, m_scheme->statusPaneBorder);
}

void LookRenderer::DrawStatusPane(HDC dc, const RECT& rect, std::string_view text,
                                  HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    {
        LookCanvas canvas(dc);
        // A bevelled pane is sunken. A flat pane gets only a divider on its right edge, shortened
        // by a scaled 2 at each end.
        if (scheme.bevelled)
            canvas.Bevel(rect, scheme.shadow, scheme.light);
        else
            canvas.VerticalLine(rect.right - 1, rect.top + Scale(2), rect.bottom - Scale(2),
                                scheme.statusPaneBorder);
    }
    RECT label{rect.left + Scale(3), rect.top, rect.right - Scale(3), rect.bottom};
    DrawLookText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 scheme.statusText, font);
}

} // namespace krd::ui
