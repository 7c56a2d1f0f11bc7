// XmlDocument.h: the plugin's documents over libxml2.
#pragma once

#include <krd/platform/xml/XmlDom.h>

namespace krd::xml {

/// A new empty document; sets libxml2 up on the first call.
HRESULT CreateDocument(IXMLDOMDocumentPtr* document);

} // namespace krd::xml
