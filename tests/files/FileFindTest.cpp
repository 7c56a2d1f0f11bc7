// FileFindTest.cpp: searching folders with wildcards, and opening names in another case.
#include "FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

using krd::test::ReadFileBytes;
using krd::test::WriteFileBytes;
using krd::test::ZPath;

// Each test gets a fresh folder with five files in mixed case plus the subfolder "Unter"; each
// file holds its own name as content, so "notiz.txt" is 9 bytes long.
class FileFind : public testing::Test {
protected:
    void SetUp() override {
        m_folder = krd::test::MakeTempFolder("find");
        for (const char* name : {"Plan.DAT", "plan2.dat", "notiz.txt", "README", "a.b.c"})
            WriteFileBytes(m_folder + "/" + name, name);
        std::filesystem::create_directory(m_folder + "/Unter");
    }

    // Runs one FindFirstFileA/FindNextFileA loop over the fixture folder and collects the names in
    // the order they are returned. error receives the last error, either after the first call
    // fails or after the loop ends, so callers can tell a miss from a missing folder and can check
    // that a finished search ends with ERROR_NO_MORE_FILES.
    std::vector<std::string> Find(const std::string& pattern, DWORD& error) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data{};
        // Reset so that a stale error cannot pass for this search's result.
        SetLastError(0);
        HANDLE search = FindFirstFileA((ZPath(m_folder) + "\\" + pattern).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            return names;
        }
        // A do-while, because FindFirstFileA has already filled data with the first match.
        do
            names.emplace_back(data.cFileName);
        while (FindNextFileA(search, &data));
        error = GetLastError();
        EXPECT_TRUE(FindClose(search));
        return names;
    }

    std::string m_folder;
};

TEST_F(FileFind, WildcardsMatchWithoutRegardToCaseInNameOrder) {
    using Names = std::vector<std::string>;
    // The expected order sorts names without regard to case, with "." and ".." first; "*" and
    // "*.*" both list every entry, the folder included.
    const Names all = {".", "..", "a.b.c", "notiz.txt", "Plan.DAT", "plan2.dat", "README", "Unter"};
    struct Case {
        std::string pattern;
        Names expected;
    };
    // In "PLAN?.DAT" the "?" must take exactly one character, so "Plan.DAT", which has nothing
    // between "Plan" and ".DAT", is left out.
    const Case cases[] = {
        {"*", all},
        {"*.*", all},
        {"*.dat", {"Plan.DAT", "plan2.dat"}},
        {"PLAN?.DAT", {"plan2.dat"}},
        {"p*.D?T", {"Plan.DAT", "plan2.dat"}},
        {"readme", {"README"}},
        {"*.b.*", {"a.b.c"}},
        {"*t*t*", {"notiz.txt"}},
        {"unter", {"Unter"}},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(Find(c.pattern, error), c.expected) << c.pattern;
        EXPECT_EQ(error, DWORD(ERROR_NO_MORE_FILES)) << c.pattern;
    }
}

TEST_F(FileFind, MissesAndBadHandlesAreReported) {
    DWORD error = 0;
    // A miss in an existing folder gives ERROR_FILE_NOT_FOUND; a pattern inside a folder that does
    // not exist gives ERROR_PATH_NOT_FOUND.
    EXPECT_TRUE(Find("x*", error).empty());
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(Find("fehlt\\*", error).empty());
    EXPECT_EQ(error, DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(Find("", error).empty()); // a folder with a separator but no pattern
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));

    WIN32_FIND_DATAA data{};
    // A null pattern, an invalid handle and a null handle must each be refused without crashing.
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(nullptr));
    HANDLE search = FindFirstFileA((ZPath(m_folder) + "\\*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CloseHandle(search)) << "a search ends with FindClose only";
    EXPECT_TRUE(FindClose(search));
    // A second FindClose on the same handle fails, because the first one ended the search.
    EXPECT_FALSE(FindClose(search));
}

TEST_F(FileFind, EntriesCarryAttributesAndSizes) {
    WIN32_FIND_DATAA data{};
    HANDLE search = FindFirstFileA((ZPath(m_folder) + "\\UNTER").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(search);
    search = FindFirstFileA((ZPath(m_folder) + "\\notiz.*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // 9 is the length of "notiz.txt", the content SetUp wrote into that file.
    EXPECT_EQ(data.nFileSizeLow, 9u);
    // A nonzero high word shows that the last-write time was filled in from the host file.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(search);
}

// On disk the path is spelled "Daten/Projekt/Plan.Dat", and every component of the path that is
// opened differs from it in case.
TEST_F(FileFind, OpeningFallsBackToAnotherCasePerComponent) {
    std::filesystem::create_directories(m_folder + "/Daten/Projekt");
    WriteFileBytes(m_folder + "/Daten/Projekt/Plan.Dat", "alt");
    const std::string base = ZPath(m_folder);

    CFile file;
    ASSERT_TRUE(file.Open((base + "\\DATEN\\projekt\\PLAN.DAT").c_str(), CFile::modeRead));
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    EXPECT_STREQ(buffer, "alt");
    file.Close();

    // A new file goes into the existing folders; an existing one is replaced, not doubled.
    HANDLE created =
        krd::test::Open(base + "\\daten\\PROJEKT\\Neu.txt", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    // The new file goes into the existing "Daten/Projekt" rather than into new folders spelled as
    // requested.
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/Daten/Projekt/Neu.txt"));
    HANDLE replaced =
        krd::test::Open(base + "\\daten\\projekt\\plan.dat", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(replaced, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS succeeds on an existing file and still reports ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(replaced);
    // The existing spelling was truncated to empty, and no second file in the requested spelling
    // appeared beside it.
    EXPECT_EQ(ReadFileBytes(m_folder + "/Daten/Projekt/Plan.Dat"), "");
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/Daten/Projekt/plan.dat"));
}

TEST_F(FileFind, ExactSpellingWinsOverOtherCase) {
    // "plan.DAT" and "Plan.DAT" now both exist, so reading "genau" proves that the exact spelling
    // is chosen before any match in another case.
    WriteFileBytes(m_folder + "/plan.DAT", "genau");
    CFile file;
    ASSERT_TRUE(file.Open((ZPath(m_folder) + "\\plan.DAT").c_str(), CFile::modeRead));
    char buffer[8] = {};
    file.Read(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "genau");
}

} // namespace
