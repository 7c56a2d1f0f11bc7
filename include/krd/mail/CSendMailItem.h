// CSendMailItem.h: a mail request that the library writes as an XML file for the external
// mail program, and reads back from one.
#pragma once

#include <krd/mail/CSendMailItem_MultiItem.h>

/// The request: its XML document and the tree of items (m_Main). Call BaseInitialisierung
/// once, then fill the items and SaveTo, or LoadFrom and read them.
class KRD_API CSendMailItem {
public:
    CSendMailItem();
    CSendMailItem(const CSendMailItem&) = delete;
    CSendMailItem& operator=(const CSendMailItem&) = delete;

    /// Creates the XML document; on failure shows a message box and returns false.
    bool BaseInitialisierung();
    IXMLDOMDocumentPtr& GetXMLDoc() { return m_pXMLDoc; }

    /// Writes the request as a UTF-8 file. Failures are shown in a message box; false then.
    bool SaveTo(const CString& fileName);
    /// Reads a request file into the items. Failures are shown in a message box; false then.
    bool LoadFrom(const CString& fileName);

    IXMLDOMDocumentPtr m_pXMLDoc;
    CSendMailItem_Main m_Main;
};
