// IniCacheTest.cpp: a reader sees every change of the file, however it was made, and several
// processes writing one file at once lose no entry.
#include <krd/krd.h>

#include "IniTestSupport.h"
#include "support/ChildProcesses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using krd::test::WindowsName;

std::string Read(const std::string& name) {
    char buffer[32];
    GetPrivateProfileStringA("S", "k", "<default>", buffer, sizeof(buffer), name.c_str());
    return buffer;
}

TEST(IniCache, EveryKindOfChangeIsSeenByTheNextRead) {
    const std::string path = krd::test::MakeIniFile("watched.ini", "[S]\r\nk=one\r\n");
    const std::string name = WindowsName(path);
    ASSERT_EQ(Read(name), "one");

    // Replaced by another file of the same size (a rename, as every writer does it).
    krd::test::WriteFileBytes(path + ".new", "[S]\r\nk=two\r\n");
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    EXPECT_EQ(Read(name), "two");

    // Rewritten in place with the same size; only the modification time tells.
    krd::test::WriteFileBytes(path, "[S]\r\nk=six\r\n");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(Read(name), "six");

    // Written through the function itself.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "ten", name.c_str()));
    EXPECT_EQ(Read(name), "ten");

    // Removed.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(Read(name), "<default>");
}

// The race is about the lock and the atomic replacement, not about the disk: on a memory file
// system the 2,000 synced writes take a second instead of half a minute.
std::string RaceFolder() {
    const std::string memory = "/dev/shm/krd-ini-race-" + std::to_string(::getpid());
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm") &&
        std::filesystem::create_directories(memory, error))
        return memory;
    return krd::test::MakeTempFolder("race");
}

TEST(IniCache, FourProcessesWritingOneFileAtOnceLoseNothing) {
    const std::string folder = RaceFolder();
    const std::string path = folder + "/race.ini";
    const std::string name = WindowsName(path);
    const std::string writer = std::string(KRD_TEST_BINARY_DIR) + "/tests/ini/krd_ini_writer";
    const int perProcess = 500;
    std::vector<std::vector<std::string>> commands;
    for (const char* tag : {"p0", "p1", "p2", "p3"})
        commands.push_back({writer, name, tag, std::to_string(perProcess)});
    EXPECT_EQ(krd::test::RunAllAtOnce(commands), (std::vector<int>{0, 0, 0, 0}));

    for (const char* tag : {"p0", "p1", "p2", "p3"}) {
        for (int i = 0; i < perProcess; ++i) {
            const std::string key = std::string(tag) + "-" + std::to_string(i);
            ASSERT_EQ(GetPrivateProfileIntA("Race", key.c_str(), -1, name.c_str()), UINT(i)) << key;
        }
    }
    std::vector<char> keys(64 * 1024);
    const DWORD length = GetPrivateProfileStringA("Race", nullptr, "", keys.data(),
                                                  DWORD(keys.size()), name.c_str());
    int count = 0;
    for (DWORD i = 0; i < length; ++i)
        count += keys[i] == '\0';
    EXPECT_EQ(count, 4 * perProcess);
    std::filesystem::remove_all(folder);
}

} // namespace
