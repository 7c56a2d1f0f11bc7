// RegistryKeyInfoTest.cpp: whole keys: RegQueryInfoKeyA's counts and longest lengths, and
// RegDeleteTreeA.
#include <krd/krd.h>

#include "RegistryTestKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using krd::test::Key;
using krd::test::OpenStatus;
using krd::test::SetBytes;

// Every output is preset to a value the expected results never use. A field the call leaves
// unwritten therefore fails its check instead of passing by chance. className starts as "xyz" with
// classLength 8, its capacity, so an empty result shows the call wrote both the NUL and a zero
// length.
struct Info {
    LSTATUS status = ERROR_INVALID_FUNCTION;
    DWORD subkeys = 0xEEEE, longestSubkey = 0xEEEE, longestClass = 0xEEEE;
    DWORD values = 0xEEEE, longestValueName = 0xEEEE, longestData = 0xEEEE;
    DWORD security = 0xEEEE, classLength = 8;
    char className[8] = "xyz";
    FILETIME written{};
};

// Asks for every output RegQueryInfoKeyA offers and keeps the status next to them. The other
// fields mean something only when status is ERROR_SUCCESS.
Info QueryInfo(HKEY key) {
    Info info;
    info.status =
        RegQueryInfoKeyA(key, info.className, &info.classLength, nullptr, &info.subkeys,
                         &info.longestSubkey, &info.longestClass, &info.values,
                         &info.longestValueName, &info.longestData, &info.security, &info.written);
    return info;
}

TEST(RegistryKeyInfo, CountsAndLongestLengthsSizeTheEnumerationBuffers) {
    Key key("Software\\Info");
    // Subkeys are created through temporaries. The keys outlive their handles, as the subkey count
    // of 2 below shows.
    Key("Software\\Info\\kurz");
    Key("Software\\Info\\ein l\xE4ngerer Name");
    // The longest data comes from "b" below (21 bytes read), not from this 4-byte value or the
    // 5-byte text.
    ASSERT_EQ(SetBytes(key, "a", REG_DWORD, std::string(4, '\1')), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(key, "der l\xE4ngste Wertname", REG_SZ, std::string("kurz\0", 5)),
              ERROR_SUCCESS);
    // Stored without its NUL, read with one: the longest data counts it.
    ASSERT_EQ(SetBytes(key, "b", REG_SZ, std::string(20, 'x')), ERROR_SUCCESS);
    // 20 binary bytes get no NUL, so this value loses to "b"'s 21 in the longest-data count.
    ASSERT_EQ(SetBytes(key, "c", REG_BINARY, std::string(20, 'y')), ERROR_SUCCESS);

    const Info info = QueryInfo(key);
    ASSERT_EQ(info.status, ERROR_SUCCESS);
    EXPECT_EQ(info.subkeys, 2u);
    // "ein l\xE4ngerer Name" counts 4 + 1 + 1 + 6 + 5 = 17 characters; the one-byte code-page
    // character counts as one.
    EXPECT_EQ(info.longestSubkey, 17u); // characters, without the NUL
    EXPECT_EQ(info.values, 4u);
    // "der l\xE4ngste Wertname" counts 4 + 1 + 1 + 5 + 1 + 8 = 20 characters, against the
    // one-letter names of the other values.
    EXPECT_EQ(info.longestValueName, 20u);
    // 21 = the 20 stored 'x' bytes of "b" plus the NUL a read appends, one more than "c"'s 20
    // binary bytes.
    EXPECT_EQ(info.longestData, 21u);
    EXPECT_EQ(info.longestClass, 0u);
    EXPECT_EQ(info.classLength, 0u);
    EXPECT_EQ(std::string(info.className), "");
    // No security descriptor is reported, so the size is zero rather than the fill value.
    EXPECT_EQ(info.security, 0u);

    // The key's time is the one its parent's enumeration tells, and a change moves it on.
    Key parent("Software");
    FILETIME listed{};
    char name[32];
    // Walks the parent's subkeys until "Info" turns up. The ASSERT on each call ends the test if
    // the end is reached first, so listed always holds Info's time when the loop exits.
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(name);
        ASSERT_EQ(RegEnumKeyExA(parent, index, name, &length, nullptr, nullptr, nullptr, &listed),
                  ERROR_SUCCESS);
        if (std::string(name) == "Info")
            break;
    }
    EXPECT_EQ(info.written.dwHighDateTime, listed.dwHighDateTime);
    EXPECT_EQ(info.written.dwLowDateTime, listed.dwLowDateTime);
    // Deleting a value counts as a change, so the key's time must move forward. The two halves of
    // each FILETIME are joined into one 64-bit number so the comparison covers both.
    ASSERT_EQ(RegDeleteValueA(key, "c"), ERROR_SUCCESS);
    const Info later = QueryInfo(key);
    EXPECT_GT((ULONGLONG(later.written.dwHighDateTime) << 32) | later.written.dwLowDateTime,
              (ULONGLONG(info.written.dwHighDateTime) << 32) | info.written.dwLowDateTime);
    EXPECT_EQ(later.values, 3u);

    // Buffers of the sizes told hold every name and every value's data.
    std::vector<char> valueName(info.longestValueName + 1);
    // Buffers are sized from the first query, taken before "c" was removed. The name gets one
    // extra byte for its NUL, and the data exactly 21 bytes, which is what "b" needs.
    std::vector<BYTE> data(info.longestData);
    for (DWORD index = 0; index < later.values; ++index) {
        DWORD length = DWORD(valueName.size());
        DWORD size = DWORD(data.size());
        EXPECT_EQ(RegEnumValueA(key, index, valueName.data(), &length, nullptr, nullptr,
                                data.data(), &size),
                  ERROR_SUCCESS)
            << index;
    }
}

