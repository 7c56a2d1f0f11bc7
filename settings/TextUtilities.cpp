// TextUtilities.cpp: UTF-8 conversion, file sizes, search, hexadecimal numbers, umlaut repair
// and the numbered-placeholder formatter TextFormat.
#include <krd/settings/TextUtilities.h>

#include <krd/platform/base/WinCrt.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Converts in two passes through UTF-16. Each pass first asks for the needed length and then
// converts. Either length query failing yields an empty CString. Because the input length is -1,
// both lengths already count the terminating NUL.
CString ConvertCodePage(const CString& text, UINT from, UINT to) {
    const int wideLength = MultiByteToWideChar(from, 0, text, -1, nullptr, 0);
    if (wideLength <= 0)
        return CString();
    std::vector<WCHAR> wide(static_cast<size_t>(wideLength) + 1);
    MultiByteToWideChar(from, 0, text, -1, wide.data(), wideLength);
    const int length = WideCharToMultiByte(to, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return CString();
    CString result;
    // GetBuffer gets room for the converted bytes including the NUL. ReleaseBuffer without an
    // argument then sets the length at the first NUL, so the terminator is not counted in the
    // result.
    char* buffer = result.GetBuffer(length);
    WideCharToMultiByte(to, 0, wide.data(), -1, buffer, length, nullptr, nullptr);
    result.ReleaseBuffer();
    return result;
}

// Tries each start position in order and returns the first one where equalAt reports a match over
// exactly partLength characters, with const cast away so callers can write through it. A null text
// or part, or a part longer than the text, gives nullptr, as does an empty text.
template <class Char, class Compare>
Char* SearchPart(const Char* text, const Char* part, Compare equalAt) {
    if (text == nullptr || part == nullptr)
        return nullptr;
    const size_t textLength = std::char_traits<Char>::length(text);
    const size_t partLength = std::char_traits<Char>::length(part);
    if (partLength > textLength)
        return nullptr;
    // The subtraction cannot wrap because partLength <= textLength was checked above. For example,
    // text "abcd" and part "cd" try positions 0 to 2.
    for (size_t pos = 0; text[pos] != 0 && pos <= textLength - partLength; ++pos) {
        if (equalAt(text + pos, part, static_cast<int>(partLength)))
            return const_cast<Char*>(text + pos);
    }
    return nullptr;
}

DWORD CompareFlags(bool ignoreCase) {
    return ignoreCase ? NORM_IGNORECASE : 0;
}

} // namespace

CString GetAsUTF8String(const CString& text) {
    return ConvertCodePage(text, CP_ACP, CP_UTF8);
}

CString GetFromUTF8String(const CString& text) {
    return ConvertCodePage(text, CP_UTF8, CP_ACP);
}

// The thresholds are strict, so exactly 1024 bytes still gives "1024 Byte", while 1536 bytes gives
// "1.50 kB".
CString GetFileSizeText(ULONGLONG bytes) {
    constexpr ULONGLONG kB = 1024, MB = 1048576, GB = 1073741824;
    // The text has a point as decimal separator whatever numeric locale the language set.
    const auto withPoint = [](CString text) {
        // localeconv reports the decimal point of the C runtime's current numeric locale. If that
        // is a comma, "1,50 kB" becomes "1.50 kB".
        const char* separator = std::localeconv()->decimal_point;
        if (separator != nullptr && std::strcmp(separator, ".") != 0)
            text.Replace(separator, ".");
        return text;
    };
    CString text;
    // Whole gigabytes and the remainder are converted separately and added. For example, 3 GB plus
    // 512 MB gives 3 + 0.5, shown as "3.50 GB".
    if (bytes > GB)
        text.Format("%1.2f GB",
                    static_cast<double>(bytes / GB) + static_cast<double>(bytes % GB) / GB);
    else if (bytes > MB)
        text.Format("%1.2f MB", static_cast<double>(bytes) / MB);
    else if (bytes > kB)
        text.Format("%1.2f kB", static_cast<double>(bytes) / kB);
    else
        text.Format("%u Byte", static_cast<unsigned>(bytes));
    return withPoint(text);
}

// Compares with CompareStringA in the system default locale at each position of the text. The
// NORM_IGNORECASE flag is used only when ignoreCase is true.
char* stristr(const char* text, const char* part, bool ignoreCase) {
    return SearchPart(text, part, [&](const char* at, const char* what, int length) {
        return CompareStringA(LOCALE_SYSTEM_DEFAULT, CompareFlags(ignoreCase), at, length, what,
                              length) == CSTR_EQUAL;
    });
}

