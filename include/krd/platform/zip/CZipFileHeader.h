// CZipFileHeader.h: what the central directory of an archive tells about one entry.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>

#include <ctime>

class KRD_API CZipFileHeader {
public:
    /// The entry's name with "\" as separator, in Windows-1252 ("?" for characters it lacks).
    /// clearBuffer is accepted for the callers' sake; the name is always complete.
    CString GetFileName(bool clearBuffer = true) const;
    /// Seconds since 1970 (the entry's local time stamp as the system reads it).
    time_t GetModificationTime() const { return m_modificationTime; }
    ULONGLONG GetSize() const { return m_size; }
    bool IsDirectory() const;

    CString m_strName; ///< as stored, with "/" separators
    time_t m_modificationTime = 0;
    ULONGLONG m_size = 0;
};
