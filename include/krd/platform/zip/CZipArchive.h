// CZipArchive.h: a zip archive: open or create, list, extract to folders, files or memory, add
// files, close.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/zip/CZipAbstractFile.h>
#include <krd/platform/zip/CZipException.h>
#include <krd/platform/zip/CZipFileHeader.h>

#include <memory>

/// One archive. Damage, missing files and refused writes throw CZipException pointers; an
/// operation that does not apply (an archive already open, an unknown mode) returns false.
/// Added files are read, and a changed archive written, when it is closed.
/// The archive files are handled by the library's zip plugin (krd-plugins/libkrd-zip.so beside
/// the library), opened with the first archive; when it is missing or cannot be loaded, Open,
/// IsZipArchive and GetVersionText throw a CZipException whose text names the module.
class KRD_API CZipArchive {
public:
    enum OpenMode {
        zipOpen = 1,         ///< an existing archive, to read and to add to
        zipOpenReadOnly = 3, ///< an existing archive, to read
        zipCreate = 4,       ///< a new archive; an existing file of that name is replaced
    };
    enum FileOverwriteMode {
        fomRegular = 1,        ///< replace an existing file unless it is read-only
        fomRemoveReadOnly = 2, ///< replace an existing file even when it is read-only
    };
    enum { zipDefaultBufferSize = 65536 };

    CZipArchive();
    /// Discards what was not written by Close.
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    /// volumeSize: archives split into volumes are not supported; it must be 0.
    bool Open(LPCTSTR path, int mode = zipOpen, ULONGLONG volumeSize = 0);
    bool IsClosed() const;
    /// The number of entries (0 when no archive is open).
    ULONGLONG GetCount() const;
    /// False for an index without entry.
    bool GetFileInfo(CZipFileHeader& header, ULONGLONG index) const;

    /// Extracts the entry below the folder (created when missing): with its folders when
    /// fullPath is set, else by its file name alone, or under newName. A name that would lead
    /// out of the folder ("..") is refused; a leading drive or "\" is dropped. The file is
    /// written beside its target and only then replaces it.
    bool ExtractFile(ULONGLONG index, LPCTSTR folder, bool fullPath = true,
                     LPCTSTR newName = nullptr, int overwriteMode = fomRegular,
                     DWORD bufferSize = zipDefaultBufferSize);
    /// Writes the entry's bytes into the file, then moves it to its start when rewind is set.
    bool ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind = true,
                     DWORD bufferSize = zipDefaultBufferSize);

    /// Adds the file (or folder) under nameInZip ("\" or "/" separators). level: -1 the
    /// default compression (deflate level 6), 0 stored, 1 to 9 deflate levels. smartness and
    /// bufferSize are accepted for the callers' sake.
    bool AddNewFile(LPCTSTR path, LPCTSTR nameInZip, int level = -1, int smartness = 7,
                    unsigned long bufferSize = zipDefaultBufferSize);

    /// Writes the archive (unless afterException is set: then changes are dropped) and closes
    /// it. Throws when the archive cannot be written; it is closed all the same.
    void Close(int afterException = 0, bool updateTimeStamp = false);

    /// True when the file opens as a zip archive.
    static bool IsZipArchive(LPCTSTR path);

    /// The version of the zip library underneath.
    CString GetVersionText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
