// RegistryReadersTest.cpp: text values read anywhere in the registry, and the browser
// emulation mode of the running program.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates the key if needed and stores the raw bytes with the given type. An ASSERT in this void
// helper only leaves the helper, not the calling test.
void Store(HKEY root, const char* path, const char* name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             DWORD(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(RegistryReaders, TextsOfEveryLengthAndOnlyTexts) {
    const std::string medium(100, 'm'); // more than the first 10 bytes of GetRegString
    const std::string large(3000, 'g'); // more than the first 1024 bytes of GetRegistryString
    Store(HKEY_CURRENT_USER, "Software\\Mail", "medium", REG_SZ, medium + '\0');
    Store(HKEY_CURRENT_USER, "Software\\Mail", "large", REG_SZ, large + '\0');
    // An empty value name addresses the key's default value; the length 18 keeps the terminating
    // NUL among the stored bytes.
    Store(HKEY_CURRENT_USER, "Software\\Mail", "", REG_SZ, std::string("Microsoft Outlook\0", 18));
    // A four-byte DWORD; a value of a type other than text counts as not found for every reader.
    Store(HKEY_CURRENT_USER, "Software\\Mail", "number", REG_DWORD, std::string("\1\0\0\0", 4));
    // Six bytes with a NUL in the middle, so the text ends before cd.
    Store(HKEY_CURRENT_USER, "Software\\Mail", "inner", REG_SZ, std::string("ab\0cd\0", 6));
    // Stored without a terminating NUL, so readers must bound the text by the stored size.
    Store(HKEY_CURRENT_USER, "Software\\Mail", "bare", REG_SZ, "xyz");

    struct Case {
        const char* value;
        bool found;
        std::string text;
    };
    const Case cases[] = {
        {"medium", true, medium},        {"large", true, large},
        {"", true, "Microsoft Outlook"}, // the default value of the key
        {"inner", true, "ab"},           // ends at the first NUL
        {"bare", true, "xyz"},           // or at the end of the stored bytes
        {"number", false, ""},           {"missing", false, ""},
    };
    // Each case goes through three readers: the bool one, the int-returning one with an output,
    // and the overload that returns the text; all must agree.
    for (const Case& c : cases) {
        // The output starts as old, so a reader that leaves it untouched when nothing is found
        // fails the test; the expected text is then empty.
        CString viaShell("old");
        EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, "Software\\Mail", c.value, viaShell), c.found)
            << c.value;
        EXPECT_EQ(std::string(viaShell.GetString()), c.text) << c.value;
        CString direct("old");
        // This reader reports found as 1 and not found as 0.
        EXPECT_EQ(GetRegistryString(HKEY_CURRENT_USER, "Software\\Mail", c.value, direct),
                  c.found ? 1 : 0)
            << c.value;
        EXPECT_EQ(std::string(direct.GetString()), c.text) << c.value;
        EXPECT_EQ(std::string(
                      GetRegistryString(HKEY_CURRENT_USER, "Software\\Mail", c.value).GetString()),
                  c.text)
            << c.value;
    }
    CString out("old");
    // A missing key, not only a missing value, also clears the output.
    EXPECT_EQ(GetRegistryString(HKEY_CURRENT_USER, "Software\\Fehlt", "x", out), 0);
    EXPECT_EQ(out, CString());
}

TEST(RegistryReaders, MachineValueWinsOverTheUsersOne) {
    Store(HKEY_CURRENT_USER, "Software\\Both", "v", REG_SZ, std::string("user\0", 5));
    Store(HKEY_LOCAL_MACHINE, "Software\\Both", "v", REG_SZ, std::string("machine\0", 8));
    Store(HKEY_CURRENT_USER, "Software\\UserOnly", "v", REG_SZ, std::string("user\0", 5));
    // HKEY_LOCAL_MACHINE is asked first; the user's value is used only when the machine has none,
    // and empty text comes back when neither has one.
    EXPECT_EQ(GetRegistryStringHKLMOderHKCU("Software\\Both", "v"), CString("machine"));
    EXPECT_EQ(GetRegistryStringHKLMOderHKCU("Software\\UserOnly", "v"), CString("user"));
    EXPECT_EQ(GetRegistryStringHKLMOderHKCU("Software\\None", "v"), CString());
}

TEST(RegistryReaders, BrowserEmulationFollowsTheStoredVersion) {
    const char* kFeature = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                           "FEATURE_BROWSER_EMULATION";
    const char* kProgram = "krd_test_settings_store"; // the file name of this test program
    struct Case {
        const char* version; // null: none stored
        bool result;
        DWORD mode;
    };
    // Only two versions are accepted, and in both the mode is the leading number times 1000: 8.0
    // gives 8000, 11.0.19041.1 gives 11000. An empty text, a bare 11, 7.0 and a leading letter are
    // refused.
    const Case cases[] = {
        {nullptr, false, 0},
        {"", false, 0},
        {"7.0", false, 0},
        {"11", false, 0},
        {"x1.0", false, 0},
        {"8.0", true, 8000},
        {"11.0.19041.1", true, 11000},
    };
    for (const Case& c : cases) {
        // Both keys are removed before each case, so a mode written by an earlier case cannot make
        // a refused case look successful.
        RegDeleteKeyA(HKEY_CURRENT_USER, kFeature);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer");
        if (c.version != nullptr)
            Store(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", "svcVersion",
                  REG_SZ, std::string(c.version) + '\0');
        EXPECT_EQ(SetInternetExplorerEmulationModeAufAktuellenIEFuerDiesesProgramm(), c.result)
            << (c.version ? c.version : "none");
        DWORD mode = 0;
        DWORD size = sizeof(mode);
        // SRRF_RT_REG_DWORD limits the read to a DWORD value; in refused cases the expected mode 0
        // relies on mode starting at 0.
        const LSTATUS status = SHRegGetValueA(HKEY_CURRENT_USER, kFeature, kProgram,
                                              SRRF_RT_REG_DWORD, nullptr, &mode, &size);
        EXPECT_EQ(status == ERROR_SUCCESS, c.result) << (c.version ? c.version : "none");
        EXPECT_EQ(mode, c.mode) << (c.version ? c.version : "none");
    }
}

} // namespace
