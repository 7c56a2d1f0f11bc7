// HostFiles.h: file-system steps on Linux paths that several Windows functions share: the
// error of a missing path, the read-only attribute, and renaming with the Windows rules.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <string>
#include <sys/types.h>

namespace krd {

/// ERROR_FILE_NOT_FOUND when the folder of the path exists, else ERROR_PATH_NOT_FOUND.
DWORD MissingPathError(const std::string& hostPath);

/// Windows' read-only attribute: the owner may not write. Windows refuses write access to
/// such a file and its deletion for every user, which holds here for root as well.
bool HasReadOnlyAttribute(mode_t mode);

/// True when the path names the file open on the descriptor (same device and inode).
bool PathNamesOpenFile(const std::string& hostPath, int fd);

/// The running program's file (what /proc/self/exe names); empty when it cannot be read.
const std::string& ExecutableHostPath();

/// The folder part of a Linux path ("/a/b" -> "/a", "/a" -> "/").
std::string HostParentFolder(const std::string& hostPath);

/// The Linux path a rename of source to the (not yet case-resolved) target must use: an
/// existing entry whose name differs only in case is the target, unless it is the source
/// itself, then the name is taken as spelled (a change of case).
std::string ResolveRenameTarget(const std::string& source, const std::string& hostTarget);

/// Renames an entry with the Windows rules: an existing target is replaced only when replace
/// is set, never when it is a folder or open in another handle (ERROR_ACCESS_DENIED), and a
/// rename that only changes the case of the name works. Sets the last error; FALSE on failure.
BOOL RenameHostEntry(const std::string& from, const std::string& to, bool replace);

} // namespace krd
