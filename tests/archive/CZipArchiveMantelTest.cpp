// CZipArchiveMantelTest.cpp: the zip wrapper with the zip and unzip programs on the other side:
// archives it writes, archives it reads, damaged and hostile archives.
#include <krd/archive.h>

#include "ArchiveTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using krd::test::MakeTempFolder;
using krd::test::MixedBytes;
using krd::test::Output;
using krd::test::ReadFileBytes;
using krd::test::RunCommand;
using krd::test::StoredZip;
using krd::test::TestRoot;
using krd::test::WriteFileBytes;

namespace fs = std::filesystem;

namespace {

// Converts through c_str, so the bytes pass unchanged but the text ends at the first null byte.
CString Text(const std::string& text) {
    return CString(text.c_str());
}

// Wraps the path in single quotes so that the shell passes paths with spaces or umlauts as one
// word.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

/// The folder with files that the zip program packs in the reading tests.
struct PackedByZip {
    std::string folder;
    std::string archive;
    std::string report;
    std::string plan;
};

// The report's time is set to an even second, so the 2-second DOS time stored in the archive can
// equal the file's mtime exactly. zip runs inside the folder, so the stored names are relative to
// it, and -r adds an entry for the subfolder itself.
PackedByZip PackWithZipProgram() {
    PackedByZip packed;
    packed.folder = MakeTempFolder("quelle");
    fs::create_directories(packed.folder + "/Pläne");
    packed.report = "Bericht über das Dach\n";
    packed.plan = MixedBytes(200000, 3);
    WriteFileBytes(packed.folder + "/bericht.txt", packed.report);
    WriteFileBytes(packed.folder + "/Pläne/plan.dat", packed.plan);
    RunCommand("touch -d '2024-05-06 07:08:10' " + Quoted(packed.folder + "/bericht.txt"));
    packed.archive = TestRoot() + "/vom-zip.zip";
    EXPECT_EQ(RunCommand("cd " + Quoted(packed.folder) + " && zip -q -r " + Quoted(packed.archive) +
                         " bericht.txt Pläne"),
              0);
    return packed;
}

// Linear search over the listed names; -1 if none matches.
int IndexOf(CZipArchiveMantel& zip, const char* name) {
    for (int i = 0; i < zip.GetCount(); ++i) {
        if (zip.GetFileName(i) == name)
            return i;
    }
    return -1;
}

} // namespace

TEST(CZipArchiveMantelWrite, ArchivePassesUnzipTestAndHoldsTheFilesUnderTheirNames) {
    const std::string folder = MakeTempFolder("dateien");
    const std::string text = "Dachfläche 42 m²\n";
    const std::string binary = MixedBytes(300000, 11);
    WriteFileBytes(folder + "/a.txt", text);
    WriteFileBytes(folder + "/b.bin", binary);
    const std::string archive = TestRoot() + "/Dateien.zip";
    {
        CZipArchiveMantel zip;
        ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipCreate));
        CString error;
        EXPECT_TRUE(zip.AddNewFile(Text(folder + "/a.txt"), "Text.txt", error))
            << error.GetString();
        // The backslash in the name is stored as a slash, as the unzip listing below shows.
        EXPECT_TRUE(zip.AddNewFile(Text(folder + "/b.bin"), "Ordner\\Daten.bin", error))
            << error.GetString();
        // The single byte 0xDC in this name comes out in the listing as the two bytes 0xC3 0x9C,
        // so names are written converted to UTF-8.
        EXPECT_TRUE(zip.AddNewFile(Text(folder + "/a.txt"),
                                   "\xDC"
                                   "bersicht.txt",
                                   error))
            << error.GetString();
        EXPECT_EQ(zip.GetCount(), 3);
        // Destroying the wrapper writes the archive.
    }
    // unzip -t exits with 0 only if every entry tests as sound.
    EXPECT_EQ(RunCommand("unzip -tq " + Quoted(archive) + " > /dev/null"), 0);
    EXPECT_EQ(Output("unzip -Z1 " + Quoted(archive)), "Text.txt\nOrdner/Daten.bin\n\xC3\x9C"
                                                      "bersicht.txt\n");
    EXPECT_EQ(Output("unzip -p " + Quoted(archive) + " Text.txt"), text);
    EXPECT_EQ(Output("unzip -p " + Quoted(archive) + " Ordner/Daten.bin"), binary);
    // The default compression is deflate at its normal level, as zip -6 writes it.
    EXPECT_NE(Output("unzip -v " + Quoted(archive)).find("Defl:N"), std::string::npos);
}

