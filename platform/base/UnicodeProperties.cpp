// UnicodeProperties.cpp: binary searches over the generated character tables.
#include "UnicodeProperties.h"

#include <algorithm>

namespace krd::unicode {
namespace {

/// The entry of a table sorted by code point whose key is the code point, or null.
template <class Entry, class Key>
const Entry* Find(std::span<const Entry> table, char32_t codePoint, Key key) {
    // lower_bound lands on the first key not below codePoint. The equality test then rejects a
    // larger key, so a missing code point yields null. Keys are char16_t, so a code point above
    // U+FFFF is never found.
    const auto found = std::lower_bound(
        table.begin(), table.end(), codePoint,
        [&](const Entry& entry, char32_t value) { return char32_t(key(entry)) < value; });
    return found != table.end() && char32_t(key(*found)) == codePoint ? &*found : nullptr;
}

} // namespace

CharClass ClassOf(char32_t codePoint) {
    const std::span<const ClassRun> runs = ClassRuns();
    // upper_bound finds the first run starting after codePoint, and the run before it contains the
    // code point. With runs starting at 0x00 and 0x20, 0x25 takes the second run's class. A code
    // point before the first run is Unassigned.
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), codePoint,
                         [](char32_t value, const ClassRun& run) { return value < run.first; });
    return after == runs.begin() ? CharClass::Unassigned : std::prev(after)->cls;
}

const Decomposition* DecompositionOf(char32_t codePoint) {
    return Find(Decompositions(), codePoint,
                [](const Decomposition& entry) { return entry.codePoint; });
}

char32_t LowerOf(char32_t codePoint) {
    const CasePair* pair =
        Find(LowerCases(), codePoint, [](const CasePair& entry) { return entry.upper; });
    // A character with no entry, such as one already in lower case, comes back unchanged.
    return pair != nullptr ? pair->lower : codePoint;
}

int BestFit1252(char32_t codePoint) {
    const BestFit* fit =
        Find(BestFits1252(), codePoint, [](const BestFit& entry) { return entry.codePoint; });
    // -1 means no best-fit byte.
    return fit != nullptr ? fit->byte : -1;
}

} // namespace krd::unicode
