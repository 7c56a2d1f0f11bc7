// PrivateProfileWriteTest.cpp: writing INI files: entries replaced in place, new ones placed in
// their section, other lines kept, removal of keys and sections, refused names and faults.
#include <krd/krd.h>

#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using krd::test::MakeIniFile;
using krd::test::ReadFileBytes;
using krd::test::Utf16Le;
using krd::test::WindowsName;

// Builds the host folder that stands for drive C: from the KRD_PREFIX environment variable;
// std::getenv gives null when it is unset, so these tests rely on it being set.
std::string DriveC() {
    return std::string(std::getenv("KRD_PREFIX")) + "/drive_c";
}

// Collects the bare names of the folder's direct entries into a sorted set, so two snapshots can
// be compared for equality or one name checked with count.
std::set<std::string> EntriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(IniWrite, ChangesOnlyWhatItMustAndKeepsEveryOtherLine) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // The explicit length of 12 keeps the leading NUL. Built from a plain C string, the junk would
    // stop at that NUL and be empty.
    const std::string junk("\0\x01garbage\xFF\r\n", 12);
    // The cases show the matching rules. Section and key match regardless of case, and the file's
    // own spelling of the key is kept. Spaces around '=' are not kept. A new key goes after the
    // section's last entry but before the blank line ahead of the next section. Removal takes
    // every matching duplicate, and every section of the name, while other lines stay.
    const Case cases[] = {
        {"new file", "<none>", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace in place, spelling and LF kept", "[S]\nKey = old\nx=1\n", "s", "KEY", "new",
         "[S]\nKey=new\nx=1\n"},
        {"new key after the section's last line", "[S]\r\na=1\r\n\r\n[T]\r\nx=1\r\n", "S", "b", "2",
         "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nx=1\r\n"},
        {"file without final line end", "; c\r\n[S]\r\na=1", "S", "b", "2",
         "; c\r\n[S]\r\na=1\r\nb=2\r\n"},
        {"new section at the end", "; nur Kommentar\r\n", "Neu", "k", "v",
         "; nur Kommentar\r\n[Neu]\r\nk=v\r\n"},
        {"null value removes the key", "[S]\r\na=1\r\n;keep\r\nA=dup\r\nb=2\r\n", "S", "a", nullptr,
         "[S]\r\n;keep\r\nb=2\r\n"},
        {"null key removes every section of the name", "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n",
         "S", nullptr, nullptr, "[T]\r\nb=2\r\n"},
        {"8-bit names and values", "[\xC4nderung]\r\n", "\xE4NDERUNG",
         "Gr\xF6\xDF"
         "e",
         "\xFC",
         "[\xC4nderung]\r\nGr\xF6\xDF"
         "e=\xFC\r\n"},
        {"unreadable lines survive", junk, "S", "k", "v", junk + "[S]\r\nk=v\r\n"},
        {"removing from a missing file creates nothing", "<none>", "S", "k", nullptr, "<none>"},
        {"quotes are written as given", "", "S", "k", "\"q\"", "[S]\r\nk=\"q\"\r\n"},
    };
    // A fresh temporary folder for each case keeps one case from seeing another's file.
    for (const Case& c : cases) {
        const std::string folder = krd::test::MakeTempFolder("write");
        const std::string path = folder + "/test.ini";
        // The "quotes" case starts from "", an existing empty file, which is not the same as
        // having no file.
        if (c.before != "<none>")
            krd::test::WriteFileBytes(path, c.before);
        EXPECT_TRUE(
            WritePrivateProfileStringA(c.section, c.key, c.value, WindowsName(path).c_str()))
            << c.what;
        const bool exists = std::filesystem::exists(path);
        EXPECT_EQ(exists ? ReadFileBytes(path) : "<none>", c.after) << c.what;
    }
}

