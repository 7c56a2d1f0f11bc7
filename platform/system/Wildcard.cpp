// Wildcard.cpp: matching a file name against a Windows wildcard pattern.
#include "Wildcard.h"

#include <krd/platform/base/detail/Cp1252.h>

namespace krd {
namespace {

bool SameLetter(char a, char b) {
    return cp1252::ToLower(static_cast<unsigned char>(a)) ==
           cp1252::ToLower(static_cast<unsigned char>(b));
}

} // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one point of return to the last "*": linear in practice.
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || (pattern[p] != '*' && SameLetter(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace krd
