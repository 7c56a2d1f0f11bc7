// XmlText.h: texts between the library's Windows-1252 CString and the documents' UTF-8.
#pragma once

#include <krd/platform/base/CString.h>

#include <string>
#include <string_view>

namespace krd::xml {

/// The UTF-8 form of an 8-bit Windows-1252 text (every byte has a character).
std::string ToUtf8(std::string_view text);

/// The Windows-1252 form of UTF-8 text; characters the code page lacks become "?".
CString FromUtf8(const unsigned char* text);
CString FromUtf8(std::string_view text);

/// True when every character of the 8-bit text may stand in an XML document (no NUL and no
/// control character other than TAB, LF and CR).
bool IsXmlText(std::string_view text);

/// True when the 8-bit text is an XML name (a tag or attribute name, with or without prefix).
bool IsXmlName(std::string_view text);

} // namespace krd::xml
