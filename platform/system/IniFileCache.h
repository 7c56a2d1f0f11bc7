// IniFileCache.h: parsed INI files kept per process, re-read whenever the file changed.
#pragma once

#include "IniDocument.h"

#include <krd/platform/base/WinTypes.h>

#include <memory>
#include <string>
#include <string_view>

namespace krd::ini {

/// Files larger than this are not INI files of this system; they read as missing and are never
/// rewritten, so a wrong path cannot make a program load or replace a huge file.
constexpr long long kMaxIniFileSize = 16LL * 1024 * 1024;

/// Turns the name a caller gives a file into the Linux path of the file.
using ResolveIniName = std::string (*)(std::string_view name);

/// The parsed content of the file of that name, or null when it cannot be read (error tells
/// why: ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ...). The name is translated with resolve
/// when it is not cached yet, and again when its cached path no longer exists; so a name that
/// resolve translates the same way whatever the current folder is costs no translation on
/// later reads.
///
/// A parsed file is kept as long as one stat of the path shows the same device, inode, size,
/// and modification and change times (with nanoseconds). Writers of this system replace a file
/// by renaming a new one over it, which always gives a new inode; and since the cache keeps the
/// old file open, its inode number cannot be handed to a new file meanwhile. So every change a
/// writer in any process makes is seen by the next read.
std::shared_ptr<const IniDocument> ReadIniFile(std::string_view name, ResolveIniName resolve,
                                               DWORD& error);

/// Reads the file without the cache (writers work on the current bytes under their lock).
/// False with error set when it exists but cannot be read or is too large; a missing file
/// gives true and empty bytes with existed false.
bool ReadIniBytes(const std::string& hostPath, std::string& bytes, bool& existed, DWORD& error);

} // namespace krd::ini
