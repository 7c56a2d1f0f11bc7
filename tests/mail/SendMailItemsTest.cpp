// SendMailItemsTest.cpp: the items of a mail request: attachment names, the attachment list,
// base64 texts.
#include <krd/mail.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects each attachment's description in array order, so a test can compare the whole list with
// one vector.
std::vector<std::string> Descriptions(const CSendMailItem_Attachments& attachments) {
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < attachments.m_Array.GetSize(); ++i)
        names.push_back(attachments.m_Array[i]->m_Description.m_Value.GetString());
    return names;
}

// The Base64 cases hold an embedded NUL byte; "AP/k" encodes three bytes, so the test relies on
// the CString keeping all of them.
CString Bytes(std::string_view bytes) {
    return CString(bytes);
}

} // namespace

// Duplicates are found without regard to case and renamed with a counter before the last dot and
// an upper-cased extension: the second "Bericht.pdf" becomes "Bericht_2.PDF", and "bericht.PDF"
// takes _3. A name without a dot only gains the suffix ("plan_2"). A description with a path is
// kept whole the first time, but its numbered copy keeps just the file name, so "x.tar.gz" splits
// at its last dot into "x.tar_2.GZ".
TEST(SendMailAttachments, DescriptionsAreMadeUniqueWithoutRegardToCase) {
    CSendMailItem request;
    CSendMailItem_Attachments& attachments = request.m_Main.m_Attachments;
    attachments.AddAttachment("C:\\a\\Bericht.pdf", "Bericht.pdf");
    attachments.AddAttachment("C:\\b\\Bericht.pdf", "Bericht.pdf");
    attachments.AddAttachment("C:\\c\\bericht.PDF", "bericht.PDF");
    attachments.AddAttachment("C:\\d\\Plan", "Plan");
    attachments.AddAttachment("C:\\e\\Plan", "plan");
    attachments.AddAttachment("C:\\f\\x.tar.gz", "C:\\Ordner\\x.tar.gz");
    attachments.AddAttachment("C:\\g\\x.tar.gz", "C:\\Ordner\\x.tar.gz");
    EXPECT_EQ(Descriptions(attachments),
              (std::vector<std::string>{"Bericht.pdf", "Bericht_2.PDF", "bericht_3.PDF", "Plan",
                                        "plan_2", "C:\\Ordner\\x.tar.gz", "x.tar_2.GZ"}));
    // Only the description is renamed; the stored file path of the third entry stays exactly as
    // passed.
    EXPECT_EQ(attachments.m_Array[2]->m_Filename.m_Value, "C:\\c\\bericht.PDF");
}

TEST(SendMailAttachments, AllNumberedNamesTakenKeepsTheDescription) {
    CSendMailItem request;
    CSendMailItem_Attachments& attachments = request.m_Main.m_Attachments;
    // The first call keeps "a.txt" and the next 98 take suffixes 2 through 99.
    for (int i = 0; i < 99; ++i) // a.txt, then a_2.TXT ... a_99.TXT
        attachments.AddAttachment("C:\\a.txt", "a.txt");
    EXPECT_EQ(Descriptions(attachments).back(), "a_99.TXT");
    // With every suffix up to 99 taken, the hundredth copy falls back to its plain description, so
    // two entries then share "a.txt".
    attachments.AddAttachment("C:\\a.txt", "a.txt");
    EXPECT_EQ(Descriptions(attachments).back(), "a.txt");
}

TEST(SendMailAttachments, ClearDeletesFromTheIndexOn) {
    CSendMailItem request;
    CSendMailItem_Attachments& attachments = request.m_Main.m_Attachments;
    for (const char* name : {"a", "b", "c"})
        attachments.AddAttachment(name, name);
    // Clear(n) removes every entry from index n to the end: Clear(1) leaves only the first, an
    // index beyond the size changes nothing, and Clear(0) empties the list.
    attachments.Clear(1);
    EXPECT_EQ(Descriptions(attachments), (std::vector<std::string>{"a"}));
    attachments.Clear(5);
    EXPECT_EQ(attachments.m_Array.GetSize(), 1);
    attachments.Clear(0);
    EXPECT_EQ(attachments.m_Array.GetSize(), 0);
}

