// XmlText.cpp: conversion of texts and names between Windows-1252 and UTF-8.
#include "XmlText.h"

#include <krd/platform/system/detail/DriveMap.h>

#include <libxml/tree.h>

namespace krd::xml {

// The library's own conversions, so that documents show texts exactly as its files do.
std::string ToUtf8(std::string_view text) {
    return Utf8FromAnsi(text);
}

CString FromUtf8(std::string_view text) {
    return AnsiFromUtf8(text);
}

CString FromUtf8(const unsigned char* text) {
    if (text == nullptr)
        return CString();
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(text)));
}

bool IsXmlText(std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
    }
    return true;
}

bool IsXmlName(std::string_view text) {
    if (text.empty() || !IsXmlText(text))
        return false;
    const std::string utf8 = ToUtf8(text);
    return xmlValidateQName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) == 0;
}

} // namespace krd::xml
