// SystemFoldersTest.cpp: shell folders, temporary files, the Windows folder, the program's
// file, the user name, and drives.
#include "FilesTestSupport.h"
#include "MountTable.h"
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using krd::test::ZPath;

// Reads HOME from the process environment on every call, so each expectation follows the home the
// test run uses.
std::string Home() {
    return std::getenv("HOME");
}

// Turns a CSIDL into an item list and then into a path, and frees the list with ILFree before
// returning. The "<failed>" sentinel is returned when SHGetFolderLocation refuses the id, so tests
// can compare success and failure with one EXPECT_EQ.
std::string FolderPath(int csidl) {
    // Prefilled so a conversion that writes nothing leaves a visible marker instead of stack
    // garbage.
    char path[MAX_PATH] = "unchanged";
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHGetFolderLocation(nullptr, csidl, nullptr, 0, &item)))
        return "<failed>";
    EXPECT_TRUE(SHGetPathFromIDListA(item, path));
    ILFree(item);
    return path;
}

// Replaces the whole user-dirs.dirs file under XDG_CONFIG_HOME on each call; an empty string
// leaves no folder configured at all.
void WriteUserDirs(const std::string& content) {
    krd::test::WriteFileBytes(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                              content);
}

TEST(ShellFolders, DocumentsAndDesktopAreTheXdgFolders) {
    EXPECT_EQ(FolderPath(CSIDL_PERSONAL), ZPath(Home() + "/Dokumente"));
    EXPECT_EQ(FolderPath(CSIDL_DESKTOPDIRECTORY), ZPath(Home() + "/Schreibtisch"));
    EXPECT_EQ(FolderPath(CSIDL_WINDOWS), "C:\\Windows");
    EXPECT_EQ(FolderPath(CSIDL_CDBURN_AREA), "<failed>") << "no burn area on this system";
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(path, ZPath(Home() + "/Dokumente"));
    // 0x7777 is an id the lookup does not know: the call returns E_INVALIDARG and still clears the
    // output buffer to an empty string.
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x7777, nullptr, 0, path), E_INVALIDARG);
    EXPECT_STREQ(path, "");
    // A null output pointer and a null item list are both refused rather than dereferenced.
    EXPECT_EQ(SHGetFolderLocation(nullptr, CSIDL_PERSONAL, nullptr, 0, nullptr), E_INVALIDARG);
    EXPECT_FALSE(SHGetPathFromIDListA(nullptr, path));
}

TEST(ShellFolders, DocumentsFolderWithoutAConfiguredOneIsDocumentsInTheHome) {
    const std::string documents = ZPath(Home() + "/Documents");
    struct Case {
        std::string userDirs;
        bool documentsExists; // ~/Documents
        std::string expected;
    };
    // The home itself ("$HOME/" or "$HOME/./"), a value with no usable path, or an unquoted
    // relative value all count as unconfigured and fall back to ~/Documents, but only when it
    // exists. A configured folder that is missing fails instead of falling back. The length 37
    // keeps the bytes after the embedded NUL: 18 for the key and equals sign, 1 quote, 5 for
    // $HOME, the NUL, 10 for /Dokumente, the closing quote and the newline.
    const Case cases[] = {
        {"", false, "<failed>"},                               // none yet, not asked to create
        {"", true, documents},                                 // not configured
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", true, documents},   // the home folder counts as none
        {"XDG_DOCUMENTS_DIR=\"$HOME/./\"\n", true, documents}, // the same, spelt otherwise
        {std::string("XDG_DOCUMENTS_DIR=\"$HOME\0/Dokumente\"\n", 37), true, documents}, // no path
        {"XDG_DOCUMENTS_DIR=relativ\n", true, documents},          // no folder at all
        {"XDG_DOCUMENTS_DIR=\"$HOME/Fehlt\"\n", true, "<failed>"}, // configured but missing
        {"# Kommentar\nXDG_DOCUMENTS_DIR=\"" + Home() + "/Schreibtisch\"\n", true,
         ZPath(Home() + "/Schreibtisch")},
    };
    // Each case rewrites the file and sets up ~/Documents before its lookup, so no case depends on
    // what the previous one left behind.
    for (const Case& c : cases) {
        WriteUserDirs(c.userDirs);
        if (c.documentsExists)
            std::filesystem::create_directories(Home() + "/Documents");
        else
            std::filesystem::remove_all(Home() + "/Documents");
        EXPECT_EQ(FolderPath(CSIDL_PERSONAL), c.expected) << c.userDirs;
    }
    // Asked to create: the configured folder, or ~/Documents when none is configured.
    struct Creation {
        std::string userDirs;
        std::string created;
    };
    const Creation creations[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Neu\"\n", "/Neu"},
        {"", "/Documents"},
    };
    // Each target is removed first, so success can only come from CSIDL_FLAG_CREATE making it; the
    // empty file shows that with nothing configured the folder made is ~/Documents.
    for (const Creation& c : creations) {
        WriteUserDirs(c.userDirs);
        std::filesystem::remove_all(Home() + c.created);
        char path[MAX_PATH];
        EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path),
                  S_OK);
        EXPECT_EQ(path, ZPath(Home() + c.created));
        EXPECT_TRUE(std::filesystem::is_directory(Home() + c.created)) << c.created;
    }
    // The desktop has no such stand-in.
    WriteUserDirs("");
    // Unlike documents, the desktop has no fallback: with nothing configured the lookup fails.
    EXPECT_EQ(FolderPath(CSIDL_DESKTOPDIRECTORY), "<failed>");
}

