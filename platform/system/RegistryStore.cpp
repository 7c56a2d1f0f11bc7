// RegistryStore.cpp: the registry store: keys and values in the prefix's SQLite database.
#include "RegistryStore.h"

#include "ForkGeneration.h"
#include <krd/platform/system/detail/NameFolding.h>
#include <krd/platform/system/detail/Prefix.h>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace krd::registry {

enum RegistryStore::Query : int {
    FindChildKey,
    InsertKey,
    SelectKey,
    SelectAnyChild,
    SelectChildren,
    DeleteKeyRow,
    DeleteKeyValues,
    SelectValue,
    UpsertValue,
    TouchKey,
    DeleteValueRow,
    SelectSubkeyAt,
    SelectValueAt,
    SelectSubkeyValues,
    BeginRead,
    BeginWrite,
    Commit,
    Rollback,
    QueryCount
};

// A prepared statement bound for one use; it is reset when the use ends, so the statement
// can be used again and holds no read snapshot open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        if (m_statement != nullptr)
            sqlite3_reset(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    StatementUse& Int(int index, std::int64_t value) {
        if (m_statement != nullptr)
            sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    // A zero-length blob needs a non-null pointer, else SQLite binds NULL.
    StatementUse& Blob(int index, std::string_view bytes) {
        if (m_statement != nullptr)
            sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                                SQLITE_STATIC);
        return *this;
    }
    int Step() { return m_statement != nullptr ? sqlite3_step(m_statement) : SQLITE_MISUSE; }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string Bytes(int column) const {
        const void* data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
    }

private:
    sqlite3_stmt* m_statement;
};

namespace {

constexpr const char* kQueries[] = {
    "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded, written) VALUES (?1, ?2, ?3, ?4)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "SELECT id FROM keys WHERE parent = ?1",
    "DELETE FROM keys WHERE id = ?1",
    "DELETE FROM vals WHERE key = ?1",
    "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2",
    ("INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
     "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"),
    "UPDATE keys SET written = ?2 WHERE id = ?1",
    "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    ("SELECT keys.name, vals.type, vals.data FROM keys JOIN vals ON vals.key = keys.id"
     " WHERE keys.parent = ?1 AND vals.folded = ?2"),
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " written INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, folded);"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " folded BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS vals_by_key ON vals(key, folded);"
    "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES"
    " (1, 0, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('HKEY_LOCAL_MACHINE' AS BLOB)),"
    " (2, 0, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('HKEY_CURRENT_USER' AS BLOB));"
    // Like a Windows profile, both roots hold "Software" from the start; programs open it and
    // create their keys below it.
    // Names are blobs (Windows-1252 bytes), and a blob never equals a text in SQLite.
    "INSERT INTO keys(parent, name, folded)"
    " SELECT 1, CAST('Software' AS BLOB), CAST('SOFTWARE' AS BLOB) WHERE NOT EXISTS"
    " (SELECT 1 FROM keys WHERE parent = 1 AND folded = CAST('SOFTWARE' AS BLOB));"
    "INSERT INTO keys(parent, name, folded)"
    " SELECT 2, CAST('Software' AS BLOB), CAST('SOFTWARE' AS BLOB) WHERE NOT EXISTS"
    " (SELECT 1 FROM keys WHERE parent = 2 AND folded = CAST('SOFTWARE' AS BLOB));"
    "PRAGMA user_version = 1;";

// The schema version the store writes last in the schema's transaction: a file that has it holds
// the whole schema, so opening it needs no write.
constexpr int kSchemaVersion = 1;

// How long a call waits for other programs that hold the write lock before it gives up.
constexpr auto kBusyLimit = std::chrono::seconds(60);
constexpr int kBusyTimeoutMs = 5000;

StoreStatus StatusOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StoreStatus::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreStatus::Busy;
    default:
        return StoreStatus::Failed;
    }
}

// The status of a step that did not give the expected result code.
StoreStatus FailureOf(int rc) {
    return StatusOf(rc) == StoreStatus::Busy ? StoreStatus::Busy : StoreStatus::Failed;
}

std::int64_t FileTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // FILETIME counts 100 ns steps since 1601-01-01.
    constexpr std::int64_t kEpochDifference = 116444736000000000LL;
    return kEpochDifference + static_cast<std::int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

void WaitBeforeRetry(int attempt) {
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                         static_cast<unsigned>(attempt));
    const int ceiling = attempt < 8 ? (1 << attempt) : 200;
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % (ceiling * 100)));
}

