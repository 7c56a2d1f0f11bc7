// Collation.h: the linguistic order of texts: their weights at four levels, the comparison of
// two texts and the sort key that orders byte-wise as the comparison does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace krd::collation {

/// What the comparison leaves out or treats differently.
struct Options {
    bool ignoreCase = false;
    bool ignoreNonSpace = false; ///< diacritics
    bool ignoreSymbols = false;  ///< punctuation, blanks and symbols, hyphen and apostrophe too
    bool ignoreWidth = false;
    bool ignoreKanaType = false;
    bool stringSort = false; ///< hyphen and apostrophe sort as symbols instead of last
};

/// A text's weights, level by level: the letters, digits and symbols first; then their
/// diacritics; then case and variant form; last the hyphens and apostrophes that the first
/// levels skip (word sort), with the position where each stood.
struct Weights {
    std::vector<std::uint32_t> primary;
    std::vector<std::uint32_t> diacritic;
    std::vector<std::uint8_t> tertiary;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> special;
};

Weights WeightsOf(std::u16string_view text, const Options& options);
/// The same for Windows-1252 text.
Weights WeightsOf1252(std::string_view text, const Options& options);

/// -1, 0 or 1.
int Compare(const Weights& a, const Weights& b);

/// The bytes whose unsigned order is the order of Compare, ended by a 0 byte.
std::string SortKey(const Weights& weights);

} // namespace krd::collation
