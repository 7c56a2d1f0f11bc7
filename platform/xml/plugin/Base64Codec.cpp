// Base64Codec.cpp: strict base64 encoding and decoding for typed binary values.
#include "Base64Codec.h"

#include <array>

namespace krd::xml {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the alphabet, "=" included, maps to -1; the table is built at compile time.
constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> kDecode = MakeDecodeTable();

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

} // namespace

std::string EncodeBase64(const unsigned char* data, size_t length) {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes give 8.
    out.reserve((length + 2) / 3 * 4);
    size_t pos = 0;
    for (; pos + 3 <= length; pos += 3) {
        const unsigned value = (data[pos] << 16) | (data[pos + 1] << 8) | data[pos + 2];
        out.push_back(kAlphabet[(value >> 18) & 63]);
        out.push_back(kAlphabet[(value >> 12) & 63]);
        out.push_back(kAlphabet[(value >> 6) & 63]);
        out.push_back(kAlphabet[value & 63]);
    }
    // One or two bytes are left over: a single byte 0x4D gives "TQ==", while with two bytes the
    // third character carries their last bits and only one "=" follows.
    if (pos < length) {
        const bool two = pos + 1 < length;
        const unsigned value = (data[pos] << 16) | (two ? data[pos + 1] << 8 : 0);
        out.push_back(kAlphabet[(value >> 18) & 63]);
        out.push_back(kAlphabet[(value >> 12) & 63]);
        out.push_back(two ? kAlphabet[(value >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool DecodeBase64(std::string_view text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    unsigned value = 0;
    int digits = 0;  // digits in the current group of four
    int padding = 0; // "=" seen; only more "=" and blanks may follow
    for (const char ch : text) {
        if (IsBlank(ch))
            continue;
        if (ch == '=') {
            // Padding needs at least two digits in its group, so "A=" fails, and so does a "="
            // right after a full group.
            if (digits + padding < 2)
                return false;
            ++padding;
            if (digits + padding > 4)
                return false;
            continue;
        }
        const int digit = kDecode[static_cast<unsigned char>(ch)];
        // A digit after "=" fails, so padding can only close the last group.
        if (digit < 0 || padding > 0)
            return false;
        value = (value << 6) | static_cast<unsigned>(digit);
        if (++digits == 4) {
            bytes.push_back(static_cast<unsigned char>(value >> 16));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
            bytes.push_back(static_cast<unsigned char>(value));
            value = 0;
            digits = 0;
        }
    }
    // Two digits and two "=" hold 12 bits, whose top 8 make one byte; three digits and one "="
    // hold 18 bits, two bytes. "TQ==" gives 19 and 16, so value is 1232, and 1232 >> 4 is 0x4D.
    if (padding > 0) {
        if (digits + padding != 4)
            return false;
        bytes.push_back(static_cast<unsigned char>(value >> (digits == 2 ? 4 : 10)));
        if (digits == 3)
            bytes.push_back(static_cast<unsigned char>(value >> 2));
        return true;
    }
    // Without padding the text must end on a full group: "TQ" fails, while empty or blank text
    // gives no bytes and succeeds.
    return digits == 0;
}

} // namespace krd::xml
