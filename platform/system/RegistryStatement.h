// RegistryStatement.h: one use of a prepared statement of the registry store: bind, step, read.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace krd::registry {

/// A prepared statement bound for one use; it is reset when the use ends, so the statement can
/// be used again and holds no read snapshot open. A statement that could not be prepared (null)
/// steps to SQLITE_MISUSE, which the store reports as a failure.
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
    std::string_view Text(int column) const {
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text))
                               : std::string_view();
    }

private:
    sqlite3_stmt* m_statement;
};

} // namespace krd::registry
