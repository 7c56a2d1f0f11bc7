// SafeReplace.h: replacing a saved file by its freshly written temporary copy, with a backup,
// through exclusively held file handles.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/system/FileHandles.h>

/// One file opened by handle, exclusively, for one operation. The handle closes with the
/// object.
class KRD_API CFileHandleHelper : public CObject {
    DECLARE_DYNAMIC(CFileHandleHelper)
public:
    explicit CFileHandleHelper(const CString& path);
    ~CFileHandleHelper() override;

    /// Opens the file for reading, writing and deleting, shared with nobody: OPEN_ALWAYS
    /// creates a missing file, OPEN_EXISTING does not.
    bool Open(DWORD creationDisposition = OPEN_ALWAYS);
    bool IsOpen() const;
    void Close();
    HANDLE GetHandle() const { return m_hFile; }
    const CString& GetPath() const { return m_strPath; }

    /// Performs the object's operation through the open handle.
    virtual bool DoOperation() = 0;

protected:
    DWORD m_dwDesiredAccess;
    DWORD m_dwShareMode;
    CString m_strPath;
    HANDLE m_hFile;
};

/// Marks the open file for deletion; it goes when the handle closes.
class KRD_API CFileHandleForDeleteHelper : public CFileHandleHelper {
    DECLARE_DYNAMIC(CFileHandleForDeleteHelper)
public:
    explicit CFileHandleForDeleteHelper(const CString& path) : CFileHandleHelper(path) {}
    bool DoOperation() override;
};

/// Renames the open file within its folder, replacing a file of the new name. Fails without
/// renaming when the new name lies in another folder (compared without regard to case).
class KRD_API CFileHandleForRenameHelper : public CFileHandleHelper {
    DECLARE_DYNAMIC(CFileHandleForRenameHelper)
public:
    /// With fullPath the new name is handed to the system as the whole path, else as the file
    /// name with extension only.
    CFileHandleForRenameHelper(const CString& path, const CString& newName, bool fullPath);
    bool DoOperation() override;

protected:
    CString m_strNewName;
    bool m_bFullPath;
};

/// Replaces the real file by the temporary file and keeps the former real file as the backup
/// file; all three in one folder, all three held exclusively from the first open to the end.
/// A missing real file is created empty first (so the first save leaves an empty backup).
/// Returns false with one of six German error texts; the original file is never lost.
KRD_API bool MoveTempFileToRealFileUsingFileHandle(const CString& realFile, const CString& tempFile,
                                                   const CString& backupFile, CString& error,
                                                   bool fullPath);
