// XmlDataTypes.h: the data types of typed elements: their names, the kind of value each holds
// and the conversion between an element's text and its typed value.
#pragma once

#include <krd/platform/xml/COleVariant.h>

#include <string>
#include <string_view>

namespace krd::xml {

/// What the text of a type is and how it is read.
enum class TypeForm {
    Text,     ///< any text (string, uri, enumeration)
    Name,     ///< an XML name (id, idref, entity, notation)
    Names,    ///< names separated by blanks (idrefs, entities)
    Token,    ///< a name token (nmtoken)
    Tokens,   ///< name tokens separated by blanks (nmtokens)
    Number,   ///< a decimal number of any length, kept as text (number)
    Uuid,     ///< 32 hexadecimal digits with optional hyphens
    Char,     ///< one character
    Boolean,  ///< 0 or 1
    Integer,  ///< i1 ... ui8, int
    Real,     ///< r4, r8, float
    Fixed,    ///< fixed.14.4: up to 14 digits before the point and 4 after
    Date,     ///< 1999-12-31
    DateTime, ///< 1999-12-31T23:59:59.999
    Time,     ///< 23:59:59.999
    Base64,   ///< bytes as base64
    Hex,      ///< bytes as hexadecimal digits
};

/// One data type: its name and the kind of value it has.
struct DataType {
    const char* name;
    TypeForm form;
    VARTYPE variant; ///< the kind of the typed value
    bool zone;       ///< dateTime.tz and time.tz: a time zone may follow
};

/// The data type of the name (without regard to case), or null for a name no type has.
const DataType* FindDataType(std::string_view name);

/// The typed value of an element's text (UTF-8). An empty text has no value (VT_NULL) unless
/// the type is a text or bytes. False when the text is not of the type.
bool TextToValue(const DataType& type, std::string_view text, COleVariant& value);

/// The text (UTF-8) that stores the value as the type: a number is converted to the type's
/// kind of number first, a text must be of the type's form. False when the value has no form
/// in the type (another kind, out of range, a text of another form).
bool ValueToText(const DataType& type, const COleVariant& value, std::string& text);

/// The text of an untyped element for the value: a text as it is, a number in the text form
/// of its own kind; false for bytes and nodes.
bool UntypedText(const COleVariant& value, std::string& text);

} // namespace krd::xml
