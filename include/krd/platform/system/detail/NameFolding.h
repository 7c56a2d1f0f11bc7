// NameFolding.h: the form in which registry and INI names are compared without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace krd {

/// The name with every byte upper-cased by the Windows-1252 case mapping, so that two names
/// that Windows treats as equal (Konfiguration and KONFIGURATION, ä and Ä) fold to the same
/// bytes. Bytes without a case partner stay as they are.
std::string FoldedName(std::string_view name);

/// Appends the folded form of the name to out (no allocation when out has room).
void AppendFoldedName(std::string& out, std::string_view name);

/// True when the two names fold to the same bytes (no allocation).
bool SameFoldedName(std::string_view a, std::string_view b);

} // namespace krd
