// RegistryStartSnapshotTest.cpp: a program's start answers its registry reads from the
// snapshot the previous start left, without opening the store or loading the database library,
// and never with an answer that a change of the store has made wrong.
#include "RegistrySnapshot.h"

#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using krd::registry::RegistrySnapshot;
using krd::registry::StoredValue;
using krd::registry::StoreFileIdentity;
using krd::registry::SubkeyValue;
using Output = std::map<std::string, unsigned long>;

std::string SnapshotPath() {
    return std::string(std::getenv("KRD_PREFIX")) + "/registry.db-start";
}

/// Runs the probe program (with extra names to register) and returns what it printed.
Output StartProbe(const std::vector<std::string>& names = {}) {
    const std::string output = krd::test::TestRoot() + "/probe.txt";
    std::string command = std::string(KRD_REGISTRY_START_PROBE);
    for (const std::string& name : names)
        command += " '" + name + "'";
    EXPECT_EQ(krd::test::RunAllAtOnce({{"/bin/sh", "-c", command + " > " + output}}),
              std::vector<int>{0});
    Output printed;
    std::istringstream lines(krd::test::ReadFileBytes(output));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.rfind('=');
        printed[line.substr(0, equals)] = std::stoul(line.substr(equals + 1));
    }
    return printed;
}

/// Starts the probe until a start no longer opens the store (the test program's own start and
/// the first probe leave the snapshot for the next); fails when that takes more than three.
Output StartUntilAnsweredFromSnapshot() {
    Output printed;
    for (int start = 0; start < 3; ++start) {
        printed = StartProbe();
        if (printed["store-open"] == 0)
            return printed;
    }
    ADD_FAILURE() << "every start opened the store";
    return printed;
}

HKEY CompanyKey() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Korvalis", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

