// CSendMailItemFileTest.cpp: mail request files: the layout SaveTo writes, reading it back,
// reading a hand-written file, and the messages of failed loads and saves.
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/mail.h>
#include <krd/platform/ui.h>

#include "support/ScriptedPresenter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using krd::test::ReadFileBytes;
using krd::test::ScopedPresenter;
using krd::test::TestRoot;
using krd::test::WriteFileBytes;

namespace {

// Joins the name under the shared test root with a slash; the tests write their files there.
std::string PathInTestRoot(const std::string& name) {
    return TestRoot() + "/" + name;
}

// Joins the values with "|" so arrays compare as one string. An empty array gives "", and an empty
// element still adds its separator: {"a", "b", ""} gives "a|b|", so a dropped empty value shows up
// as a mismatch.
std::string Strings(const CStringArray& values) {
    std::string joined;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        joined += std::string(i > 0 ? "|" : "") + values[i].GetString();
    return joined;
}

// First line of every failed-load message. The box text then continues with a detail line and the
// file's path, as LoadErrorsShowTheGermanDetails checks.
const char* const kLoadMessage =
    "Die Daten zum Versenden der EMail konnten nicht aus der XML-Datei gelesen werden.\n";

} // namespace

// Checks the exact bytes SaveTo writes, including the defaults that BaseInitialisierung leaves:
// AdresseInNamensfeld yes, Silent no, DlgTyp 8, and empty HtmlBody and Attachments as self-closing
// elements.
TEST(CSendMailItemFile, SaveWritesTheLayoutAsUtf8ThatXmllintAccepts) {
    ScopedPresenter presenter;
    CSendMailItem request;
    ASSERT_TRUE(request.BaseInitialisierung());
    request.m_Main.m_To.m_Recipient.m_Values.Add("anna@example.org");
    request.m_Main.m_To.m_Recipient.m_Values.Add("bernd@example.org");
    // The literal is split because a 'c' right after \xE4 would be read as another hex digit of
    // the escape.
    request.m_Main.m_Subject.m_Value = "Dachfl\xE4"
                                       "che & Gaube <2>";
    request.m_Main.m_Text.m_Value = "Zeile 1\r\nZeile 2";
    const std::string path = PathInTestRoot("request.xml");
    ASSERT_TRUE(request.SaveTo(path.c_str()));
    // A successful save must show no message box.
    EXPECT_TRUE(presenter->Boxes().empty());

    // The comment line embeds the URL from CGlobaleBezeichner, so it is not hard-coded here. The
    // Latin-1 byte E4 must come out as the UTF-8 pair C3 A4, & < > as entities, and the \r of
    // "\r\n" as &#13; while the \n stays a real line break.
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!--  created by Korvalis; " +
                                       CGlobaleBezeichner::m_strUrlKorvalis.StdString() +
                                       " -->\n"
                                       "<KR_SendMail_Root_Item Version=\"1\">\n"
                                       "  <To>\n"
                                       "    <AdresseInNamensfeld>yes</AdresseInNamensfeld>\n"
                                       "    <Recipient>anna@example.org</Recipient>\n"
                                       "    <Recipient>bernd@example.org</Recipient>\n"
                                       "  </To>\n"
                                       "  <Subject>Dachfl\xC3\xA4"
                                       "che &amp; Gaube &lt;2&gt;</Subject>\n"
                                       "  <Text>Zeile 1&#13;\nZeile 2</Text>\n"
                                       "  <HtmlBody/>\n"
                                       "  <Attachments/>\n"
                                       "  <Silent>no</Silent>\n"
                                       "  <DlgTyp>8</DlgTyp>\n"
                                       "</KR_SendMail_Root_Item>\n");
    // --noout only parses; an exit status of 0 means xmllint found the saved file well-formed.
    const std::string command = "/usr/bin/xmllint --noout '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The values are chosen to be hard to carry through XML: an address with angle brackets, a Latin-1
