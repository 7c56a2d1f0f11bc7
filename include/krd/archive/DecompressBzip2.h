// DecompressBzip2.h: unpacking bzip2 data from a file or from memory into a file or a sink.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/CFile.h>

/// Receives the decompressed output piece by piece.
class KRD_API CDecompressBzip2DataWriter : public CObject {
    DECLARE_DYNAMIC(CDecompressBzip2DataWriter)
public:
    /// Takes the next piece (count may be 0); on failure sets errorText and returns false,
    /// which stops the decompression.
    virtual bool WriteData(const void* data, DWORD count, CString& errorText) = 0;
};

/// Writes the output into an open, writable file (not owned).
class KRD_API CDecompressBzip2DataFileWriter : public CDecompressBzip2DataWriter {
    DECLARE_DYNAMIC(CDecompressBzip2DataFileWriter)
public:
    explicit CDecompressBzip2DataFileWriter(CFile& file);
    bool WriteData(const void* data, DWORD count, CString& errorText) override;

    CFile& m_File;
};

/// Decompresses the bzip2 file (below 4 GiB; read into memory in one piece) into the target
/// file, which is created or truncated. False with a German error text on any failure; a
/// target already created is left as it is.
KRD_API bool DecompressBzip2(const CString& sourcePath, const CString& targetPath,
                             CString& errorText);

/// Decompresses the block into the target file, created or truncated.
KRD_API bool DecompressBzip2(const void* data, DWORD length, const CString& targetPath,
                             CString& errorText);

/// Decompresses the block into the sink, 4096 bytes at a time. Data after the end of the
/// first bzip2 stream is ignored; data that ends before its stream does is an error.
KRD_API bool DecompressBzip2(const void* data, DWORD length, CDecompressBzip2DataWriter& writer,
                             CString& errorText);
