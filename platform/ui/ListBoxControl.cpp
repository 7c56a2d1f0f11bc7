// ListBoxControl.cpp: the station's "ListBox" control: a list of strings with item data, sorted
// or not, one selected item, keyboard and mouse selection and the LBN_ notifications.
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/MouseInput.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "LookCanvas.h"
#include "WindowClass.h"

#include <algorithm>

namespace krd::ui {
namespace {

// Per-window state, held in States() by window handle. selection is -1 when no item is selected.
// caret keeps its item when the selection is cleared. itemHeight 0 means not yet measured.
struct ListBoxState {
    std::vector<ListItem> items;
    int selection = -1;
    int caret = 0; ///< the item with the focus rectangle
    int top = 0;   ///< the first item shown
    int itemHeight = 0;
    HFONT font = nullptr;
};

// One table for every list box in the process. ListBoxControlProc takes each window's state from
// it and drops it at WM_NCDESTROY.
ControlStates<ListBoxState>& States() {
    static ControlStates<ListBoxState> states;
    return states;
}

LONG StyleOf(HWND hwnd) {
    return GetWindowLongA(hwnd, GWL_STYLE);
}

int Count(const ListBoxState& s) {
    return static_cast<int>(s.items.size());
}

// Takes WPARAM unsigned, so an index of -1 wraps to a huge value and fails the check.
bool Valid(const ListBoxState& s, WPARAM index) {
    return index < s.items.size();
}

// Measures once and caches the result until WM_SETFONT resets it to 0. For example, "Ag" 13 pixels
// tall in the list's font gives a row height of 15. The floor of 1 keeps the divisions in
// VisibleItems and IndexAt from dividing by zero.
int ItemHeight(HWND hwnd, ListBoxState& s) {
    if (s.itemHeight <= 0) {
        HDC dc = GetDC(hwnd);
        s.itemHeight = MeasureLookText(dc, "Ag", s.font).cy + 2;
        ReleaseDC(hwnd, dc);
    }
    return std::max(1, s.itemHeight);
}

// Counts only whole rows. For example, a 100-pixel client with 15-pixel rows gives 6; a client
// shorter than one row still counts 1.
int VisibleItems(HWND hwnd, ListBoxState& s) {
    return std::max<int>(1, ClientOf(hwnd).bottom / ItemHeight(hwnd, s));
}

// Moves top just far enough to show the index. For example, with top 0 and 6 visible rows, index 8
// sets top to 3, making it the last row shown. An index of -1 leaves the view alone.
void ScrollIntoView(HWND hwnd, ListBoxState& s, int index) {
    if (index < 0)
        return;
    const int visible = VisibleItems(hwnd, s);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + visible)
        s.top = index - visible + 1;
}

// Sets the selection without telling the parent; SelectByUser and the mouse and keyboard paths add
// the notification.
void Select(HWND hwnd, ListBoxState& s, int index) {
    s.selection = index;
    if (index >= 0)
        s.caret = index;
    ScrollIntoView(hwnd, s, index);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, int code) {
    if ((StyleOf(hwnd) & LBS_NOTIFY) != 0)
        NotifyParent(hwnd, code);
}

/// A selection the user made: the parent hears LBN_SELCHANGE when it changed.
void SelectByUser(HWND hwnd, ListBoxState& s, int index) {
    if (Count(s) == 0 || (StyleOf(hwnd) & LBS_NOSEL) != 0)
        return;
    // Out-of-range targets from paging or arrow keys land on the first or last item rather than
    // being rejected.
    index = std::clamp(index, 0, Count(s) - 1);
    const bool changed = index != s.selection;
    Select(hwnd, s, index);
    if (changed)
        Notify(hwnd, LBN_SELCHANGE);
}

void Paint(HWND hwnd, ListBoxState& s, HDC dc, const RECT& client) {
    const LookRenderer renderer = CurrentRenderer();
    const unsigned window = WindowState(hwnd);
    renderer.DrawField(dc, client, window & kPartDisabled);
    const int height = ItemHeight(hwnd, s);
    // Draws from the top item down until the items run out or the next row would start below the
    // client area.
    for (int i = s.top, y = 0; i < Count(s) && y < client.bottom; ++i, y += height) {
        unsigned state = window & kPartDisabled;
        if (i == s.selection)
            state |= kPartSelected;
        // The focus rectangle appears only on the caret item, and only while the list has the
        // keyboard focus.
        if (i == s.caret && (window & kPartFocused) != 0)
            state |= kPartFocused;
        renderer.DrawListItem(dc, RECT{0, y, client.right, y + height},
                              s.items[static_cast<size_t>(i)].text, state, s.font);
    }
}

int IndexAt(HWND hwnd, ListBoxState& s, LPARAM point) {
    // The y coordinate is sign-extended through short, as mouse coordinates in lParam can be
    // negative.
    const int y = static_cast<short>(HIWORD(point));
    return s.top + y / ItemHeight(hwnd, s);
}

LRESULT OnKeyDown(HWND hwnd, ListBoxState& s, WPARAM key) {
    // With no selection, Up and Down first select the caret item itself rather than moving off it.
    const int current = s.selection >= 0 ? s.selection : s.caret;
    const int page = VisibleItems(hwnd, s);
    switch (key) {
    case VK_UP:
        SelectByUser(hwnd, s, s.selection < 0 ? current : current - 1);
        break;
    case VK_DOWN:
        SelectByUser(hwnd, s, s.selection < 0 ? current : current + 1);
        break;
    case VK_PRIOR:
        // Paging keeps the current item on the page. For example, current 10 with 6 visible rows
        // goes to 5 on Page Up and 15 on Page Down; SelectByUser clamps results past either end.
        SelectByUser(hwnd, s, current - page + 1);
        break;
    case VK_NEXT:
        SelectByUser(hwnd, s, current + page - 1);
        break;
    case VK_HOME:
        SelectByUser(hwnd, s, 0);
        break;
    case VK_END:
        SelectByUser(hwnd, s, Count(s) - 1);
        break;
    default:
        break;
    }
    return 0;
}

/// A typed character selects the next item that starts with it.
LRESULT OnChar(HWND hwnd, ListBoxState& s, WPARAM ch) {
    const char typed[2] = {static_cast<char>(ch & 0xFF), '\0'};
    // Bytes below 0x20, such as Tab, Enter and Backspace, arrive as characters too and select
    // nothing.
    if (static_cast<unsigned char>(typed[0]) < 0x20)
        return 0;
    const int found = FindItem(s.items, s.selection, typed, false);
    if (found >= 0)
        SelectByUser(hwnd, s, found);
    return 0;
}

LRESULT OnMouse(HWND hwnd, ListBoxState& s, UINT message, LPARAM lParam) {
    // Focus is taken before hit-testing, so a click below the last item still focuses the list.
    SetFocus(hwnd);
    const int index = IndexAt(hwnd, s, lParam);
    if (index < 0 || index >= Count(s))
        return 0;
    SelectByUser(hwnd, s, index);
    // A double-click first goes through SelectByUser, so the parent hears LBN_SELCHANGE (if it
    // changed) before LBN_DBLCLK.
    if (message == WM_LBUTTONDBLCLK)
        Notify(hwnd, LBN_DBLCLK);
    return 0;
}

LRESULT Insert(HWND hwnd, ListBoxState& s, int index, LPARAM text) {
    const std::string item = text != 0 ? reinterpret_cast<LPCSTR>(text) : "";
    // -1 means append. A position past the end fails rather than clamping.
    if (index == -1)
        index = Count(s);
    if (index < 0 || index > Count(s))
        return LB_ERR;
    s.items.insert(s.items.begin() + index, ListItem{item, 0});
    // Shifts the selection so it still names the same item. For example, selection 2 with an
    // insert at 2 becomes 3.
    if (s.selection >= index)
        ++s.selection;
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT Delete(HWND hwnd, ListBoxState& s, WPARAM index) {
    if (!Valid(s, index))
        return LB_ERR;
    const int removed = static_cast<int>(index);
    // The selection follows its item. For example, deleting 1 with selection 3 leaves selection 2.
    // Deleting the selected item leaves nothing selected; caret and top are pulled back into the
    // shorter list.
    s.items.erase(s.items.begin() + removed);
    if (s.selection == removed)
        s.selection = -1;
    else if (s.selection > removed)
        --s.selection;
    s.caret = std::clamp(s.caret, 0, std::max(Count(s) - 1, 0));
    s.top = std::clamp(s.top, 0, std::max(Count(s) - 1, 0));
    InvalidateRect(hwnd, nullptr, TRUE);
    // Returns the number of items left.
    return Count(s);
}

LRESULT SetCurrentSelection(HWND hwnd, ListBoxState& s, WPARAM index) {
    // WPARAM -1 becomes int -1 here and clears the selection. This case still returns LB_ERR, as
    // the Win32 list box does.
    if (static_cast<int>(index) == -1) {
        Select(hwnd, s, -1);
        return LB_ERR;
    }
    if (!Valid(s, index))
        return LB_ERR;
    Select(hwnd, s, static_cast<int>(index));
    return static_cast<LRESULT>(index);
}

LRESULT ItemRect(HWND hwnd, ListBoxState& s, WPARAM index, LPARAM rect) {
    if (!Valid(s, index) || rect == 0)
        return LB_ERR;
    const int height = ItemHeight(hwnd, s);
    // Relative to the first shown item. For example, index 5 with top 3 and 15-pixel rows spans y
    // 30 to 45; items above top get negative coordinates.
    const int top = (static_cast<int>(index) - s.top) * height;
    *reinterpret_cast<RECT*>(rect) = RECT{0, top, ClientOf(hwnd).right, top + height};
    return LB_OKAY;
}

/// LB_ITEMFROMPOINT: the nearest item in the low word, 1 in the high word when the point is
/// below the last item.
LRESULT ItemFromPoint(HWND hwnd, ListBoxState& s, LPARAM point) {
    const int index = IndexAt(hwnd, s, point);
    // An empty list answers item 0 flagged as outside.
    if (Count(s) == 0)
        return MAKELRESULT(0, 1);
    const bool outside = index >= Count(s) || index < 0;
    return MAKELRESULT(std::clamp(index, 0, Count(s) - 1), outside ? 1 : 0);
}

LRESULT ItemMessage(HWND hwnd, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING: {
        const std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Only LB_ADDSTRING honours LBS_SORT; LB_INSERTSTRING places the item exactly where asked.
        const int at = (StyleOf(hwnd) & LBS_SORT) != 0 ? SortedPosition(s.items, text) : Count(s);
        return Insert(hwnd, s, at, lParam);
    }
    case LB_INSERTSTRING:
        // Through long long then int, a WPARAM of -1 arrives as -1 and Insert appends.
        return Insert(hwnd, s, static_cast<int>(static_cast<long long>(wParam)), lParam);
    case LB_DELETESTRING:
        return Delete(hwnd, s, wParam);
    case LB_RESETCONTENT:
        // Empties the list and resets selection, caret and top. It keeps the measured row height
        // and the font, and sends no notification.
        s = ListBoxState{{}, -1, 0, 0, s.itemHeight, s.font};
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
    case LB_GETCOUNT:
        return Count(s);
    case LB_GETTEXT:
        return CopyItemText(s.items, wParam, lParam);
    case LB_GETTEXTLEN:
        // The length in bytes, without the terminating null.
        return Valid(s, wParam) ? static_cast<LRESULT>(s.items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return Valid(s, wParam) ? s.items[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(s, wParam))
            return LB_ERR;
        s.items[wParam].data = lParam;
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return FindItem(s.items, static_cast<int>(static_cast<long long>(wParam)),
                        reinterpret_cast<LPCSTR>(lParam), message == LB_FINDSTRINGEXACT);
    default:
        return LB_ERR;
    }
}

LRESULT SelectionMessage(HWND hwnd, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_SETCURSEL:
        return SetCurrentSelection(hwnd, s, wParam);
    case LB_GETCURSEL:
        return s.selection;
    case LB_GETSEL:
        return Valid(s, wParam) ? (static_cast<int>(wParam) == s.selection ? 1 : 0) : LB_ERR;
    case LB_SELECTSTRING: {
        const int found = FindItem(s.items, static_cast<int>(static_cast<long long>(wParam)),
                                   reinterpret_cast<LPCSTR>(lParam), false);
        // Uses Select, so a programmatic selection by prefix sends no LBN_SELCHANGE.
        if (found >= 0)
            Select(hwnd, s, found);
        return found;
    }
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX:
        // Top may be any existing item, or 0 in an empty list.
        if (!Valid(s, wParam) && !(wParam == 0 && s.items.empty()))
            return LB_ERR;
        s.top = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return s.caret;
    case LB_SETCARETINDEX:
        if (!Valid(s, wParam))
            return LB_ERR;
        s.caret = static_cast<int>(wParam);
        ScrollIntoView(hwnd, s, s.caret);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return ItemHeight(hwnd, s);
    case LB_SETITEMHEIGHT:
        // Accepts heights 1 to 255. The height set here lasts until the next WM_SETFONT clears it
        // for remeasuring.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        s.itemHeight = LOWORD(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
    case LB_GETITEMRECT:
        return ItemRect(hwnd, s, wParam, lParam);
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(hwnd, s, lParam);
    default:
        // Several items at once are for lists that select several; this one selects one.
        return LB_ERR;
    }
}

/// A turn of the wheel scrolls three rows a notch, as far as there are rows to show.
LRESULT OnWheel(HWND hwnd, ListBoxState& s, WPARAM wParam) {
    constexpr int kRowsPerNotch = 3;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int height = std::max(1, static_cast<int>(ItemHeight(hwnd, s)));
    const int visible = std::max(1, static_cast<int>(client.bottom - client.top) / height);
    const int count = static_cast<int>(s.items.size());
    // Wheel deltas are positive away from the user, so negating makes a forward turn scroll up.
    // For example, -240 gives 2 notches and moves top down 6 rows. A delta under one WHEEL_DELTA
    // truncates to no movement.
    const int notches = -static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
    // The upper bound keeps the last page full. For example, 20 items with 6 visible stop at top
    // 14.
    const int top = std::clamp(s.top + notches * kRowsPerNotch, 0, std::max(0, count - visible));
    if (top != s.top) {
        s.top = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

void FocusChanged(HWND hwnd, bool gained) {
    // Repaints because only the focused list draws the caret's focus rectangle.
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT WindowMessage(HWND hwnd, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return PaintControl(hwnd,
                            [hwnd, &s](HDC dc, const RECT& client) { Paint(hwnd, s, dc, client); });
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        s.itemHeight = 0;
        // The low word of lParam is the redraw flag; without it the new font shows at the next
        // repaint.
        if (LOWORD(lParam) != 0)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        // Tells the dialog manager to pass arrow keys and characters to the list instead of using
        // them for navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam);
    case WM_CHAR:
        return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return OnMouse(hwnd, s, message, lParam);
    case WM_MOUSEWHEEL:
        return OnWheel(hwnd, s, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FocusChanged(hwnd, message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        break;
    }
    // The item messages are routed by name first. Every other message in the LB_ numeric range
    // then goes to SelectionMessage, which answers those it does not handle with LB_ERR.
    if (message == LB_ADDSTRING || message == LB_INSERTSTRING || message == LB_DELETESTRING ||
        message == LB_RESETCONTENT || message == LB_GETCOUNT || message == LB_GETTEXT ||
        message == LB_GETTEXTLEN || message == LB_GETITEMDATA || message == LB_SETITEMDATA ||
        message == LB_FINDSTRING || message == LB_FINDSTRINGEXACT)
        return ItemMessage(hwnd, s, message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
        return SelectionMessage(hwnd, s, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ListBoxControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        States().Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Holding its own shared_ptr keeps this window's state alive for the whole call.
    const std::shared_ptr<ListBoxState> state = States().Of(hwnd);
    return WindowMessage(hwnd, *state, message, wParam, lParam);
}

} // namespace krd::ui
