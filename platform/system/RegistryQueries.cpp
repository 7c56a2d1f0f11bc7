// RegistryQueries.cpp: the statements the registry store runs, prepared once per connection.
#include "RegistryQueries.h"

namespace krd::registry {
namespace {

constexpr const char* kQueries[] = {
    "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded, written) VALUES (?1, ?2, ?3, ?4)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT written FROM keys WHERE id = ?1",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "SELECT id FROM keys WHERE parent = ?1",
    "DELETE FROM keys WHERE id = ?1",
    "DELETE FROM vals WHERE key = ?1",
    "UPDATE keys SET written = ?2 WHERE id = ?1",
    "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1",

    "SELECT name, type, data FROM vals WHERE key = ?1 AND folded = ?2",
    ("INSERT INTO vals(key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
     "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"),
    "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    // Values enumerate in the order of their first storing, which their ids keep; the index
    // vals_in_order walks them in that order.
    "SELECT id, name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT id, name, type, data FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id LIMIT 1",
    // A text (REG_SZ 1, REG_EXPAND_SZ 2) stored without its NUL is read with one, so its
    // longest length counts that NUL.
    ("SELECT count(*), coalesce(max(length(name)), 0),"
     " coalesce(max(length(data) + (type IN (1, 2) AND"
     " (length(data) = 0 OR substr(data, -1) <> x'00'))), 0)"
     " FROM vals WHERE key = ?1"),
    ("SELECT keys.name, vals.type, vals.data FROM keys JOIN vals ON vals.key = keys.id"
     " WHERE keys.parent = ?1 AND vals.folded = ?2"),

    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA data_version",
};
static_assert(sizeof kQueries / sizeof kQueries[0] == static_cast<int>(Query::Count));

} // namespace

const char* QueryText(Query query) {
    return kQueries[static_cast<int>(query)];
}

} // namespace krd::registry
