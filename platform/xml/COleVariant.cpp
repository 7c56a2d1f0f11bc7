// COleVariant.cpp: construction of the variant values.
#include <krd/platform/xml/COleVariant.h>

COleVariant::COleVariant(LPCSTR text) : vt(VT_BSTR), m_text(text) {}

COleVariant::COleVariant(const CString& text) : vt(VT_BSTR), m_text(text) {}

COleVariant::COleVariant(LONG value) : vt(VT_I4), m_number(value) {}

COleVariant::COleVariant(const BYTE* data, size_t length)
    : vt(VT_ARRAY | VT_UI1), m_bytes(data, data + length) {}

COleVariant::COleVariant(std::shared_ptr<IXMLDOMNode> node)
    : vt(VT_UNKNOWN), m_node(std::move(node)) {}

COleVariant COleVariant::Null() {
    COleVariant value;
    value.vt = VT_NULL;
    return value;
}

void COleVariant::Clear() {
    *this = COleVariant();
}
