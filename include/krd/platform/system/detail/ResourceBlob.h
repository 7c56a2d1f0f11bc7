// ResourceBlob.h: a checked view of a module's compiled resources and the lookup of one of them.
#pragma once

#include "ResourceBlobFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krd {

/// How a resource is asked for: by number or by name (compared without regard to case).
struct ResourceKey {
    bool isText = false;
    std::uint16_t id = 0;
    std::string text;
};

/// One resource found in a blob.
struct ResourceView {
    const rsrc::Entry* entry = nullptr; // inside the blob: the handle given out for it
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

/// A blob whose header, entries and names have been checked, so that every lookup stays
/// inside it whatever bytes a damaged file held.
class ResourceBlob {
public:
    /// The blob at bytes, or nothing when the bytes are no intact blob.
    static std::optional<ResourceBlob> Open(const std::uint8_t* bytes, std::uint64_t size);

    std::optional<ResourceView> Find(std::uint16_t type, const ResourceKey& name) const;
    /// The resource whose entry is at that address, or nothing when it is none of this blob.
    std::optional<ResourceView> FromEntry(const void* entry) const;
    bool HasType(std::uint16_t type) const;

private:
    ResourceBlob(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t count)
        : m_bytes(bytes), m_size(size), m_count(count) {}
    rsrc::Entry EntryAt(std::uint32_t index) const;
    const rsrc::Entry* EntryAddress(std::uint32_t index) const;
    ResourceView View(std::uint32_t index) const;
    std::string_view NameAt(std::uint32_t offset) const;

    const std::uint8_t* m_bytes;
    std::uint32_t m_size;
    std::uint32_t m_count;
};

/// Parses a resource name as FindResourceA takes it: a number given with MAKEINTRESOURCE,
/// "#123", or a name.
ResourceKey ResourceKeyOf(const char* name);

} // namespace krd
