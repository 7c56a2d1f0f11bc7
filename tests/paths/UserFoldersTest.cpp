// UserFoldersTest.cpp: shell folders, configured folders below the company key and the
// per-user settings folder.
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using krd::test::HomeFolder;
using krd::test::WindowsFormOf;

// Opens the configuration key below the company key for reading and writing, creating it if
// needed; the caller closes it.
HKEY ConfigurationKey() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\Korvalis\\Konfiguration", 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

void SetConfigured(const char* name, const char* folder) {
    HKEY key = ConfigurationKey();
    // The length includes the terminating NUL, which REG_SZ values store with the text.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                   DWORD(std::strlen(folder) + 1));
    RegCloseKey(key);
}

// An empty user-dirs.dirs defines no user folders, so the library falls back to default folders
// such as Documents below the home folder.
void NoXdgFolders() {
    krd::test::WriteFileBytes(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs", "");
}

TEST(UserFolders, ShellFoldersEndWithASeparator) {
    // Shell folders come back in Windows form with one "\" at the end; the test home maps the
    // documents folder to Dokumente and the desktop to Schreibtisch.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL),
              (WindowsFormOf(HomeFolder() + "/Dokumente") + "\\").c_str());
    EXPECT_EQ(Help_GetSpecialFolder_Privat(), GetSpecialFolder(CSIDL_PERSONAL));
    EXPECT_EQ(GetSpecialFolder_Privat(), GetSpecialFolder(CSIDL_PERSONAL));
    EXPECT_EQ(GetSpecialFolder_Desktop(),
              (WindowsFormOf(HomeFolder() + "/Schreibtisch") + "\\").c_str());
    // A folder the environment does not have, and an unknown CSIDL value, both give an empty text.
    EXPECT_EQ(GetSpecialFolder_BurnArea(), "");
    EXPECT_EQ(GetSpecialFolder(0x7777), "");
}

TEST(UserFolders, FallbacksWhenTheSystemHasNoSuchFolder) {
    NoXdgFolders();
    // A file where ~/Documents would go: no documents folder can be had.
    krd::test::WriteFileBytes(HomeFolder() + "/Documents", "kein Ordner");
    // Help_GetSpecialFolder_Privat gives "" when there is no documents folder, while
    // GetSpecialFolder_Privat and the desktop fall back to folders under C:\Windows.
    EXPECT_EQ(Help_GetSpecialFolder_Privat(), "");
    EXPECT_EQ(GetSpecialFolder_Privat(), "C:\\Windows\\");
    EXPECT_EQ(GetSpecialFolder_Desktop(), "C:\\Windows\\Desktop\\");
    EXPECT_EQ(Help_GetLokalStammdatenPfad("Korvalis"), "C:\\Windows\\") << "no company folder then";
    // The settings file's name is the fallback folder followed by the file name.
    EXPECT_EQ(Help_GetLokalStammdatenName("KR_ProgrammEinstellungen.ini", "Korvalis"),
              "C:\\Windows\\KR_ProgrammEinstellungen.ini");
}

TEST(UserFolders, LocalSettingsFolderIsCreated) {
    // Asking for the settings file's name creates the company folder below the documents folder.
    const CString name = Help_GetLokalStammdatenName("KR_ProgrammEinstellungen.ini", "Korvalis");
    EXPECT_EQ(
        name,
        (WindowsFormOf(HomeFolder() + "/Dokumente/Korvalis/KR_ProgrammEinstellungen.ini")).c_str());
    EXPECT_TRUE(std::filesystem::is_directory(HomeFolder() + "/Dokumente/Korvalis"));
    EXPECT_EQ(Help_GetLokalStammdatenPfad("Korvalis"),
              (WindowsFormOf(HomeFolder() + "/Dokumente/Korvalis") + "\\").c_str());
}

TEST(UserFolders, FoldersBelowTheDocumentsFolderCreateItWhenThereIsNoneYet) {
    NoXdgFolders();
    EXPECT_EQ(Help_GetSpecialFolder_Privat(), "") << "not there yet, and a mere look creates none";
    EXPECT_EQ(GetSpecialFolder_Privat(), "C:\\Windows\\");
    const std::string company = WindowsFormOf(HomeFolder() + "/Documents/Korvalis") + "\\";
    // Asking for the company folder creates the documents folder along with it, after which
    // GetSpecialFolder finds it.
    EXPECT_EQ(Help_GetLokalStammdatenPfad("Korvalis"), company.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(HomeFolder() + "/Documents/Korvalis"));
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL),
              (WindowsFormOf(HomeFolder() + "/Documents") + "\\").c_str());
    // With CSIDL_FLAG_CREATE, the same folder comes back once it exists.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE),
              GetSpecialFolder(CSIDL_PERSONAL));
}

TEST(UserFolders, ConfiguredPersonalFolderWins) {
    // A configured value written with "/" comes back with "\" and a trailing separator, and it
    // takes the documents folder's place in every call that returns that folder.
    SetConfigured("EigeneDateien", "D:/Docs");
    EXPECT_EQ(GetAlternativenEigenenDateienOrdner(), "D:\\Docs\\");
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), "D:\\Docs\\");
    EXPECT_EQ(GetSpecialFolder_Privat(), "D:\\Docs\\");
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), "D:\\Docs\\");
    // Read once per process: a later change is not seen.
    SetConfigured("EigeneDateien", "C:\\Anders");
    EXPECT_EQ(GetAlternativenEigenenDateienOrdner(), "D:\\Docs\\");
    // Other folders are not affected.
    EXPECT_EQ(GetSpecialFolder_Desktop(),
              (WindowsFormOf(HomeFolder() + "/Schreibtisch") + "\\").c_str());
}

TEST(UserFolders, MissingValuesAreCreatedEmptyAndOtherTypesReadEmpty) {
    // Reading a configured folder that has no value gives "" and creates the value as an empty
    // REG_SZ.
    EXPECT_EQ(GetAlternativenDatenPfad_Velmar(), "");
    HKEY key = ConfigurationKey();
    // The buffer starts with nonzero bytes, so a zero in the first byte shows the read really
    // wrote the empty text's NUL.
    BYTE data[8] = {9, 9};
    DWORD size = sizeof data;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "Daten_Velmar", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 1u) << "the empty text with its NUL";
    EXPECT_EQ(data[0], 0);
    const DWORD number = 7;
    // A REG_DWORD value under a name the library reads as text gives "" and is not replaced.
    RegSetValueExA(key, "Daten_Ostrand", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegCloseKey(key);
    EXPECT_EQ(GetAlternativenDatenPfad_Ostrand(), "");
    key = ConfigurationKey();
    ASSERT_EQ(RegQueryValueExA(key, "Daten_Ostrand", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD)) << "a value of another type is left alone";
    RegCloseKey(key);
}

TEST(UserFolders, ConfiguredDataFolder) {
    // The configured folder comes back with a trailing "\", while the other name still reads
    // empty.
    SetConfigured("Daten_Velmar", "C:\\Velmar\\Daten");
    EXPECT_EQ(GetAlternativenDatenPfad_Velmar(), "C:\\Velmar\\Daten\\");
    EXPECT_EQ(GetAlternativenDatenPfad_Ostrand(), "");
}

} // namespace