TEST(TempFiles, TempPathAndUniqueFilesMadeExclusively) {
    char folder[MAX_PATH];
    // When the folder fits, the return is its length without the terminator.
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    const std::string expected = ZPath(std::getenv("TMPDIR")) + "\\";
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(length, expected.size());
    // With a 3-byte buffer the call returns the size it needs, which includes the terminator and
    // is one more than the length.
    EXPECT_EQ(GetTempPathA(3, folder), expected.size() + 1);

    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        char name[MAX_PATH];
        // With number 0, each call picks a fresh name and creates the file. Only the first three
        // prefix characters are used, which the substr check below confirms.
        const UINT number = GetTempFileNameA(expected.c_str(), "krdXYZ", 0, name);
        ASSERT_NE(number, 0u);
        names.insert(name);
        // Maps the returned name back to the host by replacing the Windows folder prefix with
        // TMPDIR and a slash, so stat can inspect the file.
        const std::string host =
            std::string(std::getenv("TMPDIR")) + "/" + std::string(name).substr(expected.size());
        struct stat status {};
        ASSERT_EQ(::stat(host.c_str(), &status), 0) << name;
        // Each created file is empty and readable and writable by its owner only.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_EQ(status.st_size, 0);
        EXPECT_EQ(std::string(name).substr(expected.size(), 3), "krd");
    }
    // 300 distinct entries in the set show that no name was handed out twice.
    EXPECT_EQ(names.size(), 300u);
}

