// DriveMap.h: the translation between the Windows-form paths the library speaks and the Linux
// paths behind them (Z: is the root, C: the prefix's drive_c), and the case-insensitive lookup.
#pragma once

#include <krd/platform/base/CString.h>

#include <optional>
#include <string>
#include <string_view>

namespace krd {

/// The drive letters of the map, in letter order ("CZ").
std::string_view MappedDriveLetters();

/// The Linux folder behind a drive letter (either case), without a trailing slash: "" for Z:
/// (the root, so that paths below it start with "/"), DriveCFolder() for C:; nullopt for a
/// letter the map does not have.
std::optional<std::string> DriveRoot(char letter);

/// Translates a path of the library's form into the Linux path it names, without touching the
/// file system:
/// - "X:\a\b" (or with "/") is the path below the drive's folder; "X:a" is relative to the
///   current folder when X is the current drive, else to the drive's root;
/// - "\a\b" is rooted at the current drive; "/a/b" is taken as a Linux path;
/// - anything else is relative to the current folder.
/// The 8-bit text (Windows-1252) becomes UTF-8, "\" becomes "/", "." and ".." are resolved by
/// text as Windows does, doubled separators collapse and a trailing separator is kept. Returns
/// the empty text for a path that names nothing here: empty, an unmapped drive, a UNC path.
std::string HostPath(std::string_view windowsPath);

/// The Linux path of an existing entry whose name matches without regard to case: when the
/// path does not exist as spelled, each component that is missing is replaced by an entry of
/// its folder that has the same name in another case (the byte-wise first of several). From
/// the first component that has no match on, the rest is kept as given, so the result is also
/// the right path to create.
std::string ResolveCase(std::string_view hostPath);

/// HostPath for a path given in UTF-8 rather than Windows-1252 (names that came as UTF-16).
std::string HostPathFromUtf8(std::string_view windowsPath);

/// HostPath followed by ResolveCase: the path every port-layer file function opens.
/// Exported for the family's own tools, which hand files to Linux programs.
KRD_API std::string ResolvedHostPath(std::string_view windowsPath);

/// The library's form of a Linux path: below the prefix's drive_c it is a C: path, anything
/// else a Z: path ("/" is "Z:\"). A relative path is taken against the current folder. Names
/// that have no Windows-1252 form get "?" for the missing characters, as Windows gives them to
/// 8-bit callers.
CString WindowsPath(std::string_view hostPath);

/// The full path of a path of the library's form, worked out by text as Windows does it
/// (GetFullPathName): relative paths are taken against the current folder (of their drive),
/// "\" separators, "." and ".." resolved without climbing above the drive's root, the dots and
/// blanks that end the last component removed unless a separator follows. A Linux path becomes
/// its Z: form, its names unchanged. Drives the map does not have keep their letter. Empty for
/// an empty path.
CString FullWindowsPath(std::string_view path);

/// WindowsPath in UTF-8, for callers that speak UTF-16 and must not lose any character.
std::string WindowsPathUtf8(std::string_view hostPath);

/// True when a path holds a character Windows never allows in a name (< > " | ? * and the
/// control characters, or ":" anywhere but after the drive letter). The long-path prefix
/// "\\?\" is allowed. Functions that create or name entries refuse such paths with
/// ERROR_INVALID_NAME, as Windows does, so that no file appears that Windows programs could
/// never name.
bool HasInvalidNameCharacters(std::string_view windowsPath);

/// The process's current folder as a Linux path; "/" when it cannot be read.
std::string CurrentHostFolder();

/// True when two file names (UTF-8) are equal without regard to case (ä equals Ä).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

/// The UTF-8 form of a Windows-1252 text (every byte has one).
KRD_API std::string Utf8FromAnsi(std::string_view text);

/// The Windows-1252 form of a UTF-8 text; "?" for characters the code page lacks.
CString AnsiFromUtf8(std::string_view text);

} // namespace krd
