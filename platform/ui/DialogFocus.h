// DialogFocus.h: moving the focus between a dialog's controls, shared by the default dialog
// procedure and the dialog keyboard.
#pragma once

#include <krd/platform/ui/WinUser.h>

namespace krd::ui {

/// The control's WM_GETDLGCODE reply; for the station's own controls that do not answer, what
/// their class and style make them (a push button, a radio button, a static text).
UINT DialogCodeOf(HWND control, const MSG* msg = nullptr);
/// Gives the control the focus; an edit control gets all its text selected.
void SetDialogFocus(HWND control);
/// The dialog's direct child that is or contains the window, or null.
HWND DirectChildOf(HWND dialog, HWND hwnd);

} // namespace krd::ui
