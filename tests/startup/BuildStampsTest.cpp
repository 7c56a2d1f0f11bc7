// BuildStampsTest.cpp: the build stamps, their formats and their markers in the library's file.
#include "support/TestEnvironment.h"

#include <krd/core/LibraryStartup.h>
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <regex>
#include <string>

namespace {

// The date must have the __DATE__ layout and the stamp the __TIMESTAMP__ layout, each with a
// space-padded day.
TEST(BuildStamps, DateAndTimestampHaveTheCompilerFormats) {
    const std::string date = GetCompileDatumKRD().StdString();
    const std::string stamp = GetCompileTimestampKRD().StdString();
    ASSERT_TRUE(std::regex_match(date, std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}"))) << date;
    ASSERT_TRUE(std::regex_match(
        stamp,
        std::regex(
            "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] [0-9]{4}")))
        << stamp;
    // The timestamp holds month and day at offset 4 and the year from offset 20, so both stamps
    // must name the same day.
    EXPECT_EQ(stamp.substr(4, 7), date.substr(0, 7));
    EXPECT_EQ(stamp.substr(20), date.substr(7));

    // The weekday belongs to the date.
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // month counts from 1, as std::chrono::month expects.
    unsigned month = 1;
    while (date.compare(0, 3, months[month - 1]) != 0)
        ++month;
    const std::chrono::year_month_day day{
        std::chrono::year(std::stoi(date.substr(7))), std::chrono::month(month),
        std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(4, 2))))};
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // c_encoding numbers Sunday as 0, which matches the order of the table.
    EXPECT_EQ(stamp.substr(0, 3),
              weekdays[std::chrono::weekday(std::chrono::sys_days(day)).c_encoding()]);
}

TEST(BuildStamps, MarkersStandRightBeforeTheStampsInTheLibraryFile) {
    // Each data string is a fixed marker followed directly by its stamp, so a search for that
    // string in the library file finds the stamp.
    EXPECT_EQ(std::string(pCompileDatumKRDDataFile),
              "CDKRD682879234" + GetCompileDatumKRD().StdString());
    EXPECT_EQ(std::string(pCompileTimestampKRDDataFile),
              "CTSKRD682879234" + GetCompileTimestampKRD().StdString());
    Dl_info info{};
    // dladdr gives the file the function was loaded from, so the bytes searched are those of the
    // library in use.
    ASSERT_NE(::dladdr(reinterpret_cast<const void*>(&GetCompileDatumKRD), &info), 0);
    const std::string file = krd::test::ReadFileBytes(info.dli_fname);
    EXPECT_NE(file.find(pCompileDatumKRDDataFile), std::string::npos);
    EXPECT_NE(file.find(pCompileTimestampKRDDataFile), std::string::npos);
}

} // namespace
