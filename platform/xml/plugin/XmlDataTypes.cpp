// XmlDataTypes.cpp: the table of data types and the conversions between texts and typed values.
#include "XmlDataTypes.h"

#include "Base64Codec.h"
#include "XmlDates.h"
#include "XmlText.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace krd::xml {
namespace {

// The variant kind of the binary types: an array of bytes.
constexpr VARTYPE kBytes = VT_ARRAY | VT_UI1;

// Each row gives a type name, the form its text is read and written in, the variant kind of its
// typed value, and whether its text carries a time zone; FindDataType searches it by name,
// ignoring case.
const DataType kDataTypes[] = {
    {"bin.base64", TypeForm::Base64, kBytes, false},
    {"bin.hex", TypeForm::Hex, kBytes, false},
    {"boolean", TypeForm::Boolean, VT_BOOL, false},
    {"char", TypeForm::Char, VT_UI2, false},
    {"date", TypeForm::Date, VT_DATE, false},
    {"dateTime", TypeForm::DateTime, VT_DATE, false},
    {"dateTime.tz", TypeForm::DateTime, VT_DATE, true},
    {"entities", TypeForm::Names, VT_BSTR, false},
    {"entity", TypeForm::Name, VT_BSTR, false},
    {"enumeration", TypeForm::Text, VT_BSTR, false},
    {"fixed.14.4", TypeForm::Fixed, VT_CY, false},
    {"float", TypeForm::Real, VT_R8, false},
    {"i1", TypeForm::Integer, VT_I1, false},
    {"i2", TypeForm::Integer, VT_I2, false},
    {"i4", TypeForm::Integer, VT_I4, false},
    {"i8", TypeForm::Integer, VT_I8, false},
    {"id", TypeForm::Name, VT_BSTR, false},
    {"idref", TypeForm::Name, VT_BSTR, false},
    {"idrefs", TypeForm::Names, VT_BSTR, false},
    {"int", TypeForm::Integer, VT_I4, false},
    {"nmtoken", TypeForm::Token, VT_BSTR, false},
    {"nmtokens", TypeForm::Tokens, VT_BSTR, false},
    {"notation", TypeForm::Name, VT_BSTR, false},
    {"number", TypeForm::Number, VT_BSTR, false},
    {"r4", TypeForm::Real, VT_R4, false},
    {"r8", TypeForm::Real, VT_R8, false},
    {"string", TypeForm::Text, VT_BSTR, false},
    {"time", TypeForm::Time, VT_DATE, false},
    {"time.tz", TypeForm::Time, VT_DATE, true},
    {"ui1", TypeForm::Integer, VT_UI1, false},
    {"ui2", TypeForm::Integer, VT_UI2, false},
    {"ui4", TypeForm::Integer, VT_UI4, false},
    {"ui8", TypeForm::Integer, VT_UI8, false},
    {"uri", TypeForm::Text, VT_BSTR, false},
    {"uuid", TypeForm::Uuid, VT_BSTR, false},
};

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

/// The text without the blanks XML puts around values.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

int HexValue(char ch) {
    if (IsDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

/// Counts the decimal digits from position on.
size_t CountDigits(std::string_view text, size_t& position) {
    const size_t start = position;
    while (position < text.size() && IsDigit(text[position]))
        ++position;
    return position - start;
}

/// A decimal number: optional sign, digits with an optional fraction, an optional exponent.
bool IsDecimalNumber(std::string_view text) {
    size_t position = 0;
    if (position < text.size() && (text[0] == '+' || text[0] == '-'))
        ++position;
    size_t digits = CountDigits(text, position);
    if (position < text.size() && text[position] == '.') {
        ++position;
        digits += CountDigits(text, position);
    }
    if (digits == 0)
        return false;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-'))
            ++position;
        if (CountDigits(text, position) == 0)
            return false;
    }
    return position == text.size();
}

/// Names (or name tokens) separated by blanks, at least one.
template <class Check> bool EachWord(std::string_view text, Check check) {
    bool any = false;
    while (!text.empty()) {
        const size_t end = std::find_if(text.begin(), text.end(), IsBlank) - text.begin();
        if (end > 0) {
            if (!check(std::string(text.substr(0, end))))
                return false;
            any = true;
        }
        // The last word has no blank after it; min keeps the prefix removal from going past the
        // end.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return any;
}

// A plain XML name with no blanks around it, checked in the UTF-8 text the callers pass.
bool IsName(const std::string& word) {
    return xmlValidateName(BAD_CAST word.c_str(), 0) == 0;
}

bool IsToken(const std::string& word) {
    return xmlValidateNMToken(BAD_CAST word.c_str(), 0) == 0;
}

// Counts hex digits and allows hyphens anywhere and in any number: the 8-4-4-4-12 form and 32 bare
// digits both pass, while braces fail.
bool IsUuid(std::string_view text) {
    size_t digits = 0;
    for (const char ch : text) {
        if (HexValue(ch) >= 0)
            ++digits;
        else if (ch != '-')
            return false;
    }
    return digits == 32;
}

/// The UTF-16 unit of a text that is exactly one character of the basic plane.
bool SingleCharacter(std::string_view utf8, char16_t& unit) {
    const auto lead = static_cast<unsigned char>(utf8.empty() ? 0 : utf8[0]);
    if (utf8.size() == 1 && lead < 0x80)
        unit = lead;
    else if (utf8.size() == 2 && (lead & 0xE0) == 0xC0)
        unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (utf8[1] & 0x3F));
    else if (utf8.size() == 3 && (lead & 0xF0) == 0xE0)
        unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((utf8[1] & 0x3F) << 6) |
                                     (utf8[2] & 0x3F));
    else
        return false;
    return true;
}

/// The UTF-8 form of a character an XML text may hold; false for control characters, halves
/// of surrogate pairs and the two non-characters at the end of the plane.
bool CharacterText(char16_t unit, std::string& text) {
    // 0xFFFE and 0xFFFF are the two excluded at the top of the plane; surrogate halves cannot
    // stand alone in UTF-8.
    if ((unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') ||
        (unit >= 0xD800 && unit <= 0xDFFF) || unit >= 0xFFFE)
        return false;
    text.clear();
    if (unit < 0x80) {
        text.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        text.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
    return true;
}

// The sign is taken off by hand because from_chars for an unsigned type accepts neither "-" nor
// "+". The value is built as VT_I8 or VT_UI8, and ChangeType then checks the type's range, so
// "300" fails for ui1 and "-1" for ui4.
bool ParseInteger(const DataType& type, std::string_view text, COleVariant& value) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A bare sign leaves empty text; a second sign, inner blanks or a number past 64 bits fail in
    // from_chars or at its end check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    // 2^63 is still allowed: negating it in unsigned arithmetic gives INT64_MIN,
    // -9223372036854775808.
    if (negative && magnitude > (1ull << 63))
        return false;
    value = negative ? COleVariant(static_cast<LONGLONG>(0 - magnitude))
                     : COleVariant(static_cast<ULONGLONG>(magnitude));
    return value.ChangeType(type.variant) == S_OK;
}

// IsDecimalNumber first rules out texts from_chars would also read, such as "inf" and "nan", and
// it ensures that text[0] exists.
bool ParseReal(const DataType& type, std::string_view text, COleVariant& value) {
    if (!IsDecimalNumber(text))
        return false;
    if (text[0] == '+')
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Past the range of double, such as 1e999, from_chars reports an error; for r4, ChangeType
    // also refuses values past the largest float, such as 1e39.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = COleVariant(number);
    return value.ChangeType(type.variant) == S_OK;
}

/// Up to 14 digits before the point and up to 4 after it, as ten-thousandths.
bool ParseFixed(std::string_view text, COleVariant& value) {
    const bool negative = !text.empty() && text[0] == '-';
    size_t position = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const size_t start = position;
    const size_t whole = CountDigits(text, position);
    LONGLONG amount = 0;
    for (size_t i = start; i < start + whole; ++i)
        amount = amount * 10 + (text[i] - '0');
    size_t decimals = 0;
    if (position < text.size() && text[position] == '.') {
        const size_t fractionStart = ++position;
        decimals = CountDigits(text, position);
        for (size_t i = fractionStart; i < fractionStart + decimals && i < fractionStart + 4; ++i)
            amount = amount * 10 + (text[i] - '0');
    }
    // Fails for no digits at all ("." or "-"), more than 14 whole or 4 fractional digits, or
    // anything after the number.
    if (whole + decimals == 0 || whole > 14 || decimals > 4 || position != text.size())
        return false;
    // Pads to four decimals: "12.5" reads 125 with one decimal and becomes 125000, and "-.05"
    // becomes -500.
    for (size_t i = decimals; i < 4; ++i)
        amount *= 10;
    value = COleVariant(CY{negative ? -amount : amount});
    return true;
}

// Blanks inside are allowed only for base64; bin.hex needs an even count of digits of either case.
// Empty text gives an empty array, since TextToValue sends binary types here before its empty
// check.
bool ParseBytes(const DataType& type, std::string_view text, COleVariant& value) {
    std::vector<unsigned char> bytes;
    if (type.form == TypeForm::Base64) {
        if (!DecodeBase64(text, bytes))
            return false;
    } else {
        if (text.size() % 2 != 0)
            return false;
        for (size_t i = 0; i < text.size(); i += 2) {
            const int high = HexValue(text[i]);
            const int low = HexValue(text[i + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
    }
    value = COleVariant(bytes.data(), bytes.size());
    return true;
}

/// Checks a text of one of the text-valued types (not "string" and its kin, which take any
/// text).
bool IsTextOfForm(TypeForm form, std::string_view text) {
    switch (form) {
    case TypeForm::Name:
        return IsName(std::string(text));
    case TypeForm::Names:
        return EachWord(text, IsName);
    case TypeForm::Token:
        return IsToken(std::string(text));
    case TypeForm::Tokens:
        return EachWord(text, IsToken);
    case TypeForm::Number:
        return IsDecimalNumber(text);
    case TypeForm::Uuid:
        return IsUuid(text);
    default:
        return true;
    }
}

// Char, boolean, number and date forms become typed values; the text-valued forms are checked and
// kept as text.
bool ParseValue(const DataType& type, std::string_view text, COleVariant& value) {
    switch (type.form) {
    case TypeForm::Char: {
        char16_t unit = 0;
        if (!SingleCharacter(text, unit))
            return false;
        // Built as VT_I4 and then changed to VT_UI2, which holds any basic-plane unit.
        value = COleVariant(static_cast<LONG>(unit));
        return value.ChangeType(VT_UI2) == S_OK;
    }
    case TypeForm::Boolean:
        // Only "0" and "1" are accepted; "true" and "false" fail.
        if (text != "0" && text != "1")
            return false;
        value = COleVariant(static_cast<LONG>(text == "1"), VT_BOOL);
        return true;
    case TypeForm::Integer:
        return ParseInteger(type, text, value);
    case TypeForm::Real:
        return ParseReal(type, text, value);
    case TypeForm::Fixed:
        return ParseFixed(text, value);
    case TypeForm::Date:
    case TypeForm::DateTime:
    case TypeForm::Time: {
        DATE date = 0;
        if (!ParseDateText(type.form, type.zone, text, date))
            return false;
        value = COleVariant(date, VT_DATE);
        return true;
    }
    default:
        if (!IsTextOfForm(type.form, text))
            return false;
        // Stored in Windows-1252, so characters it lacks become "?".
        value = COleVariant(FromUtf8(text));
        return true;
    }
}

/// The shortest text that reads back as the same number, with an upper-case exponent.
template <class Real> bool RealText(Real number, std::string& text) {
    // Infinity can reach here, since ChangeType lets it into VT_R8; NaN and infinity have no text.
    if (!std::isfinite(number))
        return false;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc())
        return false;
    text.assign(buffer, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return true;
}

std::string FixedText(LONGLONG amount) {
    const bool negative = amount < 0;
    // Negated in unsigned arithmetic so that INT64_MIN also has a magnitude.
    const unsigned long long magnitude =
        negative ? 0 - static_cast<unsigned long long>(amount) : amount;
    std::string text = std::to_string(magnitude / 10000);
    // Adding 10000 and dropping the leading 1 pads the remainder to four digits: 125000 gives "12"
    // and "5000", trimmed to "12.5". 30000 gives just "3", and -5 gives "-0.0005".
    std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += "." + fraction;
    return negative ? "-" + text : text;
}

/// The text of a number value (after conversion to the type's kind) in the type's form.
bool NumberText(const DataType& type, const COleVariant& number, std::string& text) {
    // The caller has already converted the value to type.variant, so each form reads the member
    // that kind fills.
    switch (type.form) {
    case TypeForm::Boolean:
        text = number.GetBool() ? "1" : "0";
        return true;
    case TypeForm::Integer:
        // VT_UI8 is read unsigned, since GetLongLong gives 0 for it.
        text = number.vt == VT_UI8 ? std::to_string(number.GetULongLong())
                                   : std::to_string(number.GetLongLong());
        return true;
    case TypeForm::Real:
        return number.vt == VT_R4 ? RealText(static_cast<float>(number.GetDouble()), text)
                                  : RealText(number.GetDouble(), text);
    case TypeForm::Fixed:
        text = FixedText(number.GetCurrency().int64);
        return true;
    case TypeForm::Char:
        // Turns the VT_UI2 unit back into UTF-8, refusing units an XML text cannot hold.
        return CharacterText(static_cast<char16_t>(number.GetLongLong()), text);
    default: // the date and time forms
        text = FormatDateText(type.form, type.zone, number.GetDate());
        return true;
    }
}

// The kinds ChangeType accepts as a source, apart from VT_EMPTY.
bool IsNumberKind(VARTYPE kind) {
    switch (kind) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
        return true;
    default:
        return false;
    }
}

/// A number as the text of the type: the number's own text for the text-valued types, else
/// converted to the type's kind first.
bool NumberToText(const DataType& type, const COleVariant& value, std::string& text) {
    // A number goes into a text-valued type as its own text, which must fit the form: 42 passes as
    // nmtoken but not as id, since a name cannot start with a digit. Binary types refuse numbers.
    if (type.variant == VT_BSTR || type.variant == kBytes) {
        std::string own;
        if (type.variant == kBytes || !UntypedText(value, own) || !IsTextOfForm(type.form, own))
            return false;
        text = own;
        return true;
    }
    // Converted on a copy: 2.5 as i4 rounds half to even to "2", and 5 as boolean gives "1".
    COleVariant converted = value;
    return converted.ChangeType(type.variant) == S_OK && NumberText(type, converted, text);
}

/// A text as the text of the type: it must read as the type; numbers and dates are written in
/// their canonical form, everything else as given.
bool TextToTypeText(const DataType& type, const CString& given, std::string& text) {
    // Control characters fail before any conversion.
    if (!IsXmlText(given.View()))
        return false;
    const std::string utf8 = ToUtf8(given.View());
    // Plain text types keep the text exactly, blanks included.
    if (type.form == TypeForm::Text) {
        text = utf8;
        return true;
    }
    COleVariant parsed;
    // Blank text reads as null for the typed forms and is refused here; binary types read it as an
    // empty array and pass.
    if (!TextToValue(type, utf8, parsed) || parsed.vt == VT_NULL)
        return false;
    if (type.variant == kBytes)
        return ValueToText(type, parsed, text);
    if (type.variant == VT_BSTR) {
        // Names, tokens, numbers and uuids keep their given spelling, only trimmed.
        text = std::string(Trimmed(utf8));
        return true;
    }
    // Numbers and dates come back in canonical form: "+007" as i4 gives "7", and "1.50" as
    // fixed.14.4 gives "1.5".
    return NumberText(type, parsed, text);
}

} // namespace

// Matches whole names with ASCII case ignored: "DateTime.TZ" finds dateTime.tz, but "date" does
// not find dateTime. The pointer refers into the static table; nullptr means an unknown name.
const DataType* FindDataType(std::string_view name) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    for (const DataType& type : kDataTypes) {
        const std::string_view known = type.name;
        if (std::equal(name.begin(), name.end(), known.begin(), known.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return &type;
    }
    return nullptr;
}

bool TextToValue(const DataType& type, std::string_view text, COleVariant& value) {
    // Plain text is kept untrimmed and converted to Windows-1252.
    if (type.form == TypeForm::Text) {
        value = COleVariant(FromUtf8(text));
        return true;
    }
    text = Trimmed(text);
    if (type.variant == kBytes)
        return ParseBytes(type, text, value);
    // Blank text of any other type gives a null value, not a failure.
    if (text.empty()) {
        value = COleVariant::Null();
        return true;
    }
    return ParseValue(type, text, value);
}

bool ValueToText(const DataType& type, const COleVariant& value, std::string& text) {
    text.clear();
    // Empty and null values write as empty text for every type.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return true;
    // Only binary types take a byte array, written as base64 or as pairs of lower-case hex digits.
    if (value.vt == kBytes) {
        if (type.variant != kBytes)
            return false;
        const std::vector<BYTE>& bytes = value.GetBytes();
        if (type.form == TypeForm::Base64) {
            text = EncodeBase64(bytes.data(), bytes.size());
            return true;
        }
        static const char kDigits[] = "0123456789abcdef";
        for (const BYTE byte : bytes) {
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0x0F]);
        }
        return true;
    }
    if (value.vt == VT_BSTR)
        return TextToTypeText(type, value.GetText(), text);
    // Any other kind, such as a node, fails.
    return IsNumberKind(value.vt) && NumberToText(type, value, text);
}

// The text of a value with no data type: text as it is, numbers in the same forms the typed ones
// use, dates as dateTime without a zone; byte arrays and nodes fail.
bool UntypedText(const COleVariant& value, std::string& text) {
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        text.clear();
        return true;
    case VT_BSTR:
        // Text that XML cannot hold fails rather than being written.
        if (!IsXmlText(value.GetText().View()))
            return false;
        text = ToUtf8(value.GetText().View());
        return true;
    case VT_R4:
        return RealText(static_cast<float>(value.GetDouble()), text);
    case VT_R8:
        return RealText(value.GetDouble(), text);
    case VT_BOOL:
        text = value.GetBool() ? "1" : "0";
        return true;
    case VT_CY:
        text = FixedText(value.GetCurrency().int64);
        return true;
    case VT_DATE:
        text = FormatDateText(TypeForm::DateTime, false, value.GetDate());
        return true;
    case VT_UI8:
        text = std::to_string(value.GetULongLong());
        return true;
    default:
        if (!IsNumberKind(value.vt))
            return false;
        text = std::to_string(value.GetLongLong());
        return true;
    }
}

} // namespace krd::xml
