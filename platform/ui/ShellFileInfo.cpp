// ShellFileInfo.cpp: the shell's icons of drives, folders and files, from built-in pictures.
#include <krd/platform/ui/ShellFileInfo.h>

#include "IconObject.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Drives.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/ui/Window.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// "C:" or "C:\": the drive's root with its backslash, else empty.
std::string DriveRoot(LPCSTR path) {
    // Accepts only a letter, a colon and at most one slash of either kind; "d:/" gives "d:\",
    // while "C:\x" or "1:" give empty, so such paths are looked up as files or folders.
    const size_t length = std::strlen(path);
    if ((length == 2 || (length == 3 && (path[2] == '\\' || path[2] == '/'))) && path[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(path[0])))
        return std::string(path, 2) + "\\";
    return std::string();
}

// Any type not listed, fixed drives included, gets the fixed-drive picture.
int DriveKind(UINT type) {
    switch (type) {
    case DRIVE_REMOVABLE:
        return KRD_SHELL_ICON_REMOVABLE_DRIVE;
    case DRIVE_REMOTE:
        return KRD_SHELL_ICON_NETWORK_DRIVE;
    case DRIVE_CDROM:
        return KRD_SHELL_ICON_CD_DRIVE;
    default:
        return KRD_SHELL_ICON_FIXED_DRIVE;
    }
}

// The picture of the path, or -1 when it does not exist.
int KindOf(LPCSTR path, DWORD attributes, UINT flags) {
    // A drive root is judged by its drive type alone, even when SHGFI_USEFILEATTRIBUTES is set, so
    // an unknown or absent drive fails.
    const std::string root = DriveRoot(path);
    if (!root.empty()) {
        const UINT type = GetDriveTypeA(root.c_str());
        return type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR ? -1 : DriveKind(type);
    }
    // With SHGFI_USEFILEATTRIBUTES the caller's attributes are taken as they are and the path need
    // not exist.
    if (!(flags & SHGFI_USEFILEATTRIBUTES))
        attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return -1;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? KRD_SHELL_ICON_FOLDER
                                                   : KRD_SHELL_ICON_DOCUMENT;
}

} // namespace

DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD attributes, SHFILEINFOA* info, UINT infoSize,
                         UINT flags) {
    // A buffer smaller than the structure is refused before anything is written into it.
    if (!path || !info || infoSize < sizeof(SHFILEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Cleared first, so every later failure leaves iIcon 0 and hIcon null.
    std::memset(info, 0, sizeof *info);
    const int kind = KindOf(path, attributes, flags);
    if (kind < 0)
        return 0;
    info->iIcon = kind;
    // Without SHGFI_ICON only the picture's index is filled in and no image is made.
    if (!(flags & SHGFI_ICON))
        return 1;
    // The icon's edge in pixels follows the system metric for small or large icons.
    const int size = GetSystemMetrics((flags & SHGFI_SMALLICON) ? SM_CXSMICON : SM_CXICON);
    krd::ArgbImage image;
    if (!krd::gdi::ShellIconImage(kind, size, image))
        return 0;
    info->hIcon = krd::gdi::InsertIcon(std::move(image), false);
    return 1;
}