// byte, an empty recipient, leading and trailing blanks with a tab, markup in the HTML body, and a
// negative DlgTyp.
TEST(CSendMailItemFile, SavedRequestReadsBackEqual) {
    ScopedPresenter presenter;
    CSendMailItem written;
    ASSERT_TRUE(written.BaseInitialisierung());
    CSendMailItem_Main& out = written.m_Main;
    out.m_To.m_AdresseInNamensfeld.m_Value = false;
    out.m_To.m_Recipient.m_Values.Add("Anna <anna@example.org>");
    out.m_To.m_Recipient.m_Values.Add("b\xFC"
                                      "ro@example.org");
    out.m_To.m_Recipient.m_Values.Add("");
    // 0x80 is a single byte above ASCII; it must survive the conversion to UTF-8 and back
    // unchanged.
    out.m_Subject.m_Value = "Angebot \x80 100";
    out.m_Text.m_Value = "  Text mit Einr\xFC"
                         "ckung\r\nund Zeilen \t ";
    out.m_HtmlBody.m_Value = "<p>Hallo &amp; willkommen</p>";
    out.m_Attachments.AddAttachment("C:\\Daten\\Plan 1.pdf", "Plan.pdf");
    // Both attachments get the same description; the expectation on the second one below shows it
    // does not come back as given.
    out.m_Attachments.AddAttachment("C:\\Daten\\Plan 2.pdf", "Plan.pdf");
    out.m_Silent.m_Value = true;
    out.m_DlgTyp.m_Value = -12;
    const std::string path = PathInTestRoot("roundtrip.xml");
    ASSERT_TRUE(written.SaveTo(path.c_str()));

    CSendMailItem read;
    ASSERT_TRUE(read.BaseInitialisierung());
    // Set to the opposite of the written value, so a true after loading can only come from the
    // file.
    read.m_Main.m_Silent.m_Value = false;
    ASSERT_TRUE(read.LoadFrom(path.c_str()));
    const CSendMailItem_Main& in = read.m_Main;
    EXPECT_FALSE(in.m_To.m_AdresseInNamensfeld.m_Value);
    EXPECT_EQ(Strings(in.m_To.m_Recipient.m_Values), Strings(out.m_To.m_Recipient.m_Values));
    EXPECT_EQ(in.m_Subject.m_Value, out.m_Subject.m_Value);
    EXPECT_EQ(in.m_Text.m_Value, out.m_Text.m_Value);
    EXPECT_EQ(in.m_HtmlBody.m_Value, out.m_HtmlBody.m_Value);
    // Asserted first so the indexing below never runs past the array.
    ASSERT_EQ(in.m_Attachments.m_Array.GetSize(), 2);
    EXPECT_EQ(in.m_Attachments.m_Array[0]->m_Filename.m_Value, "C:\\Daten\\Plan 1.pdf");
    EXPECT_EQ(in.m_Attachments.m_Array[1]->m_Description.m_Value, "Plan_2.PDF");
    EXPECT_TRUE(in.m_Silent.m_Value);
    EXPECT_EQ(in.m_DlgTyp.m_Value, -12);
    EXPECT_TRUE(presenter->Boxes().empty());
}

// Recipients must come back in the order written, and no attachment may appear when none was
// saved.
TEST(CSendMailItemFile, TwoRecipientsWithoutAttachmentsReadBackInOrder) {
    ScopedPresenter presenter;
    CSendMailItem written;
    ASSERT_TRUE(written.BaseInitialisierung());
    written.m_Main.m_To.m_Recipient.m_Values.Add("erste@example.org");
    written.m_Main.m_To.m_Recipient.m_Values.Add("zweite@example.org");
    const std::string path = PathInTestRoot("two.xml");
    ASSERT_TRUE(written.SaveTo(path.c_str()));
    CSendMailItem read;
    ASSERT_TRUE(read.BaseInitialisierung());
    ASSERT_TRUE(read.LoadFrom(path.c_str()));
    EXPECT_EQ(Strings(read.m_Main.m_To.m_Recipient.m_Values),
              "erste@example.org|zweite@example.org");
    EXPECT_EQ(read.m_Main.m_Attachments.m_Array.GetSize(), 0);
}

