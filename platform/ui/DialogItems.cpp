// DialogItems.cpp: the dialog functions that reach a control by its id.
#include <krd/platform/ui/Dialogs.h>

#include <krd/platform/ui/ControlMessages.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>

// An id that matches no control gives 0, which cannot be told apart from a control's own 0 reply.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
    // The buffer is emptied before the lookup, so the caller reads an empty string even when the
    // id matches nothing.
    if (text != nullptr && maxCount > 0)
        text[0] = '\0';
    const HWND control = GetDlgItem(dialog, id);
    if (control == nullptr || text == nullptr || maxCount <= 0)
        return 0;
    return static_cast<UINT>(GetWindowTextA(control, text, maxCount));
}

// An id that matches no control reads as 0, the same as unchecked.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (button == nullptr)
        return FALSE;
    // TRUE once the message is sent, whatever the button does with it.
    SendMessageA(button, BM_SETCHECK, check, 0);
    return TRUE;
}
