// RegistryGetValueTest.cpp: RegGetValueA and SHRegGetValueA: the type filter, terminated and
// expanded texts, sizes, and the flags that no value could pass.
#include <krd/krd.h>

#include "RegistryTestKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using krd::test::Key;
using krd::test::SetBytes;

// Fixture that stores one value for each case the tests read back. Some texts are stored with
// their NUL and others ("raw", "expandRaw") without it, which shows which sizes count a NUL the
// functions add. "three" and "four" differ only in being one byte short of, or exactly, a DWORD's
// size.
class RegistryGetValue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_key.Status(), ERROR_SUCCESS);
        // 12 characters plus the stored NUL make 13 bytes, the size the too-small-buffer check in
        // SizesKeysAndFailures expects.
        ASSERT_EQ(SetBytes(m_key, "text", REG_SZ, std::string("11.0.19041.1\0", 13)),
                  ERROR_SUCCESS);
        // Three bytes with no NUL: a read with RRF_RT_REG_SZ returns "abc\0", 4 bytes, so the NUL
        // is added on the way out.
        ASSERT_EQ(SetBytes(m_key, "raw", REG_SZ, "abc"), ERROR_SUCCESS);
        // Four little-endian bytes, so a DWORD read yields 1.
        ASSERT_EQ(SetBytes(m_key, "number", REG_DWORD, std::string("\x01\0\0\0", 4)),
                  ERROR_SUCCESS);
        ASSERT_EQ(SetBytes(m_key, "big", REG_QWORD, std::string("\x02\0\0\0\0\0\0\0", 8)),
                  ERROR_SUCCESS);
        ASSERT_EQ(SetBytes(m_key, "four", REG_BINARY, "wxyz"), ERROR_SUCCESS);
        ASSERT_EQ(SetBytes(m_key, "three", REG_BINARY, "xyz"), ERROR_SUCCESS);
        // Each string ends with a NUL and the list ends with one more: 'a', NUL, 'b', NUL, NUL
        // makes 5 bytes.
        ASSERT_EQ(SetBytes(m_key, "list", REG_MULTI_SZ, std::string("a\0b\0\0", 5)), ERROR_SUCCESS);
        ::setenv("KRD_REG_TEST", "Welt", 1);
        ::unsetenv("KRD_REG_NOPE");
        // The variable is set and the other one removed before the value is stored, so expansion
        // sees a known state. 36 bytes = "Hallo " (6) + 14 + space (1) + 14 + NUL (1); expanded it
        // becomes 6 + "Welt" (4) + 1 + 14 + NUL = 26.
        ASSERT_EQ(SetBytes(m_key, "expand", REG_EXPAND_SZ,
                           std::string("Hallo %KRD_REG_TEST% %KRD_REG_NOPE%\0", 36)),
                  ERROR_SUCCESS);
        // Stored as 14 bytes without a NUL. Expanded it reads back as "Welt\0" (5 bytes); with
        // RRF_NOEXPAND it reads back as the 14 characters plus an added NUL (15 bytes).
        ASSERT_EQ(SetBytes(m_key, "expandRaw", REG_EXPAND_SZ, "%KRD_REG_TEST%"), ERROR_SUCCESS);
    }

    Key m_key{"Software\\GetValue"};
};

/// One read through each of the two functions.
using GetFunction = LSTATUS (*)(HKEY, LPCSTR, LPCSTR, DWORD, LPDWORD, void*, LPDWORD);

// Casts the flags to SRRF so that SHRegGetValueA fits GetFunction. Both functions can then run the
// same case table with the same expectations.
LSTATUS ShellGet(HKEY key, LPCSTR subKey, LPCSTR value, DWORD flags, LPDWORD type, void* data,
                 LPDWORD size) {
    return SHRegGetValueA(key, subKey, value, static_cast<SRRF>(flags), type, data, size);
}

