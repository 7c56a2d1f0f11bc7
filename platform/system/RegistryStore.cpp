// RegistryStore.cpp: the registry store: the key tree and its values in the prefix's database.
#include "RegistryStore.h"

#include <krd/platform/system/detail/NameFolding.h>
#include <krd/platform/system/detail/Prefix.h>

#include <time.h>

namespace krd::registry {
namespace {

using Db = RegistryConnection;

std::int64_t FileTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // FILETIME counts 100 ns steps since 1601-01-01.
    constexpr std::int64_t kEpochDifference = 116444736000000000LL;
    // For example, tv_sec 2 and tv_nsec 350 give 20000000 + 3 steps past the Unix epoch, plus the
    // epoch difference.
    return kEpochDifference + static_cast<std::int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

// The status of a statement that changes rows and gives none.
StoreStatus Done(int rc) {
    // SQLITE_ROW counts as a failure here too, since these statements should give no rows.
    return rc == SQLITE_DONE ? StoreStatus::Ok : Db::FailureOf(rc);
}

// The name, type and data columns start at firstColumn: 0 for SelectValue, and 1 for SelectValueAt
// and SelectValueAfter, whose column 0 is the id. The name is read as bytes, not as text.
StoredValue ValueAt(const StatementUse& use, int firstColumn) {
    return {use.Bytes(firstColumn), static_cast<std::uint32_t>(use.Int(firstColumn + 1)),
            use.Bytes(firstColumn + 2)};
}

// SelectKey gives a row only when the id is present, so an empty result means the key is gone.
StoreStatus KeyExists(Db& db, KeyId key) {
    StatementUse use = db.Use(Query::SelectKey);
    const int rc = use.Int(1, key).Step();
    if (rc == SQLITE_ROW)
        return StoreStatus::Ok;
    return rc == SQLITE_DONE ? StoreStatus::KeyDeleted : Db::FailureOf(rc);
}

// The name is folded so that it matches the folded column; the parent and folded name pick at most
// the row whose id is column 0.
StoreResult<KeyId> FindChild(Db& db, KeyId parent, std::string_view name) {
    const std::string folded = FoldedName(name);
    StatementUse use = db.Use(Query::FindChildKey);
    const int rc = use.Int(1, parent).Blob(2, folded).Step();
    if (rc == SQLITE_ROW)
        return {StoreStatus::Ok, use.Int(0)};
    return {rc == SQLITE_DONE ? StoreStatus::NotFound : Db::FailureOf(rc), 0};
}

// The base is checked first so that a deleted base reports KeyDeleted rather than NotFound. An
// empty path gives the base itself, and the first missing level ends the walk with NotFound and id
// 0.
StoreResult<KeyId> WalkPath(Db& db, KeyId base, const KeyPath& path) {
    if (const StoreStatus status = KeyExists(db, base); status != StoreStatus::Ok)
        return {status, 0};
    KeyId current = base;
    for (std::string_view level : path) {
        const StoreResult<KeyId> child = FindChild(db, current, level);
        if (!child.Ok())
            return child;
        current = child.value;
    }
    return {StoreStatus::Ok, current};
}

// A read of the path in which a missing level is an answer, not a failure of the read.
StoreStatus LookUpPath(Db& db, KeyId base, const KeyPath& path, StoreResult<KeyId>& found) {
    // found carries NotFound, while the returned status stays Ok, so the transaction sees a
    // successful read.
    found = WalkPath(db, base, path);
    return found.status == StoreStatus::NotFound ? StoreStatus::Ok : found.status;
}

// Creates every missing level of the path below base (in the write transaction).
StoreStatus CreateLevels(Db& db, KeyId base, const KeyPath& path, CreatedKey& result) {
    // Existing levels are walked; each missing one is inserted under the level before it, keeping
    // the caller's spelling as the name beside the folded form. For example, with a\b\c where only
    // a exists, b and c are inserted, result.id is c's new id, and created is true. An empty path
    // gives the base itself, and created stays false.
    result = {};
    if (const StoreStatus exists = KeyExists(db, base); exists != StoreStatus::Ok)
        return exists;
    KeyId current = base;
    for (std::string_view level : path) {
        const StoreResult<KeyId> child = FindChild(db, current, level);
        if (child.Ok()) {
            current = child.value;
            continue;
        }
        if (child.status != StoreStatus::NotFound)
            return child.status;
        const std::string folded = FoldedName(level);
        StatementUse insert = db.Use(Query::InsertKey);
        const int rc =
            insert.Int(1, current).Blob(2, level).Blob(3, folded).Int(4, FileTimeNow()).Step();
        if (rc != SQLITE_DONE)
            return Db::FailureOf(rc);
        current = db.LastInsertId();
        result.created = true;
    }
    result.id = current;
    return StoreStatus::Ok;
}

// Changes() is 1 only when the row existed, so the update also tells whether the key is still
// there.
StoreStatus Touch(Db& db, KeyId key) {
    StatementUse use = db.Use(Query::TouchKey);
    const int rc = use.Int(1, key).Int(2, FileTimeNow()).Step();
    if (rc != SQLITE_DONE)
        return Db::FailureOf(rc);
    return db.Changes() == 1 ? StoreStatus::Ok : StoreStatus::KeyDeleted;
}

StoreStatus RemoveValues(Db& db, KeyId key) {
    db.NoteRemoval();
    StatementUse values = db.Use(Query::DeleteKeyValues);
    return Done(values.Int(1, key).Step());
}

// A key's values are deleted before its own row; a failure there leaves the key row in place.
StoreStatus RemoveKeyRows(Db& db, KeyId key) {
    if (const StoreStatus status = RemoveValues(db, key); status != StoreStatus::Ok)
        return status;
    StatementUse row = db.Use(Query::DeleteKeyRow);
    return Done(row.Int(1, key).Step());
}

// Appends to children without clearing it, which RemoveDescendants relies on to grow its pending
// stack.
StoreStatus SelectChildIds(Db& db, KeyId key, std::vector<KeyId>& children) {
    StatementUse use = db.Use(Query::SelectChildren);
    use.Int(1, key);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW)
        children.push_back(use.Int(0));
    return Done(rc);
}

// Removes every key below the key with its values; the key itself stays.
StoreStatus RemoveDescendants(Db& db, KeyId top) {
    // An explicit stack gives a depth-first walk without recursion. Each key's children are listed
    // before its rows are deleted, so no ids are lost. For example, with top over A over B:
    // pending is [A]; popping A pushes B and removes A; popping B removes B.
    std::vector<KeyId> pending;
    if (const StoreStatus listed = SelectChildIds(db, top, pending); listed != StoreStatus::Ok)
        return listed;
    while (!pending.empty()) {
        const KeyId key = pending.back();
        pending.pop_back();
        if (const StoreStatus listed = SelectChildIds(db, key, pending); listed != StoreStatus::Ok)
            return listed;
        if (const StoreStatus status = RemoveKeyRows(db, key); status != StoreStatus::Ok)
            return status;
    }
    return StoreStatus::Ok;
}

// The value row of the folded name; row.status is NotFound when there is none.
StoreStatus SelectValueRow(Db& db, KeyId key, std::string_view folded,
                           StoreResult<StoredValue>& row) {
    // Both found and not found return Ok. Only row.status, or the whole row, is set.
    StatementUse use = db.Use(Query::SelectValue);
    const int rc = use.Int(1, key).Blob(2, folded).Step();
    if (rc == SQLITE_ROW)
        row = {StoreStatus::Ok, ValueAt(use, 0)};
    else if (rc == SQLITE_DONE)
        row.status = StoreStatus::NotFound;
    else
        return Db::FailureOf(rc);
    return StoreStatus::Ok;
}

// Turns "no row" into the answer the caller gives when the key is there (missing) and into
// KeyDeleted when it is not; a read that failed stays a failure.
StoreStatus AnswerForMissingRow(Db& db, KeyId key, StoreStatus whenKeyExists, StoreStatus& answer) {
    // Called only after a statement gave no row. A failure of the existence check is returned as
    // the call's own status.
    const StoreStatus exists = KeyExists(db, key);
    if (exists != StoreStatus::Ok && exists != StoreStatus::KeyDeleted)
        return exists;
    answer = exists == StoreStatus::Ok ? whenKeyExists : StoreStatus::KeyDeleted;
    return StoreStatus::Ok;
}

StoreStatus SelectSubkeyValueRows(Db& db, KeyId key, std::string_view folded,
                                  std::vector<SubkeyValue>& rows) {
    // Clearing first leaves only this run's rows. The join gives one row per direct subkey that
    // has the value, with its name, type and data.
    rows.clear();
    StatementUse use = db.Use(Query::SelectSubkeyValues);
    use.Int(1, key).Blob(2, folded);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW)
        rows.push_back({use.Bytes(0), static_cast<std::uint32_t>(use.Int(1)), use.Bytes(2)});
    return Done(rc);
}

