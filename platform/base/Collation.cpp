// Collation.cpp: weights of texts at four levels, their comparison and their sort keys.
#include "Collation.h"

#include "UnicodeProperties.h"

#include <krd/platform/base/detail/Utf16.h>

#include <array>

namespace krd::collation {
namespace {

using unicode::CharClass;

// First-level weights: symbols before mathematical signs before digits before letters; the
// Latin letters in alphabetical order, then the letters of the other scripts.
constexpr std::uint32_t kSymbols = 0x02000000;
constexpr std::uint32_t kMathSymbols = 0x03000000;
constexpr std::uint32_t kDigits = 0x04000000;
constexpr std::uint32_t kLatinLetters = 0x05000000;
constexpr std::uint32_t kOtherLetters = 0x06000000;
constexpr std::uint32_t kBeyondAscii = 0x100;

// Third-level bits: lower case before upper case, the plain form before its variants.
constexpr std::uint8_t kUpper = 1;
constexpr std::uint8_t kVariant = 2;
constexpr std::uint8_t kWidth = 4;
constexpr std::uint8_t kKana = 8;

// Word sort: these two weigh nothing on the first levels and decide only after them, so that
// "co-op" sorts next to "coop" rather than among the symbols.
constexpr std::uint8_t kHyphen = 1;
constexpr std::uint8_t kApostrophe = 2;

constexpr int kMarksPerElement = 3;
constexpr int kMarkBits = 10;
constexpr int kMaxDepth = 8;

struct Element {
    std::uint32_t primary = 0;   ///< 0: a diacritic without a letter before it, or a special
    std::uint32_t diacritic = 0; ///< up to three mark ranks, the first in the highest bits
    std::uint8_t tertiary = 0;
    std::uint8_t marks = 0;
    std::uint8_t special = 0;
    std::uint32_t position = 0; ///< of a special: the first-level weights before it
};

/// Letters that compare as two: ß as ss, æ as ae, œ as oe, in their case.
struct Expansion {
    char32_t codePoint;
    char16_t letters[3];
};
constexpr std::array<Expansion, 6> kExpansions = {{
    {0x00C6, u"AE"},
    {0x00DF, u"ss"},
    {0x00E6, u"ae"},
    {0x0152, u"OE"},
    {0x0153, u"oe"},
    {0x1E9E, u"SS"},
}};

/// The order of the common diacritics: acute, grave, breve, circumflex, caron, ring,
/// diaeresis, double acute, tilde, dot, stroke, cedilla, ogonek, macron.
constexpr std::array<char16_t, 14> kMarkOrder = {0x0301, 0x0300, 0x0306, 0x0302, 0x030C,
                                                 0x030A, 0x0308, 0x030B, 0x0303, 0x0307,
                                                 0x0335, 0x0327, 0x0328, 0x0304};

std::uint32_t MarkRank(char32_t mark) {
    for (size_t i = 0; i < kMarkOrder.size(); ++i) {
        if (kMarkOrder[i] == mark)
            return static_cast<std::uint32_t>(i + 1);
    }
    if (mark >= 0x0300 && mark <= 0x036F)
        return 32 + (mark - 0x0300);
    return 144 + mark % 879; // the rarer marks: distinct enough, within the 10 bits
}

std::uint32_t LetterWeight(char32_t letter) {
    if (letter >= U'a' && letter <= U'z')
        return kLatinLetters + (letter - U'a');
    return kOtherLetters + letter;
}

/// ASCII punctuation keeps its code order; + < = > go with the mathematical signs.
std::uint32_t SymbolWeight(char32_t symbol, CharClass cls) {
    if (symbol < 0x80) {
        const bool math = symbol == U'+' || symbol == U'<' || symbol == U'=' || symbol == U'>';
        return (math ? kMathSymbols : kSymbols) + symbol;
    }
    return (cls == CharClass::MathSymbol ? kMathSymbols : kSymbols) + kBeyondAscii + symbol;
}

const Expansion* ExpansionOf(char32_t codePoint) {
    for (const Expansion& expansion : kExpansions) {
        if (expansion.codePoint == codePoint)
            return &expansion;
    }
    return nullptr;
}

std::uint8_t FormOf(unicode::DecompositionKind kind) {
    switch (kind) {
    case unicode::DecompositionKind::Compatible:
        return kVariant;
    case unicode::DecompositionKind::Width:
        return kWidth;
    default:
        return 0;
    }
}

bool IsBlankControl(char32_t codePoint) {
    return codePoint >= 0x09 && codePoint <= 0x0D; // tab, line feed, ..., carriage return
}

/// Turns characters into elements, one character after the other.
class ElementBuilder {
public:
    explicit ElementBuilder(const Options& options)
        : m_options(options),
          m_tertiaryMask(static_cast<std::uint8_t>(~((options.ignoreCase ? kUpper : 0) |
                                                     (options.ignoreWidth ? kWidth : 0) |
                                                     (options.ignoreKanaType ? kKana : 0)))) {}

