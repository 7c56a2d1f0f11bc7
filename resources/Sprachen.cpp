// Sprachen.cpp: the user-interface language: the program and language folders, the language list
// stored in "Current.ini" and the switch at run time.
#include <krd/platform/base/detail/InitOrder.h>
#include <krd/resources/Sprachen.h>

#include <krd/platform/system/SystemInfo.h>
#include <krd/resources/CResourceManager.h>
#include <krd/settings/InifileWrapper.h>
#include <krd/settings/PathTexts.h>

namespace {

// The language list lives in this file under BasisPfad, in section "S".
constexpr const char* kListFile = "Current.ini";
constexpr const char* kListSection = "S";

} // namespace

KRD_EXPORTED_OBJECT CString CurrentPfad;
KRD_EXPORTED_OBJECT CString CurrentLangPfad;
KRD_EXPORTED_OBJECT CString BasisPfad;
KRD_EXPORTED_OBJECT CStringArray Sprachen;
KRD_EXPORTED_OBJECT CString CurrentSprache;
KRD_EXPORTED_OBJECT CString CurrentFlagge;

// Paths are derived from the module's folder: CurrentPfad is that folder, and BasisPfad is its
// "System\Lang\" subfolder. InitSprachen must run before LadeShadowResourcen, which reads both
// paths and the list.
void InitSprachen(HINSTANCE module) {
    char path[MAX_PATH * 4] = "";
    GetModuleFileNameA(module, path, sizeof path);
    CurrentPfad = GetDriveAndDir(path);
    CurrentLangPfad = CurrentPfad + "System\\Lang\\";
    BasisPfad = CurrentLangPfad;
    LeseSprachen();
}

void LeseSprachen() {
    // The array is emptied first so no entries of an earlier read remain.
    Sprachen.RemoveAll();
    CInifileWrapper(BasisPfad + kListFile).ReadStringArray(kListSection, Sprachen);
}

void SchreibeSprachen() {
    CInifileWrapper(BasisPfad + kListFile).WriteStringArray(kListSection, Sprachen);
}

void NeueSprache(CString flagFolder, CString language) {
    // flagFolder must end with a separator, since the file name is appended directly.
    CurrentFlagge = flagFolder + "flagge.bmp";
    CurrentSprache = language;
    SetNumericLocale(CurrentSprache);
    CArray<CResourceManager*, CResourceManager*> managers;
    CResourceManager::GetCurrentLoadedResourceManager(managers);
    // For each manager, the list is set to just the new language, or left empty for "German". The
    // shadow resources are then reloaded and the list is written. With no managers, the list stays
    // unchanged and unwritten.
    for (INT_PTR i = 0; i < managers.GetSize(); ++i) {
        Sprachen.RemoveAll();
        if (language != "German")
            Sprachen.Add(language);
        managers[i]->DoneShadowResources();
        managers[i]->LadeShadowResourcen();
        SchreibeSprachen();
    }
}
