// Time.h: local and system time, the tick counter, and the framework's CTime.
#pragma once

#include <krd/platform/base/CString.h>

#include <ctime>

KRD_API void GetLocalTime(LPSYSTEMTIME time);
KRD_API void GetSystemTime(LPSYSTEMTIME time);
/// Milliseconds since the system started; wraps after 49.7 days like the Windows counter.
KRD_API DWORD GetTickCount();
KRD_API ULONGLONG GetTickCount64();
KRD_API void Sleep(DWORD milliseconds);

/// A point in time in whole seconds, shown in local time.
class KRD_API CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t time) : m_time(time) {}
    CTime(int year, int month, int day, int hour, int minute, int second);
    explicit CTime(const SYSTEMTIME& time);

    static CTime GetCurrentTime();
    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 1 = Sunday ... 7 = Saturday.
    int GetDayOfWeek() const;
    /// strftime formatting in local time.
    CString Format(const char* format) const;

    auto operator<=>(const CTime&) const = default;
    std::time_t operator-(const CTime& other) const { return m_time - other.m_time; }

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};
