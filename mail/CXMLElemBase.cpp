// CXMLElemBase.cpp: the element handle: reading, path lookup, iteration and writing.
#include <krd/mail/CXMLElemBase.h>

#include <krd/platform/base/WinCrt.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

// The handle has two modes. An element handle has index -1. A cursor has an index into a node
// list, and its element is the first element node at or after that index.
IMPLEMENT_DYNAMIC(CXMLElemBase, CObject)

namespace {

// Counts all child nodes, including text and comment nodes. Gives 0 for a null element or a failed
// call.
int ChildNodeCount(const IXMLDOMElementPtr& element) {
    if (!element)
        return 0;
    IXMLDOMNodeListPtr children;
    LONG length = 0;
    if (FAILED(element->get_childNodes(&children)) || !children ||
        FAILED(children->get_length(&length)))
        return 0;
    return static_cast<int>(length);
}

/// The whole text as a number, read by strtol as Windows has it (saturating at 32 bits).
bool ParseWholeLong(const CString& text, LONG& value) {
    char* end = nullptr;
    const LONG number = krd::WinStrtol(text, &end, 10);
    if (*end != '\0')
        return false;
    value = number;
    return true;
}

// strtod uses the current locale's decimal separator, which is why attrDouble tries both '.' and
// ','.
bool ParseWholeDouble(const CString& text, double& value) {
    const char* start = text;
    char* end = nullptr;
    value = std::strtod(start, &end);
    return *end == '\0';
}

} // namespace

CXMLElemBase::CXMLElemBase() : index(-1), count(0) {}

CXMLElemBase::CXMLElemBase(const IXMLDOMElementPtr& elementRef)
    : element(elementRef), index(-1), count(ChildNodeCount(elementRef)) {}

CXMLElemBase::CXMLElemBase(const IXMLDOMNodePtr& node)
    : element(std::dynamic_pointer_cast<IXMLDOMElement>(node)), index(-1),
      count(ChildNodeCount(element)) {}

// Starts a cursor at list index 0; Resolve moves it on to the first element node.
CXMLElemBase::CXMLElemBase(const IXMLDOMNodeListPtr& nodeList)
    : list(nodeList), index(0), count(0) {
    Resolve();
}

// End marker: only count matters, because operator!= compares a cursor's index against this count.
CXMLElemBase::CXMLElemBase(int endCount) : index(-1), count(endCount) {}

CXMLElemBase::CXMLElemBase(const CXMLElemBase& other)
    : CObject(), element(other.element), list(other.list), index(other.index), count(other.count) {
    Resolve();
}

CXMLElemBase& CXMLElemBase::operator=(const CXMLElemBase& other) {
    if (this == &other)
        return *this;
    element = other.element;
    list = other.list;
    index = other.index;
    count = other.count;
    Resolve();
    return *this;
}

CXMLElemBase::~CXMLElemBase() = default;

void CXMLElemBase::Empty() {
    element = nullptr;
    list = nullptr;
    index = -1;
    count = 0;
}

// A cursor skips non-element nodes by raising index, and its element is null once past the list.
// Example: with children [text, A, text, B], index 0 resolves to 1 (A); ++ gives 2, which resolves
// to 3 (B); ++ gives 4, whose element is null. count is always refreshed from the current element.
void CXMLElemBase::Resolve() {
    if (index != -1) {
        element = nullptr;
        for (;;) {
            IXMLDOMNodePtr item;
            if (!list || list->get_item(index, &item) != S_OK || !item)
                break;
            DOMNodeType type = NODE_INVALID;
            if (SUCCEEDED(item->get_nodeType(&type)) && type == NODE_ELEMENT) {
                element = std::dynamic_pointer_cast<IXMLDOMElement>(item);
                break;
            }
            ++index;
        }
    }
    count = ChildNodeCount(element);
}

CString CXMLElemBase::name() const {
    CString tagName;
    if (element)
        element->get_tagName(&tagName);
    return tagName;
}

// Returns 1 only for a string-valued attribute. Otherwise it returns 0 and value stays empty.
int CXMLElemBase::GetAttr(LPCTSTR attrName, CString& value) const {
    value.Empty();
    if (!element)
        return 0;
    COleVariant attribute;
    if (element->getAttribute(attrName, &attribute) != S_OK || attribute.vt != VT_BSTR)
        return 0;
    value = attribute.GetText();
    return 1;
}

