// XmlDataTypeTest.cpp: data types of elements: which texts each type reads and as what value,
// what a value is written as, and that types and values survive a save and a load.
#include "XmlTestSupport.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using krd::test::LoadDocument;
using krd::test::ReadFileBytes;
using krd::test::XmlTestPath;

namespace {

// Builds the value from a 64-bit integer and then converts it, so table rows can write narrow
// integer types from plain literals. A failed conversion shows up as a test failure.
COleVariant Integer(VARTYPE type, LONGLONG number) {
    COleVariant value(number);
    EXPECT_EQ(value.ChangeType(type), S_OK);
    return value;
}

// The vector is taken by value so braced byte lists can be passed directly.
COleVariant Bytes(std::vector<BYTE> bytes) {
    return COleVariant(bytes.data(), bytes.size());
}

// The whole part counts days and the fraction is the time of day.
COleVariant Date(double days) {
    return COleVariant(days, VT_DATE);
}

/// Days since 30 December 1899 of a day and time, as the tests write them.
double DaysOf(int days, int hours, int minutes, double seconds) {
    // Example: DaysOf(45413, 12, 30, 15.5) is 45413 + 45015.5 / 86400, about 45413.52101.
    return days + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

std::string Describe(const COleVariant& value) {
    // Failure messages show the variant type and the value. Dates are printed with 17 significant
    // digits so that nearly equal dates show their difference.
    std::ostringstream text;
    text << "vt " << value.vt << ": ";
    switch (value.vt) {
    case VT_BSTR:
        text << '"' << value.GetText().GetString() << '"';
        break;
    case VT_ARRAY | VT_UI1:
        for (BYTE byte : value.GetBytes())
            text << int(byte) << ' ';
        break;
    case VT_R4:
    case VT_R8:
        text << value.GetDouble();
        break;
    case VT_DATE:
        text.precision(17);
        text << value.GetDate();
        break;
    case VT_CY:
        text << value.GetCurrency().int64;
        break;
    case VT_UI8:
        text << value.GetULongLong();
        break;
    default:
        text << value.GetLongLong();
    }
    return text.str();
}

bool SameValue(const COleVariant& a, const COleVariant& b) {
    // The types must match first, so an i2 and an i4 holding the same number count as different.
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_BSTR:
        return a.GetText() == b.GetText();
    case VT_ARRAY | VT_UI1:
        return a.GetBytes() == b.GetBytes();
    case VT_R4:
    case VT_R8:
        return a.GetDouble() == b.GetDouble();
    case VT_DATE:
        // Dates may differ by up to 1e-9 days, about 86 microseconds, because seconds become
        // binary fractions of a day. Floating types are compared exactly.
        return std::fabs(a.GetDate() - b.GetDate()) < 1e-9;
    case VT_CY:
        return a.GetCurrency().int64 == b.GetCurrency().int64;
    case VT_UI8:
        return a.GetULongLong() == b.GetULongLong();
    default:
        return a.GetLongLong() == b.GetLongLong();
    }
}

// The element is created in doc but not attached anywhere.
IXMLDOMElementPtr NewElement(const IXMLDOMDocumentPtr& doc) {
    IXMLDOMElementPtr element;
    EXPECT_EQ(doc->createElement("wert", &element), S_OK);
    return element;
}

IXMLDOMDocumentPtr NewDocument() {
    IXMLDOMDocumentPtr doc;
    EXPECT_EQ(CreateXMLDOMDocument(&doc), S_OK);
    return doc;
}

/// An element holding the text (UTF-8, as a loaded file gives it).
IXMLDOMElementPtr ElementWithText(const std::string& utf8) {
    // The text goes through the parser as a file's text would. The element is returned after doc's
    // reference is dropped, which relies on nodes outliving their document reference, as the
    // XmlDom tests check.
    const auto doc = LoadDocument("<wert>" + utf8 + "</wert>");
    IXMLDOMElementPtr element;
    EXPECT_EQ(doc->get_documentElement(&element), S_OK);
    return element;
}

CString TextOf(const IXMLDOMElementPtr& element) {
    CString text;
    element->get_text(&text);
    return text;
}

} // namespace

