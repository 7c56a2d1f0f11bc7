// RegistryConnection.h: the registry store's SQLite connection: opening, schema, transactions
// and waiting for other programs.
#pragma once

#include "RegistryQueries.h"
#include "RegistryStatement.h"
#include "RegistryTypes.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace krd::registry {

/// One connection to the store's database file. Every registry call is one transaction:
/// writers take the write lock at the start (BEGIN IMMEDIATE), so concurrent writers all succeed
/// and no reader sees half of a change. Only "busy" and "locked" are waited for (other programs
/// hold the store); any other failure is reported at once. Not thread-safe: its owner locks.
class RegistryConnection {
public:
    explicit RegistryConnection(std::string path);
    ~RegistryConnection();
    RegistryConnection(const RegistryConnection&) = delete;
    RegistryConnection& operator=(const RegistryConnection&) = delete;

    /// Opens the database unless this process has it open: created with mode 0600 when missing,
    /// in WAL mode, with the schema. Unavailable when the file or one of its side files (-wal,
    /// -shm) is no regular file (a symbolic link, a folder), is no database, or cannot be opened.
    StoreStatus EnsureOpen();

    /// Closes the connection; the next EnsureOpen opens it again. The last connection to the
    /// file to close folds the write-ahead log into the database, so the next program to open
    /// the store need not read the log back first. A forked child leaves the connection it
    /// inherited to its parent.
    void Close();

    /// Runs body(*this) again and again while the store is busy, until the waiting time is up.
    template <class Body> StoreStatus Retry(Body body);
    /// One read transaction around body(*this), repeated while busy.
    template <class Body> StoreStatus Read(Body body);
    /// One write transaction around body(*this), repeated while busy: committed when the body
    /// gives Ok, else rolled back.
    template <class Body> StoreStatus Write(Body body);

    /// A use of the prepared statement (prepared on first use).
    StatementUse Use(Query query);
    /// The status of a step's result code: Ok for a row or done, Busy, or Failed.
    static StoreStatus StatusOf(int rc);
    /// The status of a step that did not give the result code it should have: Busy or Failed.
    static StoreStatus FailureOf(int rc);
    std::int64_t LastInsertId() const;
    int Changes() const;

    /// Notes that this connection removed rows (enumeration positions may have moved).
    void NoteRemoval() { ++m_ownOrderChanges; }
    /// The state the current read transaction sees, for telling whether rows moved since.
    StoreResult<OrderStamp> Stamp();

    /// Copies the write-ahead log into the database and syncs both to the disk.
    StoreStatus Checkpoint();

    const std::string& Path() const { return m_path; }

private:
    StoreStatus Open();
    void CloseDatabase();
    StoreStatus Run(Query query);
    void EndTransaction(bool commit);
    StoreStatus StartWriteAheadLog();
    StoreStatus WriteSchema();
    /// The user_version of the open database; -1 when it cannot be read.
    int SchemaVersion();

    /// When waiting is worth it (the status is Busy and the deadline not reached), waits a
    /// moment and gives true.
    static bool WaitIfBusy(StoreStatus status, std::chrono::steady_clock::time_point deadline,
                           int attempt);
    static std::chrono::steady_clock::time_point BusyDeadline();

    std::string m_path;
    sqlite3* m_db = nullptr;
    unsigned m_openedIn = 0; ///< fork generation of the process that opened the database
    std::vector<sqlite3_stmt*> m_statements;
    /// Removals by this connection, and its openings (a new connection may find anything moved).
    std::uint64_t m_ownOrderChanges = 0;
};

template <class Body> StoreStatus RegistryConnection::Retry(Body body) {
    const auto deadline = BusyDeadline();
    for (int attempt = 0;; ++attempt) {
        const StoreStatus status = body(*this);
        if (!WaitIfBusy(status, deadline, attempt))
            return status;
    }
}

template <class Body> StoreStatus RegistryConnection::Read(Body body) {
    return Retry([&](RegistryConnection& self) {
        StoreStatus status = self.Run(Query::BeginRead);
        if (status == StoreStatus::Ok) {
            status = body(self);
            self.EndTransaction(status == StoreStatus::Ok);
        }
        return status;
    });
}

template <class Body> StoreStatus RegistryConnection::Write(Body body) {
    return Retry([&](RegistryConnection& self) {
        StoreStatus status = self.Run(Query::BeginWrite);
        if (status == StoreStatus::Ok) {
            status = body(self);
            if (status == StoreStatus::Ok)
                status = self.Run(Query::Commit);
            if (status != StoreStatus::Ok)
                self.EndTransaction(false);
        }
        return status;
    });
}

} // namespace krd::registry
