// WinCrtTest.cpp: strtol and strtoul with the results of Windows' 32-bit long.
#include <krd/platform/base/WinCrt.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// One input with its base, the expected results of both functions, and the characters consumed,
// which are the same for both.
struct Case {
    const char* text;
    int base;
    LONG signedValue;
    ULONG unsignedValue;
    // Counts leading spaces and the sign as well as digits; for example, "  -17x" consumes 5 and
    // stops at 'x'.
    int digitsRead;
};

TEST(WinCrt, ConversionsSaturateAt32Bits) {
    // On overflow WinStrtol gives the 32-bit limits and WinStrtoul gives 0xFFFFFFFF, yet the end
    // pointer still passes every digit. WinStrtoul negates a negative value that fits: for "-17"
    // it gives 2^32 - 17 = 0xFFFFFFEF, and for "-2147483649" it gives 2^32 - 2147483649 =
    // 0x7FFFFFFF.
    const Case cases[] = {
        {"42", 10, 42, 42, 2},
        {"  -17x", 10, -17, 0xFFFFFFEF, 5},
        {"2147483647", 10, 2147483647, 2147483647, 10},
        {"2147483648", 10, 2147483647, 2147483648u, 10},
        {"-2147483649", 10, -2147483647 - 1, 0x7FFFFFFF, 11},
        {"4294967295", 10, 2147483647, 0xFFFFFFFF, 10},
        {"4294967296", 10, 2147483647, 0xFFFFFFFF, 10},
        {"99999999999999999999", 10, 2147483647, 0xFFFFFFFF, 20},
        {"-99999999999999999999", 10, -2147483647 - 1, 0xFFFFFFFF, 21},
        {"0x10", 0, 16, 16, 4},
        {"ffffffff", 16, 2147483647, 0xFFFFFFFF, 8},
        {"010", 0, 8, 8, 3},
        {"", 10, 0, 0, 0},
        {"zz", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(krd::WinStrtol(c.text, &end, c.base), c.signedValue) << c.text;
        // When nothing is parsed, as with "" and "zz", end must point back at the start of the
        // text, an offset of 0.
        EXPECT_EQ(end - c.text, c.digitsRead) << c.text;
        // 'end' still holds WinStrtol's result, so this check proves WinStrtoul sets it again.
        EXPECT_EQ(krd::WinStrtoul(c.text, &end, c.base), c.unsignedValue) << c.text;
        EXPECT_EQ(end - c.text, c.digitsRead) << c.text;
    }
}

} // namespace
