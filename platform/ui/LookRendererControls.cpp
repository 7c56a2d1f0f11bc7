// LookRendererControls.cpp: how the look renderer draws the controls: buttons, check boxes,
// radio buttons, group boxes, static text, edit fields, lists, combo boxes and progress bars.
#include <krd/platform/ui/LookRenderer.h>

#include "LookCanvas.h"

#include <algorithm>
#include <cmath>

namespace krd::ui {
namespace {

RECT Inset(const RECT& rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

bool Has(unsigned state, unsigned flag) {
    return (state & flag) != 0;
}

/// The face colours of a push button in a state.
const PartColors& ButtonColors(const LookScheme& scheme, unsigned state) {
    // Disabled wins over pressed and falls back to the normal colours. Pressed wins over hot.
    if (Has(state, kPartDisabled))
        return scheme.button;
    if (Has(state, kPartPressed))
        return scheme.buttonPressed;
    return Has(state, kPartHot) ? scheme.buttonHot : scheme.button;
}

/// The square (or circle's box) of a check box or radio button, centred vertically at the left.
RECT MarkBox(const RECT& rect, int size) {
    // The box is centred by integer division: with a height of 20 and a size of 13 it starts 3
    // pixels down, and any odd pixel goes below it.
    const int top = rect.top + (rect.bottom - rect.top - size) / 2;
    return RECT{rect.left, top, rect.left + size, top + size};
}

/// The label right of a check box or radio button, with its focus rectangle.
void DrawMarkLabel(const LookRenderer& renderer, HDC dc, const RECT& rect, const RECT& box,
                   std::string_view text, unsigned state, HFONT font) {
    const LookScheme& scheme = renderer.Scheme();
    // The label begins a scaled 4 right of the box and keeps the caller's vertical span.
    RECT label{box.right + renderer.Scale(4), rect.top, rect.right, rect.bottom};
    DrawLookText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 Has(state, kPartDisabled) ? scheme.grayText : scheme.windowText, font);
    // The focus rectangle hugs the measured text plus one pixel on each side, not the whole label.
    // Its right side is cut at the control's edge when the text is longer than the label.
    if (Has(state, kPartFocused) && !text.empty()) {
        const SIZE size = MeasureLookText(dc, text, font);
        const int top = rect.top + (rect.bottom - rect.top - size.cy) / 2;
        renderer.DrawFocusRect(dc, RECT{label.left - 1, top - 1,
                                        std::min(label.left + size.cx + 1, rect.right),
                                        top + size.cy + 1});
    }
}

/// The classic sunken two-pixel edge of fields and boxes.
void SunkenEdge(LookCanvas& canvas, const LookScheme& scheme, const RECT& rect) {
    // Each Bevel is one pixel wide, so the two together make a two-pixel edge: shadow/light
    // outside, dark shadow/face inside.
    canvas.Bevel(rect, scheme.shadow, scheme.light);
    canvas.Bevel(Inset(rect, 1), scheme.darkShadow, scheme.face);
}

/// The classic raised two-pixel edge of buttons.
void RaisedEdge(LookCanvas& canvas, const LookScheme& scheme, const RECT& rect) {
    // The colours are the reverse of SunkenEdge, light on the top and left, so the part stands
    // out.
    canvas.Bevel(rect, scheme.light, scheme.darkShadow);
    canvas.Bevel(Inset(rect, 1), scheme.face, scheme.shadow);
}

} // namespace

void LookRenderer::DrawPushButton(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                  HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const PartColors& colors = ButtonColors(scheme, state);
    const bool pressed = Has(state, kPartPressed) && !Has(state, kPartDisabled);
    RECT face = rect;
    {
        LookCanvas canvas(dc);
        if (scheme.bevelled) {
            // A default button gets a windowText outline outside its edge. The face then shrinks
            // by one pixel, so the edge, label and focus rectangle all move in with it.
            if (Has(state, kPartDefault)) {
                canvas.Outline(face, scheme.windowText);
                face = Inset(face, 1);
            }
            canvas.Fill(face, colors.face.from);
            // A pressed classic button drops its raised edge for a single shadow outline. Its
            // label shifts one pixel right and down, which makes it look pushed in.
            if (pressed)
                canvas.Outline(face, scheme.shadow);
            else
                RaisedEdge(canvas, scheme, face);
        } else {
            // In the flat look a disabled button takes the shadow border. A default button gets an
            // inner outline whose radius is one less, never below zero, so the two rounded corners
            // nest.
            const int radius = Scale(scheme.buttonRadius);
            canvas.FillGradient(face, colors.face, false, radius);
            canvas.Outline(face, Has(state, kPartDisabled) ? scheme.shadow : colors.border, radius);
            if (Has(state, kPartDefault) && !Has(state, kPartDisabled))
                canvas.Outline(Inset(face, 1), scheme.defaultButtonBorder, std::max(radius - 1, 0));
        }
    }
    RECT label = face;
    if (scheme.bevelled && pressed)
        label = RECT{label.left + 1, label.top + 1, label.right + 1, label.bottom + 1};
    DrawLookText(dc, label, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                 Has(state, kPartDisabled) ? scheme.grayText : colors.text, font);
    // The focus rectangle sits a scaled 3 inside the face, which in the bevelled default case is
    // already one pixel in.
    if (Has(state, kPartFocused))
        DrawFocusRect(dc, Inset(face, Scale(3)));
}

void LookRenderer::DrawCheckBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const RECT box = MarkBox(rect, Scale(scheme.checkSize));
    const bool disabled = Has(state, kPartDisabled);
    const COLORREF mark = disabled ? scheme.grayText : scheme.checkMark;
    {
        LookCanvas canvas(dc);
        if (scheme.bevelled) {
            // The classic box shows the face colour, not the window colour, while disabled or
            // pressed.
            canvas.Fill(box, disabled || Has(state, kPartPressed) ? scheme.face : scheme.window);
            SunkenEdge(canvas, scheme, box);
        } else {
            canvas.FillGradient(box, disabled ? Gradient{scheme.fieldDisabled, scheme.fieldDisabled}
                                              : scheme.checkFace);
            // The border lights up on hover or press unless the box is disabled.
            canvas.Outline(box, Has(state, kPartHot | kPartPressed) && !disabled
                                    ? scheme.highlight
                                    : scheme.checkBorder);
        }
        // Mixed wins over checked. The mixed square is inset by a scaled 3 and the check mark by
        // one pixel less: a box of 13 at scale 1 gives a square of 7 or a mark in 9.
        const int inner = Scale(3);
        if (Has(state, kPartMixed))
            canvas.Fill(Inset(box, inner), mark);
        else if (Has(state, kPartChecked))
            canvas.CheckMark(Inset(box, inner - 1), mark, std::max(1.5, Scale(2) * 0.9));
    }
    DrawMarkLabel(*this, dc, rect, box, text, state, font);
}

