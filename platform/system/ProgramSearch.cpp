// ProgramSearch.cpp: SearchPathA, GetBinaryTypeA and GetEnvironmentVariableA.
#include <krd/platform/system/Processes.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include "BufferRules.h"
#include "HostFiles.h"
#include "PosixError.h"
#include "ProgramFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace krd {
namespace {

// A dot counts only when no slash or backslash follows it: in "dir.d\\name", rfind finds the dot
// at 3 and a backslash follows it, so there is no extension, while "name.txt" has one.
bool HasExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos &&
           name.find_first_of("\\/", dot) == std::string_view::npos;
}

/// The folders to search, as Linux paths.
std::vector<std::string> SearchFolders(LPCSTR path) {
    // Without a path, the same folders are searched as CreateProcessA uses for a bare program
    // name.
    if (path == nullptr)
        return ProgramSearchFolders();
    std::vector<std::string> folders;
    std::string_view rest = path;
    // The path is split at ';' into Windows folders, each mapped with HostPath; any entry whose
    // mapping is empty is dropped rather than searched.
    while (!rest.empty()) {
        const size_t semicolon = rest.find(';');
        const std::string folder = HostPath(rest.substr(0, semicolon));
        if (!folder.empty())
            folders.push_back(folder);
        if (semicolon == std::string_view::npos)
            break;
        rest.remove_prefix(semicolon + 1);
    }
    return folders;
}

std::optional<std::string> FindInFolders(LPCSTR path, const std::string& name) {
    // A name carrying a folder ignores path entirely and, unlike FindProgramFile, gets no fallback
    // without ".exe".
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::string hostPath = ResolvedHostPath(name);
        return IsRegularHostFile(hostPath) ? std::optional(hostPath) : std::nullopt;
    }
    const std::string utf8Name = Utf8FromAnsi(name);
    for (const std::string& folder : SearchFolders(path)) {
        // A folder that already ends in '/' (such as "/") is not given a second slash; the joined
        // path then has its case resolved before the check.
        std::string candidate =
            ResolveCase((folder.ends_with('/') ? folder : folder + "/") + utf8Name);
        if (IsRegularHostFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace
} // namespace krd

DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength, LPSTR buffer,
                  LPSTR* filePart) {
    if (fileName == nullptr || *fileName == '\0') {
        krd::FailWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = fileName;
    // The extension is added only to a name without one: "tool" with ".exe" becomes "tool.exe",
    // while "tool.bin" stays as it is.
    if (extension != nullptr && !krd::HasExtension(name))
        name += extension;
    const auto found = krd::FindInFolders(path, name);
    if (!found) {
        krd::FailWith(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const CString windowsPath = krd::WindowsPath(*found);
    const DWORD result = krd::CopyOrNeededSize(windowsPath.View(), bufferLength, buffer);
    // filePart is set only when the result is below bufferLength, the case in which buffer holds
    // the path; it then points just past the last backslash, or at the buffer's start when there
    // is none.
    if (result < bufferLength && filePart != nullptr) {
        char* slash = std::strrchr(buffer, '\\');
        *filePart = slash != nullptr ? slash + 1 : buffer;
    }
    // The last error is set to ERROR_SUCCESS whether the path was copied or only its needed size
    // was reported.
    SetLastError(ERROR_SUCCESS);
    return result;
}

BOOL GetBinaryTypeA(LPCSTR applicationName, LPDWORD binaryType) {
    if (applicationName == nullptr || binaryType == nullptr)
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    const std::string hostPath = krd::ResolvedHostPath(applicationName);
    krd::UniqueFd file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    // A missing file is reported through MissingPathError for that host path; any other failure to
    // open passes its errno on.
    if (!file)
        return errno == ENOENT ? krd::FailWith(krd::MissingPathError(hostPath))
                               : krd::FailWithErrno(errno);
    // Five bytes are read: the ELF magic and the class byte, where 1 means 32-bit and 2 means
    // 64-bit; a short read or any other class value gives ERROR_BAD_EXE_FORMAT.
    unsigned char header[5] = {};
    if (::read(file.Get(), header, sizeof header) != sizeof header ||
        std::memcmp(header,
                    "\x7F"
                    "ELF",
                    4) != 0 ||
        (header[4] != 1 && header[4] != 2))
        return krd::FailWith(ERROR_BAD_EXE_FORMAT);
    *binaryType = header[4] == 1 ? SCS_32BIT_BINARY : SCS_64BIT_BINARY;
    return TRUE;
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    // A null name is treated like an unknown variable; the value is converted from UTF-8 to ANSI
    // before copying, so the size reported is that of the converted text.
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr) {
        krd::FailWith(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return krd::CopyOrNeededSize(krd::AnsiFromUtf8(value).View(), size, buffer);
}