void SetTraceStart(DWORD value) {
    HKEY key = CompanyKey();
    ASSERT_EQ(RegSetValueExA(key, "TraceProgrammStart", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

/// The id the store holds for a registered name (read by this process after its start, so
/// from the store itself).
unsigned long StoredAtomId(const std::string& name) {
    HKEY key = nullptr;
    const std::string path = "System\\krd\\Atoms\\Names\\" + name;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD id = 0, size = sizeof id;
    RegQueryValueExA(key, "Id", nullptr, nullptr, reinterpret_cast<BYTE*>(&id), &size);
    RegCloseKey(key);
    return id;
}

RegistrySnapshot SampleSnapshot() {
    RegistrySnapshot snapshot;
    snapshot.AddKey(2, "\\SOFTWARE\\KORVALIS", 5);
    snapshot.AddValue(5, "TRACEPROGRAMMSTART",
                      StoredValue{"TraceProgrammStart", 4, std::string("\1\0\0\0", 4)});
    snapshot.AddSubkeyValues(12, "ID", {SubkeyValue{"KR Starte Mail Prg", 4, {"\x01\xC0\0\0", 4}}},
                             {13, 14});
    return snapshot;
}

TEST(RegistrySnapshot, FileKeepsEveryAnswerAndWhatItWatches) {
    const StoreFileIdentity store{7, 4711};
    const auto parsed = RegistrySnapshot::Parse(SampleSnapshot().Serialize(store), &store);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->FindKey(2, "\\SOFTWARE\\KORVALIS"), 5);
    EXPECT_FALSE(parsed->FindKey(1, "\\SOFTWARE\\KORVALIS"));
    ASSERT_NE(parsed->FindValue(5, "TRACEPROGRAMMSTART"), nullptr);
    EXPECT_EQ(parsed->FindValue(5, "TRACEPROGRAMMSTART")->data, std::string("\1\0\0\0", 4));
    ASSERT_NE(parsed->FindSubkeyValues(12, "ID"), nullptr);
    EXPECT_EQ(parsed->FindSubkeyValues(12, "ID")->at(0).subkey, "KR Starte Mail Prg");
    for (krd::registry::KeyId watched : {5, 12, 13, 14})
        EXPECT_TRUE(parsed->Watches(watched)) << watched;
    EXPECT_FALSE(parsed->Watches(2));
    EXPECT_TRUE(parsed->WatchesChildrenOf(12));
    EXPECT_FALSE(parsed->WatchesChildrenOf(5));
}

TEST(RegistrySnapshot, DamagedFileOrOneOfAnotherStoreIsRefused) {
    const StoreFileIdentity store{7, 4711};
    const std::string bytes = SampleSnapshot().Serialize(store);
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(RegistrySnapshot::Parse(bytes.substr(0, length), &store)) << length;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string flipped = bytes;
        flipped[at] ^= 0x10;
        EXPECT_FALSE(RegistrySnapshot::Parse(flipped, &store)) << at;
    }
    const StoreFileIdentity recreated{7, 4712};
    EXPECT_FALSE(RegistrySnapshot::Parse(bytes, &recreated));
    EXPECT_TRUE(RegistrySnapshot::Parse(bytes, nullptr)); // as a writer reads it
}

TEST(RegistryStartSnapshot, LaterStartsAnswerWithoutOpeningTheStore) {
    const Output printed = StartUntilAnsweredFromSnapshot();
    EXPECT_EQ(printed.at("database-loaded"), 0u);
    EXPECT_EQ(printed.at("trace-start"), 0u);
    for (const char* name : {"KR ProgrammAenderung", "KR WM_PREPARE_FOR_CLOSE_FRAME"})
        EXPECT_EQ(printed.at(name), StoredAtomId(name)) << name;
    // A start that registers a name of its own still gets the same ids as everybody.
    const Output withNewName = StartProbe({"KRD Neuer Name"});
    EXPECT_EQ(withNewName.at("KRD Neuer Name"), StoredAtomId("KRD Neuer Name"));
    EXPECT_EQ(withNewName.at("KR ProgrammAenderung"), printed.at("KR ProgrammAenderung"));
}

TEST(RegistryStartSnapshot, EveryChangeOfAStartValueIsSeenByTheNextStart) {
    StartUntilAnsweredFromSnapshot();
    const std::string tool = KRD_REG_TOOL;
    const std::string key = "HKCU\\Software\\Korvalis";
    struct Step {
        const char* what;
        std::vector<std::string> command; // run as a program of its own
        unsigned long expected;
    };
    const std::vector<Step> steps = {
        {"set by another program", {tool, "set", key, "TraceProgrammStart", "REG_DWORD", "1"}, 1},
        {"deleted by another program", {tool, "delete", key, "TraceProgrammStart"}, 0},
        {"set again", {tool, "set", key, "TraceProgrammStart", "REG_DWORD", "1"}, 1},
        {"its key deleted with everything below", {tool, "delete", key}, 0},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(krd::test::RunAllAtOnce({step.command}), std::vector<int>{0}) << step.what;
        EXPECT_EQ(StartProbe().at("trace-start"), step.expected) << step.what;
        // The start that read the store left a new snapshot; the next one answers from it.
        const Output again = StartProbe();
        EXPECT_EQ(again.at("store-open"), 0u) << step.what;
        EXPECT_EQ(again.at("trace-start"), step.expected) << step.what;
    }
    SetTraceStart(1); // by this process, through the library
    EXPECT_EQ(StartProbe().at("trace-start"), 1u);
}

TEST(RegistryStartSnapshot, AtomTableMadeAnewIsNotAnsweredFromTheSnapshot) {
    StartUntilAnsweredFromSnapshot();
    ASSERT_EQ(krd::test::RunAllAtOnce({{KRD_REG_TOOL, "delete", "HKLM\\System\\krd\\Atoms"}}),
              std::vector<int>{0});
    // This process takes the first number of the new table for a name of its own; a start
    // that still believed the old table would give that number to a message of the library.
    const UINT first = RegisterWindowMessageA("KRD Zuerst Registriert");
    ASSERT_EQ(first, 0xC000u);
    const Output printed = StartProbe({"KRD Zuerst Registriert"});
    EXPECT_EQ(printed.at("KRD Zuerst Registriert"), first);
    std::set<unsigned long> ids;
    for (const char* name :
         {"KRD Zuerst Registriert", "KR ProgrammAenderung", "KR WM_PREPARE_FOR_CLOSE_FRAME"}) {
        EXPECT_EQ(printed.at(name), StoredAtomId(name)) << name;
        ids.insert(printed.at(name));
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST(RegistryStartSnapshot, DamagedSnapshotIsIgnoredAndWrittenAnew) {
    const unsigned long id = StartUntilAnsweredFromSnapshot().at("KR ProgrammAenderung");
    const std::string whole = krd::test::ReadFileBytes(SnapshotPath());
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), std::string(), std::string(whole.size(), '\xff')}) {
        krd::test::WriteFileBytes(SnapshotPath(), damaged);
        const Output printed = StartProbe();
        EXPECT_EQ(printed.at("store-open"), 1u);
        EXPECT_EQ(printed.at("KR ProgrammAenderung"), id);
        EXPECT_EQ(StartProbe().at("store-open"), 0u);
    }
}