WCHAR* stristrw(const WCHAR* text, const WCHAR* part, bool ignoreCase) {
    return SearchPart(text, part, [&](const WCHAR* at, const WCHAR* what, int length) {
        return CompareStringW(LOCALE_SYSTEM_DEFAULT, CompareFlags(ignoreCase), at, length, what,
                              length) == CSTR_EQUAL;
    });
}

// A null text returns 0 and sets end to nullptr. Otherwise end receives the position where reading
// stopped.
LONG HexStringToInt(const char* text, char** end) {
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0;
    }
    // strtol saturates at 7FFFFFFF; a number beyond it that strtoul reads whole is taken as
    // its 32 bits (FFFFFFFF gives -1).
    char* stop = nullptr;
    LONG result = krd::WinStrtol(text, &stop, 16);
    // The unsigned retry happens only when strtol consumed the whole text. So "FFFFFFFFz" stays at
    // 7FFFFFFF with end pointing at the 'z'.
    if (*stop == '\0' && result == INT32_MAX) {
        char* unsignedStop = nullptr;
        const ULONG value = krd::WinStrtoul(text, &unsignedStop, 16);
        if (*unsignedStop == '\0') {
            result = static_cast<LONG>(value);
            stop = unsignedStop;
        }
    }
    if (end != nullptr)
        *end = stop;
    return result;
}

// The separator goes only between two non-empty parts. With separator ", ", appending "b" to ""
// gives "b", and appending "b" to "a" gives "a, b".
void AppendTextIfNotEmpty(CString& text, const CString& addition, const CString& separator) {
    if (addition.IsEmpty())
        return;
    if (!text.IsEmpty())
        text += separator;
    text += addition;
}

// Copies the text byte by byte. Each vowel from kVowels that is directly followed by the
// kDiaeresis byte is replaced by the byte at the same position in kUmlauts, and both input bytes
// are consumed.
bool ReplaceTrema_ASCII_Inplace(CString& text) {
    static const char kVowels[] = "aAoOuU";
    static const char kUmlauts[] = "\xE4\xC4\xF6\xD6\xFC\xDC";
    constexpr char kDiaeresis = '\xA8';
    CString result;
    bool replaced = false;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char ch = text.GetString()[i];
        // NUL bytes inside the CString are excluded explicitly, because strchr would match the
        // terminator of kVowels.
        const char* vowel = ch != '\0' ? std::strchr(kVowels, ch) : nullptr;
        if (vowel != nullptr && i + 1 < length && text.GetString()[i + 1] == kDiaeresis) {
            result += kUmlauts[vowel - kVowels];
            ++i;
            replaced = true;
        } else {
            result += ch;
        }
    }
    // The text is left untouched when nothing matched; the return value tells whether it changed.
    if (replaced)
        text = result;
    return replaced;
}

