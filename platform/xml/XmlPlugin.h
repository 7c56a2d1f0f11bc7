// XmlPlugin.h: the interface of the XML plugin (libkrd-xml.so): it makes the documents, and
// everything else goes through the document object model's own interfaces.
#pragma once

#include <krd/platform/xml/XmlDom.h>

namespace krd::xml {

/// The name under which the library asks the plugin for this interface.
inline constexpr char kXmlInterface[] = "xml";

/// The plugin's table of functions.
struct XmlPluginTable {
    /// A new empty document (as CreateXMLDOMDocument gives it).
    HRESULT (*createDocument)(IXMLDOMDocumentPtr* document);
};

} // namespace krd::xml
