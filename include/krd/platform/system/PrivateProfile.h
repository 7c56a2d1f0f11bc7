// PrivateProfile.h: the private-profile functions that read and write INI files.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

// A bare file name (no folder part) names a file in the Windows folder, as on Windows; any
// other name is taken as every file function takes it (".\app.ini" in the current folder). A
// null name is win.ini; an empty one names no file (writes fail with ERROR_ACCESS_DENIED).
// Names of sections and keys match without regard to case (ä equals Ä); blanks around names
// and values are trimmed and a value in matching quotes loses them; a line ends at CR LF, LF
// or a CR alone. Texts are 8-bit and pass unchanged; a file with the byte-order mark of UTF-8
// or UTF-16LE is read as Unicode (its texts converted to 8-bit) and stays in its encoding
// when it is written.

/// Copies the value of the key into the buffer, or the default (null: empty; trailing blanks
/// removed) when the file, section or key is missing. A null section gives the list of
/// sections, a null key the list of keys of the section: each name ends with a NUL and the
/// list with one more. Returns the number of characters copied without the final NUL. A value
/// cut to fit gives nSize - 1, a list cut to fit nSize - 2 (its last name cut, two NULs
/// after it). The last error is ERROR_FILE_NOT_FOUND when the file or entry is missing and
/// ERROR_MORE_DATA when the result was cut.
KRD_API DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                       LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);

/// The value of the key as a number: optional sign, then "0x" hexadecimal, "0o" octal, "0b"
/// binary or else decimal digits up to the first other character; 32-bit wrap-around like
/// Windows, so -1 gives 0xFFFFFFFF. A value that does not start with a number gives 0; a
/// missing key or an empty value gives the default.
KRD_API UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                   LPCSTR lpFileName);

/// Writes "key=value" into the section, creating file, section and key as needed; an existing
/// entry of the key is replaced in place. A null value removes the key, a null key removes the
/// section with all its entries. All other lines stay as they are. The file is replaced
/// atomically under a lock shared by all processes. Names that would not read back as written
/// (a line break anywhere, "]" in a section name, "=" in a key, a key that starts with "[" or
/// ";") are refused with ERROR_INVALID_PARAMETER. All three null: nothing to do, TRUE.
KRD_API BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                        LPCSTR lpFileName);

/// Copies the lines of the section into the buffer, each with its NUL, and one more NUL at the
/// end: every line that is not blank, blanks trimmed, otherwise as written ("key=value", and
/// comments too). A list cut to fit returns nSize - 2, with ERROR_MORE_DATA, as for the list
/// of GetPrivateProfileStringA.
KRD_API DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                        LPCSTR lpFileName);

/// Copies the names of all sections, in file order, with the list rules of
/// GetPrivateProfileSectionA.
KRD_API DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize,
                                             LPCSTR lpFileName);

/// Replaces the content of the section by the lines of lpString (each ends with a NUL, the
/// list with an empty one; "key=value" lines, written as given), creating file and section as
/// needed; a null list removes the section. Blank lines between this section and the next
/// stay. A line with a line break or one that starts with "[" is refused with
/// ERROR_INVALID_PARAMETER, and nothing is written.
KRD_API BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
