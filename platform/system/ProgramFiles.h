// ProgramFiles.h: finding the file of a program to start, as CreateProcessA and SearchPathA do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krd {

/// The folders searched for a name without a folder, in order: the running program's folder,
/// the current folder and the folders of PATH (Linux paths).
std::vector<std::string> ProgramSearchFolders();

/// The Linux path of the regular file that a program name (Windows-1252, a path of the
/// library's form or a bare name) names: a name with a folder is taken as it is, a bare name is
/// searched in ProgramSearchFolders(). A name ending in ".exe" that is not found as written is
/// looked for without that ending too. nullopt when there is none.
std::optional<std::string> FindProgramFile(std::string_view name);

/// True when the Linux path names an existing regular file.
bool IsRegularHostFile(const std::string& hostPath);

} // namespace krd
