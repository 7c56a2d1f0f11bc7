// Resources.cpp: the compiled resources of a module: typed, named byte blocks and the blob.
#include "Resources.h"

#include "ResourceBlobFormat.h"

#include <cstring>
#include <stdexcept>

namespace krdrc {

// Writes the low 16 bits, low byte first; any higher bits of value are dropped.
void ByteWriter::U16(std::uint32_t value) {
    m_data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Little-endian with the low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void ByteWriter::U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
}

// Writes each UTF-16 unit as two bytes, then one zero unit, so "A" takes four bytes.
void ByteWriter::Text(const std::u16string& text) {
    for (char16_t unit : text)
        U16(unit);
    U16(0);
}

// Pads with zero bytes until the size is a multiple of boundary; a size already aligned gets
// nothing.
void ByteWriter::Align(size_t boundary) {
    while (m_data.size() % boundary != 0)
        m_data.push_back(0);
}

void ByteWriter::Bytes(const std::vector<std::uint8_t>& bytes) {
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
}

std::u16string ToUtf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte decides the sequence length. Continuation bytes 0x80 to 0xBF and the leads
        // 0xC0 and 0xC1 give 0 and are rejected, as are leads above 0xF4 and sequences cut off by
        // the end of the text.
        int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + static_cast<size_t>(length) > utf8.size())
            throw std::runtime_error("text is not UTF-8");
        // The lead keeps its low 7 - length bits: five for two-byte, four for three-byte and three
        // for four-byte sequences. For C3 A9 the lead keeps 3, and the loop makes (3 << 6) | 0x29
        // = 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("text is not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(length);
        // Code points beyond 0xFFFF become a surrogate pair. For U+1F600, the code point minus
        // 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The key is the type and name together. On a duplicate, emplace keeps the stored data and returns
// false.
bool ResourceSet::Add(Resource resource) {
    return m_resources
        .emplace(std::make_pair(resource.type, resource.name), std::move(resource.data))
        .second;
}

bool ResourceSet::AddString(std::uint16_t id, std::u16string text) {
    return m_strings.emplace(id, std::move(text)).second;
}

std::vector<Resource> ResourceSet::StringBlocks() const {
    // Block n holds the ids (n - 1) * 16 to n * 16 - 1; a missing id is an empty entry.
    std::map<std::uint16_t, std::vector<std::u16string>> blocks;
    for (const auto& [id, text] : m_strings) {
        // Id 35 goes to block 35 / 16 + 1 = 3, at entry 35 % 16 = 3. The resize changes nothing
        // after the first id of a block.
        auto& block = blocks[static_cast<std::uint16_t>(id / 16 + 1)];
        block.resize(16);
        block[id % 16] = text;
    }
    std::vector<Resource> result;
    for (const auto& [number, entries] : blocks) {
        ByteWriter writer;
        for (const auto& text : entries) {
            if (text.size() > 0xFFFF)
                throw std::runtime_error("string too long");
            // Each entry is its length in UTF-16 units followed by those units, with no
            // terminator, so an empty slot is a single zero word.
            writer.U16(static_cast<std::uint32_t>(text.size()));
            for (char16_t unit : text)
                writer.U16(unit);
        }
        Resource block;
        block.type = krd::rsrc::kTypeString;
        block.name.id = number;
        block.data = std::move(writer.Data());
        result.push_back(std::move(block));
    }
    return result;
}

std::vector<std::uint8_t> ResourceSet::Blob() const {
    // Pointers avoid copying the data; the blocks vector lives until Blob returns, so its pointers
    // stay valid. The map sorts by type, then puts numeric names in id order before text names.
    std::map<std::pair<std::uint16_t, ResourceName>, const std::vector<std::uint8_t>*> all;
    const std::vector<Resource> blocks = StringBlocks();
    for (const auto& [key, data] : m_resources)
        all.emplace(key, &data);
    // m_resources goes in first, so if an added string-type resource has the same number as a
    // generated block, emplace keeps the added resource and drops the block.
    for (const auto& block : blocks)
        all.emplace(std::make_pair(block.type, block.name), &block.data);

    const auto count = static_cast<std::uint32_t>(all.size());
    const std::uint32_t entriesOffset = sizeof(krd::rsrc::Header);
    ByteWriter data; // everything after the entries, offsets relative to its start
    std::vector<krd::rsrc::Entry> entries;
    // The layout is the header, then count entries, then the data area. Every offset written is
    // counted from the start of the blob, and dataStart is where the data area begins.
    const std::uint32_t dataStart = entriesOffset + count * sizeof(krd::rsrc::Entry);
    for (const auto& [key, bytes] : all) {
        krd::rsrc::Entry entry{};
        entry.type = key.first;
        entry.nameIsText = key.second.isText;
        if (key.second.isText) {
            // A text name goes into the data area as NUL-terminated bytes aligned to 4, and
            // entry.name holds its offset. A numeric name stores the id itself.
            data.Align(4);
            entry.name = dataStart + static_cast<std::uint32_t>(data.Data().size());
            for (char c : key.second.text)
                data.Data().push_back(static_cast<std::uint8_t>(c));
            data.Data().push_back(0);
        } else {
            entry.name = key.second.id;
        }
        data.Align(4);
        // Each data block starts on a 4-byte boundary: after 3 bytes at dataStart, the next block
        // starts at dataStart + 4.
        entry.dataOffset = dataStart + static_cast<std::uint32_t>(data.Data().size());
        entry.dataSize = static_cast<std::uint32_t>(bytes->size());
        data.Bytes(*bytes);
        entries.push_back(entry);
    }
    data.Align(4);

    ByteWriter blob;
    for (char c : krd::rsrc::kMagic)
        blob.Data().push_back(static_cast<std::uint8_t>(c));
    blob.U32(krd::rsrc::kVersion);
    // The total size covers the header, the entries and the padded data area.
    blob.U32(dataStart + static_cast<std::uint32_t>(data.Data().size()));
    blob.U32(count);
    blob.U32(entriesOffset);
    // Fields are written one by one in little-endian order, not copied as a struct, so the bytes
    // do not depend on the host's struct layout.
    for (const auto& entry : entries) {
        blob.U16(entry.type);
        blob.U16(entry.nameIsText);
        blob.U32(entry.name);
        blob.U32(entry.dataOffset);
        blob.U32(entry.dataSize);
    }
    blob.Bytes(data.Data());
    return std::move(blob.Data());
}

} // namespace krdrc
