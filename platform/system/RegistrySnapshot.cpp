// RegistrySnapshot.cpp: the answers to the registry reads a program makes while it starts.
#include "RegistrySnapshot.h"

#include <algorithm>
#include <cstring>

namespace krd::registry {

namespace {

// Serialize writes these bytes first, and Parse turns away any file that does not begin with them
// before it computes the checksum.
constexpr std::string_view kMagic = "KRDSNAP1";

// FNV-1a over the file's bytes: the file is a cache that is never synced, so a torn or
// half-written file must be told from a whole one.
std::uint64_t Checksum(std::string_view bytes) {
    // Each byte is mixed in by XOR and then a multiply, in order, so the result depends on every
    // byte and on where it lies. Parse compares it with the eight bytes that Serialize appends.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Appends fields to one growing string. Numbers go in as the eight or four bytes of the value as
// they lie in memory, and texts as a four-byte length followed by the bytes, with no terminator.
// ByteReader must read the fields back in the same order.
class ByteWriter {
public:
    void Number(std::uint64_t value) { Raw(&value, sizeof value); }
    void Word(std::uint32_t value) { Raw(&value, sizeof value); }
    void Count(std::size_t count) { Word(static_cast<std::uint32_t>(count)); }
    void Text(std::string_view text) {
        Count(text.size());
        m_bytes.append(text);
    }
    // Gives the buffer itself: Serialize appends the magic through it and moves the finished
    // string out of it.
    std::string& Bytes() { return m_bytes; }

private:
    void Raw(const void* data, std::size_t size) {
        m_bytes.append(static_cast<const char*>(data), size);
    }
    std::string m_bytes;
};

// Reads what ByteWriter wrote; every read past the end, and every count larger than the bytes
// left could hold, marks the reader as failed, so damaged files never allocate much.
} // namespace

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_rest(bytes) {}

    std::uint64_t Number() {
        std::uint64_t value = 0;
        Raw(&value, sizeof value);
        return value;
    }
    KeyId Id() { return static_cast<KeyId>(Number()); }
    std::uint32_t Word() {
        std::uint32_t value = 0;
        Raw(&value, sizeof value);
        return value;
    }
    /// A count of items of at least smallestItem bytes each.
    std::uint32_t Count(std::size_t smallestItem = 1) {
        // A count of n items needs at least n * smallestItem bytes. For example, with 30 bytes
        // left and 20-byte items, 30 / 20 is 1, so a count of 2 fails. Once the reader has failed,
        // every count is 0, which ends the caller's loop.
        const std::uint32_t value = Word();
        if (value > m_rest.size() / smallestItem)
            Fail();
        return m_failed ? 0 : value;
    }
    std::string Text() {
        // Count with the default item size of one byte keeps size within what is left, so substr
        // takes exactly size bytes.
        const std::uint32_t size = Count();
        std::string text(m_rest.substr(0, size));
        m_rest.remove_prefix(text.size());
        return text;
    }
    bool Failed() const { return m_failed; }
    // Also true after a failure, since Fail empties the rest; Parse therefore checks Failed before
    // AtEnd.
    bool AtEnd() const { return m_rest.empty(); }

private:
    void Raw(void* data, std::size_t size) {
        if (m_rest.size() < size) {
            Fail();
            return;
        }
        std::memcpy(data, m_rest.data(), size);
        m_rest.remove_prefix(size);
    }
    // Emptying the rest makes every later read fail too, and Number and Word then give 0, so a
    // caller may check Failed once after a whole run of reads.
    void Fail() {
        m_failed = true;
        m_rest = {};
    }
    std::string_view m_rest;
    bool m_failed = false;
};

// A linear search that returns the first matching answer; AddKey never adds a second one for the
// same base and path.
std::optional<KeyId> RegistrySnapshot::FindKey(KeyId base, std::string_view foldedPath) const {
    for (const KeyAnswer& answer : m_keys)
        if (answer.base == base && answer.foldedPath == foldedPath)
            return answer.id;
    return std::nullopt;
}

const StoredValue* RegistrySnapshot::FindValue(KeyId key, std::string_view foldedName) const {
    for (const ValueAnswer& answer : m_values)
        if (answer.key == key && answer.foldedName == foldedName)
            return &answer.value;
    return nullptr;
}

const std::vector<SubkeyValue>*
RegistrySnapshot::FindSubkeyValues(KeyId key, std::string_view foldedName) const {
    for (const SubkeyValuesAnswer& answer : m_subkeyValues)
        if (answer.key == key && answer.foldedName == foldedName)
            return &answer.rows;
    return nullptr;
}

// The lookup runs before foldedPath is moved from. A second answer for the same base and path is
// dropped, and the first is kept.
void RegistrySnapshot::AddKey(KeyId base, std::string foldedPath, KeyId id) {
    if (!FindKey(base, foldedPath))
        m_keys.push_back({base, std::move(foldedPath), id});
}

void RegistrySnapshot::AddValue(KeyId key, std::string foldedName, StoredValue value) {
    if (FindValue(key, foldedName) == nullptr)
        m_values.push_back({key, std::move(foldedName), std::move(value)});
}

// As with AddKey, the first answer for a key and value name stays; the children serve only
// Watches.
void RegistrySnapshot::AddSubkeyValues(KeyId key, std::string foldedName,
                                       std::vector<SubkeyValue> rows, std::vector<KeyId> children) {
    if (FindSubkeyValues(key, foldedName) == nullptr)
        m_subkeyValues.push_back(
            {key, std::move(foldedName), std::move(rows), std::move(children)});
}

// Key answers are matched by the key they found, not by their base. A SubkeyValues answer is
// matched by its key and by every child it lists, so a value set on a child that gave no row still
// counts.
bool RegistrySnapshot::Watches(KeyId key) const {
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [key](const KeyAnswer& answer) { return answer.id == key; }) ||
           std::any_of(m_values.begin(), m_values.end(),
                       [key](const ValueAnswer& answer) { return answer.key == key; }) ||
           std::any_of(m_subkeyValues.begin(), m_subkeyValues.end(),
                       [key](const SubkeyValuesAnswer& answer) {
                           return answer.key == key ||
                                  std::find(answer.children.begin(), answer.children.end(), key) !=
                                      answer.children.end();
                       });
}