TEST_F(RegistryGetValue, TypesAreFilteredAndTextsTerminatedAndExpanded) {
    struct Case {
        const char* value;
        DWORD flags;
        LSTATUS expected;
        DWORD type;
        std::string bytes;
    };
    // The type each case expects is the one reported after filtering, not always the stored one:
    // an expanded REG_EXPAND_SZ is reported as REG_SZ.
    const Case cases[] = {
        {"text", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("11.0.19041.1\0", 13)},
        {"raw", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("abc\0", 4)},
        {"number", RRF_RT_REG_SZ, ERROR_UNSUPPORTED_TYPE, 0, ""},
        {"number", RRF_RT_DWORD, ERROR_SUCCESS, REG_DWORD, std::string("\x01\0\0\0", 4)},
        {"number", RRF_RT_ANY, ERROR_SUCCESS, REG_DWORD, std::string("\x01\0\0\0", 4)},
        {"big", RRF_RT_QWORD, ERROR_SUCCESS, REG_QWORD, std::string("\x02\0\0\0\0\0\0\0", 8)},
        {"big", RRF_RT_DWORD, ERROR_UNSUPPORTED_TYPE, 0, ""},
        // Binary data passes as a number only with the number's size.
        {"four", RRF_RT_DWORD, ERROR_SUCCESS, REG_BINARY, "wxyz"},
        {"three", RRF_RT_DWORD, ERROR_DATATYPE_MISMATCH, 0, ""},
        {"four", RRF_RT_QWORD, ERROR_DATATYPE_MISMATCH, 0, ""},
        {"three", RRF_RT_REG_BINARY, ERROR_SUCCESS, REG_BINARY, "xyz"},
        {"three", RRF_RT_ANY, ERROR_SUCCESS, REG_BINARY, "xyz"},
        {"list", RRF_RT_REG_MULTI_SZ, ERROR_SUCCESS, REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"missing", RRF_RT_REG_SZ, ERROR_FILE_NOT_FOUND, 0, ""},
        // Expanded from the environment and handed out as REG_SZ; unknown names stay.
        {"expand", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ,
         std::string("Hallo Welt %KRD_REG_NOPE%\0", 26)},
        {"expand", RRF_RT_ANY, ERROR_SUCCESS, REG_SZ,
         std::string("Hallo Welt %KRD_REG_NOPE%\0", 26)},
        {"expandRaw", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("Welt\0", 5)},
        {"expand", RRF_RT_REG_SZ | RRF_NOEXPAND, ERROR_UNSUPPORTED_TYPE, 0, ""},
        {"expand", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ,
         std::string("Hallo %KRD_REG_TEST% %KRD_REG_NOPE%\0", 36)},
        {"expandRaw", RRF_RT_ANY | RRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ,
         std::string("%KRD_REG_TEST%\0", 15)},
        // Flags that no value could pass.
        {"text", 0, ERROR_INVALID_PARAMETER, 0, ""},
        {"expand", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER, 0, ""},
    };
    // Every case runs through both functions. A case that passes for one and fails for the other
    // is told apart by the function name in the message.
    for (const GetFunction get : {GetFunction{&RegGetValueA}, GetFunction{&ShellGet}}) {
        const char* function = get == &ShellGet ? "SHRegGetValueA" : "RegGetValueA";
        for (const Case& c : cases) {
            char buffer[64];
            DWORD size = sizeof(buffer);
            DWORD type = 0;
            // The subkey is spelled in a different case from the fixture's key, so every lookup
            // here also shows that path lookup ignores case.
            EXPECT_EQ(get(HKEY_CURRENT_USER, "software\\GETVALUE", c.value, c.flags, &type, buffer,
                          &size),
                      c.expected)
                << function << " " << c.value << " " << std::hex << c.flags;
            // Buffer and type are compared only on success. Failing cases make no promise about
            // what they leave there, so checking them would test unspecified behaviour.
            if (c.expected == ERROR_SUCCESS) {
                EXPECT_EQ(std::string(buffer, size), c.bytes) << function << " " << c.value;
                EXPECT_EQ(type, c.type) << function << " " << c.value;
            }
        }
    }
}

TEST_F(RegistryGetValue, SizesKeysAndFailures) {
    // Too small a buffer reports the needed size; RRF_ZEROONFAILURE clears the buffer.
    char small[4] = {'x', 'x', 'x', 'x'};
    DWORD size = sizeof(small);
    // "text" needs 13 bytes and the buffer holds 4. The call fails with ERROR_MORE_DATA, sets size
    // to 13, and RRF_ZEROONFAILURE zeroes all 4 bytes instead of leaving the 'x' fill.
    EXPECT_EQ(RegGetValueA(m_key, nullptr, "text", RRF_RT_REG_SZ | RRF_ZEROONFAILURE, nullptr,
                           small, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 13u);
    EXPECT_EQ(std::string(small, 4), std::string(4, '\0'));
    // Null data asks for the size, which counts the NUL a text stored without it gets.
    size = 0;
    // With null data only the size is asked for; "raw" reports 4, its 3 stored bytes plus the NUL
    // a REG_SZ read appends.
    EXPECT_EQ(RegGetValueA(m_key, nullptr, "raw", RRF_RT_REG_SZ, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);

    HKEY setOnly = nullptr;
    // A handle with KEY_SET_VALUE alone, used below to show that reading needs a query right.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\GetValue", 0, KEY_SET_VALUE, &setOnly),
              ERROR_SUCCESS);
    struct Case {
        const char* what;
        LSTATUS status;
        LSTATUS expected;
    };
    BYTE data[8];
    // Every call runs while the array is built, in this order, before any check. size is only an
    // output here, and the "data without a size" case passes a buffer with no size pointer.
    const Case cases[] = {
        {"missing key",
         RegGetValueA(HKEY_CURRENT_USER, "Software\\Missing", "text", RRF_RT_ANY, nullptr, nullptr,
                      &size),
         ERROR_FILE_NOT_FOUND},
        {"handle without the right to read",
         RegGetValueA(setOnly, nullptr, "text", RRF_RT_ANY, nullptr, nullptr, &size),
         ERROR_ACCESS_DENIED},
        {"data without a size",
         RegGetValueA(m_key, nullptr, "text", RRF_RT_ANY, nullptr, data, nullptr),
         ERROR_INVALID_PARAMETER},
        {"unknown handle",
         RegGetValueA(reinterpret_cast<HKEY>(0x7777), nullptr, "text", RRF_RT_ANY, nullptr, nullptr,
                      &size),
         ERROR_INVALID_HANDLE},
        {"bad path",
         RegGetValueA(HKEY_CURRENT_USER, "\\Software", "text", RRF_RT_ANY, nullptr, nullptr, &size),
         ERROR_BAD_PATHNAME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
    // Closed after the checks because the "handle without the right to read" case used it while
    // the array was built.
    RegCloseKey(setOnly);
}

} // namespace
