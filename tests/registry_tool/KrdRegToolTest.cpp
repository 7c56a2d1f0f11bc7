// KrdRegToolTest.cpp: the krd-reg program: export and import give back every key and byte,
// and a faulty import file changes nothing.
#include <krd/krd.h>
#include <krd/platform/system/detail/RegistryStoredValue.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kTool = std::string(KRD_TEST_BINARY_DIR) + "/tools/krd-reg/krd-reg";

// The arguments go through the shell, so single-quoted parts keep their backslashes and spaces.
// stderr goes to errorFile. The result is the tool's exit code, or -1 when it did not exit
// normally.
int RunTool(const std::string& arguments, const std::string& errorFile = "/dev/null") {
    const int status = std::system((kTool + " " + arguments + " 2>" + errorFile).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct StoredValue {
    HKEY root;
    const char* key;
    const char* name;
    DWORD type;
    std::string bytes;
};

// The values cover edge cases: the default value (empty name) next to a value actually named "@";
// a text without NUL; a text with CR LF and an inner NUL; a DWORD of only two bytes; a QWORD; 100
// binary bytes; empty binary data; a type number with no name; and a key under HKEY_LOCAL_MACHINE.
const StoredValue kValues[] = {
    {HKEY_CURRENT_USER, "Software\\Korvalis", "TraceProgrammStart", REG_DWORD,
     std::string("\x05\0\0\0", 4)},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "Pfad", REG_SZ,
     std::string("C:\\Daten\\\"Gr\xFC\xDF"
                 "e\"\0",
                 17)},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "", REG_SZ, std::string("default\0", 8)},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "@", REG_SZ, std::string("at\0", 3)},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "leer", REG_SZ, std::string("\0", 1)},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "ohneNull", REG_SZ, "abc"},
    {HKEY_CURRENT_USER, "Software\\Korvalis", "Zeilen", REG_SZ, std::string("a\r\nb\0c\0", 7)},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "kurz", REG_DWORD, "\x01\x02"},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "q", REG_QWORD,
     std::string("\x01\0\0\0\0\0\0\x80", 8)},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "lang", REG_BINARY,
     std::string(100, '\xAB')},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "nichts", REG_BINARY, ""},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "env", REG_EXPAND_SZ,
     std::string("%HOME%\\x\0", 9)},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "liste", REG_MULTI_SZ,
     std::string("a\0b\0\0", 5)},
    {HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung", "eigen", 0x1234, "xyz"},
    {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "svcVersion", REG_SZ,
     std::string("11.0.19041.1\0", 13)},
};

// A failed ASSERT here returns from StoreAll only, and the calling test goes on.
void StoreAll() {
    for (const StoredValue& v : kValues) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(v.root, v.key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key, v.name, 0, v.type,
                                 reinterpret_cast<const BYTE*>(v.bytes.data()),
                                 DWORD(v.bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // "Leer\\Auch leer" holds no values, so it checks that export and import keep keys that only
    // exist as a path.
    HKEY empty = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Leer\\Auch leer", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &empty, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(empty);
}

LSTATUS OpenStatus(HKEY root, const char* path) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(root, path, 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

TEST(KrdRegTool, ExportThenImportGivesBackEveryKeyAndByte) {
    StoreAll();
    const std::string folder = krd::test::MakeTempFolder("krd-reg");
    // The export is given only a file name and no key.
    ASSERT_EQ(RunTool("export " + folder + "/first.reg"), 0);

    // Each delete removes a whole tree from the store. Afterwards, every tree that held exported
    // data is gone before the import.
    for (const char* key : {"'HKCU\\Software\\Korvalis'", "'HKCU\\Software\\Leer'",
                            "'HKEY_LOCAL_MACHINE\\Software\\Microsoft'"})
        ASSERT_EQ(RunTool(std::string("delete ") + key), 0) << key;
    // Every program start (the tool's too) makes the company key again for its start-trace
    // setting, so the deleted tree shows in the subkey.
    ASSERT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Korvalis\\\xC4nderung"),
              ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Leer"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(OpenStatus(HKEY_LOCAL_MACHINE, "Software\\Microsoft"), ERROR_FILE_NOT_FOUND);

    // The import must recreate each key and value from the file alone.
    ASSERT_EQ(RunTool("import " + folder + "/first.reg"), 0);
    for (const StoredValue& v : kValues) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(v.root, v.key, 0, KEY_READ, &key), ERROR_SUCCESS) << v.key;
        // The bytes as stored: a text without its NUL must come back without one.
        std::string bytes;
        DWORD type = 0;
        // QueryStoredValue is used because a RegQueryValueExA read of "ohneNull" would report 4
        // bytes with an appended NUL.
        ASSERT_EQ(krd::registry::QueryStoredValue(key, v.name, type, bytes), ERROR_SUCCESS)
            << v.name;
        EXPECT_EQ(bytes, v.bytes) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        RegCloseKey(key);
    }
    // The empty key tree is recreated as well.
    EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\Leer\\Auch leer"), ERROR_SUCCESS);

    // A second export of the imported store is the same text, byte for byte.
    ASSERT_EQ(RunTool("export " + folder + "/second.reg"), 0);
    // Identical exports mean the export is deterministic and the import keeps everything the
    // export wrote.
    const std::string first = krd::test::ReadFileBytes(folder + "/first.reg");
    EXPECT_EQ(krd::test::ReadFileBytes(folder + "/second.reg"), first);
    // The file starts with the REGEDIT4 header and CR LF line ends: 8 characters plus 2.
    EXPECT_EQ(first.substr(0, 10), "REGEDIT4\r\n");
    // A DWORD is written as eight hex digits, and the default value is written under the name @.
    EXPECT_NE(first.find("\"TraceProgrammStart\"=dword:00000005\r\n"), std::string::npos);
    EXPECT_NE(first.find("@=\"default\"\r\n"), std::string::npos);
}

TEST(KrdRegTool, FaultyImportChangesNothingAndNamesTheLine) {
    const std::string folder = krd::test::MakeTempFolder("krd-reg");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=dword:1\n\"y\"=dword:123456789\n",
         "line 5:"},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\x]\n", "line 2:"},
        {"[HKEY_CURRENT_USER\\Software\\A]\n", "line 1:"},
        {"REGEDIT4\n\"x\"=\"no key above\"\n", "line 2:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=hex:01,2\n", "line 3:"},
    };
    for (const auto& c : cases) {
        krd::test::WriteFileBytes(folder + "/bad.reg", c.text);
        // Exit code 1 marks a failed import, and its message goes to error.txt.
        EXPECT_EQ(RunTool("import " + folder + "/bad.reg", folder + "/error.txt"), 1) << c.text;
        EXPECT_NE(krd::test::ReadFileBytes(folder + "/error.txt").find(c.message),
                  std::string::npos)
            << krd::test::ReadFileBytes(folder + "/error.txt");
        // Software\\A never exists afterwards, not even from the lines before the faulty one.
        EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software\\A"), ERROR_FILE_NOT_FOUND) << c.text;
    }
}

