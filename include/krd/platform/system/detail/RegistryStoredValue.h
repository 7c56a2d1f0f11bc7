// RegistryStoredValue.h: a registry value's bytes exactly as they are stored, for the store's
// own tool (krd-reg), whose export and import keep every byte.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/system/Registry.h>

#include <string>

namespace krd::registry {

/// The type and the bytes of the value as stored: unlike RegQueryValueExA, a text stored
/// without its NUL comes back without one. ERROR_SUCCESS, or the error code RegQueryValueExA
/// gives (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED without KEY_QUERY_VALUE, ...).
KRD_API LSTATUS QueryStoredValue(HKEY key, const char* valueName, DWORD& type, std::string& data);

} // namespace krd::registry
