// DamagedModuleTest.cpp: module files with damaged headers or resources are refused with an
// error or read as far as they are sound, never beyond their data.
#include "ModuleTestSupport.h"
#include "support/TestEnvironment.h"

#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

/// A copy of the test module with a change made to its bytes.
class DamagedModule : public ::testing::Test {
protected:
    // The copy is searched for the 8-byte resource marker; the std::string length keeps its
    // trailing NUL, which the bare literal would drop. All offsets in the cases count from that
    // marker.
    void SetUp() override {
        m_bytes = krd::test::ReadFileBytes(krd::test::TestModulePath());
        m_blob = m_bytes.find(std::string("KRDRSRC\0", 8));
        ASSERT_NE(m_blob, std::string::npos);
        m_folder = krd::test::MakeTempFolder("damaged");
    }

    // Writes in host byte order; offset plus 4 must lie inside m_bytes.
    void Put32(size_t offset, std::uint32_t value) { std::memcpy(&m_bytes[offset], &value, 4); }

    // Each call overwrites the same copy.so and loads it as a data file only, so no code of the
    // damaged copy runs.
    HINSTANCE LoadCopy(const std::string& bytes) {
        const std::string path = m_folder + "/copy.so";
        krd::test::WriteFileBytes(path, bytes);
        return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    std::string m_bytes;
    size_t m_blob = 0;
    std::string m_folder;
};

// The offsets put header fields at 0, 8, 12, 16 and 20 and the first entry at 24, with its data
// offset 8 and its size 12 bytes into it.
TEST_F(DamagedModule, DamagedResourceHeadersAreRefused) {
    struct Case {
        const char* what;
        size_t offset; // from the start of the blob
        std::uint32_t value;
    } cases[] = {
        {"magic", 0, 0x12345678},
        {"version", 8, 2},
        {"total size beyond the section", 12, 0xFFFFFFFF},
        {"entry count beyond the blob", 16, 0x7FFFFFFF},
        {"entries beyond the blob", 20, 0xFFFFFFF0},
        {"data of the first entry beyond the blob", 24 + 8, 0xFFFFFF00},
        {"size of the first entry beyond the blob", 24 + 12, 0x7FFFFFFF},
    };
    const std::string intact = m_bytes;
    for (const Case& c : cases) {
        // Reset for each case, so exactly one field is damaged at a time.
        m_bytes = intact;
        Put32(m_blob + c.offset, c.value);
        // Cleared first, so an error left by an earlier case cannot pass the check.
        SetLastError(0);
        EXPECT_EQ(LoadCopy(m_bytes), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << c.what;
    }
}

TEST_F(DamagedModule, DamagedElfFilesAreRefused) {
    // Copied before the cases, as the lambdas build their bytes from it.
    const std::string intact = m_bytes;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut after the file header", intact.substr(0, 64)},
        {"cut in the middle", intact.substr(0, intact.size() / 2)},
        {"section headers elsewhere",
         [&] {
             std::string bytes = intact;
             const std::uint64_t far = 0x7FFFFFFFFFFF;
             std::memcpy(&bytes[0x28], &far, 8); // e_shoff
             return bytes;
         }()},
        {"32-bit class",
         [&] {
             std::string bytes = intact;
             bytes[4] = 1; // EI_CLASS
             return bytes;
         }()},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadCopy(c.bytes), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << c.what;
    }
}

TEST_F(DamagedModule, StringEntryLongerThanItsBlockIsNotFound) {
    // The first block starts with id 0 (empty) and id 1 ("Erster", 6 units).
    const size_t entry = m_bytes.find(std::string("\0\0\x06\0E\0r\0s\0t\0e\0r\0", 16));
    ASSERT_NE(entry, std::string::npos);
    // entry points at id 0's empty length, so entry + 2 is id 1's length, now 0x7FFF units or
    // 65534 bytes, far beyond its block.
    m_bytes[entry + 2] = '\xFF';
    m_bytes[entry + 3] = '\x7F';
    const HINSTANCE module = LoadCopy(m_bytes);
    ASSERT_NE(module, nullptr) << GetLastError();
    // Prefilled with "x", so the check below shows that a failed load still writes an empty
    // string.
    char text[32] = "x";
    EXPECT_EQ(LoadStringA(module, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // Id 2 is found by stepping past id 1's length, so it is lost with it.
    EXPECT_EQ(LoadStringA(module, 2, text, sizeof text), 0) << "entries after it are lost too";
    // Id 16 starts the next block, which the damage does not touch.
    EXPECT_EQ(LoadStringA(module, 16, text, sizeof text), 25) << "other blocks are sound";
    FreeLibrary(module);
}

} // namespace
