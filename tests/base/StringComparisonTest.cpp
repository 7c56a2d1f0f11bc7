// StringComparisonTest.cpp: the linguistic order of CompareStringA/W, lstrcmpA/lstrcmpiA and the
// sort keys and case mapping of LCMapStringA.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One comparison: two 1252 byte strings, the flags passed to CompareStringA, and the expected
// CSTR_* result.
struct CompareCase {
    std::string a;
    std::string b;
    DWORD flags;
    int expected;
};

// Turns comparison results into words so a failure reads "less" against "greater". 0, which is the
// failure return, and any other value read "error".
const char* Name(int result) {
    switch (result) {
    case CSTR_LESS_THAN:
        return "less";
    case CSTR_EQUAL:
        return "equal";
    case CSTR_GREATER_THAN:
        return "greater";
    default:
        return "error";
    }
}

// Passes explicit lengths, so an embedded NUL is compared as a character instead of ending the
// string.
int Compare(const std::string& a, const std::string& b, DWORD flags = 0) {
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, flags, a.data(), static_cast<int>(a.size()),
                          b.data(), static_cast<int>(b.size()));
}

// Builds a sort key in two calls, sizing first and then filling. The source length is explicit, so
// no NUL from the source goes into the key. The filling call must report the same size as the
// sizing call.
std::string SortKey(const std::string& text, DWORD flags = 0) {
    const int size = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0);
    std::string key(static_cast<size_t>(size), '\0');
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | flags, text.data(),
                           static_cast<int>(text.size()), key.data(), size),
              size);
    return key;
}

// Reduces std::string::compare to -1, 0 or 1, the same range as a CompareString result minus
// CSTR_EQUAL.
int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Expected values are the results Windows gives for these texts (1252 bytes).
TEST(StringComparison, CompareStringFollowsTheLinguisticRules) {
    using namespace std::string_literals;
    const CompareCase cases[] = {
        // Letters before their diacritics, diacritics before case, lower before upper case.
        {"\xE4rger", "\xC4RGER", NORM_IGNORECASE, CSTR_EQUAL},
        {"\xE4rger", "\xC4RGER", 0, CSTR_LESS_THAN},
        {"abc", "ABC", 0, CSTR_LESS_THAN},
        {"aB", "Ab", 0, CSTR_LESS_THAN},
        {"a", "\xE4", NORM_IGNORECASE, CSTR_LESS_THAN},
        {"\xE4", "b", NORM_IGNORECASE, CSTR_LESS_THAN},
        {"\xE4z", "ab", NORM_IGNORECASE, CSTR_GREATER_THAN},
        {"\xC4"
         "b",
         "ab", 0, CSTR_GREATER_THAN},
        {"ab", "abc", 0, CSTR_LESS_THAN},
        // ß weighs as ss, æ as ae and œ as oe, in their case.
        {"Stra\xDF"
         "e",
         "STRA\xDF"
         "E",
         NORM_IGNORECASE, CSTR_EQUAL},
        {"Stra\xDF"
         "e",
         "Strasse", 0, CSTR_EQUAL},
        {"\xDF", "s", 0, CSTR_GREATER_THAN},
        {"Ma\xDF"
         "stab",
         "Mast", 0, CSTR_LESS_THAN},
        {"\xE6", "ae", 0, CSTR_EQUAL},
        {"\xC6", "AE", 0, CSTR_EQUAL},
        {"\xC6", "ae", 0, CSTR_GREATER_THAN},
        {"C\xE6sar", "Caesar", NORM_IGNORECASE, CSTR_EQUAL},
        {"\x9C"
         "uvre",
         "oeuvre", 0, CSTR_EQUAL},
        // Word sort: hyphen and apostrophe count only after letters, diacritics and case.
        {"co-op", "coop", 0, CSTR_GREATER_THAN},
        {"co-op", "cop", 0, CSTR_LESS_THAN},
        {"co-op", "Coop", 0, CSTR_LESS_THAN},
        {"can't", "cant", 0, CSTR_GREATER_THAN},
        {"can't", "cans", 0, CSTR_GREATER_THAN},
        {"co-op", "coop", SORT_STRINGSORT, CSTR_LESS_THAN},
        {"co-op", "coop", NORM_IGNORESYMBOLS, CSTR_EQUAL},
        // Diacritics and symbols can be left out.
        {"r\xE9sum\xE9", "resume", NORM_IGNORENONSPACE, CSTR_EQUAL},
        {"r\xE9sum\xE9", "resume", 0, CSTR_GREATER_THAN},
        {"M\xDCLLER", "muller", NORM_IGNORENONSPACE | NORM_IGNORECASE, CSTR_EQUAL},
        {"M\xDCLLER", "muller", LINGUISTIC_IGNOREDIACRITIC | LINGUISTIC_IGNORECASE, CSTR_EQUAL},
        {"a.b c", "abc", NORM_IGNORESYMBOLS, CSTR_EQUAL},
        {"a b", "ab", 0, CSTR_LESS_THAN},
        // Symbols before digits before letters; the euro sign is a symbol, not a control.
        {"_", "0", 0, CSTR_LESS_THAN},
        {"9", "a", 0, CSTR_LESS_THAN},
        {"10", "9", 0, CSTR_LESS_THAN},
        {"\x80", "0", 0, CSTR_LESS_THAN},
        {"\x80", "E", 0, CSTR_LESS_THAN},
        {"a\x80", "a", 0, CSTR_GREATER_THAN},
        {"5 \x80", "5", NORM_IGNORESYMBOLS, CSTR_EQUAL},
        // With explicit lengths a NUL weighs nothing and what follows it still counts.
        {"a\0b"s, "ab", 0, CSTR_EQUAL},
        {"a\0b"s, "a\0c"s, 0, CSTR_LESS_THAN},
        {"\0"s, "", 0, CSTR_EQUAL},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "\"" << c.a << "\" / \"" << c.b << "\" flags " << c.flags);
        EXPECT_STREQ(Name(Compare(c.a, c.b, c.flags)), Name(c.expected));
        // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so 2 * 2 - expected
        // maps 1 to 3, 3 to 1, and 2 to 2. With the operands swapped, every case must give the
        // mirrored result.
        EXPECT_STREQ(Name(Compare(c.b, c.a, c.flags)), Name(CSTR_EQUAL * 2 - c.expected))
            << "the reverse order";
    }
    // Only the first two characters of each string are compared, so the differing third one is
    // never seen.
    EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, "abX", 2, "abY", 2), CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, 0, "a\0b", -1, "a", -1), CSTR_EQUAL)
        << "a negative length ends at the NUL";
}