// Only SubkeyValues answers are checked here: a key answer names a path that was found, and a
// value answer belongs to a single key.
bool RegistrySnapshot::WatchesChildrenOf(KeyId key) const {
    return std::any_of(m_subkeyValues.begin(), m_subkeyValues.end(),
                       [key](const SubkeyValuesAnswer& answer) { return answer.key == key; });
}

bool RegistrySnapshot::Empty() const {
    return m_keys.empty() && m_values.empty() && m_subkeyValues.empty();
}

// Layout: magic, device and inode, then the three lists, each a count followed by its entries,
// then the checksum of every byte before it, the magic included.
std::string RegistrySnapshot::Serialize(const StoreFileIdentity& store) const {
    ByteWriter out;
    out.Bytes().append(kMagic);
    out.Number(store.device);
    out.Number(store.inode);
    out.Count(m_keys.size());
    for (const KeyAnswer& answer : m_keys) {
        out.Number(static_cast<std::uint64_t>(answer.base));
        out.Text(answer.foldedPath);
        out.Number(static_cast<std::uint64_t>(answer.id));
    }
    out.Count(m_values.size());
    for (const ValueAnswer& answer : m_values) {
        out.Number(static_cast<std::uint64_t>(answer.key));
        out.Text(answer.foldedName);
        out.Text(answer.value.name);
        out.Word(answer.value.type);
        out.Text(answer.value.data);
    }
    out.Count(m_subkeyValues.size());
    for (const SubkeyValuesAnswer& answer : m_subkeyValues) {
        out.Number(static_cast<std::uint64_t>(answer.key));
        out.Text(answer.foldedName);
        out.Count(answer.rows.size());
        for (const SubkeyValue& row : answer.rows) {
            out.Text(row.subkey);
            out.Word(row.type);
            out.Text(row.data);
        }
        out.Count(answer.children.size());
        for (KeyId child : answer.children)
            out.Number(static_cast<std::uint64_t>(child));
    }
    out.Number(Checksum(out.Bytes()));
    return std::move(out.Bytes());
}

std::optional<RegistrySnapshot> RegistrySnapshot::Parse(std::string_view bytes,
                                                        const StoreFileIdentity* expected) {
    constexpr std::size_t kChecksumSize = sizeof(std::uint64_t);
    if (bytes.size() < kMagic.size() + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    // The body is everything before the last eight bytes, which is exactly what Serialize hashed.
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    if (ByteReader(bytes.substr(body.size())).Number() != Checksum(body))
        return std::nullopt;
    ByteReader in(body.substr(kMagic.size()));
    StoreFileIdentity store;
    store.device = in.Number();
    store.inode = in.Number();
    // With expected null, as ReadWatched passes it, a snapshot of any store file is accepted.
    if (expected != nullptr && store != *expected)
        return std::nullopt;

    // The smallest item of each list: an id, a length and an id; an id, three lengths and a
    // type; an id, a length and two counts.
    RegistrySnapshot snapshot;
    // The minimum sizes are 8 + 4 + 8 = 20 bytes per key answer, 8 + 4 + 4 + 4 + 4 = 24 per value
    // answer, and 8 + 4 + 4 + 4 = 20 per SubkeyValues answer. Each loop also stops at the first
    // failed read.
    for (std::uint32_t n = in.Count(20); n > 0 && !in.Failed(); --n) {
        KeyAnswer answer;
        answer.base = in.Id();
        answer.foldedPath = in.Text();
        answer.id = in.Id();
        snapshot.m_keys.push_back(std::move(answer));
    }
    for (std::uint32_t n = in.Count(24); n > 0 && !in.Failed(); --n) {
        ValueAnswer answer;
        answer.key = in.Id();
        answer.foldedName = in.Text();
        answer.value.name = in.Text();
        answer.value.type = in.Word();
        answer.value.data = in.Text();
        snapshot.m_values.push_back(std::move(answer));
    }
    for (std::uint32_t n = in.Count(20); n > 0 && !in.Failed(); --n)
        snapshot.m_subkeyValues.push_back(ReadSubkeyValuesAnswer(in));
    // A failure anywhere, or bytes left over after the last list, discards everything read so far.
    if (in.Failed() || !in.AtEnd())
        return std::nullopt;
    return snapshot;
}

// Reads one answer in Serialize's order: key, folded name, rows, children. After a failed read it
// returns what it has, and Parse then sees the failure and rejects the whole file.
RegistrySnapshot::SubkeyValuesAnswer RegistrySnapshot::ReadSubkeyValuesAnswer(ByteReader& in) {
    SubkeyValuesAnswer answer;
    answer.key = in.Id();
    answer.foldedName = in.Text();
    // A row: two lengths and a type.
    for (std::uint32_t n = in.Count(12); n > 0 && !in.Failed(); --n) {
        SubkeyValue row;
        row.subkey = in.Text();
        row.type = in.Word();
        row.data = in.Text();
        answer.rows.push_back(std::move(row));
    }
    // A child is one 8-byte id, so a count is accepted only up to one child per 8 bytes left.
    for (std::uint32_t n = in.Count(8); n > 0 && !in.Failed(); --n)
        answer.children.push_back(in.Id());
    return answer;
}

} // namespace krd::registry
