// MountTable.h: the system's mount table and the Windows drive type of a file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krd {

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fileSystem;
};

/// The entries of a mount table in the /proc/mounts format; "\040" and the other octal
/// escapes of names are decoded, malformed lines skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

/// The mount table of this process (/proc/self/mounts); empty when it cannot be read.
std::vector<MountEntry> ReadMountTable();

/// The entry that holds the absolute path: the last of the longest mount points that are a
/// prefix of it by whole components. Null when none does.
const MountEntry* MountHolding(const std::vector<MountEntry>& table, std::string_view path);

/// The Windows drive type of a mount: DRIVE_REMOTE for network file systems (by type, or by a
/// device of the forms "host:/path" and "//server/share"), DRIVE_CDROM for optical media,
/// DRIVE_RAMDISK for memory file systems, else DRIVE_FIXED.
unsigned DriveTypeOfMount(const MountEntry& entry);

} // namespace krd