// Two forked children each create 200 names in one folder. Each child sends every name to the
// parent as a fixed MAX_PATH record over its own pipe.
TEST(TempFiles, ProcessesCreatingAtOnceNeverShareAName) {
    const std::string folder = krd::test::MakeTempFolder("parallel");
    int pipes[2][2];
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        ASSERT_EQ(::pipe(pipes[child]), 0);
        children[child] = ::fork();
        if (children[child] == 0) {
            for (int i = 0; i < 200; ++i) {
                // Zeroed so each record sent is the NUL-terminated name padded with zeros.
                char name[MAX_PATH] = {};
                // A failed creation ends the child with exit code 1, which the parent's
                // WEXITSTATUS check reports.
                if (GetTempFileNameA(ZPath(folder).c_str(), "p", 0, name) == 0)
                    ::_exit(1);
                (void)!::write(pipes[child][1], name, MAX_PATH);
            }
            ::_exit(0);
        }
        ::close(pipes[child][1]);
    }
    std::set<std::string> names;
    for (int child = 0; child < 2; ++child) {
        char name[MAX_PATH];
        // The parent closed each write end after forking, so read returns 0 once the child exits
        // and the loop ends; any short read also stops it.
        while (::read(pipes[child][0], name, MAX_PATH) == MAX_PATH)
            names.insert(name);
        int status = 0;
        ::waitpid(children[child], &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // 400 distinct names and 400 files in the folder mean the two processes never created the same
    // file.
    EXPECT_EQ(names.size(), 400u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 400);
}

TEST(TempFiles, GivenNumbersAndFailures) {
    const std::string folder = krd::test::MakeTempFolder("given");
    char name[MAX_PATH];
    // A nonzero number is used as given: the name is the prefix, the number in hex and ".tmp", and
    // no file is created.
    EXPECT_EQ(GetTempFileNameA(ZPath(folder).c_str(), "ab", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::string(name), ZPath(folder) + "\\ab1A2B.tmp");
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a given number creates nothing";
    // A folder that does not exist fails with ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetTempFileNameA((ZPath(folder) + "\\fehlt").c_str(), "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // A 250-character folder leaves no room for the generated name within MAX_PATH, so the call
    // fails with ERROR_BUFFER_OVERFLOW.
    EXPECT_EQ(GetTempFileNameA(std::string(250, 'a').c_str(), "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
    // A null folder fails, while a null prefix is accepted.
    EXPECT_EQ(GetTempFileNameA(nullptr, "x", 0, name), 0u);
    EXPECT_NE(GetTempFileNameA(ZPath(folder).c_str(), nullptr, 0, name), 0u);
}

TEST(TempFiles, LongPathNames) {
    const std::string folder = ZPath(krd::test::MakeTempFolder("lang"));
    char buffer[MAX_PATH];
    // An existing path comes back unchanged, and the return is its length without the terminator.
    EXPECT_EQ(GetLongPathNameA(folder.c_str(), buffer, MAX_PATH), folder.size());
    EXPECT_EQ(buffer, folder);
    // A 4-byte buffer is too small, so the return is the length plus one for the terminator.
    EXPECT_EQ(GetLongPathNameA(folder.c_str(), buffer, 4), folder.size() + 1);
    EXPECT_EQ(GetLongPathNameA((folder + "\\fehlt").c_str(), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetLongPathNameA(nullptr, buffer, MAX_PATH), 0u);
}

TEST(SystemInfo, WindowsFolderProgramFileAndUser) {
    char buffer[MAX_PATH];
    // "C:\\Windows" is 10 characters; a 5-byte buffer gets back 11, the size that includes the
    // terminator.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, MAX_PATH), 10u);
    EXPECT_STREQ(buffer, "C:\\Windows");
    EXPECT_EQ(GetWindowsDirectoryA(buffer, 5), 11u);
    EXPECT_NE(GetFileAttributesA("C:\\Windows") & FILE_ATTRIBUTE_DIRECTORY, 0u);

    // The program's own file is reported as the ZPath form of the /proc/self/exe link target.
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::string(buffer, length),
              ZPath(std::filesystem::read_symlink("/proc/self/exe").string()));
    char small[6];
    // A 6-byte buffer returns 6 with ERROR_INSUFFICIENT_BUFFER and holds the first 5 characters
    // plus a terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 6u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), std::string(buffer, 5));
    // A module handle that names no loaded module yields 0.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1000), buffer, MAX_PATH), 0u);

    // The expected name is the one the system records for the effective user id.
    const std::string user = ::getpwuid(::geteuid())->pw_name;
    DWORD size = MAX_PATH;
    ASSERT_TRUE(GetUserNameA(buffer, &size));
    EXPECT_EQ(buffer, user);
    // On success, size is updated to the name length plus the terminator.
    EXPECT_EQ(size, user.size() + 1);
    // A 1-byte size fails, and the same variable then reports the size needed.
    size = 1;
    EXPECT_FALSE(GetUserNameA(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, user.size() + 1);
    EXPECT_FALSE(GetUserNameA(buffer, nullptr));
}

TEST(Drives, MappedDrivesTheirTypesAndSpace) {
    // Bit n stands for drive letter A plus n, so bits 2 and 25 mean exactly C: and Z: are mapped.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 25));
    // Each spelling of a mapped drive, and null for the current drive, must be a real drive with
    // volume information: an empty label, a positive longest component length and a named file
    // system.
    for (const char* root : {"C:\\", "Z:\\", "z:", static_cast<const char*>(nullptr)}) {
        const UINT type = GetDriveTypeA(root);
        EXPECT_NE(type, UINT(DRIVE_NO_ROOT_DIR)) << (root ? root : "current");
        EXPECT_NE(type, UINT(DRIVE_UNKNOWN));
        char label[MAX_PATH] = "x";
        char system[MAX_PATH] = "";
        DWORD longest = 0;
        EXPECT_TRUE(GetVolumeInformationA(root, label, MAX_PATH, nullptr, &longest, nullptr, system,
                                          MAX_PATH));
        EXPECT_STREQ(label, "");
        EXPECT_GT(longest, 0u);
        EXPECT_STRNE(system, "");
    }
    // D: is unmapped, and a folder that is not the root of any mount is not a drive root either.
    EXPECT_EQ(GetDriveTypeA("D:\\"), UINT(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(GetDriveTypeA(ZPath(krd::test::MakeTempFolder("keinmount")).c_str()),
              UINT(DRIVE_NO_ROOT_DIR));
    // An unmapped drive fails even with every output null.
    EXPECT_FALSE(GetVolumeInformationA("Q:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));

    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    // The three figures must be ordered as available, then free, then total.
    EXPECT_LE(available.QuadPart, free.QuadPart);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    // All-null outputs on the current drive still succeed; a missing folder on C: fails.
    EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetDiskFreeSpaceExA("C:\\fehlt\\", &available, nullptr, nullptr));

    // SetErrorMode returns the previous mode, so setting the old mode back returns the flag just
    // set.
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
    EXPECT_EQ(SetErrorMode(before), UINT(SEM_FAILCRITICALERRORS));
}

TEST(Drives, NetworkMountsAreRemote) {
    // The table has eight lines. "kaputt" has too few fields and is dropped, leaving 7, and the
    // \040 escape in the cifs mount point becomes a space.
    const std::vector<krd::MountEntry> table =
        krd::ParseMountTable("/dev/vda1 / ext4 rw 0 0\n"
                             "server:/export /mnt/nfs nfs4 rw 0 0\n"
                             "//nas/Freigabe /mnt/mit\\040Leer cifs rw 0 0\n"
                             "tmpfs /tmp tmpfs rw 0 0\n"
                             "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                             "user@host:/home /mnt/ssh fuse.sshfs rw 0 0\n"
                             "kaputt\n"
                             "/dev/vda2 /mnt/nfs/lokal ext4 rw 0 0\n");
    ASSERT_EQ(table.size(), 7u);
    EXPECT_EQ(table[2].mountPoint, "/mnt/mit Leer");
    struct Case {
        const char* path;
        const char* mountPoint;
        unsigned type;
    };
    // Each path maps to the deepest mount point that is a whole-component prefix of it. The file
    // system type then picks the drive type: nfs4, cifs and fuse.sshfs are remote, tmpfs is a RAM
    // disk, iso9660 is a CD-ROM and ext4 is fixed.
    const Case cases[] = {
        {"/home/anna", "/", DRIVE_FIXED},
        {"/mnt/nfs/daten", "/mnt/nfs", DRIVE_REMOTE},
        {"/mnt/nfs/lokal/x", "/mnt/nfs/lokal", DRIVE_FIXED},
        {"/mnt/nfsx", "/", DRIVE_FIXED}, // a prefix by whole components only
        {"/mnt/mit Leer/a", "/mnt/mit Leer", DRIVE_REMOTE},
        {"/tmp", "/tmp", DRIVE_RAMDISK},
        {"/media/cd", "/media/cd", DRIVE_CDROM},
        {"/mnt/ssh/x", "/mnt/ssh", DRIVE_REMOTE},
    };
    for (const Case& c : cases) {
        // The ext4 mount at /mnt/nfs/lokal sits inside the nfs4 mount, which shows the deepest
        // prefix wins even beneath a remote mount.
        const krd::MountEntry* mount = krd::MountHolding(table, c.path);
        ASSERT_NE(mount, nullptr) << c.path;
        EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.path;
        EXPECT_EQ(krd::DriveTypeOfMount(*mount), c.type) << c.path;
    }
    // An empty table holds no mount for any path.
    EXPECT_EQ(krd::MountHolding({}, "/x"), nullptr);
}

} // namespace
