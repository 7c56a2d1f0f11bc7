// EditControl.cpp: the station's "Edit" control: single- and multi-line text fields with a
// selection, typing, caret keys, a text limit, password fields and the EN_ notifications.
#include <krd/platform/ui/DeviceContext.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "EditText.h"
#include "LookCanvas.h"
#include "WindowClass.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace krd::ui {
namespace {

// A field takes 30000 characters until the program sets another limit.
constexpr int kDefaultLimit = 30000;
// Pixels between the client edges and the text at left and right; TextArea also leaves one pixel
// at top and bottom.
constexpr int kMargin = 2;

// One per edit window, kept by States() under its handle. text holds the real characters even in
// password fields; anchor and caret are byte offsets into it, and the selection lies between them
// in either order.
struct EditState {
    std::string text;
    int anchor = 0; ///< the fixed end of the selection
    int caret = 0;  ///< the moving end, where the caret is
    int limit = kDefaultLimit;
    bool modified = false;
    char passwordChar = '*';
    HFONT font = nullptr;
    int scrollX = 0;   ///< pixels scrolled to the left
    int firstLine = 0; ///< the top line shown
    bool selecting = false;
    // One level of undo: the text and caret from before the last edit that kept undo.
    bool canUndo = false;
    std::string undoText;
    int undoCaret = 0;
};

// Made on first use; EditControlProc drops a window's entry at WM_NCDESTROY.
ControlStates<EditState>& States() {
    static ControlStates<EditState> states;
    return states;
}

LONG StyleOf(HWND hwnd) {
    return GetWindowLongA(hwnd, GWL_STYLE);
}

bool IsMultiLine(HWND hwnd) {
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

int SelectionStart(const EditState& s) {
    return std::min(s.anchor, s.caret);
}

int SelectionEnd(const EditState& s) {
    return std::max(s.anchor, s.caret);
}

/// What the field shows: the text, or as many password characters.
std::string DisplayText(HWND hwnd, const EditState& s) {
    // Only single-line fields are masked; a multi-line field with ES_PASSWORD shows its text. The
    // mask has the same length as the text, so positions stay the same in both.
    if ((StyleOf(hwnd) & ES_PASSWORD) != 0 && !IsMultiLine(hwnd))
        return std::string(s.text.size(), s.passwordChar);
    return s.text;
}

/// Measures text in the field's font on a device context of the field.
class FieldMeasure {
public:
    // Holds a device context for its whole life and releases it in the destructor; copying is
    // deleted so it is released once.
    FieldMeasure(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd)), m_font(font) {}
    ~FieldMeasure() { ReleaseDC(m_hwnd, m_dc); }
    FieldMeasure(const FieldMeasure&) = delete;
    FieldMeasure& operator=(const FieldMeasure&) = delete;

    int Width(std::string_view text) const { return MeasureLookText(m_dc, text, m_font).cx; }
    // The height of "Ag" serves as the line height, at least 1 so that dividing by it cannot fail.
    int LineHeight() const { return std::max<int>(1, MeasureLookText(m_dc, "Ag", m_font).cy); }
    /// The position in the line nearest to the x offset from the line's start.
    int PositionAt(std::string_view line, int x) const {
        // Measures every prefix from 0 to the line's length and keeps the nearest; ties keep the
        // earlier position. E.g. prefix widths 0, 7, 14 with x 10 give distances 10, 3, 4, so
        // position 1.
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i <= static_cast<int>(line.size()); ++i) {
            const int distance = std::abs(Width(line.substr(0, static_cast<size_t>(i))) - x);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

private:
    HWND m_hwnd;
    HDC m_dc;
    HFONT m_font;
};

/// The rectangle the text is laid out in.
RECT TextArea(HWND hwnd) {
    const RECT client = ClientOf(hwnd);
    return RECT{client.left + kMargin, client.top + 1, client.right - kMargin, client.bottom - 1};
}

/// Where the first line starts vertically: single-line text sits in the middle of the field.
int FirstLineTop(HWND hwnd, int lineHeight) {
    const RECT area = TextArea(hwnd);
    if (IsMultiLine(hwnd))
        return area.top;
    return area.top + std::max<int>(0, (area.bottom - area.top - lineHeight) / 2);
}

/// The x offset of a line's text from the text area's left edge (alignment and scrolling).
int LineOffset(HWND hwnd, const EditState& s, int lineWidth) {
    const RECT area = TextArea(hwnd);
    const int width = area.right - area.left;
    const LONG align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
    if (lineWidth < width && align == ES_CENTER)
        return (width - lineWidth) / 2 - s.scrollX;
    if (lineWidth < width && align == ES_RIGHT)
        return width - lineWidth - s.scrollX;
    return -s.scrollX;
}

/// Scrolls so that the caret is inside the text area.
void ScrollToCaret(HWND hwnd, EditState& s) {
    const FieldMeasure measure(hwnd, s.font);
    // Measures what is shown, so password characters give the widths.
    const std::string shown = DisplayText(hwnd, s);
    const auto lines = SplitLines(shown, IsMultiLine(hwnd));
    const int line = LineOfPosition(lines, s.caret);
    const EditLine& current = lines[static_cast<size_t>(line)];
    const RECT area = TextArea(hwnd);
    const int width = std::max<int>(1, area.right - area.left);
    const int caretX = measure.Width(std::string_view(shown).substr(
        static_cast<size_t>(current.start), static_cast<size_t>(s.caret - current.start)));
    // A caret past the right edge scrolls so that it lands a quarter width inside: width 100,
    // caretX 150 gives scrollX 76, leaving the caret at 74.
    if (caretX - s.scrollX > width - 1)
        s.scrollX = caretX - width + 1 + width / 4;
    // A caret left of the view scrolls so it sits a quarter width from the left edge, never
    // scrolling below 0.
    if (caretX < s.scrollX)
        s.scrollX = std::max(0, caretX - width / 4);
    // Vertically the first line moves only as far as needed to bring the caret's line among the
    // lines that fit.
    const int visibleLines = std::max<int>(1, (area.bottom - area.top) / measure.LineHeight());
    if (line < s.firstLine)
        s.firstLine = line;
    if (line >= s.firstLine + visibleLines)
        s.firstLine = line - visibleLines + 1;
}

/// The text position under a point of the client area.
int PositionFromPoint(HWND hwnd, const EditState& s, POINT point) {
    const FieldMeasure measure(hwnd, s.font);
    const std::string shown = DisplayText(hwnd, s);
    const auto lines = SplitLines(shown, IsMultiLine(hwnd));
    const int height = measure.LineHeight();
    // Division truncates toward zero, so a point just above the first line still maps to it; the
    // clamp maps points above or below the text to the first or last line.
    const int row = (point.y - FirstLineTop(hwnd, height)) / height + s.firstLine;
    const EditLine& line =
        lines[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(lines.size()) - 1))];
    const std::string_view text = std::string_view(shown).substr(static_cast<size_t>(line.start),
                                                                 static_cast<size_t>(line.length));
    // The x offset from the line's own start, after alignment and scrolling.
    const int x = point.x - TextArea(hwnd).left - LineOffset(hwnd, s, measure.Width(text));
    return line.start + measure.PositionAt(text, x);
}

