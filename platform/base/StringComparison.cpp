// StringComparison.cpp: CompareStringA/W, lstrcmpA, lstrcmpiA and LCMapStringA over the
// linguistic order of Collation.cpp.
#include <krd/platform/base/CodePages.h>

#include "Collation.h"

#include <krd/platform/base/LastError.h>

#include <krd/platform/base/detail/Cp1252.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr DWORD kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                                LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC |
                                SORT_STRINGSORT | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                                NORM_LINGUISTIC_CASING;

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

/// The languages whose default order for the Latin letters is the one this table gives (the
/// German, English, French, Italian, Dutch and Portuguese ones), with their highest sub-
/// language. Other locales order some letters differently (Swedish puts ä after z, Spanish
/// has ñ as a letter of its own); they are refused rather than sorted wrongly.
struct SortLanguage {
    WORD primary;
    WORD lastSublanguage;
};
constexpr std::array<SortLanguage, 6> kSortLanguages = {{
    {0x07, 5},  // German: Germany, Switzerland, Austria, Luxembourg, Liechtenstein
    {0x09, 13}, // English
    {0x0C, 6},  // French
    {0x10, 2},  // Italian
    {0x13, 2},  // Dutch
    {0x16, 2},  // Portuguese
}};

bool IsSortLocale(LCID locale) {
    // Above the language id: a sort id and sort version; only the default sort is built.
    if ((locale & 0xFFFF0000) != 0)
        return false;
    switch (locale) {
    case LOCALE_NEUTRAL:
    case LOCALE_INVARIANT:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT:
    case LOCALE_CUSTOM_DEFAULT:
    case LOCALE_CUSTOM_UNSPECIFIED:
    case LOCALE_CUSTOM_UI_DEFAULT:
        return true;
    default:
        break;
    }
    const WORD primary = locale & 0x3FF;
    const WORD sublanguage = static_cast<WORD>((locale >> 10) & 0x3F);
    return std::any_of(kSortLanguages.begin(), kSortLanguages.end(), [&](const SortLanguage& l) {
        return l.primary == primary && sublanguage <= l.lastSublanguage;
    });
}

krd::collation::Options OptionsOf(DWORD flags) {
    krd::collation::Options options;
    options.ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
    options.ignoreNonSpace = (flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC)) != 0;
    options.ignoreSymbols = (flags & NORM_IGNORESYMBOLS) != 0;
    options.ignoreWidth = (flags & NORM_IGNOREWIDTH) != 0;
    options.ignoreKanaType = (flags & NORM_IGNOREKANATYPE) != 0;
    options.stringSort = (flags & SORT_STRINGSORT) != 0;
    return options;
}

/// The error of a call with this locale and these flags, or 0 when they are valid.
DWORD CheckLocaleAndFlags(LCID locale, DWORD flags, DWORD validFlags) {
    if (!IsSortLocale(locale))
        return ERROR_INVALID_PARAMETER;
    return (flags & ~validFlags) != 0 ? ERROR_INVALID_FLAGS : 0;
}

size_t LengthOf(LPCSTR text, int length) {
    return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

std::u16string_view Measure(LPCWSTR text, int length) {
    return length < 0 ? std::u16string_view(text)
                      : std::u16string_view(text, static_cast<size_t>(length));
}

krd::collation::Weights Weigh(std::string_view text, const krd::collation::Options& options) {
    return krd::collation::WeightsOf1252(text, options);
}

krd::collation::Weights Weigh(std::u16string_view text, const krd::collation::Options& options) {
    return krd::collation::WeightsOf(text, options);
}

template <class Text> int CompareChecked(DWORD flags, Text a, Text b) {
    const krd::collation::Options options = OptionsOf(flags);
    return CSTR_EQUAL + krd::collation::Compare(Weigh(a, options), Weigh(b, options));
}

/// Copies a result out the way the Windows mapping functions do: a zero output size asks for
/// the size, a too small buffer is an error.
int CopyOut(const std::string& result, LPSTR destination, int destinationLength) {
    const int needed = static_cast<int>(result.size());
    if (destinationLength == 0)
        return needed;
    if (destinationLength < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(destination, result.data(), result.size());
    return needed;
}

/// The check of LCMapStringA's flags: a sort key with the comparison's flags, or one case
/// mapping.
bool ValidMapFlags(DWORD flags) {
    if ((flags & LCMAP_SORTKEY) != 0)
        return (flags & ~(LCMAP_SORTKEY | kCompareFlags)) == 0;
    const DWORD mapping = flags & (LCMAP_LOWERCASE | LCMAP_UPPERCASE);
    if (mapping != LCMAP_LOWERCASE && mapping != LCMAP_UPPERCASE)
        return false;
    return (flags & ~(mapping | LCMAP_LINGUISTIC_CASING)) == 0;
}

std::string MapCase(std::string_view text, bool upper) {
    std::string mapped(text);
    for (char& ch : mapped) {
        const auto byte = static_cast<unsigned char>(ch);
        ch = static_cast<char>(upper ? krd::cp1252::ToUpper(byte) : krd::cp1252::ToLower(byte));
    }
    return mapped;
}

} // namespace

int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int length1, LPCWSTR text2,
                   int length2) {
    if (const DWORD error = CheckLocaleAndFlags(locale, flags, kCompareFlags))
        return Fail(error);
    if (text1 == nullptr || text2 == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return CompareChecked(flags, Measure(text1, length1), Measure(text2, length2));
}

int CompareStringA(LCID locale, DWORD flags, LPCSTR text1, int length1, LPCSTR text2, int length2) {
    if (const DWORD error = CheckLocaleAndFlags(locale, flags, kCompareFlags))
        return Fail(error);
    if (text1 == nullptr || text2 == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    return CompareChecked(flags, std::string_view(text1, LengthOf(text1, length1)),
                          std::string_view(text2, LengthOf(text2, length2)));
}

int lstrcmpA(LPCSTR text1, LPCSTR text2) {
    if (text1 == nullptr || text2 == nullptr)
        return text1 == text2 ? 0 : text1 == nullptr ? -1 : 1;
    return CompareStringA(LOCALE_USER_DEFAULT, 0, text1, -1, text2, -1) - CSTR_EQUAL;
}

int lstrcmpiA(LPCSTR text1, LPCSTR text2) {
    if (text1 == nullptr || text2 == nullptr)
        return text1 == text2 ? 0 : text1 == nullptr ? -1 : 1;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text1, -1, text2, -1) - CSTR_EQUAL;
}

int LCMapStringA(LCID locale, DWORD flags, LPCSTR source, int sourceLength, LPSTR destination,
                 int destinationLength) {
    if (!IsSortLocale(locale) || source == nullptr || sourceLength == 0 || destinationLength < 0 ||
        (destination == nullptr && destinationLength != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidMapFlags(flags))
        return Fail(ERROR_INVALID_FLAGS);
    const size_t length = LengthOf(source, sourceLength);
    if ((flags & LCMAP_SORTKEY) != 0) {
        const krd::collation::Weights weights =
            krd::collation::WeightsOf1252(std::string_view(source, length), OptionsOf(flags));
        return CopyOut(krd::collation::SortKey(weights), destination, destinationLength);
    }
    // A length of -1 maps the NUL too, as the conversions count it.
    const size_t mapped = sourceLength < 0 ? length + 1 : length;
    return CopyOut(MapCase(std::string_view(source, mapped), (flags & LCMAP_UPPERCASE) != 0),
                   destination, destinationLength);
}
