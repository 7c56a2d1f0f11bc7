// UserFolders.cpp: the user's shell folders, their configured alternatives below the company
// key, and the per-user settings folder of the maker.
#include <krd/settings/UserFolders.h>

#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/Registry.h>
#include <krd/platform/system/ShellFolders.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/CSafeKey.h>
#include <krd/settings/PathTexts.h>

#include <cstring>

namespace {

constexpr int kPersonal = CSIDL_PERSONAL;
constexpr int kFolderFlags = 0xFF00; // CSIDL_FLAG_CREATE and its kind, added to a folder id

// A configured folder below HKEY_CURRENT_USER\software\Korvalis\Konfiguration: the REG_SZ value
// with a trailing "\", empty when it is not a text. A missing value is stored as the empty text
// (one byte, the NUL), so that people who look after an installation find where to set it.
CString GetKonfigurationsPfad(const char* valueName) {
    CSafeKey software;
    CSafeKey company;
    CSafeKey configuration;
    if (!software.OpenOrCreate(HKEY_CURRENT_USER, "software") ||
        !company.OpenOrCreate(software.GetKey(), "Korvalis") ||
        !configuration.OpenOrCreate(company.GetKey(), "Konfiguration"))
        return CString();
    char buffer[1024 + 1] = {};
    DWORD size = 1024;
    DWORD type = REG_NONE;
    const LSTATUS status = RegQueryValueExA(configuration.GetKey(), valueName, nullptr, &type,
                                            reinterpret_cast<LPBYTE>(buffer), &size);
    CString folder;
    if (status == ERROR_SUCCESS && type == REG_SZ) {
        folder = CString(buffer, static_cast<int>(strnlen(buffer, size)));
    } else if (status == ERROR_FILE_NOT_FOUND) {
        static const BYTE kEmpty[1] = {0};
        RegSetValueExA(configuration.GetKey(), valueName, 0, REG_SZ, kEmpty, 1);
    }
    if (!folder.IsEmpty())
        AnhaengenDirEnde(folder);
    return folder;
}

CString WindowsFolder() {
    char folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? CString(folder) : CString("C:\\Windows");
}

} // namespace

CString GetAlternativenEigenenDateienOrdner() {
    static const CString folder = GetKonfigurationsPfad("EigeneDateien");
    return folder;
}

CString GetAlternativenDatenPfad_Velmar() {
    static const CString folder = GetKonfigurationsPfad("Daten_Velmar");
    return folder;
}

CString GetAlternativenDatenPfad_Ostrand() {
    static const CString folder = GetKonfigurationsPfad("Daten_Ostrand");
    return folder;
}

CString GetSpecialFolder(int folderId) {
    if ((folderId & ~kFolderFlags) == kPersonal) {
        const CString alternative = GetAlternativenEigenenDateienOrdner();
        if (!alternative.IsEmpty())
            return alternative;
    }
    PIDLIST_ABSOLUTE item = nullptr;
    if (SHGetFolderLocation(nullptr, folderId, nullptr, 0, &item) != S_OK || item == nullptr)
        return CString();
    char path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(item, path);
    ILFree(item);
    CString folder = found ? CString(path) : CString();
    if (!folder.IsEmpty())
        AnhaengenDirEnde(folder);
    return folder;
}

CString GetSpecialFolder_BurnArea() {
    return GetSpecialFolder(CSIDL_CDBURN_AREA);
}

CString GetSpecialFolder_Desktop() {
    const CString folder = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY);
    return folder.IsEmpty() ? WindowsFolder() + "\\Desktop\\" : folder;
}

CString Help_GetSpecialFolder_Privat() {
    return GetSpecialFolder(kPersonal);
}

CString GetSpecialFolder_Privat() {
    const CString folder = Help_GetSpecialFolder_Privat();
    return folder.IsEmpty() ? WindowsFolder() + "\\" : folder;
}

CString Help_GetLokalStammdatenPfad(CString company) {
    // Windows always has a documents folder; a new account here may not have one yet. It is
    // created now, so that the settings file has one place from the first start on and does
    // not move there from the Windows folder when something else creates the folder later.
    const CString personal = GetSpecialFolder(kPersonal | CSIDL_FLAG_CREATE);
    if (personal.IsEmpty())
        return WindowsFolder() + "\\";
    CString folder = personal + company;
    if (!VerzeichnisExistiert(folder))
        CreateDirectoryA(folder, nullptr);
    AnhaengenDirEnde(folder);
    return folder;
}

CString Help_GetLokalStammdatenName(CString fileName, CString company) {
    return Help_GetLokalStammdatenPfad(company) + fileName;
}