TEST(CSendMailItemFile, HandWrittenRequestReadsAsExpected) {
    ScopedPresenter presenter;
    CSendMailItem request;
    ASSERT_TRUE(request.BaseInitialisierung());
    // A value set before loading; the file has no HtmlBody, and the expectation below shows a
    // missing item clears it instead of keeping it.
    request.m_Main.m_HtmlBody.m_Value = "stale";
    ASSERT_TRUE(request.LoadFrom(KRD_TEST_DATA_DIR "/handwritten-request.xml"));
    const CSendMailItem_Main& in = request.m_Main;
    EXPECT_FALSE(in.m_To.m_AdresseInNamensfeld.m_Value); // "NO"
    EXPECT_EQ(Strings(in.m_To.m_Recipient.m_Values),
              "smtp:anna@example.org|Bernd M\xFCller <bernd@example.org>");
    EXPECT_EQ(in.m_Subject.m_Value, "Angebot f\xFCr Dach Nr. 7 & Gaube");
    EXPECT_EQ(in.m_Text.m_Value, "Sehr geehrte Damen und Herren,\n\nanbei das Angebot.");
    EXPECT_EQ(in.m_HtmlBody.m_Value, ""); // missing: empty
    ASSERT_EQ(in.m_Attachments.m_Array.GetSize(), 2);
    EXPECT_EQ(in.m_Attachments.m_Array[0]->m_Filename.m_Value, "C:\\Daten\\Angebot 7.pdf");
    EXPECT_EQ(in.m_Attachments.m_Array[0]->m_Description.m_Value, "Angebot.pdf");
    EXPECT_EQ(in.m_Attachments.m_Array[1]->m_Filename.m_Value, "C:\\Daten\\Plan.dxf");
    EXPECT_EQ(in.m_Attachments.m_Array[1]->m_Description.m_Value, "");
    EXPECT_TRUE(in.m_Silent.m_Value);   // "YES"
    EXPECT_EQ(in.m_DlgTyp.m_Value, 12); // text after the number is ignored
    EXPECT_TRUE(presenter->Boxes().empty());
}

// A file with only Silent and one empty Attachment. The To group is absent, so its recipients and
// flag keep their earlier values, while absent single items are reset to empty, false and zero.
// Loaded attachments are appended to the existing ones.
TEST(CSendMailItemFile, MissingItemsReadAsEmptyFalseAndZeroAndGroupsKeepTheirValues) {
    ScopedPresenter presenter;
    const std::string path = PathInTestRoot("sparse.xml");
    WriteFileBytes(path, "<KR_SendMail_Root_Item Version='1'><Silent>true</Silent>"
                         "<Attachments><Attachment/></Attachments></KR_SendMail_Root_Item>");
    CSendMailItem request;
    ASSERT_TRUE(request.BaseInitialisierung());
    request.m_Main.m_To.m_Recipient.m_Values.Add("kept@example.org");
    request.m_Main.m_To.m_AdresseInNamensfeld.m_Value = true;
    request.m_Main.m_Subject.m_Value = "lost";
    request.m_Main.m_Silent.m_Value = true;
    request.m_Main.m_DlgTyp.m_Value = 8;
    request.m_Main.m_Attachments.AddAttachment("C:\\a.txt", "a.txt");
    ASSERT_TRUE(request.LoadFrom(path.c_str()));
    const CSendMailItem_Main& in = request.m_Main;
    EXPECT_EQ(Strings(in.m_To.m_Recipient.m_Values), "kept@example.org"); // no To: unchanged
    EXPECT_TRUE(in.m_To.m_AdresseInNamensfeld.m_Value);
    EXPECT_EQ(in.m_Subject.m_Value, "");
    // The flag was true before loading, so false here shows that only "yes" in any letter case
    // reads as true.
    EXPECT_FALSE(in.m_Silent.m_Value); // "true" is no "yes"
    EXPECT_EQ(in.m_DlgTyp.m_Value, 0);
    ASSERT_EQ(in.m_Attachments.m_Array.GetSize(), 2); // the one there stays, one is added
    // The empty Attachment element still adds an entry, with an empty file name.
    EXPECT_EQ(in.m_Attachments.m_Array[1]->m_Filename.m_Value, "");
}

