// CompanyRegistryTest.cpp: values below the company key: entry paths, types, defaults written
// on first read, and a store that cannot be opened.
#include <krd/krd.h>

#include "support/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

LSTATUS OpenCompanySubkey(const char* path) {
    HKEY key = nullptr;
    const std::string full = std::string("Software\\Korvalis") + (*path ? "\\" : "") + path;
    const LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS)
        RegCloseKey(key);
    return status;
}

std::string RawValue(const char* keyPath, const char* name, DWORD& type) {
    HKEY key = nullptr;
    const std::string full = std::string("Software\\Korvalis") + (*keyPath ? "\\" : "") + keyPath;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char buffer[1024];
    DWORD size = sizeof(buffer);
    const LSTATUS status =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(buffer, size) : "<no value>";
}

TEST(CompanyRegistry, ReadWithDefaultCreatesThePathAndStoresTheDefault) {
    EXPECT_EQ(GetRegistryEntry("A/B\\C", 5), 5ul);
    EXPECT_EQ(OpenCompanySubkey("A"), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RawValue("A\\B", "C", type), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(type, DWORD(REG_DWORD));

    SetRegistryEntry("a\\b\\c", 9ul); // names match without regard to case
    EXPECT_EQ(GetRegistryEntry("A/B\\C", 5), 9ul);

    EXPECT_EQ(GetRegistryStringEntry("Trace\\Datei", CString("C:\\TraceKRProgrammstart.out")),
              CString("C:\\TraceKRProgrammstart.out"));
    EXPECT_EQ(RawValue("Trace", "Datei", type), std::string("C:\\TraceKRProgrammstart.out\0", 28));
    EXPECT_EQ(type, DWORD(REG_SZ));
}

TEST(CompanyRegistry, ExistenceTestLeavesTheSubkeysBehind) {
    EXPECT_EQ(ExistRegistryEntry("X\\Y"), 0);
    EXPECT_EQ(OpenCompanySubkey("X"), ERROR_SUCCESS);
    DWORD type = 0;
    EXPECT_EQ(RawValue("X", "Y", type), "<no value>");

    // A path without separator names a value directly in the company key.
    SetRegistryEntry("TraceProgrammStart", 1ul);
    EXPECT_EQ(RawValue("", "TraceProgrammStart", type), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(ExistRegistryEntry("traceprogrammstart"), 1);
}

TEST(CompanyRegistry, TypesAndSizesDecideWhatAReadGives) {
    const std::string longest(519, 'x');
    const std::string tooLong(520, 'x');
    SetRegistryEntry("T\\Text", "abc");
    SetRegistryEntry("T\\Zahl", 7ul);
    SetRegistryEntry("T\\Leer", "");
    SetRegistryEntry("T\\Lang", longest.c_str());
    SetRegistryEntry("T\\ZuLang", tooLong.c_str());
    SetRegistryEntry("T\\\xC4nderung", "\xFC");
    SetRegistryEntry("T\\Null", static_cast<const char*>(nullptr));

    struct Case {
        const char* path;
        unsigned long number;
        unsigned long numberWithDefault; // default 42
        std::string text;
        std::string textWithDefault; // default "d"
    };
    const Case cases[] = {
        {"T\\Text", 0, 0, "abc", "abc"}, // a text is no number, not even the default
        {"T\\Zahl", 7, 7, "", ""},       // a number is no text
        {"T\\Leer", 0, 0, "", ""},
        {"T\\Lang", 0, 0, longest, longest},     // 519 characters and the NUL fit
        {"T\\ZuLang", 0, 0, "", ""},             // 520 do not
        {"t/\xE4NDERUNG", 0, 0, "\xFC", "\xFC"}, // ä equals Ä
        {"T\\Null", 0, 42, "", ""},              // a null text stored nothing, so the 42 is stored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRegistryEntry(c.path), c.number) << c.path;
        EXPECT_EQ(GetRegistryEntry(c.path, 42), c.numberWithDefault) << c.path;
        EXPECT_EQ(std::string(GetRegistryStringEntry(c.path).GetString()), c.text) << c.path;
        EXPECT_EQ(std::string(GetRegistryStringEntry(c.path, CString("d")).GetString()),
                  c.textWithDefault)
            << c.path;
    }
    DWORD type = 0;
    EXPECT_EQ(RawValue("T", "Leer", type), std::string("\0", 1)); // the empty text is one byte
}

TEST(CompanyRegistry, StoreThatCannotBeOpenedGivesDefaultsAndNoCrash) {
    // The library opens the store when it is loaded: the broken store must be in place before
    // the process starts, so the checks run in a new process.
    if (!krd::test::InFreshProcess()) {
        const std::string store = std::string(std::getenv("KRD_PREFIX")) + "/registry.db";
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(store + suffix);
        std::filesystem::create_directories(store);
        EXPECT_EQ(krd::test::RunTestInFreshProcess(), 0);
        return;
    }
    EXPECT_EQ(GetCompanyRegistryKey(), nullptr);
    SetRegistryEntry("SendMail\\TryFirst32", 0ul);
    EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32", 1), 1ul);
    EXPECT_EQ(GetRegistryEntry("SendMail\\TryFirst32"), 0ul);
    EXPECT_EQ(GetRegistryStringEntry("TraceProgrammStartDateiname", CString("C:\\x.out")),
              CString("C:\\x.out"));
    EXPECT_EQ(GetRegistryStringEntry("TraceProgrammStartDateiname"), CString());
    EXPECT_EQ(ExistRegistryEntry("TraceProgrammStart"), 0);
    CString text("alt");
    EXPECT_FALSE(GetRegString(HKEY_LOCAL_MACHINE, "Software", "v", text));
    EXPECT_EQ(text, CString());
    EXPECT_EQ(GetRegistryStringHKLMOderHKCU("Software", "v"), CString());
    EXPECT_FALSE(SetInternetExplorerEmulationModeAufAktuellenIEFuerDiesesProgramm());
}

} // namespace
