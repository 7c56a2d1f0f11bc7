// ComboBoxControl.cpp: the station's "ComboBox" control: a drop-down list (CBS_DROPDOWNLIST) or
// an edit field with a list (CBS_DROPDOWN), the list it drops down, and the CBN_ notifications.
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "LookCanvas.h"
#include "WindowClass.h"

#include <algorithm>

namespace krd::ui {
namespace {

constexpr int kEditId = 1001; // the id the edit part of a combo box always has
// This is the row cap when the created height leaves no room for the list. It is also the page
// step: PageUp and PageDown move by 7 items.
constexpr int kMaxDroppedItems = 8;

// The state of one box is found through States() by the box's window. The dropped-down list
// reaches it through the box handle stored in its user data.
struct ComboState {
    std::vector<ListItem> items;
    int selection = -1;
    HWND edit = nullptr; ///< the edit part of a CBS_DROPDOWN box
    HWND list = nullptr; ///< the dropped-down list while it is shown
    int tracked = -1;    ///< the item highlighted in the dropped-down list
    int listTop = 0;     ///< the first item the dropped-down list shows
    int itemHeight = 0;
    int droppedHeight = 0; ///< the height the box was created with: room for its list
    HFONT font = nullptr;
    bool settingEdit = false; ///< the box itself is changing the edit part's text
};

ControlStates<ComboState>& States() {
    static ControlStates<ComboState> states;
    return states;
}

int Count(const ComboState& s) {
    return static_cast<int>(s.items.size());
}

// WPARAM is unsigned, so -1 and every other negative index wrap to huge values and fail this test.
bool Valid(const ComboState& s, WPARAM index) {
    return index < s.items.size();
}

// The two low style bits pick the kind. Every value other than CBS_DROPDOWNLIST gets an edit part
// in OnCreate.
bool IsDropDownList(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST;
}

// The height is measured lazily from "Ag" in the current font plus 2 pixels, and cached until
// WM_SETFONT resets it or CB_SETITEMHEIGHT sets it. It is at least 1, so the divisions by it
// cannot divide by zero.
int ItemHeight(HWND hwnd, ComboState& s) {
    if (s.itemHeight <= 0) {
        HDC dc = GetDC(hwnd);
        s.itemHeight = MeasureLookText(dc, "Ag", s.font).cy + 2;
        ReleaseDC(hwnd, dc);
    }
    return std::max(1, s.itemHeight);
}

std::string SelectedText(const ComboState& s) {
    return Valid(s, static_cast<WPARAM>(s.selection))
               ? s.items[static_cast<size_t>(s.selection)].text
               : std::string();
}

/// Shows the selected item in the edit part (selected as a whole) or in the box.
void ShowSelection(HWND hwnd, ComboState& s) {
    if (s.edit != nullptr) {
        // The flag keeps the EN_UPDATE and EN_CHANGE raised by this change from being reported as
        // the user's edits in OnEditCommand. EM_SETSEL with 0 and -1 selects the whole text.
        s.settingEdit = true;
        SetWindowTextA(s.edit, SelectedText(s).c_str());
        SendMessageA(s.edit, EM_SETSEL, 0, -1);
        s.settingEdit = false;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (s.list != nullptr)
        InvalidateRect(s.list, nullptr, TRUE);
}

void Select(HWND hwnd, ComboState& s, int index) {
    // The highlight follows the selection, so the next dropped list starts on it. No notification
    // is sent here; callers send their own.
    s.selection = index;
    s.tracked = index;
    ShowSelection(hwnd, s);
}

/// The field rectangle left of the drop-down button, inside the border.
RECT FieldRect(HWND hwnd) {
    const RECT client = ClientOf(hwnd);
    const RECT button = CurrentRenderer().ComboButtonRect(client);
    // Bevelled schemes have a two-pixel border and others one, and the field keeps one more pixel
    // clear inside it.
    const int edge = CurrentRenderer().Scheme().bevelled ? 2 : 1;
    return RECT{client.left + edge + 1, client.top + edge + 1, button.left - 1,
                client.bottom - edge - 1};
}

void PlaceEdit(HWND hwnd, const ComboState& s) {
    if (s.edit == nullptr)
        return;
    const RECT field = FieldRect(hwnd);
    MoveWindow(s.edit, field.left, field.top, field.right - field.left, field.bottom - field.top,
               TRUE);
}

LRESULT OnCreate(HWND hwnd, ComboState& s, const CREATESTRUCTA* create) {
    // The created height is recorded before the box shrinks, because it is what sizes the list
    // later.
    s.droppedHeight = create != nullptr ? create->cy : 0;
    // The box keeps the height of one line; the height it was given is its list's.
    HDC dc = GetDC(hwnd);
    const int closed = MeasureLookText(dc, "Ag", s.font).cy + CurrentRenderer().Scale(8);
    ReleaseDC(hwnd, dc);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // Only the height changes; the position and Z order are kept and activation is not taken.
    SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, closed,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsDropDownList(hwnd)) {
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        const DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL |
                                ((style & CBS_UPPERCASE) != 0 ? ES_UPPERCASE : 0) |
                                ((style & CBS_LOWERCASE) != 0 ? ES_LOWERCASE : 0);
        s.edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, 0, 0, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr,
                                 nullptr);
        // Returning -1 from WM_CREATE makes the creation of the box fail.
        if (s.edit == nullptr)
            return -1;
        PlaceEdit(hwnd, s);
    }
    return 0;
}

/// Where the list drops down: below the box, as many rows as the height the box was created
/// with has room for (at least one).
int DroppedRows(HWND hwnd, ComboState& s) {
    RECT box{};
    GetWindowRect(hwnd, &box);
    // This counts the item rows that fit in the created height beyond the box itself. For example,
    // created 150 high with a 24-pixel box and 18-pixel items gives (150 - 24) / 18 = 7, so the
    // list shows from 1 up to 7 rows. When nothing fits, the cap is 8 rows. An empty list still
    // gets one row.
    const int fit = (s.droppedHeight - (box.bottom - box.top)) / ItemHeight(hwnd, s);
    return std::clamp(Count(s), 1, fit > 0 ? fit : kMaxDroppedItems);
}

RECT DroppedRect(HWND hwnd, ComboState& s) {
    RECT box{};
    GetWindowRect(hwnd, &box);
    // The height is the rows times the item height, plus 2 pixels. The result is in screen
    // coordinates, directly below the box and as wide as it.
    const int height = DroppedRows(hwnd, s) * ItemHeight(hwnd, s) + 2;
    return RECT{box.left, box.bottom, box.right, box.bottom + height};
}

void DropDown(HWND hwnd, ComboState& s) {
    // A second list is never opened, and a disabled box does not drop.
    if (s.list != nullptr || !IsWindowEnabled(hwnd))
        return;
    // CBN_DROPDOWN comes before the list is measured, so items the parent adds then count toward
    // its size.
    NotifyParent(hwnd, CBN_DROPDOWN);
    const RECT rect = DroppedRect(hwnd, s);
    s.tracked = s.selection;
    // The list scrolls so the selection is its last visible row. For example, selection 10 with 7
    // rows gives a top of 4, showing items 4 to 10. A small or missing selection gives a top of 0.
    s.listTop = std::max(0, s.selection - DroppedRows(hwnd, s) + 1);
    s.list =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, "", WS_POPUP | WS_BORDER,
                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        GetAncestor(hwnd, GA_ROOT), nullptr, nullptr, nullptr);
    if (s.list == nullptr)
        return;
    // The box handle stored here is how ComboListControlProc finds the state.
    SetWindowLongPtrA(s.list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hwnd));
    // The list shows without taking the activation from the dialog.
    ShowWindow(s.list, SW_SHOWNA);
    InvalidateRect(hwnd, nullptr, TRUE);
}