// Creates the database file with mode 0600 before SQLite opens it, so the store is never
// readable by others, not even for a moment. SQLite gives its WAL files the same mode.
bool PrepareDatabaseFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

// Before SQLite starts, it is told not to set up a block of 20 cache pages per connection:
// every program opens the store at start, and writing those pages costs more than the few pages
// a start reads; pages come one by one as they are needed. A program that started SQLite
// itself before keeps its own setting (the call is then refused, which does no harm).
void SkipInitialPageBlock() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    (void)configured;
}

} // namespace

RegistryStore& RegistryStore::Instance() {
    // Never destroyed: registry calls from other objects' destructors at exit stay valid.
    static RegistryStore* store = new RegistryStore;
    return *store;
}

RegistryStore::RegistryStore() = default;

RegistryStore::~RegistryStore() {
    CloseDatabase();
}

std::string RegistryStore::DatabasePath() {
    return PrefixFolder() + "/registry.db";
}

void RegistryStore::CloseDatabase() {
    for (sqlite3_stmt* statement : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db != nullptr)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void RegistryStore::Close() {
    std::lock_guard lock(m_mutex);
    // A forked child leaves the connection it inherited to its parent.
    if (m_db != nullptr && m_openedIn == ForkGeneration())
        CloseDatabase();
}

StoreStatus RegistryStore::EnsureOpen() {
    if (m_db != nullptr && m_openedIn == ForkGeneration())
        return StoreStatus::Ok;
    if (m_db != nullptr) {
        // A connection must not be used across fork: the child leaves the parent's connection
        // alone (closing it could disturb the parent's locks) and opens its own.
        m_db = nullptr;
        m_statements.clear();
    }
    return OpenDatabase();
}

StoreStatus RegistryStore::OpenDatabase() {
    SkipInitialPageBlock();
    const std::string path = DatabasePath();
    if (!PrepareDatabaseFile(path))
        return StoreStatus::Unavailable;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return StoreStatus::Unavailable;
    }
    m_db = db;
    m_openedIn = ForkGeneration();
    m_statements.assign(QueryCount, nullptr);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    StoreStatus status = StoreStatus::Busy;
    const auto deadline = std::chrono::steady_clock::now() + kBusyLimit;
    for (int attempt = 0; status == StoreStatus::Busy; ++attempt) {
        // WAL lets readers go on while one program writes; NORMAL syncs at checkpoints only,
        // which in WAL mode keeps every committed change safe against a program crash.
        status = Exec("PRAGMA journal_mode = WAL");
        if (status == StoreStatus::Ok)
            status = Exec("PRAGMA synchronous = NORMAL");
        if (status == StoreStatus::Busy && std::chrono::steady_clock::now() < deadline)
            WaitBeforeRetry(attempt);
        else if (status == StoreStatus::Busy)
            break;
    }
    if (status == StoreStatus::Ok && SchemaVersion() != kSchemaVersion)
        status = RunWrite([this] { return Exec(kSchema); });
    if (status != StoreStatus::Ok) {
        // Not a database, or a locked-up one: leave the file as it is and report the store as
        // missing, so reads yield their defaults and writes change nothing.
        CloseDatabase();
        return StoreStatus::Unavailable;
    }
    return StoreStatus::Ok;
}

