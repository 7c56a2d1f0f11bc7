// CodePages.cpp: MultiByteToWideChar and WideCharToMultiByte for 1252 and UTF-8, with the
// best-fit bytes and the joining and splitting of letters and combining marks.
#include <krd/platform/base/CodePages.h>

#include "UnicodeProperties.h"

#include <krd/platform/base/LastError.h>

#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/base/detail/Utf16.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Page { Ansi, Utf8, Unsupported };

Page PageOf(UINT codePage) {
    switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case CP_1252:
        return Page::Ansi;
    case CP_UTF8:
        return Page::Utf8;
    default:
        return Page::Unsupported;
    }
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

/// Copies a converted text out the way the Windows conversions do: a zero output size asks
/// for the size, a too small buffer is an error.
template <class Char>
int CopyOut(const std::basic_string<Char>& converted, Char* out, int outLength) {
    const int needed = static_cast<int>(converted.size());
    if (outLength == 0)
        return needed;
    if (out == nullptr || outLength < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(converted.begin(), converted.end(), out);
    return needed;
}

constexpr DWORD kMultiByteFlags =
    MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD kCompositeModes = WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
constexpr DWORD kWideCharFlags =
    kCompositeModes | WC_ERR_INVALID_CHARS | WC_COMPOSITECHECK | WC_NO_BEST_FIT_CHARS;

bool ValidMultiByteFlags(Page page, DWORD flags) {
    if ((flags & ~kMultiByteFlags) != 0)
        return false;
    if (page == Page::Utf8)
        return (flags & ~MB_ERR_INVALID_CHARS) == 0;
    return (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) != (MB_PRECOMPOSED | MB_COMPOSITE);
}

bool ValidWideCharFlags(Page page, DWORD flags) {
    if ((flags & ~kWideCharFlags) != 0)
        return false;
    if (page == Page::Utf8)
        return (flags & ~WC_ERR_INVALID_CHARS) == 0;
    const DWORD mode = flags & kCompositeModes;
    return (flags & WC_ERR_INVALID_CHARS) == 0 && (mode & (mode - 1)) == 0; // one mode at most
}

/// Appends a character as base letter and combining marks (ä -> a U+0308).
void AppendDecomposed(char16_t unit, std::u16string& out) {
    const krd::unicode::Decomposition* decomposition = krd::unicode::DecompositionOf(unit);
    if (decomposition == nullptr ||
        decomposition->kind != krd::unicode::DecompositionKind::Canonical) {
        out.push_back(unit);
        return;
    }
    for (const char16_t part : decomposition->parts) {
        if (part == 0)
            break;
        AppendDecomposed(part, out);
    }
}

std::u16string FromAnsi(std::string_view input, bool composite) {
    std::u16string converted;
    converted.reserve(input.size());
    for (const char c : input) {
        const char16_t unit = krd::cp1252::ToUnicode(static_cast<unsigned char>(c));
        if (composite)
            AppendDecomposed(unit, converted);
        else
            converted.push_back(unit);
    }
    return converted;
}

bool IsCombiningMark(char16_t unit) {
    return krd::unicode::ClassOf(unit) == krd::unicode::CharClass::Mark;
}

/// The 1252 byte of the letter that a base letter and one combining mark make, or -1.
int ComposedByte(char16_t base, char16_t mark) {
    struct Composition {
        char16_t base;
        char16_t mark;
        unsigned char byte;
    };
    // The letters with diacritics that 1252 has, found once in the decompositions.
    static const std::vector<Composition> compositions = [] {
        std::vector<Composition> found;
        for (const krd::unicode::Decomposition& d : krd::unicode::Decompositions()) {
            const int byte = krd::cp1252::FromUnicode(d.codePoint);
            if (byte >= 0 && d.kind == krd::unicode::DecompositionKind::Canonical &&
                d.parts[1] != 0 && d.parts[2] == 0)
                found.push_back({d.parts[0], d.parts[1], static_cast<unsigned char>(byte)});
        }
        return found;
    }();
    for (const Composition& c : compositions) {
        if (c.base == base && c.mark == mark)
            return c.byte;
    }
    return -1;
}

/// The conversion of UTF-16 to 1252 with its options.
class AnsiWriter {
public:
    AnsiWriter(DWORD flags, char defaultChar)
        : m_flags(flags), m_defaultChar(defaultChar),
          m_bestFit((flags & WC_NO_BEST_FIT_CHARS) == 0) {}

    std::string Convert(std::u16string_view input) {
        m_out.reserve(input.size());
        for (size_t i = 0; i < input.size(); ++i) {
            if ((m_flags & WC_COMPOSITECHECK) != 0 && i + 1 < input.size() &&
                IsCombiningMark(input[i + 1]) && WriteComposite(input, i))
                continue;
            i += WriteCharacter(input, i);
        }
        return std::move(m_out);
    }

    bool UsedDefault() const { return m_usedDefault; }

private:
    /// A letter followed by marks: the joined letter when 1252 has it, else what the mode
    /// says; false when the pair is to be written as two characters.
    bool WriteComposite(std::u16string_view input, size_t& i) {
        const int joined = ComposedByte(input[i], input[i + 1]);
        const DWORD mode = m_flags & kCompositeModes;
        if (joined < 0 && (mode == 0 || mode == WC_SEPCHARS))
            return false;
        if (joined >= 0)
            m_out.push_back(static_cast<char>(joined));
        else if (mode == WC_DISCARDNS)
            WriteCharacter(input, i);
        else
            WriteDefault();
        ++i;
        if (joined < 0) // the marks that follow are dropped with the first
            while (i + 1 < input.size() && IsCombiningMark(input[i + 1]))
                ++i;
        return true;
    }

    /// Writes the character at i; returns how many further units it took (a surrogate pair
    /// is one character).
    size_t WriteCharacter(std::u16string_view input, size_t i) {
        const char16_t unit = input[i];
        const int byte = krd::cp1252::FromUnicode(unit);
        if (byte >= 0) {
            m_out.push_back(static_cast<char>(byte));
            return 0;
        }
        if (krd::utf16::IsHighSurrogate(unit) && i + 1 < input.size() &&
            krd::utf16::IsLowSurrogate(input[i + 1])) {
            WriteDefault();
            return 1;
        }
        const int fit = m_bestFit ? krd::unicode::BestFit1252(unit) : -1;
        if (fit >= 0)
            m_out.push_back(static_cast<char>(fit));
        else
            WriteDefault();
        return 0;
    }

    void WriteDefault() {
        m_out.push_back(m_defaultChar);
        m_usedDefault = true;
    }

    const DWORD m_flags;
    const char m_defaultChar;
    const bool m_bestFit;
    std::string m_out;
    bool m_usedDefault = false;
};

} // namespace

