// CZipException.h: the exception the zip archive classes throw (as a pointer, like every
// exception of the framework).
#pragma once

#include <krd/platform/base/Exceptions.h>

class KRD_API CZipException : public CException {
    DECLARE_DYNAMIC(CZipException)
public:
    enum ZipErrors {
        genericError = 200,
        badZipFile,      ///< not a zip archive, or its directory is damaged
        badCrc,          ///< an entry's data does not match its checksum
        notSupported,    ///< a feature of the archive this layer does not handle
        fileNotFound,    ///< the archive or a file to add is missing
        accessDenied,    ///< no right to read or write a file
        fileExists,      ///< an entry of that name is already in the archive
        readOnlyArchive, ///< the archive is open for reading only
        badPath,         ///< an entry name that would lead out of the target folder
        badIndex,        ///< no entry with that index
        noMemory,
        ioError, ///< reading or writing a file failed
    };

    /// detail: what the zip library said, if anything; fileName: the file concerned.
    CZipException(int cause, LPCTSTR fileName, LPCTSTR detail = nullptr);

    /// A German description: the cause, the library's detail and the file.
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
    CString GetErrorDescription() const;

    int m_iCause;
    CString m_szFileName;
    CString m_strDetail;
};

/// Throws a new CZipException.
[[noreturn]] KRD_API void ThrowZipException(int cause, LPCTSTR fileName, LPCTSTR detail = nullptr);
