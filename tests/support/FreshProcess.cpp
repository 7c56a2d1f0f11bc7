// FreshProcess.cpp: runs the current test again in a new process of the test program.
#include "support/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace krd::test {
namespace {

constexpr const char* kMarker = "KRD_TEST_FRESH_PROCESS";

} // namespace

bool InFreshProcess() {
    return std::getenv(kMarker) != nullptr;
}

// Builds a gtest filter "Suite.Name" from the running test and spawns this program's own binary,
// found through /proc/self/exe, so only that one test runs in the child.
int RunTestInFreshProcess() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr)
        return -1;
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char program[4096];
    // readlink writes no terminating NUL, so one byte is kept free and the terminator is placed at
    // length by hand.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return -1;
    program[length] = '\0';
    ::setenv(kMarker, "1", 1);
    char* const arguments[] = {program, const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    const int started = ::posix_spawn(&child, program, nullptr, nullptr, arguments, environ);
    ::unsetenv(kMarker);
    int status = 0;
    if (started != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace krd::test
