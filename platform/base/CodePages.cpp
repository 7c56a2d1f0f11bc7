// CodePages.cpp: MultiByteToWideChar and WideCharToMultiByte for 1252 and UTF-8.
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
