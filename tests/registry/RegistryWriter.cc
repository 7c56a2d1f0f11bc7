// RegistryWriter.cc: helper process that writes its own set of values and keys into the store.
// Usage: krd_registry_writer TAG COUNT. Exit code 0 when every call succeeded.
#include <krd/krd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string tag = argv[1];
    const int count = std::atoi(argv[2]);
    HKEY race = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Race", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &race, nullptr) != ERROR_SUCCESS)
        return 1;
    for (int i = 0; i < count; ++i) {
        const std::string name = tag + "-" + std::to_string(i);
        const DWORD value = static_cast<DWORD>(i);
        LSTATUS status = RegSetValueExA(race, name.c_str(), 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&value), sizeof(value));
        HKEY key = nullptr;
        if (status == ERROR_SUCCESS)
            status = RegCreateKeyExA(race, ("Keys\\" + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s: error %d\n", name.c_str(), static_cast<int>(status));
            return 1;
        }
        RegCloseKey(key);
    }
    RegCloseKey(race);
    return 0;
}