// The counts of a key's subkeys and values (the key is known to exist).
StoreStatus CountRows(Db& db, KeyId key, KeyInfo& info) {
    // Each aggregate gives a count and the longest name, and coalesce makes both 0 for an empty
    // key. In longestValueData, REG_SZ data "ab" without a NUL counts 3, as does "ab" with one.
    StatementUse subkeys = db.Use(Query::CountSubkeys);
    int rc = subkeys.Int(1, key).Step();
    if (rc != SQLITE_ROW)
        return Db::FailureOf(rc);
    info.subkeys = static_cast<std::uint32_t>(subkeys.Int(0));
    info.longestSubkeyName = static_cast<std::uint32_t>(subkeys.Int(1));
    StatementUse values = db.Use(Query::CountValues);
    rc = values.Int(1, key).Step();
    if (rc != SQLITE_ROW)
        return Db::FailureOf(rc);
    info.values = static_cast<std::uint32_t>(values.Int(0));
    info.longestValueName = static_cast<std::uint32_t>(values.Int(1));
    info.longestValueData = static_cast<std::uint32_t>(values.Int(2));
    return StoreStatus::Ok;
}

// Whether the cursor's position serves the index: the same key, the same state of the store,
// and the index of the cursor's row or the one after it.
bool CursorServes(const EnumCursor& cursor, KeyId key, std::uint32_t index,
                  const OrderStamp& stamp) {
    // The sum is taken in 64 bits: for cursor.index 4294967295 it gives 4294967296, which no
    // 32-bit index equals, instead of wrapping to 0.
    return cursor.key == key && cursor.stamp == stamp &&
           (index == cursor.index || index == std::uint64_t{cursor.index} + 1);
}

} // namespace

