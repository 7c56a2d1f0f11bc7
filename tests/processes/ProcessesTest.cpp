// ProcessesTest.cpp: starting real child processes, their command lines, exit codes and ends,
// and finding programs.
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Processes.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using krd::test::MakeTempFolder;
using krd::test::ReadFileBytes;
using krd::test::WindowsFormOf;
using krd::test::WriteFileBytes;

// The helper program these tests start; their command lines use the modes of ProcessChild.cc.
const std::string kChild = KRD_PROCESS_CHILD;

// The last error is taken right after the call, before later calls can overwrite it; it only means
// something when ok is FALSE.
struct Started {
    BOOL ok = FALSE;
    DWORD error = 0;
    PROCESS_INFORMATION info{};
};

// Copies the command line because CreateProcessA takes a writable buffer; handles are never
// inherited and no flags are passed, since the test of unsupported starts shows both are refused.
// A given application names the program, and the command line then only supplies arguments.
Started Start(const std::string& commandLine, LPCSTR folder = nullptr, LPVOID environment = nullptr,
              LPCSTR application = nullptr) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    std::string line = commandLine;
    Started started;
    started.ok = CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, 0, environment,
                                folder, &startup, &started.info);
    started.error = GetLastError();
    return started;
}

/// Waits for the end and returns the exit code; closes both handles.
DWORD Finish(const PROCESS_INFORMATION& info) {
    // A failed wait only records a failure, so a hung child still reaches the handle closes;
    // afterwards the handles in info are closed.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return code;
}

// Returns what follows "tag:" on each line starting with it, in order: for "arg:a\ncwd:/x\narg:b"
// and tag arg it gives {a, b}; a last line without a newline is still read.
std::vector<std::string> LinesWithTag(const std::string& report, const std::string& tag) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < report.size()) {
        size_t end = report.find('\n', pos);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(pos, end - pos);
        if (line.rfind(tag + ":", 0) == 0)
            lines.push_back(line.substr(tag.size() + 1));
        pos = end + 1;
    }
    return lines;
}

