// RegistryGetValue.cpp: RegGetValueA and SHRegGetValueA: a value read with a type filter,
// texts terminated and expandable texts expanded.
#include <krd/platform/system/Registry.h>

#include "RegistrySurface.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using krd::registry::StoredValue;

namespace {

/// %NAME% replaced by the environment variable; unknown names stay as written, and their
/// closing "%" may open the next name, as Windows expands.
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

DWORD TypeRestrictionBit(DWORD type) {
    switch (type) {
    case REG_NONE:
        return RRF_RT_REG_NONE;
    case REG_SZ:
        return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ:
        return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY:
        return RRF_RT_REG_BINARY;
    case REG_DWORD:
        return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ:
        return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD:
        return RRF_RT_REG_QWORD;
    default:
        return 0;
    }
}

/// Flags no value could pass: no type at all, or REG_EXPAND_SZ alone although such a value is
/// handed out expanded, as REG_SZ.
bool FlagsAllowAValue(DWORD flags) {
    const DWORD types = flags & RRF_RT_ANY;
    return types != 0 && !(types == RRF_RT_REG_EXPAND_SZ && (flags & RRF_NOEXPAND) == 0);
}

/// Brings a value into the form it is handed out in: expandable texts expanded unless asked not
/// to, texts NUL-terminated. ERROR_UNSUPPORTED_TYPE when the type is not among the allowed
/// ones; ERROR_DATATYPE_MISMATCH for binary data of the wrong size where a number was asked for.
LSTATUS ShapeForGetValue(StoredValue& value, DWORD flags) {
    if (value.type == REG_EXPAND_SZ && (flags & RRF_NOEXPAND) == 0) {
        const std::string text = value.data.substr(0, value.data.find('\0'));
        value.data = ExpandEnvironment(text);
        value.type = REG_SZ;
    }
    const DWORD types = flags & RRF_RT_ANY;
    if ((TypeRestrictionBit(value.type) & types) == 0 && types != RRF_RT_ANY)
        return ERROR_UNSUPPORTED_TYPE;
    if (value.type == REG_BINARY && ((types == RRF_RT_DWORD && value.data.size() != 4) ||
                                     (types == RRF_RT_QWORD && value.data.size() != 8)))
        return ERROR_DATATYPE_MISMATCH;
    const bool isText =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (isText && (value.data.empty() || value.data.back() != '\0'))
        value.data.push_back('\0');
    return ERROR_SUCCESS;
}

LSTATUS ReadValue(HKEY key, LPCSTR subKey, LPCSTR valueName, StoredValue& value) {
    krd::registry::KeyId target = 0;
    if (const LSTATUS resolved = krd::registry::ResolveSubKey(key, subKey, KEY_QUERY_VALUE, target);
        resolved != ERROR_SUCCESS)
        return resolved;
    auto queried = krd::registry::RegistryStore::Instance().QueryValue(
        target, krd::registry::ValueName(valueName));
    if (!queried.Ok())
        return krd::registry::ErrorOf(queried.status, ERROR_CANTREAD);
    value = std::move(queried.value);
    return ERROR_SUCCESS;
}

LSTATUS GetValue(HKEY key, LPCSTR subKey, LPCSTR valueName, DWORD flags, LPDWORD type, void* data,
                 LPDWORD size) {
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (!FlagsAllowAValue(flags))
        return ERROR_INVALID_PARAMETER;
    const DWORD offered = size != nullptr ? *size : 0;
    StoredValue value;
    LSTATUS status = ReadValue(key, subKey, valueName, value);
    if (status == ERROR_SUCCESS)
        status = ShapeForGetValue(value, flags);
    if (status == ERROR_SUCCESS)
        status = krd::registry::DeliverData(value, type, static_cast<LPBYTE>(data), size);
    if (status != ERROR_SUCCESS && (flags & RRF_ZEROONFAILURE) && data != nullptr)
        std::memset(data, 0, offered);
    return status;
}

} // namespace

LSTATUS RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, LPDWORD pdwType,
                     void* pvData, LPDWORD pcbData) {
    return GetValue(hkey, lpSubKey, lpValue, dwFlags, pdwType, pvData, pcbData);
}

LSTATUS SHRegGetValueA(HKEY hkey, LPCSTR pszSubKey, LPCSTR pszValue, SRRF srrfFlags, DWORD* pdwType,
                       void* pvData, DWORD* pcbData) {
    return GetValue(hkey, pszSubKey, pszValue, static_cast<DWORD>(srrfFlags), pdwType, pvData,
                    pcbData);
}
