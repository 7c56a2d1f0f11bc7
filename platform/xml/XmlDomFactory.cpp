// XmlDomFactory.cpp: creating documents through the XML plugin, which is opened on the first
// document; the interfaces' destructors live here so that their type information is the
// library's, shared by the plugin's objects and the programs.
#include <krd/platform/xml/XmlDom.h>

#include <krd/platform/system/detail/Plugins.h>

#include "XmlPlugin.h"

IXMLDOMNode::~IXMLDOMNode() = default;
IXMLDOMNodeList::~IXMLDOMNodeList() = default;
IXMLDOMParseError::~IXMLDOMParseError() = default;

HRESULT CreateXMLDOMDocument(IXMLDOMDocumentPtr* document) {
    if (document == nullptr)
        return E_POINTER;
    *document = nullptr;
    static krd::PluginModule plugin("libkrd-xml.so", krd::xml::kXmlInterface, "XML");
    const auto* xml = plugin.Get<krd::xml::XmlPluginTable>();
    // Without its plugin, the document class is as absent as an unregistered one on Windows.
    if (xml == nullptr)
        return REGDB_E_CLASSNOTREG;
    return xml->createDocument(document);
}