void Paint(HWND hwnd, EditState& s, HDC dc, const RECT& client) {
    const LookRenderer renderer = CurrentRenderer();
    const unsigned window = WindowState(hwnd);
    const bool readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
    // A read-only field is drawn like a disabled one.
    renderer.DrawField(
        dc, client,
        (window & kPartDisabled) != 0 || readOnly ? static_cast<unsigned>(kPartDisabled) : 0u);
    const std::string shown = DisplayText(hwnd, s);
    const auto lines = SplitLines(shown, IsMultiLine(hwnd));
    const int height = MeasureLookText(dc, "Ag", s.font).cy;
    const RECT area = TextArea(hwnd);
    const bool focused = (window & kPartFocused) != 0;
    // The selection is drawn only while focused, unless ES_NOHIDESEL keeps it.
    const bool showSelection = focused || (StyleOf(hwnd) & ES_NOHIDESEL) != 0;
    // Clipping to the text area keeps scrolled text out of the margins.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    int top = FirstLineTop(hwnd, height);
    // Starts at the first shown line and stops once a row would begin below the area.
    for (size_t i = static_cast<size_t>(s.firstLine); i < lines.size() && top < area.bottom; ++i) {
        const EditLine& line = lines[i];
        const std::string_view text = std::string_view(shown).substr(
            static_cast<size_t>(line.start), static_cast<size_t>(line.length));
        const int left = area.left + LineOffset(hwnd, s, MeasureLookText(dc, text, s.font).cx);
        const RECT row{left, top, area.right + s.scrollX, top + height};
        // from and to are the selection's bounds relative to this line and may lie before it or
        // past its end; a hidden selection gives the empty range 0 to 0.
        const int from = showSelection ? SelectionStart(s) - line.start : 0;
        const int to = showSelection ? SelectionEnd(s) - line.start : 0;
        renderer.DrawEditLine(dc, row, text, from, to, window, s.font);
        // The caret is drawn only with focus and no selection, on the line whose range holds it.
        if (focused && s.anchor == s.caret && s.caret >= line.start &&
            s.caret <= line.start + line.length) {
            const int x =
                left + MeasureLookText(
                           dc, text.substr(0, static_cast<size_t>(s.caret - line.start)), s.font)
                           .cx;
            renderer.DrawCaret(dc, RECT{x, top, x + 1, top + height});
        }
        top += height;
    }
}

