// CrashTest.cpp: programs that crash leave one error protocol (report, module list, stack, small
// and full dump), show the report's boxes in order, and end; and the ways a program adapts that.
#include "CrashTestSupport.h"

#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace krd::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// One crash mode of the crash program, with the signal it must end by, the exception name its
// report shows, and where its stack must point.
struct CrashCase {
    const char* mode;
    int signal;
    const char* exceptionName;
    const char* function; ///< the crash program's function that crashed
    const char* lineMode; ///< the CRASH-LINE marker of the line that crashed
};

/// The three files of the one protocol, by ending.
struct ProtocolFiles {
    std::string info, mini, full;
};

// Sorts the run's files into the three protocol files by suffix; a count other than three fails
// the test, but the function still returns what it found, and paths not found stay empty.
ProtocolFiles OnlyProtocol(const CrashRun& run) {
    EXPECT_EQ(run.files.size(), 3u) << ::testing::PrintToString(run.files);
    ProtocolFiles files;
    for (const std::string& name : run.files) {
        const std::string path = ProtocolFolder() + name;
        if (name.ends_with("_info.txt"))
            files.info = path;
        else if (name.ends_with("_mini.dmp"))
            files.mini = path;
        else if (name.ends_with("_full.dmp"))
            files.full = path;
    }
    return files;
}

// The first bytes of a file, used to check the dump signature.
std::string Head(const std::string& path, size_t bytes) {
    return ReadFileBytes(path).substr(0, bytes);
}

// True in address- and thread-sanitizer builds, whose allocator changes what the heap case does.
bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#else
    return false;
#endif
}

// The throw and heap-abort cases expect an unknown code, printed in decimal and hex as in the
// CrashTexts test.
const CrashCase kCrashes[] = {
    {"null", SIGSEGV, "access violation", "CrashByNullAccess", "null"},
    {"div0", SIGFPE, "int divide by zero", "CrashByIntegerDivision", "div0"},
    {"overflow", SIGSEGV, "stack overflow", "RecurseUntilOverflow", "overflow"},
    {"throw", SIGABRT, "unbekannte Ausnahme <3765269347 / e06d7363>", "ThrowUncaught", "throw"},
    {"heapabort", SIGABRT, "unbekannte Ausnahme <1073741845 / 40000015>", "CorruptHeapAndFree",
     "heapabort"},
    // The second thread's division by zero waits until the first report has ended the program.
    {"secondthread", SIGSEGV, "access violation", "CrashByNullAccess", "null"},
};

TEST(CrashReport, EachCrashLeavesOneProtocolShowsItsBoxesInOrderAndEndsTheProgram) {
    for (const CrashCase& crash : kCrashes) {
        SCOPED_TRACE(crash.mode);
        if (std::string(crash.mode) == "heapabort" && Sanitized())
            continue; // the sanitizer's allocator finds the damage itself and ends the program
        // Answers go to the boxes in order: '-' takes the first box's default button, 'yes'
        // answers the second, and the third, having no answer, also takes its default.
        const CrashRun run = RunCrashProgram(crash.mode, {"-", "yes"});
        // ended means the program did not hang; the signal that ended it must match the case.
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.signal, crash.signal);
        const ProtocolFiles files = OnlyProtocol(run);
        ASSERT_FALSE(files.info.empty());

        const std::vector<LoggedBox> boxes = BoxesOf(run.log);
        ASSERT_EQ(boxes.size(), 3u) << run.log;
        const std::string report = boxes[0].text;
        const std::string info = ReadText(files.info);
        // The info file starts with exactly the text of the first box.
        EXPECT_THAT(info, StartsWith(report + "\n")) << "the information file holds the report";
        EXPECT_THAT(report, StartsWith(std::string("Z:")));
        EXPECT_THAT(report, HasSubstr("\n\nAbsturz am "));
        EXPECT_THAT(report,
                    HasSubstr("\n\n" + std::string(crash.exceptionName) + "\nFehleradresse: 0x"));
        EXPECT_THAT(report, HasSubstr("\nModule <current program> base address: 0x"));
        EXPECT_THAT(report, HasSubstr("\nAusgabe Fehlerprotokoll 1 nach: Z:"));
        // Protocol 1 is the info file: its name, run.files[1], ends the line just before protocol
        // 2.
        EXPECT_THAT(report, HasSubstr(run.files[1] + "\nAusgabe Fehlerprotokoll 2 nach: Z:"));
        EXPECT_THAT(info, HasSubstr("\nkrd dll: 0x"));
        EXPECT_THAT(info, HasSubstr("\n<current program>: 0x"));
        EXPECT_THAT(info, HasSubstr(crash.function)) << "the stack names the crashing function";
        // CrashLine gives the line of the CRASH-LINE marker named by the case, so the stack must
        // name the exact crashing line.
        EXPECT_THAT(info,
                    HasSubstr("CrashProgram.cc:" + std::to_string(CrashLine(crash.lineMode))));

        // Dropping the 9 characters of _info.txt leaves the base name shared by the protocol's
        // files, which the mail subject uses.
        const std::string base = run.files[1].substr(0, run.files[1].size() - 9);
        // In order: the report box, the save question, SAVE after the yes, the wait cursor while
        // the dumps are written, a box captioned with the program's name, the mail with two
        // attachments, and the cursor set back.
        EXPECT_THAT(EventsOf(run.log),
                    ElementsAre("Exception occured 10", "Information 24", "SAVE", "CURSOR wait",
                                "krd_crash_program 40", "MAIL Fehlermeldung " + base + "_info 2",
                                "CURSOR other"));
        EXPECT_EQ(Head(files.mini, 4), "MDMP");
        EXPECT_EQ(Head(files.full, 4), "MDMP");
    }
}

