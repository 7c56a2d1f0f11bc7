// RegistryStore.h: the registry store: keys and values in the prefix's SQLite database.
#pragma once

#include "RegistryTypes.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace krd::registry {
class StatementUse;
}

namespace krd::registry {

/// The path levels below a key, already split at "\".
using KeyPath = std::vector<std::string_view>;

/// One SQLite connection per process, shared by all threads under a mutex. Every operation is
/// one transaction; writers take the write lock at the start (BEGIN IMMEDIATE) and wait for
/// other processes with a busy timeout and a retry loop, so concurrent writers all succeed and
/// no reader sees half of a change. Names are matched through their folded form (see
/// NameFolding.h) and keep the spelling of their first creation.
class RegistryStore {
public:
    /// The store of the prefix (registry.db, created with mode 0600 on first use).
    static RegistryStore& Instance();

    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    StoreResult<CreatedKey> CreateKey(KeyId base, const KeyPath& path);
    StoreResult<KeyId> OpenKey(KeyId base, const KeyPath& path);
    /// Removes the key at the path (an empty path: base itself) when it has no subkeys.
    StoreStatus DeleteKey(KeyId base, const KeyPath& path);
    /// Removes the key at the path with all its subkeys and values.
    StoreStatus DeleteTree(KeyId base, const KeyPath& path);

    StoreResult<StoredValue> QueryValue(KeyId key, std::string_view name);
    StoreStatus SetValue(KeyId key, std::string_view name, std::uint32_t type,
                         std::string_view data);
    StoreStatus DeleteValue(KeyId key, std::string_view name);

    StoreResult<SubkeyEntry> EnumSubkey(KeyId key, std::uint32_t index);
    StoreResult<StoredValue> EnumValue(KeyId key, std::uint32_t index);
    /// The value of the name in every direct subkey that has one, in one read (a table kept as
    /// one subkey per entry is read whole without a call per entry).
    StoreResult<std::vector<SubkeyValue>> SubkeyValues(KeyId key, std::string_view valueName);

    /// Closes this process's connection; the next call opens it again. The last connection to
    /// close folds the write-ahead log into the database, so the next program to open the store
    /// need not read the log back first.
    void Close();

    /// The database file of the store.
    static std::string DatabasePath();

private:
    enum Query : int;
    RegistryStore();

    template <class Body> StoreStatus RunWrite(Body body);
    template <class Body> StoreStatus RunRead(Body body);
    /// One write transaction on the key at the path, which must exist and be no root; the body
    /// gets its id.
    template <class Body>
    StoreStatus WriteToDeletableKey(KeyId base, const KeyPath& path, Body body);
    /// One read transaction that runs the body only when the key exists.
    template <class Body> StoreStatus ReadExistingKey(KeyId key, Body body);
    template <class Row>
    StoreResult<Row> ReadRowAt(KeyId key, std::uint32_t index, Query query,
                               Row (*read)(const StatementUse&));
    StoreStatus EnsureOpen();
    StoreStatus OpenDatabase();
    void CloseDatabase();
    sqlite3_stmt* Statement(Query query);
    StoreStatus Exec(const char* sql);
    /// Runs a prepared statement that gives no rows (the transaction control).
    StoreStatus Run(Query query);
    /// The user_version of the open database; -1 when it cannot be read.
    int SchemaVersion();

    /// The value whose folded name is in m_foldBuffer.
    StoreResult<StoredValue> QueryValueInStore(KeyId key);
    StoreResult<std::vector<SubkeyValue>> SubkeyValuesInStore(KeyId key, const std::string& folded);
    StoreStatus SelectValueRow(KeyId key, std::string_view folded, StoreResult<StoredValue>& row);
    StoreStatus SelectSubkeyValueRows(KeyId key, std::string_view folded,
                                      std::vector<SubkeyValue>& rows);
    StoreStatus SelectChildIds(KeyId key, std::vector<KeyId>& children);

    StoreResult<KeyId> FindChild(KeyId parent, std::string_view name);
    StoreResult<KeyId> WalkPath(KeyId base, const KeyPath& path);
    StoreStatus KeyExists(KeyId key);
    StoreStatus RemoveKeyRows(KeyId key);
    StoreStatus Touch(KeyId key);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    unsigned m_openedIn = 0; ///< fork generation of the process that opened the database
    std::vector<sqlite3_stmt*> m_statements;
    std::string m_foldBuffer;
};

} // namespace krd::registry