// The four contents end in a bare CR, in spaces around a value, in no line end at all, and in a
// quoted value holding a CR. Each is edited once in its own section S and once with a new section
// T. The entry a is compared through the reading API, so the check is on meaning, not bytes. The
// default "<fehlt>" turns a lost entry into a mismatch.
TEST(IniWrite, AnEditLeavesWhatOtherLinesReadAsItWas) {
    // Files whose last line has no line end; the entry there must read the same after a new
    // entry or section goes behind it.
    const std::string files[] = {"[S]\r\na=1\r", "[S]\na= 1 \r", "[S]\r\na=1", "[S]\na=\"1\r\"\r"};
    for (const std::string& content : files) {
        for (const char* section : {"S", "T"}) {
            const std::string path = krd::test::MakeTempFolder("edit") + "/test.ini";
            krd::test::WriteFileBytes(path, content);
            const std::string file = WindowsName(path);
            char before[32], after[32];
            GetPrivateProfileStringA("S", "a", "<fehlt>", before, sizeof before, file.c_str());
            ASSERT_TRUE(WritePrivateProfileStringA(section, "b", "2", file.c_str()));
            GetPrivateProfileStringA("S", "a", "<fehlt>", after, sizeof after, file.c_str());
            EXPECT_STREQ(after, before) << content << " / " << section;
            GetPrivateProfileStringA(section, "b", "<fehlt>", after, sizeof after, file.c_str());
            EXPECT_STREQ(after, "2") << content << " / " << section;
        }
    }
}

TEST(IniWrite, WrittenValuesReadBackAndAnUnchangedWriteLeavesTheFile) {
    const std::string path = MakeIniFile("same.ini", "[S]\r\nk=v\r\n");
    const std::string name = WindowsName(path);
    // The inode is taken before and after writing the same value under a key that differs only in
    // case. An equal inode shows the file was not swapped for a new one.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "v", name.c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // The value is written with its quotes. Reading it back must drop the quotes and keep the
    // inner spaces.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "quoted", "\"  x  \"", name.c_str()));
    char buffer[16];
    GetPrivateProfileStringA("S", "quoted", "", buffer, sizeof(buffer), name.c_str());
    EXPECT_EQ(std::string(buffer), "  x  ");
}

// Each case would write a line that reads back differently: a ']' closing the header early, a line
// break splitting a header or value, '=' inside a key, or a key that starts a section or a
// comment. A null section with a key is refused too.
TEST(IniWrite, NamesThatWouldNotReadBackAreRefused) {
    const std::string path = MakeIniFile("refused.ini", "[S]\r\nk=v\r\n");
    const std::string name = WindowsName(path);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"S]x", "k", "v"}, {"S\r\n[T", "k", "v"}, {"S", "k=1", "v"},   {"S", "[k", "v"},
        {"S", ";k", "v"},  {"S", "k", "a\nb"},    {nullptr, "k", "v"},
    };
    for (const Case& c : cases) {
        // The error is cleared first, so the check shows that this call set
        // ERROR_INVALID_PARAMETER.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, name.c_str()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // The refused calls must leave the file byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=v\r\n");
    // All three names null is accepted; only the return value is checked here.
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str()));
}

TEST(IniWrite, FailuresLeaveTheFileAsItWas) {
    const std::string folder = krd::test::MakeTempFolder("fail");
    // Write-protected like Windows' read-only attribute: refused, also for root.
    const std::string readOnly = folder + "/readonly.ini";
    krd::test::WriteFileBytes(readOnly, "[S]\r\nk=v\r\n");
    ::chmod(readOnly.c_str(), 0444);
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", WindowsName(readOnly).c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFileBytes(readOnly), "[S]\r\nk=v\r\n");

    // A folder where the file should be, and a missing folder.
    std::filesystem::create_directories(folder + "/dir.ini");
    // A directory named like the file must make the write fail and must still be a directory
    // afterwards; no error code is checked here.
    EXPECT_FALSE(
        WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/dir.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/dir.ini"));
    SetLastError(0);
    EXPECT_FALSE(
        WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/no/such.ini").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    // No temporary file is left behind by a failed or a successful write.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", WindowsName(folder + "/ok.ini").c_str()));
    // This runs after every write into this folder, both failed and successful, and rejects ".tmp"
    // anywhere in an entry's name.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(IniWrite, WindowsPathsGoThroughTheDriveMap) {
    const std::string driveC = std::string(std::getenv("KRD_PREFIX")) + "/drive_c";
    // The host folder is created first, since a write into a missing folder fails.
    std::filesystem::create_directories(driveC + "/Daten");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "c", "C:\\Daten\\Test.ini"));
    // The file keeps the case of the name as it was written.
    EXPECT_EQ(ReadFileBytes(driveC + "/Daten/Test.ini"), "[S]\r\nk=c\r\n");
    // The existing file is found whatever the case of the path.
    char buffer[8];
    // The lookup uses a different case for the drive letter, folder and file, and must still find
    // the file.
    GetPrivateProfileStringA("S", "k", "", buffer, sizeof(buffer), "c:\\DATEN\\test.INI");
    EXPECT_EQ(std::string(buffer), "c");
    // A bare name lives in the Windows folder.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", "bare.ini"));
    // The test assumes drive_c/Windows already exists.
    EXPECT_EQ(ReadFileBytes(driveC + "/Windows/bare.ini"), "[S]\r\nk=w\r\n");
}

