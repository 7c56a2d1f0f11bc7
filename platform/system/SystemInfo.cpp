// SystemInfo.cpp: the Windows folder, the files of the running program and its modules, and the
// user's name.
#include <krd/platform/system/SystemInfo.h>

#include "PosixError.h"
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/ModuleTable.h>

#include <krd/platform/base/LastError.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

// The folder is always "C:\\Windows" (ten characters). A null buffer, or one of ten bytes or
// fewer, gets nothing copied and the return is eleven, the size needed with the terminator, while
// last error still reads success. Otherwise all eleven bytes are copied and ten is returned.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    static const char kWindows[] = "C:\\Windows";
    constexpr UINT kLength = sizeof kWindows - 1;
    SetLastError(ERROR_SUCCESS);
    if (buffer == nullptr || size <= kLength)
        return kLength + 1;
    std::memcpy(buffer, kWindows, sizeof kWindows);
    return kLength;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    // A module's file as the dynamic linker opened it (the program's through /proc/self/exe);
    // modules loaded as data files have none, as on Windows.
    const std::optional<std::string> hostPath =
        krd::IsDataModule(module) ? std::nullopt : krd::ModuleHostPath(module);
    // A data module, an unknown module or an empty host path all fail the same way, with
    // ERROR_MOD_NOT_FOUND and a return of 0.
    if (!hostPath || hostPath->empty()) {
        krd::FailWith(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    const CString path = krd::WindowsPath(*hostPath);
    if (fileName == nullptr || size == 0) {
        krd::FailWith(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const auto pathLength = static_cast<DWORD>(path.GetLength());
    // A path that does not fit is cut to size - 1 characters plus the terminator, and the return
    // is size itself. For example, a 20-character path with size 8 gives 7 characters and returns
    // 8.
    if (pathLength >= size) {
        std::memcpy(fileName, path.GetString(), size - 1);
        fileName[size - 1] = '\0';
        krd::FailWith(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, path.GetString(), size_t(pathLength) + 1);
    SetLastError(ERROR_SUCCESS);
    return pathLength;
}

namespace {

// The name comes from the passwd entry of the effective user, read into a 16 KiB scratch buffer.
// If there is no entry, the USER variable is used. If that is missing too, the result is empty.
std::string LoginName() {
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

} // namespace

// Here *size counts the terminator both ways. The name "bob" needs 4, so a smaller buffer gets
// *size = 4 and fails, and a success also leaves *size = 4. An empty name fails with
// ERROR_GEN_FAILURE.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
    if (size == nullptr)
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    const CString name = krd::AnsiFromUtf8(LoginName());
    if (name.IsEmpty())
        return krd::FailWith(ERROR_GEN_FAILURE);
    const auto needed = static_cast<DWORD>(name.GetLength()) + 1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return krd::FailWith(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, name.GetString(), needed);
    *size = needed;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