// The static local is initialised once even when several threads call this first.
RegistryStore& RegistryStore::Instance() {
    // Never destroyed: registry calls from other objects' destructors at exit stay valid.
    static RegistryStore* store = new RegistryStore;
    return *store;
}

RegistryStore::RegistryStore() : m_connection(DatabasePath()) {}

std::string RegistryStore::DatabasePath() {
    return PrefixFolder() + "/registry.db";
}

void RegistryStore::Close() {
    MutexLock lock(m_mutex);
    m_connection.Close();
}

// Reuses the one buffer: the view stays valid only until the next Fold, so it is called only with
// m_mutex held.
std::string_view RegistryStore::Fold(std::string_view name) {
    m_foldBuffer.clear();
    AppendFoldedName(m_foldBuffer, name);
    return m_foldBuffer;
}

StoreResult<CreatedKey> RegistryStore::CreateKey(KeyId base, const KeyPath& path) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return {status, {}};
    // Most creations find the key there already (every program start opens its keys this way):
    // a read settles them without taking the write lock.
    StoreResult<KeyId> existing;
    // Another program may create the key between this read and the write. CreateLevels walks the
    // path again inside the write, finds it, and reports created false.
    const StoreStatus looked =
        m_connection.Read([&](Db& db) { return LookUpPath(db, base, path, existing); });
    if (looked != StoreStatus::Ok)
        return {looked, {}};
    if (existing.Ok())
        return {StoreStatus::Ok, {existing.value, false}};
    CreatedKey result;
    const StoreStatus status =
        m_connection.Write([&](Db& db) { return CreateLevels(db, base, path, result); });
    return {status, result};
}

StoreResult<KeyId> RegistryStore::OpenKey(KeyId base, const KeyPath& path) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return {status, 0};
    StoreResult<KeyId> result;
    const StoreStatus status =
        m_connection.Read([&](Db& db) { return LookUpPath(db, base, path, result); });
    // A NotFound from the walk passes through in result; only a failure of the read itself
    // replaces it.
    if (status != StoreStatus::Ok)
        result.status = status;
    return result;
}

template <class Body>
StoreStatus RegistryStore::WriteToDeletableKey(KeyId base, const KeyPath& path, Body body) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return status;
    // The path is walked inside the write transaction, so the target cannot vanish between the
    // lookup and the body. Either root is refused with IsRoot.
    return m_connection.Write([&](Db& db) -> StoreStatus {
        const StoreResult<KeyId> target = WalkPath(db, base, path);
        if (!target.Ok())
            return target.status;
        if (target.value == kLocalMachineRoot || target.value == kCurrentUserRoot)
            return StoreStatus::IsRoot;
        return body(db, target.value);
    });
}