void LookRenderer::DrawRadioButton(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                   HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const RECT box = MarkBox(rect, Scale(scheme.checkSize));
    const bool disabled = Has(state, kPartDisabled);
    {
        LookCanvas canvas(dc);
        // The centre and radius come from the box as doubles, so a box 13 wide has a radius of 6.5
        // centred on a half pixel.
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double radius = (box.right - box.left) / 2.0;
        if (scheme.bevelled) {
            // The inner disc, one pixel smaller, covers all of the outer disc but a one-pixel rim.
            // That rim keeps the shadow-to-light gradient.
            canvas.Disc(cx, cy, radius, Gradient{scheme.shadow, scheme.light});
            canvas.Disc(cx, cy, radius - 1,
                        disabled ? Gradient{scheme.face, scheme.face}
                                 : Gradient{scheme.window, scheme.window});
        } else {
            canvas.Disc(cx, cy, radius,
                        disabled ? Gradient{scheme.fieldDisabled, scheme.fieldDisabled}
                                 : scheme.checkFace);
            canvas.Ring(cx, cy, radius,
                        Has(state, kPartHot | kPartPressed) && !disabled ? scheme.highlight
                                                                         : scheme.checkBorder);
        }
        if (Has(state, kPartChecked)) {
            const COLORREF dot = disabled ? scheme.grayText : scheme.checkMark;
            // The dot is a bit under half the radius, never below 1.5: a radius of 6.5 gives about
            // 2.7.
            canvas.Disc(cx, cy, std::max(1.5, radius / 2.4), Gradient{dot, dot});
        }
    }
    DrawMarkLabel(*this, dc, rect, box, text, state, font);
}

