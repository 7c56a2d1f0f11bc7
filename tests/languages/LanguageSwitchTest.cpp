// LanguageSwitchTest.cpp: a program with real language modules in System\Lang\english\ of its
// program folder switches the language at run time; the list is stored in Current.ini.
#include "support/TestEnvironment.h"

#include <krd/platform/base.h>
#include <krd/platform/system/PrivateProfile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, std::string>;

/// The Z: form of a Linux path, as the library gives paths.
std::string WindowsPath(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

/// A program folder of its own: a copy of the program next to a link to the library (so this
/// folder is the library's folder too), the program's German string module, and the English
/// language and string modules of the program and of the library.
class LanguageSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = krd::test::MakeTempFolder("programm");
        const fs::path built = KRD_LANGUAGE_PROGRAM_DIR;
        fs::copy_file(built / "krd_language_program", Path("krd_language_program"));
        fs::create_symlink(KRD_LIBRARY_FILE, Path("libkrd.so.1"));
        fs::copy(built / "krd_language_programRes.so", Path("krd_language_programRes.so"));
        fs::create_directories(Path("System/Lang/english"));
        for (const char* module :
             {"krd_language_program.so", "krd_language_programRes.so", "libkrd.so"})
            fs::copy(built / "System/Lang/english" / module,
                     fs::path(Path("System/Lang/english")) / module);
    }

    std::string Path(const std::string& relative) const { return m_folder + "/" + relative; }
    std::string CurrentIni() const { return Path("System/Lang/Current.ini"); }

    /// Runs the program with the commands; one state per "print" or "locale:" command.
    std::vector<State> Run(const std::string& commands) {
        const std::string output = Path("ausgabe.txt");
        const std::string command =
            Path("krd_language_program") + " " + commands + " > " + output + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << krd::test::ReadFileBytes(output);
        std::vector<State> states(1);
        std::istringstream lines(krd::test::ReadFileBytes(output));
        for (std::string line; std::getline(lines, line);) {
            if (line == "--") {
                states.emplace_back();
                continue;
            }
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                states.back()[line.substr(0, equals)] = line.substr(equals + 1);
        }
        states.pop_back();
        return states;
    }

    /// The keys of section "S" of Current.ini with their values.
    std::map<std::string, std::string> StoredList() const {
        std::map<std::string, std::string> list;
        char keys[1024] = {};
        GetPrivateProfileStringA("S", nullptr, "", keys, sizeof keys, CurrentIni().c_str());
        for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
            char value[256];
            GetPrivateProfileStringA("S", key, "", value, sizeof value, CurrentIni().c_str());
            list[key] = value;
        }
        return list;
    }

    std::string m_folder;
};

const State kGerman = {
    {"Sprache", "German"},
    {"Dezimal", ","},
    {"Titel", "Dachplanung"},
    {"NurDeutsch", "Nur auf Deutsch"},
    {"LeerUebersetzt", "Leer \xFC"
                       "bersetzt"},
    {"Nirgends", "??ID:100??"},
    {"Menue", "&Datei"},
    {"MenueEintrag", "\xD6&ffnen..."},
    {"Darstellung", "&Darstellung"},
    {"Abbrechen", "Abbrechen"},
    {"Wertebereich", "Bitte geben Sie einen Wert zwischen 1 und 10 ein."},
    {"Warte", "Warte auf Lese-/Schreibrechte"},
    {"DateiLesen", "Die Datei\\nplan.dat\\nkann nicht zum Lesen ge\xF6"
                   "ffnet werden."},
};

const State kEnglish = {
    {"Sprache", "english"},
    {"Dezimal", "."},
    {"Titel", "Roof planning"},
    {"NurDeutsch", "Nur auf Deutsch"}, // no translation: the German string module
    {"LeerUebersetzt", "Leer \xFC"
                       "bersetzt"}, // translated as empty: the German string module
    {"Nirgends", "??ID:100??"},
    {"Menue", "&File"},
    {"MenueEintrag", "&Open..."},
    {"Darstellung", "&Appearance"},
    {"Abbrechen", "Cancel"},
    {"Wertebereich", "Enter a value not above 10 and not below 1."},
    // The library's strings come from its language module alone: an id missing in a string
    // block the module has is the empty text, an id of a block it lacks is marked.
    {"Warte", ""},
    {"DateiLesen", "??ID:2011??"},
};

/// The entries of the state that the expectation names.
State Part(const State& state, const State& expected) {
    State part;
    for (const auto& [name, value] : expected) {
        const auto found = state.find(name);
        part[name] = found == state.end() ? "(fehlt)" : found->second;
    }
    return part;
}

