// ProgrammEinstellung.h: the two INI files of program settings, the per-user one and the one
// shared by the installation, each reached through a singleton.
#pragma once

#include <krd/platform/base.h>

#include <functional>

/// Reads and writes settings of one INI file. An empty file name (see GetIniFileName) switches
/// the object off: reads give their defaults and writes do nothing.
class KRD_API CProgrammEinstellungBase : public CObject {
    DECLARE_DYNAMIC(CProgrammEinstellungBase)
public:
    /// The key as a decimal number, or the default when it is missing. With writeBack the
    /// value read (or the default) is written back, so the first read stores it.
    int Get(const char* section, const char* key, int defaultValue, bool writeBack);
    /// The text of the key (at most 4095 characters), or the default; writeBack as above.
    CString Get(const char* section, const char* key, const CString& defaultValue, bool writeBack);
    /// Writes the number ("%d").
    void Set(const char* section, const char* key, int value);
    /// Writes the text, creating file, section and key as needed.
    void Set(const char* section, const char* key, const CString& value);
    /// write: Set of the value; else value = Get with the default and writeBack. One routine
    /// with a direction flag serves both loading and storing a set of settings.
    void ReadWrite(bool write, const char* section, const char* key, int defaultValue, int& value,
                   bool writeBack);
    void ReadWrite(bool write, const char* section, const char* key, const CString& defaultValue,
                   CString& value, bool writeBack);

protected:
    CProgrammEinstellungBase() = default;
    /// The full path of the INI file.
    virtual CString GetIniFileName() = 0;
};

/// The per-user settings: "KR_ProgrammEinstellungen.ini" in the folder "Korvalis" of the
/// user's personal documents folder (or its configured alternative); the Windows folder when
/// there is no personal folder.
class KRD_API CLokaleProgrammEinstellung : public CProgrammEinstellungBase {
    DECLARE_DYNAMIC(CLokaleProgrammEinstellung)
public:
    /// The one object, made on the first call (safe when threads call first at once).
    static CLokaleProgrammEinstellung& GetItem();

protected:
    /// Computed once per process on the first call; the folder "Korvalis" is created.
    CString GetIniFileName() override;

private:
    CLokaleProgrammEinstellung() = default;
};

/// The settings shared by the installation: "KR_GlobaleProgrammEinstellungen.ini" in the main
/// system folder that the program names through m_GetHauptSystemPfadFct.
class KRD_API CGlobaleVelmarProgrammEinstellung : public CProgrammEinstellungBase {
    DECLARE_DYNAMIC(CGlobaleVelmarProgrammEinstellung)
public:
    /// The main system folder of the installation; the program assigns it at start, before
    /// the first access. When it is empty at the first access, the shared settings stay off
    /// for the rest of the process.
    static std::function<CString()> m_GetHauptSystemPfadFct;

    static CGlobaleVelmarProgrammEinstellung& GetItem();

protected:
    /// GetIniFileName_H, computed once per process on the first call.
    CString GetIniFileName() override;
    /// The folder of m_GetHauptSystemPfadFct with a trailing "\" + the file name; empty when
    /// the function is not set (or fails).
    CString GetIniFileName_H();

private:
    CGlobaleVelmarProgrammEinstellung() = default;
};
