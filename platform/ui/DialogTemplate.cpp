// DialogTemplate.cpp: reads a compiled dialog template, with checks against damaged data.
#include <krd/platform/ui/detail/DialogTemplate.h>

#include <krd/platform/system/detail/ResourceReader.h>
#include <krd/platform/system/detail/StringResources.h>

#include "ResourceBlobFormat.h"

namespace krd::ui {
namespace {

/// Templates of modules loaded as data files are outside input: a count or a text that runs
/// past the data ends the reading with an error instead of reading on.
bool ReadControl(ResourceReader& reader, DialogControlTemplate& control) {
    reader.Align(4);
    control.style = reader.U32();
    control.exStyle = reader.U32();
    control.x = reader.I16();
    control.y = reader.I16();
    control.cx = reader.I16();
    control.cy = reader.I16();
    const WORD id = reader.U16();
    control.id = id == 0xFFFF ? -1 : id;
    control.className = AnsiText(reader.Text());
    control.text = AnsiText(reader.Text());
    return !reader.Failed() && !control.className.empty() && control.cx >= 0 && control.cy >= 0;
}

} // namespace

std::optional<DialogTemplate> ReadDialogTemplate(const void* data, std::size_t size) {
    ResourceReader reader(data, size);
    DialogTemplate dialog;
    dialog.style = reader.U32();
    dialog.exStyle = reader.U32();
    const WORD count = reader.U16();
    dialog.x = reader.I16();
    dialog.y = reader.I16();
    dialog.cx = reader.I16();
    dialog.cy = reader.I16();
    dialog.menu = AnsiText(reader.Text());
    dialog.className = AnsiText(reader.Text());
    dialog.caption = AnsiText(reader.Text());
    if ((dialog.style & rsrc::kDialogSetFont) != 0) {
        dialog.pointSize = reader.U16();
        dialog.fontFace = AnsiText(reader.Text());
    }
    if (reader.Failed() || dialog.cx < 0 || dialog.cy < 0)
        return std::nullopt;
    // Each control takes at least 22 bytes: a count beyond what the data can hold is damage,
    // found before anything is reserved for it.
    if (count > reader.Remaining() / 22)
        return std::nullopt;
    dialog.controls.resize(count);
    for (DialogControlTemplate& control : dialog.controls) {
        if (!ReadControl(reader, control))
            return std::nullopt;
    }
    return dialog;
}

} // namespace krd::ui
