// ButtonControl.cpp: the station's "Button" control: push buttons, check boxes (two and three
// states), radio buttons with their group, and group boxes.
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "ControlSupport.h"
#include "WindowClass.h"

namespace krd::ui {
namespace {

// Window extra bytes after the font: the check state, then whether the button is held down.
constexpr int kCheckOffset = kControlFontOffset + sizeof(LONG_PTR);
constexpr int kPushedOffset = kCheckOffset + sizeof(LONG);

// The low style bits under BS_TYPEMASK pick the kind of button; painting, clicking, checking and
// the dialog code all branch on this value. Because of that, a BM_SETSTYLE that changes those bits
// changes the control's behaviour at once.
LONG TypeOf(HWND hwnd) {
    return GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK;
}

bool IsCheckBox(LONG type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsRadioButton(LONG type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsThreeState(LONG type) {
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsPushed(HWND hwnd) {
    return GetWindowLongA(hwnd, kPushedOffset) != 0;
}

// This returns early when the flag is unchanged, so holding a key or the mouse causes no repeated
// repaints. The whole window is invalidated with its background erased.
void SetPushed(HWND hwnd, bool pushed) {
    if (IsPushed(hwnd) == pushed)
        return;
    SetWindowLongA(hwnd, kPushedOffset, pushed ? 1 : 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// This builds the renderer's part flags from the window state, the pushed flag, the stored check
// and the default-button type. For example, an automatic check box that is stored as BST_CHECKED
// and is held down yields WindowState | kPartPressed | kPartChecked.
unsigned PartStateOf(HWND hwnd, LONG type) {
    unsigned state = WindowState(hwnd);
    if (IsPushed(hwnd))
        state |= kPartPressed;
    const LONG check = GetWindowLongA(hwnd, kCheckOffset);
    if (check == BST_CHECKED)
        state |= kPartChecked;
    else if (check == BST_INDETERMINATE)
        state |= kPartMixed;
    if (type == BS_DEFPUSHBUTTON)
        state |= kPartDefault;
    return state;
}

void PaintButton(HWND hwnd, HDC dc, const RECT& client) {
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    unsigned state = PartStateOf(hwnd, type);
    const LookRenderer renderer = CurrentRenderer();
    const std::string text = ControlText(hwnd);
    const HFONT font = ControlFont(hwnd);
    if ((IsCheckBox(type) || IsRadioButton(type)) && (style & BS_PUSHLIKE) != 0) {
        // A push-like box shows its check as a button held down.
        if ((state & (kPartChecked | kPartMixed)) != 0)
            state |= kPartPressed;
        // The checked and mixed bits are masked off, so the push-button drawing receives only the
        // pressed look that stands for the check.
        renderer.DrawPushButton(dc, client, text, state & ~(kPartChecked | kPartMixed), font);
    } else if (IsCheckBox(type)) {
        renderer.DrawClientBackground(dc, client);
        renderer.DrawCheckBox(dc, client, text, state, font);
    } else if (IsRadioButton(type)) {
        renderer.DrawClientBackground(dc, client);
        renderer.DrawRadioButton(dc, client, text, state, font);
    } else if (type == BS_GROUPBOX) {
        renderer.DrawGroupBox(dc, client, text, state, font);
    } else {
        // Every type not matched above falls through to the push-button look, including
        // BS_PUSHBUTTON and BS_DEFPUSHBUTTON.
        renderer.DrawPushButton(dc, client, text, state, font);
    }
}

/// The first window of the radio button's group: the nearest sibling before it (or itself) with
/// WS_GROUP, else the first sibling.
HWND GroupStart(HWND hwnd) {
    HWND start = hwnd;
    // The window itself is tested first. The walk then moves back one sibling at a time until one
    // has WS_GROUP, and stops at the first sibling when none has it.
    while ((GetWindowLongA(start, GWL_STYLE) & WS_GROUP) == 0) {
        HWND previous = GetWindow(start, GW_HWNDPREV);
        if (previous == nullptr)
            break;
        start = previous;
    }
    return start;
}

/// Clears the other radio buttons of the group when an automatic one is chosen.
void UncheckGroupSiblings(HWND hwnd) {
    HWND sibling = GroupStart(hwnd);
    // The loop condition tests the next sibling, so the start's own WS_GROUP does not end the
    // walk. The walk stops at the next WS_GROUP window, where the following group begins, or after
    // the last sibling. Only windows that answer DLGC_RADIOBUTTON are touched. Because they are
    // unchecked through BM_SETCHECK, each of them also drops its WS_TABSTOP.
    do {
        if (sibling != hwnd && (SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0)
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        sibling = GetWindow(sibling, GW_HWNDNEXT);
    } while (sibling != nullptr && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP) == 0);
}

/// What a click does: automatic boxes change their check, then the parent hears BN_CLICKED.
void Click(HWND hwnd) {
    const LONG type = TypeOf(hwnd);
    // The check is read before any change, so the new value is derived from the old one.
    const LONG check = GetWindowLongA(hwnd, kCheckOffset);
    if (type == BS_AUTOCHECKBOX) {
        SendMessageA(hwnd, BM_SETCHECK, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        // This cycles through three values: BST_UNCHECKED (0) becomes BST_CHECKED (1), which
        // becomes BST_INDETERMINATE (2), which wraps back to 0.
        SendMessageA(hwnd, BM_SETCHECK, (check + 1) % 3, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The button is checked before its siblings are cleared. BN_CLICKED follows, so the parent
        // sees the group's final states. Types that are not automatic only notify.
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(hwnd);
    }
    NotifyParent(hwnd, BN_CLICKED);
}

LRESULT SetCheck(HWND hwnd, WPARAM value) {
    const LONG type = TypeOf(hwnd);
    if (!IsCheckBox(type) && !IsRadioButton(type))
        return 0;
    // The indeterminate state is kept only for three-state boxes, and any other nonzero value
    // means checked. For example, a value of 2 sent to a BS_AUTOCHECKBOX is stored as BST_CHECKED,
    // and so is 5.
    LONG check = value == BST_INDETERMINATE && IsThreeState(type) ? BST_INDETERMINATE
                 : value != BST_UNCHECKED                         ? BST_CHECKED
                                                                  : BST_UNCHECKED;
    // SetWindowLongA returns the previous value, so the repaint happens only when the check
    // actually changed.
    if (SetWindowLongA(hwnd, kCheckOffset, check) != check)
        InvalidateRect(hwnd, nullptr, TRUE);
    // The checked radio button of a group is the one the Tab key reaches.
    if (IsRadioButton(type)) {
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        // Unchecking removes WS_TABSTOP as well, so the tab stop of a group moves along with its
        // checked button.
        SetWindowLongA(hwnd, GWL_STYLE,
                       check == BST_CHECKED ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    return 0;
}

// Group boxes answer as static, radio buttons carry DLGC_RADIOBUTTON (the flag
// UncheckGroupSiblings looks for), and push buttons report whether they are the default.
LRESULT DialogCode(LONG type) {
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsRadioButton(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (IsCheckBox(type))
        return DLGC_BUTTON;
    return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Losing the focus releases a held-down state, so a space key or mouse button still held then
// cannot click later. Both gaining and losing repaint for the focus look. The parent hears of it
// only with BS_NOTIFY.
void FocusChanged(HWND hwnd, bool gained) {
    if (!gained)
        SetPushed(hwnd, false);
    InvalidateRect(hwnd, nullptr, TRUE);
    if ((GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) != 0)
        NotifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

// The click happens only if a press was recorded and the release point lies inside the client
// rectangle, whose right and bottom edges are exclusive. Releasing outside cancels the press. The
// coordinates go through short so that positions left of or above the window stay negative; x =
// -3, for instance, falls outside.
void MouseUp(HWND hwnd, LPARAM lParam) {
    if (!IsPushed(hwnd))
        return;
    SetPushed(hwnd, false);
    const RECT client = ClientOf(hwnd);
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (point.x >= client.left && point.x < client.right && point.y >= client.top &&
        point.y < client.bottom)
        Click(hwnd);
}

} // namespace

LRESULT CALLBACK ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        return PaintControl(hwnd,
                            [hwnd](HDC dc, const RECT& client) { PaintButton(hwnd, dc, client); });
    case WM_SETFONT:
        return SetControlFont(hwnd, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_GETDLGCODE:
        return DialogCode(TypeOf(hwnd));
    case BM_GETCHECK:
        return GetWindowLongA(hwnd, kCheckOffset);
    case BM_SETCHECK:
        return SetCheck(hwnd, wParam);
    case BM_GETSTATE:
        // The check value shares the result with the BST_PUSHED and BST_FOCUS bits.
        return GetWindowLongA(hwnd, kCheckOffset) | (IsPushed(hwnd) ? BST_PUSHED : 0) |
               (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits of the style are replaced by LOWORD(wParam); the high WS_ bits are
        // kept. A nonzero lParam asks for a repaint.
        SetWindowLongA(
            hwnd, GWL_STYLE,
            static_cast<LONG>((GetWindowLongA(hwnd, GWL_STYLE) & 0xFFFF0000) | LOWORD(wParam)));
        if (lParam != 0)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        // A disabled button ignores BM_CLICK entirely.
        if (IsWindowEnabled(hwnd))
            Click(hwnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        FocusChanged(hwnd, message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(hwnd, true);
        return 0;
    case WM_KEYUP:
        // A click needs the space key to be released while the button is still pressed. If the
        // focus left in between, FocusChanged has already cleared the flag.
        if (wParam == VK_SPACE && IsPushed(hwnd)) {
            SetPushed(hwnd, false);
            Click(hwnd);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Group boxes neither take the focus nor show a press. A double click presses again like a
        // second button-down.
        if (TypeOf(hwnd) != BS_GROUPBOX) {
            SetFocus(hwnd);
            SetPushed(hwnd, true);
        }
        return 0;
    case WM_LBUTTONUP:
        MouseUp(hwnd, lParam);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace krd::ui