void LookRenderer::DrawGroupBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    // Empty text is measured as "Ag", so the line still sits at half the font's height.
    const SIZE textSize = MeasureLookText(dc, text.empty() ? std::string_view("Ag") : text, font);
    const int lineTop = rect.top + textSize.cy / 2;
    const int textLeft = rect.left + Scale(8);
    {
        // Only the line and the label: the controls inside the group show through.
        LookCanvas canvas(dc);
        const RECT line{rect.left, lineTop, rect.right, rect.bottom};
        if (scheme.bevelled) {
            // An etched line: a light outline offset one pixel down and right, then a shadow
            // outline offset up and left. The shadow is drawn second and covers the light where
            // they overlap.
            canvas.Outline(RECT{line.left + 1, line.top + 1, line.right, line.bottom},
                           scheme.light);
            canvas.Outline(RECT{line.left, line.top, line.right - 1, line.bottom - 1},
                           scheme.shadow);
        } else {
            canvas.Outline(line, scheme.groupLine, Scale(scheme.buttonRadius));
        }
        // Face colour under the label erases the line behind the text, with 2 pixels to spare on
        // each side, but never reaching the box's last column.
        if (!text.empty())
            canvas.Fill(RECT{textLeft - 2, rect.top,
                             std::min<LONG>(textLeft + textSize.cx + 2, rect.right - 1),
                             rect.top + textSize.cy},
                        scheme.face);
    }
    RECT label{textLeft, rect.top, rect.right - Scale(8), rect.top + textSize.cy};
    DrawLookText(dc, label, text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS,
                 Has(state, kPartDisabled) ? scheme.grayText : scheme.windowText, font);
}

void LookRenderer::DrawStaticText(HDC dc, const RECT& rect, std::string_view text, UINT format,
                                  unsigned state, HFONT font) const {
    // The rectangle is cleared to the face colour first, so new text does not draw over old text.
    LookCanvas(dc).Fill(rect, m_scheme->face);
    RECT box = rect;
    DrawLookText(dc, box, text, format,
                 Has(state, kPartDisabled) ? m_scheme->grayText : m_scheme->windowText, font);
}

void LookRenderer::DrawField(HDC dc, const RECT& rect, unsigned state) const {
    LookCanvas(dc).Fill(rect,
                        Has(state, kPartDisabled) ? m_scheme->fieldDisabled : m_scheme->window);
}

void LookRenderer::DrawEditLine(HDC dc, const RECT& rect, std::string_view text, int selectionStart,
                                int selectionEnd, unsigned state, HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
    RECT line = rect;
    // The whole line is drawn in the normal colour first. The selected part is then painted over
    // it with its own background and colour.
    DrawLookText(dc, line, text, format,
                 Has(state, kPartDisabled) ? scheme.grayText : scheme.windowText, font);
    const int size = static_cast<int>(text.size());
    // Selection positions are clamped to the text's length. An empty or reversed range draws no
    // selection.
    selectionStart = std::clamp(selectionStart, 0, size);
    selectionEnd = std::clamp(selectionEnd, 0, size);
    if (selectionStart >= selectionEnd)
        return;
    // Each edge of the selection is the measured width of the text before it, counted from the
    // left of the line.
    const int from = rect.left + MeasureLookText(dc, text.substr(0, selectionStart), font).cx;
    const int to = rect.left + MeasureLookText(dc, text.substr(0, selectionEnd), font).cx;
    const bool focused = Has(state, kPartFocused);
    // An unfocused selection keeps its place but is shown in the face colour with normal text.
    LookCanvas(dc).Fill(RECT{from, rect.top, to, rect.bottom},
                        focused ? scheme.highlight : scheme.face);
    RECT selected{from, rect.top, to + 1, rect.bottom};
    DrawLookText(dc, selected, text.substr(selectionStart, selectionEnd - selectionStart), format,
                 focused ? scheme.highlightText : scheme.windowText, font);
}

// The caret is a one-pixel column at the rectangle's left edge.
void LookRenderer::DrawCaret(HDC dc, const RECT& rect) const {
    LookCanvas(dc).Fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom},
                        m_scheme->windowText);
}

void LookRenderer::DrawListItem(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const bool selected = Has(state, kPartSelected);
    LookCanvas(dc).Fill(rect, selected ? scheme.highlight : scheme.window);
    RECT label{rect.left + Scale(2), rect.top, rect.right - Scale(2), rect.bottom};
    const COLORREF color = Has(state, kPartDisabled) ? scheme.grayText
                           : selected                ? scheme.highlightText
                                                     : scheme.windowText;
    DrawLookText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color, font);
    // The focus rectangle goes around the whole item, after the text.
    if (Has(state, kPartFocused))
        DrawFocusRect(dc, rect);
}

