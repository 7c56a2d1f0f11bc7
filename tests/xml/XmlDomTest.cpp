// XmlDomTest.cpp: the document object model itself: lifetimes, structure rules, saving.
#include "XmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using krd::test::LoadDocument;
using krd::test::ReadFileBytes;
using krd::test::RootOf;
using krd::test::XmlTestPath;

namespace {

IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(CreateXMLDOMDocument(&doc), S_OK);
    return doc;
}

} // namespace

TEST(XmlDom, NodesOutliveTheDocumentReferenceAndLaterLoads) {
    CXMLElemBase kept;
    IXMLDOMElementPtr created;
    {
        // kept and created must stay usable after doc leaves the block, and even after load
        // replaces the document's content.
        auto doc = LoadDocument("<r><a n='1'>eins</a></r>");
        kept = RootOf(doc).subnode("a");
        ASSERT_EQ(doc->createElement("loose", &created), S_OK);
        const std::string other = XmlTestPath("other.xml");
        krd::test::WriteFileBytes(other, "<other/>");
        BOOL loaded = FALSE;
        doc->load(other.c_str(), &loaded);
        ASSERT_TRUE(loaded);
        // The reloaded document now has the new root.
        EXPECT_EQ(RootOf(doc).name(), "other");
        // A node of the earlier content cannot go into the new one.
        EXPECT_EQ(RootOf(doc).append_childnode(CXMLElemBase(created)).element, nullptr);
    }
    EXPECT_EQ(kept.attr("n"), "1");
    EXPECT_EQ(kept.val(), "eins");
    CString tag;
    EXPECT_EQ(created->get_tagName(&tag), S_OK);
    EXPECT_EQ(tag, "loose");
}

// A document accepts one element child. A second element, or text at the top level, gives E_FAIL.
TEST(XmlDom, DocumentHoldsOneElementAndNoText) {
    const auto doc = NewDocument();
    IXMLDOMElementPtr first, second;
    doc->createElement("first", &first);
    doc->createElement("second", &second);
    EXPECT_EQ(doc->appendChild(first, nullptr), S_OK);
    EXPECT_EQ(doc->appendChild(second, nullptr), E_FAIL);
    IXMLDOMNodePtr text;
    ASSERT_EQ(doc->createNode(NODE_TEXT, "", "", &text), S_OK);
    EXPECT_EQ(doc->appendChild(text, nullptr), E_FAIL);
    // Replacing the document element keeps the old one usable.
    EXPECT_EQ(doc->putref_documentElement(second), S_OK);
    // putref_documentElement replaces the root even though a second append was refused.
    EXPECT_EQ(RootOf(doc).name(), "second");
    CXMLElemBase old(first);
    // The replaced root is detached but can still take children and be read.
    EXPECT_NE(old.append_element(doc, "still", "usable").element, nullptr);
    EXPECT_EQ(old.GetSubnodeAsText("still"), "usable");
}

TEST(XmlDom, RefusesTextsXmlCannotHold) {
    const auto doc = NewDocument();
    IXMLDOMElementPtr element;
    doc->createElement("e", &element);
    EXPECT_EQ(element->put_text("ok\ttext"), S_OK);
    // A bell character gives E_INVALIDARG, and the earlier text stays in place, as the final check
    // shows.
    EXPECT_EQ(element->put_text("bell\x07"), E_INVALIDARG);
    IXMLDOMNodePtr comment;
    // A comment containing "--" or ending in "-" is refused.
    EXPECT_EQ(doc->createComment("a -- b", &comment), E_INVALIDARG);
    EXPECT_EQ(doc->createComment("ends with -", &comment), E_INVALIDARG);
    IXMLDOMNodePtr instruction;
    // Instruction data containing "?>" or a target containing a colon is refused.
    EXPECT_EQ(doc->createProcessingInstruction("pi", "a ?> b", &instruction), E_INVALIDARG);
    EXPECT_EQ(doc->createProcessingInstruction("p:i", "x", &instruction), E_INVALIDARG);
    CString text;
    element->get_text(&text);
    EXPECT_EQ(text, "ok\ttext");
}

TEST(XmlDom, NodesOfAnotherDocumentAreRefused) {
    const auto one = NewDocument();
    const auto two = NewDocument();
    CXMLElemBase root = CreateRootElemBase(one, "r", "", "");
    CXMLElemBase foreign = CreateXMLElemBaseChildnode(two, "foreign");
    ASSERT_NE(foreign.element, nullptr);
    // An element created by a different document cannot be appended, and the result is an empty
    // handle.
    EXPECT_EQ(root.append_childnode(foreign).element, nullptr);
}

TEST(XmlDom, ChildListFollowsChanges) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    IXMLDOMNodeListPtr children;
    // The child list is live: its length and items follow later changes without being fetched
    // again.
    root.element->get_childNodes(&children);
    LONG length = -1;
    children->get_length(&length);
    EXPECT_EQ(length, 0);
    root.append_childnode(doc, "a");
    IXMLDOMNodePtr item;
    EXPECT_EQ(children->get_item(0, &item), S_OK);
    root.append_childnode(doc, "b");
    children->get_length(&length);
    EXPECT_EQ(length, 2);
    // Position 2 is past the end, so S_FALSE is returned and item is set to null.
    EXPECT_EQ(children->get_item(2, &item), S_FALSE);
    EXPECT_EQ(item, nullptr);
    // Setting the text replaces every child with one text node, so the length becomes 1.
    root.element->put_text("replaced");
    children->get_length(&length);
    EXPECT_EQ(length, 1);
}

TEST(XmlDom, SaveReplacesTheFileOnlyWhenItCan) {
    const auto doc = LoadDocument("<r>neu</r>");
    const std::string path = XmlTestPath("target.xml");
    krd::test::WriteFileBytes(path, "<alt/>");
    // An existing file is overwritten. Saving a loaded document writes the declaration even though
    // the parsed text had none.
    ASSERT_EQ(doc->save(path.c_str()), S_OK);
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>neu</r>\n");

    const std::string folder = krd::test::MakeTempFolder("save");
    // Failures return a negative HRESULT.
    EXPECT_LT(doc->save((folder + "/missing/x.xml").c_str()), 0);
    EXPECT_LT(doc->save(folder.c_str()), 0);        // a folder is no file
    EXPECT_TRUE(std::filesystem::is_empty(folder)); // no half-written file is left behind
}

TEST(XmlDom, DocumentWithoutDeclarationIsSavedWithout) {
    const auto doc = NewDocument();
    IXMLDOMElementPtr root;
    doc->createElement("r", &root);
    doc->putref_documentElement(root);
    const std::string path = XmlTestPath("nodecl.xml");
    ASSERT_EQ(doc->save(path.c_str()), S_OK);
    // A document built without CreateRootElemBase has no declaration node, and its save writes
    // only the root element.
    EXPECT_EQ(ReadFileBytes(path), "<r/>\n");
}