TEST(CrashReport, TheSaveQuestionSavesOnYesOnlyAndIsNotAskedWithoutApplication) {
    // Answering no to the save question leaves out SAVE and changes nothing else.
    const CrashRun no = RunCrashProgram("null", {"-", "no"});
    EXPECT_THAT(EventsOf(no.log), ElementsAre("Exception occured 10", "Information 24",
                                              "CURSOR wait", "krd_crash_program 40",
                                              ::testing::StartsWith("MAIL "), "CURSOR other"));
    EXPECT_EQ(no.files.size(), 3u);

    // Without a CWinApp the save question is not shown, and the module list gives the program as
    // nil.
    const CrashRun noApp = RunCrashProgram("noapp");
    EXPECT_THAT(EventsOf(noApp.log),
                ElementsAre("Exception occured 10", "CURSOR wait", "krd_crash_program 40",
                            ::testing::StartsWith("MAIL "), "CURSOR other"));
    EXPECT_THAT(ReadText(ProtocolFolder() + noApp.files[1]),
                HasSubstr("\n<current program>: (nil)\n"));
}

// Runs lldb in batch mode on each dump together with the crash program's binary, to check that the
// dumps carry the signal and a symbolised stack.
TEST(CrashReport, LldbOpensBothDumpsAndShowsTheCrashingFunction) {
    const CrashRun run = RunCrashProgram("null");
    const ProtocolFiles files = OnlyProtocol(run);
    for (const std::string& dump : {files.mini, files.full}) {
        SCOPED_TRACE(dump);
        const std::string output = MakeTempFolder("lldb") + "/out";
        const std::string command = "lldb --no-lldbinit -b -c '" + dump +
                                    "' '" KRD_CRASH_PROGRAM "' -o 'thread backtrace' > '" + output +
                                    "' 2>&1";
        // system returns 0 only when lldb loaded the core and ran the command.
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFileBytes(output);
        const std::string text = ReadFileBytes(output);
        EXPECT_THAT(text, HasSubstr("stop reason = signal SIGSEGV"));
        EXPECT_THAT(text, HasSubstr("CrashByNullAccess"));
        EXPECT_THAT(text, HasSubstr("CrashProgram.cc:" + std::to_string(CrashLine("null"))));
    }
}

TEST(CrashReport, AProgramWithoutDumpsWritesTheInformationFileAndOffersNoMail) {
    // The installation's switch: a file "MinidumpAus" beside the program.
    const std::string folder = MakeTempFolder("installation");
    const std::string program = folder + "/krd_crash_program";
    std::filesystem::copy_file(KRD_CRASH_PROGRAM, program);
    std::ofstream(folder + "/MinidumpAus").put('\n');
    const CrashRun run = RunCrashProgram("null", {"-", "no"}, {}, program);
    EXPECT_EQ(run.signal, SIGSEGV);
    // Only the info file is written; the report's last line says the second protocol could not be
    // made.
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_THAT(run.files[0], ::testing::EndsWith("_info.txt"));
    const std::vector<LoggedBox> boxes = BoxesOf(run.log);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_THAT(boxes[0].text,
                ::testing::EndsWith("\nErstellung Fehlerprotokoll 2 nicht m\xF6glich, "
                                    "da dbghelp.dll nicht gefunden.\n"));
    // Without dumps no mail is offered.
    EXPECT_EQ(run.log.find("MAIL"), std::string::npos);
}

