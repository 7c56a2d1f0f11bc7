// MailTexts.cpp: code page and header encoding of the mail's texts.
#include "MailTexts.h"

#include <krd/platform/system/detail/DriveMap.h>

#include <algorithm>

namespace krd::sendmail {
namespace {

// Standard base64: each 3 input bytes give 4 output characters, and a short tail is padded with
// '='.
std::string Base64(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Only whole 3-byte groups: the bytes form one 24-bit value, which is cut into four 6-bit
    // indexes into the alphabet.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                           (unsigned char)bytes[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left over: "M" gives "TQ==" and "Ma" gives "TWE=", so the output length
    // is always a multiple of 4.
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= (unsigned char)bytes[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace

// Converts the library's 8-bit text through its view; the result holds no reference to the
// CString.
std::string Utf8(const CString& text) {
    return Utf8FromAnsi(text.View());
}

std::string HeaderText(const std::string& utf8) {
    // Line breaks become spaces before the check, so "a\r\nb" turns into "a  b" and cannot start a
    // new header line.
    std::string oneLine = utf8;
    std::replace(oneLine.begin(), oneLine.end(), '\r', ' ');
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    // Plain means printable ASCII 0x20..0x7E only: a tab or any byte of 0x80 or above forces
    // encoding.
    const bool plain = std::all_of(oneLine.begin(), oneLine.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    // Plain text that contains "=?" is encoded too, so a mail reader cannot mistake it for an
    // encoded word.
    if (plain && oneLine.find("=?") == std::string::npos)
        return oneLine;
    // The whole line becomes a single encoded word: "é" (UTF-8 C3 A9) gives "=?UTF-8?B?w6k=?=".
    return "=?UTF-8?B?" + Base64(oneLine) + "?=";
}

// Only the characters are checked, not the parts on either side of the single '@'.
bool IsPlainAddress(const std::string& address) {
    if (address.empty() || std::count(address.begin(), address.end(), '@') != 1)
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Rejects space and every control byte up to 0x20, DEL and the list separators; bytes of
        // 0x80 and above pass.
        return static_cast<unsigned char>(c) <= 0x20 || c == '<' || c == '>' || c == ',' ||
               c == ';' || c == 0x7F;
    });
}

} // namespace krd::sendmail
