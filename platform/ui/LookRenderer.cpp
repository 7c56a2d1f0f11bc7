// LookRenderer.cpp: the look renderer's metrics, window frames, backgrounds, focus rectangles
// and tooltips.
#include <krd/platform/ui/LookRenderer.h>

#include "LookCanvas.h"
#include "Screen.h"

namespace krd::ui {
namespace {

// Each side moves in by the same amount, and a negative amount grows the rectangle. Nothing keeps
// left below right, so a rectangle narrower than twice the amount comes out inverted.
RECT Inset(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

/// The edges of a client area or control border: a plain line (WS_BORDER) outside, a sunken
/// edge (WS_EX_CLIENTEDGE) inside it.
void DrawEdges(LookCanvas& canvas, const LookScheme& scheme, RECT rect, int plain, int clientEdge) {
    // Each plain border pixel is a one-pixel outline drawn one pixel further in than the last. The
    // bevelled look draws it in the dark shadow colour, the flat look in the field border colour.
    for (int i = 0; i < plain; ++i) {
        canvas.Outline(rect, scheme.bevelled ? scheme.darkShadow : scheme.fieldBorder);
        rect = Inset(rect, 1);
    }
    // clientEdge counts the pixels of sunken edge. The bevelled look draws at most two of them,
    // shadow/light and then dark shadow/face. The flat look draws one field-border outline and
    // fills the other pixels with window-coloured outlines.
    if (clientEdge <= 0)
        return;
    if (scheme.bevelled) {
        canvas.Bevel(rect, scheme.shadow, scheme.light);
        if (clientEdge > 1)
            canvas.Bevel(Inset(rect, 1), scheme.darkShadow, scheme.face);
        return;
    }
    canvas.Outline(rect, scheme.fieldBorder);
    for (int i = 1; i < clientEdge; ++i)
        canvas.Outline(Inset(rect, i), scheme.window);
}

} // namespace

int LookRenderer::Scale(int designPixels) const {
    return ScaleToScreen(designPixels);
}

int LookRenderer::CaptionHeight() const {
    return Scale(m_scheme->captionHeight);
}

// Only one outer frame counts, chosen in the order thick, dialog, plain border. A client edge adds
// a scaled 2 to it: WS_BORDER with WS_EX_CLIENTEDGE at Scale(2) = 2 gives 1 + 2 = 3.
int LookRenderer::FrameWidth(DWORD style, DWORD exStyle) const {
    int border = 0;
    if ((style & WS_THICKFRAME) != 0)
        border = Scale(m_scheme->thickFrame);
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        border = Scale(m_scheme->dialogFrame);
    else if ((style & WS_BORDER) != 0)
        border = 1;
    if ((exStyle & WS_EX_CLIENTEDGE) != 0)
        border += Scale(2);
    return border;
}

void LookRenderer::DrawFrame(HDC dc, const FramePart& frame) const {
    const LookScheme& scheme = *m_scheme;
    LookCanvas canvas(dc);
    const RECT& window = frame.window;
    // The border minus the client edge is the outer, plain part: a border of 3 with a client edge
    // of 2 leaves 1 plain pixel.
    const int plain = frame.border - frame.clientEdge;
    // A child window gets only its edges, with no fill and no caption.
    if (frame.child) {
        DrawEdges(canvas, scheme, window, plain, frame.clientEdge);
        return;
    }
    const bool active = (frame.state & kPartActive) != 0;
    const FrameColors& colors = active ? scheme.activeFrame : scheme.inactiveFrame;
    const bool hasCaption = frame.captionHeight > 0;
    // Corners are rounded only for a captioned window in the flat look.
    const int radius = hasCaption && !scheme.bevelled ? Scale(scheme.frameRadius) : 0;
    // The corners are cleared before the fill, so the pixels outside the rounding end up
    // transparent rather than left as they were.
    canvas.ClearTopCorners(window, radius);
    canvas.FillGradientTopRounded(window, Gradient{colors.fill, colors.fill}, false, radius);
    RECT caption{window.left + plain, window.top + plain, window.right - plain,
                 window.top + plain + frame.captionHeight};
    // The two bevels go over the edge of the fill and make a raised two-pixel frame.
    if (scheme.bevelled) {
        canvas.Bevel(window, scheme.face, scheme.darkShadow);
        canvas.Bevel(Inset(window, 1), scheme.light, scheme.shadow);
    } else if (radius > 0) {
        // A rounded caption takes the frame's upper edge too, as one band.
        caption = RECT{window.left + 1, window.top + 1, window.right - 1, caption.bottom};
    }
    // The caption's rounding is one less than the frame's because the caption band starts one
    // pixel inside the outline.
    if (hasCaption) {
        canvas.FillGradientTopRounded(caption, colors.caption, scheme.horizontalCaption,
                                      radius > 0 ? radius - 1 : 0);
        RECT text{caption.left + Scale(6), caption.top, caption.right - Scale(6), caption.bottom};
        DrawLookText(dc, text, frame.text,
                     DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX,
                     colors.captionText, nullptr, scheme.boldCaption);
    }
    // The outline comes after the caption so it lies over the caption band's upper edge.
    if (!scheme.bevelled)
        canvas.OutlineTopRounded(window, colors.outline, radius);
    // The client edge starts below the caption, or below the plain border when there is no
    // caption.
    if (frame.clientEdge > 0) {
        const RECT client{window.left + plain, hasCaption ? caption.bottom : window.top + plain,
                          window.right - plain, window.bottom - plain};
        DrawEdges(canvas, scheme, client, 0, frame.clientEdge);
    }
}

void LookRenderer::DrawClientBackground(HDC dc, const RECT& rect) const {
    LookCanvas(dc).Fill(rect, m_scheme->face);
}

void LookRenderer::DrawFocusRect(HDC dc, const RECT& rect) const {
    LookCanvas(dc).DottedOutline(rect, m_scheme->windowText);
}

// The outline uses the same radius as the fill, so it follows the fill's rounded corners.
void LookRenderer::DrawTooltip(HDC dc, const RECT& rect) const {
    LookCanvas canvas(dc);
    const int radius = Scale(m_scheme->tooltipRadius);
    canvas.FillGradient(rect, m_scheme->tooltip.face, false, radius);
    canvas.Outline(rect, m_scheme->tooltip.border, radius);
}

int LookRenderer::DrawTooltipText(HDC dc, RECT& rect, std::string_view text, UINT format, bool bold,
                                  HFONT font) const {
    return DrawLookText(dc, rect, text, format, m_scheme->tooltip.text, font, bold);
}

// Each call builds a new renderer on whatever scheme is current at that moment.
LookRenderer CurrentRenderer() {
    return LookRenderer(CurrentLookScheme());
}

} // namespace krd::ui
