// ResourceReader.h: bounds-checked reading of the little-endian numbers and UTF-16 texts of
// compiled resource data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace krd {

/// Reads resource data front to back. A read past the end yields zeros and marks the reader
/// failed, so that callers check once at the end instead of after every field.
class ResourceReader {
public:
    ResourceReader(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

    std::uint16_t U16() {
        std::uint8_t bytes[2] = {};
        Take(bytes, 2);
        return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }

    /// A NUL-terminated UTF-16 text.
    std::u16string Text() {
        std::u16string text;
        for (;;) {
            const char16_t unit = U16();
            if (unit == 0 || m_failed)
                return text;
            text.push_back(unit);
        }
    }
    /// count UTF-16 units.
    std::u16string Units(std::size_t count) {
        if (count > Remaining() / 2) {
            m_failed = true;
            m_pos = m_size;
            return {};
        }
        std::u16string text(count, u'\0');
        for (auto& unit : text)
            unit = U16();
        return text;
    }
    void Skip(std::size_t bytes) {
        if (bytes > Remaining()) {
            m_failed = true;
            m_pos = m_size;
            return;
        }
        m_pos += bytes;
    }
    void Align(std::size_t boundary) { Skip((boundary - m_pos % boundary) % boundary); }

    bool AtEnd() const { return m_pos >= m_size; }
    bool Failed() const { return m_failed; }
    std::size_t Remaining() const { return m_size - m_pos; }

private:
    void Take(std::uint8_t* out, std::size_t count) {
        if (count > Remaining()) {
            m_failed = true;
            m_pos = m_size;
            return;
        }
        std::memcpy(out, m_data + m_pos, count);
        m_pos += count;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace krd