/// Tells the parent about a change of the text: EN_UPDATE before it shows, EN_CHANGE after.
void TextChanged(HWND hwnd, EditState& s) {
    // The default handler stores the text as the window's own; sending WM_SETTEXT instead would
    // reach SetText, which resets caret, scroll and undo.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void SelectionChanged(HWND hwnd, EditState& s) {
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

/// Replaces the selection with the text, cut to what the limit still allows; false when nothing
/// could be inserted of a text that was not empty (the parent then hears EN_MAXTEXT).
bool ReplaceSelection(HWND hwnd, EditState& s, std::string insert, bool keepUndo) {
    const int start = SelectionStart(s), end = SelectionEnd(s);
    // Room is the limit minus what stays after removing the selection: limit 10, text 8, selection
    // 2 give room 4, so "abcdef" is cut to "abcd" and the parent hears EN_MAXTEXT. A limit lowered
    // below the text length gives negative room, taken as 0.
    const long room =
        static_cast<long>(s.limit) - (static_cast<long>(s.text.size()) - (end - start));
    if (static_cast<long>(insert.size()) > std::max(room, 0L)) {
        insert.resize(static_cast<size_t>(std::max(room, 0L)));
        NotifyParent(hwnd, EN_MAXTEXT);
        // With a selection, a cut to nothing still deletes the selection; with none nothing
        // changes.
        if (insert.empty() && start == end)
            return false;
    }
    // keepUndo false, as from EM_REPLACESEL with wParam 0, leaves the earlier undo state in place.
    if (keepUndo) {
        s.undoText = s.text;
        s.undoCaret = s.caret;
        s.canUndo = true;
    }
    s.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
    // The caret goes behind the inserted text and the selection collapses there.
    s.caret = s.anchor = start + static_cast<int>(insert.size());
    s.modified = true;
    TextChanged(hwnd, s);
    return true;
}

bool IsReadOnly(HWND hwnd) {
    return (StyleOf(hwnd) & ES_READONLY) != 0;
}

/// Deletes the selection, or the character before (backwards) or after the caret.
void DeleteCharacter(HWND hwnd, EditState& s, bool backwards) {
    if (IsReadOnly(hwnd))
        return;
    // Without a selection the anchor moves one position so that ReplaceSelection removes that
    // character; at either end of the text nothing moves and nothing is deleted.
    if (s.anchor == s.caret) {
        s.anchor = backwards ? PreviousPosition(s.text, s.caret) : NextPosition(s.text, s.caret);
        if (s.anchor == s.caret)
            return;
    }
    ReplaceSelection(hwnd, s, std::string(), true);
}

LRESULT OnChar(HWND hwnd, EditState& s, WPARAM wParam) {
    // Only the low byte of the character is used.
    const char typed = static_cast<char>(wParam & 0xFF);
    const bool multiLine = IsMultiLine(hwnd);
    switch (typed) {
    case '\b':
        DeleteCharacter(hwnd, s, true);
        return 0;
    case 0x01: // Ctrl+A
        s.anchor = 0;
        s.caret = static_cast<int>(s.text.size());
        SelectionChanged(hwnd, s);
        return 0;
    case '\r':
        // Enter and Tab insert only in writable multi-line fields; elsewhere they are swallowed.
        if (multiLine && !IsReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\r\n", true);
        return 0;
    case '\t':
        if (multiLine && !IsReadOnly(hwnd))
            ReplaceSelection(hwnd, s, "\t", true);
        return 0;
    default:
        break;
    }
    // Other control characters and DEL are dropped, as is every printable character in a read-only
    // field; Ctrl+A above still selects there.
    if (static_cast<unsigned char>(typed) < 0x20 || typed == 0x7F || IsReadOnly(hwnd))
        return 0;
    const char accepted = FilterTypedCharacter(typed, StyleOf(hwnd));
    // A filtered result of 0 rejects the character.
    if (accepted != 0)
        ReplaceSelection(hwnd, s, std::string(1, accepted), true);
    return 0;
}

/// The caret position an arrow, Home or End key leads to.
int CaretTarget(HWND hwnd, const EditState& s, WPARAM key, bool control) {
    // Uses the real text; it has the same positions as the masked text.
    const auto lines = SplitLines(s.text, IsMultiLine(hwnd));
    const int line = LineOfPosition(lines, s.caret);
    const EditLine& current = lines[static_cast<size_t>(line)];
    const auto column = s.caret - current.start;
    switch (key) {
    case VK_LEFT:
        return control ? PreviousWord(s.text, s.caret) : PreviousPosition(s.text, s.caret);
    case VK_RIGHT:
        return control ? NextWord(s.text, s.caret) : NextPosition(s.text, s.caret);
    case VK_HOME:
        return control ? 0 : current.start;
    case VK_END:
        return control ? static_cast<int>(s.text.size()) : current.start + current.length;
    case VK_UP:
    case VK_DOWN: {
        // In a field of one line, Up and Down move like Left and Right.
        if (lines.size() == 1)
            return key == VK_UP ? PreviousPosition(s.text, s.caret) : NextPosition(s.text, s.caret);
        const int target =
            std::clamp(line + (key == VK_UP ? -1 : 1), 0, static_cast<int>(lines.size()) - 1);
        const EditLine& next = lines[static_cast<size_t>(target)];
        // The column is kept where the target line is long enough, else the caret goes to its end,
        // e.g. column 7 onto a line of 3 gives its end; Up on the first line and Down on the last
        // keep the column on the same line.
        return next.start + std::min(column, next.length);
    }
    default:
        return s.caret;
    }
}

bool ForwardsToCombo(HWND hwnd, WPARAM key) {
    // 16 bytes hold "ComboBox" and its terminator; longer class names are cut and cannot match.
    char parentClass[16] = {};
    HWND parent = GetParent(hwnd);
    if (parent == nullptr || GetClassNameA(parent, parentClass, sizeof parentClass) == 0 ||
        std::strcmp(parentClass, "ComboBox") != 0)
        return false;
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_F4 ||
           key == VK_RETURN || key == VK_ESCAPE;
}

LRESULT OnKeyDown(HWND hwnd, EditState& s, WPARAM key, LPARAM lParam) {
    // The edit part of a combo box leaves the keys of the list to the combo box.
    if (ForwardsToCombo(hwnd, key))
        return SendMessageA(GetParent(hwnd), WM_KEYDOWN, key, lParam);
    if (key == VK_DELETE) {
        DeleteCharacter(hwnd, s, false);
        return 0;
    }
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN && key != VK_HOME &&
        key != VK_END)
        return 0;
    // GetKeyState is negative while the key is down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (!shift && s.anchor != s.caret && (key == VK_LEFT || key == VK_RIGHT) && !control) {
        // An arrow collapses a selection to its side.
        s.caret = key == VK_LEFT ? SelectionStart(s) : SelectionEnd(s);
    } else {
        // Otherwise the caret moves from its own position; with Shift the anchor stays, growing or
        // shrinking the selection.
        s.caret = CaretTarget(hwnd, s, key, control);
    }
    if (!shift)
        s.anchor = s.caret;
    SelectionChanged(hwnd, s);
    return 0;
}