UINT GetACP() {
    return CP_1252;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR wide,
                        int wideLength) {
    const Page page = PageOf(codePage);
    if (page == Page::Unsupported || text == nullptr || length == 0 || length < -1 ||
        wideLength < 0 || (wide != nullptr && static_cast<const void*>(wide) == text))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidMultiByteFlags(page, flags))
        return Fail(ERROR_INVALID_FLAGS);
    const size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    const std::string_view input(text, size);
    std::u16string converted;
    if (page == Page::Ansi) {
        // Every byte of 1252 has a character, so MB_ERR_INVALID_CHARS finds nothing to refuse;
        // MB_USEGLYPHCHARS concerns the control characters of the OEM pages only.
        converted = FromAnsi(input, (flags & MB_COMPOSITE) != 0);
    } else if (!krd::utf16::FromUtf8(input, converted, (flags & MB_ERR_INVALID_CHARS) != 0)) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    return CopyOut(converted, wide, wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR text,
                        int length, LPCCH defaultChar, LPBOOL usedDefault) {
    const Page page = PageOf(codePage);
    if (page == Page::Unsupported || wide == nullptr || wideLength == 0 || wideLength < -1 ||
        length < 0 || (page == Page::Utf8 && (defaultChar != nullptr || usedDefault != nullptr)))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidWideCharFlags(page, flags))
        return Fail(ERROR_INVALID_FLAGS);
    const size_t size = wideLength == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                         : static_cast<size_t>(wideLength);
    const std::u16string_view input(wide, size);
    std::string converted;
    if (page == Page::Utf8) {
        if (!krd::utf16::ToUtf8(input, converted, (flags & WC_ERR_INVALID_CHARS) != 0))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        AnsiWriter writer(flags, defaultChar != nullptr ? *defaultChar : '?');
        converted = writer.Convert(input);
        if (usedDefault != nullptr)
            *usedDefault = writer.UsedDefault() ? TRUE : FALSE;
    }
    return CopyOut(converted, text, length);
}
