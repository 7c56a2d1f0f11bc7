// RegistryTree.cpp: keys of the store named by their full path, walked, copied and removed.
#include "RegistryTree.h"

#include <krd/platform/system/detail/RegistryStoredValue.h>

#include <cctype>

namespace krdreg {
namespace {

// toupper gets the byte as unsigned char, because passing a negative char is undefined.
std::string Upper(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

} // namespace

// The root is the text before the first backslash, matched without regard to case, and the short
// forms store the long rootName. Trailing backslashes are cut, so "hkcu\Software\" gives root
// HKEY_CURRENT_USER with subPath "Software".
bool ParseKeyName(const std::string& text, KeyName& key) {
    const size_t slash = text.find('\\');
    const std::string root = Upper(text.substr(0, slash));
    if (root == "HKEY_CURRENT_USER" || root == "HKCU")
        key = {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", ""};
    else if (root == "HKEY_LOCAL_MACHINE" || root == "HKLM")
        key = {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", ""};
    else
        return false;
    if (slash != std::string::npos)
        key.subPath = text.substr(slash + 1);
    while (!key.subPath.empty() && key.subPath.back() == '\\')
        key.subPath.pop_back();
    return true;
}

// Closes only a handle that Open or Create actually set.
OpenedKey::~OpenedKey() {
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

LSTATUS OpenedKey::Open(const KeyName& key, REGSAM access) {
    return RegOpenKeyExA(key.root, key.subPath.c_str(), 0, access, &m_key);
}

LSTATUS OpenedKey::Create(const KeyName& key) {
    return RegCreateKeyExA(key.root, key.subPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
}

// Enumerates from index 0 and stops at the first status other than success, normally the end of
// the list, returning the names gathered so far.
std::vector<std::string> Subkeys(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[1024];
        DWORD length = sizeof(name);
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return names;
        names.emplace_back(name, length);
    }
}

// The enumeration fetches only the name and type; ReadValue then reads the bytes. A value that
// cannot be read is left out instead of ending the loop.
std::vector<Value> Values(HKEY key) {
    std::vector<Value> values;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD length = sizeof(name);
        Value value;
        DWORD size = 0;
        if (RegEnumValueA(key, index, name, &length, nullptr, &value.type, nullptr, &size) !=
            ERROR_SUCCESS)
            return values;
        value.name.assign(name, length);
        if (ReadValue(key, value.name, value) == ERROR_SUCCESS)
            values.push_back(std::move(value));
    }
}

// On failure value.name is left unchanged; it is set only after a successful read.
LSTATUS ReadValue(HKEY key, const std::string& name, Value& value) {
    // The bytes as stored: an export must give back a text stored without its NUL as it is,
    // where the programs' read adds the NUL.
    const LSTATUS status =
        krd::registry::QueryStoredValue(key, name.c_str(), value.type, value.data);
    if (status == ERROR_SUCCESS)
        value.name = name;
    return status;
}

// Visits the key before its subkeys, depth first. The subkey names are listed once, before any
// child is walked, and the first failing open stops the whole walk and is returned.
LSTATUS WalkTree(const KeyName& key, const std::function<void(const KeyName&, HKEY)>& visit) {
    OpenedKey opened;
    if (const LSTATUS status = opened.Open(key, KEY_READ); status != ERROR_SUCCESS)
        return status;
    visit(key, opened.Handle());
    for (const std::string& name : Subkeys(opened.Handle())) {
        KeyName child = key;
        // Children of a root get just their name, with no leading backslash, which keeps the
        // subPath rule of KeyName.
        child.subPath = key.subPath.empty() ? name : key.subPath + "\\" + name;
        if (const LSTATUS status = WalkTree(child, visit); status != ERROR_SUCCESS)
            return status;
    }
    return ERROR_SUCCESS;
}

LSTATUS DeleteTree(const KeyName& key) {
    return RegDeleteTreeA(key.root, key.subPath.c_str());
}

std::string ErrorText(LSTATUS status) {
    switch (status) {
    case ERROR_FILE_NOT_FOUND:
        return "not found";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_BAD_PATHNAME:
        return "bad key path";
    case ERROR_CANTOPEN:
        return "the registry store cannot be opened";
    case ERROR_CANTREAD:
        return "the registry store cannot be read";
    case ERROR_CANTWRITE:
        return "the registry store cannot be written";
    case ERROR_KEY_DELETED:
        return "the key was deleted meanwhile";
    default:
        return "error " + std::to_string(status);
    }
}

namespace {
struct TypeEntry {
    const char* name;
    DWORD type;
};
constexpr TypeEntry kTypes[] = {
    {"REG_NONE", REG_NONE},           {"REG_SZ", REG_SZ},
    {"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_BINARY", REG_BINARY},
    {"REG_DWORD", REG_DWORD},         {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
    {"REG_LINK", REG_LINK},           {"REG_MULTI_SZ", REG_MULTI_SZ},
    {"REG_QWORD", REG_QWORD},
};
} // namespace

// Unknown numbers come back in decimal, such as "type 42".
std::string TypeName(DWORD type) {
    for (const TypeEntry& entry : kTypes)
        if (entry.type == type)
            return entry.name;
    return "type " + std::to_string(type);
}

// The name is uppercased before comparing, so "reg_sz" gives REG_SZ.
bool TypeFromName(const std::string& name, DWORD& type) {
    for (const TypeEntry& entry : kTypes) {
        if (Upper(name) == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

} // namespace krdreg
