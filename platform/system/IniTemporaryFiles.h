// IniTemporaryFiles.h: the hidden temporary files that INI writers put their new bytes in, and
// the removal of those that writers killed in the middle of a write left behind.
#pragma once

#include <string>

namespace krd::ini {

/// A new name for a temporary file beside the INI file at the Linux path:
/// ".<file name>.<process id>.<number>.tmp" in the same folder (hidden, and telling which
/// process made it).
std::string TemporaryFileName(const std::string& iniPath);

/// Removes the temporary files of the INI file whose process no longer exists: each is a whole
/// copy of the file that a writer killed between writing and renaming it left behind. Only
/// names of exactly the form above are touched. Called under the file's lock, so no writer is
/// making one of them meanwhile.
void RemoveStaleTemporaryFiles(const std::string& iniPath);

} // namespace krd::ini