CString CXMLElemBase::attr(LPCTSTR attrName) const {
    CString value;
    GetAttr(attrName, value);
    return value;
}

// Only "true" or "false", in any letter case, count; anything else, or a missing attribute, gives
// defaultValue.
bool CXMLElemBase::attrBool(LPCTSTR attrName, bool defaultValue) const {
    const CString value = attr(attrName);
    if (value.CompareNoCase("true") == 0)
        return true;
    if (value.CompareNoCase("false") == 0)
        return false;
    return defaultValue;
}

LONG CXMLElemBase::attrInt(LPCTSTR attrName, LONG defaultValue) const {
    LONG value = 0;
    return ParseWholeLong(attr(attrName), value) ? value : defaultValue;
}

// Tries the text as written, then with '.' replaced by ',', then with ',' replaced by '.', so
// "1.5" and "1,5" both parse whichever separator strtod expects.
double CXMLElemBase::attrDouble(LPCTSTR attrName, double defaultValue) const {
    const CString text = attr(attrName);
    double value = 0.0;
    if (ParseWholeDouble(text, value))
        return value;
    CString withComma = text;
    withComma.Replace('.', ',');
    if (ParseWholeDouble(withComma, value))
        return value;
    CString withPoint = text;
    withPoint.Replace(',', '.');
    if (ParseWholeDouble(withPoint, value))
        return value;
    return defaultValue;
}

// Gives text only for a string-typed value. An element with another data type, such as bin.base64,
// gives an empty string.
CString CXMLElemBase::val() const {
    COleVariant value;
    InitFromVal(value);
    return value.vt == VT_BSTR ? value.GetText() : CString();
}

void CXMLElemBase::InitFromVal(COleVariant& value) const {
    if (element)
        element->get_nodeTypedValue(&value);
}

bool CXMLElemBase::hasChildren() const {
    return begin().element != nullptr;
}

// The path is split at backslashes and names are matched ignoring case. Every match at the last
// level is collected in document order, so "To\Recipient" finds every Recipient under every To. A
// leading backslash makes the whole path a single name.
void CXMLElemBase::subnodes(LPCTSTR path, CXMLElemBaseArray& result) const {
    if (!element)
        return;
    const CString fullPath(path);
    const int separator = fullPath.Find('\\');
    const CString first = separator <= 0 ? fullPath : fullPath.Left(separator);
    const CString rest = separator <= 0 ? CString() : fullPath.Mid(separator + 1);
    // Against the element's present child count: children appended through this handle since
    // it was made are found too (get_or_append_childnode relies on that).
    const CXMLElemBase last(ChildNodeCount(element));
    for (CXMLElemBase child = begin(); child != last; child++) {
        if (child.name().CompareNoCase(first) != 0)
            continue;
        if (rest.IsEmpty())
            result.Add(child);
        else
            child.subnodes(rest, result);
    }
}

// Gives the first match, or an empty handle when nothing matches.
CXMLElemBase CXMLElemBase::subnode(LPCTSTR path) const {
    CXMLElemBaseArray found;
    subnodes(path, found);
    return found.IsEmpty() ? CXMLElemBase() : found[0];
}

CString CXMLElemBase::GetSubnodeAsText(LPCTSTR path) const {
    if (!element)
        return CString();
    CString text = subnode(path).val();
    // Strips CR and LF from both ends only; spaces and tabs stay.
    text.Trim("\r\n");
    return text;
}

// Gives a cursor over the child nodes, already on the first element child. Gives an empty handle
// when the element is missing or the child list cannot be read.
CXMLElemBase CXMLElemBase::begin() const {
    if (!element)
        return CXMLElemBase();
    IXMLDOMNodeListPtr children;
    if (FAILED(element->get_childNodes(&children)) || !children)
        return CXMLElemBase();
    return CXMLElemBase(children);
}

// Uses the count from construction or the last Resolve, so children appended afterwards lie beyond
// this end.
CXMLElemBase CXMLElemBase::end() const {
    return CXMLElemBase(count);
}

// Advances this handle and returns its new position, not the old one.
CXMLElemBase CXMLElemBase::operator++(int) {
    if (index != -1) {
        ++index;
        Resolve();
    }
    return *this;
}

