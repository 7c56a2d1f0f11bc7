// COleVariant.h: the variant value that the document object model hands typed values in.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <memory>
#include <vector>

class IXMLDOMNode;

typedef unsigned short VARTYPE;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
};

/// A value of one of a few kinds, told apart by vt: nothing (VT_EMPTY), a database-style
/// null (VT_NULL, e.g. an absent attribute), a 32-bit number (VT_I4), a text (VT_BSTR), a
/// byte block (VT_ARRAY | VT_UI1) or a node of a document (VT_UNKNOWN).
class KRD_API COleVariant {
public:
    COleVariant() = default;
    COleVariant(LPCSTR text);         // NOLINT: implicit as the framework's variant
    COleVariant(const CString& text); // NOLINT
    COleVariant(LONG value);          // NOLINT
    COleVariant(const BYTE* data, size_t length);
    COleVariant(std::shared_ptr<IXMLDOMNode> node); // NOLINT

    /// A VT_NULL value.
    static COleVariant Null();

    void Clear();

    /// The text of a VT_BSTR value, else the empty text.
    const CString& GetText() const { return m_text; }
    /// The number of a VT_I4 value, else 0.
    LONG GetLong() const { return m_number; }
    /// The bytes of a VT_ARRAY | VT_UI1 value, else none.
    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    /// The node of a VT_UNKNOWN value, else null.
    const std::shared_ptr<IXMLDOMNode>& GetNode() const { return m_node; }

    VARTYPE vt = VT_EMPTY;

private:
    CString m_text;
    LONG m_number = 0;
    std::vector<BYTE> m_bytes;
    std::shared_ptr<IXMLDOMNode> m_node;
};
