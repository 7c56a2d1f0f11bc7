// Dialogs.cpp: dialogs from templates: creation, the modal dialog box and its end, the default
// dialog procedure and dialog units.
#include <krd/platform/ui/Dialogs.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/MulDiv.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/Fonts.h>
#include <krd/platform/ui/GdiObjects.h>
#include <krd/platform/ui/Menus.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/detail/DialogTemplate.h>

#include "DialogFocus.h"
#include "DialogState.h"
#include "Screen.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace krd::ui;

namespace {

/// A template in memory carries no length; it is read up to this many bytes at most.
constexpr std::size_t kIndirectTemplateLimit = 16u << 20;

// Returns the stock system font when the template names no face, so that font must not be deleted.
// Otherwise the point size becomes a negative height at the screen's DPI, which asks for a
// character height rather than a cell height. At 96 DPI a 9-point face gives MulDiv(9, 96, 72) =
// 12, so lfHeight is -12.
HFONT MakeDialogFont(const DialogTemplate& dialog) {
    if (dialog.fontFace.empty())
        return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTA font{};
    font.lfHeight = -MulDiv(dialog.pointSize, krd::ScreenDpi(), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 bytes go into the zeroed structure, so the face name stays
    // terminated even when the template's name is longer.
    std::strncpy(font.lfFaceName, dialog.fontFace.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

// Dialog units are quarters of the base width and eighths of the base height. With base units 8 x
// 16, x = 10 gives MulDiv(10, 8, 4) = 20 and y = 8 gives MulDiv(8, 16, 8) = 16. The right and
// bottom edges are scaled from x + cx and y + cy, so the width is the difference of two rounded
// edges.
RECT ToPixels(SIZE units, short x, short y, short cx, short cy) {
    return RECT{MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(x + cx, units.cx, 4),
                MulDiv(y + cy, units.cy, 8)};
}

/// A menu named in a template: a number written as text, or a name.
HMENU LoadTemplateMenu(HINSTANCE instance, const std::string& name) {
    if (name.empty())
        return nullptr;
    // Only a name made wholly of digits counts as a number: "12" loads the menu with id 12, while
    // "12a" is looked up by name.
    const bool numeric =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    return LoadMenuA(instance, numeric ? MAKEINTRESOURCEA(std::stoi(name)) : name.c_str());
}

/// Where the dialog window goes: its template position relative to the owner's client area
/// (the screen with DS_ABSALIGN, the parent's client area for a child dialog), or centred on
/// the owner or the screen with DS_CENTER.
POINT Placement(const DialogTemplate& dialog, HWND owner, const RECT& pixels, SIZE windowSize) {
    POINT at{pixels.left, pixels.top};
    // A child dialog keeps its template position as it stands, relative to the parent's client
    // area.
    if ((dialog.style & WS_CHILD) != 0)
        return at;
    if ((dialog.style & DS_CENTER) != 0) {
        // Centring on the screen puts a 400 x 300 window on a 1920 x 1080 screen at (760, 390). A
        // hidden owner is passed over and the screen is used.
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner != nullptr && IsWindowVisible(owner))
            GetWindowRect(owner, &around);
        return POINT{(around.left + around.right - windowSize.cx) / 2,
                     (around.top + around.bottom - windowSize.cy) / 2};
    }
    // Without DS_ABSALIGN the position is turned from the owner's client coordinates into screen
    // coordinates; with no owner it is used as a screen position.
    if ((dialog.style & DS_ABSALIGN) == 0 && owner != nullptr)
        ClientToScreen(owner, &at);
    return at;
}

/// Creates the controls in template order; false (with the last error of the failing control)
/// when one cannot be made and the template does not allow that.
bool CreateControls(HWND hwnd, HINSTANCE instance, const DialogTemplate& dialog,
                    DialogState& state) {
    for (const DialogControlTemplate& item : dialog.controls) {
        const RECT rect = ToPixels(state.baseUnits, item.x, item.y, item.cx, item.cy);
        // WS_CHILD is added whatever the template says, and the id travels in the menu argument;
        // an id stored as -1 becomes a handle value of -1.
        const HWND control = CreateWindowExA(
            item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
        if (control == nullptr) {
            if ((dialog.style & DS_NOFAILCREATE) != 0)
                continue;
            // A failed creation that set no error still leaves a nonzero last error for whoever
            // called the dialog function.
            if (GetLastError() == ERROR_SUCCESS)
                SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return false;
        }
        // Controls are told of the font only when the template names one; otherwise they keep the
        // font they choose themselves.
        if (!dialog.fontFace.empty())
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        // A longer class name is cut short, which still allows the comparison with "Button"; only
        // the first button created with BS_DEFPUSHBUTTON becomes the default id.
        char className[16] = "";
        GetClassNameA(control, className, sizeof className);
        if (state.defaultId == 0 && CString(className).CompareNoCase("Button") == 0 &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            state.defaultId = item.id;
    }
    return true;
}

/// Destroys a dialog that could not be completed, keeping the error that stopped it.
HWND Abandon(HWND hwnd) {
    // DestroyWindow can overwrite the last error, so it is saved first and put back for the
    // caller.
    const DWORD error = GetLastError();
    DestroyWindow(hwnd);
    SetLastError(error);
    return nullptr;
}

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                        DLGPROC dialogFunc, LPARAM initParam, bool modal) {
    auto state = std::make_shared<DialogState>();
    state->font = MakeDialogFont(dialog);
    // Only a font made from the template's face is owned; the stock system font is never deleted.
    state->ownsFont = !dialog.fontFace.empty();
    state->baseUnits = BaseUnitsOfFont(state->font);
    const DWORD exStyle =
        dialog.exStyle | ((dialog.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0);
    const RECT pixels = ToPixels(state->baseUnits, dialog.x, dialog.y, dialog.cx, dialog.cy);
    // The template gives the client area; AdjustWindowRectEx grows it by the caption and borders
    // of these styles, so size is the outer window size.
    RECT frame{0, 0, pixels.right - pixels.left, pixels.bottom - pixels.top};
    AdjustWindowRectEx(&frame, dialog.style, FALSE, exStyle);
    const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const POINT at = Placement(dialog, owner, pixels, size);
    // Child dialogs never load a menu. A top-level dialog whose named menu cannot be loaded fails
    // before any window exists, so only the owned font has to be released.
    HMENU menu = (dialog.style & WS_CHILD) == 0 ? LoadTemplateMenu(instance, dialog.menu) : nullptr;
    if (!dialog.menu.empty() && (dialog.style & WS_CHILD) == 0 && menu == nullptr) {
        if (state->ownsFont)
            DeleteObject(state->font);
        return nullptr;
    }
    // WS_VISIBLE is removed so the dialog stays unseen while its controls are created and
    // WM_INITDIALOG runs; it is shown later, below for a modeless dialog and by
    // DialogBoxFromTemplate for a modal one.
    const HWND hwnd =
        CreateWindowExA(exStyle, dialog.className.empty() ? WC_DIALOG : dialog.className.c_str(),
                        dialog.caption.c_str(), dialog.style & ~WS_VISIBLE, at.x, at.y, size.cx,
                        size.cy, owner, menu, instance, nullptr);
    if (hwnd == nullptr) {
        if (menu != nullptr)
            DestroyMenu(menu);
        if (state->ownsFont)
            DeleteObject(state->font);
        return nullptr;
    }
    // The state is registered before the procedure is stored and before any message is sent, so
    // DefDlgProcA finds both for WM_SETFONT, the controls' creation and WM_INITDIALOG.
    AddDialogState(hwnd, state);
    SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogFunc));
    if (!dialog.fontFace.empty())
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    if (!CreateControls(hwnd, instance, dialog, *state))
        return Abandon(hwnd);
    // The first tab stop goes to WM_INITDIALOG in wParam; a nonzero reply asks for the focus to be
    // put there.
    const HWND firstTab = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    const LRESULT focusFirst =
        SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), initParam);
    // The dialog procedure may destroy the window during WM_INITDIALOG, and then no handle is
    // returned.
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (focusFirst != 0 && firstTab != nullptr)
        SetDialogFocus(firstTab);
    // A dialog on which EndDialog was called during WM_INITDIALOG is not shown.
    if (!modal && (dialog.style & WS_VISIBLE) != 0 && !state->ended)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

std::optional<DialogTemplate> TemplateResource(HINSTANCE instance, LPCSTR name) {
    const HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (resource == nullptr)
        return std::nullopt;
    // The resource's own size bounds the reading. A missing resource keeps FindResourceA's error;
    // one that cannot be read reports ERROR_INVALID_DATA.
    auto dialog = ReadDialogTemplate(LockResource(LoadResource(instance, resource)),
                                     SizeofResource(instance, resource));
    if (!dialog)
        SetLastError(ERROR_INVALID_DATA);
    return dialog;
}

/// Paint and system-timer messages do not end an idle phase: they come by themselves when
/// nothing else happens.
bool EndsIdle(const MSG& msg) {
    // Any other message, once handled, lets the loop look for the next idle moment.
    return msg.message != WM_PAINT && msg.message != 0x0118;
}

/// The modal loop of a dialog box: it ends with EndDialog. At the first idle moment the
/// presenter learns that the dialog is up (a scripted run acts on it then); the owner hears of
/// every idle phase.
INT_PTR RunDialogLoop(HWND hwnd, HWND owner, const DialogState& state, bool idleMessages) {
    // told is set once for the whole dialog; idle is cleared after WM_ENTERIDLE, so the owner
    // hears once per idle phase, and set again by a message that ends the phase.
    bool told = false;
    bool idle = true;
    MSG msg{};
    while (!state.ended) {
        if (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!told) {
                told = true;
                krd::GetPresenter()->ModalDialogShown(hwnd);
                // The queue is checked again right after the presenter is told, as its reaction
                // may have posted messages; only a second empty check sends WM_ENTERIDLE.
                continue;
            }
            if (owner != nullptr && idleMessages)
                SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hwnd));
            idle = false;
            continue;
        }
        // GetMessageA returns zero on WM_QUIT; the quit is posted again with its exit code so the
        // loop outside the dialog stops too, and the dialog box reports -1.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the outer loop
            return -1;
        }
        if (!IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // A dialog destroyed while a message was handled ends the loop: with its result if
        // EndDialog came first, otherwise with -1.
        if (!IsWindow(hwnd))
            return state.ended ? static_cast<INT_PTR>(state.result) : -1;
        if (EndsIdle(msg))
            idle = true;
    }
    return state.result;
}

