// MountTable.cpp: the system's mount table and the Windows drive type of a file system.
#include "MountTable.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace krd {
namespace {

// The drive types of Windows (GetDriveTypeA).
constexpr unsigned kDriveFixed = 3;
constexpr unsigned kDriveRemote = 4;
constexpr unsigned kDriveCdrom = 5;
constexpr unsigned kDriveRamdisk = 6;

// Decodes a backslash followed by three octal digits into the byte they give, so "\040" becomes
// (0<<6)|(4<<3)|0 = 32, a space; a backslash without three such digits after it is copied as it
// stands.
std::string Unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + long(i) + 1, field.begin() + long(i) + 4,
                        [](char ch) { return ch >= '0' && ch <= '7'; })) {
            text.push_back(static_cast<char>(((field[i + 1] - '0') << 6) |
                                             ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            // Together with the loop's ++i this steps past the backslash and all three digits.
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

// True when path equals the mount point or continues it with a slash: "/usr" holds "/usr" and
// "/usr/lib" but not "/usrx".
bool IsPrefixByComponents(std::string_view mountPoint, std::string_view path) {
    // The root already ends in '/', so the general test would demand a second slash after it; here
    // any absolute path is under it.
    if (mountPoint == "/")
        return !path.empty() && path[0] == '/';
    return path.substr(0, mountPoint.size()) == mountPoint &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> table;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string fileSystem;
        // Fields are split on whitespace before decoding, since a name with blanks appears as
        // "\040"; only the first three fields are used.
        if (!(fields >> device >> mountPoint >> fileSystem) || mountPoint.empty() ||
            mountPoint[0] != '/')
            continue;
        table.push_back({Unescape(device), Unescape(mountPoint), Unescape(fileSystem)});
    }
    return table;
}

// A file that cannot be opened gives empty text and so an empty table.
std::vector<MountEntry> ReadMountTable() {
    std::ifstream file("/proc/self/mounts");
    std::ostringstream text;
    text << file.rdbuf();
    return ParseMountTable(text.str());
}

// Keeps the longest matching mount point, and the >= lets a later entry of equal length replace an
// earlier one: with "/", "/home" and a second "/home", the path "/home/a" yields the second
// "/home".
const MountEntry* MountHolding(const std::vector<MountEntry>& table, std::string_view path) {
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : table) {
        // Later entries are mounted over earlier ones at the same point.
        if (IsPrefixByComponents(entry.mountPoint, path) &&
            (best == nullptr || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    return best;
}

unsigned DriveTypeOfMount(const MountEntry& entry) {
    static constexpr std::array<std::string_view, 17> kRemote = {
        "nfs",  "nfs4",       "cifs",        "smb3",           "smbfs",    "ncpfs",
        "afs",  "ceph",       "9p",          "glusterfs",      "lustre",   "davfs",
        "coda", "fuse.sshfs", "fuse.rclone", "fuse.glusterfs", "fuse.s3fs"};
    const std::string_view type = entry.fileSystem;
    // A device such as "server:/export" counts as remote; one starting with '/' does not, even if
    // it contains ":/".
    if (std::find(kRemote.begin(), kRemote.end(), type) != kRemote.end() ||
        entry.device.rfind("//", 0) == 0 ||
        (entry.device.find(":/") != std::string::npos && entry.device[0] != '/'))
        return kDriveRemote;
    if (type == "iso9660" || type == "udf")
        return kDriveCdrom;
    if (type == "tmpfs" || type == "ramfs")
        return kDriveRamdisk;
    return kDriveFixed;
}

} // namespace krd