/// EM_SETSEL: a start of -1 removes the selection; an end of -1 (or past the text) means the
/// end of the text.
void SetSelection(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam) {
    const int size = static_cast<int>(s.text.size());
    // The cast through long long turns a wParam of (WPARAM)-1 into -1. Other negative starts put
    // the anchor at the end; EM_SETSEL with 0 and -1 selects all.
    const auto start = static_cast<int>(static_cast<long long>(wParam));
    const auto end = static_cast<int>(static_cast<long long>(lParam));
    if (start == -1) {
        // Keeps the caret where it is and drops the selection.
        s.anchor = s.caret;
    } else {
        s.anchor = start < 0 ? size : std::min(start, size);
        s.caret = end < 0 ? size : std::min(end, size);
    }
    SelectionChanged(hwnd, s);
}

LRESULT GetSelection(const EditState& s, WPARAM wParam, LPARAM lParam) {
    const DWORD start = static_cast<DWORD>(SelectionStart(s));
    const DWORD end = static_cast<DWORD>(SelectionEnd(s));
    if (wParam != 0)
        *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam != 0)
        *reinterpret_cast<DWORD*>(lParam) = end;
    // Both bounds are packed into 16-bit halves; past 0xFFFF the result is -1 and only the
    // pointers carry the values.
    return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
}

