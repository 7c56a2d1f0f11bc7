// CBase64TextHelper.cpp: base64 encoding with 76-character lines and lenient decoding.
#include <krd/mail/CBase64TextHelper.h>

#include <array>
#include <string>

namespace {

// The 64 digits in value order: the character at index i stands for the 6-bit value i, and kDecode
// is built as the inverse of this string.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Width of the lines that ConvertToBase64 writes. Lines are joined by CRLF, with no break after
// the last line.
constexpr int kLineLength = 76;

// Built at compile time: a table from each byte to its digit value. Every byte outside the
// alphabet maps to -1, including '=', CR and LF, so ConvertFromBase64 can skip those bytes.
constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> kDecode = MakeDecodeTable();

// Encodes each group of 3 bytes as 4 digits. A last group of 1 or 2 bytes is zero-filled to 24
// bits, gives available+1 digits and is then padded with '='. Example: "M" (0x4D) gives 0x4D0000,
// whose first two 6-bit values are 19 and 16, so the result is "TQ==".
std::string EncodePlain(std::string_view bytes) {
    std::string out;
    // The exact output length: 4 characters for every started group of 3 bytes, padding included.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t pos = 0; pos < bytes.size(); pos += 3) {
        const size_t available = std::min<size_t>(3, bytes.size() - pos);
        unsigned value = 0;
        for (size_t i = 0; i < 3; ++i) {
            value <<= 8;
            if (i < available)
                value |= static_cast<unsigned char>(bytes[pos + i]);
        }
        for (size_t i = 0; i < 4; ++i)
            out.push_back(i <= available ? kAlphabet[(value >> (18 - 6 * i)) & 63] : '=');
    }
    return out;
}

/// Appends the bytes of a run of `digits` base64 digits (up to four) held in value.
void FlushRun(unsigned value, int digits, std::string& out) {
    // A run of 4 digits gives 3 bytes, 3 digits give 2 bytes and 2 digits give 1 byte. A single
    // digit gives 0 bytes because it holds fewer than 8 bits.
    const int bytes = digits * 6 / 8;
    // Left-aligns a short run in 24 bits, so the byte extraction below works as it does for a full
    // group.
    value <<= 6 * (4 - digits);
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (16 - 8 * i)) & 0xFF));
}

} // namespace

// Encodes the whole text first, then cuts it into 76-character lines. Empty text gives an empty
// result.
CString CBase64TextHelper::ConvertToBase64(const CString& text) {
    const std::string plain = EncodePlain(text.View());
    std::string out;
    out.reserve(plain.size() + plain.size() / kLineLength * 2);
    for (size_t pos = 0; pos < plain.size(); pos += kLineLength) {
        if (pos > 0)
            out += "\r\n";
        out.append(plain, pos, kLineLength);
    }
    return CString(std::move(out));
}

// Lenient decoding. Bytes outside the alphabet are skipped, NUL ends the input, and a trailing
// partial run is still decoded. Example: "TQ" without padding is a 2-digit run, which gives the
// single byte "M".
CString CBase64TextHelper::ConvertFromBase64(const CString& text) {
    std::string out;
    unsigned value = 0;
    int digits = 0;
    for (const char ch : text.View()) {
        if (ch == '\0')
            break;
        const int digit = kDecode[static_cast<unsigned char>(ch)];
        if (digit < 0)
            continue;
        value = (value << 6) | static_cast<unsigned>(digit);
        if (++digits == 4) {
            FlushRun(value, digits, out);
            value = 0;
            digits = 0;
        }
    }
    if (digits > 0)
        FlushRun(value, digits, out);
    return CString(std::move(out));
}