// With the current folder at work/Programm, names with a dot, a subfolder or ".." resolve from
// there, and both '\\' and '/' work as separators. Each name is written with itself as the value,
// or "null" for a null name. It is then checked both as host bytes and by reading through the API.
TEST(IniWrite, FileNamesAreFoundWhereWindowsLooks) {
    const std::string work = krd::test::MakeTempFolder("work");
    std::filesystem::create_directories(work + "/Programm/cfg");
    ASSERT_TRUE(SetCurrentDirectoryA(WindowsName(work + "/Programm").c_str()));
    struct Case {
        const char* name;
        std::string hostPath;
    };
    const Case cases[] = {
        {".\\app.ini", work + "/Programm/app.ini"}, // beside the program, not in C:\Windows
        {"cfg\\app.ini", work + "/Programm/cfg/app.ini"},
        {"cfg/zwei.ini", work + "/Programm/cfg/zwei.ini"},
        {"..\\oben.ini", work + "/oben.ini"},
        {"bare.ini", DriveC() + "/Windows/bare.ini"}, // only a bare name goes there
        {nullptr, DriveC() + "/Windows/win.ini"},
    };
    for (const Case& c : cases) {
        const char* what = c.name != nullptr ? c.name : "null";
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", what, c.name)) << what;
        EXPECT_EQ(ReadFileBytes(c.hostPath), std::string("[S]\r\nk=") + what + "\r\n") << what;
        char buffer[32];
        GetPrivateProfileStringA("S", "k", "", buffer, sizeof(buffer), c.name);
        EXPECT_STREQ(buffer, what);
    }
    // A relative name follows the current folder; what was read before is not kept for it.
    ASSERT_TRUE(SetCurrentDirectoryA(WindowsName(work).c_str()));
    char buffer[32];
    GetPrivateProfileStringA("S", "k", "<default>", buffer, sizeof(buffer), ".\\app.ini");
    EXPECT_STREQ(buffer, "<default>");

    // An empty name names no file: refused, nothing written anywhere.
    const std::set<std::string> windowsFolder = EntriesOf(DriveC() + "/Windows");
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", ""));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    SetLastError(0);
    // The literal's own terminating NUL follows the written "\0", giving the double NUL that ends
    // the list.
    EXPECT_FALSE(WritePrivateProfileSectionA("S", "k=v\0", ""));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(EntriesOf(DriveC() + "/Windows"), windowsFolder);
    // The current folder is work now, so this shows the empty name was not resolved as a relative
    // win.ini either.
    EXPECT_TRUE(EntriesOf(work).count("win.ini") == 0);
}

// The mark at the start decides how new text is written. After FF FE, lines are written as
// UTF-16LE, including the one-byte value bytes. After EF BB BF, a one-byte value becomes its
// two-byte UTF-8 form. Without a mark, bytes go as given. New lines copy the file's line end: bare
// CR where the file uses it, CR LF otherwise, including a file holding only the mark. A trailing
// odd byte is dropped, so the appended text starts on an even offset.
TEST(IniWrite, AFileKeepsItsEncodingAndLineEnds) {
    const std::string mark16 = "\xFF\xFE";
    const std::string mark8 = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"UTF-16LE: value replaced, a line 8 bits cannot spell kept",
         Utf16Le(u"\uFEFF; \u0141\u00F3d\u017A\r\n[S]\r\nk=alt\r\n"), "s", "K", "neu",
         Utf16Le(u"\uFEFF; \u0141\u00F3d\u017A\r\n[S]\r\nk=neu\r\n")},
        {"UTF-16LE: new key with umlauts and the euro", Utf16Le(u"\uFEFF[S]\r\nk=1\r\n"), "S",
         "\xC4nderung", "5 \x80", Utf16Le(u"\uFEFF[S]\r\nk=1\r\n\u00C4nderung=5 \u20AC\r\n")},
        {"UTF-16LE with bare CRs: new section", Utf16Le(u"\uFEFF[S]\rk=1"), "T", "x", "1",
         Utf16Le(u"\uFEFF[S]\rk=1\r[T]\rx=1\r")},
        {"UTF-16LE: key removed", Utf16Le(u"\uFEFF[S]\r\nk=1\r\nj=\u0141\r\n"), "S", "k", nullptr,
         Utf16Le(u"\uFEFF[S]\r\nj=\u0141\r\n")},
        {"UTF-16LE: only the mark", mark16, "S", "k", "v", Utf16Le(u"\uFEFF[S]\r\nk=v\r\n")},
        {"UTF-16LE ending in half a character: what follows stays aligned",
         Utf16Le(u"\uFEFF[S]\r\nk=1") + "x", "T", "x", "1",
         Utf16Le(u"\uFEFF[S]\r\nk=1\r\n[T]\r\nx=1\r\n")},
        {"UTF-8 with its mark", mark8 + "[S]\r\nk=alt\r\n", "S", "k", "\xFC",
         mark8 + "[S]\r\nk=\xC3\xBC\r\n"},
        {"8 bits with bare CRs", "[S]\rk=1\r", "S", "j", "2", "[S]\rk=1\rj=2\r"},
    };
    for (const Case& c : cases) {
        const std::string path = krd::test::MakeTempFolder("encoding") + "/test.ini";
        krd::test::WriteFileBytes(path, c.before);
        EXPECT_TRUE(
            WritePrivateProfileStringA(c.section, c.key, c.value, WindowsName(path).c_str()))
            << c.what;
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.what;
    }
}

