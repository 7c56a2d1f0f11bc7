// CFileTest.cpp: the framework's file classes: opening, errors, positions, text mode.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;
using krd::test::ZPath;

// Each test gets its own temp folder; Path gives a file's name as the framework classes are opened
// with it, ZPath of the folder joined by a backslash, and Host gives the same file's host path for
// ReadFileBytes and WriteFileBytes.
class FrameworkFiles : public testing::Test {
protected:
    void SetUp() override { m_folder = krd::test::MakeTempFolder("cfile"); }
    std::string Path(const char* name) const { return ZPath(m_folder) + "\\" + name; }
    std::string Host(const char* name) const { return m_folder + "/" + name; }
    std::string m_folder;
};

TEST_F(FrameworkFiles, TextModeWritesAndReadsCrLf) {
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(Path("text.txt").c_str(), CFile::modeCreate | CFile::modeWrite));
        file.WriteString("Zeile 1\nZeile 2\n");
        file.Write("Bytes\n", 6); // byte writes are translated as well
        // Text mode puts CR before every LF, even one already preceded by CR, so this line becomes
        // "schon\r\r\n" in the file.
        file.WriteString("schon\r\n");
        // Leaving the block closes the file through its destructor before its bytes are read back.
        file.WriteString("ohne Ende");
    }
    EXPECT_EQ(ReadFileBytes(Host("text.txt")),
              "Zeile 1\r\nZeile 2\r\nBytes\r\nschon\r\r\nohne Ende");

    CStdioFile file(Path("text.txt").c_str(), CFile::modeRead);
    CString line;
    std::vector<std::string> lines;
    // Reading strips each CR LF pair but not a lone CR, so the doubled line comes back as
    // "schon\r"; the last line counts without a line end.
    while (file.ReadString(line))
        lines.emplace_back(line.GetString());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Zeile 1", "Zeile 2", "Bytes", "schon\r", "ohne Ende"}));
    EXPECT_FALSE(file.ReadString(line));
    // At end of file ReadString returns false and empties the string it was given.
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(FrameworkFiles, BinaryModeKeepsBytesAndFixedBufferKeepsLineEnd) {
    {
        CStdioFile file(Path("bin.txt").c_str(),
                        CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("a\nb\r\n");
    }
    EXPECT_EQ(ReadFileBytes(Host("bin.txt")), "a\nb\r\n");
    WriteFileBytes(Host("lines.txt"), "eins\r\nzwei\r\n");
    CStdioFile file(Path("lines.txt").c_str(), CFile::modeRead);
    char buffer[4];
    // The fixed-size overload reads at most size - 1 chars and ends them with a NUL; "eins" does
    // not fit in four, so the next call continues with "s" and its line end, kept as a single LF.
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "ein"); // cut at maxCount - 1
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "s\n");
    char line[32];
    ASSERT_NE(file.ReadString(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "zwei\n");
    EXPECT_EQ(file.ReadString(line, sizeof line), nullptr);
}

TEST_F(FrameworkFiles, CrLfAcrossTheReadAheadBoundaryAndPositions) {
    // 4095 filler bytes put the CR at index 4095, the last byte of a 4096-byte block, and its LF
    // at the start of the next, so the pair must be joined across the boundary.
    std::string content(4095, 'x');
    content += "\r\nende\r\n"; // CR is the last byte of the first read-ahead block
    WriteFileBytes(Host("grenze.txt"), content);
    CStdioFile file(Path("grenze.txt").c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 4095);
    // 4097 is the 4095 chars plus both bytes of CR LF, not the one char the line end becomes.
    EXPECT_EQ(file.GetPosition(), 4097u) << "the position counts the file's bytes";
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "ende");
    file.SeekToBegin();
    char start[3] = {};
    EXPECT_EQ(file.Read(start, 2), 2u);
    EXPECT_STREQ(start, "xx");
    EXPECT_EQ(file.GetLength(), content.size());
}

