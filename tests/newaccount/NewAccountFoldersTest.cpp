// NewAccountFoldersTest.cpp: the documents folder and the paths the library builds on it in
// the home of a new account, where no XDG folder is configured and ~/Documents may not exist.
#include <krd/krd.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using krd::test::HomeFolder;
using krd::test::WindowsFormOf;

std::string DocumentsPath(int folderId) {
    char path[MAX_PATH] = "unchanged";
    const HRESULT result = SHGetFolderPathA(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path);
    return result == S_OK ? path : "<failed>";
}

TEST(NewAccount, HomeHasNoFolderConfiguration) {
    // What the other tests here rely on: nothing tells where the documents folder is.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "KRD_PREFIX"})
        EXPECT_EQ(std::getenv(variable), nullptr) << variable;
    EXPECT_FALSE(std::filesystem::exists(HomeFolder() + "/.config/user-dirs.dirs"));
    EXPECT_FALSE(std::filesystem::exists(HomeFolder() + "/Documents"));
}

TEST(NewAccount, DocumentsFolderIsDocumentsInTheHomeCreatedWhenAskedFor) {
    const std::string documents = WindowsFormOf(HomeFolder() + "/Documents");
    EXPECT_EQ(DocumentsPath(CSIDL_PERSONAL), "<failed>") << "missing and not asked to create";
    EXPECT_FALSE(std::filesystem::exists(HomeFolder() + "/Documents"));
    EXPECT_EQ(DocumentsPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), documents);
    EXPECT_TRUE(std::filesystem::is_directory(HomeFolder() + "/Documents"));
    EXPECT_EQ(DocumentsPath(CSIDL_PERSONAL), documents);
    EXPECT_EQ(Help_GetSpecialFolder_Privat(), (documents + "\\").c_str());
    // Only the documents folder has a stand-in; the desktop stays the Windows fallback.
    EXPECT_EQ(DocumentsPath(CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE), "<failed>");
    EXPECT_EQ(GetSpecialFolder_Desktop(), "C:\\Windows\\Desktop\\");
}

// Each path is asked for first thing in a new account, in a current folder of its own: it is
// the full path below ~/Documents (created), and nothing lands in the current folder.
TEST(NewAccount, LibraryPathsAreFullFromTheFirstCallOn) {
    const std::string company = WindowsFormOf(HomeFolder() + "/Documents/Korvalis") + "\\";
    struct Case {
        const char* what;
        std::function<CString()> path;
        std::string expected;
    };
    const Case cases[] = {
        {"error protocol folder", [] { return GetPathFehlerprotokoll(); },
         company + "Fehlerprotokolle\\"},
        {"settings file",
         [] { return Help_GetLokalStammdatenName("KR_ProgrammEinstellungen.ini", "Korvalis"); },
         company + "KR_ProgrammEinstellungen.ini"},
        {"protocol names", [] { return CTraceDateinamen().m_strPfad; },
         company + "Fehlerprotokolle\\"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(HomeFolder() + "/Documents");
        const std::string current = krd::test::MakeTempFolder("current");
        ASSERT_TRUE(SetCurrentDirectoryA(WindowsFormOf(current).c_str()));
        EXPECT_EQ(c.path(), c.expected.c_str()) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(HomeFolder() + "/Documents/Korvalis")) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(current)) << c.what;
    }
    // The protocol folder itself is there to be written into.
    EXPECT_TRUE(
        std::filesystem::is_directory(HomeFolder() + "/Documents/Korvalis/Fehlerprotokolle"));
}

TEST(NewAccount, WithoutAnyDocumentsFolderPathsGoBelowTheWindowsFolder) {
    // A file where the folder would go: no documents folder can be had at all.
    krd::test::WriteFileBytes(HomeFolder() + "/Documents", "kein Ordner");
    const std::string current = krd::test::MakeTempFolder("current");
    ASSERT_TRUE(SetCurrentDirectoryA(WindowsFormOf(current).c_str()));
    EXPECT_EQ(GetPathFehlerprotokoll(), "C:\\Windows\\Korvalis\\Fehlerprotokolle\\");
    EXPECT_EQ(Help_GetLokalStammdatenPfad("Korvalis"), "C:\\Windows\\");
    EXPECT_EQ(GetTraceDateiName("Trace.out"), "C:\\Trace.out");
    EXPECT_EQ(GetFileAttributesA("C:\\Windows\\Korvalis\\Fehlerprotokolle") &
                  FILE_ATTRIBUTE_DIRECTORY,
              DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(std::filesystem::is_empty(current));
}

} // namespace
