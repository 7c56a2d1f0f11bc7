// ClipboardText.h: the clipboard's text formats and the text other programs exchange: Windows-1252
// and UTF-16 with CR LF and a NUL, UTF-8 with LF.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <string>
#include <vector>

namespace krd::ui {

std::vector<BYTE> UnicodeOfAnsiText(const std::vector<BYTE>& ansi);
std::vector<BYTE> AnsiOfUnicodeText(const std::vector<BYTE>& unicode);
/// The text up to its NUL, lines ending in LF.
std::string Utf8OfUnicodeText(const std::vector<BYTE>& unicode);
/// UTF-16 with a NUL, lines ending in CR LF.
std::vector<BYTE> UnicodeTextOfUtf8(const std::string& utf8);

} // namespace krd::ui
