#include <gtest/gtest.h>
#include <krd/krd.h>
TEST(CStringSmoke, Builds) {
    CString s("abc");
    EXPECT_EQ(s.GetLength(), 3);
}
