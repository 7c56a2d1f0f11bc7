// CFile.h: the framework's binary file class over a file handle, and the file status record.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/base/Exceptions.h>
#include <krd/platform/base/Time.h>
#include <krd/platform/system/FileHandles.h>

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif

/// Times, length, attributes and full path of a file, as CFile::GetStatus reports them.
struct KRD_API CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size;
    BYTE m_attribute;
    BYTE m_padding;
    CHAR m_szFullName[_MAX_PATH];
};

/// A file opened through a handle. Failures of an open file throw CFileException pointers;
/// Open reports through its return value and the optional exception record.
class KRD_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    /// Wraps an open handle; the object does not close it when destroyed.
    explicit CFile(HANDLE file);
    /// Opens the file or throws a CFileException pointer.
    CFile(LPCTSTR fileName, UINT openFlags);
    /// Closes the file when the object opened it; failures are ignored here.
    ~CFile() override;

    operator HANDLE() const { return m_hFile; } // NOLINT: the framework's conversion

    /// Opens with the access, share mode and creation the flags name (shareCompat counts as
    /// shareExclusive). On failure returns FALSE and fills the exception record, if given.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    /// Writes all bytes; a short write throws with CFileException::diskFull.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    /// Writes the file's data through to the disk.
    virtual void Flush();
    /// Closes; throws when the handle cannot be closed.
    virtual void Close();
    /// Closes without ever throwing.
    virtual void Abort();

    /// Full path given to Open; the name with extension; the name without extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR newName) { m_strFileName = newName; }

    /// Status of the open file; TRUE also for a file without a name (then only the handle's
    /// times and length are filled).
    BOOL GetStatus(CFileStatus& status) const;
    /// Status of a file or folder by name; FALSE when it does not exist.
    static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
    /// Deletes a file; throws a CFileException pointer on failure.
    static void Remove(LPCTSTR fileName);
    /// Renames or moves a file; throws a CFileException pointer on failure.
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

    HANDLE m_hFile;

protected:
    /// Open with the access rights given instead of those of the mode flags (an appending
    /// stream asks for FILE_APPEND_DATA).
    BOOL OpenWithAccess(LPCTSTR fileName, UINT openFlags, DWORD desiredAccess,
                        CFileException* error);
    /// Throws the CFileException of the calling thread's last error for this file.
    [[noreturn]] void ThrowLastError() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