// Each case shows that the root element's name and the attribute name Version must match in letter
// case, and that the version is compared as text: ' 1' is rejected and its blank appears in the
// message.
TEST(CSendMailItemFile, LoadErrorsShowTheGermanDetails) {
    struct Case {
        const char* content;
        std::string detail; // what follows the first line of the message
    };
    const Case cases[] = {
        {"<kr_sendmail_root_item Version='1'/>", "Kein passendes Root-Item f\xFCr KR SendMail"},
        {"<KR_SendMail_Root_Item/>",
         "Keine Versionsnummer im Root-Item f\xFCr KR SendMail gefunden"},
        {"<KR_SendMail_Root_Item version='1'/>",
         "Keine Versionsnummer im Root-Item f\xFCr KR SendMail gefunden"},
        {"<KR_SendMail_Root_Item Version='2'/>", "Version XML-Datei: 2 erwartet: 1"},
        {"<KR_SendMail_Root_Item Version=' 1'/>", "Version XML-Datei:  1 erwartet: 1"},
    };
    for (const Case& c : cases) {
        // A new presenter per case, so each case sees exactly its own single box.
        ScopedPresenter presenter;
        const std::string path = PathInTestRoot("bad.xml");
        WriteFileBytes(path, c.content);
        CSendMailItem request;
        ASSERT_TRUE(request.BaseInitialisierung());
        EXPECT_FALSE(request.LoadFrom(path.c_str())) << c.content;
        const auto boxes = presenter->Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.content;
        // Only the icon bits are compared, so the button flags of the box do not matter here.
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_EQ(boxes[0].text.StdString(), kLoadMessage + c.detail + "\n" + path) << c.content;
    }
}

TEST(CSendMailItemFile, ParseErrorDetailNamesLineAndPosition) {
    ScopedPresenter presenter;
    const std::string path = PathInTestRoot("broken.xml");
    WriteFileBytes(path, "<KR_SendMail_Root_Item Version='1'>\n  <To>\n</KR_SendMail_Root_Item>");
    CSendMailItem request;
    ASSERT_TRUE(request.BaseInitialisierung());
    EXPECT_FALSE(request.LoadFrom(path.c_str()));
    ASSERT_EQ(presenter->Boxes().size(), 1u);
    const std::string text = presenter->Boxes()[0].text.StdString();
    EXPECT_EQ(text.find(std::string(kLoadMessage) + "Fehler beim Laden.\nZeile 3 / Position "), 0u)
        << text;
}

// The folder "nowhere" is never created, so both the load and the save fail, and their boxes
// arrive in call order.
TEST(CSendMailItemFile, MissingFileAndFailedSaveAreShown) {
    ScopedPresenter presenter;
    CSendMailItem request;
    ASSERT_TRUE(request.BaseInitialisierung());
    const std::string missing = PathInTestRoot("nowhere/request.xml");
    EXPECT_FALSE(request.LoadFrom(missing.c_str()));
    EXPECT_FALSE(request.SaveTo(missing.c_str()));
    const auto boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.Find(kLoadMessage), 0);
    EXPECT_EQ(
        boxes[1].text.StdString(),
        "Die Daten zum Versenden der EMail konnten nicht in der XML-Datei gespeichert werden.\n"
        "Fehler beim Speichern\n" +
            missing);
    // Unlike the load check above, the save box's type is compared whole: an OK button and a stop
    // icon.
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONSTOP);
}

// Without BaseInitialisierung both calls must return false and show a box each; only a part of
// each text is searched for.
TEST(CSendMailItemFile, UninitialisedRequestFailsWithAMessageInsteadOfCrashing) {
    ScopedPresenter presenter;
    CSendMailItem request;
    const std::string path = PathInTestRoot("never.xml");
    EXPECT_FALSE(request.SaveTo(path.c_str()));
    EXPECT_FALSE(request.LoadFrom(path.c_str()));
    const auto boxes = presenter->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.Find("Fehler beim Speichern der XML-Daten"), -1);
    EXPECT_NE(boxes[1].text.Find("Fehler beim Laden.\nunbekannter Fehler"), -1);
}