StoreStatus RegistryStore::DeleteKey(KeyId base, const KeyPath& path) {
    return WriteToDeletableKey(base, path, [](Db& db, KeyId target) -> StoreStatus {
        // A single row from SelectAnyChild is enough to refuse with HasSubkeys.
        StatementUse children = db.Use(Query::SelectAnyChild);
        const int rc = children.Int(1, target).Step();
        if (rc == SQLITE_ROW)
            return StoreStatus::HasSubkeys;
        if (rc != SQLITE_DONE)
            return Db::FailureOf(rc);
        return RemoveKeyRows(db, target);
    });
}

StoreStatus RegistryStore::DeleteTree(KeyId base, const KeyPath& path) {
    // Descendants are removed first and the key itself last, all in one write transaction.
    return WriteToDeletableKey(base, path, [](Db& db, KeyId target) -> StoreStatus {
        if (const StoreStatus below = RemoveDescendants(db, target); below != StoreStatus::Ok)
            return below;
        return RemoveKeyRows(db, target);
    });
}

StoreStatus RegistryStore::ClearKey(KeyId key) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return status;
    // ClearKey makes no root check, so it applies to any key. The key stays, its subkeys and
    // values are removed, and its written time is updated.
    return m_connection.Write([&](Db& db) -> StoreStatus {
        // Touching the key first tells at once whether it still exists.
        if (const StoreStatus touched = Touch(db, key); touched != StoreStatus::Ok)
            return touched;
        if (const StoreStatus below = RemoveDescendants(db, key); below != StoreStatus::Ok)
            return below;
        return RemoveValues(db, key);
    });
}

StoreResult<KeyInfo> RegistryStore::QueryInfo(KeyId key) {
    MutexLock lock(m_mutex);
    StoreResult<KeyInfo> result;
    if (result.status = m_connection.EnsureOpen(); result.status != StoreStatus::Ok)
        return result;
    result.status = m_connection.Read([&](Db& db) -> StoreStatus {
        StatementUse written = db.Use(Query::SelectKeyWritten);
        const int rc = written.Int(1, key).Step();
        // No row means the key is gone.
        if (rc == SQLITE_DONE)
            return StoreStatus::KeyDeleted;
        if (rc != SQLITE_ROW)
            return Db::FailureOf(rc);
        result.value.lastWritten = written.Int(0);
        return CountRows(db, key, result.value);
    });
    return result;
}

StoreResult<StoredValue> RegistryStore::QueryValue(KeyId key, std::string_view name) {
    MutexLock lock(m_mutex);
    StoreResult<StoredValue> result;
    if (result.status = m_connection.EnsureOpen(); result.status != StoreStatus::Ok)
        return result;
    const std::string_view folded = Fold(name);
    // Not in a transaction of its own: a value is only ever read whole from one statement, and
    // whether a missing value means a deleted key is asked afterwards (values go with their key
    // in one transaction).
    const StoreStatus status = m_connection.Retry([&](Db& db) -> StoreStatus {
        // A failed select returns its failure, and a found row returns Ok. Only an empty result
        // goes on to ask whether the key exists.
        const StoreStatus selected = SelectValueRow(db, key, folded, result);
        if (selected != StoreStatus::Ok || result.Ok())
            return selected;
        return AnswerForMissingRow(db, key, StoreStatus::NotFound, result.status);
    });
    if (status != StoreStatus::Ok)
        result.status = status;
    return result;
}

StoreStatus RegistryStore::SetValue(KeyId key, std::string_view name, std::uint32_t type,
                                    std::string_view data) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return status;
    const std::string_view folded = Fold(name);
    // On a conflict the upsert changes only the type and data, so the stored name's spelling and
    // the row's id, and with it the enumeration order, stay as they were first stored.
    return m_connection.Write([&](Db& db) -> StoreStatus {
        // Touching the key first tells at once whether it still exists.
        if (const StoreStatus touched = Touch(db, key); touched != StoreStatus::Ok)
            return touched;
        StatementUse use = db.Use(Query::UpsertValue);
        return Done(
            use.Int(1, key).Blob(2, name).Blob(3, folded).Int(4, type).Blob(5, data).Step());
    });
}

StoreStatus RegistryStore::DeleteValue(KeyId key, std::string_view name) {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return status;
    const std::string_view folded = Fold(name);
    return m_connection.Write([&](Db& db) -> StoreStatus {
        // Checking the key first tells a deleted key (KeyDeleted) from a missing value (NotFound).
        // The key is touched only when a row was actually removed.
        if (const StoreStatus exists = KeyExists(db, key); exists != StoreStatus::Ok)
            return exists;
        db.NoteRemoval();
        StatementUse use = db.Use(Query::DeleteValueRow);
        if (const StoreStatus deleted = Done(use.Int(1, key).Blob(2, folded).Step());
            deleted != StoreStatus::Ok)
            return deleted;
        if (db.Changes() == 0)
            return StoreStatus::NotFound;
        return Touch(db, key);
    });
}

