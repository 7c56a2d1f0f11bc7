// RegisteredMessages.cpp: window messages registered by name, shared by all processes of a
// prefix through an atom table in the registry store.
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/Time.h>
#include <krd/platform/system/Registry.h>
#include <krd/platform/ui/RegisteredMessages.h>

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/detail/NameFolding.h>
#include <krd/platform/system/detail/RegistryTables.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The table lives in the store as two key sets: "Names\<name>" holds the number of a name, and
// "Ids\<number>" marks a number as taken. A process claims a number by creating its key: the
// store creates a key in one transaction and reports whether it was new, so two processes can
// never take the same number, and the name's key decides in the same way which of two
// processes that register a new name at once wins.
constexpr const char* kAtomsKey = "System\\krd\\Atoms";
constexpr UINT kFirstAtom = 0xC000;
constexpr UINT kLastAtom = 0xFFFF;
constexpr int kMaxNameLength = 255;

/// Key names cannot hold "\": such bytes (and the escape byte itself) are written as %XX.
std::string KeyNameOf(const std::string& name) {
    std::string key;
    for (char ch : name) {
        if (ch == '\\' || ch == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
            key += escaped;
        } else {
            key += ch;
        }
    }
    return key;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/// The name a key name of the table stands for (the escapes of KeyNameOf undone).
std::string NameOfKey(const std::string& key) {
    std::string name;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '%' && i + 2 < key.size() && HexDigit(key[i + 1]) >= 0 &&
            HexDigit(key[i + 2]) >= 0) {
            name += static_cast<char>(HexDigit(key[i + 1]) * 16 + HexDigit(key[i + 2]));
            i += 2;
        } else {
            name += key[i];
        }
    }
    return name;
}

std::string IdKeyName(UINT id) {
    char text[16];
    std::snprintf(text, sizeof text, "Ids\\%04X", id);
    return text;
}

/// A subkey of the atom table created anew (true) or found existing (false); nothing when the
/// store failed.
std::optional<bool> CreateNew(HKEY atoms, const std::string& path, HKEY* opened = nullptr) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(atoms, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return std::nullopt;
    if (opened != nullptr)
        *opened = key;
    else
        RegCloseKey(key);
    return disposition == REG_CREATED_NEW_KEY;
}

DWORD ReadDword(HKEY key, const char* value) {
    DWORD data = 0, size = sizeof data, type = 0;
    if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return 0;
    return data;
}

void WriteDword(HKEY key, const char* value, DWORD data) {
    RegSetValueExA(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

/// The number stored for a name whose key exists; its creator may still be writing it.
UINT WaitForNumber(HKEY atoms, const std::string& nameKey) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(atoms, nameKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            const DWORD id = ReadDword(key, "Id");
            RegCloseKey(key);
            if (id >= kFirstAtom && id <= kLastAtom)
                return id;
        }
        Sleep(5);
    }
    return 0;
}

/// Takes the next free number; 0 when the table is full or the store failed.
UINT ClaimNumber(HKEY atoms) {
    for (UINT id = std::max<UINT>(kFirstAtom, ReadDword(atoms, "Next")); id <= kLastAtom; ++id) {
        const auto created = CreateNew(atoms, IdKeyName(id));
        if (!created)
            return 0;
        if (*created) {
            WriteDword(atoms, "Next", id + 1);
            return id;
        }
    }
    return 0;
}

UINT RegisterInStore(const std::string& name) {
    HKEY atoms = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAtomsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &atoms, nullptr) != ERROR_SUCCESS)
        return 0;
    const std::string nameKey = "Names\\" + KeyNameOf(name);
    UINT id = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(atoms, nameKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        id = WaitForNumber(atoms, nameKey);
    } else if (const UINT claimed = ClaimNumber(atoms); claimed != 0) {
        const auto created = CreateNew(atoms, nameKey, &key);
        if (created && *created) {
            WriteDword(key, "Id", claimed);
            RegCloseKey(key);
            id = claimed;
        } else {
            // Another process registered the name meanwhile: its number counts, ours goes back.
            if (created)
                RegCloseKey(key);
            RegDeleteKeyA(atoms, IdKeyName(claimed).c_str());
            id = WaitForNumber(atoms, nameKey);
        }
    }
    RegCloseKey(atoms);
    return id;
}

struct AtomCache {
    krd::Mutex lock;
    std::unordered_map<std::string, UINT> ids KRD_GUARDED_BY(lock); // by folded name
    bool loaded KRD_GUARDED_BY(lock) = false;                       // the table was read whole once
};

/// Reads every name the table holds, in one read of the store: a program registers its names
/// at start, and most of them are in the table already.
void LoadTable(AtomCache& cache) KRD_REQUIRES(cache.lock) {
    cache.loaded = true;
    HKEY names = nullptr;
    const std::string path = std::string(kAtomsKey) + "\\Names";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &names) != ERROR_SUCCESS)
        return;
    std::vector<std::pair<std::string, DWORD>> entries;
    if (krd::registry::ReadSubkeyDwords(names, "Id", entries) == ERROR_SUCCESS) {
        for (const auto& [key, id] : entries) {
            // A name whose creator has not written its number yet is left to RegisterInStore.
            if (id >= kFirstAtom && id <= kLastAtom)
                cache.ids.emplace(krd::FoldedName(NameOfKey(key)), id);
        }
    }
    RegCloseKey(names);
}

AtomCache& Cache() {
    static auto* cache = new AtomCache;
    return *cache;
}

} // namespace

UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || *name == '\0' || std::char_traits<char>::length(name) > kMaxNameLength) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string folded = krd::FoldedName(name);
    AtomCache& cache = Cache();
    krd::MutexLock lock(cache.lock);
    if (!cache.loaded)
        LoadTable(cache);
    if (const auto found = cache.ids.find(folded); found != cache.ids.end())
        return found->second;
    const UINT id = RegisterInStore(name);
    if (id == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    cache.ids.emplace(folded, id);
    return id;
}
