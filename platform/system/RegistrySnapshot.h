// RegistrySnapshot.h: the answers to the registry reads a program makes while it starts, kept
// beside the store so that the next start can give them without opening the store.
#pragma once

#include "RegistryTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krd::registry {

class ByteReader;

/// One read a program made at its start, in the form the store was asked.
struct StartRead {
    enum class Kind : std::uint8_t {
        Key = 1,          ///< the key at a path below a base key
        Value = 2,        ///< a value of a key
        SubkeyValues = 3, ///< a value of the same name in every direct subkey of a key
    };
    Kind kind = Kind::Key;
    KeyId key = 0;      ///< the base key of the path, or the key whose values are read
    std::string folded; ///< the folded path (levels joined by "\"), or the folded value name

    bool operator==(const StartRead&) const = default;
};

/// Which file of the store a snapshot was made from: a store that was deleted and made anew
/// numbers its keys anew, and a snapshot of the old one must not answer for it.
struct StoreFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const StoreFileIdentity&) const = default;
};

/// The answers themselves, and the keys whose change makes them wrong. Only answers that found
/// something are kept: "not there" would go wrong with every key or value created anywhere.
class RegistrySnapshot {
public:
    std::optional<KeyId> FindKey(KeyId base, std::string_view foldedPath) const;
    const StoredValue* FindValue(KeyId key, std::string_view foldedName) const;
    const std::vector<SubkeyValue>* FindSubkeyValues(KeyId key, std::string_view foldedName) const;

    void AddKey(KeyId base, std::string foldedPath, KeyId id);
    void AddValue(KeyId key, std::string foldedName, StoredValue value);
    /// The rows of a SubkeyValues read; children are all direct subkeys of the key, also those
    /// without the value, since a value set on any of them changes the answer.
    void AddSubkeyValues(KeyId key, std::string foldedName, std::vector<SubkeyValue> rows,
                         std::vector<KeyId> children);

    /// Whether setting or deleting a value of the key, or deleting the key, changes an answer.
    bool Watches(KeyId key) const;
    /// Whether a new direct subkey of the key changes an answer.
    bool WatchesChildrenOf(KeyId key) const;
    bool Empty() const;

    /// The file's bytes, with the identity of the store the answers come from and a checksum.
    std::string Serialize(const StoreFileIdentity& store) const;
    /// The snapshot the bytes hold; nothing when they are damaged, or when expected is given and
    /// the snapshot was made from another store file.
    static std::optional<RegistrySnapshot> Parse(std::string_view bytes,
                                                 const StoreFileIdentity* expected);

private:
    struct KeyAnswer {
        KeyId base;
        std::string foldedPath;
        KeyId id;
    };
    struct ValueAnswer {
        KeyId key;
        std::string foldedName;
        StoredValue value;
    };
    struct SubkeyValuesAnswer {
        KeyId key;
        std::string foldedName;
        std::vector<SubkeyValue> rows;
        std::vector<KeyId> children;
    };

    static SubkeyValuesAnswer ReadSubkeyValuesAnswer(ByteReader& in);

    std::vector<KeyAnswer> m_keys;
    std::vector<ValueAnswer> m_values;
    std::vector<SubkeyValuesAnswer> m_subkeyValues;
};

} // namespace krd::registry
