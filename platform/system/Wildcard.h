// Wildcard.h: matching a file name against a Windows wildcard pattern.
#pragma once

#include <string_view>

namespace krd {

/// True when the name (Windows-1252) matches the pattern: "*" any run of characters, "?"
/// exactly one, "*.*" every name; letters compare without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace krd
