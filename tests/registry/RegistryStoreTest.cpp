// RegistryStoreTest.cpp: the store file itself: its mode and journal, several writing
// processes at once, and a store that cannot be opened.
#include <krd/krd.h>

#include "support/ChildProcesses.h"
#include "support/FreshProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string StorePath() {
    return std::string(std::getenv("KRD_PREFIX")) + "/registry.db";
}

TEST(RegistryStore, FileIsPrivateAndUsesWriteAheadLogging) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    struct stat info {};
    ASSERT_EQ(::stat(StorePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Bytes 18 and 19 of an SQLite file are 2 when the database is in WAL mode.
    const std::string header = krd::test::ReadFileBytes(StorePath()).substr(0, 20);
    ASSERT_EQ(header.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

TEST(RegistryStore, FourProcessesWritingAtOnceLoseNothing) {
    const std::string writer =
        std::string(KRD_TEST_BINARY_DIR) + "/tests/registry/krd_registry_writer";
    const int perProcess = 500;
    std::vector<std::vector<std::string>> commands;
    for (const char* tag : {"p0", "p1", "p2", "p3"})
        commands.push_back({writer, tag, std::to_string(perProcess)});
    EXPECT_EQ(krd::test::RunAllAtOnce(commands), (std::vector<int>{0, 0, 0, 0}));

    HKEY race = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Race", 0, KEY_READ, &race),
              ERROR_SUCCESS);
    for (const char* tag : {"p0", "p1", "p2", "p3"}) {
        for (int i = 0; i < perProcess; ++i) {
            const std::string name = std::string(tag) + "-" + std::to_string(i);
            DWORD value = 0xFFFFFFFF;
            DWORD size = sizeof(value);
            ASSERT_EQ(RegQueryValueExA(race, name.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS)
                << name;
            EXPECT_EQ(value, DWORD(i)) << name;
        }
    }
    HKEY keys = nullptr;
    ASSERT_EQ(RegOpenKeyExA(race, "Keys", 0, KEY_READ, &keys), ERROR_SUCCESS);
    std::set<std::string> names;
    char name[32];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(name);
        if (RegEnumKeyExA(keys, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 4u * perProcess);
    RegCloseKey(keys);
    RegCloseKey(race);
}

TEST(RegistryStore, ForkedChildUsesAStoreConnectionOfItsOwn) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Fork", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD parent = 1;
    ASSERT_EQ(RegSetValueExA(key, "parent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&parent),
                             sizeof(parent)),
              ERROR_SUCCESS);
    const pid_t child = ::fork();
    if (child == 0) {
        // The inherited handle stays valid; the child's calls must not use the parent's
        // database connection.
        DWORD value = 0;
        DWORD size = sizeof(value);
        const DWORD mine = 2;
        const bool ok =
            RegQueryValueExA(key, "parent", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) == ERROR_SUCCESS &&
            value == 1 &&
            RegSetValueExA(key, "child", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mine),
                           sizeof(mine)) == ERROR_SUCCESS;
        ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DWORD value = 0;
    DWORD size = sizeof(value);
    EXPECT_EQ(
        RegQueryValueExA(key, "child", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    RegCloseKey(key);
}

/// The library opens the store when it is loaded (its window messages are registered there),
/// so a broken store must be in place before the process starts: the test body runs again in
/// a new process. Removes the store the current process made.
void RemoveStore() {
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(StorePath() + suffix);
}

TEST(RegistryStore, StoreThatCannotBeOpenedFailsEveryCallCleanly) {
    if (!krd::test::InFreshProcess()) {
        // A folder where the database file belongs: no open can succeed, also for root.
        RemoveStore();
        std::filesystem::create_directories(StorePath());
        EXPECT_EQ(krd::test::RunTestInFreshProcess(), 0);
        return;
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_CANTOPEN);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&one), sizeof(one)),
              ERROR_CANTOPEN);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size),
              ERROR_CANTOPEN);
    EXPECT_EQ(SHRegGetValueA(HKEY_LOCAL_MACHINE, "Software", "v", SRRF_RT_REG_SZ, nullptr, nullptr,
                             &size),
              ERROR_CANTOPEN);
    EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
}

TEST(RegistryStore, FileThatIsNoDatabaseIsLeftUntouched) {
    const std::string garbage(4096, 'x');
    if (!krd::test::InFreshProcess()) {
        RemoveStore();
        krd::test::WriteFileBytes(StorePath(), garbage);
        EXPECT_EQ(krd::test::RunTestInFreshProcess(), 0);
        return;
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_CANTOPEN);
    EXPECT_EQ(krd::test::ReadFileBytes(StorePath()), garbage);
}

} // namespace
