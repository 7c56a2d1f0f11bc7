// CurrentFolderTest.cpp: the current folder, full paths and splitting paths.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using krd::test::ZPath;

TEST(CurrentFolder, SetAndGetSpeakWindowsPaths) {
    const std::string folder = krd::test::MakeTempFolder("Aktuell");
    // The folder is set through its parent and the upper-case name "AKTUELL", yet the expected
    // result is ZPath of the folder as MakeTempFolder made it.
    ASSERT_TRUE(
        SetCurrentDirectoryA((ZPath(folder.substr(0, folder.rfind('/'))) + "\\AKTUELL").c_str()));
    const std::string expected = ZPath(folder);
    char buffer[MAX_PATH];
    // On success the return is the length without the NUL.
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), expected.size());
    EXPECT_EQ(buffer, expected);
    // A buffer exactly as long as the path leaves no room for the NUL, so the call returns the
    // size it needs, one more than the length.
    EXPECT_EQ(GetCurrentDirectoryA(DWORD(expected.size()), buffer), expected.size() + 1)
        << "too small: the size needed";
    // The host process's own current folder follows the change.
    EXPECT_EQ(std::filesystem::current_path().string(), folder);

    // With a null buffer and size 0 _getcwd allocates the result, which the caller releases with
    // std::free.
    char* allocated = _getcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(allocated, expected);
    std::free(allocated);
    char small[4];
    EXPECT_EQ(_getcwd(small, sizeof small), nullptr);

    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 3u);
    EXPECT_STREQ(buffer, "C:\\");
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\fehlt"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA("D:\\"));
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
    // After the failed calls the folder is still C:\.
    EXPECT_STREQ(_getcwd(buffer, MAX_PATH), "C:\\") << "failures leave the folder";
}

TEST(CurrentFolder, FullPathsAreWorkedOutByText) {
    // KRD_PREFIX must be set; the folders made under its drive_c are what C:\Daten\Projekt names
    // once SetCurrentDirectoryA succeeds.
    std::filesystem::create_directories(std::string(std::getenv("KRD_PREFIX")) +
                                        "/drive_c/Daten/Projekt");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Daten\\Projekt"));
    struct Case {
        const char* relative;
        const char* full;
    };
    // Only the current folder is created, so the other paths need not exist. Slashes become
    // backslashes, the drive letter is upper-cased, repeated separators collapse, ".." removes the
    // part before it and a trailing separator stays.
    const Case cases[] = {
        {"plan.dat", "C:\\Daten\\Projekt\\plan.dat"},
        {"..\\plan.dat", "C:\\Daten\\plan.dat"},
        {".\\a/b\\..\\c.txt", "C:\\Daten\\Projekt\\a\\c.txt"},
        {"\\wurzel.txt", "C:\\wurzel.txt"},
        {"C:rel.txt", "C:\\Daten\\Projekt\\rel.txt"},
        {"D:rel.txt", "D:\\rel.txt"}, // another drive starts at its root
        {"D:\\Plan\\..\\..\\a.dat", "D:\\a.dat"},
        {"c:/x//y/", "C:\\x\\y\\"},
        {"/etc/hosts", "Z:\\etc\\hosts"},
        {"", "C:\\Daten\\Projekt"},
        // Dots and blanks that end the last component go, as Windows drops them.
        {"plan.dat.", "C:\\Daten\\Projekt\\plan.dat"},
        {"plan.dat . .", "C:\\Daten\\Projekt\\plan.dat"},
        {"C:\\x\\plan ", "C:\\x\\plan"},
        {" plan", "C:\\Daten\\Projekt\\ plan"}, // leading blanks stay
        {"C:\\x\\a. \\", "C:\\x\\a. \\"},       // not before a separator
        {"C:\\x. \\plan", "C:\\x. \\plan"},     // nor in a folder's name
        {"C:\\x\\...", "C:\\x\\"},              // all dots: the folder
        {"C:\\...", "C:\\"},                    // never the root's separator
        {"\\\\server\\share\\a.", "\\\\server\\share\\a"},
        {"/tmp/linux.", "Z:\\tmp\\linux."}, // a Linux name keeps its dots
    };
    for (const Case& c : cases) {
        char buffer[_MAX_PATH];
        ASSERT_NE(_fullpath(buffer, c.relative, sizeof buffer), nullptr) << c.relative;
        EXPECT_STREQ(buffer, c.full) << c.relative;
    }
    char tiny[8];
    // Eight chars cannot hold "C:\Daten\Projekt\plan.dat", so _fullpath returns null.
    EXPECT_EQ(_fullpath(tiny, "plan.dat", sizeof tiny), nullptr);
    char* allocated = _fullpath(nullptr, "x", 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, "C:\\Daten\\Projekt\\x");
    std::free(allocated);
    const std::string tooLong(300, 'a');
    // The current folder and separator take 17 chars, plus 300 gives 317, more than _MAX_PATH
    // (260), so even the allocating form returns null.
    EXPECT_EQ(_fullpath(nullptr, tooLong.c_str(), 0), nullptr);
}

