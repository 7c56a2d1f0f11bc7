// RegistryValuesTest.cpp: values of the registry store: bytes as stored and texts terminated,
// sizes, names without case, deletion, and the default value of RegSetValueA.
#include <krd/krd.h>

#include "RegistryTestKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RegistryValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Values", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &m_key, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override { RegCloseKey(m_key); }

    LSTATUS Set(const char* name, DWORD type, const std::string& bytes) {
        return krd::test::SetBytes(m_key, name, type, bytes);
    }
    // The stored bytes and type, read with a buffer of exactly the reported size.
    std::string Get(const char* name, DWORD* type = nullptr) {
        DWORD size = 0;
        if (RegQueryValueExA(m_key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return "<missing>";
        std::string bytes(size, '\x7F');
        EXPECT_EQ(RegQueryValueExA(m_key, name, nullptr, type,
                                   reinterpret_cast<BYTE*>(bytes.data()), &size),
                  ERROR_SUCCESS);
        bytes.resize(size);
        return bytes;
    }

    HKEY m_key = nullptr;
};

// Every case is stored in the fixture's key first and read back afterwards with Get, which
// compares the exact bytes and the type that RegQueryValueExA reports.
TEST_F(RegistryValues, BytesComeBackAsStoredWithTextsTerminated) {
    struct Case {
        const char* name;
        DWORD type;
        std::string stored;
        std::string read;
    };
    // Each case gives the bytes written (with their own size) and the bytes read back. The text
    // types REG_SZ and REG_EXPAND_SZ gain a NUL on reading when the stored bytes lack one: "abc"
    // (3 bytes) reads as 4 bytes, and "" reads as a single NUL. REG_MULTI_SZ, REG_DWORD and
    // REG_BINARY come back unchanged. The case with the empty name writes the key's default value.
    const Case cases[] = {
        {"text", REG_SZ, std::string("Korvalis\0", 9), std::string("Korvalis\0", 9)},
        {"empty", REG_SZ, std::string("\0", 1), std::string("\0", 1)},
        // Stored with the size from strlen: read with the NUL, which the size counts.
        {"unterminated", REG_SZ, "abc", std::string("abc\0", 4)},
        {"nothing", REG_SZ, "", std::string("\0", 1)},
        {"expandable", REG_EXPAND_SZ, "%TEMP%\\x", std::string("%TEMP%\\x\0", 9)},
        {"umlaut", REG_SZ,
         "Gr\xFC\xDF"
         "e",
         std::string("Gr\xFC\xDF"
                     "e\0",
                     6)},
        {"list", REG_MULTI_SZ, std::string("a\0b\0\0", 5), std::string("a\0b\0\0", 5)},
        {"number", REG_DWORD, std::string("\x05\x00\x00\x00", 4),
         std::string("\x05\x00\x00\x00", 4)},
        {"binary", REG_BINARY, "abc", "abc"}, // not a text: no NUL added
        {"none", REG_BINARY, "", ""},
        {"", REG_SZ, std::string("default\0", 8), std::string("default\0", 8)},
    };
    // All values are written before any is read, so a later write that disturbed an earlier value
    // would show in the second loop.
    for (const Case& c : cases)
        ASSERT_EQ(Set(c.name, c.type, c.stored), ERROR_SUCCESS) << c.name;
    for (const Case& c : cases) {
        DWORD type = 0;
        EXPECT_EQ(Get(c.name, &type), c.read) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // A null name is the default value as well.
    EXPECT_EQ(Get(nullptr), std::string("default\0", 8));
}

// The offered size is what the caller passes in size. The expected size is what the call writes
// back, whether or not the data fit.
TEST_F(RegistryValues, SmallBufferGetsMoreDataAndTheNeededSize) {
    // "v" is stored with its NUL (11 bytes). "raw" is stored as 3 bytes, but it is reported as 4
    // because the read appends the NUL.
    ASSERT_EQ(Set("v", REG_SZ, std::string("0123456789\0", 11)), ERROR_SUCCESS);
    ASSERT_EQ(Set("raw", REG_SZ, "abc"), ERROR_SUCCESS);
    struct Case {
        const char* value;
        DWORD offered;
        LSTATUS expected;
        DWORD size;
    };
    const Case cases[] =
        {
            {"v", 0, ERROR_MORE_DATA, 11},  {"v", 10, ERROR_MORE_DATA, 11},
            {"v", 11, ERROR_SUCCESS, 11},   {"v", 64, ERROR_SUCCESS, 11},
            {"raw", 3, ERROR_MORE_DATA, 4}, // room for the stored bytes but not for the NUL
            {"raw", 4, ERROR_SUCCESS, 4},
        };
    for (const Case& c : cases) {
        // The one spare byte keeps the vector non-empty even when 0 is offered. That makes data()
        // a real pointer, so the call is a read into a too-small buffer and not a size query. The
        // 0xEE fill shows whether anything was written.
        std::vector<BYTE> buffer(c.offered + 1, 0xEE);
        DWORD size = c.offered;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(m_key, c.value, nullptr, &type, buffer.data(), &size),
                  c.expected)
            << c.value << " " << c.offered;
        // The needed size comes back on both outcomes: 11 for "v", whether 10 or 64 bytes were
        // offered.
        EXPECT_EQ(size, c.size) << c.value << " " << c.offered;
        // The type is filled in even when ERROR_MORE_DATA is returned.
        EXPECT_EQ(type, DWORD(REG_SZ)) << c.value << " " << c.offered;
        if (c.expected == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], 0xEE) << "a failed read leaves the buffer alone";
        } else {
            // c.size - 1 is the last byte written: index 10 for "v", and index 3 for "raw", whose
            // NUL the read itself supplied.
            EXPECT_EQ(buffer[c.size - 1], 0) << c.value << " ends with its NUL";
        }
    }
    // Null data asks for the size; data without a size pointer is refused.
    DWORD size = 0;
    // The size query of "raw" already counts the appended NUL.
    EXPECT_EQ(RegQueryValueExA(m_key, "raw", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    BYTE byte = 0;
    EXPECT_EQ(RegQueryValueExA(m_key, "v", nullptr, nullptr, &byte, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(m_key, "missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

// The three spellings of the name differ in letter case only. Storing and reading them all reach
// one entry.
TEST_F(RegistryValues, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(Set("\xC4nderungsDatum", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    ASSERT_EQ(Set("second", REG_SZ, std::string("2\0", 2)), ERROR_SUCCESS);
    // Writing with another spelling replaces the value in place.
    ASSERT_EQ(Set("\xE4NDERUNGSDATUM", REG_DWORD, std::string("\x07\0\0\0", 4)), ERROR_SUCCESS);
    // A third spelling reads the DWORD written last, so lookup ignores case as well.
    EXPECT_EQ(Get("\xE4nderungsdatum"), std::string("\x07\0\0\0", 4));

    char name[32];
    DWORD nameLength = sizeof(name);
    DWORD type = 0;
    BYTE data[8];
    DWORD size = sizeof(data);
    // Index 0 is the value first stored. It keeps its place and its first spelling but carries the
    // type and data of the second write.
    ASSERT_EQ(RegEnumValueA(m_key, 0, name, &nameLength, nullptr, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "\xC4nderungsDatum");
    // The returned length counts the 14 name bytes without the terminating NUL.
    EXPECT_EQ(nameLength, 14u);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryValues, ValuesEnumerateInTheOrderTheyWereFirstStored) {
    for (const char* name : {"zeta", "Alpha", "mid"})
        ASSERT_EQ(Set(name, REG_SZ, std::string(name) + '\0'), ERROR_SUCCESS);
    // Rewriting "zeta" under another case adds no entry and does not move it to the end.
    ASSERT_EQ(Set("ZETA", REG_SZ, std::string("longer value\0", 13)), ERROR_SUCCESS);

    std::vector<std::string> names;
    // Indexes are read upward until ERROR_NO_MORE_ITEMS. Any other failure stops the test.
    for (DWORD index = 0;; ++index) {
        char name[16];
        // The length is reset on each pass because the call overwrites it with the length of the
        // name it returned.
        DWORD length = sizeof(name);
        const LSTATUS status =
            RegEnumValueA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        // The returned length excludes the NUL, so the string is built from exactly the name's
        // characters.
        names.emplace_back(name, length);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "Alpha", "mid"}));
}

TEST_F(RegistryValues, DeleteValueRemovesOnlyThatValue) {
    ASSERT_EQ(Set("a", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    ASSERT_EQ(Set("b", REG_SZ, std::string("2\0", 2)), ERROR_SUCCESS);
    // The delete finds "a" through the name "A". Deleting "a" again fails because the value is
    // gone.
    EXPECT_EQ(RegDeleteValueA(m_key, "A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(m_key, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get("a"), "<missing>");
    EXPECT_EQ(Get("b"), std::string("2\0", 2));
    // Null data with a non-zero size is refused rather than stored.
    EXPECT_EQ(RegSetValueExA(m_key, "x", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, SetValueStoresTheDefaultTextOfASubkey) {
    // The read-only handle shows which of RegSetValueA's steps need write rights on the handle
    // passed in.
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Values", 0, KEY_READ, &readOnly),
              ERROR_SUCCESS);
    struct Case {
        HKEY key;
        const char* subKey;
        DWORD type;
        const char* text;
        LSTATUS expected;
        const char* readFrom; ///< the key whose default value must then hold the text
    };
    // The cases run in order on the same key. The two-level path "Neu\\Tiefer" is created in one
    // call. A null subkey and an empty subkey both write the key's own default value, so the third
    // case replaces "hier" with an empty text, checked as a single NUL. The last four cases are
    // refused: a non-text type, a null text and a path starting with a backslash.
    const Case cases[] = {
        {m_key, "Neu\\Tiefer", REG_SZ, "unten", ERROR_SUCCESS, "Software\\Values\\Neu\\Tiefer"},
        {m_key, nullptr, REG_SZ, "hier", ERROR_SUCCESS, "Software\\Values"},
        {m_key, "", REG_SZ, "", ERROR_SUCCESS, "Software\\Values"},
        // Creating the subkey does not ask for the handle's rights; setting its own value does.
        {readOnly, "Lesend", REG_SZ, "ja", ERROR_SUCCESS, "Software\\Values\\Lesend"},
        {readOnly, nullptr, REG_SZ, "nein", ERROR_ACCESS_DENIED, nullptr},
        {m_key, "Zahl", REG_DWORD, "1", ERROR_INVALID_PARAMETER, nullptr},
        {m_key, "Leer", REG_SZ, nullptr, ERROR_INVALID_PARAMETER, nullptr},
        {m_key, "\\Vorn", REG_SZ, "x", ERROR_BAD_PATHNAME, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = c.subKey != nullptr ? c.subKey : "(null)";
        // The length given is ignored: the text is stored whole with its NUL.
        EXPECT_EQ(RegSetValueA(c.key, c.subKey, c.type, c.text, 1), c.expected) << what;
        // Refused cases have no key whose default value could be checked.
        if (c.readFrom == nullptr)
            continue;
        char buffer[16] = {};
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        // A null value name reads the default value. RRF_RT_ANY accepts any type, so the type is
        // checked separately below.
        EXPECT_EQ(
            RegGetValueA(HKEY_CURRENT_USER, c.readFrom, nullptr, RRF_RT_ANY, &type, buffer, &size),
            ERROR_SUCCESS)
            << what;
        // The size returned includes the NUL, e.g. 6 bytes for "unten".
        EXPECT_EQ(std::string(buffer, size), std::string(c.text) + '\0') << what;
        EXPECT_EQ(type, DWORD(REG_SZ)) << what;
    }
    // The refused REG_DWORD case left no subkey behind, so the type is rejected before anything is
    // created.
    EXPECT_EQ(krd::test::OpenStatus(HKEY_CURRENT_USER, "Software\\Values\\Zahl"),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(readOnly);
}

} // namespace