LRESULT SetText(HWND hwnd, EditState& s, LPCSTR text) {
    // A null text empties the field; scroll, modified flag and undo are all reset.
    s.text = text != nullptr ? text : "";
    s.anchor = s.caret = 0;
    s.scrollX = s.firstLine = 0;
    s.modified = false;
    s.canUndo = false;
    TextChanged(hwnd, s);
    return TRUE;
}

LRESULT CopyText(const EditState& s, WPARAM size, LPARAM buffer) {
    // size counts the terminator, so a size of 1 copies nothing; the result excludes the
    // terminator.
    if (size == 0 || buffer == 0)
        return 0;
    const size_t count = std::min(s.text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), s.text.data(), count);
    reinterpret_cast<char*>(buffer)[count] = '\0';
    return static_cast<LRESULT>(count);
}

/// EM_GETLINE: the line's text without a terminating zero into a buffer whose first word gives
/// its size.
LRESULT CopyLine(HWND hwnd, const EditState& s, WPARAM index, LPARAM buffer) {
    const auto lines = SplitLines(s.text, IsMultiLine(hwnd));
    // Single-line fields ignore the index and copy their one line.
    if (buffer == 0 || (IsMultiLine(hwnd) && index >= lines.size()))
        return 0;
    const EditLine& line = lines[IsMultiLine(hwnd) ? index : 0];
    WORD size = 0;
    // memcpy reads the size word from a buffer that may be unaligned; the copied text then
    // overwrites it.
    std::memcpy(&size, reinterpret_cast<void*>(buffer), sizeof size);
    const size_t count = std::min<size_t>(static_cast<size_t>(line.length), size);
    std::memcpy(reinterpret_cast<char*>(buffer), s.text.data() + line.start, count);
    return static_cast<LRESULT>(count);
}

/// The line messages: a line or position of -1 means the caret's.
LRESULT LineMessage(HWND hwnd, const EditState& s, UINT message, WPARAM wParam) {
    const auto lines = SplitLines(s.text, IsMultiLine(hwnd));
    const int caretLine = LineOfPosition(lines, s.caret);
    const auto value = static_cast<int>(static_cast<long long>(wParam));
    switch (message) {
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lines.size());
    case EM_LINEINDEX: {
        const int line = value == -1 ? caretLine : value;
        // A line index outside the text gives -1.
        return line >= 0 && line < static_cast<int>(lines.size())
                   ? lines[static_cast<size_t>(line)].start
                   : -1;
    }
    case EM_LINEFROMCHAR:
        return value == -1 ? caretLine : LineOfPosition(lines, value);
    case EM_LINELENGTH:
        // Here wParam is a character position, and the length is that of the line holding it.
        return lines[static_cast<size_t>(value == -1 ? caretLine : LineOfPosition(lines, value))]
            .length;
    default:
        return 0;
    }
}

void Undo(HWND hwnd, EditState& s) {
    if (!s.canUndo)
        return;
    // Swapping lets a second undo restore the edit; canUndo stays set.
    std::swap(s.text, s.undoText);
    std::swap(s.caret, s.undoCaret);
    // The restored caret is clamped to the restored text and the selection collapses there.
    s.anchor = s.caret = std::min(s.caret, static_cast<int>(s.text.size()));
    s.modified = true;
    TextChanged(hwnd, s);
}

LRESULT DialogCode(HWND hwnd, LPARAM lParam) {
    // Every field wants characters and arrows and takes the selection on focus.
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!IsMultiLine(hwnd))
        return code;
    // A multi-line field takes every key but Escape, Tab and (unless it wants it) Enter, which
    // leave it to the dialog.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_TAB ||
         (msg->wParam == VK_RETURN && (StyleOf(hwnd) & ES_WANTRETURN) == 0)))
        return code;
    return code | DLGC_WANTALLKEYS;
}

