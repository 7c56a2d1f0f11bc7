// FileInfo.h: Windows attributes and file times from the status of a Linux file.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <cstdint>
#include <string_view>
#include <sys/stat.h>

namespace krd {

/// The Windows attributes of an entry with that status and (last) name.
DWORD AttributesFromStatus(const struct stat& status, std::string_view name);

/// A time as Windows counts it: 100-nanosecond steps since 1 January 1601 (UTC).
FILETIME FileTimeFromUnixTime(std::int64_t seconds, long nanoseconds);

} // namespace krd
