// Fonts.cpp: logical fonts over Pango and fontconfig; text metrics, extents and text drawing.
#include <krd/platform/ui/Fonts.h>

#include "DeviceContextObject.h"
#include "Screen.h"
#include <krd/platform/base/detail/Cp1252.h>

#include <krd/platform/base/LastError.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

using namespace krd::gdi;

namespace {

// Face names that FamilyFor treats as dialog faces all map to this family. Any other face name
// goes to Pango unchanged.
constexpr const char* kDialogFamily = "DejaVu Sans";

// The dialog fonts of the programs are not installed here; DejaVu Sans has the same role.
const char* FamilyFor(const char* faceName) {
    // The empty string is in the list, so a LOGFONT with no face name also gets the dialog family.
    // Matching ignores case, so "ms shell dlg" matches as well.
    static const char* const dialogFaces[] = {"", "MS Shell Dlg", "MS Shell Dlg 2", "MS Sans Serif",
                                              "System"};
    for (const char* face : dialogFaces) {
        if (strcasecmp(faceName, face) == 0)
            return kDialogFamily;
    }
    return faceName;
}

// One font map and context per thread: Pango's font maps must not be shared between threads.
// Both are freed when the thread ends.
PangoContext* Context() {
    // The constructor runs on the first call in each thread, so every layout and metrics query
    // this file makes on that thread goes through one context. Font options and resolution are set
    // before any layout is made from it and are not changed afterwards. The screen DPI is
    // therefore read once per thread.
    thread_local struct Holder {
        PangoFontMap* fontMap;
        PangoContext* context;
        Holder() {
            fontMap = pango_cairo_font_map_new();
            context = pango_font_map_create_context(fontMap);
            cairo_font_options_t* options = cairo_font_options_create();
            // Hinted metrics round glyph advances to whole pixels, so widths measured from layouts
            // come out in whole pixels. Slight hinting and grey antialiasing only affect how
            // glyphs are rendered.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_cairo_context_set_resolution(context, krd::ScreenDpi());
        }
        ~Holder() {
            g_object_unref(context);
            g_object_unref(fontMap);
        }
    } holder;
    return holder.context;
}

// Each byte goes through the code page table, and the resulting UTF-16 unit is encoded as one to
// three UTF-8 bytes. For example, U+00E9 takes the second branch and becomes 0xC3 (0xC0 | 0xE9 >>
// 6), then 0xA9 (0x80 | 0xE9 & 0x3F). A length of 0 gives an empty string without reading text.
std::string ToUtf8(const char* text, size_t length) {
    std::string utf8;
    utf8.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = krd::cp1252::ToUnicode(static_cast<unsigned char>(text[i]));
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// Line metrics of a font in whole pixels, as FontMetrics returns them.
struct Metrics {
    int ascent;
    int descent;
    int averageWidth;
};

// Metrics are asked for in one fixed language. Ascent and descent are rounded up, so their sum
// covers the whole glyph cell; the average width is rounded to the nearest pixel. The metrics
// object is released before returning.
Metrics FontMetrics(const PangoFontDescription* description) {
    PangoFontMetrics* metrics =
        pango_context_get_metrics(Context(), description, pango_language_from_string("de-de"));
    Metrics m{PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics)),
              PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics)),
              PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics))};
    pango_font_metrics_unref(metrics);
    return m;
}

