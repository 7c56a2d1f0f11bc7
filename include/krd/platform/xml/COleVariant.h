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
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_ARRAY = 0x2000,
};

/// A point in time as days since 30 December 1899, midnight, with the time of day as the
/// fraction (before that day the fraction still counts forward from midnight).
typedef double DATE;

/// A truth value: VARIANT_TRUE (all bits set) or VARIANT_FALSE.
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

/// A currency amount: the value times 10,000 as a 64-bit integer (four decimal places).
struct CY {
    LONGLONG int64;
};

#ifndef DISP_E_TYPEMISMATCH
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#endif
#ifndef DISP_E_OVERFLOW
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#endif

/// A value of one of a few kinds, told apart by vt: nothing (VT_EMPTY), a database-style
/// null (VT_NULL, e.g. an absent attribute), a number (the integers VT_I1 to VT_UI8, the
/// floating-point VT_R4 and VT_R8, VT_CY, VT_DATE, VT_BOOL), a text (VT_BSTR), a byte block
/// (VT_ARRAY | VT_UI1) or a node of a document (VT_UNKNOWN).
class KRD_API COleVariant {
public:
    COleVariant() = default;
    COleVariant(LPCSTR text);         // NOLINT: implicit as the framework's variant
    COleVariant(const CString& text); // NOLINT
    /// type: VT_I4, or VT_BOOL (any value but 0 is VARIANT_TRUE).
    COleVariant(LONG value, VARTYPE type = VT_I4); // NOLINT
    /// type: VT_I2, or VT_BOOL (any value but 0 is VARIANT_TRUE).
    COleVariant(short value, VARTYPE type = VT_I2); // NOLINT
    COleVariant(BYTE value);                        // NOLINT: VT_UI1
    COleVariant(LONGLONG value);                    // NOLINT: VT_I8
    COleVariant(ULONGLONG value);                   // NOLINT: VT_UI8
    COleVariant(float value);                       // NOLINT: VT_R4
    /// type: VT_R8, or VT_DATE.
    COleVariant(double value, VARTYPE type = VT_R8); // NOLINT
    COleVariant(CY value);                           // NOLINT: VT_CY
    COleVariant(const BYTE* data, size_t length);
    COleVariant(std::shared_ptr<IXMLDOMNode> node); // NOLINT

    /// A VT_NULL value.
    static COleVariant Null();

    void Clear();

    /// Converts the number to another kind of number (VT_I1 ... VT_UI8, VT_R4, VT_R8, VT_CY,
    /// VT_DATE, VT_BOOL) the way the system's variant conversion does: floating-point values
    /// round half to even, a truth value is -1 or 0, anything but 0 becomes VARIANT_TRUE, and
    /// VT_EMPTY counts as 0. DISP_E_OVERFLOW when the value does not fit (the variant is
    /// unchanged), DISP_E_TYPEMISMATCH for a source or target that is no number (texts,
    /// bytes, nodes, VT_NULL): what a text means depends on what it is for.
    HRESULT ChangeType(VARTYPE type);

    /// The text of a VT_BSTR value, else the empty text.
    const CString& GetText() const { return m_text; }
    /// The number of a VT_I4 value, else 0.
    LONG GetLong() const { return vt == VT_I4 ? static_cast<LONG>(m_integer) : 0; }
    /// The number of a signed or unsigned integer up to 32 bits or a VT_I8 value, and the
    /// VT_BOOL value (-1 or 0); else 0.
    LONGLONG GetLongLong() const;
    /// The number of a VT_UI8 value, else 0.
    ULONGLONG GetULongLong() const { return vt == VT_UI8 ? static_cast<ULONGLONG>(m_integer) : 0; }
    /// The number of a VT_R4 or VT_R8 value, else 0.
    double GetDouble() const { return vt == VT_R4 || vt == VT_R8 ? m_real : 0.0; }
    /// The point in time of a VT_DATE value, else 0.
    DATE GetDate() const { return vt == VT_DATE ? m_real : 0.0; }
    /// The truth value of a VT_BOOL value, else false.
    bool GetBool() const { return vt == VT_BOOL && m_integer != 0; }
    /// The amount of a VT_CY value, else 0.
    CY GetCurrency() const { return CY{vt == VT_CY ? m_integer : 0}; }
    /// The bytes of a VT_ARRAY | VT_UI1 value, else none.
    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    /// The node of a VT_UNKNOWN value, else null.
    const std::shared_ptr<IXMLDOMNode>& GetNode() const { return m_node; }

    VARTYPE vt = VT_EMPTY;

private:
    CString m_text;
    LONGLONG m_integer = 0; ///< integers (VT_UI8 as its bit pattern), VT_BOOL, VT_CY
    double m_real = 0.0;    ///< VT_R4, VT_R8, VT_DATE
    std::vector<BYTE> m_bytes;
    std::shared_ptr<IXMLDOMNode> m_node;
};
