// Resources.h: the compiled resources of a module: typed, named byte blocks and the blob.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace krdrc {

/// A resource is named by a number or by an upper-case text.
struct ResourceName {
    bool isText = false;
    std::uint16_t id = 0;
    std::string text;

    bool operator<(const ResourceName& other) const {
        if (isText != other.isText)
            return !isText; // numbers first
        return isText ? text < other.text : id < other.id;
    }
};

struct Resource {
    std::uint16_t type = 0;
    ResourceName name;
    std::vector<std::uint8_t> data;
};

/// Little-endian byte writer for resource data.
class ByteWriter {
public:
    void U16(std::uint32_t value);
    void U32(std::uint32_t value);
    void Text(const std::u16string& text); // with its terminating NUL
    void Align(size_t boundary);
    void Bytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t>& Data() { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

/// UTF-8 text (the encoding of resource sources) as UTF-16; throws std::runtime_error on
/// malformed UTF-8.
std::u16string ToUtf16(const std::string& utf8);

/// All resources of one module plus the string table, which is cut into blocks at the end.
class ResourceSet {
public:
    /// Adds a resource; false when one of that type and name exists already.
    bool Add(Resource resource);
    /// Adds a string; false when the id has a text already.
    bool AddString(std::uint16_t id, std::u16string text);
    /// The blob of the .krd_rsrc section.
    std::vector<std::uint8_t> Blob() const;

private:
    std::vector<Resource> StringBlocks() const;

    std::map<std::pair<std::uint16_t, ResourceName>, std::vector<std::uint8_t>> m_resources;
    std::map<std::uint16_t, std::u16string> m_strings;
};

} // namespace krdrc
