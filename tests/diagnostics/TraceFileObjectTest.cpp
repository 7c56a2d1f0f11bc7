// TraceFileObjectTest.cpp: the write cycle of trace files: formatting, first write, CR LF,
// disabling after a failed open, and lines from several threads and processes.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include "TraceTestSupport.h"
#include "support/TestEnvironment.h"

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using krd::test::DocumentsFolder;
using krd::test::DocumentsFolderWindows;
using krd::test::ReadCrLfLines;
using krd::test::ReadFileBytes;

// Lengths sit just below, at and above 100 and 200, plus one very long message, so a message cut
// or doubled at a buffer step would change a count.
TEST(CTraceFileObject, MessagesOfAnyLengthAreWrittenWhole) {
    const std::string path = DocumentsFolder() + "laenge.out";
    CTraceFileObject trace((DocumentsFolderWindows() + "laenge.out").c_str());
    for (size_t length : {99u, 100u, 101u, 199u, 200u, 201u, 100000u}) {
        const std::string message(length, 'x');
        trace.DoTrace("%s", message.c_str());
        // The bar written after each message marks where it ends in the file.
        trace.WriteBuffer("|");
    }
    const std::string content = ReadFileBytes(path);
    std::vector<size_t> lengths;
    size_t start = 0;
    // Counts the bytes between bars: content "xx|xxx|" yields 2, then 3.
    for (size_t bar = content.find('|'); bar != std::string::npos; bar = content.find('|', start)) {
        lengths.push_back(bar - start);
        start = bar + 1;
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{99, 100, 101, 199, 200, 201, 100000}));
}

// Both DoTrace and WriteBuffer turn each LF into CR LF.
TEST(CTraceFileObject, TextAndBytesGetCrLfLineEnds) {
    const std::string path = DocumentsFolder() + "zeilen.out";
    CTraceFileObject trace((DocumentsFolderWindows() + "zeilen.out").c_str());
    trace.DoTrace("eins %d\n", 1);
    trace.WriteBuffer("zwei\n");
    // The explicit length 11 covers the whole literal, so the last byte, after the final line end,
    // must pass through unchanged.
    trace.WriteBuffer("drei\nvier\n\xE4", 11);
    EXPECT_EQ(ReadFileBytes(path), "eins 1\r\nzwei\r\ndrei\r\nvier\r\n\xE4");
}

// Two digits, two digits and four digits, then the time down to milliseconds, then the formatted
// message.
TEST(CTraceFileObject, TimeStampedLineHasTheFixedLayout) {
    const std::string path = DocumentsFolder() + "zeit.out";
    CTraceFileObject trace((DocumentsFolderWindows() + "zeit.out").c_str());
    trace.DoTraceWithCurrentTime("Meldung %s", "A");
    const auto lines = ReadCrLfLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3} Meldung A)")))
        << lines[0];
}

// Trace.out is shared by the common trace and the named trace "Trace". The named object's first
// write replaces the old run's line. The common object's first write truncates again and drops
// "benannt 1". "TRACE" finds the same named object, which has already written, so from then on
// both append.
TEST(CTraceFileObject, EachObjectTruncatesAtItsOwnFirstWrite) {
    const std::string path = DocumentsFolder() + "Trace.out";
    krd::test::WriteFileBytes(path, "aus einem frueheren Lauf\r\n");
    DoTrace_File("Trace", "benannt 1\n");
    EXPECT_EQ(ReadFileBytes(path), "benannt 1\r\n");
    __CommonTraceFileObject().DoTrace("gemeinsam 1\n");
    EXPECT_EQ(ReadFileBytes(path), "gemeinsam 1\r\n")
        << "the common trace's first write truncates too";
    DoTrace_File("TRACE", "benannt 2\n");
    __CommonTraceFileObject().DoTrace("gemeinsam 2\n");
    EXPECT_EQ(ReadFileBytes(path), "gemeinsam 1\r\nbenannt 2\r\ngemeinsam 2\r\n");
}

// The helper process deletes the file between two writes. The next open fails and disables the
// object, and later calls neither write nor recreate the file.
TEST(CTraceFileObject, FileDeletedByAnotherProcessDisablesTheObject) {
    const std::string windowsPath = DocumentsFolderWindows() + "geloescht.out";
    CTraceFileObject trace(windowsPath.c_str());
    trace.DoTrace("vorher\n");
    ASSERT_TRUE(trace.IsEnabled());
    krd::test::RunTraceHelper({"delete", windowsPath});
    trace.DoTrace("nachher\n");
    EXPECT_FALSE(trace.IsEnabled());
    trace.DoTrace("noch einmal\n");
    EXPECT_EQ(GetFileAttributesA(windowsPath.c_str()), INVALID_FILE_ATTRIBUTES)
        << "a disabled trace file is not created again";
}

// Opening inside a folder that does not exist fails at the first write.
TEST(CTraceFileObject, MissingFolderDisablesSilently) {
    CTraceFileObject trace((DocumentsFolderWindows() + "fehlt\\x.out").c_str());
    trace.DoTrace("text\n");
    EXPECT_FALSE(trace.IsEnabled());
    EXPECT_EQ(GetFileAttributesA((DocumentsFolderWindows() + "fehlt").c_str()),
              INVALID_FILE_ATTRIBUTES)
        << "the folder is not created";
}

// Four threads writing 200 lines each give 800 lines. The long padding makes any line split by
// another thread's write fail the whole-line match.
TEST(CTraceFileObject, LinesOfFourThreadsNeverInterleave) {
    const std::string path = DocumentsFolder() + "threads.out";
    CTraceFileObject trace((DocumentsFolderWindows() + "threads.out").c_str());
    const std::string padding(200, '=');
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                trace.DoTrace("thread%d %d %s\n", t, i, padding.c_str());
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto lines = ReadCrLfLines(path);
    ASSERT_EQ(lines.size(), 800u);
    const std::regex whole("thread[0-3] \\d+ " + padding);
    for (const auto& line : lines)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

TEST(CTraceFileObject, LinesOfTwoProcessesNeverInterleave) {
    const std::string windowsPath = DocumentsFolderWindows() + "prozesse.out";
    const std::string path = DocumentsFolder() + "prozesse.out";
    CTraceFileObject trace(windowsPath.c_str());
    trace.DoTrace("start\n");
    std::string helperResult;
    // RunTraceHelper blocks until the helper exits, so it runs on a thread while this process
    // writes at the same time.
    std::thread helper([&] {
        helperResult = krd::test::RunTraceHelper({"lines", windowsPath, "kind", "300"});
    });
    const std::string padding(60, '#');
    for (int i = 0; i < 300; ++i)
        trace.DoTrace("%s %d %s\n", "eltern", i, padding.c_str());
    helper.join();
    // While one process holds the file for a write cycle the other's open fails and disables
    // its object; whatever reached the file consists of whole lines.
    const std::regex whole("(eltern|kind) \\d+ " + padding + "|start");
    for (const auto& line : ReadCrLfLines(path))
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

} // namespace
