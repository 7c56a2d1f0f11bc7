// Registry.cpp: the registry functions over the prefix's registry store (keys, values, handles).
#include <krd/platform/system/Registry.h>

#include "RegistryHandles.h"
#include "RegistryStore.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using krd::registry::ErrorOf;
using krd::registry::KeyId;
using krd::registry::KeyPath;
using krd::registry::OpenKey;
using krd::registry::RegistryStore;
using krd::registry::StoredValue;
using krd::registry::StoreStatus;

namespace {

/// Splits "a\b\c" into its levels. A single trailing "\" is ignored; a leading "\" or an empty
/// level in between is a bad path.
LSTATUS SplitSubKey(LPCSTR subKey, KeyPath& levels) {
    levels.clear();
    if (subKey == nullptr || *subKey == '\0')
        return ERROR_SUCCESS;
    std::string_view rest(subKey);
    if (rest.front() == '\\')
        return ERROR_BAD_PATHNAME;
    if (rest.back() == '\\')
        rest.remove_suffix(1);
    for (;;) {
        const size_t slash = rest.find('\\');
        const std::string_view level = rest.substr(0, slash);
        if (level.empty())
            return ERROR_BAD_PATHNAME;
        levels.push_back(level);
        if (slash == std::string_view::npos)
            return ERROR_SUCCESS;
        rest.remove_prefix(slash + 1);
    }
}

std::string_view ValueName(LPCSTR name) {
    return name != nullptr ? name : "";
}

bool HasRight(const OpenKey& key, REGSAM right) {
    return (key.access & right) == right;
}

/// Copies the value's bytes by the rules of RegQueryValueExA: null data = size only; a buffer
/// too small gets nothing and learns the needed size.
LSTATUS DeliverData(const StoredValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type != nullptr)
        *type = value.type;
    if (size == nullptr)
        return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

/// Copies a name with its NUL into a buffer of *length characters; on success *length becomes
/// the name's length without the NUL.
LSTATUS DeliverName(const std::string& name, LPSTR buffer, LPDWORD length) {
    if (name.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

/// %NAME% replaced by the environment variable; unknown names stay as written.
std::string ExpandEnvironment(std::string_view text) {
    std::string result;
    for (size_t pos = 0; pos < text.size();) {
        const size_t open = text.find('%', pos);
        const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            result.append(text.substr(pos));
            break;
        }
        result.append(text.substr(pos, open - pos));
        const std::string name(text.substr(open + 1, close - open - 1));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr) {
            result.append(value);
            pos = close + 1;
        } else {
            result.append(text.substr(open, close - open));
            pos = close;
        }
    }
    return result;
}

SRRF TypeRestrictionBit(DWORD type) {
    switch (type) {
    case REG_NONE:
        return SRRF_RT_REG_NONE;
    case REG_SZ:
        return SRRF_RT_REG_SZ;
    case REG_EXPAND_SZ:
        return SRRF_RT_REG_EXPAND_SZ;
    case REG_BINARY:
        return SRRF_RT_REG_BINARY;
    case REG_DWORD:
        return SRRF_RT_REG_DWORD;
    case REG_MULTI_SZ:
        return SRRF_RT_REG_MULTI_SZ;
    case REG_QWORD:
        return SRRF_RT_REG_QWORD;
    default:
        return 0;
    }
}

/// Brings a value into the form SHRegGetValueA hands out: texts NUL-terminated, expandable
/// texts expanded unless asked not to. False when the type is not among the allowed ones.
bool ShapeForGetValue(StoredValue& value, SRRF flags) {
    const bool expand = value.type == REG_EXPAND_SZ && (flags & SRRF_NOEXPAND) == 0;
    if (expand) {
        const std::string text = value.data.substr(0, value.data.find('\0'));
        value.data = ExpandEnvironment(text);
        value.type = REG_SZ;
    }
    const SRRF bit = TypeRestrictionBit(value.type);
    const bool allowed = (flags & SRRF_RT_ANY) == SRRF_RT_ANY || (bit != 0 && (flags & bit));
    if (!allowed)
        return false;
    const bool isText =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (isText && (value.data.empty() || value.data.back() != '\0'))
        value.data.push_back('\0');
    return true;
}

LSTATUS QueryForGetValue(HKEY key, LPCSTR subKey, LPCSTR valueName, StoredValue& value) {
    const std::optional<OpenKey> base = krd::registry::LookUpHandle(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    KeyPath levels;
    if (const LSTATUS split = SplitSubKey(subKey, levels); split != ERROR_SUCCESS)
        return split;
    KeyId target = base->key;
    if (!levels.empty()) {
        const auto opened = RegistryStore::Instance().OpenKey(base->key, levels);
        if (!opened.Ok())
            return ErrorOf(opened.status, ERROR_CANTOPEN);
        target = opened.value;
    } else if (!HasRight(*base, KEY_QUERY_VALUE)) {
        return ERROR_ACCESS_DENIED;
    }
    auto queried = RegistryStore::Instance().QueryValue(target, ValueName(valueName));
    if (!queried.Ok())
        return ErrorOf(queried.status, ERROR_CANTREAD);
    value = std::move(queried.value);
    return ERROR_SUCCESS;
}

} // namespace

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                        const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<OpenKey> base = krd::registry::LookUpHandle(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    KeyPath levels;
    if (const LSTATUS split = SplitSubKey(lpSubKey, levels); split != ERROR_SUCCESS)
        return split;
    RegistryStore& store = RegistryStore::Instance();
    KeyId key = 0;
    bool created = false;
    if (HasRight(*base, KEY_CREATE_SUB_KEY)) {
        const auto result = store.CreateKey(base->key, levels);
        if (!result.Ok())
            return ErrorOf(result.status, ERROR_CANTWRITE);
        key = result.value.id;
        created = result.value.created;
    } else {
        // Without the right to create, an existing key may still be opened.
        const auto result = store.OpenKey(base->key, levels);
        if (result.status == StoreStatus::NotFound)
            return ERROR_ACCESS_DENIED;
        if (!result.Ok())
            return ErrorOf(result.status, ERROR_CANTOPEN);
        key = result.value;
    }
    *phkResult = krd::registry::AddHandle(key, samDesired);
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<OpenKey> base = krd::registry::LookUpHandle(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    KeyPath levels;
    if (const LSTATUS split = SplitSubKey(lpSubKey, levels); split != ERROR_SUCCESS)
        return split;
    const auto result = RegistryStore::Instance().OpenKey(base->key, levels);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTOPEN);
    *phkResult = krd::registry::AddHandle(result.value, samDesired);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey) {
    return krd::registry::RemoveHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_QUERY_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    const auto result = RegistryStore::Instance().QueryValue(key, ValueName(lpValueName));
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    return DeliverData(result.value, lpType, lpData, lpcbData);
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    if (lpData == nullptr && cbData != 0)
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_SET_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    const std::string_view data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    return ErrorOf(RegistryStore::Instance().SetValue(key, ValueName(lpValueName), dwType, data),
                   ERROR_CANTWRITE);
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_SET_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    return ErrorOf(RegistryStore::Instance().DeleteValue(key, ValueName(lpValueName)),
                   ERROR_CANTWRITE);
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<OpenKey> base = krd::registry::LookUpHandle(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    KeyPath levels;
    if (const LSTATUS split = SplitSubKey(lpSubKey, levels); split != ERROR_SUCCESS)
        return split;
    return ErrorOf(RegistryStore::Instance().DeleteKey(base->key, levels), ERROR_CANTWRITE);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    if (lpName == nullptr || lpcchName == nullptr || lpReserved != nullptr)
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened =
            krd::registry::LookUpHandleWithRight(hKey, KEY_ENUMERATE_SUB_KEYS, key);
        opened != ERROR_SUCCESS)
        return opened;
    const auto result = RegistryStore::Instance().EnumSubkey(key, dwIndex);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    if (const LSTATUS copied = DeliverName(result.value.name, lpName, lpcchName);
        copied != ERROR_SUCCESS)
        return copied;
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
        lpClass[0] = '\0';
    if (lpcchClass != nullptr)
        *lpcchClass = 0;
    if (lpftLastWriteTime != nullptr) {
        const auto written = static_cast<ULONGLONG>(result.value.lastWritten);
        lpftLastWriteTime->dwLowDateTime = static_cast<DWORD>(written);
        lpftLastWriteTime->dwHighDateTime = static_cast<DWORD>(written >> 32);
    }
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
        (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    KeyId key = 0;
    if (const LSTATUS opened = krd::registry::LookUpHandleWithRight(hKey, KEY_QUERY_VALUE, key);
        opened != ERROR_SUCCESS)
        return opened;
    krd::registry::EnumCursor cursor = krd::registry::ValueCursorOf(hKey);
    const auto result = RegistryStore::Instance().EnumValue(key, dwIndex, cursor);
    if (!result.Ok())
        return ErrorOf(result.status, ERROR_CANTREAD);
    krd::registry::KeepValueCursor(hKey, cursor);
    if (const LSTATUS copied = DeliverName(result.value.name, lpValueName, lpcchValueName);
        copied != ERROR_SUCCESS)
        return copied;
    return DeliverData(result.value, lpType, lpData, lpcbData);
}

LSTATUS SHRegGetValueA(HKEY hkey, LPCSTR pszSubKey, LPCSTR pszValue, SRRF srrfFlags, DWORD* pdwType,
                       void* pvData, DWORD* pcbData) {
    if (pvData != nullptr && pcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    const DWORD offered = pcbData != nullptr ? *pcbData : 0;
    StoredValue value;
    LSTATUS status = QueryForGetValue(hkey, pszSubKey, pszValue, value);
    if (status == ERROR_SUCCESS && !ShapeForGetValue(value, srrfFlags))
        status = ERROR_UNSUPPORTED_TYPE;
    if (status == ERROR_SUCCESS)
        status = DeliverData(value, pdwType, static_cast<LPBYTE>(pvData), pcbData);
    if (status != ERROR_SUCCESS && (srrfFlags & SRRF_ZEROONFAILURE) && pvData != nullptr)
        std::memset(pvData, 0, offered);
    return status;
}