namespace {

enum class ValueKind { Integer, Unsigned, Character, Double, Text, Unknown };

/// The kind of value a conversion reads, from its last character.
ValueKind KindOf(const char* conversion) {
    // Only the last character decides the kind. For example, "%08lX" is Unsigned, and a bare "%l"
    // is Integer.
    const size_t length = conversion != nullptr ? std::strlen(conversion) : 0;
    if (length == 0)
        return ValueKind::Unknown;
    switch (conversion[length - 1]) {
    case 'd':
    case 'l':
        return ValueKind::Integer;
    case 'u':
    case 'x':
    case 'X':
        return ValueKind::Unsigned;
    case 'c':
        return ValueKind::Character;
    case 'e':
    case 'f':
        return ValueKind::Double;
    case 's':
        return ValueKind::Text;
    default:
        return ValueKind::Unknown;
    }
}

/// The conversion rewritten for this platform's printf: flags, width and precision are kept;
/// the length modifiers are dropped, because the value read is always an int, a double or a
/// text (a Windows long is an int). Returns false for anything else in it ("*", "$", "n"),
/// which would make printf read further arguments or write memory.
bool PortableConversion(const char* conversion, CString& portable) {
    // Rebuilds the conversion piece by piece: the '%', the flags, the width, and a precision after
    // '.'. For example, "%-08.3lf" becomes "%-08.3f" and "%I64d" becomes "%d".
    const char* p = conversion;
    if (*p++ != '%')
        return false;
    portable = "%";
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
        portable += *p++;
    while (*p >= '0' && *p <= '9')
        portable += *p++;
    if (*p == '.') {
        portable += *p++;
        while (*p >= '0' && *p <= '9')
            portable += *p++;
    }
    while (*p == 'l' || *p == 'h' || *p == 'L')
        ++p;
    if (std::strncmp(p, "I64", 3) == 0 || std::strncmp(p, "I32", 3) == 0)
        p += 3;
    if (*p == '\0') {
        portable += 'd'; // "%l" alone: a long, shown as a number
        return true;
    }
    // Exactly one conversion character must remain. "%*d" stops at '*' with 'd' still following,
    // so it is rejected.
    if (p[1] != '\0' || std::strchr("duxXcefs", *p) == nullptr)
        return false;
    portable += *p;
    return true;
}

/// Formats the count pairs of conversion and value into their texts, in order.
std::vector<CString> FormatArguments(unsigned int count, va_list args) {
    std::vector<CString> texts;
    for (unsigned int i = 0; i < count; ++i) {
        // Each pair is a conversion text followed by its value. The type read by va_arg follows
        // KindOf, so callers must pass int, unsigned int, double or const char* accordingly.
        const char* conversion = va_arg(args, const char*);
        const ValueKind kind = KindOf(conversion);
        if (kind == ValueKind::Unknown) {
            texts.push_back(CString(conversion) + "???");
            break; // the size of its value is unknown, so no later pair can be read safely
        }
        CString portable;
        // The value is still read when the conversion is unusable, so that the following pairs
        // stay aligned with their arguments.
        const bool usable = PortableConversion(conversion, portable);
        CString text;
        switch (kind) {
        case ValueKind::Integer:
        case ValueKind::Character: {
            const int value = va_arg(args, int);
            if (usable)
                text.Format(portable, kind == ValueKind::Character
                                          ? static_cast<unsigned char>(value)
                                          : value);
            break;
        }
        case ValueKind::Unsigned: {
            const unsigned int value = va_arg(args, unsigned int);
            if (usable)
                text.Format(portable, value);
            break;
        }
        case ValueKind::Double: {
            const double value = va_arg(args, double);
            if (usable)
                text.Format(portable, value);
            break;
        }
        case ValueKind::Text: {
            const char* value = va_arg(args, const char*);
            if (usable)
                text.Format(portable, value != nullptr ? value : "(null)");
            break;
        }
        case ValueKind::Unknown:
            break;
        }
        texts.push_back(usable ? text : CString(conversion) + "???");
    }
    return texts;
}

/// Replaces the numbered placeholders of the format by the argument texts.
CString FillPlaceholders(const CString& format, const std::vector<CString>& texts) {
    // A placeholder is a 1-based number between two percent signs, and "%%" gives one literal
    // percent. For example, "Datei %1% hat %2%" with texts {"a.txt", "3 kB"} gives "Datei a.txt
    // hat 3 kB".
    CString out;
    const char* p = format.GetString();
    const char* end = p + format.GetLength();
    while (p < end) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p + 1 < end && p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* start = ++p;
        // A placeholder without a closing '%' takes the rest of the format.
        while (p < end && *p != '%')
            ++p;
        const CString collected(start, static_cast<int>(p - start));
        if (p < end)
            ++p; // the closing "%"
        const char* digits = collected.GetString();
        while (*digits == ' ')
            ++digits;
        long long number = 0;
        // Reading stops at the first non-digit, so "%2x%" uses text 2. The INT_MAX bound stops the
        // accumulation before it can overflow; a number that large then falls out of range.
        for (; *digits >= '0' && *digits <= '9' && number <= INT_MAX; ++digits)
            number = number * 10 + (*digits - '0');
        if (number >= 1 && number <= static_cast<long long>(texts.size()))
            out += texts[static_cast<size_t>(number - 1)];
        else
            out += "%" + collected + "???%";
    }
    return out;
}

// All values are formatted before any placeholder is filled, so a number may appear several times
// or not at all.
CString TextFormatV(const CString& format, unsigned int count, va_list args) {
    return FillPlaceholders(format, FormatArguments(count, args));
}

} // namespace

void TextFormat(CString& out, const CString& format, unsigned int count, ...) {
    va_list args;
    va_start(args, count);
    out = TextFormatV(format, count, args);
    va_end(args);
}

// Copies the whole text with its NUL, so the caller's buffer must hold GetLength() + 1 bytes. A
// null out still formats but writes nothing.
void TextFormat(char* out, const CString& format, unsigned int count, ...) {
    va_list args;
    va_start(args, count);
    const CString text = TextFormatV(format, count, args);
    va_end(args);
    if (out != nullptr)
        std::memcpy(out, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
}

// Copies at most size - 1 bytes and terminates whenever size > 0. It returns the full length, so a
// return value >= size signals truncation. For example, with size 8 and a 12-character text, 7
// bytes plus NUL are written and 12 is returned.
size_t TextFormatN(char* out, size_t size, const CString& format, unsigned int count, ...) {
    va_list args;
    va_start(args, count);
    const CString text = TextFormatV(format, count, args);
    va_end(args);
    const auto length = static_cast<size_t>(text.GetLength());
    if (out != nullptr && size > 0) {
        const size_t n = std::min(length, size - 1);
        std::memcpy(out, text.GetString(), n);
        out[n] = '\0';
    }
    return length;
}
