// CodePagesTest.cpp: conversions between Windows-1252, UTF-8 and UTF-16: best-fit bytes, marks,
// flags.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts bytes in the given code page to UTF-16 in two calls: the first passes a null buffer and
// size 0, so it only returns the length needed; the second fills a string of exactly that length.
// The source length is passed explicitly, so no terminating NUL is counted or added, and embedded
// NUL bytes are converted like any other byte.
std::u16string ToWide(UINT codePage, const std::string& text) {
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(size), u'\0');
    // The filling call is skipped when the size is 0, whether from empty input or a failed sizing
    // call, because a zero output size would make it another sizing query. The result is then an
    // empty string.
    if (size > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            size);
    return wide;
}

// Uses the same two-call pattern in the other direction. The flags, default character and
// usedDefault pointer go to both calls, so the value left in *usedDefault is the one written by
// the filling call. Forwarding the flags unchanged lets the tests probe best fit and composite
// handling.
std::string ToNarrow(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr,
                     DWORD flags = 0, const char* defaultChar = nullptr) {
    const int size =
        WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                            defaultChar, usedDefault);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()),
                            text.data(), size, defaultChar, usedDefault);
    return text;
}

TEST(CodePages, Windows1252MapsItsHighHalf) {
    // As the expected value shows, 0x80 and 0x9F map outside Latin-1, to U+20AC and U+0178, while
    // 0xE4, 0xDF and 0xA8 keep their numeric values as UTF-16 units.
    EXPECT_EQ(ToWide(CP_ACP, "\xE4\xDF\x80\x9F\xA8"), u"\u00E4\u00DF\u20AC\u0178\u00A8");
    // The five unassigned bytes keep their value, so that every byte survives a round trip.
    std::string all;
    // Builds the 255 byte values 1 to 255 in order. Getting the same bytes back means no byte fell
    // to the default character on the way to UTF-16 or back.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToNarrow(CP_ACP, ToWide(CP_ACP, all)), all);
}

TEST(CodePages, Utf8RoundTripsThroughUtf16) {
    // Mixes one-, two-, three- and four-byte UTF-8 sequences. The four-byte one becomes a
    // surrogate pair in UTF-16, which the way back must join into four bytes again.
    const std::string utf8 = "Dach\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x8F\xA0";
    const std::u16string wide = ToWide(CP_UTF8, utf8);
    EXPECT_EQ(wide, u"Dach\u00E4 \u20AC \U0001F3E0");
    EXPECT_EQ(ToNarrow(CP_UTF8, wide), utf8);
}

