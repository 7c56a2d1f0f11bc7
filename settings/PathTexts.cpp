// PathTexts.cpp: path texts: separators, folder ends, splitting, existence, the Windows drive,
// and moving a missing file's path to the current drive.
#include <krd/settings/PathTexts.h>

#include <krd/platform/system/CFile.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/SystemInfo.h>

namespace {

struct PathParts {
    char drive[_MAX_DRIVE];
    char dir[_MAX_DIR];
    char fname[_MAX_FNAME];
    char ext[_MAX_EXT];
};

PathParts Split(const CString& path) {
    PathParts parts;
    // _splitpath gives an empty text for any part the path lacks, and the dir part keeps its
    // trailing backslash: "c:\a\b.txt" gives "c:", "\a\", "b", ".txt".
    _splitpath(path, parts.drive, parts.dir, parts.fname, parts.ext);
    return parts;
}

bool FileExists(const CString& path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// A relative path is resolved against the current folder. An empty result means it could not be
// resolved.
CString FullPath(const CString& path) {
    char full[MAX_PATH];
    return _fullpath(full, path, MAX_PATH) != nullptr ? CString(full) : CString();
}

} // namespace

void NormiereDir(CString& path) {
    path.Replace('/', '\\');
}

// Always leaves exactly one trailing backslash at the end; an empty path becomes "\".
void AnhaengenDirEnde(CString& path) {
    NormiereDir(path);
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
}

void EntfernenDirEnde(CString& path) {
    NormiereDir(path);
    if (!path.IsEmpty() && path[path.GetLength() - 1] == '\\')
        path.Delete(path.GetLength() - 1);
}

CString GetDriveAndDir(const CString& path) {
    const PathParts parts = Split(path);
    return CString(parts.drive) + parts.dir;
}

CString GetFNameExt(const CString& path) {
    const PathParts parts = Split(path);
    return CString(parts.fname) + parts.ext;
}

CString OhneDrive(const CString& path) {
    const PathParts parts = Split(path);
    return CString(parts.dir) + parts.fname + parts.ext;
}

// One trailing backslash is dropped before asking CFile::GetStatus, so "c:\data\" is looked up as
// "c:\data".
int VerzeichnisExistiert(const CString& path) {
    CString name = path;
    if (!name.IsEmpty() && name[name.GetLength() - 1] == '\\')
        name.Delete(name.GetLength() - 1);
    CFileStatus status;
    return CFile::GetStatus(name, status);
}

CString GetWindowsDrive() {
    char folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    // When the Windows folder cannot be read, the drive is taken to be c:.
    if (length == 0 || length >= MAX_PATH)
        return "c:\\";
    return CString(Split(folder).drive) + "\\";
}

// A missing file whose absolute path starts with a drive letter is looked up again without that
// drive. For example, "d:\data\x.ini" becomes "\data\x.ini", resolved on the current drive. The
// path changes only if that file exists.
void AnpassenDateienFuerAnderesLaufwerkBeiBedarf(CString& path) {
    if (path.IsEmpty() || FileExists(path))
        return;
    const CString full = FullPath(path);
    if (full.GetLength() < 2 || full[1] != ':')
        return;
    const CString onCurrentDrive = FullPath(full.Mid(2));
    if (!onCurrentDrive.IsEmpty() && FileExists(onCurrentDrive))
        path = onCurrentDrive;
}

void AnpassenDateienFuerAnderesLaufwerkBeiBedarf(CStringArray& paths) {
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        AnpassenDateienFuerAnderesLaufwerkBeiBedarf(paths.ElementAt(i));
}
