// CXMLElemBaseWriteTest.cpp: building documents with the element handle and saving them.
#include "XmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <krd/core/CGlobaleBezeichner.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using krd::test::LoadDocument;
using krd::test::ReadFileBytes;
using krd::test::RootOf;
using krd::test::XmlTestPath;

namespace {

// Uses EXPECT instead of ASSERT because gtest's ASSERT macros can only be used in functions
// returning void.
IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(CreateXMLDOMDocument(&doc), S_OK);
    return doc;
}

// Returns the raw bytes of the saved file, so tests can compare the exact declaration, line breaks
// and indentation.
std::string SaveAndRead(const IXMLDOMDocumentPtr& doc, const std::string& name) {
    const std::string path = XmlTestPath(name);
    EXPECT_EQ(doc->save(path.c_str()), S_OK);
    return ReadFileBytes(path);
}

// Round-trips through a file into a fresh document. If loading fails, the parser's error text is
// printed with the failure.
IXMLDOMDocumentPtr Reload(const IXMLDOMDocumentPtr& doc, const std::string& name) {
    SaveAndRead(doc, name);
    IXMLDOMDocumentPtr again = NewDocument();
    BOOL loaded = FALSE;
    again->load(XmlTestPath(name).c_str(), &loaded);
    EXPECT_TRUE(loaded) << GetXMLError(again).GetString();
    return again;
}

} // namespace

TEST(CreateRootElemBase, WritesDeclarationCommentAndRootInUtf8) {
    const auto doc = NewDocument();
    // The fourth argument does not appear in the expected head. The single-byte text given to
    // append_element must come out in the file as UTF-8 multi-byte sequences.
    CXMLElemBase root = CreateRootElemBase(doc, "Wurzel", "Velmar", "ignored");
    ASSERT_NE(root.element, nullptr);
    root.append_element(doc, "Ort", "M\xFCnchen \x80");
    const std::string file = SaveAndRead(doc, "root.xml");
    const std::string expectedHead =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--  created by Velmar; " +
        CGlobaleBezeichner::m_strUrlKorvalis.StdString() + " -->\n<Wurzel>";
    EXPECT_EQ(file.substr(0, expectedHead.size()), expectedHead);
    EXPECT_NE(file.find("<Ort>M\xC3\xBCnchen \xE2\x82\xAC</Ort>"), std::string::npos) << file;
}

TEST(CreateRootElemBase, EmptyCreatorWritesNoComment) {
    const auto doc = NewDocument();
    ASSERT_NE(CreateRootElemBase(doc, "r", "", "").element, nullptr);
    // With an empty creator, no comment node is written. The childless root is saved in
    // self-closing form followed by a line break.
    EXPECT_EQ(SaveAndRead(doc, "plain.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n");
}

TEST(CreateRootElemBase, RefusesWhatIsNoName) {
    // A name containing a space and a null document both give an empty handle.
    EXPECT_EQ(CreateRootElemBase(NewDocument(), "two words", "x", "").element, nullptr);
    EXPECT_EQ(CreateRootElemBase(nullptr, "r", "x", "").element, nullptr);
}

TEST(CXMLElemBaseWrite, AppendElementLeavesOutControlCharacters) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    // The literal is split after \x01 because a C++ hex escape takes every following hex digit,
    // and "\x01b" would be read as one character. \x01 and \x1F are dropped, while tab, CR and LF
    // are kept.
    root.append_element(doc, "t",
                        "a\x01"
                        "b\tc\x1F\r\nd");
    const auto again = Reload(doc, "control.xml");
    // CR is saved as a character reference, so it survives the parser's line-end handling.
    EXPECT_EQ(RootOf(again).subnode("t").val(), "ab\tc\r\nd");
}

TEST(CXMLElemBaseWrite, ChildrenAttributesAndInsertionRoundTrip) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    // An existing child is created first so that a later insert can be placed before it.
    CXMLElemBase last = root.append_childnode(doc, "last");
    // A variant holding an existing child inserts the new element before that child. An empty
    // variant, as in the next call, appends at the end.
    root.insert_childnode(doc, COleVariant(std::static_pointer_cast<IXMLDOMNode>(last.element)),
                          "first");
    root.insert_childnode(doc, COleVariant(), "appended");
    // The lookup ignores case, so it returns the existing "first" and adds nothing. "new" is
    // missing and gets appended.
    EXPECT_EQ(root.get_or_append_childnode(doc, "FIRST").name(), "first"); // found, not added
    root.get_or_append_childnode(doc, "new");
    // The element is created without a parent and only joins the tree when it is appended further
    // down.
    CXMLElemBase detached = CreateXMLElemBaseChildnode(doc, "moved");
    EXPECT_EQ(detached.set_attr("n", 42), 1);
    // The quote, ampersand and angle characters must be escaped on save and read back unchanged.
    // set_attr returns 1 on success.
    EXPECT_EQ(detached.set_attr("t", "<\"&'> \xE4"), 1);
    root.append_childnode(detached);

    const CXMLElemBase reread = RootOf(Reload(doc, "children.xml"));
    std::vector<std::string> names;
    for (CXMLElemBase child = reread.begin(); child != reread.end(); child++)
        names.push_back(child.name().GetString());
    // "first" was inserted before "last". "appended" went to the end, then "new" and "moved"
    // followed in call order.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "last", "appended", "new", "moved"}));
    EXPECT_EQ(reread.subnode("moved").attrInt("n", 0), 42);
    EXPECT_EQ(reread.subnode("moved").attr("t"), "<\"&'> \xE4");
}

