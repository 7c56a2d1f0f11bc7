// UiPainter.cpp: the plain drawing primitives of the station's frames and controls.
#include "platform/ui/UiPainter.h"

#include "platform/base/Cp1252.h"

#include <cstdlib>
#include <pango/pangocairo.h>

namespace krd::ui {
namespace {

void SetColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                         GetBValue(color) / 255.0);
}

std::string ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char byte : text) {
        const char16_t unit = krd::cp1252::ToUnicode(byte);
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

double Dpi() {
    const char* value = std::getenv("KRD_DPI");
    const double dpi = value != nullptr ? std::atof(value) : 0.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

void FillBox(cairo_t* cr, const RECT& rect, COLORREF color) {
    SetColor(cr, color);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
}

void OutlineBox(cairo_t* cr, const RECT& rect, COLORREF color) {
    SetColor(cr, color);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1.0,
                    rect.bottom - rect.top - 1.0);
    cairo_stroke(cr);
}

void DrawLabel(cairo_t* cr, const RECT& rect, const std::string& text, TextAlign align,
               COLORREF color) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), Dpi());
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 8");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_width(layout, (rect.right - rect.left) * PANGO_SCALE);
    pango_layout_set_alignment(layout, align == TextAlign::Left     ? PANGO_ALIGN_LEFT
                                       : align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                    : PANGO_ALIGN_RIGHT);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_clip(cr);
    SetColor(cr, color);
    cairo_move_to(cr, rect.left, rect.top + ((rect.bottom - rect.top) - height) / 2.0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

COLORREF SystemColor(int index) {
    switch (index) {
    case kColorWindow:
        return RGB(255, 255, 255);
    case kColorWindowText:
        return RGB(0, 0, 0);
    case kColorActiveCaption:
        return RGB(0x2B, 0x57, 0x9A);
    case kColorCaptionText:
        return RGB(255, 255, 255);
    case kColorBtnShadow:
        return RGB(0xA0, 0xA0, 0xA0);
    case kColorHighlight:
        return RGB(0x00, 0x78, 0xD7);
    case kColorProgressBar:
        return RGB(0x06, 0xB0, 0x25);
    case kColorBtnFace:
    default:
        return RGB(0xF0, 0xF0, 0xF0);
    }
}

} // namespace krd::ui
