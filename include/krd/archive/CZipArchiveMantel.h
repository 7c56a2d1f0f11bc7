// CZipArchiveMantel.h: the exception-free wrapper over zip archives: the archive, one entry's
// header and a memory block that receives an extracted entry.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/zip.h>

#include <ctime>

/// A block allocated with the C allocator that an entry is extracted into. m_nSize holds the
/// byte count in its low 32 bits (the high ones stay 0).
class KRD_API CZipArchiveBufferMantel : public CObject {
    DECLARE_DYNAMIC(CZipArchiveBufferMantel)
public:
    CZipArchiveBufferMantel();
    ~CZipArchiveBufferMantel() override;

    /// Frees the block; the size stays until the next extraction.
    void Free();

    BYTE* m_pData;
    ULONGLONG m_nSize;
};

/// One entry's header.
class KRD_API CZipFileHeaderMantel : public CObject {
    DECLARE_DYNAMIC(CZipFileHeaderMantel)
public:
    CZipFileHeaderMantel();

    CString GetFileName();
    /// Seconds since 1970.
    time_t GetModificationTime();

    CZipFileHeader m_ZipFileHeader;
};

/// One archive. No call throws: failures are false, 0 or "", and the extraction calls leave
/// a description in m_strLastError.
class KRD_API CZipArchiveMantel : public CObject {
    DECLARE_DYNAMIC(CZipArchiveMantel)
public:
    CZipArchiveMantel();
    /// Closes the archive (an archive being created is written out).
    ~CZipArchiveMantel() override;

    /// openMode: CZipArchive::zipOpen, zipOpenReadOnly or zipCreate (4).
    bool Open(LPCTSTR path, int openMode, ULONGLONG volumeSize = 0);
    int GetCount();
    bool GetFileInfo(int index, CZipFileHeaderMantel& header);
    /// "" for an index without entry.
    CString GetFileName(int index);

    bool ExtractFile(ULONGLONG index, LPCTSTR targetFolder, bool fullPath = true,
                     LPCTSTR newName = nullptr, int overwriteMode = CZipArchive::fomRegular,
                     DWORD bufferSize = CZipArchive::zipDefaultBufferSize);
    bool ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind = true,
                     DWORD bufferSize = CZipArchive::zipDefaultBufferSize);
    /// Extracts into a new block of the buffer (its old block is freed first).
    bool ExtractFile(ULONGLONG index, CZipArchiveBufferMantel& buffer);

    /// Adds the file under nameInZip with the default compression; the reason in errorText on
    /// failure.
    bool AddNewFile(LPCTSTR filePath, LPCTSTR nameInZip, CString& errorText);

    void Close();

    static bool IsZipArchive(LPCTSTR path);

    CString m_strLastError;
    CZipArchive m_ZipArchive;
};

/// "ZipArchive " and the version of the zip library underneath.
KRD_API CString GetCurrentVersionZipArchive();