TEST(CurrentFolder, GetFullPathNameGivesTheFullPathAndWhereItsNameStarts) {
    std::filesystem::create_directories(std::string(std::getenv("KRD_PREFIX")) + "/drive_c/Daten");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Daten"));
    struct Case {
        const char* name;
        DWORD size;
        DWORD result;
        const char* full;     // null: the buffer is left as it was
        const char* filePart; // null: no file part
    };
    const Case cases[] = {
        {"plan.dat", 64, 17, "C:\\Daten\\plan.dat", "plan.dat"},
        {"..\\a\\b.txt . ", 64, 10, "C:\\a\\b.txt", "b.txt"},
        {"sub\\", 64, 13, "C:\\Daten\\sub\\", nullptr}, // a folder: no file part
        {"C:\\", 64, 3, "C:\\", nullptr},
        {"D:x", 64, 4, "D:\\x", "x"},
        {"\\\\server\\share\\f", 64, 16, "\\\\server\\share\\f", "f"},
        {"plan.dat", 18, 17, "C:\\Daten\\plan.dat", "plan.dat"}, // exactly fits
        {"plan.dat", 17, 18, nullptr, nullptr},                  // the size it needs
        {"plan.dat", 0, 18, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filling with 'X' and pointing filePart into the buffer let the test see whether the call
        // wrote either one.
        std::memset(buffer, 'X', sizeof buffer);
        char* filePart = buffer + 63;
        // The return is the length without NUL when it fits, else the size needed with NUL;
        // "C:\Daten\plan.dat" has 17 chars, so size 18 returns 17, while sizes 17 and 0 return 18
        // and leave the buffer alone.
        const DWORD result = GetFullPathNameA(c.name, c.size, buffer, &filePart);
        EXPECT_EQ(result, c.result) << c.name << " " << c.size;
        if (c.full == nullptr) {
            EXPECT_EQ(buffer[0], 'X') << c.name << " " << c.size;
            continue;
        }
        EXPECT_STREQ(buffer, c.full) << c.name;
        if (c.filePart == nullptr) {
            EXPECT_EQ(filePart, nullptr) << c.name;
        } else {
            ASSERT_NE(filePart, nullptr) << c.name;
            // The file part must point at the name's start inside the buffer, for "plan.dat" 17 -
            // 8 = 9 chars in.
            EXPECT_EQ(filePart, buffer + (std::strlen(c.full) - std::strlen(c.filePart)));
        }
    }
    EXPECT_EQ(GetFullPathNameA("plan.dat", 0, nullptr, nullptr), 18u);
    char buffer[8];
    // Clearing the last error first makes the following check see only what GetFullPathNameA set.
    SetLastError(0);
    EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
    EXPECT_EQ(GetFullPathNameA(nullptr, sizeof buffer, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(CurrentFolder, SplittingPaths) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The extension starts at the last dot of the final component: "plan.v2.dat" splits into
    // "plan.v2" and ".dat", "c." keeps a lone ".", and ".profil" is all extension with an empty
    // name.
    const Case cases[] = {
        {"C:\\Daten\\plan.v2.dat", "C:", "\\Daten\\", "plan.v2", ".dat"},
        {"C:plan", "C:", "", "plan", ""},
        {"\\\\server\\share\\a.txt", "", "\\\\server\\share\\", "a", ".txt"},
        {"a/b/c.", "", "a/b/", "c", "."},
        {"Daten\\", "", "Daten\\", "", ""},
        {".profil", "", "", "", ".profil"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char fname[_MAX_FNAME];
    // Null output pointers skip their parts.
    _splitpath("C:\\x\\nur.name", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "nur");
    const std::string longName = "C:\\" + std::string(400, 'n') + ".e";
    _splitpath(longName.c_str(), nullptr, nullptr, fname, nullptr);
    // The 400-char name is cut to _MAX_FNAME - 1 chars, leaving room for the NUL.
    EXPECT_EQ(std::string(fname).size(), size_t(_MAX_FNAME - 1)) << "long parts are cut";
    _splitpath(nullptr, nullptr, nullptr, fname, nullptr);
    // A null path yields an empty name.
    EXPECT_STREQ(fname, "");
}

} // namespace
