// CurrentDirectory.cpp: the current drive and folder, full paths, and splitting paths.
#include <krd/platform/system/CurrentDirectory.h>

#include "BufferRules.h"
#include "HostFiles.h"
#include "PosixError.h"
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/detail/DriveMap.h>

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies at most limit - 1 bytes and always ends the text with a NUL, so limit must be at least 1;
// a null target is skipped. With a limit of 3, "C:" keeps both bytes and its NUL lands at index 2,
// while a longer part is cut.
void CopyCut(char* target, std::string_view part, size_t limit) {
    if (target == nullptr)
        return;
    const size_t length = std::min(part.size(), limit - 1);
    if (length > 0)
        std::memcpy(target, part.data(), length);
    target[length] = '\0';
}

// Declared here so that SetCurrentDirectoryA, which comes before the definition, can call it.
BOOL ChangeFolder(const std::string& hostPath);

} // namespace

// The host folder is turned into its Windows form (C: under the drive_c folder, Z: for everything
// else) before the copy-or-size rule is applied.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    const CString current = krd::WindowsPath(krd::CurrentHostFolder());
    SetLastError(ERROR_SUCCESS);
    return krd::CopyOrNeededSize(current.View(), bufferLength, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    if (pathName == nullptr || *pathName == '\0')
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    return ChangeFolder(krd::ResolvedHostPath(pathName));
}

namespace {

// An empty host path means the Windows path could not be translated, for example an unknown drive
// letter or a UNC share; it is reported as a missing path without calling chdir.
BOOL ChangeFolder(const std::string& hostPath) {
    if (hostPath.empty())
        return krd::FailWith(ERROR_PATH_NOT_FOUND);
    if (::chdir(hostPath.c_str()) != 0) {
        // chdir's errno is read right away, before any other call can overwrite it.
        if (errno == ENOENT)
            return krd::FailWith(krd::MissingPathError(hostPath));
        return errno == ENOTDIR ? krd::FailWith(ERROR_DIRECTORY) : krd::FailWithErrno(errno);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace

// Counts in UTF-16 units, not bytes. If the buffer is null or too small, it returns the size
// needed including the NUL and leaves the buffer alone. For "C:\" (3 units), a length of 3 returns
// 4, and a length of 4 copies the text and returns 3.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
    std::u16string wide;
    krd::utf16::FromUtf8(krd::WindowsPathUtf8(krd::CurrentHostFolder()), wide, false);
    SetLastError(ERROR_SUCCESS);
    const auto length = static_cast<DWORD>(wide.size());
    if (buffer == nullptr || bufferLength <= length)
        return length + 1;
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[length] = u'\0';
    return length;
}

BOOL SetCurrentDirectoryW(LPCWSTR pathName) {
    if (pathName == nullptr || *pathName == u'\0')
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    std::string utf8;
    // A wide path goes straight to UTF-8 and HostPathFromUtf8, skipping the ANSI code-page step
    // that the A form takes.
    krd::utf16::ToUtf8(std::u16string_view(pathName), utf8);
    return ChangeFolder(krd::ResolveCase(krd::HostPathFromUtf8(utf8)));
}

char* _getcwd(char* buffer, int maxLength) {
    const CString current = krd::WindowsPath(krd::CurrentHostFolder());
    const size_t needed = size_t(current.GetLength()) + 1;
    // With no buffer, it allocates the larger of the needed size and maxLength; the caller frees
    // it. For "C:\x" (5 bytes), maxLength 260 allocates 260 and maxLength 0 allocates 5.
    if (buffer == nullptr) {
        const size_t size = std::max(needed, maxLength > 0 ? size_t(maxLength) : size_t{0});
        buffer = static_cast<char*>(std::malloc(size));
        if (buffer == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (maxLength <= 0 || needed > size_t(maxLength)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, current.GetString(), needed);
    return buffer;
}

// A null or empty relative path gives the current folder.
char* _fullpath(char* absolutePath, const char* relativePath, size_t maxLength) {
    const CString full = relativePath == nullptr || *relativePath == '\0'
                             ? krd::WindowsPath(krd::CurrentHostFolder())
                             : krd::FullWindowsPath(relativePath);
    const size_t needed = size_t(full.GetLength()) + 1;
    // With no caller buffer, it always allocates _MAX_PATH bytes and refuses longer results with
    // ERANGE rather than allocating more.
    if (absolutePath == nullptr) {
        if (needed > _MAX_PATH) {
            errno = ERANGE;
            return nullptr;
        }
        absolutePath = static_cast<char*>(std::malloc(_MAX_PATH));
        if (absolutePath == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (needed > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(absolutePath, full.GetString(), needed);
    return absolutePath;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (fileName == nullptr)
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    if (*fileName == '\0')
        return krd::FailWith(ERROR_INVALID_NAME);
    const CString full = krd::FullWindowsPath(fileName);
    const auto length = static_cast<DWORD>(full.GetLength());
    // Success returns the length without the NUL, so a caller can tell the two cases apart by
    // comparing with bufferLength.
    if (buffer == nullptr || bufferLength <= length)
        return length + 1; // the size needed, with the NUL; the buffer stays as it was
    std::memcpy(buffer, full.GetString(), size_t(length) + 1);
    if (filePart != nullptr) {
        // The name behind the last separator; none when the path names a folder ("C:\x\").
        char* name = std::strrchr(buffer, '\\');
        *filePart = name != nullptr && name[1] != '\0' ? name + 1 : nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return length;
}

// A null path acts as empty and gives empty strings in every output. The drive is taken only when
// the second character is ':'. The folder keeps its trailing separator. For "C:\a\b.tar.gz" the
// outputs are "C:", "\a\", "b.tar" and ".gz".
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view rest = path != nullptr ? path : "";
    std::string_view drivePart;
    if (rest.size() >= 2 && rest[1] == ':') {
        drivePart = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const size_t lastSeparator = rest.find_last_of("\\/");
    const std::string_view dirPart = lastSeparator == std::string_view::npos
                                         ? std::string_view()
                                         : rest.substr(0, lastSeparator + 1);
    const std::string_view namePart =
        lastSeparator == std::string_view::npos ? rest : rest.substr(lastSeparator + 1);
    // The last dot decides the extension, so ".cfg" gives an empty name and the extension ".cfg";
    // a name without a dot has an empty extension.
    const size_t dot = namePart.rfind('.');
    CopyCut(drive, drivePart, _MAX_DRIVE);
    CopyCut(dir, dirPart, _MAX_DIR);
    CopyCut(fname, dot == std::string_view::npos ? namePart : namePart.substr(0, dot), _MAX_FNAME);
    CopyCut(ext, dot == std::string_view::npos ? std::string_view() : namePart.substr(dot),
            _MAX_EXT);
}
