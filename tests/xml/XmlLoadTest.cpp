// XmlLoadTest.cpp: loading files: parse errors with position and reason, hostile documents.
#include "XmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using krd::test::ReadFileBytes;
using krd::test::RootOf;
using krd::test::WriteFileBytes;
using krd::test::XmlTestPath;

namespace {

// Result of LoadText: whether load reported success, and the document, which is kept even after a
// failure so tests can read its parse error.
struct LoadOutcome {
    // Starts TRUE, so a test that expects FALSE proves that load wrote the flag rather than
    // passing on the default.
    BOOL loaded = TRUE;
    IXMLDOMDocumentPtr doc;
};

// Writes the text to the single fixed file load.xml in the test root and loads it into a new
// document; each call overwrites the previous file. The load result is not asserted here, so
// failure cases can inspect it.
LoadOutcome LoadText(const std::string& text) {
    const std::string path = XmlTestPath("load.xml");
    WriteFileBytes(path, text);
    LoadOutcome outcome;
    CreateXMLDOMDocument(&outcome.doc);
    outcome.doc->load(path.c_str(), &outcome.loaded);
    return outcome;
}

// Builds depth nested empty elements, all opening tags first and the closing tags after; Nested(2)
// gives "<d><d></d></d>".
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    return text;
}

} // namespace

TEST(XmlLoad, ParseErrorGivesLineColumnAndReason) {
    const LoadOutcome outcome = LoadText("<r>\n  <a>\n  </b>\n</r>\n");
    EXPECT_FALSE(outcome.loaded);
    IXMLDOMParseErrorPtr error;
    ASSERT_EQ(outcome.doc->get_parseError(&error), S_OK);
    LONG code = 0, line = 0, column = 0;
    CString reason;
    error->get_errorCode(&code);
    error->get_line(&line);
    error->get_linepos(&column);
    error->get_reason(&reason);
    EXPECT_NE(code, 0);
    EXPECT_EQ(line, 3);
    EXPECT_GT(column, 0);
    EXPECT_NE(reason.Find("mismatch"), -1) << reason.GetString();
    CString expected;
    // GetXMLError is expected to render "Zeile <line> / Position <column>: <reason>" with the
    // parser's own values.
    expected.Format("Zeile 3 / Position %d: %s", static_cast<int>(column), reason.GetString());
    EXPECT_EQ(GetXMLError(outcome.doc), expected);
    // Given a file name, the message puts the name and a fixed sentence in front, separated from
    // the position line by a blank line.
    EXPECT_EQ(GetXMLError(outcome.doc, "C:\\x.xml"),
              "C:\\x.xml\nkann nicht geladen werden.\n\n" + expected);
    // A failed load leaves an empty document.
    IXMLDOMElementPtr root;
    EXPECT_EQ(outcome.doc->get_documentElement(&root), S_FALSE);
    EXPECT_EQ(root, nullptr);
}

TEST(XmlLoad, FailureTable) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text must fail to load and still give a message with a position prefix, whatever stage
    // rejects it. The NUL case passes an explicit length of 10 so the string keeps the zero byte
    // and what follows it; the pointer-only constructor would stop at the zero byte. Nested(300)
    // builds 300 levels. The size case is eleven million bytes of text.
    const Case cases[] = {
        {"empty file", ""},
        {"no root", "<?xml version='1.0'?>"},
        {"two roots", "<a/><b/>"},
        {"unclosed", "<a><b>"},
        {"bad UTF-8", "<a>\xFC</a>"},
        {"undeclared entity", "<a>&nbsp;</a>"},
        {"control character", "<a>&#1;</a>"},
        {"NUL byte", std::string("<a>x\0y</a>", 10)},
        {"nested beyond the parser's depth limit", Nested(300)},
        {"a text beyond the parser's size limit", "<a>" + std::string(11000000, 'x') + "</a>"},
    };
    for (const Case& c : cases) {
        const LoadOutcome outcome = LoadText(c.text);
        EXPECT_FALSE(outcome.loaded) << c.what;
        // Only the "Zeile " prefix is checked, because the reasons differ from case to case.
        EXPECT_NE(GetXMLError(outcome.doc).Find("Zeile "), -1) << c.what;
    }
}

TEST(XmlLoad, DocumentTypeDeclarationsAreRefusedSoNoEntityIsResolved) {
    const std::string secret = XmlTestPath("secret.txt");
    WriteFileBytes(secret, "geheim");
    // Nine entity levels, each multiplying by ten: a is 10 characters, b 100, and i would expand
    // to 10^9 characters if it were resolved.
    const char* lol =
        "<!DOCTYPE r [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
        "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>"
        "<!ENTITY i '&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;'>]><r>&i;</r>";
    // An external entity that points at the secret file; its content must never show up in the
    // error text.
    const std::string external = "<?xml version='1.0'?>\n<!DOCTYPE r [<!ENTITY x SYSTEM 'file://" +
                                 secret + "'>]>\n<r>&x;</r>";
    // A DTD referenced by URL on the loopback address; refusing the declaration means nothing is
    // fetched.
    const std::string remote = "<!DOCTYPE r SYSTEM 'http://127.0.0.1:9/r.dtd'><r/>";
    for (const std::string& text : {std::string(lol), external, remote}) {
        const auto start = std::chrono::steady_clock::now();
        const LoadOutcome outcome = LoadText(text);
        // The two-second bound shows that the parser stops at the declaration instead of expanding
        // entities or waiting on the network.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_FALSE(outcome.loaded) << text;
        const CString error = GetXMLError(outcome.doc);
        // Every one of the three refusals must name the DTD in its message.
        EXPECT_NE(error.Find("DTD"), -1) << error.GetString();
        EXPECT_EQ(error.Find("geheim"), -1);
    }
}

