// PathTexts.h: path texts: separators, folder ends, splitting, existence, the Windows drive,
// and moving a missing file's path to the current drive.
#pragma once

#include <krd/platform/base.h>

/// Replaces every "/" by "\".
KRD_API void NormiereDir(CString& path);
/// Normalises; an empty path becomes "\", any other gets a trailing "\" unless it has one.
KRD_API void AnhaengenDirEnde(CString& path);
/// Normalises and removes one trailing "\".
KRD_API void EntfernenDirEnde(CString& path);

/// Drive and folder of the path, with the folder's trailing "\" ("C:\Daten\").
KRD_API CString GetDriveAndDir(const CString& path);
/// File name with extension.
KRD_API CString GetFNameExt(const CString& path);
/// Folder, file name and extension without the drive.
KRD_API CString OhneDrive(const CString& path);

/// Nonzero when a file or folder of that name exists (one trailing "\" is ignored).
KRD_API int VerzeichnisExistiert(const CString& path);

/// The drive of the Windows folder with "\" ("C:\"); "c:\" when it cannot be read.
KRD_API CString GetWindowsDrive();

/// For a file that does not exist: when the same folder and name exist on the current drive,
/// the path becomes that file (D:\Plan\a.dat -> C:\Plan\a.dat). Existing files and paths that
/// have no match stay as they are.
KRD_API void AnpassenDateienFuerAnderesLaufwerkBeiBedarf(CString& path);
KRD_API void AnpassenDateienFuerAnderesLaufwerkBeiBedarf(CStringArray& paths);
