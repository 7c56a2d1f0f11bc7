// TempFiles.cpp: the temporary folder, unique temporary files, and long path names.
#include <krd/platform/system/TempFiles.h>

#include "BufferRules.h"
#include "HostFiles.h"
#include "PosixError.h"
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <krd/platform/base/LastError.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A backslash is added unless the folder already ends in one or in a slash. The file part is at
// most three prefix characters, then the low 16 bits of number in upper-case hex, then ".tmp". For
// example, prefix "krdlog" and number 0x1A2B3 give "krdA2B3.tmp".
std::string TempFileName(std::string folder, LPCSTR prefix, UINT number) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    char name[32];
    std::snprintf(name, sizeof name, "%.3s%X.tmp", prefix != nullptr ? prefix : "",
                  number & 0xFFFFu);
    return folder + name;
}

// A start number that differs between processes and calls, so that concurrent callers
// rarely try the same names.
UINT StartNumber() {
    // The steady clock count, the process id shifted by four and a per-call counter times 7919 are
    // mixed, and only the low 16 bits are kept.
    static std::atomic<unsigned> calls{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<UINT>((now ^ (::getpid() << 4) ^ (calls++ * 7919)) & 0xFFFF);
}

} // namespace

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path; otherwise /tmp is used.
    const std::string hostFolder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    std::string folder = krd::WindowsPath(hostFolder).StdString();
    if (folder.back() != '\\')
        folder += '\\';
    SetLastError(ERROR_SUCCESS);
    return krd::CopyOrNeededSize(folder, bufferLength, buffer);
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName) {
    if (pathName == nullptr || tempFileName == nullptr) {
        krd::FailWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Checked before any name is built, so that the folder plus the longest file part still fits a
    // MAX_PATH buffer.
    if (std::strlen(pathName) > MAX_PATH - 14) {
        krd::FailWith(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // With a number given, only the name is built: no file is created and the folder is not
    // checked. The return is that number's low 16 bits, so 0x12345 names "...2345.tmp" and returns
    // 0x2345.
    if (unique != 0) {
        const std::string name = TempFileName(pathName, prefixString, unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return unique & 0xFFFFu;
    }
    const std::string folder = krd::ResolvedHostPath(pathName);
    if (folder.empty()) {
        krd::FailWith(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Each of the 65535 non-zero numbers is tried once, starting at a varying point and wrapping
    // at 0xFFFF. Zero is skipped because zero asks for a generated number.
    const UINT start = StartNumber();
    for (UINT step = 0; step < 0x10000; ++step) {
        const UINT number = (start + step) & 0xFFFF;
        if (number == 0)
            continue;
        const std::string name = TempFileName(pathName, prefixString, number);
        const std::string hostName = krd::ResolvedHostPath(name);
        // The empty file only reserves the name; it is closed again at once.
        if (const krd::UniqueFd created(
                ::open(hostName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            created) {
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            SetLastError(ERROR_SUCCESS);
            return number;
        }
        // Only a name that is already taken moves on to the next number. Any other error ends the
        // search, and a missing folder (ENOENT) is reported as ENOTDIR's error.
        if (errno != EEXIST) {
            krd::FailWithErrno(errno == ENOENT ? ENOTDIR : errno);
            return 0;
        }
    }
    // Reached only when every one of the 65535 names already exists.
    krd::FailWith(ERROR_FILE_EXISTS);
    return 0;
}

// Short names are not expanded: once the path exists on the host, it is returned exactly as given.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength) {
    if (shortPath == nullptr) {
        krd::FailWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string hostPath = krd::ResolvedHostPath(shortPath);
    struct stat status {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &status) != 0) {
        krd::FailWith(hostPath.empty() ? ERROR_PATH_NOT_FOUND : krd::MissingPathError(hostPath));
        return 0;
    }
    const std::string text = shortPath; // copied first: the buffers may be the same
    SetLastError(ERROR_SUCCESS);
    return krd::CopyOrNeededSize(text, bufferLength, longPath);
}