StoreResult<SubkeyEntry> RegistryStore::EnumSubkey(KeyId key, std::uint32_t index) {
    MutexLock lock(m_mutex);
    StoreResult<SubkeyEntry> result;
    if (result.status = m_connection.EnsureOpen(); result.status != StoreStatus::Ok)
        return result;
    const StoreStatus status = m_connection.Read([&](Db& db) -> StoreStatus {
        StatementUse use = db.Use(Query::SelectSubkeyAt);
        // Subkeys are ordered by folded name and index is the offset. Past the end, the answer is
        // NoMoreItems, or KeyDeleted when the key is gone.
        const int rc = use.Int(1, key).Int(2, index).Step();
        if (rc == SQLITE_ROW) {
            result = {StoreStatus::Ok, {use.Bytes(0), use.Int(1)}};
            return StoreStatus::Ok;
        }
        if (rc != SQLITE_DONE)
            return Db::FailureOf(rc);
        return AnswerForMissingRow(db, key, StoreStatus::NoMoreItems, result.status);
    });
    if (status != StoreStatus::Ok)
        result.status = status;
    return result;
}

StoreResult<StoredValue> RegistryStore::EnumValue(KeyId key, std::uint32_t index,
                                                  EnumCursor& cursor) {
    MutexLock lock(m_mutex);
    StoreResult<StoredValue> result;
    if (result.status = m_connection.EnsureOpen(); result.status != StoreStatus::Ok)
        return result;
    EnumCursor reached;
    const StoreStatus status = m_connection.Read([&](Db& db) -> StoreStatus {
        // The stamp is read first, in the same transaction as the row, so both see one state.
        const StoreResult<OrderStamp> stamp = db.Stamp();
        if (!stamp.Ok())
            return stamp.status;
        const bool continues = CursorServes(cursor, key, index, stamp.value);
        StatementUse use = db.Use(continues ? Query::SelectValueAfter : Query::SelectValueAt);
        // For a fresh position, the index is an offset. For the same index again, id > rowId - 1
        // gives the cursor's row once more. For the next index, id > rowId gives the row after it.
        // For example, with cursor index 3 and rowId 17, asking for 3 selects id > 16, and asking
        // for 4 selects id > 17.
        use.Int(1, key).Int(2, !continues              ? index
                               : index == cursor.index ? cursor.rowId - 1
                                                       : cursor.rowId);
        const int rc = use.Step();
        if (rc == SQLITE_ROW) {
            result = {StoreStatus::Ok, ValueAt(use, 1)};
            reached = {key, index, use.Int(0), stamp.value};
            return StoreStatus::Ok;
        }
        if (rc != SQLITE_DONE)
            return Db::FailureOf(rc);
        return AnswerForMissingRow(db, key, StoreStatus::NoMoreItems, result.status);
    });
    if (status != StoreStatus::Ok)
        result.status = status;
    // The cursor moves only on success, so a failed or finished enumeration leaves the last
    // position in place.
    if (result.Ok())
        cursor = reached;
    return result;
}

StoreResult<std::vector<SubkeyValue>> RegistryStore::SubkeyValues(KeyId key,
                                                                  std::string_view valueName) {
    // Folded into a local string before the lock is taken, not into the shared fold buffer.
    const std::string folded = FoldedName(valueName);
    MutexLock lock(m_mutex);
    StoreResult<std::vector<SubkeyValue>> result;
    if (result.status = m_connection.EnsureOpen(); result.status != StoreStatus::Ok)
        return result;
    result.status = m_connection.Read([&](Db& db) -> StoreStatus {
        // The key is checked first, so a deleted key gives KeyDeleted rather than an empty list.
        if (const StoreStatus exists = KeyExists(db, key); exists != StoreStatus::Ok)
            return exists;
        return SelectSubkeyValueRows(db, key, folded, result.value);
    });
    return result;
}

StoreStatus RegistryStore::Flush() {
    MutexLock lock(m_mutex);
    if (const StoreStatus status = m_connection.EnsureOpen(); status != StoreStatus::Ok)
        return status;
    return m_connection.Checkpoint();
}

} // namespace krd::registry
