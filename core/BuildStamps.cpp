// BuildStamps.cpp: the date and time stamp of the library's build, with their search markers.
#include <krd/core/LibraryStartup.h>

namespace {

constexpr char kDateMarker[] = "CDKRD682879234";
constexpr char kTimestampMarker[] = "CTSKRD682879234";
constexpr int kDateMarkerLength = sizeof kDateMarker - 1;           // 14
constexpr int kTimestampMarkerLength = sizeof kTimestampMarker - 1; // 15

// The date stamp is the compiler's date text right behind its marker.
constexpr char kDateStamp[] = "CDKRD682879234" __DATE__;

constexpr const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr const char kWeekdays[] = "SunMonTueWedThuFriSat";

constexpr int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

constexpr int MonthOf(const char* date) {
    for (int month = 0; month < 12; ++month) {
        if (kMonths[month * 3] == date[0] && kMonths[month * 3 + 1] == date[1] &&
            kMonths[month * 3 + 2] == date[2])
            return month + 1;
    }
    return 1;
}

/// 0 = Sunday, for a date of the Gregorian calendar.
constexpr int WeekdayOf(int year, int month, int day) {
    constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

struct TimestampText {
    char text[sizeof kTimestampMarker - 1 + 24 + 1] = {};
};

/// The marker and "Ddd Mmm dd hh:mm:ss yyyy" from the compiler's date and time.
constexpr TimestampText MakeTimestamp(const char* date, const char* time) {
    TimestampText stamp;
    int at = 0;
    for (int i = 0; i < kTimestampMarkerLength; ++i)
        stamp.text[at++] = kTimestampMarker[i];
    const int day = Digit(date[4]) * 10 + Digit(date[5]);
    const int year =
        Digit(date[7]) * 1000 + Digit(date[8]) * 100 + Digit(date[9]) * 10 + Digit(date[10]);
    const int weekday = WeekdayOf(year, MonthOf(date), day);
    for (int i = 0; i < 3; ++i)
        stamp.text[at++] = kWeekdays[weekday * 3 + i];
    stamp.text[at++] = ' ';
    for (int i = 0; i < 7; ++i) // "Mmm dd "
        stamp.text[at++] = date[i];
    for (int i = 0; i < 8; ++i) // "hh:mm:ss"
        stamp.text[at++] = time[i];
    stamp.text[at++] = ' ';
    for (int i = 7; i < 11; ++i)
        stamp.text[at++] = date[i];
    return stamp;
}

constexpr TimestampText kTimestampStamp = MakeTimestamp(__DATE__, __TIME__);

static_assert(sizeof kDateStamp - 1 == kDateMarkerLength + 11);

} // namespace

const char* const pCompileDatumKRDDataFile = kDateStamp;
const char* const pCompileTimestampKRDDataFile = kTimestampStamp.text;

CString GetCompileDatumKRD() {
    return CString(pCompileDatumKRDDataFile + kDateMarkerLength);
}

CString GetCompileTimestampKRD() {
    return CString(pCompileTimestampKRDDataFile + kTimestampMarkerLength);
}
