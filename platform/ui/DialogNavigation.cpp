// DialogNavigation.cpp: the dialog keyboard: tab order, groups, Enter and Escape, mnemonics.
#include <krd/platform/ui/Dialogs.h>

#include <krd/platform/base/CString.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/ui/ControlMessages.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>

#include "DialogFocus.h"

#include <string>
#include <vector>

using namespace krd::ui;

namespace {

std::vector<HWND> ControlsOf(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    return controls;
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

/// Visible and enabled by its own style: a dialog's controls count before the dialog shows.
bool IsUsable(HWND control) {
    const DWORD style = StyleOf(control);
    return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

bool IsTabStop(HWND control) {
    return IsUsable(control) && (StyleOf(control) & WS_TABSTOP) != 0;
}

bool HasClass(HWND hwnd, const char* name) {
    char className[64] = "";
    GetClassNameA(hwnd, className, sizeof className);
    return CString(className).CompareNoCase(name) == 0;
}

/// The index of the control in the list, or -1.
int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control)
            return static_cast<int>(i);
    return -1;
}

/// Walks the controls from the index (exclusive) in the direction, wrapping around once, and
/// returns the first one that passes; null when none does.
template <class Test>
HWND Walk(const std::vector<HWND>& controls, int from, bool backwards, Test test) {
    const int count = static_cast<int>(controls.size());
    for (int step = 1; step <= count; ++step) {
        const int at = ((from + (backwards ? -step : step)) % count + count) % count;
        if (test(controls[at]))
            return controls[at];
    }
    return nullptr;
}

/// The character after the control's mnemonic mark ("&x", lower case), or 0.
unsigned char MnemonicOf(HWND control) {
    if (HasClass(control, "Static") && (StyleOf(control) & SS_NOPREFIX) != 0)
        return 0;
    char buffer[256] = "";
    const int length = GetWindowTextA(control, buffer, sizeof buffer);
    for (int i = 0; i + 1 < length; ++i) {
        if (buffer[i] != '&')
            continue;
        if (buffer[i + 1] == '&') {
            ++i; // "&&" is a plain "&"
            continue;
        }
        return krd::cp1252::ToLower(static_cast<unsigned char>(buffer[i + 1]));
    }
    return 0;
}

/// Sends the button's click to the dialog as a command, unless the button is there and
/// disabled.
void PressButton(HWND dialog, int id) {
    const DWORD error = GetLastError();
    HWND button = GetDlgItem(dialog, id);
    SetLastError(error);
    if (button != nullptr && !IsWindowEnabled(button))
        return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

/// Enter: the focused push button, else the dialog's default button, else IDOK.
void PressDefault(HWND dialog, HWND focus, UINT code) {
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        PressButton(dialog, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    PressButton(dialog, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK);
}

void MoveFocus(HWND dialog, HWND target) {
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

/// Arrow keys move within the focused control's group; a radio button reached is chosen.
void MoveInGroup(HWND dialog, HWND focus, bool backwards) {
    const HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
    if (next == nullptr || next == focus)
        return;
    MoveFocus(dialog, next);
    if ((DialogCodeOf(next) & DLGC_RADIOBUTTON) != 0)
        SendMessageA(next, BM_CLICK, 0, 0);
}

/// WM_KEYDOWN: true when the key was one of the dialog's own.
bool HandleKey(HWND dialog, const MSG& msg) {
    const HWND focus = DirectChildOf(dialog, GetFocus());
    const UINT code = focus != nullptr ? DialogCodeOf(focus, &msg) : 0;
    if ((code & DLGC_WANTALLKEYS) != 0)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if ((code & DLGC_WANTTAB) != 0)
            return false;
        if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
            MoveFocus(dialog, next);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((code & DLGC_WANTARROWS) != 0 || focus == nullptr)
            return false;
        MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN:
        PressDefault(dialog, focus, code);
        return true;
    case VK_ESCAPE:
        PressButton(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

/// The label's control: the next usable control after it that is no label itself.
HWND ControlAfterLabel(HWND dialog, HWND label) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    const int at = IndexOf(controls, label);
    for (size_t i = static_cast<size_t>(at) + 1; i < controls.size(); ++i) {
        if (IsUsable(controls[i]) && (DialogCodeOf(controls[i]) & DLGC_STATIC) == 0)
            return controls[i];
    }
    return nullptr;
}

/// A mnemonic of a label moves to its control; a button's is pressed (a check box or radio
/// button gets the focus first).
void ActivateMnemonic(HWND dialog, HWND control) {
    const UINT code = DialogCodeOf(control);
    if ((code & DLGC_STATIC) != 0) {
        if (HWND target = ControlAfterLabel(dialog, control))
            MoveFocus(dialog, target);
        return;
    }
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0)
        MoveFocus(dialog, control);
    SendMessageA(control, BM_CLICK, 0, 0);
}

/// WM_CHAR and WM_SYSCHAR: true when the character was a control's mnemonic. A plain
/// character belongs to a focused control that wants characters (an edit field).
bool HandleCharacter(HWND dialog, const MSG& msg, bool withAlt) {
    const HWND focus = DirectChildOf(dialog, GetFocus());
    const UINT code = focus != nullptr ? DialogCodeOf(focus, &msg) : 0;
    if (!withAlt && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0)
        return false;
    const auto key = krd::cp1252::ToLower(static_cast<unsigned char>(msg.wParam));
    if (key <= ' ')
        return false;
    const std::vector<HWND> controls = ControlsOf(dialog);
    const HWND found = Walk(controls, IndexOf(controls, focus), false, [key](HWND control) {
        return IsUsable(control) && (DialogCodeOf(control) & (DLGC_STATIC | DLGC_BUTTON)) != 0 &&
               MnemonicOf(control) == key;
    });
    if (found == nullptr)
        return false;
    ActivateMnemonic(dialog, found);
    return true;
}

} // namespace

namespace krd::ui {

UINT DialogCodeOf(HWND control, const MSG* msg) {
    const LRESULT reply = SendMessageA(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                                       reinterpret_cast<LPARAM>(msg));
    if (reply != 0)
        return static_cast<UINT>(reply);
    if (HasClass(control, "Static"))
        return DLGC_STATIC;
    if (!HasClass(control, "Button"))
        return 0;
    switch (StyleOf(control) & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void SetDialogFocus(HWND control) {
    SetFocus(control);
    if ((DialogCodeOf(control) & DLGC_HASSETSEL) != 0)
        SendMessageA(control, EM_SETSEL, 0, -1);
}

HWND DirectChildOf(HWND dialog, HWND hwnd) {
    for (HWND at = hwnd; at != nullptr && at != dialog; at = GetParent(at)) {
        if ((StyleOf(at) & WS_CHILD) == 0)
            return nullptr;
        if (GetParent(at) == dialog)
            return at;
    }
    return nullptr;
}

} // namespace krd::ui

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty())
        return nullptr;
    const HWND from = DirectChildOf(dialog, control);
    int at = IndexOf(controls, from);
    if (at < 0)
        at = previous ? 0 : static_cast<int>(controls.size()) - 1;
    const HWND next = Walk(controls, at, previous != FALSE, IsTabStop);
    return next != nullptr ? next : from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> controls = ControlsOf(dialog);
    if (controls.empty())
        return nullptr;
    const HWND from = DirectChildOf(dialog, control);
    const int at = std::max(IndexOf(controls, from), 0);
    // The group runs from its WS_GROUP control (or the first control) to the next one.
    size_t first = static_cast<size_t>(at);
    while (first > 0 && (StyleOf(controls[first]) & WS_GROUP) == 0)
        --first;
    size_t end = static_cast<size_t>(at) + 1;
    while (end < controls.size() && (StyleOf(controls[end]) & WS_GROUP) == 0)
        ++end;
    const std::vector<HWND> group(controls.begin() + static_cast<std::ptrdiff_t>(first),
                                  controls.begin() + static_cast<std::ptrdiff_t>(end));
    const HWND next = Walk(group, at - static_cast<int>(first), previous != FALSE, IsUsable);
    return next != nullptr ? next : from;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (msg == nullptr || dialog == nullptr || msg->hwnd == nullptr ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    bool handled = false;
    switch (msg->message) {
    case WM_KEYDOWN:
        handled = HandleKey(dialog, *msg);
        break;
    case WM_CHAR:
        handled = HandleCharacter(dialog, *msg, false);
        break;
    case WM_SYSCHAR:
        handled = HandleCharacter(dialog, *msg, true);
        break;
    default:
        break;
    }
    if (!handled) {
        TranslateMessage(msg);
        DispatchMessageA(msg);
    }
    return TRUE;
}
