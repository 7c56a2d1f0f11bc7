// Regedit4.h: the REGEDIT4 text form of registry keys, written for export and read for import.
#pragma once

#include "RegistryTree.h"

#include <string>
#include <vector>

namespace krdreg {

/// Appends the key and every key below it as REGEDIT4 sections (the "REGEDIT4" head line is
/// the caller's). Texts that a quoted string cannot carry exactly (no final NUL, a NUL or a
/// line break inside) are written as hex(1), so an import gives back the same bytes.
LSTATUS ExportTree(const KeyName& key, std::string& text);

/// One change an import makes.
struct ImportStep {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    KeyName key;
    Value value;
};

/// Parses a whole REGEDIT4 text (CR LF or LF lines, ";" comments, "\" continued hex lines,
/// [-key] and "name"=- removals). False with "line N: ..." in error at the first fault; then
/// nothing is to be applied.
bool ParseRegedit4(const std::string& text, std::vector<ImportStep>& steps, std::string& error);

/// Carries out the parsed steps in order; false with a message at the first failure.
bool ApplyImport(const std::vector<ImportStep>& steps, std::string& error);

} // namespace krdreg
