// SafeReplace.cpp: replacing a saved file by its freshly written temporary copy, with a backup,
// through exclusively held file handles.
#include <krd/settings/SafeReplace.h>

#include <krd/platform/system/FileSystem.h>
#include <krd/settings/PathTexts.h>

#include <vector>

IMPLEMENT_DYNAMIC(CFileHandleHelper, CObject)
IMPLEMENT_DYNAMIC(CFileHandleForDeleteHelper, CFileHandleHelper)
IMPLEMENT_DYNAMIC(CFileHandleForRenameHelper, CFileHandleHelper)

namespace {

CString FolderOf(const CString& path) {
    CString folder = GetDriveAndDir(path);
    EntfernenDirEnde(folder);
    return folder;
}

// Folders are compared case-insensitively, after the trailing backslash is removed from each.
bool InSameFolder(const CString& path, const CString& newName) {
    return FolderOf(path).CompareNoCase(FolderOf(newName)) == 0;
}

// Converts the name from the system code page to UTF-16 and renames the open file to it, replacing
// any file of that name. The zero-filled buffer holds the structure plus every UTF-16 unit of the
// name.
bool RenameThroughHandle(HANDLE file, const CString& name) {
    const int units = MultiByteToWideChar(CP_ACP, 0, name, name.GetLength(), nullptr, 0);
    if (units <= 0)
        return false;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + size_t(units) * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(units) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, name, name.GetLength(), info->FileName, units);
    return SetFileInformationByHandle(file, FileRenameInfo, info,
                                      static_cast<DWORD>(buffer.size())) != FALSE;
}

bool Exists(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) != FALSE;
}

// The file is deleted when its last handle closes, not at once.
bool MarkForDeletion(HANDLE file) {
    FILE_DISPOSITION_INFO info{TRUE};
    return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) != FALSE;
}

} // namespace

// Each helper opens with read, write and delete access and shares nothing, so while it is open no
// other handle can reach the file.
CFileHandleHelper::CFileHandleHelper(const CString& path)
    : m_dwDesiredAccess(GENERIC_READ | GENERIC_WRITE | DELETE), m_dwShareMode(0), m_strPath(path),
      m_hFile(INVALID_HANDLE_VALUE) {}

CFileHandleHelper::~CFileHandleHelper() {
    Close();
}

// Any earlier handle is closed first. Each subclass's DoOperation returns false while no handle is
// open.
bool CFileHandleHelper::Open(DWORD creationDisposition) {
    Close();
    m_hFile = CreateFileA(m_strPath, m_dwDesiredAccess, m_dwShareMode, nullptr, creationDisposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen();
}

bool CFileHandleHelper::IsOpen() const {
    return m_hFile != INVALID_HANDLE_VALUE;
}

void CFileHandleHelper::Close() {
    if (IsOpen())
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

bool CFileHandleForDeleteHelper::DoOperation() {
    return IsOpen() && MarkForDeletion(m_hFile);
}

CFileHandleForRenameHelper::CFileHandleForRenameHelper(const CString& path, const CString& newName,
                                                       bool fullPath)
    : CFileHandleHelper(path), m_strNewName(newName), m_bFullPath(fullPath) {}

bool CFileHandleForRenameHelper::DoOperation() {
    if (!IsOpen() || !InSameFolder(m_strPath, m_strNewName))
        return false;
    // With fullPath false, only the new file name is passed, and the rename resolves it within the
    // file's own folder; this is why both names must share a folder.
    return RenameThroughHandle(m_hFile, m_bFullPath ? m_strNewName : GetFNameExt(m_strNewName));
}

bool MoveTempFileToRealFileUsingFileHandle(const CString& realFile, const CString& tempFile,
                                           const CString& backupFile, CString& error,
                                           bool fullPath) {
    // Declared in this order so that they close in the reverse one: the temporary file's
    // handle first, then the real file's, then the backup's.
    CFileHandleForDeleteHelper deleteBackup(backupFile);
    CFileHandleForRenameHelper realToBackup(realFile, backupFile, fullPath);
    CFileHandleForRenameHelper tempToReal(tempFile, realFile, fullPath);

    // The steps run in this order: open all three files, check the folders, delete the old backup,
    // rename the real file to the backup, then the temporary file to the real one.
    const bool backupExists = Exists(backupFile);
    if (backupExists && !deleteBackup.Open()) {
        error = "Alte Bak-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                "ffnet werden.";
        return false;
    }
    const bool realExists = Exists(realFile);
    // When the real file is missing, this Open creates it empty. Each later failure therefore
    // marks that empty file for deletion.
    if (!realToBackup.Open()) {
        error = "Alte Original-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                "ffnet werden.";
        return false;
    }
    // A missing temporary file would replace the real file by an empty one: it is refused.
    if (!tempToReal.Open(OPEN_EXISTING)) {
        if (!realExists)
            MarkForDeletion(realToBackup.GetHandle()); // the empty file made above goes again
        error = "Alte Temp-Datei kann nicht f\xFCr Umbenennen ge\xF6"
                "ffnet werden.";
        return false;
    }
    // Renames across folders cannot succeed; find out before anything is deleted or moved.
    const bool realRenamable = InSameFolder(realFile, backupFile);
    const bool tempRenamable = InSameFolder(tempFile, realFile);
    if (!realRenamable || !tempRenamable) {
        if (!realExists)
            MarkForDeletion(realToBackup.GetHandle());
        error = !realRenamable ? "Alte Original-Datei kann nicht zu BAK umbenannt werden."
                               : "Alte Temp-Datei kann nicht zu Original-Datei umbenannt werden.";
        return false;
    }
    if (backupExists) {
        // Closing the handle right after marking completes the deletion before the real file takes
        // the backup's name.
        if (!deleteBackup.DoOperation()) {
            if (!realExists)
                MarkForDeletion(realToBackup.GetHandle());
            error = "Alte Bak-Datei kann nicht f\xFCr Umbenennen gel\xF6scht werden.";
            return false;
        }
        deleteBackup.Close();
    }
    // After this step the real file's name is free, and the temporary file's rename takes it.
    if (!realToBackup.DoOperation()) {
        if (!realExists)
            MarkForDeletion(realToBackup.GetHandle());
        error = "Alte Original-Datei kann nicht zu BAK umbenannt werden.";
        return false;
    }
    if (!tempToReal.DoOperation()) {
        // Put the original back under its own name rather than leave the program without it.
        RenameThroughHandle(realToBackup.GetHandle(), fullPath ? realFile : GetFNameExt(realFile));
        error = "Alte Temp-Datei kann nicht zu Original-Datei umbenannt werden.";
        return false;
    }
    return true;
}
