// ProgrammEinstellungTest.cpp: the per-user and the shared settings files: where they live,
// reads with write-back, and settings that are switched off. Every test runs in a process of
// its own, so each one sees the singletons fresh.
#include <krd/krd.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Reads the home folder of the test environment, below which the per-user settings file lies when
// no personal folder is configured.
std::string Home() {
    return std::getenv("HOME");
}
// The default place of the per-user file; the configured-folder test checks that nothing is
// created here once the registry names another folder.
std::string PerUserFile() {
    return Home() + "/Dokumente/Korvalis/KR_ProgrammEinstellungen.ini";
}

// Turns a Linux path into the drive-Z form with backslashes, the form the settings classes and the
// registry entry take, so /tmp/a becomes Z:\tmp\a.
std::string WindowsName(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

// On a fresh singleton, the first Get with write-back creates the file, the section and the key,
// and stores the default as the value.
TEST(LokaleProgrammEinstellung, FirstReadWithWriteBackCreatesFileSectionAndKey) {
    CLokaleProgrammEinstellung& settings = CLokaleProgrammEinstellung::GetItem();
    // GetItem gives one instance per process, so both calls return the same address.
    EXPECT_EQ(&settings, &CLokaleProgrammEinstellung::GetItem());
    EXPECT_EQ(settings.Get("Allg", "PruefeDateinamenBeimOeffnen", 1, true), 1);
    EXPECT_EQ(krd::test::ReadFileBytes(PerUserFile()),
              "[Allg]\r\nPruefeDateinamenBeimOeffnen=1\r\n");

    // Without write-back nothing is added; a stored value wins over the default.
    EXPECT_EQ(settings.Get("MAPI", "Modeless", 0, false), 0);
    // Write-back of a text default appends a new section behind the existing one, so the file
    // lists sections in the order their keys are first touched.
    EXPECT_EQ(settings.Get("TasksPane", "FN", CString("MS Shell Dlg"), true),
              CString("MS Shell Dlg"));
    // Set overwrites, so the following Get returns 12 rather than its default 10, and the file
    // shows FH=12 and not a written-back default.
    settings.Set("TasksPane", "FH", 12);
    EXPECT_EQ(settings.Get("TasksPane", "FH", 10, true), 12);
    EXPECT_EQ(krd::test::ReadFileBytes(PerUserFile()),
              "[Allg]\r\nPruefeDateinamenBeimOeffnen=1\r\n"
              "[TasksPane]\r\nFN=MS Shell Dlg\r\nFH=12\r\n");

    // One routine loads and stores a set of settings.
    int height = 0;
    CString font;
    // With false as the first argument, ReadWrite reads into the variable: the stored 12 and MS
    // Shell Dlg replace the defaults 10 and x.
    settings.ReadWrite(false, "TasksPane", "FH", 10, height, false);
    settings.ReadWrite(false, "TasksPane", "FN", CString("x"), font, false);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(font, CString("MS Shell Dlg"));
    // A negative value checks that the integer round trip keeps its sign.
    height = -3;
    font = "Arial";
    // With true, ReadWrite stores the variable, and the Gets without write-back below read the new
    // values back.
    settings.ReadWrite(true, "TasksPane", "FH", 10, height, false);
    settings.ReadWrite(true, "TasksPane", "FN", CString("x"), font, false);
    EXPECT_EQ(settings.Get("TasksPane", "FH", 10, false), -3);
    EXPECT_EQ(settings.Get("TasksPane", "FN", CString("x"), false), CString("Arial"));
}

TEST(LokaleProgrammEinstellung, LongTextsAreCutTo4095Characters) {
    CLokaleProgrammEinstellung& settings = CLokaleProgrammEinstellung::GetItem();
    // 5000 characters go in, but only 4095 come back out through this class.
    settings.Set("Lang", "Text", CString(std::string(5000, 'a')));
    EXPECT_EQ(settings.Get("Lang", "Text", CString(), false).GetLength(), 4095);
}

TEST(LokaleProgrammEinstellung, ConfiguredPersonalFolderHoldsTheFile) {
    const std::string folder = krd::test::MakeTempFolder("Docs");
    // The registry entry names another personal folder; the file goes to its Korvalis subfolder,
    // and none is made under the home folder.
    SetRegistryEntry("Konfiguration\\EigeneDateien", WindowsName(folder).c_str());
    CLokaleProgrammEinstellung::GetItem().Set("Allg", "k", 1);
    EXPECT_EQ(krd::test::ReadFileBytes(folder + "/Korvalis/KR_ProgrammEinstellungen.ini"),
              "[Allg]\r\nk=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(PerUserFile()));
}

TEST(GlobaleVelmarProgrammEinstellung, UnsetFolderSwitchesTheSettingsOffForGood) {
    CGlobaleVelmarProgrammEinstellung& settings = CGlobaleVelmarProgrammEinstellung::GetItem();
    // No folder function has been set yet, so even with write-back the default 7 comes back.
    EXPECT_EQ(settings.Get("Allg", "x", 7, true), 7);
    const std::string folder = krd::test::MakeTempFolder("System");
    // The function is assigned only after the first GetItem. Set and Get still act as switched
    // off, so the singleton decided this at its first use.
    CGlobaleVelmarProgrammEinstellung::m_GetHauptSystemPfadFct = [folder] {
        return CString(WindowsName(folder).c_str());
    };
    settings.Set("Allg", "x", 1);
    EXPECT_EQ(settings.Get("Allg", "x", 7, true), 7);
    EXPECT_EQ(settings.Get("Allg", "t", CString("d"), true), CString("d"));
    // The folder stays empty, so neither Set nor write-back created a file.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(GlobaleVelmarProgrammEinstellung, FileLivesInTheNamedSystemFolder) {
    const std::string folder = krd::test::MakeTempFolder("System");
    struct Case {
        std::string returned;
    };
    // With or without a trailing "\" the file name is joined with exactly one.
    CGlobaleVelmarProgrammEinstellung::m_GetHauptSystemPfadFct = [folder] {
        // The returned path ends in a backslash, yet the file still lands directly in the folder.
        return CString((WindowsName(folder) + "\\").c_str());
    };
    // In this process the function is set before the first GetItem, so the singleton uses the
    // folder.
    CGlobaleVelmarProgrammEinstellung::GetItem().Set("Allg", "Pfad", CString("C:\\Daten"));
    EXPECT_EQ(krd::test::ReadFileBytes(folder + "/KR_GlobaleProgrammEinstellungen.ini"),
              "[Allg]\r\nPfad=C:\\Daten\r\n");
    // Section and key written in another case still find the value, so lookups ignore case.
    EXPECT_EQ(CGlobaleVelmarProgrammEinstellung::GetItem().Get("allg", "PFAD", CString(), false),
              CString("C:\\Daten"));
}

TEST(GlobaleVelmarProgrammEinstellung, FolderFunctionThatThrowsSwitchesTheSettingsOff) {
    // The exception does not escape GetItem or Get; the settings act as switched off and return
    // the default 3.
    CGlobaleVelmarProgrammEinstellung::m_GetHauptSystemPfadFct = []() -> CString {
        throw std::runtime_error("kein Systempfad");
    };
    EXPECT_EQ(CGlobaleVelmarProgrammEinstellung::GetItem().Get("Allg", "x", 3, true), 3);
}

} // namespace
