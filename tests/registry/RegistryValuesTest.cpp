// RegistryValuesTest.cpp: values of the registry store: exact bytes, sizes, names without case,
// enumeration order, deletion and SHRegGetValueA.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <cstdlib>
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
        return RegSetValueExA(m_key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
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

TEST_F(RegistryValues, BytesComeBackExactlyAsStored) {
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", REG_SZ, std::string("Korvalis\0", 9)}, // a REG_SZ counts its NUL
        {"empty", REG_SZ, std::string("\0", 1)},        // the empty text is one byte
        {"unterminated", REG_SZ, "abc"},                // kept as given
        {"umlaut", REG_SZ,
         std::string("Gr\xFC\xDF"
                     "e\0",
                     6)}, // 8-bit bytes unchanged
        {"number", REG_DWORD, std::string("\x05\x00\x00\x00", 4)},
        {"binary", REG_BINARY, std::string("\x00\xFF\x00\x01", 4)},
        {"nothing", REG_BINARY, ""},
        {"", REG_SZ, std::string("default\0", 8)}, // the key's default value
    };
    for (const Case& c : cases)
        ASSERT_EQ(Set(c.name, c.type, c.bytes), ERROR_SUCCESS) << c.name;
    for (const Case& c : cases) {
        DWORD type = 0;
        EXPECT_EQ(Get(c.name, &type), c.bytes) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    // A null name is the default value as well.
    EXPECT_EQ(Get(nullptr), std::string("default\0", 8));
}

TEST_F(RegistryValues, SmallBufferGetsMoreDataAndTheNeededSize) {
    ASSERT_EQ(Set("v", REG_SZ, std::string("0123456789\0", 11)), ERROR_SUCCESS);
    struct Case {
        DWORD offered;
        LSTATUS expected;
    };
    const Case cases[] = {
        {0, ERROR_MORE_DATA}, {10, ERROR_MORE_DATA}, {11, ERROR_SUCCESS}, {64, ERROR_SUCCESS}};
    for (const Case& c : cases) {
        std::vector<BYTE> buffer(c.offered + 1, 0xEE);
        DWORD size = c.offered;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(m_key, "v", nullptr, &type, buffer.data(), &size), c.expected)
            << c.offered;
        EXPECT_EQ(size, 11u) << c.offered;
        EXPECT_EQ(type, DWORD(REG_SZ)) << c.offered;
        if (c.expected == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], 0xEE) << "a failed read leaves the buffer alone";
        }
    }
    // Null data asks for the size; data without a size pointer is refused.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(m_key, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 11u);
    BYTE byte = 0;
    EXPECT_EQ(RegQueryValueExA(m_key, "v", nullptr, nullptr, &byte, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(m_key, "missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_EQ(Set("\xC4nderungsDatum", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    ASSERT_EQ(Set("second", REG_SZ, std::string("2\0", 2)), ERROR_SUCCESS);
    // Writing with another spelling replaces the value in place.
    ASSERT_EQ(Set("\xE4NDERUNGSDATUM", REG_DWORD, std::string("\x07\0\0\0", 4)), ERROR_SUCCESS);
    EXPECT_EQ(Get("\xE4nderungsdatum"), std::string("\x07\0\0\0", 4));

    char name[32];
    DWORD nameLength = sizeof(name);
    DWORD type = 0;
    BYTE data[8];
    DWORD size = sizeof(data);
    ASSERT_EQ(RegEnumValueA(m_key, 0, name, &nameLength, nullptr, &type, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "\xC4nderungsDatum");
    EXPECT_EQ(nameLength, 14u);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryValues, ValuesEnumerateInTheOrderTheyWereFirstStored) {
    for (const char* name : {"zeta", "Alpha", "mid"})
        ASSERT_EQ(Set(name, REG_SZ, std::string(name) + '\0'), ERROR_SUCCESS);
    ASSERT_EQ(Set("ZETA", REG_SZ, std::string("longer value\0", 13)), ERROR_SUCCESS);

    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[16];
        DWORD length = sizeof(name);
        const LSTATUS status =
            RegEnumValueA(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        names.emplace_back(name, length);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "Alpha", "mid"}));

    // Too small a name buffer or data buffer: ERROR_MORE_DATA, the data size is told.
    char shortName[4];
    DWORD nameLength = sizeof(shortName);
    EXPECT_EQ(RegEnumValueA(m_key, 0, shortName, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    char name[8];
    nameLength = sizeof(name);
    BYTE data[4];
    DWORD size = sizeof(data);
    EXPECT_EQ(RegEnumValueA(m_key, 0, name, &nameLength, nullptr, nullptr, data, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 13u);
}

TEST_F(RegistryValues, DeleteValueRemovesOnlyThatValue) {
    ASSERT_EQ(Set("a", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    ASSERT_EQ(Set("b", REG_SZ, std::string("2\0", 2)), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(m_key, "A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(m_key, "a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get("a"), "<missing>");
    EXPECT_EQ(Get("b"), std::string("2\0", 2));
    EXPECT_EQ(RegSetValueExA(m_key, "x", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValues, GetValueRestrictsTypesAndTerminatesTexts) {
    ASSERT_EQ(Set("text", REG_SZ, std::string("11.0.19041.1\0", 13)), ERROR_SUCCESS);
    ASSERT_EQ(Set("raw", REG_SZ, "abc"), ERROR_SUCCESS);
    ASSERT_EQ(Set("number", REG_DWORD, std::string("\x01\0\0\0", 4)), ERROR_SUCCESS);
    ::setenv("KRD_REG_TEST", "Welt", 1);
    ASSERT_EQ(Set("expand", REG_EXPAND_SZ, std::string("Hallo %KRD_REG_TEST% %NOPE%\0", 28)),
              ERROR_SUCCESS);

    struct Case {
        const char* value;
        SRRF flags;
        LSTATUS expected;
        DWORD type;
        std::string bytes;
    };
    const Case cases[] = {
        {"text", SRRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("11.0.19041.1\0", 13)},
        {"raw", SRRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("abc\0", 4)},
        {"number", SRRF_RT_REG_SZ, ERROR_UNSUPPORTED_TYPE, 0, ""},
        {"number", SRRF_RT_DWORD, ERROR_SUCCESS, REG_DWORD, std::string("\x01\0\0\0", 4)},
        {"missing", SRRF_RT_REG_SZ, ERROR_FILE_NOT_FOUND, 0, ""},
        {"expand", SRRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("Hallo Welt %NOPE%\0", 18)},
        {"expand", SRRF_RT_REG_SZ | SRRF_NOEXPAND, ERROR_UNSUPPORTED_TYPE, 0, ""},
        {"expand", SRRF_RT_ANY | SRRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ,
         std::string("Hallo %KRD_REG_TEST% %NOPE%\0", 28)},
    };
    for (const Case& c : cases) {
        char buffer[64];
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        EXPECT_EQ(SHRegGetValueA(HKEY_CURRENT_USER, "software\\values", c.value, c.flags, &type,
                                 buffer, &size),
                  c.expected)
            << c.value;
        if (c.expected == ERROR_SUCCESS) {
            EXPECT_EQ(std::string(buffer, size), c.bytes) << c.value;
            EXPECT_EQ(type, c.type) << c.value;
        }
    }

    // Too small a buffer reports the needed size; ZEROONFAILURE clears the buffer.
    char small[4] = {'x', 'x', 'x', 'x'};
    DWORD size = sizeof(small);
    EXPECT_EQ(SHRegGetValueA(m_key, nullptr, "text", SRRF_RT_REG_SZ | SRRF_ZEROONFAILURE, nullptr,
                             small, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(std::string(small, 4), std::string(4, '\0'));
    EXPECT_EQ(SHRegGetValueA(HKEY_CURRENT_USER, "Software\\Missing", "text", SRRF_RT_REG_SZ,
                             nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

} // namespace
