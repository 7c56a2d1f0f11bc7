// XmlTestSupport.h: small helpers of the XML tests: documents from text, files in the test root.
#pragma once

#include <krd/mail/CXMLElemBase.h>

#include <string>

namespace krd::test {

/// A path below the test's own folder.
std::string XmlTestPath(const std::string& name);

/// A new document loaded from the text (written to a file first); fails the test when the
/// text does not load.
IXMLDOMDocumentPtr LoadDocument(const std::string& text);

/// The document element of a loaded document.
CXMLElemBase RootOf(const IXMLDOMDocumentPtr& doc);

} // namespace krd::test
