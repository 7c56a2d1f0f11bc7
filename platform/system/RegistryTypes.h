// RegistryTypes.h: what the registry store hands out: key ids, results and value rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krd::registry {

using KeyId = std::int64_t;

/// The path levels below a key, already split at "\".
using KeyPath = std::vector<std::string_view>;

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

/// Counts and longest lengths of a key's subkeys and values, in bytes without a NUL except for
/// the data, which is counted as a value read hands it out (a text stored without its NUL
/// comes with one).
struct KeyInfo {
    std::uint32_t subkeys = 0;
    std::uint32_t longestSubkeyName = 0;
    std::uint32_t values = 0;
    std::uint32_t longestValueName = 0;
    std::uint32_t longestValueData = 0;
    std::int64_t lastWritten = 0;
};

/// Which state of the store a position was read in: rows move only when this connection
/// removes one or is opened anew (counted by it) or another program changes the store (counted
/// by SQLite).
struct OrderStamp {
    std::uint64_t ownChanges = 0;
    std::int64_t otherChanges = 0;
    bool operator==(const OrderStamp&) const = default;
};

/// Where a handle's value enumeration stood after its last call: the index and the row it gave.
/// The next index continues from that row instead of counting past every earlier one; once
/// values may have moved (the stamp differs) the position is not used.
struct EnumCursor {
    KeyId key = 0; ///< 0: no position
    std::uint32_t index = 0;
    std::int64_t rowId = 0;
    OrderStamp stamp;
};

} // namespace krd::registry
