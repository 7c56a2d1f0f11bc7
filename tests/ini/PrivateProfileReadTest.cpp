// PrivateProfileReadTest.cpp: reading INI files: trimming, quotes, names without case, lists,
// numbers, and the results for buffers that are too small.
#include <krd/krd.h>

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using krd::test::MakeIniFile;
using krd::test::Utf16Le;
using krd::test::WindowsName;

// "<default>" makes a missing entry visible in the result.
std::string ReadValue(const std::string& file, const char* section, const char* key) {
    char buffer[64];
    GetPrivateProfileStringA(section, key, "<default>", buffer, sizeof(buffer), file.c_str());
    return buffer;
}

// [Allg] uses CRLF and [Zahlen] plain LF, and the last line has no line end. A second section
// spells Allg in lower case. Strings such as "Gr\xFC\xDF" "e" are split because a hex escape would
// otherwise swallow the following "e".
const std::string kFixture = "; Kommentar\r\n"
                             " [ Allg ] \r\n"
                             "Name = Wert mit Blanks  \r\n"
                             "Quoted=\"  in Quotes  \"\r\n"
                             "Single='x'\r\n"
                             "Half=\"open\r\n"
                             "Empty=\r\n"
                             "EmptyQuoted=\"\"\r\n"
                             "EmptySingle=''\r\n"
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
    // Each test gets the fixture freshly written and reads it by its Z: name.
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
        {"Allg", "EmptyQuoted", "d", ""},         // just "" is empty too
        {"Allg", "EmptySingle", "d", ""},         // and just ''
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
        // The returned length counts the copied characters without the NUL.
        EXPECT_EQ(length, c.expected.size()) << c.section << "/" << c.key;
    }
}

// The size counts the NUL, so 16 fits the 15 characters of "Wert mit Blanks" and 15 cuts to 14.
// One extra 'X' byte past the size catches any write beyond it.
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
    // Size 4 leaves 3 characters of "Vorgabe": "Vor".
    EXPECT_EQ(GetPrivateProfileStringA("Fehlt", "x", "Vorgabe", buffer, 4, m_file.c_str()), 3u);
    EXPECT_EQ(std::string(buffer), "Vor");
}

// Each name ends with a NUL and the list with one more, which the length leaves out. The sections
// take 5 + 5 + 7 = 17 bytes. When cut, the result is size - 2, for example 15 for size 17. "Allg"
// and "allg" appear as two sections.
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
        // The default is not used for name lists.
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
    // "-1" wraps to 0xFFFFFFFF, a plus sign is allowed, and reading stops at the first non-digit.
    // 4294967297 is 2^32 + 1 and wraps to 1. An empty value falls back to the default just like a
    // missing key.
    const Case cases[] = {
        {"pos", 42},  {"neg", 0xFFFFFFFFu}, {"plus", 7},
        {"junk", 0},  {"trail", 12},        {"big", 1}, // 32-bit wrap-around
        {"empty", 5}, {"missing", 5},                   // default
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("Zahlen", c.key, 5, m_file.c_str()), c.expected) << c.key;
}

TEST(IniNumbers, TheBaseComesFromThePrefixAsWindowsReadsIt) {
    struct Case {
        const char* value;
        UINT expected;
    };
    const Case cases[] = {
        // hexadecimal, with or without a sign
        {"0x10", 16},
        {"0x1f", 31},
        {"0x1F", 31},
        {"-0x10", 0xFFFFFFF0u},
        {"+0x10", 16},
        // octal and binary ("2" is no binary digit); a leading zero is no octal prefix
        {"0o17", 15},
        {"0b101", 5},
        {"0b102", 2},
        {"017", 17},
        // only the lower-case prefix counts, and hexadecimal digits need it
        {"0X10", 0},
        {"0x", 0},
        {"0xg", 0},
        {"ffff", 0},
        // 32-bit wrap-around
        {"0x100000010", 16},
        // the number ends at the first other character; no blank between sign and digits
        {"12 34", 12},
        {"1e3", 1},
        {"- 5", 0},
        // blanks around the value trimmed and quotes removed first; empty then: the default
        {"\t 42 ", 42},
        {"\"0x20\"", 32},
        {"\"\"", 9},
    };
    // One key k0, k1 and so on per case, in the order of the cases, so the index links each key to
    // its expected value.
    std::string bytes = "[N]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        bytes += "k" + std::to_string(i) + "=" + cases[i].value + "\r\n";
    const std::string file = WindowsName(MakeIniFile("numbers.ini", bytes));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "k" + std::to_string(i);
        // With "0b102", reading stops at the 2 and gives binary 10 = 2. "0x100000010" is 2^32 + 16
        // and wraps to 16. Empty quotes leave nothing, so the default 9 comes back.
        EXPECT_EQ(GetPrivateProfileIntA("N", key.c_str(), 9, file.c_str()), cases[i].expected)
            << cases[i].value;
    }
}

