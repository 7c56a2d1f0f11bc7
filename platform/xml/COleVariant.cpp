// COleVariant.cpp: construction of the variant values and the conversion between numbers.
#include <krd/platform/xml/COleVariant.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

/// The valid range of a DATE: 1 January 100 to 31 December 9999.
constexpr double kFirstDate = -657434.0;
// kLastDate is the first day past the range, so ChangeType rejects it with ">="; the lower check
// stops short of kFirstDate - 1 because a negative DATE counts its time of day away from zero, so
// -657434.5 is still noon of the first day.
constexpr double kLastDate = 2958466.0;

bool IsInteger(VARTYPE type) {
    switch (type) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
        return true;
    default:
        return false;
    }
}

// The kinds ChangeType converts between; VT_BOOL counts as a number, while VT_EMPTY does not and
// may only be a source.
bool IsNumber(VARTYPE type) {
    return IsInteger(type) || type == VT_R4 || type == VT_R8 || type == VT_CY || type == VT_DATE ||
           type == VT_BOOL;
}

/// The range of an integer type, as long double so that both ends of 64-bit types are exact.
void IntegerRange(VARTYPE type, long double& lowest, long double& highest) {
    switch (type) {
    case VT_I1:
        lowest = INT8_MIN, highest = INT8_MAX;
        return;
    case VT_I2:
        lowest = INT16_MIN, highest = INT16_MAX;
        return;
    case VT_I4:
        lowest = INT32_MIN, highest = INT32_MAX;
        return;
    case VT_I8:
        lowest = static_cast<long double>(INT64_MIN), highest = static_cast<long double>(INT64_MAX);
        return;
    case VT_UI1:
        lowest = 0, highest = UINT8_MAX;
        return;
    case VT_UI2:
        lowest = 0, highest = UINT16_MAX;
        return;
    case VT_UI4:
        lowest = 0, highest = UINT32_MAX;
        return;
    default: // VT_UI8
        lowest = 0, highest = static_cast<long double>(UINT64_MAX);
        return;
    }
}

/// The number a value stands for, exactly for every integer (long double has 64 mantissa
/// bits).
long double NumberOf(const COleVariant& value, VARTYPE type) {
    // The signed integers and VT_BOOL fall to the default branch; VT_UI8 is read unsigned because
    // GetLongLong gives 0 for it.
    switch (type) {
    case VT_UI8:
        return static_cast<long double>(value.GetULongLong());
    case VT_R4:
    case VT_R8:
        return value.GetDouble();
    case VT_DATE:
        return value.GetDate();
    case VT_CY:
        // The currency holds ten-thousandths: 12345 stands for 1.2345.
        return static_cast<long double>(value.GetCurrency().int64) / 10000;
    case VT_EMPTY:
        return 0;
    default:
        return static_cast<long double>(value.GetLongLong());
    }
}

} // namespace

COleVariant::COleVariant(LPCSTR text) : vt(VT_BSTR), m_text(text) {}

COleVariant::COleVariant(const CString& text) : vt(VT_BSTR), m_text(text) {}

// With VT_BOOL any nonzero value becomes VARIANT_TRUE; every other type argument gives VT_I4.
COleVariant::COleVariant(LONG value, VARTYPE type)
    : vt(type == VT_BOOL ? VT_BOOL : VT_I4),
      m_integer(type == VT_BOOL ? (value != 0 ? VARIANT_TRUE : VARIANT_FALSE) : value) {}

// Same rule as the LONG form, with VT_I2 for every other type argument.
COleVariant::COleVariant(short value, VARTYPE type)
    : vt(type == VT_BOOL ? VT_BOOL : VT_I2),
      m_integer(type == VT_BOOL ? (value != 0 ? VARIANT_TRUE : VARIANT_FALSE) : value) {}

COleVariant::COleVariant(BYTE value) : vt(VT_UI1), m_integer(value) {}

COleVariant::COleVariant(LONGLONG value) : vt(VT_I8), m_integer(value) {}

