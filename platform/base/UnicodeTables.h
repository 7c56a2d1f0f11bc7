// UnicodeTables.h: the character data the code pages and the comparison use, generated from
// the Unicode character data by scripts/gen-unicode-tables.
#pragma once

#include <cstdint>
#include <span>

namespace krd::unicode {

/// What a character is for comparing and converting.
enum class CharClass : std::uint8_t {
    Unassigned, ///< no character, a surrogate or private use: carries no weight
    Control,    ///< control and format characters: carry no weight
    Mark,       ///< combining marks: a diacritic of the character before them
    Digit,
    Upper, ///< upper- and title-case letters
    Letter,
    Symbol, ///< punctuation, blanks and the other symbols
    MathSymbol,
};

/// A run of code points of one class, from `first` up to the next run's first.
struct ClassRun {
    char32_t first;
    CharClass cls;
};

enum class DecompositionKind : std::uint8_t {
    Canonical,  ///< the same character written as base and marks (ä = a + U+0308)
    Compatible, ///< a variant of the parts (superscripts, ligatures, font variants)
    Width,      ///< a full- or half-width form of the part
    Modified,   ///< a letter with a stroke or the like: its base letter and U+0335
};

struct Decomposition {
    char16_t codePoint;
    DecompositionKind kind;
    char16_t parts[4]; ///< ended by 0 when shorter
};

struct CasePair {
    char16_t upper;
    char16_t lower;
};

struct BestFit {
    char16_t codePoint;
    unsigned char byte;
};

/// All code points, in runs sorted by their first code point.
std::span<const ClassRun> ClassRuns();
/// Sorted by code point.
std::span<const Decomposition> Decompositions();
/// Sorted by the upper-case code point.
std::span<const CasePair> LowerCases();
/// The Windows-1252 byte for the characters the code page lacks, sorted by code point.
std::span<const BestFit> BestFits1252();

} // namespace krd::unicode