// Each row is a type name, the element's text and the expected typed value. Rows include an
// upper-case type name and text with surrounding blanks, both accepted.
TEST(XmlDataTypes, EveryTypeReadsItsTextForms) {
    struct Case {
        const char* type;
        std::string text; // UTF-8
        COleVariant value;
    };
    const Case cases[] = {
        {"i1", "-128", Integer(VT_I1, -128)},
        {"I1", " +127\n", Integer(VT_I1, 127)},
        {"i2", "-32768", Integer(VT_I2, -32768)},
        {"i4", "2147483647", Integer(VT_I4, 2147483647)},
        {"int", "-007", Integer(VT_I4, -7)},
        {"i8", "-9223372036854775808", COleVariant(std::numeric_limits<LONGLONG>::min())},
        {"ui1", "255", Integer(VT_UI1, 255)},
        {"ui2", "65535", Integer(VT_UI2, 65535)},
        {"ui4", "4294967295", Integer(VT_UI4, 4294967295LL)},
        {"ui8", "18446744073709551615", COleVariant(std::numeric_limits<ULONGLONG>::max())},
        {"r4", "0.1", COleVariant(0.1f)},
        {"r8", "-1.5E3", COleVariant(-1500.0)},
        {"float", ".25e-2", COleVariant(0.0025)},
        {"number", "-123456789012345678901234567890.5",
         COleVariant("-123456789012345678901234567890.5")},
        {"fixed.14.4", "12345678901234.5678", COleVariant(CY{123456789012345678LL})},
        {"fixed.14.4", "-0.0001", COleVariant(CY{-1})},
        {"fixed.14.4", "7", COleVariant(CY{70000})},
        {"boolean", "1", COleVariant(LONG(1), VT_BOOL)},
        {"boolean", "0", COleVariant(LONG(0), VT_BOOL)},
        {"date", "2000-02-29", Date(36585)},
        {"date", "1899-12-29", Date(-1)},
        {"dateTime", "1899-12-29T06:00:00", Date(-1.25)},
        {"dateTime", "2024-05-01T12:30:15.5", Date(DaysOf(45413, 12, 30, 15.5))},
        {"dateTime", "2024-05-01", Date(45413)},
        {"dateTime", "0100-01-01T00:00:00", Date(-657434)},
        {"time", "23:59:59", Date(DaysOf(0, 23, 59, 59))},
        {"char", "\xCE\xA9", Integer(VT_UI2, 0x3A9)},
        {"char", "A", Integer(VT_UI2, 'A')},
        {"bin.hex", "00ff10", Bytes({0x00, 0xFF, 0x10})},
        {"bin.hex", "ABcd", Bytes({0xAB, 0xCD})},
        {"bin.base64", "YWJj", Bytes({'a', 'b', 'c'})},
        {"uuid", "333C7BC4-460F-11D0-BC04-0080C7055A83",
         COleVariant("333C7BC4-460F-11D0-BC04-0080C7055A83")},
        {"id", "a1", COleVariant("a1")},
        {"idrefs", "a b  c", COleVariant("a b  c")},
        {"nmtoken", "1abc", COleVariant("1abc")},
        {"nmtokens", "1 2", COleVariant("1 2")},
        {"uri", " http://x/ y ", COleVariant(" http://x/ y ")},
        {"string", " frei ", COleVariant(" frei ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        const IXMLDOMElementPtr element = ElementWithText(c.text);
        // put_dataType succeeds only when the current text is valid for the type, and only then is
        // the value read.
        ASSERT_EQ(element->put_dataType(c.type), S_OK);
        COleVariant value;
        ASSERT_EQ(element->get_nodeTypedValue(&value), S_OK);
        EXPECT_TRUE(SameValue(value, c.value)) << Describe(value) << " not " << Describe(c.value);
    }
}

TEST(XmlDataTypes, TextsNotOfTheTypeAreRefusedAndLeaveTheElementUntyped) {
    struct Case {
        const char* type;
        std::string text;
    };
    // Each row breaks its type: a value past its range (i1 stops at 127, 2147483648 is 2^31), a
    // wrong form, or a calendar error (2001 is no leap year).
    const Case cases[] = {
        {"i1", "128"},
        {"i1", "1.0"},
        {"i4", "1e2"},
        {"i4", "2147483648"},
        {"int", "0x10"},
        {"ui1", "-1"},
        {"ui8", "18446744073709551616"},
        {"i8", "- 1"},
        {"r8", "1e400"},
        {"r8", "1.5.2"},
        {"r4", "3.5e38"},
        {"float", "INF"},
        {"number", "1e"},
        {"number", "--1"},
        {"fixed.14.4", "123456789012345"},
        {"fixed.14.4", "1.23456"},
        {"fixed.14.4", "."},
        {"boolean", "true"},
        {"boolean", "2"},
        {"date", "2000-02-30"},
        {"date", "2001-02-29"},
        {"date", "2000-13-01"},
        {"date", "0099-12-31"},
        {"date", "2000-1-01"},
        {"date", "2000-01-01T00:00:00"},
        {"dateTime", "2000-01-01T24:00:00"},
        {"dateTime", "2000-01-01T12:00"},
        {"dateTime", "2000-01-01 12:00:00"},
        {"dateTime", "2000-01-01T12:00:00Z"},
        {"dateTime.tz", "2000-01-01T12:00:00+1:00"},
        {"time", "12:60:00"},
        {"time", "12:00:00+01:00"},
        {"char", "ab"},
        {"char", "\xF0\x9F\x98\x80"},
        {"bin.hex", "abc"},
        {"bin.hex", "zz"},
        {"bin.base64", "***"},
        {"uuid", "333C7BC4460F11D0BC040080C7055A8"},
        {"uuid", "333C7BC4-460F-11D0-BC04-0080C7055A8G"},
        {"id", "1a"},
        {"idrefs", "a 1b"},
        {"nmtoken", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        const IXMLDOMElementPtr element = ElementWithText(c.text);
        // A refused text gives E_FAIL, and the element stays untyped.
        EXPECT_EQ(element->put_dataType(c.type), E_FAIL);
        COleVariant value;
        ASSERT_EQ(element->get_nodeTypedValue(&value), S_OK);
        EXPECT_EQ(value.vt, VT_BSTR); // still untyped: the value is the text
    }
}

TEST(XmlDataTypes, UnknownNamesEmptyTextsAndTextsChangedLater) {
    const auto doc = NewDocument();
    const IXMLDOMElementPtr element = NewElement(doc);
    // An unknown or empty type name gives E_INVALIDARG, which differs from the E_FAIL returned for
    // a bad text.
    EXPECT_EQ(element->put_dataType("decimal"), E_INVALIDARG);
    EXPECT_EQ(element->put_dataType(""), E_INVALIDARG);

    // An empty element takes every type; a number without text has no value.
    ASSERT_EQ(element->put_dataType("i4"), S_OK);
    COleVariant value(5L);
    // Reading replaces the earlier 5 with a null variant and returns S_FALSE.
    EXPECT_EQ(element->get_nodeTypedValue(&value), S_FALSE);
    EXPECT_EQ(value.vt, VT_NULL);
    ASSERT_EQ(element->put_nodeTypedValue(COleVariant(LONG(42))), S_OK);
    ASSERT_EQ(element->get_nodeTypedValue(&value), S_OK);
    EXPECT_TRUE(SameValue(value, COleVariant(LONG(42))));

    // A text put in past the type has no value any more.
    ASSERT_EQ(element->put_text("zweiundvierzig"), S_OK);
    // Reading fails with E_FAIL and leaves an empty variant, not the text.
    EXPECT_EQ(element->get_nodeTypedValue(&value), E_FAIL);
    EXPECT_EQ(value.vt, VT_EMPTY);

    // "string" makes the element untyped again.
    ASSERT_EQ(element->put_dataType("string"), S_OK);
    ASSERT_EQ(element->get_nodeTypedValue(&value), S_OK);
    EXPECT_TRUE(SameValue(value, COleVariant("zweiundvierzig")));

    // An empty byte block is a value.
    const IXMLDOMElementPtr bytes = NewElement(doc);
    ASSERT_EQ(bytes->put_dataType("bin.hex"), S_OK);
    ASSERT_EQ(bytes->get_nodeTypedValue(&value), S_OK);
    EXPECT_TRUE(SameValue(value, Bytes({})));
}

// Each row names a type, a value to write, and the text expected after writing.
TEST(XmlDataTypes, ValuesAreWrittenInTheFormOfTheType) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* type; // null: an untyped element
        COleVariant value;
        const char* text; // null: refused with E_INVALIDARG
    };
    const Case cases[] = {
        {"i1", COleVariant(LONG(127)), "127"},
        {"i1", COleVariant(LONG(128)), nullptr},
        {"i1", COleVariant(2.5), "2"},
        {"i1", COleVariant(3.5), "4"},
        {"i1", COleVariant("  -5 "), "-5"},
        {"i1", COleVariant("x"), nullptr},
        {"i4", COleVariant(LONG(1), VT_BOOL), "-1"},
        {"ui1", COleVariant(LONG(-1)), nullptr},
        {"ui8", COleVariant(std::numeric_limits<ULONGLONG>::max()), "18446744073709551615"},
        {"i8", COleVariant(std::numeric_limits<LONGLONG>::min()), "-9223372036854775808"},
        {"r4", COleVariant(0.1f), "0.1"},
        {"r4", COleVariant(1e39), nullptr},
        {"r8", COleVariant(1e20), "1E+20"},
        {"r8", COleVariant(LONG(3)), "3"},
        {"r8", COleVariant("1.50"), "1.5"},
        {"r8", COleVariant(nan), nullptr},
        {"r8", COleVariant(infinity), nullptr},
        {"number", COleVariant(0.25), "0.25"},
        {"number", COleVariant(" 12.50 "), "12.50"},
        {"number", COleVariant("1,5"), nullptr},
        {"fixed.14.4", COleVariant(CY{12345}), "1.2345"},
        {"fixed.14.4", COleVariant(-2.5), "-2.5"},
        {"fixed.14.4", COleVariant("3.10"), "3.1"},
        {"fixed.14.4", COleVariant(1e15), nullptr},
        {"boolean", COleVariant(LONG(5)), "1"},
        {"boolean", COleVariant(LONG(0)), "0"},
        {"boolean", COleVariant("1"), "1"},
        {"boolean", COleVariant("ja"), nullptr},
        {"date", Date(36526.75), "2000-01-01"},
        {"dateTime", Date(36526.75), "2000-01-01T18:00:00"},
        {"dateTime", Date(-1.25), "1899-12-29T06:00:00"},
        {"dateTime", Date(DaysOf(36526, 0, 0, 1)), "2000-01-01T00:00:01"},
        {"dateTime", COleVariant("2000-01-01T18:00:00.250"), "2000-01-01T18:00:00.25"},
        {"dateTime", COleVariant(1e7), nullptr},
        {"time", Date(0.5), "12:00:00"},
        {"char", COleVariant("A"), "A"},
        {"char", COleVariant(LONG(0x3A9)), "?"}, // stored as the character, shown in Windows-1252
        {"char", COleVariant(LONG(1)), nullptr},
        {"char", COleVariant("AB"), nullptr},
        {"bin.hex", Bytes({0x01, 0xAB}), "01ab"},
        {"bin.hex", COleVariant("01AB"), "01ab"},
        {"bin.hex", COleVariant(LONG(5)), nullptr},
        {"bin.base64", Bytes({'a', 'b', 'c'}), "YWJj"},
        {"uuid", COleVariant("x"), nullptr},
        {"i4", Bytes({1}), nullptr},
        {"i4", COleVariant::Null(), ""},
        {nullptr, COleVariant(LONG(5)), "5"},
        {nullptr, COleVariant(0.5), "0.5"},
        {nullptr, COleVariant(LONG(1), VT_BOOL), "1"},
        {nullptr, Date(36526.75), "2000-01-01T18:00:00"},
        {nullptr, COleVariant(CY{15000}), "1.5"},
        {nullptr, Bytes({1}), nullptr},
    };
    const auto doc = NewDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type != nullptr ? c.type : "untyped") + " " + Describe(c.value));
        const IXMLDOMElementPtr element = NewElement(doc);
        if (c.type != nullptr) {
            ASSERT_EQ(element->put_dataType(c.type), S_OK);
        }
        const HRESULT result = element->put_nodeTypedValue(c.value);
        // On refusal the element's text stays empty.
        if (c.text == nullptr) {
            EXPECT_EQ(result, E_INVALIDARG);
            EXPECT_EQ(TextOf(element), "");
            continue;
        }
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(TextOf(element), c.text);
        // Whatever is written reads back as a value of the type.
        COleVariant value;
        // SUCCEEDED is used instead of S_OK because the null row writes empty text, which reads
        // back with S_FALSE.
        EXPECT_TRUE(SUCCEEDED(element->get_nodeTypedValue(&value)));
    }
}

