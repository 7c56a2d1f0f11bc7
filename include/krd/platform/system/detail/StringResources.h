// StringResources.h: reading one string of a module's string table.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <optional>
#include <string>

namespace krd {

/// The string with that id in the module's string table (block id / 16 + 1, entry id % 16),
/// as the system code page's text; nothing when the module has no such string.
std::optional<std::string> LoadStringResource(HINSTANCE module, UINT id);

/// UTF-16 text in the system code page; characters it lacks become "?".
std::string AnsiText(const std::u16string& text);

} // namespace krd