TEST(XmlLoad, EncodingErrorsGoIntoTheParseErrorAndNothingToStderr) {
    // Bytes that are no Shift_JIS characters: the conversion fails outside the parser proper.
    const std::string captured = XmlTestPath("stderr.txt");
    // Flushes pending stderr output before the swap so that it reaches the real stream, not the
    // capture file.
    std::fflush(stderr);
    // Keeps a copy of descriptor 2 so stderr can be restored afterwards.
    const int saved = ::dup(2);
    // The file descriptor is closed right after dup2, because descriptor 2 then refers to the same
    // file.
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    const LoadOutcome outcome =
        LoadText("<?xml version='1.0' encoding='Shift_JIS'?>\n<a>\x82\xFF\x82</a>");
    // Flushes again so anything buffered during the load lands in the capture file before
    // descriptor 2 is restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_FALSE(outcome.loaded);
    // An empty capture file means the conversion error was reported only through the parse error.
    EXPECT_EQ(ReadFileBytes(captured), "");
    const CString error = GetXMLError(outcome.doc);
    EXPECT_NE(error.Find("conversion failed"), -1) << error.GetString();
    EXPECT_EQ(error.Find("Zeile 0"), -1) << error.GetString(); // the parser's position
}

TEST(XmlLoad, MissingFileAndFolderGiveAReason) {
    // A missing file and an existing folder, the test root, must both fail in the same way.
    for (const std::string& path : {XmlTestPath("missing.xml"), krd::test::TestRoot()}) {
        IXMLDOMDocumentPtr doc;
        CreateXMLDOMDocument(&doc);
        BOOL loaded = TRUE;
        EXPECT_EQ(doc->load(path.c_str(), &loaded), S_FALSE);
        EXPECT_FALSE(loaded);
        // Find returning 0 requires the message to start with line and position zero, followed by
        // the reason about the file.
        EXPECT_EQ(GetXMLError(doc).Find("Zeile 0 / Position 0: Die Datei"), 0)
            << GetXMLError(doc).GetString();
    }
}

TEST(XmlLoad, OtherEncodingsAreReadAndSavedAsUtf8) {
    const LoadOutcome outcome =
        LoadText("<?xml version='1.0' encoding='ISO-8859-1'?>\n<r a='\xE4'>Gr\xFC\xDF"
                 "e</r>");
    ASSERT_TRUE(outcome.loaded);
    // The values read back are the file's single bytes, not UTF-8 sequences.
    EXPECT_EQ(RootOf(outcome.doc).attr("a"), "\xE4");
    EXPECT_EQ(RootOf(outcome.doc).val(), "Gr\xFC\xDF"
                                         "e");
    const std::string path = XmlTestPath("resaved.xml");
    ASSERT_EQ(outcome.doc->save(path.c_str()), S_OK);
    // The saved file declares UTF-8, and each of those single bytes becomes a two-byte sequence;
    // save also ends the file with a newline.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"\xC3\xA4\">Gr\xC3\xBC\xC3\x9F"
              "e</r>\n");
}

TEST(XmlLoad, SuccessfulLoadClearsTheError) {
    // Leaves a recorded parse error on the document before the second load on the same object.
    LoadOutcome outcome = LoadText("<broken");
    ASSERT_FALSE(outcome.loaded);
    const std::string path = XmlTestPath("good.xml");
    WriteFileBytes(path, "<good/>");
    outcome.doc->load(path.c_str(), &outcome.loaded);
    EXPECT_TRUE(outcome.loaded);
    IXMLDOMParseErrorPtr error;
    outcome.doc->get_parseError(&error);
    // Starts at -1 so the check fails if get_errorCode does not write the value.
    LONG code = -1;
    error->get_errorCode(&code);
    EXPECT_EQ(code, 0);
}

TEST(XmlLoad, WindowsPathsGoThroughTheDriveMapWithoutRegardToCase) {
    // Creates the folder that drive C: maps to below the test root, so the save has a folder to
    // write into.
    std::filesystem::create_directories(krd::test::TestRoot() + "/prefix/drive_c/Daten");
    IXMLDOMDocumentPtr doc;
    CreateXMLDOMDocument(&doc);
    CreateRootElemBase(doc, "Projekt", "", "").set_attr("Nr", 7);
    // The Windows path is translated to the drive_c folder under the prefix.
    ASSERT_EQ(doc->save("C:\\Daten\\Projekt.xml"), S_OK);
    EXPECT_NE(ReadFileBytes(krd::test::TestRoot() + "/prefix/drive_c/Daten/Projekt.xml")
                  .find("<Projekt Nr=\"7\"/>"),
              std::string::npos);
    IXMLDOMDocumentPtr again;
    CreateXMLDOMDocument(&again);
    BOOL loaded = FALSE;
    // The drive letter, folder and file name differ in case from the saved file and must still
    // resolve to it.
    again->load("c:\\DATEN\\projekt.XML", &loaded);
    ASSERT_TRUE(loaded) << GetXMLError(again).GetString();
    EXPECT_EQ(RootOf(again).attrInt("Nr", 0), 7);
}
