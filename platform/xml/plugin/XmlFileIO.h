// XmlFileIO.h: reading and writing the files of documents: safe parsing with the first error,
// and saving that replaces the file only when all is written.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/WinTypes.h>

#include <libxml/tree.h>

namespace krd::xml {

/// Where and why a load failed.
struct ParseFailure {
    LONG code = 0;
    LONG line = 0;
    LONG column = 0;
    CString reason;
};

/// Parses the file (a path of the library's form). Nothing is fetched from the network or
/// from other files, a document type declaration is refused (so no entity is ever declared,
/// let alone expanded), and the parser keeps its limits for huge texts and deep nesting.
/// Returns the document, or null with the first error in failure.
xmlDocPtr ParseXmlFile(const CString& path, ParseFailure& failure);

/// Writes the document as UTF-8 (indented where that adds no text to an element), with or
/// without the declaration, into a new file beside the target that then replaces it.
HRESULT SaveXmlFile(xmlDocPtr doc, bool withDeclaration, const CString& path);

} // namespace krd::xml