void OnMouse(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    // Signed shorts give points left of or above the field negative coordinates.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        s.caret = PositionFromPoint(hwnd, s, point);
        // Shift+click keeps the anchor and selects from it to the click.
        if ((wParam & MK_SHIFT) == 0)
            s.anchor = s.caret;
        s.selecting = true;
        break;
    case WM_MOUSEMOVE:
        // Dragging selects only while a press in the field started it and the button is still
        // down.
        if (!s.selecting || (wParam & MK_LBUTTON) == 0)
            return;
        s.caret = PositionFromPoint(hwnd, s, point);
        break;
    case WM_LBUTTONUP:
        s.selecting = false;
        return;
    case WM_LBUTTONDBLCLK: {
        // A double click selects the word under the point.
        const auto [start, end] = WordAt(s.text, PositionFromPoint(hwnd, s, point));
        s.anchor = start;
        s.caret = end;
        break;
    }
    default:
        return;
    }
    SelectionChanged(hwnd, s);
}

LRESULT SetPasswordChar(HWND hwnd, EditState& s, WPARAM ch) {
    const LONG style = StyleOf(hwnd);
    // A character of 0 removes the password style but keeps the old character; EM_GETPASSWORDCHAR
    // then answers 0.
    if (ch != 0)
        s.passwordChar = static_cast<char>(ch);
    SetWindowLongA(hwnd, GWL_STYLE, ch != 0 ? style | ES_PASSWORD : style & ~ES_PASSWORD);
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT EditMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_GETSEL:
        return GetSelection(s, wParam, lParam);
    case EM_SETSEL:
        SetSelection(hwnd, s, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        ReplaceSelection(hwnd, s, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        // A limit of 0 or above INT_MAX means INT_MAX.
        s.limit = wParam == 0 || wParam > INT_MAX ? INT_MAX : static_cast<int>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return s.limit;
    case EM_SETREADONLY: {
        const LONG style = StyleOf(hwnd);
        SetWindowLongA(hwnd, GWL_STYLE, wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
        return LineMessage(hwnd, s, message, wParam);
    case EM_GETLINE:
        return CopyLine(hwnd, s, wParam, lParam);
    case EM_SETPASSWORDCHAR:
        return SetPasswordChar(hwnd, s, wParam);
    case EM_GETPASSWORDCHAR:
        return (StyleOf(hwnd) & ES_PASSWORD) != 0 ? static_cast<unsigned char>(s.passwordChar) : 0;
    case EM_CANUNDO:
        return s.canUndo ? TRUE : FALSE;
    case EM_UNDO:
        Undo(hwnd, s);
        // TRUE exactly when there was something to undo, since Undo leaves canUndo set.
        return s.canUndo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s.canUndo = false;
        return 0;
    case EM_SCROLLCARET:
        SelectionChanged(hwnd, s);
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        return IsMultiLine(hwnd) ? s.firstLine : 0;
    case EM_GETRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = TextArea(hwnd);
        return 0;
    default:
        return 0;
    }
}

LRESULT WindowMessage(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        // The default handler runs first; then the creation text, unless it is a resource number,
        // becomes the field's text.
        const LRESULT created = DefWindowProcA(hwnd, message, wParam, lParam);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            s.text = create->lpszName;
        return created;
    }
    case WM_PAINT:
        return PaintControl(hwnd,
                            [hwnd, &s](HDC dc, const RECT& client) { Paint(hwnd, s, dc, client); });
    case WM_SETTEXT:
        return SetText(hwnd, s, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return CopyText(s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT:
        // The field redraws only when the low word of lParam asks for it.
        s.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        return DialogCode(hwnd, lParam);
    case WM_CHAR:
        return OnChar(hwnd, s, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A change of focus ends any mouse selection in progress.
        s.selecting = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        OnMouse(hwnd, s, message, wParam, lParam);
        return 0;
    default:
        // Only messages from EM_GETSEL to EM_GETLIMITTEXT reach EditMessage; everything else goes
        // to the default handler.
        return message >= EM_GETSEL && message <= EM_GETLIMITTEXT
                   ? EditMessage(hwnd, s, message, wParam, lParam)
                   : DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK EditControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is dropped at the last message before the default handling.
    if (message == WM_NCDESTROY) {
        States().Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Holding the shared pointer for the whole call keeps the state alive even if a nested message
    // forgets the window meanwhile.
    const std::shared_ptr<EditState> state = States().Of(hwnd);
    return WindowMessage(hwnd, *state, message, wParam, lParam);
}

} // namespace krd::ui