int RegistryStore::SchemaVersion() {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

sqlite3_stmt* RegistryStore::Statement(Query query) {
    sqlite3_stmt*& statement = m_statements[query];
    if (statement == nullptr &&
        sqlite3_prepare_v3(m_db, kQueries[query], -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return statement;
}

// Transaction control runs as prepared statements too: every registry call begins and ends a
// transaction, and parsing those few words anew each time cost as much as the call's own query.
StoreStatus RegistryStore::Run(Query query) {
    StatementUse use(Statement(query));
    return StatusOf(use.Step());
}

StoreStatus RegistryStore::Exec(const char* sql) {
    return StatusOf(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

template <class Body> StoreStatus RegistryStore::RunWrite(Body body) {
    const auto deadline = std::chrono::steady_clock::now() + kBusyLimit;
    StoreStatus status;
    for (int attempt = 0;; ++attempt) {
        status = Run(BeginWrite);
        if (status == StoreStatus::Ok) {
            status = body();
            if (status == StoreStatus::Ok)
                status = Run(Commit);
            if (status != StoreStatus::Ok && sqlite3_get_autocommit(m_db) == 0)
                Run(Rollback);
        }
        if (status != StoreStatus::Busy || std::chrono::steady_clock::now() >= deadline)
            break;
        WaitBeforeRetry(attempt);
    }
    return status;
}

template <class Body> StoreStatus RegistryStore::RunRead(Body body) {
    const auto deadline = std::chrono::steady_clock::now() + kBusyLimit;
    for (int attempt = 0;; ++attempt) {
        StoreStatus status = Run(BeginRead);
        if (status == StoreStatus::Ok) {
            status = body();
            if (sqlite3_get_autocommit(m_db) == 0)
                Run(status == StoreStatus::Ok ? Commit : Rollback);
        }
        if (status != StoreStatus::Busy || std::chrono::steady_clock::now() >= deadline)
            return status;
        WaitBeforeRetry(attempt);
    }
}

StoreResult<KeyId> RegistryStore::FindChild(KeyId parent, std::string_view name) {
    const std::string folded = FoldedName(name);
    StatementUse use(Statement(FindChildKey));
    const int rc = use.Int(1, parent).Blob(2, folded).Step();
    if (rc == SQLITE_ROW)
        return {StoreStatus::Ok, use.Int(0)};
    return {rc == SQLITE_DONE ? StoreStatus::NotFound : FailureOf(rc), 0};
}

StoreStatus RegistryStore::KeyExists(KeyId key) {
    StatementUse use(Statement(SelectKey));
    const int rc = use.Int(1, key).Step();
    if (rc == SQLITE_ROW)
        return StoreStatus::Ok;
    return rc == SQLITE_DONE ? StoreStatus::KeyDeleted : FailureOf(rc);
}

StoreResult<KeyId> RegistryStore::WalkPath(KeyId base, const KeyPath& path) {
    if (const StoreStatus status = KeyExists(base); status != StoreStatus::Ok)
        return {status, 0};
    KeyId current = base;
    for (std::string_view level : path) {
        const StoreResult<KeyId> child = FindChild(current, level);
        if (!child.Ok())
            return child;
        current = child.value;
    }
    return {StoreStatus::Ok, current};
}

StoreStatus RegistryStore::Touch(KeyId key) {
    StatementUse use(Statement(TouchKey));
    const int rc = use.Int(1, key).Int(2, FileTimeNow()).Step();
    if (rc != SQLITE_DONE)
        return FailureOf(rc);
    return sqlite3_changes(m_db) == 1 ? StoreStatus::Ok : StoreStatus::KeyDeleted;
}

StoreStatus RegistryStore::SelectChildIds(KeyId key, std::vector<KeyId>& children) {
    StatementUse use(Statement(SelectChildren));
    use.Int(1, key);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW)
        children.push_back(use.Int(0));
    return rc == SQLITE_DONE ? StoreStatus::Ok : FailureOf(rc);
}

StoreResult<CreatedKey> RegistryStore::CreateKey(KeyId base, const KeyPath& path) {
    std::lock_guard lock(m_mutex);
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return {status, {}};
    // Most creations find the key there already (every program start opens its keys this way):
    // a read settles them without taking the write lock.
    StoreResult<KeyId> existing;
    const StoreStatus looked = RunRead([&] {
        existing = WalkPath(base, path);
        return existing.status == StoreStatus::NotFound ? StoreStatus::Ok : existing.status;
    });
    if (looked != StoreStatus::Ok)
        return {looked, {}};
    if (existing.Ok())
        return {StoreStatus::Ok, {existing.value, false}};
    CreatedKey result;
    const StoreStatus status = RunWrite([&]() -> StoreStatus {
        result = {};
        if (const StoreStatus exists = KeyExists(base); exists != StoreStatus::Ok)
            return exists;
        KeyId current = base;
        for (std::string_view level : path) {
            const StoreResult<KeyId> child = FindChild(current, level);
            if (child.Ok()) {
                current = child.value;
                continue;
            }
            if (child.status != StoreStatus::NotFound)
                return child.status;
            const std::string folded = FoldedName(level);
            StatementUse insert(Statement(InsertKey));
            const int rc =
                insert.Int(1, current).Blob(2, level).Blob(3, folded).Int(4, FileTimeNow()).Step();
            if (rc != SQLITE_DONE)
                return FailureOf(rc);
            current = sqlite3_last_insert_rowid(m_db);
            result.created = true;
        }
        result.id = current;
        return StoreStatus::Ok;
    });
    return {status, result};
}

StoreResult<KeyId> RegistryStore::OpenKey(KeyId base, const KeyPath& path) {
    std::lock_guard lock(m_mutex);
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return {status, 0};
    StoreResult<KeyId> result;
    const StoreStatus status = RunRead([&] {
        result = WalkPath(base, path);
        return result.status == StoreStatus::NotFound ? StoreStatus::Ok : result.status;
    });
    if (status != StoreStatus::Ok)
        result.status = status;
    return result;
}

StoreStatus RegistryStore::RemoveKeyRows(KeyId key) {
    StatementUse values(Statement(DeleteKeyValues));
    int rc = values.Int(1, key).Step();
    if (rc != SQLITE_DONE)
        return FailureOf(rc);
    StatementUse row(Statement(DeleteKeyRow));
    rc = row.Int(1, key).Step();
    return rc == SQLITE_DONE ? StoreStatus::Ok : FailureOf(rc);
}

template <class Body>
StoreStatus RegistryStore::WriteToDeletableKey(KeyId base, const KeyPath& path, Body body) {
    std::lock_guard lock(m_mutex);
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return status;
    return RunWrite([&]() -> StoreStatus {
        const StoreResult<KeyId> target = WalkPath(base, path);
        if (!target.Ok())
            return target.status;
        if (target.value == kLocalMachineRoot || target.value == kCurrentUserRoot)
            return StoreStatus::IsRoot;
        return body(target.value);
    });
}

StoreStatus RegistryStore::DeleteKey(KeyId base, const KeyPath& path) {
    return WriteToDeletableKey(base, path, [&](KeyId target) -> StoreStatus {
        StatementUse children(Statement(SelectAnyChild));
        const int rc = children.Int(1, target).Step();
        if (rc == SQLITE_ROW)
            return StoreStatus::HasSubkeys;
        if (rc != SQLITE_DONE)
            return FailureOf(rc);
        return RemoveKeyRows(target);
    });
}

StoreStatus RegistryStore::DeleteTree(KeyId base, const KeyPath& path) {
    return WriteToDeletableKey(base, path, [&](KeyId target) -> StoreStatus {
        std::vector<KeyId> pending{target};
        while (!pending.empty()) {
            const KeyId key = pending.back();
            pending.pop_back();
            if (const StoreStatus listed = SelectChildIds(key, pending); listed != StoreStatus::Ok)
                return listed;
            if (const StoreStatus status = RemoveKeyRows(key); status != StoreStatus::Ok)
                return status;
        }
        return StoreStatus::Ok;
    });
}

StoreResult<StoredValue> RegistryStore::QueryValue(KeyId key, std::string_view name) {
    std::lock_guard lock(m_mutex);
    m_foldBuffer.clear();
    AppendFoldedName(m_foldBuffer, name);
    return QueryValueInStore(key);
}

StoreStatus RegistryStore::SelectValueRow(KeyId key, std::string_view folded,
                                          StoreResult<StoredValue>& row) {
    StatementUse use(Statement(SelectValue));
    const int rc = use.Int(1, key).Blob(2, folded).Step();
    if (rc == SQLITE_ROW)
        row = {StoreStatus::Ok,
               {use.Bytes(0), static_cast<std::uint32_t>(use.Int(1)), use.Bytes(2)}};
    else if (rc == SQLITE_DONE)
        row.status = StoreStatus::NotFound;
    else
        return FailureOf(rc);
    return StoreStatus::Ok;
}

// The value whose folded name is in m_foldBuffer.
StoreResult<StoredValue> RegistryStore::QueryValueInStore(KeyId key) {
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return {status, {}};
    const auto deadline = std::chrono::steady_clock::now() + kBusyLimit;
    for (int attempt = 0;; ++attempt) {
        StoreResult<StoredValue> row;
        const StoreStatus status = SelectValueRow(key, m_foldBuffer, row);
        if (status == StoreStatus::Ok && row.Ok())
            return row;
        // A value is only ever read whole from one statement; whether a missing value means
        // a deleted key is asked afterwards (values go with their key in one transaction).
        if (status == StoreStatus::Ok) {
            const StoreStatus exists = KeyExists(key);
            return {exists == StoreStatus::Ok ? StoreStatus::NotFound : exists, {}};
        }
        if (status != StoreStatus::Busy || std::chrono::steady_clock::now() >= deadline)
            return {status, {}};
        WaitBeforeRetry(attempt);
    }
}

StoreStatus RegistryStore::SetValue(KeyId key, std::string_view name, std::uint32_t type,
                                    std::string_view data) {
    std::lock_guard lock(m_mutex);
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return status;
    m_foldBuffer.clear();
    AppendFoldedName(m_foldBuffer, name);
    return RunWrite([&]() -> StoreStatus {
        // Touching the key first tells at once whether it still exists.
        if (const StoreStatus touched = Touch(key); touched != StoreStatus::Ok)
            return touched;
        StatementUse use(Statement(UpsertValue));
        const int rc =
            use.Int(1, key).Blob(2, name).Blob(3, m_foldBuffer).Int(4, type).Blob(5, data).Step();
        return rc == SQLITE_DONE ? StoreStatus::Ok : FailureOf(rc);
    });
}

StoreStatus RegistryStore::DeleteValue(KeyId key, std::string_view name) {
    std::lock_guard lock(m_mutex);
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return status;
    m_foldBuffer.clear();
    AppendFoldedName(m_foldBuffer, name);
    return RunWrite([&]() -> StoreStatus {
        if (const StoreStatus exists = KeyExists(key); exists != StoreStatus::Ok)
            return exists;
        StatementUse use(Statement(DeleteValueRow));
        const int rc = use.Int(1, key).Blob(2, m_foldBuffer).Step();
        if (rc != SQLITE_DONE)
            return FailureOf(rc);
        if (sqlite3_changes(m_db) == 0)
            return StoreStatus::NotFound;
        return Touch(key);
    });
}

// The caller holds the mutex.
template <class Body> StoreStatus RegistryStore::ReadExistingKey(KeyId key, Body body) {
    if (const StoreStatus status = EnsureOpen(); status != StoreStatus::Ok)
        return status;
    return RunRead([&]() -> StoreStatus {
        if (const StoreStatus exists = KeyExists(key); exists != StoreStatus::Ok)
            return exists;
        return body();
    });
}

// The row at the index of an ordered list, or NoMoreItems past its end.
template <class Row>
StoreResult<Row> RegistryStore::ReadRowAt(KeyId key, std::uint32_t index, Query query,
                                          Row (*read)(const StatementUse&)) {
    std::lock_guard lock(m_mutex);
    StoreResult<Row> result;
    const StoreStatus status = ReadExistingKey(key, [&]() -> StoreStatus {
        StatementUse use(Statement(query));
        const int rc = use.Int(1, key).Int(2, index).Step();
        if (rc == SQLITE_ROW)
            result = {StoreStatus::Ok, read(use)};
        else if (rc == SQLITE_DONE)
            result.status = StoreStatus::NoMoreItems;
        else
            return FailureOf(rc);
        return StoreStatus::Ok;
    });
    if (status != StoreStatus::Ok)
        result.status = status;
    return result;
}

StoreResult<SubkeyEntry> RegistryStore::EnumSubkey(KeyId key, std::uint32_t index) {
    return ReadRowAt<SubkeyEntry>(key, index, SelectSubkeyAt, [](const StatementUse& use) {
        return SubkeyEntry{use.Bytes(0), use.Int(1)};
    });
}

StoreResult<StoredValue> RegistryStore::EnumValue(KeyId key, std::uint32_t index) {
    return ReadRowAt<StoredValue>(key, index, SelectValueAt, [](const StatementUse& use) {
        return StoredValue{use.Bytes(0), static_cast<std::uint32_t>(use.Int(1)), use.Bytes(2)};
    });
}

StoreResult<std::vector<SubkeyValue>> RegistryStore::SubkeyValues(KeyId key,
                                                                  std::string_view valueName) {
    std::string folded = FoldedName(valueName);
    std::lock_guard lock(m_mutex);
    return SubkeyValuesInStore(key, folded);
}

StoreStatus RegistryStore::SelectSubkeyValueRows(KeyId key, std::string_view folded,
                                                 std::vector<SubkeyValue>& rows) {
    rows.clear();
    StatementUse use(Statement(SelectSubkeyValues));
    use.Int(1, key).Blob(2, folded);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW)
        rows.push_back({use.Bytes(0), static_cast<std::uint32_t>(use.Int(1)), use.Bytes(2)});
    return rc == SQLITE_DONE ? StoreStatus::Ok : FailureOf(rc);
}

StoreResult<std::vector<SubkeyValue>>
RegistryStore::SubkeyValuesInStore(KeyId key, const std::string& folded) {
    StoreResult<std::vector<SubkeyValue>> result;
    result.status = ReadExistingKey(
        key, [&]() -> StoreStatus { return SelectSubkeyValueRows(key, folded, result.value); });
    return result;
}

} // namespace krd::registry
