// ShareModeTest.cpp: the Windows share modes between handles of one process and of two.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using krd::test::Open;
using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;
using krd::test::ZPath;

// Short names keep the case table readable: R, W and D are access rights, and SR, SW and SD are
// share flags.
constexpr DWORD R = GENERIC_READ;
constexpr DWORD W = GENERIC_WRITE;
constexpr DWORD D = DELETE;
constexpr DWORD SR = FILE_SHARE_READ;
constexpr DWORD SW = FILE_SHARE_WRITE;
constexpr DWORD SD = FILE_SHARE_DELETE;

// Creates a fresh folder holding "geteilt.dat" with the six bytes "Inhalt" and returns the file's
// Z: path.
std::string MakeFile(const char* folderName) {
    const std::string folder = krd::test::MakeTempFolder(folderName);
    WriteFileBytes(folder + "/geteilt.dat", "Inhalt");
    return ZPath(folder) + "\\geteilt.dat";
}

// In each case one handle is opened first and a second open is then tried; a refused second open
// must report ERROR_SHARING_VIOLATION.
TEST(ShareModes, SecondOpenInTheSameProcessFollowsTheWindowsMatrix) {
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool granted;
    };
    // A second open is granted only if each handle's share mode allows the other's access: in {R,
    // SR, W, SR | SW} the second wants to write while the first shares only reading, so it is
    // refused, and {0, 0, ...} holds no data access to conflict with.
    const Case cases[] = {
        {R, SR, R, SR, true},
        {R, SR, W, SR | SW, false}, // the first does not share writing
        {R, SR | SW, W, SR | SW, true},
        {W, SR, R, SR | SW, true},      // reading is shared, the writer is tolerated
        {W, SR, R, SR, false},          // the second would deny the first's writing
        {R, 0, R, SR | SW | SD, false}, // exclusive holder
        {R, SR | SW | SD, R, 0, false}, // exclusive newcomer
        {0, 0, R | W, 0, true},         // no data access: nothing to conflict with
        {R | W | D, 0, D, SR | SW | SD, false},
        {R, SR | SW | SD, D, SR | SW | SD, true},
        {R, SR | SW, D, SR | SW | SD, false}, // deleting needs FILE_SHARE_DELETE
        {D, SR | SW | SD, R, SR | SW, false},
    };
    const std::string path = MakeFile("matrix");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare
                                        << " then " << c.secondAccess << "/" << c.secondShare);
        HANDLE first = Open(path, c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        SetLastError(0);
        HANDLE second = Open(path, c.secondAccess, c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.granted);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        CloseHandle(first);
        // Closing releases everything: an exclusive open works again.
        HANDLE again = Open(path, R | W | D, 0);
        EXPECT_NE(again, INVALID_HANDLE_VALUE);
        CloseHandle(again);
    }
}

// CFile's share flags must act like share modes, and a refused open must report sharingViolation,
// with the Windows error in m_lOsError.
TEST(ShareModes, FrameworkShareFlagsMapOntoShareModes) {
    const std::string path = MakeFile("framework");
    struct Case {
        UINT first, second;
        bool granted;
    };
    // shareCompat is exclusive here: even a reader with shareDenyNone is refused.
    const Case cases[] = {
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyNone,
         false},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareExclusive, false},
    };
    for (const Case& c : cases) {
        CFile first;
        ASSERT_TRUE(first.Open(path.c_str(), c.first));
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path.c_str(), c.second, &error) != FALSE, c.granted)
            << c.first << " " << c.second;
        if (!c.granted) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(error.m_lOsError, LONG(ERROR_SHARING_VIOLATION));
        }
    }
}

TEST(ShareModes, HeldFileIsNeitherTruncatedDeletedNorMoved) {
    const std::string path = MakeFile("held");
    // The holder shares reading and writing but not deletion.
    HANDLE holder = Open(path, R | W, SR | SW); // does not share deletion
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    // The newcomer shares nothing while the holder reads and writes, so the open that would
    // truncate the file is refused.
    HANDLE exclusive = Open(path, W, 0, CREATE_ALWAYS);
    EXPECT_EQ(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // Deleting and moving both need FILE_SHARE_DELETE from the holder.
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileExA(path.c_str(), (path + ".neu").c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // Nothing was touched.
    char buffer[16] = {};
    DWORD read = 0;
    // The holder's position is still at the start, so one read returns the unchanged six bytes.
    ASSERT_TRUE(ReadFile(holder, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "Inhalt");
    CloseHandle(holder);
    // Once the holder is closed, deleting works.
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

// Runs body in a child process; the child answers with its exit code.
int InChild(const std::function<int()>& body) {
    // The child runs body and ends with _exit, so no exit handlers run in the copied process; a
    // child that does not exit normally counts as 99.
    const pid_t child = ::fork();
    if (child == 0) {
        const int code = body();
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Two pipes order the processes: the child reports through ready whether its exclusive open
// worked, then waits on release until the parent has tried its own opens.
TEST(ShareModes, ExclusiveHolderInAnotherProcessKeepsEveryoneOut) {
    const std::string path = MakeFile("processes");
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        HANDLE file = Open(path, R | W, 0);
        const char state = file == INVALID_HANDLE_VALUE ? 'n' : 'y';
        (void)!::write(ready[1], &state, 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
        CloseHandle(file);
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child holds its handle, so the attempts below meet a file that is really
    // held.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');

    SetLastError(0);
    EXPECT_EQ(Open(path, R, SR | SW | SD), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    CStdioFile trace;
    EXPECT_FALSE(trace.Open(path.c_str(), CFile::modeWrite)); // a trace write cycle
    // Deleting is refused too while the other process holds the file.
    EXPECT_FALSE(DeleteFileA(path.c_str()));

    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    // waitpid makes sure the child has ended and closed its handle, so an exclusive open now
    // succeeds.
    HANDLE after = Open(path, R, 0);
    EXPECT_NE(after, INVALID_HANDLE_VALUE) << "the holder's end releases the file";
    CloseHandle(after);
}

// This process holds a reader that shares reading and writing; the child's exclusive open must
// fail with a sharing violation, and the child exits 0 for that, 1 if it opened and 2 for any
// other error.
TEST(ShareModes, ExclusiveOpenInAnotherProcessFailsWhileThisOneReads) {
    const std::string path = MakeFile("reader");
    HANDLE reader = Open(path, R, SR | SW);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const int childResult = InChild([&] {
        HANDLE file = Open(path, R | W, 0);
        if (file != INVALID_HANDLE_VALUE)
            return 1;
        return GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 2;
    });
    EXPECT_EQ(childResult, 0);
    CloseHandle(reader);
    // Once the reader is closed, the child's exclusive open succeeds and the child returns 0.
    EXPECT_EQ(InChild([&] { return Open(path, R | W, 0) == INVALID_HANDLE_VALUE ? 1 : 0; }), 0);
}

} // namespace
