// RegistryKeysTest.cpp: keys of the registry store: creation, names without case, deletion,
// enumeration, handles and rights, and the short forms of the older functions.
#include <krd/krd.h>

#include "RegistryTestKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using krd::test::Key;
using krd::test::OpenStatus;

// Collects names until the first call that does not succeed. An error therefore ends the list just
// as ERROR_NO_MORE_ITEMS does, and names longer than 255 characters would end it early.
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
    // One call creates every missing level of a four-level path, so the intermediate key A can be
    // opened on its own afterwards.
    Key first("Software\\Korvalis\\A\\B");
    ASSERT_EQ(first.Status(), ERROR_SUCCESS);
    EXPECT_EQ(first.Disposition(), DWORD(REG_CREATED_NEW_KEY));
    EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Korvalis\\A"), ERROR_SUCCESS);

    // Different case and a trailing backslash still reach the same key, so the disposition reports
    // it as existing.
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
    // Only ASCII letters and the listed code-page pairs fold. In "STRA\xDF E" just the ASCII
    // letters change, so it matches; "Strasse" spells ß differently and does not.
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
    // Each key is created under HKEY_CURRENT_USER before it is opened in the other spelling. A
    // failure names the spelling that did not open.
    for (const Case& c : cases) {
        Key created(c.created);
        ASSERT_EQ(created.Status(), ERROR_SUCCESS) << c.created;
        EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, c.opened), c.expected) << c.opened;
    }
    // The name keeps the spelling of its creation.
    Key software("Software");
    const std::vector<std::string> names = SubkeyNames(software);
    // The opens used upper case, yet enumeration returns the lower-case first letter given when
    // the key was created.
    EXPECT_NE(std::find(names.begin(), names.end(), "\xE4nderung"), names.end());
}

