// XmlDom.h: the document object model behind the library's XML element handle: documents,
// nodes, node lists and parse errors, with the operations and names the programs call.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>
#include <krd/platform/xml/COleVariant.h>

#include <memory>

#ifndef E_NOTIMPL
#define E_NOTIMPL ((HRESULT)0x80004001L)
#endif
#ifndef E_POINTER
#define E_POINTER ((HRESULT)0x80004003L)
#endif
#ifndef REGDB_E_CLASSNOTREG
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#endif

/// The kinds of node of a document (the numbers of the W3C document object model).
enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

class IXMLDOMNode;
class IXMLDOMElement;
class IXMLDOMDocument;
class IXMLDOMNodeList;
class IXMLDOMParseError;

/// Counted references: a node keeps its document alive, and copying a reference adds one.
typedef std::shared_ptr<IXMLDOMNode> IXMLDOMNodePtr;
typedef std::shared_ptr<IXMLDOMElement> IXMLDOMElementPtr;
typedef std::shared_ptr<IXMLDOMDocument> IXMLDOMDocumentPtr;
typedef std::shared_ptr<IXMLDOMNodeList> IXMLDOMNodeListPtr;
typedef std::shared_ptr<IXMLDOMParseError> IXMLDOMParseErrorPtr;

// Texts and names cross between the documents (Unicode, stored as UTF-8) and the 8-bit
// Windows-1252 CString of the library. Every 8-bit text can be stored. A character of a
// document that Windows-1252 does not have reads as "?", the way the system's ANSI
// conversion shows it. A text that XML cannot hold (control characters other than TAB, LF
// and CR, a NUL) or a name that is no XML name is refused with E_INVALIDARG, so that every
// saved document can be read again.
//
// All operations return S_OK on success, S_FALSE where the result is empty (an absent
// attribute, no document element, an index past the end), and a negative status on failure.
// The objects of one document are used from one thread at a time.

/// One node of a document: element, text, comment, processing instruction or the document.
class KRD_API IXMLDOMNode {
public:
    virtual ~IXMLDOMNode();

    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    /// The text of the node and all its descendants, in document order.
    virtual HRESULT get_text(CString* text) = 0;
    /// Replaces the content: an element then holds just this text (no child for "").
    virtual HRESULT put_text(const CString& text) = 0;
    /// All child nodes, of every type, in document order.
    virtual HRESULT get_childNodes(IXMLDOMNodeListPtr* list) = 0;
    /// Appends newChild as last child (moving it when it is already in the tree).
    virtual HRESULT appendChild(const IXMLDOMNodePtr& newChild, IXMLDOMNodePtr* result) = 0;
    /// Inserts newChild before the child that refChild holds; a refChild that holds no node
    /// appends.
    virtual HRESULT insertBefore(const IXMLDOMNodePtr& newChild, const COleVariant& refChild,
                                 IXMLDOMNodePtr* result) = 0;
    /// Sets the data type of an element (the name without regard to case); the element's
    /// text is then the text form of a value of that type:
    ///   i1 i2 i4 i8 ui1 ui2 ui4 ui8 int  a decimal integer in the type's range (VT_I1 ...
    ///                                    VT_UI8, int is VT_I4); sign and blanks around allowed
    ///   r4 r8 float                      a decimal number with optional fraction and exponent
    ///                                    (VT_R4, VT_R8, VT_R8)
    ///   number                           the same without limit of digits, kept as text
    ///   fixed.14.4                       up to 14 digits before the point and 4 after (VT_CY)
    ///   boolean                          0 or 1 (VT_BOOL)
    ///   date dateTime time               1999-12-31, 1999-12-31T23:59:59.5 (time optional),
    ///                                    23:59:59 (VT_DATE)
    ///   dateTime.tz time.tz              the same with an optional zone ("Z", "+01:00"); a
    ///                                    value with a zone reads in local time
    ///   char                             one character (VT_UI2, its UTF-16 unit)
    ///   bin.base64 bin.hex               bytes as base64 or hexadecimal digits (VT_ARRAY |
    ///                                    VT_UI1)
    ///   uuid                             32 hexadecimal digits, hyphens anywhere (VT_BSTR)
    ///   id idref entity notation         an XML name; idrefs, entities: names separated by
    ///                                    blanks; nmtoken(s): name token(s) (VT_BSTR)
    ///   string uri enumeration           any text (VT_BSTR); "string" makes the element untyped
    /// E_INVALIDARG for a name no type has, E_FAIL when the element's text is not of the type
    /// (an empty text is of every type); the type is unchanged then. E_FAIL on other nodes.
    virtual HRESULT put_dataType(const CString& typeName) = 0;
    /// The typed value: the value of the element's text as its type (see put_dataType), the
    /// text (VT_BSTR) of an untyped element. An empty text of a type that is no text and no
    /// bytes has no value: VT_NULL and S_FALSE. A text that is not of the type (changed
    /// through put_text, or so in a loaded file) gives E_FAIL and VT_EMPTY.
    virtual HRESULT get_nodeTypedValue(COleVariant* value) = 0;
    /// Stores a typed value as the element's text: for a typed element, numbers are converted
    /// to the type's kind (as COleVariant::ChangeType does) and written in the type's form, a
    /// text must be of the type (numbers and dates are written in their canonical form),
    /// bytes only go into bin.base64 and bin.hex; VT_EMPTY and VT_NULL empty the element. An
    /// untyped element takes a text as it is and a number in its own kind's form. E_INVALIDARG
    /// for a value that has no form in the type (out of range, another kind); nothing changes.
    virtual HRESULT put_nodeTypedValue(const COleVariant& value) = 0;
};

