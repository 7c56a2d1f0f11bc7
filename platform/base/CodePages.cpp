// CodePages.cpp: MultiByteToWideChar, WideCharToMultiByte and CompareString for 1252 and UTF-8.
#include <krd/platform/base/CodePages.h>

#include <krd/platform/base/LastError.h>

#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/base/detail/Utf16.h>

#include <algorithm>
#include <cstring>
#include <string>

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
    const size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    const std::string_view input(text, size);
    std::u16string converted;
    if (page == Page::Ansi) {
        converted.resize(size);
        std::transform(input.begin(), input.end(), converted.begin(), [](char c) {
            return krd::cp1252::ToUnicode(static_cast<unsigned char>(c));
        });
    } else if (!krd::utf16::FromUtf8(input, converted, (flags & MB_ERR_INVALID_CHARS) != 0)) {
        return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    return CopyOut(converted, wide, wideLength);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWCH wide, int wideLength, LPSTR text,
                        int length, LPCCH defaultChar, LPBOOL usedDefault) {
    const Page page = PageOf(codePage);
    if (page == Page::Unsupported || wide == nullptr || wideLength == 0 || wideLength < -1 ||
        length < 0 || (page == Page::Utf8 && (defaultChar != nullptr || usedDefault != nullptr)))
        return Fail(ERROR_INVALID_PARAMETER);
    const size_t size = wideLength == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                         : static_cast<size_t>(wideLength);
    const std::u16string_view input(wide, size);
    std::string converted;
    if (page == Page::Utf8) {
        krd::utf16::ToUtf8(input, converted);
    } else {
        const char fallback = defaultChar != nullptr ? *defaultChar : '?';
        bool defaulted = false;
        converted.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            const int byte = krd::cp1252::FromUnicode(input[i]);
            if (byte >= 0) {
                converted.push_back(static_cast<char>(byte));
                continue;
            }
            // A surrogate pair is one character and gets one default character.
            if (krd::utf16::IsHighSurrogate(input[i]) && i + 1 < size &&
                krd::utf16::IsLowSurrogate(input[i + 1]))
                ++i;
            converted.push_back(fallback);
            defaulted = true;
        }
        if (usedDefault != nullptr)
            *usedDefault = defaulted ? TRUE : FALSE;
    }
    return CopyOut(converted, text, length);
}

namespace {

/// Comparison keys: the letter without case, then the letter's accent-free form is compared
/// first, so that a sorts before ä before b; case decides only between otherwise equal texts.
struct Key {
    char32_t primary;
    char32_t secondary;
    char32_t tertiary;
};

Key KeyOf(char16_t unit, bool ignoreCase) {
    const char32_t folded = krd::utf16::FoldCase(unit);
    const char32_t base = krd::utf16::BaseLetter(folded);
    return {base, folded, ignoreCase ? folded : unit};
}

int CompareUnits(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    int secondary = 0;
    int tertiary = 0;
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const Key ka = KeyOf(a[i], ignoreCase);
        const Key kb = KeyOf(b[i], ignoreCase);
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
        if (tertiary == 0 && ka.tertiary != kb.tertiary)
            tertiary = ka.tertiary > kb.tertiary ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    if (secondary != 0)
        return secondary;
    return tertiary != 0 ? tertiary : CSTR_EQUAL;
}

std::u16string_view Measure(LPCWSTR text, int length) {
    return length < 0 ? std::u16string_view(text)
                      : std::u16string_view(text, static_cast<size_t>(length));
}

} // namespace

int CompareStringW(LCID /*locale*/, DWORD flags, LPCWSTR text1, int length1, LPCWSTR text2,
                   int length2) {
    if (text1 == nullptr || text2 == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return CompareUnits(Measure(text1, length1), Measure(text2, length2),
                        (flags & NORM_IGNORECASE) != 0);
}

int CompareStringA(LCID locale, DWORD flags, LPCSTR text1, int length1, LPCSTR text2, int length2) {
    if (text1 == nullptr || text2 == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const auto widen = [](LPCSTR text, int length) {
        const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
        std::u16string wide(size, u'\0');
        for (size_t i = 0; i < size; ++i)
            wide[i] = krd::cp1252::ToUnicode(static_cast<unsigned char>(text[i]));
        return wide;
    };
    const std::u16string a = widen(text1, length1);
    const std::u16string b = widen(text2, length2);
    return CompareStringW(locale, flags, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}
