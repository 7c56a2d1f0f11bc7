// ProgrammEinstellung.cpp: the two INI files of program settings, the per-user one and the one
// shared by the installation, each reached through a singleton.
#include <krd/settings/ProgrammEinstellung.h>

#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/PrivateProfile.h>
#include <krd/platform/system/SpecialFolders.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/CompanyRegistry.h>

namespace {

// The user's personal folder with a trailing "\": the configured alternative
// (Konfiguration\EigeneDateien below the company key, created empty when missing) when it is
// set, else the shell's documents folder; empty when there is none.
CString PersonalFolder() {
    CString folder = GetRegistryStringEntry("Konfiguration\\EigeneDateien", "");
    if (folder.IsEmpty()) {
        PIDLIST_ABSOLUTE item = nullptr;
        char path[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderLocation(nullptr, CSIDL_PERSONAL, nullptr, 0, &item))) {
            if (SHGetPathFromIDListA(item, path))
                folder = path;
            ILFree(item);
        }
    }
    folder.Replace('/', '\\');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder;
}

// The per-user settings file: personal folder + "Korvalis\" (created when missing) + name;
// without a personal folder the Windows folder + "\" + name.
CString LocalSettingsFile(const CString& fileName, const CString& company) {
    const CString personal = PersonalFolder();
    if (personal.IsEmpty()) {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        return CString(windows) + "\\" + fileName;
    }
    const CString folder = personal + company;
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(folder, nullptr);
    return folder + "\\" + fileName;
}

} // namespace

IMPLEMENT_DYNAMIC(CProgrammEinstellungBase, CObject)
IMPLEMENT_DYNAMIC(CLokaleProgrammEinstellung, CProgrammEinstellungBase)
IMPLEMENT_DYNAMIC(CGlobaleVelmarProgrammEinstellung, CProgrammEinstellungBase)

std::function<CString()> CGlobaleVelmarProgrammEinstellung::m_GetHauptSystemPfadFct;

int CProgrammEinstellungBase::Get(const char* section, const char* key, int defaultValue,
                                  bool writeBack) {
    const CString file = GetIniFileName();
    if (file.IsEmpty())
        return defaultValue;
    const int value = static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, file));
    if (writeBack)
        Set(section, key, value);
    return value;
}

CString CProgrammEinstellungBase::Get(const char* section, const char* key,
                                      const CString& defaultValue, bool writeBack) {
    const CString file = GetIniFileName();
    if (file.IsEmpty())
        return defaultValue;
    char buffer[4096];
    GetPrivateProfileStringA(section, key, defaultValue, buffer, sizeof(buffer), file);
    const CString value(buffer);
    if (writeBack)
        Set(section, key, value);
    return value;
}

void CProgrammEinstellungBase::Set(const char* section, const char* key, int value) {
    CString text;
    text.Format("%d", value);
    Set(section, key, text);
}

void CProgrammEinstellungBase::Set(const char* section, const char* key, const CString& value) {
    const CString file = GetIniFileName();
    if (!file.IsEmpty())
        WritePrivateProfileStringA(section, key, value, file);
}

void CProgrammEinstellungBase::ReadWrite(bool write, const char* section, const char* key,
                                         int defaultValue, int& value, bool writeBack) {
    if (write)
        Set(section, key, value);
    else
        value = Get(section, key, defaultValue, writeBack);
}

void CProgrammEinstellungBase::ReadWrite(bool write, const char* section, const char* key,
                                         const CString& defaultValue, CString& value,
                                         bool writeBack) {
    if (write)
        Set(section, key, value);
    else
        value = Get(section, key, defaultValue, writeBack);
}

CLokaleProgrammEinstellung& CLokaleProgrammEinstellung::GetItem() {
    static CLokaleProgrammEinstellung item;
    return item;
}

CString CLokaleProgrammEinstellung::GetIniFileName() {
    static const CString name = LocalSettingsFile("KR_ProgrammEinstellungen.ini", "Korvalis");
    return name;
}

CGlobaleVelmarProgrammEinstellung& CGlobaleVelmarProgrammEinstellung::GetItem() {
    static CGlobaleVelmarProgrammEinstellung item;
    return item;
}

CString CGlobaleVelmarProgrammEinstellung::GetIniFileName() {
    static const CString name = GetIniFileName_H();
    return name;
}

CString CGlobaleVelmarProgrammEinstellung::GetIniFileName_H() {
    if (!m_GetHauptSystemPfadFct)
        return CString();
    CString folder;
    // The folder comes from the program; whatever it throws must not leave the library.
    try {
        folder = m_GetHauptSystemPfadFct();
    } catch (CException* exception) {
        exception->Delete();
        return CString();
    } catch (...) {
        return CString();
    }
    if (folder.IsEmpty())
        return CString();
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + "KR_GlobaleProgrammEinstellungen.ini";
}
