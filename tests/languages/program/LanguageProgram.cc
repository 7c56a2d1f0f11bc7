// LanguageProgram.cc: a program of the family with its own resources and resource manager. Its
// arguments are commands, run in order:
//   print             prints the language state and texts as "name=value" lines, then "--"
//   switch:<language> switches the language (NeueSprache)
//   locale:<language> sets the numeric locale of the language and prints the result
#include "LanguageProgramIds.h"

#include <krd/krd.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

CResourceManager gProgramManager("LanguageProgram");

void Print(const char* name, const CString& value) {
    std::printf("%s=%s\n", name, value.GetString());
}

/// A menu text of a module's menu, loaded as the frames load their menus: with the module's
/// language module as the current resource module.
CString MenuText(HINSTANCE module, const char* menuName, UINT position, UINT item) {
    const CTempResourceHandler languageModule(module);
    CMenu menu;
    if (!menu.LoadMenu(menuName))
        return "(kein Menü)";
    CString text;
    menu.GetMenuString(position, text, MF_BYPOSITION);
    if (item != 0xFFFFFFFF) {
        CMenu* sub = menu.GetSubMenu(static_cast<int>(position));
        if (sub != nullptr)
            sub->GetMenuString(item, text, MF_BYPOSITION);
    }
    return text;
}

void PrintState() {
    Print("Sprache", CurrentSprache);
    Print("Flagge", CurrentFlagge);
    Print("Dezimal", std::localeconv()->decimal_point);
    Print("Titel", gProgramManager.Load(IDS_TITEL));
    Print("NurDeutsch", gProgramManager.Load(IDS_NUR_DEUTSCH));
    Print("LeerUebersetzt", gProgramManager.Load(IDS_LEER_UEBERSETZT));
    Print("Nirgends", gProgramManager.Load(IDS_NIRGENDS));
    const HINSTANCE program = GetModuleHandleA(nullptr);
    Print("Menue", MenuText(program, "IDR_PROGRAMM", 0, 0xFFFFFFFF));
    Print("MenueEintrag", MenuText(program, "IDR_PROGRAMM", 0, 0));
    Print("Darstellung", MenuText(hInstanceKRDDLL, "IDR_APP_LOOK_SUBMENU", 0, 0xFFFFFFFF));
    Print("Abbrechen", GetDialogCancelButtonText());
    Print("Wertebereich", GetFehlermeldungPassendenWertEingeben_ZwischenMinUndMax("1", "10"));
    Print("Warte", GetDialogTitleTesteLeseSchreibrechte());
    CString fileMessage =
        GetFehlermeldungText_DateiOeffnenLesen().GetFehlermeldungText_Datei("plan.dat");
    fileMessage.Replace("\n", "\\n"); // one line per value
    Print("DateiLesen", fileMessage);
    std::printf("--\n");
}

void SetLocale(const CString& language) {
    SetNumericLocale(language);
    Print("Locale", std::setlocale(LC_NUMERIC, nullptr));
    Print("Meldung", m_LetzteFehlermeldungSetNumericLocale);
    std::printf("--\n");
}

} // namespace

int main(int argc, char** argv) {
    // The program's entry notification for its own module, as a program of the family makes it.
    gProgramManager.DllMain(GetModuleHandleA(nullptr), DLL_PROCESS_ATTACH, nullptr);
    for (int i = 1; i < argc; ++i) {
        const std::string command = argv[i];
        if (command == "print")
            PrintState();
        else if (command.rfind("switch:", 0) == 0)
            NeueSprache(BasisPfad + command.substr(7).c_str() + "\\", command.substr(7).c_str());
        else if (command.rfind("locale:", 0) == 0)
            SetLocale(command.substr(7).c_str());
        else
            return 2;
    }
    gProgramManager.DllMain(GetModuleHandleA(nullptr), DLL_PROCESS_DETACH, nullptr);
    return 0;
}
