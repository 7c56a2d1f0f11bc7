// ImageFiles.cpp: whole-file reading and writing for the image layer, by UTF-16 file name.
#include "GdiPlusImageData.h"

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <krd/platform/base/CodePages.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd {

namespace {

// Converts to UTF-8 with a counting call followed by a filling call, then maps the result to a
// host path and resolves its case. An empty result makes the callers report FileNotFound.
std::string HostFileName(const WCHAR* fileName) {
    std::u16string wide(fileName);
    std::string path;
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    path.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), path.data(), length,
                        nullptr, nullptr);
    return ResolveCase(HostPathFromUtf8(path));
}

// Missing paths map to FileNotFound, permission and read-only errors map to AccessDenied, and
// everything else maps to Win32Error.
Gdiplus::Status StatusOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Gdiplus::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return Gdiplus::AccessDenied;
    default:
        return Gdiplus::Win32Error;
    }
}

} // namespace

// The file's bytes are appended to bytes, so anything already in the vector stays in front of
// them.
Gdiplus::Status ReadImageFile(const WCHAR* fileName, codecs::Bytes& bytes, std::string& error) {
    if (!fileName || !*fileName)
        return Gdiplus::InvalidParameter;
    const std::string path = HostFileName(fileName);
    if (path.empty())
        return Gdiplus::FileNotFound;
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        // errno is saved first because assigning the message can allocate memory and change errno.
        const int code = errno;
        error = "Datei kann nicht ge\xF6"
                "ffnet werden.";
        return StatusOfErrno(code);
    }
    // Reads 64 KiB blocks from the stack until read returns 0 at end of file; EINTR retries the
    // same read.
    std::uint8_t block[65536];
    for (;;) {
        const ssize_t n = ::read(file.Get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "Datei kann nicht gelesen werden.";
            return Gdiplus::Win32Error;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), block, block + n);
    }
    return Gdiplus::Ok;
}

Gdiplus::Status WriteImageFile(const WCHAR* fileName, const codecs::Bytes& bytes,
                               std::string& error) {
    if (!fileName || !*fileName)
        return Gdiplus::InvalidParameter;
    const std::string path = HostFileName(fileName);
    if (path.empty())
        return Gdiplus::FileNotFound;
    // Creates the file or truncates an existing one; the 0666 mode is reduced by the process
    // umask.
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file) {
        const int code = errno;
        error = "Datei kann nicht angelegt werden.";
        return StatusOfErrno(code);
    }
    size_t written = 0;
    // Loops over partial writes. A zero-byte write counts as failure, so the loop cannot spin
    // forever.
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = "Datei kann nicht geschrieben werden.";
            return Gdiplus::Win32Error;
        }
        written += static_cast<size_t>(n);
    }
    // The close result is checked because a write error can first show up when the file is closed.
    return file.Close() ? Gdiplus::Ok : Gdiplus::Win32Error;
}

} // namespace krd
