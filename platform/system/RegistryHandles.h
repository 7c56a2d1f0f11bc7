// RegistryHandles.h: the table of open registry key handles and their access rights.
#pragma once

#include "RegistryStore.h"

#include <krd/platform/system/Registry.h>

#include <optional>

namespace krd::registry {

/// What a handle stands for: a key of the store and the rights it was opened with.
struct OpenKey {
    KeyId key = 0;
    REGSAM access = 0;
};

/// The key and rights behind a handle (a predefined root or an open handle), or nothing when
/// the handle is not open. Safe to call from any thread.
std::optional<OpenKey> LookUpHandle(HKEY handle);

/// The error code of a store result. A store that cannot be opened gives ERROR_CANTOPEN; a
/// failure of the database gives the code that fits the kind of call (storeFailure:
/// ERROR_CANTOPEN, ERROR_CANTREAD or ERROR_CANTWRITE).
LSTATUS ErrorOf(StoreStatus status, LSTATUS storeFailure);

/// The key behind an open handle that holds the right: ERROR_SUCCESS, ERROR_INVALID_HANDLE or
/// ERROR_ACCESS_DENIED.
LSTATUS LookUpHandleWithRight(HKEY handle, REGSAM right, KeyId& key);

/// A new handle for the key; the rights are those asked for, with generic rights mapped.
HKEY AddHandle(KeyId key, REGSAM access);

/// Closes the handle; false when it was not open. Predefined roots stay valid.
bool RemoveHandle(HKEY handle);

/// Where the handle's value enumeration stood after its last call (no position at first).
EnumCursor ValueCursorOf(HKEY handle);
/// Keeps the position of the handle's last value enumeration call; nothing when the handle was
/// closed meanwhile.
void KeepValueCursor(HKEY handle, const EnumCursor& cursor);

} // namespace krd::registry
