// XMLElemFunctions.cpp: starting a document, detached elements and the parse-error texts.
#include <krd/core/CGlobaleBezeichner.h>
#include <krd/mail/CXMLElemBase.h>

// Any failing step returns an empty CXMLElemBase. The fourth argument is ignored.
CXMLElemBase CreateRootElemBase(const IXMLDOMDocumentPtr& doc, LPCTSTR rootName, LPCTSTR creator,
                                LPCTSTR /*unused*/) {
    if (!doc)
        return CXMLElemBase();
    // The comment node is created before anything is appended, so if that fails the document is
    // left untouched.
    IXMLDOMNodePtr comment;
    const CString creatorText(creator);
    if (!creatorText.IsEmpty()) {
        // For creator "Editor" the text is "  created by Editor; " followed by the URL and one
        // blank.
        const CString text =
            "  created by " + creatorText + "; " + CGlobaleBezeichner::m_strUrlKorvalis + " ";
        if (FAILED(doc->createComment(text, &comment)))
            return CXMLElemBase();
    }
    // The declaration is appended first, then the comment, then the root element, so the XML
    // declaration stays at the very start of the document.
    IXMLDOMNodePtr declaration;
    if (FAILED(doc->createProcessingInstruction("xml", " version=\"1.0\" encoding=\"UTF-8\"",
                                                &declaration)) ||
        FAILED(doc->appendChild(declaration, nullptr)))
        return CXMLElemBase();
    if (comment && FAILED(doc->appendChild(comment, nullptr)))
        return CXMLElemBase();
    IXMLDOMElementPtr root;
    if (FAILED(doc->createElement(rootName, &root)) || FAILED(doc->putref_documentElement(root)))
        return CXMLElemBase();
    return CXMLElemBase(root);
}

// The element is only created, not inserted, so the caller must append it where it belongs. Its
// namespace URI is empty.
CXMLElemBase CreateXMLElemBaseChildnode(const IXMLDOMDocumentPtr& doc, LPCTSTR nodeName) {
    if (!doc)
        return CXMLElemBase();
    IXMLDOMNodePtr node;
    if (FAILED(doc->createNode(NODE_ELEMENT, nodeName, CString(), &node)))
        return CXMLElemBase();
    return CXMLElemBase(node);
}

CString GetXMLError(const IXMLDOMDocumentPtr& doc) {
    const CString unknown = "unbekannter Fehler";
    IXMLDOMParseErrorPtr error;
    // The fixed text is returned when there is no document or no parse-error object, or when line,
    // position or reason cannot be read.
    if (!doc || FAILED(doc->get_parseError(&error)) || !error)
        return unknown;
    LONG line = 0;
    LONG column = 0;
    CString reason;
    if (FAILED(error->get_line(&line)) || FAILED(error->get_linepos(&column)) ||
        FAILED(error->get_reason(&reason)))
        return unknown;
    CString text;
    text.Format("Zeile %d / Position %d: %s", static_cast<int>(line), static_cast<int>(column),
                reason.GetString());
    return text;
}

// A null file name leaves the first line empty. A blank line separates it from the detail.
CString GetXMLError(const IXMLDOMDocumentPtr& doc, LPCTSTR fileName) {
    CString text;
    text.Format("%s\nkann nicht geladen werden.\n\n%s", fileName != nullptr ? fileName : "",
                GetXMLError(doc).GetString());
    return text;
}
