#include <krd/krd.h>
#include <gtest/gtest.h>
TEST(CStringSmoke, Builds) { CString s("abc"); EXPECT_EQ(s.GetLength(), 3); }
