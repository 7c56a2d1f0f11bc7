// CodePagesTest.cpp: conversions between Windows-1252, UTF-8 and UTF-16.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string ToWide(UINT codePage, const std::string& text) {
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(size), u'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            size);
    return wide;
}

std::string ToNarrow(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr) {
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, usedDefault);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                            size, nullptr, usedDefault);
    return text;
}

TEST(CodePages, Windows1252MapsItsHighHalf) {
    EXPECT_EQ(ToWide(CP_ACP, "\xE4\xDF\x80\x9F\xA8"), u"\u00E4\u00DF\u20AC\u0178\u00A8");
    // The five unassigned bytes keep their value, so that every byte survives a round trip.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToNarrow(CP_ACP, ToWide(CP_ACP, all)), all);
}

TEST(CodePages, Utf8RoundTripsThroughUtf16) {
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
    for (const auto& c : cases)
        EXPECT_EQ(ToWide(CP_UTF8, c.input), c.expected) << c.input;
    char16_t out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePages, UnmappedCharactersBecomeTheDefaultCharacter) {
    BOOL usedDefault = FALSE;
    EXPECT_EQ(ToNarrow(CP_ACP, u"\u00E4\u0430\U0001F3E0", &usedDefault), "\xE4??");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(ToNarrow(CP_ACP, u"\u00FC", &usedDefault), "\xFC");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(ToNarrow(CP_UTF8, std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx")
        << "an unpaired surrogate becomes U+FFFD";
}

TEST(CodePages, SizesIncludeTheNulForMinusOne) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4", -1, nullptr, 0, nullptr, nullptr), 3);
    char16_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", -1, nullptr, 0, "?", nullptr), 0)
        << "UTF-8 takes no default character";
}

} // namespace