TEST(CZipArchiveMantelWrite, CreateReplacesAnEmptyFileAndAnEmptyArchiveIsValid) {
    const std::string archive = TestRoot() + "/krtmp1234.tmp";
    WriteFileBytes(archive, ""); // what a temporary file name leaves behind
    {
        CZipArchiveMantel zip;
        // Open with the mode number 4 must accept the zero-length file and leave an archive that
        // both IsZipArchive and a read-only open accept.
        ASSERT_TRUE(zip.Open(Text(archive), 4));
    }
    EXPECT_TRUE(CZipArchiveMantel::IsZipArchive(Text(archive)));
    CZipArchiveMantel reopened;
    ASSERT_TRUE(reopened.Open(Text(archive), CZipArchive::zipOpenReadOnly));
    EXPECT_EQ(reopened.GetCount(), 0);
}

TEST(CZipArchiveMantelWrite, AddingFailsWithATextForMissingFilesAndReadOnlyArchives) {
    const std::string folder = MakeTempFolder("add");
    WriteFileBytes(folder + "/x.txt", "x");
    const std::string archive = TestRoot() + "/add.zip";
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipCreate));
    CString error;
    // A missing source file fails with a text that holds "nicht gefunden".
    EXPECT_FALSE(zip.AddNewFile(Text(folder + "/fehlt.txt"), "fehlt.txt", error));
    EXPECT_NE(error.Find("nicht gefunden"), -1) << error.GetString();
    // A name that climbs out with ".." is refused with a text about the target folder.
    EXPECT_FALSE(zip.AddNewFile(Text(folder + "/x.txt"), "..\\x.txt", error));
    EXPECT_NE(error.Find("Zielordner"), -1) << error.GetString();
    ASSERT_TRUE(zip.AddNewFile(Text(folder + "/x.txt"), "x.txt", error));
    EXPECT_FALSE(zip.AddNewFile(Text(folder + "/x.txt"), "x.txt", error)); // the name is taken
    zip.Close();

    CZipArchiveMantel reading;
    ASSERT_TRUE(reading.Open(Text(archive), CZipArchive::zipOpenReadOnly));
    // The error text is cleared first, so the text found below comes from this call.
    error.Empty();
    EXPECT_FALSE(reading.AddNewFile(Text(folder + "/x.txt"), "y.txt", error));
    EXPECT_NE(error.Find("nur zum Lesen"), -1) << error.GetString();

    CZipArchiveMantel appending;
    // zipOpen adds to the existing archive, so the listing shows the old entry and the new one.
    ASSERT_TRUE(appending.Open(Text(archive), CZipArchive::zipOpen));
    EXPECT_TRUE(appending.AddNewFile(Text(folder + "/x.txt"), "y.txt", error));
    appending.Close();
    EXPECT_EQ(Output("unzip -Z1 " + Quoted(archive)), "x.txt\ny.txt\n");
}

TEST(CZipArchiveMantelOpen, RefusesWhatItCannotOpen) {
    CZipArchiveMantel never;
    // A wrapper that was never opened answers with 0 entries and empty names, and extracting fails
    // with "kein Archiv".
    EXPECT_EQ(never.GetCount(), 0);
    EXPECT_EQ(never.GetFileName(0), "");
    CZipArchiveBufferMantel buffer;
    EXPECT_FALSE(never.ExtractFile(0, buffer));
    EXPECT_NE(never.m_strLastError.Find("kein Archiv"), -1);

    const std::string archive = TestRoot() + "/x.zip";
    CZipArchiveMantel zip;
    EXPECT_FALSE(zip.Open(Text(TestRoot() + "/fehlt.zip"), CZipArchive::zipOpen));
    // Mode 2 is refused, and so is a volume size, which here is 1440 * 1024.
    EXPECT_FALSE(zip.Open(Text(archive), 2));                                   // no such mode
    EXPECT_FALSE(zip.Open(Text(archive), CZipArchive::zipCreate, 1440 * 1024)); // no volumes
    ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipCreate));
    EXPECT_FALSE(zip.Open(Text(archive), CZipArchive::zipCreate)); // already open
}

TEST(CZipArchiveMantelRead, ArchiveOfTheZipProgramIsListedWithNamesAndTimes) {
    const PackedByZip packed = PackWithZipProgram();
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(packed.archive), CZipArchive::zipOpenReadOnly));
    // The archive holds three entries, the subfolder's own entry among them.
    ASSERT_EQ(zip.GetCount(), 3);
    EXPECT_EQ(zip.GetFileName(0), "bericht.txt");
    // The wrapper reports names with backslashes, a trailing backslash on the folder entry and the
    // umlaut as the single byte 0xE4.
    EXPECT_EQ(zip.GetFileName(1), "Pl\xE4ne\\");
    EXPECT_EQ(zip.GetFileName(2), "Pl\xE4ne\\plan.dat");
    EXPECT_EQ(zip.GetFileName(3), "");
    EXPECT_EQ(zip.GetFileName(-1), "");
    CZipFileHeaderMantel header;
    ASSERT_TRUE(zip.GetFileInfo(0, header));
    struct stat info {};
    ASSERT_EQ(::stat((packed.folder + "/bericht.txt").c_str(), &info), 0);
    // This equality relies on the even second set by touch.
    EXPECT_EQ(header.GetModificationTime(), info.st_mtime);
    EXPECT_FALSE(zip.GetFileInfo(3, header));
}