TEST(RegistryKeys, SubkeysEnumerateInNameOrderWithoutCase) {
    // Order ignores case: "Alpha" comes before "ALPHA2" because it is a prefix of it, and "Delta"
    // sorts between "beta" and "gamma". Each name is listed as created.
    Key parent("Software\\Enum");
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2", "Delta"})
        Key(("Software\\Enum\\" + std::string(name)).c_str());
    EXPECT_EQ(SubkeyNames(parent),
              (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Delta", "gamma"}));

    // The buffer must hold the name and its NUL; the length reported excludes the NUL.
    char name[6];
    // "Alpha" has 5 characters and needs 6 bytes with its NUL, so a length of 5 is refused.
    DWORD length = 5;
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    length = 6;
    char className[4] = "xyz";
    DWORD classLength = 4;
    FILETIME written{};
    // The class outputs are cleared to an empty string with length 0, and the write time is filled
    // in, shown by a non-zero high half.
    ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &length, nullptr, className, &classLength, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "Alpha");
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(className), "");
    EXPECT_EQ(classLength, 0u);
    EXPECT_GT(written.dwHighDateTime, 0u);
    length = sizeof(name);
    // Five subkeys take indexes 0 to 4, so 5 is one past the end.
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
    // Order matters: Child is refused while Grandchild exists. Grandchild is then deleted through
    // a path in another case, after which Child can go, and a second try finds nothing.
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
    // child's handle still points at the removed Grandchild, so reads, writes and creation below
    // it all report the deletion.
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
    // The calls run in array order while it is built, so "open with trailing backslash" finds the
    // key X that the case before created, spelled in another case.
    const Case cases[] = {
        {"open missing", RegOpenKeyExA(key, "Nope", 0, KEY_READ, &result), ERROR_FILE_NOT_FOUND},
        {"trailing backslash",
         RegCreateKeyExA(key, "X\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
         ERROR_SUCCESS},
        {"open with trailing backslash", RegOpenKeyExA(key, "x\\", 0, KEY_READ, &result),
         ERROR_SUCCESS},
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
    // A null path opens another handle on the same key. It can be closed once on its own without
    // touching the Key object's handle.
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
    // KEY_READ carries no right to set or delete values, so both changes are refused.
    EXPECT_EQ(RegSetValueExA(readOnly, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly, "v"), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // A handle opened only for setting values cannot read them back.
    HKEY writeOnly = nullptr;
    // READ_CONTROL alongside KEY_SET_VALUE still grants no value query.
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

TEST(RegistryKeys, CreatingBelowAHandleDoesNotAskForItsRights) {
    Key("Software\\Below\\Existing");
    struct Case {
        REGSAM parentAccess;
        const char* name;
        DWORD disposition;
    };
    // Each parent handle lacks KEY_CREATE_SUB_KEY, yet creation succeeds. The second KEY_NOTIFY
    // case opens the key the first made, whose trailing backslash was dropped.
    const Case cases[] = {
        {KEY_READ, "Existing", REG_OPENED_EXISTING_KEY},
        {KEY_READ, "Neu", REG_CREATED_NEW_KEY},
        {KEY_NOTIFY, "Benachrichtigt\\", REG_CREATED_NEW_KEY},
        {KEY_NOTIFY, "Benachrichtigt", REG_OPENED_EXISTING_KEY},
        {KEY_SET_VALUE, "Gesetzt\\Tief\\", REG_CREATED_NEW_KEY},
    };
    for (const Case& c : cases) {
        HKEY parent = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Below", 0, c.parentAccess, &parent),
                  ERROR_SUCCESS);
        HKEY child = nullptr;
        DWORD disposition = 0;
        // The child asks for KEY_ALL_ACCESS, which the set below relies on.
        EXPECT_EQ(RegCreateKeyExA(parent, c.name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child,
                                  &disposition),
                  ERROR_SUCCESS)
            << c.name;
        EXPECT_EQ(disposition, c.disposition) << c.name;
        // The new handle has the rights it asked for, whatever the parent's were.
        EXPECT_EQ(RegSetValueExA(child, "v", 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
                  ERROR_SUCCESS)
            << c.name;
        RegCloseKey(child);
        RegCloseKey(parent);
    }
    // The two-level path made through a KEY_SET_VALUE parent exists, and a trailing backslash does
    // not stop the lookup.
    EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Below\\Gesetzt\\Tief\\"), ERROR_SUCCESS);
}

TEST(RegistryKeys, ShortFormsOfTheOlderFunctions) {
    Key parent("Software\\Short");
    HKEY created = nullptr;
    // The older function creates both missing levels in one call.
    ASSERT_EQ(RegCreateKeyA(parent, "Eins\\Zwei", &created), ERROR_SUCCESS);
    // Created with full access.
    EXPECT_EQ(RegSetValueExA(created, "v", 0, REG_BINARY, reinterpret_cast<const BYTE*>("x"), 1),
              ERROR_SUCCESS);
    RegCloseKey(created);
    HKEY opened = nullptr;
    // "eins" reaches Eins in spite of case. The delete below gets past the rights check to
    // ERROR_FILE_NOT_FOUND.
    ASSERT_EQ(RegOpenKeyA(parent, "eins", &opened), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(opened, "nichts"), ERROR_FILE_NOT_FOUND); // full access too
    RegCloseKey(opened);

    // An empty path gives back the handle itself, not a new one.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        HKEY same = nullptr;
        // Both null and "" return the parent's own handle value, so closing the result would close
        // the parent.
        EXPECT_EQ(RegCreateKeyA(parent, empty, &same), ERROR_SUCCESS);
        EXPECT_EQ(same, static_cast<HKEY>(parent));
        same = nullptr;
        EXPECT_EQ(RegOpenKeyA(parent, empty, &same), ERROR_SUCCESS);
        EXPECT_EQ(same, static_cast<HKEY>(parent));
    }

    struct Case {
        const char* what;
        LSTATUS status;
        LSTATUS expected;
    };
    char name[8];
    HKEY result = nullptr;
    // Evaluated in order. "Eins" is 4 characters, so a 4-byte buffer leaves no room for the NUL.
    // Deleting Zwei through the 64-bit view also empties it for the 32-bit view, and the second
    // delete then finds nothing.
    const Case cases[] = {
        {"open missing", RegOpenKeyA(parent, "Drei", &result), ERROR_FILE_NOT_FOUND},
        {"open without result", RegOpenKeyA(parent, "Eins", nullptr), ERROR_INVALID_PARAMETER},
        {"create bad path", RegCreateKeyA(parent, "\\Eins", &result), ERROR_BAD_PATHNAME},
        {"create below unknown handle", RegCreateKeyA(reinterpret_cast<HKEY>(0x7777), "", &result),
         ERROR_INVALID_HANDLE},
        {"enum first", RegEnumKeyA(parent, 0, name, sizeof(name)), ERROR_SUCCESS},
        {"enum without room for the NUL", RegEnumKeyA(parent, 0, name, 4), ERROR_MORE_DATA},
        {"enum past the end", RegEnumKeyA(parent, 1, name, sizeof(name)), ERROR_NO_MORE_ITEMS},
        {"delete with subkeys", RegDeleteKeyExA(parent, "Eins", KEY_WOW64_32KEY, 0),
         ERROR_ACCESS_DENIED},
        {"delete in the other view", RegDeleteKeyExA(parent, "Eins\\Zwei", KEY_WOW64_64KEY, 0),
         ERROR_SUCCESS},
        {"delete again", RegDeleteKeyExA(parent, "Eins\\Zwei", KEY_WOW64_32KEY, 0),
         ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
    // After Zwei is gone only Eins is left under Short, at index 0.
    EXPECT_EQ(RegEnumKeyA(parent, 0, name, sizeof(name)), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name), "Eins");
}

} // namespace
