// NumericLocale.cpp: the numeric locale of the C run time for a language, from the language's
// "locale.txt" or the built-in table.
#include <krd/resources/Sprachen.h>

#include <krd/platform/base/detail/InitOrder.h>

#include <krd/platform/system/CStdioFile.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/PathTexts.h>

#include <clocale>

namespace {

struct BuiltInLocale {
    const char* language;
    const char* locale;
};

constexpr BuiltInLocale kBuiltInLocales[] = {
    {"", "de_DE"},        {"german", "de_DE"},   {"english", "en_US"},   {"cz", "cs_CZ"},
    {"france", "fr_FR"},  {"italy", "it_IT"},    {"nederland", "nl_NL"}, {"polska", "pl_PL"},
    {"romania", "ro_RO"}, {"serbia", "sr_RS"},   {"sweden", "sv_SE"},    {"croatia", "hr_HR"},
    {"hungary", "hu_HU"}, {"slovakia", "sk_SK"},
};

bool IsBaseLanguage(const CString& language) {
    return language.IsEmpty() || language.CompareNoCase("german") == 0;
}

/// The first line of the language's "locale.txt" next to the program's executable; empty when
/// there is none.
CString LeseLocaleDatei(const CString& language) {
    char program[MAX_PATH * 4] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    CString path = GetDriveAndDir(program);
    path += IsBaseLanguage(language) ? CString("system/") : "system/lang/" + language + "/";
    path += "locale.txt";
    CStdioFile file;
    CString line;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return line;
    try {
        if (!file.ReadString(line))
            line.Empty();
    } catch (CException* error) {
        error->Delete();
        line.Empty();
    }
    // The name goes to setlocale as a C string, so it ends at a NUL byte; a line that starts
    // with one names no locale (and must not pass as "", the locale of the environment).
    return CString(line.GetString());
}

} // namespace

KRD_EXPORTED_OBJECT CString m_LetzteFehlermeldungSetNumericLocale;

CString GetLocaleNameFuerSprache(const CString& language) {
    const CString fromFile = LeseLocaleDatei(language);
    if (!fromFile.IsEmpty())
        return fromFile;
    for (const BuiltInLocale& entry : kBuiltInLocales) {
        if (language.CompareNoCase(entry.language) == 0)
            return entry.locale;
    }
    return CString();
}

void SetNumericLocale(const CString& language) {
    // An empty name would make setlocale take the locale of the environment; a language
    // without locale leaves the numeric locale as it is instead.
    CString name = GetLocaleNameFuerSprache(language);
    const auto trySet = [](const CString& locale) {
        return !locale.IsEmpty() && std::setlocale(LC_NUMERIC, locale) != nullptr;
    };
    bool set = trySet(name);
    if (!set) {
        name.Replace('_', '-');
        set = trySet(name);
    }
    if (set && !name.IsEmpty()) {
        m_LetzteFehlermeldungSetNumericLocale.Empty();
        return;
    }
    const CString shownLanguage = language.IsEmpty() ? CString("Deutsch") : language;
    if (name.IsEmpty())
        m_LetzteFehlermeldungSetNumericLocale.Format(
            "KR kennt Laufzeitgebietsschema f\xFCr %s nicht.", shownLanguage.GetString());
    else
        m_LetzteFehlermeldungSetNumericLocale.Format(
            "Windows kennt Laufzeitgebietsschema %s (%s) nicht.", name.GetString(),
            shownLanguage.GetString());
}