TEST(KrdRegTool, NamesWithANulByteAreRefusedAndTouchNothing) {
    // Cut at the NUL, the names would be those of a key and a value that exist.
    HKEY kept = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Behalten", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &kept, nullptr),
              ERROR_SUCCESS);
    // "alt" is stored with its NUL: 4 bytes.
    ASSERT_EQ(RegSetValueExA(kept, "w", 0, REG_SZ, reinterpret_cast<const BYTE*>("alt"), 4),
              ERROR_SUCCESS);
    RegCloseKey(kept);
    const std::string folder = krd::test::MakeTempFolder("krd-reg");
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the inner NUL in each std::string. The first case is a
    // deletion section.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Behalten\0weg]\n"s, "line 2:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Behalten\0x]\n\"w\"=\"neu\"\n"s, "line 2:"},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Behalten]\n\"w\0x\"=\"neu\"\n"s, "line 3:"},
    };
    for (const auto& c : cases) {
        krd::test::WriteFileBytes(folder + "/bad.reg", c.text);
        EXPECT_EQ(RunTool("import " + folder + "/bad.reg", folder + "/error.txt"), 1) << c.text;
        EXPECT_NE(krd::test::ReadFileBytes(folder + "/error.txt").find(c.message),
                  std::string::npos)
            << krd::test::ReadFileBytes(folder + "/error.txt");
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Behalten", 0, KEY_READ, &key),
                  ERROR_SUCCESS)
            << c.text;
        // Eight bytes hold "alt" with its NUL, which is all that is expected back.
        char value[8] = "";
        DWORD size = sizeof value;
        EXPECT_EQ(
            RegQueryValueExA(key, "w", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
        // The key and "alt" survive all three files: nothing was deleted or overwritten.
        EXPECT_STREQ(value, "alt") << c.text;
        RegCloseKey(key);
    }
}

TEST(KrdRegTool, SetQueryAndDeleteFromTheCommandLine) {
    // The key and value are given on the command line as spelled in this source. The key is then
    // opened below with the byte spelling of the store, so the tool converts between them.
    ASSERT_EQ(RunTool("set 'HKCU\\Software\\Korvalis\\Größe' Wert REG_SZ 'Grüße'"), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                            "Software\\Korvalis\\Gr\xD6\xDF"
                            "e",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    char buffer[16];
    DWORD size = sizeof(buffer);
    // The value was set as "Wert" and is read as "wert": the name matches without case.
    ASSERT_EQ(
        RegQueryValueExA(key, "wert", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    // A REG_SZ set from the command line is stored with its NUL: 6 bytes.
    EXPECT_EQ(std::string(buffer, size), std::string("Gr\xFC\xDF"
                                                     "e\0",
                                                     6));
    RegCloseKey(key);

    // Exit code 0 is success, 1 a failed operation and 2 a usage error. Unquoted "\\\\" reaches
    // the tool as a single backslash after the shell. Deleting the same value twice gives 0 and
    // then 1, because the cases run in order.
    const struct {
        const char* arguments;
        int expected;
    } cases[] = {
        {"query 'HKCU\\Software\\Korvalis\\Größe' Wert", 0},
        {"query 'HKCU\\Software\\Korvalis\\Größe' Fehlt", 1},
        {"set HKCU\\\\Software n REG_DWORD 4294967296", 1}, // does not fit 32 bits
        {"set HKCU\\\\Software n REG_WHATEVER 1", 2},
        {"set HKCR\\\\Software n REG_SZ x", 2},
        {"delete HKCU", 1},
        {"delete 'HKCU\\Software\\Korvalis\\Größe' Wert", 0},
        {"delete 'HKCU\\Software\\Korvalis\\Größe' Wert", 1},
        {"", 2},
        // Last: every program start (as the tool's) opens the store, which makes "Software"
        // anew.
        {"delete 'HKCU\\Software'", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunTool(c.arguments), c.expected) << c.arguments;
    // The check runs after the tool has exited, in this process.
    EXPECT_EQ(OpenStatus(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
}

} // namespace