TEST(CZipArchiveMantelRead, ExtractsToAFolderWithAndWithoutPaths) {
    const PackedByZip packed = PackWithZipProgram();
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(packed.archive), CZipArchive::zipOpenReadOnly));
    const std::string target = TestRoot() + "/ziel/neu"; // created as needed
    // The folder entry is extracted as well, and every call must succeed.
    for (int i = 0; i < zip.GetCount(); ++i)
        EXPECT_TRUE(zip.ExtractFile(i, Text(target))) << zip.m_strLastError.GetString();
    EXPECT_EQ(ReadFileBytes(target + "/bericht.txt"), packed.report);
    EXPECT_EQ(ReadFileBytes(target + "/Pläne/plan.dat"), packed.plan);
    struct stat info {};
    ASSERT_EQ(::stat((target + "/bericht.txt").c_str(), &info), 0);
    struct stat original {};
    ASSERT_EQ(::stat((packed.folder + "/bericht.txt").c_str(), &original), 0);
    // Extraction gives the file back its stored time, so it matches the source's mtime.
    EXPECT_EQ(info.st_mtime, original.st_mtime);

    const std::string flat = MakeTempFolder("flach");
    // With false the stored path is dropped, so plan.dat lands directly in the folder; the fourth
    // argument below gives the file a new name.
    EXPECT_TRUE(zip.ExtractFile(IndexOf(zip, "Pl\xE4ne\\plan.dat"), Text(flat), false));
    EXPECT_TRUE(zip.ExtractFile(0, Text(flat), true, "umbenannt.txt"));
    EXPECT_EQ(ReadFileBytes(flat + "/plan.dat"), packed.plan);
    EXPECT_EQ(ReadFileBytes(flat + "/umbenannt.txt"), packed.report);
    // Index 7 is past the three entries and fails with "keinen Eintrag".
    EXPECT_FALSE(zip.ExtractFile(7, Text(flat)));
    EXPECT_NE(zip.m_strLastError.Find("keinen Eintrag"), -1) << zip.m_strLastError.GetString();
}

TEST(CZipArchiveMantelRead, ExtractsIntoMemory) {
    const PackedByZip packed = PackWithZipProgram();
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(packed.archive), CZipArchive::zipOpenReadOnly));
    CZipArchiveBufferMantel buffer;
    ASSERT_TRUE(zip.ExtractFile(2, buffer)) << zip.m_strLastError.GetString();
    // m_nSize holds the entry's full size in bytes.
    ASSERT_EQ(buffer.m_nSize, packed.plan.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.m_pData), buffer.m_nSize),
              packed.plan);
    // The same buffer again: the first block is freed, the second holds the other entry.
    ASSERT_TRUE(zip.ExtractFile(0, buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.m_pData), buffer.m_nSize),
              packed.report);
    buffer.Free();
    EXPECT_EQ(buffer.m_pData, nullptr);
    // Free releases the data and nulls the pointer but leaves m_nSize as it was.
    EXPECT_EQ(buffer.m_nSize, packed.report.size());

    CZipMemFile memory;
    ASSERT_TRUE(zip.ExtractFile(0, memory));
    // After extraction the memory file stands at position 0, so reading starts at the entry's
    // first byte.
    EXPECT_EQ(memory.GetPosition(), 0u); // rewound
    std::string read(memory.GetLength(), '\0');
    EXPECT_EQ(memory.Read(read.data(), static_cast<UINT>(read.size())), read.size());
    EXPECT_EQ(read, packed.report);
}

