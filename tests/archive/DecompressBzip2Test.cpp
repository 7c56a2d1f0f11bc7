// DecompressBzip2Test.cpp: unpacking files made by the bzip2 program, and the failures:
// foreign, damaged and truncated data, missing files, failing sinks.
#include <krd/archive.h>

#include "ArchiveTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using krd::test::MixedBytes;
using krd::test::ReadFileBytes;
using krd::test::RunCommand;
using krd::test::TestRoot;
using krd::test::WriteFileBytes;

namespace {

/// Keeps every piece it is given.
class CollectingWriter : public CDecompressBzip2DataWriter {
public:
    // Records the size of every call in order and appends its bytes, then returns true so
    // decompression goes on; the recorded sizes let the memory test check that no piece is larger
    // than 4096 bytes.
    bool WriteData(const void* data, DWORD count, CString& /*errorText*/) override {
        pieces.push_back(count);
        bytes.append(static_cast<const char*>(data), count);
        return true;
    }
    // One entry per WriteData call, so the count of entries is the number of pieces the
    // decompressor handed out.
    std::vector<DWORD> pieces;
    std::string bytes;
};

/// Refuses the second piece.
class FailingWriter : public CDecompressBzip2DataWriter {
public:
    // Accepts the first call and refuses the second by filling errorText and returning false; the
    // test then expects DecompressBzip2 to fail with exactly this text.
    bool WriteData(const void* /*data*/, DWORD /*count*/, CString& errorText) override {
        if (++calls < 2)
            return true;
        errorText = "Platte voll";
        return false;
    }
    // Counts every call, the refused one included, so a value of 2 after the run shows that no
    // third call came after the refusal.
    int calls = 0;
};

// Throws on every call; the test expects DecompressBzip2 to return false with its own generic text
// rather than let the exception out.
class ThrowingWriter : public CDecompressBzip2DataWriter {
public:
    bool WriteData(const void*, DWORD, CString&) override {
        throw std::runtime_error("sink broke");
    }
};

// Each test gets a freshly made .bz2 file written by the real bzip2 program, next to the plain
// file and its bytes.
class Bzip2Files : public ::testing::Test {
protected:
    // With -1 bzip2 uses 100k blocks, so 350000 bytes give several blocks; -k keeps plan.dat
    // beside plan.dat.bz2. A failed ASSERT here stops SetUp, and GoogleTest then does not run the
    // test body.
    void SetUp() override {
        original = MixedBytes(350000, 7); // several 100k blocks with bzip2 -1
        plainPath = TestRoot() + "/plan.dat";
        WriteFileBytes(plainPath, original);
        // The path is wrapped in single quotes for the shell, so a root path containing a single
        // quote would break the command.
        ASSERT_EQ(RunCommand("bzip2 -k -1 '" + plainPath + "'"), 0);
        compressed = ReadFileBytes(plainPath + ".bz2");
        // More than 1000 bytes makes the cut lengths in the truncation test (3, 10, half, all but
        // one) fall inside the stream.
        ASSERT_GT(compressed.size(), 1000u);
    }

    std::string original;
    std::string plainPath;
    std::string compressed;
};

} // namespace

// Path-to-path form: reads the .bz2 file and writes the target file.
TEST_F(Bzip2Files, FileOfTheBzip2ProgramDecompressesToTheOriginal) {
    const std::string target = TestRoot() + "/unpacked.dat";
    CString error;
    ASSERT_TRUE(
        DecompressBzip2(CString((plainPath + ".bz2").c_str()), CString(target.c_str()), error))
        << error.GetString();
    EXPECT_EQ(ReadFileBytes(target), original);
}

TEST_F(Bzip2Files, MemoryFormsGiveTheSameBytesInPiecesOfAtMost4096) {
    CString error;
    const std::string target = TestRoot() + "/frommemory.dat";
    // The target is first filled with 1,000,000 bytes; equality with the 350000-byte original
    // afterwards proves the old file is truncated and not just overwritten from the start.
    WriteFileBytes(target, std::string(1000000, 'x')); // an existing file is truncated
    ASSERT_TRUE(DecompressBzip2(compressed.data(), static_cast<DWORD>(compressed.size()),
                                CString(target.c_str()), error));
    EXPECT_EQ(ReadFileBytes(target), original);

    CollectingWriter writer;
    ASSERT_TRUE(
        DecompressBzip2(compressed.data(), static_cast<DWORD>(compressed.size()), writer, error));
    EXPECT_EQ(writer.bytes, original);
    // Every single piece is checked, not only the total.
    for (const DWORD piece : writer.pieces)
        EXPECT_LE(piece, 4096u);
}

// Bytes after the end of the first bzip2 stream must neither be decoded nor cause a failure.
TEST_F(Bzip2Files, DataAfterTheFirstStreamIsIgnored) {
    const std::string withTail = compressed + "garbage after the stream";
    CollectingWriter writer;
    CString error;
    ASSERT_TRUE(
        DecompressBzip2(withTail.data(), static_cast<DWORD>(withTail.size()), writer, error));
    EXPECT_EQ(writer.bytes, original);
}