// TZ is set to a POSIX rule: one hour east in winter and two in summer, switching on the last
// Sundays of March and October. tzset makes the C library reread it.
TEST(XmlDataTypes, ZonedTimesReadAndWriteInLocalTime) {
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    const double january15 = 45306, july15 = 45488; // 2024
    struct Case {
        const char* type;
        const char* text;
        double local;
    };
    // A Z time gains one hour in January and two in July. +02:00 in July equals local time, and no
    // zone means local time. 00:30+05:00 on the 16th is 19:30 UTC on the 15th, which is 20:30
    // local in January.
    const Case cases[] = {
        {"dateTime.tz", "2024-01-15T12:00:00Z", DaysOf(january15, 13, 0, 0)},
        {"dateTime.tz", "2024-07-15T12:00:00Z", DaysOf(july15, 14, 0, 0)},
        {"dateTime.tz", "2024-07-15T12:00:00+02:00", DaysOf(july15, 12, 0, 0)},
        {"dateTime.tz", "2024-07-15T12:00:00", DaysOf(july15, 12, 0, 0)},
        {"dateTime.tz", "2024-01-16T00:30:00+05:00", DaysOf(january15, 20, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IXMLDOMElementPtr element = ElementWithText(c.text);
        ASSERT_EQ(element->put_dataType(c.type), S_OK);
        COleVariant value;
        ASSERT_EQ(element->get_nodeTypedValue(&value), S_OK);
        EXPECT_TRUE(SameValue(value, Date(c.local))) << Describe(value);
    }
    const auto doc = NewDocument();
    const IXMLDOMElementPtr element = NewElement(doc);
    ASSERT_EQ(element->put_dataType("dateTime.tz"), S_OK);
    // Writing a dateTime.tz value appends the local zone offset that applies on that date.
    ASSERT_EQ(element->put_nodeTypedValue(Date(DaysOf(january15, 13, 0, 0))), S_OK);
    EXPECT_EQ(TextOf(element), "2024-01-15T13:00:00+01:00");
    ASSERT_EQ(element->put_nodeTypedValue(Date(DaysOf(july15, 14, 0, 0))), S_OK);
    EXPECT_EQ(TextOf(element), "2024-07-15T14:00:00+02:00");

    // A time of day has no date: it moves by today's difference between the zones.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, so under the rule above this is 1 or 2, depending on
    // the day the test runs.
    const long offsetHours = local.tm_gmtoff / 3600;
    const IXMLDOMElementPtr time = ElementWithText("10:15:00Z");
    ASSERT_EQ(time->put_dataType("time.tz"), S_OK);
    COleVariant value;
    ASSERT_EQ(time->get_nodeTypedValue(&value), S_OK);
    EXPECT_TRUE(SameValue(value, Date(DaysOf(0, 10 + offsetHours, 15, 0)))) << Describe(value);
}

TEST(XmlDataTypes, TypesAndValuesSurviveSaveAndLoad) {
    const auto doc = NewDocument();
    CXMLElemBase root = CreateRootElemBase(doc, "r", "", "");
    struct Entry {
        const char* name;
        const char* type;
        COleVariant value;
    };
    // betrag is CY -123456, which is -12.3456. ui8 at its maximum checks that no signed conversion
    // happens on the way through the file.
    const Entry entries[] = {
        {"zahl", "r8", COleVariant(-0.125)},
        {"gross", "ui8", COleVariant(std::numeric_limits<ULONGLONG>::max())},
        {"tag", "dateTime", Date(DaysOf(45413, 8, 5, 0))},
        {"betrag", "fixed.14.4", COleVariant(CY{-123456})},
        {"daten", "bin.hex", Bytes({0xDE, 0xAD})},
    };
    for (const Entry& entry : entries) {
        CXMLElemBase element = root.append_childnode(doc, entry.name);
        // Each child gets its type before the value, so the value is written in the form of that
        // type.
        ASSERT_EQ(element.SetDataType(entry.type), S_OK);
        ASSERT_EQ(element.element->put_nodeTypedValue(entry.value), S_OK);
    }
    const std::string path = XmlTestPath("typed.xml");
    ASSERT_EQ(doc->save(path.c_str()), S_OK);
    // The saved file carries the type as a dt:dt attribute, followed by the value in its text
    // form.
    EXPECT_NE(ReadFileBytes(path).find("dt:dt=\"r8\">-0.125</zahl>"), std::string::npos)
        << ReadFileBytes(path);
    IXMLDOMDocumentPtr reloaded;
    CreateXMLDOMDocument(&reloaded);
    BOOL loaded = FALSE;
    ASSERT_EQ(reloaded->load(path.c_str(), &loaded), S_OK);
    const CXMLElemBase reread = krd::test::RootOf(reloaded);
    for (const Entry& entry : entries) {
        COleVariant value;
        // InitFromVal on the reloaded element must give back both the variant type and the value.
        reread.subnode(entry.name).InitFromVal(value);
        EXPECT_TRUE(SameValue(value, entry.value)) << entry.name << ": " << Describe(value);
    }
}
