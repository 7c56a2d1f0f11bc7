// RegistryStoreTest.cpp: the store file itself: its mode and journal, several writing
// processes and threads at once, a store that cannot be opened, symbolic links in place of its
// files, and flushing to the disk.
#include <krd/krd.h>

#include "support/ChildProcesses.h"
#include "support/FreshProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

TEST(RegistryStore, ThreadsOfOneProgramShareTheStoreAndItsHandles) {
    HKEY shared = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Threads", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &shared, nullptr),
              ERROR_SUCCESS);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                const DWORD value = static_cast<DWORD>(i);
                DWORD read = 0;
                DWORD size = sizeof(read);
                char listed[32];
                DWORD length = sizeof(listed);
                // Every thread writes, reads back and enumerates through the one shared handle,
                // whose enumeration place the others move all the time.
                const bool ok =
                    RegSetValueExA(shared, name.c_str(), 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&value),
                                   sizeof(value)) == ERROR_SUCCESS &&
                    RegQueryValueExA(shared, name.c_str(), nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(&read), &size) == ERROR_SUCCESS &&
                    read == value &&
                    RegEnumValueA(shared, static_cast<DWORD>(i), listed, &length, nullptr, nullptr,
                                  nullptr, nullptr) == ERROR_SUCCESS;
                failures[t] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));

    std::set<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[32];
        DWORD length = sizeof(name);
        if (RegEnumValueA(shared, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(kThreads * kPerThread));
    RegCloseKey(shared);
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

/// A symbolic link planted in place of one of the store's files.
struct LinkCase {
    const char* suffix; ///< "" for the database itself, "-wal", "-shm"
    bool targetExists;  ///< false: the link dangles
    bool storeExists;   ///< false: the first start, which makes the database
};

const LinkCase kLinkCases[] = {
    {"-wal", true, true},  {"-wal", false, true}, {"-wal", true, false}, {"-shm", true, true},
    {"-shm", false, true}, {"-shm", true, false}, {"", true, false},     {"", false, false},
};

std::string LinkTarget() {
    return krd::test::TestRoot() + "/link-target";
}

/// Every kind of call, each of which must meet the store.
void ExpectEveryCallFailsAtOnce(const std::string& what) {
    HKEY key = nullptr;
    char name[64];
    DWORD length = sizeof(name);
    DWORD size = 0;
    const DWORD one = 1;
    const std::pair<const char*, std::function<LSTATUS()>> calls[] = {
        {"create",
         [&] {
             return RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis", 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
         }},
        {"open", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key); }},
        {"set",
         [&] {
             return RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&one), sizeof(one));
         }},
        {"query",
         [&] {
             return RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size);
         }},
        {"enum value",
         [&] {
             return RegEnumValueA(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr,
                                  nullptr);
         }},
        {"enum key",
         [&] {
             return RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr,
                                  nullptr);
         }},
        {"info",
         [&] {
             return RegQueryInfoKeyA(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &size, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
         }},
        {"get",
         [&] {
             return RegGetValueA(HKEY_CURRENT_USER, "Software", "v", RRF_RT_ANY, nullptr, nullptr,
                                 &size);
         }},
        {"delete tree", [&] { return RegDeleteTreeA(HKEY_CURRENT_USER, "Software"); }},
        {"flush", [&] { return RegFlushKey(HKEY_CURRENT_USER); }},
    };
    for (const auto& [call, run] : calls) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(), ERROR_CANTOPEN) << what << ": " << call;
        // Not a measurement: a call that waits for the store (seconds) instead of failing.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << what << ": " << call << " waited";
    }
}

TEST(RegistryStore, SymbolicLinkAtAStoreFileFailsEveryCallAtOnceAndNothingIsWrittenThroughIt) {
    if (krd::test::InFreshProcess()) {
        const LinkCase& c = kLinkCases[std::atoi(std::getenv("KRD_TEST_LINK_CASE"))];
        ExpectEveryCallFailsAtOnce(std::string("registry.db") + c.suffix);
        return;
    }
    // A store with content, written through to the database file, kept to put back before
    // every case (the library of this process keeps its own connection to the file it opened).
    ASSERT_EQ(RegSetValueA(HKEY_CURRENT_USER, "Software\\Korvalis", REG_SZ, "Inhalt", 0),
              ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    const std::string store = krd::test::ReadFileBytes(StorePath());
    ASSERT_EQ(store.substr(0, 15), "SQLite format 3");

    for (size_t i = 0; i < std::size(kLinkCases); ++i) {
        const LinkCase& c = kLinkCases[i];
        const std::string what =
            std::string("registry.db") + c.suffix + (c.targetExists ? " -> file" : " -> nothing");
        RemoveStore();
        std::filesystem::remove(LinkTarget());
        const std::string linked = StorePath() + c.suffix;
        if (c.storeExists)
            krd::test::WriteFileBytes(StorePath(), store);
        // The target of a link at the database is a good store: only refusing the link keeps
        // it from being used.
        const std::string target = *c.suffix == '\0' ? store : std::string("keep");
        if (c.targetExists)
            krd::test::WriteFileBytes(LinkTarget(), target);
        std::filesystem::create_symlink(LinkTarget(), linked);

        ::setenv("KRD_TEST_LINK_CASE", std::to_string(i).c_str(), 1);
        EXPECT_EQ(krd::test::RunTestInFreshProcess(), 0) << what;
        EXPECT_TRUE(std::filesystem::is_symlink(linked)) << what;
        if (c.targetExists) {
            EXPECT_EQ(krd::test::ReadFileBytes(LinkTarget()), target) << what;
        } else {
            EXPECT_FALSE(std::filesystem::exists(LinkTarget())) << what;
        }
    }
}

TEST(RegistryStore, FlushWritesCommittedChangesIntoTheDatabaseFile) {
    // Committed changes live in the write-ahead log until it is folded into the database; a
    // flush does that and syncs both.
    const std::string marker = "KRD-FLUSH-MARKER-7f3a";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Flush", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "v", 0, REG_BINARY, reinterpret_cast<const BYTE*>(marker.data()),
                             DWORD(marker.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(krd::test::ReadFileBytes(StorePath()).find(marker), std::string::npos);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_NE(krd::test::ReadFileBytes(StorePath()).find(marker), std::string::npos);
    RegCloseKey(key);
    EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);
}

} // namespace
