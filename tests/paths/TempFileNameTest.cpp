// TempFileNameTest.cpp: the library's temporary files with their German errors and traces.
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The library appends its trace of failures to this file in the documents folder below HOME.
std::string TraceFile() {
    return std::string(std::getenv("HOME")) + "/Dokumente/GetTempFileName.Fehler.txt";
}

TEST(LibraryTempFiles, CreatesAUniqueEmptyFileInTheTempFolder) {
    // TMPDIR is the host folder where the files must appear; the names come back in Z: form.
    const std::string tmp = std::getenv("TMPDIR");
    CString first;
    CString error = "vorher";
    // The overload taking an error text returns true and leaves error untouched; the one-argument
    // overload returns the name itself.
    ASSERT_TRUE(GetTempFileNameA("KRDtemp", first, error));
    EXPECT_EQ(error, "vorher");
    const CString second = GetTempFileNameA("KRDtemp");
    EXPECT_NE(first, second);
    for (const CString& name : {first, second}) {
        const std::string host = tmp + "/" + name.Mid(name.ReverseFind('\\') + 1).GetString();
        struct stat status {};
        ASSERT_EQ(::stat(host.c_str(), &status), 0) << name.GetString();
        // The files are created readable and writable by their owner only.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        std::string folder = "Z:" + tmp + "/";
        std::replace(folder.begin(), folder.end(), '/', '\\');
        EXPECT_EQ(std::string(name.Left(int(folder.size())).GetString()), folder);
        // Only the first three characters of the prefix begin the file name: "KRDtemp" yields
        // "KRD".
        EXPECT_EQ(name.Mid(name.ReverseFind('\\') + 1, 3), "KRD");
    }
    EXPECT_FALSE(std::filesystem::exists(TraceFile()));
}

TEST(LibraryTempFiles, FailureGivesTheGermanTextAndATraceEntry) {
    const std::string missing = std::string(std::getenv("TMPDIR")) + "/fehlt";
    ::setenv("TMPDIR", missing.c_str(), 1);
    CString name = "bleibt";
    CString error;
    EXPECT_FALSE(GetTempFileNameA("abc", name, error));
    EXPECT_EQ(name, "bleibt");
    EXPECT_EQ(
        error,
        "GetTempFileName/GetTempFileName fehlgeschlagen. Fehlercode: 3 (GetLongPathName: error)");
    // The one-argument overload gives an empty name on failure and writes a second trace entry.
    EXPECT_EQ(GetTempFileNameA("abc"), "");
    std::string folder = "Z:" + missing + "/";
    for (char& ch : folder)
        if (ch == '/')
            ch = '\\';
    // Each entry holds the error text, then the temp folder and the base name, each line ending in
    // CRLF.
    const std::string entry =
        std::string(error.GetString()) + "\r\nTempPath: " + folder + "\r\nBaseName: abc\r\n";
    EXPECT_EQ(krd::test::ReadFileBytes(TraceFile()), entry + entry) << "entries are appended";
}

TEST(LibraryTempFiles, UnreadableTempFolderIsReportedAsSuch) {
    ::setenv("TMPDIR", ("/" + std::string(300, 't')).c_str(), 1); // does not fit MAX_PATH
    CString name;
    CString error;
    EXPECT_FALSE(GetTempFileNameA("x", name, error));
    // When the temp folder cannot be read, the trace gets only the error line.
    EXPECT_EQ(error, "GetTempFileName/GetTempPath fehlgeschlagen  Fehlercode: 0");
    EXPECT_EQ(krd::test::ReadFileBytes(TraceFile()), std::string(error.GetString()) + "\r\n");
}

TEST(LibraryTempFiles, TraceGoesToTheWindowsDriveWithoutDocumentsFolder) {
    // An empty user-dirs.dirs leaves no documents folder, so the trace goes to the root of drive
    // C.
    krd::test::WriteFileBytes(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs", "");
    ::setenv("TMPDIR", "/fehlt/auch", 1);
    CString name;
    CString error;
    EXPECT_FALSE(GetTempFileNameA("x", name, error));
    EXPECT_TRUE(std::filesystem::exists(std::string(std::getenv("KRD_PREFIX")) +
                                        "/drive_c/GetTempFileName.Fehler.txt"));
}

} // namespace
