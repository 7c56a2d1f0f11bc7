// Collation.cpp: weights of texts at four levels, their comparison and their sort keys.
#include "Collation.h"

#include "UnicodeProperties.h"

#include <krd/platform/base/detail/Cp1252.h>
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

/// What one character contributes, before the options are applied: weights, diacritics for
/// the weight before them, or a hyphen or apostrophe.
struct Action {
    enum class Kind : std::uint8_t { Weight, Mark, Hyphen, Apostrophe };
    Kind kind;
    bool symbol;           ///< a weight that NORM_IGNORESYMBOLS leaves out
    std::uint8_t tertiary; ///< case and form bits of a weight
    std::uint32_t value;   ///< the first-level weight, or the rank of a mark
};
using Actions = std::vector<Action>;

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

void AddWeight(Actions& actions, std::uint32_t primary, std::uint8_t tertiary, bool symbol) {
    actions.push_back({Action::Kind::Weight, symbol, tertiary, primary});
}

void AddByClass(Actions& actions, char32_t codePoint, std::uint8_t form) {
    const CharClass cls = unicode::ClassOf(codePoint);
    switch (cls) {
    case CharClass::Unassigned:
        return;
    case CharClass::Control:
        if (IsBlankControl(codePoint))
            AddWeight(actions, SymbolWeight(codePoint, CharClass::Symbol), form, true);
        return;
    case CharClass::Mark:
        actions.push_back({Action::Kind::Mark, false, 0, MarkRank(codePoint)});
        return;
    case CharClass::Digit:
        AddWeight(actions,
                  kDigits + (codePoint <= U'9' ? codePoint - U'0' : kBeyondAscii + codePoint), form,
                  false);
        return;
    case CharClass::Upper:
        AddWeight(actions, LetterWeight(unicode::LowerOf(codePoint)), form | kUpper, false);
        return;
    case CharClass::Letter:
        AddWeight(actions, LetterWeight(codePoint), form, false);
        return;
    case CharClass::Symbol:
    case CharClass::MathSymbol:
        AddWeight(actions, SymbolWeight(codePoint, cls), form, true);
        return;
    }
}

/// Appends what a character contributes: expansions, decompositions and katakana are followed
/// down to the characters that carry weights.
void AddActions(Actions& actions, char32_t codePoint, std::uint8_t form = 0, int depth = 0) {
    if (depth > kMaxDepth)
        return;
    if (const Expansion* expansion = ExpansionOf(codePoint)) {
        for (const char16_t* letter = expansion->letters; *letter != 0; ++letter)
            AddActions(actions, *letter, form, depth + 1);
        return;
    }
    if (codePoint == U'-' || codePoint == U'\'') {
        actions.push_back({codePoint == U'-' ? Action::Kind::Hyphen : Action::Kind::Apostrophe,
                           true, form, SymbolWeight(codePoint, CharClass::Symbol)});
        return;
    }
    if (codePoint >= 0x30A1 && codePoint <= 0x30F6) { // katakana weigh as hiragana
        AddActions(actions, codePoint - 0x60, form | kKana, depth + 1);
        return;
    }
    if (const unicode::Decomposition* decomposition = unicode::DecompositionOf(codePoint)) {
        const std::uint8_t partForm = form | FormOf(decomposition->kind);
        for (const char16_t part : decomposition->parts) {
            if (part == 0)
                break;
            AddActions(actions, part, partForm, depth + 1);
        }
        return;
    }
    AddByClass(actions, codePoint, form);
}

/// The actions of the 256 bytes of Windows-1252, worked out once: sorting a list compares
/// the same few characters over and over.
const Actions& ActionsOfByte(unsigned char byte) {
    static const std::array<Actions, 256> table = [] {
        std::array<Actions, 256> actions;
        for (size_t b = 0; b < actions.size(); ++b)
            AddActions(actions[b], cp1252::ToUnicode(static_cast<unsigned char>(b)));
        return actions;
    }();
    return table[byte];
}

/// Applies the options to the actions of one character after the other.
class WeightsWriter {
public:
    WeightsWriter(const Options& options, size_t expectedLength)
        : m_options(options),
          m_tertiaryMask(static_cast<std::uint8_t>(~((options.ignoreCase ? kUpper : 0) |
                                                     (options.ignoreWidth ? kWidth : 0) |
                                                     (options.ignoreKanaType ? kKana : 0)))) {
        m_weights.primary.reserve(expectedLength);
        m_weights.tertiary.reserve(expectedLength);
        if (!options.ignoreNonSpace)
            m_weights.diacritic.reserve(expectedLength);
    }

    void Write(const Actions& actions) {
        for (const Action& action : actions)
            Write(action);
    }

    Weights Take() { return std::move(m_weights); }

private:
    void Write(const Action& action) {
        switch (action.kind) {
        case Action::Kind::Weight:
            if (!(action.symbol && m_options.ignoreSymbols))
                WriteWeight(action.value, action.tertiary);
            return;
        case Action::Kind::Mark:
            if (!m_options.ignoreNonSpace)
                WriteMark(action.value);
            return;
        case Action::Kind::Hyphen:
        case Action::Kind::Apostrophe:
            if (m_options.ignoreSymbols)
                return;
            if (m_options.stringSort)
                WriteWeight(action.value, action.tertiary);
            else
                WriteSpecial(action.kind == Action::Kind::Hyphen ? kHyphen : kApostrophe);
            return;
        }
    }

    void WriteWeight(std::uint32_t primary, std::uint8_t tertiary) {
        m_weights.primary.push_back(primary);
        m_weights.tertiary.push_back(tertiary & m_tertiaryMask);
        if (!m_options.ignoreNonSpace)
            m_weights.diacritic.push_back(0);
        m_marks = 0;
        m_afterSpecial = false;
    }

    /// A combining mark is a diacritic of the weight before it, so that a + U+0308 weighs
    /// exactly as ä; with no weight before it, it is a diacritic of its own.
    void WriteMark(std::uint32_t rank) {
        if (m_weights.diacritic.empty() || m_afterSpecial) {
            m_weights.diacritic.push_back(0);
            m_marks = 0;
            m_afterSpecial = false;
        }
        if (m_marks >= kMarksPerElement)
            return;
        m_weights.diacritic.back() |= rank << (kMarkBits * (kMarksPerElement - 1 - m_marks));
        ++m_marks;
    }

    void WriteSpecial(std::uint8_t special) {
        m_weights.special.emplace_back(static_cast<std::uint32_t>(m_weights.primary.size()),
                                       special);
        m_afterSpecial = true;
    }

    const Options& m_options;
    const std::uint8_t m_tertiaryMask;
    Weights m_weights;
    int m_marks = 0;             ///< on the last diacritic
    bool m_afterSpecial = false; ///< a mark now has no weight to go with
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
    WeightsWriter writer(options, text.size());
    Actions actions;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (utf16::IsHighSurrogate(text[i]) && i + 1 < text.size() &&
            utf16::IsLowSurrogate(text[i + 1])) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        actions.clear();
        AddActions(actions, codePoint);
        writer.Write(actions);
    }
    return writer.Take();
}

Weights WeightsOf1252(std::string_view text, const Options& options) {
    WeightsWriter writer(options, text.size());
    for (const char byte : text)
        writer.Write(ActionsOfByte(static_cast<unsigned char>(byte)));
    return writer.Take();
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