bool IsPushButton(HWND control) {
    // A control counts as a push button when its dialog code carries either the default or the
    // plain push-button flag.
    return (DialogCodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetButtonType(HWND button, LONG type) {
    const LONG style = GetWindowLongA(button, GWL_STYLE);
    // An unchanged type is left alone so nothing is repainted; a changed one is redrawn to show
    // its new border.
    if ((style & BS_TYPEMASK) == type)
        return;
    SetWindowLongA(button, GWL_STYLE, (style & ~BS_TYPEMASK) | type);
    InvalidateRect(button, nullptr, TRUE);
}

/// DM_SETDEFID: the old default push button becomes a plain one, the new one the default.
void SetDefaultButton(HWND dialog, DialogState& state, int id) {
    if (state.defaultId != 0)
        if (HWND old = GetDlgItem(dialog, state.defaultId); old != nullptr && IsPushButton(old))
            SetButtonType(old, BS_PUSHBUTTON);
    // The new id is kept even when no push button has it, so DM_GETDEFID still reports it; an id
    // of 0 clears the default.
    state.defaultId = id;
    if (HWND button = id != 0 ? GetDlgItem(dialog, id) : nullptr; button && IsPushButton(button))
        SetButtonType(button, BS_DEFPUSHBUTTON);
}

/// Gives the focus back to the control that had it, or to the first tab stop, unless a control
/// of the dialog has it already.
void RestoreFocus(HWND dialog, const DialogState& state) {
    if (DirectChildOf(dialog, GetFocus()) != nullptr)
        return;
    HWND target = state.lastFocus;
    // The remembered control is used only while it is still an enabled child of the dialog;
    // otherwise the first tab stop takes the focus.
    if (target == nullptr || !IsChild(dialog, target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target != nullptr)
        SetDialogFocus(target);
}

void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    // A nonzero low word of lParam means wParam is the control itself; otherwise a nonzero wParam
    // moves to the previous tab stop and zero to the next, counted from the control that has the
    // focus.
    if (LOWORD(lParam) != 0)
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, DirectChildOf(dialog, GetFocus()), wParam != 0);
    if (target != nullptr && IsChild(dialog, target))
        SetDialogFocus(target);
}

/// The dialog's handling of what its dialog procedure left.
LRESULT DefaultDialogHandling(HWND dialog, DialogState* state, bool hasProc, UINT message,
                              WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Reached only when no procedure handled the message: TRUE makes CreateFromTemplate focus
        // the first tab stop, so a dialog without a procedure gets that focus and one whose
        // procedure returned FALSE does not.
        return hasProc ? FALSE : TRUE;
    case WM_CLOSE: {
        // The close box cancels, unless the dialog's cancel button is disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // A dialog without a cancel button still gets the IDCANCEL command, with a null control
        // handle.
        if (cancel == nullptr || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // The default id goes in the low word and DC_HASDEFID in the high word; zero means no
        // default is set.
        return state != nullptr && state->defaultId != 0
                   ? MAKELRESULT(state->defaultId, DC_HASDEFID)
                   : 0;
    case DM_SETDEFID:
        if (state != nullptr)
            SetDefaultButton(dialog, *state, static_cast<int>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL:
        NextDialogControl(dialog, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFOCUS:
        if (state != nullptr)
            RestoreFocus(dialog, *state);
        return 0;
    case WM_ACTIVATE:
        if (state == nullptr)
            break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Deactivation stores the child that has the focus, so that reactivation or
            // WM_SETFOCUS can give it back.
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(dialog, focus))
                state->lastFocus = focus;
        } else {
            RestoreFocus(dialog, *state);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

/// Messages whose reply is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool RepliesDirectly(UINT message) {
    // The range spans every WM_CTLCOLOR message, whose reply is the brush the procedure returns.
    return message == WM_INITDIALOG ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

} // namespace

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogFunc,
                        LPARAM initParam) {
    const auto dialog = TemplateResource(instance, templateName);
    if (!dialog)
        return nullptr;
    return CreateFromTemplate(instance, *dialog, owner, dialogFunc, initParam, false);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC dialogFunc, LPARAM initParam) {
    const auto dialog = ReadDialogTemplate(dialogTemplate, kIndirectTemplateLimit);
    if (!dialog) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return CreateFromTemplate(instance, *dialog, owner, dialogFunc, initParam, false);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogFunc,
                        LPARAM initParam) {
    const auto dialog = TemplateResource(instance, templateName);
    // -1 is the dialog box's failure result, with the last error left by TemplateResource.
    if (!dialog)
        return -1;
    return krd::ui::DialogBoxFromTemplate(instance, *dialog, owner, dialogFunc, initParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC dialogFunc, LPARAM initParam) {
    const auto dialog = ReadDialogTemplate(dialogTemplate, kIndirectTemplateLimit);
    if (!dialog) {
        SetLastError(ERROR_INVALID_DATA);
        return -1;
    }
    return krd::ui::DialogBoxFromTemplate(instance, *dialog, owner, dialogFunc, initParam);
}

namespace krd::ui {

INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                              DLGPROC dialogFunc, LPARAM initParam) {
    // The desktop or a handle that is no window means no owner; any other owner is replaced by its
    // top-level ancestor, which is the window disabled while the dialog runs.
    if (owner != nullptr && (owner == GetDesktopWindow() || !IsWindow(owner)))
        owner = nullptr;
    if (owner != nullptr)
        owner = GetAncestor(owner, GA_ROOT);
    const HWND previousActive = GetActiveWindow();
    // True only when the owner was enabled and is disabled here, so an owner that was already
    // disabled stays so afterwards.
    const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    const HWND hwnd = CreateFromTemplate(instance, dialog, owner, dialogFunc, initParam, true);
    INT_PTR result = -1;
    if (hwnd != nullptr) {
        const auto state = FindDialogState(hwnd);
        // A dialog ended during WM_INITDIALOG is never shown, and the loop returns its result at
        // once.
        if (!state->ended) {
            ShowWindow(hwnd, SW_SHOWNORMAL);
            UpdateWindow(hwnd);
        }
        result = RunDialogLoop(hwnd, owner, *state, (dialog.style & DS_NOIDLEMSG) == 0);
    }
    // The error from creation or from the loop is kept across the enabling, destruction and
    // activation below, which may change it.
    const DWORD error = GetLastError();
    // The owner comes back before the dialog goes, so that activation can return to it.
    if (disabledOwner)
        EnableWindow(owner, TRUE);
    if (hwnd != nullptr && IsWindow(hwnd))
        DestroyWindow(hwnd);
    // Activation goes back to the owner, or without one to the window that was active before the
    // dialog.
    if (owner != nullptr && IsWindow(owner))
        SetActiveWindow(owner);
    else if (previousActive != nullptr && IsWindow(previousActive))
        SetActiveWindow(previousActive);
    SetLastError(error);
    return result;
}

} // namespace krd::ui

BOOL EndDialog(HWND dialog, INT_PTR result) {
    const auto state = FindDialogState(dialog);
    if (state == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // result is written before ended, so a loop that sees ended reads the value given here.
    state->result = result;
    state->ended = true;
    // Only the dialog's own thread shows and hides it; another thread's call ends the loop.
    if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId())
        ShowWindow(dialog, SW_HIDE);
    // A loop blocked in GetMessageA checks ended only after some message arrives.
    PostMessageA(dialog, WM_NULL, 0, 0); // wakes a dialog loop that waits for messages
    return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto state = FindDialogState(dialog);
    const auto dialogFunc = state != nullptr
                                ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC))
                                : nullptr;
    LRESULT result = 0;
    bool handled = false;
    if (dialogFunc != nullptr) {
        // A nonzero reply means the procedure handled the message; zero leaves it to the default
        // handling.
        const INT_PTR reply = dialogFunc(dialog, message, wParam, lParam);
        if (reply != 0) {
            handled = true;
            // For most messages the procedure leaves its reply in DWLP_MSGRESULT; WM_INITDIALOG
            // and the colour messages return it directly.
            result = RepliesDirectly(message) ? reply : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    // The procedure may have destroyed the dialog, and default handling is then skipped.
    if (!handled && IsWindow(dialog))
        result = DefaultDialogHandling(dialog, state.get(), dialogFunc != nullptr, message, wParam,
                                       lParam);
    // The state goes only after the procedure and the default handling have seen WM_NCDESTROY;
    // removing it frees a font the dialog made.
    if (message == WM_NCDESTROY)
        RemoveDialogState(dialog);
    return result;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const auto state = FindDialogState(dialog);
    // A window without dialog state reports ERROR_WINDOW_NOT_DIALOG, a null rectangle
    // ERROR_INVALID_PARAMETER.
    if (state == nullptr || rect == nullptr) {
        SetLastError(state == nullptr ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The same scaling as for templates: with base units 8 x 16, the rectangle {4, 8, 100, 50}
    // becomes {8, 16, 200, 100}.
    const SIZE units = state->baseUnits;
    *rect = RECT{MulDiv(rect->left, units.cx, 4), MulDiv(rect->top, units.cy, 8),
                 MulDiv(rect->right, units.cx, 4), MulDiv(rect->bottom, units.cy, 8)};
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measured once, at the first call, from the system font; the width goes in the low word and
    // the height in the high word.
    static const SIZE units = BaseUnitsOfFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(units.cx, units.cy);
}