/// An element node: a tag name and string attributes.
class KRD_API IXMLDOMElement : public IXMLDOMNode {
public:
    virtual HRESULT get_tagName(CString* name) = 0;
    /// The attribute's text (VT_BSTR), or VT_NULL and S_FALSE when it is absent.
    virtual HRESULT getAttribute(const CString& name, COleVariant* value) = 0;
    /// Sets the attribute to the text (or decimal number) of the value.
    virtual HRESULT setAttribute(const CString& name, const COleVariant& value) = 0;
};

/// A document: creates its nodes, loads and saves files.
class KRD_API IXMLDOMDocument : public IXMLDOMNode {
public:
    virtual HRESULT createElement(const CString& tagName, IXMLDOMElementPtr* element) = 0;
    virtual HRESULT createComment(const CString& data, IXMLDOMNodePtr* comment) = 0;
    /// The target "xml" makes the declaration of the document: once it is added to the
    /// document, a save writes the declaration (always version 1.0 and encoding UTF-8).
    virtual HRESULT createProcessingInstruction(const CString& target, const CString& data,
                                                IXMLDOMNodePtr* instruction) = 0;
    /// A new node of the type (element, text, comment or processing instruction); an element
    /// gets the namespace when one is given.
    virtual HRESULT createNode(DOMNodeType type, const CString& name, const CString& namespaceURI,
                               IXMLDOMNodePtr* node) = 0;
    virtual HRESULT get_documentElement(IXMLDOMElementPtr* element) = 0;
    /// Makes the element the document element, replacing the one there was.
    virtual HRESULT putref_documentElement(const IXMLDOMElementPtr& element) = 0;
    /// Replaces the content by the file's. Nothing is fetched from elsewhere: a document type
    /// declaration is refused, and so are documents beyond the parser's size limits. On
    /// failure *successful is FALSE, the document is empty and get_parseError tells why.
    virtual HRESULT load(const CString& path, BOOL* successful) = 0;
    /// Writes the document as UTF-8 to the file, replacing it only once all is written.
    virtual HRESULT save(const CString& path) = 0;
    /// The error of the last load (error code 0 when it succeeded).
    virtual HRESULT get_parseError(IXMLDOMParseErrorPtr* error) = 0;
};

/// The child nodes of a node; follows later changes of the children.
class KRD_API IXMLDOMNodeList {
public:
    virtual ~IXMLDOMNodeList();
    /// The node at the index, or null and S_FALSE past the end.
    virtual HRESULT get_item(LONG index, IXMLDOMNodePtr* item) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
};

/// Why a load failed: the position (line and column, counted from 1) and the reason.
class KRD_API IXMLDOMParseError {
public:
    virtual ~IXMLDOMParseError();
    virtual HRESULT get_errorCode(LONG* code) = 0;
    virtual HRESULT get_line(LONG* line) = 0;
    virtual HRESULT get_linepos(LONG* column) = 0;
    virtual HRESULT get_reason(CString* reason) = 0;
};

/// Creates an empty document. The documents are made by the library's XML plugin
/// (krd-plugins/libkrd-xml.so beside the library), opened with the first document; when it is
/// missing or cannot be loaded, REGDB_E_CLASSNOTREG, as for a document class that is not
/// registered, and the program goes on without XML.
KRD_API HRESULT CreateXMLDOMDocument(IXMLDOMDocumentPtr* document);
