// RegistrySurface.h: what the registry functions share: subkey paths, handle checks, and how
// names and data are handed into the callers' buffers.
#pragma once

#include "RegistryHandles.h"
#include "RegistryStore.h"

#include <krd/platform/system/Registry.h>

#include <string>
#include <string_view>

namespace krd::registry {

/// Splits "a\b\c" into its levels. A single trailing "\" is ignored; a leading "\" or an empty
/// level in between is a bad path (ERROR_BAD_PATHNAME). Null or empty: no levels.
LSTATUS SplitSubKey(LPCSTR subKey, KeyPath& levels);

/// A value name; null is the key's default value (the empty name).
inline std::string_view ValueName(LPCSTR name) {
    return name != nullptr ? name : "";
}

inline bool HasRight(const OpenKey& key, REGSAM right) {
    return (key.access & right) == right;
}

/// The key of the subkey path below the handle (null or empty: the handle's own key, which then
/// needs the right). ERROR_SUCCESS or the error code of the handle, the path or the store.
LSTATUS ResolveSubKey(HKEY handle, LPCSTR subKey, REGSAM right, KeyId& key);

/// A text value as the 8-bit functions hand it out: a REG_SZ or REG_EXPAND_SZ stored without
/// its terminating NUL (its size taken from strlen, a common habit) gets one, so a caller never
/// reads past the text. Other types stay as stored.
void TerminateText(StoredValue& value);

/// Copies the value's bytes by the rules of RegQueryValueExA: null data = size only; a buffer
/// too small gets nothing and learns the needed size (ERROR_MORE_DATA). The type is told
/// either way.
LSTATUS DeliverData(const StoredValue& value, LPDWORD type, LPBYTE data, LPDWORD size);

/// True when the name and its NUL fit into a buffer of length characters.
inline bool NameFits(const std::string& name, DWORD length) {
    return name.size() < length;
}

/// Copies a name with its NUL into a buffer of *length characters; on success *length becomes
/// the name's length without the NUL. ERROR_MORE_DATA (nothing written) when it does not fit.
LSTATUS DeliverName(const std::string& name, LPSTR buffer, LPDWORD length);

/// A FILETIME of the 100 ns count.
void DeliverFileTime(std::int64_t time, PFILETIME out);

} // namespace krd::registry