/// Closes the dropped-down list; with accept the highlighted item becomes the selection.
void CloseUp(HWND hwnd, ComboState& s, bool accept) {
    if (s.list == nullptr)
        return;
    HWND list = s.list;
    // s.list is cleared before DestroyWindow, so any message during the destruction sees the list
    // as closed and a nested CloseUp returns early.
    s.list = nullptr;
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    // The selection changes only when accepting, with a valid highlighted item that differs from
    // it. The parent hears CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP, then CBN_SELCHANGE
    // last.
    const bool changed = accept && s.tracked >= 0 && s.tracked != s.selection;
    if (changed)
        Select(hwnd, s, s.tracked);
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
    if (changed)
        NotifyParent(hwnd, CBN_SELCHANGE);
}

/// A selection the user made with the keyboard: shown at once, the parent hears CBN_SELCHANGE.
void SelectByUser(HWND hwnd, ComboState& s, int index) {
    if (Count(s) == 0)
        return;
    // The index is clamped into the list. For example, with 5 items and selection 3, PageDown asks
    // for 3 + 7 = 10 and gets 4. An unchanged index sends nothing.
    index = std::clamp(index, 0, Count(s) - 1);
    if (index == s.selection)
        return;
    Select(hwnd, s, index);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

LRESULT OnKeyDown(HWND hwnd, ComboState& s, WPARAM key) {
    const int current = s.selection;
    switch (key) {
    case VK_UP:
        // With no selection, both Up and Down select the first item, since Down asks for -1 + 1.
        SelectByUser(hwnd, s, current < 0 ? 0 : current - 1);
        break;
    case VK_DOWN:
        SelectByUser(hwnd, s, current + 1);
        break;
    case VK_PRIOR:
        SelectByUser(hwnd, s, current - kMaxDroppedItems + 1);
        break;
    case VK_NEXT:
        SelectByUser(hwnd, s, current + kMaxDroppedItems - 1);
        break;
    case VK_HOME:
    case VK_END:
        if (IsDropDownList(hwnd))
            SelectByUser(hwnd, s, key == VK_HOME ? 0 : Count(s) - 1);
        break;
    case VK_F4:
        if (s.list != nullptr)
            CloseUp(hwnd, s, true);
        else
            DropDown(hwnd, s);
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        // Escape closes without accepting. Neither key does anything while the list is closed.
        CloseUp(hwnd, s, key == VK_RETURN);
        break;
    default:
        break;
    }
    return 0;
}

/// A typed character selects the next item that starts with it (in a drop-down list only; the
/// edit part takes the characters of the other kind).
LRESULT OnChar(HWND hwnd, ComboState& s, WPARAM ch) {
    const char typed[2] = {static_cast<char>(ch & 0xFF), '\0'};
    // Only the low byte counts, and control characters below a space are ignored.
    if (!IsDropDownList(hwnd) || static_cast<unsigned char>(typed[0]) < 0x20)
        return 0;
    // This is a prefix search, like CB_FINDSTRING, that starts from the current selection.
    const int found = FindItem(s.items, s.selection, typed, false);
    if (found >= 0)
        SelectByUser(hwnd, s, found);
    return 0;
}

LRESULT OnMouseDown(HWND hwnd, ComboState& s, LPARAM lParam) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const RECT button = CurrentRenderer().ComboButtonRect(ClientOf(hwnd));
    // Only the horizontal position is tested against the drop-down button.
    const bool onButton = point.x >= button.left && point.x < button.right;
    SetFocus(s.edit != nullptr ? s.edit : hwnd);
    // A click while the list is dropped closes it without accepting. In the edit kind, a click on
    // the field only moves the focus.
    if (s.list != nullptr)
        CloseUp(hwnd, s, false);
    else if (IsDropDownList(hwnd) || onButton)
        DropDown(hwnd, s);
    return 0;
}

