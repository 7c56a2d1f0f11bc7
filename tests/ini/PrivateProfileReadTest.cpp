// PrivateProfileReadTest.cpp: reading INI files: trimming, quotes, names without case, lists,
// numbers, and the results for buffers that are too small.
#include <krd/krd.h>

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using krd::test::MakeIniFile;
using krd::test::WindowsName;

const std::string kFixture = "; Kommentar\r\n"
                             " [ Allg ] \r\n"
                             "Name = Wert mit Blanks  \r\n"
                             "Quoted=\"  in Quotes  \"\r\n"
                             "Single='x'\r\n"
                             "Half=\"open\r\n"
                             "Empty=\r\n"
                             "Umlaut=Gr\xFC\xDF"
                             "e\r\n"
                             "\xC4nderung=ja\r\n"
                             ";Name=commented\r\n"
                             "dup=first\r\n"
                             "dup=second\r\n"
                             "NoEquals\r\n"
                             "[allg]\r\n"
                             "late=hidden\r\n"
                             "[Zahlen]\n"
                             "pos=42\n"
                             "neg=-1\n"
                             "plus=+7\n"
                             "junk=abc\n"
                             "trail=12abc\n"
                             "big=4294967297\n"
                             "empty=";

class IniRead : public ::testing::Test {
protected:
    void SetUp() override { m_file = WindowsName(MakeIniFile("fixture.ini", kFixture)); }
    std::string m_file;
};

TEST_F(IniRead, ValuesFollowTheWindowsRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* fallback;
        std::string expected;
    };
    const Case cases[] = {
        {"ALLG", "name", "d", "Wert mit Blanks"}, // blanks trimmed, case ignored
        {"Allg", "Quoted", "d", "  in Quotes  "}, // quotes removed, inside kept
        {"Allg", "Single", "d", "x"},             // single quotes too
        {"Allg", "Half", "d", "\"open"},          // one quote stays
        {"Allg", "Empty", "d", ""},               // present but empty
        {"Allg", "Umlaut", "d",
         "Gr\xFC\xDF"
         "e"},                               // 8-bit bytes unchanged
        {"allg", "\xE4NDERUNG", "d", "ja"},  // ä equals Ä
        {"Allg", "dup", "d", "first"},       // first entry wins
        {"Allg", "late", "d", "d"},          // later section of the same name unseen
        {"Allg", ";Name", "d", "d"},         // comments are no entries
        {"Allg", "NoEquals", "d", "d"},      // nor lines without "="
        {"Allg", "missing", "def  ", "def"}, // default loses trailing blanks
        {"Fehlt", "Name", nullptr, ""},      // null default is empty
    };
    for (const Case& c : cases) {
        char buffer[64];
        const DWORD length = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer,
                                                      sizeof(buffer), m_file.c_str());
        EXPECT_EQ(std::string(buffer), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(length, c.expected.size()) << c.section << "/" << c.key;
    }
}

TEST_F(IniRead, SmallBuffersCutValuesAtSizeMinusOne) {
    struct Case {
        DWORD size;
        std::string expected;
        DWORD length;
    };
    const Case cases[] = {
        {16, "Wert mit Blanks", 15}, {15, "Wert mit Blank", 14}, {5, "Wert", 4}, {1, "", 0}};
    for (const Case& c : cases) {
        std::vector<char> buffer(c.size + 1, 'X');
        EXPECT_EQ(
            GetPrivateProfileStringA("Allg", "Name", "", buffer.data(), c.size, m_file.c_str()),
            c.length)
            << c.size;
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
    }
    // A default is cut the same way.
    char buffer[4];
    EXPECT_EQ(GetPrivateProfileStringA("Fehlt", "x", "Vorgabe", buffer, 4, m_file.c_str()), 3u);
    EXPECT_EQ(std::string(buffer), "Vor");
}

TEST_F(IniRead, NullSectionOrKeyListsNamesDoubleNulTerminated) {
    struct Case {
        const char* section;
        DWORD size;
        std::string expected; // including the final NUL(s)
        DWORD length;
    };
    const std::string sections("Allg\0allg\0Zahlen\0\0", 18);
    const std::string keys("pos\0neg\0plus\0junk\0trail\0big\0empty\0\0", 35);
    const Case cases[] = {
        {nullptr, 64, sections, 17},
        {nullptr, 18, sections, 17},                                 // exactly fits
        {nullptr, 17, std::string("Allg\0allg\0Zahle\0\0", 17), 15}, // cut: size - 2
        {nullptr, 8, std::string("Allg\0a\0\0", 8), 6},
        {"ZAHLEN", 64, keys, 34},
        {"Fehlt", 64, std::string("\0\0", 2), 0},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.size + 1, 'X');
        EXPECT_EQ(GetPrivateProfileStringA(c.section, nullptr, "ignored", buffer.data(), c.size,
                                           m_file.c_str()),
                  c.length)
            << c.size;
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
    }
}

TEST_F(IniRead, NumbersAreDecimalWithWindowsWrapAround) {
    struct Case {
        const char* key;
        UINT expected;
    };
    const Case cases[] = {
        {"pos", 42},  {"neg", 0xFFFFFFFFu}, {"plus", 7},
        {"junk", 0},  {"trail", 12},        {"big", 1}, // 32-bit wrap-around
        {"empty", 5}, {"missing", 5},                   // default
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("Zahlen", c.key, 5, m_file.c_str()), c.expected) << c.key;
}

TEST(IniReadFaults, MissingOrUnusableFilesReadAsDefaults) {
    const std::string folder = krd::test::MakeTempFolder("faults");
    krd::test::WriteFileBytes(folder + "/binary.ini", std::string("\0\x01\xFF[\0]=\x80\n", 10));
    const std::string names[] = {
        WindowsName(folder + "/missing.ini"),
        WindowsName(folder), // a folder
        WindowsName(folder + "/binary.ini"),
        "Q:\\unmapped\\drive.ini",
        "",
    };
    for (const std::string& name : names) {
        char buffer[16];
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", buffer, sizeof(buffer), name.c_str()),
                  4u)
            << name;
        EXPECT_EQ(std::string(buffer), "dflt") << name;
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 9, name.c_str()), 9u) << name;
    }
    SetLastError(0);
    char buffer[16];
    GetPrivateProfileStringA("S", "k", "", buffer, sizeof(buffer), names[0].c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

} // namespace