TEST(StringComparison, WideTextsCompareByTheSameRules) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        DWORD flags;
        int expected;
    } cases[] = {
        {u"\u0416", u"\u0436", NORM_IGNORECASE, CSTR_EQUAL},
        {u"\u0436", u"\u0416", 0, CSTR_LESS_THAN},
        {u"a\u0308", u"\u00E4", 0, CSTR_EQUAL}, // written with a combining mark or without
        {u"\u0141\u00F3d\u017A", u"Lodz", NORM_IGNORENONSPACE, CSTR_EQUAL},
        {u"\u0141\u00F3d\u017A", u"Lodz", 0, CSTR_GREATER_THAN},
        {u"\uFF21", u"A", 0, CSTR_GREATER_THAN},
        {u"\uFF21", u"A", NORM_IGNOREWIDTH, CSTR_EQUAL},
        {u"\u30AB", u"\u304B", NORM_IGNOREKANATYPE, CSTR_EQUAL},
        {u"\u30AB", u"\u304B", 0, CSTR_GREATER_THAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "case with flags " << c.flags << ", expected " << Name(c.expected));
        // A length of -1 makes both strings end at their NUL.
        EXPECT_STREQ(Name(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1)),
                     Name(c.expected));
    }
}

// A folder's files and a menu's entries in the order a German Windows shows them.
TEST(StringComparison, GermanListsSortAsOnWindows) {
    const std::vector<std::string> expected = {
        "_Vorlage",
        "1. Entwurf",
        "10 D\xE4"
        "cher",
        "2 Gauben",
        "Abzug",
        "Andreas",
        "Andreas'",
        "Andreasstra\xDF"
        "e",
        "arger",
        "Arger",
        "\xE4rger",
        "\xC4rger",
        "C\xE6sar",
        "Caesarea",
        "Cafe",
        "Caf\xE9",
        "coop",
        "co-op",
        "Co-op",
        "cop",
        "dach",
        "Dach",
        "D\xE4"
        "cher",
        "Dachfenster",
        "Dach-Fenster",
        "Masse",
        "Ma\xDF"
        "stab",
        "Mast",
        "Ofen",
        "\xD6konomie",
        "\xD6l",
        "Otter",
        "Stra\xDF"
        "e",
        "Strassen",
        "zu",
        "Zu",
        "Zurich",
        "Z\xFCrich",
    };
    // Reversing and then rotating by 11 gives a fixed order far from the sorted one, so the sort
    // has to do real work. Comparing with "== CSTR_LESS_THAN" gives std::sort the strict ordering
    // it needs.
    std::vector<std::string> list = expected;
    std::reverse(list.begin(), list.end());
    std::rotate(list.begin(), list.begin() + 11, list.end());
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return Compare(a, b) == CSTR_LESS_THAN;
    });
    EXPECT_EQ(list, expected);

    // Sort keys order byte-wise as the comparison does, for every pair, with every flag.
    for (const DWORD flags : {DWORD(0), DWORD(NORM_IGNORECASE), DWORD(NORM_IGNORENONSPACE),
                              DWORD(NORM_IGNORESYMBOLS), DWORD(SORT_STRINGSORT)}) {
        for (const std::string& a : expected) {
            // The key of the outer string is computed once and compared with the key of every
            // string, including itself.
            const std::string keyA = SortKey(a, flags);
            for (const std::string& b : expected) {
                // The sign of the byte-wise key comparison must equal the comparison result minus
                // CSTR_EQUAL. ASSERT ends the test at the first pair that disagrees, instead of
                // reporting every later pair as well.
                ASSERT_EQ(Sign(keyA.compare(SortKey(b, flags))), Compare(a, b, flags) - CSTR_EQUAL)
                    << a << " / " << b << " flags " << flags;
            }
        }
    }
}

