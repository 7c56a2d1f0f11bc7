// RegistryQueries.h: the statements the registry store runs, prepared once per connection.
#pragma once

namespace krd::registry {

enum class Query : int {
    // The key tree.
    FindChildKey,
    InsertKey,
    SelectKey,
    SelectKeyWritten,
    SelectAnyChild,
    SelectChildren,
    DeleteKeyRow,
    DeleteKeyValues,
    TouchKey,
    SelectSubkeyAt,
    CountSubkeys,
    // Values.
    SelectValue,
    UpsertValue,
    DeleteValueRow,
    SelectValueAt,
    SelectValueAfter,
    CountValues,
    SelectSubkeyValues,
    // Transactions and the state of the store.
    BeginRead,
    BeginWrite,
    Commit,
    Rollback,
    DataVersion,
    Count
};

/// The SQL text of the statement.
const char* QueryText(Query query);

} // namespace krd::registry
