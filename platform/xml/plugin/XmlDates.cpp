// XmlDates.cpp: reading and writing the date and time texts of typed elements.
#include "XmlDates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace krd::xml {
namespace {

// Seconds and milliseconds of a whole day, used to turn between a DATE day number and seconds
// since 1970, and to catch rounding that reaches a full day.
constexpr long long kSecondsPerDay = 86400;
constexpr long long kMillisecondsPerDay = kSecondsPerDay * 1000;
/// Day 0 of DATE (30 December 1899) counted from 1 January 1970.
constexpr long long kDateDayOfEpoch = -25569;

/// Days from 1 January 1970 to the day of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    // Counts years from March so that February, with its leap day, ends the year. January and
    // February then belong to the year before. Trace for 1970-01-01: year becomes 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

struct CivilDay {
    long long year;
    unsigned month;
    unsigned day;
};

// Turns days since 1970 back into year, month and day, using the same March-based years and
// 400-year eras as DaysFromCivil. Months 1 and 2 add one year back, so 0 gives 1970-01-01.
CivilDay CivilFromDays(long long days) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {static_cast<long long>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// The month must be 1 to 12. ReadDay checks the month range before it calls here, so the table is
// never indexed out of range.
unsigned DaysInMonth(long long year, unsigned month) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

/// Reads the text from left to right.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_position == m_text.size(); }
    bool Next(char expected) {
        if (AtEnd() || m_text[m_position] != expected)
            return false;
        ++m_position;
        return true;
    }
    bool Peek(char expected) const { return !AtEnd() && m_text[m_position] == expected; }
    /// Exactly count decimal digits.
    bool Digits(int count, long long& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (AtEnd() || m_text[m_position] < '0' || m_text[m_position] > '9')
                return false;
            value = value * 10 + (m_text[m_position++] - '0');
        }
        return true;
    }
    /// One or more decimal digits after a point, as the fraction they stand for.
    bool Fraction(double& fraction) {
        fraction = 0;
        double scale = 0.1;
        const size_t start = m_position;
        while (!AtEnd() && m_text[m_position] >= '0' && m_text[m_position] <= '9') {
            fraction += (m_text[m_position++] - '0') * scale;
            scale /= 10;
        }
        return m_position > start;
    }

private:
    std::string_view m_text;
    size_t m_position = 0;
};

// Reads "yyyy-mm-dd" into a DATE day number: 1970-01-01 gives 0 + 25569 = 25569. Years below 100
// and days past the month's end (2001-02-29) fail.
bool ReadDay(Cursor& cursor, long long& day) {
    long long year = 0, month = 0, dayOfMonth = 0;
    if (!cursor.Digits(4, year) || !cursor.Next('-') || !cursor.Digits(2, month) ||
        !cursor.Next('-') || !cursor.Digits(2, dayOfMonth))
        return false;
    if (year < 100 || month < 1 || month > 12 || dayOfMonth < 1 ||
        dayOfMonth > DaysInMonth(year, static_cast<unsigned>(month)))
        return false;
    day = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(dayOfMonth)) -
          kDateDayOfEpoch;
    return true;
}

/// hh:mm:ss with an optional fraction of the second; seconds since midnight.
bool ReadTime(Cursor& cursor, double& seconds) {
    long long hour = 0, minute = 0, second = 0;
    if (!cursor.Digits(2, hour) || !cursor.Next(':') || !cursor.Digits(2, minute) ||
        !cursor.Next(':') || !cursor.Digits(2, second))
        return false;
    // A second of 60 is refused. A fraction needs at least one digit after the point.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    double fraction = 0;
    if (cursor.Next('.') && !cursor.Fraction(fraction))
        return false;
    seconds = static_cast<double>(hour * 3600 + minute * 60 + second) + fraction;
    return true;
}

