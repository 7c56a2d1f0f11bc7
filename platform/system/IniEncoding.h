// IniEncoding.h: the encodings an INI file is stored in, told by its byte-order mark, and the
// translation of its lines between them and the 8-bit texts of the private-profile functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace krd::ini {

/// Ansi: 8-bit text in the system code page, no mark (what these functions create). Utf8 and
/// Utf16Le: Unicode files as editors and the Unicode functions of Windows write them, each
/// starting with its byte-order mark.
enum class IniEncoding { Ansi, Utf8, Utf16Le };

/// The encoding of the file's bytes by their byte-order mark; markLength is the mark's size.
IniEncoding DetectEncoding(std::string_view bytes, size_t& markLength);

/// The byte-order mark a file of that encoding starts with (empty for Ansi).
std::string_view ByteOrderMark(IniEncoding encoding);

/// Bytes per code unit: 2 for UTF-16, else 1.
size_t CodeUnitSize(IniEncoding encoding);

/// The code unit at the offset (a UTF-16 unit read little-endian).
char16_t CodeUnitAt(std::string_view bytes, size_t offset, IniEncoding encoding);

/// The 8-bit text of encoded bytes, converted as the 8-bit functions of Windows convert
/// Unicode; characters the code page lacks get its default character. An incomplete last
/// UTF-16 unit is left out.
std::string DecodeIniText(std::string_view encoded, IniEncoding encoding);

/// The encoded bytes of an 8-bit text (every byte of the code page has its character).
std::string EncodeIniText(std::string_view text, IniEncoding encoding);

} // namespace krd::ini
