// LanguageStep.cpp: step 4 of the tour: a string and a menu of the program in German, then in
// English from the program's language module, then German again.
#include "DemoContext.h"
#include "DemoIds.h"
#include "DemoReport.h"

#include <krd/platform/afx/CMenu.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/Modules.h>
#include <krd/resources/CResourceHandler.h>
#include <krd/resources/MessageTexts.h>
#include <krd/resources/Sprachen.h>

#include <clocale>

namespace {

/// What the program shows in one language: a string and the title of its first menu.
struct LanguageView {
    CString language;
    CString text;
    CString menu;
};

/// The menu is loaded as the frames load theirs: with the program's language module as the
/// current resource module.
CString FirstMenuTitle() {
    const CTempResourceHandler languageModule(GetModuleHandleA(nullptr));
    CMenu menu;
    if (!menu.LoadMenu(IDR_DEMO))
        return CString();
    CString title;
    menu.GetMenuString(0, title, MF_BYPOSITION);
    return title;
}

LanguageView Show(DemoReport& report, DemoContext& context) {
    LanguageView view{CurrentSprache, context.resources.Load(IDS_DACHFLAECHE), FirstMenuTitle()};
    report.Line("%-8s Text \"%s\", Menü \"%s\", Dezimaltrennzeichen \"%s\"",
                (DemoReport::Utf8(view.language) + ":").c_str(),
                DemoReport::Utf8(view.text).c_str(), DemoReport::Utf8(view.menu).c_str(),
                std::localeconv()->decimal_point);
    return view;
}

} // namespace

bool ShowLanguages(DemoReport& report, DemoContext& context) {
    const LanguageView german = Show(report, context);
    NeueSprache(BasisPfad + "english\\", "english");
    const LanguageView english = Show(report, context);
    NeueSprache(BasisPfad + "German\\", "German");
    const LanguageView back = Show(report, context);

    bool ok = true;
    if (english.text == german.text || english.menu == german.menu) {
        const CString module = BasisPfad + "english\\krd-demo.so";
        report.Failure(
            "Das englische Sprachmodul wurde nicht geladen.",
            GetFileAttributesA(module) == INVALID_FILE_ATTRIBUTES
                ? GetFehlermeldungText_DateiOeffnenLesen().GetFehlermeldungText_Datei(module)
                : CString());
        ok = false;
    }
    if (back.text != german.text || back.menu != german.menu || back.language != "German") {
        report.Failure("Nach dem Zurückschalten ist die Oberfläche nicht wieder deutsch.",
                       m_LetzteFehlermeldungSetNumericLocale);
        ok = false;
    }
    return ok;
}
