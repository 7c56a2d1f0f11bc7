// DriveMapTest.cpp: Windows-form paths reach the right Linux files through the drive map.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;
using krd::test::ZPath;

// The Linux folder that drive C: maps to, taken from KRD_PREFIX; the tests write there with host
// calls and then expect C: paths to reach the same files.
std::string PrefixDriveC() {
    return std::string(std::getenv("KRD_PREFIX")) + "/drive_c";
}

// The same file name holds different content on Z: and on C:, so each case proves by the bytes it
// reads which drive its path resolved to.
TEST(DriveMap, DrivesAndLinuxPathsNameTheSameFiles) {
    const std::string folder = krd::test::MakeTempFolder("drives");
    WriteFileBytes(folder + "/plan.dat", "Z-Inhalt");
    std::filesystem::create_directories(PrefixDriveC() + "/Daten");
    WriteFileBytes(PrefixDriveC() + "/Daten/plan.dat", "C-Inhalt");

    struct Case {
        std::string path;
        std::string content;
    };
    // Every path form must open the file with the listed content; the "z:" case drops the first
    // two characters of ZPath's result, "Z:", and keeps the rest of the path.
    const Case cases[] = {
        {ZPath(folder) + "\\plan.dat", "Z-Inhalt"},
        {"z:" + ZPath(folder).substr(2) + "/plan.dat", "Z-Inhalt"}, // lower-case drive, "/"
        {folder + "/plan.dat", "Z-Inhalt"},                         // a Linux path
        {ZPath(folder) + "\\sub\\..\\.\\plan.dat", "Z-Inhalt"},     // "." and ".." by text
        {"C:\\Daten\\plan.dat", "C-Inhalt"},
        {"C:\\..\\..\\Daten\\plan.dat", "C-Inhalt"}, // ".." never leaves the drive
        {"\\\\?\\C:\\Daten\\plan.dat", "C-Inhalt"},  // the long form
    };
    for (const Case& c : cases) {
        CFile file;
        ASSERT_TRUE(file.Open(c.path.c_str(), CFile::modeRead)) << c.path;
        // Both contents are 8 bytes, so a single 32-byte Read returns the whole file, and the
        // comparison catches bytes that are missing or extra.
        char buffer[32] = {};
        const UINT read = file.Read(buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, read), c.content) << c.path;
    }
}

TEST(DriveMap, RelativePathsUseTheCurrentFolderAndDrive) {
    const std::string folder = krd::test::MakeTempFolder("relative");
    WriteFileBytes(folder + "/a.txt", "relativ");
    // The current folder becomes the temp folder on drive Z:, so relative names and "Z:a.txt"
    // resolve against it.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    // Dropping "Z:" leaves a path that starts at the root of the current drive.
    const std::string rootedAtDrive = ZPath(folder).substr(2) + "\\a.txt"; // "\tmp\...\a.txt"
    for (const std::string& path :
         {std::string("a.txt"), std::string(".\\a.txt"), std::string("Z:a.txt"), rootedAtDrive})
        EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    // A drive that is not the current one starts at its root.
    WriteFileBytes(PrefixDriveC() + "/wurzel.txt", "c");
    // "C:wurzel.txt" starts at C:'s root because C: is not the current drive; the bare name stays
    // in the current Z: folder, where no such file exists.
    EXPECT_NE(GetFileAttributesA("C:wurzel.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("wurzel.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST(DriveMap, UnmappedDrivesAndNetworkNamesReachNothing) {
    // An unmapped drive with a path, a bare unmapped drive, a network share name and the empty
    // string must all fail in the same way.
    for (const char* path : {"D:\\plan.dat", "Q:", "\\\\server\\share\\plan.dat", ""}) {
        // Cleared first, so the error check below sees only what this call set.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND)) << path;
        // Even OPEN_ALWAYS, which creates missing files, must not produce a handle for these
        // paths.
        EXPECT_EQ(krd::test::Open(path, GENERIC_READ, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE)
            << path;
    }
}

TEST(DriveMap, Windows1252NamesAreUtf8OnDisk) {
    const std::string folder = krd::test::MakeTempFolder("umlaut");
    // "Größe.txt" in Windows-1252.
    const std::string name = ZPath(folder) + "\\Gr\xF6\xDF"
                                             "e.txt";
    HANDLE file = krd::test::Open(name, GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // On disk the name must be stored as UTF-8.
    EXPECT_TRUE(std::filesystem::exists(folder + "/Gr\xC3\xB6\xC3\x9F"
                                                 "e.txt"));

    WIN32_FIND_DATAA data{};
    // The pattern uses upper case plus a wildcard, so the match depends on case-blind comparison
    // of the 8-bit letters.
    HANDLE search = FindFirstFileA((ZPath(folder) + "\\GR\xD6*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE); // Ö matches ö
    // The name comes back in the spelling it was created with, not in the pattern's case.
    EXPECT_STREQ(data.cFileName, "Gr\xF6\xDF"
                                 "e.txt");
    FindClose(search);
}

TEST(DriveMap, NamesWithoutAWindows1252FormShowQuestionMarks) {
    const std::string folder = krd::test::MakeTempFolder("unicode");
    // Written with a host call, so the name never passes through the Windows-1252 translation.
    WriteFileBytes(folder + "/\xE2\x82\xAC-\xE2\x9C\x93.txt", "x"); // "€-✓.txt"
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((ZPath(folder) + "\\*.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "\x80-?.txt"); // € exists in Windows-1252, ✓ does not
    FindClose(search);
    // The 8-bit name does not reach the file, as on Windows.
    EXPECT_EQ(GetFileAttributesA((ZPath(folder) + "\\\x80-?.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST(DriveMap, FullPathsOfOpenedFiles) {
    const std::string folder = krd::test::MakeTempFolder("fullpath");
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    CFile file;
    // Only the temp folder exists and "sub" is never created, yet the open succeeds, because
    // "sub\.." is removed by text before the lookup.
    ASSERT_TRUE(file.Open("sub\\..\\neu.txt", CFile::modeCreate | CFile::modeWrite));
    // The reported path is absolute, in Z: form, with ".." already removed.
    EXPECT_EQ(file.GetFilePath(), CString((ZPath(folder) + "\\neu.txt").c_str()));
    // GetFileName is the last component; GetFileTitle is that component without its extension.
    EXPECT_EQ(file.GetFileName(), "neu.txt");
    EXPECT_EQ(file.GetFileTitle(), "neu");
    file.Close();

    ASSERT_TRUE(file.Open("C:\\neu.txt", CFile::modeCreate | CFile::modeWrite));
    // A C: path is reported exactly as given, while the file itself lands under the prefix's
    // drive_c folder.
    EXPECT_EQ(file.GetFilePath(), "C:\\neu.txt");
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(PrefixDriveC() + "/neu.txt"));
}

} // namespace