TEST(CodePages, InvalidUtf8BecomesReplacementCharacters) {
    const struct {
        const char* input;
        const char16_t* expected;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                               // sequence cut short
        {"\xE2\x82", u"\uFFFD"},                           // maximal valid prefix counts once
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    // Each case uses flags 0, where invalid input is replaced with U+FFFD instead of making the
    // call fail.
    for (const auto& c : cases)
        EXPECT_EQ(ToWide(CP_UTF8, c.input), c.expected) << c.input;
    char16_t out[8];
    // With MB_ERR_INVALID_CHARS, the same invalid byte makes the whole call fail and return 0
    // instead of producing U+FFFD.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePages, UnmappedCharactersBecomeTheDefaultCharacter) {
    BOOL usedDefault = FALSE;
    // U+00E4 exists in 1252, but U+0430 and the astral character do not. The astral character's
    // surrogate pair yields a single '?', so four UTF-16 units give three bytes.
    EXPECT_EQ(ToNarrow(CP_ACP, u"\u00E4\u0430\U0001F3E0", &usedDefault), "\xE4??");
    EXPECT_TRUE(usedDefault);
    // usedDefault still holds TRUE from the call above, so the FALSE here proves the call itself
    // clears the flag when nothing is replaced.
    EXPECT_EQ(ToNarrow(CP_ACP, u"\u00FC", &usedDefault), "\xFC");
    EXPECT_FALSE(usedDefault);
    // With flags 0, UTF-8 conversion of an unpaired surrogate succeeds: the first three bytes are
    // the UTF-8 form of U+FFFD, followed by 'x'.
    EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx")
        << "an unpaired surrogate becomes U+FFFD";
}

TEST(CodePages, SizesIncludeTheNulForMinusOne) {
    // A length of -1 includes the terminating NUL. So "abc" needs 4 units, and the two-byte UTF-8
    // form of U+00E4 plus the NUL needs 3 bytes.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4", -1, nullptr, 0, nullptr, nullptr), 3);
    char16_t small[2];
    // The 4 units needed do not fit in 2, so the call fails with 0 and does not return a partial
    // count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A source length of 0 is rejected as an invalid parameter rather than giving an empty result.
    // ToWide's sizing call for an empty string therefore returns 0, and ToWide returns an empty
    // string.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Even a pure sizing query fails for UTF-8 once a default character is passed.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", -1, nullptr, 0, "?", nullptr), 0)
        << "UTF-8 takes no default character";
}

TEST(CodePages, MissingCharactersTakeTheBestFittingByte) {
    const struct {
        const char16_t* input;
        DWORD flags;
        const char* defaultChar;
        const char* expected;
        BOOL usedDefault;
    } cases[] = {
        // Letters with diacritics 1252 lacks give their base letter; best fit is no default.
        {u"\u0141\u00F3d\u017A", 0, nullptr,
         "L\xF3"
         "dz",
         FALSE},
        {u"Erd\u0151s \u0170r \u010Cesk\u00FD \u0131", 0, nullptr, "Erdos Ur Cesk\xFD i", FALSE},
        {u"\u01D5", 0, nullptr, "\xDC", FALSE}, // U with diaeresis and macron: the 1252 letter
        // Quotes and dashes the code page has stay; the others become their ASCII forms.
        {u"\u201EDach\u201C \u2013 \u2014 \u2019", 0, nullptr,
         "\x84"
         "Dach\x93 \x96 \x97 \x92",
         FALSE},
        {u"\u2010\u2011\u2212\u201B\u201F\u2032\u2033", 0, nullptr, "---'\"'\"", FALSE},
        {u"\uFF21\uFF42\u2074\u2002\u2044", 0, nullptr, "Ab4 /", FALSE},
        // A letter written with a combining mark: two characters, as programs see "u\xA8".
        {u"u\u0308", 0, nullptr, "u\xA8", FALSE},
        {u"\u0436", 0, nullptr, "?", TRUE}, // no fitting byte
        {u"\u0436", 0, "#", "#", TRUE},
        // Without best fit everything the code page lacks is the default character.
        {u"\u0141\u00F3d\u017A", WC_NO_BEST_FIT_CHARS, nullptr,
         "?\xF3"
         "d?",
         TRUE},
        {u"\u2010", WC_NO_BEST_FIT_CHARS, "_", "_", TRUE},
        {u"\u00E4\u2019", WC_NO_BEST_FIT_CHARS, nullptr, "\xE4\x92", FALSE},
        // The composite check joins what 1252 has and treats the rest as its mode says.
        {u"u\u0308 A\u030A", WC_COMPOSITECHECK, nullptr, "\xFC \xC5", FALSE},
        {u"z\u0308", WC_COMPOSITECHECK, nullptr, "z\xA8", FALSE},
        {u"z\u0308", WC_COMPOSITECHECK | WC_SEPCHARS, nullptr, "z\xA8", FALSE},
        {u"z\u0308\u0301!", WC_COMPOSITECHECK | WC_DISCARDNS, nullptr, "z!", FALSE},
        {u"z\u0308!", WC_COMPOSITECHECK | WC_DEFAULTCHAR, nullptr, "?!", TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ": " << c.expected);
        // Starting at 2, a value that is neither TRUE nor FALSE, proves that the call wrote the
        // flag in every case.
        BOOL usedDefault = 2;
        // Each row sends its own flags and default character through ToNarrow. A null default
        // character means the code page's own '?' is used, as the rows without one expect.
        EXPECT_EQ(ToNarrow(CP_ACP, c.input, &usedDefault, c.flags, c.defaultChar), c.expected);
        EXPECT_EQ(usedDefault, c.usedDefault);
    }
}

TEST(CodePages, FlagsAreCheckedPerCodePage) {
    // A low surrogate with no high surrogate before it, between two ASCII letters. For CP_UTF8
    // only WC_ERR_INVALID_CHARS can turn it into a failure; for CP_ACP the text only serves to
    // test which flags are accepted.
    const std::u16string loneSurrogate = u"a" + std::u16string(1, char16_t(0xDC00)) + u"b";
    const struct {
        UINT codePage;
        DWORD flags;
        DWORD error; // 0: converts
    } wideCases[] = {
        {CP_UTF8, WC_ERR_INVALID_CHARS, ERROR_NO_UNICODE_TRANSLATION},
        {CP_UTF8, 0, 0},
        {CP_UTF8, WC_NO_BEST_FIT_CHARS, ERROR_INVALID_FLAGS},
        {CP_UTF8, WC_COMPOSITECHECK, ERROR_INVALID_FLAGS},
        {CP_ACP, WC_ERR_INVALID_CHARS, ERROR_INVALID_FLAGS},
        {CP_ACP, WC_COMPOSITECHECK | WC_DISCARDNS | WC_DEFAULTCHAR, ERROR_INVALID_FLAGS},
        {CP_ACP, WC_COMPOSITECHECK | WC_SEPCHARS | WC_NO_BEST_FIT_CHARS, 0},
        {CP_ACP, 0x00008000, ERROR_INVALID_FLAGS},
    };
    for (const auto& c : wideCases) {
        SCOPED_TRACE(testing::Message() << "page " << c.codePage << " flags " << c.flags);
        char out[16];
        SetLastError(0);
        // The length 3 covers 'a', the lone surrogate and 'b', with no NUL.
        const int written = WideCharToMultiByte(c.codePage, c.flags, loneSurrogate.data(), 3, out,
                                                sizeof out, nullptr, nullptr);
        // A call must fail exactly when the row expects an error. Clearing the error first lets
        // the next check also prove that a successful call leaves the last error at 0.
        EXPECT_EQ(written == 0, c.error != 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
    char out[8];
    // The two units of a proper surrogate pair pass WC_ERR_INVALID_CHARS and give four UTF-8
    // bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\U0001F3E0", 2, out, 8, nullptr,
                                  nullptr),
              4)
        << "a surrogate pair is valid";

    const struct {
        UINT codePage;
        DWORD flags;
        DWORD error;
    } multiCases[] = {
        {CP_UTF8, MB_ERR_INVALID_CHARS, 0},
        {CP_UTF8, MB_PRECOMPOSED, ERROR_INVALID_FLAGS},
        {CP_ACP, MB_PRECOMPOSED, 0},
        {CP_ACP, MB_PRECOMPOSED | MB_COMPOSITE, ERROR_INVALID_FLAGS},
        {CP_ACP, 0x00000100, ERROR_INVALID_FLAGS},
    };
    for (const auto& c : multiCases) {
        SCOPED_TRACE(testing::Message() << "page " << c.codePage << " flags " << c.flags);
        char16_t wide[8];
        SetLastError(0);
        // The two ASCII bytes convert in every accepted combination, so a failure can only come
        // from the flags.
        EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, "ab", 2, wide, 8) == 0, c.error != 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(CodePages, CompositeSplitsLettersIntoBaseAndMark) {
    char16_t wide[16];
    // MB_COMPOSITE splits each precomposed letter into a base letter and a combining mark. The
    // four bytes become seven units, because 'x' has no mark and stays a single unit.
    const int length = MultiByteToWideChar(CP_ACP, MB_COMPOSITE, "\xE4\xC7x\x9A", 4, wide, 16);
    EXPECT_EQ(std::u16string(wide, static_cast<size_t>(length)), u"a\u0308C\u0327xs\u030C");
    // And back: the composite check joins them again.
    char text[16];
    // The composite check joins each base-and-mark pair that 1252 has as one byte, so exactly the
    // original four bytes come back.
    const int back =
        WideCharToMultiByte(CP_ACP, WC_COMPOSITECHECK, wide, length, text, 16, nullptr, nullptr);
    EXPECT_EQ(std::string(text, static_cast<size_t>(back)), "\xE4\xC7x\x9A");
}

} // namespace
