// XmlText.cpp: conversion of texts and names between Windows-1252 and UTF-8.
#include "XmlText.h"

#include <krd/platform/base/detail/Cp1252.h>

#include <libxml/tree.h>

#include <cstring>

namespace krd::xml {
namespace {

// Writes one character of the basic plane in one to three bytes; there is no four-byte form, as
// the codes it gets come from the Windows-1252 table.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

/// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // Bytes 0xF8 to 0xFF also count as four-byte leads, and continuation bytes (0x80 to 0xBF)
    // count as stray.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string ToUtf8(std::string_view text) {
    std::string out;
    // Leaves room for some bytes that grow to two or three in UTF-8.
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(cp1252::ToUnicode(byte), out);
    }
    return out;
}

CString FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++pos;
            continue;
        }
        // A sequence cut off at the end of the text is shortened to what is left.
        const size_t length = std::min(SequenceLength(lead), text.size() - pos);
        char32_t code = 0;
        if (length == 2)
            code = ((lead & 0x1F) << 6) | (text[pos + 1] & 0x3F);
        else if (length == 3)
            code = ((lead & 0x0F) << 12) | ((text[pos + 1] & 0x3F) << 6) | (text[pos + 2] & 0x3F);
        // A four-byte sequence is skipped whole and becomes a single "?".
        pos += length;
        // Beyond the basic plane, and stray bytes, there is nothing Windows-1252 could show.
        const int byte =
            (length == 2 || length == 3) ? cp1252::FromUnicode(static_cast<char16_t>(code)) : -1;
        // For example C3 A9 gives 0xE9, which Windows-1252 holds as the same byte; a character it
        // lacks becomes "?".
        out.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
    }
    return CString(std::move(out));
}

CString FromUtf8(const unsigned char* text) {
    if (text == nullptr)
        return CString();
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(text)));
}

bool IsXmlText(std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up are Windows-1252 characters and pass; only the C0 controls other than
        // tab, line feed and carriage return fail.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
    }
    return true;
}

bool IsXmlName(std::string_view text) {
    if (text.empty() || !IsXmlText(text))
        return false;
    // libxml2 checks names in UTF-8, so the Windows-1252 text is converted first; a prefixed name
    // such as a:b passes as a qualified name.
    const std::string utf8 = ToUtf8(text);
    return xmlValidateQName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) == 0;
}

} // namespace krd::xml