TEST_F(LanguageSwitch, StartsInGermanAndSwitchesToEnglishAtRunTime) {
    const auto states = Run("print switch:english print");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(Part(states[0], kGerman), kGerman);
    EXPECT_EQ(states[0].at("Flagge"), WindowsPath(m_folder + "/flagge.bmp"));
    EXPECT_EQ(Part(states[1], kEnglish), kEnglish);
    EXPECT_EQ(states[1].at("Flagge"), WindowsPath(m_folder + "/System/Lang/english/flagge.bmp"));
    EXPECT_EQ(StoredList(), (std::map<std::string, std::string>{{"#", "1"}, {"0", "english"}}));
}

TEST_F(LanguageSwitch, StoredLanguageAppliesAtTheNextStart) {
    Run("switch:english");
    const auto states = Run("print");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(Part(states[0], kEnglish), kEnglish);
}

TEST_F(LanguageSwitch, BackToGermanStoresAnEmptyList) {
    const auto states = Run("switch:english switch:German print");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(Part(states[0], kGerman), kGerman);
    // The count is removed; the element of the earlier, longer list stays unread, as the list
    // rules of the INI files leave it.
    EXPECT_EQ(StoredList(), (std::map<std::string, std::string>{{"0", "english"}}));
    EXPECT_EQ(Run("print").at(0).at("Sprache"), "German");
}

TEST_F(LanguageSwitch, GermanFromTheStartStoresNoKeys) {
    Run("switch:German");
    EXPECT_TRUE(StoredList().empty());
}

TEST_F(LanguageSwitch, LanguagesWithoutFolderAreStoredAndUseTheBaseResources) {
    struct Case {
        const char* language;
        const char* decimal;
    } cases[] = {{"german", ","}, {"italy", ","}, {"nirgendwo", ","}};
    for (const Case& c : cases) {
        const auto states = Run(std::string("switch:") + c.language + " print");
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].at("Sprache"), c.language)
            << "compared with case: german is a language";
        EXPECT_EQ(states[0].at("Titel"), "Dachplanung") << c.language;
        EXPECT_EQ(states[0].at("Dezimal"), c.decimal) << c.language;
        EXPECT_EQ(StoredList(),
                  (std::map<std::string, std::string>{{"#", "1"}, {"0", c.language}}));
    }
}

TEST_F(LanguageSwitch, LongerStoredListIsReadWholeAndTheFirstLanguageWithFilesIsUsed) {
    // Written by another tool: the first entry is the current language, the modules come from
    // the first language that has them.
    WritePrivateProfileStringA("S", "#", "2", CurrentIni().c_str());
    WritePrivateProfileStringA("S", "0", "france", CurrentIni().c_str());
    WritePrivateProfileStringA("S", "1", "english", CurrentIni().c_str());
    const auto states = Run("print");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].at("Sprache"), "france");
    EXPECT_EQ(states[0].at("Titel"), "Roof planning");
    EXPECT_EQ(states[0].at("Menue"), "&File");
}

TEST_F(LanguageSwitch, NumericLocaleOfTheLanguage) {
    fs::create_directories(Path("system/lang/testland"));
    krd::test::WriteFileBytes(Path("system/lang/testland/locale.txt"), "sv_SE\r\nzweite Zeile\r\n");
    fs::create_directories(Path("system/lang/kaputt"));
    krd::test::WriteFileBytes(Path("system/lang/kaputt/locale.txt"), "xx_YY\n");
    // A file in UTF-16 (big-endian, without byte-order mark) starts with a NUL byte.
    fs::create_directories(Path("system/lang/utf16"));
    krd::test::WriteFileBytes(Path("system/lang/utf16/locale.txt"),
                              std::string("\0e\0n\0_\0U\0S", 10));
    struct Case {
        const char* language;
        const char* locale;
        const char* message;
    } cases[] = {
        {"english", "en_US", ""},
        {"German", "de_DE", ""},
        {"", "de_DE", ""},
        {"ENGLISH", "en_US", ""},
        {"testland", "sv_SE", ""},
        {"klingonisch", "sv_SE", "KR kennt Laufzeitgebietsschema f\xFCr klingonisch nicht."},
        {"utf16", "sv_SE", "KR kennt Laufzeitgebietsschema f\xFCr utf16 nicht."},
        {"kaputt", "sv_SE", "Windows kennt Laufzeitgebietsschema xx-YY (kaputt) nicht."},
    };
    std::string commands;
    for (const Case& c : cases)
        commands += std::string(" locale:") + c.language;
    const auto states = Run(commands);
    ASSERT_EQ(states.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(states[i].at("Locale"), cases[i].locale) << cases[i].language;
        EXPECT_EQ(states[i].at("Meldung"), cases[i].message) << cases[i].language;
    }
}

TEST_F(LanguageSwitch, LocaleFileOfTheBaseLanguage) {
    fs::create_directories(Path("System"));
    krd::test::WriteFileBytes(Path("System/locale.txt"), "en_US\n");
    const auto states = Run("print");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].at("Dezimal"), ".");
    EXPECT_EQ(states[0].at("Sprache"), "German");
}

} // namespace