TEST(IniLines, ACarriageReturnAloneEndsALine) {
    struct Case {
        std::string bytes;
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"[S]\rk=1\rj=2", "S", "k", "1"},
        {"[S]\rk=1\rj=2", "S", "j", "2"},
        {"[S]\r\nk=1\r[T]\rx=3\r\n", "T", "x", "3"}, // mixed line ends
        {"[S]\r\nk=1\r[T]\rx=3\r\n", "S", "x", "<default>"},
        {"[S]\rk=a\r\rl=b\n", "S", "l", "b"}, // an empty line between
        {"[S]\n\rk=1", "S", "k", "1"},        // LF CR is two line ends
        {"[S]\r\n\r\nk=1 \r", "S", "k", "1"},
    };
    for (const Case& c : cases) {
        // Each case rewrites cr.ini with its own bytes.
        const std::string file = WindowsName(MakeIniFile("cr.ini", c.bytes));
        EXPECT_EQ(ReadValue(file, c.section, c.key), c.expected) << c.bytes << " " << c.key;
    }
}

TEST(IniEncodings, UnicodeFilesWithAByteOrderMarkAreRead) {
    // The UTF-16 values are returned as 8-bit text: the euro sign arrives as byte 0x80. U+0D0A is
    // stored as bytes 0A 0D, yet it is one character, not a line end, and comes back as "?".
    const std::string utf16 = Utf16Le(u"\uFEFF; Kommentar\r\n"
                                      u"[Allg]\r\n"
                                      u"Name = Gr\u00FC\u00DFe\r\n"
                                      u"\u00C4nderung=ja\r"
                                      u"Preis=5 \u20AC\r\n"
                                      u"Teilt=a\u0D0Ab\r\n" // bytes 0A 0D inside a character
                                      u"Danach=1\r\n");
    // The UTF-8 mark must not hide the first section header on the same line.
    const std::string utf8 = "\xEF\xBB\xBF[Allg]\r\nName=Gr\xC3\xBC\xC3\x9F"
                             "e\r\n";
    struct Case {
        const char* what;
        const std::string& bytes;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"UTF-16LE", utf16, "Name",
         "Gr\xFC\xDF"
         "e"},
        {"UTF-16LE, a name with an umlaut", utf16, "\xE4NDERUNG", "ja"},
        {"UTF-16LE, a bare CR ends the line", utf16, "Preis", "5 \x80"},
        {"UTF-16LE, line ends only at whole characters", utf16, "Teilt", "a?b"},
        {"UTF-16LE", utf16, "Danach", "1"},
        {"UTF-8 with its mark: the first section is seen", utf8, "Name",
         "Gr\xFC\xDF"
         "e"},
    };
    for (const Case& c : cases) {
        const std::string file = WindowsName(MakeIniFile("unicode.ini", c.bytes));
        EXPECT_EQ(ReadValue(file, "allg", c.key), c.expected) << c.what;
    }
    const std::string file = WindowsName(MakeIniFile("names.ini", utf8));
    char names[16];
    // The single section "Allg" gives length 5; the name and final NULs make 6 bytes.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(names, sizeof(names), file.c_str()), 5u);
    EXPECT_EQ(std::string(names, 6), std::string("Allg\0\0", 6));
}