// The unsigned value is kept in the signed member; readers of VT_UI8 go through GetULongLong,
// since GetLongLong answers 0 for it.
COleVariant::COleVariant(ULONGLONG value) : vt(VT_UI8), m_integer(static_cast<LONGLONG>(value)) {}

COleVariant::COleVariant(float value) : vt(VT_R4), m_real(value) {}

COleVariant::COleVariant(double value, VARTYPE type)
    : vt(type == VT_DATE ? VT_DATE : VT_R8), m_real(value) {}

COleVariant::COleVariant(CY value) : vt(VT_CY), m_integer(value.int64) {}

COleVariant::COleVariant(const BYTE* data, size_t length)
    : vt(VT_ARRAY | VT_UI1), m_bytes(data, data + length) {}

COleVariant::COleVariant(std::shared_ptr<IXMLDOMNode> node)
    : vt(VT_UNKNOWN), m_node(std::move(node)) {}

COleVariant COleVariant::Null() {
    COleVariant value;
    value.vt = VT_NULL;
    return value;
}

// Assigns a default-constructed value, so the text, the bytes and the node reference are dropped
// along with the type.
void COleVariant::Clear() {
    *this = COleVariant();
}

LONGLONG COleVariant::GetLongLong() const {
    // VT_BOOL reads as its stored VARIANT_TRUE or VARIANT_FALSE; non-integer kinds and VT_UI8 give
    // 0.
    return (IsInteger(vt) && vt != VT_UI8) || vt == VT_BOOL ? m_integer : 0;
}

HRESULT COleVariant::ChangeType(VARTYPE type) {
    // Converting to the value's own type succeeds only for numbers, so a VT_BSTR asked for VT_BSTR
    // fails.
    if (type == vt)
        return IsNumber(type) ? S_OK : DISP_E_TYPEMISMATCH;
    // Only numbers convert, and VT_EMPTY converts as 0.
    if (!IsNumber(type) || (!IsNumber(vt) && vt != VT_EMPTY))
        return DISP_E_TYPEMISMATCH;
    const long double number = NumberOf(*this, vt);
    if (std::isnan(number))
        return DISP_E_OVERFLOW;
    // The result is built apart and assigned last, so every failure leaves this value unchanged.
    COleVariant result;
    result.vt = type;
    if (IsInteger(type)) {
        long double lowest = 0, highest = 0;
        IntegerRange(type, lowest, highest);
        // Rounding comes before the range check: 255.4 fits VT_UI1 as 255, while 255.5 rounds to
        // 256 and overflows; infinities fail the check too.
        const long double rounded = std::nearbyint(number); // half to even
        if (rounded < lowest || rounded > highest)
            return DISP_E_OVERFLOW;
        // VT_UI8 goes through an unsigned cast, since values above INT64_MAX do not fit the signed
        // one; the bits then sit in the signed member.
        result.m_integer = type == VT_UI8 ? static_cast<LONGLONG>(static_cast<ULONGLONG>(rounded))
                                          : static_cast<LONGLONG>(rounded);
    } else if (type == VT_BOOL) {
        result.m_integer = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_CY) {
        // Scaled to ten-thousandths before rounding: 1.23456 becomes 12345.6 and then 12346.
        const long double scaled = std::nearbyint(number * 10000);
        if (scaled < static_cast<long double>(INT64_MIN) ||
            scaled > static_cast<long double>(INT64_MAX))
            return DISP_E_OVERFLOW;
        result.m_integer = static_cast<LONGLONG>(scaled);
    } else if (type == VT_R4) {
        // This also catches infinity; the VT_R8 branch below takes any number, infinity included.
        if (std::fabs(number) > FLT_MAX)
            return DISP_E_OVERFLOW;
        result.m_real = static_cast<float>(number);
    } else if (type == VT_DATE) {
        if (number <= kFirstDate - 1 || number >= kLastDate)
            return DISP_E_OVERFLOW;
        result.m_real = static_cast<double>(number);
    } else { // VT_R8
        result.m_real = static_cast<double>(number);
    }
    *this = std::move(result);
    return S_OK;
}
