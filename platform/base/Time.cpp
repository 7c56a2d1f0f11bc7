// Time.cpp: local and system time, the tick counter, and CTime.
#include <krd/platform/base/Time.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// std::tm counts years from 1900 and months from 0, while SYSTEMTIME counts them in full and from
// 1. So tm_mon 0 becomes wMonth 1. tm_wday and wDayOfWeek both use 0 for Sunday.
SYSTEMTIME ToSystemTime(const std::tm& tm, int milliseconds) {
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
    return st;
}

// Seconds and milliseconds come from one clock reading, so they belong to the same instant;
// milliseconds is 0..999.
void Now(std::time_t& seconds, int& milliseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    seconds = ts.tv_sec;
    milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    std::time_t seconds;
    int ms;
    Now(seconds, ms);
    std::tm tm{};
    // localtime_r fills the caller's tm instead of a shared static buffer.
    localtime_r(&seconds, &tm);
    *time = ToSystemTime(tm, ms);
}

void GetSystemTime(LPSYSTEMTIME time) {
    std::time_t seconds;
    int ms;
    Now(seconds, ms);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    *time = ToSystemTime(tm, ms);
}

// The monotonic clock does not jump when the wall clock is set, so differences between two
// readings stay meaningful. Its zero point is unspecified.
ULONGLONG GetTickCount64() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec / 1000000);
}

DWORD GetTickCount() {
    // Truncating to 32 bits wraps about every 49.7 days (2^32 ms), so callers compare ticks by
    // unsigned difference.
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving applies. mktime also normalises
    // out-of-range fields: month 13 becomes January of the next year.
    tm.tm_isdst = -1;
    m_time = std::mktime(&tm);
}

// Milliseconds and the day of the week are dropped; mktime derives the weekday itself.
CTime::CTime(const SYSTEMTIME& t)
    : CTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond) {}

CTime CTime::GetCurrentTime() {
    return CTime(std::time(nullptr));
}

// Every getter converts m_time again, so results follow the current local time zone.
std::tm CTime::Local() const {
    std::tm tm{};
    localtime_r(&m_time, &tm);
    return tm;
}

int CTime::GetYear() const {
    return Local().tm_year + 1900;
}
int CTime::GetMonth() const {
    return Local().tm_mon + 1;
}
int CTime::GetDay() const {
    return Local().tm_mday;
}
int CTime::GetHour() const {
    return Local().tm_hour;
}
int CTime::GetMinute() const {
    return Local().tm_min;
}
int CTime::GetSecond() const {
    return Local().tm_sec;
}
int CTime::GetDayOfWeek() const {
    // tm_wday runs 0..6 from Sunday, so this returns 1..7 with Sunday as 1.
    return Local().tm_wday + 1;
}

CString CTime::Format(const char* format) const {
    if (format == nullptr || *format == '\0')
        return CString();
    const std::tm tm = Local();
    char buffer[512];
    // strftime returns 0 when the result does not fit in 512 bytes, which gives an empty CString.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return CString(buffer, static_cast<int>(n));
}
