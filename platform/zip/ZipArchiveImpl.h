// ZipArchiveImpl.h: what a CZipArchive holds of libzip, and the error translation its parts
// share.
#pragma once

#include <krd/platform/zip/CZipArchive.h>

#include <zip.h>

#include <string>
#include <vector>

struct CZipArchive::Impl {
    zip_t* archive = nullptr;
    CString path;         ///< as the caller named it, for error texts
    std::string hostPath; ///< the Linux path
    bool readOnly = false;
    bool created = false;
};

namespace krd::zip {

/// Throws the CZipException for a libzip error (its code and, for system errors, errno).
[[noreturn]] void ThrowZipError(const zip_error_t* error, const CString& file);
[[noreturn]] void ThrowZipErrorCode(int code, int systemError, const CString& file);

/// The archive that must be open for the operation, or a thrown CZipException.
zip_t* OpenArchive(zip_t* archive, const CString& file);

/// The components of an entry name (separators "/" and "\"), without a leading drive or
/// separator, empty and "." parts. A ".." part throws CZipException::badPath.
std::vector<std::string> SafeComponents(const std::string& name, const CString& file);

} // namespace krd::zip
