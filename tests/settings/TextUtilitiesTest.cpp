// TextUtilitiesTest.cpp: UTF-8 conversion, file sizes, search, hexadecimal numbers, umlaut
// repair and TextFormat.
#include <krd/settings.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The text is converted to UTF-8 and back, and must come out byte for byte as it went in.
TEST(TextUtilities, Utf8ConversionRoundTripsGermanTexts) {
    const CString ansi("Gr\xF6\xDF"
                       "e \xC4nderung \x80");
    const CString utf8 = GetAsUTF8String(ansi);
    EXPECT_STREQ(utf8, "Gr\xC3\xB6\xC3\x9F"
                       "e \xC3\x84nderung \xE2\x82\xAC");
    EXPECT_EQ(GetFromUTF8String(utf8), ansi);
    // A character the code page lacks and an invalid UTF-8 byte each become one "?".
    EXPECT_STREQ(GetFromUTF8String("\xD0\x96 \xFF"), "? ?") << "missing and invalid characters";
    EXPECT_STREQ(GetFromUTF8String("\xC5\x81\xC3\xB3"
                                   "d\xC5\xBA \xE2\x80\x90"),
                 "L\xF3"
                 "dz -")
        << "letters and dashes the code page lacks take their best-fitting byte";
    // An empty input gives an empty output.
    EXPECT_STREQ(GetAsUTF8String(""), "");
}

// The thresholds are strict: exactly 1024 of a unit stays in that unit, and one byte more moves up
// with two decimals. GB is the largest unit, so 3 TiB plus 512 MiB gives 3299071754240 /
// 1073741824 = 3072.50 GB.
TEST(TextUtilities, FileSizeTextUsesStrictThresholds) {
    const struct {
        ULONGLONG bytes;
        const char* text;
    } cases[] = {
        {0, "0 Byte"},
        {1024, "1024 Byte"},
        {1025, "1.00 kB"},
        {1048576, "1024.00 kB"},
        {1048577, "1.00 MB"},
        {1073741824, "1024.00 MB"},
        {1073741825, "1.00 GB"},
        {5ULL * 1073741824, "5.00 GB"},
        {1099511627776ULL * 3 + 536870912, "3072.50 GB"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetFileSizeText(c.bytes), c.text) << c.bytes;
    // The separator stays a point under a numeric locale with a decimal comma.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE"), nullptr);
    // setlocale is process-wide and is not restored here, which is why a later test sets "C"
    // before formatting numbers.
    EXPECT_STREQ(GetFileSizeText(1536), "1.50 kB");
}

TEST(TextUtilities, StristrFindsWithAndWithoutCase) {
    const char* text = "Die \xC4nderung der DACHFL\xC4"
                       "CHE";
    const struct {
        const char* part;
        bool ignoreCase;
        int expected; // position, -1 for none
    } cases[] = {
        {"\xE4nderung", true, 4},
        {"\xE4nderung", false, -1},
        {"dachfl\xE4"
         "che",
         true, 17},
        {"DACH", false, 17},
        {"", false, 0},
        {"CHE!", true, -1},
        {"die \xC4nderung der DACHFL\xC4"
         "CHE und mehr",
         true, -1},
    };
    for (const auto& c : cases) {
        const char* found = stristr(text, c.part, c.ignoreCase);
        // stristr returns a pointer to the first match, turned into an offset here. An empty part
        // matches at 0, and a part longer than the text finds nothing.
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - text), c.expected) << c.part;
    }
    // An empty text gives null even for an empty part, unlike the non-empty text above.
    EXPECT_EQ(stristr("", "", true), nullptr) << "an empty text yields null";
    EXPECT_EQ(stristr(nullptr, "a", true), nullptr);
    EXPECT_EQ(stristr("a", nullptr, true), nullptr);

    const WCHAR* wide = u"Ein \u00C4rger";
    // The wide form folds case the same way, so only the case-ignoring call finds the word at
    // offset 4.
    EXPECT_EQ(stristrw(wide, u"\u00E4RGER", true), wide + 4);
    EXPECT_EQ(stristrw(wide, u"\u00E4RGER", false), nullptr);
}

