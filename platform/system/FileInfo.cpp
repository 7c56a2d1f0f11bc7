// FileInfo.cpp: Windows attributes and file times from the status of a Linux file.
#include "FileInfo.h"

#include "HostFiles.h"

#include <krd/platform/system/FileHandles.h>

#include <cstdint>

namespace krd {

// Builds the attributes from the mode bits and the last name of the path only; a folder gets
// FILE_ATTRIBUTE_DIRECTORY and any other entry FILE_ATTRIBUTE_ARCHIVE, and HasReadOnlyAttribute
// never marks a folder.
DWORD AttributesFromStatus(const struct stat& status, std::string_view name) {
    DWORD attributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (HasReadOnlyAttribute(status.st_mode))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A leading dot hides the entry: ".profile" is hidden, while "." (one character) and ".." are
    // not.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

FILETIME FileTimeFromUnixTime(std::int64_t seconds, long nanoseconds) {
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
    // The Unix epoch becomes 116444736000000000 ticks (11644473600 s times 10000000), and the
    // nanoseconds are truncated to whole 100 ns steps.
    const std::int64_t ticks = (seconds + kSecondsFrom1601To1970) * 10000000LL + nanoseconds / 100;
    // A time before 1601 gives a negative count, which is clamped to 0.
    const auto unsignedTicks = static_cast<std::uint64_t>(ticks < 0 ? 0 : ticks);
    return FILETIME{static_cast<DWORD>(unsignedTicks), static_cast<DWORD>(unsignedTicks >> 32)};
}

} // namespace krd
