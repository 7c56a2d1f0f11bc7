// Utf16.h: UTF-8 <-> UTF-16 conversion and the simple case folding of UTF-16 units.
#pragma once

#include <string>
#include <string_view>

namespace krd::utf16 {

inline bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Appends the UTF-16 form of UTF-8 text. Each ill-formed sequence (its maximal valid prefix)
/// becomes U+FFFD, unless strict is set: then the function returns false.
bool FromUtf8(std::string_view text, std::u16string& out, bool strict);

/// Appends the UTF-8 form. Unpaired surrogates become U+FFFD, unless strict is set: then the
/// function returns false.
bool ToUtf8(std::u16string_view text, std::string& out, bool strict = false);

/// The lower-case form of a unit (Latin, Greek and Cyrillic letters), else the unit itself.
char16_t FoldCase(char16_t unit);

} // namespace krd::utf16
