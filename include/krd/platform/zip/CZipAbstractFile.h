// CZipAbstractFile.h: the file interface into which an archive entry can be extracted.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// A file-like target or source of bytes. Failures throw framework exceptions (pointers).
class KRD_API CZipAbstractFile {
public:
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    virtual ~CZipAbstractFile();
    /// Up to count bytes from the position on; the number read.
    virtual UINT Read(void* buffer, UINT count) = 0;
    /// Writes all bytes at the position.
    virtual void Write(const void* buffer, UINT count) = 0;
    /// Moves the position; the new position.
    virtual ULONGLONG Seek(LONGLONG offset, int from) = 0;
    virtual ULONGLONG GetLength() const = 0;
    virtual ULONGLONG GetPosition() const = 0;

    void SeekToBegin() { Seek(0, begin); }
};
