// InifileWrapperTest.cpp: CInifileWrapper: defaults are not stored, integers in hexadecimal,
// lists as count and elements, and values of any length.
#include <krd/krd.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class InifileWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = krd::test::MakeTempFolder("wrapper") + "/Current.ini";
        std::string name = "Z:" + m_path;
        for (char& ch : name)
            if (ch == '/')
                ch = '\\';
        m_file = std::make_unique<CInifileWrapper>(CString(name.c_str()));
    }
    std::string Content() const { return krd::test::ReadFileBytes(m_path); }

    std::string m_path;
    std::unique_ptr<CInifileWrapper> m_file;
};

TEST_F(InifileWrapper, IntegersAreHexadecimalAndDefaultsAreNotStored) {
    struct Case {
        int value;
        int fallback;
        std::string stored; // empty: the key is removed
    };
    const Case cases[] = {
        {255, 0, "ff"}, {-1, 0, "ffffffff"}, {0, 0, ""}, {7, 7, ""}, {0x7fffffff, 1, "7fffffff"},
    };
    for (const Case& c : cases) {
        m_file->WriteInt("S", "n", 1, 5); // something else first, so a removal shows
        m_file->WriteInt("S", "n", c.fallback, c.value);
        EXPECT_EQ(Content(), c.stored.empty() ? "[S]\r\n" : "[S]\r\nn=" + c.stored + "\r\n")
            << c.value;
        int read = 12345;
        m_file->ReadInt("S", "n", c.fallback, read);
        EXPECT_EQ(read, c.value) << c.value;
    }
}

TEST_F(InifileWrapper, TextsThatAreNoHexNumbersReadAsZero) {
    krd::test::WriteFileBytes(m_path, "[S]\r\na=zz\r\nb=-1\r\nc=1g\r\nd=123456789ab\r\n");
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {{"a", 0}, {"b", 0}, {"c", 1}, {"d", -1}};
    for (const Case& c : cases) {
        int value = 99;
        m_file->ReadInt("S", c.key, 5, value);
        EXPECT_EQ(value, c.expected) << c.key;
    }
}

TEST_F(InifileWrapper, ListsAreACountAndOneKeyPerElement) {
    CStringArray list;
    list.Add("A");
    list.Add("");
    list.Add("B");
    m_file->WriteStringArray("S", list);
    EXPECT_EQ(Content(), "[S]\r\n#=3\r\n0=A\r\n2=B\r\n"); // the empty element has no key

    CStringArray read;
    read.Add("vorher");
    m_file->ReadStringArray("S", read);
    ASSERT_EQ(read.GetSize(), 4);
    EXPECT_EQ(read[0], CString("vorher")); // appended behind what was there
    EXPECT_EQ(read[1], CString("A"));
    EXPECT_EQ(read[2], CString(""));
    EXPECT_EQ(read[3], CString("B"));

    // An empty list removes the count; elements of the longer list stay but are not read.
    CStringArray empty;
    m_file->WriteStringArray("S", empty);
    EXPECT_EQ(Content(), "[S]\r\n0=A\r\n2=B\r\n");
    CStringArray none;
    m_file->ReadStringArray("S", none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(InifileWrapper, ValuesOfEveryLengthAreReadWhole) {
    for (int length : {1018, 1019, 1024, 5000, 70000}) {
        const CString value(std::string(length, 'v'));
        m_file->WriteString("S", "long", "", value);
        CString read;
        m_file->ReadString("S", "long", "", read);
        EXPECT_EQ(read.GetLength(), length);
    }
    // Later reads of short values still work with the grown buffer.
    m_file->WriteString("S", "short", "", "x");
    CString read;
    m_file->ReadString("S", "short", "", read);
    EXPECT_EQ(read, CString("x"));
}

TEST_F(InifileWrapper, MissingFileReadsDefaultsAndWritingTheDefaultCreatesNothing) {
    CString text;
    m_file->ReadString("S", "k", "vorgabe", text);
    EXPECT_EQ(text, CString("vorgabe"));
    m_file->WriteString("S", "k", "vorgabe", "vorgabe");
    EXPECT_EQ(Content(), "");
    m_file->WriteString("S", "k", "vorgabe", "Vorgabe"); // case counts
    EXPECT_EQ(Content(), "[S]\r\nk=Vorgabe\r\n");
}

} // namespace
