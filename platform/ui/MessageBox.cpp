// MessageBox.cpp: MessageBoxA and the button rules of the box types.
#include "ModalOwner.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>
#include <krd/platform/ui/Window.h>

namespace krd {

// Buttons are listed in the order they appear. An unknown MB_TYPEMASK value leaves count 0 and
// gets no Help button either, which MessageBoxA rejects as an invalid type.
MessageBoxButtons ButtonsOfMessageBox(UINT type) {
    MessageBoxButtons buttons;
    auto add = [&buttons](int id) { buttons.ids[buttons.count++] = id; };
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        add(IDOK);
        break;
    case MB_OKCANCEL:
        add(IDOK);
        add(IDCANCEL);
        break;
    case MB_ABORTRETRYIGNORE:
        add(IDABORT);
        add(IDRETRY);
        add(IDIGNORE);
        break;
    case MB_YESNOCANCEL:
        add(IDYES);
        add(IDNO);
        add(IDCANCEL);
        break;
    case MB_YESNO:
        add(IDYES);
        add(IDNO);
        break;
    case MB_RETRYCANCEL:
        add(IDRETRY);
        add(IDCANCEL);
        break;
    case MB_CANCELTRYCONTINUE:
        add(IDCANCEL);
        add(IDTRYAGAIN);
        add(IDCONTINUE);
        break;
    default:
        return buttons;
    }
    if (type & MB_HELP)
        add(IDHELP);
    return buttons;
}

// The MB_DEFBUTTON bits give a zero-based position. MB_YESNO | MB_DEFBUTTON2 gives 1, which is
// IDNO. MB_OK | MB_DEFBUTTON3 gives 2, past the single button, so IDOK. An unknown type gives 0.
int DefaultButtonOfMessageBox(UINT type) {
    const MessageBoxButtons buttons = ButtonsOfMessageBox(type);
    if (buttons.count == 0)
        return 0;
    const int position = static_cast<int>((type & MB_DEFMASK) >> 8);
    return buttons.ids[position < buttons.count ? position : 0];
}

} // namespace krd

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (krd::ButtonsOfMessageBox(type).count == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    krd::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    // A null caption is replaced by a fixed default text.
    request.caption = caption != nullptr ? caption : "Fehler";
    request.type = type;
    // Kept in scope until ShowMessageBox returns, so it spans the whole time the box is up.
    const krd::DisabledOwner modal(owner);
    return krd::GetPresenter()->ShowMessageBox(request);
}
