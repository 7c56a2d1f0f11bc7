// LibzipArchive.h: an open archive of the zip plugin over libzip, and the error translation
// its parts share.
#pragma once

#include "ZipPlugin.h"

#include <zip.h>

#include <string>
#include <vector>

namespace krd::zip {

class LibzipArchive final : public ArchiveEngine {
public:
    /// Opens the archive; throws CZipException when it cannot.
    LibzipArchive(const CString& path, int mode);
    /// Discards what was not written by Close.
    ~LibzipArchive() override;
    LibzipArchive(const LibzipArchive&) = delete;
    LibzipArchive& operator=(const LibzipArchive&) = delete;

    ULONGLONG GetCount() const override;
    bool GetFileInfo(CZipFileHeader& header, ULONGLONG index) const override;
    bool ExtractFile(ULONGLONG index, LPCTSTR folder, bool fullPath, LPCTSTR newName,
                     int overwriteMode, DWORD bufferSize) override;
    bool ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind,
                     DWORD bufferSize) override;
    bool AddNewFile(LPCTSTR path, LPCTSTR nameInZip, int level) override;
    void Close(bool discard) override;

    static bool IsZipArchive(const CString& path);

private:
    zip_t* m_archive = nullptr;
    CString m_path;         ///< as the caller named it, for error texts
    std::string m_hostPath; ///< the Linux path
    bool m_readOnly = false;
    bool m_created = false;
};

/// Throws the CZipException for a libzip error (its code and, for system errors, errno).
[[noreturn]] void ThrowZipError(const zip_error_t* error, const CString& file);
[[noreturn]] void ThrowZipErrorCode(int code, int systemError, const CString& file);

/// The components of an entry name (separators "/" and "\"), without a leading drive or
/// separator, empty and "." parts. A ".." part throws CZipException::badPath.
std::vector<std::string> SafeComponents(const std::string& name, const CString& file);

} // namespace krd::zip