/// Messages of the edit part: its changes become the box's CBN_EDITUPDATE and CBN_EDITCHANGE,
/// its focus the box's.
LRESULT OnEditCommand(HWND hwnd, ComboState& s, WPARAM wParam) {
    switch (HIWORD(wParam)) {
    case EN_UPDATE:
        if (!s.settingEdit)
            NotifyParent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (!s.settingEdit)
            NotifyParent(hwnd, CBN_EDITCHANGE);
        break;
    case EN_SETFOCUS:
        NotifyParent(hwnd, CBN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        // When the edit part loses the focus, an open list is closed without accepting.
        CloseUp(hwnd, s, false);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        break;
    default:
        break;
    }
    return 0;
}

void Paint(HWND hwnd, ComboState& s, HDC dc, const RECT& client) {
    unsigned state = WindowState(hwnd);
    // The box shows the pressed look while its list is dropped.
    if (s.list != nullptr)
        state |= kPartPressed;
    CurrentRenderer().DrawComboBox(dc, client, SelectedText(s), state, s.edit != nullptr, s.font);
}

LRESULT Insert(ComboState& s, int index, LPARAM text) {
    // An index of -1 appends. An index beyond the count fails. A selection at or after the
    // insertion point moves down one, so it keeps the same item.
    if (index == -1)
        index = Count(s);
    if (index < 0 || index > Count(s))
        return CB_ERR;
    s.items.insert(s.items.begin() + index,
                   ListItem{text != 0 ? reinterpret_cast<LPCSTR>(text) : "", 0});
    if (s.selection >= index)
        ++s.selection;
    if (s.list != nullptr)
        InvalidateRect(s.list, nullptr, TRUE);
    return index;
}

LRESULT Delete(HWND hwnd, ComboState& s, WPARAM index) {
    if (!Valid(s, index))
        return CB_ERR;
    const int removed = static_cast<int>(index);
    s.items.erase(s.items.begin() + removed);
    // Deleting the selected item clears the selection, and later selections shift down by one. The
    // result is the number of items left.
    if (s.selection == removed)
        s.selection = -1;
    else if (s.selection > removed)
        --s.selection;
    s.tracked = s.selection;
    InvalidateRect(hwnd, nullptr, TRUE);
    return Count(s);
}

/// CB_SETCURSEL: -1 or an index outside the list clears the selection and answers CB_ERR.
LRESULT SetCurrentSelection(HWND hwnd, ComboState& s, WPARAM index) {
    if (!Valid(s, index)) {
        Select(hwnd, s, -1);
        return CB_ERR;
    }
    Select(hwnd, s, static_cast<int>(index));
    return static_cast<LRESULT>(index);
}

LRESULT ListMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING: {
        const std::string text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        const bool sorted = (GetWindowLongA(hwnd, GWL_STYLE) & CBS_SORT) != 0;
        return Insert(s, sorted ? SortedPosition(s.items, text) : Count(s), lParam);
    }
    case CB_INSERTSTRING:
        // Going through long long makes a WPARAM of all ones arrive as -1, which appends.
        return Insert(s, static_cast<int>(static_cast<long long>(wParam)), lParam);
    case CB_DELETESTRING:
        return Delete(hwnd, s, wParam);
    case CB_RESETCONTENT:
        s.items.clear();
        // The items and the selection are cleared without any CBN_SELCHANGE.
        Select(hwnd, s, -1);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Count(s);
    case CB_GETLBTEXT:
        return CopyItemText(s.items, wParam, lParam);
    case CB_GETLBTEXTLEN:
        // The length excludes the terminating NUL.
        return Valid(s, wParam) ? static_cast<LRESULT>(s.items[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return Valid(s, wParam) ? s.items[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!Valid(s, wParam))
            return CB_ERR;
        s.items[wParam].data = lParam;
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindItem(s.items, static_cast<int>(static_cast<long long>(wParam)),
                        reinterpret_cast<LPCSTR>(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = FindItem(s.items, static_cast<int>(static_cast<long long>(wParam)),
                                   reinterpret_cast<LPCSTR>(lParam), false);
        // The item is selected without CBN_SELCHANGE. The result is FindItem's answer, found or
        // not.
        if (found >= 0)
            Select(hwnd, s, found);
        return found;
    }
    case CB_SETCURSEL:
        return SetCurrentSelection(hwnd, s, wParam);
    case CB_GETCURSEL:
        return s.selection;
    default:
        return CB_ERR;
    }
}

LRESULT BoxMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_SHOWDROPDOWN:
        if (wParam != 0)
            DropDown(hwnd, s);
        else
            CloseUp(hwnd, s, false);
        // This answers TRUE whether the list opened, closed or stayed as it was.
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.list != nullptr ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam == 0)
            return CB_ERR;
        *reinterpret_cast<RECT*>(lParam) = DroppedRect(hwnd, s);
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        return ItemHeight(hwnd, s);
    case CB_SETITEMHEIGHT:
        // Only the low word counts, and it must be between 1 and 255.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return CB_ERR;
        s.itemHeight = LOWORD(lParam);
        return CB_OKAY;
    case CB_LIMITTEXT:
        // The text limit exists only in the edit kind; a drop-down list answers CB_ERR.
        return s.edit != nullptr ? (SendMessageA(s.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_GETEDITSEL:
        return s.edit != nullptr ? SendMessageA(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (s.edit == nullptr)
            return CB_ERR;
        // Both words are sign-extended, so a -1 in either reaches the edit part as -1.
        SendMessageA(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<short>(HIWORD(lParam)));
        return TRUE;
    default:
        return ListMessage(hwnd, s, message, wParam, lParam);
    }
}

/// WM_SETTEXT: the edit part takes any text; a drop-down list selects the item of that text.
LRESULT SetText(HWND hwnd, ComboState& s, LPCSTR text) {
    // The edit kind takes any text with settingEdit set, so no CBN_EDIT notifications follow and
    // the selection is left as it is.
    if (s.edit != nullptr) {
        s.settingEdit = true;
        SetWindowTextA(s.edit, text);
        s.settingEdit = false;
        return TRUE;
    }
    // The list kind needs an exact match, searched from -1. Without one the result is CB_ERR and
    // the selection is unchanged.
    const int found = FindItem(s.items, -1, text != nullptr ? text : "", true);
    if (found < 0)
        return CB_ERR;
    Select(hwnd, s, found);
    return TRUE;
}

LRESULT TextMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT)
        return SetText(hwnd, s, reinterpret_cast<LPCSTR>(lParam));
    // In the edit kind, the text messages go straight to the edit part.
    if (s.edit != nullptr)
        return SendMessageA(s.edit, message, wParam, lParam);
    const std::string text = SelectedText(s);
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    if (wParam == 0 || lParam == 0)
        return 0;
    // At most wParam - 1 characters are copied, then a NUL. For example, a 4-byte buffer and
    // "Orange" give "Ora" and a result of 3.
    const size_t count = std::min(text.size(), static_cast<size_t>(wParam) - 1);
    std::copy_n(text.data(), count, reinterpret_cast<char*>(lParam));
    reinterpret_cast<char*>(lParam)[count] = '\0';
    return static_cast<LRESULT>(count);
}