/// "Z", "+hh:mm" or "-hh:mm": the zone's offset from UTC in seconds.
bool ReadZone(Cursor& cursor, long long& offset) {
    if (cursor.Next('Z')) {
        offset = 0;
        return true;
    }
    // The sign is looked at before Next consumes it, so that a "-" can still be told from a "+".
    const bool minus = cursor.Peek('-');
    if (!cursor.Next('+') && !cursor.Next('-'))
        return false;
    long long hours = 0, minutes = 0;
    if (!cursor.Digits(2, hours) || !cursor.Next(':') || !cursor.Digits(2, minutes) || hours > 14 ||
        minutes > 59)
        return false;
    offset = (minus ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

/// The offset of local time from UTC at the moment (seconds since 1970 in UTC).
long long LocalOffsetAt(long long utcSeconds) {
    const auto moment = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr)
        return 0;
    return local.tm_gmtoff;
}

/// The offset of local time from UTC for a local time (seconds since 1970 as if it were UTC).
long long LocalOffsetOfLocal(long long localSeconds) {
    const auto asUtc = static_cast<std::time_t>(localSeconds);
    std::tm local{};
    if (::gmtime_r(&asUtc, &local) == nullptr)
        return 0;
    local.tm_isdst = -1;
    const std::time_t moment = ::mktime(&local);
    return moment == static_cast<std::time_t>(-1) ? 0 : localSeconds - moment;
}

// Remainder that is never negative, so times before midnight or 1970 still give a time of day:
// FloorMod(-3600, 86400) = 82800.
long long FloorMod(long long value, long long divisor) {
    return ((value % divisor) + divisor) % divisor;
}

/// Moves a day and time given in a zone (offset seconds from UTC) into local time. A time of
/// the Time form has no day: it moves by today's difference between the zones.
void ZoneToLocal(TypeForm form, long long offset, long long& day, double& seconds) {
    ::tzset(); // the zone rules as the environment has them now
    const double wholeSeconds = std::floor(seconds);
    const double fraction = seconds - wholeSeconds;
    // The Time form has no day, so it uses the offset in force now. For "10:00:00+02:00" at UTC+1:
    // 36000 - 7200 + 3600 = 32400, which is 09:00. The result wraps past midnight without changing
    // a day.
    if (form == TypeForm::Time) {
        const long long now = static_cast<long long>(std::time(nullptr));
        const long long local = static_cast<long long>(wholeSeconds) - offset + LocalOffsetAt(now);
        seconds = static_cast<double>(FloorMod(local, kSecondsPerDay)) + fraction;
        return;
    }
    // The DATE day becomes seconds since 1970 by adding kDateDayOfEpoch. The zone's offset is
    // taken off to get UTC, and the local offset at that moment is added. The day is then
    // recounted, since the move may cross midnight.
    const long long utc =
        (day + kDateDayOfEpoch) * kSecondsPerDay + static_cast<long long>(wholeSeconds) - offset;
    const long long local = utc + LocalOffsetAt(utc);
    const long long secondsOfDay = FloorMod(local, kSecondsPerDay);
    day = (local - secondsOfDay) / kSecondsPerDay - kDateDayOfEpoch;
    seconds = static_cast<double>(secondsOfDay) + fraction;
}

// A negative DATE keeps its time as a fraction that counts forward in magnitude, so day -1 at
// 06:00 is -1.25, not -0.75.
DATE ToDate(long long day, double secondsOfDay) {
    const double fraction = secondsOfDay / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

/// The day and the milliseconds of the day of a DATE, rounded to the millisecond.
void SplitDate(DATE date, long long& day, long long& milliseconds) {
    // The fraction's absolute value gives the time for negative dates as well. Rounding can reach
    // a whole day, for example 2.999999999 gives 86400000 ms, which becomes day 3 at 0 ms.
    day = static_cast<long long>(date); // toward zero: the day; the fraction counts forward
    milliseconds = std::llround(std::fabs(date - static_cast<double>(day)) * kMillisecondsPerDay);
    if (milliseconds >= kMillisecondsPerDay) {
        milliseconds -= kMillisecondsPerDay;
        ++day;
    }
}

// Seconds in the offset are dropped: 19800 gives "+05:30", -3600 gives "-01:00".
std::string ZoneText(long long offset) {
    if (offset == 0)
        return "Z";
    const long long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

// For 45296500 ms this gives "12:34:56.500", trimmed to "12:34:56.5". The fraction is nonzero, so
// trimming stops at a nonzero digit, before the point.
std::string TimeText(long long milliseconds) {
    const long long seconds = milliseconds / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    std::string result = text;
    if (const long long fraction = milliseconds % 1000) {
        std::snprintf(text, sizeof text, ".%03lld", fraction);
        result += text;
        while (result.back() == '0')
            result.pop_back();
    }
    return result;
}

} // namespace

// The Time form reads no day, so day stays 0. In the DateTime form the time is read only after a
// "T".
bool ParseDateText(TypeForm form, bool zone, std::string_view text, DATE& date) {
    Cursor cursor(text);
    long long day = 0;
    double seconds = 0;
    if (form != TypeForm::Time && !ReadDay(cursor, day))
        return false;
    const bool hasTime = form == TypeForm::Time || (form == TypeForm::DateTime && cursor.Next('T'));
    if (hasTime && !ReadTime(cursor, seconds))
        return false;
    long long offset = 0;
    // A zone is read only when text is left. With no zone, the value is taken as local time and
    // not moved.
    const bool hasZone = zone && !cursor.AtEnd();
    if (hasZone && !ReadZone(cursor, offset))
        return false;
    // Trailing text of any kind makes the whole text fail.
    if (!cursor.AtEnd())
        return false;
    if (hasZone)
        ZoneToLocal(form, offset, day, seconds);
    date = ToDate(day, seconds);
    // These bounds keep the years 100 to 9999 that the header promises.
    return date > -657435.0 && date < 2958466.0;
}

std::string FormatDateText(TypeForm form, bool zone, DATE date) {
    long long day = 0, milliseconds = 0;
    SplitDate(date, day, milliseconds);
    std::string text;
    // The day is turned back with the same epoch shift that ReadDay applies. The Date form returns
    // here, before the zone, so it never carries one.
    if (form != TypeForm::Time) {
        const CivilDay civil = CivilFromDays(day + kDateDayOfEpoch);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", civil.year, civil.month,
                      civil.day);
        text = buffer;
        if (form == TypeForm::Date)
            return text;
        text += "T";
    }
    text += TimeText(milliseconds);
    // The Time form shows today's offset, which matches how ParseDateText moves a zoned time. The
    // other forms show the offset in force at that local moment.
    if (zone) {
        ::tzset();
        const long long local = (day + kDateDayOfEpoch) * kSecondsPerDay + milliseconds / 1000;
        text += ZoneText(form == TypeForm::Time
                             ? LocalOffsetAt(static_cast<long long>(std::time(nullptr)))
                             : LocalOffsetOfLocal(local));
    }
    return text;
}

} // namespace krd::xml