// One or two trailing bytes are padded with "=" to a full group of four characters; empty input
// gives empty output. The three-byte case starts with a NUL, so the encoder works on the byte
// count and not up to a terminator.
TEST(Base64Text, EncodeTable) {
    struct Case {
        std::string_view plain;
        std::string encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {std::string_view("\0\xFF\xE4", 3), "AP/k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBase64TextHelper::ConvertToBase64(Bytes(c.plain)).StdString(), c.encoded);
}

TEST(Base64Text, LinesHoldSeventySixCharactersWithoutBreakAfterTheLast) {
    // 57 bytes fill exactly one line; one more byte starts a second.
    const std::string oneLine =
        CBase64TextHelper::ConvertToBase64(CString(std::string(57, 'x'))).StdString();
    // Each 3 bytes give 4 characters, so 57 bytes give 19 groups, 76 characters.
    EXPECT_EQ(oneLine.size(), 76u);
    EXPECT_EQ(oneLine.find('\r'), std::string::npos);
    const std::string twoLines =
        CBase64TextHelper::ConvertToBase64(CString(std::string(58, 'x'))).StdString();
    // The 58th byte forms one padded group on a new line, and no CRLF follows the final line.
    EXPECT_EQ(twoLines, oneLine + "\r\neA==");
}

// The decoder ignores every character outside the alphabet, among them spaces, CR, LF and "=", and
// stops at the first NUL. Leftover digits are used while they hold a full byte: two digits carry
// 12 bits, one byte; one digit carries only 6 bits, none.
TEST(Base64Text, DecodeSkipsForeignCharactersAndStopsAtNul) {
    struct Case {
        std::string_view encoded;
        std::string_view plain;
    };
    const Case cases[] = {
        {"YW Jj", "abc"},
        {"YW\r\nJj", "abc"},
        {"YQ==", "a"},
        {"YQ", "a"},      // two digits give one byte
        {"Y", ""},        // one digit gives none
        {"YW=Jj", "abc"}, // "=" is skipped wherever it stands
        {"!!!", ""},
        {std::string_view("YW\0Jj", 5), "a"},
        {"AP/k", std::string_view("\0\xFF\xE4", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBase64TextHelper::ConvertFromBase64(Bytes(c.encoded)).View(), c.plain)
            << c.encoded;
}

TEST(Base64Text, EveryByteValueRoundTrips) {
    std::string all;
    // 37 is odd, so i * 37 modulo 256 takes each byte value once per 256 steps; the 768 bytes hold
    // every value three times, need no padding and span several 76-character lines, so the decoder
    // must also skip the CRLF breaks.
    for (int i = 0; i < 256 * 3; ++i)
        all.push_back(static_cast<char>(i * 37));
    const CString encoded = CBase64TextHelper::ConvertToBase64(Bytes(all));
    EXPECT_EQ(CBase64TextHelper::ConvertFromBase64(encoded).StdString(), all);
}

TEST(Base64Text, StringBase64ItemStoresItsValueEncoded) {
    CSendMailItem request;
    // The XML document the root is built on comes from the request, so the test stops unless
    // initialisation succeeds.
    ASSERT_TRUE(request.BaseInitialisierung());
    CXMLElemBase root = CreateRootElemBase(request.GetXMLDoc(), "r", "", "");
    CSendMailItem_Base_StringBase64 written(request, "Geheim");
    written.m_Value = "Kennwort \xE4\xF6\xFC";
    CXMLElemBase element = written.SetValueToXML(root);
    EXPECT_EQ(element.val(), CBase64TextHelper::ConvertToBase64(written.m_Value));
    // The reader's name differs from the writer's only in case, yet it is expected to find the
    // same element and decode the value back.
    CSendMailItem_Base_StringBase64 read(request, "geheim");
    read.GetValueFromXML(root);
    EXPECT_EQ(read.m_Value, written.m_Value);
}
