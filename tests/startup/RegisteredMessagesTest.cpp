// RegisteredMessagesTest.cpp: every registered message has one id for its name in all modules
// and all processes of a prefix; the constants of the messages.
#include "MessageNames.h"
#include "support/ChildProcesses.h"
#include "support/TestEnvironment.h"

#include <krd/core/RegisteredMessages.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui/RegisteredMessages.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using IdTable = std::map<std::string, unsigned int>;

/// Runs the probe program twice at once and returns the ids each printed (the registered
/// messages, then the extra names).
std::vector<IdTable> ProbeTwiceAtOnce(const std::string& extraNames = "") {
    // Each probe writes to its own file under the test root, so the two outputs running at the
    // same time do not mix.
    const std::string root = krd::test::TestRoot();
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < 2; ++i)
        commands.push_back({"/bin/sh", "-c",
                            std::string(KRD_STARTUP_PROBE) + " " + extraNames + " > " + root +
                                "/probe" + std::to_string(i) + ".txt"});
    // Both commands start together, and each result is expected to be 0 before its file is read.
    const auto results = krd::test::RunAllAtOnce(commands);
    std::vector<IdTable> tables;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i], 0);
        IdTable table;
        std::istringstream lines(
            krd::test::ReadFileBytes(root + "/probe" + std::to_string(i) + ".txt"));
        for (std::string line; std::getline(lines, line);) {
            // The id follows the last '=', so a name that itself contains '=' stays whole in the
            // key.
            const size_t equals = line.rfind('=');
            table[line.substr(0, equals)] =
                static_cast<unsigned int>(std::stoul(line.substr(equals + 1)));
        }
        tables.push_back(table);
    }
    return tables;
}

// Exported ids are read as the library registered them at load. Internal messages are registered
// here by name, which must hand back the id already in the table.
IdTable OwnIds() {
    IdTable table;
    for (const auto& entry : krd::test::RegisteredNames())
        table[entry.name] =
            entry.exported != nullptr ? *entry.exported : RegisterWindowMessageA(entry.name);
    return table;
}

TEST(RegisteredMessages, EveryNameHasItsOwnIdInTheRegisteredRange) {
    std::set<unsigned int> ids;
    for (const auto& [name, id] : OwnIds()) {
        EXPECT_GE(id, 0xC000u) << name;
        EXPECT_LE(id, 0xFFFFu) << name;
        ids.insert(id);
    }
    // The set drops duplicates, so its size equals the count of names (16) only if no two names
    // share an id.
    EXPECT_EQ(ids.size(), krd::test::RegisteredNames().size());
}

TEST(RegisteredMessages, TwoProcessesOfThePrefixGetTheSameIds) {
    const IdTable own = OwnIds();
    // The map comparison checks both the keys and the ids, so each probe must report every name
    // with exactly this process's id.
    for (const IdTable& probe : ProbeTwiceAtOnce())
        EXPECT_EQ(probe, own);
}

TEST(RegisteredMessages, AnotherProcessFindsNamesWithBackslashAndPercentInAnyCase) {
    // The table keeps such names escaped; a later process reads them back from it.
    const UINT first = RegisterWindowMessageA("Krd\\Test%41Name");
    const UINT second = RegisterWindowMessageA("Krd%5cTest");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    for (const IdTable& probe :
         ProbeTwiceAtOnce("'KRD\\test%41name' 'krd%5Ctest' 'Krd\\TestAName'")) {
        EXPECT_EQ(probe.at("KRD\\test%41name"), first);
        EXPECT_EQ(probe.at("krd%5Ctest"), second);
        EXPECT_NE(probe.at("Krd\\TestAName"), first);
    }
}

TEST(RegisteredMessages, TwoProcessesStartingInANewPrefixAgree) {
    // Both register every name first in an empty store, at the same moment.
    const std::string prefix = krd::test::MakeTempFolder("new-prefix");
    ::setenv("KRD_PREFIX", prefix.c_str(), 1);
    const std::vector<IdTable> probes = ProbeTwiceAtOnce();
    EXPECT_EQ(probes[0], probes[1]);
    // Both probes must report all 16 names, and both must agree on each id.
    EXPECT_EQ(probes[0].size(), krd::test::RegisteredNames().size());
}

TEST(RegisteredMessages, AnotherModuleOfTheProcessGetsTheSameIds) {
    const HINSTANCE module = LoadLibraryA(KRD_STARTUP_EXTENSION);
    ASSERT_NE(module, nullptr) << GetLastError();
    // The address returned by GetProcAddress is cast through void* to the signature of the
    // exported function.
    const auto registerInModule = reinterpret_cast<unsigned int (*)(const char*)>(
        reinterpret_cast<void*>(GetProcAddress(module, "KrdExtensionRegisterMessage")));
    ASSERT_NE(registerInModule, nullptr);
    for (const auto& [name, id] : OwnIds()) {
        std::string otherCase = name;
        for (char& c : otherCase)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(registerInModule(otherCase.c_str()), id) << name;
    }
    FreeLibrary(module);
}

TEST(RegisteredMessages, ConstantsOfTheMessages) {
    EXPECT_EQ(WM_GETCURRENTPAGECOUNT_FORPREVIEW_RESULTOK, 0xAF5612CDu);
    EXPECT_EQ(WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CanChange, 0);
    EXPECT_EQ(WM_ZUVAzuzBaseOutlookBar_OnChangeActiveTab_Result_CannotChange, 0x123456);
    EXPECT_EQ(IstServerMagic, IstServerMagic_KRServer);
    EXPECT_EQ(IstServerMagic_KRServer, 0x21072);
    EXPECT_EQ(IstServerMagic_KRWebServer, 0x151172);
    EXPECT_EQ(IstServerMagic_KRMonitor, 0x612354);
    EXPECT_EQ(nMagicValue_IstKalendrin, 0x12435600u);
    EXPECT_EQ(nMagicValue_IstVelmar, 0x12435601u);
    EXPECT_EQ(nMagicValue_IstKRSoftPhone, 0x12435602u);
    // IstServerMagic is a writable variable that starts equal to IstServerMagic_KRServer.
    IstServerMagic = IstServerMagic_KRMonitor; // a program may choose another answer
    EXPECT_EQ(IstServerMagic, 0x612354);
}

} // namespace
