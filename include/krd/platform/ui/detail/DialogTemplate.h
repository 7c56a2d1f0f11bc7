// DialogTemplate.h: a dialog template read from its compiled form, checked against damage.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>
#include <krd/platform/ui/Dialogs.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace krd::ui {

/// One control of a dialog template; texts in the system code page, positions in dialog units.
struct DialogControlTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className;
    std::string text;
};

/// A dialog template; positions in dialog units. fontFace is empty without DS_SETFONT.
struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;
    std::string className;
    std::string caption;
    WORD pointSize = 0;
    std::string fontFace;
    std::vector<DialogControlTemplate> controls;
};

/// Reads the template from size bytes of compiled data; nothing when the data is damaged (it
/// ends early, a text runs past its end, a control has no class, the sizes are negative).
KRD_API std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size);

/// Runs the dialog of a template built in code modally, as DialogBoxParamA runs one from a
/// resource: the library's own dialogs need no compiled template.
INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                              DLGPROC dialogFunc, LPARAM initParam);

} // namespace krd::ui