// The snapshot's lock orders a start that renews the snapshot against the programs that change
// the store; this process holds it the way a renewing start does.
class HeldSnapshotLock {
public:
    HeldSnapshotLock() {
        m_fd = ::open((SnapshotPath() + "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        EXPECT_EQ(::fcntl(m_fd, F_OFD_SETLK, &lock), 0);
    }
    ~HeldSnapshotLock() { Release(); }
    void Release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

TEST(RegistryStartSnapshot, StartLeavesNoSnapshotWhileAnotherProgramHoldsTheLock) {
    StartUntilAnsweredFromSnapshot();
    ASSERT_EQ(::unlink(SnapshotPath().c_str()), 0);
    HeldSnapshotLock lock;
    EXPECT_EQ(StartProbe().at("store-open"), 1u);
    EXPECT_NE(::access(SnapshotPath().c_str(), F_OK), 0);
    lock.Release();
    StartProbe();
    EXPECT_EQ(StartProbe().at("store-open"), 0u);
}

TEST(RegistryStartSnapshot, UnusableLockCostsTheSnapshotButNoChange) {
    StartUntilAnsweredFromSnapshot();
    const std::string lockPath = SnapshotPath() + "lock";
    ASSERT_EQ(::unlink(lockPath.c_str()), 0);
    ASSERT_EQ(::mkdir(lockPath.c_str(), 0700), 0); // cannot be opened for locking
    ASSERT_EQ(krd::test::RunAllAtOnce({{KRD_REG_TOOL, "set", "HKCU\\Software\\Korvalis",
                                        "TraceProgrammStart", "REG_DWORD", "1"}}),
              std::vector<int>{0});
    EXPECT_NE(::access(SnapshotPath().c_str(), F_OK), 0);
    for (int start = 0; start < 2; ++start) {
        const Output printed = StartProbe();
        EXPECT_EQ(printed.at("trace-start"), 1u);
        EXPECT_EQ(printed.at("store-open"), 1u);
    }
}

TEST(RegistryStartSnapshot, ChangeWaitsWhileTheSnapshotIsRenewed) {
    StartUntilAnsweredFromSnapshot();
    HeldSnapshotLock lock;
    char* const arguments[] = {const_cast<char*>(KRD_REG_TOOL),
                               const_cast<char*>("set"),
                               const_cast<char*>("HKCU\\Software\\Korvalis"),
                               const_cast<char*>("TraceProgrammStart"),
                               const_cast<char*>("REG_DWORD"),
                               const_cast<char*>("1"),
                               nullptr};
    pid_t writer = 0;
    ASSERT_EQ(::posix_spawn(&writer, KRD_REG_TOOL, nullptr, nullptr, arguments, environ), 0);
    ::usleep(300 * 1000);
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the change did not wait for the lock";
    lock.Release();
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(StartProbe().at("trace-start"), 1u);
}

} // namespace