// Windows reads a positive height as the cell height (ascent plus descent); Pango wants the
// character (em) height, so the em height is scaled by the font's ratio of the two.
PangoFontDescription* DescriptionFor(const LOGFONTA& font) {
    // The caller owns the result. Description stores it in the FontObject, whose destructor frees
    // it.
    PangoFontDescription* description = pango_font_description_new();
    // A face name that fills all LF_FACESIZE bytes has no terminator. It is copied into a buffer
    // one byte longer whose last byte stays zero.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);
    pango_font_description_set_family(description, FamilyFor(face));
    // A zero or negative weight means the default 400. Other weights are clamped to Pango's 100 to
    // 1000 range, e.g. 50 becomes 100 and 1200 becomes 1000.
    pango_font_description_set_weight(
        description, static_cast<PangoWeight>(
                         font.lfWeight > 0 ? std::clamp<LONG>(font.lfWeight, 100, 1000) : 400));
    pango_font_description_set_style(description,
                                     font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    LONG height = font.lfHeight;
    // A zero height picks an 8-point em height. At 96 DPI, 8 × 96 / 72 = 10.67 rounds to 11, so
    // height becomes -11.
    if (height == 0)
        height = -static_cast<LONG>(std::lround(8.0 * krd::ScreenDpi() / 72.0));
    // Both signs use the magnitude, clamped to 2000 pixels. Absolute sizes are given in Pango
    // units, i.e. pixels × PANGO_SCALE.
    const double em = std::min<double>(std::abs(static_cast<double>(height)), 2000.0);
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    // Only positive heights need this second pass: metrics are measured at the first size, then
    // the size is rescaled. Example: lfHeight 16 with measured ascent 15 and descent 4 (19 in all)
    // gives 16 × 16 / 19 ≈ 13.5 pixels. A zero sum keeps the first size.
    if (height > 0) {
        const Metrics m = FontMetrics(description);
        if (m.ascent + m.descent > 0)
            pango_font_description_set_absolute_size(description, em * em / (m.ascent + m.descent) *
                                                                      PANGO_SCALE);
    }
    return description;
}

// Stores a copy of the LOGFONT and registers the object. The Pango description is not built here
// but on first use, through Description.
HFONT InsertFont(const LOGFONTA& logFont, bool stock) {
    auto font = std::make_shared<FontObject>(logFont);
    font->stock = stock;
    return static_cast<HFONT>(Insert(std::move(font)));
}

const PangoFontDescription* Description(FontObject& font) {
    // std::call_once makes the first caller build the description and makes any concurrent caller
    // wait, so later reads of font.description see a finished value.
    std::call_once(font.described, [&font] { font.description = DescriptionFor(font.logFont); });
    return font.description;
}

// When nothing is selected, or the selected object is not a font, this falls back to the stock
// system font. The call to Description ensures font->description is built, because MakeLayout and
// the metric functions read it directly.
std::shared_ptr<FontObject> SelectedFont(const DeviceContextObject& dc) {
    std::shared_ptr<FontObject> font;
    if (dc.state.fontObject && dc.state.fontObject->kind == ObjectKind::Font)
        font = std::static_pointer_cast<FontObject>(dc.state.fontObject);
    else
        font = FindFont(StockObject(SYSTEM_FONT));
    Description(*font);
    return font;
}

// Needs a built description, which callers get by taking the font from SelectedFont. The caller
// must release the returned layout with g_object_unref. Underline and strike-out attributes keep
// their default range, so they cover the whole text.
PangoLayout* MakeLayout(const FontObject& font, const std::string& utf8) {
    PangoLayout* layout = pango_layout_new(Context());
    pango_layout_set_font_description(layout, font.description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    if (font.logFont.lfUnderline || font.logFont.lfStrikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.logFont.lfUnderline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.logFont.lfStrikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        // The layout keeps its own reference to the list, so the local reference is dropped at
        // once.
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// Looks up the device context. An unknown handle sets ERROR_INVALID_HANDLE and gives null, so
// callers only test the pointer.
std::shared_ptr<DeviceContextObject> DCOrError(HDC handle) {
    std::shared_ptr<DeviceContextObject> dc = FindDC(handle);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Draws the layout with its logical top-left corner at (x, y).
void ShowLayout(DeviceContextObject& dc, cairo_t* cr, PangoLayout* layout, double x, double y) {
    PangoRectangle logical;
    // Logical extents include the line's full ascent and descent, not just the inked pixels, so
    // the box has the height of a text cell.
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    if (dc.state.backgroundMode == OPAQUE) {
        SetSourceColor(cr, dc.state.backgroundColor);
        cairo_rectangle(cr, x, y, logical.width, logical.height);
        cairo_fill(cr);
    }
    SetSourceColor(cr, dc.state.textColor);
    // Moving by minus the logical origin puts the logical rectangle's top-left corner, not the
    // layout origin, at (x, y). This is the same box the opaque background filled.
    cairo_move_to(cr, x - logical.x, y - logical.y);
    // Brings the layout in line with the cairo context's transformation and font options before it
    // is drawn.
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
}

} // namespace

namespace krd::gdi {

HGDIOBJ MakeStockFont(int index) {
    LOGFONTA font{};
    // SYSTEM_FONT gets a positive height, so DescriptionFor takes 16 as the cell height and
    // shrinks the em size to fit. Every other index gets the same negative 8-point em height that
    // a zero height gives.
    if (index == SYSTEM_FONT) {
        font.lfHeight = 16;
        font.lfWeight = FW_BOLD;
        std::strcpy(font.lfFaceName, "System");
    } else {
        font.lfHeight = -static_cast<LONG>(std::lround(8.0 * krd::ScreenDpi() / 72.0));
        font.lfWeight = FW_NORMAL;
        std::strcpy(font.lfFaceName, "MS Shell Dlg");
    }
    font.lfCharSet = DEFAULT_CHARSET;
    return InsertFont(font, true);
}

} // namespace krd::gdi

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    // Only the pointer is checked. Out-of-range field values are handled later, when the
    // description is built.
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertFont(*logFont, false);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // The three flags become 0 or 1, the remaining DWORDs are truncated to bytes, and the face
    // name starts out all zero.
    LOGFONTA font{height,
                  width,
                  escapement,
                  orientation,
                  weight,
                  static_cast<BYTE>(italic != 0),
                  static_cast<BYTE>(underline != 0),
                  static_cast<BYTE>(strikeOut != 0),
                  static_cast<BYTE>(charSet),
                  static_cast<BYTE>(outPrecision),
                  static_cast<BYTE>(clipPrecision),
                  static_cast<BYTE>(quality),
                  static_cast<BYTE>(pitchAndFamily),
                  {}};
    // Copying at most LF_FACESIZE - 1 bytes leaves the last byte zero, so the name stays
    // terminated. A null faceName leaves it empty, which FamilyFor maps to the dialog family.
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

BOOL GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics) {
    std::shared_ptr<DeviceContextObject> dc = DCOrError(handle);
    if (!dc || !metrics)
        return FALSE;
    std::shared_ptr<FontObject> font = SelectedFont(*dc);
    const Metrics m = FontMetrics(font->description);
    // The description holds an absolute size, read back here as the em height in pixels.
    const int em = PANGO_PIXELS(pango_font_description_get_size(font->description));
    // The width of a single "W" stands for the widest character. Below it is never reported as
    // less than the average width.
    PangoLayout* widest = MakeLayout(*font, "W");
    int maxWidth = 0;
    pango_layout_get_pixel_size(widest, &maxWidth, nullptr);
    g_object_unref(widest);
    TEXTMETRICA tm{};
    tm.tmHeight = m.ascent + m.descent;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    // Internal leading is the cell height less the em height, never negative. For example, ascent
    // 15 and descent 4 with em 16 give height 19 and leading 3.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = std::max(maxWidth, m.averageWidth);
    tm.tmWeight = font->logFont.lfWeight > 0 ? font->logFont.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = krd::ScreenDpi();
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font->logFont.lfItalic ? 1 : 0;
    tm.tmUnderlined = font->logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font->logFont.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = 0x27; // variable pitch, vector, TrueType, Swiss
    tm.tmCharSet = ANSI_CHARSET;
    *metrics = tm;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size) {
    std::shared_ptr<DeviceContextObject> dc = DCOrError(handle);
    // Null text is accepted only with a zero count, which ToUtf8 turns into an empty string.
    if (!dc || !size || count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<FontObject> font = SelectedFont(*dc);
    PangoLayout* layout = MakeLayout(*font, ToUtf8(text, static_cast<size_t>(count)));
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    // The height is always the font's full cell whatever the text holds. The width is forced to 0
    // when count is 0.
    const Metrics m = FontMetrics(font->description);
    *size = SIZE{count ? width : 0, m.ascent + m.descent};
    return TRUE;
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int count) {
    std::shared_ptr<DeviceContextObject> dc = DCOrError(handle);
    if (!dc || count < 0 || (!text && count > 0))
        return FALSE;
    // BeginDrawing hands over a cairo context that is destroyed here after drawing. A null context
    // fails the call before any layout is made.
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr)
        return FALSE;
    std::shared_ptr<FontObject> font = SelectedFont(*dc);
    PangoLayout* layout = MakeLayout(*font, ToUtf8(text, static_cast<size_t>(count)));
    // In single-paragraph mode, line-break bytes in the text do not start new lines; the whole
    // string is drawn on one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    ShowLayout(*dc, cr, layout, x, y);
    g_object_unref(layout);
    cairo_destroy(cr);
    return TRUE;
}

namespace {

// Removes the "&" marks ("&&" stays as one "&") and underlines the character after a mark.
std::string StripPrefixes(const std::string& text, std::vector<std::pair<int, int>>& underlined) {
    // Each pair holds a byte offset into the returned string and a length of 1. Example: "&File"
    // gives "File" with (0, 1), and "a&&b" gives "a&b" with no pair. A lone "&" at the very end is
    // kept.
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                underlined.emplace_back(static_cast<int>(plain.size()), 1);
        }
        plain += text[i];
    }
    return plain;
}

} // namespace

// Returns the text height in pixels, or 0 when arguments are invalid or drawing cannot start.
int DrawTextA(HDC handle, LPCSTR text, int count, LPRECT rect, UINT format) {
    std::shared_ptr<DeviceContextObject> dc = DCOrError(handle);
    if (!dc || !rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means the text ends at its NUL byte. A null text then counts as empty.
    const size_t length = count < 0 ? (text ? std::strlen(text) : 0) : static_cast<size_t>(count);
    std::vector<std::pair<int, int>> underlined;
    std::string raw(text ? text : "", length);
    if (!(format & DT_NOPREFIX))
        raw = StripPrefixes(raw, underlined);
    // Underline positions are in Windows-1252 bytes; convert them to UTF-8 offsets.
    std::string utf8;
    // offsets[i] is the UTF-8 offset of raw byte i, and one extra entry marks the end, so
    // offsets[at + n] exists even for the last character. If byte 0 became two UTF-8 bytes,
    // offsets would start 0, 2.
    std::vector<int> offsets;
    for (char c : raw) {
        offsets.push_back(static_cast<int>(utf8.size()));
        // ToUtf8 maps each byte on its own, so converting one byte at a time gives the same string
        // as converting it whole.
        utf8 += ToUtf8(&c, 1);
    }
    offsets.push_back(static_cast<int>(utf8.size()));

    std::shared_ptr<FontObject> font = SelectedFont(*dc);
    PangoLayout* layout = MakeLayout(*font, utf8);
    if (!underlined.empty()) {
        PangoAttrList* attributes = pango_layout_get_attributes(layout);
        // The list is copied so that a whole-text underline or strike-out set by MakeLayout stays
        // alongside the mnemonic underlines.
        PangoAttrList* list = attributes ? pango_attr_list_copy(attributes) : pango_attr_list_new();
        for (auto [at, n] : underlined) {
            PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            u->start_index = static_cast<guint>(offsets[static_cast<size_t>(at)]);
            u->end_index =
                static_cast<guint>(offsets[static_cast<size_t>(at) + static_cast<size_t>(n)]);
            pango_attr_list_insert(list, u);
        }
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
    }
    const int width = rect->right - rect->left;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    pango_layout_set_single_paragraph_mode(layout, singleLine);
    // Wrapping needs a multi-line format and a positive width. Otherwise DT_END_ELLIPSIS cuts the
    // line at the width. With neither, the layout width stays unset and lines are as wide as their
    // text.
    if ((format & DT_WORDBREAK) && !singleLine && width > 0) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else if ((format & DT_END_ELLIPSIS) && width > 0) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    // Pango still gives an empty layout one line of height, so only the width is zeroed.
    if (length == 0)
        textWidth = 0;

    // DT_CALCRECT keeps left and top, sets right and bottom from the measured size, and draws
    // nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + textWidth;
        rect->bottom = rect->top + textHeight;
        g_object_unref(layout);
        return textHeight;
    }
    // Lines are aligned inside the rectangle; the layout's own alignment does it per line.
    pango_layout_set_alignment(layout, (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                       : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_LEFT);
    // Pango aligns lines only within a set width. An unwrapped layout gets the larger of the
    // rectangle width and the text width, so alignment happens inside the rectangle.
    if (pango_layout_get_width(layout) < 0)
        pango_layout_set_width(layout, std::max(width, textWidth) * PANGO_SCALE);
    double x = rect->left;
    // Text wider than the rectangle overhangs it: centred text on both sides, right-aligned text
    // to the left. Example: width 100 and text 140 with DT_CENTER move x left by 20.
    if (width < textWidth && (format & (DT_CENTER | DT_RIGHT)))
        x -= (format & DT_CENTER) ? (textWidth - width) / 2 : textWidth - width;
    double y = rect->top;
    // Vertical placement applies only to single lines. Example: a rectangle 30 high and text 16
    // high with DT_VCENTER move y down by 7, using integer division.
    if (singleLine && (format & DT_VCENTER))
        y += ((rect->bottom - rect->top) - textHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = rect->bottom - textHeight;

    // Measuring happens before this point, so a missing drawing context only needs the layout
    // released before 0 is returned.
    cairo_t* cr = BeginDrawing(*dc);
    if (!cr) {
        g_object_unref(layout);
        return 0;
    }
    if (!(format & DT_NOCLIP)) {
        // The clip lives only in this cairo context, which is destroyed below, so it does not
        // outlast the call.
        cairo_rectangle(cr, rect->left, rect->top, width, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    // Only the text's own cells get the background, as on Windows.
    const int savedMode = dc->state.backgroundMode;
    if (savedMode == OPAQUE) {
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        SetSourceColor(cr, dc->state.backgroundColor);
        cairo_rectangle(cr, x + logical.x, y, textWidth, textHeight);
        cairo_fill(cr);
    }
    SetSourceColor(cr, dc->state.textColor);
    // The layout origin is placed at (x, y) directly, because the layout width and alignment set
    // above already position each line.
    cairo_move_to(cr, x, y);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    g_object_unref(layout);
    return textHeight;
}
