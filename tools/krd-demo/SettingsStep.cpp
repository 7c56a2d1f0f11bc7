// SettingsStep.cpp: step 2 of the tour: settings below the company key, in the per-user
// program settings and in an INI file of the program's own, each written and read back.
#include "DemoContext.h"
#include "DemoReport.h"

#include <krd/resources/MessageTexts.h>
#include <krd/settings/CompanyRegistry.h>
#include <krd/settings/InifileWrapper.h>
#include <krd/settings/ProgrammEinstellung.h>

namespace {

// "Einfamilienhaus Süd" in the family's code page.
const char* const kProjekt = "Einfamilienhaus S\xFC"
                             "d";
// Kept as unsigned long for the registry calls and cast to int for the program settings and the
// INI file.
const unsigned long kDachneigung = 35;

// Writes two values and reads them back at once; the string is compared as a CString against the
// same code-page text that was written.
bool ShowRegistry(DemoReport& report) {
    SetRegistryEntry("Dachplaner-Demo\\Projekt", kProjekt);
    SetRegistryEntry("Dachplaner-Demo\\Dachneigung", kDachneigung);
    const CString projekt = GetRegistryStringEntry("Dachplaner-Demo\\Projekt");
    const unsigned long neigung = GetRegistryEntry("Dachplaner-Demo\\Dachneigung");
    report.Line("Registrierung HKEY_CURRENT_USER\\software\\Korvalis\\Dachplaner-Demo:");
    report.Line("  Projekt = \"%s\", Dachneigung = %lu°", DemoReport::Utf8(projekt).c_str(),
                neigung);
    if (projekt != kProjekt || neigung != kDachneigung) {
        report.Failure("Die Werte kamen aus der Registrierung nicht zurück, wie sie geschrieben "
                       "wurden.",
                       CString());
        return false;
    }
    return true;
}

bool ShowProgramSettings(DemoReport& report) {
    // All reads and writes go through the one object GetItem hands out.
    CLokaleProgrammEinstellung& settings = CLokaleProgrammEinstellung::GetItem();
    settings.Set("Dachplaner-Demo", "Dachneigung", static_cast<int>(kDachneigung));
    // The 0 is the value returned when the key is absent, so a failed write shows up as 0 and
    // fails the check.
    const int neigung = settings.Get("Dachplaner-Demo", "Dachneigung", 0, false);
    // Reading 0 when the key is absent makes the first run report start 1; this counter is not
    // checked because its value depends on earlier runs.
    const int starts = settings.Get("Dachplaner-Demo", "Starts", 0, false) + 1;
    settings.Set("Dachplaner-Demo", "Starts", starts);
    report.Line("Programmeinstellungen (KR_ProgrammEinstellungen.ini): Dachneigung = %d°, "
                "Start Nr. %d",
                neigung, starts);
    if (neigung != static_cast<int>(kDachneigung)) {
        report.Failure("Die Programmeinstellung kam nicht zurück, wie sie geschrieben wurde.",
                       CString());
        return false;
    }
    return true;
}

bool ShowIniFile(DemoReport& report, const CString& iniFile) {
    CStringArray flaechen;
    flaechen.Add("Dachfl\xE4"
                 "che S\xFC"
                 "d");
    flaechen.Add("Gaube");
    flaechen.Add("Schornstein");
    {
        // The writing wrapper goes out of scope before a second wrapper on the same file reads it
        // back, so the read sees what the first one left in the file.
        CInifileWrapper ini(iniFile);
        ini.WriteString("Projekt", "Name", "", kProjekt);
        ini.WriteInt("Projekt", "Dachneigung", 0, static_cast<int>(kDachneigung));
        ini.WriteStringArray("Flaechen", flaechen);
    }
    CInifileWrapper ini(iniFile);
    CString name;
    int neigung = 0;
    CStringArray gelesen;
    ini.ReadString("Projekt", "Name", "", name);
    ini.ReadInt("Projekt", "Dachneigung", 0, neigung);
    ini.ReadStringArray("Flaechen", gelesen);
    report.Line("INI-Datei %s:", DemoReport::Utf8(iniFile).c_str());
    report.Line("  Name = \"%s\", Dachneigung = %d° (hexadezimal gespeichert), %d Flächen",
                DemoReport::Utf8(name).c_str(), neigung, static_cast<int>(gelesen.GetSize()));
    // The area list is compared by count only, so three names read back in any form pass.
    if (name != kProjekt || neigung != static_cast<int>(kDachneigung) ||
        gelesen.GetSize() != flaechen.GetSize()) {
        // The detail is the library's text for a file that could not be opened for writing, filled
        // in with this INI path.
        report.Failure(
            "Die INI-Datei gab nicht zurück, was geschrieben wurde.",
            GetFehlermeldungText_DateiOeffnenSchreiben().GetFehlermeldungText_Datei(iniFile));
        return false;
    }
    return true;
}

} // namespace

// All three checks run even when an earlier one fails, because each result is stored before they
// are combined.
bool ShowSettings(DemoReport& report, DemoContext& context) {
    const bool registry = ShowRegistry(report);
    const bool programSettings = ShowProgramSettings(report);
    const bool iniFile = ShowIniFile(report, context.outputFolder + "Dachplaner.ini");
    return registry && programSettings && iniFile;
}