// The script is a program other than the helper, so only the 8 bits of its exit status reach the
// parent; mode 0755 makes it executable.
void MakeScript(const std::string& path, const std::string& body) {
    WriteFileBytes(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

// Only the helper's exit mode goes through ExitProcess and keeps all 32 bits; the return mode and
// the script yield the low byte, so return 0x12563412 arrives as 0x12.
TEST(Processes, ExitCodesKeepAllThirtyTwoBitsOfOurProgramsAndEightOfOthers) {
    const std::string folder = MakeTempFolder("codes");
    MakeScript(folder + "/seven", "exit 7\n");
    struct Case {
        std::string commandLine;
        DWORD expected;
    };
    const std::vector<Case> cases = {
        {"\"" + kChild + "\" exit 0x12563412", 0x12563412u},
        {"\"" + kChild + "\" exit 0x37356931", 0x37356931u},
        {"\"" + kChild + "\" exit 0x03495786", 0x03495786u},
        {"\"" + kChild + "\" exit 0xFFFFFFFF", 0xFFFFFFFFu},
        {"\"" + kChild + "\" exit 0", 0u},
        // Returning from main bypasses ExitProcess: only the system's 8 bits are there.
        {"\"" + kChild + "\" return 0x12563412", 0x12u},
        {"\"" + folder + "/seven\"", 7u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const Started started = Start(c.commandLine);
        ASSERT_TRUE(started.ok) << started.error;
        EXPECT_EQ(Finish(started.info), c.expected);
    }
}

TEST(Processes, AVariablePassedOnWithAnotherDescriptorNeverGetsTheCodeWritten) {
    // A program in between points the variable at a file on descriptor 3: the child must not
    // write its code into that file, and the parent sees the 8 bits the system kept.
    const std::string folder = MakeTempFolder("relay");
    const std::string file = folder + "/victim.txt";
    WriteFileBytes(file, "keep");
    // exec replaces the shell, so the process CreateProcessA started is the helper itself, run
    // with descriptor 3 open on the file and the variable set only for it.
    MakeScript(folder + "/relay", "exec 3>>\"" + file + "\"\nKRD_EXIT_CODE_FD=3:1 exec \"" +
                                      kChild + "\" exit 0x12563412\n");
    const Started started = Start("\"" + folder + "/relay\"");
    ASSERT_TRUE(started.ok) << started.error;
    EXPECT_EQ(Finish(started.info), 0x12u);
    EXPECT_EQ(ReadFileBytes(file), "keep");
}

TEST(Processes, CommandLinesSplitAsWindowsProgramsSeeThem) {
    const std::string folder = MakeTempFolder("args");
    const std::string report = folder + "/report.txt";
    struct Case {
        std::string arguments;
        std::vector<std::string> expected;
    };
    // Windows splitting rules: backslashes are literal unless a quote follows; 2n backslashes
    // before a quote give n and the quote groups, 2n+1 give n and a literal quote. So three
    // backslashes and a quote give one backslash and a quote, and a doubled quote inside quotes
    // gives one literal quote.
    const std::vector<Case> cases = {
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\\"b", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"a\\b \"c\"\"d\"", {"a\\b", "c\"d"}},
        {"\"\"", {""}},
        {"x;rm -rf $HOME `id` |cat", {"x;rm", "-rf", "$HOME", "`id`", "|cat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Started started =
            Start("\"" + kChild + "\" report \"" + report + "\" " + c.arguments);
        ASSERT_TRUE(started.ok) << started.error;
        ASSERT_EQ(Finish(started.info), 0u);
        // The child sees the program path as its first argument with the quotes removed.
        std::vector<std::string> expected = {kChild, "report", report};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(LinesWithTag(ReadFileBytes(report), "arg"), expected);
    }
}

TEST(Processes, ChildGetsFolderEnvironmentAndNoDescriptorOfOurs) {
    const std::string folder = MakeTempFolder("child folder");
    const std::string report = folder + "/report.txt";
    // A descriptor the parent opened without close-on-exec must not reach the child.
    const std::string marker = folder + "/leak-marker";
    WriteFileBytes(marker, "");
    // Opened without O_CLOEXEC and closed only after CreateProcessA returns, so the child could
    // get it only by inheritance.
    const int leaked = ::open(marker.c_str(), O_RDONLY);
    ASSERT_GE(leaked, 0);
    // The child keeps the test's own folders (it is a program of the family, and must not
    // write into a real home), and gets a value in Windows-1252.
    std::string environment;
    // The block holds name=value entries, each ending in NUL, and only these variables, so the
    // child lacks the rest of the test's environment.
    for (const char* name : {"HOME", "KRD_PREFIX", "KRD_TEST_ROOT", "TMPDIR", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        if (const char* value = std::getenv(name))
            environment += std::string(name) + "=" + value + '\0';
    }
    // The literal is split before e because \xDF followed by e would be read as one longer hex
    // escape.
    environment += std::string("KRD_TEST_VALUE=gr\xFC\xDF") + "e" + '\0';
    // A second NUL after the last entry ends the block; appending '\0' to a std::string keeps it
    // as a byte.
    environment += '\0';
    const std::string windowsFolder = WindowsFormOf(folder);
    // The report file is named relative to the working folder, so it appears at report only if the
    // Windows-form folder was applied; the child reports that folder in its POSIX form.
    const Started started =
        Start("\"" + kChild + "\" report report.txt", windowsFolder.c_str(), environment.data());
    ::close(leaked);
    ASSERT_TRUE(started.ok) << started.error;
    ASSERT_EQ(Finish(started.info), 0u);
    const std::string text = ReadFileBytes(report);
    EXPECT_EQ(LinesWithTag(text, "cwd"), std::vector<std::string>{folder});
    // The Windows-1252 value comes back as UTF-8; the literal is split before e for the same
    // hex-escape reason.
    EXPECT_EQ(LinesWithTag(text, "value"), std::vector<std::string>{"gr\xC3\xBC\xC3\x9F"
                                                                    "e"});
    const std::vector<std::string> descriptors = LinesWithTag(text, "fd");
    // Without at least one descriptor line the leak check below would pass without checking
    // anything.
    ASSERT_FALSE(descriptors.empty());
    for (const std::string& descriptor : descriptors)
        EXPECT_EQ(descriptor.find("leak-marker"), std::string::npos) << descriptor;
    // Descriptor 3 is the pipe for the exit code.
    EXPECT_NE(std::find_if(descriptors.begin(), descriptors.end(),
                           [](const std::string& d) { return d.rfind("3 pipe:", 0) == 0; }),
              descriptors.end());
}

TEST(Processes, ProgramsAreFoundByPathQuotesSearchAndWithoutTheirExeEnding) {
    const std::string folder = MakeTempFolder("with blank");
    const std::string program = folder + "/SendMail32";
    // The copy has no .exe ending and lies in a folder with a blank; the first case still starts
    // it through a quoted name ending in .exe.
    std::filesystem::copy_file(kChild, program);
    const std::string windowsProgram = WindowsFormOf(program);
    struct Case {
        std::string commandLine;
        LPCSTR application;
        bool starts;
    };
    const std::string app = windowsProgram + ".exe";
    // In the third case the application parameter names the program, so the first word of the
    // command line is not looked up.
    const std::vector<Case> cases = {
        {"\"" + windowsProgram + ".exe\" exit 5", nullptr, true},
        {"\"" + program + "\" exit 5", nullptr, true},
        {"anything exit 5", app.c_str(), true},
        // No guessing where an unquoted name with a blank ends.
        {windowsProgram + " exit 5", nullptr, false},
        {"\"" + folder + "/missing\" exit 5", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        const Started started = Start(c.commandLine, nullptr, nullptr, c.application);
        EXPECT_EQ(started.ok != FALSE, c.starts);
        if (started.ok)
            EXPECT_EQ(Finish(started.info), 5u);
        else
            EXPECT_EQ(started.error, DWORD(ERROR_FILE_NOT_FOUND));
    }
}

TEST(Processes, WaitTimesOutWhileRunningAndTerminateSetsTheCode) {
    const Started started = Start("\"" + kChild + "\" sleep");
    ASSERT_TRUE(started.ok) << started.error;
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(started.info.hThread, 50), WAIT_TIMEOUT);
    EXPECT_EQ(GetProcessId(started.info.hProcess), started.info.dwProcessId);
    EXPECT_TRUE(TerminateProcess(started.info.hProcess, 0x34682341u));
    EXPECT_EQ(WaitForSingleObject(started.info.hThread, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(TerminateProcess(started.info.hProcess, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Finish(started.info), 0x34682341u);
    // Finish has closed both handles, so these calls use a closed handle and must fail.
    EXPECT_FALSE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 0), WAIT_FAILED);
}

TEST(Processes, UnsupportedStartsAreRefusedClearly) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string line = "\"" + kChild + "\" exit 0";
    // Inherited handles and CREATE_SUSPENDED are each refused with ERROR_NOT_SUPPORTED, although
    // this command line starts fine in the exit-code test.
    EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                nullptr, nullptr, &startup, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    const std::string folder = MakeTempFolder("plain");
    // An executable file with neither a binary header nor a #! line cannot start and gives
    // ERROR_BAD_EXE_FORMAT.
    WriteFileBytes(folder + "/text", "no program");
    ::chmod((folder + "/text").c_str(), 0755);
    const Started started = Start("\"" + folder + "/text\"");
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(started.error, DWORD(ERROR_BAD_EXE_FORMAT));
}

TEST(Processes, BinaryTypeFollowsTheElfClass) {
    const std::string folder = MakeTempFolder("binaries");
    // The first literal ends after \x7F so E is not read into the hex escape, and the explicit
    // length keeps the final NUL: eight bytes, where the literal alone would give seven.
    WriteFileBytes(folder + "/elf32", std::string("\x7F"
                                                  "ELF\x01\x01\x01\0",
                                                  8));
    WriteFileBytes(folder + "/text", "#!/bin/sh\n");
    struct Case {
        std::string path;
        BOOL ok;
        DWORD typeOrError;
    };
    const std::vector<Case> cases = {
        {WindowsFormOf(kChild), TRUE, SCS_64BIT_BINARY},
        {WindowsFormOf(folder + "/elf32"), TRUE, SCS_32BIT_BINARY},
        {WindowsFormOf(folder + "/text"), FALSE, DWORD(ERROR_BAD_EXE_FORMAT)},
        {WindowsFormOf(folder + "/missing"), FALSE, DWORD(ERROR_FILE_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Preset to a value no case expects, so a success that never writes the type fails the
        // check.
        DWORD type = 99;
        EXPECT_EQ(GetBinaryTypeA(c.path.c_str(), &type), c.ok);
        EXPECT_EQ(c.ok ? type : GetLastError(), c.typeOrError);
    }
}

TEST(Processes, SearchPathFindsInTheFoldersGivenOrOnThePath) {
    const std::string first = MakeTempFolder("first");
    const std::string second = MakeTempFolder("second");
    WriteFileBytes(second + "/MAPI32.DLL", "x");
    const std::string folders = WindowsFormOf(first) + ";" + WindowsFormOf(second);
    const std::string expected = WindowsFormOf(second + "/MAPI32.DLL");
    char buffer[MAX_PATH] = "";
    LPSTR name = nullptr;
    // The extension is appended to mapi32 and the match ignores case; the first folder holds no
    // such file, so the second wins. The result is the length without NUL, and name points at the
    // file part in its on-disk spelling.
    EXPECT_EQ(SearchPathA(folders.c_str(), "mapi32", ".dll", MAX_PATH, buffer, &name),
              DWORD(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_STREQ(name, "MAPI32.DLL");
    // Too small: the size needed, with the NUL.
    EXPECT_EQ(SearchPathA(folders.c_str(), "MAPI32.DLL", nullptr, 4, buffer, nullptr),
              DWORD(expected.size() + 1));
    EXPECT_EQ(SearchPathA(folders.c_str(), "other.dll", nullptr, MAX_PATH, buffer, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // Without folders: the search path, where the shell is.
    ASSERT_GT(SearchPathA(nullptr, "sh", nullptr, MAX_PATH, buffer, &name), 0u);
    // With no folders given the PATH is searched, and name points at the last component of the
    // path found.
    EXPECT_STREQ(name, "sh");
}

} // namespace