TEST(IniWriteSection, TheSectionsContentIsReplacedLineByLine) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        std::string list; // with its NULs; "<null>" for a null list
        std::string after;
    };
    // The length 18 is the three lines with their NULs (17 bytes) plus the literal's final NUL,
    // which ends the list.
    const std::string list("n=9\0; neu\0m = 8\0\0", 18);
    // The old lines, comments and inner blank lines go, while the blank line before the next
    // section stays. New lines are written as given, spaces and comments included. The header
    // keeps its file spelling although "l" was asked for. An empty list (two NULs) keeps only the
    // header, and a null list removes the header too.
    const Case cases[] = {
        {"replaced, blank lines before the next section kept",
         "[L]\r\na=1\r\n;c\r\n\r\nb=2\r\n\r\n[T]\r\nx=1\r\n", "l", list,
         "[L]\r\nn=9\r\n; neu\r\nm = 8\r\n\r\n[T]\r\nx=1\r\n"},
        {"new file", "<none>", "L", list, "[L]\r\nn=9\r\n; neu\r\nm = 8\r\n"},
        {"new section at the end, LF kept", "[T]\nx=1", "L", std::string("a=1\0", 5),
         "[T]\nx=1\n[L]\na=1\n"},
        {"empty list leaves the header", "[L]\r\na=1\r\n[T]\r\n", "L", std::string("\0", 2),
         "[L]\r\n[T]\r\n"},
        {"null list removes the section", "[L]\r\na=1\r\n[T]\r\nx=1\r\n", "L", "<null>",
         "[T]\r\nx=1\r\n"},
        {"UTF-16LE", Utf16Le(u"\uFEFF[L]\r\na=\u0141\r\n"), "L", std::string("b=\xFC\0", 5),
         Utf16Le(u"\uFEFF[L]\r\nb=\u00FC\r\n")},
    };
    for (const Case& c : cases) {
        const std::string path = krd::test::MakeTempFolder("section") + "/test.ini";
        if (c.before != "<none>")
            krd::test::WriteFileBytes(path, c.before);
        // c_str() passes the embedded NULs along, because the list ends at the double NUL and not
        // at the string's size.
        EXPECT_TRUE(WritePrivateProfileSectionA(
            c.section, c.list == "<null>" ? nullptr : c.list.c_str(), WindowsName(path).c_str()))
            << c.what;
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.what;
    }
}

