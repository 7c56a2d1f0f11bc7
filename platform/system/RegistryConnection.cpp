// RegistryConnection.cpp: the registry store's SQLite connection: opening, schema, transactions
// and waiting for other programs.
#include "RegistryConnection.h"

#include "ForkGeneration.h"
#include <krd/platform/system/detail/UniqueFd.h>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace krd::registry {
namespace {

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
    // An index holds the row id after its columns: this one lists a key's values in the order
    // of their ids, which is the order of enumeration.
    "CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key);"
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
    "PRAGMA user_version = 2;";

// The schema version the store writes last in the schema's transaction: a file that has it (or a
// later one) holds the whole schema, so opening it needs no write. Version 1 lacked the index of
// the enumeration order; the schema adds it to such a file.
constexpr int kSchemaVersion = 2;

// How long a call waits for other programs that hold the write lock before it gives up.
constexpr auto kBusyLimit = std::chrono::seconds(60);
constexpr int kBusyTimeoutMs = 5000;

void WaitBeforeRetry(int attempt) {
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                         static_cast<unsigned>(attempt));
    const int ceiling = attempt < 8 ? (1 << attempt) : 200;
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % (ceiling * 100)));
}

// Creates the database file with mode 0600 before SQLite opens it, so the store is never
// readable by others, not even for a moment. SQLite gives its WAL files the same mode. A
// symbolic link in its place is refused, so nothing is ever written through one.
bool PrepareDatabaseFile(const std::string& path) {
    const UniqueFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file)
        return false;
    struct stat info {};
    return ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
}

// The log and the shared-memory index beside the database are opened by SQLite. A side file that
// is there but no regular file (a symbolic link, a folder) would make SQLite refuse it, or, for a
// new database, quietly run without the log; the store is then not usable, and says so at once.
bool SideFilesUsable(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        struct stat info {};
        if (::lstat((path + suffix).c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode))
                return false;
        } else if (errno != ENOENT) {
            return false;
        }
    }
    return true;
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

RegistryConnection::RegistryConnection(std::string path) : m_path(std::move(path)) {}

RegistryConnection::~RegistryConnection() {
    Close();
}

StoreStatus RegistryConnection::StatusOf(int rc) {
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

StoreStatus RegistryConnection::FailureOf(int rc) {
    return StatusOf(rc) == StoreStatus::Busy ? StoreStatus::Busy : StoreStatus::Failed;
}

std::chrono::steady_clock::time_point RegistryConnection::BusyDeadline() {
    return std::chrono::steady_clock::now() + kBusyLimit;
}

bool RegistryConnection::WaitIfBusy(StoreStatus status,
                                    std::chrono::steady_clock::time_point deadline, int attempt) {
    if (status != StoreStatus::Busy || std::chrono::steady_clock::now() >= deadline)
        return false;
    WaitBeforeRetry(attempt);
    return true;
}

void RegistryConnection::CloseDatabase() {
    for (sqlite3_stmt* statement : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db != nullptr)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void RegistryConnection::Close() {
    if (m_db != nullptr && m_openedIn == ForkGeneration())
        CloseDatabase();
}

StoreStatus RegistryConnection::EnsureOpen() {
    if (m_db != nullptr && m_openedIn == ForkGeneration())
        return StoreStatus::Ok;
    if (m_db != nullptr) {
        // A connection must not be used across fork: the child leaves the parent's connection
        // alone (closing it could disturb the parent's locks) and opens its own.
        m_db = nullptr;
        m_statements.clear();
    }
    return Open();
}

StoreStatus RegistryConnection::Open() {
    SkipInitialPageBlock();
    if (!PrepareDatabaseFile(m_path) || !SideFilesUsable(m_path))
        return StoreStatus::Unavailable;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(m_path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return StoreStatus::Unavailable;
    }
    m_db = db;
    m_openedIn = ForkGeneration();
    ++m_ownOrderChanges;
    m_statements.assign(static_cast<std::size_t>(Query::Count), nullptr);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    StoreStatus status = Retry([](RegistryConnection& self) { return self.StartWriteAheadLog(); });
    if (status == StoreStatus::Ok && SchemaVersion() < kSchemaVersion)
        status = Write([](RegistryConnection& self) { return self.WriteSchema(); });
    if (status != StoreStatus::Ok) {
        // Not a database, a locked-up one or one whose side files cannot be used: leave the files
        // as they are and report the store as missing, so reads yield their defaults and writes
        // change nothing.
        CloseDatabase();
        return StoreStatus::Unavailable;
    }
    return StoreStatus::Ok;
}

// WAL lets readers go on while one program writes; NORMAL syncs at checkpoints only, which in WAL
// mode keeps every committed change safe against a program crash. SQLite answers the mode it is
// in: when the log cannot be made, that is the old mode, and the store is not used without it.
StoreStatus RegistryConnection::StartWriteAheadLog() {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    const bool inWal =
        rc == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "wal";
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        return FailureOf(rc);
    if (!inWal)
        return StoreStatus::Failed;
    return StatusOf(sqlite3_exec(m_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr));
}

StoreStatus RegistryConnection::WriteSchema() {
    return StatusOf(sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr));
}

int RegistryConnection::SchemaVersion() {
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

StatementUse RegistryConnection::Use(Query query) {
    sqlite3_stmt*& statement = m_statements[static_cast<std::size_t>(query)];
    if (statement == nullptr &&
        sqlite3_prepare_v3(m_db, QueryText(query), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    return StatementUse(statement);
}

// Transaction control runs as prepared statements too: every registry call begins and ends a
// transaction, and parsing those few words anew each time cost as much as the call's own query.
StoreStatus RegistryConnection::Run(Query query) {
    return StatusOf(Use(query).Step());
}

void RegistryConnection::EndTransaction(bool commit) {
    if (sqlite3_get_autocommit(m_db) == 0)
        Run(commit ? Query::Commit : Query::Rollback);
}

std::int64_t RegistryConnection::LastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int RegistryConnection::Changes() const {
    return sqlite3_changes(m_db);
}

StoreResult<OrderStamp> RegistryConnection::Stamp() {
    StatementUse use = Use(Query::DataVersion);
    const int rc = use.Step();
    if (rc != SQLITE_ROW)
        return {FailureOf(rc), {}};
    return {StoreStatus::Ok, {m_ownOrderChanges, use.Int(0)}};
}

StoreStatus RegistryConnection::Checkpoint() {
    return Retry([](RegistryConnection& self) {
        return StatusOf(sqlite3_wal_checkpoint_v2(self.m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                  nullptr, nullptr));
    });
}

} // namespace krd::registry