    void Append(char32_t codePoint, std::uint8_t form = 0, int depth = 0) {
        if (depth > kMaxDepth)
            return;
        if (const Expansion* expansion = ExpansionOf(codePoint)) {
            for (const char16_t* letter = expansion->letters; *letter != 0; ++letter)
                Append(*letter, form, depth + 1);
            return;
        }
        if (AppendSpecial(codePoint))
            return;
        if (codePoint >= 0x30A1 && codePoint <= 0x30F6) { // katakana weigh as hiragana
            Append(codePoint - 0x60, form | kKana, depth + 1);
            return;
        }
        if (const unicode::Decomposition* decomposition = unicode::DecompositionOf(codePoint)) {
            const std::uint8_t partForm = form | FormOf(decomposition->kind);
            for (const char16_t part : decomposition->parts) {
                if (part == 0)
                    break;
                Append(part, partForm, depth + 1);
            }
            return;
        }
        AppendByClass(codePoint, form);
    }

    const std::vector<Element>& Elements() const { return m_elements; }

private:
    bool AppendSpecial(char32_t codePoint) {
        if (m_options.stringSort || (codePoint != U'-' && codePoint != U'\''))
            return false;
        if (!m_options.ignoreSymbols) {
            Element element;
            element.special = codePoint == U'-' ? kHyphen : kApostrophe;
            element.position = m_primaryCount;
            m_elements.push_back(element);
        }
        return true;
    }

    void AppendByClass(char32_t codePoint, std::uint8_t form) {
        const CharClass cls = unicode::ClassOf(codePoint);
        switch (cls) {
        case CharClass::Unassigned:
            return;
        case CharClass::Control:
            if (IsBlankControl(codePoint) && !m_options.ignoreSymbols)
                AppendWeighted(SymbolWeight(codePoint, CharClass::Symbol), form);
            return;
        case CharClass::Mark:
            AppendMark(codePoint);
            return;
        case CharClass::Digit:
            AppendWeighted(
                kDigits + (codePoint <= U'9' ? codePoint - U'0' : kBeyondAscii + codePoint), form);
            return;
        case CharClass::Upper:
            AppendWeighted(LetterWeight(unicode::LowerOf(codePoint)), form | kUpper);
            return;
        case CharClass::Letter:
            AppendWeighted(LetterWeight(codePoint), form);
            return;
        case CharClass::Symbol:
        case CharClass::MathSymbol:
            if (!m_options.ignoreSymbols)
                AppendWeighted(SymbolWeight(codePoint, cls), form);
            return;
        }
    }

    void AppendWeighted(std::uint32_t primary, std::uint8_t tertiary) {
        Element element;
        element.primary = primary;
        element.tertiary = tertiary & m_tertiaryMask;
        m_elements.push_back(element);
        ++m_primaryCount;
    }

    /// A combining mark is a diacritic of the letter before it, so that a + U+0308 weighs
    /// exactly as ä.
    void AppendMark(char32_t mark) {
        if (m_options.ignoreNonSpace)
            return;
        if (m_elements.empty() || m_elements.back().special != 0)
            m_elements.emplace_back(); // nothing to carry it: a diacritic of its own
        Element& carrier = m_elements.back();
        if (carrier.marks >= kMarksPerElement)
            return;
        const int shift = kMarkBits * (kMarksPerElement - 1 - carrier.marks);
        carrier.diacritic |= MarkRank(mark) << shift;
        ++carrier.marks;
    }

    const Options& m_options;
    const std::uint8_t m_tertiaryMask;
    std::vector<Element> m_elements;
    std::uint32_t m_primaryCount = 0;
};

void AppendBigEndian(std::string& key, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Every weight in a key starts with a byte above this one, so a text that is a prefix of
// another, level by level, sorts first.
constexpr char kLevelSeparator = 0x01;
constexpr std::uint32_t kKeyOffset = 0x02000000;

} // namespace

Weights WeightsOf(std::u16string_view text, const Options& options) {
    ElementBuilder builder(options);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (utf16::IsHighSurrogate(text[i]) && i + 1 < text.size() &&
            utf16::IsLowSurrogate(text[i + 1])) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        builder.Append(codePoint);
    }
    Weights weights;
    for (const Element& element : builder.Elements()) {
        if (element.special != 0) {
            weights.special.emplace_back(element.position, element.special);
            continue;
        }
        if (element.primary != 0) {
            weights.primary.push_back(element.primary);
            weights.tertiary.push_back(element.tertiary);
        }
        if (!options.ignoreNonSpace)
            weights.diacritic.push_back(element.diacritic);
    }
    return weights;
}

int Compare(const Weights& a, const Weights& b) {
    auto order = a.primary <=> b.primary;
    if (order == 0)
        order = a.diacritic <=> b.diacritic;
    if (order == 0)
        order = a.tertiary <=> b.tertiary;
    if (order == 0)
        order = a.special <=> b.special;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::string SortKey(const Weights& weights) {
    std::string key;
    for (const std::uint32_t primary : weights.primary)
        AppendBigEndian(key, primary); // the weights start at kKeyOffset already
    key.push_back(kLevelSeparator);
    for (const std::uint32_t diacritic : weights.diacritic)
        AppendBigEndian(key, diacritic + kKeyOffset);
    key.push_back(kLevelSeparator);
    for (const std::uint8_t tertiary : weights.tertiary)
        key.push_back(static_cast<char>(tertiary + 2));
    key.push_back(kLevelSeparator);
    for (const auto& [position, special] : weights.special) {
        AppendBigEndian(key, position + kKeyOffset);
        key.push_back(static_cast<char>(special + 2));
    }
    key.push_back('\0');
    return key;
}

} // namespace krd::collation
