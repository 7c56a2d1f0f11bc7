// ClipboardText.cpp: conversions between the clipboard's text formats and the display's text.
#include <krd/platform/base/CodePages.h>

#include "ClipboardText.h"

#include <cstring>

namespace krd::ui {
namespace {

// The ANSI clipboard text is always read and written as Windows-1252, whatever the system's code
// page.
constexpr UINT kAnsiCodePage = 1252;

std::u16string WideOf(const std::vector<BYTE>& unicode) {
    // Bytes are taken in pairs as UTF-16 units, so an odd trailing byte is dropped; 7 bytes give 3
    // units. The text is then cut at the first NUL. With no NUL, find returns npos and substr
    // keeps everything.
    std::u16string wide(unicode.size() / 2, u'\0');
    if (!wide.empty())
        std::memcpy(wide.data(), unicode.data(), wide.size() * 2);
    return wide.substr(0, wide.find(u'\0'));
}

std::vector<BYTE> BytesOfWide(const std::u16string& wide) {
    // One NUL unit is added, so n units become 2n + 2 bytes.
    std::vector<BYTE> bytes((wide.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), wide.data(), wide.size() * 2);
    return bytes;
}

std::u16string Convert(UINT codePage, const char* text, int length) {
    // The first call measures and the second converts. A failed measurement (needed <= 0) yields
    // an empty string.
    const int needed = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0)
        MultiByteToWideChar(codePage, 0, text, length, reinterpret_cast<LPWSTR>(wide.data()),
                            needed);
    return wide;
}

std::string Convert(UINT codePage, const std::u16string& wide) {
    const auto* source = reinterpret_cast<LPCWCH>(wide.data());
    const int length = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(codePage, 0, source, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, source, length, text.data(), needed, nullptr, nullptr);
    return text;
}

} // namespace

std::vector<BYTE> UnicodeOfAnsiText(const std::vector<BYTE>& ansi) {
    const auto* text = reinterpret_cast<const char*>(ansi.data());
    // strnlen is bounded by the vector's size, so text without a NUL is not read beyond its bytes.
    const size_t length = strnlen(text, ansi.size());
    return BytesOfWide(Convert(kAnsiCodePage, text, static_cast<int>(length)));
}

std::vector<BYTE> AnsiOfUnicodeText(const std::vector<BYTE>& unicode) {
    const std::string text = Convert(kAnsiCodePage, WideOf(unicode));
    std::vector<BYTE> bytes(text.begin(), text.end());
    // The ANSI text ends in one NUL byte.
    bytes.push_back(0);
    return bytes;
}

std::string Utf8OfUnicodeText(const std::vector<BYTE>& unicode) {
    std::string utf8 = Convert(CP_UTF8, WideOf(unicode));
    std::string lines;
    // A CR is dropped only when an LF follows it directly; a lone CR stays. For example,
    // "a\r\nb\r" becomes "a\nb\r".
    for (size_t at = 0; at < utf8.size(); ++at)
        if (!(utf8[at] == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n'))
            lines += utf8[at];
    return lines;
}

std::vector<BYTE> UnicodeTextOfUtf8(const std::string& utf8) {
    std::string lines;
    for (size_t at = 0; at < utf8.size(); ++at) {
        // A CR is inserted before each LF that does not already follow one, so existing CR LF
        // pairs stay single. For example, "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (utf8[at] == '\n' && (at == 0 || utf8[at - 1] != '\r'))
            lines += '\r';
        lines += utf8[at];
    }
    return BytesOfWide(Convert(CP_UTF8, lines.c_str(), static_cast<int>(lines.size())));
}

} // namespace krd::ui