TEST(StringComparison, InvalidLocalesAndFlagsFail) {
    const struct {
        LCID locale;
        DWORD flags;
        DWORD error; // 0: compares
    } cases[] = {
        {LOCALE_USER_DEFAULT, 0, 0},
        {LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING, 0},
        {LOCALE_INVARIANT, SORT_STRINGSORT, 0},
        {LOCALE_NEUTRAL, 0, 0},
        {0x0407, 0, 0},                        // German (Germany)
        {0x0807, 0, 0},                        // German (Switzerland)
        {0x0409, 0, 0},                        // English (United States)
        {0x1C07, 0, ERROR_INVALID_PARAMETER},  // no such German
        {0x041D, 0, ERROR_INVALID_PARAMETER},  // Swedish: ä after z, an order not built
        {0x10407, 0, ERROR_INVALID_PARAMETER}, // phone-book sort: not built
        {0x12345678, 0, ERROR_INVALID_PARAMETER},
        {LOCALE_USER_DEFAULT, 0x00000008, ERROR_INVALID_FLAGS}, // numbers by value: not built
        {LOCALE_USER_DEFAULT, 0x00000100, ERROR_INVALID_FLAGS},
        {LOCALE_USER_DEFAULT, LCMAP_SORTKEY, ERROR_INVALID_FLAGS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "locale " << c.locale << " flags " << c.flags);
        SetLastError(0);
        // "a" sorts before "b" in every locale and flag set that is accepted, so success always
        // means CSTR_LESS_THAN and failure means 0.
        const int result = CompareStringA(c.locale, c.flags, "a", -1, "b", -1);
        EXPECT_EQ(result, c.error == 0 ? CSTR_LESS_THAN : 0);
        EXPECT_EQ(GetLastError(), c.error);
        SetLastError(0);
        // The wide function must agree with the narrow one in both its result and its last error,
        // for accepted and rejected cases alike.
        EXPECT_EQ(CompareStringW(c.locale, c.flags, u"a", -1, u"b", -1), result);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A null string with length -1 fails with an invalid parameter. In contrast, lstrcmpA below
    // places null before "a".
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(StringComparison, LstrcmpGivesTheSignOfTheLinguisticOrder) {
    const struct {
        const char* a;
        const char* b;
        int cmp;
        int cmpi;
    } cases[] = {
        {"Dach", "dach", 1, 0},
        {"\xC4rger", "Arger", 1, 1},
        {"Stra\xDF"
         "e",
         "STRASSE", -1, 0},
        {"co-op", "coop", 1, 1},
        {"Ofen", "\xD6l", -1, -1},
        {"", "a", -1, -1},
        {nullptr, "a", -1, -1},
        {"a", nullptr, 1, 1},
        {nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)"));
        // The results here are exactly -1, 0 or 1. For example, "Dach" against "dach" gives 1
        // because upper case follows lower case, and lstrcmpiA gives 0 for the same pair.
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp);
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi);
    }
}

