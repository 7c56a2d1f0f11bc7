// Utf16.cpp: UTF-8 <-> UTF-16 conversion and the simple case folding of UTF-16 units.
#include <krd/platform/base/detail/Utf16.h>

namespace krd::utf16 {
namespace {

// This is U+FFFD, which stands in for each ill-formed sequence when not strict.
constexpr char16_t kReplacement = 0xFFFD;

/// Length of a well-formed sequence at the start of text and its code point; 0 when the
/// sequence is ill-formed, with `valid` set to the length of its maximal valid prefix.
int DecodeOne(std::string_view text, char32_t& codePoint, int& valid) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    valid = 1;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length;
    char32_t value;
    // Only the second byte has narrowed bounds; later bytes always take 0x80..0xBF. Lead bytes
    // 0xC0, 0xC1 and those above 0xF4 fall through to the rejecting else branch.
    unsigned char lowest = 0x80, highest = 0xBF; // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            lowest = 0xA0; // no overlong forms
        if (lead == 0xED)
            highest = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // 0xF0 with a second byte below 0x90 would be overlong, and 0xF4 above 0x8F would exceed
        // U+10FFFF.
        if (lead == 0xF0)
            lowest = 0x90;
        if (lead == 0xF4)
            highest = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // A sequence cut off by the end of the text is ill-formed. valid then counts the bytes
        // already checked.
        if (static_cast<size_t>(i) >= text.size())
            return 0;
        const unsigned char next = byte(static_cast<size_t>(i));
        const unsigned char lo = i == 1 ? lowest : 0x80;
        const unsigned char hi = i == 1 ? highest : 0xBF;
        if (next < lo || next > hi)
            return 0;
        // Each continuation byte adds six bits. For example, C3 A4 gives (0x03 << 6) | 0x24 =
        // 0xE4.
        value = (value << 6) | (next & 0x3F);
        // valid grows only after a byte passes, so it marks the maximal valid prefix. For E2 82
        // 41, valid is 2 when 41 fails; the caller replaces E2 82 with one U+FFFD and resumes at
        // 41.
        valid = i + 1;
    }
    codePoint = value;
    return length;
}

void AppendCodePoint(char32_t cp, std::u16string& out) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // For example, U+1F600 minus 0x10000 is 0xF600. Its top ten bits give 0xD83D and its low
        // ten bits give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool FromUtf8(std::string_view text, std::u16string& out, bool strict) {
    // Every input byte yields at most one UTF-16 unit: a 4-byte sequence gives two units, and a
    // replacement consumes at least one byte. So this reserve suffices.
    out.reserve(out.size() + text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        int valid = 0;
        const int length = DecodeOne(text, cp, valid);
        if (length == 0) {
            if (strict)
                return false;
            out.push_back(kReplacement);
            text.remove_prefix(static_cast<size_t>(valid));
            continue;
        }
        AppendCodePoint(cp, out);
        text.remove_prefix(static_cast<size_t>(length));
    }
    return true;
}

bool ToUtf8(std::u16string_view text, std::string& out, bool strict) {
    // One unit can need up to three bytes, so this reserve is only a starting size.
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char32_t cp =
                0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(cp, out);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            if (strict)
                return false;
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return true;
}

// This is a one-to-one fold for Latin-1, Latin Extended-A, Greek and Cyrillic capitals; every
// other unit comes back unchanged.
char16_t FoldCase(char16_t u) {
    // 0xD7 is the multiplication sign. 0xDF stays as it is because the range ends at 0xDE.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return u + 0x20;
    if (u == 0x178)
        return 0xFF; // Ÿ
    // In this block capitals and small letters alternate. Most capitals sit at even code points,
    // but 0x139–0x148 and 0x179–0x17E have them at odd ones. So 0x100 gives 0x101, 0x139 gives
    // 0x13A, and 0x13A stays. The four excluded units have no simple pair here.
    if (u >= 0x100 && u <= 0x17F && u != 0x130 && u != 0x131 && u != 0x138 && u != 0x149) {
        const bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        if (oddUpper ? (u % 2 == 1) : (u % 2 == 0))
            return u + 1;
        return u;
    }
    // 0x3A2 is skipped because no capital sits there.
    if (u >= 0x391 && u <= 0x3AB && u != 0x3A2)
        return u + 0x20; // Greek
    if (u >= 0x410 && u <= 0x42F)
        return u + 0x20; // Cyrillic
    // 0x400–0x40F fold to 0x450–0x45F, outside the 0x20 offset of the main Cyrillic block.
    if (u >= 0x400 && u <= 0x40F)
        return u + 0x50;
    return u;
}

} // namespace krd::utf16
