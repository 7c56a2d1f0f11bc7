// COleVariantTest.cpp: the variant's numbers and their conversion into one another.
#include <krd/platform/xml/COleVariant.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

/// The value of a number variant as text, for comparing across kinds.
std::string NumberText(const COleVariant& value) {
    // Floats print through double, and currency as its raw integer over 10000, so 1.23456 reads
    // "12346/10000". Unsigned 64-bit values have their own branch so values above the signed
    // maximum keep their digits. Every other kind, bool and empty included, goes through the
    // signed 64-bit getter.
    switch (value.vt) {
    case VT_R4:
    case VT_R8:
        return std::to_string(value.GetDouble());
    case VT_DATE:
        return std::to_string(value.GetDate());
    case VT_CY:
        return std::to_string(value.GetCurrency().int64) + "/10000";
    case VT_UI8:
        return std::to_string(value.GetULongLong());
    default:
        return std::to_string(value.GetLongLong());
    }
}

} // namespace

// Each row converts one variant and checks the returned code. Rounding rows expect halves to go to
// the even neighbour: 2.5 gives 2, 3.5 gives 4, and a currency of 25000/10000 gives 2.
TEST(COleVariant, ChangeTypeTable) {
    const LONGLONG lowest = std::numeric_limits<LONGLONG>::min();
    const ULONGLONG highest = std::numeric_limits<ULONGLONG>::max();
    struct Case {
        COleVariant from;
        VARTYPE to;
        HRESULT result;
        std::string value; // NumberText of the result
    };
    // Rows expecting failure leave the text empty because it is only compared after success.
    const Case cases[] = {
        {COleVariant(2.5), VT_I4, S_OK, "2"}, // half to even
        {COleVariant(3.5), VT_I4, S_OK, "4"},
        {COleVariant(-2.5), VT_I2, S_OK, "-2"},
        {COleVariant(LONG(300)), VT_UI1, DISP_E_OVERFLOW, ""},
        {COleVariant(LONG(-1)), VT_UI4, DISP_E_OVERFLOW, ""},
        {COleVariant(LONG(-128)), VT_I1, S_OK, "-128"},
        {COleVariant(LONG(128)), VT_I1, DISP_E_OVERFLOW, ""},
        {COleVariant(LONG(5)), VT_BOOL, S_OK, "-1"},
        {COleVariant(LONG(0)), VT_BOOL, S_OK, "0"},
        {COleVariant(LONG(1), VT_BOOL), VT_I4, S_OK, "-1"},
        {COleVariant(1.23456), VT_CY, S_OK, "12346/10000"},
        {COleVariant(CY{25000}), VT_I4, S_OK, "2"}, // 2.5, half to even
        {COleVariant(lowest), VT_I8, S_OK, std::to_string(lowest)},
        {COleVariant(highest), VT_R8, S_OK, std::to_string(double(highest))},
        {COleVariant(highest), VT_I8, DISP_E_OVERFLOW, ""},
        {COleVariant(1e300), VT_R4, DISP_E_OVERFLOW, ""},
        {COleVariant(1e300), VT_CY, DISP_E_OVERFLOW, ""},
        {COleVariant(1e7), VT_DATE, DISP_E_OVERFLOW, ""},
        {COleVariant(36526.5), VT_DATE, S_OK, std::to_string(36526.5)},
        {COleVariant(), VT_I4, S_OK, "0"},
        {COleVariant("5"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {COleVariant::Null(), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {COleVariant(LONG(5)), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
    };
    for (const Case& c : cases) {
        // Converting a copy keeps c.from in its original kind for the trace and for the unchanged
        // check.
        COleVariant value = c.from;
        // Both type numbers appear in every failure message, so the failing row can be found.
        SCOPED_TRACE("from vt " + std::to_string(c.from.vt) + " to " + std::to_string(c.to));
        EXPECT_EQ(value.ChangeType(c.to), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(value.vt, c.to);
            EXPECT_EQ(NumberText(value), c.value);
        } else {
            // A failed conversion must leave the variant's kind as it was.
            EXPECT_EQ(value.vt, c.from.vt); // unchanged
        }
    }
}
