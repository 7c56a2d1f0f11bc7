// FileOperationsTest.cpp: folders, attributes, deleting and moving by name, positions and
// lengths by handle, and deleting or renaming an open file through its handle.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using krd::test::Open;
using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;
using krd::test::ZPath;

// Path gives the Z: form of a name inside the per-test folder and Host gives its Linux form; tests
// act through the Windows calls with Path and check the results on disk with Host.
class FileOperations : public testing::Test {
protected:
    void SetUp() override { m_folder = krd::test::MakeTempFolder("ops"); }
    std::string Path(const std::string& name) const { return ZPath(m_folder) + "\\" + name; }
    std::string Host(const std::string& name) const { return m_folder + "/" + name; }
    std::string m_folder;
};

TEST_F(FileOperations, FoldersAreCreatedAndRemovedWithWindowsErrors) {
    // Names are compared without regard to case, so "NEU" collides with the "Neu" just created.
    EXPECT_TRUE(CreateDirectoryA(Path("Neu").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Path("NEU").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Creating inside a missing parent gives the path error, not ERROR_ALREADY_EXISTS or a file
    // error.
    EXPECT_FALSE(CreateDirectoryA(Path("fehlt\\neu").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // Written with a host call so that the folder is no longer empty.
    WriteFileBytes(Host("Neu/datei.txt"), "x");
    EXPECT_FALSE(RemoveDirectoryA(Path("neu").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    // Removing a file as if it were a folder gives ERROR_DIRECTORY.
    EXPECT_FALSE(RemoveDirectoryA(Path("Neu\\datei.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    EXPECT_TRUE(DeleteFileA(Path("Neu\\datei.txt").c_str()));
    // A trailing separator and a different case still name the folder.
    EXPECT_TRUE(RemoveDirectoryA(Path("neu\\").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Host("Neu")));
    EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));
    EXPECT_FALSE(RemoveDirectoryA(nullptr));
}

TEST_F(FileOperations, AttributesOfFilesAndFolders) {
    // The five bytes here are the size checked through GetFileAttributesExA below.
    WriteFileBytes(Host("normal.txt"), "12345");
    WriteFileBytes(Host("schutz.txt"), "x");
    ::chmod(Host("schutz.txt").c_str(), 0444);
    // On the host, a name with a leading dot shows up with the hidden attribute.
    WriteFileBytes(Host(".versteckt"), "x");
    struct Case {
        std::string name;
        DWORD attributes;
    };
    // Plain files carry FILE_ATTRIBUTE_ARCHIVE; host mode 0444 shows up as read-only and the
    // leading dot as hidden.
    const Case cases[] = {
        {"normal.txt", FILE_ATTRIBUTE_ARCHIVE},
        {"schutz.txt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
        {".versteckt", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
        {"", FILE_ATTRIBUTE_DIRECTORY}, // the folder itself, with a trailing separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileAttributesA(Path(c.name).c_str()), c.attributes) << c.name;

    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Looked up in another case; the standard level fills in the size and the times.
    ASSERT_TRUE(GetFileAttributesExA(Path("NORMAL.TXT").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_GT(data.ftLastWriteTime.dwHighDateTime, 0x01D00000u); // after 2015
    // A missing file and a file inside a missing folder give different errors.
    EXPECT_FALSE(GetFileAttributesExA(Path("fehlt").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(GetFileAttributesExA(Path("fehlt\\x").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // A null output buffer makes the call fail.
    EXPECT_FALSE(GetFileAttributesExA(Path("normal.txt").c_str(), GetFileExInfoStandard, nullptr));
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

// The protection comes from host mode 0444 alone: opening for writing and deleting both fail with
// ERROR_ACCESS_DENIED, while reading still works and the content stays as it was.
TEST_F(FileOperations, ReadOnlyFilesRefuseWritingAndDeletion) {
    WriteFileBytes(Host("schutz.txt"), "bleibt");
    ::chmod(Host("schutz.txt").c_str(), 0444);
    EXPECT_EQ(Open(Path("schutz.txt"), GENERIC_WRITE, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA(Path("schutz.txt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    HANDLE reader = Open(Path("schutz.txt"), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_EQ(ReadFileBytes(Host("schutz.txt")), "bleibt");
}

// Each disposition is tried with the file present and with it absent; the table gives whether a
// handle comes back, the last error afterwards and the content left behind.
TEST_F(FileOperations, DispositionsOfCreateFile) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD lastError;
        std::string contentAfter;
    };
    // CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file yet set ERROR_ALREADY_EXISTS, and
    // 0 is refused as a disposition with ERROR_INVALID_PARAMETER.
    const Case cases[] = {
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "alt"},
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "alt"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<none>"},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "alt"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<none>"},
        {0, true, false, ERROR_INVALID_PARAMETER, "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.disposition << (c.exists ? " existing" : " missing"));
        // Every case starts from a known state: the file exists with "alt" or does not exist at
        // all.
        std::filesystem::remove(Host("d.txt"));
        if (c.exists)
            WriteFileBytes(Host("d.txt"), "alt");
        // 12345 is never a result of these calls, so cases that expect ERROR_SUCCESS prove that a
        // successful open sets the last error rather than leaving it untouched.
        SetLastError(12345);
        HANDLE file = Open(Path("d.txt"), GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.lastError);
        CloseHandle(file);
        const bool present = std::filesystem::exists(Host("d.txt"));
        EXPECT_EQ(present ? ReadFileBytes(Host("d.txt")) : "<none>", c.contentAfter);
    }
}

TEST_F(FileOperations, ReadWritePositionsAndLengthsByHandle) {
    HANDLE file = Open(Path("p.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "abcdef", 6, &done, nullptr));
    EXPECT_EQ(done, 6u);
    // SetFilePointer returns the new position, 2.
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    char buffer[8] = {};
    // Reading 8 bytes from position 2 of a 6-byte file returns the 4 bytes that remain.
    ASSERT_TRUE(ReadFile(file, buffer, 8, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "cdef");
    ASSERT_TRUE(ReadFile(file, buffer, 8, &done, nullptr)); // end of file: success, nothing read
    EXPECT_EQ(done, 0u);

    SetLastError(0);
    // Moving back 10 bytes from position 6 would give -4, so the move is refused with
    // ERROR_NEGATIVE_SEEK.
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 6u)
        << "a refused move changes nothing";

    LONG high = 1; // 4 GiB + 1
    // The high part 1 and the low part 1 together give 0x100000001; the call returns the low part
    // and leaves 1 in high.
    EXPECT_EQ(SetFilePointer(file, 1, &high, FILE_BEGIN), 1u);
    EXPECT_EQ(high, 1);
    // Extends the file to that position, so its size has 1 in the low word and 1 in the high word.
    ASSERT_TRUE(SetEndOfFile(file));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 1u);
    EXPECT_EQ(sizeHigh, 1u);
    // The end is at 0x100000001, which does not fit the 32-bit result when no high pointer is
    // passed, so the call fails with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER)
        << "beyond 32 bits needs the high part";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 0x100000001LL);

    // Offset 1 reads from byte 1 wherever the position stands, giving "bcd" from the "abcdef"
    // written at the start.
    OVERLAPPED at{};
    at.Offset = 1;
    ASSERT_TRUE(ReadFile(file, buffer, 3, &done, &at));
    EXPECT_EQ(std::string(buffer, done), "bcd");
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // Closing the same handle a second time fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// done starts at 7, so the check that it reads 0 afterwards shows that a failing ReadFile still
// clears the count.
TEST_F(FileOperations, BadHandlesAndBuffersFailCleanly) {
    char buffer[4];
    DWORD done = 7;
    for (HANDLE bad :
         {INVALID_HANDLE_VALUE, HANDLE(nullptr), reinterpret_cast<HANDLE>(0x12345678)}) {
        EXPECT_FALSE(ReadFile(bad, buffer, 4, &done, nullptr));
        EXPECT_EQ(done, 0u);
        EXPECT_FALSE(WriteFile(bad, buffer, 4, &done, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(SetEndOfFile(bad));
        EXPECT_FALSE(FlushFileBuffers(bad));
        EXPECT_FALSE(CloseHandle(bad));
    }
    // A handle opened for reading only refuses writes with ERROR_ACCESS_DENIED.
    HANDLE reader = Open(Path("r.txt"), GENERIC_READ, 0, CREATE_NEW);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // A null buffer is refused with ERROR_INVALID_PARAMETER even on a valid handle.
    EXPECT_FALSE(ReadFile(reader, nullptr, 4, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // 7 is none of FILE_BEGIN, FILE_CURRENT or FILE_END, so the call must return
    // INVALID_SET_FILE_POINTER.
    EXPECT_FALSE(SetFilePointer(reader, 0, nullptr, 7) != INVALID_SET_FILE_POINTER);
    CloseHandle(reader);
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

// Each name holds a character Windows forbids in file names, so creating a file, creating a folder
// and moving to that name must all fail with ERROR_INVALID_NAME.
TEST_F(FileOperations, NamesWindowsNeverAllowsAreRefused) {
    WriteFileBytes(Host("da.txt"), "x");
    for (const char* name :
         {"a*b.txt", "frage?.txt", "a<b", "a>b", "a|b", "zit\"at", "a:b", "tab\t.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(Path(name), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
        EXPECT_FALSE(CreateDirectoryA(Path(name).c_str(), nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
        EXPECT_FALSE(MoveFileExA(Path("da.txt").c_str(), Path(name).c_str(), 0));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
    }
    // Only da.txt is left in the folder, so none of the refused calls created anything on the
    // host.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), {}), 1);
    // The long form and the drive's colon are names Windows allows.
    HANDLE file = Open("\\\\?\\" + Path("lang.txt"), GENERIC_WRITE, 0, CREATE_NEW);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(FileOperations, MovingFollowsTheReplaceRules) {
    WriteFileBytes(Host("quelle.txt"), "quelle");
    WriteFileBytes(Host("ziel.txt"), "ziel");
    // Without MOVEFILE_REPLACE_EXISTING the target, found without regard to case, is kept, and
    // both files keep their content.
    EXPECT_FALSE(MoveFileExA(Path("quelle.txt").c_str(), Path("ZIEL.TXT").c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadFileBytes(Host("ziel.txt")), "ziel");
    EXPECT_EQ(ReadFileBytes(Host("quelle.txt")), "quelle");

    // A handle open on the target blocks the replace, even though it shares reading and writing.
    HANDLE held = Open(Path("ziel.txt"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(MoveFileExA(Path("quelle.txt").c_str(), Path("ziel.txt").c_str(),
                             MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "an open target is not replaced";
    CloseHandle(held);

    // The target is named in another case, yet it replaces the existing "ziel.txt", so the host
    // name stays in lower case.
    EXPECT_TRUE(MoveFileExA(Path("quelle.txt").c_str(), Path("ZIEL.TXT").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadFileBytes(Host("ziel.txt")), "quelle");
    EXPECT_FALSE(std::filesystem::exists(Host("quelle.txt")));

    // A change of case only.
    EXPECT_TRUE(MoveFileA(Path("ziel.txt").c_str(), Path("Ziel.TXT").c_str()));
    // The host name takes the new spelling, and the old one is gone.
    EXPECT_TRUE(std::filesystem::exists(Host("Ziel.TXT")));
    EXPECT_FALSE(std::filesystem::exists(Host("ziel.txt")));

    std::filesystem::create_directory(Host("Ordner"));
    // A file never replaces a folder, even with MOVEFILE_REPLACE_EXISTING.
    EXPECT_FALSE(
        MoveFileExA(Path("Ziel.TXT").c_str(), Path("ordner").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(MoveFileExA(Path("Ordner").c_str(), Path("Ordner2").c_str(), 0))
        << "folders move too";
    EXPECT_FALSE(MoveFileExA(Path("fehlt").c_str(), Path("x").c_str(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(MoveFileExA(nullptr, Path("x").c_str(), 0));
}

// The rename record with the name in UTF-16 behind it.
std::vector<char> RenameInfo(const std::u16string& name, bool replace) {
    // Room for the fixed record plus two bytes for each UTF-16 unit of the name.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * 2);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    // The length counts bytes, not characters: "b.txt" is 5 units, so 10 bytes.
    info->FileNameLength = static_cast<DWORD>(name.size() * 2);
    std::copy(name.begin(), name.end(), info->FileName);
    return buffer;
}

TEST_F(FileOperations, AppendOnlyHandleWritesAtTheEndWhereverItsPositionStands) {
    WriteFileBytes(Host("log.txt"), "alt|");
    // FILE_APPEND_DATA alone grants appending only.
    HANDLE file = Open(Path("log.txt"), FILE_APPEND_DATA, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The seek to the start succeeds, yet the write below still lands after the existing "alt|".
    ASSERT_NE(SetFilePointer(file, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "neu", 3, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(ReadFileBytes(Host("log.txt")), "alt|neu");

    CStdioFile stream;
    // modeWrite without modeCreate keeps the file; this stream appends as well, despite
    // SeekToBegin, and WriteString turns "\n" into "\r\n".
    ASSERT_TRUE(stream.Open(Path("log.txt").c_str(), CFile::modeWrite));
    stream.SeekToBegin();
    stream.WriteString("|zeile\n");
    stream.Close();
    EXPECT_EQ(ReadFileBytes(Host("log.txt")), "alt|neu|zeile\r\n")
        << "a stream opened for writing appends";
}

TEST_F(FileOperations, OpenFileIsDeletedAndRenamedThroughItsHandle) {
    WriteFileBytes(Host("weg.txt"), "weg");
    // DELETE access is needed to set the disposition through the handle.
    HANDLE file = Open(Path("weg.txt"), GENERIC_READ | GENERIC_WRITE | DELETE, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILE_DISPOSITION_INFO dispose{TRUE};
    ASSERT_TRUE(SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose));
    EXPECT_TRUE(std::filesystem::exists(Host("weg.txt"))) << "deleted only on close";
    // While the deletion is pending, a new open fails even when it shares everything.
    EXPECT_EQ(
        Open(Path("weg.txt"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE),
        INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_FALSE(std::filesystem::exists(Host("weg.txt")));

    WriteFileBytes(Host("alt.txt"), "inhalt");
    WriteFileBytes(Host("besetzt.txt"), "besetzt");
    file = Open(Path("alt.txt"), GENERIC_READ | GENERIC_WRITE | DELETE, 0);
    // Without the replace flag, an existing target refuses the rename with ERROR_ALREADY_EXISTS.
    std::vector<char> info = RenameInfo(u"besetzt.txt", false);
    EXPECT_FALSE(SetFileInformationByHandle(file, FileRenameInfo, info.data(), DWORD(info.size())));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // With another handle open on the target, even a replacing rename fails, with
    // ERROR_ACCESS_DENIED.
    HANDLE other = Open(Path("besetzt.txt"), GENERIC_READ, FILE_SHARE_READ);
    info = RenameInfo(u"besetzt.txt", true);
    EXPECT_FALSE(SetFileInformationByHandle(file, FileRenameInfo, info.data(), DWORD(info.size())));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(other);
    info = RenameInfo(u"neu\u00e4.txt", true); // a name with ä
    // The UTF-16 name arrives on disk in UTF-8, the spelling the host check below uses.
    ASSERT_TRUE(SetFileInformationByHandle(file, FileRenameInfo, info.data(), DWORD(info.size())));
    // The handle follows its file: deleting now deletes the renamed file.
    ASSERT_TRUE(SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose));
    CloseHandle(file);
    EXPECT_FALSE(std::filesystem::exists(Host("alt.txt")));
    EXPECT_FALSE(std::filesystem::exists(Host("neu\xC3\xA4.txt")));
    // besetzt.txt kept its content through both refused renames.
    EXPECT_EQ(ReadFileBytes(Host("besetzt.txt")), "besetzt");
}

// Once deletion is pending, every combination of access, no access included, and of share mode
// fails with ERROR_ACCESS_DENIED rather than with a sharing violation.
TEST_F(FileOperations, PendingDeletionRefusesEveryNewOpen) {
    WriteFileBytes(Host("geht.txt"), "geht");
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = Open(Path("geht.txt"), GENERIC_READ | DELETE, shareAll);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILE_DISPOSITION_INFO dispose{TRUE};
    ASSERT_TRUE(SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose));
    for (const DWORD access : {DWORD(GENERIC_WRITE), DWORD(GENERIC_READ), DWORD(0)}) {
        for (const DWORD share : {DWORD(0), shareAll}) {
            SetLastError(0);
            EXPECT_EQ(Open(Path("geht.txt"), access, share), INVALID_HANDLE_VALUE)
                << access << "/" << share;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << access << "/" << share;
        }
    }
    CloseHandle(file);
    EXPECT_FALSE(std::filesystem::exists(Host("geht.txt")));
}

// Without DELETE in the handle's access, neither setting the disposition nor renaming is allowed;
// a null rename buffer fails as well.
TEST_F(FileOperations, HandleOperationsNeedDeleteAccessAndTheirOwnFile) {
    WriteFileBytes(Host("a.txt"), "a");
    HANDLE file = Open(Path("a.txt"), GENERIC_READ | GENERIC_WRITE, 0);
    FILE_DISPOSITION_INFO dispose{TRUE};
    EXPECT_FALSE(SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    std::vector<char> info = RenameInfo(u"b.txt", true);
    EXPECT_FALSE(SetFileInformationByHandle(file, FileRenameInfo, info.data(), DWORD(info.size())));
    EXPECT_FALSE(SetFileInformationByHandle(file, FileRenameInfo, nullptr, 0));
    CloseHandle(file);

    // A file put in place of the open one by another program is not deleted on close.
    file = Open(Path("a.txt"), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose));
    std::filesystem::remove(Host("a.txt"));
    WriteFileBytes(Host("a.txt"), "fremd");
    CloseHandle(file);
    EXPECT_EQ(ReadFileBytes(Host("a.txt")), "fremd");
}

} // namespace
