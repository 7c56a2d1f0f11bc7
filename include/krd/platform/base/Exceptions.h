// Exceptions.h: the framework's exception classes, thrown as pointers and ended with Delete().
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>

/// Base of the framework's exceptions. They are thrown as heap pointers
/// (`throw new CInvalidArgException`); the catcher calls Delete().
class KRD_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    /// Deletes the exception when it was made on the heap for throwing.
    void Delete();
    /// Copies the German description into the buffer (truncated to maxError - 1 characters);
    /// FALSE when there is none or the buffer is unusable.
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const;

    BOOL m_bAutoDelete;

protected:
    static BOOL CopyMessage(const CString& text, LPTSTR error, UINT maxError, PUINT helpContext);
};

class KRD_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

class KRD_API CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

class KRD_API CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
};

/// Ends an action that already told the user why (a failed dialog data validation); nobody
/// reports it again.
class KRD_API CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class KRD_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;
    /// The cause that belongs to a Windows error code (ERROR_FILE_NOT_FOUND -> fileNotFound).
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] KRD_API void AfxThrowInvalidArgException();
[[noreturn]] KRD_API void AfxThrowMemoryException();
[[noreturn]] KRD_API void AfxThrowNotSupportedException();
[[noreturn]] KRD_API void AfxThrowUserException();
[[noreturn]] KRD_API void AfxThrowFileException(int cause, LONG osError = -1,
                                                LPCTSTR fileName = nullptr);
