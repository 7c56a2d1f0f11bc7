// CStringTest.cpp: the 8-bit string: slicing, search, case mapping, editing, formatting, buffers.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include "support/FrameworkExceptions.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

// Pairs a label with an already computed result and the text it must equal.
struct SliceCase {
    const char* what;
    CString result;
    const char* expected;
};

// Out-of-range arguments are clamped: a negative start counts as 0, a count past the end takes the
// rest, and a start past the end or a negative count gives an empty text.
TEST(CString, SlicesClampLikeTheFramework) {
    // The literal is split after the hex escape because hex digits such as c and e right after it
    // would otherwise become part of the escape.
    const CString text("Dachfl\xE4"
                       "che");
    const SliceCase cases[] = {
        {"Mid(4)", text.Mid(4),
         "fl\xE4"
         "che"},
        {"Mid(-3)", text.Mid(-3),
         "Dachfl\xE4"
         "che"},
        {"Mid(4, 2)", text.Mid(4, 2), "fl"},
        {"Mid(4, 100)", text.Mid(4, 100),
         "fl\xE4"
         "che"},
        {"Mid(100, 2)", text.Mid(100, 2), ""},
        {"Mid(2, -1)", text.Mid(2, -1), ""},
        {"Left(4)", text.Left(4), "Dach"},
        {"Left(-1)", text.Left(-1), ""},
        {"Left(99)", text.Left(99),
         "Dachfl\xE4"
         "che"},
        {"Right(3)", text.Right(3), "che"},
        {"Right(99)", text.Right(99),
         "Dachfl\xE4"
         "che"},
        {"SpanIncluding", CString("aabbcx").SpanIncluding("ab"), "aabb"},
        {"SpanExcluding", CString("key=value").SpanExcluding("=;"), "key"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.result, c.expected) << c.what;
}

TEST(CString, FindsFromStartPositions) {
    const CString text("a\\b\\c.txt");
    // Positions are zero-based and the start position is included: from 2 the search skips the
    // backslash at 1 and finds the one at 3.
    EXPECT_EQ(text.Find('\\'), 1);
    EXPECT_EQ(text.Find('\\', 2), 3);
    EXPECT_EQ(text.Find('\\', 4), -1);
    EXPECT_EQ(text.Find("b\\c"), 2);
    EXPECT_EQ(text.Find("", 3), 3) << "an empty part is found at the start position";
    // A start past the end gives -1 rather than an exception.
    EXPECT_EQ(text.Find("x", 100), -1);
    EXPECT_EQ(text.ReverseFind('\\'), 3);
    EXPECT_EQ(text.ReverseFind('/'), -1);
    // FindOneOf returns the first position holding any character of the set.
    EXPECT_EQ(text.FindOneOf(".\\"), 1);
}

// Bytes above 0x7F are mapped between cases as well, and lowering the upper-case text turns the
// upper-case group into lower case too.
TEST(CString, CaseMappingCoversWindows1252Letters) {
    CString text("stra\xDF"
                 "e \xE4\xF6\xFC \xC4\xD6\xDC \x9A\x9C\x9E\xFF \xE9");
    CString upper = text;
    upper.MakeUpper();
    EXPECT_STREQ(upper, "STRA\xDF"
                        "E \xC4\xD6\xDC \xC4\xD6\xDC \x8A\x8C\x8E\x9F \xC9")
        << "sharp s has no upper-case letter in the code page and stays";
    CString lower = upper;
    lower.MakeLower();
    EXPECT_STREQ(lower, "stra\xDF"
                        "e \xE4\xF6\xFC \xE4\xF6\xFC \x9A\x9C\x9E\xFF \xE9");
    // CompareNoCase uses the same mapping, so the two spellings compare equal while a high byte
    // and plain a still differ.
    EXPECT_EQ(CString("\xC4rger").CompareNoCase("\xE4RGER"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_NE(CString("\xE4").CompareNoCase("a"), 0);
}

TEST(CString, ComparesBytewiseAsUnsigned) {
    // Bytes compare as unsigned, so a byte above 0x7F sorts after every ASCII letter.
    EXPECT_LT(CString("Z"), CString("\xE4")) << "0xE4 sorts after ASCII like strcmp";
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" != CString("abd"));
    // A null pointer compares equal to an empty string.
    EXPECT_EQ(CString().Compare(nullptr), 0);
}

TEST(CString, EditsReturnCountsAndNewLengths) {
    CString text("a-b-c--d");
    // Replace returns the number of replacements: four hyphens, the pair in c--d included.
    EXPECT_EQ(text.Replace("-", "::"), 4);
    EXPECT_STREQ(text, "a::b::c::::d");
    // An empty search text replaces nothing and returns 0.
    EXPECT_EQ(text.Replace("", "x"), 0);
    EXPECT_EQ(text.Replace("::::", ":"), 1);
    EXPECT_STREQ(text, "a::b::c:d");
    // Remove returns how many characters it took out: 2 + 2 + 1 colons.
    EXPECT_EQ(text.Remove(':'), 5);
    EXPECT_STREQ(text, "abcd");
    // Insert returns the new length; an index past the end appends.
    EXPECT_EQ(text.Insert(2, "XY"), 6);
    EXPECT_EQ(text.Insert(100, '!'), 7);
    EXPECT_STREQ(text, "abXYcd!");
    EXPECT_EQ(text.Delete(2, 2), 5);
    // Delete clamps the count to the end, and a start past the end deletes nothing; both return
    // the length.
    EXPECT_EQ(text.Delete(4, 10), 4);
    EXPECT_EQ(text.Delete(10), 4);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(text.Replace('b', 'B'), 1);
    EXPECT_STREQ(text.MakeReverse(), "dcBa");
}

TEST(CString, TrimsBlanksAndGivenCharacters) {
    // With no argument Trim removes spaces, tabs, CR and LF at both ends.
    CString text(" \t\r\n Wert \r\n");
    EXPECT_STREQ(text.Trim(), "Wert");
    CString quoted("\"\"Wert\"");
    // A given character is removed as often as it repeats at either end.
    EXPECT_STREQ(quoted.Trim('"'), "Wert");
    CString path("\\\\ordner\\\\");
    // The trims act on path itself, so TrimLeft starts from the result of TrimRight.
    EXPECT_STREQ(path.TrimRight("\\"), "\\\\ordner");
    EXPECT_STREQ(path.TrimLeft("\\"), "ordner");
    CString blanks("   ");
    EXPECT_STREQ(blanks.Trim(), "");
}

// The C numeric locale makes %f use a dot, which the expected |003.1 depends on.
TEST(CString, FormatHasNoLengthLimit) {
    // Formatting follows the numeric locale, which the library sets to the language's at load.
    std::setlocale(LC_NUMERIC, "C");
    const std::string big(100000, 'x');
    CString text;
    // 100000 x plus the two brackets and 42 give 100004 characters.
    text.Format("<%s>%d", big.c_str(), 42);
    ASSERT_EQ(text.GetLength(), 100004);
    EXPECT_EQ(text.Right(3), CString(">42"));
    // %05.1f turns 3.14159 into 3.1 padded with zeros to width 5; with the bar that is 6
    // characters after the second 100000.
    text.AppendFormat("%s|%05.1f", big.c_str(), 3.14159);
    EXPECT_EQ(text.GetLength(), 200004 + 6);
    EXPECT_EQ(text.Right(6), CString("|003.1"));
    CString small;
    small.Format("%c%u", 'A', 7u);
    EXPECT_STREQ(small, "A7");

    // Around the size of the stack buffer short texts are formatted in (256 bytes with NUL).
    for (const int length : {1, 255, 256, 257, 4096}) {
        SCOPED_TRACE(length);
        const std::string body(static_cast<size_t>(length - 1), 'x');
        CString formatted;
        formatted.Format("%s!", body.c_str());
        ASSERT_EQ(formatted.GetLength(), length);
        EXPECT_EQ(formatted.Right(2), CString(length > 1 ? "x!" : "!")) << "the last character";
        formatted.AppendFormat("%s!", body.c_str());
        ASSERT_EQ(formatted.GetLength(), 2 * length);
        EXPECT_EQ(formatted.Right(1), CString("!"));
    }
}

TEST(CString, BufferWritesEndAtReleaseBuffer) {
    CString text("alt");
    // The test writes ten characters plus the terminator into a buffer asked for 10, relying on
    // room for the NUL beyond the requested length.
    char* buffer = text.GetBuffer(10);
    EXPECT_STREQ(buffer, "alt") << "GetBuffer keeps the text";
    std::strcpy(buffer, "neuer Text");
    // Without a length ReleaseBuffer takes the length up to the first NUL.
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "neuer Text");
    EXPECT_EQ(text.GetLength(), 10);

    // A larger buffer holding a shorter text still yields 4, from the NUL.
    std::strcpy(text.GetBuffer(20), "kurz");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 4);

    // The three bytes include a NUL, so only the explicit length in ReleaseBuffer keeps all of
    // them.
    std::memcpy(text.GetBufferSetLength(3), "a\0b", 3);
    text.ReleaseBuffer(3);
    EXPECT_EQ(text.GetLength(), 3) << "an explicit length keeps embedded NULs";
}

TEST(CString, TokenizeWalksTokensAndEndsWithMinusOne) {
    const CString text(";;eins; zwei;;drei;");
    int position = 0;
    std::string tokens;
    // Tokenize returns the next token and moves position past it; empty tokens between separators
    // are skipped, and after the last token position becomes -1, which ends the loop.
    for (CString token = text.Tokenize(";", position); position != -1;
         token = text.Tokenize(";", position))
        tokens += std::string("[") + token.GetString() + "]";
    EXPECT_EQ(tokens, "[eins][ zwei][drei]");

    int start = 3;
    // An empty separator set returns the whole rest from the start position.
    EXPECT_STREQ(CString("abcdef").Tokenize("", start), "def") << "no separators: the rest";
    int negative = -1;
    EXPECT_TRUE(krd::test::ThrowsFrameworkException<CInvalidArgException>(
        [&] { (void)CString("a").Tokenize(";", negative); }));
}

TEST(CString, IndexOutsideThrowsInvalidArgument) {
    CString text("ab");
    EXPECT_EQ(text[1], 'b');
    // The length itself is already outside, as is any negative index.
    for (int index : {-1, 2, 100}) {
        EXPECT_TRUE(krd::test::ThrowsFrameworkException<CInvalidArgException>([&] {
            (void)text.GetAt(index);
        })) << index;
    }
    EXPECT_TRUE(
        krd::test::ThrowsFrameworkException<CInvalidArgException>([&] { text.SetAt(2, 'x'); }));
    // The rejected SetAt left the text unchanged.
    EXPECT_STREQ(text, "ab");
}

TEST(CString, ConcatenationMixesTextsAndCharacters) {
    const CString a("Ordner");
    // operator+ chains a CString with a character, a C string and another CString from left to
    // right.
    const CString joined = a + '\\' + "Datei" + CString(".txt");
    EXPECT_STREQ(joined, "Ordner\\Datei.txt");
    EXPECT_STREQ("C:" + a, "C:Ordner");
    // CString(character, count) repeats the character count times.
    EXPECT_STREQ(CString('-', 3) + a, "---Ordner");
    CString nul(nullptr);
    EXPECT_TRUE(nul.IsEmpty());
    // Appending a null pointer adds nothing and does not fail.
    nul += static_cast<const char*>(nullptr);
    EXPECT_TRUE(nul.IsEmpty());
}

} // namespace
