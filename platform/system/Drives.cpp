// Drives.cpp: the drives of the drive map: their list, types, volumes and free space, and the
// process's error mode.
#include <krd/platform/system/Drives.h>

#include "MountTable.h"
#include "PosixError.h"
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/statvfs.h>

namespace {

// True only for a letter, a colon and at most one separator: "d:", "C:\" and "C:/" pass, while
// "C:\Games" fails and so is treated as a mounted folder.
bool IsDriveRootText(std::string_view root) {
    return root.size() >= 2 && std::isalpha(static_cast<unsigned char>(root[0])) &&
           root[1] == ':' &&
           (root.size() == 2 || (root.size() == 3 && (root[2] == '\\' || root[2] == '/')));
}

// realpath with a null buffer allocates the result with malloc, hence the std::free. A path that
// does not exist or cannot be resolved gives the empty string, which callers take to mean no such
// drive or folder.
std::string RealFolder(const std::string& hostPath) {
    char* real = ::realpath(hostPath.empty() ? "/" : hostPath.c_str(), nullptr);
    if (real == nullptr)
        return std::string();
    std::string result = real;
    std::free(real);
    return result;
}

// The Linux folder of a drive root or mounted folder; empty when it is neither.
std::string RootHostFolder(LPCSTR rootPathName, bool& isMountedFolder) {
    isMountedFolder = false;
    // With no root given, the drive comes from the first three characters of the current folder's
    // Windows form, as in "C:\" from "C:\Games\Save".
    std::string root = rootPathName != nullptr
                           ? std::string(rootPathName)
                           : krd::WindowsPath(krd::CurrentHostFolder()).StdString().substr(0, 3);
    if (IsDriveRootText(root)) {
        // An unmapped letter gives an empty result. A letter mapped to the empty folder stands for
        // the host root "/".
        const std::optional<std::string> folder = krd::DriveRoot(root[0]);
        return folder ? RealFolder(folder->empty() ? "/" : *folder) : std::string();
    }
    // Any other text is a folder. Marking it lets GetDriveTypeA accept it only when it is a mount
    // point itself.
    isMountedFolder = true;
    return RealFolder(krd::ResolvedHostPath(root));
}

// Truncates to size - 1 bytes and always ends with a NUL: with size 5, "ext4fs" becomes "ext4". A
// null buffer or a zero size is left untouched.
void CopyCut(LPSTR buffer, DWORD size, const std::string& text) {
    if (buffer == nullptr || size == 0)
        return;
    const size_t length = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Only stored and swapped by SetErrorMode. The exchange makes each concurrent caller get back
// exactly one earlier value.
std::atomic<UINT> gErrorMode{0};

} // namespace

// Bit n stands for letter 'A' + n: mapped drives C and D give 0x4 | 0x8 = 0xC.
DWORD GetLogicalDrives() {
    DWORD mask = 0;
    for (const char letter : krd::MappedDriveLetters())
        mask |= 1u << (letter - 'A');
    return mask;
}

UINT GetDriveTypeA(LPCSTR rootPathName) {
    bool isMountedFolder = false;
    const std::string folder = RootHostFolder(rootPathName, isMountedFolder);
    if (folder.empty())
        return DRIVE_NO_ROOT_DIR;
    // The mount table is read again on every call, so mounts made while the process runs are seen.
    const std::vector<krd::MountEntry> table = krd::ReadMountTable();
    const krd::MountEntry* mount = krd::MountHolding(table, folder);
    // A drive folder that no mount entry holds still counts as a fixed disk. A mounted folder
    // needs an entry.
    if (mount == nullptr)
        return isMountedFolder ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
    // A folder that merely lies inside some mount is an ordinary folder, not the root of a volume.
    if (isMountedFolder && mount->mountPoint != folder)
        return DRIVE_NO_ROOT_DIR;
    return krd::DriveTypeOfMount(*mount);
}

BOOL GetVolumeInformationA(LPCSTR rootPathName, LPSTR volumeNameBuffer, DWORD volumeNameSize,
                           LPDWORD volumeSerialNumber, LPDWORD maximumComponentLength,
                           LPDWORD fileSystemFlags, LPSTR fileSystemNameBuffer,
                           DWORD fileSystemNameSize) {
    bool isMountedFolder = false;
    const std::string folder = RootHostFolder(rootPathName, isMountedFolder);
    if (folder.empty())
        return krd::FailWith(ERROR_PATH_NOT_FOUND);
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0)
        return krd::FailWithErrno(errno == ENOENT ? ENXIO : errno);
    const std::vector<krd::MountEntry> table = krd::ReadMountTable();
    const krd::MountEntry* mount = krd::MountHolding(table, folder);
    // The volume name is always reported empty.
    CopyCut(volumeNameBuffer, volumeNameSize, "");
    if (volumeSerialNumber != nullptr)
        *volumeSerialNumber = static_cast<DWORD>(volume.f_fsid ^ (volume.f_fsid >> 32));
    if (maximumComponentLength != nullptr)
        *maximumComponentLength = static_cast<DWORD>(volume.f_namemax);
    if (fileSystemFlags != nullptr)
        *fileSystemFlags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    CopyCut(fileSystemNameBuffer, fileSystemNameSize,
            mount != nullptr ? mount->fileSystem : "unknown");
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR directoryName, PULARGE_INTEGER freeBytesAvailableToCaller,
                         PULARGE_INTEGER totalNumberOfBytes,
                         PULARGE_INTEGER totalNumberOfFreeBytes) {
    // Any folder is accepted here, not just a drive root. A null name means the current folder.
    const std::string folder =
        directoryName != nullptr ? krd::ResolvedHostPath(directoryName) : krd::CurrentHostFolder();
    if (folder.empty())
        return krd::FailWith(ERROR_PATH_NOT_FOUND);
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0)
        return errno == ENOENT ? krd::FailWith(ERROR_PATH_NOT_FOUND) : krd::FailWithErrno(errno);
    // Block counts are in units of f_frsize, falling back to f_bsize when it is zero. For example,
    // 1000 available blocks of 4096 bytes give 4,096,000 bytes.
    const ULONGLONG unit = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    if (freeBytesAvailableToCaller != nullptr)
        freeBytesAvailableToCaller->QuadPart = ULONGLONG(volume.f_bavail) * unit;
    if (totalNumberOfBytes != nullptr)
        totalNumberOfBytes->QuadPart = ULONGLONG(volume.f_blocks) * unit;
    if (totalNumberOfFreeBytes != nullptr)
        totalNumberOfFreeBytes->QuadPart = ULONGLONG(volume.f_bfree) * unit;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

UINT SetErrorMode(UINT mode) {
    // Returns the previous mode. Nothing else in this file reads the stored mode.
    return gErrorMode.exchange(mode);
}