// Results are 32-bit LONG values: 0x80000000 and above come out negative, and a leading minus
// negates the result. The end pointer stops at the first non-hex character, so "zz" gives 0 with
// the end at the start.
TEST(TextUtilities, HexStringToIntKeepsWindowsLongResults) {
    const struct {
        const char* text;
        LONG value;
        int end;
    } cases[] = {
        {"7FFFFFFF", 2147483647, 8},
        {"80000000", -2147483647 - 1, 8},
        {"FFFFFFFF", -1, 8},
        {"ffff", 65535, 4},
        {"1G", 1, 1},
        {"-10", -16, 3},
        {"100000000", -1, 9}, // beyond 32 bits: both conversions saturate
        {"7FFFFFFFZ", 2147483647, 8},
        {"zz", 0, 0},
    };
    for (const auto& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(HexStringToInt(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.end) << c.text;
    }
    // The end pointer may be null; a null text gives 0.
    EXPECT_EQ(HexStringToInt("A", nullptr), 10);
    EXPECT_EQ(HexStringToInt(nullptr, nullptr), 0);
}

TEST(TextUtilities, AppendTextIfNotEmptyJoinsWithSeparator) {
    CString text;
    AppendTextIfNotEmpty(text, "", ", ");
    EXPECT_STREQ(text, "");
    AppendTextIfNotEmpty(text, "eins", ", ");
    // The separator is added only between texts, and empty texts leave the result unchanged.
    EXPECT_STREQ(text, "eins") << "no separator before the first text";
    AppendTextIfNotEmpty(text, "zwei", ", ");
    AppendTextIfNotEmpty(text, "", ", ");
    EXPECT_STREQ(text, "eins, zwei");
}

// A vowel followed by the separate diaeresis byte becomes one umlaut character, and the return
// value tells whether anything changed. After a consonant or at the start, the diaeresis byte
// stays.
TEST(TextUtilities, ReplaceTremaRepairsVowelDiaeresisPairs) {
    const struct {
        const char* input;
        bool replaced;
        const char* output;
    } cases[] = {
        {"Gru\xA8"
         "n",
         true, "Gr\xFCn"},
        {"a\xA8"
         "A\xA8"
         "o\xA8"
         "O\xA8"
         "u\xA8"
         "U\xA8",
         true, "\xE4\xC4\xF6\xD6\xFC\xDC"},
        {"Dach", false, "Dach"},
        {"Haus", false, "Haus"},
        {"n\xA8"
         "a",
         false,
         "n\xA8"
         "a"},
        {"\xA8"
         "a",
         false,
         "\xA8"
         "a"},
    };
    for (const auto& c : cases) {
        CString text(c.input);
        EXPECT_EQ(ReplaceTrema_ASCII_Inplace(text), c.replaced) << c.input;
        EXPECT_STREQ(text, c.output) << c.input;
    }
}

TEST(TextFormat, PutsArgumentsWhereTheirNumbersStand) {
    CString out;
    TextFormat(out, "Datei %2% in %1% nicht gefunden", 2, "%s", "Ordner", "%s", "plan.dat");
    EXPECT_STREQ(out, "Datei plan.dat in Ordner nicht gefunden");
    TextFormat(out, "Datei %2% in %1% nicht gefunden %3%", 2, "%s", "Ordner", "%s", "plan.dat");
    EXPECT_STREQ(out, "Datei plan.dat in Ordner nicht gefunden %3???%");
    TextFormat(out, "%1%-%1% 100%% %", 2, "%d", 7, "%s", "unused");
    EXPECT_STREQ(out, "7-7 100% %???%");
    TextFormat(out, "%  2%|% x%|%0%", 2, "%d", 1, "%d", 2);
    // Blanks before the number are skipped, so "%  2%" is placeholder 2. A non-digit, or 0, is
    // marked.
    EXPECT_STREQ(out, "2|% x???%|%0???%") << "blanks before the number are skipped";
}

TEST(TextFormat, ReadsEachValueAsItsConversionLetterSays) {
    // Formatting follows the numeric locale, which the library sets to the language's at load.
    std::setlocale(LC_NUMERIC, "C");
    CString out;
    // Each value is taken from the arguments as its conversion letter says and formatted by that
    // conversion, so width, padding, precision and case all apply.
    TextFormat(out, "%1%|%2%|%3%|%4%|%5%|%6%|%7%|%8%", 8, "%05d", -42, "%ld", 2147483647, "%u",
               4000000000u, "%X", 255, "%c", 0x141, "%5.2f", 3.14159, "%e", 1.5, "%-4s", "ab");
    EXPECT_STREQ(out, "-0042|2147483647|4000000000|FF|A| 3.14|1.500000e+00|ab  ");
}

TEST(TextFormat, UnknownConversionIsMarkedAndStopsReading) {
    CString out;
    TextFormat(out, "%1%|%2%|%3%", 3, "%s", "a", "%p", static_cast<void*>(nullptr), "%s", "c");
    // %p is no known conversion: it is marked, and since its value cannot be read, every later
    // placeholder is marked as well.
    EXPECT_STREQ(out, "a|%p???|%3???%");

    // A conversion whose last letter names a value but which is no plain conversion is marked;
    // its value is read (as the letter says), so the next pair still comes out right.
    const struct {
        const char* conversion;
        const char* expected;
    } cases[] = {
        {"%*d", "%*d???|b"},                           // would read another argument
        {"%s$d", "%s$d???|b"},                         // characters after the type letter
        {"%2$d", "%2$d???|b"},                         // an argument position
        {"%d%d", "%d%d???|b"}, {"%n", "%n???|%2???%"}, // nothing known to read: reading stops
    };
    for (const auto& c : cases) {
        // Each conversion gets an int 0 as its value, followed by the pair "%s", "b".
        TextFormat(out, "%1%|%2%", 2, c.conversion, 0, "%s", "b");
        EXPECT_STREQ(out, c.expected) << c.conversion;
    }
}

TEST(TextFormat, BufferFormsFillCallerMemory) {
    char buffer[64];
    // The buffer form writes into caller memory; 64 bytes is ample for this result.
    TextFormat(buffer, "%1% + %2%", 2, "%d", 1, "%d", 2);
    EXPECT_STREQ(buffer, "1 + 2");
    char small[6];
    // TextFormatN returns the full length of the result, 13, while writing only size minus one
    // characters and a NUL. A null buffer of size 0 just measures.
    EXPECT_EQ(TextFormatN(small, sizeof small, "%1% und %2%", 2, "%s", "Dach", "%s", "Wand"), 13u);
    EXPECT_STREQ(small, "Dach ");
    EXPECT_EQ(TextFormatN(nullptr, 0, "%1%", 1, "%s", "abc"), 3u);
}

} // namespace
