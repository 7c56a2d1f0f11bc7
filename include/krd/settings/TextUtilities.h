// TextUtilities.h: the texts helpers shared by the family's programs: UTF-8 conversion,
// readable file sizes, searching, hexadecimal numbers, umlaut repair and TextFormat.
#pragma once

#include <krd/platform/base.h>

#include <cstddef>

/// The text converted from the system code page (Windows-1252) to UTF-8; empty on failure.
KRD_API CString GetAsUTF8String(const CString& text);
/// The UTF-8 text converted to the system code page; characters it lacks become "?", invalid
/// UTF-8 becomes replacement characters (then "?").
KRD_API CString GetFromUTF8String(const CString& text);

/// Readable size: "1024 Byte", "1.00 kB", "1024.00 kB", "5.00 GB" (1 kB = 1024 bytes, the
/// thresholds are strict, a point as decimal separator).
KRD_API CString GetFileSizeText(ULONGLONG bytes);

/// First position of part in text, compared linguistically (with or without case), or null.
KRD_API char* stristr(const char* text, const char* part, bool ignoreCase);
KRD_API WCHAR* stristrw(const WCHAR* text, const WCHAR* part, bool ignoreCase);

/// Hexadecimal value of the text; texts up to FFFFFFFF give their 32-bit value as a Windows
/// long (FFFFFFFF gives -1). The end of the number is stored through end when not null.
KRD_API LONG HexStringToInt(const char* text, char** end);

/// Appends separator (only when text is not empty) and addition, when addition is not empty.
KRD_API void AppendTextIfNotEmpty(CString& text, const CString& addition, const CString& separator);

/// Replaces vowel + diaeresis (0xA8) pairs by the umlaut (a¨ -> ä); true when it replaced any.
KRD_API bool ReplaceTrema_ASCII_Inplace(CString& text);

/// Formats with numbered placeholders so that a translated text can order its arguments:
/// `TextFormat(out, "Datei %2% in %1%", 2, "%s", folder, "%s", name)`. After the count come
/// count pairs of a printf conversion ("%s", "%5.2f", "%ld", "%c", "%X", ...) and its value:
/// an int for d, l, u, x, X and c, a double for e and f, a text for s. "%%" gives "%"; a
/// placeholder without argument appears as "%n???%". A conversion with another letter gives
/// the conversion followed by "???", and the pairs after it are not read, because the type of
/// its value is unknown.
KRD_API void TextFormat(CString& out, const CString& format, unsigned int count, ...);
/// The same into a caller buffer that must hold the whole result.
KRD_API void TextFormat(char* out, const CString& format, unsigned int count, ...);
/// The same into a buffer of size bytes: truncated and always terminated when size > 0.
/// Returns the length of the whole result, as snprintf does.
KRD_API size_t TextFormatN(char* out, size_t size, const CString& format, unsigned int count, ...);

/// Lets the person choose a file and says whether the programs can use its name: found by its
/// UTF-16 and its 8-bit name, found only by the UTF-16 name (characters outside Windows-1252),
/// or not found at all; each in an information box. Cancel ends it without a word.
KRD_API void TesteDateinameAufUnicodeSonderzeichen();
