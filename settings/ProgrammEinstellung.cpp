// ProgrammEinstellung.cpp: the two INI files of program settings, the per-user one and the one
// shared by the installation, each reached through a singleton.
#include <krd/platform/base/detail/InitOrder.h>
#include <krd/settings/ProgrammEinstellung.h>

#include <krd/platform/system/PrivateProfile.h>
#include <krd/settings/UserFolders.h>

IMPLEMENT_DYNAMIC(CProgrammEinstellungBase, CObject)
IMPLEMENT_DYNAMIC(CLokaleProgrammEinstellung, CProgrammEinstellungBase)
IMPLEMENT_DYNAMIC(CGlobaleVelmarProgrammEinstellung, CProgrammEinstellungBase)

KRD_EXPORTED_OBJECT std::function<CString()>
    CGlobaleVelmarProgrammEinstellung::m_GetHauptSystemPfadFct;

// The default is returned untouched when no INI file name is known, and GetPrivateProfileIntA also
// gives it for a missing key. With writeBack the value read is written back, so a missing key is
// added to the file with its default.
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
    // The value is cut to what fits in 4096 bytes, and the default is copied when the key is
    // missing.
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

// Nothing is written while no file name is known, so the setting is dropped then.
void CProgrammEinstellungBase::Set(const char* section, const char* key, const CString& value) {
    const CString file = GetIniFileName();
    if (!file.IsEmpty())
        WritePrivateProfileStringA(section, key, value, file);
}

// One call serves both directions. With write the current value is stored and the default is
// ignored; otherwise value receives the stored one.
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
    // The name is computed on the first call and kept for the life of the process.
    static const CString name =
        Help_GetLokalStammdatenName("KR_ProgrammEinstellungen.ini", "Korvalis");
    return name;
}

CGlobaleVelmarProgrammEinstellung& CGlobaleVelmarProgrammEinstellung::GetItem() {
    static CGlobaleVelmarProgrammEinstellung item;
    return item;
}

CString CGlobaleVelmarProgrammEinstellung::GetIniFileName() {
    // Computed only once: if no path function is set at the first call, the name stays empty for
    // good, and every Get returns its default.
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
        // MFC exceptions arrive as pointers that the catcher must delete.
        exception->Delete();
        return CString();
    } catch (...) {
        return CString();
    }
    if (folder.IsEmpty())
        return CString();
    // A backslash is added only when missing, so "d:\sys" and "d:\sys\" give the same file name.
    if (folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + "KR_GlobaleProgrammEinstellungen.ini";
}
