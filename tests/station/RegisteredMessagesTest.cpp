// Registered window messages: one table for all processes of a prefix, names without case.
#include "support/HelperProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using krd::test::HelperProcess;

namespace {

TEST(RegisteredMessages, NamesWithoutRegardToCaseGiveOneIdInTheRegisteredRange) {
    const UINT id = RegisterWindowMessageA("KR ProgrammAenderung");
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("kr programmaenderung"), id);
    EXPECT_EQ(RegisterWindowMessageA("KR PROGRAMMAENDERUNG"), id);
    // Both sides are the same words in different case, with their non-ASCII letters given as
    // escapes, so matching without case must cover those bytes too.
    EXPECT_EQ(RegisterWindowMessageA("Gr\xF6\xDF"
                                     "e \xC4nderung"),
              RegisterWindowMessageA("GR\xD6\xDF"
                                     "E \xE4NDERUNG"));
    std::set<UINT> ids;
    // The names include a backslash, its escaped form "%5C" and a bare percent, each of which must
    // still get an id of its own.
    for (const char* name : {"KR ProgrammAenderung", "KR ProgrammAenderung ProgrammBeenden", "a\\b",
                             "a%5Cb", "a%b", "a/b"})
        ids.insert(RegisterWindowMessageA(name));
    EXPECT_EQ(ids.size(), 6u); // escaping keeps names apart that look alike in the store
}

TEST(RegisteredMessages, UnusableNamesGiveZero) {
    const std::string tooLong(256, 'x');
    for (const char* name : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
        // The error is cleared first so the check below sees an error set by this call.
        SetLastError(0);
        EXPECT_EQ(RegisterWindowMessageA(name), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_NE(RegisterWindowMessageA(std::string(255, 'x').c_str()), 0u);
}

TEST(RegisteredMessages, ProcessesRegisteringAtTheSameTimeAgree) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("KR Gemeinsam " + std::to_string(i));
    std::vector<std::unique_ptr<HelperProcess>> helpers;
    for (int p = 0; p < 3; ++p) {
        std::vector<std::string> args{KRD_STATION_HELPER, "atoms"};
        for (size_t i = 0; i < names.size(); ++i)
            args.push_back(names[(i * (p + 1) + p * 5) % names.size()]); // another order each
        helpers.push_back(std::make_unique<HelperProcess>(args));
    }
    std::map<std::string, std::set<UINT>> seen;
    for (auto& helper : helpers) {
        for (size_t i = 0; i < names.size(); ++i) {
            // Each helper prints one "name=id" line per name and has 20 seconds for each line.
            const std::string line = helper->ReadLine(20000);
            const auto equals = line.find('=');
            ASSERT_NE(equals, std::string::npos) << "helper output: " << line;
            seen[line.substr(0, equals)].insert(
                static_cast<UINT>(std::stoul(line.substr(equals + 1))));
        }
    }
    std::set<UINT> distinct;
    for (const std::string& name : names) {
        // Every name that any helper registered must have been given exactly one id across all
        // processes.
        ASSERT_EQ(seen[name].size(), 1u) << name;
        const UINT id = *seen[name].begin();
        EXPECT_NE(id, 0u) << name;
        // A registration made later in this process must find the id the helpers stored.
        EXPECT_EQ(RegisterWindowMessageA(name.c_str()), id) << name;
        distinct.insert(id);
    }
    // Distinct names must not share an id.
    EXPECT_EQ(distinct.size(), names.size());
}

} // namespace
