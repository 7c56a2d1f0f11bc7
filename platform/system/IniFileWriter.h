// IniFileWriter.h: changing an INI file atomically under a lock that all processes share.
#pragma once

#include "IniDocument.h"

#include <krd/platform/base/WinTypes.h>

#include <functional>
#include <string>

namespace krd::ini {

/// Changes the INI file at the Linux path. Under an exclusive lock on "<file>.lock" beside it
/// (flock, shared by every process of every program that uses these functions), the current
/// bytes are read and parsed, edit changes the document, and when it reports a change the file
/// is replaced: the new bytes go into a temporary file in the same folder, which is synced and
/// renamed over the old one. Readers therefore see the old or the new file, never a mix, and
/// no writer loses another's update. Under the lock, temporary files of the same file that
/// writers killed in the middle of a write left behind are removed.
///
/// Fails (false, error set, file untouched) when the folder or lock cannot be used, when the
/// existing file cannot be read or is write-protected (owner without write permission, as
/// Windows' read-only attribute), or when the new file cannot be written. A symbolic link where
/// the lock file belongs fails with ERROR_STOPPED_ON_SYMLINK, and nothing is opened through
/// it. A symbolic link at the INI file itself is followed: the file it names is replaced and
/// the link stays.
bool UpdateIniFile(const std::string& hostPath, const std::function<bool(IniDocument&)>& edit,
                   DWORD& error);

} // namespace krd::ini
