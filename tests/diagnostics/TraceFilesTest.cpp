// TraceFilesTest.cpp: the library's fixed and named trace files, the switchable log, the
// function trace and the program-start timing trace.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "TraceTestSupport.h"
#include "support/TestEnvironment.h"

#include <regex>
#include <string>
#include <vector>

namespace {

using krd::test::DocumentsFolder;
using krd::test::DocumentsFolderWindows;
using krd::test::ReadCrLfLines;
using krd::test::ReadFileBytes;

// This only names files. GetTraceDateiName and both shared objects give Windows-form paths in the
// documents folder, and the last check shows that naming the common trace creates no file.
TEST(TraceFiles, FixedFilesLieInTheDocumentsFolder) {
    EXPECT_STREQ(GetTraceDateiName("x.txt"), (DocumentsFolderWindows() + "x.txt").c_str());
    EXPECT_STREQ(__CommonTraceFileObject().GetDateiname(),
                 (DocumentsFolderWindows() + "Trace.out").c_str());
    EXPECT_STREQ(GetSpezTraceFileObject().GetDateiname(),
                 (DocumentsFolderWindows() + "SpezTrace.out").c_str());
    EXPECT_EQ(GetFileAttributesA(__CommonTraceFileObject().GetDateiname()), INVALID_FILE_ATTRIBUTES)
        << "naming the common trace writes nothing";
}

// Both spellings reach one object, so the second call appends instead of truncating.
// DoTrace_Toolbar writes to the same file and prints a null toolbar as <NULL>.
TEST(TraceFiles, NamedTraceNamesIgnoreCase) {
    DoTrace_File("Toolbar", "eins %d\n", 1);
    DoTrace_File("TOOLBAR", "zwei\n");
    DoTrace_Toolbar("ohne", nullptr);
    EXPECT_EQ(ReadFileBytes(DocumentsFolder() + "Toolbar.out"),
              "eins 1\r\nzwei\r\nohne <NULL>\r\n");
}

TEST(TraceFiles, ToolbarLineShowsAddressAndId) {
    // The provider ignores its argument and supplies the id. It is reset below so no later test
    // sees it.
    krd::SetToolbarTraceIdProvider([](CZUVAzuzBaseToolBar*) -> UINT { return 135; });
    auto* toolbar = reinterpret_cast<CZUVAzuzBaseToolBar*>(0x1234);
    DoTrace_Toolbar("Leiste", toolbar);
    krd::SetToolbarTraceIdProvider(nullptr);
    const auto lines = ReadCrLfLines(DocumentsFolder() + "Toolbar.out");
    ASSERT_EQ(lines.size(), 1u);
    // Pointer text may come with or without 0x and leading zeros, so both forms are accepted.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("Leiste (0x)?0*1234 ID: 135"))) << lines[0];
}

TEST(TraceFiles, ConditionalLogWritesOnlyWhenSwitchedOn) {
    const std::string path = DocumentsFolder() + "Trace.out";
    DoConditional_Log("aus %d", 1);
    EXPECT_EQ(GetFileAttributesA((DocumentsFolderWindows() + "Trace.out").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << "switched off: the common trace is not even created";
    // The switch is a global, so it is turned off again at once and later tests start with it off.
    // The written line carries the same time stamp as DoTraceWithCurrentTime.
    gEnable_Conditional_Log = true;
    DoConditional_Log("an %d", 2);
    gEnable_Conditional_Log = false;
    const auto lines = ReadCrLfLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3} an 2)")))
        << lines[0];
}

// AufrufTiefe counts live CTraceFunction objects: 3 inside C and 0 after all are gone. Each level
// adds one tab to Start and Done. SubTrace numbers steps per object, so B's first step is Step 1
// even after C.
TEST(CTraceFunction, NestedCallsIndentByDepth) {
    {
        CTraceFunction a("A");
        a.SubTrace("erster Schritt");
        {
            CTraceFunction b("B");
            {
                CTraceFunction c("C");
                EXPECT_EQ(CTraceFunction::AufrufTiefe.load(), 3);
            }
            b.SubTrace("nach C");
        }
    }
    EXPECT_EQ(CTraceFunction::AufrufTiefe.load(), 0);
    EXPECT_EQ(ReadCrLfLines(DocumentsFolder() + "Trace.out"),
              (std::vector<std::string>{"A Start", "A Step 1 (erster Schritt)", "\tB Start",
                                        "\t\tC Start", "\t\tC Done", "\tB Step 1 (nach C)",
                                        "\tB Done", "A Done"}));
}

TEST(ProgrammStartTrace, SwitchedByTheRegistryForProcessAttachOnly) {
    const std::string file = DocumentsFolderWindows() + "start.out";
    // These are set before the helper starts. The helper prints DoTraceProgrammStart(0), (1) and
    // the default call, expected as 0 1 1 when switched on.
    SetRegistryEntry("TraceProgrammStart", 1ul);
    SetRegistryEntry("TraceProgrammStartDateiname", file.c_str());
    // A fresh process reads the switch at its first call.
    EXPECT_EQ(krd::test::RunTraceHelper({"start"}), "0 1 1\n");
    const auto lines = ReadCrLfLines(DocumentsFolder() + "start.out");
    // The helper's two timing lines are the last two, but the file may hold earlier lines. So the
    // first line's Letzter value 000 is checked only when there are exactly two.
    ASSERT_GE(lines.size(), 2u);
    const std::regex timing(R"(\d\d:\d\d:\d\d Gesamt: \d{3} Letzter: (\d{3}) \((.*)\))");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(lines[lines.size() - 2], first, timing))
        << lines[lines.size() - 2];
    ASSERT_TRUE(std::regex_match(lines.back(), second, timing)) << lines.back();
    EXPECT_EQ(second[2], "zweite Zeile");
    EXPECT_EQ(first[2], "erste Zeile");
    if (lines.size() == 2) {
        EXPECT_EQ(first[1], "000") << "the first timing line of a process";
    }
}

// Without the switch all three calls give 0, and afterwards the entry exists with value 0.
TEST(ProgrammStartTrace, OffByDefaultAndTheSwitchIsCreated) {
    EXPECT_EQ(krd::test::RunTraceHelper({"start"}), "0 0 0\n");
    EXPECT_TRUE(ExistRegistryEntry("TraceProgrammStart"));
    EXPECT_EQ(GetRegistryEntry("TraceProgrammStart", 7), 0ul);
}

} // namespace