TEST(CZipArchiveMantelHostile, EntriesNeverLandOutsideTheTargetFolder) {
    const std::string archive = TestRoot() + "/boese.zip";
    // Entries 0, 1 and 4 climb out with ".." (by slash, through a subfolder, by backslash);
    // entries 2, 3 and 5 carry a root, a drive letter or "./" and are expected to land inside the
    // target.
    WriteFileBytes(archive, StoredZip({{"../boese1.txt", "1"},
                                       {"sub/../../boese2.txt", "2"},
                                       {"/absolut/ok3.txt", "3"},
                                       {"C:\\Windows\\ok4.txt", "4"},
                                       {"..\\boese5.txt", "5"},
                                       {"./ok6.txt", "6"}}));
    const std::string base = MakeTempFolder("gefahr");
    const std::string target = base + "/ziel";
    fs::create_directories(target);
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipOpenReadOnly));
    ASSERT_EQ(zip.GetCount(), 6);
    for (const int refused : {0, 1, 4}) {
        EXPECT_FALSE(zip.ExtractFile(refused, Text(target))) << refused;
        EXPECT_NE(zip.m_strLastError.Find("Zielordner"), -1) << zip.m_strLastError.GetString();
        // The climbing entries are refused even when paths are dropped.
        EXPECT_FALSE(zip.ExtractFile(refused, Text(target), false)) << refused;
    }
    for (const int allowed : {2, 3, 5})
        EXPECT_TRUE(zip.ExtractFile(allowed, Text(target)))
            << allowed << zip.m_strLastError.GetString();
    EXPECT_EQ(ReadFileBytes(target + "/absolut/ok3.txt"), "3");
    // The drive letter is removed and the backslash becomes a folder separator, so the file lands
    // in Windows below the target.
    EXPECT_EQ(ReadFileBytes(target + "/Windows/ok4.txt"), "4");
    EXPECT_EQ(ReadFileBytes(target + "/ok6.txt"), "6");
    // Nothing beside the target folder, nothing at the root.
    std::vector<std::string> besideTarget;
    for (const auto& entry : fs::directory_iterator(base))
        besideTarget.push_back(entry.path().filename().string());
    // The base folder must hold only the target folder, so no entry escaped one level up.
    EXPECT_EQ(besideTarget, std::vector<std::string>{"ziel"});
    EXPECT_FALSE(fs::exists("/absolut/ok3.txt"));
    EXPECT_FALSE(fs::exists(TestRoot() + "/work/boese1.txt"));
}

TEST(CZipArchiveMantelHostile, DamagedArchivesGiveErrorsAndNoHalfFiles) {
    const std::string good = StoredZip({{"daten.txt", std::string(5000, 'd')}});
    std::string badData = good;
    // The local header is 30 bytes and the name 9 bytes, so the data starts at offset 39 and byte
    // 100 is data byte 61.
    badData[100] ^= 0x20; // inside the stored data: the checksum no longer matches
    const std::string archive = TestRoot() + "/kaputt.zip";
    WriteFileBytes(archive, badData);
    const std::string target = MakeTempFolder("kaputt");
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipOpenReadOnly));
    EXPECT_FALSE(zip.ExtractFile(0, Text(target)));
    EXPECT_NE(zip.m_strLastError.Find("Pr\xFC"
                                      "fsumme"),
              -1)
        << zip.m_strLastError.GetString();
    // A failed extraction must leave no partial file in the target.
    EXPECT_TRUE(fs::is_empty(target));
    CZipArchiveBufferMantel buffer;
    EXPECT_FALSE(zip.ExtractFile(0, buffer));
    zip.Close();

    // The end record is 22 bytes, so cutting 10 bytes leaves only part of it; the end signature
    // followed by junk, 1000 zero bytes and an empty file must all fail both Open and
    // IsZipArchive.
    for (const std::string& broken :
         {good.substr(0, good.size() - 10), std::string("PK\x05\x06 nonsense"),
          std::string(1000, '\0'), std::string()}) {
        WriteFileBytes(archive, broken);
        CZipArchiveMantel damaged;
        EXPECT_FALSE(damaged.Open(Text(archive), CZipArchive::zipOpenReadOnly));
        EXPECT_FALSE(CZipArchiveMantel::IsZipArchive(Text(archive)));
    }
}

TEST(CZipArchiveMantelRead, ReadOnlyTargetIsReplacedOnlyWhenAsked) {
    const std::string archive = TestRoot() + "/ro.zip";
    WriteFileBytes(archive, StoredZip({{"a.txt", "neu"}}));
    const std::string target = MakeTempFolder("ro");
    WriteFileBytes(target + "/a.txt", "alt");
    ::chmod((target + "/a.txt").c_str(), 0444);
    CZipArchiveMantel zip;
    ASSERT_TRUE(zip.Open(Text(archive), CZipArchive::zipOpenReadOnly));
    EXPECT_FALSE(zip.ExtractFile(0, Text(target)));
    EXPECT_EQ(ReadFileBytes(target + "/a.txt"), "alt");
    // The null fourth argument keeps the entry's name, and fomRemoveReadOnly lets the read-only
    // file be replaced.
    EXPECT_TRUE(zip.ExtractFile(0, Text(target), true, nullptr, CZipArchive::fomRemoveReadOnly));
    EXPECT_EQ(ReadFileBytes(target + "/a.txt"), "neu");
}

TEST(CZipArchiveMantelVersion, NamesTheLibraryVersion) {
    const CString version = GetCurrentVersionZipArchive();
    EXPECT_EQ(version.Find("ZipArchive "), 0);
    // "ZipArchive " is 11 characters, so a longer text means something follows the prefix.
    EXPECT_GT(version.GetLength(), 11);
}