TEST(StringComparison, LCMapStringMapsCaseInTheCodePage) {
    const struct {
        DWORD flags;
        const char* input;
        const char* expected;
    } cases[] = {
        {LCMAP_UPPERCASE,
         "Stra\xDF"
         "e \xE4\xF6\xFC \xFF \x9A",
         "STRA\xDF"
         "E \xC4\xD6\xDC \x9F \x8A"},
        {LCMAP_LOWERCASE, "\xC4RGER \x8C \x9F", "\xE4rger \x9C \xFF"},
        {LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, "ABC", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        char out[32];
        // With a length of -1, the NUL is mapped too and counted in the returned length.
        const int length = LCMapStringA(LOCALE_USER_DEFAULT, c.flags, c.input, -1, out, 32);
        // ASSERT stops before EXPECT_STREQ reads 'out', which was never initialised, when the call
        // fails or stops short.
        ASSERT_EQ(length, static_cast<int>(std::strlen(c.input)) + 1) << "the NUL counts";
        EXPECT_STREQ(out, c.expected);
    }
    char small[3];
    // An explicit length of 3 with a 3-byte buffer fits exactly, and no NUL is written. That is
    // why the result is read as a 3-character std::string.
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, "abc", 3, small, 3), 3);
    EXPECT_EQ(std::string(small, 3), "ABC") << "an explicit length maps no NUL";
    // With -1, the NUL needs a fourth byte, so the same 3-byte buffer fails.
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, "abc", -1, small, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(StringComparison, LCMapStringRefusesWhatItCannotDo) {
    const struct {
        LCID locale;
        DWORD flags;
        const char* source;
        int sourceLength;
        DWORD error;
    } cases[] = {
        {LOCALE_USER_DEFAULT, 0, "a", 1, ERROR_INVALID_FLAGS},
        {LOCALE_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LOWERCASE, "a", 1, ERROR_INVALID_FLAGS},
        {LOCALE_USER_DEFAULT, LCMAP_SORTKEY | LCMAP_UPPERCASE, "a", 1, ERROR_INVALID_FLAGS},
        {LOCALE_USER_DEFAULT, LCMAP_UPPERCASE | NORM_IGNORECASE, "a", 1, ERROR_INVALID_FLAGS},
        {LOCALE_USER_DEFAULT, LCMAP_SORTKEY | 0x00000008, "a", 1, ERROR_INVALID_FLAGS},
        {0x041D, LCMAP_SORTKEY, "a", 1, ERROR_INVALID_PARAMETER},
        {LOCALE_USER_DEFAULT, LCMAP_SORTKEY, nullptr, 1, ERROR_INVALID_PARAMETER},
        {LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "a", 0, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << "locale " << c.locale << " flags " << c.flags);
        SetLastError(0);
        // Each row is only a sizing query, and each must fail with its error before any size is
        // returned.
        EXPECT_EQ(LCMapStringA(c.locale, c.flags, c.source, c.sourceLength, nullptr, 0), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A sort key: its size with the final 0, and a buffer too small for it.
    const int size = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "Dach", -1, nullptr, 0);
    ASSERT_GT(size, 4);
    // The buffer is filled with 'x' so that the check on key.back() proves the call wrote the
    // key's final 0.
    std::string key(static_cast<size_t>(size), 'x');
    // One byte less than the reported size fails, so the reported size is exact.
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "Dach", -1, key.data(), size - 1),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, "Dach", -1, key.data(), size), size);
    EXPECT_EQ(key.back(), '\0');
    // SortKey passes the explicit length 4, yet gives the same key as the -1 call.
    EXPECT_EQ(key, SortKey("Dach")) << "the NUL of a -1 length is no part of the key";
}

} // namespace
