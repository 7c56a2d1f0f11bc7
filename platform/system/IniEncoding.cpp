// IniEncoding.cpp: the encodings an INI file is stored in, told by its byte-order mark, and the
// translation of its lines between them and the 8-bit texts of the private-profile functions.
#include "IniEncoding.h"

#include <krd/platform/base/CodePages.h>
#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/base/detail/Utf16.h>

#include <climits>

namespace krd::ini {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// UTF-8 goes through the UTF-8 decoder; UTF-16LE bytes are read two at a time, and the loop bound
// drops a last odd byte.
std::u16string Utf16Units(std::string_view encoded, IniEncoding encoding) {
    std::u16string units;
    if (encoding == IniEncoding::Utf8) {
        utf16::FromUtf8(encoded, units, false);
        return units;
    }
    units.reserve(encoded.size() / 2);
    for (size_t offset = 0; offset + 1 < encoded.size(); offset += 2)
        units.push_back(CodeUnitAt(encoded, offset, encoding));
    return units;
}

std::string AnsiText(const std::u16string& units) {
    // Empty text returns at once, and the length must fit the int the converter takes. The first
    // call, without a buffer, yields the byte count; the second fills the string; a failed first
    // call gives an empty text.
    if (units.empty() || units.size() > size_t(INT_MAX))
        return std::string();
    const int length = static_cast<int>(units.size());
    const int needed =
        WideCharToMultiByte(CP_ACP, 0, units.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_ACP, 0, units.data(), length, text.data(), needed, nullptr, nullptr);
    return text;
}

} // namespace

// A prefix shorter than a mark compares unequal, so a file of one byte or none is Ansi with
// markLength 0.
IniEncoding DetectEncoding(std::string_view bytes, size_t& markLength) {
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        markLength = kUtf8Mark.size();
        return IniEncoding::Utf8;
    }
    if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
        markLength = kUtf16LeMark.size();
        return IniEncoding::Utf16Le;
    }
    markLength = 0;
    return IniEncoding::Ansi;
}

// Ansi has no mark, so Serialize starts its output empty.
std::string_view ByteOrderMark(IniEncoding encoding) {
    switch (encoding) {
    case IniEncoding::Utf8:
        return kUtf8Mark;
    case IniEncoding::Utf16Le:
        return kUtf16LeMark;
    case IniEncoding::Ansi:
        break;
    }
    return {};
}

size_t CodeUnitSize(IniEncoding encoding) {
    return encoding == IniEncoding::Utf16Le ? 2 : 1;
}

// For UTF-16 the caller must leave two bytes at offset; the low byte comes first.
char16_t CodeUnitAt(std::string_view bytes, size_t offset, IniEncoding encoding) {
    const auto low = static_cast<unsigned char>(bytes[offset]);
    if (encoding != IniEncoding::Utf16Le)
        return low;
    const auto high = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<char16_t>(low | (high << 8));
}

std::string DecodeIniText(std::string_view encoded, IniEncoding encoding) {
    if (encoding == IniEncoding::Ansi)
        return std::string(encoded);
    return AnsiText(Utf16Units(encoded, encoding));
}

// Each byte maps through cp1252 to exactly one UTF-16 unit, so the reserve fits; UTF-16LE output
// writes each unit's low byte first.
std::string EncodeIniText(std::string_view text, IniEncoding encoding) {
    if (encoding == IniEncoding::Ansi)
        return std::string(text);
    std::u16string units;
    units.reserve(text.size());
    for (const char ch : text)
        units.push_back(cp1252::ToUnicode(static_cast<unsigned char>(ch)));
    std::string bytes;
    if (encoding == IniEncoding::Utf8) {
        utf16::ToUtf8(units, bytes);
        return bytes;
    }
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

} // namespace krd::ini