void FocusChanged(HWND hwnd, ComboState& s, bool gained) {
    if (s.edit != nullptr) {
        // The edit part has the focus of the box and reports it.
        if (gained)
            SetFocus(s.edit);
        // Focus notifications of the edit kind come from the edit part through OnEditCommand,
        // including closing the list when it loses the focus.
        return;
    }
    if (!gained)
        CloseUp(hwnd, s, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT WindowMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
        // Destroying the box closes an open list and sends the cancel notifications.
        CloseUp(hwnd, s, false);
        return 0;
    case WM_PAINT:
        return PaintControl(hwnd,
                            [hwnd, &s](HDC dc, const RECT& client) { Paint(hwnd, s, dc, client); });
    case WM_SIZE:
        PlaceEdit(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // A height of 0 makes ItemHeight measure again in the new font.
        s.itemHeight = 0;
        if (s.edit != nullptr)
            SendMessageA(s.edit, WM_SETFONT, wParam, lParam);
        if (LOWORD(lParam) != 0)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return TextMessage(hwnd, s, message, wParam, lParam);
    case WM_GETDLGCODE:
        // While the list is dropped, the box asks for all keys, so Enter and Escape reach
        // OnKeyDown.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.list != nullptr ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, s, wParam);
    case WM_SYSKEYDOWN:
        // Alt+Up and Alt+Down toggle the list just as F4 does.
        if (wParam == VK_DOWN || wParam == VK_UP)
            return OnKeyDown(hwnd, s, VK_F4);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
        return OnChar(hwnd, s, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return OnMouseDown(hwnd, s, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FocusChanged(hwnd, s, message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        if (s.edit != nullptr)
            EnableWindow(s.edit, wParam != 0);
        if (wParam == 0)
            CloseUp(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_COMMAND:
        // Only commands from the box's own edit part are handled; others are ignored.
        if (s.edit != nullptr && reinterpret_cast<HWND>(lParam) == s.edit)
            return OnEditCommand(hwnd, s, wParam);
        return 0;
    default:
        // Every CB_ message from CB_GETEDITSEL to CB_FINDSTRINGEXACT goes to BoxMessage, and
        // anything else to the default procedure.
        return message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT
                   ? BoxMessage(hwnd, s, message, wParam, lParam)
                   : DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The dropped-down list: it draws the box's items and hands a click back to the box.

HWND ComboOfList(HWND list) {
    return reinterpret_cast<HWND>(GetWindowLongPtrA(list, GWLP_USERDATA));
}

int ListIndexAt(HWND combo, ComboState& s, LPARAM lParam) {
    // This is the first shown item plus the row under y. For example, y = 40 with 18-pixel items
    // and a top of 4 gives 4 + 2 = 6. Division truncates toward zero, so small negative y values
    // still map to the top row.
    return s.listTop + static_cast<short>(HIWORD(lParam)) / ItemHeight(combo, s);
}

void PaintList(HWND combo, ComboState& s, HDC dc, const RECT& client) {
    const LookRenderer renderer = CurrentRenderer();
    renderer.DrawField(dc, client, 0);
    const int height = ItemHeight(combo, s);
    // Rows are drawn from listTop until the items run out or the bottom is passed, with the
    // highlighted item in the selected look.
    for (int i = s.listTop, y = 0; i < Count(s) && y < client.bottom; ++i, y += height)
        renderer.DrawListItem(dc, RECT{0, y, client.right, y + height},
                              s.items[static_cast<size_t>(i)].text,
                              i == s.tracked ? kPartSelected : kPartNormal, s.font);
}

} // namespace

LRESULT CALLBACK ComboBoxControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is dropped at WM_NCDESTROY, after WM_DESTROY has already closed the list.
    if (message == WM_NCDESTROY) {
        States().Forget(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // The shared pointer keeps the state alive for the whole message, even if it is forgotten
    // during it.
    const std::shared_ptr<ComboState> state = States().Of(hwnd);
    return WindowMessage(hwnd, *state, message, wParam, lParam);
}

LRESULT CALLBACK ComboListControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND combo = ComboOfList(hwnd);
    // A list whose box is gone behaves as a plain window.
    if (combo == nullptr || !IsWindow(combo))
        return DefWindowProcA(hwnd, message, wParam, lParam);
    const std::shared_ptr<ComboState> state = States().Of(combo);
    switch (message) {
    case WM_PAINT:
        return PaintControl(hwnd, [combo, &state](HDC dc, const RECT& client) {
            PaintList(combo, *state, dc, client);
        });
    case WM_MOUSEMOVE: {
        const int index = ListIndexAt(combo, *state, lParam);
        // Hovering moves the highlight only over rows that hold an item.
        if (index >= 0 && index < Count(*state) && index != state->tracked) {
            state->tracked = index;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const int index = ListIndexAt(combo, *state, lParam);
        if (index >= 0 && index < Count(*state))
            state->tracked = index;
        // Releasing on an item accepts it. Releasing anywhere else closes the list without a
        // change.
        CloseUp(combo, *state, index >= 0 && index < Count(*state));
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace krd::ui