TEST_F(Bzip2Files, TruncatedDataEndsWithAnError) {
    // Lengths 0, 3 and 10 stop in or just after the header, half and all-but-one stop inside the
    // blocks; the null pointer rows expect failure even with a nonzero length.
    const struct {
        const char* data;
        size_t length;
    } cases[] = {
        {compressed.data(), 0},
        {compressed.data(), 3},
        {compressed.data(), 10},
        {compressed.data(), compressed.size() / 2},
        {compressed.data(), compressed.size() - 1},
        {nullptr, 0},
        {nullptr, 4096}, // no data whatever the length says: nothing is read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.data ? "data" : "null") << ", length " << c.length);
        CollectingWriter writer;
        CString error;
        // Find returning 0 means the message must begin with this text; more detail may follow it.
        EXPECT_FALSE(DecompressBzip2(c.data, static_cast<DWORD>(c.length), writer, error));
        EXPECT_EQ(error.Find("Fehler in BZ2_bzDecompress"), 0) << error.GetString();
        // Output given to the sink before the failure must be an exact prefix of the original, so
        // a failure does not deliver wrong bytes.
        EXPECT_EQ(writer.bytes, original.substr(0, writer.bytes.size())); // what came out is right
        // The same case through the memory-to-file form; error is reused and must be written
        // again.
        EXPECT_FALSE(DecompressBzip2(c.data, static_cast<DWORD>(c.length),
                                     CString((TestRoot() + "/out").c_str()), error));
        EXPECT_EQ(error.Find("Fehler in BZ2_bzDecompress"), 0) << error.GetString();
    }
    const std::string truncatedFile = TestRoot() + "/truncated.bz2";
    // Cutting 20 bytes off the end exercises the file-to-file form with a stream that ends early.
    WriteFileBytes(truncatedFile, compressed.substr(0, compressed.size() - 20));
    CString error;
    EXPECT_FALSE(DecompressBzip2(CString(truncatedFile.c_str()),
                                 CString((TestRoot() + "/out").c_str()), error));
    EXPECT_EQ(error.Find("Fehler in BZ2_bzDecompress"), 0);
}

TEST_F(Bzip2Files, ForeignAndDamagedDataGiveTheLibraryError) {
    std::string damaged = compressed;
    // XOR with 0x55 changes bits of one byte in the middle of the stream.
    damaged[damaged.size() / 2] ^= 0x55;
    const std::string foreign = "PK\x03\x04 this is no bzip2 data at all";
    for (const std::string& data : {damaged, foreign}) {
        CollectingWriter writer;
        CString error;
        EXPECT_FALSE(DecompressBzip2(data.data(), static_cast<DWORD>(data.size()), writer, error));
        // Unlike the truncation cases, here the error must equal the text exactly, with nothing
        // appended.
        EXPECT_EQ(error, "Fehler in BZ2_bzDecompress");
    }
}

TEST_F(Bzip2Files, SinkFailureStopsAtOnceWithTheSinksText) {
    FailingWriter failing;
    CString error;
    EXPECT_FALSE(
        DecompressBzip2(compressed.data(), static_cast<DWORD>(compressed.size()), failing, error));
    // Exactly two calls: the refusal ends decompression at once.
    EXPECT_EQ(failing.calls, 2);
    EXPECT_EQ(error, "Platte voll");

    ThrowingWriter throwing;
    EXPECT_FALSE(
        DecompressBzip2(compressed.data(), static_cast<DWORD>(compressed.size()), throwing, error));
    // error still holds the previous text, so this checks that it is overwritten.
    EXPECT_EQ(error, "unbekannter Fehler");
}

TEST(DecompressBzip2Files, FilesThatCannotBeOpenedAreNamed) {
    CString error;
    const CString missing = CString((TestRoot() + "/fehlt.bz2").c_str());
    EXPECT_FALSE(DecompressBzip2(missing, CString((TestRoot() + "/out").c_str()), error));
    // The message names the missing input path on a line of its own between two newlines.
    EXPECT_EQ(error, "Die Datei\n" + missing +
                         "\nkann nicht zum Lesen ge\xF6"
                         "ffnet werden.");

    // The folder does not exist, so the output file cannot be created.
    const CString unwritable = CString((TestRoot() + "/kein/Ordner/out").c_str());
    // The four input bytes alone are not a complete stream, yet the expected text is the one about
    // opening the output for writing, not the decompression error.
    EXPECT_FALSE(DecompressBzip2("BZh9", 4, unwritable, error));
    EXPECT_EQ(error, "Die Datei\n" + unwritable +
                         "\nkann nicht zum Schreiben ge\xF6"
                         "ffnet werden.");
}

// A C: path is resolved below TestRoot()/prefix/drive_c, and KLEIN.txt.bz2 finds the file bzip2
// wrote as klein.txt.bz2, so the lookup ignores case.
TEST(DecompressBzip2Files, WindowsPathsGoThroughTheDriveMap) {
    const std::string data = "Inhalt mit Umlauten \xE4\xF6\xFC";
    const std::string plain = TestRoot() + "/prefix/drive_c/Daten/klein.txt";
    ASSERT_EQ(RunCommand("mkdir -p '" + TestRoot() + "/prefix/drive_c/Daten'"), 0);
    WriteFileBytes(plain, data);
    // Without -k bzip2 replaces klein.txt by klein.txt.bz2, leaving only the compressed file.
    ASSERT_EQ(RunCommand("bzip2 '" + plain + "'"), 0);
    CString error;
    ASSERT_TRUE(DecompressBzip2("C:\\Daten\\KLEIN.txt.bz2", "C:\\Daten\\entpackt.txt", error))
        << error.GetString();
    EXPECT_EQ(ReadFileBytes(TestRoot() + "/prefix/drive_c/Daten/entpackt.txt"), data);
}
