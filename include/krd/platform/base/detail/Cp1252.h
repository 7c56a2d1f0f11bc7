// Cp1252.h: the Windows-1252 code page: byte to UTF-16, UTF-16 to byte, and its case mapping.
#pragma once

namespace krd::cp1252 {

/// The UTF-16 unit of a byte. The five bytes Windows leaves unassigned (0x81, 0x8D, 0x8F,
/// 0x90, 0x9D) map to the C1 controls of the same value, as Windows maps them, so every byte
/// sequence survives the way through UTF-16 and back.
char16_t ToUnicode(unsigned char byte);

/// The byte of a UTF-16 unit, or -1 when the code page has no such character.
int FromUnicode(char16_t unit);

unsigned char ToUpper(unsigned char byte);
unsigned char ToLower(unsigned char byte);

} // namespace krd::cp1252
