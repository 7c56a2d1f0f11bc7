// XmlDates.h: the text forms of the date and time data types (a subset of ISO 8601) and their
// values as DATE in local time.
#pragma once

#include "XmlDataTypes.h"

#include <string>
#include <string_view>

namespace krd::xml {

/// Reads a text of the form (Date "1999-12-31", DateTime "1999-12-31T23:59:59.5" where the time
/// may be left out, Time "23:59:59"), followed by a time zone ("Z", "+01:00") when zone is set.
/// A time with a zone is converted to local time; one without is taken as local time. False
/// for any other text and for dates outside the years 100 to 9999.
bool ParseDateText(TypeForm form, bool zone, std::string_view text, DATE& date);

/// The text of the date in the form (to the millisecond, without trailing zeros of the
/// fraction); with zone set, followed by the local time zone of that moment ("Z" for UTC).
/// A date of the Date form loses its time, one of the Time form its day.
std::string FormatDateText(TypeForm form, bool zone, DATE date);

} // namespace krd::xml