TEST(RegistryKeyInfo, EmptyKeyAndFailures) {
    Key empty("Software\\Info\\Leer");
    // A key with nothing in it reports zero for every count and every longest length, so all the
    // fill values must be overwritten.
    const Info info = QueryInfo(empty);
    ASSERT_EQ(info.status, ERROR_SUCCESS);
    EXPECT_EQ(info.subkeys, 0u);
    EXPECT_EQ(info.longestSubkey, 0u);
    EXPECT_EQ(info.values, 0u);
    EXPECT_EQ(info.longestValueName, 0u);
    EXPECT_EQ(info.longestData, 0u);
    // Every output may be left out.
    EXPECT_EQ(RegQueryInfoKeyA(empty, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);

    HKEY setOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Info\\Leer", 0, KEY_SET_VALUE, &setOnly),
              ERROR_SUCCESS);
    // The reserved argument must be null; a pointer to zero is still refused.
    DWORD reserved = 0;
    char className[4];
    struct Case {
        const char* what;
        LSTATUS status;
        LSTATUS expected;
    };
    // The statuses are taken while the array is built. QueryInfo on setOnly fails because
    // KEY_SET_VALUE does not include the right to query the key.
    const Case cases[] = {
        {"no right to read", QueryInfo(setOnly).status, ERROR_ACCESS_DENIED},
        {"unknown handle", QueryInfo(reinterpret_cast<HKEY>(0x7777)).status, ERROR_INVALID_HANDLE},
        {"reserved given",
         RegQueryInfoKeyA(empty, nullptr, nullptr, &reserved, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
         ERROR_INVALID_PARAMETER},
        {"class without its length",
         RegQueryInfoKeyA(empty, className, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status, c.expected) << c.what;
    }
    RegCloseKey(setOnly);
    // The key is removed while the Key object still holds its handle.
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Info\\Leer"), ERROR_SUCCESS);
    // That handle stays usable as a handle, but a query through it reports ERROR_KEY_DELETED
    // rather than an invalid handle.
    EXPECT_EQ(QueryInfo(empty).status, ERROR_KEY_DELETED);
}

/// Software\Tree with subkeys a (with a\b\c) and d, and values in Tree, a and c.
void BuildTree() {
    // Creating the deepest path also creates Tree, a and b. Values go into c and d here, then into
    // a and Tree below; b is left without a value.
    for (const char* path : {"Software\\Tree\\a\\b\\c", "Software\\Tree\\d"}) {
        Key key(path);
        ASSERT_EQ(SetBytes(key, "v", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    }
    Key a("Software\\Tree\\a");
    ASSERT_EQ(SetBytes(a, "v", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
    Key tree("Software\\Tree");
    ASSERT_EQ(SetBytes(tree, "v", REG_SZ, std::string("1\0", 2)), ERROR_SUCCESS);
}

// Returns 0xFFFF when the key cannot be opened, so a missing key does not pass as one with zero
// values.
DWORD ValueCount(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0xFFFF;
    DWORD values = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return values;
}

TEST(RegistryKeyInfo, DeleteTreeRemovesTheWholeSubtree) {
    struct Case {
        const char* what;
        REGSAM access;   ///< of the handle on Software\Tree
        const char* sub; ///< the path given to RegDeleteTreeA
        LSTATUS expected;
        std::vector<const char*> gone;
        std::vector<const char*> kept;
    };
    // "A\\B" matches a\b in spite of case and removes b with c below it, but keeps a. The two
    // null-path cases differ only in the handle's rights: clearing the key's own values needs more
    // than KEY_READ.
    const Case cases[] = {
        {"a subkey with everything below it",
         KEY_READ,
         "a",
         ERROR_SUCCESS,
         {"Software\\Tree\\a", "Software\\Tree\\a\\b\\c"},
         {"Software\\Tree", "Software\\Tree\\d"}},
        {"a deeper path",
         KEY_READ,
         "A\\B",
         ERROR_SUCCESS,
         {"Software\\Tree\\a\\b"},
         {"Software\\Tree\\a"}},
        // Null: everything below the key and its values go, the key stays.
        {"the key's contents",
         KEY_ALL_ACCESS,
         nullptr,
         ERROR_SUCCESS,
         {"Software\\Tree\\a", "Software\\Tree\\d"},
         {"Software\\Tree"}},
        {"the key's contents without the right to remove values",
         KEY_READ,
         nullptr,
         ERROR_ACCESS_DENIED,
         {},
         {"Software\\Tree\\a", "Software\\Tree\\d"}},
        // Empty: the key itself.
        {"the key itself", KEY_READ, "", ERROR_SUCCESS, {"Software\\Tree"}, {"Software"}},
        {"a missing subkey", KEY_READ, "x", ERROR_FILE_NOT_FOUND, {}, {"Software\\Tree\\a"}},
        {"a bad path", KEY_READ, "\\a", ERROR_BAD_PATHNAME, {}, {"Software\\Tree\\a"}},
    };
    // The tree is rebuilt for every case and fully removed at its end, so each case starts from
    // the same keys and values whatever the one before deleted.
    for (const Case& c : cases) {
        BuildTree();
        HKEY tree = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, c.access, &tree),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegDeleteTreeA(tree, c.sub), c.expected) << c.what;
        for (const char* path : c.gone) {
            EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, path), ERROR_FILE_NOT_FOUND)
                << c.what << ": " << path;
        }
        for (const char* path : c.kept) {
            EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, path), ERROR_SUCCESS) << c.what << ": " << path;
        }
        // A null path must also have cleared Tree's own value, which the subkey checks alone would
        // not show.
        if (c.sub == nullptr && c.expected == ERROR_SUCCESS) {
            EXPECT_EQ(ValueCount("Software\\Tree"), 0u) << c.what;
        }
        RegCloseKey(tree);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Tree");
    }
    // A root is never removed.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    // A handle value that was never opened is rejected before any path is looked at.
    EXPECT_EQ(RegDeleteTreeA(reinterpret_cast<HKEY>(0x7777), nullptr), ERROR_INVALID_HANDLE);
}

} // namespace