TEST(IniWriteSection, WhatReadsBackAsTheSameLinesRoundTripsAndTheRestIsRefused) {
    const std::string path = MakeIniFile("roundtrip.ini", "[A]\r\n; k\r\n x = 1 \r\ny=\"2\"\r\n");
    const std::string name = WindowsName(path);
    char lines[64];
    // The section comes back as NUL-separated lines. Comparing length + 1 bytes takes in the NUL
    // after the last line, and 64 bytes hold this small section.
    const DWORD length = GetPrivateProfileSectionA("A", lines, sizeof(lines), name.c_str());
    ASSERT_TRUE(WritePrivateProfileSectionA("B", lines, name.c_str()));
    char copied[64];
    ASSERT_EQ(GetPrivateProfileSectionA("B", copied, sizeof(copied), name.c_str()), length);
    EXPECT_EQ(std::string(copied, length + 1), std::string(lines, length + 1));
    // Reading x from the copy as 1 shows that the copied line " x = 1 " still parses as that
    // entry.
    EXPECT_EQ(GetPrivateProfileIntA("B", "x", 0, name.c_str()), 1u);

    const std::string before = ReadFileBytes(path);
    struct Case {
        const char* section;
        std::string list;
    };
    // A CR LF inside one list entry, an entry that starts a section after its leading space, ']'
    // in the section name, and a null section are each refused. The file must stay exactly as
    // read.
    const Case cases[] = {
        {"A", std::string("a=1\0b=2\r\nc=3\0", 14)}, // a line break in a line
        {"A", std::string("a=1\0 [X]\0", 10)},       // a line that starts a section
        {"A]", std::string("a=1\0", 5)},
        {nullptr, std::string("a=1\0", 5)},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileSectionA(c.section, c.list.c_str(), name.c_str()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(IniWrite, TemporaryFilesOfEndedWritersAreRemovedUnderTheLock) {
    const std::string folder = krd::test::MakeTempFolder("stale");
    const std::string path = folder + "/test.ini";
    krd::test::WriteFileBytes(path, "[S]\r\nk=1\r\n");
    // The child exits at once and is reaped, which yields a pid whose writer has ended.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    const std::string alive = std::to_string(::getpid());
    // "opfer" is the target of the link case and must keep its content.
    krd::test::WriteFileBytes(folder + "/opfer", "bleibt");
    enum class Kind { file, link, folder };
    struct Case {
        std::string name;
        Kind kind;
        bool kept;
    };
    const Case cases[] = {
        {".test.ini." + gone + ".0.tmp", Kind::file, false},
        {".test.ini." + gone + ".17.tmp", Kind::file, false},
        {".test.ini." + gone + ".1.tmp", Kind::link, false}, // the link goes, not its target
        {".test.ini." + alive + ".3.tmp", Kind::file, true}, // its writer still runs
        {".other.ini." + gone + ".0.tmp", Kind::file, true}, // another file's
        {".test.ini." + gone + ".x.tmp", Kind::file, true},
        {".test.ini." + gone + ".0.tmp.bak", Kind::file, true},
        {"test.ini." + gone + ".0.tmp", Kind::file, true},
        {".test.ini." + gone + ".2.tmp", Kind::folder, true},
    };
    for (const Case& c : cases) {
        const std::string entry = folder + "/" + c.name;
        if (c.kind == Kind::link)
            std::filesystem::create_symlink(folder + "/opfer", entry);
        else if (c.kind == Kind::folder)
            std::filesystem::create_directory(entry);
        else
            krd::test::WriteFileBytes(entry, "[S]\r\nk=alt\r\n");
    }
    // This single write is what must clear the ended writers' files.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", WindowsName(path).c_str()));
    const std::set<std::string> left = EntriesOf(folder);
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name), c.kept ? 1u : 0u) << c.name;
    EXPECT_EQ(ReadFileBytes(folder + "/opfer"), "bleibt");
    EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=2\r\n");
}

TEST(IniWrite, ALinkWhereTheLockBelongsIsRefusedAtOnce) {
    const std::string folder = krd::test::MakeTempFolder("locklink");
    const std::string path = folder + "/test.ini";
    const std::string name = WindowsName(path);
    krd::test::WriteFileBytes(path, "[S]\r\nk=1\r\n");
    const std::string target = folder + "/fremd";
    krd::test::WriteFileBytes(target, "fremde Daten");
    // The target is locked: a writer that followed the link would wait here for ever.
    const int held = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    struct Case {
        const char* what;
        std::string linkTarget;
    };
    const Case cases[] = {
        {"link to a file", target},
        {"link to nothing", folder + "/neu"},
    };
    for (const Case& c : cases) {
        // The previous case's link is removed first; create_symlink fails if the name exists, and
        // remove takes the link, not its target.
        std::filesystem::remove(path + ".lock");
        std::filesystem::create_symlink(c.linkTarget, path + ".lock");
        SetLastError(0);
        // The string write and the section write must both fail at once with
        // ERROR_STOPPED_ON_SYMLINK and leave the link in place.
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", name.c_str())) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_STOPPED_ON_SYMLINK)) << c.what;
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileSectionA("S", "k=3\0", name.c_str())) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_STOPPED_ON_SYMLINK)) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(path + ".lock")) << c.what;
    }
    ::close(held);
    // After the loop, the target is untouched, the dangling target was never created, and the INI
    // file is unchanged.
    EXPECT_EQ(ReadFileBytes(target), "fremde Daten");
    EXPECT_FALSE(std::filesystem::exists(folder + "/neu"));
    EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=1\r\n");
}

} // namespace