TEST(CrashReport, ProgramSettingsChangeWhatACrashDoes) {
    struct Case {
        const char* mode;
        int signal;
        int exitCode;
        std::vector<std::string> events;
    };
    // exitCode -1 means the exit code is not checked; the breakpoint run must exit normally with
    // 0.
    const Case cases[] = {
        // A text of its own: only that box, no files.
        {"meldung", SIGSEGV, -1, {"krd_crash_program 10"}},
        // The filter switched off: nothing shown, nothing written.
        {"ignore", SIGSEGV, -1, {}},
        // A breakpoint continues the program.
        {"breakpoint", 0, 0, {"CONTINUED", "END"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CrashRun run = RunCrashProgram(c.mode);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.signal, c.signal);
        if (c.exitCode >= 0) {
            EXPECT_EQ(run.exitCode, c.exitCode);
        }
        EXPECT_EQ(EventsOf(run.log), c.events);
        // None of these settings writes a protocol.
        EXPECT_TRUE(run.files.empty());
    }
    EXPECT_EQ(BoxesOf(RunCrashProgram("meldung").log)[0].text,
              "Bitte starten Sie das Programm neu.");
}

TEST(CrashReport, AnotherHandlerOfTheSignalIsReplacedWhenTheNextThreadStarts) {
    const CrashRun run = RunCrashProgram("rearm");
    // rearm installs its own SIGSEGV handler, which exits with 99, and then starts a thread;
    // ending by the signal with three files shows the library's handler was back in place.
    EXPECT_EQ(run.signal, SIGSEGV) << "the other handler would have exited with 99";
    EXPECT_EQ(run.files.size(), 3u);
}

TEST(CrashReport, AReportStuckOnALockEndsTheProgramAfterItsLimit) {
    // The variable limits the report's wait to one second, while the presenter in hang mode blocks
    // forever in its first box.
    const CrashRun run = RunCrashProgram("hang", {}, {"KRD_CRASH_REPORT_DIALOG_SECONDS=1"});
    ASSERT_TRUE(run.ended) << "the crashed program hung";
    EXPECT_EQ(run.signal, SIGSEGV);
    // Only the first box was shown before the limit ended the program.
    EXPECT_EQ(BoxesOf(run.log).size(), 1u);
}

TEST(InvalidParameter, ReportsTheArgumentWritesAProtocolAndEndsTheProgram) {
    const CrashRun run = RunCrashProgram("invalidparam");
    ASSERT_TRUE(run.ended);
    // This path ends the program with exit code 0x15, not by a signal.
    EXPECT_EQ(run.exitCode, 0x15);
    const std::vector<LoggedBox> boxes = BoxesOf(run.log);
    ASSERT_EQ(boxes.size(), 3u);
    // The heading is the box caption followed by the box type in hex, as the crash program logs
    // it.
    EXPECT_EQ(boxes[0].heading, "ung\xFCltiges Argument 10");
    EXPECT_THAT(boxes[0].text, HasSubstr("\n\nEs wurde ein ung\xFCltiges Argument festgestellt.\n"
                                         "zeiger != nullptr\nPruefeZeiger\nPruefung.cpp Line: 42\n"
                                         "Ausgabe Fehlerprotokoll 1 nach: "));
    // The last box carries the program's name and a fixed text about the invalid parameter.
    EXPECT_EQ(boxes[2].heading, "krd_crash_program 10");
    EXPECT_EQ(boxes[2].text, "Es ist ein ung\xFCltiger Parameter verwendet worden.");
    const ProtocolFiles files = OnlyProtocol(run);
    EXPECT_THAT(ReadText(files.info), StartsWith(boxes[0].text + "\n"));
    // The protocol is offered by mail, as after a crash.
    EXPECT_THAT(run.log, HasSubstr("\nMAIL Fehlermeldung "));
}

} // namespace
