// StartStep.cpp: step 1 of the tour: what the library's start left for the program.
#include "DemoContext.h"
#include "DemoIds.h"
#include "DemoReport.h"

#include <krd/core/LibraryStartup.h>
#include <krd/core/RegisteredMessages.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/resources/Sprachen.h>

#include <clocale>

bool ShowStart(DemoReport& report, DemoContext& context) {
    // The zero-filled buffer stays a valid empty string if the call writes nothing.
    char moduleFile[MAX_PATH] = {};
    // A return of 0 means failure; GetLastError is read right away, before another call can
    // overwrite it.
    if (GetModuleFileNameA(hInstanceKRDDLL, moduleFile, MAX_PATH) == 0) {
        CString why;
        why.Format("GetModuleFileNameA meldet Fehler %lu.",
                   static_cast<unsigned long>(GetLastError()));
        report.Failure("Die Bibliothek kennt ihre eigene Datei nicht.", why);
        return false;
    }
    report.Line("Bibliothek: %s (erstellt %s)", DemoReport::Utf8(moduleFile).c_str(),
                DemoReport::Utf8(GetCompileDatumKRD()).c_str());
    report.Line("Programmordner: %s", DemoReport::Utf8(CurrentPfad).c_str());
    report.Line("Programm: %s", DemoReport::Utf8(context.resources.Load(IDS_PROGRAMMNAME)).c_str());
    report.Line("Sprache: %s", DemoReport::Utf8(CurrentSprache).c_str());
    report.Line("Registrierte Nachricht \"KR ProgrammAenderung\": 0x%04X",
                WM_GLOBAL_PROGRAMMUEBERWACHUNG);
    // The pointer from localeconv is used at once, as later locale calls may change what it points
    // to; setlocale with nullptr only queries the current numeric locale.
    const char* separator = std::localeconv()->decimal_point;
    report.Line("Zahlenformat: %s, Dezimaltrennzeichen \"%s\"", std::setlocale(LC_NUMERIC, nullptr),
                separator);

    bool ok = true;
    // Registered window messages lie at 0xC000 and above, so a lower value means the registration
    // at load did not take place.
    if (WM_GLOBAL_PROGRAMMUEBERWACHUNG < 0xC000) {
        report.Failure("Die Nachricht wurde beim Laden nicht registriert.", CString());
        ok = false;
    }
    // The German locale must use a decimal comma; the detail is the library's last error text from
    // setting the numeric locale.
    if (CString(separator) != ",") {
        report.Failure("Das Zahlenformat der deutschen Sprache ist nicht gesetzt.",
                       m_LetzteFehlermeldungSetNumericLocale);
        ok = false;
    }
    return ok;
}
