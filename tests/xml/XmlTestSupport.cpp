// XmlTestSupport.cpp: helpers of the XML tests.
#include "XmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>

namespace krd::test {

std::string XmlTestPath(const std::string& name) {
    return TestRoot() + "/" + name;
}

IXMLDOMDocumentPtr LoadDocument(const std::string& text) {
    // The atomic counter gives each call its own file, doc0.xml, doc1.xml and so on, so earlier
    // documents' files are not overwritten.
    static std::atomic<int> counter{0};
    const std::string path = XmlTestPath("doc" + std::to_string(counter++) + ".xml");
    WriteFileBytes(path, text);
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(CreateXMLDOMDocument(&doc), S_OK);
    // Starts FALSE so that a load which never sets the flag fails the check below.
    BOOL loaded = FALSE;
    doc->load(path.c_str(), &loaded);
    EXPECT_TRUE(loaded) << GetXMLError(doc).GetString();
    return doc;
}

CXMLElemBase RootOf(const IXMLDOMDocumentPtr& doc) {
    IXMLDOMElementPtr root;
    doc->get_documentElement(&root);
    return CXMLElemBase(root);
}

} // namespace krd::test
