// ResourceBlob.cpp: a checked view of a module's compiled resources and the lookup of one of them.
#include <krd/platform/system/detail/ResourceBlob.h>

#include <krd/platform/base/detail/Cp1252.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace krd {
namespace {

bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (cp1252::ToUpper(static_cast<unsigned char>(a[i])) !=
            cp1252::ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

// Open checks the header and then every entry before it hands out a blob. Later lookups rely on
// these checks and do no bounds checks of their own. Any failed check gives nullopt.
std::optional<ResourceBlob> ResourceBlob::Open(const std::uint8_t* bytes, std::uint64_t size) {
    rsrc::Header header{};
    if (bytes == nullptr || size < sizeof header)
        return std::nullopt;
    // Copying the header out lets it be read from bytes that may not be aligned for rsrc::Header.
    std::memcpy(&header, bytes, sizeof header);
    // The order matters. totalSize >= sizeof header and entriesOffset <= totalSize keep the
    // unsigned subtraction from wrapping. Dividing the room left, instead of multiplying
    // entryCount, cannot overflow.
    if (std::memcmp(header.magic, rsrc::kMagic, sizeof header.magic) != 0 ||
        header.version != rsrc::kVersion || header.totalSize > size ||
        header.totalSize < sizeof header || header.entriesOffset > header.totalSize ||
        header.entryCount > (header.totalSize - header.entriesOffset) / sizeof(rsrc::Entry))
        return std::nullopt;
    const ResourceBlob blob(bytes, header.totalSize, header.entryCount);
    // The entry table must be aligned because EntryAddress hands out typed pointers into it.
    if (header.entriesOffset % alignof(rsrc::Entry) != 0)
        return std::nullopt;
    for (std::uint32_t i = 0; i < blob.m_count; ++i) {
        const rsrc::Entry entry = blob.EntryAt(i);
        // dataOffset is checked first so that m_size - dataOffset cannot wrap. A resource may end
        // exactly at m_size.
        if (entry.dataOffset > blob.m_size || entry.dataSize > blob.m_size - entry.dataOffset)
            return std::nullopt;
        // A text name must have a NUL before the end of the blob. NameAt then finds its end
        // without reading past the blob.
        if (entry.nameIsText &&
            (entry.name >= blob.m_size ||
             std::memchr(bytes + entry.name, 0, blob.m_size - entry.name) == nullptr))
            return std::nullopt;
    }
    return blob;
}

// This re-reads the header on each call and copies the entry out, so alignment does not matter
// here. The index must be below m_count.
rsrc::Entry ResourceBlob::EntryAt(std::uint32_t index) const {
    rsrc::Header header{};
    std::memcpy(&header, m_bytes, sizeof header);
    rsrc::Entry entry{};
    std::memcpy(&entry, m_bytes + header.entriesOffset + index * sizeof(rsrc::Entry), sizeof entry);
    return entry;
}

// The returned address is the entry's identity: FindResourceA returns it as a handle, and
// FromEntry maps it back.
const rsrc::Entry* ResourceBlob::EntryAddress(std::uint32_t index) const {
    rsrc::Header header{};
    std::memcpy(&header, m_bytes, sizeof header);
    return reinterpret_cast<const rsrc::Entry*>(m_bytes + header.entriesOffset +
                                                index * sizeof(rsrc::Entry));
}

ResourceView ResourceBlob::View(std::uint32_t index) const {
    const rsrc::Entry entry = EntryAt(index);
    return ResourceView{EntryAddress(index), m_bytes + entry.dataOffset, entry.dataSize};
}

// The view ends at the first NUL. Open only guarantees that NUL for entries whose name is text.
std::string_view ResourceBlob::NameAt(std::uint32_t offset) const {
    return reinterpret_cast<const char*>(m_bytes + offset);
}

// This is a linear scan, and the first entry that matches wins. A numeric key never matches a text
// name, even one like "#5".
std::optional<ResourceView> ResourceBlob::Find(std::uint16_t type, const ResourceKey& name) const {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        const rsrc::Entry entry = EntryAt(i);
        if (entry.type != type || (entry.nameIsText != 0) != name.isText)
            continue;
        if (name.isText ? SameNameNoCase(NameAt(entry.name), name.text) : entry.name == name.id)
            return View(i);
    }
    return std::nullopt;
}

// Only an address equal to one of the entry addresses is accepted. Any other pointer gives
// nullopt.
std::optional<ResourceView> ResourceBlob::FromEntry(const void* entry) const {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if (EntryAddress(i) == entry)
            return View(i);
    }
    return std::nullopt;
}

bool ResourceBlob::HasType(std::uint16_t type) const {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if (EntryAt(i).type == type)
            return true;
    }
    return false;
}

// A pointer value below 0x10000 is taken as a numeric id. "#" followed by a decimal number is also
// an id: "#120" gives 120. Anything else is a text key that keeps the caller's pointer.
ResourceKey ResourceKeyOf(const char* name) {
    ResourceKey key;
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    if ((value >> 16) == 0) {
        key.id = static_cast<std::uint16_t>(value);
        return key;
    }
    if (name[0] == '#') {
        char* end = nullptr;
        const unsigned long id = std::strtoul(name + 1, &end, 10);
        // end != name + 1 requires at least one digit, and *end == '\0' rejects trailing text. So
        // "#", "#12a" and "#70000" all become text keys.
        if (end != name + 1 && *end == '\0' && id <= 0xFFFF) {
            key.id = static_cast<std::uint16_t>(id);
            return key;
        }
    }
    key.isText = true;
    key.text = name;
    return key;
}

} // namespace krd