TEST(IniSections, SectionLinesAndSectionNamesFollowTheListRules) {
    // The first [Liste] comes back with comments and lines without "=" kept, each line's outer
    // blanks trimmed, quotes kept and the empty line dropped. The later [liste] stays apart.
    const std::string file = WindowsName(MakeIniFile("sections.ini", "[Liste]\r\n"
                                                                     "; Kopf\r\n"
                                                                     "  a = 1  \r\n"
                                                                     "\r\n"
                                                                     "b=\"2\"\r\n"
                                                                     "NurText\r\n"
                                                                     "[Andere]\r\n"
                                                                     "x=1\r\n"
                                                                     "[liste]\r\n"
                                                                     "spaet=1\r\n"));
    // "; Kopf", "a = 1", "b=\"2\"" and "NurText" with their NULs take 7 + 6 + 6 + 8 = 27 bytes.
    const std::string lines("; Kopf\0a = 1\0b=\"2\"\0NurText\0\0", 28);
    const std::string names("Liste\0Andere\0liste\0\0", 20);
    struct Case {
        const char* section; // null: the section names
        DWORD size;
        std::string expected; // with the final NUL(s)
        DWORD length;
        bool cut;
    };
    // As with name lists, a cut returns size - 2, for example 25 for size 27. The cut cases also
    // set ERROR_MORE_DATA.
    const Case cases[] = {
        {"LISTE", 64, lines, 27, false},
        {"LISTE", 28, lines, 27, false}, // exactly fits
        {"LISTE", 27, std::string("; Kopf\0a = 1\0b=\"2\"\0NurTex\0\0", 27), 25, true},
        {"LISTE", 3, std::string(";\0\0", 3), 1, true},
        {"Fehlt", 64, std::string("\0\0", 2), 0, false},
        {nullptr, 64, names, 19, false},
        {nullptr, 10, std::string("Liste\0An\0\0", 10), 8, true},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.size + 1, 'X');
        // Clearing the last error lets the uncut cases check that it stays 0.
        SetLastError(0);
        const DWORD length =
            c.section != nullptr
                ? GetPrivateProfileSectionA(c.section, buffer.data(), c.size, file.c_str())
                : GetPrivateProfileSectionNamesA(buffer.data(), c.size, file.c_str());
        const std::string what =
            std::string(c.section != nullptr ? c.section : "names") + " " + std::to_string(c.size);
        EXPECT_EQ(length, c.length) << what;
        EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected) << what;
        EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
        EXPECT_EQ(GetLastError(), c.cut ? DWORD(ERROR_MORE_DATA) : 0u) << what;
    }
    char small[4];
    // A zero size returns 0. A null section returns 0 with ERROR_INVALID_PARAMETER rather than
    // listing names.
    EXPECT_EQ(GetPrivateProfileSectionA("Liste", small, 0, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileSectionA(nullptr, small, sizeof(small), file.c_str()), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(IniReadFaults, MissingOrUnusableFilesReadAsDefaults) {
    const std::string folder = krd::test::MakeTempFolder("faults");
    // A small file of binary bytes, read as an unusable INI file.
    krd::test::WriteFileBytes(folder + "/binary.ini", std::string("\0\x01\xFF[\0]=\x80\n", 10));
    // The names cover a missing file, a folder, a binary file, an unmapped drive letter and an
    // empty name.
    const std::string names[] = {
        WindowsName(folder + "/missing.ini"),
        WindowsName(folder), // a folder
        WindowsName(folder + "/binary.ini"),
        "Q:\\unmapped\\drive.ini",
        "",
    };
    for (const std::string& name : names) {
        char buffer[16];
        // Each name yields the default string, with length 4 for "dflt", and the default number 9.
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", buffer, sizeof(buffer), name.c_str()),
                  4u)
            << name;
        EXPECT_EQ(std::string(buffer), "dflt") << name;
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 9, name.c_str()), 9u) << name;
    }
    SetLastError(0);
    char buffer[16];
    GetPrivateProfileStringA("S", "k", "", buffer, sizeof(buffer), names[0].c_str());
    // A missing file is reported as ERROR_FILE_NOT_FOUND while still yielding the default.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

} // namespace
