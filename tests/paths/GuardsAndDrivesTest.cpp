// GuardsAndDrivesTest.cpp: the current-folder guard, the self-closing registry key, and the
// drive list.
#include "support/TestEnvironment.h"

#include <krd/krd.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Returns the process's current folder as a host path, the form in which these tests compare it.
std::string Current() {
    return std::filesystem::current_path().string();
}

TEST(RestoreCwd, RestoresTheFormerFolderAlsoWhenWindows1252CannotSpellIt) {
    // "Häkchen ✓": the check mark has no 8-bit form, so only a UTF-16 copy brings it back.
    const std::string start = krd::test::MakeTempFolder("H\xC3\xA4kchen \xE2\x9C\x93");
    const std::string other = krd::test::MakeTempFolder("anderer");
    ASSERT_EQ(::chdir(start.c_str()), 0);
    {
        // The guard is given the Windows form of other, Z: in front of the host path, and changes
        // to it at once; the folder it saves is the one current before, start.
        CRestoreCWD guard(("Z:" + other).c_str());
        EXPECT_EQ(Current(), other);
        ASSERT_EQ(::chdir("/"), 0);
        // Restore goes back to the saved folder without ending the guard.
        guard.Restore();
        EXPECT_EQ(Current(), start);
        ASSERT_EQ(::chdir("/"), 0);
        guard.Restore(); // the folder stays saved
        EXPECT_EQ(Current(), start);
        // Moving away again before the scope ends checks that the destructor restores as well.
        ASSERT_EQ(::chdir(other.c_str()), 0);
    }
    EXPECT_EQ(Current(), start) << "the end of the guard restores";
}

TEST(RestoreCwd, NullAndRelativeFolders) {
    const std::string start = krd::test::MakeTempFolder("start");
    std::filesystem::create_directory(start + "/unter");
    ASSERT_EQ(::chdir(start.c_str()), 0);
    {
        // A null folder leaves the current folder as it is, while the guard still saves it.
        CRestoreCWD keep(nullptr);
        EXPECT_EQ(Current(), start);
        // A relative path with a backslash and a trailing "." is resolved against the current
        // folder.
        CRestoreCWD relative("unter\\.");
        EXPECT_EQ(Current(), start + "/unter");
        CRestoreCWD missing("fehlt");
        EXPECT_EQ(Current(), start + "/unter") << "a missing folder changes nothing";
    }
    // The guards end in reverse order: relative, which saved start, goes back there, and keep,
    // which also saved start, sets it last.
    EXPECT_EQ(Current(), start);
}

TEST(SafeKey, OpensOrCreatesAndClosesItself) {
    HKEY seen = nullptr;
    {
        CSafeKey software;
        // Each CSafeKey holds one open key; company is opened below software's handle, so software
        // must stay open while company is opened.
        ASSERT_TRUE(software.OpenOrCreate(HKEY_CURRENT_USER, "software"));
        CSafeKey company;
        ASSERT_TRUE(company.OpenOrCreate(software.GetKey(), "Korvalis"));
        seen = company.GetKey();
        const DWORD value = 5;
        EXPECT_EQ(
            RegSetValueExA(seen, "Zahl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
        CSafeKey again;
        // Registry key names are compared without regard to case, so the other spelling reaches
        // the same key.
        EXPECT_TRUE(again.OpenOrCreate(software.GetKey(), "KORVALIS")) << "opens the existing key";
        // A null parent makes the call fail, and after the failure GetKey returns null.
        EXPECT_FALSE(again.OpenOrCreate(nullptr, "x"));
        EXPECT_EQ(again.GetKey(), nullptr);
    }
    DWORD size = 4;
    DWORD value = 0;
    // The raw handle saved inside the scope was closed by company's destructor, so using it now
    // fails with ERROR_INVALID_HANDLE.
    EXPECT_EQ(
        RegQueryValueExA(seen, "Zahl", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_INVALID_HANDLE)
        << "the handle was closed";
    // Opening the key anew by its path shows that the value written through the closed handle was
    // kept.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\Korvalis", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(
        RegQueryValueExA(key, "Zahl", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    RegCloseKey(key);
}

TEST(Drives, TheDriveListHoldsTheMappedDrivesInOrder) {
    CDriveInformationArray drives;
    drives.BuildArray();
    // The test environment maps exactly drives C and Z, so the list holds two records, C first.
    ASSERT_EQ(drives.GetSize(), 2);
    const char letters[] = {'C', 'Z'};
    for (INT_PTR i = 0; i < drives.GetSize(); ++i) {
        const CDriveInformation& drive = *drives[i];
        EXPECT_EQ(drive.m_cDriveLetter, letters[i]);
        EXPECT_EQ(drive.m_strDriveName, CString(letters[i]) + ":");
        EXPECT_EQ(drive.m_strRootPath, CString(letters[i]) + ":\\");
        EXPECT_NE(drive.m_nDriveType, DRIVE_NO_ROOT_DIR);
        EXPECT_GT(drive.m_nTotalNumberOfBytes, 0u);
        // The free space available to the caller cannot exceed the drive's total free space.
        EXPECT_LE(drive.m_nFreeBytesAvailableToCaller, drive.m_nTotalNumberOfFreeBytes);
    }
    CDriveInformation missing;
    // D is not mapped here, so Init fails.
    EXPECT_FALSE(missing.Init('D'));

    CDriveInformationArray copy;
    copy = drives;
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy[0], drives[0]) << "records are copied, not shared";
    EXPECT_EQ(copy[1]->m_strRootPath, "Z:\\");
    // ResetUsedFreeInfo zeroes the copy's sizes while the original keeps its own, showing the copy
    // is independent.
    copy[0]->ResetUsedFreeInfo();
    EXPECT_EQ(copy[0]->m_nTotalNumberOfBytes, 0u);
    EXPECT_GT(drives[0]->m_nTotalNumberOfBytes, 0u);
    drives.BuildArray(); // building again replaces, it does not add
    EXPECT_EQ(drives.GetSize(), 2);
    drives.Clear();
    EXPECT_EQ(drives.GetSize(), 0);
}

TEST(Drives, TheProcessWideListIsBuiltOnDemand) {
    // The process-wide list is built on its first use and is the same object on every later call.
    const CDriveInformationArray& first = GetGlobalDriveInformationArray();
    EXPECT_EQ(first.GetSize(), 2);
    EXPECT_EQ(&GetGlobalDriveInformationArray(), &first);
    // After clearing, the next call builds the list again instead of returning it empty.
    ClearGlobalDriveInformationArray();
    EXPECT_EQ(GetGlobalDriveInformationArray().GetSize(), 2);
}

} // namespace
