// RegistryKeysTest.cpp: keys of the registry store: creation, names without case, deletion,
// enumeration, handles and rights.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A key below HKEY_CURRENT_USER, closed when the test ends.
class Key {
public:
    explicit Key(const char* path, HKEY root = HKEY_CURRENT_USER, REGSAM access = KEY_ALL_ACCESS) {
        m_status =
            RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &m_key, &m_disposition);
    }
    ~Key() {
        if (m_status == ERROR_SUCCESS)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    operator HKEY() const { return m_key; }
    LSTATUS Status() const { return m_status; }
    DWORD Disposition() const { return m_disposition; }

private:
    HKEY m_key = nullptr;
    LSTATUS m_status = ERROR_INVALID_FUNCTION;
    DWORD m_disposition = 0;
};

LSTATUS OpenStatus(HKEY root, const char* path, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(root, path, 0, access, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(name);
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

TEST(RegistryKeys, CreateMakesEveryLevelAndReportsWhetherItExisted) {
    Key first("Software\\Korvalis\\A\\B");
    ASSERT_EQ(first.Status(), ERROR_SUCCESS);
    EXPECT_EQ(first.Disposition(), DWORD(REG_CREATED_NEW_KEY));
    EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Korvalis\\A"), ERROR_SUCCESS);

    Key again("software\\KORVALIS\\a\\b\\");
    ASSERT_EQ(again.Status(), ERROR_SUCCESS);
    EXPECT_EQ(again.Disposition(), DWORD(REG_OPENED_EXISTING_KEY));

    // The roots are separate trees of the same store.
    EXPECT_EQ(OpenStatus(HKEY_LOCAL_MACHINE, "Software\\Korvalis"), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryKeys, NamesMatchWithoutCaseInTheWindowsCodePage) {
    // Windows-1252: ä/Ä = E4/C4, š/Š = 9A/8A, ÿ/Ÿ = FF/9F. ß has no capital and stays itself.
    struct Case {
        const char* created;
        const char* opened;
        LSTATUS expected;
    };
    const Case cases[] = {
        {"Software\\\xE4nderung", "SOFTWARE\\\xC4NDERUNG", ERROR_SUCCESS},
        {"Software\\\x9A"
         "ablona",
         "software\\\x8A"
         "ABLONA",
         ERROR_SUCCESS},
        {"Software\\\xFF", "Software\\\x9F", ERROR_SUCCESS},
        {"Software\\Stra\xDF"
         "e",
         "Software\\STRA\xDF"
         "E",
         ERROR_SUCCESS},
        {"Software\\Stra\xDF"
         "e",
         "Software\\Strasse", ERROR_FILE_NOT_FOUND},
        {"Software\\\xE4", "Software\\a", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        Key created(c.created);
        ASSERT_EQ(created.Status(), ERROR_SUCCESS) << c.created;
        EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, c.opened), c.expected) << c.opened;
    }
    // The name keeps the spelling of its creation.
    Key software("Software");
    const std::vector<std::string> names = SubkeyNames(software);
    EXPECT_NE(std::find(names.begin(), names.end(), "\xE4nderung"), names.end());
}

TEST(RegistryKeys, SubkeysEnumerateInNameOrderWithoutCase) {
    Key parent("Software\\Enum");
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2", "Delta"})
        Key(("Software\\Enum\\" + std::string(name)).c_str());
    EXPECT_EQ(SubkeyNames(parent),
              (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Delta", "gamma"}));

    // The buffer must hold the name and its NUL; the length reported excludes the NUL.
    char name[6];
    DWORD length = 5;
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    length = 6;
    char className[4] = "xyz";
    DWORD classLength = 4;
    FILETIME written{};
    ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &length, nullptr, className, &classLength, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "Alpha");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(className), "");
    EXPECT_EQ(classLength, 0u);
    EXPECT_GT(written.dwHighDateTime, 0u);
    length = sizeof(name);
    EXPECT_EQ(RegEnumKeyExA(parent, 5, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
}

TEST(RegistryKeys, DeleteFollowsTheWindowsRules) {
    Key parent("Software\\Del");
    Key child("Software\\Del\\Child\\Grandchild");
    const BYTE data[] = {1};
    ASSERT_EQ(RegSetValueExA(child, "v", 0, REG_BINARY, data, 1), ERROR_SUCCESS);

    struct Case {
        HKEY base;
        const char* path;
        LSTATUS expected;
    };
    const Case cases[] = {
        {parent, "Child", ERROR_ACCESS_DENIED},    // still has a subkey
        {parent, "Missing", ERROR_FILE_NOT_FOUND}, // nothing to delete
        {parent, "child\\GRANDCHILD", ERROR_SUCCESS}, {parent, "Child", ERROR_SUCCESS}, // now empty
        {parent, "Child", ERROR_FILE_NOT_FOUND},      // already gone
        {HKEY_CURRENT_USER, "", ERROR_ACCESS_DENIED}, // a root stays
        {parent, "\\Child", ERROR_BAD_PATHNAME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegDeleteKeyA(c.base, c.path), c.expected) << c.path;

    // The handle of a deleted key stays open but every use reports the deletion.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(child, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(child, "v", 0, REG_BINARY, data, 1), ERROR_KEY_DELETED);
    HKEY below = nullptr;
    EXPECT_EQ(RegCreateKeyExA(child, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_KEY_DELETED);
    // Re-creating the path makes a new key; the deleted one's values do not come back.
    Key recreated("Software\\Del\\Child\\Grandchild");
    EXPECT_EQ(RegQueryValueExA(recreated, "v", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST(RegistryKeys, HandlesAndArgumentsAreChecked) {
    Key key("Software\\Handles");
    HKEY result = nullptr;
    struct Case {
        const char* what;
        LSTATUS status;
        LSTATUS expected;
    };
    const Case cases[] = {
        {"open missing", RegOpenKeyExA(key, "Nope", 0, KEY_READ, &result), ERROR_FILE_NOT_FOUND},
        {"leading backslash",
         RegCreateKeyExA(key, "\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
         ERROR_BAD_PATHNAME},
        {"empty level",
         RegCreateKeyExA(key, "X\\\\Y", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
         ERROR_BAD_PATHNAME},
        {"no result pointer", RegOpenKeyExA(key, "", 0, KEY_READ, nullptr),
         ERROR_INVALID_PARAMETER},
        {"unknown handle", RegOpenKeyExA(reinterpret_cast<HKEY>(0x7777), "", 0, KEY_READ, &result),
         ERROR_INVALID_HANDLE},
        {"close unknown", RegCloseKey(reinterpret_cast<HKEY>(0x7777)), ERROR_INVALID_HANDLE},
        {"close root", RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;

    // A handle is closed once; the second close finds nothing.
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExA(key, nullptr, 0, KEY_READ, &again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(again), ERROR_INVALID_HANDLE);
}

TEST(RegistryKeys, RightsOfTheHandleAreEnforced) {
    Key("Software\\Rights\\Existing");
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &readOnly),
              ERROR_SUCCESS);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(readOnly, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "v"), ERROR_ACCESS_DENIED);
    // Without the right to create subkeys an existing key opens, a missing one is refused.
    HKEY sub = nullptr;
    EXPECT_EQ(
        RegCreateKeyExA(readOnly, "Existing", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(sub);
    EXPECT_EQ(RegCreateKeyExA(readOnly, "New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // A handle opened only for setting values cannot read them back.
    HKEY writeOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_SET_VALUE | READ_CONTROL,
                            &writeOnly),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(writeOnly, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(writeOnly, "v", nullptr, nullptr, nullptr, &size),
              ERROR_ACCESS_DENIED);
    RegCloseKey(writeOnly);
}

} // namespace
