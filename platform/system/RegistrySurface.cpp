// RegistrySurface.cpp: what the registry functions share: subkey paths, handle checks, and how
// names and data are handed into the callers' buffers.
#include "RegistrySurface.h"

#include <cstring>

namespace krd::registry {

// The levels are views into the caller's string, so they stay valid only while subKey does. For
// example, "a\b\" loses its trailing "\" and splits into "a" and "b", while "a\\b" stops at the
// empty middle level with ERROR_BAD_PATHNAME.
LSTATUS SplitSubKey(LPCSTR subKey, KeyPath& levels) {
    // Clearing first means a null or empty path comes back with no levels, even when the vector
    // was reused from an earlier call.
    levels.clear();
    if (subKey == nullptr || *subKey == '\0')
        return ERROR_SUCCESS;
    std::string_view rest(subKey);
    if (rest.front() == '\\')
        return ERROR_BAD_PATHNAME;
    // Only one trailing "\" is dropped, so "a\\" becomes "a\", whose empty second level makes it a
    // bad path.
    if (rest.back() == '\\')
        rest.remove_suffix(1);
    for (;;) {
        // When no "\" is left, substr(0, npos) takes the whole rest, and the loop ends after
        // pushing that last level.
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

LSTATUS ResolveSubKey(HKEY handle, LPCSTR subKey, REGSAM right, KeyId& key) {
    const std::optional<OpenKey> base = LookUpHandle(handle);
    if (!base)
        return ERROR_INVALID_HANDLE;
    KeyPath levels;
    if (const LSTATUS split = SplitSubKey(subKey, levels); split != ERROR_SUCCESS)
        return split;
    // The right is checked only when the handle's own key is used; a path below it goes through
    // OpenKey without a rights check.
    if (levels.empty()) {
        if (!HasRight(*base, right))
            return ERROR_ACCESS_DENIED;
        key = base->key;
        return ERROR_SUCCESS;
    }
    // A subkey is opened as the caller would open it, with whatever rights it asks for.
    const auto opened = RegistryStore::Instance().OpenKey(base->key, levels);
    // The store's status is handed to ErrorOf together with ERROR_CANTOPEN to become the caller's
    // error code.
    if (!opened.Ok())
        return ErrorOf(opened.status, ERROR_CANTOPEN);
    key = opened.value;
    return ERROR_SUCCESS;
}

void TerminateText(StoredValue& value) {
    const bool text = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
    // An empty text also gets a NUL, so a stored "" is handed out as one byte.
    if (text && (value.data.empty() || value.data.back() != '\0'))
        value.data.push_back('\0');
}

LSTATUS DeliverData(const StoredValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type != nullptr)
        *type = value.type;
    if (size == nullptr)
        return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr) {
        // For example, when 6 bytes are needed and *size is 4, *size becomes 6, ERROR_MORE_DATA
        // comes back, and nothing is copied.
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS DeliverName(const std::string& name, LPSTR buffer, LPDWORD length) {
    // The buffer must exceed the name's length: "abc" needs a length of at least 4, and a length
    // of 3 is refused without writing.
    if (!NameFits(name, *length))
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

void DeliverFileTime(std::int64_t time, PFILETIME out) {
    if (out == nullptr)
        return;
    // The 64-bit count is split into halves: bits 0 to 31 go to the low word and bits 32 to 63 to
    // the high word.
    const auto written = static_cast<ULONGLONG>(time);
    out->dwLowDateTime = static_cast<DWORD>(written);
    out->dwHighDateTime = static_cast<DWORD>(written >> 32);
}

} // namespace krd::registry
