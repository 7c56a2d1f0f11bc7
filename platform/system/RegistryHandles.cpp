// RegistryHandles.cpp: the table of open registry key handles and their access rights.
#include "RegistryHandles.h"

#include <krd/platform/base/detail/ThreadSafety.h>

#include <unordered_map>

namespace krd::registry {
namespace {

// The generic rights sit in the top byte of an access mask, above the 24 bits that
// MapGenericRights keeps as given.
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

/// An open handle: its key and rights, and its value enumeration's position.
struct HandleEntry {
    OpenKey key;
    EnumCursor values;
};

// Shared by every function below; each one takes the mutex before it touches either map or the
// counter.
struct HandleTable {
    Mutex mutex;
    std::unordered_map<ULONG_PTR, HandleEntry> open KRD_GUARDED_BY(mutex);
    // The predefined roots are open for ever; only their enumeration positions are kept.
    std::unordered_map<ULONG_PTR, EnumCursor> rootCursors KRD_GUARDED_BY(mutex);
    // Handles are small multiples of 4 like kernel handles; they are never reused, so a stale
    // handle cannot reach a key that another part of the program opened later.
    ULONG_PTR next KRD_GUARDED_BY(mutex) = 0x1000;
};

// Allocated once and never freed, so handles still work while static objects are being destroyed.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

bool IsRoot(HKEY handle) {
    return handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE;
}

ULONG_PTR ValueOf(HKEY handle) {
    return reinterpret_cast<ULONG_PTR>(handle);
}

// Key rights pass through and generic bits are swapped for key rights: 0x80000001 (generic read
// plus bit 0) becomes bit 0 | KEY_READ.
REGSAM MapGenericRights(REGSAM access) {
    REGSAM mapped = access & 0x00FFFFFFu;
    if (access & (kGenericRead | kGenericExecute))
        mapped |= KEY_READ;
    if (access & kGenericWrite)
        mapped |= KEY_WRITE;
    if (access & (kGenericAll | kMaximumAllowed))
        mapped |= KEY_ALL_ACCESS;
    return mapped;
}

} // namespace

// The two roots answer with full access without the lock and never appear in the table.
std::optional<OpenKey> LookUpHandle(HKEY handle) {
    if (handle == HKEY_CURRENT_USER)
        return OpenKey{kCurrentUserRoot, KEY_ALL_ACCESS};
    if (handle == HKEY_LOCAL_MACHINE)
        return OpenKey{kLocalMachineRoot, KEY_ALL_ACCESS};
    HandleTable& table = Table();
    MutexLock lock(table.mutex);
    const auto found = table.open.find(ValueOf(handle));
    if (found == table.open.end())
        return std::nullopt;
    return found->second.key;
}

// Busy and Failed both give the caller's storeFailure, so a wait that ran out looks like any other
// failure of the database.
LSTATUS ErrorOf(StoreStatus status, LSTATUS storeFailure) {
    switch (status) {
    case StoreStatus::Ok:
        return ERROR_SUCCESS;
    case StoreStatus::NotFound:
        return ERROR_FILE_NOT_FOUND;
    case StoreStatus::KeyDeleted:
        return ERROR_KEY_DELETED;
    case StoreStatus::HasSubkeys:
    case StoreStatus::IsRoot:
        return ERROR_ACCESS_DENIED;
    case StoreStatus::NoMoreItems:
        return ERROR_NO_MORE_ITEMS;
    case StoreStatus::Unavailable:
        return ERROR_CANTOPEN;
    case StoreStatus::Busy:
    case StoreStatus::Failed:
        break;
    }
    return storeFailure;
}

// Every bit of right must be held: asking for KEY_READ on a handle opened with KEY_QUERY_VALUE
// alone gives ERROR_ACCESS_DENIED.
LSTATUS LookUpHandleWithRight(HKEY handle, REGSAM right, KeyId& key) {
    const std::optional<OpenKey> open = LookUpHandle(handle);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if ((open->access & right) != right)
        return ERROR_ACCESS_DENIED;
    key = open->key;
    return ERROR_SUCCESS;
}

// Handles are handed out as 0x1000, 0x1004, 0x1008 and so on; the rights are mapped once here, so
// later checks compare key rights only.
HKEY AddHandle(KeyId key, REGSAM access) {
    HandleTable& table = Table();
    MutexLock lock(table.mutex);
    const ULONG_PTR value = table.next;
    table.next += 4;
    table.open.emplace(value, HandleEntry{OpenKey{key, MapGenericRights(access)}, {}});
    return reinterpret_cast<HKEY>(value);
}

// Closing a root succeeds and changes nothing; for other handles, erase reports whether one entry
// was there.
bool RemoveHandle(HKEY handle) {
    if (IsRoot(handle))
        return true;
    HandleTable& table = Table();
    MutexLock lock(table.mutex);
    return table.open.erase(ValueOf(handle)) == 1;
}

// A handle without a kept position, or one already closed, gives a default cursor, so its
// enumeration starts afresh.
EnumCursor ValueCursorOf(HKEY handle) {
    HandleTable& table = Table();
    MutexLock lock(table.mutex);
    if (IsRoot(handle)) {
        const auto found = table.rootCursors.find(ValueOf(handle));
        return found != table.rootCursors.end() ? found->second : EnumCursor{};
    }
    const auto found = table.open.find(ValueOf(handle));
    return found != table.open.end() ? found->second.values : EnumCursor{};
}

// A root's cursor entry is created on its first call; a handle that was closed meanwhile keeps
// nothing.
void KeepValueCursor(HKEY handle, const EnumCursor& cursor) {
    HandleTable& table = Table();
    MutexLock lock(table.mutex);
    if (IsRoot(handle)) {
        table.rootCursors[ValueOf(handle)] = cursor;
        return;
    }
    if (const auto found = table.open.find(ValueOf(handle)); found != table.open.end())
        found->second.values = cursor;
}

} // namespace krd::registry
