// RegistryTables.h: tables kept in the registry as one subkey per entry, read whole.
#pragma once

#include <krd/platform/system/Registry.h>

#include <string>
#include <utility>
#include <vector>

namespace krd::registry {

/// The REG_DWORD value of the name in every direct subkey of the open key that has one, as
/// (subkey name, number), in one read of the store. ERROR_SUCCESS, or the error code the key
/// gives (ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED without KEY_QUERY_VALUE, ...).
LSTATUS ReadSubkeyDwords(HKEY key, const char* valueName,
                         std::vector<std::pair<std::string, DWORD>>& entries);

} // namespace krd::registry
