// ZipPlugin.h: the interface of the zip plugin (libkrd-zip.so): the archives CZipArchive opens,
// with the operations it passes on. Failures throw CZipException pointers, as CZipArchive's do.
#pragma once

#include <krd/platform/zip/CZipArchive.h>

#include <memory>

namespace krd::zip {

/// The name under which the library asks the plugin for this interface.
inline constexpr char kZipInterface[] = "zip";

/// One open archive.
class ArchiveEngine {
public:
    virtual ~ArchiveEngine() = default;

    virtual ULONGLONG GetCount() const = 0;
    virtual bool GetFileInfo(CZipFileHeader& header, ULONGLONG index) const = 0;
    virtual bool ExtractFile(ULONGLONG index, LPCTSTR folder, bool fullPath, LPCTSTR newName,
                             int overwriteMode, DWORD bufferSize) = 0;
    virtual bool ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind,
                             DWORD bufferSize) = 0;
    virtual bool AddNewFile(LPCTSTR path, LPCTSTR nameInZip, int level) = 0;
    /// Writes the archive, or drops the changes when discard is set. Throws when it cannot be
    /// written; the archive is closed all the same.
    virtual void Close(bool discard) = 0;
};

/// The plugin's table of functions.
struct ZipPluginTable {
    /// Opens the archive in a mode CZipArchive knows (checked by the caller, as is the volume
    /// size); throws when it cannot.
    std::unique_ptr<ArchiveEngine> (*open)(const CString& path, int mode);
    bool (*isZipArchive)(const CString& path);
    CString (*versionText)();
};

} // namespace krd::zip
