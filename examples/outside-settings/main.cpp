// main.cpp: an outside program that keeps its settings through the installed library, using
// krd/krd.h only: registry store, INI functions, company key and program settings.
#include <krd/krd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Counts failed checks across the whole run; main turns it into the exit code, so one failure
// makes the program return 1.
int failures = 0;

// Reports and counts instead of stopping, so every later check still runs and the summary gives
// the full count.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FEHLER: %s\n", what);
        ++failures;
    }
}

} // namespace

int main() {
    HKEY key = nullptr;
    // Creates or opens the key with the platform API directly, so the library's readers below are
    // checked against a value they did not write themselves.
    Check(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis\\Outside", 0, nullptr, 0,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS,
          "RegCreateKeyExA");
    const DWORD five = 5;
    // The size 4 is the byte size of the DWORD written.
    Check(RegSetValueExA(key, "Zahl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&five), 4) ==
              ERROR_SUCCESS,
          "RegSetValueExA");
    RegCloseKey(key);
    // Key and value names are given here in other letter cases than they were written in, so this
    // expects the lookup to ignore case.
    Check(GetRegistryEntry("outside\\ZAHL", 1) == 5, "GetRegistryEntry");
    // The literal is split because a hex escape would otherwise take the following letter into its
    // value.
    SetRegistryEntry("Outside/Text", "Gr\xFC\xDF"
                                     "e");
    // Written with a forward slash and read with a backslash: the check expects both separators to
    // reach the same value.
    Check(GetRegistryStringEntry("Outside\\Text") == "Gr\xFC\xDF"
                                                     "e",
          "GetRegistryStringEntry");
    CString text;
    // Reads the same value through the full key path, with the value name in lower case.
    Check(GetRegString(HKEY_CURRENT_USER, "Software\\Korvalis\\Outside", "text", text) &&
              text == "Gr\xFC\xDF"
                      "e",
          "GetRegString");

    // Falls back to /tmp when TMPDIR is not set.
    const std::string ini = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                            "/outside-settings.ini";
    Check(WritePrivateProfileStringA("Allg", "Name", "Wert", ini.c_str()) == TRUE,
          "WritePrivateProfileStringA");
    char buffer[16];
    // Section and key are read back in other cases than they were written in; the empty default
    // would make the check fail if nothing were found.
    GetPrivateProfileStringA("ALLG", "name", "", buffer, sizeof(buffer), ini.c_str());
    Check(CString(buffer) == "Wert", "GetPrivateProfileStringA");
    CInifileWrapper wrapper(ini.c_str());
    wrapper.WriteInt("Zahlen", "n", 0, -1);
    int number = 0;
    // A negative number is used so the round trip also covers the sign.
    wrapper.ReadInt("Zahlen", "n", 0, number);
    Check(number == -1, "CInifileWrapper");

    Check(CLokaleProgrammEinstellung::GetItem().Get("Allg", "PruefeDateinamenBeimOeffnen", 1,
                                                    true) == 1,
          "CLokaleProgrammEinstellung");
    // Expects the default 3 back for a key the program never wrote.
    Check(CGlobaleVelmarProgrammEinstellung::GetItem().Get("Allg", "x", 3, true) == 3,
          "CGlobaleVelmarProgrammEinstellung");

    // The success format has no conversion, so the extra argument is ignored there.
    std::printf(failures == 0 ? "outside settings program: OK\n"
                              : "outside settings program: %d failures\n",
                failures);
    return failures == 0 ? 0 : 1;
}
