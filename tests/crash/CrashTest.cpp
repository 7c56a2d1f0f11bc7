// CrashTest.cpp: placeholder replaced below.
#include <gtest/gtest.h>
TEST(Crash, Placeholder) {}
