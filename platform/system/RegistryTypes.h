// RegistryTypes.h: what the registry store hands out: key ids, results and value rows.
#pragma once

#include <cstdint>
#include <string>

namespace krd::registry {

using KeyId = std::int64_t;

/// The fixed rows of the two roots.
constexpr KeyId kLocalMachineRoot = 1;
constexpr KeyId kCurrentUserRoot = 2;

/// What a store operation came to; the Win32 surface turns it into an error code.
enum class StoreStatus {
    Ok,
    NotFound,    ///< the key or value does not exist
    KeyDeleted,  ///< the key the operation starts from was deleted meanwhile
    HasSubkeys,  ///< a key with subkeys cannot be deleted
    IsRoot,      ///< a root cannot be deleted
    NoMoreItems, ///< enumeration index past the end
    Unavailable, ///< the store cannot be opened
    Busy,        ///< other programs held the store locked beyond the waiting time
    Failed,      ///< the database reported an error
};

/// Keeps a status with a value, like the expected type of later standards.
template <class T> struct StoreResult {
    StoreStatus status = StoreStatus::Failed;
    T value{};
    bool Ok() const { return status == StoreStatus::Ok; }
};

struct CreatedKey {
    KeyId id = 0;
    bool created = false; ///< false: the key existed already
};

struct StoredValue {
    std::string name;
    std::uint32_t type = 0;
    std::string data;
};

struct SubkeyEntry {
    std::string name;
    std::int64_t lastWritten = 0; ///< 100 ns units since 1601, as FILETIME counts
};

/// A subkey's value of a given name, read with all others in one go.
struct SubkeyValue {
    std::string subkey;
    std::uint32_t type = 0;
    std::string data;
};

} // namespace krd::registry
