// RegistryStore.h: the registry store: the key tree and its values in the prefix's database.
#pragma once

#include "RegistryConnection.h"
#include "RegistryTypes.h"

#include <krd/platform/base/detail/ThreadSafety.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krd::registry {

/// The key tree of the prefix's store (registry.db, created with mode 0600 on first use). One
/// per process, shared by all threads under one lock; every operation is one transaction of
/// the store's connection. Names are matched through their folded form (see NameFolding.h) and
/// keep the spelling of their first creation.
class RegistryStore {
public:
    /// The store of the prefix.
    static RegistryStore& Instance();

    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    StoreResult<CreatedKey> CreateKey(KeyId base, const KeyPath& path) KRD_EXCLUDES(m_mutex);
    StoreResult<KeyId> OpenKey(KeyId base, const KeyPath& path) KRD_EXCLUDES(m_mutex);
    /// Removes the key at the path (an empty path: base itself) when it has no subkeys.
    StoreStatus DeleteKey(KeyId base, const KeyPath& path) KRD_EXCLUDES(m_mutex);
    /// Removes the key at the path with all its subkeys and values.
    StoreStatus DeleteTree(KeyId base, const KeyPath& path) KRD_EXCLUDES(m_mutex);
    /// Removes every subkey and value of the key; the key itself stays (a root too).
    StoreStatus ClearKey(KeyId key) KRD_EXCLUDES(m_mutex);
    /// Counts and longest lengths of the key's subkeys and values.
    StoreResult<KeyInfo> QueryInfo(KeyId key) KRD_EXCLUDES(m_mutex);

    StoreResult<StoredValue> QueryValue(KeyId key, std::string_view name) KRD_EXCLUDES(m_mutex);
    StoreStatus SetValue(KeyId key, std::string_view name, std::uint32_t type,
                         std::string_view data) KRD_EXCLUDES(m_mutex);
    StoreStatus DeleteValue(KeyId key, std::string_view name) KRD_EXCLUDES(m_mutex);

    /// The subkey at the index, subkeys ordered by their folded names.
    StoreResult<SubkeyEntry> EnumSubkey(KeyId key, std::uint32_t index) KRD_EXCLUDES(m_mutex);
    /// The value at the index, values in the order of their first storing. The cursor is where
    /// the caller's previous call stood: when it still holds and the index is the same or the
    /// next, the value is found from there (an enumeration costs one step per value); afterwards
    /// it holds this call's position.
    StoreResult<StoredValue> EnumValue(KeyId key, std::uint32_t index, EnumCursor& cursor)
        KRD_EXCLUDES(m_mutex);
    /// The value of the name in every direct subkey that has one, in one read (a table kept as
    /// one subkey per entry is read whole without a call per entry).
    StoreResult<std::vector<SubkeyValue>> SubkeyValues(KeyId key, std::string_view valueName)
        KRD_EXCLUDES(m_mutex);

    /// Writes every committed change through to the database file on the disk.
    StoreStatus Flush() KRD_EXCLUDES(m_mutex);

    /// Closes this process's connection; the next call opens it again.
    void Close() KRD_EXCLUDES(m_mutex);

    /// The database file of the store.
    static std::string DatabasePath();

private:
    RegistryStore();
    ~RegistryStore() = default;

    /// The folded form of the name, in a buffer reused from call to call.
    std::string_view Fold(std::string_view name) KRD_REQUIRES(m_mutex);
    /// One write transaction on the key at the path, which must exist and be no root; the body
    /// gets the connection and the key's id.
    template <class Body>
    StoreStatus WriteToDeletableKey(KeyId base, const KeyPath& path, Body body)
        KRD_EXCLUDES(m_mutex);

    Mutex m_mutex;
    RegistryConnection m_connection KRD_GUARDED_BY(m_mutex);
    std::string m_foldBuffer KRD_GUARDED_BY(m_mutex);
};

} // namespace krd::registry
