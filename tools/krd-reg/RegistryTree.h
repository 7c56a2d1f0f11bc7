// RegistryTree.h: keys of the store named by their full path, walked, copied and removed.
#pragma once

#include <krd/krd.h>

#include <functional>
#include <string>
#include <vector>

namespace krdreg {

/// A full key path split into its root and the path below it.
struct KeyName {
    HKEY root = nullptr;
    std::string rootName; ///< HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE
    std::string subPath;  ///< below the root, without leading or trailing "\"
    std::string Full() const { return subPath.empty() ? rootName : rootName + "\\" + subPath; }
};

/// Parses "HKEY_CURRENT_USER\a\b" (or HKCU, HKEY_LOCAL_MACHINE, HKLM; roots without regard to
/// case). False for another root.
bool ParseKeyName(const std::string& text, KeyName& key);

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

/// An open key handle that closes itself.
class OpenedKey {
public:
    OpenedKey() = default;
    ~OpenedKey();
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    LSTATUS Open(const KeyName& key, REGSAM access);
    LSTATUS Create(const KeyName& key);
    HKEY Handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

std::vector<std::string> Subkeys(HKEY key);
std::vector<Value> Values(HKEY key);
LSTATUS ReadValue(HKEY key, const std::string& name, Value& value);

/// Calls visit for the key and then for every key below it, depth first in name order.
LSTATUS WalkTree(const KeyName& key, const std::function<void(const KeyName&, HKEY)>& visit);

/// Removes the key with everything below it, in one transaction.
LSTATUS DeleteTree(const KeyName& key);

/// A readable text of a Win32 error code ("Schlüssel nicht gefunden" style messages are for the
/// programs; the tool speaks to administrators in English).
std::string ErrorText(LSTATUS status);

/// REG_SZ, REG_DWORD, ... for a type number; the number itself for unknown types.
std::string TypeName(DWORD type);
/// The type number of a name such as REG_SZ; false for an unknown name.
bool TypeFromName(const std::string& name, DWORD& type);

} // namespace krdreg
