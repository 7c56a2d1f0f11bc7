// CXMLElemBase.h: the handle on one XML element that also walks the element children of an
// element, and the free functions that make documents and report their parse errors.
#pragma once

#include <krd/platform/base.h>
#include <krd/platform/xml.h>

class CXMLElemBase;
typedef CArray<CXMLElemBase, const CXMLElemBase&> CXMLElemBaseArray;

/// A handle on one element of a document, or an empty handle (element null) as the result of
/// every failed operation; there is no error code. Used as an iterator, it stands on one
/// element child of a parent and moves on to the next with operator++:
///
///     for (CXMLElemBase child = parent.begin(); child != parent.end(); child++)
///         ... child.name() ...
///
/// Texts cross to and from the document as Windows-1252; characters of a document that the
/// code page lacks read as "?".
class KRD_API CXMLElemBase : public CObject {
    DECLARE_DYNAMIC(CXMLElemBase)
public:
    /// An empty handle.
    CXMLElemBase();
    CXMLElemBase(const IXMLDOMElementPtr& elementRef);
    /// The node's element; a node that is no element gives an empty handle.
    CXMLElemBase(const IXMLDOMNodePtr& node);
    /// Stands on the first element of the list (index at its position).
    CXMLElemBase(const IXMLDOMNodeListPtr& nodeList);
    /// An end marker: compares unequal to handles whose index differs from endCount.
    explicit CXMLElemBase(int endCount);
    CXMLElemBase(const CXMLElemBase& other);
    CXMLElemBase& operator=(const CXMLElemBase& other);
    ~CXMLElemBase() override;

    /// Back to the empty handle.
    void Empty();

    // Reading.
    CString name() const;
    /// 1 and the text when the attribute is there, else 0 and an empty text.
    int GetAttr(LPCTSTR attrName, CString& value) const;
    CString attr(LPCTSTR attrName) const;
    /// "true" / "false" in any case; any other text, or none, gives defaultValue.
    bool attrBool(LPCTSTR attrName, bool defaultValue) const;
    /// A decimal number with nothing after it (absent or empty reads as 0), else defaultValue.
    LONG attrInt(LPCTSTR attrName, LONG defaultValue) const;
    /// A decimal number in the numeric locale's form, or with "," or "." as the separator
    /// (absent or empty reads as 0.0), else defaultValue.
    double attrDouble(LPCTSTR attrName, double defaultValue) const;
    /// The typed value as text; "" when it is no text (binary data).
    CString val() const;
    void InitFromVal(COleVariant& value) const;
    bool hasChildren() const;

    /// Appends every element on the path (names separated by "\", compared without regard
    /// to case) below this one, in document order, depth first.
    void subnodes(LPCTSTR path, CXMLElemBaseArray& result) const;
    CXMLElemBase subnode(LPCTSTR path) const;
    /// val of the subnode with line breaks taken from both ends.
    CString GetSubnodeAsText(LPCTSTR path) const;

    // Iteration over the element children.
    CXMLElemBase begin() const;
    CXMLElemBase end() const;
    CXMLElemBase operator++(int);
    /// True while this handle stands on an element whose index differs from the end count.
    bool operator!=(const CXMLElemBase& other) const;

    // Writing; each returns the new child, or an empty handle when this one is empty or the
    // document refuses.
    CXMLElemBase append_childnode(const IXMLDOMDocumentPtr& doc, LPCTSTR childName);
    CXMLElemBase append_childnode(const CXMLElemBase& child);
    /// Inserts before the node that refNode holds; a refNode without node appends.
    CXMLElemBase insert_childnode(const IXMLDOMDocumentPtr& doc, const COleVariant& refNode,
                                  LPCTSTR childName);
    CXMLElemBase get_or_append_childnode(const IXMLDOMDocumentPtr& doc, LPCTSTR childName);
    /// A child element holding the text; control characters other than TAB, LF and CR are
    /// left out of it.
    CXMLElemBase append_element(const IXMLDOMDocumentPtr& doc, LPCTSTR childName, const char* text);
    /// 1 on success, 0 when the handle is empty or the document refuses.
    int set_attr(LPCTSTR attrName, LPCTSTR text);
    int set_attr(LPCTSTR attrName, int value);
    /// The document's status (negative on failure).
    LONG SetDataType(LPCTSTR typeName);
    /// Stores the bytes as the element's "bin.base64" value; the document's status.
    LONG SetBinaryData(const void* data, DWORD length);

    IXMLDOMElementPtr element;
    IXMLDOMNodeListPtr list;
    int index;
    int count;

private:
    void Resolve();
};

/// Starts a new document: the declaration (version 1.0, UTF-8), a comment naming the creator
/// when one is given, and the root element, whose handle is returned. The third text is not
/// used.
KRD_API CXMLElemBase CreateRootElemBase(const IXMLDOMDocumentPtr& doc, LPCTSTR rootName,
                                        LPCTSTR creator, LPCTSTR unused);

/// A new element of the document that is not attached anywhere yet.
KRD_API CXMLElemBase CreateXMLElemBaseChildnode(const IXMLDOMDocumentPtr& doc, LPCTSTR nodeName);

/// "Zeile <line> / Position <column>: <reason>" of the document's last load, or
/// "unbekannter Fehler".
KRD_API CString GetXMLError(const IXMLDOMDocumentPtr& doc);
/// The file name, "kann nicht geladen werden." and the error of the one-argument form.
KRD_API CString GetXMLError(const IXMLDOMDocumentPtr& doc, LPCTSTR fileName);