bool CXMLElemBase::operator!=(const CXMLElemBase& other) const {
    // A handle without element has nothing more to visit. Without this check the walk over an
    // empty handle (index -1 against the end count 0) would never end.
    return element != nullptr && index != other.count;
}

CXMLElemBase CXMLElemBase::append_childnode(const IXMLDOMDocumentPtr& doc, LPCTSTR childName) {
    if (!element || !doc)
        return CXMLElemBase();
    IXMLDOMElementPtr child;
    // The element is made by the document and then attached by the overload below; an empty handle
    // reports a failure at either step.
    if (FAILED(doc->createElement(childName, &child)))
        return CXMLElemBase();
    return append_childnode(CXMLElemBase(child));
}

CXMLElemBase CXMLElemBase::append_childnode(const CXMLElemBase& child) {
    if (!element || !child.element)
        return CXMLElemBase();
    if (FAILED(element->appendChild(child.element, nullptr)))
        return CXMLElemBase();
    // The result is a fresh element handle, with its child count read again.
    return CXMLElemBase(child.element);
}

CXMLElemBase CXMLElemBase::insert_childnode(const IXMLDOMDocumentPtr& doc,
                                            const COleVariant& refNode, LPCTSTR childName) {
    if (!element || !doc)
        return CXMLElemBase();
    IXMLDOMElementPtr child;
    if (FAILED(doc->createElement(childName, &child)) ||
        FAILED(element->insertBefore(child, refNode, nullptr)))
        return CXMLElemBase();
    return CXMLElemBase(child);
}

CXMLElemBase CXMLElemBase::get_or_append_childnode(const IXMLDOMDocumentPtr& doc,
                                                   LPCTSTR childName) {
    // The lookup ignores case, and a new child is appended only when none exists, so repeated
    // calls return the same child.
    CXMLElemBase existing = subnode(childName);
    if (existing.element)
        return existing;
    return append_childnode(doc, childName);
}

CXMLElemBase CXMLElemBase::append_element(const IXMLDOMDocumentPtr& doc, LPCTSTR childName,
                                          const char* text) {
    if (!element || !doc)
        return CXMLElemBase();
    // Control characters cannot stand in an XML document; they are left out rather than
    // making the whole file unreadable.
    CString cleaned;
    for (const char* walk = text != nullptr ? text : ""; *walk != '\0'; ++walk) {
        const auto ch = static_cast<unsigned char>(*walk);
        // Keeps tab, LF, CR and every byte from 32 up, including bytes of 128 and above; "a\x01b"
        // is stored as "ab". A null text gives an empty element.
        if (ch >= 32 || ch == '\t' || ch == '\n' || ch == '\r')
            cleaned.AppendChar(*walk);
    }
    IXMLDOMElementPtr child;
    if (FAILED(doc->createElement(childName, &child)) || FAILED(child->put_text(cleaned)) ||
        FAILED(element->appendChild(child, nullptr)))
        return CXMLElemBase();
    return CXMLElemBase(child);
}

int CXMLElemBase::set_attr(LPCTSTR attrName, LPCTSTR text) {
    if (!element)
        return 0;
    // Returns 1 on success and 0 on failure or when there is no element.
    return SUCCEEDED(element->setAttribute(attrName, COleVariant(text))) ? 1 : 0;
}

int CXMLElemBase::set_attr(LPCTSTR attrName, int value) {
    CString text;
    text.Format("%d", value);
    return set_attr(attrName, text);
}

LONG CXMLElemBase::SetDataType(LPCTSTR typeName) {
    if (!element)
        return E_FAIL;
    return element->put_dataType(typeName);
}

// Sets the data type to bin.base64 before storing the bytes, so the DOM encodes them as base64.
// Null data is accepted only with length 0.
LONG CXMLElemBase::SetBinaryData(const void* data, DWORD length) {
    if (!element)
        return E_FAIL;
    if (data == nullptr && length != 0)
        return E_INVALIDARG;
    const HRESULT typed = element->put_dataType("bin.base64");
    if (FAILED(typed))
        return typed;
    return element->put_nodeTypedValue(COleVariant(static_cast<const BYTE*>(data), length));
}
