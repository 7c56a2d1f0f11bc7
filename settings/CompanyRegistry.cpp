// CompanyRegistry.cpp: single values below the maker's registry key, named by entry paths.
#include <krd/settings/CompanyRegistry.h>

#include <cstring>

namespace {

constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE; // 0x2001F

// Opens (creating them) the subkeys of the entry path below the company key and hands back
// the last one and, in valueName, the last level of the path. Null on failure.
HKEY OpenRegistryEntryKey(CString path, CString& valueName) {
    // Each level's key is closed as soon as the next one is opened, so only the returned handle
    // stays open, and the caller must close it.
    HKEY current = GetCompanyRegistryKey();
    if (current == nullptr)
        return nullptr;
    path.Replace('/', '\\');
    CStringArray levels;
    // The path is split at every backslash, and the text after the last one names the value:
    // "Fenster/Pos/X" gives the levels "Fenster" and "Pos" and the value name "X". A path without
    // a separator names a value directly in the company key.
    for (int slash; (slash = path.Find('\\')) >= 0; path = path.Mid(slash + 1))
        levels.Add(path.Left(slash));
    valueName = path;
    for (INT_PTR i = 0; i < levels.GetSize(); ++i) {
        HKEY next = nullptr;
        DWORD disposition = 0;
        const LSTATUS status =
            RegCreateKeyExA(current, levels[i], 0, nullptr, REG_OPTION_NON_VOLATILE, kReadWrite,
                            nullptr, &next, &disposition);
        // The parent is closed whether or not the create succeeded, so a failure partway down
        // leaks no handle.
        RegCloseKey(current);
        if (status != ERROR_SUCCESS)
            return nullptr;
        current = next;
    }
    return current;
}

} // namespace

// Opens HKEY_CURRENT_USER\software, then opens or creates the company subkey below it. The caller
// owns the returned handle.
HKEY GetCompanyRegistryKey() {
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, kReadWrite, &software) != ERROR_SUCCESS)
        return nullptr;
    HKEY company = nullptr;
    DWORD disposition = 0;
    const LSTATUS status =
        RegCreateKeyExA(software, "Korvalis", 0, nullptr, REG_OPTION_NON_VOLATILE, kReadWrite,
                        nullptr, &company, &disposition);
    RegCloseKey(software);
    return status == ERROR_SUCCESS ? company : nullptr;
}

void SetRegistryEntry(CString path, const char* text) {
    if (text == nullptr)
        return;
    CString valueName;
    HKEY key = OpenRegistryEntryKey(path, valueName);
    if (key == nullptr)
        return;
    // The stored size counts the terminating NUL.
    RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(key);
}

void SetRegistryEntry(CString path, unsigned long value) {
    CString valueName;
    HKEY key = OpenRegistryEntryKey(path, valueName);
    if (key == nullptr)
        return;
    const DWORD number = static_cast<DWORD>(value);
    RegSetValueExA(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof(number));
    RegCloseKey(key);
}

unsigned long GetRegistryEntry(CString path) {
    CString valueName;
    HKEY key = OpenRegistryEntryKey(path, valueName);
    if (key == nullptr)
        return 0;
    DWORD number = 0;
    DWORD size = sizeof(number);
    DWORD type = REG_NONE;
    const LSTATUS status =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size);
    RegCloseKey(key);
    // A value of another type, or one larger than four bytes, reads as 0, just like a missing one.
    return status == ERROR_SUCCESS && type == REG_DWORD ? number : 0;
}

// When the value exists, its stored number is returned. Otherwise the default is written, so the
// next call finds it, and the default is returned.
unsigned long GetRegistryEntry(CString path, unsigned long defaultValue) {
    if (ExistRegistryEntry(path) == 1)
        return GetRegistryEntry(path);
    SetRegistryEntry(path, defaultValue);
    return defaultValue;
}

CString GetRegistryStringEntry(CString path) {
    CString valueName;
    HKEY key = OpenRegistryEntryKey(path, valueName);
    if (key == nullptr)
        return CString();
    // A text that does not fit in these bytes fails the query with ERROR_MORE_DATA and comes back
    // empty.
    char buffer[520];
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    const LSTATUS status =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return CString();
    // A text stored without its NUL ends with the stored bytes.
    const void* end = std::memchr(buffer, '\0', size);
    return CString(buffer, end != nullptr ? static_cast<int>(static_cast<const char*>(end) - buffer)
                                          : static_cast<int>(size));
}

// The default is written only when the value is missing. An existing value of another type still
// yields the empty text of GetRegistryStringEntry.
CString GetRegistryStringEntry(CString path, CString defaultText) {
    if (ExistRegistryEntry(path) == 1)
        return GetRegistryStringEntry(path);
    SetRegistryEntry(path, defaultText.GetString());
    return defaultText;
}

// Returns 1 when the value exists with any type and 0 otherwise. Because OpenRegistryEntryKey
// creates missing levels, asking creates the keys of the path.
int ExistRegistryEntry(CString path) {
    CString valueName;
    HKEY key = OpenRegistryEntryKey(path, valueName);
    if (key == nullptr)
        return 0;
    DWORD size = 0;
    const LSTATUS status = RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? 1 : 0;
}