TEST(CXMLElemBaseWrite, RefusalsGiveEmptyHandlesAndZero) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    CXMLElemBase empty;
    EXPECT_EQ(empty.append_childnode(doc, "a").element, nullptr);
    EXPECT_EQ(empty.append_element(doc, "a", "x").element, nullptr);
    EXPECT_EQ(empty.set_attr("a", "x"), 0);
    EXPECT_LT(empty.SetDataType("bin.base64"), 0);
    // A name may not start with a digit, so "1abc" is refused.
    EXPECT_EQ(root.append_childnode(doc, "1abc").element, nullptr);
    EXPECT_EQ(root.append_childnode(nullptr, "a").element, nullptr);
    EXPECT_EQ(root.set_attr("bad name", "x"), 0);
    EXPECT_EQ(root.set_attr("a", "bell\x07"), 0); // XML cannot hold it, not even escaped
    // The attribute name xmlns is refused.
    EXPECT_EQ(root.set_attr("xmlns", "urn:x"), 0);
    // An element cannot become its own descendant.
    CXMLElemBase child = root.append_childnode(doc, "child");
    EXPECT_EQ(child.append_childnode(root).element, nullptr);
    EXPECT_EQ(child.append_childnode(child).element, nullptr);
    // The saved file holds only the child element, so none of the refused calls left a partial
    // node or attribute behind.
    EXPECT_EQ(SaveAndRead(doc, "refusals.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <child/>\n</r>\n");
}

TEST(CXMLElemBaseWrite, BinaryDataRoundTripsAsBase64) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    std::vector<BYTE> bytes(300);
    // The bytes are i*7 taken modulo 256, so 300 bytes wrap around. For example, i = 37 gives 259,
    // stored as 3.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    EXPECT_EQ(root.append_childnode(doc, "bin")
                  .SetBinaryData(bytes.data(), static_cast<DWORD>(bytes.size())),
              S_OK);
    // A null pointer with length 0 is accepted and stores an empty byte block.
    EXPECT_EQ(root.append_childnode(doc, "none").SetBinaryData(nullptr, 0), S_OK);
    CXMLElemBase text = root.append_element(doc, "text", "not base64!");
    // Text that is not valid base64 cannot take that type. Text that is not a date cannot take
    // dateTime; both return a failing HRESULT.
    EXPECT_LT(text.SetDataType("bin.base64"), 0);
    EXPECT_LT(text.SetDataType("dateTime"), 0);

    const CXMLElemBase reread = RootOf(Reload(doc, "binary.xml"));
    COleVariant value;
    // InitFromVal on the reloaded element gives the typed value, a byte array, not the base64
    // text.
    reread.subnode("bin").InitFromVal(value);
    ASSERT_EQ(value.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(value.GetBytes(), bytes);
    EXPECT_EQ(reread.subnode("bin").val(), ""); // binary data is no text
    // The empty block still reloads as a byte array rather than as empty text.
    reread.subnode("none").InitFromVal(value);
    EXPECT_EQ(value.vt, VT_ARRAY | VT_UI1);
    EXPECT_TRUE(value.GetBytes().empty());
    EXPECT_EQ(reread.subnode("text").val(), "not base64!");
}

TEST(CXMLElemBaseWrite, TypedValueOfForeignDataTypePrefixReadsAsBytes) {
    // A file typed by another writer: the prefix dt bound to some other namespace.
    const auto doc = LoadDocument("<r xmlns:dt='urn:example:types'><b dt:dt='bin.base64'>YWJj</b>"
                                  "<bad dt:dt='bin.base64'>***</bad></r>");
    COleVariant value;
    RootOf(doc).subnode("b").InitFromVal(value);
    ASSERT_EQ(value.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(std::string(value.GetBytes().begin(), value.GetBytes().end()), "abc");
    COleVariant broken;
    RootOf(doc).subnode("bad").InitFromVal(broken);
    // Invalid base64 under that type gives an empty variant, and val() is empty as well.
    EXPECT_EQ(broken.vt, VT_EMPTY);
    EXPECT_EQ(RootOf(doc).subnode("bad").val(), "");
}
