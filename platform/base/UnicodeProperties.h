// UnicodeProperties.h: look-ups in the generated character tables: class, decomposition, lower
// case and the best fitting Windows-1252 byte of a character.
#pragma once

#include "UnicodeTables.h"

namespace krd::unicode {

CharClass ClassOf(char32_t codePoint);

/// The decomposition of a character, or null when it has none.
const Decomposition* DecompositionOf(char32_t codePoint);

/// The lower-case form of an upper- or title-case letter, else the character itself.
char32_t LowerOf(char32_t codePoint);

/// The Windows-1252 byte that stands best for a character the code page lacks, or -1.
int BestFit1252(char32_t codePoint);

} // namespace krd::unicode
