// PrivateProfileWriteTest.cpp: writing INI files: entries replaced in place, new ones placed in
// their section, other lines kept, removal of keys and sections, refused names and faults.
#include <krd/krd.h>

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using krd::test::MakeIniFile;
using krd::test::ReadFileBytes;
using krd::test::WindowsName;

TEST(IniWrite, ChangesOnlyWhatItMustAndKeepsEveryOtherLine) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::string junk("\0\x01garbage\xFF\r\n", 12);
    const Case cases[] = {
        {"new file", "<none>", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace in place, spelling and LF kept", "[S]\nKey = old\nx=1\n", "s", "KEY", "new",
         "[S]\nKey=new\nx=1\n"},
        {"new key after the section's last line", "[S]\r\na=1\r\n\r\n[T]\r\nx=1\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nx=1\r\n"},
        {"file without final line end", "; c\r\n[S]\r\na=1", "S", "b", "2",
         "; c\r\n[S]\r\na=1\r\nb=2\r\n"},
        {"new section at the end", "; nur Kommentar\r\n", "Neu", "k", "v",
         "; nur Kommentar\r\n[Neu]\r\nk=v\r\n"},
        {"null value removes the key", "[S]\r\na=1\r\n;keep\r\nA=dup\r\nb=2\r\n", "S", "a", nullptr,
         "[S]\r\n;keep\r\nb=2\r\n"},
        {"null key removes every section of the name", "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n",
         "S", nullptr, nullptr, "[T]\r\nb=2\r\n"},
        {"8-bit names and values", "[\xC4nderung]\r\n", "\xE4NDERUNG",
         "Gr\xF6\xDF"
         "e",
         "\xFC",
         "[\xC4nderung]\r\nGr\xF6\xDF"
         "e=\xFC\r\n"},
        {"unreadable lines survive", junk, "S", "k", "v", junk + "[S]\r\nk=v\r\n"},
        {"removing from a missing file creates nothing", "<none>", "S", "k", nullptr, "<none>"},
        {"quotes are written as given", "", "S", "k", "\"q\"", "[S]\r\nk=\"q\"\r\n"},
    };
    for (const Case& c : cases) {
        const std::string folder = krd::test::MakeTempFolder("write");
        const std::string path = folder + "/test.ini";
        if (c.before != "<none>")
            krd::test::WriteFileBytes(path, c.before);
        EXPECT_TRUE(
            WritePrivateProfileStringA(c.section, c.key, c.value, WindowsName(path).c_str()))
            << c.what;
        const bool exists = std::filesystem::exists(path);
        EXPECT_EQ(exists ? ReadFileBytes(path) : "<none>", c.after) << c.what;
    }
}

TEST(IniWrite, AnEditLeavesWhatOtherLinesReadAsItWas) {
    // Files whose last line has no line end; the entry there must read the same after a new
    // entry or section goes behind it.
    const std::string files[] = {"[S]\r\na=1\r", "[S]\na= 1 \r", "[S]\r\na=1", "[S]\na=\"1\r\"\r"};
    for (const std::string& content : files) {
        for (const char* section : {"S", "T"}) {
            const std::string path = krd::test::MakeTempFolder("edit") + "/test.ini";
            krd::test::WriteFileBytes(path, content);
            const std::string file = WindowsName(path);
            char before[32], after[32];
            GetPrivateProfileStringA("S", "a", "<fehlt>", before, sizeof before, file.c_str());
            ASSERT_TRUE(WritePrivateProfileStringA(section, "b", "2", file.c_str()));
            GetPrivateProfileStringA("S", "a", "<fehlt>", after, sizeof after, file.c_str());
            EXPECT_STREQ(after, before) << content << " / " << section;
            GetPrivateProfileStringA(section, "b", "<fehlt>", after, sizeof after, file.c_str());
            EXPECT_STREQ(after, "2") << content << " / " << section;
        }
    }
}

TEST(IniWrite, WrittenValuesReadBackAndAnUnchangedWriteLeavesTheFile) {
    const std::string path = MakeIniFile("same.ini", "[S]\r\nk=v\r\n");
    const std::string name = WindowsName(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "v", name.c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ASSERT_TRUE(WritePrivateProfileStringA("S", "quoted", "\"  x  \"", name.c_str()));
    char buffer[16];
    GetPrivateProfileStringA("S", "quoted", "", buffer, sizeof(buffer), name.c_str());
    EXPECT_EQ(std::string(buffer), "  x  ");
}

TEST(IniWrite, NamesThatWouldNotReadBackAreRefused) {
    const std::string path = MakeIniFile("refused.ini", "[S]\r\nk=v\r\n");
    const std::string name = WindowsName(path);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"S]x", "k", "v"}, {"S\r\n[T", "k", "v"}, {"S", "k=1", "v"},   {"S", "[k", "v"},
        {"S", ";k", "v"},  {"S", "k", "a\nb"},    {nullptr, "k", "v"},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, name.c_str()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=v\r\n");
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str()));
}

TEST(IniWrite, FailuresLeaveTheFileAsItWas) {
    const std::string folder = krd::test::MakeTempFolder("fail");
    // Write-protected like Windows' read-only attribute: refused, also for root.
    const std::string readOnly = folder + "/readonly.ini";
    krd::test::WriteFileBytes(readOnly, "[S]\r\nk=v\r\n");
    ::chmod(readOnly.c_str(), 0444);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", WindowsName(readOnly).c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFileBytes(readOnly), "[S]\r\nk=v\r\n");

    // A folder where the file should be, and a missing folder.
    std::filesystem::create_directories(folder + "/dir.ini");
    EXPECT_FALSE(
        WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/dir.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/dir.ini"));
    SetLastError(0);
    EXPECT_FALSE(
        WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/no/such.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    // No temporary file is left behind by a failed or a successful write.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/ok.ini").c_str()));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(IniWrite, WindowsPathsGoThroughTheDriveMap) {
    const std::string driveC = std::string(std::getenv("KRD_PREFIX")) + "/drive_c";
    std::filesystem::create_directories(driveC + "/Daten");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "c", "C:\\Daten\\Test.ini"));
    EXPECT_EQ(ReadFileBytes(driveC + "/Daten/Test.ini"), "[S]\r\nk=c\r\n");
    // The existing file is found whatever the case of the path.
    char buffer[8];
    GetPrivateProfileStringA("S", "k", "", buffer, sizeof(buffer), "c:\\DATEN\\test.INI");
    EXPECT_EQ(std::string(buffer), "c");
    // A bare name lives in the Windows folder.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", "bare.ini"));
    EXPECT_EQ(ReadFileBytes(driveC + "/Windows/bare.ini"), "[S]\r\nk=w\r\n");
}

} // namespace