TEST_F(FrameworkFiles, TraceCycleCreatesThenAppends) {
    // The first write cycle creates and truncates; later ones open for writing and append.
    WriteFileBytes(Host("Trace.out"), "alter Inhalt");
    for (const char* text : {"eins\n", "zwei\n"}) {
        CStdioFile file;
        // Only "eins\n" starts with 'e', so the first cycle creates and truncates away the old
        // content and the second opens the existing file for writing only.
        const UINT flags = text[0] == 'e' ? CFile::modeCreate | CFile::modeWrite : CFile::modeWrite;
        ASSERT_TRUE(file.Open(Path("Trace.out").c_str(), flags));
        file.SeekToBegin();
        file.WriteString(text);
        file.Flush();
        file.Close();
    }
    // The second text lands after the first although each cycle calls SeekToBegin before writing.
    EXPECT_EQ(ReadFileBytes(Host("Trace.out")), "eins\r\nzwei\r\n");
}

TEST_F(FrameworkFiles, OpenFailuresFillTheExceptionRecord) {
    struct Case {
        std::string path;
        UINT flags;
        int cause;
        LONG osError;
    };
    std::filesystem::create_directory(Host("Ordner"));
    const Case cases[] = {
        {Path("fehlt.txt"), CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {Path("fehlt\\x.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
         ERROR_PATH_NOT_FOUND},
        {Path("Ordner"), CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"", CFile::modeRead, CFileException::badPath, ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        // Each failure must return false, fill the record's cause and OS error, and leave m_hFile
        // at hFileNull; an empty name counts as a bad path with ERROR_INVALID_NAME, a folder
        // opened for reading as access denied.
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.path;
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    CFile file;
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
}

TEST_F(FrameworkFiles, FailuresOfAnOpenFileThrowFileExceptions) {
    // Runs action and returns the cause of a CFileException it throws, releasing the
    // heap-allocated exception with Delete; -1 means nothing was thrown and fails any expectation
    // here.
    auto causeOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (CFileException* e) {
            const int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return -1;
    };
    EXPECT_EQ(causeOf([&] { CFile file(Path("fehlt.txt").c_str(), CFile::modeRead); }),
              CFileException::fileNotFound);
    CFile writer(Path("w.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    char buffer[4];
    // The file is open write-only, so reading is access denied, and seeking to -1 from the start
    // is a bad seek.
    EXPECT_EQ(causeOf([&] { writer.Read(buffer, 4); }), CFileException::accessDenied);
    EXPECT_EQ(causeOf([&] { writer.Seek(-1, CFile::begin); }), CFileException::badSeek);
    CFile closed;
    EXPECT_EQ(causeOf([&] { closed.Write("x", 1); }), CFileException::invalidFile);
    EXPECT_EQ(causeOf([&] { closed.GetLength(); }), CFileException::invalidFile);
    EXPECT_EQ(causeOf([&] { CFile::Remove(Path("fehlt.txt").c_str()); }),
              CFileException::fileNotFound);
    EXPECT_EQ(causeOf([&] { CFile::Rename(Path("fehlt.txt").c_str(), Path("b.txt").c_str()); }),
              CFileException::fileNotFound);
    try {
        CStdioFile text(Path("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        text.WriteString(nullptr);
        // Reached only if WriteString(nullptr) returns instead of throwing.
        ADD_FAILURE() << "a null text must throw";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

TEST_F(FrameworkFiles, LengthPositionAndStatus) {
    CFile file(Path("laenge.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.SeekToEnd(), 4u);
    // From the end at 4, two back gives 2, and reading eight bytes from there yields just the two
    // left, "23"; the zeroed buffer ends the string for EXPECT_STREQ.
    EXPECT_EQ(file.Seek(-2, CFile::current), 2u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 2u);
    EXPECT_STREQ(buffer, "23");
    // 6000000000 is more than 2^32 = 4294967296, so the length must travel in 64 bits.
    file.SetLength(6000000000ULL); // beyond 32 bits, sparse
    EXPECT_EQ(file.GetLength(), 6000000000ULL);
    file.SetLength(4);

    CFileStatus status;
    ASSERT_TRUE(file.GetStatus(status));
    EXPECT_EQ(status.m_size, 4u);
    EXPECT_STREQ(status.m_szFullName, Path("laenge.bin").c_str());
    file.Close();

    // The static GetStatus finds the file under its upper-case name, so the lookup ignores case.
    ASSERT_TRUE(CFile::GetStatus(Path("LAENGE.BIN").c_str(), status));
    EXPECT_EQ(status.m_size, 4u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    ASSERT_TRUE(CFile::GetStatus(ZPath(m_folder).c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(Path("fehlt").c_str(), status));
    EXPECT_FALSE(CFile::GetStatus(nullptr, status));
}

} // namespace
