// ResourceData.h: reads compiled resource data (little-endian numbers and UTF-16 texts) in tests.
#pragma once

#include <string>

namespace krd::test {

/// Walks resource bytes front to back; reading past the end throws std::out_of_range.
struct ResourceData {
    const std::string& bytes;
    size_t pos = 0;

    unsigned U16() {
        const unsigned value = static_cast<unsigned char>(bytes.at(pos)) |
                               static_cast<unsigned char>(bytes.at(pos + 1)) << 8;
        pos += 2;
        return value;
    }
    unsigned U32() { return U16() | U16() << 16; }
    std::u16string Text() {
        std::u16string text;
        while (const unsigned unit = U16())
            text.push_back(static_cast<char16_t>(unit));
        return text;
    }
    void Align4() { pos = (pos + 3) / 4 * 4; }
};

} // namespace krd::test
