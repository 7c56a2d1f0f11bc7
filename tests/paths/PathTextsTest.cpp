// PathTextsTest.cpp: path texts, existence of entries, the Windows drive, and moving a missing
// file's path to the current drive.
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string DriveC() {
    return std::string(std::getenv("KRD_PREFIX")) + "/drive_c";
}

TEST(PathTexts, FolderEndsAndSeparators) {
    struct Case {
        const char* path;
        const char* normalised;
        const char* withEnd;
        const char* withoutEnd;
    };
    // The columns give the input, then the expected results of NormiereDir, AnhaengenDirEnde and
    // EntfernenDirEnde. NormiereDir turns each "/" into "\"; AnhaengenDirEnde adds a "\" only when
    // the text does not already end with one, so "" becomes "\"; EntfernenDirEnde removes exactly
    // one.
    const Case cases[] = {
        {"", "", "\\", ""},
        {"C:/Daten", "C:\\Daten", "C:\\Daten\\", "C:\\Daten"},
        {"C:\\Daten\\", "C:\\Daten\\", "C:\\Daten\\", "C:\\Daten"},
        {"C:\\Daten\\\\", "C:\\Daten\\\\", "C:\\Daten\\\\", "C:\\Daten\\"}, // only one goes
        {"/", "\\", "\\", ""},
    };
    for (const Case& c : cases) {
        CString normalised = c.path;
        NormiereDir(normalised);
        EXPECT_EQ(normalised, c.normalised) << c.path;
        CString withEnd = c.path;
        AnhaengenDirEnde(withEnd);
        EXPECT_EQ(withEnd, c.withEnd) << c.path;
        CString withoutEnd = c.path;
        EntfernenDirEnde(withoutEnd);
        EXPECT_EQ(withoutEnd, c.withoutEnd) << c.path;
    }
}

TEST(PathTexts, SplittingIntoParts) {
    struct Case {
        const char* path;
        const char* driveAndDir;
        const char* nameExt;
        const char* withoutDrive;
    };
    // GetDriveAndDir keeps everything up to and including the last "\" or the drive's colon, and
    // GetFNameExt keeps what follows it. OhneDrive drops only a leading "X:", so a UNC path stays
    // whole.
    const Case cases[] = {
        {"C:\\Daten\\plan.dat", "C:\\Daten\\", "plan.dat", "\\Daten\\plan.dat"},
        {"plan", "", "plan", "plan"},
        {"D:plan.x.y", "D:", "plan.x.y", "plan.x.y"},
        {"\\\\server\\share\\a.txt", "\\\\server\\share\\", "a.txt", "\\\\server\\share\\a.txt"},
        {"C:\\Ordner\\", "C:\\Ordner\\", "", "\\Ordner\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDriveAndDir(c.path), c.driveAndDir) << c.path;
        EXPECT_EQ(GetFNameExt(c.path), c.nameExt) << c.path;
        EXPECT_EQ(OhneDrive(c.path), c.withoutDrive) << c.path;
    }
}

TEST(PathTexts, EntriesExistAsFilesOrFolders) {
    std::filesystem::create_directories(DriveC() + "/Daten");
    krd::test::WriteFileBytes(DriveC() + "/Daten/plan.dat", "x");
    struct Case {
        const char* path;
        bool exists;
    };
    // Lookups ignore case and allow one trailing backslash; an empty path or an unmapped drive
    // counts as missing.
    const Case cases[] = {
        {"C:\\Daten", true},
        {"C:\\Daten\\", true},
        {"c:\\daten\\PLAN.DAT", true},
        {"C:\\Daten\\plan.dat\\", true}, // one trailing "\" is ignored, also after a file
        {"C:\\Daten\\fehlt", false},
        {"C:\\", true},
        {"D:\\Daten", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerzeichnisExistiert(c.path) != 0, c.exists) << c.path;
}

TEST(PathTexts, WindowsDrive) {
    EXPECT_EQ(GetWindowsDrive(), "C:\\");
}

TEST(PathTexts, MissingFilesMoveToTheCurrentDrive) {
    std::filesystem::create_directories(DriveC() + "/Plan");
    krd::test::WriteFileBytes(DriveC() + "/Plan/a.dat", "a");
    const std::string zFolder = krd::test::MakeTempFolder("z");
    krd::test::WriteFileBytes(zFolder + "/vorhanden.dat", "z");
    // C: becomes the current drive, the drive to which missing paths are moved.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    const std::string existingZ = "Z:" + zFolder + "/vorhanden.dat";
    struct Case {
        std::string path;
        std::string adjusted;
    };
    // A path with a drive letter moves only when it is missing as given and the same path exists
    // on the current drive: "D:\Plan\a.dat" is missing and "C:\Plan\a.dat" was created, so the
    // path becomes the latter.
    const Case cases[] = {
        {"D:\\Plan\\a.dat", "C:\\Plan\\a.dat"},
        {"Z:\\Plan\\a.dat", "C:\\Plan\\a.dat"},
        {"D:\\Plan\\fehlt.dat", "D:\\Plan\\fehlt.dat"}, // no match: unchanged
        {existingZ, existingZ},                         // exists: unchanged
        {"Plan\\fehlt.dat", "Plan\\fehlt.dat"},         // no drive: unchanged
        {"", ""},
    };
    CStringArray paths;
    for (const Case& c : cases) {
        CString path = c.path.c_str();
        AnpassenDateienFuerAnderesLaufwerkBeiBedarf(path);
        EXPECT_EQ(path, c.adjusted.c_str()) << c.path;
        paths.Add(c.path.c_str());
    }
    // The array overload must give each element the same result as the single-path call, in the
    // same order.
    AnpassenDateienFuerAnderesLaufwerkBeiBedarf(paths);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        EXPECT_EQ(paths[i], cases[i].adjusted.c_str());
}

} // namespace