// The button's width is a scaled 17, but no more than the width inside the edges and never
// negative. A 100-pixel flat box (edge 1) gets a button from right−18 to right−1.
RECT LookRenderer::ComboButtonRect(const RECT& rect) const {
    const int edge = m_scheme->bevelled ? 2 : 1;
    const int width =
        std::min<int>(Scale(17), std::max<LONG>(rect.right - rect.left - 2 * edge, 0));
    return RECT{rect.right - edge - width, rect.top + edge, rect.right - edge, rect.bottom - edge};
}

void LookRenderer::DrawComboBox(HDC dc, const RECT& rect, std::string_view text, unsigned state,
                                bool editable, HFONT font) const {
    const LookScheme& scheme = *m_scheme;
    const bool disabled = Has(state, kPartDisabled);
    const bool dropped = Has(state, kPartPressed);
    const RECT button = ComboButtonRect(rect);
    {
        LookCanvas canvas(dc);
        canvas.Fill(rect, disabled ? scheme.fieldDisabled : scheme.window);
        if (scheme.bevelled) {
            SunkenEdge(canvas, scheme, rect);
            canvas.Fill(button, scheme.face);
            if (dropped)
                canvas.Outline(button, scheme.shadow);
            else
                RaisedEdge(canvas, scheme, button);
        } else {
            // The flat border lights up when the box is focused or hot, unless it is disabled.
            canvas.Outline(rect, Has(state, kPartFocused | kPartHot) && !disabled
                                     ? scheme.highlight
                                     : scheme.fieldBorder);
            canvas.FillGradient(button,
                                dropped ? scheme.buttonPressed.face : scheme.comboButton.face);
            canvas.VerticalLine(button.left, button.top, button.bottom, scheme.comboButton.border);
        }
        // The arrow is at least 2 pixels even where Scale(4) comes out smaller.
        canvas.DownArrow(button,
                         disabled          ? scheme.grayText
                         : scheme.bevelled ? scheme.windowText
                                           : scheme.comboButton.text,
                         std::max(2, Scale(4)));
    }
    // An editable combo box stops after its frame and button, and no text is drawn here.
    if (editable)
        return;
    const int edge = scheme.bevelled ? 2 : 1;
    // The text field starts one pixel inside the edge and ends one pixel left of the button.
    const RECT field{rect.left + edge + 1, rect.top + edge + 1, button.left - 1,
                     rect.bottom - edge - 1};
    // The selected look, with highlight, highlight text and focus rectangle, shows only while the
    // box is focused, closed and enabled.
    const bool highlighted = Has(state, kPartFocused) && !dropped && !disabled;
    if (highlighted)
        LookCanvas(dc).Fill(field, scheme.highlight);
    RECT label{field.left + Scale(2), field.top, field.right, field.bottom};
    DrawLookText(dc, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                 disabled      ? scheme.grayText
                 : highlighted ? scheme.highlightText
                               : scheme.windowText,
                 font);
    if (highlighted)
        DrawFocusRect(dc, field);
}

void LookRenderer::DrawProgressBar(HDC dc, const RECT& rect, double share) const {
    const LookScheme& scheme = *m_scheme;
    LookCanvas canvas(dc);
    canvas.Fill(rect, scheme.progressTrack);
    if (scheme.bevelled)
        canvas.Bevel(rect, scheme.shadow, scheme.light);
    else
        canvas.Outline(rect, scheme.progressBorder);
    const RECT inner = Inset(rect, 1);
    // The share is clamped to [0, 1] and the width truncated: an inner width of 100 at 0.456 fills
    // 45.
    const int filled = static_cast<int>((inner.right - inner.left) * std::clamp(share, 0.0, 1.0));
    if (filled <= 0)
        return;
    if (!scheme.progressBlocks) {
        canvas.FillGradient(RECT{inner.left, inner.top, inner.left + filled, inner.bottom},
                            scheme.progressBar);
        return;
    }
    // Blocks are two-thirds of the inner height wide, at least 2. They are separated by a scaled 2
    // and start one pixel in: an inner height of 15 at scale 1 gives 10-pixel blocks every 12
    // pixels.
    const int block = std::max<int>(2, (inner.bottom - inner.top) * 2 / 3);
    const int gap = Scale(2);
    // Any block that starts inside the filled width is drawn whole and cut only at the track's
    // right edge. The bar therefore grows in steps of a block plus a gap.
    for (int x = inner.left + 1; x < inner.left + filled; x += block + gap)
        canvas.FillGradient(
            RECT{x, inner.top + 1, std::min(x + block, inner.right - 1), inner.bottom - 1},
            scheme.progressBar);
}

} // namespace krd::ui
